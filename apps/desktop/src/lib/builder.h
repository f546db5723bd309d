// The process's one job: assemble the shell (plugins, managed state, command
// dispatcher, setup hook), build the configuration on its own thread, then
// give the main thread to the window's event loop.
#pragma once

#include "lib/configuration.h"
#include "shell/application.h"
#include "shell/asset_table.h"
#include "shell/plugin.h"

#include <memory>
#include <vector>

namespace morvanith::lib {

// Plugins are registered in this order; any other registered plugin follows
// in name order.
inline constexpr const char* kPluginOrder[] = {"fs", "dialog", "updater", "process", "oauth", "opener", "notification"};

inline constexpr int kFatalExitStatus = 101;
inline constexpr size_t kContextThreadStack = 8 * 1024 * 1024;

struct RunOptions {
  bool automation = false;  // started by WebKitWebDriver
  BuildSettings settings = default_build_settings();
  const shell::AssetTable* assets = nullptr;
};

// One instance of every registered plugin, in registration order: the names
// of kPluginOrder first, then the rest by name.
std::vector<std::unique_ptr<shell::Plugin>> create_plugins();

// Does nothing; the place where start-up work would go.
bool setup_hook(shell::Application& app);

// Returns the process's exit status. Fatal start-up failures write one line on
// standard error and end the process with status 101 from here.
int run(const RunOptions& options);

}  // namespace morvanith::lib
