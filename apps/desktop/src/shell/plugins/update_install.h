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
// The running process keeps its own copy open, so it goes on running the old
// program until it restarts.
#pragma once

#include "minisign.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvanith::shell::plugins::updates {

// Empty on success, else why nothing was changed.
std::string replace_program(const std::filesystem::path& target, std::string_view bytes);

// The version a release's trusted comment names. Releases are signed with
// the trusted comment "<product> <version>" (minisign -t "morvanith 0.1.7");
// anything after the version, past white space, is free text. Null when the
// comment has another form.
std::optional<std::string> signed_version(std::string_view trusted_comment, std::string_view product);

// Whether `bytes` may be installed as the release the manifest offered:
// the signature (Base64 of a .minisig file, as in the manifest) verifies
// against `key`, and the version in its signed trusted comment is the one
// offered and newer than `current_version`. The manifest itself is not
// signed, so its version alone proves nothing: an old signed release offered
// as a new one is refused here. Empty when accepted, else why.
std::string accept_package(const minisign::PublicKey& key, std::string_view signature_base64, std::string_view bytes,
                           const std::string& offered_version, const std::string& current_version,
                           std::string_view product);

// accept_package, and only then replace_program. Empty on success.
std::string install_package(const std::filesystem::path& target, std::string_view bytes,
                            std::string_view signature_base64, const minisign::PublicKey& key,
                            const std::string& offered_version, const std::string& current_version,
                            std::string_view product);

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
