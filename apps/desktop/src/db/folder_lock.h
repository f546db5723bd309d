// One program at a time on a database file, wherever the file lives.
//
// The single-instance guard sits in the application-data folder, so two
// copies started with different settings folders would not see each other;
// a database moved to a folder of the user's choice could then be open in
// both, and each would write over the other's changes. A lock file beside
// the database closes that gap.
//
// Invariants:
//  1. While a FolderLock of a folder lives, no other process holds one of
//     the same folder (an flock on ".morvanith.db.lock" in it); the kernel
//     drops it when the process ends, however it ends.
//  2. Within one process every FolderLock of a folder shares one lock, so
//     reopening the folder already open, or moving within it, never
//     refuses itself.
#pragma once

#include "db/result.h"

#include <memory>
#include <string>

namespace morvanith::db {

class FolderLock {
 public:
  // Takes the folder's lock, or shares the one this process already holds.
  // Fails when another process holds it; a folder whose file system offers
  // no lock is let through unguarded (and said so on standard error).
  static Result<FolderLock> acquire(const std::string& folder);

  FolderLock() = default;
  bool held() const { return static_cast<bool>(shared_); }

  struct Held;

 private:
  explicit FolderLock(std::shared_ptr<Held> shared) : shared_(std::move(shared)) {}
  std::shared_ptr<Held> shared_;
};

inline constexpr const char* kDatabaseLockName = ".morvanith.db.lock";

}  // namespace morvanith::db
