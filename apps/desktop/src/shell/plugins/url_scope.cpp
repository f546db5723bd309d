/*
 * Decides whether an address may be opened, by comparing it with a short list of patterns.
 * url_patterns turns settings into that list, and build_url_patterns does so once for this build
 * and keeps the result. url_allowed first refuses addresses with unusual characters, then hands
 * the address to the matcher for each pattern's kind until one accepts it. The matchers keep no
 * state and answer false for whatever they cannot parse, so an address no pattern claims is
 * refused.
 */
#include "url_scope.h"

#include "build_settings.h"
#include "common/ascii.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace morvanith::shell::plugins {
namespace {

// Anything a browser or mail program might read differently from us
// (spaces, controls, backslashes, non-ASCII) is refused outright, so what we
// check is what the handler receives.
bool plain_ascii(std::string_view url) {
  // The accepted bytes are 0x21 to 0x7e without the backslash, so a space has to arrive as %20.
  return std::all_of(url.begin(), url.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c > 0x20 && c < 0x7f && c != '\\';
  });
}

// g_uri_parse gives the caller a reference of its own; unique_ptr skips the deleter when the parse
// returned null.
struct UriDeleter {
  void operator()(GUri* u) const { g_uri_unref(u); }
};

bool https_matches(std::string_view url, const UrlPattern& p) {
  std::string text(url);
  GError* err = nullptr;
  // The parser needs a terminated string, hence the copy of the view. The ENCODED flag leaves
  // escapes in the path as written, so "/%6beys" does not equal "/keys".
  std::unique_ptr<GUri, UriDeleter> uri(g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, &err));
  if (!uri) {
    g_clear_error(&err);
    return false;
  }
  const char* scheme = g_uri_get_scheme(uri.get());
  const char* host = g_uri_get_host(uri.get());
  if (!scheme || !ascii_iequals(scheme, "https")) return false;
  if (g_uri_get_userinfo(uri.get()) != nullptr) return false;
  if (!host || !ascii_iequals(host, p.host_or_address)) return false;
  int port = g_uri_get_port(uri.get());
  if (port != -1 && port != 443) return false;
  std::string_view path = g_uri_get_path(uri.get());
  // The query and fragment are not part of this path: "/keys?a=1" matches "/keys", but "/keys/"
  // does not.
  if (p.kind == UrlPattern::Kind::https_exact_path) return path == p.path;
  return path.empty() || path.front() == '/';
}

bool loopback_matches(std::string_view url, const UrlPattern& p) {
  std::string text(url);
  GError* err = nullptr;
  std::unique_ptr<GUri, UriDeleter> uri(g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, &err));
  if (!uri) {
    g_clear_error(&err);
    return false;
  }
  const char* scheme = g_uri_get_scheme(uri.get());
  const char* host = g_uri_get_host(uri.get());
  if (!scheme || !ascii_iequals(scheme, "http") || g_uri_get_userinfo(uri.get()) != nullptr || !host) return false;
  const std::string at = std::string(host) + ":" + std::to_string(g_uri_get_port(uri.get()));
  std::string_view path = g_uri_get_path(uri.get());
  return at == p.host_or_address && (path.empty() || path.front() == '/');
}

// The consent page's pattern: any path on an https origin, or, in a test
// build only, on a loopback http stand-in with its port.
std::vector<UrlPattern> origin_patterns(const std::string& origin, bool test_build) {
  using K = UrlPattern::Kind;
  constexpr std::string_view https = "https://", http = "http://";
  // Everything after the scheme becomes the host to compare, so the setting must be a bare origin:
  // a trailing slash or a port would never equal a parsed host.
  if (origin.rfind(https, 0) == 0) return {{K::https_any_path, origin.substr(https.size()), {}}};
  if (test_build && origin.rfind(http, 0) == 0) {
    std::string rest = origin.substr(http.size());
    // The colon belongs to the prefix, which keeps out names such as "localhost.example:80".
    const bool loopback = rest.rfind("127.0.0.1:", 0) == 0 || rest.rfind("localhost:", 0) == 0;
    if (loopback) return {{K::loopback_any_path, rest, {}}};
  }
  return {};
}

bool mailto_matches(std::string_view url, const UrlPattern& p) {
  constexpr std::string_view prefix = "mailto:";
  if (url.size() < prefix.size() || !ascii_iequals(url.substr(0, prefix.size()), prefix)) return false;
  std::string_view rest = url.substr(prefix.size());
  // Without a "?" this is npos, and substr(0, npos) then yields the whole remainder as the
  // address.
  const auto q = rest.find('?');
  // The address is compared whole: "support@x.y.evil" or a second recipient
  // after a comma is another address.
  if (rest.substr(0, q) != p.host_or_address) return false;
  if (q == std::string_view::npos) return true;
  std::string_view query = rest.substr(q + 1);
  // Checks the fields one by one: "subject=Hi&cc=a" passes the first and is refused at "cc". Empty
  // fields are skipped, and names are not decoded, so an escaped spelling of a name is refused
  // too.
  while (!query.empty()) {
    const auto amp = query.find('&');
    std::string_view field = query.substr(0, amp);
    std::string_view name = field.substr(0, field.find('='));
    // Headers such as to, cc and bcc would add recipients.
    if (!field.empty() && !ascii_iequals(name, "subject") && !ascii_iequals(name, "body")) return false;
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return true;
}

}  // namespace

std::vector<UrlPattern> url_patterns(const UrlScopeSettings& s) {
  using K = UrlPattern::Kind;
  std::vector<UrlPattern> out = origin_patterns(s.google_accounts_origin, s.test_build);
  std::vector<UrlPattern> rest = {
      {K::https_exact_path, s.llm_gateway_host, "/keys"},
      {K::mailto, s.support_address, {}},
      {K::https_exact_path, s.site_host, "/privacy"},
      {K::https_exact_path, s.site_host, "/terms"},
      {K::https_exact_path, s.site_host, "/refund"},
  };
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

const std::vector<UrlPattern>& build_url_patterns() {
  // Built on the first call and kept until exit, so the returned reference stays valid. The values
  // are matched by position and must follow the field order of UrlScopeSettings; swapped strings
  // would still compile.
  static const std::vector<UrlPattern> patterns = url_patterns({
      MORVANITH_BS_GOOGLE_ACCOUNTS_ORIGIN,
      MORVANITH_TEST_BUILD != 0,
      MORVANITH_BS_LLM_HOST,
      MORVANITH_BS_SITE_HOST,
      MORVANITH_BS_SUPPORT_ADDRESS,
  });
  return patterns;
}

bool url_allowed(std::string_view url, const std::vector<UrlPattern>& patterns) {
  if (url.empty() || !plain_ascii(url)) return false;
  for (const auto& p : patterns) {
    // Both https kinds end in the last branch, as would any kind added later without a case here.
    const bool hit = p.kind == UrlPattern::Kind::mailto              ? mailto_matches(url, p)
                     : p.kind == UrlPattern::Kind::loopback_any_path ? loopback_matches(url, p)
                                                                     : https_matches(url, p);
    if (hit) return true;
  }
  return false;
}

std::string url_refusal(std::string_view url) {
  return "Not allowed to open url " + std::string(url);
}

}  // namespace morvanith::shell::plugins
