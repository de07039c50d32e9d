#pragma once

#include <optional>
#include <string>

#include "data/db_row.h"

class ResourcesDbSqliteManager;

// The story player's rules that do not depend on a screen: the story query that both the story
// list and the player's previous / next run, the neighbour step through that list, and the
// player's time label. Main thread only where the database is involved.
namespace story_query {

// Play modes as stored under "game629_user_selected_play_type": what follows the end of a
// recording. The value is also the index of the mode's radio button in the settings.
enum PlayMode : int { Once = 0, CircleOne = 1, CircleAll = 2 };

// Columns id, d_title and d_file of the stories whose title contains `word` (every story when
// the word is empty), ordered by d_title as the database sorts text. The pattern "%word%" is a
// bound value, never part of the statement, and the word is matched literally: a "%" or "_" in it
// matches itself (data/like_pattern.h). Opens and closes `db`; no rows when it cannot be opened.
// A word in Latin letters (pinyin, with or without tones and spaces) finds the stories whose
// idiom's reading holds its syllables (pinyin_search.h), in the same order; those rows also hold
// the reading (column "spell").
DbRows search(ResourcesDbSqliteManager& db, const std::string& word);

// Every story with the reading of its idiom (column "spell", empty when the idiom is not in the
// dictionary), ordered as the story search.
inline constexpr const char* kReadingStatement =
    "select t.id, t.d_title, t.d_file, c.spell from t_fablewick t left join cy c on c.name = t.d_title "
    "order by t.d_title";

// The 1-based position that follows `position` in a list of `count` stories: the next one, or
// the first after the last. Nothing for an empty list: there is no row to take.
std::optional<int> nextPosition(int position, int count);
// The position before `position`: the previous one, or the last before the first. A position
// beyond the end of the list (it was stored for a longer list) gives the last. Nothing for an
// empty list.
std::optional<int> previousPosition(int position, int count);

// "mm:ss / mm:ss" for `current` of `duration` seconds: both truncated to whole seconds, hours
// dropped (65 min 10 s reads 05:10), each number two digits or more. A negative or unknown time
// reads as 00:00.
std::string timeLabel(float current, float duration);

} // namespace story_query
