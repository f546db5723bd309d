#include "shell/render_mode.h"

#include <system_error>

namespace morvanith::shell {

bool gpu_render_node_present(const std::filesystem::path& dri_dir) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dri_dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // A render node is a character device named renderD<minor>.
    if (it->path().filename().string().rfind("renderD", 0) != 0) continue;
    std::error_code type_ec;
    if (it->is_character_file(type_ec)) return true;
  }
  return false;
}

}  // namespace morvanith::shell
