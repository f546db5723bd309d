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

// Appends one cell of the current row to `out` as JSON text: integers,
// finite reals (others as null), texts, blobs as lower-case hex strings,
// NULL as null. The text is what nlohmann::json's dump() writes for the same
// value, so readers cannot tell the two apart. An invalid UTF-8 text cell is
// an error naming the column; `out` then holds a partial cell.
Status append_cell_json(std::string& out, sqlite3_stmt* stmt, int column);

// Appends `bytes` (valid UTF-8) as a JSON string literal, escaped as dump()
// escapes it.
void append_json_string(std::string& out, const char* bytes, size_t len);

// The UTF-8 check of a text cell: an empty text when valid, else a
// description such as "invalid utf-8 sequence of 1 bytes from index 3".
std::string utf8_error(const unsigned char* bytes, size_t len);

}  // namespace morvanith::db
