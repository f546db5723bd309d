#include "lib/dispatcher.h"

#include "common/args.h"
#include "db/command_args.h"
#include "db/state.h"
#include "db/worker.h"

#include <glib.h>

#include <functional>

namespace morvanith::lib {
namespace {

std::string unmanaged(const std::string& command, const char* type) {
  return std::string("state not managed for field `") + type + "` on command `" + command + "`";
}

void seat_traffic_lights(const shell::StateRegistry& states, const std::string& command, const nlohmann::json& args,
                         const shell::Reply& reply) {
  // Read order: the window (always the caller's), barHeight, BarHeight.
  const nlohmann::json* value = nullptr;
  if (args.is_object()) {
    auto it = args.find("barHeight");
    if (it != args.end()) value = &*it;
  }
  if (!value)
    return reply.error(common::invalid_arg(command, "barHeight", common::missing_arg_reason(command, "barHeight")));
  if (!value->is_number())
    return reply.error(
        common::invalid_arg(command, "barHeight", "invalid type: " + common::describe_arg(*value) + ", expected f64"));
  BarHeight* bar = states.get<BarHeight>();
  if (!bar || !bar->cell) return reply.error(unmanaged(command, "BarHeight"));
  if (auto stored = bar->cell->set(value->get<double>()); !stored) return reply.error(stored.error());
  reply.ok(nullptr);
}

// Always queued, never run in place: a job that ends while no main loop runs
// (the window is gone and the program is ending) leaves its reply unsent
// instead of touching the web view from the worker's thread.
void settle_on_window_thread(shell::Reply reply, db::CommandResult result) {
  auto* settle = new std::function<void()>([reply = std::move(reply), result = std::move(result)]() mutable {
    if (result.ok && !result.value_json.empty()) {
      reply.ok_json(std::move(result.value_json));
    } else if (result.ok) {
      reply.ok(std::move(result.value));
    } else {
      reply.error(std::move(result.error));
    }
  });
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      settle, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace

bool dispatch_command(const shell::StateRegistry& states, const std::string& command, const nlohmann::json& args,
                      const shell::Reply& reply) {
  if (command == "seat_traffic_lights") {
    seat_traffic_lights(states, command, args, reply);
    return true;
  }
  if (command != "db_init" && command != "db_query" && command != "db_execute" && command != "db_execute_batch" &&
      command != "db_relocate")
    return false;
  if (!states.get<db::DbState>()) {
    reply.error(unmanaged(command, "DbState"));
    return true;
  }
  db::DbWorker* worker = states.get<db::DbWorker>();
  if (!worker) {
    reply.error(unmanaged(command, "DbWorker"));
    return true;
  }
  // The command runs on the database's own thread, behind those the page
  // sent before it; the window thread goes back to input and drawing.
  worker->post([command, args, reply](db::DbState& state) {
    bool known = false;
    // Rows come back as JSON text: the reply is text anyway, and a tree of
    // 60,000 rows costs more to build and copy than the reading itself.
    db::CommandResult result = db::dispatch_db_command(state, command, args, known, /*rows_as_json=*/true);
    settle_on_window_thread(reply, std::move(result));
  });
  return true;
}

}  // namespace morvanith::lib
