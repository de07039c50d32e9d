// The idiom database with ten times the idioms, for the benchmarks at a larger content size.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Writes to `target` the database at `source` with every idiom ten times over, all its columns
// (reading, meaning, source, example) copied, under new IDs, the copies' names marked by a digit so
// that they sort among the real ones: 307,330 idioms for 30,733. Aborts when it cannot.
inline void writeTenfoldDatabase(const std::string& source, const std::string& target) {
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    sqlite3_open(target.c_str(), &db);
    std::string columns, values;
    sqlite3_stmt* info = nullptr;
    sqlite3_prepare_v2(db, "select name from pragma_table_info('cy') order by cid", -1, &info, nullptr);
    while (sqlite3_step(info) == SQLITE_ROW) {
        const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
        columns += (columns.empty() ? "" : ", ") + column;
        values += values.empty() ? "" : ", ";
        values += column == "ID" ? "base.ID + n.k * 1000000" : column == "name" ? "base.name || n.k" : "base." + column;
    }
    sqlite3_finalize(info);
    const std::string fill = "begin; create temp table base as select * from cy;"
                             "create temp table n(k); insert into n values (1),(2),(3),(4),(5),(6),(7),(8),(9);"
                             "insert into cy (" +
                             columns + ") select " + values + " from base, n; commit;";
    char* error = nullptr;
    if (sqlite3_exec(db, fill.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "tenfold database: %s\n", error ? error : "failed");
        std::abort();
    }
    sqlite3_close(db);
}
