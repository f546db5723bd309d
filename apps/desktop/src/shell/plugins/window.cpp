// The window commands the page may use: focus, moving the window from the
// title bar's drag regions, the maximise toggle of a double-click there, and
// read-only queries. Sizes and positions are physical pixels, as the page
// bindings expect. Also the web view's queries ("webview" plugin).
#include "acl.h"
#include "plugin_args.h"
#include "shell/plugin.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <cstring>

namespace morvanith::shell::plugins {
namespace {

using nlohmann::json;

json xy(double x, double y) {
  return {{"x", x}, {"y", y}};
}
json wh(double w, double h) {
  return {{"width", w}, {"height", h}};
}

// GDK reports geometry in logical units, so each value is multiplied by the monitor's own scale:
// 1920x1080 at scale 2 is reported as 3840x2160. A null monitor becomes JSON null, which lets
// callers pass on a failed lookup unchecked.
json monitor_json(GdkMonitor* monitor) {
  if (!monitor) return nullptr;
  const double scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geo, work;
  gdk_monitor_get_geometry(monitor, &geo);
  gdk_monitor_get_workarea(monitor, &work);
  const char* model = gdk_monitor_get_model(monitor);
  return {
      {"name", model ? json(model) : json(nullptr)},
      {"position", xy(geo.x * scale, geo.y * scale)},
      {"size", wh(geo.width * scale, geo.height * scale)},
      {"workArea",
       {{"position", xy(work.x * scale, work.y * scale)}, {"size", wh(work.width * scale, work.height * scale)}}},
      {"scaleFactor", scale},
  };
}

// A widget that is not realised has no GdkWindow; the zero returned then makes every state flag
// read as unset.
GdkWindowState window_state(GtkWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  return gdk ? gdk_window_get_state(gdk) : static_cast<GdkWindowState>(0);
}

// Looks for dark in three places: the GTK_THEME variable ("Adwaita:dark"), the desktop's
// prefer-dark setting, and a theme name containing "-dark". The variable is tested first because
// GTK lets it override the configured theme.
bool prefers_dark() {
  const char* theme = std::getenv("GTK_THEME");
  if (theme && std::strstr(theme, ":dark")) return true;
  gboolean dark = FALSE;
  gchar* name = nullptr;
  // g_object_get hands back a copy of the theme name, which is freed below once it has been
  // searched.
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name", &name,
               nullptr);
  const bool named_dark = name && std::strstr(name, "-dark");
  g_free(name);
  return dark || named_dark;
}

// The last primary-button press on the page; a drag starts from it.
struct Press {
  // The other fields mean something only while this is true. A primary press sets it; the release,
  // or a drag that uses the press, clears it.
  bool valid = false;
  guint button = 0;
  // Root coordinates, not widget ones, because gtk_window_begin_move_drag expects the pointer's
  // position on the screen.
  gint x_root = 0, y_root = 0;
  // The event's own timestamp, passed on so the window manager can tie the drag to this press.
  guint32 time = 0;
};

gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* press = static_cast<Press*>(data);
  // A double-click also arrives through this signal, as an extra event of type GDK_2BUTTON_PRESS;
  // the type test keeps it from being recorded as a press.
  if (event->type == GDK_BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY) {
    *press = {true, event->button, static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time};
  }
  return FALSE;  // the page still gets the press
}

gboolean on_button_release(GtkWidget*, GdkEventButton* event, gpointer data) {
  // Once the button is up, start_dragging is refused until the next press.
  if (event->button == GDK_BUTTON_PRIMARY) static_cast<Press*>(data)->valid = false;
  return FALSE;
}

class WindowPlugin : public Plugin {
 public:
  std::string name() const override { return "window"; }

  // The handlers receive the bare address of press_, so this object must stay in place for as long
  // as the view can deliver button events. Without a view nothing is connected, and start_dragging
  // then always answers with an error.
  void setup(PluginContext& ctx) override {
    GtkWidget* view = GTK_WIDGET(ctx.web_view());
    if (!view) return;
    g_signal_connect(view, "button-press-event", G_CALLBACK(on_button_press), &press_);
    g_signal_connect(view, "button-release-event", G_CALLBACK(on_button_release), &press_);
  }

  // Each command is one branch that replies once and returns; a name that matches none falls
  // through to the unsupported error at the end. The scale and state read at the top are a
  // snapshot shared by the branches.
  void handle(const std::string& command, const json& args, PluginContext& ctx, Reply reply) override {
    GtkWindow* window = ctx.window();
    GtkWidget* widget = GTK_WIDGET(window);
    const double scale = gtk_widget_get_scale_factor(widget);
    const GdkWindowState state = window_state(window);
    GdkDisplay* display = gtk_widget_get_display(widget);

    if (command == "set_focus") {
      gtk_window_present(window);
      return reply.ok();
    }
    if (command == "start_dragging") {
      if (!press_.valid) return reply.error("no pointer press to start dragging from");
      // Cleared before the drag begins because the window manager may take over the pointer, and
      // the release may then never reach the view. One press therefore starts at most one drag.
      press_.valid = false;
      gtk_window_begin_move_drag(window, static_cast<gint>(press_.button), press_.x_root, press_.y_root, press_.time);
      return reply.ok();
    }
    if (command == "internal_toggle_maximize") {
      // A window of fixed size is left alone, and the page still gets a success reply.
      if (gtk_window_get_resizable(window)) {
        if (state & GDK_WINDOW_STATE_MAXIMIZED) {
          gtk_window_unmaximize(window);
        } else {
          gtk_window_maximize(window);
        }
      }
      return reply.ok();
    }
    if (command == "is_maximized") return reply.ok(static_cast<bool>(state & GDK_WINDOW_STATE_MAXIMIZED));
    if (command == "is_minimized") return reply.ok(static_cast<bool>(state & GDK_WINDOW_STATE_ICONIFIED));
    if (command == "is_fullscreen") return reply.ok(static_cast<bool>(state & GDK_WINDOW_STATE_FULLSCREEN));
    if (command == "is_always_on_top") return reply.ok(static_cast<bool>(state & GDK_WINDOW_STATE_ABOVE));
    if (command == "is_focused") return reply.ok(static_cast<bool>(gtk_window_is_active(window)));
    if (command == "is_visible") return reply.ok(static_cast<bool>(gtk_widget_is_visible(widget)));
    if (command == "is_decorated") return reply.ok(static_cast<bool>(gtk_window_get_decorated(window)));
    if (command == "is_resizable" || command == "is_maximizable") {
      return reply.ok(static_cast<bool>(gtk_window_get_resizable(window)));
    }
    if (command == "is_minimizable") return reply.ok(true);
    if (command == "is_closable") return reply.ok(static_cast<bool>(gtk_window_get_deletable(window)));
    if (command == "is_enabled") return reply.ok(static_cast<bool>(gtk_widget_is_sensitive(widget)));
    if (command == "title") {
      const char* title = gtk_window_get_title(window);
      return reply.ok(title ? title : "");
    }
    if (command == "theme") return reply.ok(prefers_dark() ? "dark" : "light");
    if (command == "scale_factor") return reply.ok(scale);
    if (command == "inner_size") {
      // The size comes back in logical units: 800x600 at scale 2 is answered as 1600x1200.
      int w = 0, h = 0;
      gtk_window_get_size(window, &w, &h);
      return reply.ok(wh(w * scale, h * scale));
    }
    // The frame extents include the window manager's decorations, while the origin is that of the
    // GDK window itself, which is why outer and inner position can differ. An unrealised window
    // answers zeros.
    if (command == "outer_size" || command == "outer_position" || command == "inner_position") {
      GdkWindow* gdk = gtk_widget_get_window(widget);
      GdkRectangle frame{0, 0, 0, 0};
      int x = 0, y = 0;
      if (gdk) {
        gdk_window_get_frame_extents(gdk, &frame);
        gdk_window_get_origin(gdk, &x, &y);
      }
      if (command == "outer_size") return reply.ok(wh(frame.width * scale, frame.height * scale));
      if (command == "outer_position") return reply.ok(xy(frame.x * scale, frame.y * scale));
      return reply.ok(xy(x * scale, y * scale));
    }
    if (command == "current_monitor") {
      // Without a GdkWindow there is nothing to locate on a monitor, so the answer is null.
      GdkWindow* gdk = gtk_widget_get_window(widget);
      return reply.ok(gdk ? monitor_json(gdk_display_get_monitor_at_window(display, gdk)) : json(nullptr));
    }
    if (command == "primary_monitor") {
      GdkMonitor* primary = gdk_display_get_primary_monitor(display);
      // GDK may know no primary monitor; the first one listed stands in, and with no monitors at
      // all the reply is null.
      if (!primary && gdk_display_get_n_monitors(display) > 0) primary = gdk_display_get_monitor(display, 0);
      return reply.ok(monitor_json(primary));
    }
    if (command == "available_monitors") {
      json list = json::array();
      for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        list.push_back(monitor_json(gdk_display_get_monitor(display, i)));
      }
      return reply.ok(std::move(list));
    }
    if (command == "monitor_from_point") {
      const auto* x = find_arg(args, "x");
      const auto* y = find_arg(args, "y");
      if (!x || !y || !x->is_number() || !y->is_number()) {
        return reply.error("command monitor_from_point missing required key " + std::string(!x ? "x" : "y"));
      }
      // The page sends physical pixels and GDK wants logical ones, so this divides where the other
      // queries multiply: x = 3001 at scale 2 becomes 1500, the fraction being dropped. The scale
      // is that of this window, not of the monitor being looked up.
      return reply.ok(monitor_json(gdk_display_get_monitor_at_point(display, static_cast<int>(x->get<double>() / scale),
                                                                    static_cast<int>(y->get<double>() / scale))));
    }
    if (command == "cursor_position") {
      GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
      int x = 0, y = 0;
      // With no pointer device the coordinates keep their initial zeros.
      if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
      return reply.ok(xy(x * scale, y * scale));
    }
    if (command == "get_all_windows") return reply.ok(json::array({ctx.window_label()}));
    // activity_name and scene_identifier belong to phone platforms.
    reply.error(acl::unsupported(command_key("window", command)));
  }

 private:
  // Written by the two signal handlers and consumed by start_dragging.
  Press press_;
};

// Answers for a single web view that carries the same label as its window and is reported at
// position 0,0. Only the size is read from the widget, scaled to physical pixels like the window's
// own.
class WebviewPlugin : public Plugin {
 public:
  std::string name() const override { return "webview"; }

  void handle(const std::string& command, const json&, PluginContext& ctx, Reply reply) override {
    GtkWidget* view = GTK_WIDGET(ctx.web_view());
    if (command == "get_all_webviews") {
      return reply.ok(json::array({{{"windowLabel", ctx.window_label()}, {"label", ctx.window_label()}}}));
    }
    if (command == "webview_position") return reply.ok(xy(0, 0));
    if (command == "webview_size") {
      const double scale = gtk_widget_get_scale_factor(view);
      return reply.ok(wh(gtk_widget_get_allocated_width(view) * scale, gtk_widget_get_allocated_height(view) * scale));
    }
    // No inspector in the shipped program.
    reply.error(acl::unsupported(command_key("webview", command)));
  }
};

// Initialising this constant is what registers the two plugins. The && makes the second
// registration depend on the first returning true.
const bool registered = register_plugin_factory("window", [] { return std::make_unique<WindowPlugin>(); }) &&
                        register_plugin_factory("webview", [] { return std::make_unique<WebviewPlugin>(); });

}  // namespace
}  // namespace morvanith::shell::plugins
