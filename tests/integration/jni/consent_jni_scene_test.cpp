// The menu's consent dialogs, headless, reporting to the test activity in a real JVM.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "data/database_copy_gate.h"
#include "engine/backends/jni/jni_android_bridge.h"
#include "engine/engine.h"
#include "engine/services/file_utils.h"
#include "integration/jni/test_jvm.h"
#include "shell/menu_sence.h"
#include "support/app_harness.h"

namespace {

using testing_support::AppHarness;
using testing_support::exceptionPending;
using testing_support::recordedAnswers;
using testing_support::testJvm;

// Replaces just the Android bridge of the harness's platform. testJvm() is called when the hook
// runs, so each harness gets its own bridge on the one JVM of the process.
AppHarness::Config withJvmBridge() {
    AppHarness::Config c;
    c.customizePlatform = [](wick::Engine::Platform& p) {
        p.androidBridge = std::make_unique<wick::JniAndroidBridge>(testJvm());
    };
    return c;
}

// Null covers a failed launch, a missing or empty screen, and a first child that is not a
// MenuSence. The pointer is borrowed from the scene tree, so it must not be used after the harness
// is gone.
MenuSence* launchToMenu(AppHarness& h) {
    if (!h.launch())
        return nullptr;
    h.advance(0.05);
    // No copy thread may still write into the writable folder the harness removes at the end.
    DatabaseCopyGate::waitUntilWritten(h.engine().files().writablePath() + "fablewick.db3", std::chrono::seconds(20));
    wick::Scene* s = h.screen();
    if (!s || s->getChildren().empty())
        return nullptr;
    // The menu is the scene's first child, so the cast is on the child and not on the screen.
    return dynamic_cast<MenuSence*>(s->getChildren().front().get());
}

class ConsentOverJni : public testing_support::JvmTest {};

TEST_F(ConsentOverJni, OkInTheFirstDialogTellsTheActivityTrue) {
    AppHarness h(withJvmBridge());
    MenuSence* menu = launchToMenu(h);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isFirstDialogShown());
    // Showing the dialog must not report anything by itself, so the "true" below can come only
    // from the tap.
    EXPECT_EQ(recordedAnswers(), "");

    h.tapNode(h.findByImage("yszc_btn_ok.png"));
    EXPECT_EQ(recordedAnswers(), "true");
    EXPECT_FALSE(menu->isFirstDialogShown());
    // Agreeing ends the matter; the second dialog belongs to the declining path.
    EXPECT_FALSE(menu->isSecondDialogShown());
}

TEST_F(ConsentOverJni, CancelThenExitTellsTheActivityFalseAndEnds) {
    AppHarness h(withJvmBridge());
    MenuSence* menu = launchToMenu(h);
    ASSERT_NE(menu, nullptr);

    h.tapNode(h.findByImage("yszc_btn_cancel.png"));
    ASSERT_TRUE(menu->isSecondDialogShown());
    EXPECT_EQ(recordedAnswers(), "") << "declining once tells the activity nothing";

    h.tapNode(h.findByImage("yszc_btn_second_exit.png"));
    EXPECT_EQ(recordedAnswers(), "false");
    // The answer is already there right after the tap. The end is checked a quarter second of
    // stepped time later, so an exit that takes some frames still passes.
    h.advance(0.25);
    EXPECT_TRUE(h.host().hasEnded());
}

// Run with the activity that lacks the consent method: nothing is reported and the dialogs go on
// exactly as with a working activity.
TEST(ConsentOverJniWithoutAnswerMethod, DialogsBehaveTheSame) {
    // Without the variable testJvm() falls back to the built classes, so the activity without the
    // method would not be the one tested. The check comes before the first testJvm() call because
    // a process gets one JVM with one class path.
    if (!std::getenv("FABLEWICK_JVM_CLASSPATH"))
        GTEST_SKIP() << "needs the class path of the activity without the consent method (ctest sets it)";
    ASSERT_NE(testJvm(), nullptr);
    {
        // The inner scope ends this app before the next is launched, so both paths start from a
        // menu that has not been answered.
        AppHarness h(withJvmBridge());
        MenuSence* menu = launchToMenu(h);
        ASSERT_NE(menu, nullptr);
        h.tapNode(h.findByImage("yszc_btn_ok.png"));
        EXPECT_FALSE(menu->isFirstDialogShown());
        // A failed JNI method lookup leaves an exception pending until someone clears it, and one
        // left behind would upset the next JNI call.
        EXPECT_FALSE(exceptionPending());
        EXPECT_FALSE(h.host().hasEnded());
    }
    AppHarness h(withJvmBridge());
    MenuSence* menu = launchToMenu(h);
    ASSERT_NE(menu, nullptr);
    h.tapNode(h.findByImage("yszc_btn_cancel.png"));
    h.tapNode(h.findByImage("yszc_btn_second_exit.png"));
    // The dialog closes and the app ends although the report failed, so leaving must not hang on
    // the bridge's result.
    EXPECT_FALSE(menu->isSecondDialogShown());
    EXPECT_FALSE(exceptionPending());
    h.advance(0.25);
    EXPECT_TRUE(h.host().hasEnded());
}

} // namespace
