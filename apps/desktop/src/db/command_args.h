// Reading the JSON arguments of the database commands, shared by the
// shell's dispatcher and the command-line harness so both refuse the same
// calls with the same texts.
#pragma once

#include "common/args.h"
#include "db/commands.h"

#include <nlohmann/json.hpp>

#include <string>

namespace morvanith::db {

// Runs the database command `name` with its argument object. `known` is set
// to false (and nothing runs) when `name` is none of db_init, db_query,
// db_execute, db_execute_batch, db_relocate. A missing or mistyped argument fails with
// "invalid args `<key>` for command `<name>`: <reason>" and runs no body.
// With `rows_as_json`, db_query answers through db_query_json (rows in
// `value_json`), for callers that pass the reply on as text.
CommandResult dispatch_db_command(DbState& state, const std::string& name, const nlohmann::json& args, bool& known,
                                  bool rows_as_json = false);

// The refusal texts every command shares (common/args.h).
using common::describe_arg;
using common::invalid_arg;
using common::missing_arg_reason;

}  // namespace morvanith::db
