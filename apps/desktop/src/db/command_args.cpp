/*
 * Turns a command name and its JSON arguments into a call of one database command body. The
 * dispatcher compares the name with each known command in turn, reads the arguments through a
 * small reader class, and returns the first refusal as a failed result before a body is called.
 * The reader's methods report success as a bool and leave the refusal text in a string the
 * branches share, so that text means something only after a false return.
 */
#include "db/command_args.h"

#include <optional>

namespace morvanith::db {

namespace {

struct ArgError {
  std::string text;
};

// Keeps references to the command name and the arguments, so both must outlive it; the dispatcher
// builds it on its own stack from its parameters.
class Args {
 public:
  Args(const std::string& command, const nlohmann::json& args) : command_(command), args_(args) {}

  // Gives null for an absent key and also when the arguments are not an object, so a call with
  // null arguments is refused only if its command requires a key.
  const nlohmann::json* find(const char* key) const {
    if (!args_.is_object()) return nullptr;
    auto it = args_.find(key);
    return it == args_.end() ? nullptr : &*it;
  }

  std::string error(const char* key, const std::string& reason) const { return invalid_arg(command_, key, reason); }

  std::string missing(const char* key) const { return error(key, missing_arg_reason(command_, key)); }

  // Absent or null: not given.
  bool optional_string(const char* key, std::optional<std::string>& out, std::string& err) const {
    const auto* v = find(key);
    if (!v || v->is_null()) return true;
    if (!v->is_string()) {
      err = error(key, "invalid type: " + describe_arg(*v) + ", expected a string");
      return false;
    }
    out = v->get<std::string>();
    return true;
  }

  // Unlike the optional reader, a null here is a type error, not a missing key. With `sql` set to
  // 5, db_query answers "invalid args `sql` for command `db_query`: invalid type: integer `5`,
  // expected a string".
  bool required_string(const char* key, std::string& out, std::string& err) const {
    const auto* v = find(key);
    if (!v) {
      err = missing(key);
      return false;
    }
    if (!v->is_string()) {
      err = error(key, "invalid type: " + describe_arg(*v) + ", expected a string");
      return false;
    }
    out = v->get<std::string>();
    return true;
  }

  // On success `out` points into the caller's arguments without a copy, and is valid only as long
  // as they are.
  bool required_array(const char* key, const nlohmann::json*& out, std::string& err) const {
    const auto* v = find(key);
    if (!v) {
      err = missing(key);
      return false;
    }
    if (!v->is_array()) {
      err = error(key, "invalid type: " + describe_arg(*v) + ", expected a sequence");
      return false;
    }
    out = v;
    return true;
  }

 private:
  const std::string& command_;
  const nlohmann::json& args_;
};

}  // namespace

CommandResult dispatch_db_command(DbState& state, const std::string& name, const nlohmann::json& args, bool& known,
                                  bool rows_as_json) {
  known = true;
  Args a(name, args);
  std::string err;
  if (name == "db_init") {
    std::optional<std::string> dir;
    if (!a.optional_string("customDir", dir, err)) return CommandResult::failure(err);
    return db_init(state, dir);
  }
  if (name == "db_query" || name == "db_execute") {
    std::string sql;
    const nlohmann::json* params = nullptr;
    if (!a.required_string("sql", sql, err)) return CommandResult::failure(err);
    if (!a.required_array("params", params, err)) return CommandResult::failure(err);
    if (name == "db_execute") return db_execute(state, sql, *params);
    return rows_as_json ? db_query_json(state, sql, *params) : db_query(state, sql, *params);
  }
  if (name == "db_execute_batch") {
    const nlohmann::json* statements = nullptr;
    if (!a.required_array("statements", statements, err)) return CommandResult::failure(err);
    // Every entry is checked before any runs, so a malformed call changes nothing.
    size_t i = 0;
    for (const auto& entry : *statements) {
      const char* problem = nullptr;
      // The first problem found is the one reported, and an absent key reads the same as a
      // mistyped one.
      if (!entry.is_object())
        problem = "is not an object";
      else if (auto sql = entry.find("sql"); sql == entry.end() || !sql->is_string())
        problem = "has no `sql` string";
      else if (auto params = entry.find("params"); params == entry.end() || !params->is_array())
        problem = "has no `params` sequence";
      // Entries count from zero: a second statement without `sql` is reported as "entry 1 has no
      // `sql` string".
      if (problem) return CommandResult::failure(a.error("statements", "entry " + std::to_string(i) + " " + problem));
      ++i;
    }
    // Optional: absent, null or false is a batch inside the caller's transaction.
    const auto* transaction = a.find("transaction");
    // Numbers and strings are refused rather than read as true or false, so a 1 here never picks a
    // transaction mode.
    if (transaction && !transaction->is_null() && !transaction->is_boolean())
      return CommandResult::failure(
          a.error("transaction", "invalid type: " + describe_arg(*transaction) + ", expected a boolean"));
    if (transaction && transaction->is_boolean() && transaction->get<bool>())
      return db_execute_transaction(state, *statements);
    return db_execute_batch(state, *statements);
  }
  if (name == "db_relocate") {
    std::optional<std::string> dir;
    if (!a.optional_string("newDir", dir, err)) return CommandResult::failure(err);
    // An absent or null `newDir` selects the default folder, while an empty string still counts as
    // given.
    return dir ? db_relocate(state, *dir) : db_relocate_default(state);
  }
  // Lets the caller tell an unknown name from a known command that failed, since both come back as
  // failures.
  known = false;
  return CommandResult::failure("Command " + name + " not found");
}

}  // namespace morvanith::db
