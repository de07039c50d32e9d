/*
 * Runs the whole app in a harness and checks the menu scene from the outside: a test launches to
 * the menu, taps nodes found by image or text, moves the clock forward by hand, then reads the
 * stored keys, the recorded calls to the Java side, the sounds and the scene on show. The consent
 * dialog hangs on one stored counter, appUseTime_new, so a test on fresh storage starts with the
 * first dialog up. Two harnesses on one folder, the first destroyed before the second is built,
 * stand for a restart. takeEffects hands over the sounds since its last call, so tests empty it
 * before the step they measure.
 */
#include "shell/menu_sence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <limits>

#include "engine/services/configuration.h"
#include "engine/services/url_opener.h"
#include "engine/services/user_default.h"
#include "support/shell_fixtures.h"
#include "support/temp_folder.h"

namespace {
using testing_support::AppHarness;
using testing_support::BridgeCall;
using testing_support::configWith;
using testing_support::layerAs;

constexpr const char* kActivity = "org/brimvale/cpp/AppActivity";
// The activity is looked up before an answer is sent to it, so the expected call lists start with
// this entry. The signature is JNI's for no arguments and an object result.
const BridgeCall kLookup{"rtnActivity", kActivity, "()Ljava/lang/Object;", false};
// (Z)V takes one boolean and returns nothing; the last member is the boolean that was passed.
BridgeCall answer(bool agreed) { return {"isUserAgreeYszc", kActivity, "(Z)V", agreed}; }

// Gives the menu layer, or null when the launch fails, so callers assert on the result before they
// use it. The app copies its database on the way to the menu, so the wait has to come before the
// layer is asked for.
MenuSence* launchToMenu(AppHarness& h) {
    if (!h.launch())
        return nullptr;
    h.advance(0.05);
    testing_support::waitForDatabaseCopy(h);
    return layerAs<MenuSence>(h);
}

bool shown(AppHarness& h, const char* image) { return h.findByImage(image) != nullptr; }

// The folder carries the storage from one harness to the next: the first launch finds no counter
// and ends with 1, the second finds 1 and ends with 2, which no longer opens the dialog.
TEST(MenuSenceTest, FirstStartWritesTheUserIdOnceAndOpensTheConsentDialogWithTheCounterAtOne) {
    wick::test::TempFolder writable;
    std::string firstId;
    {
        // The inner block destroys this harness before the next one opens the same folder.
        AppHarness h(configWith(writable.path()));
        // The id is the wall clock in whole seconds, not the harness's own clock, so a reading on
        // each side of the launch brackets it. All three may fall in the same second, hence the
        // inclusive comparisons.
        const long before = static_cast<long>(std::time(nullptr));
        MenuSence* menu = launchToMenu(h);
        const long after = static_cast<long>(std::time(nullptr));
        ASSERT_NE(menu, nullptr);
        firstId = h.stringKey("user_id");
        // This has to come first: all_of is true for an empty string, and stol throws on one.
        ASSERT_FALSE(firstId.empty());
        EXPECT_TRUE(std::all_of(firstId.begin(), firstId.end(), [](char c) { return c >= '0' && c <= '9'; }));
        EXPECT_GE(std::stol(firstId), before);
        EXPECT_LE(std::stol(firstId), after);
        // The -1 is what a missing key reads as, so a counter that was never written cannot pass
        // for a written one.
        EXPECT_EQ(h.intKey("appUseTime_new", -1), 1);
        EXPECT_TRUE(menu->isFirstDialogShown());
        EXPECT_TRUE(shown(h, "yszc_btn_ok.png"));
        EXPECT_NE(h.findByText("隐私政策与用户协议"), nullptr);
        EXPECT_EQ(h.music(), "bgmusic_menu.mp3");
        h.back(); // quitting with the dialog up tells nobody and keeps the counter
        EXPECT_TRUE(h.host().hasEnded());
    }
    AppHarness h(configWith(writable.path()));
    MenuSence* menu = launchToMenu(h);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(h.stringKey("user_id"), firstId);
    EXPECT_EQ(h.intKey("appUseTime_new", -1), 2);
    EXPECT_FALSE(menu->isFirstDialogShown());
    EXPECT_FALSE(shown(h, "yszc_btn_ok.png"));
}

// Only a damaged store holds these: below 0 counts as a first start (the dialog now, and not
// again on the next menu build); the greatest int stays, since the next build would overflow.
TEST(MenuSenceTest, ACounterOutOfRangeCountsFromZeroOrStaysAtTheGreatestInt) {
    // The greatest int has no successor and stays as it is, while -1 is taken as 0 and then
    // counted to 1, just like a first start.
    const struct {
        int stored;
        int after;
        bool dialog;
    } cases[] = {
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), false},
        {-1, 1, true},
        {std::numeric_limits<int>::min(), 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        AppHarness h;
        ASSERT_TRUE(h.launch());
        // The value must go in after the launch has brought up the store and before the menu reads
        // it, so the steps of launchToMenu are spelled out here around this line.
        h.engine().userDefault().setIntegerForKey("appUseTime_new", c.stored);
        h.advance(0.05);
        testing_support::waitForDatabaseCopy(h);
        MenuSence* menu = layerAs<MenuSence>(h);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(h.intKey("appUseTime_new", -1), c.after);
        EXPECT_EQ(menu->isFirstDialogShown(), c.dialog);
        // A second menu in the same run counts once more, from 1 to 2 in the two negative cases,
        // so the dialog stays away.
        h.engine().director().replaceScene(MenuSence::createScene());
        h.advance(1.5);
        menu = layerAs<MenuSence>(h);
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->isFirstDialogShown()) << "the next menu visit of the same run";
    }
}

TEST(MenuSenceTest, CancelThenExitReportsFalseResetsTheCounterAndEndsAFifthOfASecondLater) {
    wick::test::TempFolder writable;
    auto calls = std::make_shared<std::vector<BridgeCall>>();
    {
        // The list of calls is shared with the harness, which adds to it as the app runs while the
        // test keeps reading it through its own pointer.
        AppHarness h(configWith(writable.path(), calls));
        MenuSence* menu = launchToMenu(h);
        ASSERT_NE(menu, nullptr);
        h.takeEffects();
        h.tapNode(h.findByImage("yszc_btn_cancel.png"));
        EXPECT_FALSE(menu->isFirstDialogShown());
        EXPECT_TRUE(menu->isSecondDialogShown());
        EXPECT_TRUE(shown(h, "yszc_btn_second_exit.png"));
        EXPECT_FALSE(shown(h, "yszc_btn_ok.png"));
        EXPECT_TRUE(calls->empty()) << "declining once tells the Java side nothing";
        EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});

        h.tapNode(h.findByImage("yszc_btn_second_exit.png"));
        EXPECT_EQ(*calls, (std::vector<BridgeCall>{kLookup, answer(false)}));
        // With 0 stored, the next menu build counts to 1 and asks again; the second launch below
        // relies on this.
        EXPECT_EQ(h.intKey("appUseTime_new", -1), 0);
        EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
        // After 0.15 s the app must still run and after 0.25 s it must have ended, which brackets
        // the delay of 0.2 s.
        h.advance(0.15);
        EXPECT_FALSE(h.host().hasEnded());
        h.advance(0.1);
        EXPECT_TRUE(h.host().hasEnded());
    }
    AppHarness h(configWith(writable.path()));
    MenuSence* menu = launchToMenu(h);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isFirstDialogShown()) << "the counter was reset: the dialog opens again";
}

TEST(MenuSenceTest, AgreeingInEitherDialogReportsTrueAndCloses) {
    const struct {
        const char* name;
        std::vector<const char*> taps;
        // When false, the lookup finds no activity: the answer is not sent, yet the dialog closes
        // and the counter stays at 1 as in the other cases.
        bool activityFound;
        std::vector<BridgeCall> expected;
    } cases[] = {
        {"first dialog", {"yszc_btn_ok.png"}, true, {kLookup, answer(true)}},
        {"second dialog", {"yszc_btn_cancel.png", "yszc_btn_second_ok.png"}, true, {kLookup, answer(true)}},
        {"no activity", {"yszc_btn_ok.png"}, false, {kLookup}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wick::test::TempFolder writable;
        auto calls = std::make_shared<std::vector<BridgeCall>>();
        AppHarness h(configWith(writable.path(), calls, c.activityFound));
        MenuSence* menu = launchToMenu(h);
        ASSERT_NE(menu, nullptr);
        for (const char* image : c.taps)
            h.tapNode(h.findByImage(image));
        EXPECT_EQ(*calls, c.expected);
        EXPECT_FALSE(menu->isFirstDialogShown());
        EXPECT_FALSE(menu->isSecondDialogShown());
        EXPECT_FALSE(shown(h, "yszc_blackbg.png"));
        EXPECT_EQ(h.intKey("appUseTime_new", -1), 1);
        // A full second is well past the 0.2 s after which the exit button would have ended the
        // app.
        h.advance(1.0);
        EXPECT_FALSE(h.host().hasEnded());
    }
}

TEST(MenuSenceTest, BackKeyEndsTheAppAtOnceFromEveryState) {
    const struct {
        const char* name;
        // The taps lead from the first dialog, where every case starts, to the state under test;
        // an empty list stays on that dialog.
        std::vector<const char*> taps;
    } cases[] = {
        {"first dialog", {}},
        {"second dialog", {"yszc_btn_cancel.png"}},
        {"main screen", {"yszc_btn_ok.png"}},
        {"dialog reopened", {"yszc_btn_ok.png", "yszc_showbtn2.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wick::test::TempFolder writable;
        auto calls = std::make_shared<std::vector<BridgeCall>>();
        AppHarness h(configWith(writable.path(), calls));
        ASSERT_NE(launchToMenu(h), nullptr);
        for (const char* image : c.taps)
            h.tapNode(h.findByImage(image));
        // Agreeing on the way already makes two calls, the lookup and the answer, so the count is
        // taken here and the back key must add none.
        const size_t callsBefore = calls->size();
        h.takeEffects();
        for (wick::KeyCode other : {wick::KeyCode::Menu, wick::KeyCode::Enter, wick::KeyCode::Space})
            h.key(other);
        EXPECT_FALSE(h.host().hasEnded()) << "only key code 6 is the back key";
        h.erase(3);
        EXPECT_FALSE(h.host().hasEnded()) << "a script's erase with no text field is not the back key";
        h.back();
        EXPECT_TRUE(h.host().hasEnded());
        EXPECT_TRUE(h.takeEffects().empty()) << "no click on the way out";
        EXPECT_EQ(calls->size(), callsBefore);
        // Unlike the exit button of the second dialog, the back key leaves the counter alone, so
        // the next launch would count on to 2.
        EXPECT_EQ(h.intKey("appUseTime_new", -1), 1);
    }
}

TEST(MenuSenceTest, WhileADialogIsUpTheMainButtonsDoNothingAndLinksOpenThePolicyPages) {
    AppHarness h;
    MenuSence* menu = launchToMenu(h);
    ASSERT_NE(menu, nullptr);
    // Set once the menu is already up, so the links have to read the base address when they are
    // tapped.
    h.engine().settings().setValue("policy_base", "https://policies.test");
    h.takeEffects();
    // exit, start, feedback, account deletion, account update, consent button 1
    const float mainButtons[][2] = {{10, 7}, {50, 23}, {91, 52}, {91, 46}, {91, 40}, {9, 52}};
    // Tapped by position because the dialog lies over these buttons; the touches must land on it
    // and go no further.
    for (const auto& p : mainButtons)
        h.tap(p[0], p[1]);
    // This outlasts both the 0.2 s exit delay and a 1.0 s fade, so a late reaction to one of the
    // taps would show in the checks below.
    h.advance(1.5);
    EXPECT_FALSE(h.host().hasEnded());
    EXPECT_EQ(h.sceneClass(), "MenuSence");
    EXPECT_TRUE(h.takeEffects().empty());
    EXPECT_TRUE(menu->isFirstDialogShown());

    h.tapNode(h.findByText("隐私政策"));
    h.tapNode(h.findByText("用户协议"));
    EXPECT_EQ(h.engine().urlOpener().openedUrls(),
              (std::vector<std::string>{"https://policies.test/html/yszc/yszc_tallowmere_v10.html",
                                        "https://policies.test/html/yhxy/yhxy_tallowmere.html"}));
    EXPECT_EQ(h.takeEffects(), (std::vector<std::string>{"ef_btn.mp3", "ef_btn.mp3"}));
    EXPECT_TRUE(menu->isFirstDialogShown());
    EXPECT_TRUE(shown(h, "yszc_btn_ok.png"));
}

TEST(MenuSenceTest, ButtonsOfTheMainScreen) {
    AppHarness h;
    MenuSence* menu = launchToMenu(h);
    ASSERT_NE(menu, nullptr);
    // The dialog has to go first, since the main buttons do nothing while it is up.
    h.tapNode(h.findByImage("yszc_btn_ok.png"));
    h.takeEffects();

    // Each form button clicks and fades to its form for 1.0 s; the form's back key comes back.
    struct Form {
        const char* button;
        const char* scene;
    };
    for (const Form& f : {Form{"comment_showbtn.png", "CommentSence"}, Form{"del_account.png", "DelAccountSence"},
                          Form{"comment_update.png", "AccountUpdateSence"}}) {
        h.tapNode(h.findByImage(f.button));
        EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"}) << f.button;
        // Half way through the 1.0 s fade; the further 0.6 s makes 1.1 s, just past its end.
        h.advance(0.5);
        EXPECT_TRUE(h.engine().director().isInTransition()) << f.button;
        h.advance(0.6);
        EXPECT_EQ(h.sceneClass(), f.scene);
        h.back();
        h.advance(1.1);
        // Asserted, not expected, because the next round taps a button that exists on the menu
        // alone.
        ASSERT_EQ(h.sceneClass(), "MenuSence");
        h.takeEffects();
    }
    // After the trips to the forms the menu on show need not be the object found at the start, so
    // it is looked up again.
    menu = layerAs<MenuSence>(h);
    ASSERT_NE(menu, nullptr);

    h.tapNode(h.findByImage("yszc_showbtn1.png"));
    EXPECT_TRUE(menu->isFirstDialogShown());
    h.tapNode(h.findByImage("yszc_btn_ok.png"));

    h.tapNode(h.findByImage("btn_start1.png"));
    // Since the last emptying, the consent button and the agreeing tap have clicked too, so just
    // the newest sound is compared.
    EXPECT_EQ(h.takeEffects().back(), "ef_btn.mp3");
    h.advance(0.5);
    EXPECT_NE(h.engine().director().getRunningScene(), nullptr);
    EXPECT_TRUE(h.engine().director().isInTransition());
    h.advance(0.6);
    EXPECT_EQ(h.sceneClass(), "GateSence");
}

// Sixteen steps of 0.5 s cover 8 s. Even steps are sampled at 0.5, 1.5, up to 7.5 s, the middle of
// each one-second turn, which gives eight samples: characters 1 to 6 and then 1 and 2 again.
TEST(MenuSenceTest, TitleCharactersPulseInTurnAndFireworksStayInTheirBand) {
    AppHarness h;
    ASSERT_NE(launchToMenu(h), nullptr);
    const wick::Size win = h.engine().director().getWinSize();
    std::vector<int> pulsing;
    int fireworksSeen = 0;
    for (int step = 0; step < 16; ++step) {
        h.advance(0.5);
        if (step % 2 == 0) {
            // Mid-pulse of one character: exactly one of the six is above its base scale.
            int big = 0, count = 0;
            for (int k = 1; k <= 6; ++k) {
                wick::Node* title = h.findByTag(k);
                ASSERT_NE(title, nullptr);
                // The base scale is 0.55; the 2 percent on top, a limit of 0.561, keeps rounding
                // from counting as a pulse.
                if (title->getScaleX() > 0.55f * 1.02f) {
                    big = k;
                    ++count;
                }
            }
            EXPECT_EQ(count, 1);
            pulsing.push_back(big);
        }
        // Fireworks are picked out by their z-order of 3. The band is 5 to 95 percent of the width
        // and 40 to 90 percent of the height, with 0.01 allowed for float rounding.
        for (wick::Node* f : h.findAll([](const wick::Node& n) { return n.getLocalZOrder() == 3; })) {
            ++fireworksSeen;
            EXPECT_GE(f->getPositionX(), win.width * 0.05f - 0.01f);
            EXPECT_LE(f->getPositionX(), win.width * 0.95f + 0.01f);
            EXPECT_GE(f->getPositionY(), win.height * 0.40f - 0.01f);
            EXPECT_LE(f->getPositionY(), win.height * 0.90f + 0.01f);
        }
    }
    EXPECT_EQ(pulsing, (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2}));
    // One firework may be counted in several steps. The total must exceed one per step, which also
    // shows that the band checks above had something to check.
    EXPECT_GT(fireworksSeen, 16);
}

} // namespace
