// Searches in Latin letters on the real database, against SQL on the readings: the readings made
// plain in SQL (tones off, "ü" as "v", commas as spaces) and matched with LIKE between spaces,
// which is what "whole syllables" means when the syllables are written apart.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/pinyin_search.h"
#include "data/resources_db_sqlite_manager.h"
#include "dictionary/idiom_name_index.h"
#include "dictionary/idiom_query.h"
#include "stories/story_query.h"
#include "support/app_harness.h"
#include "support/temp_folder.h"

using testing_support::AppHarness;

namespace {

// spell made plain: every toned vowel of the readings replaced by its letter.
std::string plainSpell() {
    std::string e = "spell";
    const char* pairs[][2] = {{"ā", "a"}, {"á", "a"}, {"ǎ", "a"}, {"à", "a"}, {"ē", "e"}, {"é", "e"}, {"ě", "e"},
                              {"è", "e"}, {"ī", "i"}, {"í", "i"}, {"ǐ", "i"}, {"ì", "i"}, {"ō", "o"}, {"ó", "o"},
                              {"ǒ", "o"}, {"ò", "o"}, {"ū", "u"}, {"ú", "u"}, {"ǔ", "u"}, {"ù", "u"}, {"ü", "v"},
                              {"ǖ", "v"}, {"ǘ", "v"}, {"ǚ", "v"}, {"ǜ", "v"}, {",", " "}};
    for (const auto& p : pairs) {
        std::string wrapped = "replace(";
        wrapped.append(e).append(", '").append(p[0]).append("', '").append(p[1]).append("')");
        e = std::move(wrapped);
    }
    // Spaces around it, and runs of spaces (a comma and its space) made one.
    return "replace(' ' || " + e + " || ' ', '  ', ' ')";
}

std::vector<long long> sqlIds(const std::string& where) {
    sqlite3* db = nullptr;
    EXPECT_EQ(
        sqlite3_open_v2((AppHarness::builtAssetsDir() + "fablewick.db3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    const std::string sql = "select ID from cy where " + where + " order by name";
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    std::vector<long long> ids;
    while (sqlite3_step(st) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ids;
}

std::vector<long long> searchIds(int mode, const std::string& word,
                                 const std::string& path = AppHarness::builtAssetsDir() + "fablewick.db3") {
    ResourcesDbSqliteManager db(path);
    std::vector<long long> ids;
    for (const IdiomRow& r : idiom_query::search(db, mode, word))
        ids.push_back(r.id);
    return ids;
}

} // namespace

TEST(PinyinSearch, FindsWholeSyllablesInEveryModeInTheOrderAndCountOfSqlOnTheReadings) {
    const std::string plain = plainSpell();
    struct Case {
        int mode;
        const char* word;
        std::string where; // SQL on the plain reading
    };
    const Case cases[] = {
        {1, "shou zhu", plain + " like '% shou zhu %'"},
        {1, "shouzhu", plain + " like '% shou zhu %'"},
        {1, "shǒu zhū", plain + " like '% shou zhu %'"},
        {1, "Shou3Zhu1", plain + " like '% shou zhu %'"},
        {2, "shou zhu dai tu", plain + " like ' shou zhu dai tu %'"},
        {1, "yi", plain + " like '% yi %'"},
        {2, "yi", plain + " like ' yi %'"},
        {3, "yi", plain + " like '% yi '"},
        {1, "an", plain + " like '% an %'"},
        {3, "bu", plain + " like '% bu '"},
        {1, "lv", plain + " like '% lv %'"},
        {1, "lu", "(" + plain + " like '% lu %' or " + plain + " like '% lv %')"},
        {1, "xi'an", plain + " like '% xi an %'"},
        {2, "yiyi", plain + " like ' yi yi %'"},
    };
    // Both ways give the same: the statement, on a copy no search has read yet, and the names and
    // readings in memory.
    const std::string built = AppHarness::builtAssetsDir() + "fablewick.db3";
    ASSERT_TRUE(idiom_query::NameIndexCache::shared().waitFor(built, std::chrono::seconds(10)));
    for (const Case& c : cases) {
        const std::vector<long long> expected = sqlIds(c.where);
        const std::vector<long long> byIndex = searchIds(c.mode, c.word);
        EXPECT_EQ(byIndex.size(), expected.size()) << c.mode << " " << c.word;
        EXPECT_EQ(byIndex, expected) << c.mode << " " << c.word;
    }
    wick::test::TempFolder folder("pinyin");
    int copies = 0;
    for (const Case& c : cases) {
        const std::string fresh = folder.path() + "copy" + std::to_string(++copies) + ".db3";
        std::filesystem::copy_file(built, fresh);
        EXPECT_EQ(searchIds(c.mode, c.word, fresh), sqlIds(c.where)) << c.mode << " " << c.word << " by the statement";
        std::filesystem::remove(fresh);
    }
    EXPECT_GT(searchIds(1, "yi").size(), 1000u) << "the table is real";
    EXPECT_LT(searchIds(1, "an").size(), sqlIds(plain + " like '%an%'").size()) << "\"an\" does not find \"ran\"";
    EXPECT_TRUE(searchIds(1, "sho uzhu").empty()) << "a typed break inside a syllable matches nothing";
    // A word with a character that is not pinyin searches the names as before.
    EXPECT_EQ(searchIds(2, "守株"), sqlIds("name like '守株%'"));
}

TEST(PinyinSearch, TheStoryListFindsTheStoriesOfTheIdiomsReading) {
    ResourcesDbSqliteManager db(AppHarness::builtAssetsDir() + "fablewick.db3");
    for (const char* word : {"shou zhu", "shouzhu", "shǒuzhūdàitù"}) {
        const DbRows rows = story_query::search(db, word);
        ASSERT_FALSE(rows.empty()) << word;
        bool found = false;
        for (const DbRow& r : rows)
            found = found || r["d_title"] == "守株待兔";
        EXPECT_TRUE(found) << word;
    }
    const DbRows yi = story_query::search(db, "yi");
    const DbRows chinese = story_query::search(db, "一");
    EXPECT_GE(yi.size(), chinese.size()) << "every story with 一 reads yi";
    for (size_t i = 1; i < yi.size(); ++i)
        EXPECT_LE(yi[i - 1]["d_title"], yi[i]["d_title"]) << "ordered by title";
}

TEST(PinyinSearch, ParsesOnlyPinyin) {
    using pinyin_search::parse;
    EXPECT_FALSE(parse(""));
    EXPECT_FALSE(parse("  3 "));
    EXPECT_FALSE(parse("一yi"));
    EXPECT_FALSE(parse("y%"));
    EXPECT_FALSE(parse("y_"));
    auto q = parse(" Lǚ4 xíng ");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->letters, "lvxing");
    EXPECT_EQ(q->breaks, std::vector<size_t>{2});
}
