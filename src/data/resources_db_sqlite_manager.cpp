/*
 * Opens the resource database read-only and turns query results into rows of text. An open picks
 * the file through pathToOpen, which first waits on the copy gate; the queries then use the one
 * connection in m_db until closeDataBase. Statements with values go through prepareBound, whose
 * callers step and finalize what it returns, while the plain form leaves that to sqlite3_exec and
 * collectRow. The rows of one result share a single column layout, so they stay readable after the
 * connection is closed.
 */
#include "data/resources_db_sqlite_manager.h"

#include <sqlite3.h>

#include <chrono>

#include "data/database_copy_gate.h"
#include "engine/base/log.h"
#include "engine/services/file_utils.h"

namespace {
// The copy is a few megabytes written once; this bounds a wait on a stuck disk.
constexpr std::chrono::milliseconds kCopyWaitLimit{5000};

// Rows collected by the execute-with-callback form; the layout is made from the first row's names.
struct Collector {
    DbRows rows;
    std::shared_ptr<const DbRowLayout> layout;
};

// Called by sqlite3_exec once per result row, with `out` pointing at the Collector. A result
// without rows never gets here, so no layout is made for it.
int collectRow(void* out, int columns, char** values, char** names) {
    auto* c = static_cast<Collector*>(out);
    if (!c->layout) {
        std::vector<std::string> columnNames;
        columnNames.reserve(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i)
            columnNames.emplace_back(names[i] ? names[i] : "");
        c->layout = std::make_shared<const DbRowLayout>(columnNames);
    }
    DbRow& row = c->rows.emplace_back(c->layout);
    for (int i = 0; i < columns; ++i) {
        const int slot = c->layout->slotOf(static_cast<size_t>(i));
        // A later column of a repeated name has slot -1 and is dropped; a NULL value leaves its
        // slot as the empty text the new row started with.
        if (slot >= 0 && values[i])
            row.setValueAt(static_cast<size_t>(slot), values[i]);
    }
    // Any other value would make sqlite3_exec abort the query.
    return 0;
}
} // namespace

ResourcesDbSqliteManager::ResourcesDbSqliteManager(const wick::FileUtils& files) : m_files(&files) {}

ResourcesDbSqliteManager::ResourcesDbSqliteManager(std::string path) : m_path(std::move(path)) {}

ResourcesDbSqliteManager::~ResourcesDbSqliteManager() { closeDataBase(); }

std::string ResourcesDbSqliteManager::workingCopyPath(const wick::FileUtils& files) {
    return files.writablePath() + kDatabaseName;
}

// The wait comes before the file is looked at, because both its existence and its usable mark may
// change while the copy is under way. A wait that runs out is only logged, and the same checks
// then decide.
std::string ResourcesDbSqliteManager::pathToOpen() const {
    std::string working = m_files ? workingCopyPath(*m_files) : m_path;
    if (!DatabaseCopyGate::waitUntilWritten(working, kCopyWaitLimit))
        wick::logOnce(wick::LogLevel::Warn, "ResourcesDb", "the working copy is still being written; opening anyway");
    if (!m_files)
        return m_path;
    const auto& files = *m_files;
    if (files.isFileExist(working) && DatabaseCopyGate::isUsable(working))
        return working;
    // No copy could be made or a damaged one could not be replaced: the packaged file serves.
    std::string packaged = files.fullPathForFilename(kDatabaseName);
    if (packaged.empty())
        return working; // nothing better: the open fails and the scene shows no rows
    wick::logOnce(wick::LogLevel::Warn, "ResourcesDb", "no usable working copy; reading the packaged database");
    return packaged;
}

bool ResourcesDbSqliteManager::openSqliteDatebase() {
    // Opening again replaces the connection, so the old handle has to be released before m_db is
    // overwritten.
    closeDataBase();
    const std::string path = pathToOpen();
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error. SQLITE_OPEN_NOMUTEX leaves out
    // SQLite's own lock on the connection, so two threads must not use it at once.
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        wick::logOnce(wick::LogLevel::Warn, "ResourcesDb", "cannot open " + path);
        // SQLite usually hands back a handle even when the open fails, and it has to be closed as
        // well.
        if (db)
            sqlite3_close(db);
        return false;
    }
    m_db = db;
    m_openedPath = path;
    return true;
}

int ResourcesDbSqliteManager::likePatternLimit() const {
    // A new limit of -1 changes nothing and just returns the current one.
    return m_db ? sqlite3_limit(m_db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1) : 0;
}

DbRows ResourcesDbSqliteManager::searchData(const std::string& statement) {
    if (!m_db)
        return {};
    Collector collected;
    char* error = nullptr;
    if (sqlite3_exec(m_db, statement.c_str(), collectRow, &collected, &error) != SQLITE_OK) {
        wick::logOnce(wick::LogLevel::Warn, "ResourcesDb", std::string("query failed: ") + (error ? error : "?"));
        // SQLite allocated the message; freeing a null one does nothing.
        sqlite3_free(error);
    }
    // A member of a local is not moved implicitly, so without std::move all the rows would be
    // copied.
    return std::move(collected.rows);
}

DbRows ResourcesDbSqliteManager::searchData(const std::string& statement, const std::vector<std::string>& values) {
    return searchData(statement, values, {});
}

// On success the caller owns the statement and must finalize it; the failure paths here finalize
// it themselves and return null.
sqlite3_stmt* ResourcesDbSqliteManager::prepareBound(const std::string& statement,
                                                     const std::vector<std::string>& values) {
    if (!m_db)
        return nullptr;
    sqlite3_stmt* stmt = nullptr;
    // An empty statement or one with only a comment prepares without an error but gives no
    // statement, hence the second test.
    if (sqlite3_prepare_v2(m_db, statement.c_str(), -1, &stmt, nullptr) != SQLITE_OK || !stmt) {
        wick::logOnce(wick::LogLevel::Warn, "ResourcesDb", std::string("query failed: ") + sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // Fewer values would silently bind NULL to the rest and match nothing useful: refuse instead.
    if (sqlite3_bind_parameter_count(stmt) != static_cast<int>(values.size())) {
        wick::logOnce(wick::LogLevel::Warn, "ResourcesDb", "query failed: values do not match its placeholders");
        sqlite3_finalize(stmt);
        return nullptr;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        // Placeholders are numbered from 1, so values[0] goes to parameter 1. SQLITE_TRANSIENT
        // makes SQLite copy the bytes, so `values` need not outlive this call.
        if (sqlite3_bind_text(stmt, static_cast<int>(i + 1), values[i].data(), static_cast<int>(values[i].size()),
                              SQLITE_TRANSIENT) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return nullptr;
        }
    }
    return stmt;
}

long long ResourcesDbSqliteManager::Cursor::integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

std::string_view ResourcesDbSqliteManager::Cursor::text(int column) const {
    // The text is fetched before its byte count: sqlite3_column_text may convert the value, and
    // sqlite3_column_bytes then gives the length of the converted form.
    const unsigned char* text = sqlite3_column_text(m_stmt, column);
    if (!text)
        return {};
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(m_stmt, column))};
}

// The statement is open while `row` runs, so the callback must not close or reopen this manager,
// and must copy any text it wants to keep.
bool ResourcesDbSqliteManager::forEachRow(const std::string& statement, const std::vector<std::string>& values,
                                          const std::function<void(const Cursor&)>& row) {
    sqlite3_stmt* stmt = prepareBound(statement, values);
    if (!stmt)
        return false;
    const Cursor cursor(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        row(cursor);
    // The error text is read before the finalize, while it still belongs to the failed step.
    if (rc != SQLITE_DONE)
        wick::logOnce(wick::LogLevel::Warn, "ResourcesDb", std::string("query failed: ") + sqlite3_errmsg(m_db));
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// Rows are overwritten from the front of `recycled`. With 5 recycled rows, a result of 3 reuses
// three and drops two, and a result of 8 reuses five and adds three. When the statement cannot be
// prepared, the recycled rows are discarded too.
DbRows ResourcesDbSqliteManager::searchData(const std::string& statement, const std::vector<std::string>& values,
                                            DbRows recycled) {
    sqlite3_stmt* stmt = prepareBound(statement, values);
    if (!stmt)
        return {};
    const int columns = sqlite3_column_count(stmt);
    std::vector<std::string> columnNames;
    for (int i = 0; i < columns; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        columnNames.emplace_back(name ? name : "");
    }
    const auto layout = std::make_shared<const DbRowLayout>(columnNames);
    DbRows rows = std::move(recycled);
    // Counts the rows that hold this result; those from here on still carry old values.
    size_t filled = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (filled < rows.size())
            rows[filled].reuse(layout);
        else
            rows.emplace_back(layout);
        DbRow& row = rows[filled++];
        for (int i = 0; i < columns; ++i) {
            const int slot = layout->slotOf(static_cast<size_t>(i));
            if (slot < 0)
                continue;
            const unsigned char* text = sqlite3_column_text(stmt, i);
            row.assignValueAt(static_cast<size_t>(slot), reinterpret_cast<const char*>(text),
                              text ? static_cast<size_t>(sqlite3_column_bytes(stmt, i)) : 0);
        }
    }
    if (rc != SQLITE_DONE)
        wick::logOnce(wick::LogLevel::Warn, "ResourcesDb", std::string("query failed: ") + sqlite3_errmsg(m_db));
    sqlite3_finalize(stmt);
    // The rows read so far, also after a failed step; recycled rows beyond them go.
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(filled), rows.end());
    return rows;
}

void ResourcesDbSqliteManager::closeDataBase() {
    if (m_db) {
        // sqlite3_close refuses while a statement is unfinalized, so the queries finalize theirs
        // before returning. Clearing m_db makes a second close, such as the destructor's,
        // harmless.
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}
