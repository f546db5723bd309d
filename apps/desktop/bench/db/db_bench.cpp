// Throughput of the database commands on an encrypted database of 10,000
// tasks and 50,000 ledger rows, and the cost of the encryption itself: the
// same rows read through the same command from a plain (unkeyed) database,
// once as SQLite opens it by default and once with the page cache the
// encrypted connection gets.
#include "db/commands.h"
#include "db/migrations.h"
#include "db/open.h"
#include "db/state.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace morvanith::db;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTasks = 10000;
constexpr int kLedger = 50000;
constexpr int kRepeats = 9;

const char* kInsertTask =
    "INSERT INTO tasks (id, title, notes, kind, sphere_id, difficulty, xp, priority, status, subtasks, "
    "current_count, check_ins, created_at, updated_at, dirty) VALUES (?, ?, ?, 'single', ?, 'medium', ?, 'normal', "
    "?, ?, 0, ?, ?, ?, 1)";
const char* kInsertLedger =
    "INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status, sphere_id, note, "
    "updated_at, dirty) VALUES (?, ?, 'task', ?, ?, ?, 'paid', ?, ?, ?, 1)";

json task_params(int i) {
  char id[40];
  std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
  return json::array({id, "Task number " + std::to_string(i) + " with a title of ordinary length",
                      i % 3 ? json(nullptr) : json("Some notes for this task, a sentence or two long."),
                      "sphere-" + std::to_string(i % 6), 10 + i % 90, i % 4 ? "open" : "done",
                      json::array({{{"id", "s1"}, {"title", "first step"}, {"done", false}}}), json::array(),
                      "2026-12-01T09:00:00.000Z", "2026-12-16T18:30:00.000Z"});
}

json ledger_params(int i) {
  char id[40];
  std::snprintf(id, sizeof id, "10000000-0000-4000-8000-%012d", i);
  return json::array({id, "2026-12-16T18:30:00.000Z", "task-" + std::to_string(i % kTasks), 10 + i % 90,
                      (10 + i % 90) / 5, "sphere-" + std::to_string(i % 6), i % 10 ? json(nullptr) : json("stage:abc"),
                      "2026-12-16T18:30:00.000Z"});
}

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

void must(const CommandResult& r, const char* what) {
  if (!r.ok) {
    std::fprintf(stderr, "%s failed: %s\n", what, r.error.c_str());
    std::exit(1);
  }
}

// Best of kRepeats reads of both tables through db_query as the shell runs
// it (rows written as JSON text); returns rows/s.
double read_rate(DbState& state, size_t& rows_seen) {
  double best = 1e30;
  for (int k = 0; k < kRepeats; ++k) {
    auto t = Clock::now();
    auto tasks = db_query_json(state, "SELECT * FROM tasks", json::array());
    auto ledger = db_query_json(state, "SELECT * FROM ledger", json::array());
    double s = seconds_since(t);
    must(tasks, "read tasks");
    must(ledger, "read ledger");
    best = std::min(best, s);
    if (k == 0) rows_seen = json::parse(tasks.value_json).size() + json::parse(ledger.value_json).size();
  }
  return static_cast<double>(rows_seen) / best;
}

// The same rows stepped with no conversion: the engine (and codec) alone.
double raw_step_rate(sqlite3* db) {
  double best = 1e30;
  size_t rows = 0;
  for (int k = 0; k < kRepeats; ++k) {
    rows = 0;
    auto t = Clock::now();
    for (const char* sql : {"SELECT * FROM tasks", "SELECT * FROM ledger"}) {
      sqlite3_stmt* raw = nullptr;
      sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
      Statement stmt(raw);
      int cols = sqlite3_column_count(raw);
      while (sqlite3_step(raw) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) (void)sqlite3_column_text(raw, c);
        ++rows;
      }
    }
    best = std::min(best, seconds_since(t));
  }
  return static_cast<double>(rows) / best;
}

void fill(DbState& state, double* insert_rate) {
  auto t = Clock::now();
  must(db_execute(state, "BEGIN", json::array()), "begin");
  for (int i = 0; i < kTasks; ++i) must(db_execute(state, kInsertTask, task_params(i)), "insert task");
  for (int i = 0; i < kLedger; ++i) must(db_execute(state, kInsertLedger, ledger_params(i)), "insert ledger");
  must(db_execute(state, "COMMIT", json::array()), "commit");
  if (insert_rate) *insert_rate = (kTasks + kLedger) / seconds_since(t);
}

}  // namespace

int main() {
  std::string base = (std::filesystem::temp_directory_path() / "morvanith-db-bench-XXXXXX").string();
  if (!::mkdtemp(base.data())) return 1;
  ::setenv("XDG_DATA_HOME", (base + "/xdg").c_str(), 1);
  // No keyring for a throwaway key: keep the user's keyring out of it.
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::unsetenv("DISPLAY");

  DbState encrypted;
  // A chosen folder must exist: db_init refuses to create one that is gone.
  std::filesystem::create_directories(base + "/encrypted");
  must(db_init(encrypted, base + "/encrypted"), "db_init");
  double insert_rate = 0;
  fill(encrypted, &insert_rate);

  // Autocommit: every statement is its own transaction with its own sync.
  constexpr int kAutocommit = 500;
  auto t = Clock::now();
  for (int i = 0; i < kAutocommit; ++i)
    must(db_execute(encrypted, "UPDATE tasks SET status = 'done', updated_at = ? WHERE id = ?",
                    json::array({"2026-12-17T00:00:00.000Z", task_params(i)[0]})),
         "update");
  double autocommit_rate = kAutocommit / seconds_since(t);

  // The plain databases: same schema, same rows, same command, no key; one
  // with SQLite's default page cache, one with the cache the encrypted
  // connection is given.
  auto open_plain = [&](DbState& plain, const std::string& folder, const char* setup, bool create) {
    std::filesystem::create_directories(folder);
    sqlite3* raw = nullptr;
    sqlite3_open_v2((folder + "/morvanith.db").c_str(), &raw,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (auto r = exec_batch(raw, setup); !r) {
      std::fprintf(stderr, "plain set-up: %s\n", r.error().c_str());
      std::exit(1);
    }
    for (const auto& m : migrations()) {
      if (!create) break;
      if (auto r = exec_batch(raw, m.sql); !r) {
        std::fprintf(stderr, "plain schema: %s\n", r.error().c_str());
        std::exit(1);
      }
    }
    (**plain.lock()).emplace(OpenDatabase{FolderLock{}, std::move(db), folder});
  };
  long long cache_pages = 0;
  {
    auto guard = encrypted.lock();
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2((**guard)->connection.get(), "PRAGMA cache_size", -1, &raw, nullptr);
    Statement stmt(raw);
    if (sqlite3_step(raw) == SQLITE_ROW) cache_pages = sqlite3_column_int64(raw, 0);
  }
  const std::string same_cache = "PRAGMA cache_size = " + std::to_string(cache_pages);
  DbState plain, plain_cached;
  open_plain(plain, base + "/plain", "", true);
  open_plain(plain_cached, base + "/plain-cached", same_cache.c_str(), true);
  fill(plain, nullptr);
  fill(plain_cached, nullptr);

  // Reads that start with an empty page cache, as the first read after a
  // start of the program does: each connection opened anew before its read,
  // the two kinds in turns so the process's own warm-up favours neither.
  double enc_cold = 1e30, plain_cold = 1e30;
  size_t rows = 0;
  for (int k = 0; k < kRepeats; ++k) {
    (**encrypted.lock()).reset();
    must(db_init(encrypted, base + "/encrypted"), "db_init again");
    auto t0 = Clock::now();
    must(db_query_json(encrypted, "SELECT * FROM tasks", json::array()), "cold read");
    must(db_query_json(encrypted, "SELECT * FROM ledger", json::array()), "cold read");
    enc_cold = std::min(enc_cold, seconds_since(t0));
    DbState fresh;
    open_plain(fresh, base + "/plain-cached", same_cache.c_str(), false);
    auto t1 = Clock::now();
    must(db_query_json(fresh, "SELECT * FROM tasks", json::array()), "cold read");
    must(db_query_json(fresh, "SELECT * FROM ledger", json::array()), "cold read");
    plain_cold = std::min(plain_cold, seconds_since(t1));
    (**fresh.lock()).reset();
  }

  double enc_read = read_rate(encrypted, rows);
  double plain_read = read_rate(plain, rows);
  double cached_read = read_rate(plain_cached, rows);
  double enc_raw = 0, plain_raw = 0;
  {
    auto enc_guard = encrypted.lock();
    auto plain_guard = plain.lock();
    enc_raw = raw_step_rate((**enc_guard)->connection.get());
    plain_raw = raw_step_rate((**plain_guard)->connection.get());
  }
  auto size = std::filesystem::file_size(base + "/encrypted/morvanith.db");
  double load = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = 0;
    std::fclose(f);
  }

  std::printf("database: %d tasks + %d ledger rows, encrypted file %.1f MiB, page cache %s   load %.2f\n", kTasks,
              kLedger, static_cast<double>(size) / (1 << 20),
              cache_pages < 0 ? (std::to_string(-cache_pages / 1024) + " MiB").c_str()
                              : (std::to_string(cache_pages) + " pages").c_str(),
              load);
  std::printf("db_execute, one transaction:   %10.0f statements/s\n", insert_rate);
  std::printf("db_execute, autocommit:        %10.0f statements/s\n", autocommit_rate);
  std::printf(
      "db_query, encrypted:           %10.0f rows/s (%zu rows per read, best of %d; rows as the JSON text the shell "
      "sends)\n",
      enc_read, rows, kRepeats);
  std::printf("db_query, plain SQLite:        %10.0f rows/s (default page cache)\n", plain_read);
  std::printf("db_query, plain, same cache:   %10.0f rows/s\n", cached_read);
  std::printf("db_query overhead of SQLCipher: %9.2fx   (budget 1.15x; against plain with the same cache %.2fx)\n",
              plain_read / enc_read, cached_read / enc_read);
  std::printf("read with an empty page cache: %10.0f / %.0f rows/s encrypted / plain (overhead %.2fx)\n",
              static_cast<double>(rows) / enc_cold, static_cast<double>(rows) / plain_cold, enc_cold / plain_cold);
  std::printf("raw step, encrypted / plain:   %10.0f / %.0f rows/s (overhead %.2fx)\n", enc_raw, plain_raw,
              plain_raw / enc_raw);

  (**encrypted.lock()).reset();
  (**plain_cached.lock()).reset();

  (**plain.lock()).reset();
  std::filesystem::remove_all(base);
  return 0;
}
