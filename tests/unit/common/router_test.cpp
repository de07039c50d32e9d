/*
 * Checks how Router turns a screen name into a running scene, using the director of a fresh engine
 * fixture in each case. Factories that count their calls show when a scene is really built, and
 * the director's running scene shows whether a change took place.
 */
#include <gtest/gtest.h>

#include "common/router.h"
#include "engine/scene/transition.h"
#include "support/engine_fixture.h"

using testing_support::EngineFixture;

namespace {
// A factory that counts its calls and hands out the scene it was given.
Router::Factory handing(const std::shared_ptr<wick::Scene>& scene, int& calls) {
    // The scene is shared by value, but the counter is held by reference and must outlive every
    // call of the factory.
    return [scene, &calls] {
        ++calls;
        return scene;
    };
}
} // namespace

TEST(Router, GoBuildsTheNamedScreenAndShowsItThroughAOneSecondTransitionOfTheAskedKind) {
    for (auto kind : {wick::TransitionKind::Fade, wick::TransitionKind::FlipX}) {
        EngineFixture f;
        auto& director = f.engine().director();
        auto next = wick::Scene::create();
        int calls = 0;
        // The second pass registers the same name again, so the factory uses that pass's scene and
        // counter.
        Router::add("router-test", handing(next, calls));
        ASSERT_TRUE(Router::has("router-test"));

        EXPECT_TRUE(Router::go("router-test", kind));
        f.frame();
        auto* transition = dynamic_cast<wick::TransitionScene*>(director.getRunningScene());
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->transitionKind(), kind);
        EXPECT_FLOAT_EQ(transition->duration(), 1.0f);
        EXPECT_EQ(transition->getInScene(), next.get());
        // The count also covers the has() call above, which must not build a scene.
        EXPECT_EQ(calls, 1) << "one scene built per change";

        // Slightly more than the one-second transition, after which the director runs the target
        // scene itself.
        f.run(1.1);
        EXPECT_EQ(director.getRunningScene(), next.get());
    }
}

TEST(Router, AnUnregisteredNameChangesNothing) {
    EngineFixture f;
    auto& director = f.engine().director();
    wick::Scene* before = director.getRunningScene();
    EXPECT_FALSE(Router::has("no-such-screen"));
    EXPECT_EQ(Router::make("no-such-screen"), nullptr);
    EXPECT_FALSE(Router::go("no-such-screen"));
    // Long enough for a one-second transition to finish, so a wrongly started one would show.
    f.run(1.1);
    EXPECT_EQ(director.getRunningScene(), before);
}

TEST(Router, RegisteringANameAgainReplacesItsFactory) {
    EngineFixture f;
    int first = 0, second = 0;
    auto scene = wick::Scene::create();
    Router::add("router-test-again", handing(scene, first));
    Router::add("router-test-again", handing(scene, second));
    EXPECT_EQ(Router::make("router-test-again"), scene);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}
