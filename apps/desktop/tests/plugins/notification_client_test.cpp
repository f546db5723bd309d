// Runs inside dbus-run-session: a private session bus that holds only what
// this test puts on it.
#include "notification_client.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using morvanith::shell::plugins::NotificationClient;

namespace {

const char* const kIntrospection =
    "<node><interface name='org.freedesktop.Notifications'>"
    " <method name='Notify'>"
    "  <arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>"
    "  <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>"
    "  <arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/>"
    " </method>"
    " <signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
    " <signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
    "</interface></node>";

struct Shown {
  std::string app, summary, body;
  std::vector<std::string> actions;
};

// A notification service on its own connection, as a desktop would run it.
class FakeService {
 public:
  FakeService() {
    GError* err = nullptr;
    bus_ = g_dbus_connection_new_for_address_sync(g_getenv("DBUS_SESSION_BUS_ADDRESS"),
                                                  static_cast<GDBusConnectionFlags>(
                                                      G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                      G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                  nullptr, nullptr, &err);
    g_assert_no_error(err);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, &err);
    g_assert_no_error(err);
    static const GDBusInterfaceVTable vtable = {&FakeService::on_call, nullptr, nullptr, {}};
    object_id_ = g_dbus_connection_register_object(bus_, "/org/freedesktop/Notifications", node->interfaces[0],
                                                   &vtable, this, nullptr, &err);
    g_assert_no_error(err);
    g_dbus_node_info_unref(node);
    GVariant* r = g_dbus_connection_call_sync(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", "RequestName",
                                              g_variant_new("(su)", "org.freedesktop.Notifications", 0u),
                                              G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &err);
    g_assert_no_error(err);
    g_variant_unref(r);
  }
  ~FakeService() {
    g_dbus_connection_unregister_object(bus_, object_id_);
    g_dbus_connection_close_sync(bus_, nullptr, nullptr);
    g_object_unref(bus_);
  }

  void click(guint32 id) { signal("ActionInvoked", g_variant_new("(us)", id, "default")); }
  void close(guint32 id) { signal("NotificationClosed", g_variant_new("(uu)", id, 2u)); }

  std::vector<Shown> shown;

 private:
  void signal(const char* name, GVariant* args) {
    g_dbus_connection_emit_signal(bus_, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                  name, args, nullptr);
    g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
  }

  static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                      GVariant* params, GDBusMethodInvocation* invocation, gpointer self) {
    auto* service = static_cast<FakeService*>(self);
    if (g_strcmp0(method, "Notify") != 0) return;
    const gchar *app, *icon, *summary, *body;
    guint32 replaces;
    GVariantIter* actions;
    GVariant* hints;
    gint32 timeout;
    g_variant_get(params, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                  &timeout);
    Shown s{app, summary, body, {}};
    const gchar* a;
    while (g_variant_iter_next(actions, "&s", &a)) s.actions.emplace_back(a);
    g_variant_iter_free(actions);
    g_variant_unref(hints);
    service->shown.push_back(s);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", static_cast<guint32>(service->shown.size())));
  }

  GDBusConnection* bus_ = nullptr;
  guint object_id_ = 0;
};

GDBusConnection* session_bus() {
  GError* err = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
  g_assert_no_error(err);
  return bus;
}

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
  for (int i = 0; i < 50; ++i) g_main_context_iteration(nullptr, FALSE);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[1]["notification"]["extra"]["url"], "/habits/h2");
  g_object_unref(bus);
}

TEST(NotificationClient, NoServiceFailsTheNotify) {
  GDBusConnection* bus = session_bus();
  NotificationClient client(bus, "morvanith", "");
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
