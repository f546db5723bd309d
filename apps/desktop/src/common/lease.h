// Leases for callbacks that outlive the call that queued them: work handed
// to another thread, or queued on the main loop, holds a Lease on its
// owner's Lifetime and runs only while the owner lives. Once the owner has
// ended its lifetime, a late callback does nothing.
//
// Invariants:
//  1. After Lifetime::end() returns, no callback runs under any of its
//     leases, and none is still running.
//  2. end() waits for callbacks already running; so a callback must never
//     end the lifetime it runs under (it would wait for itself).
#pragma once

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace morvanith::common {

class Lease {
 public:
  Lease() = default;

  // Runs `work` while the owner lives; false (and nothing run) once it has
  // ended. Callbacks under one lifetime may run at the same time.
  template <typename Work>
  bool run(Work&& work) const {
    if (!state_) return false;
    std::shared_lock lock(state_->mutex);
    if (!state_->alive) return false;
    std::forward<Work>(work)();
    return true;
  }

  bool alive() const {
    if (!state_) return false;
    std::shared_lock lock(state_->mutex);
    return state_->alive;
  }

 private:
  friend class Lifetime;
  struct State {
    std::shared_mutex mutex;
    bool alive = true;
  };
  explicit Lease(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

class Lifetime {
 public:
  Lifetime() : state_(std::make_shared<Lease::State>()) {}
  ~Lifetime() { end(); }
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  Lease lease() const { return Lease(state_); }

  // Waits for running callbacks, then lets none run again. Idempotent.
  void end() {
    std::unique_lock lock(state_->mutex);
    state_->alive = false;
  }

 private:
  std::shared_ptr<Lease::State> state_;
};

}  // namespace morvanith::common
