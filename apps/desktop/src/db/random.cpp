/*
 * Draws kernel random bytes and spells bytes as hex; a failed draw returns no partial string.
 */
#include "db/random.h"

#include "db/fs_util.h"

#include <cerrno>
#include <sys/random.h>

namespace morvanith::db {

Result<std::string> random_bytes(size_t n) {
  std::string out(n, '\0');
  size_t got = 0;
  while (got < n) {
    // May deliver fewer bytes than asked, so each pass continues at got.
    ssize_t r = ::getrandom(out.data() + got, n - got, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      return Error{os_error_text(errno)};
    }
    got += static_cast<size_t>(r);
  }
  return out;
}

std::string to_hex(const std::string& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned, or bytes from 0x80 up could index below zero.
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 0x0f]);
  }
  return out;
}

}  // namespace morvanith::db
