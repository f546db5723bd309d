// What the page can open: a bounded number of handles, and regular files
// only, without ever waiting on the file.
#include "page_files.h"

#include "../support/files.h"
#include "../support/temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace morvanith::shell::plugins;

namespace {

TEST(PageFiles, ThePageHoldsABoundedNumberOfHandlesAndAClosedOneMakesRoom) {
  morvanith::test_support::TempDir tmp{"morvanith-page-files"};
  morvanith::test_support::write_file(tmp / "a.json", "{}");
  PageFiles& files = PageFiles::get();
  files.close_all();
  std::vector<std::uint64_t> rids;
  for (std::size_t i = 0; i < kMaxPageHandles; ++i) {
    auto file = std::make_shared<PageFile>();
    file->fd = ::open((tmp / "a.json").c_str(), O_RDONLY | O_CLOEXEC);
    auto rid = files.add(std::move(file));
    ASSERT_TRUE(rid) << i;
    rids.push_back(*rid);
  }
  EXPECT_TRUE(files.full());
  // One more is refused, and its descriptor does not stay open.
  auto extra = std::make_shared<PageFile>();
  extra->fd = ::open((tmp / "a.json").c_str(), O_RDONLY | O_CLOEXEC);
  const int extra_fd = extra->fd;
  EXPECT_FALSE(files.add(std::move(extra)));
  EXPECT_EQ(::fcntl(extra_fd, F_GETFD), -1);
  EXPECT_EQ(files.count(), kMaxPageHandles);
  EXPECT_NE(too_many_files_text().find("256"), std::string::npos);

  ASSERT_TRUE(files.close(rids.front()));
  EXPECT_FALSE(files.full());
  auto again = std::make_shared<PageFile>();
  EXPECT_TRUE(files.add(std::move(again)));
  files.close_all();
  EXPECT_EQ(files.count(), 0u);
}

TEST(PageFiles, OnlyRegularFilesOpenAndNothingWaitsForAPipesOtherEnd) {
  morvanith::test_support::TempDir tmp{"morvanith-page-files"};
  const fs::path pipe = tmp / "pipe.json";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path sock = tmp / "socket.json";
  int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, sock.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  fs::create_directory(tmp / "folder.json");
  morvanith::test_support::write_file(tmp / "plain.json", "{}");

  struct Case {
    fs::path path;
    int flags;
    const char* refusal;  // null: opens
  };
  const std::vector<Case> cases = {
      {pipe, O_RDONLY, "not a regular file"},
      {pipe, O_WRONLY | O_CREAT | O_TRUNC, "No such device or address"},  // no reader: refused, not waited for
      {sock, O_RDONLY, "No such device or address"},
      {tmp / "folder.json", O_RDONLY, "not a regular file"},
      {"/dev/zero", O_RDONLY, "not a regular file"},
      {tmp / "plain.json", O_RDONLY, nullptr},
  };
  for (const auto& c : cases) {
    // Were the open to wait, this would never come back; the test gives up
    // on it long before the suite's own time limit.
    // (A detached thread: a future's destructor would wait for it.)
    auto promise = std::make_shared<std::promise<Opened>>();
    auto opened = promise->get_future();
    std::thread([promise, path = c.path.string(), flags = c.flags] {
      promise->set_value(open_regular(path, flags, 0600));
    }).detach();
    ASSERT_EQ(opened.wait_for(std::chrono::seconds(20)), std::future_status::ready) << c.path;
    Opened result = opened.get();
    if (c.refusal) {
      EXPECT_EQ(result.fd, -1) << c.path;
      EXPECT_EQ(result.error, "failed to open " + c.path.string() + ": " + c.refusal) << c.path;
    } else {
      ASSERT_GE(result.fd, 0) << result.error;
      EXPECT_EQ(::fcntl(result.fd, F_GETFL) & O_NONBLOCK, 0) << "blocking again for reading";
      ::close(result.fd);
    }
  }
  ::close(listener);
}

}  // namespace
