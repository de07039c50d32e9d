#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ResourcesDbSqliteManager;

// One idiom of a dictionary result: its ID and its name. The list of every idiom has 30,000 of
// them, so a row is just these two values.
struct IdiomRow {
    long long id = 0;
    std::string name;
};

// The rows of one search, in the statement's order: a vector of their own, or the whole name
// index shared, so that listing every idiom copies nothing. Reads like a const vector.
class IdiomRows {
public:
    IdiomRows() = default;
    IdiomRows(std::vector<IdiomRow> rows) : m_own(std::move(rows)) {} // implicit: a vector of rows is rows
    static IdiomRows sharing(std::shared_ptr<const std::vector<IdiomRow>> all) {
        IdiomRows r;
        r.m_shared = std::move(all);
        return r;
    }

    [[nodiscard]] size_t size() const { return rows().size(); }
    [[nodiscard]] bool empty() const { return rows().empty(); }
    const IdiomRow& operator[](size_t i) const { return rows()[i]; }
    [[nodiscard]] std::vector<IdiomRow>::const_iterator begin() const { return rows().begin(); }
    [[nodiscard]] std::vector<IdiomRow>::const_iterator end() const { return rows().end(); }
    // The memory of rows of its own, for a search to fill in place; nothing when shared.
    [[nodiscard]] std::vector<IdiomRow> takeStorage() && { return std::move(m_own); }

    friend bool operator==(const IdiomRows& a, const IdiomRows& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const IdiomRow& x, const IdiomRow& y) { return x.id == y.id && x.name == y.name; });
    }

private:
    [[nodiscard]] const std::vector<IdiomRow>& rows() const { return m_shared ? *m_shared : m_own; }

    std::vector<IdiomRow> m_own;
    std::shared_ptr<const std::vector<IdiomRow>> m_shared;
};

// The dictionary's rules that do not depend on a screen: the match modes, their LIKE patterns and
// the idiom query. Main thread only where the database is involved.
namespace idiom_query {

// Match modes as stored under "game100_userSelectedNo".
enum Mode : int { Contains = 1, StartsWith = 2, EndsWith = 3 };

// The match mode as stored: 1-3 as they are; any other value (only a damaged store holds one)
// reads as the default mode, starts with, so the buttons and the list show the same mode.
int storedMode(int value);

// The LIKE pattern of `mode` for `word`: "%word%", "word%" or "%word", the word matched literally
// (data/like_pattern.h: a typed "%" or "_" matches itself). No pattern for any other mode.
std::optional<std::string> likePattern(int mode, const std::string& word);

// The statement of every dictionary search: `?` is the mode's pattern, bound, never joined in.
inline constexpr const char* kSearchStatement = "select ID, name from cy where name like ? escape '\\' order by name";

// The statement of a search in Latin letters (pinyin_search.h): every idiom with its reading, in
// the order of the name search; the readings are matched here, syllable by syllable.
inline constexpr const char* kReadingStatement = "select ID, name, spell from cy order by name";

// A word in Latin letters (pinyin, with or without tones and spaces) is matched against the
// readings instead: mode 1 finds its syllables anywhere in the reading, 2 at its start, 3 at its
// end; the rows come in the same order. A word with any other character is a name search:
// Columns ID and name of the idioms whose name matches the mode's pattern, ordered by name as
// the database sorts text. Opens and closes `db`; no rows when it cannot be opened or the mode is
// not 1-3. The first search of a database file starts reading its names into memory on a worker
// (idiom_name_index.h); once they are read, they answer with the same rows. The rows of `recycled` (a result no longer
// needed) are filled in place first, so that listing every idiom again reuses their memory.
IdiomRows search(ResourcesDbSqliteManager& db, int mode, const std::string& word, IdiomRows recycled = {});

} // namespace idiom_query
