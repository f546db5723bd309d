#include "process.h"

#include "plugin_args.h"
#include "shell/plugin.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace morvanith::shell::plugins {
namespace {

std::function<void()>& before_restart() {
  static std::function<void()> hook;
  return hook;
}

// The arguments this process was started with, so the new image starts the
// same way (for example with --automation under test).
std::vector<std::string> own_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::string::size_type start = 0;
  while (start < all.size()) {
    auto end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.emplace_back(all, start, end - start);
    start = end + 1;
  }
  return args;
}

class ProcessPlugin : public Plugin {
 public:
  std::string name() const override { return "process"; }

  void handle(const std::string& command, const nlohmann::json&, PluginContext&, Reply reply) override {
    if (command != "restart") return reply.error("Command " + command_key("process", command) + " not found");
    if (before_restart()) before_restart()();
    auto args = own_arguments();
    if (args.empty()) return reply.error("restart failed: the program's arguments could not be read");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    // Only reached when the new image could not be started; the database was
    // closed, and the page's next db_init opens it again.
    reply.error(std::string("restart failed: ") + std::strerror(errno));
  }
};

const bool registered = register_plugin_factory("process", [] { return std::make_unique<ProcessPlugin>(); });

}  // namespace

void set_before_restart(std::function<void()> hook) { before_restart() = std::move(hook); }

}  // namespace morvanith::shell::plugins
