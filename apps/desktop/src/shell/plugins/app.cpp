// What the page may ask about the program itself.
#include "acl.h"
#include "build_settings.h"
#include "plugin_args.h"
#include "shell/plugin.h"

#include <webkit2/webkit2.h>

#include <string>

namespace morvanith::shell::plugins {
namespace {

class AppPlugin : public Plugin {
 public:
  std::string name() const override { return "app"; }

  void handle(const std::string& command, const nlohmann::json&, PluginContext& ctx, Reply reply) override {
    if (command == "name") return reply.ok(MORVANITH_BS_PRODUCT_NAME);
    if (command == "version") return reply.ok(MORVANITH_BS_VERSION);
    // The web-view engine the page runs in, as loaded at run time.
    if (command == "framework_version") {
      return reply.ok(std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) +
                      "." + std::to_string(webkit_get_micro_version()));
    }
    // The application-data folder is named after the identifier.
    if (command == "identifier") return reply.ok(ctx.app_data_dir().filename().string());
    // Not built as a package whose kind the program knows.
    if (command == "bundle_type") return reply.ok(nullptr);
    if (command == "supports_multiple_windows") return reply.ok(true);
    // register_listener/remove_listener serve a phone's back button.
    reply.error(acl::unsupported(command_key("app", command)));
  }
};

const bool registered = register_plugin_factory("app", [] { return std::make_unique<AppPlugin>(); });

}  // namespace
}  // namespace morvanith::shell::plugins
