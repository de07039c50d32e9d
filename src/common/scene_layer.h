#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/input/key_code.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition.h"

namespace wick {
class Configuration;
class Label;
class NodeContext;
class ScrollView;
class Sprite;
class Touch;
} // namespace wick

// The layer every screen derives from: it captures the window size and the strings dictionary at
// set-up and wires the one touch listener (one touch at a time, never swallowing) and the one key
// listener the scenes share. A scene overrides the handlers it needs; key code 6 runs keyback().
// Page Up / Page Down move the scene's scrolling list or pane (keyScrollTarget) a view's height,
// Home / End to its first or last lines; Home and End belong to a text field while one is edited.
// It also carries the scene's back image, when the scene has one, and the grid helpers that place
// sprites and labels on the 480 x 800 design grid. Main thread only.
class SceneLayer : public wick::Layer {
public:
    // The scene's back action (the back key, or the scene's back image or button). With a back
    // image added by addBackImage: the click, then its screen through the router with its
    // transition. Without one: nothing. Scenes whose back does more override it.
    virtual void keyback();

    // Wraps `layer` as the only child of a new scene; a null layer (its set-up failed) gives an
    // empty scene.
    static std::shared_ptr<wick::Scene> wrapInScene(const std::shared_ptr<wick::Node>& layer);

    // Whether a hidden element can still be hit (the scenes' back images are hit while hidden).
    enum class HitTest { EvenHidden, VisibleOnly };
    // True when `node` exists, is visible (for HitTest::VisibleOnly) and its box in the layer
    // contains `point` (framework coordinates); the scenes' elements are direct children of the
    // layer.
    static bool hits(const wick::Node* node, wick::Vec2 point, HitTest test);

    // When a touch takes the back image or a screen key.
    enum class TouchRule {
        Began,   // a touch that begins on it, before the scene's own touch-began handler
        Ended,   // a touch that ends on it (wherever it began), before the scene's touch-ended handler
        ByScene, // the scene tests isBackImageHit itself, in its own order (back image only)
    };

    // The back image, or null when the scene has none.
    wick::Sprite* backImage() const { return m_backImage; }

protected:
    // The context the layer was given at set-up; nodes the screen makes take it.
    [[nodiscard]] wick::NodeContext& nodeContext() const { return *getContext(); }

    // Whether set-up seeds the process-wide pseudo-random generator.
    enum class RandomSeed { FromClock, Untouched };
    // The framework layer's own set-up, then the pseudo-random generator seeded with the current
    // time in seconds (unless `seed` says otherwise), then W, H and the dictionary. False when the
    // layer's set-up fails.
    bool initScene(RandomSeed seed = RandomSeed::FromClock);
    void registerInput();

    // A back image: where it stands and where it leads.
    struct BackImage {
        const char* file;
        float x, y;              // its centre, fractions of the window
        float scale;             // grid scale on both axes
        std::string_view screen; // a name of `screens` (common/router.h); empty when keyback is the scene's own
        wick::TransitionKind transition = wick::TransitionKind::Fade;
        TouchRule touch = TouchRule::Began;
    };
    // A screen key: a node of the layer (already added) that opens another screen. A touch that
    // takes it (by `rule`, Began or Ended; after the back image) plays the click and shows the
    // scene `next` builds with `transition`, and reaches none of the scene's handlers. For a
    // screen of the same folder; one of another folder is Router::make of its name.
    void addScreenKey(wick::Node* key, std::function<std::shared_ptr<wick::Scene>()> next,
                      wick::TransitionKind transition = wick::TransitionKind::Fade, TouchRule rule = TouchRule::Began);
    // Adds the back image at z-order 0 (in child order where it is called). A touch that takes it
    // (by `back.touch`) runs keyback() and reaches none of the scene's handlers. The layer owns the
    // sprite; the pointer stays valid while the layer lives.
    wick::Sprite* addBackImage(const BackImage& back);
    // True when `point` (framework coordinates) lies on the back image.
    bool isBackImageHit(wick::Vec2 point) const;

    // Adds a sprite of `file` at (x, y) as fractions of the window, scaled (W / 480 * sx,
    // H / 800 * sy), with `anchor` and z-order `z`. The layer owns it; the pointer stays valid
    // while the layer lives.
    wick::Sprite* addGridSprite(const std::string& file, float x, float y, float sx, float sy, int z = 0,
                                wick::Vec2 anchor = wick::Vec2(0.5f, 0.5f));

    static constexpr wick::Color4B kBlackText{0, 0, 0, 255};
    // How addGridLabel draws a label.
    struct LabelLook {
        wick::Vec2 anchor{0.5f, 0.5f};
        float scale = 0.5f; // grid scale on both axes; the scenes draw text at twice its size
        wick::Color4B color{255, 255, 255, 255};
        // Label units; when not empty the text wraps in it, aligned left and top, and is cut at
        // its bottom edge.
        wick::Size box{};
        int z = 0;
    };
    // Adds a label of `text` at font size `fontSize` at (x, y) as fractions of the window, drawn
    // as `look` says. The layer owns it; the pointer stays valid while the layer lives.
    wick::Label* addGridLabel(const std::string& text, float fontSize, float x, float y, const LabelLook& look);
    wick::Label* addGridLabel(const std::string& text, float fontSize, float x, float y) {
        return addGridLabel(text, fontSize, x, y, LabelLook{});
    }

    // Touch-began always claims the touch so that it also ends here.
    virtual bool onTouchBegan(wick::Touch* touch);
    virtual void onTouchMoved(wick::Touch*) {}
    virtual void onTouchEnded(wick::Touch*) {}
    virtual void onTouchCancelled(wick::Touch*) {}
    virtual void onKeyReleased(wick::KeyCode code);
    // The list or text pane the page keys scroll; none by default.
    [[nodiscard]] virtual wick::ScrollView* keyScrollTarget() const { return nullptr; }
    // Whether a text field is being edited (keys that edit text are then the field's).
    [[nodiscard]] static bool editingText();

    float m_w = 0.f;
    float m_h = 0.f;
    const wick::Configuration* m_dictionary = nullptr;

private:
    // True (and keyback() run) when the touch at `point` takes the back image under `rule`.
    bool backTaken(TouchRule rule, wick::Vec2 point);
    // True (and the screen opened) when the touch at `point` takes a screen key under `rule`.
    bool screenKeyTaken(TouchRule rule, wick::Vec2 point);

    struct ScreenKey {
        wick::Node* node;
        std::function<std::shared_ptr<wick::Scene>()> next;
        wick::TransitionKind transition;
        TouchRule rule;
    };
    std::vector<ScreenKey> m_screenKeys;

    wick::Sprite* m_backImage = nullptr;
    std::string_view m_backScreen;
    wick::TransitionKind m_backTransition = wick::TransitionKind::Fade;
    TouchRule m_backTouch = TouchRule::Began;
};
