/*
 * Decides whether a page command may run by looking its key up in a table fixed at compile time.
 * The table is sorted by key, the build stops if it is not, and find() depends on that order for
 * its binary search. allows() adds the window test to that lookup, and check() turns its answer
 * into either nothing or a refusal text. No state changes at run time, so calls may come in any
 * order, and granting another command means adding a row at its sorted place.
 */
#include "acl.h"

#include <algorithm>
#include <array>

namespace morvanith::shell::acl {
namespace {

using enum Scope;

// Composed from the default sets of app, event, image, menu, path, resources,
// tray, webview and window (the window set holds its queries and the
// maximise toggle only), plus, one by one: window set_focus and
// start_dragging, dialog open/save, fs read (scope A) and write (scope B),
// every notification command, oauth start/cancel, opener open_url (scope C),
// process restart and every updater command. Nothing that moves, resizes,
// closes, hides or minimises the window directly is here.
constexpr std::array kGranted = {
    // app (8)
    Permission{"plugin:app|bundle_type", none},
    Permission{"plugin:app|framework_version", none},
    Permission{"plugin:app|identifier", none},
    Permission{"plugin:app|name", none},
    Permission{"plugin:app|register_listener", none},
    Permission{"plugin:app|remove_listener", none},
    Permission{"plugin:app|supports_multiple_windows", none},
    Permission{"plugin:app|version", none},
    // dialog (2)
    Permission{"plugin:dialog|open", none},
    Permission{"plugin:dialog|save", none},
    // event (4)
    Permission{"plugin:event|emit", none},
    Permission{"plugin:event|emit_to", none},
    Permission{"plugin:event|listen", none},
    Permission{"plugin:event|unlisten", none},
    // fs (4)
    Permission{"plugin:fs|open", fs_write},
    Permission{"plugin:fs|read_file", fs_read},
    Permission{"plugin:fs|write", fs_write},
    Permission{"plugin:fs|write_file", fs_write},
    // image (5)
    Permission{"plugin:image|from_bytes", none},
    Permission{"plugin:image|from_path", none},
    Permission{"plugin:image|new", none},
    Permission{"plugin:image|rgba", none},
    Permission{"plugin:image|size", none},
    // menu (22)
    Permission{"plugin:menu|append", none},
    Permission{"plugin:menu|create_default", none},
    Permission{"plugin:menu|get", none},
    Permission{"plugin:menu|insert", none},
    Permission{"plugin:menu|is_checked", none},
    Permission{"plugin:menu|is_enabled", none},
    Permission{"plugin:menu|items", none},
    Permission{"plugin:menu|new", none},
    Permission{"plugin:menu|popup", none},
    Permission{"plugin:menu|prepend", none},
    Permission{"plugin:menu|remove", none},
    Permission{"plugin:menu|remove_at", none},
    Permission{"plugin:menu|set_accelerator", none},
    Permission{"plugin:menu|set_as_app_menu", none},
    Permission{"plugin:menu|set_as_help_menu_for_nsapp", none},
    Permission{"plugin:menu|set_as_window_menu", none},
    Permission{"plugin:menu|set_as_windows_menu_for_nsapp", none},
    Permission{"plugin:menu|set_checked", none},
    Permission{"plugin:menu|set_enabled", none},
    Permission{"plugin:menu|set_icon", none},
    Permission{"plugin:menu|set_text", none},
    Permission{"plugin:menu|text", none},
    // notification (17)
    Permission{"plugin:notification|batch", none},
    Permission{"plugin:notification|cancel", none},
    Permission{"plugin:notification|check_permissions", none},
    Permission{"plugin:notification|create_channel", none},
    Permission{"plugin:notification|delete_channel", none},
    Permission{"plugin:notification|get_active", none},
    Permission{"plugin:notification|get_pending", none},
    Permission{"plugin:notification|is_permission_granted", none},
    Permission{"plugin:notification|list_channels", none},
    Permission{"plugin:notification|notify", none},
    Permission{"plugin:notification|permission_state", none},
    Permission{"plugin:notification|register_action_types", none},
    Permission{"plugin:notification|register_listener", none},
    Permission{"plugin:notification|remove_active", none},
    Permission{"plugin:notification|remove_listener", none},
    Permission{"plugin:notification|request_permission", none},
    Permission{"plugin:notification|show", none},
    // oauth (2)
    Permission{"plugin:oauth|cancel", none},
    Permission{"plugin:oauth|start", none},
    // opener (1)
    Permission{"plugin:opener|open_url", url},
    // path (8)
    Permission{"plugin:path|basename", none},
    Permission{"plugin:path|dirname", none},
    Permission{"plugin:path|extname", none},
    Permission{"plugin:path|is_absolute", none},
    Permission{"plugin:path|join", none},
    Permission{"plugin:path|normalize", none},
    Permission{"plugin:path|resolve", none},
    Permission{"plugin:path|resolve_directory", none},
    // process (1)
    Permission{"plugin:process|restart", none},
    // resources (1)
    Permission{"plugin:resources|close", none},
    // tray (12)
    Permission{"plugin:tray|get_by_id", none},
    Permission{"plugin:tray|new", none},
    Permission{"plugin:tray|remove_by_id", none},
    Permission{"plugin:tray|set_icon", none},
    Permission{"plugin:tray|set_icon_as_template", none},
    Permission{"plugin:tray|set_icon_with_as_template", none},
    Permission{"plugin:tray|set_menu", none},
    Permission{"plugin:tray|set_show_menu_on_left_click", none},
    Permission{"plugin:tray|set_temp_dir_path", none},
    Permission{"plugin:tray|set_title", none},
    Permission{"plugin:tray|set_tooltip", none},
    Permission{"plugin:tray|set_visible", none},
    // updater (4)
    Permission{"plugin:updater|check", none},
    Permission{"plugin:updater|download", none},
    Permission{"plugin:updater|download_and_install", none},
    Permission{"plugin:updater|install", none},
    // webview (4)
    Permission{"plugin:webview|get_all_webviews", none},
    Permission{"plugin:webview|internal_toggle_devtools", none},
    Permission{"plugin:webview|webview_position", none},
    Permission{"plugin:webview|webview_size", none},
    // window (30)
    Permission{"plugin:window|activity_name", none},
    Permission{"plugin:window|available_monitors", none},
    Permission{"plugin:window|current_monitor", none},
    Permission{"plugin:window|cursor_position", none},
    Permission{"plugin:window|get_all_windows", none},
    Permission{"plugin:window|inner_position", none},
    Permission{"plugin:window|inner_size", none},
    Permission{"plugin:window|internal_toggle_maximize", none},
    Permission{"plugin:window|is_always_on_top", none},
    Permission{"plugin:window|is_closable", none},
    Permission{"plugin:window|is_decorated", none},
    Permission{"plugin:window|is_enabled", none},
    Permission{"plugin:window|is_focused", none},
    Permission{"plugin:window|is_fullscreen", none},
    Permission{"plugin:window|is_maximizable", none},
    Permission{"plugin:window|is_maximized", none},
    Permission{"plugin:window|is_minimizable", none},
    Permission{"plugin:window|is_minimized", none},
    Permission{"plugin:window|is_resizable", none},
    Permission{"plugin:window|is_visible", none},
    Permission{"plugin:window|monitor_from_point", none},
    Permission{"plugin:window|outer_position", none},
    Permission{"plugin:window|outer_size", none},
    Permission{"plugin:window|primary_monitor", none},
    Permission{"plugin:window|scale_factor", none},
    Permission{"plugin:window|scene_identifier", none},
    Permission{"plugin:window|set_focus", none},
    Permission{"plugin:window|start_dragging", none},
    Permission{"plugin:window|theme", none},
    Permission{"plugin:window|title", none},
};

// Walks neighbouring pairs at compile time. Order is by character code, so a key that is a prefix
// of another comes first: "plugin:fs|write" before "plugin:fs|write_file". In "set_as_window_menu"
// and "set_as_windows_menu_for_nsapp" the first difference is '_' against 's', and '_' is the
// lower code. '|' is higher than every letter, so keys of a plugin called "menubar" would have to
// stand before those of "menu".
constexpr bool sorted_and_unique() {
  for (std::size_t i = 1; i < kGranted.size(); ++i) {
    // Written as "not less" so that two equal keys fail as well as two in the wrong order; a
    // duplicate would leave its second row, and the scope in it, out of reach of find().
    if (!(kGranted[i - 1].key < kGranted[i].key)) return false;
  }
  return true;
}
// find() relies on binary search.
static_assert(sorted_and_unique(), "permission keys must be sorted and unique");

}  // namespace

// The span looks straight into the constant table, which lives as long as the program, so callers
// may keep it without copying.
std::span<const Permission> granted() {
  return kGranted;
}

// Matches the whole key exactly, case included; there are no wildcards or prefixes. The pointer
// leads into the constant table, stays valid for the whole run and must not be freed. Through it a
// caller also gets the scope of the entry, which allows() leaves aside.
const Permission* find(std::string_view key) {
  auto it = std::lower_bound(kGranted.begin(), kGranted.end(), key,
                             [](const Permission& p, std::string_view k) { return p.key < k; });
  // lower_bound gives the first key that is not less than the one sought, which need not be equal
  // to it. For "plugin:fs|read" it stops at "plugin:fs|read_file", and the comparison turns that
  // into null. For "plugin:window|zoom", past the last row, it gives end(), which has to be tested
  // first because it cannot be dereferenced.
  if (it == kGranted.end() || it->key != key) return nullptr;
  return &*it;
}

// Both conditions must hold: a listed key from a window with another label is refused, and so is
// an unlisted key from the main window. The label is compared first, so other windows never cause
// a search. True admits the command only; a path or URL in its arguments is not looked at here.
bool allows(std::string_view key, std::string_view window_label) {
  return window_label == kMainWindow && find(key) != nullptr;
}

// The key is copied into a std::string because a string_view cannot be joined to a literal with +.
std::string refusal(std::string_view key) {
  return "Command " + std::string(key) + " not allowed by ACL";
}

// An empty optional means yes here, so testing the result as a bool gives true for a refusal. The
// text is the same whether the key or the window was at fault: check("plugin:app|name", "other")
// answers "Command plugin:app|name not allowed by ACL" although the key is listed.
std::optional<std::string> check(std::string_view key, std::string_view window_label) {
  if (allows(key, window_label)) return std::nullopt;
  return refusal(key);
}

// Only builds the text and does not consult the table; a plugin calls it once it has found that it
// has no answer for the command.
std::string unsupported(std::string_view key) {
  return "Command " + std::string(key) + " is not supported on this platform";
}

}  // namespace morvanith::shell::acl
