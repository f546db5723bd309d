// Leases: a callback that arrives after its owner has ended does nothing,
// and ending waits for one that is running.
#include "common/lease.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace morvanith::common {
namespace {

TEST(Lease, RunsWhileTheOwnerLivesAndNothingAfterwards) {
  Lease kept;
  int runs = 0;
  {
    Lifetime owner;
    kept = owner.lease();
    EXPECT_TRUE(kept.run([&] { ++runs; }));
    EXPECT_TRUE(kept.alive());
  }
  EXPECT_FALSE(kept.run([&] { ++runs; }));  // the late callback
  EXPECT_FALSE(kept.alive());
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(Lease().run([&] { ++runs; }));
}

TEST(Lease, EndingWaitsForACallbackAlreadyRunning) {
  Lifetime owner;
  Lease lease = owner.lease();
  std::atomic<bool> started{false}, finished{false};
  std::thread worker([&] {
    lease.run([&] {
      started = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      finished = true;
    });
  });
  while (!started) std::this_thread::yield();
  owner.end();
  EXPECT_TRUE(finished);  // end() returned only after the callback was done
  worker.join();
  EXPECT_FALSE(lease.run([] {}));
}

}  // namespace
}  // namespace morvanith::common
