// The texts every command uses to refuse a bad argument, shared by the
// database commands, the program's own commands and the command-line
// harness, so that all of them refuse in the same words:
// "invalid args `<key>` for command `<command>`: <reason>".
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace morvanith::common {

inline std::string invalid_arg(const std::string& command, const char* key, const std::string& reason) {
  return "invalid args `" + std::string(key) + "` for command `" + command + "`: " + reason;
}

// The reason for an absent key: "command <command> missing required key <key>".
inline std::string missing_arg_reason(const std::string& command, const char* key) {
  return "command " + command + " missing required key " + key;
}

// How a value of the wrong type is named in a reason: "string \"x\"", "map", ...
inline std::string describe_arg(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "boolean `" + v.dump() + "`";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "integer `" + v.dump() + "`";
    case nlohmann::json::value_t::number_float: return "floating point `" + v.dump() + "`";
    case nlohmann::json::value_t::string: return "string " + v.dump();
    case nlohmann::json::value_t::array: return "sequence";
    case nlohmann::json::value_t::object: return "map";
    default: return "value";
  }
}

}  // namespace morvanith::common
