// Locked<T>: shared state reachable only through its lock.
//
// Invariants:
//  1. The value is touched only through a Guard, and a Guard exists only
//     while the mutex is held.
//  2. A holder that leaves by an exception may have left the value half
//     changed; the lock is then poisoned, and every later lock() returns
//     the poisoned-lock error instead of a Guard, so nobody can use the
//     value without noticing.
//  3. A holder that catches its own failure and knows the value is intact
//     (a read that changed nothing) does not poison it: only an exception
//     that unwinds through the Guard does.
#pragma once

#include "common/result.h"

#include <exception>
#include <mutex>
#include <utility>

namespace morvanith::common {

inline constexpr const char* kPoisonedLock = "poisoned lock: another task failed inside";

template <typename T>
class Locked {
 public:
  Locked() = default;
  explicit Locked(T value) : value_(std::move(value)) {}
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

  class Guard {
   public:
    Guard(Guard&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr)),
          lock_(std::move(other.lock_)),
          exceptions_at_entry_(other.exceptions_at_entry_) {}
    Guard& operator=(Guard&&) = delete;
    ~Guard() {
      if (owner_ && lock_.owns_lock() && std::uncaught_exceptions() > exceptions_at_entry_) owner_->poisoned_ = true;
    }
    T& operator*() { return owner_->value_; }
    T* operator->() { return &owner_->value_; }

   private:
    friend class Locked;
    Guard(Locked& owner, std::unique_lock<std::mutex> lock)
        : owner_(&owner), lock_(std::move(lock)), exceptions_at_entry_(std::uncaught_exceptions()) {}
    Locked* owner_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_at_entry_;
  };

  // Waits for the lock. A poisoned lock gives kPoisonedLock, never the value.
  Result<Guard> lock() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (poisoned_) return Error{kPoisonedLock};
    return Guard(*this, std::move(lock));
  }

  // A copy of the value, for small values read whole.
  Result<T> get() {
    auto guard = lock();
    if (!guard) return Error{guard.error()};
    return **guard;
  }

  // Replaces the value.
  Status set(T value) {
    auto guard = lock();
    if (!guard) return Error{guard.error()};
    **guard = std::move(value);
    return ok_status();
  }

 private:
  std::mutex mutex_;
  bool poisoned_ = false;  // written and read only under mutex_
  T value_{};
};

}  // namespace morvanith::common
