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
#include <string>
#include <string_view>

namespace morvanith::shell::plugins::updates {

// Empty on success, else why nothing was changed.
std::string replace_program(const std::filesystem::path& target, std::string_view bytes);

// Verifies `bytes` against the signature (Base64 of a .minisig file, as in
// the manifest) and only then replaces the program. Empty on success.
std::string install_package(const std::filesystem::path& target, std::string_view bytes,
                            std::string_view signature_base64, const minisign::PublicKey& key);

// The program file this process was started from, as it was named at start
// (after an update replaced it, /proc/self/exe names the old, deleted copy).
const std::filesystem::path& own_program_path();

}  // namespace morvanith::shell::plugins::updates
