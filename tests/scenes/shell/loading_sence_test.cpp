#include "shell/loading_sence.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <sys/stat.h>

#include "data/database_copy_gate.h"
#include "data/resources_db_sqlite_manager.h"
#include "engine/nodes/label.h"
#include "engine/scene/transition.h"
#include "engine/services/file_utils.h"
#include "support/linked_assets.h"
#include "support/shell_fixtures.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using testing_support::AppHarness;
using testing_support::layerAs;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST(LoadingSenceTest, EachImageRaisesThePercentageAndTheLastHandsOverToTheMenuDirectly) {
    AppHarness h;
    ASSERT_TRUE(h.launch());
    auto* loading = layerAs<LoadingSence>(h);
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->percentLabel(), nullptr);
    EXPECT_EQ(loading->percentLabel()->getString(), "0%");
    EXPECT_NE(h.findByText("正在加载……"), nullptr);

    h.back(); // no key listener: nothing happens
    EXPECT_FALSE(h.host().hasEnded());

    std::vector<std::string> shown;
    for (int k = 1; k <= LoadingSence::kTotal; ++k) {
        loading->loadingCallBack(nullptr); // a failed load arrives the same way, without a texture
        shown.push_back(loading->percentLabel()->getString());
        if (k == LoadingSence::kTotal - 1) {
            // A frame between the last two loads (the director's step alone, so the real loads
            // still queued stay queued): the menu waits for the last image.
            h.engine().director().step(0.f);
            ASSERT_EQ(h.sceneClass(), "LoadingSence") << "after " << k << " of " << LoadingSence::kTotal;
        }
    }
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 5),
              (std::vector<std::string>{"1%", "3%", "5%", "6%", "8%"}));
    EXPECT_EQ(shown[57], "98%");
    EXPECT_EQ(shown.back(), "100%");

    h.advance(0); // the real loads arrive too and change nothing; the menu takes over
    EXPECT_EQ(h.sceneClass(), "MenuSence");
    EXPECT_EQ(dynamic_cast<wick::TransitionScene*>(h.engine().director().getRunningScene()), nullptr);
    testing_support::waitForDatabaseCopy(h);
}

TEST(LoadingSenceTest, MissingImagesStillCountSoTheMenuComes) {
    testing_support::LinkedAssets assets({"ball.png", "bigboom_2.png", "title_6.png"});
    AppHarness::Config c;
    c.assetsDir = assets.dir();
    AppHarness h(c);
    ASSERT_TRUE(h.launch());
    h.advance(0.025);
    EXPECT_EQ(h.sceneClass(), "MenuSence");
    testing_support::waitForDatabaseCopy(h);
}

// One start of the app on `writable`, up to the menu and the end of the database copy.
std::string startOnce(const std::string& writable) {
    AppHarness h(testing_support::configWith(writable));
    if (!h.launch())
        return "launch failed";
    h.advance(0.05);
    const std::string working = h.engine().files().writablePath() + LoadingSence::kDatabaseName;
    // The first open waits for a copy under way instead of finding no database.
    ResourcesDbSqliteManager db(h.engine().files());
    const bool opened = db.openSqliteDatebase();
    const bool rows = opened && !db.searchData("select ID from cy limit 1").empty();
    db.closeDataBase();
    if (!DatabaseCopyGate::waitUntilWritten(working, std::chrono::seconds(20)))
        return "copy did not end";
    return std::string(opened ? "opened" : "not opened") + (rows ? " with rows" : " without rows");
}

ino_t inodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(LoadingSenceTest, DatabaseIsCopiedWhenMissingOrNotThePackagedOneAndNeverLeftHalfWritten) {
    wick::test::TempFolder writable;
    const std::string working = writable.file("fablewick.db3");
    const std::string asset = readAll(AppHarness::builtAssetsDir() + "fablewick.db3");
    ASSERT_GT(asset.size(), 1000u);

    // First start: copied, and the first query already finds it.
    EXPECT_EQ(startOnce(writable.path()), "opened with rows");
    EXPECT_TRUE(readAll(working) == asset);

    // Second start with the same database in place: nothing is written over it.
    const ino_t first = inodeOf(working);
    EXPECT_EQ(startOnce(writable.path()), "opened with rows");
    EXPECT_EQ(inodeOf(working), first) << "an atomic copy would have put a new file under the name";

    // A working copy that is not the packaged database is copied again: damaged, or left by
    // another version of the app, also one of the very same size.
    std::string otherVersion = asset;
    otherVersion[otherVersion.size() / 2] ^= 0x5a;
    const struct {
        const char* what;
        std::string bytes;
    } stale[] = {
        {"cut short", asset.substr(0, asset.size() / 2)},
        {"empty", ""},
        {"not a database", "kept as it is"},
        {"same size, other bytes", otherVersion},
    };
    for (const auto& c : stale) {
        writeAll(working, c.bytes);
        EXPECT_EQ(startOnce(writable.path()), "opened with rows") << c.what;
        EXPECT_TRUE(readAll(working) == asset) << c.what;
    }

    // The working copy deleted between two starts: copied again.
    fs::remove(working);
    EXPECT_EQ(startOnce(writable.path()), "opened with rows");
    EXPECT_TRUE(readAll(working) == asset);

    // A start killed half-way through the copy left only its temporary file: the next start
    // copies in full and clears the leftover.
    fs::remove(working);
    const std::string leftover = working + ".tmp-999999999";
    writeAll(leftover, asset.substr(0, asset.size() / 2));
    EXPECT_EQ(startOnce(writable.path()), "opened with rows");
    EXPECT_TRUE(readAll(working) == asset);
    EXPECT_FALSE(fs::exists(leftover));
    for (const auto& entry : fs::directory_iterator(writable.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(LoadingSenceTest, AWritableFolderThatTakesNoCopyLeavesThePackagedDatabaseReadable) {
    wick::test::TempFolder writable;
    const std::string working = writable.file("fablewick.db3");
    // A folder where the copy is first written stands in for a full or read-only disk (the tests
    // may run as root, whom file permissions do not stop).
    fs::create_directories(wick::FileUtils::tempPathFor(working));
    const struct {
        const char* what;
        std::optional<std::string> workingCopy;
    } cases[] = {
        {"no working copy", std::nullopt},
        {"a damaged working copy", std::string("database disk image is malformed")},
    };
    for (const auto& c : cases) {
        if (c.workingCopy)
            writeAll(working, *c.workingCopy);
        else
            fs::remove(working);
        EXPECT_EQ(startOnce(writable.path()), "opened with rows") << c.what;
        EXPECT_EQ(fs::exists(working), c.workingCopy.has_value()) << c.what;
    }
}

} // namespace
