#include "engine/ui/list_view.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "support/engine_fixture.h"

namespace wick {
namespace {

using testing_support::EngineFixture;
using LE = ListView::EventType;

constexpr float kItemH = 60.f;

// The dictionary's shape: a 380 x 395 list centred at (240, 296), items 380 x 60 (a layout holding
// a nine-slice button, as the screens build them).
class ListViewTest : public ::testing::Test {
protected:
    std::shared_ptr<Widget> makeItem() {
        auto button = Button::createWithTextures(m_ui.texture(380, 60));
        button->setScale9Enabled(true);
        auto item = Layout::create(button->getContentSize());
        item->addChildAtCentre(button);
        return item;
    }
    ListView& addList(size_t customItems) {
        auto l = ListView::create();
        l->setContentSize({380.f, 395.f});
        l->setAnchorPoint({0.5f, 0.5f});
        l->setPosition(240.f, 296.f);
        l->setBounceEnabled(true);
        for (size_t i = 0; i < customItems; ++i)
            l->pushBackCustomItem(makeItem());
        l->addEventListener([this](Widget*, LE e) { m_events.push_back(e); });
        l->addScrollEventListener([this](Widget*, ScrollView::EventType) { ++m_scrollEvents; });
        m_list = l.get();
        m_ui.layer().addChild(l);
        l->refreshView();
        return *l;
    }
    // Centre of item `i` on screen (it must exist).
    Vec2 itemCentre(size_t i) { return EngineFixture::centreOf(*m_list->getItem(i)); }
    // The list view's top edge on screen.
    [[nodiscard]] float viewTop() const { return m_list->getWorldBoundingBox().maxY(); }

    EngineFixture m_ui;
    ListView* m_list = nullptr;
    std::vector<LE> m_events;
    int m_scrollEvents = 0;
};

TEST_F(ListViewTest, TapSelectsTheItemAndDragSelectsNothing) {
    addList(20);
    // A tap, with a little finger jitter under the tap distance.
    const Vec2 onThird = itemCentre(2);
    m_ui.down(onThird);
    m_ui.move(onThird + Vec2(3.f, 4.f));
    m_ui.up(onThird + Vec2(3.f, 4.f));
    EXPECT_EQ(m_list->getCurSelectedIndex(), 2);
    EXPECT_EQ(m_events, (std::vector<LE>{LE::OnSelectedItemStart, LE::OnSelectedItemEnd}));
    EXPECT_EQ(m_scrollEvents, 0) << "a tap does not scroll";

    // A drag that starts on an item scrolls the list and selects nothing.
    m_events.clear();
    const float before = m_list->getContentOffset().y;
    const Vec2 onFifth = itemCentre(4);
    m_ui.drag(onFifth, onFifth + Vec2(0.f, 120.f));
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(m_list->getCurSelectedIndex(), 2);
    EXPECT_GT(m_list->getContentOffset().y, before + 100.f) << "the content follows the finger";
    EXPECT_GT(m_scrollEvents, 0);

    // A press and a release far away with no moves reported in between is no tap either.
    m_ui.down(itemCentre(3));
    m_ui.up(itemCentre(3) + Vec2(0.f, 80.f));
    EXPECT_TRUE(m_events.empty());

    // Touching the list while it still moves stops it and is no tap.
    m_ui.drag(itemCentre(6), itemCentre(6) + Vec2(0.f, 150.f), 2);
    ASSERT_TRUE(m_list->isAutoScrolling());
    m_ui.frame();
    const Vec2 somewhere(240.f, 300.f);
    m_ui.tap(somewhere);
    EXPECT_TRUE(m_events.empty());
    EXPECT_FALSE(m_list->isAutoScrolling());
}

TEST_F(ListViewTest, APressIsATapUpToTenDesignPixelsOfMotion) {
    addList(20);
    const struct {
        Vec2 moved;
        bool selects;
    } cases[] = {
        {{0.f, 8.f}, true},   {{8.f, 0.f}, true},   {{0.f, -8.f}, true},
        {{0.f, 12.f}, false}, {{12.f, 0.f}, false}, {{0.f, -12.f}, false},
    };
    for (const auto& c : cases) {
        m_ui.run(2.f); // whatever the last press moved comes to rest
        m_events.clear();
        const Vec2 p = itemCentre(5);
        m_ui.down(p);
        m_ui.move(p + c.moved);
        m_ui.up(p + c.moved);
        EXPECT_EQ(m_events.size(), c.selects ? 2u : 0u) << "moved by " << c.moved.x << ", " << c.moved.y;
    }
}

TEST_F(ListViewTest, TapsOutsideItemsSelectNothing) {
    ListView& l = addList(3);
    l.setItemsMargin(25.f);
    l.refreshView();
    // In the margin between items 0 and 1, and below the last item in the empty part of the view.
    const float gapY = m_list->getItem(0)->getWorldBoundingBox().minY() - 12.f;
    m_ui.tap({240.f, gapY});
    m_ui.tap({240.f, m_list->getWorldBoundingBox().minY() + 5.f});
    // Outside the view altogether.
    m_ui.tap({240.f, viewTop() + 30.f});
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(l.getCurSelectedIndex(), -1);
}

TEST_F(ListViewTest, DragTakesOverTheItemButtonsPress) {
    addList(20);
    auto* button = dynamic_cast<Button*>(m_list->getItem(1)->getChildren().back().get());
    ASSERT_NE(button, nullptr);
    std::vector<Widget::TouchEventType> seen;
    button->addTouchEventListener([&](Widget*, Widget::TouchEventType t) { seen.push_back(t); });
    const Vec2 p = itemCentre(1);
    m_ui.down(p);
    EXPECT_TRUE(button->isHighlighted());
    m_ui.move(p + Vec2(0.f, 40.f));
    EXPECT_FALSE(button->isHighlighted());
    m_ui.up(p + Vec2(0.f, 40.f));
    EXPECT_EQ(seen,
              (std::vector<Widget::TouchEventType>{Widget::TouchEventType::Began, Widget::TouchEventType::Canceled}));
}

TEST_F(ListViewTest, JumpToItemMeetsThePointAsFarAsTheRangeAllows) {
    ListView& l = addList(100); // content 6000 high, view 395: offsets from -5605 to 0
    const float lo = l.minContainerOffset().y;
    ASSERT_FLOAT_EQ(lo, 395.f - 6000.f);
    const Vec2 centre(0.5f, 0.5f);
    struct Case {
        size_t index;
        Vec2 ratio, anchor;
        float offset;
    } cases[] = {
        {50, centre, centre, 197.5f - (6000.f - 50 * kItemH - kItemH / 2)}, // free: item centred
        {0, centre, centre, lo},                                            // first item: top of range
        {1, centre, centre, lo},
        {99, centre, centre, 0.f}, // last item: bottom of range
        {97, centre, centre, 0.f},
        {10, {0.f, 1.f}, {0.f, 1.f}, 395.f - (6000.f - 10 * kItemH)}, // item top at view top
    };
    for (const auto& c : cases) {
        l.jumpToTop();
        l.jumpToItem(c.index, c.ratio, c.anchor);
        EXPECT_FLOAT_EQ(l.getContentOffset().y, c.offset) << "item " << c.index;
    }
    l.jumpToItem(50, centre, centre);
    EXPECT_NEAR(itemCentre(50).y, EngineFixture::centreOf(l).y, 0.01f);

    // An index past the end names no item: nothing moves.
    l.jumpToItem(40, centre, centre);
    const float at40 = l.getContentOffset().y;
    l.jumpToItem(100, centre, centre);
    l.jumpToItem(static_cast<size_t>(-1), centre, centre);
    EXPECT_FLOAT_EQ(l.getContentOffset().y, at40);

    l.jumpToTop();
    EXPECT_FLOAT_EQ(l.getContentOffset().y, lo);
    EXPECT_EQ(m_scrollEvents, 0) << "jumps raise no events";
    EXPECT_TRUE(m_events.empty());
    EXPECT_FALSE(l.isAutoScrolling());
}

TEST_F(ListViewTest, ShortListStaysAtTheTopWhateverTheJump) {
    ListView& l = addList(3); // 180 high in a 395 view
    const float top = 395.f - 180.f;
    for (size_t i : {0u, 1u, 2u}) {
        l.jumpToItem(i, {0.5f, 0.5f}, {0.5f, 0.5f});
        EXPECT_FLOAT_EQ(l.getContentOffset().y, top);
    }
    EXPECT_NEAR(m_list->getItem(0)->getWorldBoundingBox().maxY(), viewTop(), 0.01f);
}

TEST_F(ListViewTest, ThirtyThousandItemsCreateOnlyThoseInView) {
    ListView& l = addList(0);
    size_t made = 0;
    l.setItemFactory([&](size_t) {
        ++made;
        return makeItem();
    });
    l.setItemCount(30000);
    l.refreshView();
    // 395 / 60 shows parts of at most 8 items; one more each way is kept ready.
    const size_t screenful = 8 + 2;
    EXPECT_LE(l.getLiveItemCount(), screenful);
    EXPECT_EQ(l.getContainer()->getChildrenCount(), l.getLiveItemCount());
    EXPECT_NE(l.getItem(0), nullptr);
    EXPECT_EQ(l.getItem(500), nullptr);
    EXPECT_LE(made, screenful + 1) << "item 0 is asked once more for the item size";

    l.jumpToItem(15000, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_LE(l.getLiveItemCount(), screenful);
    EXPECT_EQ(l.getItem(0), nullptr);
    ASSERT_NE(l.getItem(15000), nullptr);
    EXPECT_NEAR(itemCentre(15000).y, EngineFixture::centreOf(l).y, 0.1f);

    // Scrolling by hand keeps the count down and the selection exact.
    m_ui.drag(itemCentre(15000), itemCentre(15000) + Vec2(0.f, 180.f));
    m_ui.run(2.f);
    EXPECT_LE(l.getLiveItemCount(), screenful);
    const Vec2 p = EngineFixture::centreOf(l);
    m_ui.tap(p);
    ASSERT_GE(l.getCurSelectedIndex(), 15000);
    EXPECT_TRUE(l.getItem(static_cast<size_t>(l.getCurSelectedIndex()))->getWorldBoundingBox().containsPoint(p));

    l.jumpToItem(29999, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_FLOAT_EQ(l.getContentOffset().y, 0.f);
    EXPECT_NE(l.getItem(29999), nullptr);

    // A new result set replaces the items.
    l.removeAllItems();
    l.setItemCount(2);
    l.jumpToTop();
    EXPECT_EQ(l.getLiveItemCount(), 2u);
    EXPECT_EQ(l.getItemCount(), 2u);
}

// Moving by one item towards the top drops the item that left the range at the bottom: the live
// items are those a jump straight there makes.
TEST_F(ListViewTest, AStepTowardsTheTopKeepsExactlyTheItemsOfAFreshJump) {
    auto liveAround = [](ListView& l, size_t at) {
        std::vector<size_t> live;
        for (size_t i = at - 20; i <= at + 20; ++i)
            if (l.getItem(i))
                live.push_back(i);
        return live;
    };
    auto factoryList = [&] {
        ListView& l = addList(0);
        l.setItemFactory([&](size_t) { return makeItem(); });
        l.setItemCount(30000);
        l.refreshView();
        return &l;
    };
    ListView& stepped = *factoryList();
    stepped.jumpToItem(15000, {0.5f, 0.5f}, {0.5f, 0.5f});
    stepped.jumpToItem(14999, {0.5f, 0.5f}, {0.5f, 0.5f});
    ListView& fresh = *factoryList();
    fresh.jumpToItem(14999, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_FALSE(liveAround(fresh, 14999).empty());
    EXPECT_EQ(liveAround(stepped, 14999), liveAround(fresh, 14999));
    EXPECT_EQ(stepped.getLiveItemCount(), fresh.getLiveItemCount());
}

// A screen may rebuild the list from its selection handler while the touch is still being
// delivered to the tapped item's button.
TEST_F(ListViewTest, SelectionHandlerMayRebuildTheList) {
    ListView& l = addList(0);
    l.setItemFactory([this](size_t) { return makeItem(); });
    l.setItemCount(50);
    std::vector<std::ptrdiff_t> chosen;
    l.addEventListener([&](Widget*, LE e) {
        if (e != LE::OnSelectedItemEnd)
            return;
        chosen.push_back(l.getCurSelectedIndex());
        l.removeAllItems();
        l.setItemCount(3);
        l.jumpToTop();
    });
    l.jumpToItem(20, {0.5f, 0.5f}, {0.5f, 0.5f});
    m_ui.tap(EngineFixture::centreOf(l));
    EXPECT_EQ(l.getItemCount(), 3u);
    EXPECT_EQ(l.getLiveItemCount(), 3u);
    m_ui.run(0.5f);
    m_ui.tap(itemCentre(1));
    EXPECT_EQ(chosen, (std::vector<std::ptrdiff_t>{20, 1}));
}

TEST_F(ListViewTest, BouncePullsBackAndInertiaCarriesOn) {
    ListView& l = addList(40);
    const float lo = l.minContainerOffset().y;
    std::vector<ScrollView::EventType> seen;
    l.addScrollEventListener([&](Widget*, ScrollView::EventType e) { seen.push_back(e); });

    // Pulling the top of the content down past the top edge, then letting go: it springs back.
    const Vec2 p = itemCentre(1);
    m_ui.down(p);
    for (int i = 1; i <= 5; ++i) {
        m_ui.frame();
        m_ui.move(p - Vec2(0.f, 20.f * static_cast<float>(i)));
    }
    EXPECT_LT(l.getContentOffset().y, lo - 20.f);
    EXPECT_GT(l.getContentOffset().y, lo - 100.f) << "past the edge the content moves less than the finger";
    m_ui.frame(0.5f); // the finger rests: no fling
    m_ui.up(p - Vec2(0.f, 100.f));
    m_ui.run(1.5f);
    EXPECT_FLOAT_EQ(l.getContentOffset().y, lo);
    EXPECT_NE(std::find(seen.begin(), seen.end(), ScrollView::EventType::BounceTop), seen.end());
    EXPECT_EQ(seen.back(), ScrollView::EventType::ScrollingEnded);

    // A quick flick: the content keeps going after the finger lifts, then stops.
    m_ui.drag(itemCentre(3), itemCentre(3) + Vec2(0.f, 200.f), 4);
    const float atRelease = l.getContentOffset().y;
    m_ui.run(3.f);
    EXPECT_GT(l.getContentOffset().y, atRelease + 100.f);
    EXPECT_FALSE(l.isAutoScrolling());
    EXPECT_LE(l.getContentOffset().y, 0.f);
}

TEST_F(ListViewTest, WithoutBounceTheContentStopsAtTheEdge) {
    ListView& l = addList(40);
    l.setBounceEnabled(false);
    const float lo = l.minContainerOffset().y;
    m_ui.drag(itemCentre(1), itemCentre(1) - Vec2(0.f, 150.f));
    EXPECT_FLOAT_EQ(l.getContentOffset().y, lo);
    m_ui.run(1.f);
    EXPECT_FLOAT_EQ(l.getContentOffset().y, lo);
}

TEST_F(ListViewTest, CustomItemsInsertAndRemoveKeepTheStack) {
    ListView& l = addList(3);
    auto marked = makeItem();
    Widget* raw = marked.get();
    l.insertCustomItem(marked, 1);
    l.refreshView();
    ASSERT_EQ(l.getItemCount(), 4u);
    EXPECT_EQ(l.getIndex(raw), 1);
    // Stacked from the top without gaps.
    EXPECT_NEAR(l.getItem(0)->getWorldBoundingBox().maxY(), viewTop(), 0.01f);
    EXPECT_NEAR(raw->getWorldBoundingBox().maxY(), l.getItem(0)->getWorldBoundingBox().minY(), 0.01f);
    l.removeItem(0);
    l.refreshView();
    EXPECT_EQ(l.getIndex(raw), 0);
    EXPECT_NEAR(raw->getWorldBoundingBox().maxY(), viewTop(), 0.01f);
    l.removeAllItems();
    EXPECT_EQ(l.getItemCount(), 0u);
    EXPECT_EQ(l.getContainer()->getChildrenCount(), 0u);
}

} // namespace
} // namespace wick
