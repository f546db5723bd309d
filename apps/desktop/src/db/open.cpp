#include "db/open.h"

#include "common/invariant.h"
#include "db/fs_util.h"
#include "db/migrations.h"
#include "db/paths.h"
#include "db/writable.h"

#include <openssl/crypto.h>

#include <strings.h>

namespace morvanith::db {
namespace {

std::string errmsg(sqlite3* db) {
  return sqlite3_errmsg(db);
}

Result<long long> query_int(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
    return Error{errmsg(db)};
  Statement stmt(raw);
  if (!stmt) return Error{"not an SQL statement"};
  int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return Error{rc == SQLITE_DONE ? std::string("query returned no rows") : errmsg(db)};
  return static_cast<long long>(sqlite3_column_int64(stmt.get(), 0));
}

Status apply_migration(sqlite3* db, const Migration& m) {
  std::string name = m.name;
  // The write lock comes first and the record is read under it: another
  // process opening the same new file may be applying this very migration,
  // and a check made before the lock would let both run it (the second then
  // fails on a table that already exists).
  if (auto begun = exec_batch(db, "BEGIN IMMEDIATE"); !begun) return begun;
  auto fail = [&](std::string text) -> Status {
    exec_batch(db, "ROLLBACK");
    return Error{std::move(text)};
  };
  auto count = query_int(db, "SELECT count(*) FROM __morvanith_migrations WHERE name = '" + name + "'");
  if (!count) return fail(count.error());
  if (count.value() > 0) {
    exec_batch(db, "ROLLBACK");
    return ok_status();
  }
  if (auto ran = exec_batch(db, m.sql); !ran) return fail(ran.error());

  std::string insert = "INSERT INTO __morvanith_migrations (name, applied_at) VALUES ('" + name + "', ?1)";
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, insert.c_str(), -1, &raw, nullptr) != SQLITE_OK) return fail(errmsg(db));
  Statement stmt(raw);
  std::string stamp = unix_millis_text();
  sqlite3_bind_text(stmt.get(), 1, stamp.c_str(), static_cast<int>(stamp.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(stmt.get()) != SQLITE_DONE) return fail(errmsg(db));
  stmt.reset();
  if (auto committed = exec_batch(db, "COMMIT"); !committed) return fail(committed.error());
  return ok_status();
}

// Pragmas that would change how the file is encrypted: re-keying it with a
// key stored nowhere leaves a database nobody can open at the next start.
bool is_cipher_pragma(const char* name) {
  if (!name) return false;
  for (const char* refused : {"key", "rekey", "hexkey", "hexrekey", "textkey", "textrekey"}) {
    if (::strcasecmp(name, refused) == 0) return true;
  }
  return ::strncasecmp(name, "cipher", 6) == 0;
}

// The migrations built into this program, checked once per process.
const Status& builtin_migrations_checked() {
  static const Status checked = check_migrations(migrations(), released_migrations());
  return checked;
}

int applied_count(sqlite3* db) {
  auto n = query_int(db, "SELECT count(*) FROM __morvanith_migrations");
  return n ? static_cast<int>(n.value()) : -1;
}

// The scope of this thread that refuses transaction control, if any. The
// engine calls the authorizer on the thread that compiles (or recompiles,
// inside a step), so a thread's own scope is the one that applies.
thread_local TransactionControlRefused* transaction_control_scope = nullptr;

}  // namespace

int authorize_statement(void*, int action, const char* first, const char*, const char*, const char*) {
  if (action == SQLITE_ATTACH || action == SQLITE_DETACH) return SQLITE_DENY;
  if (action == SQLITE_PRAGMA && is_cipher_pragma(first)) return SQLITE_DENY;
  if ((action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT) && transaction_control_scope) {
    transaction_control_scope->refused_ = true;
    return SQLITE_DENY;
  }
  return SQLITE_OK;
}

TransactionControlRefused::TransactionControlRefused() : outer_(transaction_control_scope) {
  transaction_control_scope = this;
}

TransactionControlRefused::~TransactionControlRefused() {
  transaction_control_scope = outer_;
}

void refuse_cipher_changes(sqlite3* db) {
  sqlite3_set_authorizer(db, authorize_statement, nullptr);
}

Status exec_batch(sqlite3* db, const std::string& sql) {
  const char* rest = sql.c_str();
  const char* end = rest + sql.size();
  while (rest < end) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, rest, static_cast<int>(end - rest), &raw, &tail) != SQLITE_OK) return Error{errmsg(db)};
    Statement stmt(raw);
    rest = tail;
    if (!stmt) continue;  // white space or comments only
    int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Error{errmsg(db)};
  }
  return ok_status();
}

Result<std::string> cipher_version(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &raw, nullptr) != SQLITE_OK || !raw) {
    sqlite3_finalize(raw);
    return Error{kNoCodec};
  }
  Statement stmt(raw);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return Error{kNoCodec};
  const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
  if (!text || !*text) return Error{kNoCodec};
  return std::string(reinterpret_cast<const char*>(text));
}

Result<Connection> open_and_migrate(const std::string& folder, const std::string& key) {
  if (const Status& checked = builtin_migrations_checked(); !checked) return Error{checked.error()};
  return open_and_migrate(folder, key, migrations());
}

Result<Connection> open_and_migrate(const std::string& folder, const std::string& key,
                                    const std::vector<Migration>& list) {
  // Before anything reaches the disk: a changed released migration would
  // give this file a schema that no other build of the program has.
  if (auto checked = check_migrations(list, released_migrations()); !checked) return Error{checked.error()};
  if (auto made = create_dir_all(folder); !made) return Error{made.error()};

  std::string file = join_path(folder, kDatabaseFileName);
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  Connection db(raw);
  if (rc != SQLITE_OK) {
    std::string text = raw ? errmsg(raw) : sqlite3_errstr(rc);
    if (auto unwritable = unwritable_folder_text(folder); !unwritable.empty()) text = unwritable;
    return Error{text};
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), 5000);
  sqlite3_limit(db.get(), SQLITE_LIMIT_ATTACHED, 0);

  // The file is created lazily by the first write, so this check runs
  // before anything can reach the disk unencrypted.
  if (auto v = cipher_version(db.get()); !v) return Error{v.error()};

  std::string pragma;
  pragma.reserve(80);
  pragma += "PRAGMA key = \"x'";
  pragma += key;
  pragma += "'\";";
  Status keyed = exec_batch(db.get(), pragma);
  // Overwrite our copy of the key before the buffer goes back to the heap.
  OPENSSL_cleanse(pragma.data(), pragma.size());
  if (!keyed) return Error{keyed.error()};

  auto probe = query_int(db.get(), "SELECT count(*) FROM sqlite_master");
  if (!probe && is_busy(db.get())) return Error{busy_text(file, probe.error())};
  if (!probe) return Error{std::string(kWrongKeyPrefix) + probe.error()};
  if (auto writable = check_writable(db.get(), folder, file); !writable) return Error{writable.error()};

  // Each page read from the file is authenticated and decrypted anew, so a
  // page cache that holds a large planner whole (SQLite's default is 2 MiB)
  // pays for that once per page rather than on every full read. The cache
  // fills only as far as the file is read.
  if (auto cached = exec_batch(db.get(), "PRAGMA cache_size = -16384"); !cached) return Error{cached.error()};

  if (auto made = exec_batch(db.get(), kMigrationTable); !made) return Error{made.error()};
  for (const auto& m : list) {
    if (auto applied = apply_migration(db.get(), m); !applied) return Error{applied.error()};
  }
  // Invariant 1: every migration is recorded before the connection leaves.
  MORVANITH_INVARIANT(applied_count(db.get()) >= static_cast<int>(list.size()),
                      "a connection is returned only after every migration is recorded");
  refuse_cipher_changes(db.get());
  return db;
}

}  // namespace morvanith::db
