/*
 * Downloads one body with blocking libsoup calls in three stages: follow redirects to a final
 * answer, judge its status and announced length, then read the body piece by piece. A stage that
 * fails sets the error and returns. The stages run inside a lambda called on the spot, so each
 * early return still reaches the lines that pop and release the main context. The body is handed
 * over, and ok set, only after the last check has passed.
 */
#include "update_fetch.h"

#include <libsoup/soup.h>

#include <memory>

namespace morvanith::shell::plugins::updates {
namespace {

constexpr guint kTimeoutSeconds = 60;
constexpr gsize kChunk = 64 * 1024;
constexpr int kMaxRedirects = 5;

template <typename T>
struct GObjectDeleter {
  void operator()(T* p) const {
    if (p) g_object_unref(p);
  }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectDeleter<T>>;

// Takes ownership of `err`: its message is copied into the text before g_clear_error frees it. A
// null `err` leaves `what` on its own.
std::string take_error(GError* err, const std::string& what) {
  std::string text = what + (err ? std::string(": ") + err->message : std::string{});
  g_clear_error(&err);
  return text;
}

}  // namespace

FetchResult fetch(const std::string& url, std::size_t max_bytes, const std::function<bool(const std::string&)>& allowed,
                  const FetchHooks& hooks) {
  FetchResult result;
  GMainContext* context = g_main_context_new();
  // Pushed before the session is created, so that the session works on this context and not on the
  // default one.
  g_main_context_push_thread_default(context);
  [&] {
    GPtr<SoupSession> session(
        soup_session_new_with_options("timeout", kTimeoutSeconds, "user-agent", "morvanith-updater", nullptr));
    // Redirects are followed here, one hop at a time, and every address is
    // checked before anything is sent to it: libsoup's own following would
    // send the request first and let us look only at where it ended.
    GPtr<SoupMessage> message;
    // Declared last so that it is released first: stream, then message, then session, all before
    // the context is popped.
    GPtr<GInputStream> stream;
    std::string current = url;
    if (!allowed(current)) {
      result.error = "refused to fetch from " + current;
      return;
    }
    for (int hop = 0;; ++hop) {
      stream.reset();
      message.reset(soup_message_new("GET", current.c_str()));
      if (!message) {
        result.error = "not a valid address: " + current;
        return;
      }
      soup_message_add_flags(message.get(), SOUP_MESSAGE_NO_REDIRECT);
      GError* err = nullptr;
      stream.reset(soup_session_send(session.get(), message.get(), nullptr, &err));
      if (!stream) {
        result.error = take_error(err, "could not reach " + current);
        return;
      }
      const guint status = soup_message_get_status(message.get());
      if (!SOUP_STATUS_IS_REDIRECTION(status)) break;
      const char* location = soup_message_headers_get_one(soup_message_get_response_headers(message.get()), "Location");
      if (!location) break;  // a 3xx without a target is answered as it is
      // `hop` counts the redirects already followed. Hops 0 to 4 may go on and a redirect at hop 5
      // fails, so at most six requests are sent.
      if (hop >= kMaxRedirects) {
        result.error = "too many redirects from " + url;
        return;
      }
      // A Location may be relative, so it is resolved against the address just requested: "/b"
      // answered for "/a" stays on the same host.
      GUri* next = g_uri_parse_relative(soup_message_get_uri(message.get()), location,
                                        static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
      if (!next) {
        result.error = "refused to fetch from " + std::string(location);
        return;
      }
      gchar* next_text = g_uri_to_string(next);
      g_uri_unref(next);
      current = next_text ? next_text : "";
      g_free(next_text);
      g_input_stream_close(stream.get(), nullptr, nullptr);
      if (!allowed(current)) {
        result.error = "refused to fetch from " + current;
        return;
      }
    }
    GError* err = nullptr;
    guint status = soup_message_get_status(message.get());
    if (status != SOUP_STATUS_OK) {
      result.error = url + " answered " + std::to_string(status);
      return;
    }
    goffset length = soup_message_headers_get_content_length(soup_message_get_response_headers(message.get()));
    if (length > 0 && static_cast<std::uint64_t>(length) > max_bytes) {
      result.error = url + " is larger than " + std::to_string(max_bytes) + " bytes";
      return;
    }
    // A length of 0 is passed on as unknown, since libsoup also returns 0 when the header is
    // absent.
    if (hooks.started) hooks.started(length > 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
    std::string body;
    std::string buffer(kChunk, '\0');
    for (;;) {
      gssize n = g_input_stream_read(stream.get(), buffer.data(), buffer.size(), nullptr, &err);
      if (n < 0) {
        result.error = take_error(err, "the download from " + url + " broke off");
        return;
      }
      if (n == 0) break;
      // Tested before appending, so the body never exceeds the limit even when no length was
      // announced. With a limit of 100000, a chunk of 65536 fits and a further 40000 fails.
      if (body.size() + static_cast<std::size_t>(n) > max_bytes) {
        result.error = url + " is larger than " + std::to_string(max_bytes) + " bytes";
        return;
      }
      body.append(buffer.data(), static_cast<std::size_t>(n));
      if (hooks.chunk) hooks.chunk(static_cast<std::size_t>(n));
    }
    if (length > 0 && body.size() != static_cast<std::size_t>(length)) {
      result.error = "the download from " + url + " ended early";
      return;
    }
    g_input_stream_close(stream.get(), nullptr, nullptr);
    result.ok = true;
    result.body = std::move(body);
  }();
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return result;
}

}  // namespace morvanith::shell::plugins::updates
