// The release manifest the updater reads, and the rules for what it may
// offer: only a version strictly newer than the running one, and only over
// https (a test build also reaches a stand-in on 127.0.0.1 over plain http).
//
// The manifest is a JSON object {version, notes, pub_date, platforms}, where
// platforms maps a platform key ("linux-x86_64") to {url, signature}; the
// signature is the Base64 of the package's minisign signature file.
#pragma once

#include <optional>
#include <string>

namespace morvanith::shell::plugins::updates {

struct Release {
  std::string version;
  std::string notes;
  std::string pub_date;
  std::string url;
  std::string signature;  // Base64 of the .minisig file
};

// This program's key in the manifest's platforms.
std::string platform_key();

// Null (and `why`) when the text is not a manifest or offers nothing for
// `platform`.
std::optional<Release> parse_manifest(const std::string& body, const std::string& platform, std::string* why = nullptr);

// True when both are three dotted decimal numbers and `candidate` is
// greater; false for equal versions and for any other form.
bool is_newer_version(const std::string& candidate, const std::string& current);

// Where the updater may fetch from: https with a host, or, in a test build
// only, http on 127.0.0.1 with an optional port.
bool url_allowed(const std::string& url, bool test_build);

}  // namespace morvanith::shell::plugins::updates
