/*
 * Answers a page command through the given Reply: plugin keys are checked, split at the bar and
 * looked up by name, while refusals, unknown names and exceptions become error replies.
 */
#include "shell/router.h"

namespace morvanith::shell {

CommandRouter::CommandRouter(AppCommandHandler app, std::vector<std::unique_ptr<Plugin>> plugins, PermissionCheck acl)
    : app_(std::move(app)), plugins_(std::move(plugins)), acl_(std::move(acl)) {
  // The map borrows from plugins_; when two plugins share a name, emplace keeps the first.
  for (const auto& p : plugins_) by_name_.emplace(p->name(), p.get());
}

void CommandRouter::route(const std::string& command, const nlohmann::json& args, PluginContext& ctx,
                          const Reply& reply) {
  static constexpr std::string_view kPluginPrefix = "plugin:";
  try {
    if (command.compare(0, kPluginPrefix.size(), kPluginPrefix) == 0) {
      // For "plugin:fs|read" the bar is at 9, which gives plugin "fs" and command "read".
      const size_t bar = command.find('|', kPluginPrefix.size());
      // Checked before the lookup, so a refused page cannot tell which plugins exist. An empty
      // check refuses them all.
      if (!acl_ || !acl_(command, ctx.window_label())) {
        reply.error("Command " + command + " not allowed by ACL");
        return;
      }
      auto it = bar == std::string::npos
                    ? by_name_.end()
                    : by_name_.find(std::string_view(command).substr(kPluginPrefix.size(), bar - kPluginPrefix.size()));
      if (it == by_name_.end()) {
        reply.error("Command " + command + " not found");
        return;
      }
      it->second->handle(command.substr(bar + 1), args, ctx, reply);
      return;
    }
    if (!app_ || !app_(command, args, reply)) reply.error("Command " + command + " not found");
  } catch (const std::exception& e) {
    // A throwing body must still answer, or the page's promise would hang.
    reply.error(e.what());
  }
}

}  // namespace morvanith::shell
