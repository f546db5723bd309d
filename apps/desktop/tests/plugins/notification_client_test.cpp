// Runs inside dbus-run-session: a private session bus that holds only what
// this test puts on it.
#include "notification_client.h"
#include "fake_notification_service.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using morvanith::shell::plugins::NotificationClient;
using morvanith::test::FakeService;

namespace {

// The caller owns one reference to the shared session connection and releases it with
// g_object_unref. With no bus to connect to, the assertion aborts the whole program.
GDBusConnection* session_bus() {
  GError* err = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
  g_assert_no_error(err);
  return bus;
}

// Runs the default main context by hand, because bus replies and signals are delivered only while
// it iterates. Each iteration is non-blocking with a 1 ms sleep after it, so the five-second
// deadline is checked even when nothing arrives.
template <typename Pred>
bool spin_until(Pred done) {
  const gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
  while (!done()) {
    if (g_get_monotonic_time() > deadline) return false;
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
  return true;
}

bool available(NotificationClient& client) {
  // -1 means not answered yet, which keeps a late answer apart from a "no".
  int answer = -1;
  client.service_available([&](bool yes) { answer = yes ? 1 : 0; });
  EXPECT_TRUE(spin_until([&] { return answer != -1; }));
  return answer == 1;
}

TEST(NotificationClient, PermissionFollowsTheServiceOnTheBus) {
  GDBusConnection* bus = session_bus();
  NotificationClient client(bus, "morvanith", "com.hestrovale.morvanith");
  EXPECT_FALSE(available(client));
  {
    // The service lives only in this block, so the same client is asked once without it and once
    // with it.
    FakeService service;
    EXPECT_TRUE(available(client));
  }
  g_object_unref(bus);
}

TEST(NotificationClient, ShowsTitleAndBodyAndRoutesAClickWithItsUrl) {
  FakeService service;
  GDBusConnection* bus = session_bus();
  NotificationClient client(bus, "morvanith", "com.hestrovale.morvanith");
  std::vector<nlohmann::json> actions;
  client.on_action([&](const nlohmann::json& e) { actions.push_back(e); });

  int done = 0;
  client.notify({{"title", "Stand-up"}, {"body", "Starts at 09:00 \"today\""}, {"extra", {{"url", "/tasks/t1"}}}},
                [&](bool ok, const std::string& error) {
                  EXPECT_TRUE(ok) << error;
                  ++done;
                });
  client.notify({{"title", "Water"}, {"body", ""}, {"extra", {{"url", "/habits/h2"}}}},
                [&](bool, const std::string&) { ++done; });
  // Both notifications must be answered before the click, since a click is routed by the id the
  // service gave out.
  ASSERT_TRUE(spin_until([&] { return done == 2; }));
  ASSERT_EQ(service.shown.size(), 2u);
  EXPECT_EQ(service.shown[0].app, "morvanith");
  EXPECT_EQ(service.shown[0].summary, "Stand-up");
  EXPECT_EQ(service.shown[0].body, "Starts at 09:00 \"today\"");
  EXPECT_EQ(service.shown[0].actions.at(0), "default");

  service.click(2);
  ASSERT_TRUE(spin_until([&] { return actions.size() == 1; }));
  EXPECT_EQ(actions[0]["actionId"], "default");
  EXPECT_EQ(actions[0]["notification"]["extra"]["url"], "/habits/h2");
  EXPECT_EQ(actions[0]["notification"]["title"], "Water");

  // A closed notification and one the program never showed route nothing.
  service.close(1);
  service.click(1);
  service.click(99);
  service.click(2);
  ASSERT_TRUE(spin_until([&] { return actions.size() == 2; }));
  // The clicks that must be ignored were sent before the valid one. These extra rounds give a
  // stray action time to arrive before the count is checked again.
  for (int i = 0; i < 50; ++i) g_main_context_iteration(nullptr, FALSE);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[1]["notification"]["extra"]["url"], "/habits/h2");
  g_object_unref(bus);
}

// No FakeService is created here, so nothing on the private bus can take the call.
TEST(NotificationClient, NoServiceFailsTheNotify) {
  GDBusConnection* bus = session_bus();
  NotificationClient client(bus, "morvanith", "");
  // ok starts as true, so only the callback can turn it into the expected false.
  bool answered = false, ok = true;
  client.notify({{"title", "x"}}, [&](bool success, const std::string&) {
    answered = true;
    ok = success;
  });
  ASSERT_TRUE(spin_until([&] { return answered; }));
  EXPECT_FALSE(ok);
  g_object_unref(bus);
}

}  // namespace
