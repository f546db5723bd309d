#include "loopback_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using morvanith::shell::plugins::LoopbackServer;

namespace {

int connect_to(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One request, the whole answer. "{host}" in the request becomes the
// listener's own Host value.
std::string http(std::uint16_t port, std::string request) {
  for (auto at = request.find("{host}"); at != std::string::npos; at = request.find("{host}")) {
    request.replace(at, 6, "127.0.0.1:" + std::to_string(port));
  }
  int fd = connect_to(port);
  // A refused connection gives an empty answer, which fails the callers' status checks.
  if (fd < 0) return {};
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  // Reading goes on until recv returns 0 or an error, so this relies on the server closing the
  // connection after its answer. A connection kept open would block here.
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) out.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return out;
}

// What the callbacks reported. The mutex guards both lists, since the server's side writes while
// the test reads.
struct Events {
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::string> urls, invalid;

  // Counts both kinds of event together, so an unexpected invalid report also ends the wait and
  // shows up in the comparison that follows. Events that came before the call count too; after
  // five seconds without enough of them the result is false.
  bool wait_for(std::size_t total) {
    std::unique_lock lock(m);
    return cv.wait_for(lock, std::chrono::seconds(5), [&] { return urls.size() + invalid.size() >= total; });
  }
};

class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server_.start(error)) << error;
    ASSERT_NE(server_.port(), 0);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(server_.port()); }

  Events events_;
  // Declared after events_ and so destroyed before it: the callbacks lock that mutex through this,
  // and it has to outlive the server.
  LoopbackServer server_{[this](const std::string& url) {
                           std::lock_guard lock(events_.m);
                           events_.urls.push_back(url);
                           events_.cv.notify_all();
                         },
                         [this](const std::string& reason) {
                           std::lock_guard lock(events_.m);
                           events_.invalid.push_back(reason);
                           events_.cv.notify_all();
                         }};
};

TEST_F(LoopbackTest, BrowserVisitGetsThePageAndItsReportBecomesTheEvent) {
  // The escape %2F stays as it is in the expected event: the reported URL must come through
  // undecoded.
  const std::string callback = base() + "/?state=s1&code=4%2F0Ab&scope=x";
  std::string page = http(server_.port(), "GET /?state=s1&code=4%2F0Ab&scope=x HTTP/1.1\r\nHost: {host}\r\n\r\n");
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(page.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_NE(page.find("Please return to the app."), std::string::npos);
  EXPECT_NE(page.find("Full-Url"), std::string::npos);

  // What the page's script sends back.
  std::string ack = http(server_.port(),
                         "GET /?state=s1&code=4%2F0Ab&scope=x HTTP/1.1\r\nHost: {host}\r\n"
                         "full-url: " +
                             callback + "\r\n\r\n");
  EXPECT_EQ(ack.rfind("HTTP/1.1 204", 0), 0u);
  ASSERT_TRUE(events_.wait_for(1));
  EXPECT_EQ(events_.urls, std::vector<std::string>{callback});
  EXPECT_TRUE(events_.invalid.empty());
}

TEST_F(LoopbackTest, HalfOpenConnectionsDoNotDelayTheRealRedirect) {
  // Ten local connections that never send a request, each of which used to
  // hold the listener for its full three-second wait.
  std::vector<int> idle;
  for (int i = 0; i < 10; ++i) {
    int fd = connect_to(server_.port());
    ASSERT_GE(fd, 0);
    idle.push_back(fd);
  }
  const auto started = std::chrono::steady_clock::now();
  const std::string callback = base() + "/?code=c1";
  std::string ack =
      http(server_.port(), "GET /?code=c1 HTTP/1.1\r\nHost: {host}\r\nFull-Url: " + callback + "\r\n\r\n");
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(ack.rfind("HTTP/1.1 204", 0), 0u);
  // Waiting three seconds for each of the ten idle connections in turn would take 30 seconds, so
  // one second tells the two behaviours apart clearly.
  EXPECT_LT(took, std::chrono::seconds(1));
  ASSERT_TRUE(events_.wait_for(1));
  EXPECT_EQ(events_.urls, std::vector<std::string>{callback});
  for (int fd : idle) ::close(fd);
}

TEST_F(LoopbackTest, FaviconAndPlainVisitsEmitNothing) {
  std::string icon = http(server_.port(), "GET /favicon.ico HTTP/1.1\r\nHost: {host}\r\n\r\n");
  EXPECT_EQ(icon.rfind("HTTP/1.1 404", 0), 0u);
  // A visit without a Full-Url header only fetches the page. Its code=1 must not appear in the
  // list compared at the end.
  http(server_.port(), "GET /?code=1 HTTP/1.1\r\nHost: {host}\r\n\r\n");
  // A half-sent request is dropped without blocking the next one.
  int stray = connect_to(server_.port());
  ::send(stray, "GET / HT", 8, MSG_NOSIGNAL);
  ::close(stray);
  http(server_.port(), "GET / HTTP/1.1\r\nHost: {host}\r\nFull-Url: " + base() + "/?code=2\r\n\r\n");
  ASSERT_TRUE(events_.wait_for(1));
  std::lock_guard lock(events_.m);
  EXPECT_EQ(events_.urls, std::vector<std::string>{base() + "/?code=2"});
}

TEST_F(LoopbackTest, UnreadableReportIsAnInvalidUrl) {
  http(server_.port(), "GET / HTTP/1.1\r\nHost: {host}\r\nFull-Url: not a url\r\n\r\n");
  ASSERT_TRUE(events_.wait_for(1));
  std::lock_guard lock(events_.m);
  EXPECT_TRUE(events_.urls.empty());
  EXPECT_EQ(events_.invalid.size(), 1u);
}

TEST_F(LoopbackTest, RequestsUnderAnotherHostNameAreRefused) {
  const std::string report = "Full-Url: " + base() + "/?state=s&code=forged\r\n\r\n";
  const std::vector<std::string> hosts = {
      "Host: evil.test:" + std::to_string(server_.port()) + "\r\n",  // a re-pointed name
      "Host: 127.0.0.1\r\n",                                         // another port
      "",                                                            // none at all
  };
  // The report itself is well formed each time, so the Host line alone decides the refusal.
  for (const auto& host : hosts) {
    std::string answer = http(server_.port(), "GET / HTTP/1.1\r\n" + host + report);
    EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << host;
  }
  // The next genuine report is the first event.
  http(server_.port(), "GET / HTTP/1.1\r\nHost: {host}\r\nFull-Url: " + base() + "/?code=ok\r\n\r\n");
  ASSERT_TRUE(events_.wait_for(1));
  std::lock_guard lock(events_.m);
  EXPECT_EQ(events_.urls, std::vector<std::string>{base() + "/?code=ok"});
}

TEST_F(LoopbackTest, StopFreesThePort) {
  const auto port = server_.port();
  // Makes the server handle one connection before it stops; the answer does not matter here.
  http(port, "GET / HTTP/1.1\r\n\r\n");
  server_.stop();
  EXPECT_EQ(connect_to(port), -1);

  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  // Only the served connection's TIME_WAIT may linger; the listener is gone.
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // On Linux SO_REUSEADDR does not let a bind succeed while another socket still listens on the
  // port, so success shows the listener is closed.
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);
}

// Both listeners run at the same time, so a fixed port number could not satisfy this.
TEST(Loopback, EachListenerGetsItsOwnPort) {
  LoopbackServer a([](const std::string&) {}, [](const std::string&) {});
  LoopbackServer b([](const std::string&) {}, [](const std::string&) {});
  std::string error;
  ASSERT_TRUE(a.start(error));
  ASSERT_TRUE(b.start(error));
  EXPECT_NE(a.port(), b.port());
}

}  // namespace
