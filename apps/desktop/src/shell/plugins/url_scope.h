// Which addresses the opener hands to the system: the Google account pages,
// the LLM gateway's key page, the product site's legal pages and a mail to
// the support address. Host names and the address are settings of the build
// (see cmake/build_settings.cmake; Google's consent origin is shared with the
// web build); tests build their own lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvanith::shell::plugins {

struct UrlPattern {
  enum class Kind {
    https_any_path,    // https://<host>/<anything>
    https_exact_path,  // https://<host><path>, any query or fragment
    mailto,            // mailto:<address>, only subject/body may follow
    loopback_any_path, // http://<loopback host>:<port>/<anything>: a test build's stand-in
  };
  Kind kind;
  std::string host_or_address;
  std::string path;  // https_exact_path only
};

struct UrlScopeSettings {
  std::string google_accounts_origin;  // scheme included; http only for a loopback stand-in
  bool test_build = false;
  std::string llm_gateway_host;
  std::string site_host;
  std::string support_address;
};

// The eight-pattern list minus the authors' profile pages, from settings.
std::vector<UrlPattern> url_patterns(const UrlScopeSettings& settings);
// The list built from this build's settings.
const std::vector<UrlPattern>& build_url_patterns();

bool url_allowed(std::string_view url, const std::vector<UrlPattern>& patterns);

// "Not allowed to open url <url>"
std::string url_refusal(std::string_view url);

}  // namespace morvanith::shell::plugins
