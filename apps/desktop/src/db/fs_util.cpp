#include "db/fs_util.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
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

// A copy in progress: hidden, beside its final name, and recognisable, so a
// copy cut short by a kill is never mistaken for a database and can be
// cleared away by the next copy into the same folder.
static std::string copy_prefix(const std::string& to) {
  auto slash = to.find_last_of('/');
  std::string name = slash == std::string::npos ? to : to.substr(slash + 1);
  return "." + name + ".copy-";
}

// Removes what earlier copies into this folder left behind when they were
// killed. Only regular files of the copy pattern; anything else stays.
static void remove_stale_copies(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat st {};
    std::string path = join_path(folder, name);
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

// Puts `from` at `to` unless `to` exists; the rename itself is atomic.
static int rename_new(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the no-replace rename: a hard link refuses an
  // existing name just the same.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

Status copy_file_new(const std::string& from, const std::string& to) {
  const std::string folder = parent_of(to);
  const std::string prefix = copy_prefix(to);
  remove_stale_copies(folder, prefix);
  if (auto there = file_exists(to); !there || there.value())
    return Error{there ? os_error_text(EEXIST) : there.error()};

  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Error{os_error_text(errno)};
  struct stat st {};
  if (::fstat(in, &st) != 0) {
    int err = errno;
    ::close(in);
    return Error{os_error_text(err)};
  }
  std::string temp = join_path(folder, prefix + "XXXXXX");
  int out = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600 until complete
  if (out < 0) {
    int err = errno;
    ::close(in);
    return Error{os_error_text(err)};
  }
  auto fail = [&](int err) -> Status {
    ::close(in);
    if (out >= 0) ::close(out);
    ::unlink(temp.c_str());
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
  if (::fchmod(out, st.st_mode & 0777) != 0) return fail(errno);
  if (::fsync(out) != 0) return fail(errno);
  int closed = ::close(out);
  out = -1;
  if (closed != 0) return fail(errno);
  if (int err = rename_new(temp, to); err != 0) return fail(err);
  ::close(in);
  // The copy's directory entry must be durable too; a lost entry would
  // lose the only copy that is about to be opened.
  (void)fsync_dir(folder);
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
