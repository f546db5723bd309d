// Restarting the program from the page ("plugin:process|restart").
//
// The restart closes the window the ordinary way, so the event loop ends and
// the program takes down everything it built — the open database first of
// all — before the process image is replaced with a fresh copy of itself.
// Replacing it from inside the event loop would skip that and leave the
// database to the operating system.
#include "plugin_args.h"
#include "shell/plugin.h"
#include "update_install.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace morvanith::shell::plugins {
namespace {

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

std::vector<std::string>& restart_arguments() {
  static std::vector<std::string> args;
  return args;
}

// Runs at normal process exit, after the program's run has returned.
void exec_self() {
  auto& args = restart_arguments();
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  // The program file by the name it was started from, not /proc/self/exe:
  // after an update replaced the file, that link names the old, deleted copy,
  // and the restart is what brings the new one up.
  const auto& program = updates::own_program_path();
  ::execv(program.empty() ? "/proc/self/exe" : program.c_str(), argv.data());
  std::fprintf(stderr, "[process] restart failed: %s\n", std::strerror(errno));
}

class ProcessPlugin : public Plugin {
 public:
  std::string name() const override { return "process"; }

  void handle(const std::string& command, const nlohmann::json&, PluginContext& ctx, Reply reply) override {
    if (command != "restart") return reply.error("Command " + command_key("process", command) + " not found");
    static std::atomic<bool> requested{false};
    if (!requested.exchange(true)) {
      restart_arguments() = own_arguments();
      if (restart_arguments().empty() || std::atexit(exec_self) != 0) {
        requested = false;
        return reply.error("restart failed: the program could not arrange its own restart");
      }
    }
    reply.ok();
    gtk_window_close(ctx.window());
  }
};

const bool registered = register_plugin_factory("process", [] { return std::make_unique<ProcessPlugin>(); });

}  // namespace
}  // namespace morvanith::shell::plugins
