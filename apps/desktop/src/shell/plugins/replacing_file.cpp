#include "replacing_file.h"

#include "common/random_hex.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace morvanith::shell::plugins {
namespace {

std::string random_suffix() { return random_hex(8); }

}  // namespace

ReplacingFile::ReplacingFile(std::filesystem::path target) : target_(std::move(target)) {
  // Hidden and beside the target: the swap is then a rename within one file
  // system, and a file manager does not show it meanwhile.
  for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
    temp_ = target_.parent_path() / ("." + target_.filename().string() + ".part-" + random_suffix());
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    // Not ours to remove: the name may belong to a file that was there.
    const std::filesystem::path tried = std::move(temp_);
    temp_.clear();
    fail("create", tried);
  }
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
  if (::fsync(fd_) != 0) return fail("write", target_);
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail("write", target_);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail("replace", target_);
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
    temp_.clear();
  }
}

}  // namespace morvanith::shell::plugins
