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
CommandResult dispatch_db_command(DbState& state, const std::string& name, const nlohmann::json& args, bool& known);

}  // namespace morvanith::db
