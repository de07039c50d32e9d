/*
 * Checks how the director swaps scenes, with and without a transition, by running engine frames
 * and looking at the state between them. Each test has its own EngineFixture, asks the director
 * for a change and then calls run(), since a requested change is not carried out at once.
 * Ownership is part of what is tested: tests give up their own shared pointers and watch scenes
 * through weak or raw ones, so an expired pointer means the engine has let go. Run lengths are
 * chosen to stop inside a transition or just past its end.
 */
#include <gtest/gtest.h>

#include "engine/input/event_listener.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition.h"
#include "support/engine_fixture.h"

using namespace wick;
using testing_support::EngineFixture;

namespace {
// Counts lifecycle calls so the test can see the old scene leave exactly once.
class CountingScene : public Scene {
public:
    int enters = 0, exits = 0, cleanups = 0;
    void onEnter() override {
        ++enters;
        Scene::onEnter();
    }
    void onExit() override {
        ++exits;
        Scene::onExit();
    }
    void cleanup() override {
        ++cleanups;
        Scene::cleanup();
    }
};

std::shared_ptr<CountingScene> countingScene() { return makeNode<CountingScene>(); }
} // namespace

TEST(Director, TransitionReleasesTheOldSceneOnceWhenItEnds) {
    for (auto kind : {TransitionKind::Fade, TransitionKind::FlipX, TransitionKind::FadeDown, TransitionKind::SlideInL,
                      TransitionKind::SlideInR, TransitionKind::SplitCols}) {
        EngineFixture f;
        auto& d = f.engine().director();
        // Does not own the scene, so it expires only when the engine has dropped its last
        // reference too.
        std::weak_ptr<CountingScene> oldWeak;
        CountingScene* oldRaw;
        {
            // The block ends the life of this local pointer; if it lived on, oldWeak could not
            // expire later.
            auto first = countingScene();
            oldWeak = first;
            oldRaw = first.get();
            d.replaceScene(first);
            f.run(0.025);
        }
        auto next = countingScene();
        CountingScene* nextRaw = next.get();
        d.replaceScene(TransitionScene::create(kind, 1.0f, next));
        // From here only the engine keeps the incoming scene alive, and nextRaw is valid for as
        // long as it does.
        next.reset();
        f.run(0.5);
        // An assertion that stops the test, because oldRaw is read just below and would dangle if
        // the scene were gone.
        ASSERT_FALSE(oldWeak.expired()) << transitionKindName(kind);
        EXPECT_TRUE(d.isInTransition());
        EXPECT_EQ(oldRaw->exits, 0);
        EXPECT_EQ(nextRaw->enters, 1);
        d.drawScene(f.engine().renderer()); // every kind draws mid-way without trouble
        // 0.5 s and 0.55 s make 1.05 s, just past the 1.0 s transition.
        f.run(0.55);
        EXPECT_TRUE(oldWeak.expired()) << transitionKindName(kind);
        EXPECT_FALSE(d.isInTransition());
        EXPECT_EQ(d.getRunningScene(), nextRaw);
        // Still one: the incoming scene entered when the transition began and must not enter again
        // when it takes over.
        EXPECT_EQ(nextRaw->enters, 1);
    }
}

TEST(Director, InputIsIgnoredWhileATransitionRuns) {
    EngineFixture f;
    auto& d = f.engine().director();
    auto next = Scene::create();
    auto layer = Layer::create();
    next->addChild(layer);
    int began = 0, keys = 0;
    auto touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch*) {
        ++began;
        return true;
    };
    f.engine().eventDispatcher().addListenerWithSceneGraphPriority(touch, layer.get());
    auto kb = EventListenerKeyboard::create();
    kb->onKeyReleased = [&](KeyCode) { ++keys; };
    f.engine().eventDispatcher().addListenerWithSceneGraphPriority(kb, layer.get());
    d.replaceScene(TransitionScene::create(TransitionKind::Fade, 1.0f, next));
    // Halfway through the 1.0 s fade. The same touch and key are sent again after 1.1 s, when both
    // must arrive.
    f.run(0.5);
    f.touch(TouchInput::Phase::Began, 10, 10);
    d.handleKeyReleased(KeyCode::Back);
    EXPECT_EQ(began, 0);
    EXPECT_EQ(keys, 0);
    f.run(0.6);
    f.touch(TouchInput::Phase::Began, 10, 10);
    d.handleKeyReleased(KeyCode::Back);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(keys, 1);
}

TEST(Director, ReplacementWaitsForTheEndOfTheFrameAndStoppedAnimationFreezesTime) {
    EngineFixture f;
    auto& d = f.engine().director();
    auto a = Scene::create();
    d.replaceScene(a);
    f.run(0.025);
    auto b = Scene::create();
    d.replaceScene(b);
    EXPECT_EQ(d.getRunningScene(), a.get()) << "a handler still runs on the old scene";
    f.run(0.025);
    EXPECT_EQ(d.getRunningScene(), b.get());

    int fired = 0;
    auto n = Node::create();
    b->addChild(n);
    n->schedule([&](float) { ++fired; }, 0.1f, "t");
    d.stopAnimation();
    f.run(1.0);
    EXPECT_EQ(fired, 0);
    d.startAnimation();
    // The 0.1 s timer fires exactly three times in 0.3 s, so the second spent stopped is not made
    // up for afterwards.
    f.run(0.3);
    EXPECT_EQ(fired, 3);
}

TEST(Director, ATransitionReplacedMidwayHandsOverAndReleasesEverything) {
    EngineFixture f;
    auto& d = f.engine().director();
    std::weak_ptr<Scene> first, second, third;
    {
        auto a = Scene::create();
        first = a;
        d.replaceScene(a);
        f.run(0.025);
        auto b = Scene::create();
        second = b;
        d.replaceScene(TransitionScene::create(TransitionKind::Fade, 1.0f, b));
    }
    f.run(0.4);
    {
        auto c = Scene::create();
        third = c;
        d.replaceScene(TransitionScene::create(TransitionKind::SlideInR, 1.0f, c));
    }
    // Only 0.5 s have passed since the 1.0 s fade was asked for, so the first scene can be gone
    // only because the replaced fade was cut short.
    f.run(0.1);
    EXPECT_TRUE(first.expired()) << "the first transition finished early";
    EXPECT_FALSE(second.expired()) << "shown leaving by the second transition";
    f.run(1.0);
    EXPECT_TRUE(second.expired());
    ASSERT_FALSE(third.expired());
    EXPECT_EQ(d.getRunningScene(), third.lock().get());
    EXPECT_TRUE(third.lock()->isRunning());
    EXPECT_EQ(f.engine().scheduler().timerCount(), 0u) << "no transition timers left behind";
}

TEST(Director, AChangeAskedForInTheFrameATransitionEndsIsKept) {
    EngineFixture f;
    auto& d = f.engine().director();
    d.replaceScene(Scene::create());
    f.run(0.025);
    // The incoming scene's own timer asks for the next scene in the frame in which the
    // transition's time is up (its timer runs first: it was scheduled first).
    auto b = Scene::create();
    auto c = Scene::create();
    // The callback holds its own reference to c, which keeps that scene alive until it is handed
    // over.
    b->scheduleOnce([&d, c](float) { d.replaceScene(c); }, 0.5f, "next");
    d.replaceScene(TransitionScene::create(TransitionKind::Fade, 0.5f, b));
    f.run(0.6);
    // If the ending transition overwrote the pending request, b would be running here.
    EXPECT_EQ(d.getRunningScene(), c.get());
    EXPECT_FALSE(d.isInTransition());
}
