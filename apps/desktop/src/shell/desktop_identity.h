// How the window presents itself to the desktop: its class and application
// id are the identifier, which is also the name of the installed desktop
// entry (com.hestrovale.morvanith.desktop), so docks and task switchers group
// the window under the entry and show its icon; the window's own icon is the
// installed theme icon of that name, or else the icon the program carries.
#pragma once

#include <string>

typedef struct _GtkWindow GtkWindow;

namespace morvanith::shell {

struct AssetTable;

// Before GTK opens the display: sets the program name and class.
void set_desktop_identity(const std::string& identifier);

// The window icon: the theme's icon named `identifier` when installed, else
// the 512-pixel icon of the embedded web build.
void set_window_icon(GtkWindow* window, const std::string& identifier, const AssetTable& assets);

}  // namespace morvanith::shell
