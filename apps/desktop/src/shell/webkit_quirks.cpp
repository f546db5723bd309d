#include "shell/webkit_quirks.h"

#include "shell/bridge.h"

#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>

namespace morvanith::shell::quirks {

bool frame_navigation_allowed(std::string_view uri, const std::vector<std::string>& frame_origins) {
  // A frame's inline document. Not about:blank: a new frame starts on it
  // without asking, and the page never sends a frame there, while the main
  // frame on it would be an empty window.
  if (uri == "about:srcdoc") return true;
  for (const auto& origin : frame_origins) {
    if (on_origin(uri, origin)) return true;
  }
  return false;
}

void switch_off_background_throttling(WebKitSettings* settings) {
  static constexpr const char* kFeatures[] = {
      "HiddenPageDOMTimerThrottling",
      "HiddenPageCSSAnimationSuspension",
      "PageVisibilityBasedProcessSuppression",
  };
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* f = webkit_feature_list_get(features, i);
    for (const char* name : kFeatures) {
      if (std::strcmp(webkit_feature_get_identifier(f), name) == 0)
        webkit_settings_set_feature_enabled(settings, f, FALSE);
    }
  }
  webkit_feature_list_unref(features);
}

namespace {

struct Reloader {
  std::string start_uri;
  std::deque<std::chrono::steady_clock::time_point> recent;
};

void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* self = static_cast<Reloader*>(data);
  const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "crashed"
                    : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory"
                                                                         : "was ended";
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    std::fprintf(stderr, "[shell] the page's process %s\n", why);
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  while (!self->recent.empty() && now - self->recent.front() > std::chrono::minutes(1)) self->recent.pop_front();
  if (self->recent.size() >= 5) {
    std::fprintf(stderr, "[shell] the page's process %s again (five times within a minute); not reloading\n", why);
    return;
  }
  self->recent.push_back(now);
  std::fprintf(stderr, "[shell] the page's process %s; reloading the app page\n", why);
  webkit_web_view_load_uri(view, self->start_uri.c_str());
}

}  // namespace

namespace {

struct MainFrameGuard {
  std::string origin;
  std::string start_uri;
  bool returning = false;
};

void on_main_frame_load(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<MainFrameGuard*>(data);
  const char* uri = webkit_web_view_get_uri(view);
  if (!uri || on_origin(uri, self->origin)) {
    if (event == WEBKIT_LOAD_COMMITTED) self->returning = false;
    return;
  }
  // Started and redirected loads may still name the old address, and a
  // load stopped there leaves the view naming the refused one; a commit (or
  // the end of a failed load, whose error page names the refused address) is
  // where the main frame is known to have left.
  // Once per departure: the same load's commit and end would otherwise go
  // back twice, through the app's own history entries.
  if ((event == WEBKIT_LOAD_COMMITTED || event == WEBKIT_LOAD_FINISHED) && !self->returning) {
    self->returning = true;
    // Back to the app: from the page cache, memory and all, where the engine
    // kept it; else the app page anew, which reads everything it had written.
    std::fprintf(stderr, "[shell] the window left the app for %s; going back to the app\n", uri);
    WebKitBackForwardListItem* back =
        webkit_back_forward_list_get_back_item(webkit_web_view_get_back_forward_list(view));
    const char* back_uri = back ? webkit_back_forward_list_item_get_uri(back) : nullptr;
    if (back_uri && on_origin(back_uri, self->origin)) {
      webkit_web_view_go_back(view);
    } else {
      webkit_web_view_load_uri(view, self->start_uri.c_str());
    }
  }
}

}  // namespace

void keep_main_frame_on_origin(WebKitWebView* view, std::string origin, std::string start_uri) {
  auto* guard = new MainFrameGuard{std::move(origin), std::move(start_uri), false};
  g_signal_connect_data(
      view, "load-changed", G_CALLBACK(on_main_frame_load), guard,
      [](gpointer data, GClosure*) { delete static_cast<MainFrameGuard*>(data); }, static_cast<GConnectFlags>(0));
}

void reload_when_web_process_ends(WebKitWebView* view, std::string start_uri) {
  auto* reloader = new Reloader{std::move(start_uri), {}};
  g_signal_connect_data(
      view, "web-process-terminated", G_CALLBACK(on_terminated), reloader,
      [](gpointer data, GClosure*) { delete static_cast<Reloader*>(data); }, static_cast<GConnectFlags>(0));
}

}  // namespace morvanith::shell::quirks
