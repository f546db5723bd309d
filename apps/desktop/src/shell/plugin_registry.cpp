/*
 * Holds two process-wide tables, plugin factories by name and one permission check, filled by the
 * register functions and read by the lookups beside them.
 */
#include "shell/plugin.h"

#include <map>
#include <mutex>

namespace morvanith::shell {
namespace {

// Function-local statics: plugins register during static initialisation, in
// an order the linker chooses.
std::map<std::string, PluginFactory>& factories() {
  static std::map<std::string, PluginFactory> map;
  return map;
}

PermissionCheck& permission_slot() {
  static PermissionCheck check;
  return check;
}

}  // namespace

// The first factory under a name wins: a duplicate returns false and leaves the map as it was.
bool register_plugin_factory(std::string name, PluginFactory factory) {
  return factories().emplace(std::move(name), std::move(factory)).second;
}

std::vector<std::string> registered_plugin_names() {
  std::vector<std::string> names;
  for (const auto& [name, _] : factories()) names.push_back(name);
  return names;
}

std::unique_ptr<Plugin> create_plugin(const std::string& name) {
  auto it = factories().find(name);
  if (it == factories().end()) return nullptr;
  return it->second();
}

// Only one non-empty check can take the slot; later ones are turned away.
bool register_permission_check(PermissionCheck check) {
  if (permission_slot()) return false;
  permission_slot() = std::move(check);
  return true;
}

// Until a check is registered, the fallback refuses every command.
const PermissionCheck& permission_check() {
  static const PermissionCheck none = [](const std::string&, const std::string&) { return false; };
  return permission_slot() ? permission_slot() : none;
}

}  // namespace morvanith::shell
