#include "fs_scope.h"

#include "../support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using morvanith::shell::plugins::FsScope;

namespace {

// app-data/
//   .dbkey                        the key file, outside the scope
//   morvanith/ data.json          inside
//   morvanith/ link-out   -> ../.dbkey      (escapes)
//   morvanith/ dir-out    -> <outside>      (escapes)
//   morvanith/ link-in    -> data.json      (stays inside)
//   morvanith/ dangling   -> <outside>/nope (would create outside)
//   morvanith-evil/ x.json        a sibling sharing the prefix
// outside/ export.json, picked.json
class FsScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = tmp_.path();
    app_ = base_ / "app-data";
    data_ = app_ / "morvanith";
    out_ = base_ / "outside";
    fs::create_directories(data_);
    fs::create_directories(out_);
    fs::create_directories(app_ / "morvanith-evil");
    touch(app_ / ".dbkey");
    touch(data_ / "data.json");
    touch(out_ / "export.json");
    touch(out_ / "picked.json");
    touch(app_ / "morvanith-evil" / "x.json");
    fs::create_symlink("../.dbkey", data_ / "link-out");
    fs::create_symlink(out_, data_ / "dir-out");
    fs::create_symlink("data.json", data_ / "link-in");
    fs::create_symlink(out_ / "nope", data_ / "dangling");
    scope_.set_app_data_dir(app_);
  }
  static void touch(const fs::path& p) { std::ofstream(p) << "{}"; }

  morvanith::test_support::TempDir tmp_{"fs-scope"};
  fs::path base_, app_, data_, out_;
  FsScope scope_;
};

TEST_F(FsScopeTest, AllowsOnlyWhatResolvesInsideTheDataFolder) {
  struct Case {
    std::string path;
    bool allowed;
  };
  const Case cases[] = {
      {(data_ / "data.json").string(), true},
      {(data_ / "new-file.json").string(), true},
      {(data_ / "sub" / "deeper.json").string(), true},
      {(data_ / "." / "data.json").string(), true},
      {(data_ / "link-in").string(), true},
      {data_.string() + "//data.json", true},
      // The folder itself is not a file inside it.
      {data_.string(), false},
      {(data_ / "..").string() + "/.dbkey", false},
      {(data_ / "sub" / ".." / "data.json").string(), false},
      {(app_ / ".dbkey").string(), false},
      {(out_ / "export.json").string(), false},
      {(app_ / "morvanith-evil" / "x.json").string(), false},
      {(data_ / "link-out").string(), false},
      {(data_ / "dir-out" / "export.json").string(), false},
      {(data_ / "dir-out" / "fresh.json").string(), false},
      {(data_ / "dangling").string(), false},
      {"morvanith/data.json", false},
      {"", false},
      {std::string((data_ / "data.json").string()) + std::string("\0.png", 5), false},
  };
  for (const auto& c : cases) {
    auto r = scope_.resolve(c.path);
    EXPECT_EQ(r.ok, c.allowed) << c.path;
    if (!c.allowed) {
      EXPECT_EQ(r.error, "forbidden path: " + c.path);
    }
  }
}

TEST_F(FsScopeTest, ResolvedPathHasNoLinksLeft) {
  auto r = scope_.resolve((data_ / "link-in").string());
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.path, fs::canonical(data_ / "data.json"));
}

TEST_F(FsScopeTest, PickedPathsJoinExactly) {
  const auto picked = out_ / "picked.json";
  const auto save_target = out_ / "not-yet-saved.json";
  EXPECT_FALSE(scope_.resolve(picked.string()).ok);
  scope_.allow_picked(picked);
  scope_.allow_picked(save_target);  // a save dialog picks a file that does not exist yet
  EXPECT_TRUE(scope_.resolve(picked.string()).ok);
  EXPECT_TRUE(scope_.resolve(save_target.string()).ok);
  // Its neighbours and its folder stay out.
  EXPECT_FALSE(scope_.resolve((out_ / "export.json").string()).ok);
  EXPECT_FALSE(scope_.resolve(out_.string()).ok);
  // The picked file reached through a link inside the data folder is the
  // same file, so it resolves to the picked path.
  EXPECT_TRUE(scope_.resolve((data_ / "dir-out" / "picked.json").string()).ok);
}

TEST_F(FsScopeTest, TheDatabaseItsJournalsBackupsAndKeyStayOutEvenWhenPicked) {
  touch(data_ / "morvanith.db");
  fs::create_symlink("morvanith.db", data_ / "db-link");
  const std::string kept_out[] = {
      "morvanith.db", "morvanith.db-journal", "morvanith.db-wal", "morvanith.db-shm", "morvanith.db.bak-1765939200000",
      ".dbkey",       ".dbkey.tmp",           "db-link",
  };
  for (const auto& name : kept_out) {
    const auto path = (data_ / name).string();
    auto r = scope_.resolve(path);
    EXPECT_FALSE(r.ok) << name;
    EXPECT_EQ(r.error, "forbidden path: " + path);
  }
  // Picking one in a dialog (a custom data folder's database) does not let
  // it in either.
  scope_.allow_picked(out_ / "morvanith.db");
  EXPECT_FALSE(scope_.resolve((out_ / "morvanith.db").string()).ok);
  // Names that merely look alike are ordinary files.
  for (const char* name : {"morvanith.db.json", "morvanith.dbx", "my-morvanith.db", "export.dbkey"}) {
    EXPECT_TRUE(scope_.resolve((data_ / name).string()).ok) << name;
  }
}

TEST(FsScope, NothingIsAllowedBeforeTheAppDataFolderIsKnown) {
  FsScope scope;
  EXPECT_FALSE(scope.resolve("/tmp/morvanith/x.json").ok);
}

}  // namespace
