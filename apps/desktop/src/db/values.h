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
// value with ensure_ascii set, so it parses to the very same values. An
// invalid UTF-8 text cell is an error naming the column; `out` then holds a
// partial cell.
//
// Why ASCII only: a JavaScript engine keeps a string of Latin-1 characters
// in one byte per character. One "é" anywhere in a reply of many megabytes
// would turn the whole reply into two bytes per character on its way to the
// page (making, copying between processes and parsing it); as \u00e9 it
// stays six bytes in one place.
Status append_cell_json(std::string& out, sqlite3_stmt* stmt, int column);

// Appends `bytes` (valid UTF-8) as a JSON string literal, escaped as dump()
// with ensure_ascii escapes it.
void append_json_string(std::string& out, const char* bytes, size_t len);

// The UTF-8 check of a text cell: an empty text when valid, else a
// description such as "invalid utf-8 sequence of 1 bytes from index 3".
std::string utf8_error(const unsigned char* bytes, size_t len);

}  // namespace morvanith::db
