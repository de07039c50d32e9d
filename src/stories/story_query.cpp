#include "stories/story_query.h"

#include <cmath>

#include "common/numbers.h"
#include "common/pinyin_search.h"
#include "data/like_pattern.h"
#include "data/resources_db_sqlite_manager.h"

namespace story_query {

DbRows search(ResourcesDbSqliteManager& db, const std::string& word) {
    if (!db.openSqliteDatebase())
        return {};
    if (auto query = pinyin_search::parse(word)) {
        // A word in Latin letters is matched against the reading of each story's idiom.
        DbRows all = db.searchData(kReadingStatement);
        db.closeDataBase();
        DbRows rows;
        for (DbRow& row : all)
            if (pinyin_search::matches(*query, row["spell"], pinyin_search::Anchor::Anywhere))
                rows.push_back(std::move(row));
        return rows;
    }
    DbRows rows = word.empty()
                      ? db.searchData("select id, d_title, d_file from t_fablewick order by d_title")
                      : db.searchData(std::string("select id, d_title, d_file from t_fablewick where d_title like ?") +
                                          like_pattern::kLikeEscapeClause + " order by d_title",
                                      {"%" + like_pattern::literal(word) + "%"});
    db.closeDataBase();
    return rows;
}

std::optional<int> nextPosition(int position, int count) {
    if (count <= 0)
        return std::nullopt;
    return count >= position + 1 && position >= 0 ? position + 1 : 1;
}

std::optional<int> previousPosition(int position, int count) {
    if (count <= 0)
        return std::nullopt;
    if (position - 1 < 1 || position - 1 > count)
        return count;
    return position - 1;
}

namespace {

// Whole seconds, toward zero; what cannot be a time (negative, unknown, not a number) is 0, and
// a time beyond any recording is held where the int arithmetic stays exact.
int wholeSeconds(float seconds) {
    if (!(seconds > 0.f))
        return 0;
    return static_cast<int>(std::fmin(seconds, 1e9f));
}

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + Numbers::int2str(value); }

std::string minutesAndSeconds(float seconds) {
    const int s = wholeSeconds(seconds);
    return twoDigits(s % 3600 / 60) + ":" + twoDigits(s % 60);
}

} // namespace

std::string timeLabel(float current, float duration) {
    return minutesAndSeconds(current) + " / " + minutesAndSeconds(duration);
}

} // namespace story_query
