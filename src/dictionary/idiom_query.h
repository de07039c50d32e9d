#pragma once

#include <optional>
#include <string>

#include "data/db_row.h"

class ResourcesDbSqliteManager;

// The dictionary's rules that do not depend on a screen: the match modes and their LIKE
// patterns, the idiom query, the count text, how an id is read from a row, and the name's font
// size. Main thread only where the database is involved.
namespace idiom_query {

// Match modes as stored under "game100_userSelectedNo".
enum Mode : int { Contains = 1, StartsWith = 2, EndsWith = 3 };

// The match mode as stored: 1-3 as they are; any other value (only a damaged store holds one)
// reads as the default mode, starts with, so the buttons and the list show the same mode.
int storedMode(int value);

// The LIKE pattern of `mode` for `word`: "%word%", "word%" or "%word". The word is not escaped,
// so "%" and "_" typed by the user keep their LIKE meaning. No pattern for any other mode.
std::optional<std::string> likePattern(int mode, const std::string& word);

// Columns ID and name of the idioms whose name matches the mode's pattern, ordered by name as
// the database sorts text. The pattern is a bound value, never part of the statement. Opens and
// closes `db`; no rows when it cannot be opened or the mode is not 1-3. The rows of `recycled`
// (a result no longer needed) are filled in place first.
DbRows search(ResourcesDbSqliteManager& db, int mode, const std::string& word, DbRows recycled = {});

// "共 N 个": the texts of "gong" and "ge" around the count, separated by single spaces.
std::string countText(const std::string& gong, int count, const std::string& ge);

// An id read the way the search list reads its rows: leading blanks and a sign allowed, reading
// stops at the first other character, no digits give 0.
int parseId(const std::string& text);

// The name's font size by its length in UTF-8 bytes: up to 12 gives 100, 13 to 27 gives 70,
// 28 and more gives 50 (4, 5-9 and 10+ Chinese characters).
int nameFontSize(const std::string& name);

} // namespace idiom_query
