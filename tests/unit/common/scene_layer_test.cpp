/*
 * Sends a press and a release to a layer that holds a back image and a screen key, and checks
 * which of them each touch rule takes and which still reach the layer's own handlers. The screen
 * fixture starts an engine, puts the layer into its scene and keeps the target scene of the key.
 * After one frame the layer's counters tell who got each half of the touch, and the director's
 * running scene tells whether the key's change began.
 */
#include "common/scene_layer.h"

#include <gtest/gtest.h>

#include "engine/nodes/sprite.h"
#include "engine/scene/transition.h"
#include "support/engine_fixture.h"

using testing_support::EngineFixture;

namespace {

// A 480 x 800 layer with a 16 x 8 back image centred at (48, 80) and a 16 x 8 screen key centred
// at (240, 400), both taken by the rule under test; it counts what reaches its own handlers.
class KeyedLayer : public SceneLayer {
public:
    KeyedLayer(TouchRule rule, std::shared_ptr<wick::Scene> next) : m_rule(rule), m_next(std::move(next)) {}

    bool init() override {
        if (!initScene(RandomSeed::Untouched))
            return false;
        // The fractions 0.1 and 0.1 of a 480 x 800 layer give the centre (48, 80); the key's 0.5
        // and 0.5 below give (240, 400). The table's touch points depend on both.
        addBackImage({"key.png", 0.1f, 0.1f, 1.f, {}, wick::TransitionKind::Fade, m_rule});
        key = addGridSprite("key.png", 0.5f, 0.5f, 1.f, 1.f);
        addScreenKey(
            key, [this] { return m_next; }, wick::TransitionKind::FlipX, m_rule);
        registerInput();
        return true;
    }
    void keyback() override { ++backs; }
    bool onTouchBegan(wick::Touch*) override {
        ++began;
        return true;
    }
    void onTouchEnded(wick::Touch*) override { ++ended; }

    wick::Sprite* key = nullptr;
    int backs = 0, began = 0, ended = 0;

private:
    TouchRule m_rule;
    std::shared_ptr<wick::Scene> m_next;
};

struct KeyedScreen {
    // Declared first, so the engine exists before the scene and the layer are created and is
    // destroyed after their handles are released.
    EngineFixture f;
    std::shared_ptr<wick::Scene> next = wick::Scene::create();
    std::shared_ptr<KeyedLayer> layer;
    explicit KeyedScreen(SceneLayer::TouchRule rule) {
        f.writeAsset("key.png", "16 8");
        layer = wick::makeNode<KeyedLayer>(rule, next);
        f.scene()->addChild(layer);
    }
    bool opened() {
        // The cast gives null while no transition is running. The pointer and the FlipX kind then
        // tell the key's change from the Fade that the back image is set up with.
        auto* t = dynamic_cast<wick::TransitionScene*>(f.engine().director().getRunningScene());
        return t && t->getInScene() == next.get() && t->transitionKind() == wick::TransitionKind::FlipX;
    }
};

} // namespace

TEST(SceneLayer, TheBackImageAndScreenKeysTakeATouchByTheirRuleBeforeTheScenesHandlers) {
    using R = SceneLayer::TouchRule;
    const wick::Vec2 back(48, 80), key(240, 400), elsewhere(400, 700);
    const struct {
        const char* what;
        R rule;
        wick::Vec2 from, to;
        int backs;
        bool opened;
        int began, ended; // what reached the scene's own handlers
    } cases[] = {
        {"began on the back image", R::Began, back, elsewhere, 1, false, 0, 1},
        {"began elsewhere, ended on the back image", R::Began, elsewhere, back, 0, false, 1, 1},
        {"ended on the back image", R::Ended, elsewhere, back, 1, false, 1, 0},
        {"began on the back image, ended elsewhere", R::Ended, back, elsewhere, 0, false, 1, 1},
        {"began on the key", R::Began, key, elsewhere, 0, true, 0, 0}, // the change under way takes the rest
        {"ended on the key", R::Ended, elsewhere, key, 0, true, 1, 0},
        {"began on the key, ended elsewhere", R::Ended, key, elsewhere, 0, false, 1, 1},
        {"the scene tests the back image itself", R::ByScene, back, back, 0, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new screen for each row, so counters start at 0 and no transition is left over from
        // the row before.
        KeyedScreen s(c.rule);
        s.f.down(c.from);
        s.f.up(c.to);
        s.f.frame();
        EXPECT_EQ(s.layer->backs, c.backs);
        EXPECT_EQ(s.opened(), c.opened);
        EXPECT_EQ(s.layer->began, c.began);
        EXPECT_EQ(s.layer->ended, c.ended);
    }
}

TEST(SceneLayer, AHiddenScreenKeyTakesNoTouch) {
    KeyedScreen s(SceneLayer::TouchRule::Began);
    s.layer->key->setVisible(false);
    s.f.down({240, 400});
    s.f.up({240, 400});
    s.f.frame();
    EXPECT_FALSE(s.opened());
    // The same press on a visible key gives 0 here, as the row "began on the key" shows.
    EXPECT_EQ(s.layer->began, 1);
}
