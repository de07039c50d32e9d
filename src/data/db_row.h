#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// One result row of the resource database: column name -> value as text, ordered by column name
// (ascending byte order). NULL is stored as the empty text; when a result has two columns of the
// same name the first one wins; a column that is not in the row reads as the empty text.
class DbRow {
public:
    using Map = std::map<std::string, std::string, std::less<>>;

    // Adds the column unless one of that name is already there. True when it was added.
    bool insert(std::string name, std::string value) {
        return m_columns.emplace(std::move(name), std::move(value)).second;
    }
    // The value of `name`, or the empty text when the row has no such column. The reference
    // stays valid while the row lives and is not changed.
    const std::string& get(std::string_view name) const {
        static const std::string kEmpty;
        auto it = m_columns.find(name);
        return it == m_columns.end() ? kEmpty : it->second;
    }
    const std::string& operator[](std::string_view name) const { return get(name); }
    bool has(std::string_view name) const { return m_columns.find(name) != m_columns.end(); }
    size_t size() const { return m_columns.size(); }
    bool empty() const { return m_columns.empty(); }
    Map::const_iterator begin() const { return m_columns.begin(); }
    Map::const_iterator end() const { return m_columns.end(); }

private:
    Map m_columns;
};

// The rows of one result, in the order the database returned them.
using DbRows = std::vector<DbRow>;
