// Small POSIX file helpers whose failures come back as the operating
// system's text, "<strerror> (os error <errno>)".
#pragma once

#include "db/result.h"

#include <optional>
#include <string>

namespace morvanith::db {

std::string os_error_text(int err);

// Joins a folder and a name with exactly one '/'.
std::string join_path(const std::string& folder, const std::string& name);

// Creates the folder and its missing parents with mode 0700. An existing
// folder is fine; an existing non-folder is an error.
Status create_dir_all(const std::string& path);

// fsync of a folder, so that a link or rename in it survives a power cut.
Status fsync_dir(const std::string& path);

// true: exists; false: absent (ENOENT only); error: any other failure.
Result<bool> file_exists(const std::string& path);

// Copies `from` into a new file `to` (which must not exist), flushes it and
// its folder. The bytes go to a hidden temporary file first and reach the
// name `to` only complete, so a copy killed half-way never leaves a partial
// file under that name; such a left-over temporary file is removed by the
// next copy to the same name.
Status copy_file_new(const std::string& from, const std::string& to);

// The canonical path with links resolved, or nothing when it cannot be had.
std::optional<std::string> canonical_path(const std::string& path);

// Milliseconds since 1970 as decimal digits; "0" before 1970.
std::string unix_millis_text();

}  // namespace morvanith::db
