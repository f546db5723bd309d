// One running copy of the program per user (per application-data folder).
// Two copies on one database would each keep their own memory of it and
// write over each other (a task completed once in each window pays twice),
// so a second start hands over to the first, as Linux desktop programs do:
// it asks the running copy to raise its window, and exits.
//
// Invariants:
//  1. The copy that holds the lock (an flock on ".instance.lock" in the
//     application-data folder) is the only one that builds a window; the
//     kernel drops the lock when that process ends, however it ends.
//  2. The handshake socket ".instance.sock" beside it is created only by
//     the lock holder, which removes a stale one first; a second start only
//     connects to it, sends "raise\n" and reads "ok\n".
//  3. The holder removes the socket as soon as its window is gone; a start
//     that then finds the lock held and no one answering waits, bounded,
//     for the lock and runs as the first copy once it is free.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace morvanith::lib {

struct InstanceClaim;
InstanceClaim claim_single_instance(const std::string& app_data_dir);

class SingleInstance {
 public:
  struct Impl;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // What another start asks for; runs on the main loop. Requests that come
  // before a handler is set are answered and remembered for it.
  void on_raise(std::function<void()> handler);

  // For when the window is gone but the process is still finishing: later
  // starts find no one to raise and wait for the lock instead (they run
  // once this process has ended). The lock itself stays until then.
  void stop_listening();

  // Runs the main context until a pending request is handled (for tests).
  void dispatch_pending();

 private:
  friend InstanceClaim claim_single_instance(const std::string& app_data_dir);
  SingleInstance() = default;
  std::unique_ptr<Impl> impl_;
};

struct InstanceClaim {
  // Set when this process is the first copy.
  std::unique_ptr<SingleInstance> instance;
  // Set when another copy runs: true once it confirmed it raised its window.
  bool other_running = false;
  bool other_raised = false;
  // Why the check could not be made (the program then runs unguarded).
  std::string problem;
};

// claim_single_instance: takes the lock in `app_data_dir` (created 0700
// when missing), or asks the copy holding it to raise its window, or waits
// for a copy that is finishing to end (invariant 3).

}  // namespace morvanith::lib
