/*
 * Checks how build settings turn into the application context: the content security policy, the
 * window's geometry and the updater's endpoint and key. The tests take one complete set of valid
 * settings, change fields where a case needs it, and pass the result to build_generated_context,
 * which returns a context or throws std::invalid_argument. Policies are compared as header text,
 * whole for production and by fragments elsewhere, so the order of sources counts as much as their
 * presence.
 */
#include "lib/configuration.h"

#include <gtest/gtest.h>

namespace {

using namespace morvanith::lib;

// The valid baseline. It comes back by value, so a test may change its own copy, and because the
// baseline itself is accepted, a throw after one change can be blamed on that change.
BuildSettings settings() {
  BuildSettings s;
  s.product_name = "morvanith";
  s.version = "0.1.6";
  s.identifier = "com.hestrovale.morvanith";
  s.web_host = "web.example.com";
  s.font_css_host = "fonts.example.com";
  s.font_file_host = "fontfiles.example.com";
  s.ipc_host = "ipc.localhost";
  s.backend_host = "project.backend.example";
  s.llm_origin = "https://llm.example.com";
  s.doh_host = "dns.example.com";
  s.google_oauth_origin = "https://oauth2.googleapis.com";
  s.google_api_origin = "https://www.googleapis.com";
  s.error_report_hosts = {"ingest.errors.example", "ingest.us.errors.example", "ingest.de.errors.example"};
  s.dev_server_host = "localhost:8081";
  s.updater_endpoint = "https://download.example.com/desktop/latest.json";
  // Deliberately not a usable key: the context must still build and carry this text unchanged.
  s.updater_pubkey = "not-decoded-at-start";
  return s;
}

TEST(Configuration, ProductionPolicyKeepsTheDirectiveAndSourceOrder) {
  // The full header is compared, so a moved directive or source fails here even when the set of
  // sources is the same.
  EXPECT_EQ(production_policy(settings()).to_header(),
            "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; frame-src https://web.example.com; "
            "style-src 'self' 'unsafe-inline' https://fonts.example.com; "
            "font-src 'self' data: https://fontfiles.example.com; img-src 'self' data: blob:; "
            "worker-src 'self' blob:; connect-src 'self' ipc: http://ipc.localhost https://project.backend.example "
            "wss://project.backend.example https://llm.example.com https://dns.example.com "
            "https://oauth2.googleapis.com https://www.googleapis.com https://*.ingest.errors.example "
            "https://*.ingest.us.errors.example https://*.ingest.de.errors.example; object-src 'none'; "
            "base-uri 'self'; frame-ancestors 'none'");
}

TEST(Configuration, ContextHoldsTheWindowAndThePolicyOfTheBuild) {
  morvanith::shell::AssetTable assets{};
  AppContext ctx = build_generated_context(settings(), assets);
  const auto& w = ctx.shell.window;
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.title, "morvanith");
  EXPECT_EQ(std::make_pair(w.width, w.height), std::make_pair(1440, 900));
  EXPECT_EQ(std::make_pair(w.min_width, w.min_height), std::make_pair(1100, 720));
  EXPECT_EQ(std::make_tuple(w.background.r, w.background.g, w.background.b, w.background.a),
            std::make_tuple(7, 10, 18, 255));
  EXPECT_FALSE(w.background_throttling);
  // Without the development flag the context must hold exactly the production policy, with nothing
  // added on the way.
  EXPECT_EQ(ctx.shell.policy.to_header(), production_policy(settings()).to_header());
  EXPECT_EQ(ctx.updater.endpoints, std::vector<std::string>{"https://download.example.com/desktop/latest.json"});
  EXPECT_EQ(ctx.updater.pubkey, "not-decoded-at-start");
  EXPECT_EQ(ctx.shell.identifier, "com.hestrovale.morvanith");
}

TEST(Configuration, DevelopmentPolicyOnlyInDevelopmentBuilds) {
  BuildSettings s = settings();
  s.development = true;
  morvanith::shell::AssetTable assets{};
  const std::string dev = build_generated_context(s, assets).shell.policy.to_header();
  EXPECT_NE(dev.find("script-src 'self' 'wasm-unsafe-eval' 'unsafe-inline' 'unsafe-eval';"), std::string::npos) << dev;
  // Development appends 'self' after the web host; the closing semicolon in the fragment shows
  // that nothing follows it.
  EXPECT_NE(dev.find("frame-src https://web.example.com 'self';"), std::string::npos);
  // The first label gives way to a wildcard: project.backend.example becomes *.backend.example,
  // for both https and wss.
  EXPECT_NE(dev.find("https://*.backend.example wss://*.backend.example"), std::string::npos);
  // The two Google origins collapse into one wildcard source, placed directly before the error
  // report hosts.
  EXPECT_NE(dev.find("https://*.googleapis.com https://*.ingest"), std::string::npos) << dev;
  EXPECT_NE(dev.find("http://localhost:8081 ws://localhost:8081; object-src"), std::string::npos);
  // First and last position are equal when the text occurs once, but also when it is missing; the
  // script-src check above rules out the second case, so this proves that no other directive
  // allows it.
  EXPECT_EQ(dev.find("'unsafe-eval'"), dev.rfind("'unsafe-eval'"));
  const std::string prod = build_generated_context(settings(), assets).shell.policy.to_header();
  EXPECT_EQ(prod.find("'unsafe-eval'"), std::string::npos);
}

TEST(Configuration, ATestBuildPointsGoogleAtLoopbackStandInsAndAnOrdinaryBuildRefuses) {
  morvanith::shell::AssetTable assets{};
  BuildSettings s = settings();
  s.google_oauth_origin = "http://127.0.0.1:47901";
  s.google_api_origin = "http://127.0.0.1:47902";
  // The same loopback origins are refused here and accepted below, so test_build alone makes the
  // difference.
  EXPECT_THROW(build_generated_context(s, assets), std::invalid_argument);
  s.test_build = true;
  const std::string csp = build_generated_context(s, assets).shell.policy.to_header();
  EXPECT_NE(csp.find(" https://dns.example.com http://127.0.0.1:47901 http://127.0.0.1:47902 "), std::string::npos) << csp;
  // The sign-in origin stays on loopback, so the throw comes from the remote http address: a test
  // build relaxes the scheme for loopback only.
  s.google_api_origin = "http://api.example.com";
  EXPECT_THROW(build_generated_context(s, assets), std::invalid_argument);
}

TEST(Configuration, ATestBuildLetsTheGatewayBeALoopbackStandIn) {
  morvanith::shell::AssetTable assets{};
  BuildSettings s = settings();
  s.test_build = true;
  s.llm_origin = "http://127.0.0.1:8787";
  const std::string csp = build_generated_context(s, assets).shell.policy.to_header();
  EXPECT_NE(csp.find(" http://127.0.0.1:8787 "), std::string::npos) << csp;
  // A loopback gateway is also allowed as a frame, which the gateway of an ordinary build is not,
  // as the last check in this test shows.
  EXPECT_NE(csp.find("frame-src https://web.example.com http://127.0.0.1:8787;"), std::string::npos) << csp;
  EXPECT_EQ(csp.find("llm.example.com"), std::string::npos) << csp;
  const std::string prod = build_generated_context(settings(), assets).shell.policy.to_header();
  EXPECT_NE(prod.find("frame-src https://web.example.com;"), std::string::npos) << prod;
}

TEST(Configuration, ATestBuildMayReadReleasesFromTheLoopbackAddressOverHttp) {
  morvanith::shell::AssetTable assets{};
  BuildSettings s = settings();
  s.test_build = true;
  s.updater_endpoint = "http://127.0.0.1:47823/desktop/latest.json";
  // The endpoint reaches the updater exactly as written, port and path included.
  EXPECT_EQ(build_generated_context(s, assets).updater.endpoints, std::vector<std::string>{s.updater_endpoint});
}

TEST(Configuration, ASettingThatDoesNotParseStopsTheBuildOfTheContext) {
  morvanith::shell::AssetTable assets{};
  // One broken setting per case. The lambdas capture nothing, which is what lets them convert to a
  // plain function pointer; the text names the case when a check fails.
  struct Case {
    const char* what;
    void (*apply)(BuildSettings&);
  } cases[] = {
      {"host with scheme", [](BuildSettings& s) { s.doh_host = "https://dns.example.com"; }},
      {"gateway without scheme", [](BuildSettings& s) { s.llm_origin = "llm.example.com"; }},
      {"plain http gateway", [](BuildSettings& s) { s.llm_origin = "http://llm.example.com"; }},
      {"loopback gateway outside a test build", [](BuildSettings& s) { s.llm_origin = "http://127.0.0.1:8787"; }},
      {"gateway with a path", [](BuildSettings& s) { s.llm_origin = "https://llm.example.com/api"; }},
      {"remote http gateway in a test build",
       [](BuildSettings& s) {
         // The test build flag is set so that the remote address is what gets refused, not the
         // kind of build.
         s.test_build = true;
         s.llm_origin = "http://llm.example.com";
       }},
      {"loopback look-alike in a test build",
       [](BuildSettings& s) {
         // This host merely begins with the loopback address, so a check by prefix would let it
         // through; the whole host has to match.
         s.test_build = true;
         s.llm_origin = "http://127.0.0.1.example.com";
       }},
      {"host with space", [](BuildSettings& s) { s.web_host = "web example.com"; }},
      {"host with policy separator", [](BuildSettings& s) { s.doh_host = "dns.example.com; script-src *"; }},
      {"empty host", [](BuildSettings& s) { s.backend_host = ""; }},
      {"plain http endpoint", [](BuildSettings& s) { s.updater_endpoint = "http://download.example.com/x.json"; }},
      {"loopback http endpoint outside a test build",
       [](BuildSettings& s) { s.updater_endpoint = "http://127.0.0.1:47823/desktop/latest.json"; }},
      {"remote http endpoint in a test build",
       [](BuildSettings& s) {
         s.test_build = true;
         s.updater_endpoint = "http://download.example.com/x.json";
       }},
      {"loopback look-alike endpoint in a test build",
       [](BuildSettings& s) {
         // The same look-alike for the updater's endpoint, here followed by a path as a real
         // endpoint would be.
         s.test_build = true;
         s.updater_endpoint = "http://127.0.0.1.example.com/x.json";
       }},
      {"version", [](BuildSettings& s) { s.version = "0.1"; }},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, or a test_build set by one would leak into those after it.
    BuildSettings s = settings();
    c.apply(s);
    EXPECT_THROW(build_generated_context(s, assets), std::invalid_argument) << c.what;
  }
}

}  // namespace
