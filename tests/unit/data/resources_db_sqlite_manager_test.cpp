/*
 * Runs queries against a small SQLite file and checks what comes back as rows of text by column
 * name. Each test builds a manager on a path and opens it before querying; a closed manager, a
 * failed statement and a wrong number of values all give an empty result. The tests also cover
 * reusing the storage of an earlier result, the refusal to write or to create a file, and an open
 * that has to wait while another thread is still copying the database into place.
 */
#include "data/resources_db_sqlite_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "data/database_copy_gate.h"
#include "support/log_capture.h"
#include "support/sqlite_fixture.h"

namespace {

// A small idiom table with the awkward values the queries meet: an apostrophe, LIKE wildcard
// characters in names, and NULL columns.
class ResourcesDbTest : public testing_support::SqliteFixture {
protected:
    ResourcesDbTest()
        : SqliteFixture(
              "fixture.db3",
              "create table cy (ID integer primary key, name text, spell text, content text, derivation text,"
              " samples text);"
              "insert into cy values (1, '画蛇添足', 'huà shé tiān zú', 'meaning one', 'source one', 'example one');"
              "insert into cy values (2, 'King''s road', 'k', 'apostrophe', null, null);"
              "insert into cy values (3, '100%纯', 'p', 'percent', 'd', 's');"
              "insert into cy values (4, 'a_b', 'u', 'underscore', 'd', 's');"
              "insert into cy values (5, 'axb', 'x', 'plain', 'd', 's');") {}
};

std::vector<std::string> names(const DbRows& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r["name"]);
    return out;
}

TEST_F(ResourcesDbTest, BoundTextIsMatchedAsDataAndLikeWildcardsStayWildcards) {
    ResourcesDbSqliteManager db(m_path);
    ASSERT_TRUE(db.openSqliteDatebase());
    const struct {
        const char* statement;
        std::string value;
        std::vector<std::string> expected;
    } cases[] = {
        {"select * from cy where name = ?", "King's road", {"King's road"}},
        // A value that would end the statement if pasted in finds nothing and harms nothing.
        {"select * from cy where name = ?", "x' or '1'='1", {}},
        {"select ID, name from cy where name like ? order by name", "%\xE7\xBA\xAF%", {"100%纯"}},
        // '_' matches any one character and '%' any run, as in every LIKE pattern.
        {"select ID, name from cy where name like ? order by name", "%a_b%", {"a_b", "axb"}},
        {"select ID, name from cy where name like ? order by name", "100%", {"100%纯"}},
    };
    // In the pattern %a_b% the underscore stands for one character, so it finds both a_b and axb.
    // They come in byte order, as '_' (0x5F) sorts before 'x' (0x78).
    for (const auto& c : cases)
        EXPECT_EQ(names(db.searchData(c.statement, {c.value})), c.expected) << c.statement << " / " << c.value;
    EXPECT_EQ(db.searchData("select count(*) as n from cy").at(0)["n"], "5");
    db.closeDataBase();
    EXPECT_FALSE(db.isOpen());
}

TEST_F(ResourcesDbTest, RowsReadNullAsEmptyKeepTheFirstOfTwoNamesAndOrderByColumnName) {
    ResourcesDbSqliteManager db(m_path);
    ASSERT_TRUE(db.openSqliteDatebase());
    // The same query is run with the ID in the statement and with it bound, since both ways of
    // calling must read NULL alike.
    for (const DbRows& rows :
         {db.searchData("select * from cy where ID = 2"), db.searchData("select * from cy where ID = ?", {"2"})}) {
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["samples"], "");
        // An absent column reads as an empty string too, so has() is what tells a NULL column from
        // one the result does not contain.
        EXPECT_TRUE(rows[0].has("samples"));
        EXPECT_EQ(rows[0]["derivation"], "");
        EXPECT_EQ(rows[0]["no_such_column"], "");
        std::vector<std::string> order;
        for (const auto& [name, value] : rows[0])
            order.push_back(name);
        // Names are ordered by byte value, not by their place in the table: the capitals of ID
        // come before the lower-case names.
        EXPECT_EQ(order, (std::vector<std::string>{"ID", "content", "derivation", "name", "samples", "spell"}));
    }
    for (const DbRows& rows : {db.searchData("select content as name, name from cy where ID = 1"),
                               db.searchData("select content as name, name from cy where ID = ?", {"1"})}) {
        ASSERT_EQ(rows.size(), 1u);
        // Both columns are called name. The first holds the content, so 'meaning one' wins over
        // the idiom itself, and the row keeps a single entry.
        EXPECT_EQ(rows[0]["name"], "meaning one");
        EXPECT_EQ(rows[0].size(), 1u);
    }
}

TEST_F(ResourcesDbTest, RecycledRowsTakeTheNewResultWholeAndNothingOfTheOld) {
    ResourcesDbSqliteManager db(m_path);
    ASSERT_TRUE(db.openSqliteDatebase());
    // Five full rows of another shape, then a result of one row with NULLs and fewer columns.
    DbRows old = db.searchData("select * from cy order by ID", {});
    ASSERT_EQ(old.size(), 5u);
    // The first recycled row held 'source one' under derivation, while the row asked for has NULL
    // there. Text left uncleared would show in that column, and a column left behind would show as
    // content.
    DbRows rows = db.searchData("select ID, name, derivation from cy where ID = ?", {"2"}, std::move(old));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size(), 3u);
    EXPECT_EQ(rows[0]["name"], "King's road");
    EXPECT_EQ(rows[0]["derivation"], "") << "NULL, not the old row's text";
    EXPECT_FALSE(rows[0].has("content"));
    // Growing past the recycled rows, and a failed query, behave as without them.
    rows = db.searchData("select name from cy where name like ? order by name", {"%"}, std::move(rows));
    EXPECT_EQ(names(rows), (std::vector<std::string>{"100%纯", "King's road", "a_b", "axb", "画蛇添足"}));
    EXPECT_TRUE(db.searchData("select * from no_table where a = ?", {"x"}, std::move(rows)).empty());
}

TEST_F(ResourcesDbTest, FailedQueriesGiveNoRows) {
    ResourcesDbSqliteManager db(m_path);
    EXPECT_TRUE(db.searchData("select * from cy").empty()) << "closed";
    ASSERT_TRUE(db.openSqliteDatebase());
    // A valid query without a match looks the same to the caller as a failed one: both give no
    // rows.
    EXPECT_TRUE(db.searchData("select * from cy where ID =999").empty());
    EXPECT_TRUE(db.searchData("select * from no_table").empty());
    EXPECT_TRUE(db.searchData("select * from no_table where a = ?", {"x"}).empty());
    EXPECT_TRUE(db.searchData("select * from cy where name = ? and spell = ?", {"画蛇添足"}).empty());
    // A missing value must not stand in as NULL: here NULL would match every row.
    EXPECT_TRUE(db.searchData("select * from cy where name = ? or ? is null", {"no such idiom"}).empty());
    // The first value alone would find row 1, so the empty result shows that a surplus value fails
    // the query instead of being dropped.
    EXPECT_TRUE(db.searchData("select * from cy where name = ?", {"画蛇添足", "extra"}).empty());
    {
        // A count of values the statement does not take is a mistake of the caller: said, once.
        wick::test::LogCapture log;
        EXPECT_TRUE(db.searchData("select * from cy where name = ? and spell = ?", {"画蛇添足"}).empty());
        EXPECT_TRUE(db.searchData("select * from cy where name = ?", {"a", "b"}).empty());
        EXPECT_EQ(log.count(wick::LogLevel::Warn, "ResourcesDb: query failed: values do not match its placeholders"),
                  1);
    }
    EXPECT_TRUE(db.searchData("insert into cy (ID) values (9)").empty());
    EXPECT_EQ(db.searchData("select * from cy").size(), 5u) << "read-only: the insert changed nothing";
}

TEST_F(ResourcesDbTest, OpeningAMissingFileFailsAndCreatesNothing) {
    const std::string missing = m_folder.file("fablewick.db3");
    ResourcesDbSqliteManager db(missing);
    EXPECT_FALSE(db.openSqliteDatebase());
    EXPECT_FALSE(db.isOpen());
    // SQLite's default open mode would create an empty database at this path, and later code would
    // take it for a real one.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ResourcesDbTest, OpenWaitsForACopyStillBeingWritten) {
    const std::string working = m_folder.file("fablewick.db3");
    // Taken before the thread starts, so the gate is already held when the open below asks for the
    // file. Taken inside the thread, it could come too late and the open would find no file.
    auto writing = std::make_unique<DatabaseCopyGate::Writing>(working);
    std::thread copier([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        std::filesystem::copy_file(m_path, working);
        // Released after the copy has finished, so the waiting open meets a whole file.
        writing.reset();
    });
    ResourcesDbSqliteManager db(working);
    // EXPECT and not ASSERT, because an early return would destroy a thread that was not joined,
    // and that ends the program.
    EXPECT_TRUE(db.openSqliteDatebase());
    EXPECT_EQ(db.searchData("select * from cy").size(), 5u);
    copier.join();
}

} // namespace
