/*
 * Runs FileUtils against real files in a temporary folder: looking up asset names in the search
 * folders, reading, writing and comparing files, and doing so from several threads at once. The
 * fixture puts a.png in two asset folders and another file outside both, so the path returned
 * shows which folder answered, and an empty one that the name was refused. After atomic writes the
 * folder is listed, where a leftover temporary would show up as an extra name. The threaded tests
 * write patterned payloads and accept a read only when it equals one of them entirely.
 */
#include "engine/services/file_utils.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wick {
namespace {

namespace fs = std::filesystem;

// Copies the text, zero bytes included, since the view carries its own length.
std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Writes without going through FileUtils, so the setup does not depend on the code being tested.
// Missing parent folders are created.
void put(const std::string& path, std::string_view text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Lists files and folders alike by bare name. The order of a directory iterator is unspecified, so
// the names are sorted to compare with a fixed list.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A payload whose every byte depends on its position and a tag, so a torn or mixed file shows.
std::vector<uint8_t> pattern(size_t size, uint8_t tag) {
    std::vector<uint8_t> data(size);
    // The first term alone repeats every 256 bytes, so the number of the 4096-byte block is mixed
    // in. With tag 1, byte 0 is 1, while byte 4096 is 1 ^ 1 = 0.
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>((i * 31 + tag) ^ (i >> 12));
    return data;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        put(m_root.file("assets/a.png"), "first a");
        put(m_root.file("assets/sub/x.png"), "x");
        put(m_root.file("extra/a.png"), "second a");
        put(m_root.file("extra/b.png"), "b");
        put(m_root.file("outside.txt"), "not an asset");
    }
    test::TempFolder m_root;
};

TEST_F(FileUtilsTest, ResolvesAssetNamesInSearchOrderAndRefusesEscapes) {
    // One folder is given without a final slash and one with it; the expected paths have exactly
    // one slash at the join either way.
    FileUtils files({m_root.file("assets"), m_root.file("extra/")}, m_root.file("writable"));
    const std::string assets = m_root.file("assets/");
    const std::string extra = m_root.file("extra/");
    const std::string outside = m_root.file("outside.txt");

    // The names are std::string so that the one with a zero byte keeps all its 13 characters: 5
    // for a.png, the zero byte and 7 after it. Cut at the zero byte it would be a.png, which
    // exists, and the lookup would wrongly succeed.
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {"a.png", assets + "a.png"}, // first folder wins
        {"b.png", extra + "b.png"},  // falls through to the second
        {"sub/x.png", assets + "sub/x.png"},
        {"./b.png", extra + "b.png"},
        {"sub//x.png", assets + "sub/x.png"},
        {"sub/../a.png", assets + "a.png"}, // ".." that stays inside is fine
        {"missing.png", ""},
        {"sub", ""}, // a folder is not a file
        {"", ""},
        {"..", ""},
        {"../outside.txt", ""},
        {"sub/../../outside.txt", ""},
        {"../assets/a.png", ""}, // climbing out and back in is still refused
        {std::string("a.png\0../../x", 13), ""},
        {outside, outside}, // an absolute existing path is taken as is
        {m_root.file("nothing-here"), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files.fullPathForFilename(c.name), c.expected) << "name: " << c.name;

    // With the order turned round, a.png must now come from the other folder, so an answer
    // remembered from the lookups above would show. The empty entry is dropped from the list.
    files.setSearchPaths({extra, "", assets});
    EXPECT_EQ(files.fullPathForFilename("a.png"), extra + "a.png");
    EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{extra, assets}));
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
    // The first path needs several missing parents and a slash added; the second already ends in a
    // slash and must not get another.
    for (const std::string& given : {m_root.file("w1/deep/er"), m_root.file("w2/")}) {
        FileUtils files({}, given);
        const std::string& path = files.writablePath();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.back(), '/');
        EXPECT_NE(path.substr(0, path.size() - 1).back(), '/') << path;
        EXPECT_TRUE(fs::is_directory(path)) << path;
    }
}

TEST_F(FileUtilsTest, ReadsWritesAndRemovesFiles) {
    FileUtils files({}, m_root.file("writable"));
    const std::string path = files.writablePath() + "note.bin";
    // The length is given because a string made from the literal alone would end at the zero byte:
    // 4 + 1 + 8 bytes, then 6 for the two Chinese characters, make 19.
    const auto data = bytesOf(std::string("with\0nul and 成语", 19));

    ASSERT_TRUE(files.writeFile(path, data));
    EXPECT_TRUE(files.isFileExist(path));
    EXPECT_EQ(files.readFile(path), data);

    ASSERT_TRUE(files.writeFile(path, bytesOf("short")));
    EXPECT_EQ(files.readFile(path), bytesOf("short")) << "a rewrite truncates";

    ASSERT_TRUE(files.writeFile(path, {}));
    // An empty vector and no value mean different things here: a file of no bytes, and a file that
    // could not be read.
    const auto empty = files.readFile(path);
    ASSERT_TRUE(empty.has_value()) << "an empty file is a file";
    EXPECT_TRUE(empty->empty());

    EXPECT_TRUE(files.removeFile(path));
    EXPECT_FALSE(files.isFileExist(path));
    EXPECT_FALSE(files.removeFile(path));
    EXPECT_FALSE(files.readFile(path).has_value());

    EXPECT_FALSE(files.isFileExist(files.writablePath())) << "a folder is not a file";
    EXPECT_FALSE(files.readFile(files.writablePath()).has_value());
    // Neither kind of write creates missing parent folders.
    EXPECT_FALSE(files.writeFile(m_root.file("no/such/folder/f"), data));
    EXPECT_FALSE(files.writeFileAtomically(m_root.file("no/such/folder/f"), data));
}

TEST_F(FileUtilsTest, ReadsNoFolderDeviceOrFifoAndNeverWaitsOnOne) {
    FileUtils files({}, m_root.file("writable"));
    const std::string fifo = files.writablePath() + "store.fifo";
    // Nobody opens this FIFO for writing, so an ordinary blocking open for reading would hang the
    // test. /dev/zero below has no end, and reading it to the end would never finish.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), files.writablePath()})
        EXPECT_FALSE(files.readFile(path).has_value()) << path;
}

TEST_F(FileUtilsTest, ComparesContentBySizeThenBytes) {
    FileUtils files({}, m_root.file("writable"));
    const auto big = pattern(300 * 1024, 7); // several chunks
    // Flipping one bit makes sure the byte differs whatever the pattern put there. The sizes stay
    // equal, so only a comparison of the bytes can tell the files apart.
    auto lastByte = big;
    lastByte.back() ^= 1;
    auto firstByte = big;
    firstByte.front() ^= 1;
    const std::string a = files.writablePath() + "a.bin";
    const std::string b = files.writablePath() + "b.bin";
    const struct {
        const char* what;
        std::vector<uint8_t> left, right;
        std::optional<bool> expected;
    } cases[] = {
        {"equal", big, big, true},
        {"both empty", {}, {}, true},
        {"the last byte differs", big, lastByte, false},
        {"the first byte differs", big, firstByte, false},
        {"one is cut short", big, std::vector<uint8_t>(big.begin(), big.end() - 1), false},
        {"one is empty", big, {}, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(files.writeFile(a, c.left));
        ASSERT_TRUE(files.writeFile(b, c.right));
        EXPECT_EQ(files.haveSameContent(a, b), c.expected) << c.what;
        EXPECT_EQ(files.haveSameContent(b, a), c.expected) << c.what << ", the other way round";
    }
    // File a still exists from the last case, so the missing result comes from the other side
    // alone. No value means that the comparison could not be made, as opposed to false for files
    // that differ.
    EXPECT_EQ(files.haveSameContent(a, m_root.file("missing")), std::nullopt);
    EXPECT_EQ(files.haveSameContent(files.writablePath(), a), std::nullopt) << "a folder is not a file";
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    FileUtils files({}, m_root.file("writable"));
    const std::string path = files.writablePath() + "fablewick.db3";

    // The longer text goes first, so any of it left behind the shorter one would show.
    ASSERT_TRUE(files.writeFileAtomically(path, bytesOf("old content, longer than the new")));
    ASSERT_TRUE(files.writeFileAtomically(path, bytesOf("new")));
    EXPECT_EQ(files.readFile(path), bytesOf("new"));
    EXPECT_EQ(namesIn(files.writablePath()), std::vector<std::string>{"fablewick.db3"});

    // When the final step cannot happen (a folder holds the name) nothing is left behind.
    const std::string blocked = files.writablePath() + "blocked";
    fs::create_directories(blocked + "/inside");
    EXPECT_FALSE(files.writeFileAtomically(blocked, bytesOf("data")));
    EXPECT_TRUE(fs::is_directory(blocked + "/inside"));
    // The blocked folder keeps its place and its content, and the temporary of the failed write is
    // gone as well.
    EXPECT_EQ(namesIn(files.writablePath()), (std::vector<std::string>{"blocked", "fablewick.db3"}));
}

TEST_F(FileUtilsTest, AtomicWriteRemovesTemporariesOfDeadProcessesOnly) {
    FileUtils files({}, m_root.file("writable"));
    const std::string path = files.writablePath() + "copy.db3";

    // The child exits at once and is waited for, which gives a process number that no longer
    // belongs to a running process. Without the wait it would stay a zombie, and its number would
    // still count as in use.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    const std::string dead = path + ".tmp-" + std::to_string(child);
    // The parent is used as a live process other than this one.
    const std::string alive = path + ".tmp-" + std::to_string(::getppid());
    // The suffix is not a number, so it names no process and the file must be left alone.
    const std::string unrelated = path + ".tmp-notapid";
    for (const auto& leftover : {dead, alive, unrelated})
        put(leftover, "partial");

    ASSERT_TRUE(files.writeFileAtomically(path, bytesOf("whole")));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(alive)) << "a running writer's file is not touched";
    EXPECT_TRUE(fs::exists(unrelated));
    EXPECT_EQ(files.readFile(path), bytesOf("whole"));
}

TEST_F(FileUtilsTest, ReaderSeesEitherTheOldOrTheWholeNewFileNeverAPart) {
    FileUtils files({}, m_root.file("writable"));
    const std::string path = files.writablePath() + "big.bin";
    // The sizes go from 24 MiB down to 9 and up again, so a mix of old and new would show in the
    // length or in the content. The first and third are equally long and differ by their tag.
    const std::vector<std::vector<uint8_t>> versions = {pattern(24 << 20, 1), pattern(9 << 20, 2),
                                                        pattern(24 << 20, 3)};

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!done.load()) {
            const auto seen = files.readFile(path);
            reads.fetch_add(1);
            // The reader starts before the first write, so finding no file yet is expected and
            // does not count as torn.
            if (!seen)
                continue;
            if (std::find(versions.begin(), versions.end(), *seen) == versions.end())
                torn.fetch_add(1);
        }
    });
    for (const auto& version : versions)
        EXPECT_TRUE(files.writeFileAtomically(path, version));
    // The reader is stopped and joined before the results are checked, so the counters are final
    // by then.
    done = true;
    reader.join();

    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
    // With no reads at all, a count of 0 torn files would prove nothing.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(files.readFile(path), versions.back());
    EXPECT_EQ(namesIn(files.writablePath()), std::vector<std::string>{"big.bin"});
}

TEST_F(FileUtilsTest, ConcurrentUseFromThreads) {
    FileUtils files({m_root.file("assets")}, m_root.file("writable"));
    const std::string shared = files.writablePath() + "shared.bin";
    constexpr int kThreads = 8;
    constexpr int kRounds = 40;

    std::vector<std::vector<uint8_t>> payloads;
    payloads.reserve(kThreads);
    // Each thread gets its own length and tag, from 65536 bytes for thread 0 to 65536 + 7 * 4099 =
    // 94229 for thread 7, so parts of two payloads cannot pass for one.
    for (int t = 0; t < kThreads; ++t)
        payloads.push_back(pattern(64 * 1024 + static_cast<size_t>(t) * 4099, static_cast<uint8_t>(t)));

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes t while the threads run.
        threads.emplace_back([&, t] {
            const std::string own = files.writablePath() + "own-" + std::to_string(t);
            for (int round = 0; round < kRounds; ++round) {
                bool ok = files.writeFileAtomically(shared, payloads[t]);
                // The call stands to the left of ok, so it still runs after an earlier step has
                // failed. The same order is kept in the checks below.
                ok = files.writeFile(own, payloads[t]) && ok;
                ok = files.readFile(own) == payloads[t] && ok;
                const auto seen = files.readFile(shared);
                // Other threads may have replaced the shared file since this one wrote it, so any
                // complete payload is right.
                ok = seen && std::find(payloads.begin(), payloads.end(), *seen) != payloads.end() && ok;
                const std::string found = files.fullPathForFilename("a.png");
                // Which of the two is found depends on the search list in force at that moment.
                ok = (found == m_root.file("assets/a.png") || found == m_root.file("extra/a.png")) && ok;
                if (!ok)
                    failures.fetch_add(1);
            }
        });
    }
    // Swaps the search list while the threads look names up: even rounds put extra first, odd
    // rounds have assets alone. Both lists contain a.png, so a lookup that finds nothing is a
    // failure.
    for (int round = 0; round < kRounds; ++round)
        files.setSearchPaths(round % 2 ? std::vector<std::string>{m_root.file("assets")}
                                       : std::vector<std::string>{m_root.file("extra"), m_root.file("assets")});
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(failures.load(), 0);
    const auto names = namesIn(files.writablePath());
    // One own file for each of the 8 threads and the shared one make 9.
    EXPECT_EQ(names.size(), static_cast<size_t>(kThreads) + 1) << "no temporary file is left";
}

} // namespace
} // namespace wick
