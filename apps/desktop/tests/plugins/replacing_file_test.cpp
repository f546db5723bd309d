/*
 * Writes through ReplacingFile into a temporary folder and checks that the target holds either its
 * old content or the complete new one. Each test follows the same path: construct for a target,
 * append pieces, then commit, discard or let the object go. Afterwards it compares the target's
 * content and the sorted list of names in the folder, which would reveal a leftover temporary
 * file. Two scope guards change process-wide settings, the file size limit and the umask, and put
 * them back when they end.
 */
#include "replacing_file.h"

#include "../support/files.h"
#include "../support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvanith::shell::plugins::ReplacingFile;
using morvanith::test_support::read_file;
using morvanith::test_support::write_file;

namespace {

// Sorted because directory_iterator promises no order. Dot files are listed too, so a hidden
// temporary file would break the comparisons.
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
  // Lowers only the soft limit. The hard limit stays as it was, so the destructor may raise the
  // soft one again without special rights.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // The default action of SIGXFSZ ends the process; with the signal ignored, the write returns
    // an error that the tested code can handle.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back first and the handler second. In the other order, a write past the limit
  // in between could still end the process.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

// The members are initialised in the order they are declared, each from the one before it, so that
// order has to stay.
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
  // 3 << 20 is 3,145,728 bytes, so the text is far larger than one small write.
  ASSERT_TRUE(file.append(std::string(3 << 20, 'x')));
  ASSERT_TRUE(file.append("\n}"));
  EXPECT_EQ(read_file(target_), "the previous export");
  ASSERT_TRUE(file.commit()) << file.error();
  EXPECT_EQ(read_file(target_), "{\n  \"name\": \"Zoë ✓\"," + std::string(3 << 20, 'x') + "\n}");
  EXPECT_EQ(names(dir_), std::vector<std::string>{"planner.json"});
}

// Nothing is appended: commit alone has to create the target.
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
    // The limit is 1 MiB per file. The first 512 KiB fit; the next 1 MiB would bring the file to
    // 1.5 MiB, so that append fails part way.
    FileSizeLimit limit(1 << 20);
    ASSERT_TRUE(file.append(std::string(512 << 10, 'a')));
    EXPECT_FALSE(file.append(std::string(1 << 20, 'b')));
  }
  EXPECT_NE(file.error().find("failed to write " + target_.string()), std::string::npos) << file.error();
  // The limit is lifted by now and a write could succeed again, but a failed piece has left a gap.
  // The failure must therefore persist through later appends and the commit.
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
  // A file inside makes the loss visible if the folder were removed to make way for the new file.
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
    // The two names are the untouched target and the temporary file beside it.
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

// Masks the result to the ordinary permission bits, so set-uid and similar bits take no part in
// the comparison.
fs::perms mode_of(const fs::path& p) {
  return fs::status(p).permissions() & fs::perms::all;
}

// umask for one scope.
class Umask {
 public:
  // umask returns the previous mask as it sets the new one, and that value is what the destructor
  // restores.
  explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
  ~Umask() { ::umask(saved_); }

 private:
  mode_t saved_;
};

TEST_F(ReplacingFileTest, TheNewFileKeepsTheReplacedFilesModeAndANewFileIsPrivate) {
  // Under 022 a file created with the usual 0666 would get mode 0644. The expected 0600 for
  // new.json therefore cannot come from the umask.
  Umask umask(022);
  using P = fs::perms;
  struct Case {
    const char* name;
    std::optional<P> before;  // none: no file there yet
    P after;
  };
  const P rw = P::owner_read | P::owner_write;
  const std::vector<Case> cases = {
      {"private.json", rw, rw},
      {"shared.json", rw | P::group_read, rw | P::group_read},
      {"everyone.json", rw | P::group_read | P::others_read, rw | P::group_read | P::others_read},
      {"new.json", std::nullopt, rw},
  };
  for (const auto& c : cases) {
    const fs::path target = dir_ / c.name;
    if (c.before) {
      write_file(target, "old");
      fs::permissions(target, *c.before);
    }
    ReplacingFile file(target);
    ASSERT_TRUE(file.ok()) << file.error();
    // Meanwhile the whole planner sits in the temporary file: the user's alone.
    EXPECT_EQ(mode_of(file.temporary()), rw) << c.name;
    ASSERT_TRUE(file.append("new"));
    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_EQ(read_file(target), "new");
    EXPECT_EQ(mode_of(target), c.after) << c.name;
  }
}

TEST_F(ReplacingFileTest, PartialFilesOfKilledWritesAreRemovedByTheNextWriteIntoTheFolder) {
  const std::vector<std::string> stale = {".morvanith-0123456789abcdef.part", ".planner.json.part-0011223344556677"};
  const std::vector<std::string> kept = {
      ".morvanith-notes.part",                // not the program's pattern
      ".other.json.part-0011223344556677",    // an older build's partial of another file: not this write's
      ".morvanith-0123456789abcdef.partial",  // another name altogether
      "notes.txt",
  };
  for (const auto& name : stale) write_file(dir_ / name, std::string(1000, '{'));
  for (const auto& name : kept) write_file(dir_ / name, "mine");
  fs::create_directory(dir_ / ".morvanith-fedcba9876543210.part");  // a folder is never removed
  // Another write of this process is running in the same folder.
  ReplacingFile running(dir_ / "second.json");
  ASSERT_TRUE(running.append("in progress"));

  ReplacingFile file(target_);
  ASSERT_TRUE(file.append("{}"));
  ASSERT_TRUE(file.commit()) << file.error();
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  for (const auto& name : kept) EXPECT_EQ(read_file(dir_ / name), "mine") << name;
  EXPECT_TRUE(fs::is_directory(dir_ / ".morvanith-fedcba9876543210.part"));
  ASSERT_TRUE(running.commit()) << running.error();
  EXPECT_EQ(read_file(dir_ / "second.json"), "in progress");
}

TEST_F(ReplacingFileTest, ANameAsLongAsTheFolderAllowsCanBeWritten) {
  // 255 bytes is the usual Linux limit for one name; there the target is 250 letters plus ".json".
  // A temporary name made by adding to the target's name would be too long.
  for (std::size_t length : {200u, 240u, 255u}) {
    const fs::path target = dir_ / (std::string(length - 5, 'n') + ".json");
    ReplacingFile file(target);
    ASSERT_TRUE(file.ok()) << length << ": " << file.error();
    ASSERT_TRUE(file.append("{}"));
    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_EQ(read_file(target), "{}") << length;
  }
}

}  // namespace
