// Loopback listeners for OAuth redirects: "start" opens one on 127.0.0.1
// and answers its port, ending the one it replaces (one listener at a time,
// however often the page starts one); each completed redirect is emitted as
// "oauth://url" (or "oauth://invalid-url"); "cancel" closes it and frees the
// port.
#include "loopback_server.h"
#include "plugin_args.h"
#include "shell/plugin.h"

#include <map>
#include <memory>

namespace morvanith::shell::plugins {
namespace {

class OAuthPlugin : public Plugin {
 public:
  std::string name() const override { return "oauth"; }

  void handle(const std::string& command, const nlohmann::json& args, PluginContext& ctx, Reply reply) override {
    try {
      if (command == "start") {
        // `config` (ports, response text) is accepted and left at the
        // defaults: any free port, the built-in page.
        PluginContext* c = &ctx;
        auto server = std::make_unique<LoopbackServer>(
            [c](const std::string& url) { c->emit("oauth://url", url); },
            [c](const std::string& reason) { c->emit("oauth://invalid-url", reason); });
        std::string error;
        if (!server->start(error)) return reply.error(error);
        // One sign-in waits at a time: a new start ends the listener of the
        // one before, which nobody will finish now. The new one is bound
        // first, so it cannot be given the old one's port, and a late cancel
        // of that port cannot end it.
        for (auto& [old_port, old] : servers_) old->stop();
        servers_.clear();
        const auto port = server->port();
        servers_[port] = std::move(server);
        return reply.ok(port);
      }
      if (command == "cancel") {
        const auto port = require_uint(args, "port", command);
        auto it = servers_.find(static_cast<std::uint16_t>(port));
        if (port > 65535 || it == servers_.end()) {
          return reply.error("no OAuth listener on port " + std::to_string(port));
        }
        it->second->stop();
        servers_.erase(it);
        return reply.ok();
      }
      reply.error("Command " + command_key("oauth", command) + " not found");
    } catch (const ArgumentError& e) {
      reply.error(e.what());
    }
  }

 private:
  std::map<std::uint16_t, std::unique_ptr<LoopbackServer>> servers_;
};

const bool registered = register_plugin_factory("oauth", [] { return std::make_unique<OAuthPlugin>(); });

}  // namespace
}  // namespace morvanith::shell::plugins
