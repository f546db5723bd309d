// Opening, keying and migrating: fresh, partly migrated and repeated opens,
// wrong keys and plain files, the migration transaction, and the limits.
#include "db/key_file.h"
#include "db/migrations.h"
#include "db/open.h"
#include "support.h"

#include <sys/wait.h>
#include <unistd.h>

namespace morvanith::db::testing {
namespace {

// Both are 64 hexadecimal digits, the length of a raw 256-bit key as SQLCipher takes it in x'...'
// form. They differ so that a file made with one can be tried with the other.
const std::string kKeyA(64, 'a');
const std::string kKeyB(64, 'b');

// Sorting by rowid gives the order in which the records were inserted, so comparing with
// all_names() checks the order as well as the content.
std::vector<std::string> applied(sqlite3* db) {
  std::vector<std::string> names;
  for (auto& r : rows_of(db, "SELECT name FROM __morvanith_migrations ORDER BY rowid")) names.push_back(r[0]);
  return names;
}

std::vector<std::string> all_names() {
  std::vector<std::string> names;
  for (const auto& m : migrations()) names.push_back(m.name);
  return names;
}

class OpenTest : public DbTest {};

TEST_F(OpenTest, FreshFolderGetsAllTwelveMigrationsRecorded) {
  auto opened = open_and_migrate(tmp / "new/nested", kKeyA);
  ASSERT_TRUE(opened) << opened.error();
  // Spelling the names out pins the built-in list itself; the other tests compare with all_names()
  // and would follow a change without noticing.
  EXPECT_EQ(all_names(), (std::vector<std::string>{"0001_initial", "0002_descriptions", "0003_sync_state", "0004_agent",
                                                   "0005_subtasks", "0006_google_calendar", "0007_block_google_columns",
                                                   "0008_calendars", "0009_pause_ranges", "0010_block_series",
                                                   "0011_block_google_import", "0012_google_links"}));
  EXPECT_EQ(applied(opened.value().get()), all_names());
  for (auto& r : rows_of(opened.value().get(), "SELECT applied_at FROM __morvanith_migrations")) {
    std::string stamp = r[0];
    // Thirteen digits is the length of a present-day Unix time in milliseconds; one in seconds
    // would have ten.
    EXPECT_EQ(stamp.size(), 13u) << stamp;
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
  }
  std::string head = read_file(tmp / "new/nested/morvanith.db").substr(0, 16);
  // A plain SQLite file starts with these 16 bytes, the last of them a zero. The explicit length
  // keeps that zero; without it the string would have 15 characters and differ from any 16-byte
  // head, so the check would pass even on an unencrypted file.
  EXPECT_NE(head, std::string("SQLite format 3\0", 16));
}

TEST_F(OpenTest, ReopeningAppliesNothing) {
  { ASSERT_TRUE(open_and_migrate(tmp / "d", kKeyA)); }
  auto again = open_and_migrate(tmp / "d", kKeyA);
  ASSERT_TRUE(again) << again.error();
  // rows_of gives numbers as text, hence "12" in quotes, while query() in the tests below gives
  // real numbers.
  EXPECT_EQ(rows_of(again.value().get(), "SELECT count(*) FROM __morvanith_migrations"), json::parse(R"([["12"]])"));
}

TEST_F(OpenTest, PartlyMigratedDatabaseGetsOnlyTheMissingOnesInOrder) {
  {
    auto db = open_and_migrate(tmp / "d", kKeyA);
    ASSERT_TRUE(db);
    // Roll the file back to the state after 0008 by hand: drop what 0009-0012
    // created and forget their records.
    ASSERT_TRUE(exec_batch(db.value().get(),
                           "ALTER TABLE settings DROP COLUMN pause_ranges;"
                           "ALTER TABLE blocks DROP COLUMN time_zone; ALTER TABLE blocks DROP COLUMN all_day;"
                           "ALTER TABLE blocks DROP COLUMN series_id; ALTER TABLE blocks DROP COLUMN original_start;"
                           "ALTER TABLE blocks DROP COLUMN imported_from_google; DROP TABLE google_links;"
                           "UPDATE __morvanith_migrations SET applied_at = 'old';"
                           "DELETE FROM __morvanith_migrations WHERE name >= '0009';"));
  }
  auto db = open_and_migrate(tmp / "d", kKeyA);
  ASSERT_TRUE(db) << db.error();
  // The comparison yields 1 for records marked 'old' by hand and 0 for those the second open
  // wrote. Index 7 is 0008, so the first eight must be 1, and a migration that ran again or was
  // recorded anew would show up as 0.
  auto rows = rows_of(db.value().get(), "SELECT name, applied_at = 'old' FROM __morvanith_migrations ORDER BY rowid");
  ASSERT_EQ(rows.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(rows[i][0], all_names()[i]);
    EXPECT_EQ(rows[i][1], i < 8 ? "1" : "0") << rows[i][0];
  }
  // Five columns were dropped from blocks above, which left 19; 0010 and 0011 must bring them back
  // to 24.
  EXPECT_EQ(rows_of(db.value().get(), "SELECT count(*) FROM pragma_table_info('blocks')"), json::parse(R"([["24"]])"));
}

TEST_F(OpenTest, FailingMigrationIsRolledBackAndReported) {
  {
    auto db = open_and_migrate(tmp / "d", kKeyA);
    ASSERT_TRUE(db);
    // 0001's record is gone but its first table stays, so running 0001
    // again must fail with "already exists" and leave none of its tables.
    ASSERT_TRUE(exec_batch(db.value().get(),
                           "DELETE FROM __morvanith_migrations WHERE name = '0001_initial';"
                           "DROP TABLE goals;"));
  }
  // Only 0001 lacks a record, so it is the only migration this open tries to run, and it meets the
  // blocks table that is still there.
  auto failed = open_and_migrate(tmp / "d", kKeyA);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "table `blocks` already exists");
  auto db = open_and_migrate(tmp / "d", kKeyA);
  ASSERT_FALSE(db);  // still the same failure: nothing of 0001 stayed
  Connection raw_db;
  {
    // open_and_migrate cannot open this file any more, so the test looks inside through a bare
    // connection. The key has to be set before the first statement that reads the file.
    sqlite3* raw = nullptr;
    sqlite3_open((tmp / "d/morvanith.db").c_str(), &raw);
    raw_db.reset(raw);
    ASSERT_TRUE(exec_batch(raw, "PRAGMA key = \"x'" + kKeyA + "'\";"));
  }
  // goals was dropped by hand above, so finding it here would mean that part of the failed 0001
  // had been kept.
  EXPECT_EQ(rows_of(raw_db.get(), "SELECT count(*) FROM sqlite_master WHERE name = 'goals'"),
            json::parse(R"([["0"]])"));
  // Twelve records less the deleted one: neither failed attempt recorded 0001.
  EXPECT_EQ(rows_of(raw_db.get(), "SELECT count(*) FROM __morvanith_migrations"), json::parse(R"([["11"]])"));
}

TEST_F(OpenTest, WrongKeyFailsWithThePrefixAndChangesNothing) {
  { ASSERT_TRUE(open_and_migrate(tmp / "d", kKeyA)); }
  std::string before = read_file(tmp / "d/morvanith.db");
  auto r = open_and_migrate(tmp / "d", kKeyB);
  ASSERT_FALSE(r);
  // The text after the prefix is SQLite's own message for a file it cannot read as a database; a
  // wrong key looks the same to it as a foreign file.
  EXPECT_EQ(r.error(), std::string(kWrongKeyPrefix) + "file is not a database");
  EXPECT_EQ(read_file(tmp / "d/morvanith.db"), before);
}

TEST_F(OpenTest, PlainSqliteFileFailsTheSameWayAndStaysUnchanged) {
  std::filesystem::create_directories(tmp / "plain");
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((tmp / "plain/morvanith.db").c_str(), &raw), SQLITE_OK);
    Connection plain(raw);
    ASSERT_TRUE(exec_batch(raw, "CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
  }
  std::string before = read_file(tmp / "plain/morvanith.db");
  // Makes sure the premise holds, that the file really is unencrypted. Fifteen characters leave
  // out the zero byte that ends the header text.
  ASSERT_EQ(before.substr(0, 15), "SQLite format 3");
  auto r = open_and_migrate(tmp / "plain", kKeyA);
  ASSERT_FALSE(r);
  // rfind with position 0 can match only at the very start, so this is a test for the prefix.
  EXPECT_EQ(r.error().rfind(kWrongKeyPrefix, 0), 0u) << r.error();
  EXPECT_EQ(read_file(tmp / "plain/morvanith.db"), before);
}

TEST_F(OpenTest, FolderThatCannotBeCreatedGivesTheSystemText) {
  // A regular file stands where a parent folder is needed, so creating "sub" below it fails with
  // ENOTDIR, which is 20 on Linux.
  write_file(tmp / "file", "x");
  auto r = open_and_migrate(tmp / "file/sub", kKeyA);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Not a directory (os error 20)");
  auto p = open_and_migrate("/proc/morvanith-test", kKeyA);
  ASSERT_FALSE(p);
  // Only the form of the message is checked, since the error number for a folder under /proc is
  // not fixed here.
  EXPECT_NE(p.error().find("(os error"), std::string::npos) << p.error();
}

TEST_F(OpenTest, EngineCarriesTheCodec) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
  Connection mem(raw);
  auto v = cipher_version(raw);
  ASSERT_TRUE(v) << v.error();
  // Only the major version is pinned, so an update within SQLCipher 4 keeps this passing.
  EXPECT_EQ(v.value().rfind("4.", 0), 0u) << v.value();
}

TEST_F(OpenTest, KeyCipherAndAttachStatementsAreRefusedBeforeTheyRun) {
  init("d");
  execute("CREATE TABLE kept (v TEXT)");
  execute("INSERT INTO kept VALUES ('still readable')");
  const std::string refused =
      "statement refused: changing the database key or its cipher settings, or attaching or detaching a database, "
      "is not allowed";
  // Each of these, run through the statement commands, would re-encrypt the
  // file with a key stored nowhere, change how it is read, or reach another
  // file; some report themselves as read-only, so the RETURNING guard alone
  // lets them through.
  for (const std::string& sql : std::vector<std::string>{
           "PRAGMA rekey = \"x'" + std::string(64, 'e') + "'\"", "PRAGMA key = 'other'", "PRAGMA main.rekey = 'x'",
           "PRAGMA hexrekey = '" + std::string(64, 'e') + "'", "PRAGMA cipher_migrate",
           "PRAGMA cipher_page_size = 1024", "PRAGMA Cipher_Compatibility = 3",
           "PRAGMA cipher_plaintext_header_size = 32", "PRAGMA cipher_version", "ATTACH DATABASE 'other.db' AS other",
           "DETACH DATABASE other"}) {
    // Both commands must refuse, since either could carry the statement. The list includes mixed
    // case, a schema prefix and a harmless cipher_version. No database named other is attached, so
    // had DETACH run, the engine's own error would appear instead of this text.
    EXPECT_EQ(execute_error(sql), refused) << sql;
    EXPECT_EQ(query_error(sql), refused) << sql;
  }
  // With the path in a bound parameter, the refusal has to come from the kind of statement and not
  // from the file name in its text.
  EXPECT_EQ(execute_error("ATTACH DATABASE ? AS other", json::array({tmp / "other.db"})), refused);
  EXPECT_FALSE(std::filesystem::exists(tmp / "other.db"));
  // Other pragmas still run, and the file still opens with its own key.
  EXPECT_EQ(query("PRAGMA user_version"), json::parse("[[0]]"));
  // A separate state has to key and read the file afresh, which would fail if one of the
  // statements above had changed its key or format.
  DbState later;
  ASSERT_TRUE(db_init(later, tmp / "d").ok);
  EXPECT_EQ(db_query(later, "SELECT v FROM kept", json::array()).value, json::parse(R"([["still readable"]])"));
}

TEST_F(OpenTest, TwoProcessesOpeningOneNewFileBothSucceedAndApplyEachMigrationOnce) {
  // Each round: four processes wait on one pipe, then open the same new
  // folder at once. Without the write lock around the record check, two of
  // them run the first migration and the loser fails on "table already
  // exists".
  constexpr int kRounds = 12;
  // The collision depends on timing and may not happen in a given round, so the race is repeated
  // on new folders, with 48 child processes in all.
  constexpr int kProcesses = 4;
  for (int round = 0; round < kRounds; ++round) {
    const std::string folder = tmp / ("race" + std::to_string(round));
    // The pipe is a starting gate: a read on it blocks as long as any process still holds the
    // write end open.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
      pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      // The child inherited the write end too and must close it, or its own copy would keep the
      // read below from ever ending. It leaves through _exit so that it does not carry on with the
      // parent's tests or run its cleanup.
      if (pid == 0) {
        ::close(gate[1]);
        // No byte is ever sent; the read returns when the last write end closes, and go stays
        // unset.
        char go;
        (void)!::read(gate[0], &go, 1);
        auto opened = open_and_migrate(folder, kKeyA);
        if (!opened) std::fprintf(stderr, "round %d: %s\n", round, opened.error().c_str());
        ::_exit(opened ? 0 : 1);
      }
      children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);  // every child reads end-of-file at once
    for (pid_t pid : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      // The exit code means something only after a normal exit, so a child killed by a signal
      // counts as a failure too.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    auto db = open_and_migrate(folder, kKeyA);
    ASSERT_TRUE(db) << db.error();
    // Comparing the whole list catches a migration recorded twice, left out or applied out of
    // turn.
    EXPECT_EQ(applied(db.value().get()), all_names()) << "round " << round;
  }
}

}  // namespace
}  // namespace morvanith::db::testing
