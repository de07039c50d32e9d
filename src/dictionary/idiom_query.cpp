#include "dictionary/idiom_query.h"

#include "common/persisted_keys.h"
#include "data/resources_db_sqlite_manager.h"

namespace idiom_query {

int storedMode(int value) { return value >= Contains && value <= EndsWith ? value : keys::kDictSelectedNoDefault; }

std::optional<std::string> likePattern(int mode, const std::string& word) {
    switch (mode) {
    case Contains: return "%" + word + "%";
    case StartsWith: return word + "%";
    case EndsWith: return "%" + word;
    default: return std::nullopt;
    }
}

DbRows search(ResourcesDbSqliteManager& db, int mode, const std::string& word, DbRows recycled) {
    const auto pattern = likePattern(mode, word);
    if (!pattern || !db.openSqliteDatebase())
        return {};
    DbRows rows =
        db.searchData("select ID, name from cy where name like ? order by name", {*pattern}, std::move(recycled));
    db.closeDataBase();
    return rows;
}

} // namespace idiom_query
