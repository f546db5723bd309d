/*
 * Runs posted jobs on one background thread, which sleeps on a condition variable until there is
 * work or a stop request. The mutex guards the queue and both flags, but is released while a job
 * runs, so posting never waits for a job to finish.
 */
#include "db/worker.h"

#include <pthread.h>

#include <cstdio>
#include <exception>

namespace morvanith::db {

DbWorker::DbWorker(std::shared_ptr<DbState> state) : state_(std::move(state)) {
  thread_ = std::thread([this] { loop(); });
  pthread_setname_np(thread_.native_handle(), "db-worker");
}

DbWorker::~DbWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void DbWorker::post(Job job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  // The worker and wait_idle callers share this condition variable; waking just one could wake the
  // wrong one.
  changed_.notify_all();
}

void DbWorker::wait_idle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && !running_job_; });
}

void DbWorker::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Stopping still empties the queue first (invariant 2).
    if (queue_.empty()) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Set under the same lock as the pop, so wait_idle never mistakes an empty queue for finished
    // work.
    running_job_ = true;
    lock.unlock();
    try {
      job(*state_);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "[db] a database job failed: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "[db] a database job failed\n");
    }
    // The job's captures (a reply among them) go before the worker reports
    // itself idle.
    job = nullptr;
    lock.lock();
    running_job_ = false;
    changed_.notify_all();
  }
}

}  // namespace morvanith::db
