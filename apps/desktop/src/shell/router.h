// Where one page invocation goes: "plugin:<name>|<command>" keys to the
// registered plugin once the permission check admits them, every other name
// to the program's own command handler. Runs on the window thread.
#pragma once

#include "shell/plugin.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace morvanith::shell {

// The program's own commands. Returns false when the name is not one of
// them; otherwise it has answered (or will answer) `reply`.
using AppCommandHandler =
    std::function<bool(const std::string& command, const nlohmann::json& args, const Reply& reply)>;

class CommandRouter {
 public:
  CommandRouter(AppCommandHandler app, std::vector<std::unique_ptr<Plugin>> plugins, PermissionCheck acl);

  void route(const std::string& command, const nlohmann::json& args, PluginContext& ctx, const Reply& reply);

  // Registration order.
  const std::vector<std::unique_ptr<Plugin>>& plugins() const { return plugins_; }

 private:
  AppCommandHandler app_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  std::map<std::string, Plugin*, std::less<>> by_name_;
  PermissionCheck acl_;
};

}  // namespace morvanith::shell
