/*
 * Sends desktop notifications over D-Bus and routes clicks on them back to a handler. Each
 * outgoing call carries a heap context that travels through GIO as a raw pointer and goes back
 * into a unique_ptr in the reply function. A successful Notify reply files the notification in
 * shown_ under the id the service assigned; the signal callbacks then use that id to build the
 * action event or to drop the entry. The destructor cancels pending calls first, because their
 * contexts point into the client.
 */
#include "notification_client.h"

#include <gio/gio.h>

#include <memory>

namespace morvanith::shell::plugins {
namespace {

// A missing key and a value of another type both give an empty string, so {"title": 5} shows an
// empty title instead of throwing.
std::string text_of(const nlohmann::json& options, const char* key) {
  auto it = options.find(key);
  return it != options.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

void on_action_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* params,
                      gpointer self) {
  // The arguments come from another process, and g_variant_get requires a format that matches the
  // value, so a signal of another shape is dropped first.
  if (!g_variant_is_of_type(params, G_VARIANT_TYPE("(us)"))) return;
  guint32 id = 0;
  const gchar* action = nullptr;
  // "&s" borrows the text from params without copying it; action_invoked takes a std::string,
  // which makes the copy.
  g_variant_get(params, "(u&s)", &id, &action);
  static_cast<NotificationClient*>(self)->action_invoked(id, action);
}

void on_closed_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* params,
                      gpointer self) {
  if (!g_variant_is_of_type(params, G_VARIANT_TYPE("(uu)"))) return;
  guint32 id = 0, reason = 0;
  g_variant_get(params, "(uu)", &id, &reason);
  static_cast<NotificationClient*>(self)->closed(id);
}

// The callbacks outlive nothing: a cancelled call still calls back (with
// G_IO_ERROR_CANCELLED), so the heap context is freed there in every case
// and touches the client only when the call was not cancelled.
struct NotifyCall {
  NotificationClient* client;
  nlohmann::json notification;
  NotificationClient::Done done;
  std::map<unsigned, nlohmann::json>* shown;
};

// Context of one availability question, handed on to the second if there is one. bus and cancel
// are borrowed: they are used again only after a reply that was not cancelled, while the client
// still holds its references.
struct AvailabilityCall {
  GDBusConnection* bus;
  GCancellable* cancel;
  std::function<void(bool)> done;
  // Tells the shared reply function which answer it holds: "(b)" while false, "(as)" once true.
  bool asked_activatable = false;
};

void availability_reply(GObject* source, GAsyncResult* result, gpointer data);

void ask_activatable(std::unique_ptr<AvailabilityCall> call) {
  call->asked_activatable = true;
  // Read out beforehand because arguments are evaluated in no fixed order: call.release() could
  // run first and leave call null.
  GDBusConnection* bus = call->bus;
  GCancellable* cancel = call->cancel;
  g_dbus_connection_call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 2000, cancel,
                         availability_reply, call.release());
}

void availability_reply(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<AvailabilityCall> call(static_cast<AvailabilityCall*>(data));
  GError* err = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &err);
  if (!reply) {
    // Cancelling means the client is going away, so done is not called at all; a timeout or any
    // other error counts as "not available".
    bool cancelled = g_error_matches(err, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_clear_error(&err);
    if (!cancelled) call->done(false);
    return;
  }
  bool found = false;
  if (!call->asked_activatable) {
    // g_variant_get writes a gboolean, which is wider than a C++ bool, hence the separate
    // variable.
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    found = owned;
  } else {
    GVariantIter* iter = nullptr;
    const gchar* name = nullptr;
    g_variant_get(reply, "(as)", &iter);
    while (g_variant_iter_next(iter, "&s", &name)) {
      if (g_strcmp0(name, kNotificationsName) == 0) found = true;
    }
    g_variant_iter_free(iter);
  }
  g_variant_unref(reply);
  // A name without an owner may still be startable on demand, so the list of activatable names is
  // asked next. The flag set there ends the chain after that second reply.
  if (!found && !call->asked_activatable) {
    ask_activatable(std::move(call));
    return;
  }
  call->done(found);
}

void notify_reply(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<NotifyCall> call(static_cast<NotifyCall*>(data));
  GError* err = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &err);
  if (!reply) {
    if (g_error_matches(err, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
      g_clear_error(&err);
      return;
    }
    // Copied before g_clear_error frees the text.
    std::string message = err->message;
    g_clear_error(&err);
    call->done(false, "could not show the notification: " + message);
    return;
  }
  guint32 id = 0;
  g_variant_get(reply, "(u)", &id);
  g_variant_unref(reply);
  // The id is added before the move so that the later action event carries it, and the entry is in
  // shown_ before done runs.
  call->notification["id"] = id;
  (*call->shown)[id] = std::move(call->notification);
  call->done(true, {});
}

}  // namespace

NotificationClient::NotificationClient(GDBusConnection* bus, std::string app_name, std::string desktop_entry)
    : bus_(G_DBUS_CONNECTION(g_object_ref(bus))),
      cancel_(g_cancellable_new()),
      app_name_(std::move(app_name)),
      desktop_entry_(std::move(desktop_entry)) {
  // Both subscriptions hold a bare `this` with no destroy notify, so the destructor has to remove
  // them.
  action_sub_ = g_dbus_connection_signal_subscribe(bus_, kNotificationsName, kNotificationsName, "ActionInvoked",
                                                   kNotificationsPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                   on_action_signal, this, nullptr);
  closed_sub_ = g_dbus_connection_signal_subscribe(bus_, kNotificationsName, kNotificationsName, "NotificationClosed",
                                                   kNotificationsPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                   on_closed_signal, this, nullptr);
}

NotificationClient::~NotificationClient() {
  // Pending replies hold raw pointers to this object and its shown_ map; cancelling makes them
  // finish with G_IO_ERROR_CANCELLED, the branch that touches neither.
  g_cancellable_cancel(cancel_);
  g_dbus_connection_signal_unsubscribe(bus_, action_sub_);
  g_dbus_connection_signal_unsubscribe(bus_, closed_sub_);
  g_object_unref(cancel_);
  g_object_unref(bus_);
}

void NotificationClient::service_available(std::function<void(bool)> done) {
  // asked_activatable stays false here, so the first reply is read as a boolean. Each question may
  // take 2000 ms, so an answer can need about four seconds.
  auto* call = new AvailabilityCall{bus_, cancel_, std::move(done)};
  g_dbus_connection_call(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                         g_variant_new("(s)", kNotificationsName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000,
                         cancel_, availability_reply, call);
}

void NotificationClient::notify(const nlohmann::json& options, Done done) {
  // Built afresh from three keys: anything else in options is dropped, and an extra that is not an
  // object becomes {}.
  nlohmann::json notification = {
      {"title", text_of(options, "title")},
      {"body", text_of(options, "body")},
      {"extra",
       options.contains("extra") && options["extra"].is_object() ? options["extra"] : nlohmann::json::object()},
  };
  const std::string title = notification["title"];
  const std::string body = notification["body"];

  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  // "default" is what the service invokes when the notification itself is
  // clicked.
  g_variant_builder_add(&actions, "s", "default");
  // The list is flat, each action key followed by its label: "default" is the key and "Open" its
  // label.
  g_variant_builder_add(&actions, "s", "Open");
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  if (!desktop_entry_.empty()) {
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(desktop_entry_.c_str()));
  }
  // The 0 replaces no earlier notification and the -1 leaves the expiry time to the service.
  // g_variant_new consumes both builders, and the call below takes over the floating params, so
  // nothing is freed here.
  GVariant* params =
      g_variant_new("(susssasa{sv}i)", app_name_.c_str(), 0u, "", title.c_str(), body.c_str(), &actions, &hints, -1);
  auto* call = new NotifyCall{this, std::move(notification), std::move(done), &shown_};
  g_dbus_connection_call(bus_, kNotificationsName, kNotificationsPath, kNotificationsName, "Notify", params,
                         G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, cancel_, notify_reply, call);
}

// The entry stays in shown_ after an action, so a further action on the same id is still routed
// until closed() removes it.
void NotificationClient::action_invoked(unsigned id, const std::string& action) {
  auto it = shown_.find(id);
  // Other programs' notifications share the service; only ours are routed.
  if (it == shown_.end() || !on_action_) return;
  on_action_(nlohmann::json{{"actionId", action}, {"notification", it->second}});
}

// Closings of other programs' notifications arrive here too; erasing an unknown id does nothing.
void NotificationClient::closed(unsigned id) {
  shown_.erase(id);
}

}  // namespace morvanith::shell::plugins
