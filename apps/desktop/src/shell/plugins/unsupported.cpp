// Plugins whose commands are granted but have no meaning in this shell on
// Linux (application menus, tray icons, image objects): each call answers
// with the not-supported text, which the page can tell apart from a refusal.
#include "acl.h"
#include "plugin_args.h"
#include "shell/plugin.h"

namespace morvanith::shell::plugins {
namespace {

class UnsupportedPlugin : public Plugin {
 public:
  explicit UnsupportedPlugin(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }
  void handle(const std::string& command, const nlohmann::json&, PluginContext&, Reply reply) override {
    reply.error(acl::unsupported(command_key(name_, command)));
  }

 private:
  std::string name_;
};

const bool registered = [] {
  for (const char* name : {"menu", "tray", "image"}) {
    register_plugin_factory(name, [name] { return std::make_unique<UnsupportedPlugin>(name); });
  }
  return true;
}();

}  // namespace
}  // namespace morvanith::shell::plugins
