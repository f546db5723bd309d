/*
 * Checks a downloaded package and swaps it for the installed program. Data passes through two
 * gates: accept_package judges the bytes in memory, then replace_program writes them to a
 * temporary file, has that file started once, and renames it over the target. Failures travel as
 * text, and an empty string means success, so each step returns the first reason it meets. The
 * order of the steps carries the guarantees, so moving one can break them. install_kind stands
 * apart from this path and only decides whether the program may replace itself.
 */
#include "update_install.h"

#include "update_manifest.h"

#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace morvanith::shell::plugins::updates {
namespace {

// Reads errno, so it has to run before any cleanup call that could overwrite it.
std::string errno_text(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// write may take fewer bytes than offered, so the view shrinks by what was taken and the loop goes
// on with the rest. A signal that interrupts the call only repeats it.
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
  // If the link cannot be read the path stays empty, which install_kind answers with
  // kSystemManaged.
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : p;
}();

}  // namespace

const std::filesystem::path& own_program_path() {
  return kStartPath;
}

std::string replace_program(const std::filesystem::path& target, std::string_view bytes, const StartCheck& can_start) {
  if (bytes.empty()) return "the package is empty";
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return errno_text("the installed program " + target.string());
  if (!S_ISREG(st.st_mode)) return "the installed program " + target.string() + " is not a regular file";

  const auto folder = target.parent_path();
  // The temporary file shares the target's folder because rename cannot cross file systems. For a
  // target named "app" the pattern is ".app.update-XXXXXX", and mkostemp overwrites the six X's in
  // place, so `temp` then holds the real name.
  std::string temp = (folder / ("." + target.filename().string() + ".update-XXXXXX")).string();
  // Close-on-exec: a process started meanwhile by another thread must not
  // keep the file open for writing, or it could not be run ("text file busy").
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno_text("cannot write next to the installed program in " + folder.string());
  // Callers build `why` as the argument, so errno is read before close and unlink run here.
  auto abandon = [&](const std::string& why) {
    ::close(fd);
    ::unlink(temp.c_str());
    return why;
  };
  if (!write_all(fd, bytes)) return abandon(errno_text("writing the new program"));
  // mkostemp creates the file as 0600, which would leave the program unable to run. The mask drops
  // the file type bits: 0100755 becomes 0755.
  if (::fchmod(fd, st.st_mode & 07777) != 0) return abandon(errno_text("setting the new program's permissions"));
  if (::fsync(fd) != 0) return abandon(errno_text("flushing the new program"));
  // Has to be closed before can_start runs it, because Linux refuses to execute a file that is
  // still open for writing. From here on `abandon` no longer fits, since it would close the
  // descriptor a second time.
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return errno_text("closing the new program");
  }
  if (can_start) {
    if (std::string why = can_start(temp); !why.empty()) {
      ::unlink(temp.c_str());
      return "the new program cannot start on this machine, so the installed one stays: " + why;
    }
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    // The text is made before unlink, which may change errno.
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

std::string program_answers_version(const std::filesystem::path& program, std::string_view product, int timeout_ms) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return errno_text("cannot start it");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The copy made on descriptor 1 stays open across exec, while both original pipe ends are
  // close-on-exec and vanish in the child.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string path = program.string();
  char version_flag[] = "--version";
  char* argv[] = {path.data(), version_flag, nullptr};
  pid_t pid = -1;
  int spawned = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
  // The parent's write end is closed right after the spawn; while it stayed open, the read below
  // would never see the end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  // posix_spawn returns the error number itself, so that value is given to strerror and errno is
  // not consulted.
  if (spawned != 0) {
    ::close(out[0]);
    return std::string("it could not be started: ") + std::strerror(spawned);
  }

  std::string answer;
  bool timed_out = false;
  // One deadline covers all reads, so a program that keeps printing cannot extend its time. The
  // steady clock keeps changes of the system time out of it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    int n = ::poll(&p, 1, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) continue;
    char buf[256];
    ssize_t got = ::read(out[0], buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // Output beyond the limit is still read but dropped, so the program does not block on a full
    // pipe. The last accepted read may start at 4095 bytes, so the answer ends at no more than
    // 4351.
    if (answer.size() < 4096) answer.append(buf, static_cast<std::size_t>(got));
  }
  ::close(out[0]);
  // Killed before waitpid, which would otherwise wait for the hung program to end by itself.
  if (timed_out) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Tested before the signal, or the SIGKILL sent above would be reported as the program's own
  // failure.
  if (timed_out) return "it did not answer its version within " + std::to_string(timeout_ms / 1000) + " s";
  if (WIFSIGNALED(status)) return "it ended by signal " + std::to_string(WTERMSIG(status)) + " when asked its version";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "it ended with status " + std::to_string(WEXITSTATUS(status)) + " when asked its version";
  // The trailing space makes the name match whole: "app2 1.0" is not an answer for "app".
  const std::string expected = std::string(product) + " ";
  if (answer.rfind(expected, 0) != 0) return "it did not answer its version as " + std::string(product) + " does";
  return {};
}

std::string executable_problem(std::string_view bytes) {
#if defined(__x86_64__)
  constexpr std::uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
  constexpr std::uint16_t kMachine = EM_AARCH64;
#else
  // With EM_NONE the machine test below refuses every file, so no package is accepted on other
  // processors.
  constexpr std::uint16_t kMachine = EM_NONE;
#endif
  Elf64_Ehdr header{};
  if (bytes.size() < sizeof header || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0)
    return "it is not a program (no ELF header)";
  // Copied into a real header because the bytes come with no promise of alignment. The size test
  // above keeps the copy in range.
  std::memcpy(&header, bytes.data(), sizeof header);
  if (header.e_ident[EI_CLASS] != ELFCLASS64) return "it is not a 64-bit program";
  if (header.e_ident[EI_DATA] != ELFDATA2LSB) return "it is not a little-endian program";
  // Position-independent executables carry ET_DYN, so both types pass.
  if (header.e_type != ET_EXEC && header.e_type != ET_DYN) return "it is not an executable program";
  if (kMachine == EM_NONE || header.e_machine != kMachine)
    return "it is a program for another processor (ELF machine " + std::to_string(header.e_machine) + ")";
  return {};
}

std::optional<SignedRelease> signed_release(std::string_view comment, std::string_view product) {
  // The first test also keeps the index product.size() inside the comment. The space is required
  // so that a longer name starting with `product` does not match.
  if (comment.size() <= product.size() || comment.substr(0, product.size()) != product ||
      comment[product.size()] != ' ')
    return std::nullopt;
  comment.remove_prefix(product.size() + 1);
  // Skips blanks, cuts the next word off the front of `comment` and returns it, or an empty string
  // when none is left. From "0.1.7 linux-x86_64 note" two calls take the version and the platform,
  // and the rest is ignored.
  auto next_word = [&comment] {
    const auto start = comment.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::string();
    comment.remove_prefix(start);
    const auto end = comment.find_first_of(" \t");
    std::string word(comment.substr(0, end));
    comment.remove_prefix(end == std::string_view::npos ? comment.size() : end);
    return word;
  };
  SignedRelease release;
  release.version = next_word();
  if (release.version.empty()) return std::nullopt;
  release.platform = next_word();
  return release;
}

std::string accept_package(const minisign::PublicKey& key, std::string_view signature_base64, std::string_view bytes,
                           const std::string& offered_version, const std::string& current_version,
                           std::string_view product, std::string_view platform) {
  auto verdict = minisign::verify_base64(key, signature_base64, bytes);
  if (!verdict.ok) return "the package was refused: " + verdict.why;
  // The trusted comment is read only after the signature verified, since everything below relies
  // on its contents.
  auto release = signed_release(verdict.trusted_comment, product);
  if (!release)
    return "the package was refused: its signed comment names no version (\"" + verdict.trusted_comment + "\")";
  if (release->version != offered_version)
    return "the package was refused: it is signed as version " + release->version + ", but was offered as " +
           offered_version;
  if (!is_newer_version(release->version, current_version))
    return "the package was refused: version " + release->version + " is not newer than the running " + current_version;
  if (release->platform != platform) {
    if (release->platform.empty())
      return "the package was refused: its signed comment names no platform (\"" + verdict.trusted_comment + "\")";
    return "the package was refused: it is signed for " + release->platform + ", and this machine is " +
           std::string(platform);
  }
  if (std::string problem = executable_problem(bytes); !problem.empty()) return "the package was refused: " + problem;
  return {};
}

std::string install_package(const std::filesystem::path& target, std::string_view bytes,
                            std::string_view signature_base64, const minisign::PublicKey& key,
                            const std::string& offered_version, const std::string& current_version,
                            std::string_view product, std::string_view platform) {
  // The same `bytes` view is checked here and written below, so what lands on disk is what was
  // verified.
  std::string refused =
      accept_package(key, signature_base64, bytes, offered_version, current_version, product, platform);
  if (!refused.empty()) return refused;
  const std::string name(product);
  return replace_program(
      target, bytes, [&name](const std::filesystem::path& program) { return program_answers_version(program, name); });
}

namespace {

// Whether this user may write `st` by its permission bits alone.
bool writable_by_bits(const struct stat& st) {
  // The first class that matches decides alone, as in the kernel: an owner without the write bit
  // gets false even if group or others may write.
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
  // `package_tree` must end in a slash for this join and for the prefix tests. With "/usr/", a
  // program in /usr/bin is system managed, while one in /usr/local/bin is left to the permission
  // bits.
  const std::string local = package_tree + "local/";
  if (!ec && where.rfind(package_tree, 0) == 0 && where.rfind(local, 0) != 0) return InstallKind::kSystemManaged;
  return InstallKind::kUserOwned;
}

}  // namespace morvanith::shell::plugins::updates
