#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <unistd.h>

#include "dictionary/game100_search_sence.h"
#include "engine/render/label.h"
#include "support/app_harness.h"

using testing_support::AppHarness;
namespace fs = std::filesystem;

namespace {

// The built assets, linked file by file into a folder of their own, with some of them replaced
// by garbage and some left out.
class BrokenAssets {
public:
    BrokenAssets(const std::set<std::string>& corrupt, const std::set<std::string>& missing) {
        m_dir = (fs::temp_directory_path() / ("fablewick-bad-assets-" + std::to_string(::getpid()))).string() + "/";
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        for (const auto& entry : fs::directory_iterator(AppHarness::builtAssetsDir())) {
            const std::string name = entry.path().filename().string();
            if (missing.count(name))
                continue;
            if (corrupt.count(name))
                std::ofstream(m_dir + name, std::ios::binary) << "<?xml version=\"1.0\"?><plist><dict><key>x";
            else
                fs::create_symlink(fs::absolute(entry.path()), m_dir + name);
        }
    }
    ~BrokenAssets() { fs::remove_all(m_dir); }
    const std::string& dir() const { return m_dir; }

private:
    std::string m_dir;
};

} // namespace

// Corrupt strings and settings files and a missing idiom database: the app still starts, shows
// its screens with empty texts, and the dictionary shows its empty state instead of failing.
TEST(BadAssets, CorruptTextsAndNoDatabaseLeaveTheAppRunningAndHonest) {
    BrokenAssets assets({"strings.plist", "settings.plist"}, {"fablewick.db3"});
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
