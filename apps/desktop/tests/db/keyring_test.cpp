// Key protection through a real Secret Service. Run only inside a private
// D-Bus session with an unlocked gnome-keyring (keyring_session.sh).
#include "db/key_file.h"
#include "db/key_protection.h"
#include "support.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>

namespace morvanith::db::testing {
namespace {

class KeyringTest : public DbTest {};

TEST_F(KeyringTest, NewKeyFileIsSealedAndReadsBack) {
  ::testing::internal::CaptureStderr();
  auto key = load_or_create_key();
  std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(key) << key.error();
  EXPECT_EQ(log, "");  // no fallback warning: the keyring took the wrap key

  std::string stored = read_file(key_path());
  EXPECT_EQ(stored.substr(0, 4), "MVNK");
  EXPECT_EQ(stored.find(key.value()), std::string::npos);  // the key is not in the clear
  EXPECT_FALSE(is_key_text(stored));
  struct stat st {};
  ASSERT_EQ(::stat(key_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  auto again = load_or_create_key();
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(again.value(), key.value());
  EXPECT_EQ(read_file(key_path()), stored);
}

TEST_F(KeyringTest, SealThatThisKeyringCannotOpenIsMalformedAndKept) {
  ASSERT_TRUE(load_or_create_key());
  std::string stored = read_file(key_path());

  std::string tampered = stored;
  tampered[tampered.size() - 1] ^= 0x01;
  write_file(key_path(), tampered);
  auto r = load_or_create_key();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "stored database key file is malformed");
  EXPECT_EQ(read_file(key_path()), tampered);

  // Without its keyring item (another user, another machine) the seal is
  // useless, and the file is still left alone.
  write_file(key_path(), stored);
  forget_protection(stored);
  r = load_or_create_key();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "stored database key file is malformed");
  EXPECT_EQ(read_file(key_path()), stored);
}

TEST_F(KeyringTest, PlainKeyFilesAreStillAccepted) {
  std::filesystem::create_directories(app_dir());
  const std::string plain(64, 'C');
  write_file(key_path(), plain + "\n");
  auto r = load_or_create_key();
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value(), plain);
}

TEST_F(KeyringTest, DatabaseReopensWithTheSealedKey) {
  init("data");
  execute("INSERT INTO sync_state VALUES ('k', 'v')");
  DbState later;
  ASSERT_TRUE(db_init(later, tmp / "data").ok);
  EXPECT_EQ(db_query(later, "SELECT value FROM sync_state", json::array()).value, json::parse(R"([["v"]])"));
}

// Takes the session bus away for as long as it lives: to this process the
// keyring is then not running, as when the user's desktop keyring has not
// started yet.
class KeyringAway {
 public:
  KeyringAway() {
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      ::unsetenv(name);
    }
  }
  ~KeyringAway() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name, value->c_str(), 1);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(KeyringTest, SealWhoseKeyringIsNotRunningSaysSoAndOpensOnceItIsBack) {
  auto key = load_or_create_key();
  ASSERT_TRUE(key) << key.error();
  const std::string stored = read_file(key_path());
  {
    KeyringAway away;
    auto r = load_or_create_key();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), kKeyringUnavailable);
    EXPECT_NE(r.error(), kMalformedKeyFile);
    EXPECT_EQ(read_file(key_path()), stored);
  }
  // Try again, with the keyring back: the very same file opens.
  auto again = load_or_create_key();
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(again.value(), key.value());
}

// Last in this file: nothing can unlock the collection again without a
// prompt, so the tests after it would find it locked.
TEST_F(KeyringTest, ZzSealInALockedKeyringSaysSoWithoutPromptingOrTouchingTheFile) {
  ASSERT_TRUE(load_or_create_key());
  const std::string stored = read_file(key_path());
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, &error);
  ASSERT_NE(service, nullptr) << (error ? error->message : "");
  GList* collections = secret_service_get_collections(service);
  ASSERT_NE(collections, nullptr);
  GList* locked = nullptr;
  ASSERT_GE(secret_service_lock_sync(service, collections, nullptr, &locked, &error), 1)
      << (error ? error->message : "");
  g_list_free_full(locked, g_object_unref);
  g_list_free_full(collections, g_object_unref);
  g_object_unref(service);

  auto r = load_or_create_key();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), kKeyringLocked);
  EXPECT_EQ(read_file(key_path()), stored);
}

}  // namespace
}  // namespace morvanith::db::testing
