// Bytes cross the page bridge as standard Base64 text inside JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvanith::shell::plugins {

std::string base64_encode(std::string_view bytes);
// Null when the text is not canonical padded Base64 (GLib's decoder would
// silently skip stray characters and write damaged data).
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace morvanith::shell::plugins
