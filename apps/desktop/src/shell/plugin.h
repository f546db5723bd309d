// The contract between the web-view layer and the platform services it lends
// the page. A plugin answers invocations named "plugin:<name>|<command>"; the
// shell admits an invocation only when the permission check allows its key,
// then hands it to the plugin on the window thread.
//
// Threading rules every plugin can rely on:
//  - init_script(), setup() and handle() run on the window thread.
//  - Reply and PluginContext::emit / run_on_window_thread may be used from any
//    thread; they hop to the window thread themselves.
//  - Each Reply is answered exactly once. A second answer is ignored; a Reply
//    dropped without an answer rejects the page's promise with
//    "Command <key> gave no reply", so no page promise hangs forever.
#pragma once

#include "common/outcome.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace morvanith::shell {

// What the page's promise settles with: a JSON value, or a plain error text.
using Outcome = common::Outcome;

// A handle to one pending page call. Cheap to copy; all copies share one
// answer. Safe to keep and answer later from any thread.
class Reply {
 public:
  struct State;  // defined by the bridge
  explicit Reply(std::shared_ptr<State> state) : state_(std::move(state)) {}

  void ok(nlohmann::json value = nullptr) const { settle(Outcome::success(std::move(value))); }
  // `json` must be one complete, valid JSON value.
  void ok_json(std::string json) const { settle(Outcome::success_json(std::move(json))); }
  void error(std::string message) const { settle(Outcome::failure(std::move(message))); }
  void settle(Outcome outcome) const;
  // True once an answer was given (by this copy or another).
  bool settled() const;

 private:
  std::shared_ptr<State> state_;
};

// The program's identity as the build fixed it.
struct AppInfo {
  std::string name;        // "morvanith"
  std::string version;     // "0.1.6"
  std::string identifier;  // "com.hestrovale.morvanith"
};

// What the shell offers a plugin. Owned by the shell; lives as long as the
// window.
class PluginContext {
 public:
  virtual ~PluginContext() = default;

  virtual GtkWindow* window() const = 0;
  virtual WebKitWebView* web_view() const = 0;
  // The label of the calling window; "main" is the only one.
  virtual const std::string& window_label() const = 0;
  // The per-user application-data folder of the identifier
  // ($XDG_DATA_HOME/com.hestrovale.morvanith); the default data folder
  // "morvanith" lives under it.
  virtual const std::filesystem::path& app_data_dir() const = 0;
  // Delivers an event to the page's listen() handlers of that name. The
  // payload reaches the page as a value, never as script text.
  virtual void emit(const std::string& event, const nlohmann::json& payload) = 0;
  // Queues work on the window thread (GTK and WebKit calls belong there).
  virtual void run_on_window_thread(std::function<void()> work) = 0;
  virtual const AppInfo& app_info() const {
    static const AppInfo none;
    return none;
  }
  // The build's configuration section of one plugin (for "updater":
  // {"endpoints": [url], "pubkey": "<base64>"}); null when it has none.
  virtual const nlohmann::json& plugin_config(const std::string& /*plugin*/) const {
    static const nlohmann::json none;
    return none;
  }
};

class Plugin {
 public:
  virtual ~Plugin() = default;

  // The <name> in "plugin:<name>|<command>".
  virtual std::string name() const = 0;
  // Script added at document start to the app's own top-level page (for
  // example the opener's link-click handling). Empty: none. It runs after
  // the internals object is defined, so it may call
  // window.__MORVANITH_INTERNALS__.invoke.
  virtual std::string init_script() const { return {}; }
  // Called once after the window and web view exist, before the page loads.
  // Throwing here is a start-up failure (exit status 101).
  virtual void setup(PluginContext& /*ctx*/) {}
  // One admitted invocation. `args` is the page's argument object (an empty
  // object when the page sent none).
  virtual void handle(const std::string& command, const nlohmann::json& args, PluginContext& ctx, Reply reply) = 0;
};

// ---- Registration ----------------------------------------------------------
// Plugins register a factory by name at static-initialisation time, e.g.
//   static const bool registered =
//       morvanith::shell::register_plugin_factory("fs", [] { return std::make_unique<FsPlugin>(); });
// The program's builder creates the registered plugins in its own fixed order
// (names it does not know are created last, in name order). Because nothing
// references these objects directly, the plugins' CMake target must be an
// OBJECT library (or be linked whole-archive) so the registrations survive
// linking.
using PluginFactory = std::function<std::unique_ptr<Plugin>()>;

bool register_plugin_factory(std::string name, PluginFactory factory);
// Names with a registered factory, in name order.
std::vector<std::string> registered_plugin_names();
// Null when no factory of that name is registered.
std::unique_ptr<Plugin> create_plugin(const std::string& name);

// The permission table: answers whether the window `window_label` may invoke
// `key` ("plugin:<name>|<command>"). Until one is registered nothing is
// permitted. A refused key rejects with "Command <key> not allowed by ACL".
using PermissionCheck = std::function<bool(const std::string& key, const std::string& window_label)>;

bool register_permission_check(PermissionCheck check);
// The registered check, or one that permits nothing.
const PermissionCheck& permission_check();

}  // namespace morvanith::shell
