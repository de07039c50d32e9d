/*
 * Exercises a persistent key-value store from the outside: values go in through one store object,
 * and the result is checked through that object, a later one opened on the same path, or the files
 * left in the folder. Each test builds its own temporary folder, so no state passes between tests.
 * Blocks in braces matter here, because leaving one destroys the store and so closes the file
 * before the next step reads, damages or reopens it. Two tests fork writers that end without
 * closing, and LogCapture counts the lines the store logs while it deals with damage, refusal or a
 * missing location.
 */
#include "engine/services/user_default.h"

#include "engine/base/log.h"
#include "support/folder_kinds.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wick {
namespace {

namespace fs = std::filesystem;

using Type = UserDefault::ValueType;

// A file that cannot be opened gives an empty string, because an iterator on a failed stream
// equals the end iterator at once.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// SQLite names its side files after the database plus "-wal" or "-journal", so those are left out;
// otherwise one copy with a side file would count as two.
std::vector<std::string> corruptCopiesIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-journal"))
            found.push_back(entry.path().string());
    }
    return found;
}

using test::LogCapture;

// Reading a missing key gives the caller's default. A stored text is read as an integer when the
// whole of it is a decimal number within int, and otherwise the default comes back.
TEST(UserDefaultTest, ValuesKeepTheirTypeAndConvertWhenReadAsTheOther) {
    test::TempFolder folder;
    auto store = UserDefault::open(folder.file("UserDefault.sqlite"));
    ASSERT_TRUE(store->isPersistent());

    EXPECT_EQ(store->getIntegerForKey("savedItemNo", 1), 1);
    EXPECT_EQ(store->getStringForKey("user_id", ""), "");
    EXPECT_EQ(store->getStringForKey("game100_userInputWord", "一心"), "一心");

    // None of the expected numbers is -7, so a fallback cannot be mistaken for a parse. Reading
    // "12abc" as far as it goes would give 12, not -7.
    constexpr int kDefault = -7;
    const struct {
        std::string_view name;
        bool asInteger;
        int integer;
        std::string text;
        int expectedInteger;
        std::string expectedText;
    } cases[] = {
        {"int", true, 42, "", 42, "42"},
        {"negative int", true, -5, "", -5, "-5"},
        {"zero", true, 0, "", 0, "0"},
        {"int min", true, INT_MIN, "", INT_MIN, std::to_string(INT_MIN)},
        {"decimal text", false, 0, "123", 123, "123"},
        {"negative text", false, 0, "-8", -8, "-8"},
        {"text with a tail", false, 0, "12abc", kDefault, "12abc"},
        {"text with a space", false, 0, " 5", kDefault, " 5"},
        {"plus sign", false, 0, "+5", kDefault, "+5"},
        {"beyond int", false, 0, "99999999999", kDefault, "99999999999"},
        {"empty text", false, 0, "", kDefault, ""},
        {"chinese text", false, 0, "画蛇添足", kDefault, "画蛇添足"},
    };
    for (const auto& c : cases) {
        // The case name makes the key unique, so no case reads a value that an earlier one left.
        const std::string key = "key " + std::string(c.name);
        if (c.asInteger)
            store->setIntegerForKey(key, c.integer);
        else
            store->setStringForKey(key, c.text);
        EXPECT_EQ(store->getIntegerForKey(key, kDefault), c.expectedInteger) << c.name;
        // No case stores the text "default", so the empty text coming back as "" shows that an
        // empty value counts as present.
        EXPECT_EQ(store->getStringForKey(key, "default"), c.expectedText) << c.name;
    }

    // Writing the other type replaces the value and its type.
    store->setIntegerForKey("switch", 3);
    // "three" is no number, so the integer read must fall back to -7; a leftover of the old value
    // would show as 3.
    store->setStringForKey("switch", "three");
    EXPECT_EQ(store->getIntegerForKey("switch", kDefault), kDefault);
    EXPECT_EQ(store->getStringForKey("switch", ""), "three");
}

// Keys and values are chosen to break a store that pastes them into SQL or a format string, or
// that treats them as C strings.
TEST(UserDefaultTest, SurvivesReopenVerbatimAndListsEntriesSortedWithTypes) {
    test::TempFolder folder;
    const std::string path = folder.file("UserDefault.sqlite");
    const std::string awkwardKey = "it's \"quoted\" 100% %s%d";
    const std::string injection = "x'); DROP TABLE entries; --";
    {
        auto store = UserDefault::open(path);
        store->setIntegerForKey("point_game55", 100);
        store->setIntegerForKey("point_game55", 85);
        store->setStringForKey("user_id", "1766497200");
        store->setStringForKey(awkwardKey, "50% of 'it' \"said\"");
        store->setStringForKey(injection, injection);
        store->setStringForKey("game629_userInputWord", "守株待兔");
        // The explicit lengths are needed: built from the literal alone, the strings would stop at
        // the nul and become "nul" and "a".
        store->setStringForKey(std::string("nul\0inside", 10), std::string("a\0b", 3));
    }
    // The first store was destroyed at the end of the block, so what is read from here on comes
    // from the file.
    auto store = UserDefault::open(path);
    ASSERT_TRUE(store->isPersistent());
    // The default is 100, the same as the overwritten first value, so 85 can only be the second
    // write.
    EXPECT_EQ(store->getIntegerForKey("point_game55", 100), 85);
    EXPECT_EQ(store->getStringForKey("user_id", ""), "1766497200");
    EXPECT_EQ(store->getStringForKey(awkwardKey, ""), "50% of 'it' \"said\"");
    EXPECT_EQ(store->getStringForKey(injection, ""), injection);
    EXPECT_EQ(store->getStringForKey("game629_userInputWord", ""), "守株待兔");
    EXPECT_EQ(store->getStringForKey(std::string("nul\0inside", 10), ""), std::string("a\0b", 3));

    const auto entries = store->allEntries();
    // Seven writes were made, but two of them share the key "point_game55", which leaves six
    // entries.
    ASSERT_EQ(entries.size(), 6u);
    // Strictly less, so this rules out duplicate keys as well as a wrong order.
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1].key, entries[i].key);
    const auto point = std::find_if(entries.begin(), entries.end(), [](auto& e) { return e.key == "point_game55"; });
    // Stops the test before a failed search would have the end iterator dereferenced.
    ASSERT_NE(point, entries.end());
    EXPECT_EQ(point->type, Type::Integer);
    EXPECT_EQ(point->value, "85");
    const auto user = std::find_if(entries.begin(), entries.end(), [](auto& e) { return e.key == "user_id"; });
    ASSERT_NE(user, entries.end());
    EXPECT_EQ(user->type, Type::String);
    EXPECT_EQ(UserDefault::typeName(Type::Integer), "int");
    EXPECT_EQ(UserDefault::typeName(Type::String), "string");
}

// The child writes keys one by one and reports each write that returned through a pipe; the parent
// kills it at a random point. Every reported write must be there afterwards, and the file intact.
TEST(UserDefaultTest, WritesThatReturnedSurviveTheProcessBeingKilled) {
    test::TempFolder folder;
    const std::string path = folder.file("UserDefault.sqlite");
    // A new seed for each execution varies the kill points, and the trace prints it so that a
    // failure can be repeated with the same counts.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    std::vector<int> reported;
    // The runs share one file, so the second and third writers open a store whose last writer was
    // killed.
    for (int run = 0; run < 3; ++run) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // Gives the runs separate key ranges, 0, 100000 and 200000 upwards, so a value from an
        // earlier run cannot stand in for a lost one.
        const int first = run * 100000;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            auto store = UserDefault::open(path);
            // The loop has no end condition: the child leaves it by SIGKILL or by the _exit below,
            // and never returns into the test code.
            for (int i = first;; ++i) {
                store->setIntegerForKey("n" + std::to_string(i), i);
                store->setStringForKey("s" + std::to_string(i), "value " + std::to_string(i) + " 成语");
                // Sent after both set calls have returned, so a number in the pipe vouches for its
                // "n" and its "s" key. Pipe writes this small are atomic, so the parent never sees
                // half a number.
                if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i))
                    ::_exit(1);
            }
        }
        ::close(fds[1]);
        const int killAfter = std::uniform_int_distribution<int>(5, 150)(random);
        int got = 0;
        int value = 0;
        // The parent has closed its own write end, so if the child dies early, read returns 0 and
        // the loop ends instead of blocking for good.
        while (got < killAfter && ::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            reported.push_back(value);
            ++got;
        }
        ASSERT_EQ(got, killAfter) << "the writer stopped early";
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting before the pipe is drained means that no writer is left, so the drain below
        // meets end of file. WIFSIGNALED tells the kill from the child's own _exit(1).
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        // Reports already in the pipe when the writer died count too.
        while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
            reported.push_back(value);
        ::close(fds[0]);
    }

    LogCapture log;
    // The parent has not opened the store until now, so the captured log covers the recovery after
    // the last kill.
    auto store = UserDefault::open(path);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(corruptCopiesIn(folder.path()).empty()) << "the killed writer left a damaged file";
    EXPECT_EQ(log.count(LogLevel::Warn, "UserDefault"), 0);
    int missing = 0;
    // Each comparison adds 0 or 1, so one lost report can count twice. The defaults -1 and "" are
    // values the writer never stores.
    for (const int i : reported) {
        missing += store->getIntegerForKey("n" + std::to_string(i), -1) != i;
        missing += store->getStringForKey("s" + std::to_string(i), "") != "value " + std::to_string(i) + " 成语";
    }
    EXPECT_EQ(missing, 0) << "of " << reported.size() << " reported writes";
}

// A damaged store of real writes: the header is intact but the pages after it are overwritten.
std::string damagedStore(const std::string& path) {
    {
        auto store = UserDefault::open(path);
        // The values alone come to 400 x 100 = 40000 bytes, so the file reaches far beyond the
        // 4096 bytes that are left intact.
        for (int i = 0; i < 400; ++i)
            store->setStringForKey("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
    // Read after the block has closed the store, so that the bytes are those of a finished file.
    std::string bytes = readAll(path);
    for (size_t i = 4096; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    return bytes;
}

// Covers a file that is no database at all as well as one that still looks like a database by its
// header. Both must end as an empty, working store with the old bytes kept beside it.
TEST(UserDefaultTest, CorruptFileIsMovedAsideAndReplacedByAnEmptyStore) {
    test::TempFolder scratch;
    std::string garbage(8192, '\0');
    // The fixed seed gives the same garbage in every execution.
    std::mt19937 random(1234);
    for (auto& byte : garbage)
        byte = static_cast<char>(random());

    const struct {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"garbage bytes", garbage},
        {"text", "user_id=1766497200\n"},
        {"damaged pages", damagedStore(scratch.file("source.sqlite"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that the count of exactly one copy below is not raised by the
        // case before.
        test::TempFolder folder;
        const std::string path = folder.file("UserDefault.sqlite");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the store opens it.
        std::ofstream(path, std::ios::binary) << c.bytes;

        LogCapture log;
        {
            auto store = UserDefault::open(path);
            EXPECT_TRUE(store->isPersistent());
            EXPECT_TRUE(store->allEntries().empty());
            // The damaged source did hold "key1", so -1 shows that none of its entries were
            // carried over.
            EXPECT_EQ(store->getIntegerForKey("key1", -1), -1);
            store->setIntegerForKey("appUseTime_new", 1);
        }
        EXPECT_EQ(log.count(LogLevel::Warn, "UserDefault"), 1);

        const auto aside = corruptCopiesIn(folder.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readAll(aside[0]), c.bytes) << "the damaged file is kept unchanged";

        // The replacement must itself be a sound file: opening it again finds the new value and
        // moves nothing aside a second time.
        auto reopened = UserDefault::open(path);
        EXPECT_EQ(reopened->getIntegerForKey("appUseTime_new", 0), 1);
        EXPECT_EQ(corruptCopiesIn(folder.path()).size(), 1u);
    }
}

// A write the disk refuses (here: the file size limit) is reported once, kept for the session, and
// leaves the earlier writes and the file intact. Runs in a child so the limit stays there.
TEST(UserDefaultTest, RefusedWriteIsKeptForTheSessionAndDamagesNothing) {
    test::TempFolder folder;
    const std::string path = folder.file("UserDefault.sqlite");
    // 4 << 20 is 4194304 bytes, four times the limit of 1 << 20 set in the child, so this value
    // cannot fit in the file.
    const std::string big(4 << 20, 'x');
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int refused = 0;
        // The fork copied the parent's log state, so it is reset before the counting sink is set.
        resetLogOnce();
        setLogSink([&](LogLevel level, const std::string&) { refused += level == LogLevel::Error; });
        ::signal(SIGXFSZ, SIG_IGN);
        auto store = UserDefault::open(path);
        store->setIntegerForKey("finishGateId_game55", 12);
        // SIGXFSZ would by default end the process at the first write past the limit. Ignored, it
        // lets that write fail with an error the store can handle. The first value was stored
        // before the limit applies.
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        store->setStringForKey("user_comment", big);
        // The same refused write again: the error count must stay at one.
        store->setStringForKey("user_comment", big);
        // The exit code carries the result to the parent. Two error lines with the value kept give
        // 12, and one error line with the value lost gives 10 + 1 + 5 = 16.
        const bool kept = store->getStringForKey("user_comment", "") == big;
        ::_exit(refused == 1 && kept ? 0 : 10 + refused + (kept ? 0 : 5));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only after a normal exit, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 + error lines, +5 when the value was not kept";

    LogCapture log;
    auto store = UserDefault::open(path);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(log.count(LogLevel::Warn, "UserDefault"), 0);
    EXPECT_EQ(store->getIntegerForKey("finishGateId_game55", 0), 12);
    EXPECT_EQ(store->getStringForKey("user_comment", "none"), "none");
    EXPECT_TRUE(corruptCopiesIn(folder.path()).empty());
}

// A store on a folder or a disk that takes no writes: every value it holds is read (a log left by
// a writer that was stopped included), changes are kept for the session, the log says so once, and
// the file is as it was once writes are possible again.
TEST(UserDefaultTest, StoreThatCannotBeWrittenKeepsEveryValueItHolds) {
    enum class Kind { ReadOnlyFolder, FullDisk };
    // LiveLog means that a write-ahead log with the newest value still lies beside the file;
    // Closed means that the store was shut down normally.
    enum class Left { Closed, LiveLog };
    const struct {
        const char* name;
        Kind kind;
        Left left;
    } cases[] = {
        {"read-only folder, store closed", Kind::ReadOnlyFolder, Left::Closed},
        {"read-only folder, writer stopped", Kind::ReadOnlyFolder, Left::LiveLog},
        {"full disk, store closed", Kind::FullDisk, Left::Closed},
        {"full disk, writer stopped", Kind::FullDisk, Left::LiveLog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const std::string path = folder.file("UserDefault.sqlite");
        {
            auto store = UserDefault::open(path);
            store->setValuesForKeys({{"finishGateId_game55", 12}, {"user_id", "1766497200"}});
        }
        if (c.left == Left::LiveLog) {
            // The last value only reaches the log: the writer ends without closing, as when killed.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                auto writer = UserDefault::open(path);
                writer->setIntegerForKey("point_game55", 170);
                ::_exit(0);
            }
            ASSERT_EQ(::waitpid(child, nullptr, 0), child);
            // SQLite removes this log when the last connection closes cleanly, so its presence
            // confirms that the case is really set up.
            ASSERT_TRUE(fs::exists(path + "-wal"));
        }
        {
            // Declared before the store, so they are destroyed after it: the store is closed while
            // writes are still impossible, and the end of the block makes them possible again.
            std::optional<test::ReadOnlyFolder> readOnly;
            std::optional<test::FullDisk> full;
            if (c.kind == Kind::ReadOnlyFolder)
                readOnly.emplace(folder.path());
            else
                full.emplace();
            // GTEST_SKIP returns from the whole test, so the remaining cases are not run either.
            if ((readOnly && !readOnly->active()) || (full && !full->active())) {
                GTEST_SKIP() << "this machine cannot take writes away from the test";
            }
            LogCapture log;
            auto store = UserDefault::open(path);
            EXPECT_TRUE(store->isReadOnly());
            EXPECT_EQ(store->getIntegerForKey("finishGateId_game55", 0), 12);
            EXPECT_EQ(store->getStringForKey("user_id", ""), "1766497200") << "no new id for the forms";
            if (c.left == Left::LiveLog) {
                EXPECT_EQ(store->getIntegerForKey("point_game55", 100), 170);
            }
            store->setValuesForKeys({{"finishGateId_game55", 13}, {"point_game55", 180}});
            store->setStringForKey("user_comment", "留言");
            EXPECT_EQ(store->getIntegerForKey("finishGateId_game55", 0), 13) << "kept for the session";
            EXPECT_EQ(store->getStringForKey("user_comment", ""), "留言");
            // The sum accepts either level, but three changed values in two calls may produce just
            // one line in total.
            EXPECT_EQ(log.count(LogLevel::Warn, "UserDefault") + log.count(LogLevel::Error, "UserDefault"), 1)
                << "said once";
        }
        LogCapture log;
        auto store = UserDefault::open(path);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(log.count(LogLevel::Warn, "UserDefault"), 0);
        EXPECT_EQ(store->getIntegerForKey("finishGateId_game55", 0), 12) << "nothing stored was lost";
        // The 180 set during the session is gone. With a live log the 170 from the stopped writer
        // returns; without one the key was never stored, so the default 100 does.
        EXPECT_EQ(store->getIntegerForKey("point_game55", 100), c.left == Left::LiveLog ? 170 : 100);
        EXPECT_EQ(store->getStringForKey("user_comment", "none"), "none");
        EXPECT_TRUE(corruptCopiesIn(folder.path()).empty());
    }
}

// Two ways to fail: the parent folder does not exist, or the path is itself a folder. In both the
// store object still works, holding its values in memory.
TEST(UserDefaultTest, StoreThatCannotBeOpenedIsKeptInMemory) {
    test::TempFolder folder;
    fs::create_directories(folder.file("a-folder"));
    for (const std::string& path : {folder.file("missing/UserDefault.sqlite"), folder.file("a-folder")}) {
        SCOPED_TRACE(path);
        LogCapture log;
        auto store = UserDefault::open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->isPersistent());
        EXPECT_EQ(store->getIntegerForKey("finishGateId_game55", 0), 0);
        store->setIntegerForKey("finishGateId_game55", 4);
        store->setStringForKey("user_comment", "hello");
        EXPECT_EQ(store->getIntegerForKey("finishGateId_game55", 0), 4);
        EXPECT_EQ(store->getStringForKey("user_comment", ""), "hello");
        EXPECT_EQ(store->allEntries().size(), 2u);
        EXPECT_EQ(log.count(LogLevel::Error, "UserDefault"), 1);
        EXPECT_EQ(log.count(LogLevel::Warn, "UserDefault"), 0) << "nothing is taken for corrupt";
    }
    // Opening must leave the disk as it was: no parent folder created, and the folder in the way
    // neither replaced nor moved aside.
    EXPECT_FALSE(fs::exists(folder.file("missing")));
    EXPECT_TRUE(fs::is_directory(folder.file("a-folder")));
    EXPECT_TRUE(corruptCopiesIn(folder.path()).empty());
}

} // namespace
} // namespace wick
