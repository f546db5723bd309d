#include "fs_scope.h"

#include <sys/stat.h>

#include <system_error>

namespace morvanith::shell::plugins {
namespace fs = std::filesystem;

namespace {

std::string forbidden(std::string_view requested) {
  return "forbidden path: " + std::string(requested);
}

bool strictly_inside(const fs::path& candidate, const fs::path& root) {
  auto c = candidate.begin();
  auto r = root.begin();
  for (; r != root.end(); ++r, ++c) {
    // A trailing separator on the root yields an empty last element.
    if (r->empty()) break;
    if (c == candidate.end() || *c != *r) return false;
  }
  for (; c != candidate.end(); ++c) {
    if (!c->empty()) return true;
  }
  return false;
}

}  // namespace

bool is_database_file_name(const std::string& name) {
  static constexpr std::string_view kDatabase = "morvanith.db";
  auto starts = [&](std::string_view prefix) { return name.compare(0, prefix.size(), prefix) == 0; };
  // The database, its journals ("-journal", "-wal", "-shm"), the backups a
  // relocation sets aside (".bak-<millis>"), and the key file.
  return name == kDatabase ||
         (starts(kDatabase) && name.size() > kDatabase.size() &&
          (name[kDatabase.size()] == '-' || starts("morvanith.db.bak-"))) ||
         name == ".dbkey" || starts(".dbkey.");
}

bool resolve_links(const fs::path& absolute, fs::path& out) {
  fs::path acc = absolute.root_path();
  const fs::path relative = absolute.relative_path();
  auto it = relative.begin();
  const auto end = relative.end();
  for (; it != end; ++it) {
    if (it->empty() || *it == ".") continue;
    fs::path next = acc / *it;
    struct stat st {};
    if (::lstat(next.c_str(), &st) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) return false;
      // Nothing exists from here on; with no ".." left, the rest cannot
      // climb out of what was resolved so far.
      acc = std::move(next);
      for (++it; it != end; ++it) {
        if (!it->empty() && *it != ".") acc /= *it;
      }
      break;
    }
    if (S_ISLNK(st.st_mode)) {
      std::error_code ec;
      fs::path target = fs::canonical(next, ec);
      if (ec) return false;  // dangling or unreadable
      acc = std::move(target);
    } else {
      acc = std::move(next);
    }
  }
  out = std::move(acc);
  return true;
}

void FsScope::set_app_data_dir(fs::path app_data_dir) {
  std::lock_guard lock(mutex_);
  root_ = app_data_dir.empty() ? fs::path{} : std::move(app_data_dir) / "morvanith";
}

void FsScope::allow_picked(const fs::path& picked) {
  if (!picked.is_absolute()) return;
  for (const auto& part : picked) {
    if (part == "..") return;
  }
  fs::path resolved;
  if (!resolve_links(picked, resolved)) return;
  std::lock_guard lock(mutex_);
  picked_.push_back(std::move(resolved));
}

ScopedPath FsScope::resolve(std::string_view requested) const {
  ScopedPath out;
  out.error = forbidden(requested);
  if (requested.empty() || requested.find('\0') != std::string_view::npos) return out;
  fs::path path(requested);
  if (!path.is_absolute()) return out;
  for (const auto& part : path) {
    if (part == "..") return out;
  }
  fs::path resolved;
  if (!resolve_links(path, resolved)) return out;

  fs::path root;
  std::vector<fs::path> picked;
  {
    std::lock_guard lock(mutex_);
    root = root_;
    picked = picked_;
  }
  bool allowed = false;
  if (!root.empty()) {
    fs::path resolved_root;
    // The folder itself may be a link (a user moving it elsewhere); what it
    // points at is the folder.
    if (resolve_links(root, resolved_root) && strictly_inside(resolved, resolved_root)) allowed = true;
  }
  for (const auto& p : picked) {
    if (allowed) break;
    if (resolved == p) allowed = true;
  }
  // Written from the page, these would corrupt or replace the live
  // database, or give away its key; read, they hand out the encrypted file.
  if (!allowed || is_database_file_name(resolved.filename().string())) return out;
  out.ok = true;
  out.path = std::move(resolved);
  out.error.clear();
  return out;
}

FsScope& run_fs_scope() {
  static FsScope scope;
  return scope;
}

}  // namespace morvanith::shell::plugins
