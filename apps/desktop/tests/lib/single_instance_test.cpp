// One running copy per application-data folder: a second start asks the
// first to raise its window and learns that it did.
#include "lib/single_instance.h"

#include "../support/temp_dir.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>

namespace morvanith::lib {
namespace {

// Claims from another thread while this one runs the main loop, as the
// running copy's window thread would.
InstanceClaim claim_meanwhile(const std::string& folder) {
  auto second = std::async(std::launch::async, [&] { return claim_single_instance(folder); });
  while (second.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    g_main_context_iteration(nullptr, FALSE);
  }
  return second.get();
}

TEST(SingleInstance, ASecondStartRaisesTheFirstAndDoesNotRun) {
  test_support::TempDir tmp{"single-instance"};
  const std::string folder = tmp / "app-data";
  InstanceClaim first = claim_single_instance(folder);
  ASSERT_TRUE(first.instance) << first.problem;
  EXPECT_FALSE(first.other_running);
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  int raised = 0;
  first.instance->on_raise([&] { ++raised; });
  InstanceClaim second = claim_meanwhile(folder);
  EXPECT_FALSE(second.instance);
  EXPECT_TRUE(second.other_running);
  EXPECT_TRUE(second.other_raised);
  EXPECT_EQ(raised, 1);

  // A request that comes before the window exists is kept for it.
  InstanceClaim early = claim_meanwhile(folder);
  EXPECT_TRUE(early.other_raised);
  EXPECT_EQ(raised, 2);
}

TEST(SingleInstance, TheLockGoesWithTheCopyThatHeldIt) {
  test_support::TempDir tmp{"single-instance"};
  const std::string folder = tmp / "app-data";
  {
    InstanceClaim first = claim_single_instance(folder);
    ASSERT_TRUE(first.instance);
  }
  // The first copy has ended (its socket file may even be left behind by a
  // crash): the next start is the first copy again.
  InstanceClaim next = claim_single_instance(folder);
  EXPECT_TRUE(next.instance) << next.problem;
  EXPECT_FALSE(next.other_running);
  // Another user data folder is another copy's business.
  InstanceClaim elsewhere = claim_single_instance(tmp / "other");
  EXPECT_TRUE(elsewhere.instance);
}

}  // namespace
}  // namespace morvanith::lib
