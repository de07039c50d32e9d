#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The column names of one result, shared by all its rows: sorted by name (ascending byte order),
// with only the first of two columns of the same name kept. Built once per query, so that a row
// itself is just its values: listing every idiom makes 30,000 rows.
class DbRowLayout {
public:
    explicit DbRowLayout(const std::vector<std::string>& resultColumns) {
        for (size_t i = 0; i < resultColumns.size(); ++i) {
            if (std::find(m_names.begin(), m_names.end(), resultColumns[i]) == m_names.end())
                m_names.push_back(resultColumns[i]);
        }
        std::sort(m_names.begin(), m_names.end());
        m_slots.assign(resultColumns.size(), -1);
        std::vector<bool> taken(m_names.size(), false);
        for (size_t i = 0; i < resultColumns.size(); ++i) {
            const int slot = find(resultColumns[i]);
            if (!taken[static_cast<size_t>(slot)]) {
                taken[static_cast<size_t>(slot)] = true;
                m_slots[i] = slot;
            }
        }
    }
    [[nodiscard]] const std::vector<std::string>& names() const { return m_names; }
    [[nodiscard]] size_t size() const { return m_names.size(); }
    // Where the value of result column `i` goes; -1 for a column whose name came earlier.
    [[nodiscard]] int slotOf(size_t resultColumn) const { return m_slots[resultColumn]; }
    // The slot of `name`, or -1.
    [[nodiscard]] int find(std::string_view name) const {
        auto it = std::lower_bound(m_names.begin(), m_names.end(), name,
                                   [](const std::string& a, std::string_view b) { return a < b; });
        return it != m_names.end() && *it == name ? static_cast<int>(it - m_names.begin()) : -1;
    }

private:
    std::vector<std::string> m_names;
    std::vector<int> m_slots;
};

// One result row of the resource database: column name -> value as text, ordered by column name
// (ascending byte order). NULL is stored as the empty text; when a result has two columns of the
// same name the first one wins; a column that is not in the row reads as the empty text.
// The copy the compiler writes for the array member names its loop counter __i0.
// NOLINTNEXTLINE(readability-identifier-naming)
class DbRow {
public:
    DbRow() = default;
    // A row of a query: `values` in the layout's (sorted) order.
    DbRow(std::shared_ptr<const DbRowLayout> layout, std::vector<std::string> values) : m_layout(std::move(layout)) {
        setValues(std::move(values));
    }

    // A row of a query with every value empty, to be filled with setValueAt.
    explicit DbRow(std::shared_ptr<const DbRowLayout> layout) : m_layout(std::move(layout)) {
        m_count = m_layout ? m_layout->size() : 0;
        if (m_count > kInline)
            m_more.resize(m_count - kInline);
    }
    // Sets the value in layout slot `i` (0 .. size() - 1).
    void setValueAt(size_t i, std::string value) { slot(i) = std::move(value); }
    // The same from `n` bytes at `text` (null: the empty text), keeping the slot's memory.
    void assignValueAt(size_t i, const char* text, size_t n) {
        if (text)
            slot(i).assign(text, n);
        else
            slot(i).clear();
    }
    // Makes this a row of `layout` with every value empty, keeping the memory of the old values.
    void reuse(const std::shared_ptr<const DbRowLayout>& layout) {
        if (m_layout != layout)
            m_layout = layout;
        m_count = m_layout ? m_layout->size() : 0;
        m_more.resize(m_count > kInline ? m_count - kInline : 0);
        for (size_t i = 0; i < m_count; ++i)
            slot(i).clear();
    }

    // Adds the column unless one of that name is already there. True when it was added.
    bool insert(const std::string& name, std::string value) {
        if (has(name))
            return false;
        std::vector<std::string> names = m_layout ? m_layout->names() : std::vector<std::string>{};
        names.push_back(name);
        auto layout = std::make_shared<DbRowLayout>(names);
        std::vector<std::string> values(layout->size());
        for (size_t i = 0; i < m_count; ++i)
            values[static_cast<size_t>(layout->find(m_layout->names()[i]))] = std::move(slot(i));
        values[static_cast<size_t>(layout->find(name))] = std::move(value);
        m_layout = std::move(layout);
        setValues(std::move(values));
        return true;
    }
    // The value of `name`, or the empty text when the row has no such column. The reference
    // stays valid while the row lives and is not changed.
    [[nodiscard]] const std::string& get(std::string_view name) const {
        static const std::string kEmpty;
        const int i = m_layout ? m_layout->find(name) : -1;
        return i < 0 ? kEmpty : slot(static_cast<size_t>(i));
    }
    const std::string& operator[](std::string_view name) const { return get(name); }
    [[nodiscard]] bool has(std::string_view name) const { return m_layout && m_layout->find(name) >= 0; }
    [[nodiscard]] size_t size() const { return m_count; }
    [[nodiscard]] bool empty() const { return m_count == 0; }

    // Iteration in column-name order, as (name, value) pairs.
    class const_iterator {
    public:
        const_iterator(const DbRow* row, size_t i) : m_row(row), m_i(i) {}
        std::pair<const std::string&, const std::string&> operator*() const {
            return {m_row->m_layout->names()[m_i], m_row->slot(m_i)};
        }
        const_iterator& operator++() {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }

    private:
        const DbRow* m_row;
        size_t m_i;
    };
    [[nodiscard]] const_iterator begin() const { return {this, 0}; }
    [[nodiscard]] const_iterator end() const { return {this, m_count}; }

private:
    // The first two values live in the row itself: the dictionary's rows have two columns, and
    // 30,000 rows then need no allocation each beyond their longer texts.
    static constexpr size_t kInline = 2;
    [[nodiscard]] const std::string& slot(size_t i) const { return i < kInline ? m_inline[i] : m_more[i - kInline]; }
    std::string& slot(size_t i) { return i < kInline ? m_inline[i] : m_more[i - kInline]; }
    void setValues(std::vector<std::string> values) {
        m_count = values.size();
        for (size_t i = 0; i < kInline && i < values.size(); ++i)
            m_inline[i] = std::move(values[i]);
        m_more.clear();
        if (values.size() > kInline)
            m_more.assign(std::make_move_iterator(values.begin() + kInline), std::make_move_iterator(values.end()));
    }

    std::shared_ptr<const DbRowLayout> m_layout;
    std::string m_inline[kInline];
    std::vector<std::string> m_more;
    size_t m_count = 0;
};

// The rows of one result, in the order the database returned them.
using DbRows = std::vector<DbRow>;
