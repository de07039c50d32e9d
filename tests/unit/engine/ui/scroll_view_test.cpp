#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "engine/input/event_listener.h"
#include "engine/ui/button.h"
#include "support/engine_fixture.h"

namespace wick {
namespace {

using testing_support::EngineFixture;

class ScrollViewTest : public ::testing::Test {
protected:
    // The detail page's text pane: a 360 x 64 view at (65, 384) onto a 360 x 1200 container.
    ScrollView& addPane() {
        auto container = Layer::create();
        container->setContentSize({360.f, 1200.f});
        auto s = ScrollView::create({360.f, 64.f}, container);
        s->setPosition(65.f, 384.f);
        s->setBounceEnabled(true);
        s->setSwallowTouches(false);
        s->setContentOffset({0.f, -1136.f});
        ScrollView& ref = *s;
        m_ui.layer().addChild(s);
        return ref;
    }
    void listenBehind() { m_ui.countTouchesBehind(m_behind); }

    EngineFixture m_ui;
    int m_behind = 0;
};

TEST_F(ScrollViewTest, PaneOpensAtTheTopAndScrollsDownWithinTheRange) {
    ScrollView& pane = addPane();
    EXPECT_EQ(pane.minContainerOffset(), Vec2(0.f, -1136.f));
    EXPECT_EQ(pane.maxContainerOffset(), Vec2(0.f, 0.f));
    // The container's top edge at the view's top edge.
    EXPECT_FLOAT_EQ(pane.getContainer()->getWorldBoundingBox().maxY(), pane.getWorldBoundingBox().maxY());

    // Dragging up reads further down; sideways there is nothing to scroll.
    m_ui.drag({200.f, 400.f}, {260.f, 440.f});
    m_ui.run(2.f);
    EXPECT_FLOAT_EQ(pane.getContentOffset().x, 0.f);
    EXPECT_GT(pane.getContentOffset().y, -1136.f + 30.f);
    EXPECT_LE(pane.getContentOffset().y, 0.f);

    // A long fling ends at the bottom of the range, not past it.
    for (int i = 0; i < 6; ++i) {
        m_ui.drag({200.f, 390.f}, {200.f, 445.f}, 2);
        m_ui.run(1.f);
    }
    m_ui.run(2.f);
    EXPECT_FLOAT_EQ(pane.getContentOffset().y, 0.f);
}

TEST_F(ScrollViewTest, SwallowingDecidesWhetherTouchesReachWhatIsBehind) {
    listenBehind();
    ScrollView& pane = addPane();
    m_ui.tap({200.f, 410.f});
    EXPECT_EQ(m_behind, 1) << "touches not swallowed";
    pane.setSwallowTouches(true);
    m_ui.tap({200.f, 410.f});
    EXPECT_EQ(m_behind, 1);
    m_ui.tap({200.f, 300.f}); // outside the view
    EXPECT_EQ(m_behind, 2);
}

TEST_F(ScrollViewTest, ClippedPartsOfChildrenCannotBeTouched) {
    // A button that sticks out above the view: only its visible part takes taps.
    auto s = ScrollView::create({200.f, 100.f}, nullptr);
    s->setInnerContainerSize({200.f, 300.f});
    s->setPosition(100.f, 100.f);
    auto b = Button::createWithTextures(m_ui.texture(100, 100));
    b->setPosition(100.f, 280.f); // container top is at 300, view shows 200..300
    int taps = 0;
    b->addTouchEventListener([&](Widget*, Widget::TouchEventType t) { taps += t == Widget::TouchEventType::Ended; });
    s->getContainer()->addChild(b);
    m_ui.layer().addChild(s);
    EXPECT_EQ(s->getContentOffset(), Vec2(0.f, -200.f));
    m_ui.tap({200.f, 180.f}); // inside the view, on the button
    m_ui.tap({200.f, 220.f}); // on the button but above the view
    EXPECT_EQ(taps, 1);
}

TEST_F(ScrollViewTest, ScrollsBothWaysByDefaultAndOnlyUserMotionRaisesEvents) {
    auto s = ScrollView::create({200.f, 200.f}, nullptr);
    s->setInnerContainerSize({800.f, 800.f});
    s->setPosition(100.f, 100.f);
    s->setInertiaScrollEnabled(false);
    int events = 0;
    s->addScrollEventListener([&](Widget*, ScrollView::EventType) { ++events; });
    m_ui.layer().addChild(s);
    s->setContentOffset({-100.f, -300.f});
    s->jumpToTop();
    s->jumpToRight();
    EXPECT_EQ(s->getContentOffset(), Vec2(-600.f, -600.f));
    EXPECT_EQ(events, 0);
    m_ui.drag({250.f, 150.f}, {200.f, 250.f});
    EXPECT_EQ(s->getContentOffset(), Vec2(-600.f, -500.f)) << "x at its right end, y moved up by 100";
    m_ui.drag({150.f, 250.f}, {250.f, 150.f});
    EXPECT_EQ(s->getContentOffset(), Vec2(-500.f, -600.f));
    EXPECT_GT(events, 0);
}

} // namespace
} // namespace wick

namespace wick {
namespace {

TEST_F(ScrollViewTest, TheWheelScrollsTheViewUnderThePointerWithinItsRange) {
    ScrollView& pane = addPane(); // 64 high: a notch moves the content by 8
    const Vec2 inside(200.f, 400.f), outside(200.f, 600.f);
    Director& d = m_ui.engine().director();

    d.handleWheel(inside, {0.f, -1.f}); // towards the user: read further down
    EXPECT_FLOAT_EQ(pane.getContentOffset().y, -1136.f + 8.f);
    d.handleWheel(inside, {0.f, 0.5f}); // half a notch back, as a touchpad sends
    EXPECT_FLOAT_EQ(pane.getContentOffset().y, -1136.f + 4.f);
    d.handleWheel(outside, {0.f, -1.f});
    EXPECT_FLOAT_EQ(pane.getContentOffset().y, -1136.f + 4.f) << "the wheel away from the view moves nothing";
    d.handleWheel(inside, {0.f, 50.f});
    EXPECT_FLOAT_EQ(pane.getContentOffset().y, -1136.f) << "no further than the top";
    d.handleWheel(inside, {0.f, -1000.f});
    EXPECT_FLOAT_EQ(pane.getContentOffset().y, 0.f) << "no further than the bottom";
    m_ui.run(1.f);
    EXPECT_FLOAT_EQ(pane.getContentOffset().y, 0.f) << "a wheel scroll neither bounces nor flings";
}

TEST_F(ScrollViewTest, AVerticalWheelScrollsASidewaysViewAndTheInnerViewHearsFirst) {
    auto strip = ScrollView::create({200.f, 100.f}, nullptr);
    strip->setDirection(ScrollView::Direction::Horizontal);
    strip->setInnerContainerSize({1000.f, 100.f});
    strip->setPosition(100.f, 100.f);
    ScrollView& s = *strip;
    m_ui.layer().addChild(strip);
    auto innerNode = ScrollView::create({100.f, 50.f}, nullptr);
    innerNode->setDirection(ScrollView::Direction::Vertical);
    innerNode->setInnerContainerSize({100.f, 500.f});
    innerNode->setPosition(0.f, 0.f);
    ScrollView& inner = *innerNode;
    s.getContainer()->addChild(innerNode);
    const Vec2 innerBefore = inner.getContentOffset();

    m_ui.engine().director().handleWheel({250.f, 175.f}, {0.f, -1.f}); // over the strip only
    EXPECT_FLOAT_EQ(s.getContentOffset().x, -25.f) << "wheel down moves on to the right";
    m_ui.engine().director().handleWheel({150.f, 125.f}, {0.f, -1.f}); // over the inner view too
    EXPECT_FLOAT_EQ(s.getContentOffset().x, -25.f);
    EXPECT_FLOAT_EQ(inner.getContentOffset().y, innerBefore.y + 6.25f);
}

} // namespace
} // namespace wick
