#include <gtest/gtest.h>

#include <filesystem>

#include "dictionary/game100_search_sence.h"
#include "engine/render/label.h"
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
