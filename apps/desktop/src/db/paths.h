// Where the data lives: the application-data folder (home of the key
// file), the default data folder, and the rule for folders the page picks.
#pragma once

#include "build_settings.h"
#include "db/result.h"

#include <string>

namespace morvanith::db {

inline constexpr const char* kBundleId = MORVANITH_BS_IDENTIFIER;
inline constexpr const char* kDatabaseFileName = "morvanith.db";
inline constexpr const char* kBadCustomDir = "data folder must be an absolute path without '..'";

// $XDG_DATA_HOME (when set and absolute) or $HOME/.local/share, joined with
// the bundle identifier. Resolved afresh at every call.
Result<std::string> app_data_dir();

// app_data_dir() + "morvanith".
Result<std::string> default_data_dir();

// Accepts an absolute path with no ".." component, unchanged.
Result<std::string> check_custom_dir(const std::string& dir);

}  // namespace morvanith::db
