// Whether an opened database can take writes.
//
// SQLite opens a write-protected file read-only without a word, and a folder
// that refuses the rollback journal shows only at the first write. Either
// way the page would show the planner and lose every change, so an open
// proves a write first (rolled back: the file stays as it was) and fails
// with a text that starts with kUnwritablePrefix and says where.
#pragma once

#include "db/result.h"

#include <sqlcipher/sqlite3.h>

#include <string>

namespace morvanith::db {

inline constexpr const char* kUnwritablePrefix = "database cannot be written: ";

// ok, or the reason the connection's file cannot take a write.
Status check_writable(sqlite3* db, const std::string& folder, const std::string& file);

// The text for an open that failed while `folder` refuses writes; empty when
// the folder can be written (the failure is then something else).
std::string unwritable_folder_text(const std::string& folder);

}  // namespace morvanith::db
