#include "dictionary/idiom_name_index.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "data/like_pattern.h"
#include "data/resources_db_sqlite_manager.h"
#include "engine/base/threads.h"

namespace idiom_query {

namespace {

// The search statement with the readings besides.
constexpr const char* kIndexStatement = "select ID, name, spell from cy where name like ? order by name";

// The value of the first byte of a multi-byte sequence, by lead byte from 0xC0 on.
constexpr unsigned char kLeadValue[64] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
};
constexpr char32_t kReplacement = 0xFFFD;

// One character as the database counts them: a lead byte takes every continuation byte after it
// (however many), and what decodes to an overlong form, a surrogate or U+FFFE/U+FFFF reads as
// U+FFFD. Any other byte (a lone continuation byte too) is a character of its own value. At the
// end it reads 0 and still steps past the terminator, so a caller stops at a 0.
char32_t readChar(const unsigned char*& s) {
    char32_t c = *s++;
    if (c < 0xC0)
        return c;
    c = kLeadValue[c - 0xC0];
    while ((*s & 0xC0) == 0x80)
        c = (c << 6) + (0x3F & *s++);
    if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE)
        c = kReplacement;
    return c;
}

char32_t asciiLower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
bool sameFolded(char32_t a, char32_t b) { return a == b || (a < 0x80 && b < 0x80 && asciiLower(a) == asciiLower(b)); }

enum class Match { Yes, No, NoWithAnyStart };

// The pattern against the text from here on. NoWithAnyStart: the rest cannot match at any later
// start either, so a "%" further out stops trying.
Match compare(const unsigned char* p, const unsigned char* s) {
    char32_t c;
    while ((c = readChar(p)) != 0) {
        if (c == '%') {
            // Runs of "%" and "_" after it: each "_" takes one character.
            while ((c = readChar(p)) == '%' || c == '_') {
                if (c == '_' && readChar(s) == 0)
                    return Match::NoWithAnyStart;
            }
            if (c == 0)
                return Match::Yes;
            if (c == like_pattern::kEscape && (c = readChar(p)) == 0)
                return Match::NoWithAnyStart;
            // Try the rest at every character of the text that equals the one after the "%".
            char32_t t;
            while ((t = readChar(s)) != 0) {
                if (!sameFolded(c, t))
                    continue;
                const Match m = compare(p, s);
                if (m != Match::No)
                    return m;
            }
            return Match::NoWithAnyStart;
        }
        const bool escaped = c == like_pattern::kEscape;
        if (escaped && (c = readChar(p)) == 0)
            return Match::No;
        const char32_t t = readChar(s);
        if (t == 0)
            return Match::No; // the text ended before the pattern
        if (sameFolded(c, t) || (c == '_' && !escaped))
            continue;
        return Match::No;
    }
    return *s == 0 ? Match::Yes : Match::No;
}

} // namespace

bool likeMatches(const char* pattern, const char* text) {
    return compare(reinterpret_cast<const unsigned char*>(pattern), reinterpret_cast<const unsigned char*>(text)) ==
           Match::Yes;
}

std::shared_ptr<const NameIndex> NameIndex::build(const std::string& path) {
    ResourcesDbSqliteManager db(path);
    if (!db.openSqliteDatebase())
        return nullptr;
    auto index = std::make_shared<NameIndex>();
    index->m_patternLimit = static_cast<size_t>(db.likePatternLimit());
    // The search statement for "%" gives its own set and order (names are unique: no ties), and
    // the texts as LIKE sees them, whatever the column holds; the readings come along, split
    // into syllables once here rather than at every search in Latin letters.
    // A table without readings (a database of names only) is indexed by its names alone.
    pinyin_search::Syllables syllables;
    auto read = [&](const char* statement, bool readings) {
        return db.forEachRow(statement, {"%"}, [&](const ResourcesDbSqliteManager::Cursor& c) {
            const std::string_view name = c.text(1);
            index->m_rows->push_back(IdiomRow{c.integer(0), std::string(name)});
            if (readings) {
                pinyin_search::syllablesOf(c.text(2), syllables);
                index->m_letters += syllables.letters;
                index->m_edges.insert(index->m_edges.end(), syllables.edges.begin(), syllables.edges.end());
            }
            index->m_letterStart.push_back(static_cast<uint32_t>(index->m_letters.size()));
            index->m_edgeStart.push_back(static_cast<uint32_t>(index->m_edges.size()));
        });
    };
    bool complete = read(kIndexStatement, true);
    if (!complete && index->m_rows->empty()) {
        index = std::make_shared<NameIndex>();
        index->m_patternLimit = static_cast<size_t>(db.likePatternLimit());
        complete = read(kSearchStatement, false);
    }
    db.closeDataBase();
    if (!complete)
        return nullptr;
    return index;
}

IdiomRows NameIndex::searchReadings(const pinyin_search::Query& query, pinyin_search::Anchor anchor,
                                    IdiomRows recycled) const {
    std::vector<IdiomRow> rows = std::move(recycled).takeStorage();
    size_t filled = 0;
    const std::string_view letters(m_letters);
    const std::span<const uint16_t> edges(m_edges);
    for (size_t i = 0; i < m_rows->size(); ++i) {
        const std::string_view mine = letters.substr(m_letterStart[i], m_letterStart[i + 1] - m_letterStart[i]);
        if (!pinyin_search::matches(query, mine, edges.subspan(m_edgeStart[i], m_edgeStart[i + 1] - m_edgeStart[i]),
                                    anchor))
            continue;
        if (filled == rows.size())
            rows.emplace_back();
        IdiomRow& out = rows[filled++];
        out.id = (*m_rows)[i].id;
        out.name.assign((*m_rows)[i].name);
    }
    rows.resize(filled);
    return rows;
}

IdiomRows NameIndex::search(const std::string& pattern, IdiomRows recycled) const {
    if (pattern.size() > m_patternLimit)
        return {};
    // A pattern of nothing but "%" (as LIKE reads it, up to its first NUL) is every idiom, the
    // search of an empty word: the rows as they are, nothing copied.
    const std::string_view read(pattern.c_str());
    if (!read.empty() && read.find_first_not_of('%') == std::string_view::npos)
        return IdiomRows::sharing(m_rows);
    std::vector<IdiomRow> rows = std::move(recycled).takeStorage();
    size_t filled = 0;
    for (const IdiomRow& row : *m_rows) {
        if (!likeMatches(pattern.c_str(), row.name.c_str()))
            continue;
        if (filled == rows.size())
            rows.emplace_back();
        IdiomRow& out = rows[filled++];
        out.id = row.id;
        out.name.assign(row.name);
    }
    rows.resize(filled);
    return rows;
}

NameIndexCache& NameIndexCache::shared() {
    static NameIndexCache s_cache;
    return s_cache;
}

NameIndexCache::~NameIndexCache() {
    if (m_worker.joinable())
        m_worker.join();
}

bool NameIndexCache::keyOf(const std::string& path, FileKey& key) {
    std::error_code error;
    key.path = path;
    key.size = std::filesystem::file_size(path, error);
    if (error)
        return false;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error)
        return false;
    key.modified = static_cast<std::int64_t>(modified.time_since_epoch().count());
    return true;
}

std::shared_ptr<const NameIndex> NameIndexCache::find(const std::string& path) {
    FileKey key;
    if (!keyOf(path, key))
        return nullptr;
    std::unique_lock<std::mutex> lock(m_mutex);
    return findLocked(key);
}

std::shared_ptr<const NameIndex> NameIndexCache::findLocked(const FileKey& key) {
    if (key == m_key && (m_index || m_failed || m_building))
        return m_index;
    if (m_building)
        return nullptr; // the running build is for another file; the next search asks again
    // A stale index goes at once: the memory of the old file is not kept beside the new one.
    m_index.reset();
    m_failed = false;
    m_key = key;
    if constexpr (!wick::kThreadsAvailable) {
        // One thread only (a browser page): built now, on the first search that needs it.
        m_index = NameIndex::build(key.path);
        m_failed = !m_index;
        return m_index;
    }
    m_building = true;
    // The last worker has published (nothing was building), so this join does not wait on it.
    if (m_worker.joinable())
        m_worker.join();
    m_worker = std::thread([this, key] {
        auto index = NameIndex::build(key.path);
        FileKey after;
        // Changed while it was read: the rows may mix two files, so none are kept.
        const bool unchanged = keyOf(key.path, after) && after == key;
        {
            const std::lock_guard<std::mutex> guard(m_mutex);
            m_building = false;
            m_index = unchanged ? std::move(index) : nullptr;
            m_failed = unchanged && !m_index;
            if (!unchanged)
                m_key = FileKey{};
        }
        m_published.notify_all();
    });
    return nullptr;
}

std::shared_ptr<const NameIndex> NameIndexCache::waitFor(const std::string& path, std::chrono::milliseconds limit) {
    FileKey key;
    if (!keyOf(path, key))
        return nullptr;
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto until = std::chrono::steady_clock::now() + limit;
    // At most two builds: one for another file that was running, then this file's.
    for (int round = 0; round < 2; ++round) {
        if (auto index = findLocked(key))
            return index;
        m_published.wait_until(lock, until, [&] { return !m_building; });
        if (m_building)
            return nullptr;
    }
    return key == m_key ? m_index : nullptr;
}

} // namespace idiom_query
