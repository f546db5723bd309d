// Shared fixture: every test gets its own temporary application-data folder
// (through XDG_DATA_HOME) and a fresh DbState.
#pragma once

#include "db/commands.h"
#include "db/connection.h"
#include "db/state.h"
#include "../support/files.h"
#include "../support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace morvanith::db::testing {

using nlohmann::json;

using morvanith::test_support::TempDir;

using morvanith::test_support::read_file;
using morvanith::test_support::write_file;

// Every row `sql` gives, each column as text (or null).
inline json rows_of(sqlite3* db, const std::string& sql) {
  json out = json::array();
  sqlite3_stmt* raw = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  Statement stmt(raw);
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    json row = json::array();
    for (int c = 0; c < sqlite3_column_count(stmt.get()); ++c) {
      const unsigned char* t = sqlite3_column_text(stmt.get(), c);
      row.push_back(t ? json(reinterpret_cast<const char*>(t)) : json(nullptr));
    }
    out.push_back(row);
  }
  return out;
}

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_DATA_HOME", xdg().c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }

  std::string xdg() const { return tmp / "xdg"; }
  std::string app_dir() const { return xdg() + "/com.hestrovale.morvanith"; }
  std::string key_path() const { return app_dir() + "/.dbkey"; }

  // Opens a database in `folder` (a sub-folder of the temp dir) or fails the test.
  // A chosen folder must exist before db_init opens it.
  void init(const std::string& folder) {
    std::filesystem::create_directories(tmp / folder);
    auto r = db_init(state, tmp / folder);
    ASSERT_TRUE(r.ok) << r.error;
  }
  json query(const std::string& sql, json params = json::array()) {
    auto r = db_query(state, sql, params);
    EXPECT_TRUE(r.ok) << sql << ": " << r.error;
    return r.value;
  }
  void execute(const std::string& sql, json params = json::array()) {
    auto r = db_execute(state, sql, params);
    EXPECT_TRUE(r.ok) << sql << ": " << r.error;
  }
  std::string query_error(const std::string& sql, json params = json::array()) {
    auto r = db_query(state, sql, params);
    EXPECT_FALSE(r.ok) << sql;
    return r.error;
  }
  std::string execute_error(const std::string& sql, json params = json::array()) {
    auto r = db_execute(state, sql, params);
    EXPECT_FALSE(r.ok) << sql;
    return r.error;
  }

  TempDir tmp{"morvanith-db"};
  DbState state;
};

// For tests that start with a database already open in the folder "data".
class OpenDbTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    init("data");
  }
};

}  // namespace morvanith::db::testing
