/*
 * Moves values between JSON and SQLite in both directions. Going in, the JSON type of a parameter
 * picks the bind call. Coming out, the storage class of a cell picks how its JSON text is appended
 * to the caller's buffer. A text cell passes a quick ASCII test or else the full UTF-8 check
 * before it is escaped, because the escaping decodes multi-byte sequences without checking them
 * again. Failures come back as an Error for the caller to pass on.
 */
#include "db/values.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/utf8.h"

namespace morvanith::db {

Status bind_json(sqlite3_stmt* stmt, int index, const nlohmann::json& value) {
  using value_t = nlohmann::json::value_t;
  int rc = SQLITE_OK;
  switch (value.type()) {
    case value_t::null:
    case value_t::discarded: rc = sqlite3_bind_null(stmt, index); break;
    // SQLite has no boolean storage class, so a bound true reads back as the integer 1.
    case value_t::boolean: rc = sqlite3_bind_int64(stmt, index, value.get<bool>() ? 1 : 0); break;
    case value_t::number_integer: rc = sqlite3_bind_int64(stmt, index, value.get<std::int64_t>()); break;
    case value_t::number_unsigned: {
      // Integers above the signed 64-bit range become the nearest double.
      auto u = value.get<std::uint64_t>();
      // 9223372036854775807 still binds as an integer; 9223372036854775808 takes the other branch
      // and becomes a real, where a plain cast would turn it negative.
      if (u <= static_cast<std::uint64_t>(INT64_MAX))
        rc = sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(u));
      else
        rc = sqlite3_bind_double(stmt, index, static_cast<double>(u));
      break;
    }
    case value_t::number_float: rc = sqlite3_bind_double(stmt, index, value.get<double>()); break;
    case value_t::string: {
      const auto& s = value.get_ref<const std::string&>();
      // SQLITE_TRANSIENT makes SQLite take its own copy, so the statement does not depend on the
      // caller's JSON staying alive.
      rc = sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
    case value_t::array:
    case value_t::object:
    case value_t::binary: {
      // nlohmann keeps object members in a std::map, so dump() writes the
      // keys in ascending byte order, compact.
      std::string s = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      // The copy is essential here: `s` is gone at the end of this case, long before the statement
      // is stepped.
      rc = sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
  }
  if (rc != SQLITE_OK) return Error{sqlite3_errmsg(sqlite3_db_handle(stmt))};
  return ok_status();
}

std::string utf8_error(const unsigned char* s, size_t len) {
  auto fault = find_utf8_fault(s, len);
  if (!fault) return {};
  // The message reports the length of the broken sequence's valid prefix.
  if (fault->incomplete) return "incomplete utf-8 byte sequence from index " + std::to_string(fault->at);
  return "invalid utf-8 sequence of " + std::to_string(fault->good) + " bytes from index " + std::to_string(fault->at);
}

namespace {

// Decodes the code point of the valid UTF-8 sequence at s[i] and advances i.
std::uint32_t next_code_point(const unsigned char* s, size_t& i) {
  // Needs a lead byte of 0x80 or above with its whole sequence present; nothing is checked here,
  // and an ASCII byte would be taken for the start of a pair. Example: C3 A9 gives (3 << 6) | 0x29
  // = 0xE9.
  unsigned char c = s[i];
  if (c < 0xE0) {
    std::uint32_t cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
    i += 2;
    return cp;
  }
  if (c < 0xF0) {
    std::uint32_t cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
    i += 3;
    return cp;
  }
  std::uint32_t cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
  i += 4;
  return cp;
}

// Eight bytes at a time: most text cells are plain ASCII and need no
// byte-by-byte UTF-8 check.
bool all_ascii(const unsigned char* s, size_t len) {
  size_t i = 0;
  for (; i + 8 <= len; i += 8) {
    std::uint64_t word;
    // memcpy reads the word at any alignment; byte order is irrelevant, since the mask tests the
    // top bit of every byte alike.
    std::memcpy(&word, s + i, 8);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; i < len; ++i)
    if (s[i] & 0x80) return false;
  return true;
}

// Writes exactly four hex digits, so `unit` must fit in 16 bits; larger code points have to arrive
// as two surrogates.
void append_u_escape(std::string& out, std::uint32_t unit) {
  static constexpr char digits[] = "0123456789abcdef";
  char buf[6] = {
      '\\', 'u', digits[(unit >> 12) & 0xF], digits[(unit >> 8) & 0xF], digits[(unit >> 4) & 0xF], digits[unit & 0xF]};
  out.append(buf, 6);
}

}  // namespace

void append_json_string(std::string& out, const char* bytes, size_t len) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes);
  out.push_back('"');
  // Copy runs of plain bytes at once; most cells have nothing to escape.
  size_t run = 0;
  // `run` marks the first byte not yet copied. Each escape first flushes the bytes before it, then
  // moves `run` past the character it replaces.
  for (size_t i = 0; i < len;) {
    unsigned char c = s[i];
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    out.append(bytes + run, i - run);
    if (c >= 0x80) {
      std::uint32_t cp = next_code_point(s, i);
      if (cp < 0x10000) {
        append_u_escape(out, cp);
      } else {
        cp -= 0x10000;
        append_u_escape(out, 0xD800 + (cp >> 10));
        append_u_escape(out, 0xDC00 + (cp & 0x3FF));
      }
      run = i;
      continue;
    }
    ++i;
    run = i;
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default: append_u_escape(out, c);
    }
  }
  // Flushes what follows the last escape, which is the whole text when nothing needed one.
  out.append(bytes + run, len - run);
  out.push_back('"');
}

Status append_cell_json(std::string& out, sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
      // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out
      // of room. It writes no terminator, hence the append up to `end`.
      char buf[24];
      auto [end, ec] =
          std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(sqlite3_column_int64(stmt, column)));
      out.append(buf, end);
      break;
    }
    case SQLITE_FLOAT: {
      double d = sqlite3_column_double(stmt, column);
      // Reals are rare in this schema; dump() keeps its own shortest form
      // and its ".0" on whole numbers, which marks the value as a real.
      if (std::isfinite(d))
        out.append(nlohmann::json(d).dump());
      else
        out.append("null");
      break;
    }
    case SQLITE_TEXT: {
      const unsigned char* t = sqlite3_column_text(stmt, column);
      // Asked for after sqlite3_column_text, so the count is that of the UTF-8 form just fetched.
      size_t n = static_cast<size_t>(sqlite3_column_bytes(stmt, column));
      // With a length of 0 the pointer is never read: the ASCII test succeeds at once and an empty
      // literal is written.
      if (!t) n = 0;
      if (!all_ascii(t, n)) {
        if (auto bad = utf8_error(t, n); !bad.empty()) return Error{bad + " at index " + std::to_string(column)};
      }
      append_json_string(out, reinterpret_cast<const char*>(t), n);
      break;
    }
    case SQLITE_BLOB: {
      static constexpr char digits[] = "0123456789abcdef";
      // An empty blob may come back as a null pointer; the loop then does not run and the cell is
      // "". Bytes 0A FF become "0aff".
      const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, column));
      size_t n = static_cast<size_t>(sqlite3_column_bytes(stmt, column));
      out.push_back('"');
      for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[b[i] >> 4]);
        out.push_back(digits[b[i] & 0x0f]);
      }
      out.push_back('"');
      break;
    }
    default: out.append("null");
  }
  return ok_status();
}

}  // namespace morvanith::db
