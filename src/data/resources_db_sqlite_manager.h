#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/db_row.h"

struct sqlite3;
struct sqlite3_stmt;

namespace wick {
class FileUtils;
}

// Read access to the resource database "fablewick.db3" (idioms and stories). A scene owns one
// manager and, within one handler, opens, queries and closes: no connection outlives the handler.
//
// The working copy is opened read-only and never created: a missing file fails the open instead of
// leaving an empty database under the working name. While the loading scene's copy of that file
// is still being checked or written, the open waits for it (a few seconds at most). When there is
// no working copy afterwards, or the copy thread marked it unusable (damaged or outdated, and the
// writable folder could not take a new copy), the packaged database is opened read-only instead.
//
// Every query that carries text (from the user, the dictionary or a row) uses the bound form, so
// the text never becomes part of the statement. Each kind of failure is logged once: a failed open
// returns false, a failed query returns the rows collected before the failure (in practice none).
//
// Main thread only; not locked.
class ResourcesDbSqliteManager {
public:
    static constexpr const char* kDatabaseName = "fablewick.db3";

    // The working copy in the writable folder of `files`, else the packaged database it finds;
    // `files` must outlive the manager.
    explicit ResourcesDbSqliteManager(const wick::FileUtils& files);
    // A database file at `path` (tests, tools).
    explicit ResourcesDbSqliteManager(std::string path);
    ~ResourcesDbSqliteManager();
    ResourcesDbSqliteManager(const ResourcesDbSqliteManager&) = delete;
    ResourcesDbSqliteManager& operator=(const ResourcesDbSqliteManager&) = delete;

    // True when the database opened. On false no handle is kept.
    bool openSqliteDatebase();
    // Every result row of `statement` (a fixed text of the caller); empty while closed.
    DbRows searchData(const std::string& statement);
    // The same for a statement with `?` placeholders; `values` are bound in order as text. A
    // count of values that differs from the placeholders is a failed query (no rows).
    DbRows searchData(const std::string& statement, const std::vector<std::string>& values);
    // The same, filling the rows of `recycled` (a result no longer needed) in place before making
    // new ones, so that listing 30,000 idioms again reuses their memory.
    DbRows searchData(const std::string& statement, const std::vector<std::string>& values, DbRows recycled);
    // One result row read in place, by column position: no copy is made unless the caller makes one.
    class Cursor {
    public:
        explicit Cursor(sqlite3_stmt* stmt) : m_stmt(stmt) {}
        // The column's value as an integer (0 for NULL; a text is converted as SQLite does).
        [[nodiscard]] long long integer(int column) const;
        // The column's value as text (empty for NULL); valid until the next row.
        [[nodiscard]] std::string_view text(int column) const;

    private:
        sqlite3_stmt* m_stmt;
    };
    // Runs `statement` with `values` bound as in searchData and calls `row` for each result row.
    // False when the query failed (rows delivered before a failed step stay delivered).
    bool forEachRow(const std::string& statement, const std::vector<std::string>& values,
                    const std::function<void(const Cursor&)>& row);
    void closeDataBase();
    [[nodiscard]] bool isOpen() const { return m_db != nullptr; }
    // The file the last successful open chose (the working copy or the packaged database); empty
    // before any. Kept after the close, so a result can be tied to the file it came from.
    [[nodiscard]] const std::string& openedPath() const { return m_openedPath; }
    // The longest LIKE pattern, in bytes, this connection accepts; a longer one fails the query.
    // 0 while closed.
    [[nodiscard]] int likePatternLimit() const;

    // Where the working copy lives: the writable folder followed by kDatabaseName.
    static std::string workingCopyPath(const wick::FileUtils& files);

private:
    [[nodiscard]] std::string pathToOpen() const;
    // The statement prepared with `values` bound; null (logged) on failure.
    sqlite3_stmt* prepareBound(const std::string& statement, const std::vector<std::string>& values);

    const wick::FileUtils* m_files = nullptr; // set: the working copy, resolved at open
    std::string m_path;                       // otherwise: this file
    sqlite3* m_db = nullptr;
    std::string m_openedPath;
};
