// The program's own commands: the five database commands and
// seat_traffic_lights. Called on the window thread. seat_traffic_lights is
// answered before the call returns; a database command is handed to the
// managed db::DbWorker, which runs the commands one at a time in the order
// they came, and its answer comes back on the window thread's main loop.
#pragma once

#include "common/locked.h"
#include "shell/plugin.h"
#include "shell/state_registry.h"

#include <memory>
#include <string>

namespace morvanith::lib {

// The title-bar height the page last reported; 43.0 until it reports one.
inline constexpr double kDefaultBarHeight = 43.0;

class TitleBarHeightCell : public common::Locked<double> {
 public:
  TitleBarHeightCell() : common::Locked<double>(kDefaultBarHeight) {}
};

// Managed state sharing the cell that run() creates first.
struct BarHeight {
  std::shared_ptr<TitleBarHeightCell> cell;
};

// Returns false when `command` is none of them (the caller then answers
// "Command <name> not found"); otherwise `reply` has been answered.
bool dispatch_command(const shell::StateRegistry& states, const std::string& command, const nlohmann::json& args,
                      const shell::Reply& reply);

}  // namespace morvanith::lib
