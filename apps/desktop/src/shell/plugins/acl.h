// The permission table: the exact set of plugin commands the page may invoke,
// each granted to the window "main" only. Nothing is denied explicitly; a key
// that is not listed is refused. The application's own commands (db_*,
// seat_traffic_lights) never reach this table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvanith::shell::acl {

// Which path or URL scope a plugin applies after the key is admitted.
enum class Scope {
  none,
  fs_read,   // app-data "morvanith" folder, plus paths picked in a dialog
  fs_write,  // same folders, for the writing commands
  url,       // the opener's URL allow list
};

struct Permission {
  std::string_view key;  // "plugin:<plugin>|<command>"
  Scope scope;
};

inline constexpr std::string_view kMainWindow = "main";

// All granted keys, grouped by plugin in name order.
std::span<const Permission> granted();

// The entry for a key, or null when the key is not granted.
const Permission* find(std::string_view key);

// True when `window_label` may invoke `key`.
bool allows(std::string_view key, std::string_view window_label);

// The page-visible refusal for a key that is not admitted.
std::string refusal(std::string_view key);

// Null when the call is admitted; otherwise the refusal text.
std::optional<std::string> check(std::string_view key, std::string_view window_label);

// The page-visible answer of a granted command that has no meaning on this
// platform (menus, tray icons, images, ...).
std::string unsupported(std::string_view key);

}  // namespace morvanith::shell::acl
