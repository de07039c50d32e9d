/*
 * Checks the idiom search from the typed word to the sorted names, through a manager that starts
 * closed and that the search itself opens and closes. The cases cover the three match modes, words
 * that contain SQL or LIKE characters, a missing database file, and the reading of a stored mode.
 * The results are compared as ordered lists, so the sort is tested along with the matching.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <unistd.h>

#include "data/resources_db_sqlite_manager.h"
#include "dictionary/idiom_query.h"
#include "support/sqlite_fixture.h"

namespace {

// A small idiom table: 一心一意 starts and ends with 一; the rows are inserted out of order so the
// test sees the query's own sort.
class IdiomFixture : public testing_support::SqliteFixture {
protected:
    IdiomFixture()
        : SqliteFixture("idioms.db3",
                        "create table cy (ID integer primary key, name text, spell text, content text,"
                        " derivation text, samples text);"
                        "insert into cy (ID, name) values (5, '一心一意'), (2, '一鸣惊人'), (9, '说一不二'),"
                        " (3, '百里挑一'), (4, '守株待兔'), (6, '百分之百'), (7, '100%真心'), (8, 'it''s');"
                        "create index cy_name on cy(name);") {}

    // Uses a new, unopened manager for each call, so no result depends on a connection left from
    // an earlier search.
    std::vector<std::string> names(int mode, const std::string& word) {
        ResourcesDbSqliteManager db(m_path);
        std::vector<std::string> out;
        for (const auto& row : idiom_query::search(db, mode, word))
            out.push_back(row.name);
        EXPECT_FALSE(db.isOpen()) << "the search closes what it opened";
        return out;
    }
};

} // namespace

TEST_F(IdiomFixture, ModesMatchAnywhereAtTheStartOrAtTheEndSortedByName) {
    using V = std::vector<std::string>;
    // The order is that of the UTF-8 bytes: 一 begins with E4, 百 with E7 and 说 with E8.
    EXPECT_EQ(names(1, "一"), (V{"一心一意", "一鸣惊人", "百里挑一", "说一不二"}));
    EXPECT_EQ(names(2, "一"), (V{"一心一意", "一鸣惊人"}));
    EXPECT_EQ(names(3, "一"), (V{"百里挑一"}));
    EXPECT_EQ(names(3, "意"), (V{"一心一意"}));
    EXPECT_EQ(names(2, "一心"), (V{"一心一意"})) << "an idiom both starting and ending with the word is listed once";
    EXPECT_EQ(names(1, "").size(), 8u) << "an empty word lists every idiom";
    // Modes outside 1 to 3 have no meaning to the search and list nothing, even for a word that
    // occurs in the table.
    EXPECT_TRUE(names(0, "一").empty());
    EXPECT_TRUE(names(4, "一").empty());
}

TEST_F(IdiomFixture, TypedWildcardsQuotesAndTheEscapeCharacterAreJustText) {
    using V = std::vector<std::string>;
    // As a wildcard, 百_ would find both names that begin with 百, and 1% in the next line would
    // find 100%真心. Empty results show that the typed characters were escaped.
    EXPECT_TRUE(names(2, "百_").empty()) << "_ is not a wildcard";
    EXPECT_TRUE(names(2, "1%").empty()) << "% matches itself only";
    EXPECT_EQ(names(1, "%"), (V{"100%真心"}));
    EXPECT_EQ(names(3, "%真心"), (V{"100%真心"}));
    EXPECT_TRUE(names(1, "\\").empty());
    EXPECT_EQ(names(1, "'"), (V{"it's"}));
    EXPECT_TRUE(names(1, "'; drop table cy; --").empty());
    EXPECT_EQ(names(1, "").size(), 8u) << "the table is still there";
}

TEST_F(IdiomFixture, NoDatabaseGivesNoRows) {
    ResourcesDbSqliteManager db(m_path + ".missing");
    EXPECT_TRUE(idiom_query::search(db, 1, "一").empty());
    EXPECT_FALSE(std::filesystem::exists(m_path + ".missing")) << "a failed open creates no file";
}

TEST(IdiomQuery, AStoredModeOutsideOneToThreeReadsAsStartsWith) {
    // A stored setting is treated more mildly than a mode passed to the search: 0 or 4 finds
    // nothing there, but here becomes 2, so a damaged setting still gives a usable search.
    const struct {
        int stored, mode;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 2}, {4, 2}, {-1, 2}, {INT_MAX, 2}, {INT_MIN, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(idiom_query::storedMode(c.stored), c.mode) << "stored " << c.stored;
}
