// morvanith-dbcli: the database commands over stdin/stdout, one JSON
// request per line ({"cmd": name, "args": {...}}), one JSON reply per line
// ({"ok":true,"value":...} or {"ok":false,"error":"text"}). It runs the very
// argument reading and command bodies the shell dispatches to, so tests of
// the web data layer can talk to real SQLCipher without a window.
#include "db/command_args.h"
#include "db/state.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Written by hand so "ok" leads, as readers of the log expect.
void write_line(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  // The reader waits for each line before it sends the next request.
  std::fflush(stdout);
}

std::string dump(const nlohmann::json& v) {
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void succeed(const nlohmann::json& value) {
  write_line("{\"ok\":true,\"value\":" + dump(value) + "}");
}

void fail(const std::string& text) {
  write_line("{\"ok\":false,\"error\":" + dump(text) + "}");
}

}  // namespace

int main() {
  morvanith::db::DbState state;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
    if (request.is_discarded() || !request.is_object()) {
      fail("request is not a JSON object");
      continue;
    }
    auto cmd = request.find("cmd");
    if (cmd == request.end() || !cmd->is_string()) {
      fail("request has no command name (\"cmd\")");
      continue;
    }
    auto args_it = request.find("args");
    nlohmann::json args = args_it == request.end() || args_it->is_null() ? nlohmann::json::object() : *args_it;
    bool known = false;
    morvanith::db::CommandResult result;
    try {
      result = morvanith::db::dispatch_db_command(state, cmd->get<std::string>(), args, known, /*rows_as_json=*/true);
    } catch (const std::exception& e) {
      result = morvanith::db::CommandResult::failure(e.what());
    }
    if (result.ok && !result.value_json.empty())
      write_line("{\"ok\":true,\"value\":" + result.value_json + "}");
    else if (result.ok)
      succeed(result.value);
    else
      fail(result.error);
  }
  return 0;
}
