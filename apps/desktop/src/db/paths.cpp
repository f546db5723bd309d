/*
 * Builds the data folders' paths from the environment, and vets a caller's folder by its text
 * alone, so an accepted one need not exist.
 */
#include "db/paths.h"

#include "db/fs_util.h"

#include <cstdlib>

namespace morvanith::db {

Result<std::string> app_data_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  // The base-directory rules say a relative XDG_DATA_HOME is invalid and
  // must be ignored.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return Error{"unknown path"};
    base = join_path(home, ".local/share");
  }
  return join_path(base, kBundleId);
}

Result<std::string> default_data_dir() {
  auto app = app_data_dir();
  if (!app) return Error{app.error()};
  return join_path(app.value(), "morvanith");
}

Result<std::string> check_custom_dir(const std::string& dir) {
  // A NUL would cut the path short in C calls, which would then use another folder than the one
  // checked.
  if (dir.empty() || dir[0] != '/' || dir.find('\0') != std::string::npos) return Error{kBadCustomDir};
  size_t start = 0;
  while (start <= dir.size()) {
    size_t end = dir.find('/', start);
    if (end == std::string::npos) end = dir.size();
    // Compares whole components: "/a/../b" is refused, "/a/..b" passes.
    if (dir.compare(start, end - start, "..") == 0 && end - start == 2) return Error{kBadCustomDir};
    start = end + 1;
  }
  return dir;
}

}  // namespace morvanith::db
