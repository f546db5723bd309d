// The files the page has open through the file-system plugin, and how they
// are opened.
//
// Invariants:
//  1. The page holds at most kMaxPageHandles handles at once. Descriptors
//     are shared with the database and the web view's own connections; a
//     page that opens files without closing them gets a refusal, and the
//     program's own writes keep working.
//  2. Only regular files are opened, and opening never waits: a named pipe,
//     a device or a socket in the scope is refused at once instead of
//     holding the window thread until something writes to it.
#pragma once

#include "replacing_file.h"

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace morvanith::shell::plugins {

inline constexpr std::size_t kMaxPageHandles = 256;

// An open handle ("rid" on the page side): a plain descriptor, or a file
// that replaces its target when the last piece is written.
struct PageFile {
  int fd = -1;
  std::unique_ptr<ReplacingFile> replacing;
  std::uint64_t next_piece = 0;
  PageFile() = default;
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;
  ~PageFile();
};

class PageFiles {
 public:
  static PageFiles& get();

  // Whether another handle may be opened now.
  bool full();
  // The handle's id; none when the page already holds kMaxPageHandles (the
  // handle is then closed, and a replacing write discarded).
  std::optional<std::uint64_t> add(std::shared_ptr<PageFile> file);
  std::shared_ptr<PageFile> find(std::uint64_t rid);
  // Closes the handle; a replacing write not yet committed is discarded.
  bool close(std::uint64_t rid);
  // The page that opened them is gone: nothing will finish them.
  void close_all();
  std::size_t count();

 private:
  std::mutex mutex_;
  std::map<std::uint64_t, std::shared_ptr<PageFile>> files_;
  std::uint64_t last_ = 0;
};

// The refusal when the page holds too many handles.
std::string too_many_files_text();

struct Opened {
  int fd = -1;        // set on success
  std::string error;  // set on failure
};

// open(2) of `path` with `flags` (and `mode` for a new file), refusing what
// is not a regular file without waiting on it. The descriptor is blocking
// again when it comes back.
Opened open_regular(const std::string& path, int flags, mode_t mode);

}  // namespace morvanith::shell::plugins
