// Hands the permission table to the shell's router.
#include "acl.h"
#include "shell/plugin.h"

namespace {
const bool registered =
    morvanith::shell::register_permission_check([](const std::string& key, const std::string& window_label) {
      return morvanith::shell::acl::allows(key, window_label);
    });
}  // namespace
