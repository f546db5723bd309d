// The two things the generator needs to know about a page's script elements:
// the text of each inline script (hashed for the security header) and which
// elements load from a remote origin (they get a nonce placeholder).
//
// This is a scanner, not an HTML parser: it handles what a bundler writes
// (quoted or bare attributes, any letter case, scripts ended by "</script").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvanith::assetgen {

// The text between the opening and closing tag of every <script> element
// without a src attribute, in document order, exactly as written.
std::vector<std::string> inline_scripts(std::string_view html);

// Returns the page with ` nonce="<placeholder>"` added to every <script>
// element whose src is remote (http:, https: or protocol-relative) and that
// has no nonce yet.
std::string mark_remote_scripts(std::string_view html, std::string_view placeholder);

}  // namespace morvanith::assetgen
