/*
 * Checks which addresses url_allowed lets through for a given pattern list. The lists come from
 * url_patterns, fed with settings written out in the test, or from build_url_patterns, which takes
 * no arguments. Near misses of each allowed address are tested beside it, so a matcher that
 * compares only a prefix or a substring fails here. The text given for a refusal is checked as
 * well.
 */
#include "url_scope.h"

#include <gtest/gtest.h>

using namespace morvanith::shell::plugins;

TEST(UrlScope, OpensOnlyTheListedAddresses) {
  // The second value marks a test build. With false, the first value has to be an https origin to
  // be of use.
  const auto patterns = url_patterns({"https://accounts.google.com", false, "openrouter.ai", "example.org", "help@example.org"});
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      // Google account pages: any path, query allowed.
      {"https://accounts.google.com/o/oauth2/v2/auth?client_id=a&redirect_uri=http%3A%2F%2F127.0.0.1%3A5000", true},
      {"https://accounts.google.com", true},
      {"https://ACCOUNTS.google.com/signin", true},
      {"http://accounts.google.com/signin", false},
      {"https://accounts.google.com.evil.test/signin", false},
      {"https://evil.test/accounts.google.com", false},
      {"https://accounts.google.com@evil.test/", false},
      {"https://user@accounts.google.com/", false},
      {"https://accounts.google.com:8443/", false},
      {"https://accounts.google.com\\@evil.test/", false},
      // Exact pages.
      {"https://openrouter.ai/keys", true},
      {"https://openrouter.ai/keys/other", false},
      {"https://openrouter.ai/", false},
      {"https://example.org/terms", true},
      {"https://example.org/privacy", true},
      {"https://example.org/refund", true},
      {"https://example.org/terms?lang=de", true},
      {"https://example.org/", false},
      {"https://example.org", false},
      {"https://example.org/terms/../admin", false},
      {"https://www.example.org/terms", false},
      // Mail to the support address only, with subject and body.
      {"mailto:help@example.org", true},
      {"mailto:help@example.org?subject=Hello%20there", true},
      {"mailto:help@example.org?subject=a&body=b%0Ac", true},
      {"mailto:other@example.org", false},
      {"mailto:help@example.org.evil.test", false},
      {"mailto:help@example.org,victim@evil.test", false},
      {"mailto:help@example.org?cc=victim@evil.test", false},
      {"mailto:help@example.org?subject=a&bcc=victim@evil.test", false},
      {"mailto:help@example.org?to=victim@evil.test", false},
      {"mailto:xhelp@example.org", false},
      // Other schemes and malformed input.
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"tel:+123", false},
      {"https://example.org/terms with space", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(url_allowed(c.url, patterns), c.allowed) << c.url;
  }
}

TEST(UrlScope, ATestBuildOpensTheConsentStandInOnItsLoopbackPortOnly) {
  // The same settings shape with the flag set to true, which lets a plain-http loopback origin
  // into the list. It takes the place of the Google origin, so that one is refused below.
  const auto test = url_patterns({"http://127.0.0.1:47900", true, "openrouter.ai", "example.org", "help@example.org"});
  EXPECT_TRUE(url_allowed("http://127.0.0.1:47900/o/oauth2/v2/auth?state=x", test));
  EXPECT_TRUE(url_allowed("http://127.0.0.1:47900", test));
  EXPECT_FALSE(url_allowed("http://127.0.0.1:47901/o/oauth2/v2/auth", test));
  EXPECT_FALSE(url_allowed("https://127.0.0.1:47900/", test));
  EXPECT_FALSE(url_allowed("http://user@127.0.0.1:47900/", test));
  EXPECT_FALSE(url_allowed("http://127.0.0.1.evil.test:47900/", test));
  EXPECT_FALSE(url_allowed("https://accounts.google.com/", test));
  // An ordinary build opens no plain-http origin, whatever the setting says.
  const auto ordinary = url_patterns({"http://127.0.0.1:47900", false, "openrouter.ai", "example.org", "help@example.org"});
  EXPECT_FALSE(url_allowed("http://127.0.0.1:47900/o/oauth2/v2/auth", ordinary));
  // Dropping the http origin leaves the other patterns working.
  EXPECT_TRUE(url_allowed("https://openrouter.ai/keys", ordinary));
}

TEST(UrlScope, RefusalText) {
  EXPECT_EQ(url_refusal("https://example.org/"), "Not allowed to open url https://example.org/");
}

TEST(UrlScope, BuildListCoversTheLegalPagesOfTheConfiguredSite) {
  const auto& patterns = build_url_patterns();
  // The checks below index into the list, so a wrong size has to stop the test here. Index 3 must
  // stay an entry of the configured site; reordering the list means changing it.
  ASSERT_EQ(patterns.size(), 6u);
  EXPECT_TRUE(url_allowed("https://" + patterns[3].host_or_address + "/terms", patterns));
  EXPECT_FALSE(url_allowed("https://" + patterns[3].host_or_address + "/", patterns));
}
