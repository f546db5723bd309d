// The window and its web view: one GTK window holding one WebKit view that
// shows the embedded web files from the app's own origin, with the page
// bridge installed. Everything here runs on the window (main) thread.
#pragma once

#include "shell/asset_table.h"
#include "shell/csp.h"
#include "shell/plugin.h"
#include "shell/router.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace morvanith::shell {

struct Rgba {
  unsigned char r = 0, g = 0, b = 0, a = 255;
};

struct WindowConfig {
  std::string label = "main";
  std::string title;
  int width = 800, height = 600;
  int min_width = 0, min_height = 0;
  Rgba background;
  bool background_throttling = true;
  std::string start_path = "/";  // on the app origin
};

struct ShellConfig {
  std::string identifier;  // names the application-data folder
  std::string product_name;
  std::string version;  // "major.minor.patch"
  std::string scheme = "morvanith";
  WindowConfig window;
  ContentSecurityPolicy policy;  // served with every HTML answer
  const AssetTable* assets = nullptr;
  bool automation = false;                                  // allow WebKitWebDriver to drive the view
  nlohmann::json plugin_config = nlohmann::json::object();  // by plugin name
};

class Application {
 public:
  Application(ShellConfig config, CommandRouter router);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Creates the web context, window and view, sets up the plugins and starts
  // loading the page. Throws std::runtime_error when GTK has no display or a
  // plugin's setup fails.
  void build();
  // Runs the event loop until the window closes. Returns the exit status.
  int run();

  // `handler` runs on the window thread whenever the page that was shown is
  // going away: the main frame starts or commits another document (a
  // reload included), or the page's process ended. What the old page left
  // half-done is to be put right before the next page's first command.
  void on_page_replaced(std::function<void()> handler);

  PluginContext& context();
  // "morvanith://localhost"
  std::string app_origin() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// $XDG_DATA_HOME (or ~/.local/share) joined with the identifier.
std::filesystem::path app_data_dir_for(const std::string& identifier);

}  // namespace morvanith::shell
