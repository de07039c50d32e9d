#include <gtest/gtest.h>

#include <cmath>

#include "engine/nodes/animation.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/instant_actions.h"
#include "engine/scene/interval_actions.h"
#include "support/engine_fixture.h"

using namespace wick;
using testing_support::EngineFixture;

// Timers fire by the clock, not by the frame count: an interval of 1.0 s fires 3 times in 3.0 s
// whatever the frame length, several times in one long frame if need be.
TEST(Scheduler, IntervalFiresByTimeWhateverTheFrameLength) {
    for (double dt : {0.025, 0.1, 0.3, 0.7, 1.0, 3.0}) {
        EngineFixture f;
        int fired = 0;
        auto n = Node::create();
        f.scene()->addChild(n);
        n->schedule([&](float) { ++fired; }, 1.0f, "tick");
        f.run(3.0, dt);
        EXPECT_EQ(fired, 3) << "frame length " << dt;
        f.run(0.99, dt > 0.99 ? 0.99 : dt);
        EXPECT_EQ(fired, 3) << "frame length " << dt;
    }
}

TEST(Scheduler, OnceAndUnscheduleFromInsideTheCallback) {
    EngineFixture f;
    auto n = Node::create();
    f.scene()->addChild(n);
    int once = 0, self = 0;
    n->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    n->schedule(
        [&](float) {
            ++self;
            n->unschedule("self");
        },
        0.1f, "self");
    f.run(2.0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(self, 1);
}

TEST(Scheduler, NodesOutOfTheRunningSceneWaitAndCleanupStopsThem) {
    EngineFixture f;
    auto n = Node::create();
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 0.1f, "t");
    f.run(1.0);
    EXPECT_EQ(fired, 0); // not in a running scene yet
    f.scene()->addChild(n);
    f.run(0.5);
    EXPECT_EQ(fired, 5);
    f.scene()->removeChild(n.get());
    f.run(1.0);
    EXPECT_EQ(fired, 5);
    EXPECT_EQ(f.engine().scheduler().timerCount(), 0u);
}

TEST(Actions, SequenceCarriesLeftoverTimeIntoTheNextAction) {
    // A 0.75 s move, a 1.0 s blink, then a callback: the callback runs at 1.75 s even with frames
    // that straddle the boundaries. At 0.3 s the move ends 0.15 s into the second frame, and the
    // blink must start with those 0.15 s or the callback comes a frame late.
    for (double dt : {0.025, 0.1, 0.3, 0.4}) {
        EngineFixture f;
        auto n = Node::create();
        f.scene()->addChild(n);
        double calledAt = -1;
        double now = 0;
        n->runAction(Sequence::make(MoveTo::create(0.75f, {100, 40}), Blink::create(1.0f, 2),
                                    CallFuncN::create([&](Node*) { calledAt = now; })));
        while (now < 3.0) {
            now += dt;
            f.engine().frame(static_cast<float>(dt));
        }
        EXPECT_NEAR(calledAt, std::ceil(1.75 / dt - 1e-6) * dt, 1e-6) << dt;
        EXPECT_EQ(n->getPosition(), Vec2(100, 40));
        EXPECT_TRUE(n->isVisible()) << "blink restores visibility";
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST(Actions, ScaleByAndItsReverseComeBackRepeatForeverKeepsTime) {
    EngineFixture f;
    auto n = Node::create();
    f.scene()->addChild(n);
    n->setScale(0.8f, 0.5f);
    auto s = ScaleBy::create(0.6f, 1.1f);
    n->runAction(RepeatForever::create(Sequence::make(s, s->reverse())));
    f.run(0.6);
    EXPECT_NEAR(n->getScaleX(), 0.88f, 1e-4);
    EXPECT_NEAR(n->getScaleY(), 0.55f, 1e-4);
    f.run(0.6 + 1.2 * 10);
    EXPECT_NEAR(n->getScaleX(), 0.8f, 1e-3);
    EXPECT_NEAR(n->getScaleY(), 0.5f, 1e-3);

    auto r = Node::create();
    f.scene()->addChild(r);
    r->runAction(RepeatForever::create(RotateBy::create(2.0f, 180.f)));
    f.run(5.0, 0.3);
    EXPECT_NEAR(r->getRotation(), 450.f, 0.01f);
}

TEST(Actions, RemoveSelfReleasesTheNodeAndStopsItsActionsAfterTheCallsDueWithIt) {
    EngineFixture f;
    std::weak_ptr<Node> weak;
    {
        auto n = Node::create();
        weak = n;
        f.scene()->addChild(n);
        n->runAction(Sequence::make(DelayTime::create(0.5f), RemoveSelf::create(), MoveTo::create(1.f, {5, 5})));
    }
    f.run(0.45);
    EXPECT_FALSE(weak.expired());
    f.run(0.1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(f.engine().actionManager().totalActions(), 0u);

    // Calls placed right after the removal still run once, with the node alive; a later move
    // and the calls after it do not.
    int calls = 0;
    bool parentless = false;
    {
        auto n = Node::create();
        weak = n;
        f.scene()->addChild(n);
        auto inner = Sequence::make(MoveTo::create(0.3f, {1, 1}), RemoveSelf::create());
        n->runAction(Sequence::make(inner, CallFuncN::create([&](Node* node) {
                                        ++calls;
                                        parentless = node->getParent() == nullptr;
                                    }),
                                    CallFunc::create([&] { ++calls; }), MoveTo::create(1.f, {5, 5}),
                                    CallFunc::create([&] { calls += 100; })));
    }
    f.run(2.0);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(parentless);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(f.engine().actionManager().totalActions(), 0u);
}

TEST(Actions, AnimateShowsEachFrameForItsTimeAndRestoresOnlyWhenAsked) {
    EngineFixture f;
    for (int i = 1; i <= 3; ++i)
        f.writeAsset("fw" + std::to_string(i) + ".png", std::to_string(10 * i) + " 10");
    f.writeAsset("base.png", "5 5");
    for (bool restore : {false, true}) {
        auto s = Sprite::create(f.engine().nodeContext(), "base.png");
        f.scene()->addChild(s);
        auto anim = Animation::createWithFiles(f.engine().textureCache(), {"fw1.png", "fw2.png", "fw3.png"}, 0.2f);
        anim->setRestoreOriginalFrame(restore);
        s->runAction(Animate::create(anim));
        f.run(0.1);
        EXPECT_EQ(s->getContentSize().width, 10.f);
        f.run(0.2);
        EXPECT_EQ(s->getContentSize().width, 20.f);
        f.run(0.3);
        EXPECT_EQ(s->getContentSize().width, restore ? 5.f : 30.f);
    }
}
