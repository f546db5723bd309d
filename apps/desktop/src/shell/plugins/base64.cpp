/*
 * Converts between raw bytes and Base64 text with GLib, testing the text before it is decoded.
 */
#include "base64.h"

#include <glib.h>

#include <algorithm>

namespace morvanith::shell::plugins {

std::string base64_encode(std::string_view bytes) {
  gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out(text);
  g_free(text);
  return out;
}

// The body must hold no '='. "QQ==" leaves "QQ" and decodes to "A"; "QQ=A" counts one pad, leaves
// "QQ=" and is refused.
std::optional<std::string> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') ++pad;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
  const auto body = text.substr(0, text.size() - pad);
  const bool alphabet = std::all_of(body.begin(), body.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
  });
  if (!alphabet) return std::nullopt;
  if (text.empty()) return std::string{};
  // GLib reads up to a NUL, which a string_view need not have.
  std::string copy(text);
  gsize len = 0;
  guchar* data = g_base64_decode(copy.c_str(), &len);
  // The explicit length keeps NUL bytes in the data.
  std::string out(reinterpret_cast<const char*>(data), len);
  g_free(data);
  return out;
}

}  // namespace morvanith::shell::plugins
