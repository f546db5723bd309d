// Whether an opened database can take writes.
//
// SQLite opens a write-protected file read-only without a word, and a folder
// that refuses the rollback journal shows only at the first write. Either
// way the page would show the planner and lose every change, so an open
// proves a write first (rolled back: the file stays as it was) and fails
// with a text that starts with kUnwritablePrefix and says where. A write
// lock held by another connection is not the disk's doing and is said as
// such.
#pragma once

#include "db/result.h"

#include <sqlcipher/sqlite3.h>

#include <string>

namespace morvanith::db {

inline constexpr const char* kUnwritablePrefix = "database cannot be written: ";

// ok, or the reason the connection's file cannot take a write.
Status check_writable(sqlite3* db, const std::string& folder, const std::string& file);

// Whether the connection's last failure was a lock held elsewhere (by
// another connection, this program's own included), which says nothing about
// the disk: such a failure never carries kUnwritablePrefix.
bool is_busy(sqlite3* db);
std::string busy_text(const std::string& file, const std::string& engine);

// The text for an open that failed while `folder` refuses writes; empty when
// the folder can be written (the failure is then something else).
std::string unwritable_folder_text(const std::string& folder);

}  // namespace morvanith::db
