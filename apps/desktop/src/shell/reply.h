// How a Reply reaches the page: the bridge creates each Reply with a
// delivery function; the state makes sure it runs exactly once.
#pragma once

#include "shell/plugin.h"

#include <mutex>

namespace morvanith::shell {

struct Reply::State {
  State(std::string key, std::function<void(Outcome)> deliver) : key(std::move(key)), deliver(std::move(deliver)) {}
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  std::string key;  // the command, for the no-reply text
  std::function<void(Outcome)> deliver;
  std::mutex mutex;
  bool settled = false;
};

// `deliver` may be called on any thread; it must hop to the window thread
// itself if it touches the web view.
Reply make_reply(std::string command, std::function<void(Outcome)> deliver);

}  // namespace morvanith::shell
