#pragma once

#include <string>
#include <string_view>

// Searches match the words users type literally. A LIKE pattern that takes a typed word puts it
// through literal() and its statement says ESCAPE '\' (kLikeEscapeClause), so a typed "%" or "_"
// matches itself and the pattern's own "%" stays the only wildcard.
namespace like_pattern {

inline constexpr char kEscape = '\\';
// What a statement's LIKE says after the pattern.
inline constexpr const char* kLikeEscapeClause = " escape '\\'";

// `text` with "%", "_" and the escape character each preceded by the escape character.
std::string literal(std::string_view text);

} // namespace like_pattern
