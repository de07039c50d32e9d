#include "engine/services/user_default.h"

#include "engine/base/log.h"

#include <charconv>
#include <ctime>
#include <limits>
#include <optional>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wick {
namespace {

constexpr std::string_view kLog = "UserDefault";

// Corrupt lets open() rename the file and start afresh; Failed leaves it where it is, since a
// locked or unreachable store may still be good.
enum class OpenOutcome { Opened, Corrupt, Failed };

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Failed;
    std::string reason;
};

// The low byte of an extended result code is its primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff
// gives 11, SQLITE_CORRUPT.
bool isCorruptionCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Call this before closing db, because the message is read from the connection. A null db falls
// back to the generic text for rc.
OpenResult failure(sqlite3* db, int rc, std::string_view step) {
    OpenResult result;
    result.outcome = isCorruptionCode(rc) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    result.reason = std::string(step) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return result;
}

// Runs a statement that returns at most one interesting text (a pragma's answer).
int runForText(sqlite3* db, const char* sql, std::string* firstText) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    bool first = true;
    // Later rows are stepped over so the statement runs to its end. With no row at all, *firstText
    // keeps its old content.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstText) {
            const auto* text = sqlite3_column_text(stmt, 0);
            *firstText = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// How a store file is opened. The others only read what is there, for a folder or a disk that
// takes no writes. Exclusive replays a write-ahead log with its index in memory instead of in the
// index file a disk may have no room for (it holds the file's lock while open). Immutable reads
// the main file alone, so it is only for a file without a log to replay.
enum class Access { ReadWrite, ReadOnly, Exclusive, Immutable };

// An SQLite URI for `path`: the characters a URI gives a meaning of its own are escaped.
std::string fileUri(const std::string& path, std::string_view query) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?" + std::string(query);
}

// Opens the file the way `access` says; the handle is in *db even when the open failed.
int openHandle(const std::string& path, Access access, sqlite3** db) {
    switch (access) {
    case Access::ReadWrite:
        return sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    case Access::Exclusive: return sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READWRITE, nullptr);
    case Access::ReadOnly:
    case Access::Immutable: break;
    }
    return sqlite3_open_v2(fileUri(path, access == Access::ReadOnly ? "mode=ro" : "immutable=1").c_str(), db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

// Steps `select` (key, value) to its end into `entries` and finalizes it; SQLITE_DONE when every
// row was read.
template <typename Map> int readEntries(sqlite3_stmt* select, Map& entries) {
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER: entries.insert_or_assign(std::move(key), int64_t{sqlite3_column_int64(select, 1)}); break;
        case SQLITE_NULL: break;
        default: {
            // Text as stored; a real or blob written by another tool is kept as its text form.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            entries.insert_or_assign(
                std::move(key), std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 1))));
            break;
        }
        }
    }
    sqlite3_finalize(select);
    return rc;
}

template <typename Map> OpenResult openFile(const std::string& path, Access access, sqlite3** outDb, Map& entries) {
    sqlite3* db = nullptr;
    int rc = openHandle(path, access, &db);
    auto fail = [&](std::string_view step) {
        OpenResult result = failure(db, rc, step);
        // Only a file we could have written is judged: a read-only look may see a log it cannot
        // replay, and the file is not ours to move aside then.
        if (access != Access::ReadWrite)
            result.outcome = OpenOutcome::Failed;
        sqlite3_close_v2(db);
        return result;
    };
    if (rc != SQLITE_OK)
        return fail("open");
    sqlite3_extended_result_codes(db, 1);
    // Another instance of the app may hold the write lock for a moment; that is not corruption.
    sqlite3_busy_timeout(db, 2000);

    std::string answer;
    if (access == Access::ReadWrite) {
        if ((rc = runForText(db, "PRAGMA journal_mode=WAL", &answer)) != SQLITE_OK)
            return fail("journal mode");
        if ((rc = runForText(db, "PRAGMA synchronous=FULL", nullptr)) != SQLITE_OK)
            return fail("synchronous");
    } else if (access == Access::Exclusive) {
        if ((rc = runForText(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr)) != SQLITE_OK)
            return fail("exclusive lock");
    }
    answer.clear();
    if ((rc = runForText(db, "PRAGMA quick_check", &answer)) != SQLITE_OK)
        return fail("integrity check");
    if (answer != "ok") {
        sqlite3_close_v2(db);
        return {access == Access::ReadWrite ? OpenOutcome::Corrupt : OpenOutcome::Failed, "integrity check: " + answer};
    }
    if (access == Access::ReadWrite) {
        rc = runForText(db, "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                        nullptr);
        if (rc != SQLITE_OK)
            return fail("create table");
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        // A table of that name but another shape: not a store of ours.
        OpenResult result = failure(db, rc, "read entries");
        if ((rc & 0xff) == SQLITE_ERROR && access == Access::ReadWrite)
            result.outcome = OpenOutcome::Corrupt;
        sqlite3_close_v2(db);
        return result;
    }
    rc = readEntries(select, entries);
    if (rc != SQLITE_DONE) {
        entries.clear();
        return fail("read entries");
    }
    *outDb = db;
    return {OpenOutcome::Opened, {}};
}

// lstat does not follow links, so a dangling symbolic link still counts as a name in use.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool isFileWithBytes(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

// The store that cannot be written, read as it is: through SQLite's read-only open, which replays
// a write-ahead log left by a writer that was stopped. That open needs the log's index file, which
// a folder or disk that takes no writes may not let it make: then a log with anything in it is
// replayed with its index in memory, and without one the main file alone holds every value.
template <typename Map> OpenResult openForReading(const std::string& path, sqlite3** outDb, Map& entries) {
    OpenResult result = openFile(path, Access::ReadOnly, outDb, entries);
    if (result.outcome == OpenOutcome::Opened)
        return result;
    entries.clear();
    const Access next = isFileWithBytes(path + "-wal") ? Access::Exclusive : Access::Immutable;
    OpenResult second = openFile(path, next, outDb, entries);
    if (second.outcome != OpenOutcome::Opened) {
        entries.clear();
        second.reason = result.reason + "; " + second.reason;
    }
    return second;
}

// Renames the unreadable store (and its journal files) out of the way, keeping it to be looked at.
// Returns the new name, or "" when the rename failed.
std::string moveAside(const std::string& path) {
    // If "a.db.corrupt-1000" is taken, "a.db.corrupt-1000-2" is tried, then "-3", because rename
    // would replace an earlier saved copy.
    const std::string stem = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = stem;
    for (int n = 2; exists(target); ++n)
        target = stem + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0)
        return {};
    // A write-ahead log left next to the new empty store would be replayed into it.
    for (const char* suffix : {"-wal", "-journal"}) {
        // The companion takes the moved store's new name plus its suffix, so the pair still
        // belongs together. If it cannot be renamed it is deleted.
        const std::string companion = path + suffix;
        if (exists(companion) && ::rename(companion.c_str(), (target + suffix).c_str()) != 0)
            ::unlink(companion.c_str());
    }
    ::unlink((path + "-shm").c_str());
    return target;
}

// Accepts the text only if all of it is one int: "-5" gives -5, while "12abc", "+5", " 7" and
// "2147483648" give nothing.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::unique_ptr<UserDefault> UserDefault::open(const std::string& filePath) {
    std::unique_ptr<UserDefault> store(new UserDefault());
    store->m_path = filePath;

    OpenResult result = openFile(filePath, Access::ReadWrite, &store->m_db, store->m_entries);
    if (result.outcome == OpenOutcome::Corrupt) {
        const std::string aside = moveAside(filePath);
        if (aside.empty()) {
            result = {OpenOutcome::Failed, result.reason + "; and it could not be moved aside"};
        } else {
            logOnce(LogLevel::Warn, kLog,
                    "store " + filePath + " was unreadable (" + result.reason + "); moved to " + aside +
                        ", starting with an empty store");
            store->m_entries.clear();
            result = openFile(filePath, Access::ReadWrite, &store->m_db, store->m_entries);
        }
    }
    // A folder or disk that takes no writes (read-only, full): every stored value is still read;
    // only changes stay in memory. SQLite may also open a file it cannot write for reading only.
    std::string unwritable;
    if (result.outcome == OpenOutcome::Opened && sqlite3_db_readonly(store->m_db, "main") == 1) {
        unwritable = "the file is read-only";
    } else if (result.outcome == OpenOutcome::Failed && isFileWithBytes(filePath)) {
        store->m_entries.clear();
        OpenResult read = openForReading(filePath, &store->m_db, store->m_entries);
        if (read.outcome == OpenOutcome::Opened)
            unwritable = result.reason;
        else
            result.reason += "; reading only: " + read.reason;
    }
    if (!unwritable.empty()) {
        sqlite3_close_v2(store->m_db);
        store->m_db = nullptr;
        store->m_readOnly = true;
        logOnce(LogLevel::Warn, kLog,
                "store " + filePath + " cannot be written (" + unwritable + "); its " +
                    std::to_string(store->m_entries.size()) +
                    " values are read, and changes are kept for this session only");
        return store;
    }
    if (result.outcome != OpenOutcome::Opened) {
        store->m_entries.clear();
        logOnce(LogLevel::Error, kLog,
                "cannot open store " + filePath + " (" + result.reason +
                    "); settings are kept in memory for this session");
        return store;
    }

    const char* upsert = "INSERT INTO entries(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    if (sqlite3_prepare_v2(store->m_db, upsert, -1, &store->m_upsert, nullptr) != SQLITE_OK) {
        logOnce(LogLevel::Error, kLog,
                "cannot prepare writes to " + filePath + ": " + sqlite3_errmsg(store->m_db) +
                    "; settings are kept in memory for this session");
        sqlite3_close_v2(store->m_db);
        store->m_db = nullptr;
    }
    return store;
}

UserDefault::~UserDefault() {
    // The statement goes before its connection. Both calls accept null, which a store in memory
    // has.
    sqlite3_finalize(m_upsert);
    sqlite3_close_v2(m_db);
}

int UserDefault::getIntegerForKey(std::string_view key, int defaultValue) {
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return defaultValue;
    if (const auto* number = std::get_if<int64_t>(&found->second)) {
        // The file can hold numbers wider than int: 3000000000 gives the default and not a wrapped
        // value.
        if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
            return defaultValue;
        return static_cast<int>(*number);
    }
    return parseInt(std::get<std::string>(found->second)).value_or(defaultValue);
}

std::string UserDefault::getStringForKey(std::string_view key, std::string_view defaultValue) {
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return std::string(defaultValue);
    if (const auto* number = std::get_if<int64_t>(&found->second))
        return std::to_string(*number);
    return std::get<std::string>(found->second);
}

void UserDefault::setIntegerForKey(std::string_view key, int value) { write(key, int64_t{value}); }

void UserDefault::setStringForKey(std::string_view key, std::string_view value) { write(key, std::string(value)); }

int UserDefault::upsert(std::string_view key, const Value& value) {
    sqlite3_bind_text64(m_upsert, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (const auto* number = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(m_upsert, 2, *number);
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text64(m_upsert, 2, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    const int rc = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    return rc;
}

void UserDefault::reportFailedSave() {
    logOnce(LogLevel::Error, kLog,
            "cannot save to " + m_path + ": " + sqlite3_errmsg(m_db) +
                "; unsaved changes are kept for this session only");
}

void UserDefault::write(std::string_view key, Value value) {
    if (m_upsert && upsert(key, value) != SQLITE_DONE)
        reportFailedSave();
    m_entries.insert_or_assign(std::string(key), std::move(value));
}

void UserDefault::setValuesForKeys(const std::vector<KeyValue>& values) {
    std::vector<std::pair<std::string_view, Value>> converted;
    converted.reserve(values.size());
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value))
            converted.emplace_back(key, int64_t{*number});
        else
            converted.emplace_back(key, std::string(std::get<std::string_view>(value)));
    }
    if (m_upsert) {
        // Nothing is committed until the end: a failure on the way rolls back all of them.
        bool saved = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (size_t i = 0; saved && i < converted.size(); ++i)
            saved = upsert(converted[i].first, converted[i].second) == SQLITE_DONE;
        if (saved)
            saved = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!saved) {
            reportFailedSave();
            if (!sqlite3_get_autocommit(m_db))
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    for (auto& [key, value] : converted)
        m_entries.insert_or_assign(std::string(key), std::move(value));
}

// Built from the map, so values that could not be saved to the file are included. The integer 42
// is listed as "42" with type Integer.
std::vector<UserDefault::Entry> UserDefault::allEntries() {
    std::vector<Entry> entries;
    entries.reserve(m_entries.size());
    for (const auto& [key, value] : m_entries) {
        if (const auto* number = std::get_if<int64_t>(&value))
            entries.push_back({key, ValueType::Integer, std::to_string(*number)});
        else
            entries.push_back({key, ValueType::String, std::get<std::string>(value)});
    }
    return entries;
}

std::string_view UserDefault::typeName(ValueType type) { return type == ValueType::Integer ? "int" : "string"; }

} // namespace wick
