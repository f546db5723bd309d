// Reading the JSON arguments of the four database commands, shared by the
// shell's dispatcher and the command-line harness so both refuse the same
// calls with the same texts.
#pragma once

#include "db/commands.h"

#include <nlohmann/json.hpp>

#include <string>

namespace morvanith::db {

// Runs the database command `name` with its argument object. `known` is set
// to false (and nothing runs) when `name` is none of db_init, db_query,
// db_execute, db_relocate. A missing or mistyped argument fails with
// "invalid args `<key>` for command `<name>`: <reason>" and runs no body.
// With `rows_as_json`, db_query answers through db_query_json (rows in
// `value_json`), for callers that pass the reply on as text.
CommandResult dispatch_db_command(DbState& state, const std::string& name, const nlohmann::json& args, bool& known,
                                  bool rows_as_json = false);

// The refusal texts, offered to the program's other commands so that every
// command refuses a bad argument in the same words:
// "invalid args `<key>` for command `<command>`: <reason>".
std::string invalid_arg(const std::string& command, const char* key, const std::string& reason);
// The reason for an absent key: "command <command> missing required key <key>".
std::string missing_arg_reason(const std::string& command, const char* key);
// How a value of the wrong type is named in a reason: "string \"x\"", "map", ...
std::string describe_arg(const nlohmann::json& value);

}  // namespace morvanith::db
