// A short-lived HTTP listener on 127.0.0.1 for OAuth redirects. The browser
// lands on it with the authorisation response; the listener answers with a
// small page whose script sends the page's full address (fragment included,
// which a browser never puts on the wire) back in a "Full-Url" header, and
// that address is handed to `on_url`.
//
// Only requests that name the listener by its own address (Host
// 127.0.0.1:<port>) are served, so a web page cannot reach it through a host
// name of its own that it re-points at this machine.
//
// Connections are served side by side: a connection that never finishes its
// request waits out its own deadline without delaying the others.
//
// The address carries the authorisation code: it is passed on, never logged.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace morvanith::shell::plugins {

class LoopbackServer {
 public:
  using UrlHandler = std::function<void(const std::string& url)>;
  using InvalidHandler = std::function<void(const std::string& reason)>;

  // Both handlers are called on the listener's own thread.
  LoopbackServer(UrlHandler on_url, InvalidHandler on_invalid);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Binds 127.0.0.1 on a port the system chooses and starts serving. False
  // (with `error` set) when the socket cannot be set up.
  bool start(std::string& error);
  // Stops serving and closes the socket; the port is free once this returns.
  void stop();
  std::uint16_t port() const { return port_; }

 private:
  void serve();
  void answer(int client, const std::string& request);

  UrlHandler on_url_;
  InvalidHandler on_invalid_;
  int listen_fd_ = -1;
  int wake_fds_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::thread thread_;
};

// The page the browser is shown on the first request.
extern const char* const kLoopbackPage;

}  // namespace morvanith::shell::plugins
