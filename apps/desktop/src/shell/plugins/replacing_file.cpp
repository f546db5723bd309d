#include "replacing_file.h"

#include "common/random_hex.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <set>

#include <cerrno>
#include <cstring>

namespace morvanith::shell::plugins {
namespace {

// The temporary file's name is short and fixed in form, whatever the
// target's name: a target name of up to the folder's limit still has room
// beside it, and partial files left by a killed write are recognisable.
constexpr std::string_view kPartialPrefix = ".morvanith-";
constexpr std::string_view kPartialSuffix = ".part";
constexpr std::size_t kPartialHexDigits = 16;

// The temporary files of writes this process has running now.
std::mutex live_mutex;
std::set<std::string>& live_partials() {
  static std::set<std::string> live;
  return live;
}

bool all_hex(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Names earlier writes into this folder may have left when they were killed:
// ".morvanith-<hex>.part", and ".<target name>.part-<hex>" of older builds.
bool is_partial_name(std::string_view name, std::string_view target_name) {
  if (name.size() == kPartialPrefix.size() + kPartialHexDigits + kPartialSuffix.size() &&
      name.substr(0, kPartialPrefix.size()) == kPartialPrefix &&
      name.substr(name.size() - kPartialSuffix.size()) == kPartialSuffix &&
      all_hex(name.substr(kPartialPrefix.size(), kPartialHexDigits)))
    return true;
  const std::string older = "." + std::string(target_name) + ".part-";
  return name.size() == older.size() + kPartialHexDigits && name.substr(0, older.size()) == older &&
         all_hex(name.substr(older.size()));
}

// A killed export leaves the whole planner in plain text beside the user's
// file; the next write into the folder clears such files away. Only regular
// files of those names, and none that a write of this process still uses.
void remove_stale_partials(const std::filesystem::path& folder, const std::string& target_name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::lock_guard lock(live_mutex);
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!is_partial_name(name, target_name)) continue;
    const auto path = folder / name;
    if (live_partials().count(path.string())) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(::dirfd(dir), name.c_str(), 0);
  }
  ::closedir(dir);
}

void forget_live(const std::filesystem::path& temp) {
  std::lock_guard lock(live_mutex);
  live_partials().erase(temp.string());
}

}  // namespace

ReplacingFile::ReplacingFile(std::filesystem::path target) : target_(std::move(target)) {
  const auto folder = target_.parent_path();
  remove_stale_partials(folder, target_.filename().string());
  // Hidden and beside the target: the swap is then a rename within one file
  // system, and a file manager does not show it meanwhile. Readable by the
  // user alone until it takes the target's place (commit).
  for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
    temp_ = folder / (std::string(kPartialPrefix) + random_hex(kPartialHexDigits / 2) + std::string(kPartialSuffix));
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    // Not ours to remove: the name may belong to a file that was there.
    const std::filesystem::path tried = std::move(temp_);
    temp_.clear();
    fail("create", tried);
    return;
  }
  // umask may have taken bits away, never added: 0600 needs no fix here.
  std::lock_guard lock(live_mutex);
  live_partials().insert(temp_.string());
}

ReplacingFile::~ReplacingFile() {
  discard();
}

bool ReplacingFile::fail(const char* what, const std::filesystem::path& path) {
  error_ = std::string("failed to ") + what + " " + path.string() + ": " + std::strerror(errno);
  discard();
  return false;
}

bool ReplacingFile::append(std::string_view bytes) {
  if (fd_ < 0) return false;
  const long long from = written_;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("write", target_);
    bytes.remove_prefix(static_cast<size_t>(n));
    written_ += n;
  }
  // Only starts writeback; commit's fsync still waits for all of it.
  if (written_ > from) ::sync_file_range(fd_, from, written_ - from, SYNC_FILE_RANGE_WRITE);
  return true;
}

bool ReplacingFile::commit() {
  if (fd_ < 0) return false;
  // A full disk shows here at the latest, before anything is swapped.
  // The new file takes the old one's place with the old one's access: an
  // export over a file the user had made private stays private. Its owner
  // too, where the system lets us (a file of another user in a shared
  // folder). A new file keeps 0600.
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
      // Not permitted: the file becomes ours, which is all we can do.
    }
    if (::fchmod(fd_, old.st_mode & 07777) != 0) return fail("write", target_);
  }
  if (::fsync(fd_) != 0) return fail("write", target_);
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail("write", target_);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail("replace", target_);
  forget_live(temp_);
  temp_.clear();
  // The rename itself must survive a crash too.
  int dir = ::open(target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void ReplacingFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    forget_live(temp_);
    temp_.clear();
  }
}

}  // namespace morvanith::shell::plugins
