/*
 * Turns the build's macros into a plain settings struct, checks it, and derives from it the
 * window, content security policy and updater settings. default_build_settings only copies;
 * build_generated_context does the checking and throws on the first value that fails, before it
 * fills any part of the context. The two policy functions join setting text into source strings
 * without checking it, so they rely on those checks having run first. The development policy is
 * the production one edited afterwards, which ties it to the exact strings production_policy
 * writes. No state is kept between calls.
 */
#include "lib/configuration.h"

#include "build_settings.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

namespace morvanith::lib {
namespace {

// Empty items are dropped, so "a;;b;" gives {"a", "b"} and an empty text gives an empty list.
// Spaces are not trimmed; one left around a host name is refused later by check_host.
std::vector<std::string> split_list(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ';')) {
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

// A host name with an optional port: letters, digits, '-', '.', one ':'.
void check_host(const std::string& setting, const std::string& host) {
  // These characters end up inside policy sources, where a space would start another source and a
  // ';' another directive. Neither passes here, nor does a '/', so a host can't carry a path.
  bool ok = !host.empty() && host.front() != '.' && host.front() != '-';
  int colons = 0;
  // Read as unsigned char because std::isalnum is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  for (unsigned char c : host) {
    if (c == ':') {
      ++colons;
    } else if (!(std::isalnum(c) || c == '-' || c == '.')) {
      ok = false;
    }
  }
  if (!ok || colons > 1)
    throw std::invalid_argument("build setting " + setting + " does not parse as a host name: \"" + host + "\"");
}

void check_https_url(const std::string& setting, const std::string& url) {
  constexpr std::string_view scheme = "https://";
  // rfind with position 0 can match only at the start, so this is a prefix test.
  if (url.rfind(scheme, 0) != 0)
    throw std::invalid_argument("build setting " + setting + " is not an https URL: \"" + url + "\"");
  std::string rest = url.substr(scheme.size());
  check_host(setting, rest.substr(0, rest.find('/')));
  // Covers the path as well as the host: spaces, control characters and non-ASCII bytes are
  // refused.
  for (unsigned char c : rest) {
    if (c <= 0x20 || c >= 0x7f)
      throw std::invalid_argument("build setting " + setting + " is not an https URL: \"" + url + "\"");
  }
}

bool is_loopback_http_url(const std::string& url) {
  constexpr std::string_view prefix = "http://127.0.0.1";
  if (url.rfind(prefix, 0) != 0) return false;
  std::string_view rest = std::string_view(url).substr(prefix.size());
  std::string_view port = rest.substr(0, rest.find('/'));
  if (!port.empty() && (port.front() != ':' || port.size() == 1 ||
                        port.substr(1).find_first_not_of("0123456789") != std::string_view::npos))
    return false;
  for (unsigned char c : rest) {
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  return true;
}

// The gateway receives the user's key and Google its tokens: only https, or
// in a test build a plain-http loopback stand-in. The build refuses other
// origins already (cmake/gateway_origin.cmake); this keeps a hand-made
// setting honest too.
void check_origin(const std::string& setting, const std::string& origin, bool test_build) {
  constexpr std::string_view https = "https://";
  if (origin.rfind(https, 0) == 0) {
    // An origin has no path, and check_host refuses '/', so even a trailing slash fails here.
    check_host(setting, origin.substr(https.size()));
    return;
  }
  if (test_build) {
    for (std::string_view loopback : {"http://127.0.0.1", "http://localhost"}) {
      if (origin.rfind(loopback, 0) != 0) continue;
      std::string_view rest = std::string_view(origin).substr(loopback.size());
      bool port = rest.empty() || (rest.size() > 1 && rest.front() == ':' &&
                                   rest.substr(1).find_first_not_of("0123456789") == std::string_view::npos);
      if (port) return;
    }
  }
  throw std::invalid_argument("build setting " + setting + " is not an https origin" +
                              std::string(test_build ? " or a loopback origin" : "") + ": \"" + origin + "\"");
}

// "https://www.googleapis.com" -> "www.googleapis.com".
std::string origin_host(const std::string& origin) {
  size_t at = origin.find("://");
  return at == std::string::npos ? origin : origin.substr(at + 3);
}

// "x.supabase.co" -> "supabase.co": the platform domain behind a project host.
std::string parent_domain(const std::string& host) {
  // A port stays attached: "x.supabase.co:443" gives "supabase.co:443". A name without a dot comes
  // back whole.
  size_t dot = host.find('.');
  return dot == std::string::npos ? host : host.substr(dot + 1);
}

}  // namespace

// Nothing is checked here, so the product name and version can be read, as main does for
// --version, even when another setting would not parse.
BuildSettings default_build_settings() {
  BuildSettings s;
  s.product_name = MORVANITH_BS_PRODUCT_NAME;
  s.version = MORVANITH_BS_VERSION;
  s.identifier = MORVANITH_BS_IDENTIFIER;
  s.web_host = MORVANITH_BS_WEB_HOST;
  s.font_css_host = MORVANITH_BS_FONT_CSS_HOST;
  s.font_file_host = MORVANITH_BS_FONT_FILE_HOST;
  s.ipc_host = MORVANITH_BS_IPC_HOST;
  s.backend_host = MORVANITH_BS_BACKEND_HOST;
  s.llm_origin = MORVANITH_BS_LLM_ORIGIN;
  s.doh_host = MORVANITH_BS_DOH_HOST;
  s.google_oauth_origin = MORVANITH_BS_GOOGLE_OAUTH_ORIGIN;
  s.google_api_origin = MORVANITH_BS_GOOGLE_API_ORIGIN;
  s.error_report_hosts = split_list(MORVANITH_BS_ERROR_REPORT_HOSTS);
  s.dev_server_host = MORVANITH_BS_DEV_SERVER_HOST;
  s.updater_endpoint = MORVANITH_BS_UPDATER_ENDPOINT;
  s.updater_pubkey = MORVANITH_BS_UPDATER_PUBKEY;
  s.development = MORVANITH_DEVELOPMENT != 0;
  s.test_build = MORVANITH_TEST_BUILD != 0;
  return s;
}

shell::ContentSecurityPolicy production_policy(const BuildSettings& s) {
  // development_policy finds the backend and Google entries by comparing whole strings. A change
  // to how they are spelled here must be made there too, or they stop being widened.
  std::vector<std::string> connect = {
      "'self'",
      "ipc:",
      "http://" + s.ipc_host,
      "https://" + s.backend_host,
      "wss://" + s.backend_host,
      s.llm_origin,
      "https://" + s.doh_host,
      s.google_oauth_origin,
      s.google_api_origin,
  };
  // The wildcard matches subdomains of the host, not the host itself.
  for (const auto& h : s.error_report_hosts) connect.push_back("https://*." + h);
  std::vector<std::string> frames = {"https://" + s.web_host};
  // A test build's loopback stand-in also serves the captcha page, so the
  // account forms can be driven without leaving the machine.
  if (s.test_build && s.llm_origin.rfind("http://", 0) == 0) frames.push_back(s.llm_origin);
  return shell::ContentSecurityPolicy{{
      {"default-src", {"'self'"}},
      {"script-src", {"'self'", "'wasm-unsafe-eval'"}},
      {"frame-src", frames},
      {"style-src", {"'self'", "'unsafe-inline'", "https://" + s.font_css_host}},
      {"font-src", {"'self'", "data:", "https://" + s.font_file_host}},
      {"img-src", {"'self'", "data:", "blob:"}},
      {"worker-src", {"'self'", "blob:"}},
      {"connect-src", connect},
      {"object-src", {"'none'"}},
      {"base-uri", {"'self'"}},
      {"frame-ancestors", {"'none'"}},
  }};
}

shell::ContentSecurityPolicy development_policy(const BuildSettings& s) {
  shell::ContentSecurityPolicy p = production_policy(s);
  const std::string backend_wild = "*." + parent_domain(s.backend_host);
  const std::string google_wild = "https://*." + parent_domain(origin_host(s.google_api_origin));
  // Directives are picked by name; those not named below keep their production sources.
  for (auto& d : p.directives) {
    if (d.name == "script-src") {
      d.sources.push_back("'unsafe-inline'");
      d.sources.push_back("'unsafe-eval'");
    } else if (d.name == "frame-src") {
      d.sources.push_back("'self'");
    } else if (d.name == "img-src") {
      d.sources.push_back("http://" + s.dev_server_host);
    } else if (d.name == "connect-src") {
      std::vector<std::string> out;
      for (const auto& src : d.sources) {
        if (src == "https://" + s.backend_host) {
          out.push_back("https://" + backend_wild);
        } else if (src == "wss://" + s.backend_host) {
          out.push_back("wss://" + backend_wild);
        } else if (src == s.google_oauth_origin && src.rfind("https://", 0) == 0) {
          // Only https origins reach this; a loopback http one keeps its exact form, since the
          // https wildcard would not cover it.
          out.push_back(google_wild);
        } else if (src == s.google_api_origin && src.rfind("https://", 0) == 0) {
          // The two Google origins stand next to each other in the production list, so comparing
          // with the last entry is enough to avoid writing the same wildcard twice.
          if (google_wild != out.back()) out.push_back(google_wild);
        } else {
          out.push_back(src);
        }
      }
      out.push_back("http://" + s.dev_server_host);
      // WebSocket connections need their own source, as an http one does not match ws URLs.
      out.push_back("ws://" + s.dev_server_host);
      d.sources = out;
    }
  }
  return p;
}

AppContext build_generated_context(const BuildSettings& s, const shell::AssetTable& assets) {
  check_host("MORVANITH_WEB_HOST", s.web_host);
  check_host("MORVANITH_FONT_CSS_HOST", s.font_css_host);
  check_host("MORVANITH_FONT_FILE_HOST", s.font_file_host);
  check_host("MORVANITH_IPC_HOST", s.ipc_host);
  check_host("MORVANITH_BACKEND_HOST", s.backend_host);
  check_origin("MORVANITH_LLM_ORIGIN", s.llm_origin, s.test_build);
  check_host("MORVANITH_DOH_HOST", s.doh_host);
  check_origin("MORVANITH_GOOGLE_OAUTH_ORIGIN", s.google_oauth_origin, s.test_build);
  check_origin("MORVANITH_GOOGLE_API_ORIGIN", s.google_api_origin, s.test_build);
  for (const auto& h : s.error_report_hosts) check_host("MORVANITH_ERROR_REPORT_HOSTS", h);
  // Checked in every build, so it must parse even where the development policy is not used.
  check_host("MORVANITH_DEV_SERVER_HOST", s.dev_server_host);
  // A test build may read its releases from a stand-in on the loopback
  // address; every other build only over https.
  if (!(s.test_build && is_loopback_http_url(s.updater_endpoint)))
    check_https_url("MORVANITH_UPDATER_ENDPOINT", s.updater_endpoint);
  unsigned major = 0, minor = 0, patch = 0;
  char tail = 0;
  // The trailing %c catches leftovers: "1.2.3" converts three fields and passes, "1.2.3-beta"
  // converts four and "1.2" two, and both are refused.
  if (std::sscanf(s.version.c_str(), "%u.%u.%u%c", &major, &minor, &patch, &tail) != 3)
    throw std::invalid_argument("build setting MORVANITH_VERSION does not parse: \"" + s.version + "\"");
  if (s.identifier.empty() || s.identifier.find('/') != std::string::npos || s.identifier.front() == '.')
    throw std::invalid_argument("build setting MORVANITH_IDENTIFIER does not parse: \"" + s.identifier + "\"");

  AppContext ctx;
  ctx.shell.identifier = s.identifier;
  ctx.shell.product_name = s.product_name;
  ctx.shell.version = s.version;
  ctx.shell.scheme = "morvanith";
  ctx.shell.window.label = "main";
  ctx.shell.window.title = s.product_name;
  ctx.shell.window.width = 1440;
  ctx.shell.window.height = 900;
  ctx.shell.window.min_width = 1100;
  ctx.shell.window.min_height = 720;
  ctx.shell.window.background = {7, 10, 18, 255};
  ctx.shell.window.background_throttling = false;
  ctx.shell.window.start_path = "/";
  ctx.shell.policy = s.development ? development_policy(s) : production_policy(s);
  // Only the address is kept, so the table must outlive the context.
  ctx.shell.assets = &assets;
  // The key stays text here; the updater decodes it when it verifies a
  // download, so a start never depends on it.
  ctx.updater.endpoints = {s.updater_endpoint};
  ctx.updater.pubkey = s.updater_pubkey;
  return ctx;
}

}  // namespace morvanith::lib
