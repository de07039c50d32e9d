#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <string>

#include "support/temp_folder.h"

namespace testing_support {

// A small real SQLite database for the tests of the queries: written fresh before each test into
// a temp folder of its own (m_folder, removed afterwards) at m_path, from `sql`, the tables, rows
// and indexes the test needs. The test fails at set-up when the SQL does not run.
class SqliteFixture : public ::testing::Test {
protected:
    SqliteFixture(const std::string& fileName, const char* sql) : m_path(m_folder.file(fileName)), m_sql(sql) {}

    void SetUp() override {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, m_sql, nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    wick::test::TempFolder m_folder{"sqlite"};
    std::string m_path;

private:
    const char* m_sql;
};

} // namespace testing_support
