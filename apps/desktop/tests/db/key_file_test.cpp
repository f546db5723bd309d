// The key file without a desktop keyring: reading the plain form, refusing
// malformed files without touching them, creating it once, and racing.
#include "db/key_file.h"
#include "db/paths.h"
#include "support.h"

#include <sys/stat.h>

#include <set>
#include <thread>

namespace morvanith::db::testing {
namespace {

class KeyFileTest : public DbTest {
 protected:
  // The folder is created first because no key has been made yet that would have created it.
  void put_key_file(const std::string& bytes) {
    std::filesystem::create_directories(app_dir());
    write_file(key_path(), bytes);
  }
};

// Both are 64 digits, 16 repeated four times, and differ only in the case of the letters.
const std::string kLower = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kUpper = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";

// Whitespace around the key is trimmed from the result but stays in the file, and upper case is
// not folded to lower.
TEST_F(KeyFileTest, PlainKeyFilesAreReadAsTheyStand) {
  struct Case {
    std::string bytes, key;
  } cases[] = {
      {kLower, kLower},
      {kLower + "\n", kLower},
      {"  \t" + kLower + "\r\n\n", kLower},
      {kUpper, kUpper},
  };
  for (const auto& c : cases) {
    put_key_file(c.bytes);
    auto key = load_or_create_key();
    ASSERT_TRUE(key) << key.error();
    EXPECT_EQ(key.value(), c.key);
    EXPECT_EQ(read_file(key_path()), c.bytes);
  }
}

// The first three cases miss the plain form narrowly: 63 digits, 65 digits, and 64 characters
// ending in a non-hex "g". An empty file counts as malformed, not as missing, so no new key is
// written over it.
TEST_F(KeyFileTest, MalformedKeyFilesAreRefusedAndLeftUntouched) {
  const std::string cases[] = {
      kLower.substr(0, 63),
      kLower + "0",
      kLower.substr(0, 63) + "g",
      "",
      "\n",
      std::string("MVNK\x01", 5) + std::string(60, 'x'),  // a seal nobody can open here
      std::string(100, '\xff'),
  };
  for (const auto& bytes : cases) {
    put_key_file(bytes);
    auto key = load_or_create_key();
    ASSERT_FALSE(key) << ::testing::PrintToString(bytes);
    EXPECT_EQ(key.error(), "stored database key file is malformed");
    EXPECT_EQ(read_file(key_path()), bytes);
    EXPECT_FALSE(std::filesystem::exists(app_dir() + "/.dbkey.tmp"));
  }
}

TEST_F(KeyFileTest, WellFormedSealWithoutARunningKeyringIsNotCalledMalformed) {
  // A seal of the right shape may be perfectly good: its keyring is simply
  // not running (these tests have no session bus). Telling the user it is
  // malformed could make them delete the only key to their database.
  const std::string sealed = std::string("MVNK\x01", 5) + std::string(16 + 12 + 64 + 16, '\x5a');
  // This seal has 5 + 108 = 113 bytes, while the one refused as malformed above has 65. The error
  // differs, but the file must again stay as it was.
  put_key_file(sealed);
  auto key = load_or_create_key();
  ASSERT_FALSE(key);
  EXPECT_EQ(key.error(), kKeyringUnavailable);
  EXPECT_EQ(read_file(key_path()), sealed);
}

// The first call creates the key and the second must read the same one back. Stderr is captured
// around the first call only, to check that creation without a keyring logs a single line.
TEST_F(KeyFileTest, CreatedOnceInPlainFormWithoutAKeyring) {
  ::testing::internal::CaptureStderr();
  auto first = load_or_create_key();
  std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first.value().size(), 64u);
  EXPECT_EQ(first.value().find_first_not_of("0123456789abcdef"), std::string::npos);
  // The plain form is written as the 64 digits alone, with no newline after them.
  EXPECT_EQ(read_file(key_path()), first.value());
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(log.rfind("[db] ", 0), 0u) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);

  struct stat st {};
  ASSERT_EQ(::stat(key_path().c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions: only the owner may
  // read or write the key, and only the owner may enter its folder.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(app_dir().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(std::filesystem::exists(app_dir() + "/.dbkey.tmp"));

  auto second = load_or_create_key();
  ASSERT_TRUE(second);
  EXPECT_EQ(second.value(), first.value());
}

// A leftover temporary file must neither block creation nor have its contents end up as the key.
TEST_F(KeyFileTest, StaleTemporaryFileIsReplacedByTheNewKey) {
  std::filesystem::create_directories(app_dir());
  write_file(app_dir() + "/.dbkey.tmp", "left over from a crash");
  auto key = load_or_create_key();
  ASSERT_TRUE(key) << key.error();
  EXPECT_EQ(read_file(key_path()), key.value());
  EXPECT_FALSE(std::filesystem::exists(app_dir() + "/.dbkey.tmp"));
}

// Eight threads ask for a key at once, twenty times over, since a race may not show in a single
// round.
TEST_F(KeyFileTest, ConcurrentCreationNeverHandsOutAnUnpublishedKey) {
  for (int round = 0; round < 20; ++round) {
    // Each round starts without the folder, so the threads race to create that as well as the key.
    std::filesystem::remove_all(app_dir());
    constexpr int kThreads = 8;
    std::vector<Result<std::string>> results(kThreads, Error{"not run"});
    std::vector<std::thread> threads;
    // `i` is captured by value because the loop goes on changing it. Each thread writes only its
    // own slot of a vector that is already full size, so no lock is needed before the joins.
    for (int i = 0; i < kThreads; ++i) threads.emplace_back([&, i] { results[i] = load_or_create_key(); });
    for (auto& t : threads) t.join();
    // Racers may all lose (each deleting another's temporary file); the
    // next call then creates or reads the one key.
    auto after = load_or_create_key();
    ASSERT_TRUE(after) << after.error();
    std::string published = after.value();
    EXPECT_EQ(read_file(key_path()), published);
    // Whoever reported success must hold the published key: any other key
    // would encrypt a database with a key stored nowhere.
    for (auto& r : results) {
      // A loser may fail, but only with an operating system error; a success with a different key
      // is what must not happen.
      if (r)
        EXPECT_EQ(r.value(), published);
      else
        EXPECT_NE(r.error().find("(os error"), std::string::npos) << r.error();
    }
    EXPECT_FALSE(std::filesystem::exists(app_dir() + "/.dbkey.tmp"));
  }
}

// A read failure is not taken for a missing key file: the error comes back as it is, and no key is
// created in the folder.
TEST_F(KeyFileTest, UnreadableKeyFileIsAnErrorAndNothingIsWritten) {
  std::filesystem::create_directories(key_path());  // a folder where the file belongs
  auto key = load_or_create_key();
  ASSERT_FALSE(key);
  EXPECT_EQ(key.error(), "Is a directory (os error 21)");
  EXPECT_TRUE(std::filesystem::is_empty(key_path()));
}

// No folder can be created beneath a plain file, so the system's own error, ENOTDIR (20), reaches
// the caller.
TEST_F(KeyFileTest, ApplicationFolderThatCannotBeCreated) {
  write_file(xdg(), "a file where the folder belongs");
  auto key = load_or_create_key();
  ASSERT_FALSE(key);
  EXPECT_EQ(key.error(), "Not a directory (os error 20)");
}

// Only a whole ".." component is refused, so "Planner..x" and "..hidden" pass. "~" is not expanded
// and thus counts as relative. An accepted path is returned as given, with "/./" still in it.
TEST(Paths, CustomFolderRule) {
  struct Case {
    const char* dir;
    bool ok;
  } cases[] = {
      {"/home/ann/Planner", true},
      {"/home/ann/Planner..x", true},
      {"/home/ann/./Planner", true},
      {"/home/ann/..hidden/x", true},
      {"/", true},
      {"/home/ann/../bob", false},
      {"/home/ann/..", false},
      {"/..", false},
      {"Planner", false},
      {"./Planner", false},
      {"~/Planner", false},
      {"~", false},
      {"", false},
  };
  for (const auto& c : cases) {
    auto r = check_custom_dir(c.dir);
    EXPECT_EQ(r.ok(), c.ok) << c.dir;
    if (r)
      EXPECT_EQ(r.value(), c.dir);
    else
      EXPECT_EQ(r.error(), "data folder must be an absolute path without '..'");
  }
  // The explicit length keeps the bytes after the NUL: 9 + 1 + 2 = 12. Without it the string would
  // be the valid "/home/ann" and the case would test nothing.
  EXPECT_FALSE(check_custom_dir(std::string("/home/ann\0/x", 12)));
}

// The environment is read at every call. A trailing slash is not doubled, and a relative
// XDG_DATA_HOME is ignored in favour of .local/share under HOME; with neither variable set there
// is no folder to name.
TEST(Paths, DefaultFolderFollowsXdgDataHomeAtEveryCall) {
  const char* home = std::getenv("HOME");
  // Copied because the setenv calls below may invalidate the pointer that getenv returned.
  std::string saved = home ? home : "";
  ::setenv("HOME", "/home/ann", 1);
  ::setenv("XDG_DATA_HOME", "/data/one", 1);
  EXPECT_EQ(default_data_dir().value(), "/data/one/com.hestrovale.morvanith/morvanith");
  ::setenv("XDG_DATA_HOME", "/data/two/", 1);
  EXPECT_EQ(default_data_dir().value(), "/data/two/com.hestrovale.morvanith/morvanith");
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(app_data_dir().value(), "/home/ann/.local/share/com.hestrovale.morvanith");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(app_data_dir().value(), "/home/ann/.local/share/com.hestrovale.morvanith");
  ::unsetenv("HOME");
  EXPECT_EQ(app_data_dir().error(), "unknown path");
  if (home) ::setenv("HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace morvanith::db::testing
