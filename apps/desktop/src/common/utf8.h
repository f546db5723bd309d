#pragma once
// Well-formed UTF-8 as the database and the bridge both demand it: no
// overlong forms, no surrogates, nothing above U+10FFFF.

#include <cstddef>
#include <optional>

namespace morvanith {

struct Utf8Fault {
  size_t at;        // index of the sequence's first byte
  size_t good;      // bytes of that sequence that were still valid
  bool incomplete;  // the text ended inside the sequence
};

inline std::optional<Utf8Fault> find_utf8_fault(const unsigned char* s, size_t len) {
  size_t i = 0;
  while (i < len) {
    unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t need;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return Utf8Fault{i, 1, false};
    }
    size_t good = 1;
    for (size_t k = 1; k <= need; ++k) {
      if (i + k >= len) return Utf8Fault{i, good, true};
      unsigned char b = s[i + k];
      if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return Utf8Fault{i, good, false};
      ++good;
    }
    i += need + 1;
  }
  return std::nullopt;
}

}  // namespace morvanith
