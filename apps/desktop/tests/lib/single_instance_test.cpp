// One running copy per application-data folder: a second start asks the
// first to raise its window and learns that it did.
#include "lib/single_instance.h"

#include "../support/temp_dir.h"

#include <glib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <vector>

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

// A copy whose window is gone finishes its last writes before it ends: a
// start meanwhile is not told "already running" (there is no window left to
// raise) but waits for it, and runs as the first copy once it has ended.
TEST(SingleInstance, AStartWhileTheFirstIsFinishingWaitsAndThenRunsInItsPlace) {
  test_support::TempDir tmp{"single-instance"};
  const std::string folder = tmp / "app-data";
  auto first = std::make_unique<InstanceClaim>(claim_single_instance(folder));
  ASSERT_TRUE(first->instance) << first->problem;
  first->instance->stop_listening();
  EXPECT_FALSE(std::filesystem::exists(folder + "/.instance.sock"));

  auto second = std::async(std::launch::async, [&] { return claim_single_instance(folder); });
  EXPECT_EQ(second.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout)
      << "a start gave up on a copy that is only finishing";
  first.reset();  // the finishing copy ends
  InstanceClaim next = second.get();
  EXPECT_TRUE(next.instance) << next.problem;
  EXPECT_FALSE(next.other_running);
  EXPECT_TRUE(std::filesystem::exists(folder + "/.instance.sock"));
}

TEST(SingleInstance, SilentLocalPeersNeitherDelayAStartNorStayConnected) {
  test_support::TempDir tmp{"single-instance"};
  const std::string folder = tmp / "app-data";
  InstanceClaim first = claim_single_instance(folder);
  ASSERT_TRUE(first.instance) << first.problem;
  int raised = 0;
  first.instance->on_raise([&] { ++raised; });

  // Four local processes connect and say nothing. Were each handshake
  // waited for on the window thread, the real start behind them would wait
  // longer than it listens for the answer.
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string path = folder + "/.instance.sock";
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  std::vector<int> silent;
  for (int i = 0; i < 4; ++i) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
    silent.push_back(fd);
  }
  InstanceClaim second = claim_meanwhile(folder);
  EXPECT_TRUE(second.other_raised);
  EXPECT_EQ(raised, 1);

  // Past the handshake's deadline the silent ones are let go: they read the
  // end of the stream, not an answer.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int fd : silent) {
    char c = 0;
    ssize_t got = -1;
    while (std::chrono::steady_clock::now() < until) {
      g_main_context_iteration(nullptr, FALSE);
      got = ::recv(fd, &c, 1, MSG_DONTWAIT);
      if (got >= 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(got, 0);
    ::close(fd);
  }
}

}  // namespace
}  // namespace morvanith::lib
