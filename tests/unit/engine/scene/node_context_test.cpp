#include <gtest/gtest.h>

#include "engine/input/event_listener.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/interval_actions.h"
#include "engine/scene/node_context.h"
#include "support/engine_fixture.h"

using namespace wick;
using testing_support::EngineFixture;

// A screen's set-up works on nodes it has not added yet: what it asks of them waits for their
// context and then behaves as if it had been asked in the tree.
TEST(NodeContext, WhatANodeIsAskedBeforeItHasAContextReachesTheTreeWhenItJoins) {
    EngineFixture f;
    auto n = Node::create();
    ASSERT_EQ(n->getContext(), nullptr);
    int ticks = 0, dropped = 0, touches = 0;
    n->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    n->schedule([&](float) { ++dropped; }, 0.1f, "dropped");
    n->unschedule("dropped");
    n->setPosition(0, 0);
    n->runAction(MoveTo::create(1.f, Vec2(100, 0)));
    n->setPosition(50, 0); // the move started when asked: it keeps its start point
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*) { return ++touches > 0; };
    n->addInputListener(listener);

    f.scene()->addChild(n);
    EXPECT_EQ(n->getContext(), &f.engine().nodeContext());
    f.run(0.5);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(dropped, 0);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50.f);
    f.tap({10, 10});
    EXPECT_EQ(touches, 1);
}

TEST(NodeContext, ChildrenTakeTheirParentsContextAndSpritesLoadTheirFileThen) {
    EngineFixture f;
    f.writeAsset("box.png", "16 8");
    auto group = Node::create();
    auto sprite = Sprite::create();
    sprite->setTexture("box.png");
    EXPECT_EQ(sprite->getContentSize(), Size()) << "no cache to load through yet";
    EXPECT_EQ(sprite->describeImage(), "box.png");
    group->addChild(sprite);
    f.scene()->addChild(group);
    EXPECT_EQ(sprite->getContext(), &f.engine().nodeContext());
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
}

TEST(NodeContext, ALabelMeasuresWithoutDrawingAndALabelWithoutContextMeasuresWhenItJoins) {
    EngineFixture f; // monospace: 10 px a character, 20 px a line
    auto made = Label::createWithSystemFont(f.engine().nodeContext(), "守株待兔", 20);
    EXPECT_EQ(made->getContentSize(), Size(40, 20));
    EXPECT_EQ(made->rasterCount(), 0u) << "measuring draws nothing";
    auto bare = makeNode<Label>();
    bare->setString("一二三");
    EXPECT_EQ(bare->getContentSize(), Size());
    f.scene()->addChild(bare);
    EXPECT_EQ(bare->getContentSize(), Size(30, 20));
    f.render();
    EXPECT_EQ(bare->rasterCount(), 1u);
}

TEST(NodeContext, ANodeKeptAfterItsEngineIsGoneLeavesTheServicesAlone) {
    std::shared_ptr<Node> kept;
    {
        EngineFixture f;
        kept = Node::create();
        f.scene()->addChild(kept);
        kept->schedule([](float) {}, 1.f, "tick");
        kept->runAction(MoveTo::create(1.f, Vec2(1, 1)));
    }
    ASSERT_NE(kept->getContext(), nullptr);
    EXPECT_FALSE(kept->getContext()->isAttached());
    kept->schedule([](float) {}, 1.f, "late");
    kept->stopAllActions();
    EXPECT_EQ(kept->getNumberOfRunningActions(), 0u);
    kept->cleanup();
    kept.reset(); // and its destructor touches nothing that is gone
}
