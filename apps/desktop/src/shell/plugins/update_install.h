// Putting a verified release in place of the installed program.
//
// Invariants this file keeps:
//  1. Nothing touches the disk before the package's signature verified
//     against the build's key; a refused package leaves no trace.
//  2. The installed program is replaced in one rename within its own
//     folder: at every moment the path holds either the old program or the
//     complete new one, never a part of either.
//  3. The new file is flushed to disk before the rename, and the folder
//     after it, so a power cut cannot leave an empty program behind.
//  4. The new file keeps the old one's permission bits.
//  5. The new file has started and answered its version, from where it lies
//     beside the program, before the rename: a release that cannot start on
//     this machine (a missing library, a file of another kind) never
//     replaces one that can.
// The running process keeps its own copy open, so it goes on running the old
// program until it restarts.
#pragma once

#include "minisign.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace morvanith::shell::plugins::updates {

// A program that needs longer than this to print its version on a loaded
// machine would not be usable either.
inline constexpr int kVersionProbeTimeoutMs = 20000;

// Whether a program file can start: empty when it can, else why not. Given
// the file's path; see program_answers_version.
using StartCheck = std::function<std::string(const std::filesystem::path& program)>;

// Empty on success, else why nothing was changed. The new file is written
// beside the program and handed to `can_start` before it takes the
// program's place: a file that cannot start is removed and the installed
// program stays.
std::string replace_program(const std::filesystem::path& target, std::string_view bytes, const StartCheck& can_start);

// Runs `program --version` with nothing on its standard input and waits up
// to `timeout_ms`: empty when it ends with status 0 having written a line
// that starts with "<product> ", else why not (a hung start is killed).
std::string program_answers_version(const std::filesystem::path& program, std::string_view product,
                                    int timeout_ms = kVersionProbeTimeoutMs);

// Empty when `bytes` are an executable of this machine's kind (64-bit
// little-endian ELF for this processor, a program or position-independent
// executable), else what they are not.
std::string executable_problem(std::string_view bytes);

// What a release's signed trusted comment says. Releases are signed with
// the trusted comment "<product> <version> <platform>" (minisign -t
// "morvanith 0.1.7 linux-x86_64", scripts/sign-release.sh); anything after
// the platform, past white space, is free text. The platform binds the
// signature to the machines it was built for: the same file offered to
// another kind of machine is refused before anything is written.
struct SignedRelease {
  std::string version;
  std::string platform;  // empty when the comment names none
};
// Null when the comment names no version of `product`.
std::optional<SignedRelease> signed_release(std::string_view trusted_comment, std::string_view product);

// Whether `bytes` may be installed as the release the manifest offered:
// the signature (Base64 of a .minisig file, as in the manifest) verifies
// against `key`, its signed trusted comment names the version offered, newer
// than `current_version`, and `platform` (this machine's, platform_key()),
// and the bytes are an executable for this machine. The manifest itself is
// not signed, so its version alone proves nothing: an old signed release
// offered as a new one is refused here. Empty when accepted, else why.
std::string accept_package(const minisign::PublicKey& key, std::string_view signature_base64, std::string_view bytes,
                           const std::string& offered_version, const std::string& current_version,
                           std::string_view product, std::string_view platform);

// accept_package, and only then replace_program with the --version probe.
// Empty on success.
std::string install_package(const std::filesystem::path& target, std::string_view bytes,
                            std::string_view signature_base64, const minisign::PublicKey& key,
                            const std::string& offered_version, const std::string& current_version,
                            std::string_view product, std::string_view platform);

// How the program was installed, which decides who updates it. A copy in a
// place of the user's own (a per-user install, a build folder) replaces
// itself. One the package manager installed (under /usr, but not
// /usr/local), or any program file or folder the user cannot write to, is
// updated with the system's packages, and the updater leaves it alone. Write
// access is read from the permission bits, not asked of the kernel, so root
// running the system's copy does not overwrite a file its package manager
// owns. `package_tree` is the folder the package manager owns (for tests).
enum class InstallKind { kUserOwned, kSystemManaged };
InstallKind install_kind(const std::filesystem::path& program, const std::string& package_tree = "/usr/");

// The program file this process was started from, as it was named at start
// (after an update replaced it, /proc/self/exe names the old, deleted copy).
const std::filesystem::path& own_program_path();

}  // namespace morvanith::shell::plugins::updates
