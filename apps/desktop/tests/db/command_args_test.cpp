// The argument rules shared by the shell's dispatcher and the harness.
#include "db/command_args.h"
#include "support.h"

namespace morvanith::db::testing {
namespace {

// Runs commands against the fixture's state. `known` starts false, so the check in call() passes
// only when the dispatcher itself recognises the name.
class CommandArgsTest : public DbTest {
 protected:
  CommandResult call(const std::string& name, const json& args) {
    bool known = false;
    auto r = dispatch_db_command(state, name, args, known);
    EXPECT_TRUE(known) << name;
    return r;
  }
};

// Names must match exactly: a capital, a trailing space or an extra letter makes them unknown.
// `known` starts true here, so the dispatcher has to clear it.
TEST_F(CommandArgsTest, UnknownNamesAreNotOurs) {
  for (const char* name : {"db_Query", "db_init ", "", "seat_traffic_lights", "db_querys"}) {
    bool known = true;
    auto r = dispatch_db_command(state, name, json::object(), known);
    EXPECT_FALSE(known) << name;
    EXPECT_EQ(r.error, std::string("Command ") + name + " not found");
  }
}

// A missing folder and a null one mean the same, and an unrelated key is ignored. The second round
// also shows that db_init succeeds when a database is already open.
TEST_F(CommandArgsTest, InitWithoutFolderUsesTheDefault) {
  for (const json& args : {json::object(), json::parse(R"({"customDir": null, "extra": 1})")}) {
    auto r = call("db_init", args);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.value.is_null());
  }
  EXPECT_TRUE(std::filesystem::exists(app_dir() + "/morvanith/morvanith.db"));
}

// Each bad call must fail with its exact message before it has any effect. Batch entries are
// counted from 0, so "entry 1" is the second one, and `transaction` is type-checked even when the
// statement list is empty.
TEST_F(CommandArgsTest, BadArgumentsRunNoBody) {
  std::filesystem::create_directories(tmp / "a");
  ASSERT_TRUE(call("db_init", {{"customDir", tmp / "a"}}).ok);
  ASSERT_TRUE(call("db_execute", {{"sql", "CREATE TABLE t (x)"}, {"params", json::array()}}).ok);
  // Braces holding only pairs that start with a string become a JSON object, which is how the
  // "map" cases are made; a real sequence therefore needs json::array.
  struct Case {
    const char* name;
    json args;
    const char* error;
  } cases[] = {
      {"db_init",
       {{"customDir", 5}},
       "invalid args `customDir` for command `db_init`: invalid type: integer `5`, expected a string"},
      {"db_relocate",
       {{"newDir", true}},
       "invalid args `newDir` for command `db_relocate`: invalid type: boolean `true`, expected a string"},
      {"db_query",
       {{"sql", "SELECT 1"}},
       "invalid args `params` for command `db_query`: command db_query missing required key params"},
      {"db_query",
       {{"sql", "SELECT 1"}, {"params", nullptr}},
       "invalid args `params` for command `db_query`: invalid type: null, expected a sequence"},
      {"db_execute",
       {{"params", json::array()}},
       "invalid args `sql` for command `db_execute`: command db_execute missing required key sql"},
      {"db_execute",
       {{"sql", json::array({"INSERT INTO t VALUES (1)"})}, {"params", json::array()}},
       "invalid args `sql` for command `db_execute`: invalid type: sequence, expected a string"},
      {"db_execute",
       {{"sql", "INSERT INTO t VALUES (?)"}, {"params", {{"x", 1}}}},
       "invalid args `params` for command `db_execute`: invalid type: map, expected a sequence"},
      {"db_execute_batch",
       {{"statements", {{"sql", "INSERT INTO t VALUES (1)"}}}},
       "invalid args `statements` for command `db_execute_batch`: invalid type: map, expected a sequence"},
      // A well-formed first entry does not run when a later one is malformed.
      {"db_execute_batch",
       {{"statements", json::array({{{"sql", "INSERT INTO t VALUES (1)"}, {"params", json::array()}},
                                    {{"sql", "INSERT INTO t VALUES (2)"}}})}},
       "invalid args `statements` for command `db_execute_batch`: entry 1 has no `params` sequence"},
      {"db_execute_batch",
       {{"statements", json::array()}, {"transaction", "yes"}},
       "invalid args `transaction` for command `db_execute_batch`: invalid type: string \"yes\", expected a boolean"},
  };
  // The transaction stays open across the bad calls. The COMMIT below would fail if one of them
  // had ended it or switched to another database.
  ASSERT_TRUE(call("db_execute", {{"sql", "BEGIN"}, {"params", json::array()}}).ok);
  for (const auto& c : cases) {
    auto r = call(c.name, c.args);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
  }
  ASSERT_TRUE(call("db_execute", {{"sql", "COMMIT"}, {"params", json::array()}}).ok);
  // Nothing ran: no write, and the open database is still the first one.
  EXPECT_EQ(call("db_query", {{"sql", "SELECT count(*) FROM t"}, {"params", json::array()}}).value,
            json::parse("[[0]]"));
  // The db_init with a number for its folder must not fall back to the default one, which would
  // have created this directory.
  EXPECT_FALSE(std::filesystem::exists(app_dir() + "/morvanith"));
}

// An empty parameter list is valid, unlike the missing and null ones refused above. A null
// `newDir` is valid too and moves the database from "a" to the default folder.
TEST_F(CommandArgsTest, QueryWithEmptyParamsReplies) {
  std::filesystem::create_directories(tmp / "a");
  ASSERT_TRUE(call("db_init", {{"customDir", tmp / "a"}}).ok);
  EXPECT_EQ(call("db_query", {{"sql", "SELECT 1"}, {"params", json::array()}}).value, json::parse("[[1]]"));
  EXPECT_TRUE(call("db_relocate", {{"newDir", nullptr}}).ok);
  EXPECT_TRUE(std::filesystem::exists(app_dir() + "/morvanith/morvanith.db"));
}

}  // namespace
}  // namespace morvanith::db::testing
