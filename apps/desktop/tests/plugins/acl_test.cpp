/*
 * Pins down the table of commands the page may call: how many keys each plugin is granted, which
 * of them carry a scope, and what a refused call is told. The first two tests walk the granted
 * list itself, so an added or dropped grant shows up there; the later ones ask about single keys
 * through allows and check, which must agree.
 */
#include "acl.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace acl = morvanith::shell::acl;

namespace {

std::string plugin_of(std::string_view key) {
  // For "plugin:fs|open" the colon is at 6 and the bar at 9, so start is 7 and the two characters
  // "fs" are returned.
  auto start = key.find(':') + 1;
  return std::string(key.substr(start, key.find('|') - start));
}

}  // namespace

TEST(Acl, HoldsExactlyTheGrantedKeysPerPlugin) {
  const std::map<std::string, int> expected = {
      {"app", 8},           {"dialog", 2},  {"event", 4},   {"fs", 4},      {"image", 5},   {"menu", 22},
      {"notification", 17}, {"oauth", 2},   {"opener", 1},  {"path", 8},    {"process", 1}, {"resources", 1},
      {"tray", 12},         {"updater", 4}, {"webview", 4}, {"window", 30},
  };
  std::map<std::string, int> counted;
  for (const auto& p : acl::granted()) {
    // plugin_of relies on this prefix, so a malformed key ends the test before it is counted under
    // a wrong name.
    ASSERT_EQ(p.key.rfind("plugin:", 0), 0u) << p.key;
    counted[plugin_of(p.key)]++;
  }
  EXPECT_EQ(counted, expected);
  // The sum of the per-plugin counts above; change both together when a grant is added or removed.
  EXPECT_EQ(acl::granted().size(), 125u);
}

TEST(Acl, ScopesSitOnTheFileAndUrlCommandsOnly) {
  std::map<std::string, acl::Scope> scoped;
  for (const auto& p : acl::granted()) {
    // Unscoped keys are left out, so a scope that appears on a further command fails the
    // comparison just as a lost one does.
    if (p.scope != acl::Scope::none) scoped[std::string(p.key)] = p.scope;
  }
  const std::map<std::string, acl::Scope> expected = {
      {"plugin:fs|open", acl::Scope::fs_write},    {"plugin:fs|read_file", acl::Scope::fs_read},
      {"plugin:fs|write", acl::Scope::fs_write},   {"plugin:fs|write_file", acl::Scope::fs_write},
      {"plugin:opener|open_url", acl::Scope::url},
  };
  EXPECT_EQ(scoped, expected);
}

TEST(Acl, AdmitsGrantedKeysAndRefusesTheRest) {
  struct Case {
    const char* key;
    const char* window;
    bool allowed;
  };
  const Case cases[] = {
      {"plugin:fs|read_file", "main", true},
      {"plugin:window|start_dragging", "main", true},
      {"plugin:window|internal_toggle_maximize", "main", true},
      {"plugin:notification|notify", "main", true},
      {"plugin:opener|open_url", "main", true},
      // Direct window changes are not granted.
      {"plugin:window|set_size", "main", false},
      {"plugin:window|close", "main", false},
      {"plugin:window|minimize", "main", false},
      {"plugin:window|set_title", "main", false},
      {"plugin:window|maximize", "main", false},
      // Plugins the shell does not carry, and look-alikes of granted keys.
      {"plugin:log|log", "main", false},
      {"plugin:fs|remove", "main", false},
      {"plugin:fs|read_text_file", "main", false},
      {"plugin:opener|open_path", "main", false},
      {"plugin:FS|read_file", "main", false},
      {"plugin:fs|read_file ", "main", false},
      {"plugin:fs|", "main", false},
      {"", "main", false},
      // Only the window "main" is granted anything.
      {"plugin:fs|read_file", "other", false},
      {"plugin:fs|read_file", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(acl::allows(c.key, c.window), c.allowed) << c.key << " @" << c.window;
    auto refusal = acl::check(c.key, c.window);
    if (c.allowed) {
      EXPECT_FALSE(refusal.has_value()) << c.key;
    } else {
      // Must stop the test on failure, since the next line dereferences the optional.
      ASSERT_TRUE(refusal.has_value()) << c.key;
      // The key is quoted as received, trailing space included, and the window is not mentioned.
      EXPECT_EQ(*refusal, std::string("Command ") + c.key + " not allowed by ACL");
    }
  }
}

TEST(Acl, UnsupportedTextIsNotTheRefusal) {
  EXPECT_EQ(acl::unsupported("plugin:tray|new"), "Command plugin:tray|new is not supported on this platform");
  // The two texts must differ so that a caller can tell a missing feature from a denied one.
  EXPECT_NE(acl::unsupported("plugin:tray|new"), acl::refusal("plugin:tray|new"));
}
