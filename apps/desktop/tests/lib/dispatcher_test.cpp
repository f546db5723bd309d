#include "lib/dispatcher.h"

#include "db/state.h"
#include "db/worker.h"
#include "shell/reply.h"
#include "../support/temp_dir.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

namespace {

using namespace morvanith;
using nlohmann::json;

struct Fixture {
  std::shared_ptr<lib::TitleBarHeightCell> cell = std::make_shared<lib::TitleBarHeightCell>();
  shell::StateRegistry states;
  std::vector<shell::Outcome> outcomes;

  std::shared_ptr<db::DbState> db = std::make_shared<db::DbState>();

  Fixture() {
    states.manage(db);
    states.manage(std::make_shared<db::DbWorker>(db));
    states.manage(std::make_shared<lib::BarHeight>(lib::BarHeight{cell}));
  }

  // Database answers come back through the main loop, as in the program.
  void wait_for(size_t count) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (outcomes.size() < count && std::chrono::steady_clock::now() < until) g_main_context_iteration(nullptr, FALSE);
    ASSERT_GE(outcomes.size(), count);
  }

  // Returns whether the name was one of the five; the outcome is recorded.
  bool call(const std::string& cmd, const json& args) {
    return lib::dispatch_command(states, cmd, args,
                                 shell::make_reply(cmd, [this](shell::Outcome o) { outcomes.push_back(o); }));
  }
};

TEST(Dispatcher, SeatTrafficLightsStoresTheHeightAsGiven) {
  Fixture f;
  EXPECT_EQ(f.cell->get().value(), 43.0);  // before the page reports one
  struct Case {
    json args;
    bool ok;
    double stored;
  } cases[] = {
      {{{"barHeight", 65}}, true, 65.0},    {{{"barHeight", 62.4}}, true, 62.4},
      {{{"barHeight", -3}}, true, -3.0},  // no range check
      {{{"barHeight", "65"}}, false, -3.0}, {{{"barHeight", nullptr}}, false, -3.0},
      {json::object(), false, -3.0},        {{{"barHeight", 1e300}, {"extra", 1}}, true, 1e300},
  };
  for (const auto& c : cases) {
    f.outcomes.clear();
    EXPECT_TRUE(f.call("seat_traffic_lights", c.args));
    ASSERT_EQ(f.outcomes.size(), 1u);
    EXPECT_EQ(f.outcomes[0].ok, c.ok) << c.args << f.outcomes[0].error;
    if (c.ok) {
      EXPECT_TRUE(f.outcomes[0].value.is_null());
    }
    EXPECT_EQ(f.cell->get().value(), c.stored) << c.args;
  }
}

TEST(Dispatcher, UnknownNamesAreLeftToTheCaller) {
  Fixture f;
  for (const char* name : {"db_Query", "db_init ", "seat_traffic_light", ""}) {
    EXPECT_FALSE(f.call(name, json::object())) << name;
  }
  // The dispatcher answered none of them (the router answers "not found");
  // each dropped reply reports itself.
  ASSERT_EQ(f.outcomes.size(), 4u);
  for (const auto& o : f.outcomes) EXPECT_NE(o.error.find("gave no reply"), std::string::npos) << o.error;
}

TEST(Dispatcher, DatabaseCommandsRunAgainstTheManagedState) {
  Fixture f;
  EXPECT_TRUE(f.call("db_query", {{"sql", "SELECT 1"}, {"params", json::array()}}));
  f.wait_for(1);
  ASSERT_EQ(f.outcomes.size(), 1u);
  EXPECT_EQ(f.outcomes[0].error, "db not initialized - call db_init first");
  EXPECT_TRUE(f.call("db_init", {{"customDir", 5}}));
  f.wait_for(2);
  EXPECT_EQ(f.outcomes[1].error,
            "invalid args `customDir` for command `db_init`: invalid type: integer `5`, expected a string");
}

// A long statement holds the database, not the window thread: the call
// returns at once and the window goes on with input and drawing meanwhile.
TEST(Dispatcher, ADatabaseCommandDoesNotHoldTheWindowThreadWhileTheDatabaseIsBusy) {
  Fixture f;
  std::promise<void> held;
  std::promise<void> release;
  // The database is busy (another statement holds its lock) until released.
  auto busy = std::async(std::launch::async, [&] {
    auto guard = f.db->lock();
    held.set_value();
    release.get_future().wait();
  });
  held.get_future().wait();
  auto call = std::async(std::launch::async, [&] {
    return f.call("db_query", {{"sql", "SELECT 1"}, {"params", json::array()}});
  });
  bool returned = call.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  release.set_value();
  EXPECT_TRUE(returned) << "the call waited for the database";
  EXPECT_TRUE(call.get());
  EXPECT_TRUE(f.outcomes.empty());
  f.wait_for(1);
  EXPECT_EQ(f.outcomes[0].error, "db not initialized - call db_init first");
}

// Each statement sees exactly the writes sent before it, and the answers
// come back in the order the calls were made.
TEST(Dispatcher, DatabaseCommandsRunAndAnswerInTheOrderTheyWereSent) {
  test_support::TempDir tmp("morvanith-dispatch");
  ::setenv("XDG_DATA_HOME", (tmp / "xdg").c_str(), 1);
  std::filesystem::create_directories(tmp / "data");
  Fixture f;
  const json none = json::array();
  size_t sent = 0;
  auto send = [&](const std::string& cmd, json args) {
    EXPECT_TRUE(f.call(cmd, std::move(args)));
    ++sent;
  };
  send("db_init", {{"customDir", tmp / "data"}});
  send("db_execute", {{"sql", "CREATE TABLE t (n INTEGER)"}, {"params", none}});
  for (int i = 0; i < 40; ++i) {
    send("db_execute", {{"sql", "INSERT INTO t (n) VALUES (?)"}, {"params", json::array({i})}});
    // A long read between the writes holds every call behind it.
    if (i % 10 == 0)
      send("db_query", {{"sql", "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 200000) "
                                "SELECT count(*) FROM c"},
                        {"params", none}});
    send("db_query", {{"sql", "SELECT count(*) FROM t"}, {"params", none}});
  }
  f.wait_for(sent);
  ::unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(f.outcomes.size(), sent);
  int inserted = 0;
  size_t k = 2;
  for (int i = 0; i < 40; ++i) {
    EXPECT_TRUE(f.outcomes[k++].ok);
    ++inserted;
    if (i % 10 == 0) {
      EXPECT_EQ(json::parse(f.outcomes[k++].value_json), json::array({json::array({200000})}));
    }
    EXPECT_EQ(json::parse(f.outcomes[k++].value_json), json::array({json::array({inserted})})) << "after insert " << i;
  }
}

}  // namespace
