// The page bridge: the internals object injected into the app's top frame,
// the per-run invoke key that every page message must carry, and the reply
// envelope.
//
// Why a key: WebKit delivers script messages from every frame, cross-origin
// iframes included, and does not say which frame sent one. The key lives only
// in the script injected into the app's top frame, so a message without it
// did not come from the app.
#pragma once

#include "shell/plugin.h"

#include <string>
#include <string_view>
#include <variant>

namespace morvanith::shell {

inline constexpr std::string_view kInternalsName = "__MORVANITH_INTERNALS__";
inline constexpr std::string_view kMessageHandlerName = "morvanith";

// 32 random bytes as 64 hex digits, from the system's random source.
std::string make_invoke_key();

// Defines window.__MORVANITH_INTERNALS__ = {invoke, invokeWithText, listen}
// (frozen, not replaceable). invoke(cmd, args) resolves with the reply value
// or rejects with the plain error string; invokeWithText(cmd, args, text) is
// invoke with args.text = text, the text sent as a request body to
// kTextInvokePath; listen(event, handler) resolves with an unlisten function
// and calls handler({event, payload}).
std::string internals_script(std::string_view invoke_key);

// Script body for webkit_web_view_call_async_javascript_function: hands the
// arguments `event` (string) and `payload` (JSON text) to the listeners.
std::string_view event_delivery_body();

struct InvokeRequest {
  std::string command;
  nlohmann::json args;  // an object; {} when the page sent none
};

// Reads one page message {key, cmd, args} (JSON text). A message that lacks
// the key or carries another one gives the sender refusal; one that does not
// parse as JSON gives kRefusedNotJson with the reason.
std::variant<InvokeRequest, std::string> read_invoke_message(std::string_view text, std::string_view invoke_key);

// The app-origin path that takes invokeWithText's requests (POST only).
inline constexpr std::string_view kTextInvokePath = "/__invoke_with_text";

// Reads the body of such a request: the message {key, cmd, args} as for
// read_invoke_message, a line break, then the text (UTF-8), which becomes
// args.text. Refused like a message without the key, or when the text is not
// UTF-8 or the arguments are not an object.
std::variant<InvokeRequest, std::string> read_text_invoke(std::string body, std::string_view invoke_key);

// What the page's invoke() receives: {"ok":true,"value":…} or
// {"ok":false,"error":"…"}.
std::string reply_envelope(const Outcome& outcome);
// The same, for an outcome that is no longer needed: rows already written as
// text become the envelope in their own buffer instead of being copied into a
// second one (a table's rows can be a hundred megabytes).
std::string reply_envelope(Outcome&& outcome);

// True when `uri` lies on `origin` (e.g. "morvanith://localhost").
bool on_origin(std::string_view uri, std::string_view origin);

inline constexpr std::string_view kRefusedSender = "Command refused: the message did not come from the app";
// A message text that does not parse (a lone surrogate the page's
// JSON.stringify wrote as \ud800, say) says so, with the parser's reason,
// instead of blaming the sender.
inline constexpr std::string_view kRefusedNotJson = "Command refused: the message is not valid JSON";

}  // namespace morvanith::shell
