#include "dictionary/idiom_query.h"

#include "common/persisted_keys.h"
#include "common/pinyin_search.h"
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

namespace {

// The rows of `statement` that `keep` accepts, in its order: ID read as the integer it is, the
// name into the memory of a recycled row. Closes `db`, which is open.
template <typename Keep>
IdiomRows readRows(ResourcesDbSqliteManager& db, const char* statement, const std::vector<std::string>& values,
                   IdiomRows recycled, Keep keep) {
    std::vector<IdiomRow> rows = std::move(recycled).takeStorage();
    size_t filled = 0;
    db.forEachRow(statement, values, [&](const ResourcesDbSqliteManager::Cursor& c) {
        if (!keep(c))
            return;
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

IdiomRows readingSearch(ResourcesDbSqliteManager& db, int mode, const pinyin_search::Query& query, IdiomRows recycled) {
    using pinyin_search::Anchor;
    const Anchor anchor = mode == StartsWith ? Anchor::Start : mode == EndsWith ? Anchor::End : Anchor::Anywhere;
    if (!db.openSqliteDatebase())
        return {};
    // Once the names and readings of this very file are in memory they answer.
    if (auto index = NameIndexCache::shared().find(db.openedPath())) {
        db.closeDataBase();
        return index->searchReadings(query, anchor, std::move(recycled));
    }
    return readRows(db, kReadingStatement, {}, std::move(recycled), [&](const ResourcesDbSqliteManager::Cursor& c) {
        return pinyin_search::matches(query, c.text(2), anchor);
    });
}

} // namespace

IdiomRows search(ResourcesDbSqliteManager& db, int mode, const std::string& word, IdiomRows recycled) {
    if (mode < Contains || mode > EndsWith)
        return {};
    if (auto query = pinyin_search::parse(word))
        return readingSearch(db, mode, *query, std::move(recycled));
    const auto pattern = likePattern(mode, word);
    if (!pattern || !db.openSqliteDatebase())
        return {};
    // Once the names of this very file are in memory they answer; until then the statement does.
    auto index = NameIndexCache::shared().find(db.openedPath());
    if (index && NameIndex::answers(*pattern)) {
        db.closeDataBase();
        return index->search(*pattern, std::move(recycled));
    }
    return readRows(db, kSearchStatement, {*pattern}, std::move(recycled),
                    [](const ResourcesDbSqliteManager::Cursor&) { return true; });
}

} // namespace idiom_query
