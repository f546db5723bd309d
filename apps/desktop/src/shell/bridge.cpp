/*
 * Carries calls and events between the page's script and the program as JSON text. The injected
 * script puts the invoke key into each request; read_invoke_message checks it before it looks at
 * the command, and read_text_invoke reuses that check for the first line of a request body.
 * Answers go back through reply_envelope, whose ok, value and error members the script turns into
 * a resolved or rejected promise. Events enter through the body from event_delivery_body, which
 * calls the script's deliver. The functions keep no state, so the script and both readers must be
 * given the same key.
 */
#include "shell/bridge.h"

#include <stdexcept>
#include <utility>

#include "common/random_hex.h"
#include "common/utf8.h"

namespace morvanith::shell {

// A failed random source is rethrown under a message that names the key; no fallback key is ever
// returned.
std::string make_invoke_key() {
  try {
    return random_hex(32);
  } catch (const std::runtime_error&) {
    throw std::runtime_error("no random source for the invoke key");
  }
}

// The script takes hold of postMessage and fetch as it runs, so the message handler must already
// be registered; a missing one throws before the internals object is defined. deliver walks a copy
// of the listener list, so a callback may unlisten during delivery, and it rethrows a callback's
// error from a timer so that the remaining callbacks still run.
std::string internals_script(std::string_view invoke_key) {
  // The key is 64 hex digits made by make_invoke_key, so it is safe inside a
  // string literal.
  std::string s = R"JS((() => {
  "use strict";
  const key = "@KEY@";
  const handler = window.webkit.messageHandlers.@HANDLER@;
  const post = handler.postMessage.bind(handler);
  const listeners = new Map();
  let nextListener = 1;
  const text = (e) => (e && typeof e.message === "string" ? e.message : String(e));
  function invoke(cmd, args) {
    let message;
    try {
      message = JSON.stringify({ key, cmd: String(cmd), args: args === undefined || args === null ? {} : args });
    } catch (e) {
      return Promise.reject(text(e));
    }
    return post(message).then(
      (reply) => {
        const r = JSON.parse(reply);
        if (r.ok) return r.value;
        throw r.error;
      },
      (e) => {
        throw text(e);
      },
    );
  }
  // A long text (an export of many megabytes) goes as the body of a request
  // to the app origin instead: escaping it into a message and parsing it back
  // costs seconds, a body is bytes as they are. It becomes `args.text`.
  const fetchText = window.fetch.bind(window);
  const textInvokeUrl = location.origin + "@TEXT_PATH@";
  function invokeWithText(cmd, args, body) {
    let head;
    try {
      head = JSON.stringify({ key, cmd: String(cmd), args: args === undefined || args === null ? {} : args });
    } catch (e) {
      return Promise.reject(text(e));
    }
    return fetchText(textInvokeUrl, { method: "POST", body: head + "\n" + String(body) }).then(
      (response) =>
        response.text().then((reply) => {
          const r = JSON.parse(reply);
          if (r.ok) return r.value;
          throw r.error;
        }),
      (e) => {
        throw text(e);
      },
    );
  }
  function listen(event, callback) {
    if (typeof callback !== "function") return Promise.reject("listen needs a handler function");
    const id = nextListener++;
    let set = listeners.get(event);
    if (!set) listeners.set(event, (set = new Map()));
    set.set(id, callback);
    return Promise.resolve(() => {
      const s = listeners.get(event);
      if (s) s.delete(id);
    });
  }
  function deliver(event, payloadJson) {
    const set = listeners.get(event);
    if (!set) return;
    const payload = JSON.parse(payloadJson);
    for (const callback of [...set.values()]) {
      try {
        callback({ event, payload });
      } catch (e) {
        setTimeout(() => {
          throw e;
        });
      }
    }
  }
  Object.defineProperty(window, "@NAME@", {
    value: Object.freeze({ invoke, invokeWithText, listen, __deliver: deliver }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
)JS";
  // Replaces the first occurrence only, so each marker may stand just once in the script. An
  // absent marker makes find return npos and replace throw std::out_of_range.
  auto replace = [&s](std::string_view what, std::string_view with) {
    size_t at = s.find(what);
    s.replace(at, what.size(), with);
  };
  replace("@KEY@", invoke_key);
  replace("@HANDLER@", kMessageHandlerName);
  replace("@NAME@", kInternalsName);
  replace("@TEXT_PATH@", kTextInvokePath);
  return s;
}

std::string_view event_delivery_body() {
  // The name is written out here and must equal kInternalsName. In a page without the internals
  // object the event is dropped silently.
  return "const internals = window.__MORVANITH_INTERNALS__;\n"
         "if (internals) internals.__deliver(event, payload);\n"
         "return null;";
}

namespace {

// "…: syntax error while parsing value - invalid string: ill-formed UTF-8
// byte; last read: '…'" → the reason between " - " and "; last read", with
// the byte where it was found. The message's own text (a user's title) is
// not echoed back.
std::string not_json_refusal(const nlohmann::json::parse_error& e) {
  std::string what = e.what();
  // For the message quoted above, the reason starts 3 characters after the start of " - " and
  // reads "invalid string: ill-formed UTF-8 byte". Without that separator it is just "syntax
  // error"; without "; last read" it runs to the end of the message.
  size_t from = what.find(" - ");
  size_t to = what.find("; last read");
  std::string reason = from == std::string::npos
                           ? "syntax error"
                           : what.substr(from + 3, to == std::string::npos ? std::string::npos : to - from - 3);
  return std::string(kRefusedNotJson) + " (at byte " + std::to_string(e.byte) + ": " + reason + ")";
}

}  // namespace

std::variant<InvokeRequest, std::string> read_invoke_message(std::string_view text, std::string_view invoke_key) {
  nlohmann::json msg;
  try {
    msg = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    return not_json_refusal(e);
  }
  if (!msg.is_object()) return std::string(kRefusedSender);
  auto key = msg.find("key");
  // A missing key, a key of another type and a wrong key all get the same answer. The type test
  // must come before get_ref, which throws on a value that is not a string.
  if (key == msg.end() || !key->is_string() || key->get_ref<const std::string&>() != invoke_key)
    return std::string(kRefusedSender);
  auto cmd = msg.find("cmd");
  if (cmd == msg.end() || !cmd->is_string()) return std::string("invalid invoke message: no command name");
  InvokeRequest req{cmd->get<std::string>(), nlohmann::json::object()};
  // Absent or null args keep the empty object set above, so a message of key and cmd alone is
  // complete.
  if (auto args = msg.find("args"); args != msg.end() && !args->is_null()) req.args = *args;
  return req;
}

namespace {

bool is_utf8(std::string_view s) {
  return !find_utf8_fault(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

}  // namespace

std::variant<InvokeRequest, std::string> read_text_invoke(std::string body, std::string_view invoke_key) {
  // JSON.stringify escapes line breaks inside strings, so the first raw one ends the message and
  // later ones belong to the text: a body of the lines M, a, b gives the message M and the
  // two-line text a, b.
  size_t end = body.find('\n');
  if (end == std::string::npos) return std::string(kRefusedSender);
  auto read = read_invoke_message(std::string_view(body).substr(0, end), invoke_key);
  auto* request = std::get_if<InvokeRequest>(&read);
  if (!request) return read;
  // Needed before args["text"] is set below: on an array or a number that access would throw
  // instead of giving a refusal.
  if (!request->args.is_object()) return std::string("invalid invoke message: the arguments are not an object");
  if (!is_utf8(std::string_view(body).substr(end + 1)))
    return std::string("invalid invoke message: the text is not UTF-8");
  // No view into body is used from here on. Erasing the head and moving the rest spares a long
  // text a second buffer. request points into read, so setting args.text changes the result
  // returned; a text member the page already sent is overwritten.
  body.erase(0, end + 1);
  request->args["text"] = std::move(body);
  return read;
}

namespace {
// Members in the order dump() writes them, so both forms read alike.
constexpr std::string_view kJsonReplyHead = R"({"ok":true,"value":)";
}  // namespace

std::string reply_envelope(Outcome&& outcome) {
  // Rows text is grown by appending, so there is nearly always room left for
  // the head and the closing brace: the text moves up in place. Without that
  // room, growing the buffer could double it; one exact copy costs less.
  const size_t needed = outcome.value_json.size() + kJsonReplyHead.size() + 1;
  // Failures and outcomes without ready-made text also take the copying overload, which builds
  // their envelope through a JSON object.
  if (!outcome.ok || outcome.value_json.empty() || outcome.value_json.capacity() < needed)
    return reply_envelope(std::as_const(outcome));
  std::string env = std::move(outcome.value_json);
  env.insert(0, kJsonReplyHead);
  env.push_back('}');
  return env;
}

std::string reply_envelope(const Outcome& outcome) {
  // Ready-made text wins over value and is inserted unparsed, so it must be one valid JSON value
  // or the page's JSON.parse fails.
  if (outcome.ok && !outcome.value_json.empty()) {
    static constexpr std::string_view head = kJsonReplyHead;
    std::string env;
    env.reserve(head.size() + outcome.value_json.size() + 1);
    env.append(head).append(outcome.value_json).push_back('}');
    return env;
  }
  nlohmann::json env = outcome.ok ? nlohmann::json{{"ok", true}, {"value", outcome.value}}
                                  : nlohmann::json{{"ok", false}, {"error", outcome.error}};
  // Text that is not valid UTF-8 (a blob read as text) must not make the
  // reply itself fail.
  return env.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool on_origin(std::string_view uri, std::string_view origin) {
  if (uri.size() < origin.size() || uri.substr(0, origin.size()) != origin) return false;
  if (uri.size() == origin.size()) return true;
  char next = uri[origin.size()];
  return next == '/' || next == '?' || next == '#';
}

}  // namespace morvanith::shell
