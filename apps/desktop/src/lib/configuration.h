// The build-time configuration of the program: identity, the one window, the
// content security policy and the updater settings. The values come from the
// build (CMake cache variables) and are checked when the context is built at
// start-up; a value that does not parse stops the program there.
#pragma once

#include "shell/application.h"
#include "shell/asset_table.h"
#include "shell/csp.h"

#include <string>
#include <vector>

namespace morvanith::lib {

// Host names (with an optional port) are settings; each source's scheme is
// fixed by the policy.
struct BuildSettings {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string web_host;                         // hosted web build, serves the captcha page
  std::string font_css_host;                    // web-font stylesheet service
  std::string font_file_host;                   // web-font file service
  std::string ipc_host;                         // the IPC origin (http)
  std::string backend_host;                     // backend project (https and wss)
  std::string llm_origin;                       // model gateway origin, scheme included
  std::string doh_host;                         // DNS-over-HTTPS resolver
  std::string google_oauth_origin;              // Google OAuth service (revocation), scheme included
  std::string google_api_origin;                // Google Calendar API, scheme included
  std::vector<std::string> error_report_hosts;  // each becomes https://*.<host>
  std::string dev_server_host;                  // development server, development builds only
  std::string updater_endpoint;                 // https URL of the release manifest (loopback http in test builds)
  std::string updater_pubkey;                   // minisign public key, Base64; kept as text
  bool development = false;
  bool test_build = false;  // the gateway, Google's origins and the release manifest may be loopback http stand-ins
};

BuildSettings default_build_settings();

struct UpdaterConfig {
  std::vector<std::string> endpoints;
  std::string pubkey;
};

struct AppContext {
  shell::ShellConfig shell;
  UpdaterConfig updater;
};

// Checks every setting and builds the context. Throws std::invalid_argument
// naming the setting when one does not parse.
AppContext build_generated_context(const BuildSettings& settings, const shell::AssetTable& assets);

shell::ContentSecurityPolicy production_policy(const BuildSettings& settings);
shell::ContentSecurityPolicy development_policy(const BuildSettings& settings);

}  // namespace morvanith::lib
