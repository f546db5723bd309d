// DbWorker: the one thread that runs the database commands, so that a long
// read or write never holds the window thread (input, drawing, the asset
// origin, other commands) while it runs.
//
// Invariants:
//  1. Jobs run one at a time, in the order they were posted. The page's
//     statements therefore reach the connection in the order it sent them:
//     the writes of one action land in order, and the statements between a
//     BEGIN and its COMMIT are never interleaved with another caller's.
//  2. Every job posted before the worker is destroyed runs: the destructor
//     waits until the queue is empty, so a write sent just before the window
//     closed still lands.
//  3. A job that throws ends only itself; the jobs after it still run.
//  4. The worker shares ownership of the DbState it serves, so the state
//     outlives every job that uses it.
#pragma once

#include "db/state.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace morvanith::db {

class DbWorker {
 public:
  using Job = std::function<void(DbState&)>;

  explicit DbWorker(std::shared_ptr<DbState> state);
  ~DbWorker();
  DbWorker(const DbWorker&) = delete;
  DbWorker& operator=(const DbWorker&) = delete;

  // Queues `job` behind every job posted before it. Any thread.
  void post(Job job);
  // Returns once every job posted before this call has run.
  void wait_idle();

 private:
  void loop();

  std::shared_ptr<DbState> state_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  bool running_job_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace morvanith::db
