// The database command bodies the shell dispatches to. Each takes the
// arguments already read by the dispatcher and returns either a JSON value
// or a plain error text; nothing here throws to the caller.
#pragma once

#include "common/outcome.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace morvanith::db {

class DbState;  // db/state.h: one lock over the optional open connection

using CommandResult = common::Outcome;

CommandResult db_init(DbState& state, const std::optional<std::string>& custom_dir);
CommandResult db_query(DbState& state, const std::string& sql, const nlohmann::json& params);
CommandResult db_execute(DbState& state, const std::string& sql, const nlohmann::json& params);
CommandResult db_relocate(DbState& state, const std::string& new_dir);

// Runs `statements` ([{sql, params}, ...], each entry as db_execute takes
// it, already checked by the argument reader) in order inside the
// transaction the caller opened, stopping at the first failure with that
// statement's error. Refused outside a transaction. For writes of many
// rows: one call instead of one round trip per statement.
CommandResult db_execute_batch(DbState& state, const nlohmann::json& statements);

// The same statements as one transaction of their own, opened and ended in
// this call (db_execute_batch with `transaction: true`): either every one of
// them is committed or none is. Refused while another transaction is open.
CommandResult db_execute_transaction(DbState& state, const nlohmann::json& statements);

// db_query with its rows written straight into `value_json` while stepping
// (the same values and errors as db_query, without a JSON tree in between).
CommandResult db_query_json(DbState& state, const std::string& sql, const nlohmann::json& params);

// Rolls back a transaction left open on the stored connection by a page
// that is gone (reloaded, or its process ended): the page that follows must
// neither wait on that transaction's lock nor have its writes join it.
// Answers true when there was one.
CommandResult end_abandoned_transaction(DbState& state);

// db_relocate with no `newDir` given: the target is the default data folder.
CommandResult db_relocate_default(DbState& state);

}  // namespace morvanith::db
