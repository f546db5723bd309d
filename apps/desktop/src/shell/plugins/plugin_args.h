// Reading a plugin command's JSON arguments, with the same texts for every
// plugin: a missing or mistyped argument rejects the call before any work.
#pragma once

#include "acl.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace morvanith::shell::plugins {

// Thrown by the readers below; the plugin turns it into the call's error.
struct ArgumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// For example "path" and "join" give "plugin:path|join".
inline std::string command_key(const std::string& plugin, const std::string& command) {
  return "plugin:" + plugin + "|" + command;
}

// An absent key, a null value and arguments that are not an object all count as "not given". The
// pointer refers into args, so it must not outlive them.
inline const nlohmann::json* find_arg(const nlohmann::json& args, const char* key) {
  if (!args.is_object()) return nullptr;
  auto it = args.find(key);
  return it == args.end() || it->is_null() ? nullptr : &*it;
}

inline std::string require_string(const nlohmann::json& args, const char* key, const std::string& command) {
  const auto* v = find_arg(args, key);
  if (!v) throw ArgumentError("command " + command + " missing required key " + key);
  if (!v->is_string())
    throw ArgumentError("invalid args `" + std::string(key) + "` for command `" + command + "`: expected a string");
  return v->get<std::string>();
}

// Only an absent or null value gives nullopt; a value of the wrong type still throws.
inline std::optional<std::string> optional_string(const nlohmann::json& args, const char* key,
                                                  const std::string& command) {
  const auto* v = find_arg(args, key);
  if (!v) return std::nullopt;
  if (!v->is_string())
    throw ArgumentError("invalid args `" + std::string(key) + "` for command `" + command + "`: expected a string");
  return v->get<std::string>();
}

// Unlike the string readers this does not throw: a value of another type, such as "true" in
// quotes, gives the fallback.
inline bool optional_bool(const nlohmann::json& obj, const char* key, bool fallback) {
  const auto* v = find_arg(obj, key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

// The fallback is static because a reference is returned; otherwise the result refers into args
// and lives only as long as they do.
inline const nlohmann::json& optional_object(const nlohmann::json& args, const char* key) {
  static const nlohmann::json empty = nlohmann::json::object();
  const auto* v = find_arg(args, key);
  return v && v->is_object() ? *v : empty;
}

// The JSON parser stores 80 as unsigned but -1 as signed and 80.0 as a float, so the latter two
// are refused. Narrower limits, such as the port range, are left to the caller.
inline std::uint64_t require_uint(const nlohmann::json& args, const char* key, const std::string& command) {
  const auto* v = find_arg(args, key);
  if (!v) throw ArgumentError("command " + command + " missing required key " + key);
  if (!v->is_number_unsigned())
    throw ArgumentError("invalid args `" + std::string(key) + "` for command `" + command +
                        "`: expected a whole number");
  return v->get<std::uint64_t>();
}

}  // namespace morvanith::shell::plugins
