// The page bridge without a web view: what a message must carry, the reply
// envelope, and where invocations are routed.
#include "shell/bridge.h"
#include "shell/reply.h"
#include "shell/router.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace morvanith::shell;
using nlohmann::json;

// The key is compared before the command is looked at, as the refusal table shows: a missing,
// empty, foreign, shortened or non-string key and a message that is not an object at all get the
// same kRefusedSender text. The reply therefore does not tell which part was wrong.
TEST(InvokeMessage, OnlyMessagesWithTheKeyAreRead) {
  const std::string key(64, 'a');
  auto ok = read_invoke_message(R"({"key":")" + key + R"(","cmd":"db_query","args":{"sql":"SELECT 1"}})", key);
  ASSERT_TRUE(std::holds_alternative<InvokeRequest>(ok));
  EXPECT_EQ(std::get<InvokeRequest>(ok).command, "db_query");
  EXPECT_EQ(std::get<InvokeRequest>(ok).args, json({{"sql", "SELECT 1"}}));

  // A null in place of the arguments is read as an empty object, so a handler can look up names in
  // args without testing for null first.
  auto no_args = read_invoke_message(R"({"key":")" + key + R"(","cmd":"x","args":null})", key);
  EXPECT_EQ(std::get<InvokeRequest>(no_args).args, json::object());

  const std::string refused[] = {
      R"({"cmd":"db_execute","args":{}})",
      R"({"key":"","cmd":"db_execute"})",
      R"({"key":")" + std::string(64, 'b') + R"(","cmd":"db_execute"})",
      R"({"key":")" + key.substr(1) + R"(","cmd":"db_execute"})",
      R"({"key":123,"cmd":"db_execute"})",
      R"(["a"])",
  };
  for (const auto& m : refused) {
    // The result is a variant: an InvokeRequest when the message is accepted, otherwise the
    // refusal text as a string. The fatal check on the held type has to come before std::get,
    // which throws on the other alternative.
    auto r = read_invoke_message(m, key);
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << m;
    EXPECT_EQ(std::get<std::string>(r), kRefusedSender) << m;
  }
}

TEST(InvokeMessage, TextThatIsNotJsonIsRefusedForWhatItIs) {
  const std::string key(64, 'a');
  // What the page's JSON.stringify writes for a title holding half an emoji.
  const std::string lone_surrogate =
      R"({"key":")" + key + R"(","cmd":"db_execute","args":{"sql":"x","params":["broken \ud83d title"]}})";
  struct Case {
    std::string message;
    std::string refusal;
  };
  const Case cases[] = {
      {lone_surrogate,
       "Command refused: the message is not valid JSON (at byte 136: invalid string: "
       "surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF)"},
      {"not json", "Command refused: the message is not valid JSON (at byte 2: invalid literal)"},
      {"",
       "Command refused: the message is not valid JSON (at byte 1: unexpected end of input; "
       "expected '[', '{', or a literal)"},
  };
  for (const auto& c : cases) {
    auto r = read_invoke_message(c.message, key);
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.message;
    EXPECT_EQ(std::get<std::string>(r), c.refusal);
    // The refusal does not echo the message's own text back.
    EXPECT_EQ(std::get<std::string>(r).find("title"), std::string::npos);
  }
}

TEST(TextInvoke, TheTextAfterTheMessageBecomesArgsTextOnlyWithTheKey) {
  const std::string key(64, 'a');
  // The head holds no raw line break, so the first one in the body ends the JSON, and later ones
  // belong to the text.
  const std::string head = R"({"key":")" + key + R"(","cmd":"plugin:fs|write_file","args":{"path":"/d/e.json"}})";
  // The text is taken as it is: line breaks, quotes and backslashes included.
  const std::string text = "{\n  \"name\": \"Ünï \\ ✓\"\n}\n";
  auto ok = read_text_invoke(head + "\n" + text, key);
  ASSERT_TRUE(std::holds_alternative<InvokeRequest>(ok));
  EXPECT_EQ(std::get<InvokeRequest>(ok).command, "plugin:fs|write_file");
  EXPECT_EQ(std::get<InvokeRequest>(ok).args, json({{"path", "/d/e.json"}, {"text", text}}));
  // A text given in the arguments too is replaced by the body's.
  auto replaced = read_text_invoke(R"({"key":")" + key + R"(","cmd":"x","args":{"text":"old"}})" + "\n", key);
  // Nothing follows the line break here, so the text is empty but still present: args carries
  // "text" with an empty string, not the old value.
  EXPECT_EQ(std::get<InvokeRequest>(replaced).args, json({{"text", ""}}));

  struct Case {
    std::string body;
    std::string refusal;
  };
  // The order of the checks shows in the refusals. A wrong key hides everything after it, while
  // the argument and UTF-8 messages appear only behind a correct key. The three byte sequences are
  // a four-byte character cut after three bytes, an encoded surrogate (U+D800), and a slash
  // written in two bytes instead of one; UTF-8 forbids each of them.
  const Case cases[] = {
      {R"({"key":")" + std::string(64, 'b') + R"(","cmd":"x","args":{}})" + "\nsecret", std::string(kRefusedSender)},
      {head, std::string(kRefusedSender)},  // no line break: no text either
      {"", std::string(kRefusedSender)},
      {R"({"key":")" + key + R"(","cmd":"x","args":[1]})" + "\nt",
       "invalid invoke message: the arguments are not an object"},
      {head + "\nhalf \xF0\x9F\x98", "invalid invoke message: the text is not UTF-8"},
      {head + "\nsurrogate \xED\xA0\x80", "invalid invoke message: the text is not UTF-8"},
      {head + "\noverlong \xC0\xAF", "invalid invoke message: the text is not UTF-8"},
  };
  for (const auto& c : cases) {
    auto r = read_text_invoke(c.body, key);
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.body;
    EXPECT_EQ(std::get<std::string>(r), c.refusal) << c.body;
  }
}

TEST(InvokeMessage, KeysAreFreshAndTheScriptCarriesTheirs) {
  const std::string a = make_invoke_key(), b = make_invoke_key();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_NE(a, b);
  const std::string script = internals_script(a);
  // The key is searched for with its quotes, so it must stand in the script as a complete string
  // literal and not as part of a longer one.
  EXPECT_NE(script.find('"' + a + '"'), std::string::npos);
  EXPECT_NE(script.find("window.webkit.messageHandlers.morvanith"), std::string::npos);
  EXPECT_NE(script.find("\"__MORVANITH_INTERNALS__\""), std::string::npos);
  EXPECT_NE(script.find(std::string(kTextInvokePath)), std::string::npos);
}

TEST(ReplyEnvelope, CarriesValuesAndPlainErrorTextsEvenWithBrokenUtf8) {
  // The envelopes are compared as whole texts, which works because nlohmann's default object
  // writes its keys in sorted order: "ok" before "value", and "error" before "ok".
  EXPECT_EQ(reply_envelope(Outcome::success()), R"({"ok":true,"value":null})");
  EXPECT_EQ(reply_envelope(Outcome::success(json::array({json::array({1, "a"})}))), R"({"ok":true,"value":[[1,"a"]]})");
  // Rows already written as text travel in the same envelope.
  EXPECT_EQ(reply_envelope(Outcome::success_json(R"([[1,"a"]])")), R"({"ok":true,"value":[[1,"a"]]})");
  EXPECT_EQ(reply_envelope(Outcome::failure("no \"such\" table")), R"({"error":"no \"such\" table","ok":false})");
  const std::string broken = reply_envelope(Outcome::success(std::string("a\xff")));
  // The byte 0xFF can never occur in UTF-8. By default dump() throws on such text; the envelope
  // has to replace the byte with U+FFFD, written EF BF BD, so that the page still gets a reply it
  // can parse.
  EXPECT_EQ(json::parse(broken)["value"], "a\xEF\xBF\xBD");
}

TEST(ReplyEnvelope, RowsTextNoLongerNeededBecomesTheEnvelopeInItsOwnBuffer) {
  std::string rows = R"([[1,"a"],[2,"b"]])";
  // The envelope adds 19 bytes in front of the rows and one behind, so these 17 bytes grow to 37.
  // The reserved room lets that happen without a new allocation, and it must be made before the
  // address is noted, since reserve may move the text.
  rows.reserve(4096);
  const char* buffer = rows.data();
  Outcome outcome = Outcome::success_json(std::move(rows));
  const std::string env = reply_envelope(std::move(outcome));
  EXPECT_EQ(env, R"({"ok":true,"value":[[1,"a"],[2,"b"]]})");
  // Equal addresses prove that the rows were moved through Outcome and extended in place; a copy
  // anywhere on the way would have another buffer.
  EXPECT_EQ(env.data(), buffer);
  // Text without room for the head is copied once, exactly.
  const std::string full = reply_envelope(Outcome::success_json(std::string(R"([[1]])")));
  EXPECT_EQ(full, R"({"ok":true,"value":[[1]]})");
  // Failures and tree values read as before.
  EXPECT_EQ(reply_envelope(Outcome::failure("x")), R"({"error":"x","ok":false})");
  Outcome tree = Outcome::success(json::array({1}));
  EXPECT_EQ(reply_envelope(std::move(tree)), R"({"ok":true,"value":[1]})");
}

// A plain prefix test would not do: in the accepted addresses the origin is followed by the end or
// by a slash. The refused ones continue the host name, add a port, or hold the origin only inside
// a path.
TEST(Origin, MatchesOnlyTheExactOrigin) {
  const char* origin = "morvanith://localhost";
  EXPECT_TRUE(on_origin("morvanith://localhost/", origin));
  EXPECT_TRUE(on_origin("morvanith://localhost/tasks/a?b#c", origin));
  EXPECT_TRUE(on_origin("morvanith://localhost", origin));
  EXPECT_FALSE(on_origin("morvanith://localhost.evil.example/", origin));
  EXPECT_FALSE(on_origin("morvanith://localhost:8080/", origin));
  EXPECT_FALSE(on_origin("file:///morvanith://localhost/", origin));
  EXPECT_FALSE(on_origin("about:blank", origin));
}

// ---- routing ----

struct Collect {
  std::vector<Outcome> outcomes;
  // The callback keeps a pointer to this object and appends without a lock, so the Collect must
  // outlive the replies it hands out, and they must be answered on the test's own thread.
  Reply reply(const std::string& cmd) {
    return make_reply(cmd, [this](Outcome o) { outcomes.push_back(std::move(o)); });
  }
};

class FakeContext : public PluginContext {
 public:
  GtkWindow* window() const override { return nullptr; }
  WebKitWebView* web_view() const override { return nullptr; }
  const std::string& window_label() const override { return label_; }
  const std::filesystem::path& app_data_dir() const override { return dir_; }
  void emit(const std::string&, const json&) override {}
  // Work runs at once on the calling thread, so no main loop is needed and its effects are visible
  // when the call returns.
  void run_on_window_thread(std::function<void()> work) override { work(); }

 private:
  std::string label_ = "main";
  std::filesystem::path dir_;
};

class EchoPlugin : public Plugin {
 public:
  std::string name() const override { return "echo"; }
  // The command arrives without its "plugin:echo|" prefix, which is why a ping is answered with
  // "ping". Each branch plays one way a plugin can behave: answer later, not at all, by exception,
  // or twice.
  void handle(const std::string& command, const json& args, PluginContext&, Reply reply) override {
    if (command == "later") {
      // Both values are captured by copy because handle returns, and the caller's args may be
      // gone, before the detached thread runs.
      std::thread([reply, args] { reply.ok(args); }).detach();
    } else if (command == "drop") {
      // never answers
    } else if (command == "throw") {
      throw std::runtime_error("plugin failed");
    } else {
      reply.ok(command);
      reply.error("second answer is ignored");
    }
  }
};

CommandRouter make_router(std::function<bool(const std::string&)> acl) {
  std::vector<std::unique_ptr<Plugin>> plugins;
  plugins.push_back(std::make_unique<EchoPlugin>());
  // The return value says whether the command was recognised, not whether it succeeded. False
  // leaves the router to go on and finally report the command as not found.
  AppCommandHandler app = [](const std::string& cmd, const json&, const Reply& reply) {
    if (cmd != "db_query") return false;
    reply.ok(json::array());
    return true;
  };
  // The permission check receives the full command, such as "plugin:echo|ping", and the window's
  // label. FakeContext reports "main", so the result then depends on acl alone.
  return CommandRouter(app, std::move(plugins),
                       [acl](const std::string& key, const std::string& label) { return label == "main" && acl(key); });
}

TEST(Router, RoutesAppCommandsPluginsAndRefusals) {
  auto router = make_router([](const std::string& key) { return key != "plugin:echo|secret"; });
  FakeContext ctx;
  Collect c;
  // Names are matched with their case, so db_Query is unknown. A plugin name without "|" has no
  // command to run and is not found either.
  struct Case {
    const char* cmd;
    bool ok;
    json value;
    const char* error;
  } cases[] = {
      {"db_query", true, json::array(), ""},
      {"db_Query", false, nullptr, "Command db_Query not found"},
      {"plugin:echo|ping", true, "ping", ""},
      {"plugin:echo|secret", false, nullptr, "Command plugin:echo|secret not allowed by ACL"},
      {"plugin:log|log", true, nullptr, "Command plugin:log|log not found"},  // permitted, not registered
      {"plugin:echo", true, nullptr, "Command plugin:echo not found"},
      {"plugin:echo|throw", false, nullptr, "plugin failed"},
      {"plugin:echo|drop", false, nullptr, "Command plugin:echo|drop gave no reply"},
  };
  for (const auto& k : cases) {
    c.outcomes.clear();
    router.route(k.cmd, json::object(), ctx, c.reply(k.cmd));
    // Exactly one outcome must exist as soon as route returns. This covers the ignored second
    // answer of ping as well as drop, where the reply is released unanswered and an error takes
    // the place of silence.
    ASSERT_EQ(c.outcomes.size(), 1u) << k.cmd;
    const Outcome& o = c.outcomes[0];
    // A text that is not empty selects the failure check; an empty one means that the value is
    // compared.
    if (*k.error) {
      EXPECT_FALSE(o.ok) << k.cmd;
      EXPECT_EQ(o.error, k.error) << k.cmd;
    } else {
      EXPECT_TRUE(o.ok) << k.cmd << ": " << o.error;
      EXPECT_EQ(o.value, k.value) << k.cmd;
    }
  }
}

TEST(Router, NothingIsPermittedWithoutAPermissionTable) {
  std::vector<std::unique_ptr<Plugin>> plugins;
  plugins.push_back(std::make_unique<EchoPlugin>());
  // The echo plugin is registered, so the refusal can only come from the permission check, here
  // built with no table.
  CommandRouter router(nullptr, std::move(plugins), permission_check());
  FakeContext ctx;
  Collect c;
  router.route("plugin:echo|ping", json::object(), ctx, c.reply("plugin:echo|ping"));
  ASSERT_EQ(c.outcomes.size(), 1u);
  EXPECT_EQ(c.outcomes[0].error, "Command plugin:echo|ping not allowed by ACL");
}

TEST(Router, ALaterAnswerFromAnotherThreadArrivesOnce) {
  auto router = make_router([](const std::string&) { return true; });
  FakeContext ctx;
  std::mutex m;
  std::condition_variable cv;
  std::vector<Outcome> got;
  // This callback runs on the plugin's thread and reaches the test's locals by reference, so the
  // mutex guards got on both sides.
  router.route("plugin:echo|later", json{{"n", 1}}, ctx, make_reply("plugin:echo|later", [&](Outcome o) {
                 std::lock_guard lock(m);
                 got.push_back(std::move(o));
                 cv.notify_all();
               }));
  std::unique_lock lock(m);
  // The predicate is tested before waiting, so an answer that came before the lock was taken is
  // not missed. The time limit turns a lost answer into a failure instead of a hang.
  ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return !got.empty(); }));
  EXPECT_TRUE(got[0].ok);
  EXPECT_EQ(got[0].value, json({{"n", 1}}));
  // The mutex is released during the pause; a second answer would otherwise block in the callback
  // and never be counted.
  lock.unlock();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::lock_guard again(m);
  EXPECT_EQ(got.size(), 1u);
}

}  // namespace
