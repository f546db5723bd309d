#include "update_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

std::string install_package(const std::filesystem::path& target, std::string_view bytes,
                            std::string_view signature_base64, const minisign::PublicKey& key) {
  auto verdict = minisign::verify_base64(key, signature_base64, bytes);
  if (!verdict.ok) return "the package was refused: " + verdict.why;
  return replace_program(target, bytes);
}

}  // namespace morvanith::shell::plugins::updates
