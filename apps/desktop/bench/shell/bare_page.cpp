// The yardstick the shell benchmark measures the program against: one GTK
// window of the program's size, one WebKit view with one script message
// handler, one small page. Of the program only its choice of how the view
// draws is linked in: a yardstick that composites where the program does not
// would be measured doing other work.
//
// Prints "main <epoch ms>" on entry and "ready <epoch ms>" when the page's
// first frame after load has reached the handler (and marks that frame as
// "morvanith:first-frame" in the page, as the program does), then idles until
// killed. With `--automation` it lets WebKitWebDriver drive its view, as the
// program does, so that both can be started the same way.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "shell/render_mode.h"

namespace {

double now_epoch_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

const char* kPage = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>bare</title>
<style>html,body{height:100%;margin:0}body{background:#f5f5f7;font-family:sans-serif}</style></head>
<body><p>bare page</p>
<script>
  window.addEventListener("load", () =>
    requestAnimationFrame(() => {
      performance.mark("morvanith:first-frame");
      window.webkit.messageHandlers.bare.postMessage(String(performance.timeOrigin + performance.now()));
    }));
</script></body></html>)HTML";

void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  std::printf("ready %s\n", text ? text : "0");
  std::fflush(stdout);
  g_free(text);
}

WebKitWebView* the_view = nullptr;

WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer) {
  return the_view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "morvanith-bare-page");
  webkit_application_info_set_version(info, 1, 0, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("main %.3f\n", now_epoch_ms());
  std::fflush(stdout);
  gtk_init(&argc, &argv);
  bool automation = false;
  for (int i = 1; i < argc; i++) automation = automation || std::strcmp(argv[i], "--automation") == 0;
  WebKitWebContext* context = webkit_web_context_new();
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
  }
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-received::bare", G_CALLBACK(on_message), nullptr);
  webkit_user_content_manager_register_script_message_handler(content, "bare");
  WebKitSettings* settings = webkit_settings_new();
  if (!morvanith::shell::gpu_render_node_present("/dev/dri"))
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings",
                              settings, "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  the_view = WEBKIT_WEB_VIEW(view);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "about:blank");
  gtk_main();
  return 0;
}
