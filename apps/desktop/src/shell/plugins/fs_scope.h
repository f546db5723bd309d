// Where the file-system commands may read and write: anywhere inside the
// application-data folder's "morvanith" folder, or exactly a path the user
// picked in a file dialog during this run.
//
// A requested path is checked in this order, and the first failure refuses
// it with "forbidden path: <requested>":
//   1. it is absolute, non-empty and holds no NUL byte;
//   2. no component is "..";
//   3. every symbolic link on the way is resolved (a dangling link refuses:
//      creating through it would land wherever it points);
//   4. the resolved path lies strictly inside the resolved "morvanith"
//      folder, or equals a resolved picked path;
//   5. it names none of the database's own files: the database, its journal
//      files, the backups a relocation sets aside, and the key file (in any
//      folder, picked or not: the data folder may be a custom one).
// The caller then opens the *resolved* path, with O_NOFOLLOW, so a link put
// in place after the check is not followed either.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace morvanith::shell::plugins {

struct ScopedPath {
  bool ok = false;
  std::filesystem::path path;  // the resolved path, when ok
  std::string error;           // "forbidden path: ...", when !ok
};

class FsScope {
 public:
  FsScope() = default;
  explicit FsScope(std::filesystem::path app_data_dir) { set_app_data_dir(std::move(app_data_dir)); }

  // The folder whose "morvanith" subfolder is in scope.
  void set_app_data_dir(std::filesystem::path app_data_dir);
  // Adds a path the user picked in a dialog, for the rest of the run.
  void allow_picked(const std::filesystem::path& picked);

  ScopedPath resolve(std::string_view requested) const;

 private:
  mutable std::mutex mutex_;
  std::filesystem::path root_;                 // app_data_dir / "morvanith", as given
  std::vector<std::filesystem::path> picked_;  // resolved
};

// Resolves every symbolic link in an absolute path without ".." components;
// components that do not exist yet are appended as they are. False when a
// link is dangling or cannot be read.
bool resolve_links(const std::filesystem::path& absolute, std::filesystem::path& out);

// True for "morvanith.db", "morvanith.db-journal"/"-wal"/"-shm",
// "morvanith.db.bak-…", ".dbkey" and ".dbkey.tmp".
bool is_database_file_name(const std::string& name);

// The one scope the fs and dialog plugins share for the run.
FsScope& run_fs_scope();

}  // namespace morvanith::shell::plugins
