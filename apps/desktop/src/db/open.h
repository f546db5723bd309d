// Opening, keying and migrating a database.
//
// Invariants:
//  1. A connection is returned only after the key has been proved by a read
//     and every migration is recorded; on any error no connection is left
//     open.
//  2. Nothing on disk is deleted, moved or rewritten when an open fails; a
//     failing migration's transaction is rolled back, earlier ones stay.
//  3. The engine must carry the encryption codec: an engine that cannot
//     answer "PRAGMA cipher_version" would silently write a plain file, so
//     the open stops before the key is even sent.
//  4. A released migration whose text changed refuses every open before
//     the folder or the file is touched.
//  5. A returned connection refuses statements that would change its key
//     or cipher settings, or attach or detach another file.
#pragma once

#include "db/connection.h"
#include "db/migrations.h"
#include "db/result.h"

#include <string>
#include <vector>

namespace morvanith::db {

inline constexpr const char* kWrongKeyPrefix = "failed to open encrypted database (wrong key or corrupt file): ";
inline constexpr const char* kNoCodec =
    "database engine has no encryption codec (PRAGMA cipher_version gave no answer); refusing to open";
inline constexpr const char* kMigrationTable =
    "CREATE TABLE IF NOT EXISTS __morvanith_migrations (name TEXT PRIMARY KEY, applied_at TEXT NOT NULL);";

Result<Connection> open_and_migrate(const std::string& folder, const std::string& key);
// The same with a list of migrations of one's own (an older schema, in tests).
Result<Connection> open_and_migrate(const std::string& folder, const std::string& key,
                                    const std::vector<Migration>& list);

// Installs the refusal of invariant 5 on a connection.
void refuse_cipher_changes(sqlite3* db);

// While one lives, statements compiled on this thread are also refused when
// they begin, end or mark a transaction (BEGIN, COMMIT, END, ROLLBACK,
// SAVEPOINT, RELEASE): a batch of statements that runs inside a transaction
// must not end it half-way. refused() tells whether that was why a compile
// failed.
class TransactionControlRefused {
 public:
  TransactionControlRefused();
  ~TransactionControlRefused();
  TransactionControlRefused(const TransactionControlRefused&) = delete;
  TransactionControlRefused& operator=(const TransactionControlRefused&) = delete;
  bool refused() const { return refused_; }

 private:
  friend int authorize_statement(void*, int, const char*, const char*, const char*, const char*);
  TransactionControlRefused* outer_;
  bool refused_ = false;
};

// Runs every statement of `sql` in order, each stepped once, rows ignored.
Status exec_batch(sqlite3* db, const std::string& sql);

// The codec's version text, or an error when the engine has no codec.
Result<std::string> cipher_version(sqlite3* db);

}  // namespace morvanith::db
