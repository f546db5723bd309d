#include "db/key_file.h"

#include "common/invariant.h"

#include "db/fs_util.h"
#include "db/key_protection.h"
#include "db/paths.h"
#include "db/random.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace morvanith::db {
namespace {

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && is_space(s[b])) ++b;
  while (e > b && is_space(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Reads the whole file. ENOENT is reported as nullopt-with-ok via `absent`.
Result<std::string> read_all(const std::string& path, bool& absent) {
  absent = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      absent = true;
      return std::string();
    }
    return Error{os_error_text(errno)};
  }
  std::string out;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return Error{os_error_text(err)};
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

// Writes and flushes a new file and returns it still open, so that the
// very inode written can be linked even if another creator replaces the
// name meanwhile.
Result<int> write_new_file(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Error{os_error_text(errno)};
  auto fail = [fd](int err) -> Result<int> {
    ::close(fd);
    return Error{os_error_text(err)};
  };
  for (size_t off = 0; off < bytes.size();) {
    ssize_t w = ::write(fd, bytes.data() + off, bytes.size() - off);
    if (w < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    off += static_cast<size_t>(w);
  }
  if (::fsync(fd) != 0) return fail(errno);
  return fd;
}

// Publishes the written file under `final_path`; fails if that name exists.
// Links the open file itself (through /proc) rather than the temporary
// name: another creator may have deleted our temporary file and be halfway
// through writing its own under the same name, and linking that would
// publish a partial key file.
Status publish(int fd, const std::string& tmp, const std::string& final_path) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, final_path.c_str(), AT_SYMLINK_FOLLOW) == 0) return ok_status();
  int err = errno;
  if (err != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return Error{os_error_text(err)};
  // No /proc: the name is all there is.
  if (::link(tmp.c_str(), final_path.c_str()) == 0) return ok_status();
  return Error{os_error_text(errno)};
}

Result<std::string> create_key(const std::string& folder) {
  auto raw = random_bytes(32);
  if (!raw) return Error{raw.error()};
  std::string key = to_hex(raw.value());

  std::string stored;
  auto sealed = protect_key(key);
  if (sealed) {
    stored = *sealed;
  } else {
    std::fprintf(stderr,
                 "[db] no desktop keyring (Secret Service) reachable: the database key file is kept "
                 "unprotected, readable by this user only\n");
    stored = key;
  }

  std::string tmp = join_path(folder, kKeyTempFileName);
  std::string final_path = join_path(folder, kKeyFileName);
  ::unlink(tmp.c_str());
  Status linked = ok_status();
  auto written = write_new_file(tmp, stored);
  if (!written) {
    linked = Error{written.error()};
  } else {
    linked = publish(written.value(), tmp, final_path);
    ::close(written.value());
  }
  ::unlink(tmp.c_str());

  // Two creators share the one temporary name: one may delete the other's
  // temporary file and link its own under that name, or link the other's.
  // So what counts is what `.dbkey` holds now: the content is random, and
  // only the creator whose bytes were published may use its key. Any other
  // key would encrypt a database with a key that is stored nowhere.
  bool absent = false;
  auto now = read_all(final_path, absent);
  if (!now) return Error{now.error()};  // unknown which key is out there: keep the seal's item
  if (absent || now.value() != stored) {
    if (sealed) forget_protection(*sealed);
    if (linked) return Error{os_error_text(EEXIST)};
    return Error{linked.error()};
  }
  (void)fsync_dir(folder);
  MORVANITH_INVARIANT(is_key_text(key), "a new key is 64 hex digits");
  return key;
}

// For the invariant check: does the file still hold exactly `bytes`?
[[maybe_unused]] bool still_holds(const std::string& path, const std::string& bytes) {
  bool gone = false;
  auto now = read_all(path, gone);
  return now && !gone && now.value() == bytes;
}

}  // namespace

bool is_key_text(const std::string& text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!is_hex(c)) return false;
  return true;
}

Result<std::string> load_or_create_key() {
  auto folder = app_data_dir();
  if (!folder) return Error{folder.error()};
  if (auto made = create_dir_all(folder.value()); !made) return Error{made.error()};

  bool absent = false;
  auto bytes = read_all(join_path(folder.value(), kKeyFileName), absent);
  if (!bytes) return Error{bytes.error()};

  std::string key;
  if (absent) {
    auto created = create_key(folder.value());
    if (!created) return created;
    key = created.take();
  } else {
    std::string plain = trim(bytes.value());
    if (is_key_text(plain)) {
      key = plain;
    } else {
      auto opened = unprotect_key(bytes.value());
      switch (opened.status) {
        case Unsealed::opened: key = opened.key; break;
        case Unsealed::keyring_unavailable: return Error{kKeyringUnavailable};
        case Unsealed::keyring_locked: return Error{kKeyringLocked};
        case Unsealed::not_a_seal:
        case Unsealed::no_item: return Error{kMalformedKeyFile};
      }
    }
  }
  if (!is_key_text(key)) return Error{kMalformedKeyFile};
  MORVANITH_INVARIANT(absent || still_holds(join_path(folder.value(), kKeyFileName), bytes.value()),
                      "a published key file is never replaced, rewritten or deleted");
  return key;
}

}  // namespace morvanith::db
