/*
 * Holds an in-memory index of idiom names to the exact behaviour of the SQL search statement,
 * which serves as the reference. For many patterns the rows of both are compared, IDs, names and
 * order together, on a built fixture and on the real database. Further tests follow the shared
 * cache, which builds an index for a path while searches still use the statement, and has to drop
 * it once the file changes. The last test checks the matching rules alone, without a database.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "data/resources_db_sqlite_manager.h"
#include "dictionary/idiom_name_index.h"
#include "dictionary/idiom_query.h"
#include "support/temp_folder.h"

using idiom_query::NameIndex;
using idiom_query::NameIndexCache;

namespace {

using Rows = std::vector<std::pair<long long, std::string>>;

// What the search statement itself returns for `pattern`, read straight from SQLite.
Rows statementRows(const std::string& path, const std::string& pattern) {
    Rows rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, idiom_query::kSearchStatement, -1, &st, nullptr), SQLITE_OK);
    // The pattern is passed with its length, so a NUL inside it does not cut it short, and
    // SQLITE_TRANSIENT makes SQLite keep its own copy.
    sqlite3_bind_text(st, 1, pattern.data(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
    // The loop ends on whatever is not a row, errors included. A statement that fails, as with a
    // pattern over the length limit, therefore gives an empty list.
    while (sqlite3_step(st) == SQLITE_ROW) {
        // The text is fetched before its byte count, so the count belongs to the UTF-8 form. NULL
        // gives a null pointer and a count of 0, which becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        rows.emplace_back(sqlite3_column_int64(st, 0),
                          std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 1))));
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Brings the index's rows into the same shape as the statement's, in the order received, so that
// one comparison covers IDs, names and order.
Rows indexRows(const NameIndex& index, const std::string& pattern) {
    Rows rows;
    for (const auto& row : index.search(pattern))
        rows.emplace_back(row.id, row.name);
    return rows;
}

// Makes a pattern readable in a failure message: printable ASCII stays, and other bytes become
// hex, so the byte E4 is shown as \xE4. Malformed UTF-8 thus does not garble the output.
std::string printable(const std::string& s) {
    std::string out;
    // Read as unsigned, since a plain char may be negative from 0x80 up and would then print with
    // extra digits.
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            // Room for the backslash, the x, two hex digits and the closing NUL.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Every mode's pattern for the words a user may type (wildcards, mixed case, Chinese, malformed
// UTF-8, a NUL, longer than any name), and patterns as they are.
std::vector<std::string> patterns() {
    const std::vector<std::string> words = {"",
                                            "一",
                                            "一心",
                                            "百_",
                                            "心意",
                                            "ab",
                                            "AB",
                                            "aB",
                                            "Ab%",
                                            "%",
                                            "_",
                                            "%_%",
                                            "__",
                                            "____",
                                            "%%",
                                            "_%_",
                                            "a_b",
                                            "\\",
                                            "a\\b",
                                            "0%真",
                                            "ä",
                                            "Ä",
                                            "'",
                                            "12",
                                            "\xE4\xB8",
                                            "\xE4",
                                            "\xFF",
                                            "\x80",
                                            "\xC0\x80",
                                            "\xEF\xBF\xBD",
                                            "心\xBF",
                                            "\xED\xA0\x80",
                                            "a",
                                            "A",
                                            "Z",
                                            "z",
                                            "[",
                                            "@",
                                            std::string("一\0心", 4),
                                            "一心一意一心一意一心一意一心一意一心一意一心一意一心一意一心一意"};
    // Patterns as they are include the escape character in every place, a dangling one too.
    std::vector<std::string> out = {"",    "%",     "_",    "%_%",    "__",   "%%%",  "_%",    "%_",    "\\",    "%\\",
                                    "\\%", "%\\_%", "\\_%", "%\\\\%", "%a\\", "\\a%", "%\\%%", "_\\_%", "%\\一%"};
    // The result is dereferenced without a check, so the modes must stay those that have a
    // pattern: 1 for anywhere, 2 for the start, 3 for the end.
    for (const auto& word : words)
        for (int mode = 1; mode <= 3; ++mode)
            out.push_back(*idiom_query::likePattern(mode, word));
    return out;
}

// Compares index and statement for the whole pattern list on one file. The assertions return from
// this helper alone, so a caller that adds steps after it would still run them.
void expectSameAsStatement(const std::string& path) {
    const auto index = NameIndex::build(path);
    ASSERT_NE(index, nullptr);
    for (const auto& pattern : patterns()) {
        // Patterns the index leaves to the statement are skipped. The checks after the loop fix
        // which ones it must answer, otherwise an index that answered nothing would pass.
        if (NameIndex::answers(pattern)) {
            EXPECT_EQ(indexRows(*index, pattern), statementRows(path, pattern)) << "pattern " << printable(pattern);
        }
    }
    // Every mode but starts-with is answered, and starts-with only for a word that starts with a wildcard.
    EXPECT_TRUE(NameIndex::answers("%一%") && NameIndex::answers("%一") && NameIndex::answers("%") &&
                NameIndex::answers("_一%"));
    EXPECT_FALSE(NameIndex::answers("一%") || NameIndex::answers("\xE4%") || NameIndex::answers(""));
    // Longer than the database accepts: the statement fails and lists nothing, and so does the index.
    ResourcesDbSqliteManager db(path);
    ASSERT_TRUE(db.openSqliteDatebase());
    // A run of percent signs would match every name if it were accepted, so the empty lists can
    // come from nothing but the length, one byte over the limit.
    const std::string tooLong(static_cast<size_t>(db.likePatternLimit()) + 1, '%');
    EXPECT_TRUE(statementRows(path, tooLong).empty());
    EXPECT_TRUE(indexRows(*index, tooLong).empty());
}

// Names that try the rules: ASCII and non-ASCII case, equal names (inserted out of ID order), a
// NULL, a number, the empty name, U+FFFD and malformed UTF-8 stored as text.
void makeFixture(const std::string& path, bool withNameIndex) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Casting a blob to text stores its bytes unchecked, which is how malformed UTF-8 gets into
    // the column. The name b is inserted with ID 31 before ID 30, so the order of equal names
    // shows. The number 12 becomes the text '12' because the column is declared as text.
    std::string sql = "create table cy (ID integer primary key, name text);"
                      "insert into cy values (5, '一心一意'), (2, '一鸣惊人'), (9, '说一不二'), (3, '百里挑一'),"
                      " (6, '百分之百'), (7, '100%真心'), (8, 'it''s'), (20, 'abc'), (12, 'ABC'), (13, 'aBc'),"
                      " (31, 'b'), (30, 'b'), (32, 'B'), (14, 'äb'), (15, 'Äb'), (16, NULL), (17, 12), (18, ''),"
                      " (19, '心意'), (21, cast(x'e4b8' as text)), (22, cast(x'efbfbd' as text)),"
                      " (23, cast(x'c080' as text)), (24, cast(x'ff41' as text)), (25, cast(x'80bf' as text)),"
                      " (26, cast(x'eda080' as text)), (27, '心意' || cast(x'bf' as text)), (28, '[a]'), (29, '@Z'),"
                      " (33, 'a_b'), (34, 'a\\b'), (35, '_'), (36, 'axb');";
    // With an index SQLite can read the names in sorted order, without one it has to sort them
    // itself. The rows must agree either way.
    if (withNameIndex)
        sql += "create index cy_name on cy(name); create index cy_name_nocase on cy(name collate nocase);";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

TEST(IdiomNameIndex, GivesTheStatementsRowsInItsOrderForEveryPattern) {
    for (const bool withNameIndex : {true, false}) {
        SCOPED_TRACE(withNameIndex ? "name indexes as in the real database" : "no index: sorted by the statement");
        // A new folder for each pass, as "create table" would fail on the file left by the first
        // one.
        wick::test::TempFolder folder{"name-index"};
        const std::string path = folder.file("idioms.db3");
        makeFixture(path, withNameIndex);
        expectSameAsStatement(path);
    }
}

TEST(IdiomNameIndex, GivesTheStatementsRowsOnTheRealDatabase) {
    // The folder and the file name are joined as they are, so the macro's value has to end with a
    // separator.
    expectSameAsStatement(std::string(FABLEWICK_BUILT_ASSETS) + "fablewick.db3");
}

TEST(IdiomNameIndex, UnreadableFileHasNoIndexAndTheSearchNoRows) {
    wick::test::TempFolder folder{"name-index"};
    const std::string path = folder.file("idioms.db3");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a database, just text long enough to be read as a damaged header.....", f);
        // Closing writes out the buffered text before the file is read below.
        std::fclose(f);
    }
    EXPECT_EQ(NameIndex::build(path), nullptr);
    EXPECT_EQ(NameIndex::build(path + ".missing"), nullptr);
    EXPECT_EQ(NameIndexCache::shared().waitFor(path, std::chrono::seconds(10)), nullptr);
    ResourcesDbSqliteManager db(path);
    // On a readable table, mode 1 with an empty word lists every idiom, so no rows here means the
    // file could not be used.
    EXPECT_TRUE(idiom_query::search(db, 1, "").empty());
}

TEST(IdiomNameIndex, ASearchReadsTheFileAgainOnceItWasReplaced) {
    wick::test::TempFolder folder{"name-index"};
    const std::string path = folder.file("idioms.db3");
    makeFixture(path, true);
    ResourcesDbSqliteManager db(path);
    const auto before = idiom_query::search(db, 3, "一"); // the statement; the build starts
    // Waits until the index is built, so that the next search can use it. Mode 3 is chosen because
    // the index answers ends-with patterns and leaves most starts-with ones to the statement.
    ASSERT_NE(NameIndexCache::shared().waitFor(path, std::chrono::seconds(10)), nullptr);
    const auto fromIndex = idiom_query::search(db, 3, "一");
    ASSERT_EQ(fromIndex.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(fromIndex[i].name, before[i].name);

    // Another copy in its place (a new size, so the change shows whatever the clock's resolution).
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        // Adding 1000 keeps the new IDs clear of the old ones, which end at 36. Each copied name
        // gets 一 at its end, and the row 999 is the one looked for afterwards.
        ASSERT_EQ(
            sqlite3_exec(raw,
                         "insert into cy (ID, name) select ID + 1000, name || '一' from cy where name is not null;"
                         "insert into cy (ID, name) values (999, '一二三四');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
    }
    // No old name and no lengthened copy contains 一二 side by side, so the one hit must come from
    // the changed file.
    const auto after = idiom_query::search(db, 1, "一二");
    ASSERT_EQ(after.size(), 1u) << "the new row is listed at once, by the statement";
    EXPECT_EQ(after[0].id, 999);
    const auto index = NameIndexCache::shared().waitFor(path, std::chrono::seconds(10));
    ASSERT_NE(index, nullptr);
    // The fixture has 32 rows, one with a NULL name that LIKE does not match. The 31 names, their
    // 31 copies and the added row make 63 in the new index.
    EXPECT_EQ(index->size(), statementRows(path, "%").size());
}

TEST(IdiomNameIndex, LikeRulesOnTheirOwn) {
    const struct {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"%", "", true},
        {"", "", true},
        {"_", "", false},
        {"_", "一", true},
        {"__", "一", false},
        {"a%C", "ABC", true},
        {"ä", "Ä", false},
        {"%心_", "一心一", true},
        {"\xE4\xB8", "\xE4\xB8", true},
        {"_", "\xE4\xB8\xBF\xBF", true},    // one lead takes every continuation
        {"\xC0\x80", "\xEF\xBF\xBD", true}, // an overlong form reads as U+FFFD
        {"%a%a%a%b", "aaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"\\%", "%", true},
        {"\\%", "a", false},
        {"a\\_b", "axb", false},
        {"a\\_b", "a_b", true},
        {"%\\%%", "100%真心", true},
        {"\\a", "A", true}, // an escaped letter still matches either case
        {"\\\\", "\\", true},
        {"a\\", "a", false}, // a dangling escape matches nothing
        {"%\\", "a", false},
    };
    // Traced for %\%% on 100%真心: the first % takes 100, the escaped one matches the percent sign
    // itself, and the last takes 真心. A character counts as one whatever its bytes, so _ matches 一
    // but __ does not. Case is ignored for ASCII letters, not for ä and Ä.
    for (const auto& c : cases)
        EXPECT_EQ(idiom_query::likeMatches(c.pattern, c.text), c.match)
            << printable(c.pattern) << " on " << printable(c.text);
}
