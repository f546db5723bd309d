/*
 * Holds back the window's close request until the page has run its hook or a timer runs out,
 * whichever comes first. on_delete starts both, and on_answer and on_bound both end in finish,
 * which destroys the window once. Each of the three callbacks owns its own shared pointer to one
 * Closing, so the state outlives whichever of them is released first.
 */
#include "shell/close_flush.h"

#include <cstdio>
#include <memory>
#include <string>

namespace morvanith::shell {
namespace {

struct Closing {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  unsigned bound_ms = 0;
  bool asked = false;
  bool done = false;
  guint timeout = 0;
};

using Shared = std::shared_ptr<Closing>;

void finish(const Shared& c) {
  // The later of answer and timer may arrive when the window is already gone; done turns that call
  // into a no-op.
  if (c->done) return;
  c->done = true;
  if (c->timeout) g_source_remove(c->timeout);
  c->timeout = 0;
  // "destroy" quits the main loop (application.cpp).
  gtk_widget_destroy(c->window);
}

void on_answer(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Shared> c(static_cast<Shared*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (value) g_object_unref(value);
  // A page that failed to flush still lets the window close: the bound is
  // there so that nothing the page does can keep it open.
  if (error) g_error_free(error);
  finish(*c);
}

gboolean on_bound(gpointer data) {
  // timeout is cleared before finish runs, or finish would remove the source that is running now
  // and free data while it is still in use.
  auto* c = static_cast<Shared*>(data);
  (*c)->timeout = 0;
  std::fprintf(stderr, "[shell] the page did not finish its writes within %u ms; closing anyway\n", (*c)->bound_ms);
  finish(*c);
  return G_SOURCE_REMOVE;
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  const Shared& c = *static_cast<Shared*>(data);
  if (c->done) return FALSE;
  // A second close while the first waits: the first's bound still holds.
  if (c->asked) return TRUE;
  c->asked = true;
  c->timeout = g_timeout_add_full(G_PRIORITY_DEFAULT, c->bound_ms, on_bound, new Shared(c),
                                  [](gpointer p) { delete static_cast<Shared*>(p); });
  // A page without the hook answers at once, so its window does not wait for the bound.
  const std::string body = std::string("const hook = window.") + kBeforeCloseHook +
                           "; if (typeof hook === \"function\") await hook(); return true;";
  webkit_web_view_call_async_javascript_function(c->view, body.c_str(), static_cast<gssize>(body.size()), nullptr,
                                                 nullptr, nullptr, nullptr, on_answer, new Shared(c));
  // TRUE stops GTK's default handling, which would destroy the window right away.
  return TRUE;
}

}  // namespace

void wait_for_page_before_close(GtkWidget* window, WebKitWebView* view, unsigned bound_ms) {
  auto* c = new Shared(std::make_shared<Closing>());
  (*c)->window = window;
  (*c)->view = view;
  (*c)->bound_ms = bound_ms;
  g_signal_connect_data(window, "delete-event", G_CALLBACK(on_delete), c,
                        [](gpointer p, GClosure*) { delete static_cast<Shared*>(p); }, GConnectFlags(0));
}

}  // namespace morvanith::shell
