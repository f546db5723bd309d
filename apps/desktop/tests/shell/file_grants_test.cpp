// The one-time file grants the page reads large files through.
#include "shell/file_grants.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using morvanith::shell::FileGrants;
using morvanith::shell::kMaxFileGrants;

int open_null() {
  return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}
bool is_open(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

TEST(FileGrants, AGrantServesOnceAndTheOldestGivesWayWhenTooManyWait) {
  FileGrants& grants = FileGrants::get();
  grants.clear();
  std::vector<std::string> names;
  std::vector<int> fds;
  for (std::size_t i = 0; i <= kMaxFileGrants; ++i) {
    fds.push_back(open_null());
    auto name = grants.add(fds.back(), i);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->size(), 64u);
    names.push_back(*name);
  }
  EXPECT_EQ(grants.count(), kMaxFileGrants);
  // The oldest was dropped, its descriptor closed with it.
  EXPECT_FALSE(grants.take(names[0]));
  EXPECT_FALSE(is_open(fds[0]));

  auto taken = grants.take(names[1]);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->fd, fds[1]);
  EXPECT_EQ(taken->size, 1u);
  EXPECT_FALSE(grants.take(names[1]));
  ::close(taken->fd);
  EXPECT_FALSE(grants.take(""));
  EXPECT_FALSE(grants.take(names[2].substr(0, 63)));

  // The page went away: nothing it was granted stays open.
  grants.clear();
  EXPECT_EQ(grants.count(), 0u);
  for (std::size_t i = 2; i < fds.size(); ++i) EXPECT_FALSE(is_open(fds[i])) << i;
}

}  // namespace
