// File reading and writing for the page, confined to the scope of
// fs_scope.h. File contents travel as Base64 text, or, when the page asks for
// text, as the JSON string itself: a large export then crosses the bridge
// without being blown up by a third and decoded byte by byte in script. Also
// the "resources" plugin, whose close command ends a handle opened here.
#include "acl.h"
#include "base64.h"
#include "fs_scope.h"
#include "plugin_args.h"
#include "shell/plugin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace morvanith::shell::plugins {
namespace {

std::string io_error(const char* what, const std::string& path) {
  return std::string("failed to ") + what + " " + path + ": " + std::strerror(errno);
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Open handles of the run ("rid" on the page side).
class Handles {
 public:
  static Handles& get() {
    static Handles h;
    return h;
  }
  std::uint64_t add(int fd) {
    std::lock_guard lock(mutex_);
    handles_[++last_] = fd;
    return last_;
  }
  int fd(std::uint64_t rid) {
    std::lock_guard lock(mutex_);
    auto it = handles_.find(rid);
    return it == handles_.end() ? -1 : it->second;
  }
  bool close(std::uint64_t rid) {
    std::lock_guard lock(mutex_);
    auto it = handles_.find(rid);
    if (it == handles_.end()) return false;
    ::close(it->second);
    handles_.erase(it);
    return true;
  }

 private:
  std::mutex mutex_;
  std::map<std::uint64_t, int> handles_;
  std::uint64_t last_ = 0;
};

// O_NOFOLLOW: the scope check resolved every link; one put in place since
// then is not followed.
constexpr int kCommonFlags = O_CLOEXEC | O_NOFOLLOW;

class FsPlugin : public Plugin {
 public:
  std::string name() const override { return "fs"; }
  void setup(PluginContext& ctx) override { run_fs_scope().set_app_data_dir(ctx.app_data_dir()); }

  void handle(const std::string& command, const nlohmann::json& args, PluginContext&, Reply reply) override {
    try {
      if (command == "read_file") return read_file(args, reply);
      if (command == "write_file") return write_file(args, reply);
      if (command == "open") return open(args, reply);
      if (command == "write") return write(args, reply);
      reply.error("Command " + command_key("fs", command) + " not found");
    } catch (const ArgumentError& e) {
      reply.error(e.what());
    }
  }

 private:
  static ScopedPath scoped(const nlohmann::json& args, const std::string& command) {
    return run_fs_scope().resolve(require_string(args, "path", command));
  }

  static void read_file(const nlohmann::json& args, const Reply& reply) {
    auto target = scoped(args, "read_file");
    if (!target.ok) return reply.error(target.error);
    const std::string path = target.path.string();
    int fd = ::open(path.c_str(), O_RDONLY | kCommonFlags);
    if (fd < 0) return reply.error(io_error("open", path));
    std::string bytes;
    char buf[1 << 16];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        std::string err = io_error("read", path);
        ::close(fd);
        return reply.error(err);
      }
      if (n == 0) break;
      bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!optional_bool(args, "text", false)) return reply.ok(base64_encode(bytes));
    // Text only when it is UTF-8 without NUL bytes; anything else comes as
    // bytes, and the page decodes it as it always did.
    if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr))
      return reply.ok(nlohmann::json{{"text", std::move(bytes)}});
    reply.ok(nlohmann::json{{"data", base64_encode(bytes)}});
  }

  static void write_file(const nlohmann::json& args, const Reply& reply) {
    auto target = scoped(args, "write_file");
    if (!target.ok) return reply.error(target.error);
    std::optional<std::string> data = optional_string(args, "text", "write_file");
    if (!data) {
      data = base64_decode(require_string(args, "data", "write_file"));
      if (!data) return reply.error("invalid args `data` for command `write_file`: expected Base64 text");
    }
    const auto& options = optional_object(args, "options");
    int flags = O_WRONLY | kCommonFlags;
    flags |= optional_bool(options, "append", false) ? O_APPEND : O_TRUNC;
    if (optional_bool(options, "create", true)) flags |= O_CREAT;
    if (optional_bool(options, "createNew", false)) flags |= O_CREAT | O_EXCL;
    const std::string path = target.path.string();
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return reply.error(io_error("open", path));
    // Report a full disk here, not as a silently short file.
    if (!write_all(fd, *data) || ::fsync(fd) != 0) {
      std::string err = io_error("write", path);
      ::close(fd);
      return reply.error(err);
    }
    if (::close(fd) != 0) return reply.error(io_error("write", path));
    reply.ok();
  }

  static void open(const nlohmann::json& args, const Reply& reply) {
    auto target = scoped(args, "open");
    if (!target.ok) return reply.error(target.error);
    const auto& o = optional_object(args, "options");
    const bool append = optional_bool(o, "append", false);
    const bool write = optional_bool(o, "write", false) || append;
    const bool read = optional_bool(o, "read", !write);
    int flags = kCommonFlags | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
    if (append) flags |= O_APPEND;
    if (optional_bool(o, "truncate", false)) flags |= O_TRUNC;
    if (optional_bool(o, "create", false)) flags |= O_CREAT;
    if (optional_bool(o, "createNew", false)) flags |= O_CREAT | O_EXCL;
    const std::string path = target.path.string();
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return reply.error(io_error("open", path));
    reply.ok(Handles::get().add(fd));
  }

  static void write(const nlohmann::json& args, const Reply& reply) {
    const auto rid = require_uint(args, "rid", "write");
    auto data = base64_decode(require_string(args, "data", "write"));
    if (!data) return reply.error("invalid args `data` for command `write`: expected Base64 text");
    int fd = Handles::get().fd(rid);
    if (fd < 0) return reply.error("no open file with id " + std::to_string(rid));
    if (!write_all(fd, *data)) return reply.error(std::string("failed to write: ") + std::strerror(errno));
    reply.ok(data->size());
  }
};

class ResourcesPlugin : public Plugin {
 public:
  std::string name() const override { return "resources"; }
  void handle(const std::string& command, const nlohmann::json& args, PluginContext&, Reply reply) override {
    if (command != "close") return reply.error("Command " + command_key("resources", command) + " not found");
    try {
      const auto rid = require_uint(args, "rid", "close");
      if (!Handles::get().close(rid)) return reply.error("no open resource with id " + std::to_string(rid));
      reply.ok();
    } catch (const ArgumentError& e) {
      reply.error(e.what());
    }
  }
};

const bool registered = register_plugin_factory("fs", [] { return std::make_unique<FsPlugin>(); }) &&
                        register_plugin_factory("resources", [] { return std::make_unique<ResourcesPlugin>(); });

}  // namespace
}  // namespace morvanith::shell::plugins
