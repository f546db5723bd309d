// db_init and db_relocate: swapping connections, and every way a move can
// go, including failures that must leave the current database open.
#include "db/key_file.h"
#include "db/open.h"
#include "support.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <regex>

namespace morvanith::db::testing {
namespace {

class RelocateTest : public DbTest {
 protected:
  void add_task(const std::string& id) {
    execute(
        "INSERT INTO tasks (id, title, kind, difficulty, xp, status, subtasks, current_count, check_ins, created_at, "
        "updated_at) VALUES (?, 'T', 'single', 'easy', 10, 'open', '[]', 0, '[]', 'c', 'u')",
        json::array({id}));
  }
  void add_goal(const std::string& id) {
    execute(
        "INSERT INTO goals (id, title, primary_sphere_id, secondary_sphere_ids, difficulty, bonus_xp, status, "
        "progress_mode, created_at, updated_at) VALUES (?, 'G', 's', '[]', 'easy', 0, 'active', 'auto', 'c', 'u')",
        json::array({id}));
  }
  json ids(const std::string& table) { return query("SELECT id FROM " + table + " ORDER BY id"); }
  std::vector<std::string> backups(const std::string& folder) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(folder)) {
      std::string name = e.path().filename();
      if (name.rfind("morvanith.db.bak-", 0) == 0) out.push_back(name);
    }
    return out;
  }
  std::string relocate_error(const std::string& dir) {
    auto r = db_relocate(state, dir);
    EXPECT_FALSE(r.ok) << dir;
    return r.error;
  }
  void relocate(const std::string& dir) {
    auto r = db_relocate(state, dir);
    ASSERT_TRUE(r.ok) << r.error;
  }
};

TEST_F(RelocateTest, InitTwiceSwapsConnectionsAndMigratesOnce) {
  init("a");
  add_task("t1");
  init("a");
  EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"]])"));
  EXPECT_EQ(query("SELECT count(*) FROM __morvanith_migrations"), json::parse("[[12]]"));
}

// A page that went away with its transaction open kept the file's write
// lock: the next open waited for it and failed. That is the program's own
// lock, not a protected disk, and the text must not send the user to change
// permissions; ending the abandoned transaction lets the open through.
TEST_F(RelocateTest, InitBlockedByTheProgramsOwnOpenTransactionSaysBusyAndOpensOnceItEnds) {
  init("a");
  add_task("t1");
  execute("BEGIN IMMEDIATE");
  add_task("t2");
  auto blocked = db_init(state, tmp / "a");
  ASSERT_FALSE(blocked.ok);
  EXPECT_EQ(blocked.error.find("database cannot be written"), std::string::npos) << blocked.error;
  EXPECT_NE(blocked.error.find("is busy: another connection holds its write lock"), std::string::npos) << blocked.error;

  auto ended = end_abandoned_transaction(state);
  ASSERT_TRUE(ended.ok) << ended.error;
  EXPECT_EQ(ended.value, true);
  EXPECT_EQ(end_abandoned_transaction(state).value, false);
  init("a");
  EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"]])"));
  execute("BEGIN IMMEDIATE");
  execute("ROLLBACK");
}

TEST_F(RelocateTest, InitWithDefaultFolderUsesTheApplicationDataFolder) {
  ASSERT_TRUE(db_init(state, std::nullopt).ok);
  EXPECT_TRUE(std::filesystem::exists(app_dir() + "/morvanith/morvanith.db"));
}

TEST_F(RelocateTest, FailedInitKeepsThePreviousDatabase) {
  init("a");
  add_task("t1");
  { ASSERT_TRUE(open_and_migrate(tmp / "foreign", std::string(64, 'f'))); }
  auto r = db_init(state, tmp / "foreign");
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.error.rfind(kWrongKeyPrefix, 0), 0u) << r.error;
  EXPECT_EQ(db_init(state, "relative").error, "data folder must be an absolute path without '..'");
  EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"]])"));
}

TEST_F(RelocateTest, MissingChosenFolderFailsInitAndIsNotCreated) {
  init("a");
  add_task("t1");
  const std::string unmounted = tmp / "drive/planner";
  auto r = db_init(state, unmounted);
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.error, "the chosen data folder " + unmounted +
                         " does not exist (is its drive connected?); connect it and try again, or go back to the "
                         "default folder");
  EXPECT_FALSE(std::filesystem::exists(tmp / "drive"));
  EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"]])"));  // the open database stays

  // Once the drive is back, the same call opens it; the default folder is
  // still created on demand, passed or not.
  std::filesystem::create_directories(unmounted);
  EXPECT_TRUE(db_init(state, unmounted).ok);
  EXPECT_TRUE(db_init(state, app_dir() + "/morvanith").ok);
  write_file(tmp / "file", "x");
  EXPECT_EQ(db_init(state, tmp / "file").error, "the chosen data folder " + (tmp / "file") + " is not a folder");
}

TEST_F(RelocateTest, SameFolderByAnotherPathCopiesNothing) {
  init("a");
  add_task("t1");
  std::filesystem::create_directory_symlink(tmp / "a", tmp / "link");
  for (const std::string& dir : {tmp / "link", tmp / "./a", tmp / "a/"}) {
    relocate(dir);
    EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"]])")) << dir;
  }
  EXPECT_TRUE(backups(tmp / "a").empty());
  add_task("t2");  // the reopened connection writes to the one file
  init("a");
  EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"],["t2"]])"));
}

TEST_F(RelocateTest, EmptyTargetGetsACopyAndTheOldFileStays) {
  init("a");
  add_task("t1");
  relocate(tmp / "b/new");
  EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"]])"));
  add_task("t2");
  EXPECT_TRUE(std::filesystem::exists(tmp / "a/morvanith.db"));
  init("a");
  EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"]])"));  // the old file as it was
}

TEST_F(RelocateTest, TargetDatabaseIsAdoptedWhenTheCurrentOneHasNoData) {
  init("b");
  add_goal("g-target");
  init("a");
  execute("INSERT INTO sync_state VALUES ('k', 'v')");  // not user data
  relocate(tmp / "b");
  EXPECT_EQ(ids("goals"), json::parse(R"([["g-target"]])"));
  EXPECT_TRUE(backups(tmp / "b").empty());
  EXPECT_TRUE(std::filesystem::exists(tmp / "a/morvanith.db"));
}

TEST_F(RelocateTest, TargetDatabaseIsSetAsideWhenTheCurrentOneHasData) {
  init("b");
  add_goal("g-target");
  init("a");
  add_task("t1");
  execute("UPDATE tasks SET deleted_at = 'now'");  // a tombstone still counts as data
  relocate(tmp / "b");
  EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"]])"));
  EXPECT_EQ(ids("goals"), json::array());
  auto made = backups(tmp / "b");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(std::regex_match(made[0], std::regex(R"(morvanith\.db\.bak-\d{13})"))) << made[0];

  // The backup is the target's old database, intact.
  auto old = open_and_migrate(tmp / "check", load_or_create_key().value());
  ASSERT_TRUE(old);
  old = Error{"closed"};
  std::filesystem::rename(tmp / ("b/" + made[0]), tmp / "check/morvanith.db");
  init("check");
  EXPECT_EQ(ids("goals"), json::parse(R"([["g-target"]])"));
}

TEST_F(RelocateTest, RelativeTargetFailsBeforeAnythingIsClosed) {
  init("a");
  add_task("t1");
  EXPECT_EQ(relocate_error("b"), "data folder must be an absolute path without '..'");
  EXPECT_EQ(relocate_error(tmp / "a/../b"), "data folder must be an absolute path without '..'");
  EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"]])"));
}

TEST_F(RelocateTest, FailedMoveReopensTheCurrentDatabase) {
  init("a");
  add_task("t1");
  write_file(tmp / "file", "x");
  EXPECT_EQ(relocate_error(tmp / "file/sub"), "Not a directory (os error 20)");
  EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"]])"));
  EXPECT_NE(relocate_error("/proc/morvanith-test").find("(os error"), std::string::npos);
  EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"]])"));
}

TEST_F(RelocateTest, CopyThatCannotBeOpenedLeavesTheCopyAndReopensTheCurrent) {
  init("a");
  add_task("t1");
  { ASSERT_TRUE(open_and_migrate(tmp / "c", std::string(64, 'c'))); }
  // A folder under the engine's journal name makes the copy fail to open
  // after the old database was set aside and the copy was written.
  std::filesystem::create_directories(tmp / "c/morvanith.db-journal");
  auto error = relocate_error(tmp / "c");
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(backups(tmp / "c").size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(tmp / "c/morvanith.db"));
  EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"]])"));
  add_task("t2");  // the current database is open and writable
}

TEST_F(RelocateTest, FailedCopyLeavesTheBackupAndNoPartialFile) {
  init("b");
  add_goal("g-target");
  // A current "database" that cannot be read: it counts as holding data,
  // so the target is set aside, and then the copy fails midway.
  std::filesystem::create_directories(app_dir() + "/morvanith/morvanith.db");
  DbState fresh;
  auto r = db_relocate(fresh, tmp / "b");
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Is a directory (os error 21)");
  EXPECT_EQ(backups(tmp / "b").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(tmp / "b/morvanith.db"));
  // The current folder could not be reopened either: nothing is stored.
  EXPECT_EQ(db_query(fresh, "SELECT 1", json::array()).error, "db not initialized - call db_init first");
}

TEST_F(RelocateTest, RelocateBeforeInitStartsFromTheDefaultFolder) {
  relocate(tmp / "b");
  EXPECT_EQ(query("SELECT count(*) FROM __morvanith_migrations"), json::parse("[[12]]"));
  EXPECT_FALSE(std::filesystem::exists(app_dir() + "/morvanith/morvanith.db"));

  DbState fresh;
  write_file(tmp / "file", "x");
  auto r = db_relocate(fresh, tmp / "file/sub");
  ASSERT_FALSE(r.ok);
  // The failed move reopened the default folder, creating its database.
  EXPECT_TRUE(std::filesystem::exists(app_dir() + "/morvanith/morvanith.db"));
  EXPECT_TRUE(db_query(fresh, "SELECT 1", json::array()).ok);
}

TEST_F(RelocateTest, RelocateWithoutTargetMovesBackToTheDefaultFolder) {
  init("a");
  add_task("t1");
  ASSERT_TRUE(db_relocate_default(state).ok);
  EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"]])"));
  EXPECT_TRUE(std::filesystem::exists(app_dir() + "/morvanith/morvanith.db"));
}

TEST_F(RelocateTest, AMoveKilledWhileCopyingLeavesNoDatabaseInTheTargetAndTheNextMoveWorks) {
  init("a");
  add_task("t1");
  // The child is killed by the kernel (SIGXFSZ) as soon as the copy passes
  // the file size limit, half-way through the database.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    rlimit limit{16384, 16384};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    (void)db_relocate(state, tmp / "b");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_FALSE(std::filesystem::exists(tmp / "b/morvanith.db"));

  relocate(tmp / "b");
  EXPECT_EQ(ids("tasks"), json::parse(R"([["t1"]])"));
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(tmp / "b")) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".morvanith.db.lock", "morvanith.db"}))
      << "the killed copy's temporary file is gone";
}

TEST_F(RelocateTest, ADatabaseOpenInAnotherProcessIsRefusedWhereverItLives) {
  init("a");
  std::filesystem::create_directories(tmp / "theirs");
  // Another copy of the program (its own process, its own settings) has the
  // folder "theirs" open until told to let go.
  int hold[2], ready[2];
  ASSERT_EQ(::pipe(hold), 0);
  ASSERT_EQ(::pipe(ready), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(hold[1]);
    ::close(ready[0]);
    DbState theirs;
    bool opened = db_init(theirs, tmp / "theirs").ok;
    (void)!::write(ready[1], opened ? "y" : "n", 1);
    char c;
    (void)!::read(hold[0], &c, 1);
    ::_exit(0);
  }
  ::close(hold[0]);
  ::close(ready[1]);
  char opened = 0;
  ASSERT_EQ(::read(ready[0], &opened, 1), 1);
  ASSERT_EQ(opened, 'y');

  const std::string refused = "the database in " + std::filesystem::canonical(tmp / "theirs").string() +
                              " is open in another copy of the program; close it there first";
  DbState mine;
  EXPECT_EQ(db_init(mine, tmp / "theirs").error, refused);
  EXPECT_EQ(relocate_error(tmp / "theirs"), refused);
  // The refused move kept this process's own database open.
  EXPECT_TRUE(db_query(state, "SELECT 1", json::array()).ok);
  // Its own folder again is no conflict with itself.
  ASSERT_TRUE(db_init(state, tmp / "a").ok);

  ::close(hold[1]);
  ::close(ready[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(db_init(mine, tmp / "theirs").ok) << "free once the other copy ended";
}

}  // namespace
}  // namespace morvanith::db::testing
