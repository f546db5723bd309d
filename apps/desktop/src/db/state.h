// DbState: the one guard over the open database connection.
//
// Invariants:
//  1. The connection is only ever touched through a guard of this lock; it
//     was opened without a mutex of its own, so this lock is its sole guard.
//  2. A holder that leaves by an exception may have left the connection in
//     the middle of a transaction; the lock is then poisoned and every later
//     lock() returns the poisoned-lock error instead of the connection.
//  3. A read that fails without changing anything (a reply too large for
//     memory) returns its error and leaves the lock unpoisoned.
#pragma once

#include "common/locked.h"
#include "db/connection.h"
#include "db/folder_lock.h"

#include <optional>
#include <string>

namespace morvanith::db {

using common::kPoisonedLock;

// An open, keyed, migrated database and the data folder it lives in. The
// folder's lock is released only after the connection closed.
struct OpenDatabase {
  FolderLock lock;
  Connection connection;
  std::string folder;
};

class DbState : public common::Locked<std::optional<OpenDatabase>> {};

}  // namespace morvanith::db
