#include "db/folder_lock.h"

#include "db/fs_util.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>

namespace morvanith::db {

struct FolderLock::Held {
  int fd = -1;
  std::string key;
  ~Held();
};

namespace {

std::mutex registry_mutex;
// Canonical folder path -> the lock this process holds on it.
std::map<std::string, std::weak_ptr<FolderLock::Held>>& registry() {
  static std::map<std::string, std::weak_ptr<FolderLock::Held>> held;
  return held;
}

}  // namespace

FolderLock::Held::~Held() {
  {
    std::lock_guard guard(registry_mutex);
    auto it = registry().find(key);
    if (it != registry().end() && it->second.expired()) registry().erase(it);
  }
  if (fd >= 0) ::close(fd);  // releases the lock
}

Result<FolderLock> FolderLock::acquire(const std::string& folder) {
  auto canonical = canonical_path(folder);
  if (!canonical) return Error{os_error_text(errno)};
  std::lock_guard guard(registry_mutex);
  if (auto existing = registry()[*canonical].lock()) return FolderLock(existing);

  const std::string path = join_path(*canonical, kDatabaseLockName);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  int err = fd < 0 ? errno : 0;
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    err = errno;
    ::close(fd);
    fd = -1;
    if (err == EWOULDBLOCK)
      return Error{"the database in " + *canonical + " is open in another copy of the program; close it there first"};
  }
  if (fd < 0) {
    // A file system without locks (some network shares) still holds a
    // database the user chose; it opens as before, without this guard.
    std::fprintf(stderr, "[db] cannot lock the database folder %s (%s); opening it without that guard\n",
                 canonical->c_str(), os_error_text(err).c_str());
  }
  auto held = std::make_shared<Held>();
  held->fd = fd;
  held->key = *canonical;
  registry()[*canonical] = held;
  return FolderLock(std::move(held));
}

}  // namespace morvanith::db
