// Desktop notifications for the page's reminders. A click on one reaches the
// page as the event "notification://action-performed" with the notification
// as it was shown (title, body, extra data such as {url}).
#include "acl.h"
#include "build_settings.h"
#include "notification_client.h"
#include "plugin_args.h"
#include "shell/plugin.h"

#include <gio/gio.h>

#include <memory>

namespace morvanith::shell::plugins {
namespace {

class NotificationPlugin : public Plugin {
 public:
  std::string name() const override { return "notification"; }

  void setup(PluginContext& ctx) override { ctx_ = &ctx; }

  void handle(const std::string& command, const nlohmann::json& args, PluginContext&, Reply reply) override {
    if (command == "notify" || command == "show") {
      NotificationClient* client = this->client();
      if (!client) return reply.error("no desktop notification service is available");
      return client->notify(optional_object(args, "options"), [reply](bool ok, const std::string& error) {
        if (ok) {
          reply.ok();
        } else {
          reply.error(error);
        }
      });
    }
    if (command == "is_permission_granted" || command == "request_permission" || command == "permission_state" ||
        command == "check_permissions") {
      NotificationClient* client = this->client();
      // Linux has no per-program permission: notifications can be shown
      // whenever a notification service is on the session bus.
      auto answer = [command, reply](bool granted) {
        const char* state = granted ? "granted" : "denied";
        if (command == "is_permission_granted") {
          reply.ok(granted);
        } else if (command == "check_permissions") {
          reply.ok(nlohmann::json{{"display", state}});
        } else {
          reply.ok(state);
        }
      };
      if (!client) return answer(false);
      return client->service_available(answer);
    }
    reply.error(acl::unsupported(command_key("notification", command)));
  }

 private:
  // The session bus is reached on first use, so start-up never waits on it.
  NotificationClient* client() {
    if (client_ || bus_failed_) return client_.get();
    GError* err = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
    if (!bus) {
      g_clear_error(&err);
      bus_failed_ = true;
      return nullptr;
    }
    const std::string identifier = ctx_ ? ctx_->app_data_dir().filename().string() : std::string{};
    client_ = std::make_unique<NotificationClient>(bus, MORVANITH_BS_PRODUCT_NAME, identifier);
    g_object_unref(bus);
    client_->on_action([ctx = ctx_](const nlohmann::json& event) {
      if (ctx) ctx->emit(kNotificationActionEvent, event);
    });
    return client_.get();
  }

  PluginContext* ctx_ = nullptr;
  std::unique_ptr<NotificationClient> client_;
  bool bus_failed_ = false;
};

const bool registered = register_plugin_factory("notification", [] { return std::make_unique<NotificationPlugin>(); });

}  // namespace
}  // namespace morvanith::shell::plugins
