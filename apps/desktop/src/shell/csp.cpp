/*
 * Turns policy text into ordered directives and those back into a header value. parse splits at
 * ";" and then at white space, taking the first word of each part as the name. with_script_sources
 * works on a copy, so one parsed policy can be extended differently for each answer.
 */
#include "shell/csp.h"

#include <sstream>
#include <stdexcept>

namespace morvanith::shell {

std::string ContentSecurityPolicy::to_header() const {
  std::string out;
  for (const auto& d : directives) {
    if (!out.empty()) out += "; ";
    out += d.name;
    for (const auto& s : d.sources) {
      out += ' ';
      out += s;
    }
  }
  return out;
}

ContentSecurityPolicy ContentSecurityPolicy::with_script_sources(const std::vector<std::string>& extra) const {
  ContentSecurityPolicy copy = *this;
  for (auto& d : copy.directives) {
    // Only the first script-src is extended, which is the one browsers obey when a directive is
    // repeated.
    if (d.name == "script-src") {
      d.sources.insert(d.sources.end(), extra.begin(), extra.end());
      return copy;
    }
  }
  copy.directives.push_back({"script-src", extra});
  return copy;
}

ContentSecurityPolicy ContentSecurityPolicy::parse(const std::string& text) {
  ContentSecurityPolicy policy;
  std::stringstream all(text);
  std::string part;
  while (std::getline(all, part, ';')) {
    std::stringstream words(part);
    std::string word;
    CspDirective d;
    while (words >> word) {
      for (unsigned char c : word) {
        // A comma would split the header value into two policies. The range refuses control
        // characters and non-ASCII bytes, such as the 0xc3 that begins a UTF-8 "é".
        if (c < 0x21 || c > 0x7e || c == ',') throw std::invalid_argument("bad character in policy source: " + word);
      }
      if (d.name.empty()) {
        d.name = word;
      } else {
        d.sources.push_back(word);
      }
    }
    if (d.name.empty()) continue;  // "a; ; b" and a trailing ";" carry nothing
    policy.directives.push_back(std::move(d));
  }
  return policy;
}

}  // namespace morvanith::shell
