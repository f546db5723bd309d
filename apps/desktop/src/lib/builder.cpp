#include "lib/builder.h"

#include "db/commands.h"
#include "db/state.h"
#include "db/worker.h"
#include "lib/dispatcher.h"
#include "lib/single_instance.h"
#include "shell/router.h"
#include "shell/state_registry.h"

#include <gtk/gtk.h>
#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace morvanith::lib {
namespace {

[[noreturn]] void fatal(const std::string& line) {
  std::fprintf(stderr, "morvanith: %s\n", line.c_str());
  std::fflush(stderr);
  // No unwinding: nothing started so far needs an orderly end.
  std::_Exit(kFatalExitStatus);
}

struct ContextJob {
  const BuildSettings* settings;
  const shell::AssetTable* assets;
  std::optional<AppContext> context;
  std::string failure;
};

void* build_context_thread(void* arg) {
  auto* job = static_cast<ContextJob*>(arg);
  try {
    job->context = build_generated_context(*job->settings, *job->assets);
  } catch (const std::exception& e) {
    job->failure = e.what();
  } catch (...) {
    job->failure = "unknown error";
  }
  return nullptr;
}

}  // namespace

std::vector<std::unique_ptr<shell::Plugin>> create_plugins() {
  std::vector<std::unique_ptr<shell::Plugin>> plugins;
  std::vector<std::string> names(std::begin(kPluginOrder), std::end(kPluginOrder));
  for (const auto& name : shell::registered_plugin_names()) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  for (const auto& name : names) {
    if (auto p = shell::create_plugin(name)) plugins.push_back(std::move(p));
  }
  return plugins;
}

bool setup_hook(shell::Application&) {
  return true;
}

int run(const RunOptions& options) {
  // 0. One copy per user: a second start raises the running window and ends.
  InstanceClaim claim = claim_single_instance(shell::app_data_dir_for(options.settings.identifier).string());
  if (claim.other_running) {
    std::fprintf(stderr, "morvanith: already running; %s\n",
                 claim.other_raised ? "its window was raised" : "its window could not be reached");
    return 0;
  }
  if (!claim.problem.empty()) std::fprintf(stderr, "[shell] no single-instance guard: %s\n", claim.problem.c_str());

  // 1. The title-bar height cell, held here and by the managed state.
  auto bar_cell = std::make_shared<TitleBarHeightCell>();

  // 2-5. Plugins in their order, managed state, dispatcher, setup hook.
  auto plugins = create_plugins();
  auto states = std::make_shared<shell::StateRegistry>();
  auto db_state = std::make_shared<db::DbState>();
  states->manage(db_state);
  // Destroyed with the registry, after the window: what the page sent before
  // the end still runs then.
  auto db_worker = std::make_shared<db::DbWorker>(db_state);
  states->manage(db_worker);
  states->manage(std::make_shared<BarHeight>(BarHeight{bar_cell}));
  shell::AppCommandHandler dispatcher = [states](const std::string& command, const nlohmann::json& args,
                                                 const shell::Reply& reply) {
    return dispatch_command(*states, command, args, reply);
  };

  // 6. The asset table value handed to the configuration thread.
  static const shell::AssetTable kEmpty{};
  ContextJob job{&options.settings, options.assets ? options.assets : &kEmpty, std::nullopt, {}};

  // 7-8. The context is built on its own thread with an 8 MiB stack.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextThreadStack);
  pthread_t thread;
  if (int err = pthread_create(&thread, &attr, build_context_thread, &job); err != 0) {
    fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(err));
  }
  pthread_attr_destroy(&attr);
  pthread_setname_np(thread, "gen-app-context");
  pthread_join(thread, nullptr);
  if (!job.context) fatal("the generated application context failed during its creation: " + job.failure);

  // 9. Build the application and run it.
  AppContext& context = *job.context;
  context.shell.automation = options.automation;
  context.shell.plugin_config["updater"] = {{"endpoints", context.updater.endpoints},
                                            {"pubkey", context.updater.pubkey}};
  int status = 0;
  try {
    shell::Application app(std::move(context.shell),
                           shell::CommandRouter(std::move(dispatcher), std::move(plugins), shell::permission_check()));
    app.build();
    // A page that went away (a reload, a crash of its process) in the middle
    // of its own transaction would leave it open on the shared connection:
    // the next page's open would wait on its lock and fail, and its writes
    // would join it. Queued behind what the old page sent, ahead of anything
    // the new one sends.
    app.on_page_replaced([db_worker] {
      db_worker->post([](db::DbState& state) {
        db::CommandResult ended = db::end_abandoned_transaction(state);
        if (ended.ok && ended.value == true)
          std::fprintf(stderr, "[db] the page went away in the middle of a transaction; it was rolled back\n");
        else if (!ended.ok)
          std::fprintf(stderr, "[db] could not roll back the transaction of a page that went away: %s\n",
                       ended.error.c_str());
      });
    });
    if (claim.instance) {
      GtkWindow* window = app.context().window();
      claim.instance->on_raise([window] {
        std::fprintf(stderr, "[shell] another start asked for the window: raising it\n");
        gtk_window_present_with_time(window, GDK_CURRENT_TIME);
      });
    }
    if (!setup_hook(app)) fatal("error while running the application: the setup hook failed");
    status = app.run();
    // The window is gone. What the page sent before it still lands (writes
    // run to their end), but no answer will be read: reads are dropped and
    // the running one interrupted, so the process ends as soon as the writes
    // are done. A start meanwhile waits for this copy rather than asking it
    // for a window it no longer has.
    db_state->abandon_reads();
    if (claim.instance) claim.instance->stop_listening();
  } catch (const std::exception& e) {
    fatal(std::string("error while running the application: ") + e.what());
  }
  // 10. Release our hold on the cell.
  bar_cell.reset();
  return status;
}

}  // namespace morvanith::lib
