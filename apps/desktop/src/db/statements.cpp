// db_query and db_execute: exactly one statement per call, on the
// connection stored in DbState. db_execute_batch: many such statements in one
// call, inside a transaction the page has opened.
#include "db/commands.h"
#include "db/guarded.h"
#include "db/open.h"
#include "db/state.h"
#include "db/values.h"

#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace morvanith::db {

inline constexpr const char* kNotInitialized = "db not initialized - call db_init first";
inline constexpr const char* kMultipleStatements = "Multiple statements provided";
inline constexpr const char* kExecuteReturnedRows = "Execute returned results - did you mean to call query?";
inline constexpr const char* kBatchOutsideTransaction =
    "db_execute_batch runs only inside an open transaction - send BEGIN first";
inline constexpr const char* kTransactionAlreadyOpen =
    "db_execute_batch with `transaction` runs only outside an open transaction";
inline constexpr const char* kTransactionControlInBatch =
    "db_execute_batch refuses statements that begin, end or mark a transaction (BEGIN, COMMIT, END, ROLLBACK, "
    "SAVEPOINT, RELEASE); nothing of the batch ran";
inline constexpr const char* kReadAbandoned = "the window is gone: the read was not run";
inline constexpr const char* kRefusedStatement =
    "statement refused: changing the database key or its cipher settings, or attaching or detaching a database, "
    "is not allowed";

namespace {

// The engine's compile error; when it points at a position, the text that
// was compiled and the offset are added so the page can see where.
std::string compile_error(sqlite3* db, const char* text, size_t len) {
  if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_AUTH) return kRefusedStatement;
  std::string msg = sqlite3_errmsg(db);
  int offset = sqlite3_error_offset(db);
  if (offset < 0) return msg;
  return msg + " in " + std::string(text, len) + " at offset " + std::to_string(offset);
}

// Compiles `sql` as one statement; nothing is bound or run yet. An empty
// Statement stands for text holding only white space or comments.
Result<Statement> compile_one(sqlite3* db, const std::string& sql) {
  const char* begin = sql.c_str();
  const char* end = begin + sql.size();
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, begin, static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK)
    return Error{compile_error(db, begin, sql.size())};
  Statement stmt(raw);
  if (stmt && tail && tail < end) {
    sqlite3_stmt* rest_raw = nullptr;
    size_t rest_len = static_cast<size_t>(end - tail);
    if (sqlite3_prepare_v2(db, tail, static_cast<int>(rest_len), &rest_raw, nullptr) != SQLITE_OK)
      return Error{compile_error(db, tail, rest_len)};
    Statement rest(rest_raw);
    if (rest) return Error{kMultipleStatements};
  }
  return stmt;
}

std::string wrong_count(size_t got, int needed) {
  return "Wrong number of parameters passed to query. Got " + std::to_string(got) + ", needed " +
         std::to_string(needed);
}

// Binds `params` to a compiled statement (an empty one takes none).
Status bind_all(sqlite3_stmt* stmt, const nlohmann::json& params) {
  if (!stmt) {
    if (!params.empty()) return Error{wrong_count(params.size(), 0)};
    return ok_status();
  }
  int needed = sqlite3_bind_parameter_count(stmt);
  if (static_cast<size_t>(needed) != params.size()) return Error{wrong_count(params.size(), needed)};
  int index = 1;
  for (const auto& p : params) {
    if (auto bound = bind_json(stmt, index++, p); !bound) return bound;
  }
  return ok_status();
}

// Compiles `sql` as one statement and binds `params`; nothing runs yet.
Result<Statement> prepare_one(sqlite3* db, const std::string& sql, const nlohmann::json& params) {
  auto compiled = compile_one(db, sql);
  if (!compiled) return compiled;
  Statement stmt = compiled.take();
  if (auto bound = bind_all(stmt.get(), params); !bound) return Error{bound.error()};
  return stmt;
}

sqlite3* open_connection(std::optional<OpenDatabase>& slot) {
  return slot ? slot->connection.get() : nullptr;
}

// Runs `body(db, stmt)` on the stored connection with `sql` compiled and
// bound (`stmt` is empty when the text holds no statement). The lock is held
// until `body` returns, so no other command's steps interleave with it.
template <typename Body>
CommandResult with_statement(DbState& state, const std::string& sql, const nlohmann::json& params, Body&& body) {
  auto guard = state.lock();
  if (!guard) return CommandResult::failure(guard.error());
  sqlite3* db = open_connection(**guard);
  if (!db) return CommandResult::failure(kNotInitialized);

  auto prepared = prepare_one(db, sql, params);
  if (!prepared) return CommandResult::failure(prepared.error());
  return body(db, prepared.take());
}

CommandResult read_rows(sqlite3* db, sqlite3_stmt* stmt) {
  std::string rows = "[";
  int columns = sqlite3_column_count(stmt);
  for (;;) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return CommandResult::failure(sqlite3_errmsg(db));
    if (rows.size() > 1) rows.push_back(',');
    rows.push_back('[');
    for (int c = 0; c < columns; ++c) {
      if (c > 0) rows.push_back(',');
      if (auto cell = append_cell_json(rows, stmt, c); !cell) return CommandResult::failure(cell.error());
    }
    rows.push_back(']');
  }
  rows.push_back(']');
  return CommandResult::success_json(std::move(rows));
}

CommandResult query_body(DbState& state, const std::string& sql, const nlohmann::json& params) {
  return with_statement(state, sql, params, [&state](sqlite3* db, Statement stmt) {
    if (!stmt) return CommandResult::success_json("[]");
    if (!sqlite3_stmt_readonly(stmt.get())) return read_rows(db, stmt.get());
    // Only what selects rows is a read nobody may be waiting for;
    // transaction control also counts as read-only and must still run.
    const bool selects = sqlite3_column_count(stmt.get()) > 0;
    if (selects && state.reads_abandoned()) return CommandResult::failure(kReadAbandoned);
    std::optional<DbState::ReadScope> reading;
    if (selects) reading.emplace(state, db);
    // A read changes nothing, so a read that runs out of memory (a reply
    // larger than the process can hold) leaves the connection as it was:
    // its failure is this call's alone, and must not poison the lock for
    // every later command. A failure inside a write still unwinds through
    // the guard and poisons it.
    try {
      return read_rows(db, stmt.get());
    } catch (const std::bad_alloc&) {
      stmt.reset();
      return CommandResult::failure("out of memory while reading the rows of this query");
    }
  });
}

// Runs a bound statement that must yield no rows, to its end.
CommandResult run_to_end(sqlite3* db, sqlite3_stmt* stmt) {
  // A writing statement that yields rows (INSERT/UPDATE/DELETE ... RETURNING)
  // would make its change on the first step and only then be reported as a
  // failure; refuse it before it runs so a rejected call changes nothing.
  if (sqlite3_column_count(stmt) > 0 && !sqlite3_stmt_readonly(stmt))
    return CommandResult::failure(kExecuteReturnedRows);

  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return CommandResult::failure(kExecuteReturnedRows);
  if (rc != SQLITE_DONE) return CommandResult::failure(sqlite3_errmsg(db));
  sqlite3_reset(stmt);
  return CommandResult::success();
}

CommandResult execute_body(DbState& state, const std::string& sql, const nlohmann::json& params) {
  return with_statement(state, sql, params, [](sqlite3* db, Statement stmt) {
    if (!stmt) return CommandResult::success();
    return run_to_end(db, stmt.get());
  });
}

// Runs `statements` one after another on `db`; the first failure ends the
// run with that statement's own error text, and nothing after it runs.
// Every text is compiled before the first one runs, so that a statement
// that would begin, end or mark a transaction (a COMMIT among the entries)
// is refused while nothing has run: the batch can never commit its first
// part and then fail on the rest. Any other compile error is reported when
// its entry's turn comes: an earlier entry may create what a later one
// needs.
CommandResult run_statements(sqlite3* db, const nlohmann::json& statements) {
  // Many rows of one table come as the same text over and over: each text
  // is compiled once per call and its statement reused.
  std::unordered_map<std::string_view, Statement> compiled;
  TransactionControlRefused no_transaction_control;
  for (const auto& entry : statements) {
    const auto& sql = entry.at("sql").get_ref<const std::string&>();
    if (compiled.count(sql)) continue;
    auto made = compile_one(db, sql);
    if (no_transaction_control.refused()) return CommandResult::failure(kTransactionControlInBatch);
    if (made) compiled.emplace(std::string_view(sql), made.take());
  }
  for (const auto& entry : statements) {
    if (sqlite3_get_autocommit(db)) return CommandResult::failure(kBatchOutsideTransaction);
    const auto& sql = entry.at("sql").get_ref<const std::string&>();
    auto it = compiled.find(sql);
    if (it == compiled.end()) {
      auto made = compile_one(db, sql);
      if (!made) return CommandResult::failure(made.error());
      it = compiled.emplace(std::string_view(sql), made.take()).first;
    }
    sqlite3_stmt* stmt = it->second.get();
    if (stmt) sqlite3_clear_bindings(stmt);
    if (auto bound = bind_all(stmt, entry.at("params")); !bound) return CommandResult::failure(bound.error());
    if (!stmt) continue;
    CommandResult ran = run_to_end(db, stmt);
    // Ready for its next use, also after a failure.
    sqlite3_reset(stmt);
    if (!ran.ok) return ran;
  }
  return CommandResult::success();
}

// Only inside a transaction: the caller rolls it back on failure, so a
// failed batch never leaves half its statements committed, and a batch sent
// after a failure that ended the transaction (a full disk) runs nothing at all.
CommandResult execute_batch_body(DbState& state, const nlohmann::json& statements) {
  auto guard = state.lock();
  if (!guard) return CommandResult::failure(guard.error());
  sqlite3* db = open_connection(**guard);
  if (!db) return CommandResult::failure(kNotInitialized);
  if (sqlite3_get_autocommit(db)) return CommandResult::failure(kBatchOutsideTransaction);
  return run_statements(db, statements);
}

bool plain_exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One change of the page, whole or not at all. The transaction opens and
// ends inside this one call under the lock, so no other command can land
// inside it, and the page never has to follow up with a COMMIT that a
// failure in between would turn into half a change on disk.
CommandResult execute_transaction_body(DbState& state, const nlohmann::json& statements) {
  auto guard = state.lock();
  if (!guard) return CommandResult::failure(guard.error());
  sqlite3* db = open_connection(**guard);
  if (!db) return CommandResult::failure(kNotInitialized);
  // Someone else's transaction is open (a bulk rewrite between its
  // commands): these statements would become part of it.
  if (!sqlite3_get_autocommit(db)) return CommandResult::failure(kTransactionAlreadyOpen);
  if (!plain_exec(db, "BEGIN IMMEDIATE")) return CommandResult::failure(sqlite3_errmsg(db));
  CommandResult ran = run_statements(db, statements);
  if (ran.ok && !plain_exec(db, "COMMIT")) ran = CommandResult::failure(sqlite3_errmsg(db));
  // The engine may have ended the transaction itself (a full disk, for one).
  if (!ran.ok && !sqlite3_get_autocommit(db)) plain_exec(db, "ROLLBACK");
  return ran;
}

CommandResult end_abandoned_body(DbState& state) {
  auto guard = state.lock();
  if (!guard) return CommandResult::failure(guard.error());
  sqlite3* db = open_connection(**guard);
  if (!db || sqlite3_get_autocommit(db)) return CommandResult::success(false);
  if (!plain_exec(db, "ROLLBACK")) return CommandResult::failure(sqlite3_errmsg(db));
  return CommandResult::success(true);
}

}  // namespace

CommandResult end_abandoned_transaction(DbState& state) {
  return guarded([&] { return end_abandoned_body(state); });
}

CommandResult db_query_json(DbState& state, const std::string& sql, const nlohmann::json& params) {
  return guarded([&] { return query_body(state, sql, params); });
}

// Callers that want the rows as a tree get the same text, parsed: one way of
// reading rows keeps both forms equal.
CommandResult db_query(DbState& state, const std::string& sql, const nlohmann::json& params) {
  return guarded([&] {
    CommandResult r = query_body(state, sql, params);
    if (!r.ok) return r;
    return CommandResult::success(nlohmann::json::parse(r.value_json));
  });
}

CommandResult db_execute(DbState& state, const std::string& sql, const nlohmann::json& params) {
  return guarded([&] { return execute_body(state, sql, params); });
}

CommandResult db_execute_batch(DbState& state, const nlohmann::json& statements) {
  return guarded([&] { return execute_batch_body(state, statements); });
}

CommandResult db_execute_transaction(DbState& state, const nlohmann::json& statements) {
  return guarded([&] { return execute_transaction_body(state, statements); });
}

}  // namespace morvanith::db
