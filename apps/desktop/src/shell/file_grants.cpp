/*
 * Keeps open descriptors under random one-time names, with a second map that records their age.
 * Both maps change together under the mutex, and a descriptor is closed here unless take hands it
 * to the caller.
 */
#include "shell/file_grants.h"

#include "common/random_hex.h"

#include <unistd.h>

#include <stdexcept>

namespace morvanith::shell {

FileGrants& FileGrants::get() {
  static FileGrants grants;
  return grants;
}

std::optional<std::string> FileGrants::add(int fd, std::uint64_t size) {
  std::string name;
  try {
    name = random_hex(32);
  } catch (const std::runtime_error&) {
    ::close(fd);
    return std::nullopt;
  }
  std::lock_guard lock(mutex_);
  // With 16 grants waiting, a 17th first closes and removes the one with the lowest number in
  // order_.
  while (grants_.size() >= kMaxFileGrants && !order_.empty()) {
    auto oldest = order_.begin();
    if (auto it = grants_.find(oldest->second); it != grants_.end()) {
      ::close(it->second.fd);
      grants_.erase(it);
    }
    order_.erase(oldest);
  }
  grants_.emplace(name, FileGrant{fd, size});
  order_.emplace(++added_, name);
  return name;
}

std::optional<FileGrant> FileGrants::take(std::string_view name) {
  std::lock_guard lock(mutex_);
  auto it = grants_.find(name);
  if (it == grants_.end()) return std::nullopt;
  FileGrant grant = it->second;
  // The age entry goes too; left behind, it would name a grant that no longer exists.
  for (auto o = order_.begin(); o != order_.end(); ++o) {
    if (o->second == name) {
      order_.erase(o);
      break;
    }
  }
  grants_.erase(it);
  return grant;
}

void FileGrants::clear() {
  std::lock_guard lock(mutex_);
  // Grants already taken have left the map, so their descriptors stay open for their callers.
  for (auto& [name, grant] : grants_) ::close(grant.fd);
  grants_.clear();
  order_.clear();
}

std::size_t FileGrants::count() {
  std::lock_guard lock(mutex_);
  return grants_.size();
}

}  // namespace morvanith::shell
