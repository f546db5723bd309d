// Closing the window keeps every change the page has already shown: the
// page writes behind what it shows, so its last writes may still be on their
// way when the user closes the window. A close asks the page to finish them
// (the page's hook kBeforeCloseHook) and destroys the window when the page
// answers, or after `bound_ms` at the latest, so a page that hangs never
// keeps the window open. Only the window's own close request waits; other
// ways the window goes (the program ending) do not.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace morvanith::shell {

inline constexpr const char* kBeforeCloseHook = "__morvanithBeforeClose";
inline constexpr unsigned kCloseFlushBoundMs = 4000;

void wait_for_page_before_close(GtkWidget* window, WebKitWebView* view, unsigned bound_ms = kCloseFlushBoundMs);

}  // namespace morvanith::shell
