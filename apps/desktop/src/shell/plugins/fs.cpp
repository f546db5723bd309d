// File reading and writing for the page, confined to the scope of
// fs_scope.h. File contents travel as Base64 text, or, when the page asks for
// text, as the JSON string itself: a large export then crosses the bridge
// without being blown up by a third and decoded byte by byte in script. A
// file the page asks to stream comes as the address of a one-time grant
// (shell/file_grants.h) that the page fetches and reads as bytes arrive. A
// file opened with the option `replace` is written in numbered pieces and
// replaces its target only once the last one is on disk (replacing_file.h).
// Also the "resources" plugin, whose close command ends a handle opened here.
#include "acl.h"
#include "base64.h"
#include "fs_scope.h"
#include "page_files.h"
#include "replacing_file.h"
#include "plugin_args.h"
#include "shell/file_grants.h"
#include "shell/plugin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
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

// The bytes of a write: the text as it came (no copy), or decoded Base64.
class WriteData {
 public:
  WriteData(const nlohmann::json& args, const std::string& command) {
    if (const auto* text = find_arg(args, "text")) {
      if (!text->is_string())
        throw ArgumentError("invalid args `text` for command `" + command + "`: expected a string");
      view_ = text->get_ref<const std::string&>();
      return;
    }
    auto decoded = base64_decode(require_string(args, "data", command));
    if (!decoded) throw ArgumentError("invalid args `data` for command `" + command + "`: expected Base64 text");
    owned_ = std::move(*decoded);
    view_ = owned_;
  }
  std::string_view bytes() const { return view_; }

 private:
  std::string owned_;
  std::string_view view_;
};

// O_NOFOLLOW: the scope check resolved every link; one put in place since
// then is not followed.
constexpr int kCommonFlags = O_CLOEXEC | O_NOFOLLOW;

class FsPlugin : public Plugin {
 public:
  std::string name() const override { return "fs"; }
  void setup(PluginContext& ctx) override {
    run_fs_scope().set_app_data_dir(ctx.app_data_dir());
    // Handles belong to the page that opened them; a reload or a crashed web
    // process leaves no one to finish them, and an unfinished replacing write
    // must not linger beside the user's file.
    if (WebKitWebView* view = ctx.web_view()) {
      g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                         if (event == WEBKIT_LOAD_STARTED) {
                           PageFiles::get().close_all();
                           FileGrants::get().clear();
                         }
                       }),
                       nullptr);
      g_signal_connect(view, "web-process-terminated",
                       G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer) {
                         PageFiles::get().close_all();
                         FileGrants::get().clear();
                       }),
                       nullptr);
    }
  }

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
    // A caller that cannot take more than `maxBytes` is told so before the
    // file is read (and again should it grow while being read), instead of
    // after seconds of reading and sending a file it will refuse anyway.
    const auto* max_arg = args.is_object() && args.contains("maxBytes") ? &args["maxBytes"] : nullptr;
    if (max_arg && !max_arg->is_number_unsigned())
      throw ArgumentError("invalid args `maxBytes` for command `read_file`: expected a whole number");
    const std::uint64_t max_bytes = max_arg ? max_arg->get<std::uint64_t>() : UINT64_MAX;
    const auto too_large = [&](std::uint64_t size) {
      return "file too large: " + std::to_string(size) + " bytes, at most " + std::to_string(max_bytes);
    };
    Opened opened = open_regular(path, O_RDONLY | kCommonFlags, 0);
    if (opened.fd < 0) return reply.error(opened.error);
    const int fd = opened.fd;
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0;
    if (sized && static_cast<std::uint64_t>(info.st_size) > max_bytes) {
      ::close(fd);
      return reply.error(too_large(static_cast<std::uint64_t>(info.st_size)));
    }
    if (optional_bool(args, "stream", false)) {
      // The page counts what arrives against `maxBytes` too, should the file
      // grow while it is read.
      if (!sized) {
        std::string err = io_error("read", path);
        ::close(fd);
        return reply.error(err);
      }
      auto name = FileGrants::get().add(fd, static_cast<std::uint64_t>(info.st_size));
      if (!name) return reply.error("no random source for a file grant");
      return reply.ok(nlohmann::json{{"url", std::string(kFileGrantPath) + *name},
                                     {"size", static_cast<std::uint64_t>(info.st_size)}});
    }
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
      if (bytes.size() > max_bytes) {
        ::close(fd);
        return reply.error(too_large(bytes.size()));
      }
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
    const WriteData data(args, "write_file");
    const auto& options = optional_object(args, "options");
    int flags = O_WRONLY | kCommonFlags;
    flags |= optional_bool(options, "append", false) ? O_APPEND : O_TRUNC;
    if (optional_bool(options, "create", true)) flags |= O_CREAT;
    if (optional_bool(options, "createNew", false)) flags |= O_CREAT | O_EXCL;
    const std::string path = target.path.string();
    // A new file holds the planner in plain text: the user's alone.
    Opened opened = open_regular(path, flags, 0600);
    if (opened.fd < 0) return reply.error(opened.error);
    const int fd = opened.fd;
    // Report a full disk here, not as a silently short file.
    if (!write_all(fd, data.bytes()) || ::fsync(fd) != 0) {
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
    if (optional_bool(o, "replace", false)) return open_replacing(target.path, o, reply);
    const bool append = optional_bool(o, "append", false);
    const bool write = optional_bool(o, "write", false) || append;
    const bool read = optional_bool(o, "read", !write);
    int flags = kCommonFlags | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
    if (append) flags |= O_APPEND;
    if (optional_bool(o, "truncate", false)) flags |= O_TRUNC;
    if (optional_bool(o, "create", false)) flags |= O_CREAT;
    if (optional_bool(o, "createNew", false)) flags |= O_CREAT | O_EXCL;
    const std::string path = target.path.string();
    if (PageFiles::get().full()) return reply.error(too_many_files_text());
    Opened opened = open_regular(path, flags, 0600);
    if (opened.fd < 0) return reply.error(opened.error);
    auto handle = std::make_shared<PageFile>();
    handle->fd = opened.fd;
    auto rid = PageFiles::get().add(std::move(handle));
    if (!rid) return reply.error(too_many_files_text());
    reply.ok(*rid);
  }

  // A write that replaces `path` only when complete: the page writes the
  // pieces in order, numbered from 0 in `piece`, and marks the last with
  // `last`; the file at `path` is untouched until that last piece is on disk.
  static void open_replacing(const std::filesystem::path& path, const nlohmann::json& o, const Reply& reply) {
    if (optional_bool(o, "read", false) || optional_bool(o, "append", false))
      return reply.error("a replacing write is written from the start and cannot be read");
    if (PageFiles::get().full()) return reply.error(too_many_files_text());
    auto handle = std::make_shared<PageFile>();
    handle->replacing = std::make_unique<ReplacingFile>(path);
    if (!handle->replacing->ok()) return reply.error(handle->replacing->error());
    auto rid = PageFiles::get().add(std::move(handle));
    if (!rid) return reply.error(too_many_files_text());
    reply.ok(*rid);
  }

  static void write(const nlohmann::json& args, const Reply& reply) {
    const auto rid = require_uint(args, "rid", "write");
    const WriteData data(args, "write");
    auto handle = PageFiles::get().find(rid);
    if (!handle) return reply.error("no open file with id " + std::to_string(rid));
    if (handle->replacing) return write_piece(rid, *handle, args, data.bytes(), reply);
    if (!write_all(handle->fd, data.bytes()))
      return reply.error(std::string("failed to write: ") + std::strerror(errno));
    reply.ok(data.bytes().size());
  }

  static void write_piece(std::uint64_t rid, PageFile& handle, const nlohmann::json& args, std::string_view bytes,
                          const Reply& reply) {
    ReplacingFile& file = *handle.replacing;
    // Any failure ends the write: its file is discarded and later pieces find
    // no handle.
    auto failed = [&](std::string error) {
      PageFiles::get().close(rid);
      reply.error(std::move(error));
    };
    const auto piece = require_uint(args, "piece", "write");
    if (!file.ok()) return failed("no open file with id " + std::to_string(rid));
    if (piece != handle.next_piece)
      return failed("piece " + std::to_string(piece) + " came where piece " + std::to_string(handle.next_piece) +
                    " belongs");
    if (!file.append(bytes)) return failed(file.error());
    ++handle.next_piece;
    if (optional_bool(args, "last", false)) {
      if (!file.commit()) return failed(file.error());
      PageFiles::get().close(rid);
    }
    reply.ok(bytes.size());
  }
};

class ResourcesPlugin : public Plugin {
 public:
  std::string name() const override { return "resources"; }
  void handle(const std::string& command, const nlohmann::json& args, PluginContext&, Reply reply) override {
    if (command != "close") return reply.error("Command " + command_key("resources", command) + " not found");
    try {
      const auto rid = require_uint(args, "rid", "close");
      if (!PageFiles::get().close(rid)) return reply.error("no open resource with id " + std::to_string(rid));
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
