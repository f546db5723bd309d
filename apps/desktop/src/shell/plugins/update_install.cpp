#include "update_install.h"

#include "update_manifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace morvanith::shell::plugins::updates {
namespace {

std::string errno_text(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Resolved once, while the path still names this process's own program.
const std::filesystem::path kStartPath = [] {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : p;
}();

}  // namespace

const std::filesystem::path& own_program_path() {
  return kStartPath;
}

std::string replace_program(const std::filesystem::path& target, std::string_view bytes) {
  if (bytes.empty()) return "the package is empty";
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return errno_text("the installed program " + target.string());
  if (!S_ISREG(st.st_mode)) return "the installed program " + target.string() + " is not a regular file";

  const auto folder = target.parent_path();
  std::string temp = (folder / ("." + target.filename().string() + ".update-XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return errno_text("cannot write next to the installed program in " + folder.string());
  auto abandon = [&](const std::string& why) {
    ::close(fd);
    ::unlink(temp.c_str());
    return why;
  };
  if (!write_all(fd, bytes)) return abandon(errno_text("writing the new program"));
  if (::fchmod(fd, st.st_mode & 07777) != 0) return abandon(errno_text("setting the new program's permissions"));
  if (::fsync(fd) != 0) return abandon(errno_text("flushing the new program"));
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return errno_text("closing the new program");
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    std::string why = errno_text("putting the new program in place");
    ::unlink(temp.c_str());
    return why;
  }
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    // The rename is done; a folder that cannot be flushed is not a failure
    // of the install.
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

std::optional<std::string> signed_version(std::string_view comment, std::string_view product) {
  if (comment.size() <= product.size() || comment.substr(0, product.size()) != product ||
      comment[product.size()] != ' ')
    return std::nullopt;
  comment.remove_prefix(product.size() + 1);
  const auto end = comment.find_first_of(" \t");
  std::string version(comment.substr(0, end));
  if (version.empty()) return std::nullopt;
  return version;
}

std::string accept_package(const minisign::PublicKey& key, std::string_view signature_base64, std::string_view bytes,
                           const std::string& offered_version, const std::string& current_version,
                           std::string_view product) {
  auto verdict = minisign::verify_base64(key, signature_base64, bytes);
  if (!verdict.ok) return "the package was refused: " + verdict.why;
  auto version = signed_version(verdict.trusted_comment, product);
  if (!version)
    return "the package was refused: its signed comment names no version (\"" + verdict.trusted_comment + "\")";
  if (*version != offered_version)
    return "the package was refused: it is signed as version " + *version + ", but was offered as " + offered_version;
  if (!is_newer_version(*version, current_version))
    return "the package was refused: version " + *version + " is not newer than the running " + current_version;
  return {};
}

std::string install_package(const std::filesystem::path& target, std::string_view bytes,
                            std::string_view signature_base64, const minisign::PublicKey& key,
                            const std::string& offered_version, const std::string& current_version,
                            std::string_view product) {
  std::string refused = accept_package(key, signature_base64, bytes, offered_version, current_version, product);
  if (!refused.empty()) return refused;
  return replace_program(target, bytes);
}

namespace {

// Whether this user may write `st` by its permission bits alone.
bool writable_by_bits(const struct stat& st) {
  if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) != 0;
  bool in_group = st.st_gid == ::getegid();
  if (!in_group) {
    gid_t groups[256];
    int n = ::getgroups(256, groups);
    for (int i = 0; i < n && !in_group; ++i) in_group = groups[i] == st.st_gid;
  }
  if (in_group) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

}  // namespace

InstallKind install_kind(const std::filesystem::path& program, const std::string& package_tree) {
  struct stat file {
  }, folder{};
  if (program.empty() || ::stat(program.c_str(), &file) != 0 || ::stat(program.parent_path().c_str(), &folder) != 0)
    return InstallKind::kSystemManaged;
  // Replacing takes a new file beside the program and a rename in its folder.
  if (!writable_by_bits(file) || !writable_by_bits(folder)) return InstallKind::kSystemManaged;
  std::error_code ec;
  const std::string where = std::filesystem::weakly_canonical(program, ec).string();
  const std::string local = package_tree + "local/";
  if (!ec && where.rfind(package_tree, 0) == 0 && where.rfind(local, 0) != 0) return InstallKind::kSystemManaged;
  return InstallKind::kUserOwned;
}

}  // namespace morvanith::shell::plugins::updates
