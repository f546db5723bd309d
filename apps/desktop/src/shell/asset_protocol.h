// Answering the asset origin from the embedded table: which file a request
// path finds, its content type, and the security header of HTML answers.
// Pure functions, so the rules can be tested without a web view.
#pragma once

#include "shell/asset_table.h"
#include "shell/csp.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace morvanith::shell {

// The table entry a request path finds, trying in order: the path, the path
// + ".html", the path + "/index.html", then "/index.html". A trailing "/" is
// dropped first and the root means "/index.html". Null when nothing matches.
const EmbeddedAsset* find_asset(const AssetTable& table, std::string_view request_path);

// By extension for HTML, scripts, stylesheets, JSON, WebAssembly and SVG;
// otherwise by the content's signature (images, fonts); else
// application/octet-stream.
std::string content_type_for(std::string_view path, std::string_view body);

// The inline-script hashes of one page (empty when it has none).
std::span<const std::string_view> page_hashes(const AssetTable& table, std::string_view page);

struct AssetAnswer {
  std::string path;  // the table path that answered
  std::string content_type;
  std::optional<std::string> content_security_policy;  // HTML only
  std::string body;                                    // decompressed, nonces filled in
};

// Produces one nonce value per placeholder; replaceable in tests.
using NonceSource = std::function<std::string()>;
std::string random_nonce();

// The whole answer for a request path; nullopt when nothing matches.
// Throws std::runtime_error when a stored file does not decompress.
std::optional<AssetAnswer> answer_asset(const AssetTable& table, std::string_view request_path,
                                        const ContentSecurityPolicy& policy, const NonceSource& nonce = random_nonce);

// Brotli decompression of one stored file.
std::string decompress(std::span<const unsigned char> data);

}  // namespace morvanith::shell
