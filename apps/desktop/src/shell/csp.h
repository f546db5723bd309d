// A content security policy kept as ordered directives, so the served header
// keeps the configured order and only script-src is ever extended.
#pragma once

#include <string>
#include <vector>

namespace morvanith::shell {

struct CspDirective {
  std::string name;
  std::vector<std::string> sources;
};

struct ContentSecurityPolicy {
  std::vector<CspDirective> directives;

  // "name src src; name src; ..." in directive order.
  std::string to_header() const;
  // The same policy with `extra` appended to script-src (added as a new
  // directive at the end when the policy has none).
  ContentSecurityPolicy with_script_sources(const std::vector<std::string>& extra) const;
  // Parses "a b; c d". Throws std::invalid_argument on a source holding a
  // character a header value cannot carry.
  static ContentSecurityPolicy parse(const std::string& text);
};

}  // namespace morvanith::shell
