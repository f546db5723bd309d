// The web build the program really embeds: every file the website and the
// desktop page need is in the table under its own path, so none of them is
// answered by the launch page's fallback.
#include "lib/embedded_assets.h"
#include "shell/asset_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using morvanith::generated::embedded_assets;
using namespace morvanith::shell;

ContentSecurityPolicy policy() {
  return ContentSecurityPolicy{{{"default-src", {"'self'"}}, {"script-src", {"'self'", "'wasm-unsafe-eval'"}}}};
}

// The comparison is exact, with the leading slash and the case as stored; no fallback or added
// ending takes part, unlike in answer_asset.
bool has(std::string_view path) {
  const auto& assets = embedded_assets().assets;
  return std::any_of(assets.begin(), assets.end(), [&](const EmbeddedAsset& a) { return a.path == path; });
}

// The parameter is a plain function pointer, so the lambdas passed in must not capture anything.
size_t count_if_path(bool (*pred)(std::string_view)) {
  const auto& assets = embedded_assets().assets;
  return static_cast<size_t>(
      std::count_if(assets.begin(), assets.end(), [&](const EmbeddedAsset& a) { return pred(a.path); }));
}

TEST(EmbeddedWebBuild, HoldsEveryPageWebsiteFileAndIcon) {
  for (const char* path : {"/index.html", "/captcha.html", "/sw.js", "/_headers", "/manifest.json", "/metadata.json",
                           "/robots.txt", "/sitemap.xml", "/favicon.ico", "/favicon.svg", "/icons/icon-192.png",
                           "/icons/icon-512.png", "/icons/icon-maskable-512.png", "/icons/apple-touch-icon.png"}) {
    EXPECT_TRUE(has(path)) << path;
  }
}

TEST(EmbeddedWebBuild, HoldsTheStylesheetTheScriptsAndTheDatabaseEngine) {
  // A count of exactly one fails both when the file is missing and when a second one with another
  // name is embedded beside it.
  EXPECT_EQ(count_if_path([](std::string_view p) { return p.starts_with("/assets/") && p.ends_with(".css"); }), 1u);
  EXPECT_EQ(count_if_path([](std::string_view p) { return p.starts_with("/assets/") && p.ends_with(".wasm"); }), 1u);
  EXPECT_EQ(
      count_if_path([](std::string_view p) { return p.starts_with("/assets/sqlite-worker-") && p.ends_with(".js"); }),
      1u);
  // One hash per script file: every chunk and the service worker.
  const size_t scripts = count_if_path([](std::string_view p) { return p.ends_with(".js"); });
  EXPECT_GT(scripts, 40u);
  // The generator adds a hash for each .js and .mjs file and does not merge equal ones. Only .js
  // is counted here, so the two numbers agree as long as the build holds no .mjs file.
  EXPECT_EQ(embedded_assets().global_hashes.size(), scripts);
}

TEST(EmbeddedWebBuild, WebsiteFilesAnswerThemselvesNotTheLaunchPage) {
  // The type and the body are compared by their beginning, which leaves room for a charset after
  // the type. The request "/captcha" has no ending and must find the HTML page.
  struct Case {
    const char* request;
    const char* type;
    const char* starts;
  } cases[] = {
      {"/sw.js", "text/javascript", "// The website's service worker"},
      {"/manifest.json", "application/json", "{"},
      {"/icons/icon-192.png", "image/png", "\x89PNG"},
      {"/captcha", "text/html", "<!doctype html>"},
  };
  for (const auto& c : cases) {
    // The last argument supplies the nonce; a fixed value keeps the answer predictable.
    auto answer = answer_asset(embedded_assets(), c.request, policy(), [] { return std::string("1"); });
    ASSERT_TRUE(answer) << c.request;
    // The path names the asset that really answered, which reveals a fallback even where the type
    // and the first bytes would look right.
    EXPECT_NE(answer->path, "/index.html") << c.request;
    EXPECT_TRUE(answer->content_type.starts_with(c.type)) << c.request << ": " << answer->content_type;
    EXPECT_TRUE(answer->body.starts_with(c.starts)) << c.request;
    // Only HTML answers carry a content security policy; scripts, icons and JSON must come without
    // one.
    EXPECT_EQ(answer->content_security_policy.has_value(), std::string(c.type) == "text/html") << c.request;
  }
  // The captcha page's one inline script, and its loader with a nonce.
  EXPECT_EQ(page_hashes(embedded_assets(), "/captcha.html").size(), 1u);
  EXPECT_EQ(page_hashes(embedded_assets(), "/index.html").size(), 2u);
  // The generator leaves a placeholder in script tags that load from a remote origin. The value 42
  // has to replace it in the body and also appear in the policy, because a browser runs such a
  // script by nonce only if both agree.
  auto captcha = answer_asset(embedded_assets(), "/captcha.html", policy(), [] { return std::string("42"); });
  ASSERT_TRUE(captcha);
  EXPECT_NE(captcha->body.find("nonce=\"42\""), std::string::npos);
  EXPECT_NE(captcha->content_security_policy->find("'nonce-42'"), std::string::npos);
}

}  // namespace
