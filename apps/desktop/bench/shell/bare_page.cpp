// The yardstick the shell benchmark measures the program against: one GTK
// window of the program's size, one WebKit view with one script message
// handler, one small page. Nothing of the program is linked in.
//
// Prints "main <epoch ms>" on entry and "ready <epoch ms>" when the page's
// first frame after load has reached the handler, then idles until killed.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>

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
    requestAnimationFrame(() =>
      window.webkit.messageHandlers.bare.postMessage(String(performance.timeOrigin + performance.now()))));
</script></body></html>)HTML";

void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  std::printf("ready %s\n", text ? text : "0");
  std::fflush(stdout);
  g_free(text);
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("main %.3f\n", now_epoch_ms());
  std::fflush(stdout);
  gtk_init(&argc, &argv);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-received::bare", G_CALLBACK(on_message), nullptr);
  webkit_user_content_manager_register_script_message_handler(content, "bare");
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "about:blank");
  gtk_main();
  return 0;
}
