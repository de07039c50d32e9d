#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "data/database_copy_gate.h"
#include "dictionary/game100_search_sence.h"
#include "engine/nodes/label.h"
#include "engine/render/texture_cache.h"
#include "engine/services/file_utils.h"
#include "support/app_harness.h"
#include "support/linked_assets.h"

using testing_support::AppHarness;
namespace fs = std::filesystem;

// Corrupt strings and settings files and a missing idiom database: the app still starts, shows
// its screens with empty texts, and the dictionary shows its empty state instead of failing.
TEST(BadAssets, CorruptTextsAndNoDatabaseLeaveTheAppRunningAndHonest) {
    testing_support::LinkedAssets assets({"fablewick.db3"}, {"strings.plist", "settings.plist"});
    AppHarness::Config cfg;
    cfg.assetsDir = assets.dir();
    AppHarness h(cfg);
    ASSERT_TRUE(h.launch());
    h.advance(0.5);
    ASSERT_EQ(h.sceneClass(), "MenuSence");
    EXPECT_EQ(h.engine().configuration().size(), 0u);
    EXPECT_EQ(h.engine().settings().valueForKey("policy_base"), "");
    h.tap(68, 22); // agree
    h.tap(50, 23); // start
    h.advance(1.5);
    ASSERT_EQ(h.sceneClass(), "GateSence");
    h.tap(50, 34); // the dictionary
    h.advance(1.5);
    ASSERT_EQ(h.sceneClass(), "Game100SearchSence");
    auto* search = dynamic_cast<Game100SearchSence*>(h.screen()->getChildren().front().get());
    EXPECT_EQ(search->rowCount(), 0u);
    EXPECT_EQ(search->countLabel()->getString(), " 0 ") << "empty texts around the count";
    EXPECT_FALSE(fs::exists(h.writableDir() + "fablewick.db3")) << "no empty database under the working name";
    h.back();
    h.advance(1.5);
    EXPECT_EQ(h.sceneClass(), "GateSence");
}

// A preloaded image cut in half: it still counts towards the loading, the menu comes and the
// exit button shows nothing. The failed decode leaves SDL's per-thread error text on the texture
// worker, which must be freed when the worker ends (the sanitizer build reports it otherwise).
TEST(BadAssets, ACorruptPreloadedImageStillLetsTheMenuComeAndLeaksNothing) {
    testing_support::LinkedAssets assets({}, {"btn_exit.png"});
    AppHarness::Config cfg;
    cfg.assetsDir = assets.dir();
    AppHarness h(cfg);
    ASSERT_TRUE(h.launch());
    h.advance(0.5);
    EXPECT_EQ(h.sceneClass(), "MenuSence");
    EXPECT_EQ(h.engine().textureCache().getTextureForKey("btn_exit.png"), nullptr);
    EXPECT_NE(h.engine().textureCache().getTextureForKey("btn_start1.png"), nullptr);
    DatabaseCopyGate::waitUntilWritten(h.engine().files().writablePath() + "fablewick.db3", std::chrono::seconds(20));
}
