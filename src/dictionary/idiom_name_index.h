#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/pinyin_search.h"
#include "dictionary/idiom_query.h"

// The dictionary's names in memory, so that a search of a large table does not scan it in SQLite
// every time. The search statement stays the rule: the index holds exactly the rows it returns for
// "%" (every idiom with a name), in its order, and keeps those that the pattern matches by the
// same LIKE rules, so every pattern gives the statement's rows in the statement's order.
namespace idiom_query {

// LIKE as the database applies it with ESCAPE '\' (the search statement's): "%" matches any run
// of characters (also none), "_" exactly one, and a character after the escape character only
// itself (the escape character last matches nothing); characters are read from UTF-8 as the database reads them (a
// malformed sequence is one character, a lone continuation byte too); ASCII letters match either case, nothing else is
// folded. Both texts end at their first NUL, as the database sees them.
bool likeMatches(const char* pattern, const char* text);

class NameIndex {
public:
    // Every row of the search statement for "%" in the database at `path`, or null when the file
    // cannot be opened or read to the end.
    static std::shared_ptr<const NameIndex> build(const std::string& path);

    // Whether the index answers `pattern`: only one that starts with a wildcard. The database may
    // answer a pattern with a fixed start from a range of a name index instead of LIKE (a prefix
    // cut inside a UTF-8 sequence then matches by bytes); such a search is a short range read
    // anyway, so the statement keeps it.
    static bool answers(const std::string& pattern) {
        return !pattern.empty() && (pattern[0] == '%' || pattern[0] == '_');
    }
    // The rows the search statement returns for `pattern` (one it answers), filled into the
    // memory of `recycled`; every idiom ("%") shares the index's own rows instead.
    [[nodiscard]] IdiomRows search(const std::string& pattern, IdiomRows recycled = {}) const;
    [[nodiscard]] size_t size() const { return m_rows->size(); }
    // The rows whose reading holds the query's syllables where `anchor` says (pinyin_search.h),
    // in the index's order: what the search of a word in Latin letters gives.
    [[nodiscard]] IdiomRows searchReadings(const pinyin_search::Query& query, pinyin_search::Anchor anchor,
                                           IdiomRows recycled = {}) const;

private:
    std::shared_ptr<std::vector<IdiomRow>> m_rows = std::make_shared<std::vector<IdiomRow>>();
    // The rows' readings split into syllables, one after the other: row i's letters are
    // m_letters[m_letterStart[i], m_letterStart[i + 1]) and its edges m_edges[m_edgeStart[i],
    // m_edgeStart[i + 1]).
    std::string m_letters;
    std::vector<uint16_t> m_edges;
    std::vector<uint32_t> m_letterStart{0};
    std::vector<uint32_t> m_edgeStart{0};
    // A longer pattern fails the statement, which then lists nothing.
    size_t m_patternLimit = 0;
};

// The index of the database file a search opened, built once per file per process on a worker
// thread (in a build without threads, inside the first find() that needs it). A file is told apart by its path, size
// and modification time, so a working copy that was replaced is read again. Any thread may call; the index is immutable
// once published.
class NameIndexCache {
public:
    static NameIndexCache& shared();
    NameIndexCache() = default;
    ~NameIndexCache();
    NameIndexCache(const NameIndexCache&) = delete;
    NameIndexCache& operator=(const NameIndexCache&) = delete;

    // The index of the file at `path` as it is now, or null while it is not built; then a build
    // starts on the worker unless one is running. A file that cannot be read gives null.
    std::shared_ptr<const NameIndex> find(const std::string& path);
    // Waits up to `limit` for the index of `path` as it is now (starting its build if needed);
    // null when it is not ready by then (benchmarks and tests: what a user's pause gives).
    std::shared_ptr<const NameIndex> waitFor(const std::string& path, std::chrono::milliseconds limit);

private:
    struct FileKey {
        std::string path;
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const FileKey& o) const { return path == o.path && size == o.size && modified == o.modified; }
    };
    static bool keyOf(const std::string& path, FileKey& key);
    // With m_mutex held: the index for `key`, or null after starting its build.
    std::shared_ptr<const NameIndex> findLocked(const FileKey& key);

    std::mutex m_mutex;
    std::condition_variable m_published;
    FileKey m_key;                            // the file m_index (or the running build) is for
    std::shared_ptr<const NameIndex> m_index; // null while building or when the file was unreadable
    bool m_building = false;
    bool m_failed = false; // the last build of m_key could not read the file
    std::thread m_worker;
};

} // namespace idiom_query
