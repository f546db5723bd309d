// Self-update is not part of the Linux build yet: every updater command
// answers that it is not supported, which the page's update check treats as
// a failed check and keeps quiet about.
#include "acl.h"
#include "plugin_args.h"
#include "shell/plugin.h"

namespace morvanith::shell::plugins {
namespace {

class UpdaterPlugin : public Plugin {
 public:
  std::string name() const override { return "updater"; }
  void handle(const std::string& command, const nlohmann::json&, PluginContext&, Reply reply) override {
    reply.error(acl::unsupported(command_key("updater", command)));
  }
};

const bool registered = register_plugin_factory("updater", [] { return std::make_unique<UpdaterPlugin>(); });

}  // namespace
}  // namespace morvanith::shell::plugins
