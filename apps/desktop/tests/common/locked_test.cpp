// Locked<T>: the value only behind its lock, and a poisoned lock that
// cannot be used without noticing.
#include "common/locked.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace morvanith::common {
namespace {

TEST(Locked, AHolderThatThrowsPoisonsItAndEveryLaterLockSaysSo) {
  Locked<int> cell(1);
  try {
    auto guard = cell.lock();
    ASSERT_TRUE(guard);
    **guard = 2;
    throw std::runtime_error("failed half-way");
  } catch (const std::runtime_error&) {
  }
  auto again = cell.lock();
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "poisoned lock: another task failed inside");
  EXPECT_EQ(cell.get().error(), kPoisonedLock);
  EXPECT_EQ(cell.set(3).error(), kPoisonedLock);
}

TEST(Locked, AFailureCaughtInsideTheHolderDoesNotPoison) {
  Locked<int> cell(1);
  {
    auto guard = cell.lock();
    try {
      throw std::runtime_error("handled here");
    } catch (const std::runtime_error&) {
    }
  }
  // A guard destroyed while an older exception is in flight, but not by it,
  // does not poison either.
  try {
    throw std::runtime_error("outer");
  } catch (const std::runtime_error&) {
    auto guard = cell.lock();
    ASSERT_TRUE(guard);
  }
  ASSERT_TRUE(cell.set(5));
  EXPECT_EQ(cell.get().value(), 5);
}

TEST(Locked, HoldersTakeTurns) {
  Locked<long> counter(0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        auto guard = counter.lock();
        ++**guard;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter.get().value(), 80000);
}

}  // namespace
}  // namespace morvanith::common
