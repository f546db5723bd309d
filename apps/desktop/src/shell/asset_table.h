// The embedded web files as the program carries them: a read-only table of
// Brotli-compressed files sorted by path, plus the script hashes that the
// security header of each HTML answer needs. The table is generated at build
// time (tools/assetgen) and never changes at run time.
#pragma once

#include <span>
#include <string_view>

namespace morvanith::shell {

// Written by the generator into every script element that loads from a remote
// origin; each HTML answer replaces every occurrence with a fresh number.
inline constexpr std::string_view kScriptNoncePlaceholder = "__MORVANITH_SCRIPT_NONCE__";

struct EmbeddedAsset {
  std::string_view path;                // with a leading "/", e.g. "/index.html"
  std::span<const unsigned char> data;  // Brotli-compressed content
};

struct PageScriptHashes {
  std::string_view page;                     // e.g. "/index.html"
  std::span<const std::string_view> hashes;  // inline scripts, document order
};

struct AssetTable {
  std::span<const EmbeddedAsset> assets;            // sorted by path (byte order)
  std::span<const std::string_view> global_hashes;  // one per script file
  std::span<const PageScriptHashes> page_hashes;    // sorted by page
};

}  // namespace morvanith::shell
