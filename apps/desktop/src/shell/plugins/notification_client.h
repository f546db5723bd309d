// Desktop notifications through the session bus's notification service
// (org.freedesktop.Notifications). Every call is asynchronous; results and
// clicks arrive on the main context that was the thread default when the
// client was created.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GCancellable GCancellable;

namespace morvanith::shell::plugins {

inline constexpr const char* kNotificationsName = "org.freedesktop.Notifications";
inline constexpr const char* kNotificationsPath = "/org/freedesktop/Notifications";
// What the page listens to for a click on a shown notification.
inline constexpr const char* kNotificationActionEvent = "notification://action-performed";

class NotificationClient {
 public:
  // {notification: {id, title, body, extra}, actionId}
  using ActionHandler = std::function<void(const nlohmann::json& event)>;
  using Done = std::function<void(bool ok, const std::string& error)>;

  // Takes its own reference on `bus`.
  NotificationClient(GDBusConnection* bus, std::string app_name, std::string desktop_entry);
  ~NotificationClient();
  NotificationClient(const NotificationClient&) = delete;
  NotificationClient& operator=(const NotificationClient&) = delete;

  // Whether a notification service owns its name or can be started on demand.
  void service_available(std::function<void(bool)> done);
  // Shows one notification at once. `options` holds title, body and extra.
  void notify(const nlohmann::json& options, Done done);
  void on_action(ActionHandler handler) { on_action_ = std::move(handler); }

  // Entry points for the bus signals (public for the C callbacks).
  void action_invoked(unsigned id, const std::string& action);
  void closed(unsigned id);

 private:
  GDBusConnection* bus_;
  GCancellable* cancel_;
  std::string app_name_;
  std::string desktop_entry_;
  unsigned action_sub_ = 0;
  unsigned closed_sub_ = 0;
  ActionHandler on_action_;
  std::map<unsigned, nlohmann::json> shown_;  // id -> the notification as the page gave it
};

}  // namespace morvanith::shell::plugins
