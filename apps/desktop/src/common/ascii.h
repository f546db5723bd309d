// Comparisons of protocol words (URL schemes, hosts, header names), which are
// ASCII and case-blind whatever the locale says.
#pragma once

#include <algorithm>
#include <string_view>

namespace morvanith {

inline bool ascii_iequals(std::string_view a, std::string_view b) {
  constexpr auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace morvanith
