// Page-to-page events through the shell. The page's listen() keeps its
// handlers in the bridge itself; listen/unlisten here only hand out and take
// back ids, and emit passes an event on to every listener of that name.
#include "plugin_args.h"
#include "shell/plugin.h"

#include <algorithm>
#include <cctype>

namespace morvanith::shell::plugins {
namespace {

// The names the native side emits ("oauth://url", ...) fit this set too.
bool valid_event_name(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '/' || c == ':' || c == '_';
  });
}

class EventPlugin : public Plugin {
 public:
  std::string name() const override { return "event"; }

  void handle(const std::string& command, const nlohmann::json& args, PluginContext& ctx, Reply reply) override {
    try {
      const std::string event = require_string(args, "event", command);
      if (!valid_event_name(event)) {
        return reply.error("Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.");
      }
      if (command == "listen") return reply.ok(++last_id_);
      if (command == "unlisten") return reply.ok();
      if (command == "emit" || command == "emit_to") {
        if (command == "emit_to") {
          // Only the one window exists; any other target reaches nobody.
          const auto* target = find_arg(args, "target");
          const bool ours = !target || (target->is_string() && target->get<std::string>() == ctx.window_label()) ||
                            (target->is_object() && target->value("label", ctx.window_label()) == ctx.window_label());
          if (!ours) return reply.ok();
        }
        const auto* payload = find_arg(args, "payload");
        ctx.emit(event, payload ? *payload : nlohmann::json(nullptr));
        return reply.ok();
      }
      reply.error("Command " + command_key("event", command) + " not found");
    } catch (const ArgumentError& e) {
      reply.error(e.what());
    }
  }

 private:
  std::uint64_t last_id_ = 0;
};

const bool registered = register_plugin_factory("event", [] { return std::make_unique<EventPlugin>(); });

}  // namespace
}  // namespace morvanith::shell::plugins
