/*
 * Launches the whole app in a harness and checks it from outside, by scene class, nodes, stored
 * strings and log lines, with advance() moving time on. The usual path is launch, which shows the
 * loading scene, then a short advance that brings the menu, then a wait for the database copy
 * before the harness goes away. Other tests interrupt that path by sending the app to the
 * background, or change its surroundings with a missing strings file or another window size.
 */
#include "app/app_delegate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/ui_text_keys.h"
#include "engine/base/log.h"
#include "engine/nodes/sprite.h"
#include "engine/scene/transition.h"
#include "shell/loading_sence.h"
#include "shell/menu_sence.h"
#include "support/shell_fixtures.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using testing_support::AppHarness;
using testing_support::layerAs;

TEST(AppDelegateTest, LaunchRunsTheLoadingSceneAtFortyFramesWithANewViewOnlyWhenThereIsNone) {
    for (bool hostMadeView : {false, true}) {
        SCOPED_TRACE(hostMadeView ? "host made a view" : "no view yet");
        AppHarness::Config c;
        c.factory = [hostMadeView]() -> std::unique_ptr<wick::Application> {
            auto& d = wick::Engine::current().director();
            // Set before the delegate exists, so the view's name checked below tells whether the
            // launch kept the host's view or made its own.
            if (hostMadeView)
                d.setView(std::make_unique<wick::View>("host window", d.getWinSize()));
            return std::make_unique<AppDelegate>();
        };
        AppHarness h(c);
        ASSERT_TRUE(h.launch());
        auto& director = h.engine().director();
        ASSERT_NE(director.getView(), nullptr);
        EXPECT_EQ(director.getView()->name(), hostMadeView ? "host window" : "brimvale-pro");
        // 0.025 s a frame is 40 frames a second.
        EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 0.025);
        EXPECT_NE(layerAs<LoadingSence>(h), nullptr);
        EXPECT_FALSE(director.isInTransition());
        h.advance(0.025);
        EXPECT_EQ(h.sceneClass(), "MenuSence");
        testing_support::waitForDatabaseCopy(h);
    }
}

TEST(AppDelegateTest, BackgroundStopsTheFrameLoopAndForegroundRestartsItWithNothingElseChanged) {
    AppHarness h;
    ASSERT_TRUE(h.launch());
    h.advance(0.05);
    testing_support::waitForDatabaseCopy(h);
    const std::string music = h.music();
    wick::Node* title = h.findByTag(1);
    ASSERT_NE(title, nullptr);
    h.host().background();
    EXPECT_FALSE(h.engine().director().isAnimating());
    // Taken after the switch to the background. The title's scale is animated, which makes it a
    // probe for whether actions run.
    const float frozen = title->getScaleX();
    h.advance(0.3);
    EXPECT_FLOAT_EQ(title->getScaleX(), frozen) << "no actions while in the background";
    EXPECT_EQ(h.music(), music) << "music is neither paused nor stopped";
    h.host().foreground();
    EXPECT_TRUE(h.engine().director().isAnimating());
    h.advance(0.1);
    EXPECT_NE(title->getScaleX(), frozen);
    EXPECT_EQ(h.sceneClass(), "MenuSence");
}

TEST(AppDelegateTest, LoadsFinishedInTheBackgroundWaitForTheForeground) {
    AppHarness h;
    ASSERT_TRUE(h.launch());
    h.host().background();
    // Far longer than the 0.05 s that suffices after the return to the foreground, so a loop still
    // running would have reached the menu.
    h.advance(1.0);
    EXPECT_EQ(h.sceneClass(), "LoadingSence");
    EXPECT_TRUE(h.findByText("0%")) << "no load counted while in the background";
    EXPECT_TRUE(h.stringKey("user_id").empty()) << "the menu is not built behind the user's back";
    h.host().foreground();
    h.advance(0.05);
    EXPECT_EQ(h.sceneClass(), "MenuSence");
    testing_support::waitForDatabaseCopy(h);
}

// Counts the launch's warnings about UI text keys the dictionary lacks.
struct MissingKeyWarnings {
    int count = 0;
    MissingKeyWarnings() {
        // The sink points at this object, so it must stay in place and outlive whatever logs.
        wick::setLogSink([this](wick::LogLevel, const std::string& line) {
            count += line.find("strings.plist has no") != std::string::npos;
        });
    }
    ~MissingKeyWarnings() { wick::setLogSink({}); }
};

TEST(AppDelegateTest, LaunchWarnsOfNoKeyWithTheBuiltDictionary) {
    // Declared before the harness so that it hears the launch and is destroyed after it.
    MissingKeyWarnings warnings;
    AppHarness h;
    ASSERT_TRUE(h.launch());
    EXPECT_EQ(warnings.count, 0);
}

TEST(AppDelegateTest, MissingStringsLeaveEveryTextEmptyAndTheAppStillStarts) {
    MissingKeyWarnings warnings;
    wick::test::TempFolder assets;
    for (const auto& entry : fs::directory_iterator(AppHarness::builtAssetsDir()))
        if (entry.path().filename() != "strings.plist")
            fs::create_symlink(fs::absolute(entry.path()), assets.file(entry.path().filename().string()));
    AppHarness::Config c;
    c.assetsDir = assets.path();
    AppHarness h(c);
    ASSERT_TRUE(h.launch());
    h.advance(0.05);
    testing_support::waitForDatabaseCopy(h);
    EXPECT_EQ(h.sceneClass(), "MenuSence");
    EXPECT_TRUE(h.findAll([](const wick::Node& n) { return !n.describeText().empty(); }).empty());
    // An exact count: a key reported twice fails this just as an unreported one does.
    EXPECT_EQ(warnings.count, static_cast<int>(kUiTextKeys.size())) << "one warning for each key the screens need";
}

TEST(AppDelegateTest, LayoutStretchesTheDesignGridToTheWindow) {
    // Expected scales are width / 480 and height / 800, each axis on its own: 720 x 1600 gives 1.5
    // and 2.0, so the picture is stretched and not fitted.
    const struct {
        float w, h, sx, sy;
    } cases[] = {{480, 800, 1.0f, 1.0f}, {960, 1600, 2.0f, 2.0f}, {720, 1600, 1.5f, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        AppHarness::Config config;
        config.size = wick::Size(c.w, c.h);
        AppHarness h(config);
        ASSERT_TRUE(h.launch());
        h.advance(0);
        testing_support::waitForDatabaseCopy(h);
        ASSERT_EQ(h.sceneClass(), "MenuSence");
        wick::Node* background = h.findByImage("menubg.png");
        ASSERT_NE(background, nullptr);
        EXPECT_FLOAT_EQ(background->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(background->getScaleY(), c.sy);
        EXPECT_FLOAT_EQ(background->getPositionX(), c.w / 2);
        wick::Node* exit = h.findByImage("btn_exit.png");
        // Positions are fractions of the window: at 480 x 800 the exit button sits at x 48, y 56.
        EXPECT_FLOAT_EQ(exit->getPositionX(), c.w * 0.10f);
        EXPECT_FLOAT_EQ(exit->getPositionY(), c.h * 0.07f);
        wick::Node* okButton = h.findByImage("yszc_btn_ok.png");
        // The button has its own factor of 0.5 on top of the stretch: 720 x 1600 gives 0.75 across
        // and 1.0 up.
        EXPECT_FLOAT_EQ(okButton->getScaleX(), 0.5f * c.sx);
        EXPECT_FLOAT_EQ(okButton->getScaleY(), 0.5f * c.sy);
    }
}

} // namespace
