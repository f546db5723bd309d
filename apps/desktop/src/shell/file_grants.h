// Files the page may read once as a plain byte stream from the app's own
// origin, at kFileGrantPath + a name only the page that asked was told. A
// large file then reaches the page as bytes it can read as they come, not as
// one escaped text inside a message reply.
//
// Invariants:
//  1. A grant holds a descriptor the file plugin opened after its path scope
//     admitted the path; what the page reads is that file, whatever is put at
//     the path afterwards. Nothing else can be granted.
//  2. A name is 32 random bytes as hex, and serves one request: taking a
//     grant removes it.
//  3. At most kMaxFileGrants wait at once (the oldest is dropped for a new
//     one), and a page that goes away takes its unused grants with it.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace morvanith::shell {

inline constexpr std::string_view kFileGrantPath = "/__file/";
inline constexpr std::size_t kMaxFileGrants = 16;

struct FileGrant {
  int fd = -1;
  std::uint64_t size = 0;
};

class FileGrants {
 public:
  static FileGrants& get();

  // Takes ownership of `fd`; returns the grant's name, or nothing when the
  // system has no random source (the descriptor is then closed).
  std::optional<std::string> add(int fd, std::uint64_t size);
  // The grant of that name, now the caller's (its descriptor included).
  std::optional<FileGrant> take(std::string_view name);
  void clear();
  std::size_t count();

 private:
  std::mutex mutex_;
  std::map<std::string, FileGrant, std::less<>> grants_;
  std::map<std::uint64_t, std::string> order_;  // age -> name, oldest first
  std::uint64_t added_ = 0;
};

}  // namespace morvanith::shell
