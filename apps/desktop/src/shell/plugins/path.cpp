// Path queries for the page: where the well-known folders are, and plain
// text operations on paths (join, normalise, parts). Nothing here touches
// the file system beyond reading the process's working folder.
#include "base_directory.h"
#include "plugin_args.h"
#include "shell/plugin.h"

#include <glib.h>

#include <filesystem>

namespace morvanith::shell::plugins {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Works on the text alone, so symbolic links are not followed: "a/./b/../c/" becomes "a/c". The
// size check keeps the root "/" intact, and an empty path becomes ".".
std::string normalized(const fs::path& p) {
  if (p.empty()) return ".";
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.empty() ? "." : s;
}

// GLib returns null for a folder that is not configured; the empty string carries that to the
// caller, which rejects it.
std::string special(GUserDirectory which) {
  const char* dir = g_get_user_special_dir(which);
  return dir ? dir : std::string{};
}

// Empty when the folder does not exist on this platform or is not set up.
std::string base_directory(int which, const PluginContext& ctx) {
  const fs::path app = ctx.app_data_dir();
  // The last component of the app data folder also names the app's config and cache folders: data
  // in ".../share/demo" puts the cache in "demo" under the user's cache folder.
  const std::string identifier = app.filename().string();
  switch (static_cast<BaseDirectory>(which)) {
    case BaseDirectory::audio: return special(G_USER_DIRECTORY_MUSIC);
    case BaseDirectory::cache: return g_get_user_cache_dir();
    case BaseDirectory::config: return g_get_user_config_dir();
    case BaseDirectory::data:
    case BaseDirectory::local_data: return g_get_user_data_dir();
    case BaseDirectory::document: return special(G_USER_DIRECTORY_DOCUMENTS);
    case BaseDirectory::download: return special(G_USER_DIRECTORY_DOWNLOAD);
    case BaseDirectory::picture: return special(G_USER_DIRECTORY_PICTURES);
    case BaseDirectory::public_share: return special(G_USER_DIRECTORY_PUBLIC_SHARE);
    case BaseDirectory::video: return special(G_USER_DIRECTORY_VIDEOS);
    // The folder of the running executable, read from the /proc link; if the link cannot be read
    // the result is empty and the command fails.
    case BaseDirectory::resource: {
      std::error_code ec;
      auto exe = fs::read_symlink("/proc/self/exe", ec);
      return ec ? std::string{} : exe.parent_path().string();
    }
    case BaseDirectory::temp: return g_get_tmp_dir();
    case BaseDirectory::app_config: return (fs::path(g_get_user_config_dir()) / identifier).string();
    case BaseDirectory::app_data:
    case BaseDirectory::app_local_data: return app.string();
    case BaseDirectory::app_cache: return (fs::path(g_get_user_cache_dir()) / identifier).string();
    case BaseDirectory::app_log: return (app / "logs").string();
    case BaseDirectory::desktop: return special(G_USER_DIRECTORY_DESKTOP);
    case BaseDirectory::executable: return (fs::path(g_get_home_dir()) / ".local" / "bin").string();
    case BaseDirectory::font: return (fs::path(g_get_user_data_dir()) / "fonts").string();
    case BaseDirectory::home: return g_get_home_dir();
    case BaseDirectory::runtime: return g_get_user_runtime_dir();
    case BaseDirectory::templates: return special(G_USER_DIRECTORY_TEMPLATES);
  }
  // Reached by a number that matches no case above; the caller answers it with the same error as a
  // folder that is not set up.
  return {};
}

// One item that is not a string rejects the whole list. An empty list is accepted, and joining it
// gives ".".
std::vector<std::string> string_list(const json& args, const char* key, const std::string& command) {
  const auto* v = find_arg(args, key);
  if (!v) throw ArgumentError("command " + command + " missing required key " + key);
  if (!v->is_array())
    throw ArgumentError("invalid args `" + std::string(key) + "` for command `" + command +
                        "`: expected a list of strings");
  std::vector<std::string> out;
  for (const auto& item : *v) {
    if (!item.is_string())
      throw ArgumentError("invalid args `" + std::string(key) + "` for command `" + command +
                          "`: expected a list of strings");
    out.push_back(item.get<std::string>());
  }
  return out;
}

class PathPlugin : public Plugin {
 public:
  std::string name() const override { return "path"; }

  void handle(const std::string& command, const json& args, PluginContext& ctx, Reply reply) override {
    try {
      if (command == "resolve_directory") {
        const auto* dir = find_arg(args, "directory");
        if (!dir) throw ArgumentError("command resolve_directory missing required key directory");
        if (!dir->is_number_integer())
          throw ArgumentError("invalid args `directory` for command `resolve_directory`: expected a number");
        std::string base = base_directory(dir->get<int>(), ctx);
        if (base.empty()) return reply.error("unknown or unavailable base directory " + dir->dump());
        fs::path p(base);
        // An absent, null or empty "path" all answer the base folder itself.
        if (auto sub = optional_string(args, "path", command); sub && !sub->empty()) {
          // Appending an absolute path with /= would replace the base instead of extending it.
          if (fs::path(*sub).is_absolute()) return reply.error("path must be relative to the base directory");
          p /= *sub;
        }
        return reply.ok(normalized(p));
      }
      if (command == "join") {
        fs::path p;
        // An absolute part discards what came before it: ["a", "b"] gives "a/b", but ["a", "/b"]
        // gives "/b".
        for (const auto& part : string_list(args, "paths", command)) p /= part;
        return reply.ok(normalized(p));
      }
      if (command == "resolve") {
        std::error_code ec;
        // The parts are appended to the working folder, so an absolute part overrides it. If the
        // folder cannot be read, p starts empty and the result is the same as for "join".
        fs::path p = fs::current_path(ec);
        for (const auto& part : string_list(args, "paths", command)) p /= part;
        return reply.ok(normalized(p));
      }
      // The commands below all take "path", and it is read before their names are compared, so an
      // unknown command without a path gets the missing-key error.
      const std::string path = require_string(args, "path", command);
      const fs::path p(path);
      if (command == "normalize") return reply.ok(normalized(p));
      if (command == "is_absolute") return reply.ok(p.is_absolute());
      if (command == "dirname") {
        // Normalising first removes a trailing slash that would otherwise count as an empty last
        // part: "/a/b/" gives "/a". The root needs its own check because it reports itself as its
        // parent; a bare "b" has no parent and is refused too.
        const fs::path trimmed = fs::path(normalized(p));
        if (!trimmed.has_parent_path() || trimmed == trimmed.root_path())
          return reply.error("Couldn't get the parent directory");
        return reply.ok(trimmed.parent_path().string());
      }
      if (command == "basename") {
        std::string base = fs::path(normalized(p)).filename().string();
        if (base.empty() || base == "." || base == "..") return reply.error("Couldn't get the basename");
        // The suffix is compared as plain text, dot included: "notes.txt" with ".txt" gives
        // "notes", with "txt" it gives "notes.". The name must be longer than the suffix, so the
        // result is never empty.
        if (auto ext = optional_string(args, "ext", command);
            ext && base.size() > ext->size() && base.compare(base.size() - ext->size(), ext->size(), *ext) == 0) {
          base.resize(base.size() - ext->size());
        }
        return reply.ok(base);
      }
      if (command == "extname") {
        // The extension comes with its dot, so "a.tar.gz" yields ".gz" and answers "gz". A lone
        // dot, as in "a.", is too short and is refused, as is a name like ".profile", which has no
        // extension.
        std::string ext = p.extension().string();
        if (ext.size() < 2) return reply.error("Couldn't get the extension of the file");
        return reply.ok(ext.substr(1));
      }
      reply.error("Command " + command_key("path", command) + " not found");
    } catch (const ArgumentError& e) {
      reply.error(e.what());
    }
  }
};

// Initialising this constant is what registers the plugin; the factory builds a new instance on
// each call.
const bool registered = register_plugin_factory("path", [] { return std::make_unique<PathPlugin>(); });

}  // namespace
}  // namespace morvanith::shell::plugins
