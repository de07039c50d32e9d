#include "dictionary/idiom_query.h"

#include "common/persisted_keys.h"
#include "data/like_pattern.h"
#include "data/resources_db_sqlite_manager.h"
#include "dictionary/idiom_name_index.h"

namespace idiom_query {

int storedMode(int value) { return value >= Contains && value <= EndsWith ? value : keys::kDictSelectedNoDefault; }

std::optional<std::string> likePattern(int mode, const std::string& word) {
    const std::string literal = like_pattern::literal(word);
    switch (mode) {
    case Contains: return "%" + literal + "%";
    case StartsWith: return literal + "%";
    case EndsWith: return "%" + literal;
    default: return std::nullopt;
    }
}

IdiomRows search(ResourcesDbSqliteManager& db, int mode, const std::string& word, IdiomRows recycled) {
    const auto pattern = likePattern(mode, word);
    if (!pattern || !db.openSqliteDatebase())
        return {};
    // Once the names of this very file are in memory they answer; until then the statement does.
    auto index = NameIndexCache::shared().find(db.openedPath());
    if (index && NameIndex::answers(*pattern)) {
        db.closeDataBase();
        return index->search(*pattern, std::move(recycled));
    }
    std::vector<IdiomRow> rows = std::move(recycled).takeStorage();
    size_t filled = 0;
    // ID is read as the integer it is, and the name into the memory of a recycled row.
    db.forEachRow(kSearchStatement, {*pattern}, [&](const ResourcesDbSqliteManager::Cursor& c) {
        if (filled == rows.size())
            rows.emplace_back();
        IdiomRow& row = rows[filled++];
        row.id = c.integer(0);
        const std::string_view name = c.text(1);
        row.name.assign(name.data(), name.size());
    });
    db.closeDataBase();
    rows.resize(filled);
    return rows;
}

} // namespace idiom_query
