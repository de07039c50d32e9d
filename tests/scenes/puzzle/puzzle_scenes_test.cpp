/*
 * Tests the level selection and the puzzle scene by running the program in a harness, sending it
 * touches and keys, and reading back nodes, sounds, stored keys and the running scene. launchInto
 * starts the program and swaps in the scene under test; openLevel and openPage build on it and
 * return the typed layer. The puzzle tests then play through spell and findIdiom, which find tiles
 * by the text on screen, so no test depends on where a character lies. Time passes through
 * advance, and takeEffects hands out the sounds since the last call, so a test empties it before
 * the action it wants to judge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "data/database_copy_gate.h"
#include "engine/engine.h"
#include "engine/nodes/label.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/transition.h"
#include "engine/services/user_default.h"
#include "puzzle/game55_gate_sence.h"
#include "puzzle/game_sence55.h"
#include "puzzle/puzzle_levels.h"
#include "shell/gate_sence.h"
#include "support/app_harness.h"
#include "support/linked_assets.h"

using testing_support::AppHarness;

namespace {

// Gives null when there is no scene, when the scene has no children, or when its first child is of
// another type, so a test can assert on the result to learn that the expected scene is up.
template <typename T> T* layerOf(AppHarness& h) {
    wick::Scene* s = h.screen();
    return s && !s->getChildren().empty() ? dynamic_cast<T*>(s->getChildren().front().get()) : nullptr;
}

// Launches (the database copy included), stores `finished` levels won unless it is negative, and
// shows `scene` at once.
void launchInto(AppHarness& h, int finished, std::shared_ptr<wick::Scene> (*make)(int), int arg) {
    // A failed ASSERT leaves this helper but not the test that called it. The callers therefore
    // still run layerOf, and the test has to check the pointer it gets.
    ASSERT_TRUE(h.launch());
    h.advance(0.5);
    // The explanation panel needs the database, so the copy must be complete before a scene opens.
    // The wait is limited to 20 seconds.
    DatabaseCopyGate::waitUntilWritten(h.engine().files().writablePath() + "fablewick.db3", std::chrono::seconds(20));
    // A stored 0 and a missing key are different starting states: a negative argument leaves the
    // key absent, and 0 writes it.
    if (finished >= 0)
        h.engine().userDefault().setIntegerForKey("finishGateId_game55", finished);
    // The scene is made after the key is written, so it can see the number of levels won. The
    // advance of zero seconds lets the replacement happen without moving the clock, and the last
    // call drops the sounds made so far.
    h.engine().director().replaceScene(make(arg));
    h.advance(0);
    h.takeEffects();
}

// With the default of -1 the key for the levels won stays absent, as on a first start.
GameSence55* openLevel(AppHarness& h, int level, int finished = -1) {
    launchInto(h, finished, GameSence55::createScene, level);
    return layerOf<GameSence55>(h);
}

Game55GateSence* openPage(AppHarness& h, int page, int finished) {
    launchInto(h, finished, Game55GateSence::createScene, page);
    return layerOf<Game55GateSence>(h);
}

// Fade is returned when no transition runs merely to let the caller go on; the recorded failure is
// what tells this apart from a real Fade.
wick::TransitionKind runningTransition(AppHarness& h) {
    auto* t = dynamic_cast<wick::TransitionScene*>(h.engine().director().getRunningScene());
    EXPECT_TRUE(t) << "a transition runs";
    return t ? t->transitionKind() : wick::TransitionKind::Fade;
}

std::string charText(AppHarness& h, int n) { return puzzle_levels::charText(h.engine().configuration(), n); }

// The four characters of idiom k (from 1) of the level played, as the strings give them.
std::vector<std::string> idiomTexts(AppHarness& h, int k) {
    // Relies on the static id of the level opened last. In level 1, whose characters start at 1,
    // idiom 2 starts at 1 + 4 * (2 - 1) = 5 and takes characters 5 to 8.
    const int first = puzzle_levels::charRange(GameSence55::id).first + 4 * (k - 1);
    return {charText(h, first), charText(h, first + 1), charText(h, first + 2), charText(h, first + 3)};
}

// Taps, for each character of idiom k in reading order, the first visible tile that shows it and
// that this idiom has not taken yet; the texts are read from the tile labels on screen.
void spell(AppHarness& h, GameSence55* s, int k) {
    // Tiles tapped for this idiom. When a character occurs twice in it, the second search must
    // pass over the first tile, or the same tile would be tapped again.
    std::vector<int> taken;
    for (const std::string& text : idiomTexts(h, k)) {
        // Tiles count from 1, so 0 can stand for "not found" and also keeps the loop going.
        int found = 0;
        for (int p = 1; p <= s->round().tileCount() && !found; ++p) {
            wick::Label* label = s->tileLabel(p);
            if (label->isVisible() && label->getString() == text &&
                std::find(taken.begin(), taken.end(), p) == taken.end())
                found = p;
        }
        // Ends this spelling, not the calling test; the characters before it have been tapped by
        // then.
        ASSERT_NE(found, 0) << "no tile shows " << text;
        taken.push_back(found);
        h.tapNode(s->tileBackground(found));
    }
}

// Spells idiom k, lets its round message run out, and closes its explanation when one shows.
void findIdiom(AppHarness& h, GameSence55* s, int k) {
    // The 1.8 seconds cover the round message, which reaches the middle after 0.75 seconds and is
    // gone 1.05 seconds later. Without a database entry no panel shows, and a tap there could hit
    // something else, hence the check.
    spell(h, s, k);
    h.advance(1.8);
    if (s->chengYuInfoBg()->isVisible())
        h.tapNode(s->chengYuInfoBg());
}

} // namespace

// --- the level selection

TEST(Game55GateSence, OpenLevelsShowTheirNumberAndLockedOnesNone) {
    // The level after the last one won is open too: with 40 won, page 2 opens 36 to 41. With 35
    // won, page 1 is open throughout and level 36 falls on the next page. A count of 100 lies
    // beyond the last level, 70, and opens page 2 completely.
    const struct {
        int finished, page;
        int openFrom, openTo; // the open levels of the page; openTo < openFrom for none
    } cases[] = {{0, 1, 1, 1}, {0, 2, 1, 0}, {40, 2, 36, 41}, {35, 1, 1, 35}, {100, 2, 36, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "finished " << c.finished << ", page " << c.page);
        // A new harness for each case, so that neither stored keys nor the page shown carry over
        // from the case before.
        AppHarness h;
        Game55GateSence* g = openPage(h, c.page, c.finished);
        ASSERT_TRUE(g);
        EXPECT_EQ(h.music(), "bgmusic_game55_gate.mp3");
        ASSERT_EQ(g->gateIconList().size(), 35u);
        for (int k = 1; k <= 35; ++k) {
            const wick::Sprite* icon = g->gateIconList()[static_cast<size_t>(k - 1)];
            // Levels run on across the pages: cell 1 of page 2 is (2 - 1) * 35 + 1 = 36, and cell
            // 35 is 70.
            const int level = (c.page - 1) * 35 + k;
            const bool open = level >= c.openFrom && level <= c.openTo;
            EXPECT_EQ(icon->getTag(), level);
            EXPECT_EQ(icon->describeImage(), open ? "game55_gate_open.png" : "game55_gate_close.png") << level;
            // The search covers the whole screen, so the number of a locked level must not turn up
            // in some other text either.
            EXPECT_EQ(h.findByText(std::to_string(level)) != nullptr, open) << level;
        }
        // Cell 1 at (12 %, 80 %), cell 35 at (88 %, 20 %).
        EXPECT_FLOAT_EQ(g->gateIconList().front()->getPositionX(), 0.12f * 480.f);
        // Heights count from the bottom: 20 % of 800 is 160, the lowest row.
        EXPECT_FLOAT_EQ(g->gateIconList().back()->getPositionY(), 0.20f * 800.f);
        EXPECT_EQ(g->prevButton() != nullptr, c.page == 2);
        EXPECT_EQ(g->nextButton() != nullptr, c.page == 1);
        ASSERT_TRUE(h.findByImage("ball_selected.png"));
        // The marker of the current page stands at 216 for page 1 and at 264 for page 2; the plain
        // ball marks the other page.
        EXPECT_FLOAT_EQ(h.findByImage("ball_selected.png")->getPositionX(), (c.page == 1 ? 0.45f : 0.55f) * 480.f);
        EXPECT_TRUE(h.findByImage("ball.png"));
    }
}

// Each case is one touch from down to up, given in percent of the window. The effect tells the
// outcome: the button sound goes with a scene change, the wrong sound or silence with staying.
TEST(Game55GateSence, SwipesArrowsIconsAndBackActOnTouchEndInTheirOrder) {
    const struct {
        const char* name;
        int page, finished;
        float downX, downY, upX, upY;
        const char* effect; // "" for none
        const char* scene;  // after the transition
        int pageAfter;
        // Compared just when a transition is expected, so the cases that stay where they are can
        // leave it as {}.
        wick::TransitionKind transition;
    } cases[] = {
        {"swipe right on page 1", 1, 0, 40, 50, 60, 50, "ef_wrong.mp3", "Game55GateSence", 1, {}},
        {"swipe right on page 2", 2, 0, 40, 50, 60, 50, "ef_btn.mp3", "Game55GateSence", 1,
         wick::TransitionKind::SlideInL},
        {"swipe left on page 1", 1, 0, 60, 50, 40, 50, "ef_btn.mp3", "Game55GateSence", 2,
         wick::TransitionKind::SlideInR},
        {"swipe left on page 2", 2, 0, 60, 50, 40, 50, "ef_wrong.mp3", "Game55GateSence", 2, {}},
        {"a swipe that ends on the back button", 1, 0, 60, 8, 10, 8, "ef_btn.mp3", "Game55GateSence", 2,
         wick::TransitionKind::SlideInR},
        {"next arrow", 1, 0, 90, 8, 90, 8, "ef_btn.mp3", "Game55GateSence", 2, wick::TransitionKind::SlideInR},
        {"previous arrow", 2, 0, 70, 8, 70, 8, "ef_btn.mp3", "Game55GateSence", 1, wick::TransitionKind::SlideInL},
        {"where the missing previous arrow would be", 1, 0, 70, 8, 70, 8, "", "Game55GateSence", 1, {}},
        {"a locked level", 1, 0, 31, 80, 31, 80, "ef_wrong.mp3", "Game55GateSence", 1, {}},
        {"an open level", 1, 1, 31, 80, 31, 80, "ef_btn.mp3", "GameSence55", 1, wick::TransitionKind::SplitCols},
        // Not more than 20 design units: a tap, not a swipe.
        {"a short drag onto an open level", 1, 0, 8, 80, 12, 80, "ef_btn.mp3", "GameSence55", 1,
         wick::TransitionKind::SplitCols},
        {"began on an icon, ended on nothing", 1, 0, 12, 80, 12, 90, "", "Game55GateSence", 1, {}},
        {"back button", 2, 0, 10, 8, 10, 8, "ef_btn.mp3", "GateSence", 2, wick::TransitionKind::FlipX},
    };
    // The point at 31, 80 is the icon of level 2, locked with nothing won and open with one level
    // won. The swipe from 60 to 10 on the height of the buttons must turn the page, which shows
    // that a swipe is judged before the button under its end. The short drag covers 4 % of the
    // width, 19.2 units of 480, and so still counts as a tap.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        ASSERT_TRUE(openPage(h, c.page, c.finished));
        h.host().touchDown(c.downX, c.downY);
        h.host().touchUp(c.upX, c.upY);
        // Read before time advances: the sound has to come from the touch end itself, not from a
        // later frame.
        const std::vector<std::string> effects = h.takeEffects();
        EXPECT_EQ(effects, *c.effect ? std::vector<std::string>{c.effect} : std::vector<std::string>{});
        // The new scene takes over with the next step of the director, so one step of zero length
        // is needed before asking for a transition.
        h.advance(0);
        const bool moved = h.engine().director().isInTransition();
        EXPECT_EQ(moved, std::string(c.effect) == "ef_btn.mp3");
        if (moved) {
            EXPECT_EQ(runningTransition(h), c.transition);
        }
        // Longer than the transition, so the scene read next is the one that stays.
        h.advance(1.1);
        EXPECT_EQ(h.sceneClass(), c.scene);
        EXPECT_EQ(Game55GateSence::curentPageNo, c.pageAfter);
        if (std::string(c.scene) == "GameSence55") {
            // The level icons tapped here belong to the first level not yet won, which is finished
            // + 1.
            EXPECT_EQ(GameSence55::id, c.finished + 1);
        }
    }
}

TEST(Game55GateSence, TheSwipeThresholdScalesWithTheWindowWidth) {
    using S = Game55GateSence::Swipe;
    // At a width of 480 the finger must move more than 20; at 960 the limit doubles to 40, so 100
    // to 140 is still no swipe while 100 to 141 is one.
    EXPECT_EQ(Game55GateSence::swipeOf(100, 120, 480), S::None) << "exactly 20 is not more";
    EXPECT_EQ(Game55GateSence::swipeOf(100, 121, 480), S::Right);
    EXPECT_EQ(Game55GateSence::swipeOf(100, 79, 480), S::Left);
    EXPECT_EQ(Game55GateSence::swipeOf(100, 140, 960), S::None);
    EXPECT_EQ(Game55GateSence::swipeOf(100, 141, 960), S::Right);
}

TEST(Game55GateSence, BackKeyReturnsToTheSavedHubEntryAndTheHubOpensThePageOfTheNextLevel) {
    AppHarness h;
    ASSERT_TRUE(openPage(h, 1, 35));
    // Written after the page has opened, so the entry must be looked up on the way back and not
    // when the page was built.
    h.engine().userDefault().setIntegerForKey("savedItemNo", 3);
    h.back();
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
    h.advance(1.1);
    ASSERT_EQ(h.sceneClass(), "GateSence");
    EXPECT_EQ(GateSence::itemNo, 3);

    auto* hub = layerOf<GateSence>(h);
    // Brings the entry to the middle of the list first, so that the tap falls on a part that is in
    // view.
    hub->listView()->jumpToItem(2, wick::Vec2(0.5f, 0.5f), wick::Vec2(0.5f, 0.5f));
    h.tapNode(hub->listView()->getItem(2));
    h.advance(0);
    EXPECT_EQ(runningTransition(h), wick::TransitionKind::Fade);
    h.advance(1.1);
    ASSERT_EQ(h.sceneClass(), "Game55GateSence");
    EXPECT_EQ(Game55GateSence::curentPageNo, 2) << "35 won: level 36 is on page 2";

    h.key(wick::KeyCode::Enter);
    // Waits as long as for a real change of scene, so one started by mistake would be noticed.
    h.advance(1.1);
    EXPECT_EQ(h.sceneClass(), "Game55GateSence") << "other keys do nothing";
}

// --- the puzzle scene

TEST(GameSence55, TilesHoldExactlyTheLevelsCharactersOnTheLowestRows) {
    // With six tiles to a row, 12 tiles fill two rows, 24 four and 36 six. The rows lie 10 percent
    // of the height apart, which puts the top row at 20, 40 and 60 percent.
    const struct {
        int level, tiles;
        float topRow; // percent of the height
    } cases[] = {{1, 12, 20}, {2, 24, 40}, {6, 36, 60}, {70, 36, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        AppHarness h;
        GameSence55* s = openLevel(h, c.level);
        ASSERT_TRUE(s);
        EXPECT_EQ(h.music(), "bgmusic_game55.mp3");
        ASSERT_EQ(s->round().tileCount(), c.tiles);
        std::vector<std::string> shown, level;
        float top = 0.f;
        for (int p = 1; p <= c.tiles; ++p) {
            const wick::Sprite* tile = s->tileBackground(p);
            const wick::Label* label = s->tileLabel(p);
            EXPECT_EQ(tile->getTag(), p);
            EXPECT_EQ(label->getTag(), p);
            EXPECT_EQ(tile->describeImage(), "game55_select_font_bg.png");
            // The column repeats after six tiles: tile 1 stands at 10 * 4.8 = 48, tile 6 at 90 *
            // 4.8 = 432, and tile 7 is back at 48.
            EXPECT_FLOAT_EQ(tile->getPositionX(), (10.f + 16.f * static_cast<float>((p - 1) % 6)) * 4.8f);
            EXPECT_EQ(label->getPosition(), tile->getPosition() - wick::Vec2(1.f, 1.f));
            top = std::max(top, tile->getPositionY());
            shown.push_back(label->getString());
        }
        EXPECT_FLOAT_EQ(top, c.topRow * 8.f);
        const puzzle_levels::CharRange r = puzzle_levels::charRange(c.level);
        for (int n = r.first; n <= r.last; ++n)
            level.push_back(charText(h, n));
        // Sorting takes the tile order out of the comparison, while a character that occurs twice
        // must still be shown twice.
        std::sort(shown.begin(), shown.end());
        std::sort(level.begin(), level.end());
        EXPECT_EQ(shown, level) << "every character of the level, and only those";
        // Empty texts sort to the front, so one look at the first entry covers them all. Without
        // this, characters missing from the strings would match as empty on both sides.
        EXPECT_FALSE(level.front().empty());
    }
}

// The clock lasts 300 seconds, as half the bar is left after 150.
TEST(GameSence55, TheClockBarRunsThroughDialogsAndTheLastTenSecondsTick) {
    AppHarness h;
    GameSence55* s = openLevel(h, 1);
    wick::ProgressTimer* bar = s->progressTimer();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isReverseDirection());
    EXPECT_EQ(bar->getMidpoint(), wick::Vec2(1.f, 0.f));
    EXPECT_EQ(bar->getBarChangeRate(), wick::Vec2(1.f, 0.f));
    // Asks for plain sprites, so that a node of another kind reporting the same picture is not
    // counted.
    const auto pictures = h.findAll([](const wick::Node& n) {
        return n.describeImage() == "game55_progess.png" && n.kind() == std::string("Sprite");
    });
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_FALSE(pictures.front()->isVisible()) << "the bar's picture shows only through the bar";
    h.tapNode(s->helpButton());
    ASSERT_TRUE(s->helpBg());
    h.advance(150.0);
    EXPECT_NEAR(bar->getPercentage(), 50.f, 0.5f) << "a hint dialog does not stop the clock";
    // Drops the sounds of the hint before the ticking is judged.
    h.takeEffects();
    // 150 + 140.5 = 290.5 seconds are gone and no tick has sounded. The next 9 seconds end at
    // 299.5, before the clock runs out, and bring nine ticks.
    h.advance(140.5);
    EXPECT_TRUE(h.takeEffects().empty());
    h.advance(9.0);
    const std::vector<std::string> ticks = h.takeEffects();
    EXPECT_EQ(ticks, std::vector<std::string>(9, "game55_ticking_clock.mp3"));
}

TEST(GameSence55, AFirstWinStoresBothKeysAndAReplayStoresNothingAndShowsNoPointImage) {
    // Three idioms at 10 points each lift the starting 100 to 130 on a first win. A replay leaves
    // the display at 100, keeps the point key absent, and does not lower a stored 5 to the 1 of
    // the level just won.
    const struct {
        int finished;
        int storedLevel, storedPoint; // -1: absent
        const char* pointShown;
    } cases[] = {{0, 1, 130, "130"}, {1, 1, -1, "100"}, {5, 5, -1, "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finished);
        AppHarness h;
        GameSence55* s = openLevel(h, 1, c.finished);
        spell(h, s, 1);
        // The first idiom is played by hand instead of through findIdiom, because the sparkle and
        // the point image must be looked for while the panel is still open.
        h.advance(1.75);
        EXPECT_TRUE(s->chengYuInfoBg()->isVisible());
        EXPECT_TRUE(h.findByImage("eff4_1.png")) << "the sparkle";
        EXPECT_EQ(h.findByImage("game55_point_add10.png") != nullptr, c.finished == 0) << "the point image";
        h.tapNode(s->chengYuInfoBg());
        findIdiom(h, s, 2);
        findIdiom(h, s, 3);
        EXPECT_TRUE(s->round().isWin());
        EXPECT_EQ(s->pointLabel()->getString(), c.pointShown);
        EXPECT_EQ(h.intKey("finishGateId_game55", -1), c.storedLevel);
        EXPECT_EQ(h.intKey("point_game55", -1), c.storedPoint);
        EXPECT_EQ(s->progressTimer()->getNumberOfRunningActions(), 0u) << "the bar froze";
        EXPECT_TRUE(h.findByImage("game55_img_win.png"));
        // Covers both the pause after the win and the transition back to the level selection.
        h.advance(3.0);
        EXPECT_EQ(h.sceneClass(), "Game55GateSence");
        EXPECT_EQ(Game55GateSence::curentPageNo, 1);
    }
}

TEST(GameSence55, BackAtAnyMomentLeavesAtOnceForThePageOfTheLevelAndStoresNothing) {
    const struct {
        const char* when;
        int level;
        // Brings the scene to the moment named, starting from a level just opened.
        std::function<void(AppHarness&, GameSence55*)> reach;
        bool key = false; // the back key instead of the back button (which the panel covers)
    } cases[] = {
        {"choosing", 40, [](AppHarness&, GameSence55*) {}},
        {"checking", 1, [](AppHarness& h, GameSence55* s) { spell(h, s, 1), h.advance(0.5); }},
        {"explaining after a gain", 1, [](AppHarness& h, GameSence55* s) { spell(h, s, 1), h.advance(1.8); }, true},
        {"hinting", 36, [](AppHarness& h, GameSence55* s) { h.tapNode(s->helpButton()); }},
        {"after a win, before the way back", 1,
         [](AppHarness& h, GameSence55* s) {
             for (int k = 1; k <= 3; ++k)
                 findIdiom(h, s, k);
             // With the stored values put back, a second storing on the way out would show up as a
             // difference below.
             h.engine().userDefault().setIntegerForKey("finishGateId_game55", 0); // undo what the win stored
             h.engine().userDefault().setIntegerForKey("point_game55", 100);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        AppHarness h;
        // One level less than the one played is stored as won, so the level is the next to win and
        // a win would have something to store.
        GameSence55* s = openLevel(h, c.level, c.level - 1);
        // Read before the moment is reached, so reaching it may not change the levels won either.
        // The points are read afterwards, because the win case leaves 100 there where the key was
        // absent at the start.
        const int finished = h.intKey("finishGateId_game55", -1);
        c.reach(h, s);
        const int point = h.intKey("point_game55", -1);
        h.takeEffects();
        if (c.key)
            h.back();
        else
            h.tapNode(s->backButton());
        EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
        h.advance(0);
        EXPECT_EQ(runningTransition(h), wick::TransitionKind::FadeDown);
        // Also long enough for the return that a win starts by itself; that one must not replace
        // the scene again after the player has left.
        h.advance(3.0);
        EXPECT_EQ(h.sceneClass(), "Game55GateSence");
        // Levels 40 and 36 lead to page 2, level 1 to page 1.
        EXPECT_EQ(Game55GateSence::curentPageNo, puzzle_levels::pageOf(c.level));
        EXPECT_EQ(h.intKey("finishGateId_game55", -1), finished);
        EXPECT_EQ(h.intKey("point_game55", -1), point);
    }
}

// The explanation panel covers the back button's place and says "tap to close": a tap there
// closes the panel and the round goes on.
TEST(GameSence55, ATapOnThePanelOverTheBackButtonClosesThePanel) {
    AppHarness h;
    GameSence55* s = openLevel(h, 1, 0);
    spell(h, s, 1);
    h.advance(1.8);
    ASSERT_TRUE(s->chengYuInfoBg()->isVisible());
    // Guards the premise: if the two did not overlap, the tap below would say nothing about which
    // of them gets it.
    ASSERT_TRUE(s->chengYuInfoBg()->getBoundingBox().intersects(s->backButton()->getBoundingBox()));
    h.takeEffects();
    h.tapNode(s->backButton());
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
    // Time enough for a change of scene to finish, had the button under the panel been pressed.
    h.advance(1.2);
    EXPECT_EQ(h.sceneClass(), "GameSence55") << "the round is not lost";
    EXPECT_FALSE(s->chengYuInfoBg()->isVisible());
    EXPECT_FALSE(s->round().isPanelShowing());
}

TEST(GameSence55, TheHintDialogShowsTheFirstIdiomSpacedAndItsCostFliesFromItsCentre) {
    AppHarness h;
    GameSence55* s = openLevel(h, 1);
    // Solving the second idiom leaves the first one open, so the hint must name the first and not
    // simply the next in order.
    spell(h, s, 2);
    h.advance(1.8 + 1.6); // the round message, then the gain's flight
    h.tapNode(s->chengYuInfoBg());
    // The level has 12 tiles and the second idiom took 4, so the search is sure to end on one of
    // the remaining 8.
    int onBoard = 1; // a tile the second idiom did not take
    while (!s->tileBackground(onBoard)->isVisible())
        ++onBoard;
    h.tapNode(s->tileBackground(onBoard)); // one tile chosen: handed back by the hint
    ASSERT_EQ(s->tileBackground(onBoard)->describeImage(), "game55_select_font_bg1.png");
    h.takeEffects();
    h.tapNode(s->helpButton());
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
    ASSERT_TRUE(s->helpBg());
    EXPECT_EQ(s->helpBg()->describeImage(), "game55_msg_tishi.png");
    EXPECT_EQ(s->helpBg()->getPosition(), wick::Vec2(240.f, 320.f));
    const std::vector<std::string> first = idiomTexts(h, 1);
    // The hint separates the four characters with spaces, unlike the name on the explanation
    // panel.
    EXPECT_EQ(s->helpLabel()->getString(), first[0] + " " + first[1] + " " + first[2] + " " + first[3]);
    EXPECT_EQ(s->tileBackground(onBoard)->describeImage(), "game55_select_font_bg.png");
    EXPECT_EQ(s->pointLabel()->getString(), "80") << "100 + 10 - 30, shown at once";
    wick::Node* cost = h.findByImage("game55_point_rm30.png");
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->getPosition(), wick::Vec2(240.f, 320.f));
    EXPECT_EQ(cost->getAnchorPoint(), wick::Vec2(0.5f, 0.f));

    h.tapNode(s->tileBackground(onBoard));
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_wrong.mp3"}) << "tiles refuse while the dialog shows";
    h.tapNode(s->helpButton());
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_wrong.mp3"}) << "one dialog at a time";
    // Lets the cost image finish its flight; the money sound comes with its end and not with the
    // tap.
    h.advance(1.6);
    EXPECT_FALSE(h.findByImage("game55_point_rm30.png"));
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"game55_money.mp3"});
    // The middle of the dialog: 50 % of 480 is 240 and 40 % of 800 is 320.
    h.tap(50, 40);
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
    EXPECT_FALSE(s->helpBg());
    EXPECT_FALSE(h.findByImage("game55_msg_tishi.png"));
}

TEST(GameSence55, TooFewPointsForAHintBlinkThePointDisplay) {
    AppHarness h;
    ASSERT_TRUE(openLevel(h, 1));
    // One point below the price of 30. The level is already open with its 100 points, so a second
    // scene is made to take up the stored value.
    h.engine().userDefault().setIntegerForKey("point_game55", 29);
    h.engine().director().replaceScene(GameSence55::createScene(1));
    h.advance(0);
    GameSence55* s = layerOf<GameSence55>(h);
    ASSERT_EQ(s->pointLabel()->getString(), "29");
    h.takeEffects();
    h.tapNode(s->helpButton());
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_wrong.mp3"});
    EXPECT_FALSE(s->helpBg());
    EXPECT_GT(s->pointLabel()->getNumberOfRunningActions(), 0u) << "blinking";
    EXPECT_GT(s->helpButton()->getNumberOfRunningActions(), 0u) << "the press";
    // Blinking switches the label on and off, so it is checked to end visible; the button must
    // likewise return from the press to its own scale.
    h.advance(1.1);
    EXPECT_TRUE(s->pointLabel()->isVisible());
    EXPECT_FLOAT_EQ(s->helpButton()->getScaleX(), 0.4f) << "back to its size";
}

TEST(GameSence55, TheExplanationPanelWrapsInItsBoxAndARightMessageFliesIn) {
    AppHarness h;
    GameSence55* s = openLevel(h, 1);
    spell(h, s, 1);
    // The fourth tap completes the idiom, and the verdict sounds at once, without any time
    // passing.
    EXPECT_EQ(h.takeEffects(), (std::vector<std::string>{"ef_btn.mp3", "ef_btn.mp3", "ef_btn.mp3", "ef_btn.mp3",
                                                         "game55_round_right.mp3"}));
    wick::Node* message = h.findByImage("game55_msg_right_bg.png");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getTag(), 1);
    // The message starts 10 % of the width outside the left edge, at -48, and flies to the middle.
    EXPECT_FLOAT_EQ(message->getPositionX(), -48.f);
    h.advance(0.75);
    EXPECT_EQ(message->getPosition(), wick::Vec2(240.f, 320.f));
    h.advance(1.05);
    EXPECT_FALSE(h.findByImage("game55_msg_right_bg.png", false));
    const std::vector<std::string> first = idiomTexts(h, 1);
    EXPECT_EQ(s->chengYuNameLabel()->getString(), first[0] + first[1] + first[2] + first[3]);
    EXPECT_TRUE(s->chengYuNameLabel()->isVisible());
    wick::Label* content = s->chengYuContentLabel();
    EXPECT_TRUE(content->isVisible());
    EXPECT_FALSE(content->getString().empty());
    EXPECT_EQ(content->getDimensions(), wick::Size(730, 600));
    // The size stays that of the box whatever the text, so a long explanation wraps instead of
    // widening the label.
    EXPECT_EQ(content->getContentSize(), wick::Size(730, 600));
    EXPECT_EQ(s->chengYuInfoBg()->getLocalZOrder(), 1);
    // The point image of the gain starts where the message ended.
    wick::Node* gain = h.findByImage("game55_point_add10.png");
    ASSERT_TRUE(gain);
    // The gain sets out from the height of the message, 320, and is already on its way up.
    EXPECT_GT(gain->getPositionY(), 320.f);
    // The panel covers the tiles: a tap there closes it and chooses nothing.
    h.takeEffects();
    h.tapNode(s->tileBackground(5));
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
    EXPECT_FALSE(s->chengYuInfoBg()->isVisible());
    EXPECT_FALSE(content->isVisible());
    // An empty first slot shows that the tap did not reach the tile underneath.
    EXPECT_EQ(s->round().slotFont(1), 0);
}

TEST(GameSence55, WithoutTheDatabaseNoPanelShowsAndTheLastIdiomWinsAtOnce) {
    // Declared before the harness so that it is destroyed after it: the program reads from this
    // folder as long as it runs.
    testing_support::LinkedAssets assets({"fablewick.db3"});
    AppHarness::Config cfg;
    cfg.assetsDir = assets.dir();
    AppHarness h(cfg);
    GameSence55* s = openLevel(h, 1);
    // There is no panel to close between the idioms, so spelling and waiting must be enough to
    // reach the win.
    for (int k = 1; k <= 3; ++k) {
        spell(h, s, k);
        h.advance(1.8);
        EXPECT_FALSE(s->chengYuInfoBg()->isVisible());
    }
    EXPECT_TRUE(s->round().isWin());
    EXPECT_EQ(h.intKey("finishGateId_game55", -1), 1);
}

// Left and Right are the page arrows: where an arrow shows they turn the page with its sound,
// where none shows they do nothing.
TEST(Game55GateSence, LeftAndRightAreThePageArrows) {
    AppHarness h;
    openPage(h, 1, 0);
    // The result of openPage is not needed here, since the page is followed through the static
    // page number.
    h.takeEffects();
    h.key(wick::KeyCode::Left);
    EXPECT_TRUE(h.takeEffects().empty()) << "no arrow back on the first page";
    // Gives a page turn time to finish, so that a silent one would be noticed as well.
    h.advance(1.2);
    EXPECT_EQ(Game55GateSence::curentPageNo, 1);
    h.key(wick::KeyCode::Right);
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
    h.advance(1.2);
    EXPECT_EQ(h.sceneClass(), "Game55GateSence");
    EXPECT_EQ(Game55GateSence::curentPageNo, 2);
    h.key(wick::KeyCode::Right);
    EXPECT_TRUE(h.takeEffects().empty()) << "no arrow on the last page";
    h.key(wick::KeyCode::Left);
    h.advance(1.2);
    EXPECT_EQ(Game55GateSence::curentPageNo, 1);
}
