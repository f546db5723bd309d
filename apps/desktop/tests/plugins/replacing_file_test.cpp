#include "replacing_file.h"

#include "../support/files.h"
#include "../support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvanith::shell::plugins::ReplacingFile;
using morvanith::test_support::read_file;
using morvanith::test_support::write_file;

namespace {

std::vector<std::string> names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The file size limit stands in for a full disk: writes past it fail with
// EFBIG (the signal that would come with it is ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

class ReplacingFileTest : public ::testing::Test {
 protected:
  morvanith::test_support::TempDir tmp_{"morvanith-replacing"};
  fs::path dir_ = tmp_.path();
  fs::path target_ = dir_ / "planner.json";
};

TEST_F(ReplacingFileTest, TheTargetChangesOnlyWhenTheLastPieceIsCommitted) {
  write_file(target_, "the previous export");
  ReplacingFile file(target_);
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(file.temporary().parent_path(), dir_);
  ASSERT_TRUE(file.append("{\n  \"name\": \"Zoë ✓\","));
  ASSERT_TRUE(file.append(std::string(3 << 20, 'x')));
  ASSERT_TRUE(file.append("\n}"));
  EXPECT_EQ(read_file(target_), "the previous export");
  ASSERT_TRUE(file.commit()) << file.error();
  EXPECT_EQ(read_file(target_), "{\n  \"name\": \"Zoë ✓\"," + std::string(3 << 20, 'x') + "\n}");
  EXPECT_EQ(names(dir_), std::vector<std::string>{"planner.json"});
}

TEST_F(ReplacingFileTest, AnEmptyTextMakesAnEmptyFile) {
  ReplacingFile file(target_);
  ASSERT_TRUE(file.commit()) << file.error();
  EXPECT_TRUE(fs::exists(target_));
  EXPECT_EQ(fs::file_size(target_), 0u);
}

TEST_F(ReplacingFileTest, AFullDiskInTheMiddleLeavesTheTargetAsItWasAndNoTemporaryFile) {
  write_file(target_, "the previous export");
  ReplacingFile file(target_);
  ASSERT_TRUE(file.ok());
  {
    FileSizeLimit limit(1 << 20);
    ASSERT_TRUE(file.append(std::string(512 << 10, 'a')));
    EXPECT_FALSE(file.append(std::string(1 << 20, 'b')));
  }
  EXPECT_NE(file.error().find("failed to write " + target_.string()), std::string::npos) << file.error();
  EXPECT_FALSE(file.append("more"));
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(read_file(target_), "the previous export");
  EXPECT_EQ(names(dir_), std::vector<std::string>{"planner.json"});
}

TEST_F(ReplacingFileTest, AFailedSwapLeavesWhatIsThereAndNoTemporaryFile) {
  ReplacingFile file(target_);
  ASSERT_TRUE(file.append("{}"));
  // Something that a file cannot replace took the name meanwhile.
  fs::create_directory(target_);
  write_file(target_ / "inside", "kept");
  EXPECT_FALSE(file.commit());
  EXPECT_NE(file.error().find("failed to replace"), std::string::npos) << file.error();
  EXPECT_EQ(read_file(target_ / "inside"), "kept");
  EXPECT_EQ(names(dir_), std::vector<std::string>{"planner.json"});
}

TEST_F(ReplacingFileTest, AWriteThatIsNotCommittedLeavesNothingBehind) {
  write_file(target_, "the previous export");
  {
    ReplacingFile file(target_);
    ASSERT_TRUE(file.append("half of it"));
    EXPECT_EQ(names(dir_).size(), 2u);
  }
  ReplacingFile discarded(target_);
  ASSERT_TRUE(discarded.append("half of it"));
  discarded.discard();
  EXPECT_FALSE(discarded.commit());
  EXPECT_EQ(read_file(target_), "the previous export");
  EXPECT_EQ(names(dir_), std::vector<std::string>{"planner.json"});
}

TEST_F(ReplacingFileTest, AFolderThatIsNotThereIsReportedAtOnce) {
  ReplacingFile file(dir_ / "missing" / "planner.json");
  EXPECT_FALSE(file.ok());
  EXPECT_NE(file.error().find("failed to create " + (dir_ / "missing").string()), std::string::npos) << file.error();
  EXPECT_FALSE(file.append("x"));
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

}  // namespace
