#include "db/worker.h"

#include "support.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace morvanith::db::testing {
namespace {

class WorkerTest : public DbTest {};

TEST(DbWorker, RunsJobsOneAtATimeInTheOrderPostedAndPastAJobThatThrows) {
  auto state = std::make_shared<DbState>();
  DbWorker worker(state);
  std::vector<int> seen;  // touched by the worker only, read after wait_idle
  std::atomic<int> inside{0};
  bool overlapped = false;
  for (int i = 0; i < 500; ++i) {
    worker.post([&, i](DbState& s) {
      EXPECT_EQ(&s, state.get());
      if (inside.fetch_add(1) != 0) overlapped = true;
      seen.push_back(i);
      inside.fetch_sub(1);
      if (i == 100) throw std::runtime_error("a statement's own failure");
    });
  }
  worker.wait_idle();
  ASSERT_EQ(seen.size(), 500u);
  for (int i = 0; i < 500; ++i) EXPECT_EQ(seen[i], i);
  EXPECT_FALSE(overlapped);
}

// The window closes with writes still queued: each of them is on disk once
// the worker is gone, none lost and none twice.
TEST_F(WorkerTest, WritesStillQueuedWhenTheWorkerEndsLandOnDisk) {
  init("data");
  execute("CREATE TABLE t (n INTEGER)");
  std::atomic<bool> release{false};
  std::thread releaser;
  {
    DbWorker worker(std::shared_ptr<DbState>(&state, [](DbState*) {}));
    // Holds the queue so that everything after it is still waiting when the
    // worker is told to end.
    worker.post([&](DbState&) {
      while (!release.load()) std::this_thread::yield();
    });
    for (int i = 0; i < 300; ++i) {
      worker.post([i](DbState& s) {
        auto r = db_execute(s, "INSERT INTO t (n) VALUES (?)", json::array({i}));
        EXPECT_TRUE(r.ok) << r.error;
      });
    }
    // Let go of the queue only once the worker is (very likely) being destroyed.
    releaser = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      release = true;
    });
  }
  releaser.join();
  EXPECT_EQ(query("SELECT count(*), count(DISTINCT n), min(n), max(n) FROM t"), json::array({json::array({300, 300, 0, 299})}));
}

}  // namespace
}  // namespace morvanith::db::testing
