// A file that replaces another only once it is complete: the text is written
// to a temporary file beside the target, and the target is swapped for it
// only after everything reached the disk. Until then, and after any failure,
// the target stays exactly as it was and the temporary file is gone.
//
// The temporary file is readable by the user alone (0600); at the swap it
// takes the replaced file's mode and owner, so a private file stays private,
// and a new file stays 0600. A temporary file that a killed write left in the
// folder is removed by the next write there.
//
// Writeback of each piece starts as soon as it is written, so the final
// flush has little left to do for a file of many megabytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace morvanith::shell::plugins {

class ReplacingFile {
 public:
  // Creates the temporary file next to `target` (an already resolved path).
  // On failure ok() is false and error() says why.
  explicit ReplacingFile(std::filesystem::path target);
  ~ReplacingFile();  // discards what is not committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }
  const std::filesystem::path& temporary() const { return temp_; }

  // Adds bytes at the end. False (with error()) on failure; the write is then
  // discarded.
  bool append(std::string_view bytes);
  // Flushes, swaps the target for the written file and flushes the folder.
  // False (with error()) on failure; the write is then discarded.
  bool commit();
  // Drops the temporary file; the target is untouched.
  void discard();

 private:
  bool fail(const char* what, const std::filesystem::path& path);

  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  long long written_ = 0;
  std::string error_;
};

}  // namespace morvanith::shell::plugins
