/*
 * Keeps the page's open files in a mutex-guarded table keyed by a growing id, and opens regular
 * files without waiting. Lookups hand out shared_ptr copies, so a file removed from the table
 * stays open until its last holder lets go. Removal is arranged so that descriptors are closed
 * after the mutex is released.
 */
#include "page_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace morvanith::shell::plugins {

PageFile::~PageFile() {
  if (fd >= 0) ::close(fd);
}

PageFiles& PageFiles::get() {
  static PageFiles files;
  return files;
}

bool PageFiles::full() {
  std::lock_guard lock(mutex_);
  return files_.size() >= kMaxPageHandles;
}

std::optional<std::uint64_t> PageFiles::add(std::shared_ptr<PageFile> file) {
  std::unique_lock lock(mutex_);
  if (files_.size() >= kMaxPageHandles) {
    lock.unlock();
    file.reset();  // closes it outside the lock
    return std::nullopt;
  }
  // Incremented before use: ids start at 1 and are not reused, so a stale rid finds nothing.
  files_[++last_] = std::move(file);
  return last_;
}

std::shared_ptr<PageFile> PageFiles::find(std::uint64_t rid) {
  std::lock_guard lock(mutex_);
  auto it = files_.find(rid);
  return it == files_.end() ? nullptr : it->second;
}

bool PageFiles::close(std::uint64_t rid) {
  // Declared outside the locked block, so the file's destructor runs once the mutex is free.
  std::shared_ptr<PageFile> gone;
  {
    std::lock_guard lock(mutex_);
    auto it = files_.find(rid);
    if (it == files_.end()) return false;
    gone = std::move(it->second);
    files_.erase(it);
  }
  return true;
}

void PageFiles::close_all() {
  // Declared before the lock and therefore destroyed after it, which closes the files outside the
  // mutex.
  std::map<std::uint64_t, std::shared_ptr<PageFile>> gone;
  std::lock_guard lock(mutex_);
  gone.swap(files_);
}

std::size_t PageFiles::count() {
  std::lock_guard lock(mutex_);
  return files_.size();
}

std::string too_many_files_text() {
  return "too many open files: the page may hold at most " + std::to_string(kMaxPageHandles) +
         " at once; close one first";
}

Opened open_regular(const std::string& path, int flags, mode_t mode) {
  Opened out;
  // O_NONBLOCK keeps the open of a named pipe from waiting for its other
  // end; a regular file ignores it.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK, mode);
  if (fd < 0) {
    out.error = "failed to open " + path + ": " + std::strerror(errno);
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // The message is built before close, which could overwrite errno.
    out.error = "failed to open " + path + ": " + std::strerror(errno);
    ::close(fd);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    out.error = "failed to open " + path + ": not a regular file";
    return out;
  }
  int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  out.fd = fd;
  return out;
}

}  // namespace morvanith::shell::plugins
