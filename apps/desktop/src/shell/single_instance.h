// One running copy per data folder. Two copies on one database would each
// keep their own memory of it and write over each other (a task completed
// once in each window pays twice), so a second start asks the running copy
// to show its window and exits, as desktop programs on Linux do.
//
// The copies meet on the session bus under a name made from the program's
// identifier and its data folder: copies on different data folders (a test's
// own folder, say) never meet. Without a session bus the check is skipped
// and logged; there is then nothing to raise either.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace morvanith::shell {

class SingleInstance {
 public:
  // Registers this copy. When another copy already holds the name, it is
  // asked to show its window and `others_running()` answers true.
  // `on_raise` runs on the main thread each time a later start asks this
  // copy to show itself.
  SingleInstance(const std::string& identifier, const std::filesystem::path& data_dir, std::function<void()> on_raise);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  bool others_running() const { return others_running_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool others_running_ = false;
};

// The bus name of the copies on `data_dir`: the identifier when it is a valid
// name, else a fixed one, plus a digest of the folder.
std::string instance_name_for(const std::string& identifier, const std::filesystem::path& data_dir);

}  // namespace morvanith::shell
