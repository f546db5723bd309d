#include "shell/application.h"

#include "common/lease.h"
#include "shell/asset_protocol.h"
#include "shell/bridge.h"
#include "shell/close_flush.h"
#include "shell/reply.h"
#include "shell/desktop_identity.h"
#include "shell/file_grants.h"
#include "shell/render_mode.h"
#include "shell/webkit_quirks.h"

#include <gio/gunixinputstream.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace morvanith::shell {
namespace {

void run_queued(gpointer data) {
  auto* work = static_cast<std::function<void()>*>(data);
  (*work)();
}

// Runs `work` on the main context: at once when already there, else queued.
void on_main(std::function<void()> work) {
  auto* boxed = new std::function<void()>(std::move(work));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        run_queued(data);
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace

std::filesystem::path app_data_dir_for(const std::string& identifier) {
  return std::filesystem::path(g_get_user_data_dir()) / identifier;
}

struct Application::Impl : PluginContext {
  // First member, so it is destroyed last: work queued from other threads
  // holds a lease on it and does nothing once the shell is torn down.
  common::Lifetime lifetime;
  ShellConfig config;
  CommandRouter router;
  std::string invoke_key;
  std::filesystem::path data_dir;
  AppInfo info;

  std::vector<std::function<void()>> page_replaced;

  WebKitWebContext* web_context = nullptr;
  WebKitUserContentManager* content = nullptr;
  GtkWidget* gtk_window = nullptr;
  WebKitWebView* view = nullptr;

  Impl(ShellConfig c, CommandRouter r) : config(std::move(c)), router(std::move(r)) {
    info = {config.product_name, config.version, config.identifier};
  }
  ~Impl() { lifetime.end(); }

  // Queues `work` on the main loop under a lease: it runs only while the
  // shell still lives.
  void on_main_leased(std::function<void()> work) {
    on_main([lease = lifetime.lease(), work = std::move(work)] { lease.run(work); });
  }

  std::string origin() const { return config.scheme + "://localhost"; }

  // ---- PluginContext ----
  GtkWindow* window() const override { return GTK_WINDOW(gtk_window); }
  WebKitWebView* web_view() const override { return view; }
  const std::string& window_label() const override { return config.window.label; }
  const std::filesystem::path& app_data_dir() const override { return data_dir; }
  void run_on_window_thread(std::function<void()> work) override { on_main_leased(std::move(work)); }
  const AppInfo& app_info() const override { return info; }
  const nlohmann::json& plugin_config(const std::string& plugin) const override {
    static const nlohmann::json none;
    auto it = config.plugin_config.find(plugin);
    return it == config.plugin_config.end() ? none : *it;
  }
  void emit(const std::string& event, const nlohmann::json& payload) override {
    std::string text = payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    on_main_leased([this, event, text] {
      if (!view) return;
      // Events can carry secrets (the OAuth redirect holds its code): they
      // go to the app's own page only, never to whatever else the main
      // frame shows, even a page that defines an internals object.
      const char* page_uri = webkit_web_view_get_uri(view);
      if (!page_uri || !on_origin(page_uri, origin())) {
        std::fprintf(stderr, "[shell] event %s not delivered: the window does not show the app\n", event.c_str());
        return;
      }
      GVariantDict dict;
      g_variant_dict_init(&dict, nullptr);
      g_variant_dict_insert(&dict, "event", "s", event.c_str());
      g_variant_dict_insert(&dict, "payload", "s", text.c_str());
      std::string_view body = event_delivery_body();
      webkit_web_view_call_async_javascript_function(view, body.data(), static_cast<gssize>(body.size()),
                                                     g_variant_dict_end(&dict), nullptr, nullptr, nullptr, nullptr,
                                                     nullptr);
    });
  }

  // ---- long texts from the page (invokeWithText) ----
  static void finish_text(WebKitURISchemeRequest* request, const std::string& envelope) {
    GBytes* bytes = g_bytes_new(envelope.data(), envelope.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(envelope.size()));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, "application/json");
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  void on_text_invoke(WebKitURISchemeRequest* request) {
    g_object_ref(request);
    auto deliver = [request, lease = lifetime.lease()](Outcome outcome) {
      auto envelope = std::make_shared<std::string>(reply_envelope(std::move(outcome)));
      on_main([request, envelope, lease] {
        lease.run([&] { finish_text(request, *envelope); });
        g_object_unref(request);
      });
    };
    // As for messages: only the app's own top-level page, which alone knows the key.
    const char* page_uri = webkit_web_view_get_uri(view);
    std::variant<InvokeRequest, std::string> read = std::string(kRefusedSender);
    if (page_uri && on_origin(page_uri, origin())) {
      std::string body;
      if (GInputStream* in = webkit_uri_scheme_request_get_http_body(request)) {
        // Read straight into the string's own storage, growing it as needed.
        constexpr size_t kStep = size_t{4} << 20;
        size_t used = 0;
        for (;;) {
          if (body.size() - used < kStep) body.resize(used + kStep);
          gssize n = g_input_stream_read(in, body.data() + used, body.size() - used, nullptr, nullptr);
          if (n <= 0) break;
          used += static_cast<size_t>(n);
        }
        body.resize(used);
        g_object_unref(in);
      }
      read = read_text_invoke(std::move(body), invoke_key);
    }
    if (auto* refusal = std::get_if<std::string>(&read)) {
      make_reply("", deliver).error(*refusal);
      return;
    }
    auto& call = std::get<InvokeRequest>(read);
    router.route(call.command, call.args, *this, make_reply(call.command, deliver));
  }

  // ---- a granted file, as a stream of its bytes (file_grants.h) ----
  static void on_file_grant(WebKitURISchemeRequest* request, std::string_view name) {
    std::optional<FileGrant> grant = FileGrants::get().take(name);
    if (!grant) {
      GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such file grant");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    GInputStream* stream = g_unix_input_stream_new(grant->fd, TRUE);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(grant->size));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, "application/octet-stream");
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", "application/octet-stream");
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
  }

  // ---- asset origin ----
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self_ptr) {
    auto* self = static_cast<Impl*>(self_ptr);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const char* raw_path = webkit_uri_scheme_request_get_path(request);
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    if (uri && on_origin(uri, self->origin()) && raw_path && std::string_view(raw_path).starts_with(kFileGrantPath) &&
        method && std::string_view(method) == "GET") {
      on_file_grant(request, std::string_view(raw_path).substr(kFileGrantPath.size()));
      return;
    }
    if (uri && on_origin(uri, self->origin()) && raw_path && raw_path == kTextInvokePath && method &&
        std::string_view(method) == "POST") {
      self->on_text_invoke(request);
      return;
    }
    std::optional<AssetAnswer> answer;
    std::string failure = "not found";
    if (uri && on_origin(uri, self->origin()) && raw_path) {
      char* decoded = g_uri_unescape_string(raw_path, nullptr);
      try {
        answer = answer_asset(*self->config.assets, decoded ? decoded : raw_path, self->config.policy);
      } catch (const std::exception& e) {
        failure = e.what();
      }
      g_free(decoded);
    }
    if (!answer) {
      GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s: %s", failure.c_str(), uri ? uri : "");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    const gsize size = answer->body.size();
    GBytes* bytes = g_bytes_new(answer->body.data(), size);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, answer->content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", answer->content_type.c_str());
    if (answer->content_security_policy)
      soup_message_headers_append(headers, "Content-Security-Policy", answer->content_security_policy->c_str());
    // Ownership of the headers passes to the response; unref-ing them here
    // would drop the security header.
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  // ---- page messages ----
  static gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                    gpointer self_ptr) {
    auto* self = static_cast<Impl*>(self_ptr);
    JSCContext* js = jsc_value_get_context(value);
    webkit_script_message_reply_ref(reply);
    g_object_ref(js);
    auto deliver = [reply, js, lease = self->lifetime.lease()](Outcome outcome) {
      // Replies can be many megabytes (a table's rows): WebKit gets the text
      // without another copy, with its length rather than scanning for its
      // end.
      auto* envelope = new std::string(reply_envelope(std::move(outcome)));
      std::shared_ptr<GBytes> bytes(
          g_bytes_new_with_free_func(
              envelope->data(), envelope->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, envelope),
          g_bytes_unref);
      on_main([reply, js, bytes, lease] {
        // After teardown the reply and its context are only let go.
        lease.run([&] {
          JSCValue* answer = jsc_value_new_string_from_bytes(js, bytes.get());
          webkit_script_message_reply_return_value(reply, answer);
          g_object_unref(answer);
        });
        webkit_script_message_reply_unref(reply);
        g_object_unref(js);
      });
    };

    // Messages count only from the app's own top-level page: it alone knows
    // the key, and only while the main frame shows the app origin.
    const char* page_uri = webkit_web_view_get_uri(self->view);
    std::variant<InvokeRequest, std::string> read = std::string(kRefusedSender);
    if (jsc_value_is_string(value) && page_uri && on_origin(page_uri, self->origin())) {
      char* text = jsc_value_to_string(value);
      read = read_invoke_message(text ? text : "", self->invoke_key);
      g_free(text);
    }
    if (auto* refusal = std::get_if<std::string>(&read)) {
      make_reply("", deliver).error(*refusal);
      return TRUE;
    }
    auto& request = std::get<InvokeRequest>(read);
    self->router.route(request.command, request.args, *self, make_reply(request.command, deliver));
    return TRUE;
  }

  // ---- navigation ----
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self_ptr) {
    auto* self = static_cast<Impl*>(self_ptr);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (!self->navigation_allowed(uri ? uri : "")) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
    }
    return FALSE;
  }

  // The main frame stays on the app origin (a dropped file would otherwise
  // replace the app). What frames may show is let through too (quirk 3 of
  // webkit_quirks.h); a page on any of those gets no internals, and
  // messages and events are refused while the main frame is off the app
  // origin.
  bool navigation_allowed(std::string_view uri) const {
    if (on_origin(uri, origin())) return true;
    std::vector<std::string> frame_origins;
    for (const auto& d : config.policy.directives) {
      if (d.name != "frame-src") continue;
      for (const auto& src : d.sources) {
        if (src.find("://") != std::string::npos) frame_origins.push_back(src);
      }
    }
    return quirks::frame_navigation_allowed(uri, frame_origins);
  }

  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

  // ---- the page going away ----
  // Both the start and the commit of a load: until the commit the old page
  // still runs and may still send commands; after it, only the new one does.
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self_ptr) {
    if (event == WEBKIT_LOAD_STARTED || event == WEBKIT_LOAD_COMMITTED) static_cast<Impl*>(self_ptr)->page_went();
  }
  static void on_process_ended(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self_ptr) {
    static_cast<Impl*>(self_ptr)->page_went();
  }
  void page_went() {
    for (const auto& handler : page_replaced) handler();
  }

  // ---- automation (WebKitWebDriver) ----
  static WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer self_ptr) {
    return static_cast<Impl*>(self_ptr)->view;
  }

  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self_ptr) {
    auto* self = static_cast<Impl*>(self_ptr);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, self->config.product_name.c_str());
    unsigned major = 0, minor = 0, micro = 0;
    std::sscanf(self->config.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), self);
  }

  void build() {
    if (!config.assets) throw std::runtime_error("no asset table");
    set_desktop_identity(config.identifier);
    if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("cannot open a display");
    invoke_key = make_invoke_key();
    data_dir = app_data_dir_for(config.identifier);

    // Local storage and the rest of the page's website data persist under
    // the application-data folder, so they survive restarts.
    const std::string site_data = (data_dir / "webview").string();
    const std::string site_cache = (data_dir / "webview-cache").string();
    // WebKit would create these with the umask's open modes; the folder also
    // holds the database key, so it and the page's storage stay private.
    for (const std::string& dir : {data_dir.string(), site_data, site_cache}) {
      if (g_mkdir_with_parents(dir.c_str(), 0700) != 0)
        throw std::runtime_error("cannot create " + dir + ": " + std::strerror(errno));
      ::chmod(dir.c_str(), 0700);
    }
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", site_data.c_str(), "base-cache-directory", site_cache.c_str(), nullptr);
    web_context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);

    webkit_web_context_register_uri_scheme(web_context, config.scheme.c_str(), on_scheme_request, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, config.scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, config.scheme.c_str());

    if (config.automation) {
      webkit_web_context_set_automation_allowed(web_context, TRUE);
      g_signal_connect(web_context, "automation-started", G_CALLBACK(on_automation_started), this);
    }

    content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply(
        content, std::string(kMessageHandlerName).c_str(), nullptr);
    const std::string signal = "script-message-with-reply-received::" + std::string(kMessageHandlerName);
    g_signal_connect(content, signal.c_str(), G_CALLBACK(on_script_message), this);

    const std::string allow = origin() + "/*";
    const gchar* allow_list[] = {allow.c_str(), nullptr};
    auto add_script = [&](const std::string& source) {
      WebKitUserScript* script =
          webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
      webkit_user_content_manager_add_script(content, script);
      webkit_user_script_unref(script);
    };
    add_script(internals_script(invoke_key));
    for (const auto& plugin : router.plugins()) {
      std::string s = plugin->init_script();
      if (!s.empty()) add_script(s);
    }

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    // Compositing on a software rasteriser costs the page process more memory
    // than the rest of the page together (render_mode.h).
    if (!gpu_render_node_present("/dev/dri"))
      webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    if (!config.window.background_throttling) quirks::switch_off_background_throttling(settings);

    view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
                                        content, "settings", settings, "is-controlled-by-automation",
                                        config.automation ? TRUE : FALSE, nullptr));
    g_object_unref(settings);
    const auto& bg = config.window.background;
    GdkRGBA rgba{bg.r / 255.0, bg.g / 255.0, bg.b / 255.0, bg.a / 255.0};
    webkit_web_view_set_background_color(view, &rgba);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(view, "create", G_CALLBACK(on_create), this);
    // Before the quirk's own handler, which starts the reload.
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_process_ended), this);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
    quirks::reload_when_web_process_ends(view, origin() + config.window.start_path);
    quirks::keep_main_frame_on_origin(view, origin(), origin() + config.window.start_path);

    gtk_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(gtk_window), config.window.title.c_str());
    set_window_icon(GTK_WINDOW(gtk_window), config.identifier, *config.assets);
    gtk_window_set_default_size(GTK_WINDOW(gtk_window), config.window.width, config.window.height);
    // The view's size request is the window's floor: GTK never sizes a
    // window below what its child asks for, with or without a window manager.
    gtk_widget_set_size_request(GTK_WIDGET(view), config.window.min_width, config.window.min_height);
    GdkGeometry geometry{};
    geometry.min_width = config.window.min_width;
    geometry.min_height = config.window.min_height;
    gtk_window_set_geometry_hints(GTK_WINDOW(gtk_window), nullptr, &geometry, GDK_HINT_MIN_SIZE);
    gtk_container_add(GTK_CONTAINER(gtk_window), GTK_WIDGET(view));
    g_signal_connect(gtk_window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self_ptr) {
                       static_cast<Impl*>(self_ptr)->view = nullptr;
                       gtk_main_quit();
                     }),
                     this);
    wait_for_page_before_close(gtk_window, view);

    for (const auto& plugin : router.plugins()) plugin->setup(*this);

    gtk_widget_show_all(gtk_window);
    gtk_window_present(GTK_WINDOW(gtk_window));
    webkit_web_view_load_uri(view, (origin() + config.window.start_path).c_str());
  }
};

Application::Application(ShellConfig config, CommandRouter router)
    : impl_(std::make_unique<Impl>(std::move(config), std::move(router))) {}

Application::~Application() = default;

void Application::build() {
  impl_->build();
}

int Application::run() {
  gtk_main();
  return 0;
}

void Application::on_page_replaced(std::function<void()> handler) {
  impl_->page_replaced.push_back(std::move(handler));
}

PluginContext& Application::context() {
  return *impl_;
}

std::string Application::app_origin() const {
  return impl_->origin();
}

}  // namespace morvanith::shell
