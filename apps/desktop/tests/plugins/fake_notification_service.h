// A stand-in for the desktop's notification service
// (org.freedesktop.Notifications): records what it is asked to show and
// sends clicks on request. Lives on its own bus connection, as a real one
// would.
#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

namespace morvanith::test {

// GDBus checks incoming calls against these types before on_call runs, so the arguments here must
// stay in step with the format string that unpacks them there.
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

// One recorded Notify call. The strings are copies, since the originals belong to the message.
struct Shown {
  guint32 id = 0;
  std::string app, summary, body;
  std::vector<std::string> actions;
};

// A notification service on its own connection, as a desktop would run it.
class FakeService {
 public:
  FakeService() {
    GError* err = nullptr;
    // Opens a connection of its own instead of the process-wide shared one.
    // DBUS_SESSION_BUS_ADDRESS must therefore be set before a FakeService is constructed.
    bus_ = g_dbus_connection_new_for_address_sync(
        g_getenv("DBUS_SESSION_BUS_ADDRESS"),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &err);
    g_assert_no_error(err);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, &err);
    g_assert_no_error(err);
    static const GDBusInterfaceVTable vtable = {&FakeService::on_call, nullptr, nullptr, {}};
    // Registered before the name is requested, so whoever finds the name also finds the object.
    // The address of this service is handed to GDBus, so it must stay put while registered, and
    // calls are delivered through the main context that is the thread's default here.
    object_id_ = g_dbus_connection_register_object(bus_, "/org/freedesktop/Notifications", node->interfaces[0], &vtable,
                                                   this, nullptr, &err);
    g_assert_no_error(err);
    // The registration keeps its own reference to the interface description.
    g_dbus_node_info_unref(node);
    GVariant* r =
        g_dbus_connection_call_sync(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 0u),
                                    G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &err);
    g_assert_no_error(err);
    g_variant_unref(r);
  }
  ~FakeService() {
    // Unregister first, while the connection is still open, so that no later call is directed at a
    // destroyed service.
    g_dbus_connection_unregister_object(bus_, object_id_);
    g_dbus_connection_close_sync(bus_, nullptr, nullptr);
    g_object_unref(bus_);
  }

  void click(guint32 id) { signal("ActionInvoked", g_variant_new("(us)", id, "default")); }
  void close(guint32 id) { signal("NotificationClosed", g_variant_new("(uu)", id, 2u)); }

  std::vector<Shown> shown;
  // Runs inside the Notify call before the reply is sent, so the sender does not yet know the id
  // at that point.
  void (*on_shown)(const Shown&) = nullptr;

 private:
  void signal(const char* name, GVariant* args) {
    // Without a destination the signal is broadcast to whoever subscribed. Emitting also takes
    // over the floating args, so callers do not release them.
    g_dbus_connection_emit_signal(bus_, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                  name, args, nullptr);
    // Emitting merely queues the message; the flush makes sure it has been written out when click
    // or close returns.
    g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
  }

  static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
                      GDBusMethodInvocation* invocation, gpointer self) {
    auto* service = static_cast<FakeService*>(self);
    if (g_strcmp0(method, "Notify") != 0) return;
    const gchar *app, *icon, *summary, *body;
    guint32 replaces;
    GVariantIter* actions;
    GVariant* hints;
    gint32 timeout;
    // The & formats borrow strings from params, while the iterator and the hints are owned here
    // and released below.
    g_variant_get(params, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints, &timeout);
    // Ids follow the length of the list: the first notification gets 1, the next 2. A replaces
    // value does not reuse an entry.
    Shown s{static_cast<guint32>(service->shown.size() + 1), app, summary, body, {}};
    const gchar* a;
    while (g_variant_iter_next(actions, "&s", &a)) s.actions.emplace_back(a);
    g_variant_iter_free(actions);
    g_variant_unref(hints);
    service->shown.push_back(s);
    if (service->on_shown) service->on_shown(s);
    // Answers with the new id, the one to pass to click or close, and gives up the invocation.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", s.id));
  }

  GDBusConnection* bus_ = nullptr;
  guint object_id_ = 0;
};

}  // namespace morvanith::test
