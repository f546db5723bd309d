// db_init and db_relocate: which database file is open.
//
// Invariants:
//  1. db_init replaces the stored connection only with one that has opened
//     and migrated; on any failure the previous one stays stored and usable.
//  2. A relocation never deletes or overwrites a database: the current file
//     is copied (never moved), a database already in the target folder is
//     set aside under a backup name that no existing file can have, and the
//     key file is never touched.
//  3. Every connection to the current file is closed before it is copied.
//  4. A failed move reopens the current folder, so the page keeps working
//     on the data it had.
//  5. db_init never creates a chosen (custom) data folder: a missing one is
//     a drive not mounted or a folder moved away, and a new empty database
//     there would take new entries away from the real one.
#include "common/invariant.h"
#include "db/commands.h"
#include "db/folder_lock.h"
#include "db/fs_util.h"
#include "db/guarded.h"
#include "db/key_file.h"
#include "db/open.h"
#include "db/paths.h"
#include "db/state.h"

#include <sys/stat.h>

#include <cerrno>
#include <fcntl.h>
#include <cstdio>

namespace morvanith::db {
namespace {

// The key file's inode, size and change time (empty when it cannot be
// read): what a relocation must leave exactly as it found it.
std::string key_file_identity() {
#if MORVANITH_INVARIANTS_CHECKED
  auto app = app_data_dir();
  if (!app) return {};
  struct stat st {};
  if (::stat(join_path(app.value(), kKeyFileName).c_str(), &st) != 0) return {};
  return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_ctim.tv_sec) + "." +
         std::to_string(st.st_ctim.tv_nsec);
#else
  return {};
#endif
}

Result<std::string> resolve_folder(const std::optional<std::string>& dir) {
  if (dir) return check_custom_dir(*dir);
  return default_data_dir();
}

// Does the database in `folder` hold any user data? A database that cannot
// be opened counts as holding data, so it is never silently dropped.
bool has_data(const std::string& folder, const std::string& key) {
  auto opened = open_and_migrate(folder, key);
  if (!opened) return true;
  Connection db = opened.take();
  for (const char* table : {"goals", "tasks", "habits", "rewards", "blocks"}) {
    std::string sql = std::string("SELECT EXISTS(SELECT 1 FROM ") + table + ")";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
      sqlite3_finalize(raw);
      continue;
    }
    Statement stmt(raw);
    if (sqlite3_step(stmt.get()) == SQLITE_ROW && sqlite3_column_int64(stmt.get(), 0) > 0) return true;
  }
  return false;
}

// A chosen folder must already be there (invariant 5). The default folder
// is ours and is created as needed.
Status check_chosen_folder_exists(const std::string& folder) {
  auto fallback = default_data_dir();
  if (fallback && fallback.value() == folder) return ok_status();
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return ok_status();
    return Error{"the chosen data folder " + folder + " is not a folder"};
  }
  if (errno != ENOENT) return Error{"the chosen data folder " + folder + " cannot be reached: " + os_error_text(errno)};
  return Error{"the chosen data folder " + folder +
               " does not exist (is its drive connected?); connect it and try again, or go back to the default "
               "folder"};
}

Status set_aside(const std::string& target_file, const std::string& folder) {
  std::string backup = join_path(folder, std::string(kDatabaseFileName) + ".bak-" + unix_millis_text());
  // NOREPLACE: a backup of an earlier move with the same millisecond must
  // never be overwritten.
  if (::renameat2(AT_FDCWD, target_file.c_str(), AT_FDCWD, backup.c_str(), RENAME_NOREPLACE) != 0)
    return Error{os_error_text(errno)};
  (void)fsync_dir(folder);
  return ok_status();
}

Result<Connection> move_database(const std::string& current, const std::string& target, const std::string& key) {
  if (auto made = create_dir_all(target); !made) return Error{made.error()};
  std::string current_file = join_path(current, kDatabaseFileName);
  std::string target_file = join_path(target, kDatabaseFileName);

  auto current_canon = canonical_path(current);
  auto target_canon = canonical_path(target);
  bool same_folder = current_canon == target_canon;
  if (same_folder) return open_and_migrate(target, key);

  auto current_exists = file_exists(current_file);
  if (!current_exists) return Error{current_exists.error()};
  if (!current_exists.value()) return open_and_migrate(target, key);

  auto target_exists = file_exists(target_file);
  if (!target_exists) return Error{target_exists.error()};
  if (target_exists.value()) {
    if (!has_data(current, key)) return open_and_migrate(target, key);
    if (auto aside = set_aside(target_file, target); !aside) return Error{aside.error()};
  }
  if (auto copied = copy_file_new(current_file, target_file); !copied) return Error{copied.error()};
  MORVANITH_INVARIANT(file_exists(current_file).ok() && file_exists(current_file).value(),
                      "the current file is copied, never moved");
  return open_and_migrate(target, key);
}

CommandResult init_body(DbState& state, const std::optional<std::string>& custom_dir) {
  auto folder = resolve_folder(custom_dir);
  if (!folder) return CommandResult::failure(folder.error());
  if (custom_dir) {
    if (auto there = check_chosen_folder_exists(folder.value()); !there) return CommandResult::failure(there.error());
  }
  auto key = load_or_create_key();
  if (!key) return CommandResult::failure(key.error());
  if (auto made = create_dir_all(folder.value()); !made) return CommandResult::failure(made.error());
  auto lock = FolderLock::acquire(folder.value());
  if (!lock) return CommandResult::failure(lock.error());
  auto opened = open_and_migrate(folder.value(), key.value());
  if (!opened) return CommandResult::failure(opened.error());

  auto guard = state.lock();
  if (!guard) return CommandResult::failure(guard.error());  // drops the new connection
  auto& slot = **guard;
  slot.reset();
  slot.emplace(OpenDatabase{lock.take(), opened.take(), folder.take()});
  return CommandResult::success();
}

CommandResult relocate(DbState& state, const std::optional<std::string>& new_dir) {
  auto target = resolve_folder(new_dir);
  if (!target) return CommandResult::failure(target.error());

  auto guard = state.lock();
  if (!guard) return CommandResult::failure(guard.error());
  auto& slot = **guard;

  std::string current;
  if (slot) {
    current = slot->folder;
  } else {
    auto fallback = default_data_dir();
    if (!fallback) return CommandResult::failure(fallback.error());
    current = fallback.take();
  }
  auto key = load_or_create_key();
  if (!key) return CommandResult::failure(key.error());
  // Held across the move, so the current file stays this process's alone
  // until it is reopened or replaced. A folder that cannot be created or
  // locked stops the move before anything is closed.
  FolderLock current_lock = slot ? slot->lock : FolderLock{};
  if (!current_lock.held()) {
    if (auto made = create_dir_all(current); made) {
      auto taken = FolderLock::acquire(current);
      if (!taken) return CommandResult::failure(taken.error());
      current_lock = taken.take();
    }
  }

  slot.reset();  // closes the current connection before any copy (invariant 3)
  MORVANITH_INVARIANT(!slot, "every connection to the current file is closed before it is copied");

  auto key_before = key_file_identity();
  // The target is locked before anything in it is set aside or written.
  FolderLock target_lock;
  Result<Connection> moved = Error{"the move did not start"};
  if (auto made = create_dir_all(target.value()); !made) {
    moved = Error{made.error()};
  } else if (auto taken = FolderLock::acquire(target.value()); !taken) {
    moved = Error{taken.error()};
  } else {
    target_lock = taken.take();
    moved = move_database(current, target.value(), key.value());
  }
  MORVANITH_INVARIANT(key_file_identity() == key_before, "a relocation never touches the key file");
  if (moved) {
    slot.emplace(OpenDatabase{std::move(target_lock), moved.take(), target.take()});
    return CommandResult::success();
  }
  auto reopened = open_and_migrate(current, key.value());
  if (reopened) {
    slot.emplace(OpenDatabase{current_lock, reopened.take(), current});
  } else {
    std::fprintf(stderr, "[db] could not reopen the current database after a failed move: %s\n",
                 reopened.error().c_str());
  }
  return CommandResult::failure(moved.error());
}

}  // namespace

CommandResult db_init(DbState& state, const std::optional<std::string>& custom_dir) {
  return guarded([&] { return init_body(state, custom_dir); });
}

CommandResult db_relocate(DbState& state, const std::string& new_dir) {
  return guarded([&] { return relocate(state, new_dir); });
}

CommandResult db_relocate_default(DbState& state) {
  return guarded([&] { return relocate(state, std::nullopt); });
}

}  // namespace morvanith::db
