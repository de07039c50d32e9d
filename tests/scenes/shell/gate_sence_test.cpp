/*
 * Tests the hub screen with its list of three entries: where the list stands on opening, what
 * choosing an entry starts, how the player leaves, and what becomes of the music. The tests run
 * the app in fresh AppHarness instances and read the outcome from the running scene, the saved
 * settings, the sounds played and the hub's static itemNo and changeBgMusic. A change of scene
 * with a transition is still under way at 0.5 s and over by 1.1 s, so the clock has to move past
 * it before the scene's class is asked for.
 */
#include "shell/gate_sence.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/scene/transition.h"
#include "engine/services/user_default.h"
#include "support/shell_fixtures.h"

namespace {
using testing_support::AppHarness;
using testing_support::layerAs;

using testing_support::openHub;

TEST(GateSenceTest, OpensCentredOnTheNamedEntryOrAtTheFirstForOneThatDoesNotExist) {
    const struct {
        int item;
        const char* expected; // where the list's content stands
    } cases[] = {{1, "top"}, {2, "second centred"}, {3, "bottom"}, {0, "top"}, {4, "top"}, {-1, "top"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        AppHarness h;
        GateSence* hub = openHub(h, c.item);
        ASSERT_NE(hub, nullptr);
        // The number is kept as given even when no entry has it; only the list's position falls
        // back to the top.
        EXPECT_EQ(GateSence::itemNo, c.item);
        wick::ListView* list = hub->listView();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getItemCount(), 3u);
        list->refreshView();
        const float offset = list->getContentOffset().y;
        const float view = list->getViewSize().height;
        const std::string where = [&]() -> std::string {
            if (std::fabs(offset - list->minContainerOffset().y) < 0.5f)
                return "top";
            if (std::fabs(offset - list->maxContainerOffset().y) < 0.5f)
                return "bottom";
            // itemRect is in the content's coordinates, so adding the offset gives the entry's
            // place in the view; in a view 600 high its middle must come to 300, within half a
            // unit.
            if (std::fabs(list->itemRect(1).midY() + offset - view / 2.f) < 0.5f)
                return "second centred";
            return "elsewhere";
        }();
        EXPECT_EQ(where, c.expected);
        // If all entries fitted, the two ends could coincide and "top" would be reported for the
        // bottom as well.
        EXPECT_LT(list->minContainerOffset().y, list->maxContainerOffset().y) << "three entries need scrolling";
    }
}

TEST(GateSenceTest, ChoosingAnEntryRemembersItWithOneClickAndOpensItsFeature) {
    const struct {
        int index;
        const char* opens;
    } cases[] = {{0, "Game629SearchSence"}, {1, "Game100SearchSence"}, {2, "Game55GateSence"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        AppHarness h;
        GateSence* hub = openHub(h, 1);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(h.music(), "bgmusic_gate.mp3");
        EXPECT_FLOAT_EQ(h.engine().simpleAudio().backgroundMusicVolume(), 0.5f);
        h.takeEffects();

        wick::ListView* list = hub->listView();
        // The hub opened at the first entry, so the chosen one is brought to the middle of the
        // view before the tap aims at it.
        list->jumpToItem(static_cast<size_t>(c.index), wick::Vec2(0.5f, 0.5f), wick::Vec2(0.5f, 0.5f));
        h.tapNode(list->getItem(static_cast<size_t>(c.index)));
        // The saved number counts from 1 while the list counts from 0: index 2 is stored as 3.
        EXPECT_EQ(h.intKey("savedItemNo", -1), c.index + 1);
        // Selection start and end both arrive; only the end acts, with one click.
        EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
        h.advance(1.2);
        EXPECT_EQ(h.sceneClass(), c.opens);
    }
}

TEST(GateSenceTest, BackOnTouchEndOverTheBackImageOrTheBackKeyReturnsToTheMenu) {
    const struct {
        const char* name;
        float downX, downY, upX, upY;
        bool key;
        bool leaves;
    } cases[] = {
        {"tap on the back image", 10, 7, 10, 7, false, true},
        {"begins on it, ends outside", 10, 7, 50, 95, false, false},
        // Elsewhere outside the list: the list keeps the touches that begin on it.
        {"begins elsewhere, ends on it", 90, 5, 10, 7, false, true},
        {"back key", 0, 0, 0, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        ASSERT_NE(openHub(h, 1), nullptr);
        const int builds = h.intKey("appUseTime_new", -1);
        h.takeEffects();
        if (c.key) {
            h.back();
        } else {
            h.host().touchDown(c.downX, c.downY);
            h.host().touchUp(c.upX, c.upY);
        }
        EXPECT_EQ(h.takeEffects().size(), c.leaves ? 1u : 0u);
        h.advance(1.1);
        EXPECT_EQ(h.sceneClass(), c.leaves ? "MenuSence" : "GateSence");
        EXPECT_FALSE(h.host().hasEnded());
        if (c.leaves) {
            EXPECT_EQ(h.intKey("appUseTime_new", -1), builds + 1) << "a return to the menu counts as a build";
        }
    }
}

TEST(GateSenceTest, MenuStartOpensTheSavedEntryAndMusicRestartsOnlyWhenAsked) {
    AppHarness h;
    ASSERT_TRUE(h.launch());
    h.advance(0.05);
    testing_support::waitForDatabaseCopy(h);
    h.tapNode(h.findByImage("yszc_btn_ok.png"));
    // Written while the menu is already showing, so the start button must look it up when tapped.
    h.engine().userDefault().setIntegerForKey("savedItemNo", 2);
    h.tapNode(h.findByImage("btn_start1.png"));
    h.advance(0.5);
    EXPECT_EQ(dynamic_cast<wick::TransitionScene*>(h.engine().director().getRunningScene())->transitionKind(),
              wick::TransitionKind::Fade);
    h.advance(0.6);
    ASSERT_EQ(h.sceneClass(), "GateSence");
    EXPECT_EQ(GateSence::itemNo, 2);
    EXPECT_TRUE(GateSence::changeBgMusic);
    EXPECT_EQ(h.music(), "bgmusic_gate.mp3");

    // Silenced first, so that music playing afterwards could only come from the new hub, opened
    // with its music flag off.
    h.engine().simpleAudio().stopBackgroundMusic();
    h.engine().director().replaceScene(GateSence::createScene(1, false));
    h.advance(0);
    EXPECT_EQ(h.sceneClass(), "GateSence");
    EXPECT_FALSE(h.engine().simpleAudio().isBackgroundMusicPlaying()) << "music flag off: left untouched";
}

} // namespace
