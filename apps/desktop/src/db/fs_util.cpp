#include "db/fs_util.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvanith::db {

std::string os_error_text(int err) {
  return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")";
}

std::string join_path(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

static std::string parent_of(const std::string& path);

// 0 when the folder exists afterwards, else the errno of the mkdir.
static int make_dir(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) return 0;
  int err = errno;
  if (err == EEXIST) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
  }
  return err;
}

Status create_dir_all(const std::string& path) {
  if (path.empty()) return Error{os_error_text(ENOENT)};
  int err = make_dir(path);
  if (err == 0) return ok_status();
  if (err != ENOENT) return Error{os_error_text(err)};
  // Only a missing parent is worth walking up for; any other failure (a
  // file in the way, no permission) is the answer as it stands.
  std::string parent = parent_of(path);
  if (parent == path || parent == "/" || parent == ".") return Error{os_error_text(err)};
  if (auto up = create_dir_all(parent); !up) return up;
  err = make_dir(path);
  if (err != 0) return Error{os_error_text(err)};
  return ok_status();
}

Status fsync_dir(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Error{os_error_text(errno)};
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  if (rc != 0) return Error{os_error_text(err)};
  return ok_status();
}

Result<bool> file_exists(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return true;
  if (errno == ENOENT) return false;
  return Error{os_error_text(errno)};
}

static std::string parent_of(const std::string& path) {
  auto end = path.find_last_not_of('/');
  if (end == std::string::npos) return "/";
  auto slash = path.find_last_of('/', end);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

Status copy_file_new(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Error{os_error_text(errno)};
  struct stat st {};
  if (::fstat(in, &st) != 0) {
    int err = errno;
    ::close(in);
    return Error{os_error_text(err)};
  }
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) {
    int err = errno;
    ::close(in);
    return Error{os_error_text(err)};
  }
  auto fail = [&](int err) -> Status {
    ::close(in);
    ::close(out);
    ::unlink(to.c_str());
    return Error{os_error_text(err)};
  };
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) break;
    for (ssize_t off = 0; off < n;) {
      ssize_t w = ::write(out, buf + off, static_cast<size_t>(n - off));
      if (w < 0) {
        if (errno == EINTR) continue;
        return fail(errno);
      }
      off += w;
    }
  }
  if (::fsync(out) != 0) return fail(errno);
  ::close(in);
  if (::close(out) != 0) {
    int err = errno;
    ::unlink(to.c_str());
    return Error{os_error_text(err)};
  }
  // The copy's directory entry must be durable too; a lost entry would
  // lose the only copy that is about to be opened.
  (void)fsync_dir(parent_of(to));
  return ok_status();
}

std::optional<std::string> canonical_path(const std::string& path) {
  char* r = ::realpath(path.c_str(), nullptr);
  if (!r) return std::nullopt;
  std::string s(r);
  std::free(r);
  return s;
}

std::string unix_millis_text() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
  if (ms < 0) ms = 0;
  return std::to_string(ms);
}

}  // namespace morvanith::db
