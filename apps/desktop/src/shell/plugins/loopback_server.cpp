#include "loopback_server.h"
#include "common/ascii.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <glib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <vector>

namespace morvanith::shell::plugins {

const char* const kLoopbackPage =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>morvanith</title></head>"
    "<body style=\"font-family:sans-serif;text-align:center;margin-top:20vh\">"
    "<p>Please return to the app.</p>"
    "<script>fetch(location.href,{headers:{\"Full-Url\":location.href}}).catch(function(){});</script>"
    "</body></html>";

namespace {

// A client that does not finish its request within this time is dropped;
// meanwhile the others are served.
constexpr int kRequestTimeoutMs = 3000;
// Connections read at once; beyond this the oldest is dropped.
constexpr std::size_t kMaxConnections = 64;
constexpr std::size_t kMaxRequestBytes = 16 * 1024;

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool send_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string response(std::string_view status, std::string_view type, std::string_view body) {
  std::string r = "HTTP/1.1 ";
  r += status;
  r += "\r\nContent-Type: ";
  r += type;
  r += "\r\nContent-Length: " + std::to_string(body.size());
  r += "\r\nCache-Control: no-store\r\nReferrer-Policy: no-referrer\r\nConnection: close\r\n\r\n";
  r += body;
  return r;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool is_absolute_url(const std::string& text) {
  GError* err = nullptr;
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, &err);
  if (!uri) {
    g_clear_error(&err);
    return false;
  }
  g_uri_unref(uri);
  return true;
}

}  // namespace

LoopbackServer::LoopbackServer(UrlHandler on_url, InvalidHandler on_invalid)
    : on_url_(std::move(on_url)), on_invalid_(std::move(on_invalid)) {}

LoopbackServer::~LoopbackServer() {
  stop();
}

bool LoopbackServer::start(std::string& error) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) {
    error = std::string("could not create the OAuth listener: ") + std::strerror(errno);
    return false;
  }
  // Served connections linger in TIME_WAIT on this port; without this a new
  // listener could not take the port over after a cancel.
  int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = 0;  // the system picks a free port
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 8) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::pipe2(wake_fds_, O_CLOEXEC) != 0) {
    error = std::string("could not start the OAuth listener: ") + std::strerror(errno);
    close_fd(listen_fd_);
    close_fd(wake_fds_[0]);
    close_fd(wake_fds_[1]);
    return false;
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { serve(); });
  return true;
}

void LoopbackServer::stop() {
  if (thread_.joinable()) {
    char byte = 1;
    while (::write(wake_fds_[1], &byte, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  close_fd(listen_fd_);
  close_fd(wake_fds_[0]);
  close_fd(wake_fds_[1]);
}

namespace {

// One connection being read: what it sent so far, and when it must have
// finished its request.
struct Pending {
  int fd;
  std::string request;
  std::chrono::steady_clock::time_point deadline;
};

}  // namespace

// Every connection is read side by side in one poll loop, so connections
// that never finish their request (a port scan, a stalled tab) wait out
// their own deadline without holding up the redirect that matters.
void LoopbackServer::serve() {
  std::vector<Pending> clients;
  auto drop = [&](std::size_t i) {
    ::close(clients[i].fd);
    clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
  };
  for (;;) {
    std::vector<pollfd> fds = {{listen_fd_, POLLIN, 0}, {wake_fds_[0], POLLIN, 0}};
    int timeout = -1;
    const auto now = std::chrono::steady_clock::now();
    for (const auto& c : clients) {
      fds.push_back({c.fd, POLLIN, 0});
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(c.deadline - now).count();
      left = std::max<long long>(left, 0);
      if (timeout < 0 || left < timeout) timeout = static_cast<int>(left);
    }
    int n = ::poll(fds.data(), fds.size(), timeout);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (fds[1].revents & POLLIN)) break;

    // Read what arrived; answer each request once it is complete.
    for (std::size_t i = clients.size(); i-- > 0;) {
      const short revents = fds[2 + i].revents;
      if (!(revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t got = ::recv(clients[i].fd, buf, sizeof buf, MSG_DONTWAIT);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) {
        drop(i);
        continue;
      }
      clients[i].request.append(buf, static_cast<std::size_t>(got));
      if (clients[i].request.find("\r\n\r\n") != std::string::npos) {
        answer(clients[i].fd, clients[i].request);
        drop(i);
      } else if (clients[i].request.size() > kMaxRequestBytes) {
        drop(i);
      }
    }
    const auto after = std::chrono::steady_clock::now();
    for (std::size_t i = clients.size(); i-- > 0;) {
      if (clients[i].deadline <= after) drop(i);
    }

    if (fds[0].revents & POLLIN) {
      int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) {
        // The oldest idle connection makes room when too many are open.
        if (clients.size() >= kMaxConnections) drop(0);
        clients.push_back({client, {}, after + std::chrono::milliseconds(kRequestTimeoutMs)});
      }
    }
  }
  for (auto& c : clients) ::close(c.fd);
}

void LoopbackServer::answer(int client, const std::string& request) {
  std::string_view head(request.data(), request.find("\r\n\r\n"));
  std::string_view request_line = head.substr(0, head.find("\r\n"));
  std::string_view target;
  if (auto sp = request_line.find(' '); sp != std::string_view::npos) {
    target = request_line.substr(sp + 1);
    target = target.substr(0, target.find(' '));
  }

  std::string full_url, host;
  bool has_full_url = false;
  std::string_view rest = head.substr(std::min(head.size(), request_line.size() + 2));
  while (!rest.empty()) {
    auto eol = rest.find("\r\n");
    std::string_view line = rest.substr(0, eol);
    auto colon = line.find(':');
    if (colon != std::string_view::npos) {
      const auto name = trim(line.substr(0, colon));
      if (ascii_iequals(name, "Full-Url")) {
        full_url = std::string(trim(line.substr(colon + 1)));
        has_full_url = true;
      } else if (ascii_iequals(name, "Host")) {
        host = std::string(trim(line.substr(colon + 1)));
      }
    }
    if (eol == std::string_view::npos) break;
    rest.remove_prefix(eol + 2);
  }

  // A browser that reached us by our own address names it; any other name
  // means a web page re-pointed one of its host names at this machine.
  if (!ascii_iequals(host, "127.0.0.1:" + std::to_string(port_))) {
    send_all(client, response("400 Bad Request", "text/plain", ""));
    return;
  }
  if (has_full_url) {
    send_all(client, response("204 No Content", "text/plain", ""));
    if (is_absolute_url(full_url)) {
      on_url_(full_url);
    } else {
      on_invalid_("the redirect address could not be read");
    }
    return;
  }
  // Browsers ask for an icon alongside the page; it is not a redirect.
  std::string_view path = target.substr(0, target.find('?'));
  if (path == "/favicon.ico") {
    send_all(client, response("404 Not Found", "text/plain", ""));
    return;
  }
  send_all(client, response("200 OK", "text/html; charset=utf-8", kLoopbackPage));
}

}  // namespace morvanith::shell::plugins
