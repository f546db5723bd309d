// The asset origin over a small web build embedded by the real generator
// (fixture-dist): lookup order, content types, and the security header of
// HTML answers with its hashes and nonces.
#include "html_scripts.h"
#include "script_hash.h"
#include "shell/asset_protocol.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace morvanith::generated {
// Namespace and name have to match the generated source, or the test does not link.
const shell::AssetTable& fixture_assets();
}

namespace {

using morvanith::assetgen::hash_source;
using morvanith::generated::fixture_assets;
using namespace morvanith::shell;

// Directive order matters, since a test below expects default-src at the start of the header.
// style-src relies on 'unsafe-inline', which browsers ignore once a hash or nonce stands in the
// same directive.
ContentSecurityPolicy policy() {
  return ContentSecurityPolicy{{
      {"default-src", {"'self'"}},
      {"script-src", {"'self'", "'wasm-unsafe-eval'"}},
      {"style-src", {"'self'", "'unsafe-inline'", "https://fonts.example.com"}},
      {"frame-ancestors", {"'none'"}},
  }};
}

// The path is appended as it is, so it must begin with a slash. Binary mode keeps line ends
// unchanged, which the byte comparisons and hashes depend on. A file that can't be opened gives an
// empty string, not an error.
std::string fixture_file(const std::string& rel) {
  std::ifstream in(std::string(FIXTURE_DIST) + rel, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Returns the sources of one directive in header order. For "default-src 'self'; script-src 'self'
// 'x'" and script-src, the result is 'self' and 'x'. A missing directive and one without sources
// both give an empty list.
std::vector<std::string> sources(const std::string& header, const std::string& name) {
  std::stringstream all(header);
  std::string part;
  while (std::getline(all, part, ';')) {
    std::stringstream words(part);
    std::string first, w;
    words >> first;
    // Compares the whole first word, so script-src does not match script-src-elem. The space after
    // each semicolon is already skipped by the stream.
    if (first != name) continue;
    std::vector<std::string> out;
    while (words >> w) out.push_back(w);
    return out;
  }
  return {};
}

TEST(AssetLookup, FollowsThePathHtmlIndexFallbackOrder) {
  const AssetTable& t = fixture_assets();
  struct Case {
    const char* request;
    const char* served;
  } cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/tasks/abc", "/index.html"},          // deep link: the launch page
      {"/goals/1/stages/2/", "/index.html"},  // trailing slash dropped first
      {"/captcha", "/captcha.html"},          // path + ".html"
      {"/captcha/", "/captcha.html"},
      {"/sw.js", "/sw.js"},
      {"/assets/app-1.js", "/assets/app-1.js"},
      {"/assets/missing.js", "/index.html"},  // unknown file
      {"/ASSETS/app-1.js", "/index.html"},    // exact, case-sensitive
  };
  for (const auto& c : cases) {
    const EmbeddedAsset* a = find_asset(t, c.request);
    // Stops at the first row without an asset, because the next line dereferences the pointer.
    ASSERT_NE(a, nullptr) << c.request;
    EXPECT_EQ(a->path, c.served) << c.request;
  }
}

TEST(AssetLookup, PathPlusIndexHtmlIsTriedBeforeTheFallback) {
  // One filler byte, not compressed content. These entries serve for path lookup only.
  static const unsigned char kEmpty[] = {0};
  static const EmbeddedAsset assets[] = {
      {"/docs/index.html", {kEmpty, 1}},
      {"/index.html", {kEmpty, 1}},
  };
  AssetTable t{assets, {}, {}};
  EXPECT_EQ(find_asset(t, "/docs")->path, "/docs/index.html");
  EXPECT_EQ(find_asset(t, "/docs/")->path, "/docs/index.html");
  // Takes just the first entry, so /index.html is absent and the last fallback finds nothing. The
  // array order above matters for this.
  AssetTable without_index{std::span(assets, 1), {}, {}};
  EXPECT_EQ(find_asset(without_index, "/nothing"), nullptr);
  EXPECT_FALSE(answer_asset(without_index, "/nothing", policy()).has_value());
}

TEST(AssetServing, DecompressesEveryFileToItsOriginalBytes) {
  for (const char* p : {"/sw.js", "/assets/app-1.js", "/assets/app-1.css", "/robots.txt", "/assets/icon.png"}) {
    auto answer = answer_asset(fixture_assets(), p, policy());
    ASSERT_TRUE(answer) << p;
    // Compares against the file on disk, so an error in either packing or unpacking shows up.
    EXPECT_EQ(answer->body, fixture_file(p)) << p;
    EXPECT_FALSE(answer->content_security_policy) << p;  // only HTML carries the header
  }
}

// The robots.txt row shows the last resort: when neither extension nor leading bytes settle the
// type, the answer is application/octet-stream.
TEST(AssetServing, ContentTypesByExtensionThenBySignature) {
  struct Case {
    const char* path;
    const char* type;
  } cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/sw.js", "text/javascript; charset=utf-8"},
      {"/assets/app-1.css", "text/css; charset=utf-8"},
      {"/manifest.json", "application/json"},
      {"/favicon.svg", "image/svg+xml"},
      {"/assets/icon.png", "image/png"},
      {"/fonts/geist-latin.woff2", "font/woff2"},
      {"/robots.txt", "application/octet-stream"},
  };
  for (const auto& c : cases) {
    auto answer = answer_asset(fixture_assets(), c.path, policy());
    ASSERT_TRUE(answer) << c.path;
    EXPECT_EQ(answer->content_type, c.type) << c.path;
  }
  // With empty content there is no signature to read, so the extension alone must decide.
  EXPECT_EQ(content_type_for("/x.wasm", ""), "application/wasm");
}

TEST(AssetServing, LaunchPageHeaderHoldsGlobalThenItsOwnHashesAndLeavesStyleSrcAlone) {
  auto answer = answer_asset(fixture_assets(), "/", policy());
  ASSERT_TRUE(answer);
  const std::string& csp = *answer->content_security_policy;
  // Hashes over the inline texts exactly as written, white space included.
  const std::string index = fixture_file("/index.html");
  // The second text holds quotes and a > sign, which must neither end the script early nor be
  // escaped before hashing.
  const std::vector<std::string> own = {hash_source("\n  window.first = 1;\n"),
                                        hash_source("window.second = \"a > b\";")};
  // Hashes of the script files themselves, which go into the header of each HTML page tested here.
  const std::vector<std::string> global = {hash_source(fixture_file("/assets/app-1.js")),
                                           hash_source(fixture_file("/sw.js"))};
  // The whole list is compared in order: two sources from the policy, two global hashes, then two
  // of the page, six in all.
  std::vector<std::string> expected = {"'self'", "'wasm-unsafe-eval'"};
  expected.insert(expected.end(), global.begin(), global.end());
  expected.insert(expected.end(), own.begin(), own.end());
  EXPECT_EQ(sources(csp, "script-src"), expected);
  EXPECT_EQ(sources(csp, "style-src"),
            (std::vector<std::string>{"'self'", "'unsafe-inline'", "https://fonts.example.com"}));
  // Everything before the first semicolon, so this also proves that nothing is put ahead of or
  // added to default-src.
  EXPECT_EQ(csp.substr(0, csp.find(';')), "default-src 'self'");
  EXPECT_NE(csp.find("; frame-ancestors 'none'"), std::string::npos);
  EXPECT_EQ(answer->body, index);  // no remote script, nothing rewritten
}

TEST(AssetServing, CaptchaPageGetsAFreshNonceForItsRemoteScriptAndOnlyItsOwnHash) {
  int counter = 0;
  // A counting source makes the nonces predictable. The counter is captured by reference and
  // shared by both calls, so 1000 and then 1001 also shows that one answer draws exactly one
  // nonce.
  NonceSource nonce = [&counter] { return std::to_string(1000 + counter++); };
  auto first = answer_asset(fixture_assets(), "/captcha", policy(), nonce);
  auto second = answer_asset(fixture_assets(), "/captcha", policy(), nonce);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->body.find("<script nonce=\"1000\" src=\"https://challenges.example.com/api.js\""), std::string::npos)
      << first->body;
  EXPECT_NE(second->body.find("nonce=\"1001\""), std::string::npos);
  // A placeholder left in the body would match no nonce in the header, and the browser would block
  // the script.
  EXPECT_EQ(first->body.find(kScriptNoncePlaceholder), std::string::npos);
  auto script_src = sources(*first->content_security_policy, "script-src");
  // Index 2 comes right after the two policy keywords and ahead of the hashes. The value must
  // equal the one written into the body.
  EXPECT_EQ(script_src[2], "'nonce-1000'");
  EXPECT_EQ(script_src.back(), hash_source("\n  render();\n"));
  const std::string launch_hash = hash_source("\n  window.first = 1;\n");
  // An inline script of the launch page must not become allowed on this page.
  EXPECT_EQ(std::count(script_src.begin(), script_src.end(), launch_hash), 0);
  EXPECT_EQ(script_src.size(), 2u + 1u + 2u + 1u);  // keywords, nonce, global, own
}

// A nonce has to be new for each response; a source returning a constant would fail here.
TEST(AssetServing, RandomNoncesDiffer) {
  EXPECT_NE(random_nonce(), random_nonce());
}

TEST(HtmlScripts, FindsInlineTextsAndMarksOnlyRemoteSources) {
  // Covers upper-case tags, a closing tag of another element inside a string, a > inside a quoted
  // attribute, an unquoted source starting with //, a script that already has a nonce, and a tag
  // that merely begins with "script".
  const std::string html =
      "<script>a()</script><SCRIPT TYPE=module>b('</p>')</SCRIPT>"
      "<script src='/local.js'></script><script data-x=\"1>2\" src=//cdn.example.com/x.js></script>"
      "<script nonce=\"n\" src=\"https://a.example.com/y.js\"></script><scripts>no</scripts>";
  // Scripts with a src give no inline text, and the content of the scripts tag is not taken
  // either.
  EXPECT_EQ(morvanith::assetgen::inline_scripts(html), (std::vector<std::string>{"a()", "b('</p>')"}));
  const std::string marked = morvanith::assetgen::mark_remote_scripts(html, "PH");
  EXPECT_NE(marked.find("<script nonce=\"PH\" data-x=\"1>2\" src=//cdn.example.com/x.js>"), std::string::npos);
  EXPECT_EQ(marked.find("<script nonce=\"PH\" src='/local.js'>"), std::string::npos);
  EXPECT_EQ(marked.find("nonce=\"PH\" nonce=\"n\""), std::string::npos);  // already has one
  // The input has three capital P letters, in SCRIPT twice and in TYPE. One inserted PH makes
  // four, so marking a second tag would give five and fail.
  EXPECT_EQ(std::count(marked.begin(), marked.end(), 'P'), std::count(html.begin(), html.end(), 'P') + 1);
}

}  // namespace
