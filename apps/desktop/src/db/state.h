// DbState: the one guard over the open database connection.
//
// Invariants:
//  1. The connection is only ever touched while the mutex is held; it was
//     opened without a mutex of its own, so this lock is its sole guard.
//  2. A holder that leaves by an exception may have left the connection in
//     the middle of a transaction; the state is then marked poisoned and
//     every later lock attempt fails, as a panicking holder would.
#pragma once

#include "db/connection.h"

#include <exception>
#include <mutex>
#include <optional>
#include <string>

namespace morvanith::db {

inline constexpr const char* kPoisonedLock = "poisoned lock: another task failed inside";

// An open, keyed, migrated database and the data folder it lives in.
struct OpenDatabase {
  Connection connection;
  std::string folder;
};

class DbState {
 public:
  class Guard {
   public:
    Guard(Guard&&) = delete;
    Guard& operator=(Guard&&) = delete;
    ~Guard() {
      if (std::uncaught_exceptions() > exceptions_at_entry_) state_.poisoned_ = true;
    }
    // True when an earlier holder failed inside; the slot must not be used.
    bool poisoned() const { return poisoned_at_entry_; }
    std::optional<OpenDatabase>& operator*() { return state_.open_; }
    std::optional<OpenDatabase>* operator->() { return &state_.open_; }

   private:
    friend class DbState;
    explicit Guard(DbState& s)
        : state_(s), lock_(s.mutex_), exceptions_at_entry_(std::uncaught_exceptions()), poisoned_at_entry_(s.poisoned_) {}
    DbState& state_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_at_entry_;
    bool poisoned_at_entry_;
  };

  // Waits for the lock; check Guard::poisoned() before using the slot.
  Guard lock() { return Guard(*this); }

 private:
  std::mutex mutex_;
  bool poisoned_ = false;  // written and read only under mutex_
  std::optional<OpenDatabase> open_;
};

}  // namespace morvanith::db
