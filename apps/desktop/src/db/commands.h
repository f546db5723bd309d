// The four database command bodies the shell dispatches to. Each takes the
// arguments already read by the dispatcher and returns either a JSON value
// or a plain error text; nothing here throws to the caller.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>

namespace morvanith::db {

class DbState;  // db/state.h: one mutex over the optional open connection

struct CommandResult {
  bool ok = true;
  nlohmann::json value;  // null unless the command returns rows
  std::string error;     // set when !ok
  // The value already written as JSON text, for replies too large to build
  // as a tree first; `value` is then null. Empty when unused.
  std::string value_json;

  static CommandResult success(nlohmann::json v = nullptr) { return {true, std::move(v), {}, {}}; }
  static CommandResult failure(std::string e) { return {false, nullptr, std::move(e), {}}; }
  static CommandResult success_json(std::string text) { return {true, nullptr, {}, std::move(text)}; }
};

CommandResult db_init(DbState& state, const std::optional<std::string>& custom_dir);
CommandResult db_query(DbState& state, const std::string& sql, const nlohmann::json& params);
CommandResult db_execute(DbState& state, const std::string& sql, const nlohmann::json& params);
CommandResult db_relocate(DbState& state, const std::string& new_dir);

// db_query with its rows written straight into `value_json` while stepping
// (the same values and errors as db_query, without a JSON tree in between).
CommandResult db_query_json(DbState& state, const std::string& sql, const nlohmann::json& params);

// db_relocate with no `newDir` given: the target is the default data folder.
CommandResult db_relocate_default(DbState& state);

}  // namespace morvanith::db
