// db_query and db_execute: one statement per call, parameter counts, the
// refusal of rows in db_execute, engine errors and the poisoned lock;
// db_execute_batch: many statements in one call inside a transaction.
#include "db/open.h"
#include "support.h"

#include <chrono>
#include <future>

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace morvanith::db::testing {
namespace {

class StatementsTest : public OpenDbTest {
 protected:
  void SetUp() override {
    OpenDbTest::SetUp();
    execute("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT NOT NULL)");
  }
  json count() { return query("SELECT count(*) FROM t")[0][0]; }
};

TEST(StatementsBeforeInit, BothCommandsAskForDbInit) {
  DbState state;
  EXPECT_EQ(db_query(state, "SELECT 1", json::array()).error, "db not initialized - call db_init first");
  EXPECT_EQ(db_execute(state, "SELECT 1", json::array()).error, "db not initialized - call db_init first");
}

TEST_F(StatementsTest, OneStatementPerCall) {
  EXPECT_EQ(query("SELECT 1; -- trailing comment\n  "), json::parse("[[1]]"));
  execute("INSERT INTO t (v) VALUES ('a'); /* done */");
  EXPECT_EQ(count(), 1);

  EXPECT_EQ(execute_error("INSERT INTO t (v) VALUES ('b'); INSERT INTO t (v) VALUES ('c')"),
            "Multiple statements provided");
  EXPECT_EQ(query_error("INSERT INTO t (v) VALUES ('b'); SELECT 1"), "Multiple statements provided");
  EXPECT_EQ(count(), 1);  // neither statement ran
}

TEST_F(StatementsTest, CompileErrorsPointIntoTheCompiledText) {
  EXPECT_EQ(query_error("SELEC 1"), "near \"SELEC\": syntax error in SELEC 1 at offset 0");
  EXPECT_EQ(query_error("SELECT nope FROM t"), "no such column: nope in SELECT nope FROM t at offset 7");
  // An error after the first statement names only the rest of the text.
  EXPECT_EQ(execute_error("INSERT INTO t (v) VALUES ('b'); garbage here"),
            "near \"garbage\": syntax error in  garbage here at offset 1");
  EXPECT_EQ(count(), 0);
}

TEST_F(StatementsTest, ParameterCountMustMatch) {
  EXPECT_EQ(execute_error("INSERT INTO t (id, v) VALUES (?, ?)", json::array({1, "a", 3, 4, 5})),
            "Wrong number of parameters passed to query. Got 5, needed 2");
  EXPECT_EQ(execute_error("INSERT INTO t (id, v) VALUES (?, ?)", json::array({1})),
            "Wrong number of parameters passed to query. Got 1, needed 2");
  EXPECT_EQ(query_error("SELECT ?1, ?1"), "Wrong number of parameters passed to query. Got 0, needed 1");
  EXPECT_EQ(count(), 0);
  // Numbered and named parameters take the positions the engine gives them.
  EXPECT_EQ(query("SELECT :b, :a, ?1", json::array({"first", "second"})),
            json::parse(R"([["first","second","first"]])"));
}

TEST_F(StatementsTest, ExecuteRefusesRowsWithoutMakingChanges) {
  const std::string refused = "Execute returned results - did you mean to call query?";
  execute("INSERT INTO t (id, v) VALUES (1, 'a')");
  EXPECT_EQ(execute_error("SELECT * FROM t"), refused);
  EXPECT_EQ(execute_error("INSERT INTO t (v) VALUES ('b') RETURNING id"), refused);
  EXPECT_EQ(execute_error("UPDATE t SET v = 'changed' RETURNING v"), refused);
  EXPECT_EQ(execute_error("DELETE FROM t RETURNING id"), refused);
  EXPECT_EQ(query("SELECT id, v FROM t"), json::parse(R"([[1,"a"]])"));
  // A read that happens to yield nothing is still accepted, as before.
  execute("SELECT * FROM t WHERE 0");
  // Query runs anything, writes included, and replies with the rows.
  EXPECT_EQ(query("INSERT INTO t (v) VALUES ('b') RETURNING id, v"), json::parse(R"([[2,"b"]])"));
  EXPECT_EQ(query("DELETE FROM t WHERE id = 2"), json::array());
}

TEST_F(StatementsTest, StepFailuresKeepTheConnectionUsable) {
  execute("INSERT INTO t (id, v) VALUES (1, 'a')");
  EXPECT_EQ(execute_error("INSERT INTO t (id, v) VALUES (1, 'b')"), "UNIQUE constraint failed: t.id");
  EXPECT_EQ(execute_error("INSERT INTO t (id, v) VALUES (2, NULL)"), "NOT NULL constraint failed: t.v");
  EXPECT_EQ(query("SELECT v FROM t"), json::parse(R"([["a"]])"));
}

TEST_F(StatementsTest, TransactionsAreLeftToThePage) {
  execute("BEGIN");
  execute("INSERT INTO t (v) VALUES ('x')");
  execute("ROLLBACK");
  EXPECT_EQ(count(), 0);
}

json batch(std::initializer_list<std::pair<const char*, json>> statements) {
  json out = json::array();
  for (const auto& [sql, params] : statements) out.push_back({{"sql", sql}, {"params", params}});
  return out;
}

TEST_F(StatementsTest, BatchRunsOnlyInsideATransaction) {
  const std::string refused = "db_execute_batch runs only inside an open transaction - send BEGIN first";
  EXPECT_EQ(db_execute_batch(state, batch({{"INSERT INTO t (v) VALUES ('a')", json::array()}})).error, refused);
  EXPECT_EQ(db_execute_batch(state, json::array()).error, refused);
  EXPECT_EQ(count(), 0);
}

// A batch that could end its transaction half-way would commit its first
// part and answer with an error for the rest: whatever begins, ends or marks
// a transaction is refused before any entry runs, in either kind of batch,
// and the transaction stays open for its owner to end.
TEST_F(StatementsTest, BatchRefusesTransactionControlBeforeRunningAnything) {
  const std::string refused =
      "db_execute_batch refuses statements that begin, end or mark a transaction (BEGIN, COMMIT, END, ROLLBACK, "
      "SAVEPOINT, RELEASE); nothing of the batch ran";
  const char* insert = "INSERT INTO t (v) VALUES (?)";
  for (const char* control : {"COMMIT", "END", "end transaction", " /* c */ COMMIT;", "ROLLBACK", "BEGIN",
                              "SAVEPOINT s", "RELEASE s", "ROLLBACK TO s"}) {
    execute("BEGIN");
    EXPECT_EQ(db_execute_batch(
                  state, batch({{insert, json::array({"a"})}, {control, json::array()}, {insert, json::array({"b"})}}))
                  .error,
              refused)
        << control;
    EXPECT_EQ(count(), 0) << control;
    EXPECT_EQ(execute_error("BEGIN"), "cannot start a transaction within a transaction") << control;
    execute("ROLLBACK");

    EXPECT_EQ(db_execute_transaction(state, batch({{insert, json::array({"a"})}, {control, json::array()}})).error,
              refused)
        << control;
    EXPECT_EQ(count(), 0) << control;
    execute("INSERT INTO t (v) VALUES ('autocommit')");  // the call left no transaction of its own open
    execute("DELETE FROM t");
  }
  // Outside a batch the page still runs its own transactions.
  execute("BEGIN");
  execute("SAVEPOINT s");
  execute("RELEASE s");
  execute("COMMIT");
}

TEST_F(StatementsTest, BatchRunsInOrderAndStopsAtTheFirstFailure) {
  const char* insert = "INSERT INTO t (id, v) VALUES (?, ?)";
  execute("BEGIN");
  // The same text again and again, an empty statement, a different text.
  auto r = db_execute_batch(state, batch({{insert, json::array({1, "a"})},
                                          {insert, json::array({2, "b"})},
                                          {" -- nothing ", json::array()},
                                          {"UPDATE t SET v = v || '!' WHERE id = ?", json::array({1})},
                                          {insert, json::array({3, "c"})}}));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(query("SELECT id, v FROM t ORDER BY id"), json::parse(R"([[1,"a!"],[2,"b"],[3,"c"]])"));

  // Each failure is the failing statement's own error, as db_execute gives
  // it; what came before it stays in the transaction, nothing after it runs.
  struct Case {
    json statements;
    std::string error;
  } cases[] = {
      {batch({{insert, json::array({4, "d"})}, {insert, json::array({5, nullptr})}, {insert, json::array({6, "f"})}}),
       "NOT NULL constraint failed: t.v"},
      {batch({{insert, json::array({7, "g"})}, {insert, json::array({8})}, {insert, json::array({9, "i"})}}),
       "Wrong number of parameters passed to query. Got 1, needed 2"},
      {batch({{insert, json::array({10, "j"})}, {"SELEC 1", json::array()}, {insert, json::array({11, "k"})}}),
       "near \"SELEC\": syntax error in SELEC 1 at offset 0"},
      {batch({{insert, json::array({12, "l"})}, {"DELETE FROM t RETURNING id", json::array()}}),
       "Execute returned results - did you mean to call query?"},
      {batch({{insert, json::array({13, "m"})}, {"SELECT 1; SELECT 2", json::array()}}),
       "Multiple statements provided"},
  };
  for (const auto& c : cases) EXPECT_EQ(db_execute_batch(state, c.statements).error, c.error);
  EXPECT_EQ(query("SELECT group_concat(id) FROM (SELECT id FROM t ORDER BY id)"),
            json::parse(R"([["1,2,3,4,7,10,12,13"]])"));
  execute("ROLLBACK");
  EXPECT_EQ(count(), 0);
}

TEST_F(StatementsTest, TransactionBatchLandsWholeOrNotAtAll) {
  const char* insert = "INSERT INTO t (id, v) VALUES (?, ?)";
  auto r = db_execute_transaction(state, batch({{insert, json::array({1, "a"})}, {insert, json::array({2, "b"})}}));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(query("SELECT group_concat(id) FROM t"), json::parse(R"([["1,2"]])"));

  // A failure in the middle takes back what came before it in the same call,
  // and the connection is out of the transaction again.
  EXPECT_EQ(db_execute_transaction(state, batch({{insert, json::array({3, "c"})},
                                                 {insert, json::array({4, nullptr})},
                                                 {insert, json::array({5, "e"})}}))
                .error,
            "NOT NULL constraint failed: t.v");
  EXPECT_EQ(query("SELECT group_concat(id) FROM t"), json::parse(R"([["1,2"]])"));
  execute("INSERT INTO t (id, v) VALUES (6, 'f')");
  EXPECT_EQ(count(), 3);

  // Inside someone else's transaction it would become part of that one.
  execute("BEGIN");
  EXPECT_EQ(db_execute_transaction(state, batch({{insert, json::array({7, "g"})}})).error,
            "db_execute_batch with `transaction` runs only outside an open transaction");
  execute("ROLLBACK");
  EXPECT_EQ(count(), 3);
}

TEST_F(StatementsTest, TransactionBatchOnAFullDiskLeavesTheFileAsItWas) {
  execute("INSERT INTO t (id, v) VALUES (1, 'a')");
  // A page count cap makes the engine report a full database.
  query("PRAGMA max_page_count = " + query("PRAGMA page_count")[0][0].dump());
  const std::string big(64 * 1024, 'x');
  auto r = db_execute_transaction(state, batch({{"UPDATE t SET v = 'changed' WHERE id = 1", json::array()},
                                                {"INSERT INTO t (id, v) VALUES (2, ?)", json::array({big})}}));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(query("SELECT v FROM t"), json::parse(R"([["a"]])"));
  // Room again: the next change lands.
  query("PRAGMA max_page_count = 1000000");
  r = db_execute_transaction(state, batch({{"INSERT INTO t (id, v) VALUES (2, ?)", json::array({big})}}));
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(count(), 2);
}

// Once the window is gone nobody reads an answer: the running read is
// interrupted, later reads do not run, and writes still land.
TEST_F(StatementsTest, AfterReadsAreAbandonedTheRunningReadEndsAndOnlyWritesRun) {
  const std::string endless =
      "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 4000000000) SELECT count(*) FROM c";
  auto running = std::async(std::launch::async, [&] { return db_query(state, endless, json::array()); });
  // Whether it has begun or not, it must end at once now.
  state.abandon_reads();
  ASSERT_EQ(running.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the read was not interrupted";
  auto read = running.get();
  EXPECT_FALSE(read.ok);
  EXPECT_TRUE(read.error == "interrupted" || read.error == "the window is gone: the read was not run") << read.error;

  EXPECT_EQ(db_query(state, "SELECT 1", json::array()).error, "the window is gone: the read was not run");
  execute("INSERT INTO t (v) VALUES ('landed')");
  // A write's own rows (RETURNING through db_query) are not a read to drop.
  auto returning = db_query(state, "INSERT INTO t (v) VALUES ('also landed') RETURNING v", json::array());
  EXPECT_TRUE(returning.ok) << returning.error;
  auto guard = state.lock();
  ASSERT_TRUE(guard);
  sqlite3_stmt* raw = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2((**guard)->connection.get(), "SELECT count(*) FROM t", -1, &raw, nullptr), SQLITE_OK);
  Statement stmt(raw);
  ASSERT_EQ(sqlite3_step(stmt.get()), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt.get(), 0), 2);
}

TEST_F(StatementsTest, LockPoisonedByAFailingHolderRefusesEveryCommand) {
  try {
    auto guard = state.lock();
    ASSERT_TRUE(guard);
    throw std::runtime_error("failure while holding the database");
  } catch (const std::runtime_error&) {
  }
  const std::string poisoned = "poisoned lock: another task failed inside";
  EXPECT_EQ(db_query(state, "SELECT 1", json::array()).error, poisoned);
  EXPECT_EQ(db_execute(state, "SELECT 1", json::array()).error, poisoned);
  EXPECT_EQ(db_execute_batch(state, json::array()).error, poisoned);
  EXPECT_EQ(db_execute_transaction(state, json::array()).error, poisoned);
  EXPECT_EQ(db_init(state, tmp / "data").error, poisoned);
  EXPECT_EQ(db_relocate(state, tmp / "other").error, poisoned);
  EXPECT_FALSE(std::filesystem::exists(tmp / "other"));
}

// Runs `body` in a child process whose address space is capped a little
// above what it uses now, so a large reply runs out of memory there.
template <typename Body>
[[noreturn]] void run_capped(Body& body) {
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
  const rlimit cap{now + (96u << 20), now + (96u << 20)};
  ::setrlimit(RLIMIT_AS, &cap);
  std::_Exit(body() ? 0 : 1);
}

template <typename Body>
void with_little_memory(Body&& body) {
  EXPECT_EXIT(run_capped(body), ::testing::ExitedWithCode(0), "");
}

TEST_F(StatementsTest, ReadThatRunsOutOfMemoryFailsAloneAndLeavesTheDatabaseUsable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  execute("INSERT INTO t (v) VALUES ('before')");
  with_little_memory([&] {
    // About 400 MB of reply text: far more than the cap allows.
    auto big = db_query(state,
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000000) "
                        "SELECT i, printf('%.90c', 'x') FROM n",
                        json::array());
    if (big.ok || big.error != "out of memory while reading the rows of this query") {
      std::fprintf(stderr, "large read: %s\n", big.ok ? "succeeded" : big.error.c_str());
      return false;
    }
    auto after = db_query(state, "SELECT v FROM t", json::array());
    auto write = db_execute(state, "INSERT INTO t (v) VALUES ('after')", json::array());
    auto init_again = db_init(state, tmp / "data");
    if (!after.ok || !write.ok || !init_again.ok) {
      std::fprintf(stderr, "later commands: %s / %s / %s\n", after.error.c_str(), write.error.c_str(),
                   init_again.error.c_str());
      return false;
    }
    return true;
  });
}

}  // namespace
}  // namespace morvanith::db::testing
