/*
 * Proves that a database accepts writes by making a harmless one inside a transaction and rolling
 * it back. When a step fails, the cause is sorted in a fixed order: a lock held elsewhere, then a
 * protected folder, then the engine's own message.
 */
#include "db/writable.h"

#include <unistd.h>

namespace morvanith::db {
namespace {

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

bool is_busy(sqlite3* db) {
  // The low byte is the primary code, so variants such as SQLITE_BUSY_SNAPSHOT (517, low byte 5)
  // count as busy too. Call it before anything else runs on the connection, which would replace
  // the code.
  const int code = sqlite3_extended_errcode(db) & 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

std::string busy_text(const std::string& file, const std::string& engine) {
  return "the database " + file + " is busy: another connection holds its write lock (" + engine +
         "); the file itself can be written";
}

std::string unwritable_folder_text(const std::string& folder) {
  if (::access(folder.c_str(), W_OK) == 0) return {};
  return std::string(kUnwritablePrefix) + "the folder " + folder + " is write-protected";
}

Status check_writable(sqlite3* db, const std::string& folder, const std::string& file) {
  if (sqlite3_db_readonly(db, "main") == 1)
    return Error{std::string(kUnwritablePrefix) + "the file " + file + " is write-protected"};
  // Setting the user version to the value it has still rewrites page one,
  // so the engine creates its journal beside the file: the step that fails
  // when only the folder is protected.
  if (!exec(db, "BEGIN IMMEDIATE")) {
    std::string engine = sqlite3_errmsg(db);
    if (is_busy(db)) return Error{busy_text(file, engine)};
    if (auto text = unwritable_folder_text(folder); !text.empty()) return Error{text};
    return Error{std::string(kUnwritablePrefix) + file + ": " + engine};
  }
  sqlite3_stmt* raw = nullptr;
  long long version = 0;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &raw, nullptr) == SQLITE_OK && sqlite3_step(raw) == SQLITE_ROW)
    version = sqlite3_column_int64(raw, 0);
  // Ends the read before the probe and the rollback; finalizing a null statement does nothing.
  sqlite3_finalize(raw);
  const std::string probe = "PRAGMA user_version = " + std::to_string(version);
  bool wrote = exec(db, probe.c_str());
  // Message and busy state are both taken before the ROLLBACK, which would overwrite them.
  std::string engine = wrote ? std::string() : std::string(sqlite3_errmsg(db));
  const bool busy = !wrote && is_busy(db);
  // Some errors make the engine end the transaction itself, leaving nothing to roll back.
  if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
  if (wrote) return ok_status();
  if (busy) return Error{busy_text(file, engine)};
  if (auto text = unwritable_folder_text(folder); !text.empty()) return Error{text};
  return Error{std::string(kUnwritablePrefix) + file + ": " + engine};
}

}  // namespace morvanith::db
