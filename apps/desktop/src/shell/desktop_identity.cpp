/*
 * Sets the program's name and class and picks the window icon, trying the icon theme first and the
 * embedded table second. The embedded PNG is decompressed and decoded in memory; a failure there
 * sets no icon and does not stop the program.
 */
#include "shell/desktop_identity.h"

#include "shell/asset_protocol.h"
#include "shell/asset_table.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <exception>

namespace morvanith::shell {

void set_desktop_identity(const std::string& identifier) {
  // X11 WM_CLASS (both parts) and the Wayland application id.
  g_set_prgname(identifier.c_str());
  gdk_set_program_class(identifier.c_str());
}

void set_window_icon(GtkWindow* window, const std::string& identifier, const AssetTable& assets) {
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), identifier.c_str())) {
    gtk_window_set_icon_name(window, identifier.c_str());
    return;
  }
  // Run from a build folder: nothing is installed in the icon theme.
  for (const auto& asset : assets.assets) {
    if (asset.path != "/icons/icon-512.png") continue;
    try {
      const std::string png = decompress(asset.data);
      GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
      if (!loader) return;
      // Closing the loader completes the decoding, so the pixbuf is used only when both calls
      // succeed.
      bool loaded = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr) &&
                    gdk_pixbuf_loader_close(loader, nullptr);
      // The loader owns the pixbuf, so the window has to take its own reference before the loader
      // is released below.
      if (GdkPixbuf* pixbuf = loaded ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr)
        gtk_window_set_icon(window, pixbuf);
      g_object_unref(loader);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "[shell] no window icon: %s\n", e.what());
    }
    return;
  }
}

}  // namespace morvanith::shell
