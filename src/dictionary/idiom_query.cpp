#include "dictionary/idiom_query.h"

#include <cctype>
#include <climits>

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

std::string countText(const std::string& gong, int count, const std::string& ge) {
    return gong + " " + std::to_string(count) + " " + ge;
}

int parseId(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX; // out of range: clamp rather than wrap
    }
    return static_cast<int>(negative ? -value : value);
}

int nameFontSize(const std::string& name) {
    const size_t bytes = name.size();
    if (bytes <= 12)
        return 100;
    if (bytes <= 27)
        return 70;
    return 50;
}

} // namespace idiom_query
