// One command's outcome: a JSON value, or a plain error text. The database
// commands and the page bridge use this one type, so an answer crosses from
// one to the other without being copied into another shape.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

namespace morvanith::common {

struct Outcome {
  bool ok = true;
  nlohmann::json value;  // null unless the command returns something
  std::string error;     // set when !ok
  // The value already written as JSON text, for replies too large to build
  // as a tree first; when not empty it stands in for `value`.
  std::string value_json;

  static Outcome success(nlohmann::json v = nullptr) { return {true, std::move(v), {}, {}}; }
  static Outcome failure(std::string e) { return {false, nullptr, std::move(e), {}}; }
  static Outcome success_json(std::string text) { return {true, nullptr, {}, std::move(text)}; }
};

}  // namespace morvanith::common
