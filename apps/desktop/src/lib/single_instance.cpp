#include "lib/single_instance.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace morvanith::lib {
namespace {

constexpr const char* kLockName = ".instance.lock";
constexpr const char* kSocketName = ".instance.sock";

std::string errno_text(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// The socket's address. A long folder path would not fit sun_path; the
// folder is then named through an open descriptor of it.
bool socket_address(const std::string& folder, int folder_fd, sockaddr_un& addr) {
  addr = {};
  addr.sun_family = AF_UNIX;
  std::string path = folder + "/" + kSocketName;
  if (path.size() >= sizeof addr.sun_path) path = "/proc/self/fd/" + std::to_string(folder_fd) + "/" + kSocketName;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool write_all(int fd, const char* text) {
  size_t len = std::strlen(text);
  while (len > 0) {
    ssize_t n = ::send(fd, text, len, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text += n;
    len -= static_cast<size_t>(n);
  }
  return true;
}

// Reads up to a line end, waiting at most `ms` in all.
std::string read_line(int fd, int ms) {
  std::string line;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (line.find('\n') == std::string::npos && line.size() < 64) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    int n = ::poll(&p, 1, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    char buf[64];
    ssize_t got = ::recv(fd, buf, sizeof buf, 0);
    if (got <= 0) break;
    line.append(buf, static_cast<size_t>(got));
  }
  return line;
}

}  // namespace

// How long a connected start has to say what it wants, and how many may be
// waiting at once. The handshake is read as it arrives, never waited for on
// the window thread: a local process that connects and stays silent costs
// one descriptor for a moment, not a frozen window.
constexpr guint kHandshakeMs = 1000;
constexpr int kMaxPending = 16;
// How long a start waits for a copy that holds the lock without answering
// (one finishing its last writes after its window went) before it gives up.
constexpr auto kFinishingWait = std::chrono::seconds(60);

struct Pending {
  SingleInstance::Impl* owner = nullptr;
  int fd = -1;
  guint io = 0;
  guint deadline = 0;
  std::string line;
};

struct SingleInstance::Impl {
  std::string folder;
  int folder_fd = -1;
  int lock_fd = -1;
  int listen_fd = -1;
  guint source = 0;
  std::function<void()> handler;
  int unhandled = 0;
  std::vector<std::unique_ptr<Pending>> pending;

  ~Impl() {
    stop_listening();
    if (folder_fd >= 0) ::close(folder_fd);
    if (lock_fd >= 0) ::close(lock_fd);  // releases the lock
  }

  void stop_listening() {
    while (!pending.empty()) drop(pending.back().get());
    if (source) g_source_remove(source);
    source = 0;
    if (listen_fd >= 0) {
      ::close(listen_fd);
      ::unlinkat(folder_fd, kSocketName, 0);
    }
    listen_fd = -1;
  }

  void drop(Pending* p) {
    if (p->io) g_source_remove(p->io);
    if (p->deadline) g_source_remove(p->deadline);
    ::close(p->fd);
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->get() == p) {
        pending.erase(it);
        break;
      }
    }
  }

  static gboolean on_connection(gint fd, GIOCondition, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) return G_SOURCE_CONTINUE;
    if (static_cast<int>(self->pending.size()) >= kMaxPending) {
      ::close(client);
      return G_SOURCE_CONTINUE;
    }
    auto p = std::make_unique<Pending>();
    p->owner = self;
    p->fd = client;
    p->io =
        g_unix_fd_add(client, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), &Impl::on_readable, p.get());
    p->deadline = g_timeout_add(kHandshakeMs, &Impl::on_deadline, p.get());
    self->pending.push_back(std::move(p));
    return G_SOURCE_CONTINUE;
  }

  static gboolean on_readable(gint fd, GIOCondition, gpointer data) {
    auto* p = static_cast<Pending*>(data);
    Impl* self = p->owner;
    char buf[64];
    ssize_t got = ::recv(fd, buf, sizeof buf, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return G_SOURCE_CONTINUE;
    if (got > 0) p->line.append(buf, static_cast<size_t>(got));
    const bool complete = p->line.find('\n') != std::string::npos;
    if (!complete && got > 0 && p->line.size() < 64) return G_SOURCE_CONTINUE;
    if (p->line == "raise\n") {
      if (self->handler) {
        self->handler();
      } else {
        ++self->unhandled;
      }
      // Three bytes into an empty socket buffer: this does not block.
      write_all(fd, "ok\n");
    }
    p->io = 0;  // removed by returning G_SOURCE_REMOVE
    self->drop(p);
    return G_SOURCE_REMOVE;
  }

  static gboolean on_deadline(gpointer data) {
    auto* p = static_cast<Pending*>(data);
    p->deadline = 0;
    p->owner->drop(p);
    return G_SOURCE_REMOVE;
  }
};

SingleInstance::~SingleInstance() = default;

void SingleInstance::on_raise(std::function<void()> handler) {
  impl_->handler = std::move(handler);
  for (; impl_->unhandled > 0; --impl_->unhandled) impl_->handler();
}

void SingleInstance::stop_listening() {
  impl_->handler = nullptr;
  impl_->stop_listening();
}

void SingleInstance::dispatch_pending() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

InstanceClaim claim_single_instance(const std::string& folder) {
  InstanceClaim claim;
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    claim.problem = errno_text(("cannot create " + folder).c_str());
    return claim;
  }
  auto impl = std::make_unique<SingleInstance::Impl>();
  impl->folder = folder;
  impl->folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (impl->folder_fd < 0) {
    claim.problem = errno_text("cannot open the application-data folder");
    return claim;
  }
  impl->lock_fd = ::openat(impl->folder_fd, kLockName, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (impl->lock_fd < 0) {
    claim.problem = errno_text("cannot open the instance lock");
    return claim;
  }
  sockaddr_un addr{};
  if (!socket_address(folder, impl->folder_fd, addr)) {
    claim.problem = "the instance socket's path is too long";
    return claim;
  }

  if (::flock(impl->lock_fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) {
      claim.problem = errno_text("cannot take the instance lock");
      return claim;
    }
    // The copy holding the lock raises its window, or is finishing: its
    // window is gone and it stopped listening, but its last writes are still
    // landing. A start then waits for it to end and runs in its place, so
    // the launcher is never pressed in vain. A copy between taking the lock
    // and listening answers a moment later; one that takes a connection and
    // never answers is asked once and then only waited for.
    const auto until = std::chrono::steady_clock::now() + kFinishingWait;
    bool asked = false;
    bool said_waiting = false;
    for (;;) {
      if (!asked) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
          asked = true;
          const bool raised = write_all(fd, "raise\n") && read_line(fd, 3000) == "ok\n";
          ::close(fd);
          if (raised) {
            claim.other_running = true;
            claim.other_raised = true;
            return claim;
          }
        } else if (fd >= 0) {
          ::close(fd);
        }
      }
      if (::flock(impl->lock_fd, LOCK_EX | LOCK_NB) == 0) break;
      if (std::chrono::steady_clock::now() > until) {
        claim.other_running = true;
        return claim;
      }
      if (!said_waiting) {
        said_waiting = true;
        std::fprintf(stderr,
                     "[shell] another copy holds the instance lock and does not answer; waiting for it to end\n");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  // We are the first copy: a socket left by one that crashed is stale.
  ::unlinkat(impl->folder_fd, kSocketName, 0);
  impl->listen_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (impl->listen_fd < 0 || ::bind(impl->listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(impl->listen_fd, 4) != 0) {
    // Still the only copy (the lock holds); later starts just cannot raise
    // this window.
    claim.problem = errno_text("cannot listen for other starts");
    if (impl->listen_fd >= 0) ::close(impl->listen_fd);
    impl->listen_fd = -1;
  } else {
    impl->source = g_unix_fd_add(impl->listen_fd, G_IO_IN, &SingleInstance::Impl::on_connection, impl.get());
  }
  claim.instance.reset(new SingleInstance());
  claim.instance->impl_ = std::move(impl);
  return claim;
}

}  // namespace morvanith::lib
