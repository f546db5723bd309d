// Opens allowed addresses with the desktop's default handler (browser, mail
// program). The address goes to GIO as one argument, never through a shell.
#include "plugin_args.h"
#include "shell/plugin.h"
#include "url_scope.h"

#include <gio/gio.h>

namespace morvanith::shell::plugins {
namespace {

void launched(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Reply> reply(static_cast<Reply*>(data));
  GError* err = nullptr;
  if (!g_app_info_launch_default_for_uri_finish(result, &err)) {
    std::string message = err ? err->message : "unknown error";
    g_clear_error(&err);
    reply->error("Failed to open url: " + message);
    return;
  }
  reply->ok();
}

class OpenerPlugin : public Plugin {
 public:
  std::string name() const override { return "opener"; }

  void handle(const std::string& command, const nlohmann::json& args, PluginContext&, Reply reply) override {
    if (command != "open_url") return reply.error("Command " + command_key("opener", command) + " not found");
    try {
      const std::string url = require_string(args, "url", command);
      if (!url_allowed(url, build_url_patterns())) return reply.error(url_refusal(url));
      // Naming a program would run something other than the user's default
      // handler; the page never asks for it.
      if (optional_string(args, "with", command)) {
        return reply.error("Opening an address with a named program is not supported on this platform");
      }
      g_app_info_launch_default_for_uri_async(url.c_str(), nullptr, nullptr, launched, new Reply(reply));
    } catch (const ArgumentError& e) {
      reply.error(e.what());
    }
  }
};

const bool registered = register_plugin_factory("opener", [] { return std::make_unique<OpenerPlugin>(); });

}  // namespace
}  // namespace morvanith::shell::plugins
