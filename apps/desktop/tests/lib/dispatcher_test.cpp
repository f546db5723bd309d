#include "lib/dispatcher.h"

#include "db/state.h"
#include "shell/reply.h"

#include <gtest/gtest.h>

namespace {

using namespace morvanith;
using nlohmann::json;

struct Fixture {
  std::shared_ptr<lib::TitleBarHeightCell> cell = std::make_shared<lib::TitleBarHeightCell>();
  shell::StateRegistry states;
  std::vector<shell::Outcome> outcomes;

  Fixture() {
    states.manage(std::make_shared<db::DbState>());
    states.manage(std::make_shared<lib::BarHeight>(lib::BarHeight{cell}));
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
  ASSERT_EQ(f.outcomes.size(), 1u);
  EXPECT_EQ(f.outcomes[0].error, "db not initialized - call db_init first");
  EXPECT_TRUE(f.call("db_init", {{"customDir", 5}}));
  EXPECT_EQ(f.outcomes[1].error,
            "invalid args `customDir` for command `db_init`: invalid type: integer `5`, expected a string");
}

}  // namespace
