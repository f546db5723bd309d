// Fetching the release manifest and packages over HTTP(S) with libsoup.
// Blocking: call it from a worker thread, never the window thread. Each call
// makes a session of its own on a private main context, so calls on
// different threads share nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace morvanith::shell::plugins::updates {

struct FetchHooks {
  // Once, when the answer's head arrived: its length, when it gave one.
  std::function<void(std::optional<std::uint64_t>)> started;
  // After every chunk read.
  std::function<void(std::size_t)> chunk;
};

struct FetchResult {
  bool ok = false;
  std::string body;
  std::string error;
};

// GETs `url`; only a 200 answer of at most `max_bytes` succeeds. A redirect
// to an address `allowed` refuses fails the fetch.
FetchResult fetch(const std::string& url, std::size_t max_bytes, const std::function<bool(const std::string&)>& allowed,
                  const FetchHooks& hooks = {});

}  // namespace morvanith::shell::plugins::updates
