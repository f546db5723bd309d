// An owned SQLCipher connection: closed exactly once, when dropped.
#pragma once

#include <sqlcipher/sqlite3.h>

#include <memory>

namespace morvanith::db {

struct ConnectionCloser {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

}  // namespace morvanith::db
