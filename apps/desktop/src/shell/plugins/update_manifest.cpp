/*
 * Turns the release manifest's JSON into a Release and supplies the rules for judging it: which
 * version counts as newer and which addresses may be fetched. parse_manifest checks only that the
 * needed fields are present. The form of the version is judged by is_newer_version and the address
 * by url_allowed, so callers have to apply those themselves.
 */
#include "update_manifest.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>

namespace morvanith::shell::plugins::updates {
namespace {

// Accepts exactly three dot-separated numbers: "0.1.7" gives {0, 1, 7}, while "1.2", "v1.2.3" and
// "1.2.3-rc1" give null, as does a number too large for unsigned long.
std::optional<std::array<unsigned long, 3>> parse_version(const std::string& text) {
  std::array<unsigned long, 3> parts{};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < 3; ++i) {
    if (p == end || *p < '0' || *p > '9') return std::nullopt;
    auto [next, ec] = std::from_chars(p, end, parts[i]);
    if (ec != std::errc()) return std::nullopt;
    p = next;
    if (i < 2) {
      if (p == end || *p != '.') return std::nullopt;
      ++p;
    }
  }
  if (p != end) return std::nullopt;
  return parts;
}

// A missing field and one of another type both give an empty string, so callers need a single
// test.
std::string string_field(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

}  // namespace

std::string platform_key() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#else
  return "linux-unknown";
#endif
}

bool is_newer_version(const std::string& candidate, const std::string& current) {
  auto a = parse_version(candidate);
  auto b = parse_version(current);
  // Arrays compare number by number from the left, so 0.10.0 is newer than 0.9.9. Equal versions,
  // or one that does not parse, give false.
  return a && b && *a > *b;
}

bool url_allowed(const std::string& url, bool test_build) {
  auto host_ok = [](std::string_view rest, bool loopback_only) {
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    for (unsigned char c : rest) {
      if (c <= 0x20 || c >= 0x7f) return false;
    }
    if (!loopback_only) return true;
    std::string_view host = authority.substr(0, authority.find(':'));
    if (host != "127.0.0.1") return false;
    if (host.size() == authority.size()) return true;
    std::string_view port = authority.substr(host.size() + 1);
    return !port.empty() && port.find_first_not_of("0123456789") == std::string_view::npos;
  };
  constexpr std::string_view https = "https://";
  constexpr std::string_view http = "http://";
  if (url.rfind(https, 0) == 0) return host_ok(std::string_view(url).substr(https.size()), false);
  if (test_build && url.rfind(http, 0) == 0) return host_ok(std::string_view(url).substr(http.size()), true);
  return false;
}

std::optional<Release> parse_manifest(const std::string& body, const std::string& platform, std::string* why) {
  auto fail = [why](std::string text) -> std::optional<Release> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  // With exceptions switched off, malformed text yields a discarded value, which the next line
  // turns into an ordinary failure.
  auto doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("the release manifest is not a JSON object");
  Release r;
  r.version = string_field(doc, "version");
  if (r.version.empty()) return fail("the release manifest names no version");
  r.notes = string_field(doc, "notes");
  r.pub_date = string_field(doc, "pub_date");
  auto platforms = doc.find("platforms");
  if (platforms == doc.end() || !platforms->is_object()) return fail("the release manifest lists no platforms");
  auto entry = platforms->find(platform);
  if (entry == platforms->end() || !entry->is_object())
    return fail("the release manifest offers nothing for " + platform);
  r.url = string_field(*entry, "url");
  r.signature = string_field(*entry, "signature");
  if (r.url.empty() || r.signature.empty())
    return fail("the release manifest's entry for " + platform + " lacks its url or signature");
  return r;
}

}  // namespace morvanith::shell::plugins::updates
