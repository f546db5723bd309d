// The key file `.dbkey` in the application-data folder.
//
// Invariants:
//  1. A key file, once published, is never replaced, rewritten or deleted
//     here; a malformed one is reported and left as it is.
//  2. `.dbkey` only ever appears with its whole content: the bytes are
//     written and flushed to `.dbkey.tmp` first, then published by a hard
//     link (which fails if `.dbkey` exists), and the folder is flushed after
//     the link, so a power cut cannot leave a database whose key is lost.
//  3. Of two processes racing to create the key, at most one publishes; the
//     loser reports the existing-file error and reads the winner's key next
//     time.
//  4. "malformed" is said only of a file that can never be opened; a seal
//     whose keyring is absent or locked right now gets its own text, so that
//     nobody deletes a good key file for a keyring that was not running.
#pragma once

#include "db/result.h"

#include <string>

namespace morvanith::db {

inline constexpr const char* kKeyFileName = ".dbkey";
inline constexpr const char* kKeyTempFileName = ".dbkey.tmp";
inline constexpr const char* kMalformedKeyFile = "stored database key file is malformed";
// A sealed key file whose keyring is not there right now: the file is fine,
// and opens again once the keyring runs and is unlocked.
inline constexpr const char* kKeyringUnavailable =
    "the database key is sealed with your desktop keyring, which is not running; start or unlock the keyring "
    "(log in to the desktop session) and try again - the key file is not damaged";
inline constexpr const char* kKeyringLocked =
    "the database key is sealed with your desktop keyring, which is locked; unlock the keyring and try again - the "
    "key file is not damaged";

// Reads the key file, creating it first when absent; returns the 64 hex
// digits exactly as stored (upper-case digits are kept as they are).
Result<std::string> load_or_create_key();

// True when the text is exactly 64 ASCII hex digits.
bool is_key_text(const std::string& text);

}  // namespace morvanith::db
