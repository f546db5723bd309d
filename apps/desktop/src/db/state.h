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
//  4. Once the window is gone (abandon_reads), no read that selects rows
//     runs any more, and the one running is interrupted: nobody will read
//     their answers, and the program must not wait for them to end. Writes
//     still run to their end.
//  5. sqlite3_interrupt reaches only a connection that is open: a running
//     read registers its connection under reading_mutex_ and takes it back
//     before it returns, and the interrupt is sent under the same mutex.
#pragma once

#include "common/locked.h"
#include "db/connection.h"
#include "db/folder_lock.h"

#include <mutex>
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

class DbState : public common::Locked<std::optional<OpenDatabase>> {
 public:
  // Invariant 4. Any thread.
  void abandon_reads() {
    std::lock_guard lock(reading_mutex_);
    reads_abandoned_ = true;
    if (reading_) sqlite3_interrupt(reading_);
  }
  bool reads_abandoned() {
    std::lock_guard lock(reading_mutex_);
    return reads_abandoned_;
  }

  // Marks `db` as running a read for the lifetime of the scope (invariant
  // 5); taken while this state's lock is held. A read begun after the
  // window went is interrupted at once.
  class ReadScope {
   public:
    ReadScope(DbState& state, sqlite3* db) : state_(state) {
      std::lock_guard lock(state_.reading_mutex_);
      state_.reading_ = db;
      if (state_.reads_abandoned_) sqlite3_interrupt(db);
    }
    ~ReadScope() {
      std::lock_guard lock(state_.reading_mutex_);
      state_.reading_ = nullptr;
    }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

   private:
    DbState& state_;
  };

 private:
  std::mutex reading_mutex_;
  sqlite3* reading_ = nullptr;
  bool reads_abandoned_ = false;
};

}  // namespace morvanith::db
