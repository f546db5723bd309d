// Conversion between the page's JSON values and SQL values.
#pragma once

#include "db/connection.h"
#include "db/result.h"

#include <nlohmann/json.hpp>

#include <string>

namespace morvanith::db {

// Binds one JSON value to parameter `index` (1-based) of the statement.
// Returns the engine's text when binding fails.
Status bind_json(sqlite3_stmt* stmt, int index, const nlohmann::json& value);

// One cell of the current row as JSON; an invalid UTF-8 text cell is an
// error naming the column.
Result<nlohmann::json> cell_to_json(sqlite3_stmt* stmt, int column);

// The UTF-8 check of a text cell: an empty text when valid, else a
// description such as "invalid utf-8 sequence of 1 bytes from index 3".
std::string utf8_error(const unsigned char* bytes, size_t len);

}  // namespace morvanith::db
