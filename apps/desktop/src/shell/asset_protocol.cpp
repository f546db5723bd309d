/*
 * Turns a request path into a complete answer: the stored file's decompressed bytes, its content
 * type and, for HTML, a Content-Security-Policy header. answer_asset drives the rest: it resolves
 * the path to a table entry, unpacks it, and works out the type from the entry's own path and the
 * unpacked bytes. For HTML it then replaces the nonce placeholders and adds those nonces and the
 * table's hashes to the policy's script sources. The table is only read, and each answer owns its
 * copy of the body.
 */
#include "shell/asset_protocol.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>
#include <sys/random.h>

namespace morvanith::shell {
namespace {

// Binary search, so the table's assets must be sorted by path in string_view order; an entry out
// of order may not be found.
const EmbeddedAsset* exact(const AssetTable& table, std::string_view path) {
  auto it = std::lower_bound(table.assets.begin(), table.assets.end(), path,
                             [](const EmbeddedAsset& a, std::string_view p) { return a.path < p; });
  if (it != table.assets.end() && it->path == path) return &*it;
  return nullptr;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool starts_with_bytes(std::string_view body, std::string_view magic, size_t at = 0) {
  return body.size() >= at + magic.size() && body.substr(at, magic.size()) == magic;
}

}  // namespace

// Tries the path as given, then as a page name, then as a folder: "/about/" looks for "/about",
// "/about.html", "/about/index.html" and last "/index.html". An unknown path therefore gets the
// start page, and null comes back only when the table has no "/index.html".
const EmbeddedAsset* find_asset(const AssetTable& table, std::string_view request_path) {
  std::string path(request_path);
  if (!path.empty() && path.back() == '/') path.pop_back();
  if (path.empty()) path = "/index.html";
  if (path.front() != '/') path.insert(path.begin(), '/');
  for (const std::string& candidate : {path, path + ".html", path + "/index.html", std::string("/index.html")}) {
    if (const EmbeddedAsset* a = exact(table, candidate)) return a;
  }
  return nullptr;
}

std::string content_type_for(std::string_view path, std::string_view body) {
  struct ByExt {
    std::string_view ext, type;
  };
  static constexpr ByExt by_ext[] = {
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".wasm", "application/wasm"},
      {".svg", "image/svg+xml"},
  };
  // The extension decides first; the signatures below serve only paths whose ending is not listed.
  for (const auto& e : by_ext) {
    if (ends_with(path, e.ext)) return std::string(e.type);
  }
  // Images and fonts by their signature.
  if (starts_with_bytes(body, "\x89PNG\r\n\x1a\n")) return "image/png";
  if (starts_with_bytes(body, "\xff\xd8\xff")) return "image/jpeg";
  if (starts_with_bytes(body, "GIF87a") || starts_with_bytes(body, "GIF89a")) return "image/gif";
  if (starts_with_bytes(body, "RIFF") && starts_with_bytes(body, "WEBP", 8)) return "image/webp";
  // The explicit length keeps the zero bytes: built from the bare literal, the view would end at
  // the first one, be empty and match every body.
  if (starts_with_bytes(body, std::string_view("\x00\x00\x01\x00", 4))) return "image/x-icon";
  if (starts_with_bytes(body, "wOF2")) return "font/woff2";
  if (starts_with_bytes(body, "wOFF")) return "font/woff";
  if (starts_with_bytes(body, std::string_view("\x00\x01\x00\x00", 4)) || starts_with_bytes(body, "true"))
    return "font/ttf";
  if (starts_with_bytes(body, "OTTO")) return "font/otf";
  return "application/octet-stream";
}

std::span<const std::string_view> page_hashes(const AssetTable& table, std::string_view page) {
  for (const auto& p : table.page_hashes) {
    if (p.page == page) return p.hashes;
  }
  return {};
}

std::string random_nonce() {
  uint64_t n = 0;
  if (getrandom(&n, sizeof n, 0) != sizeof n) {
    std::random_device rd;
    n = (static_cast<uint64_t>(rd()) << 32) ^ rd();
  }
  return std::to_string(n);
}

std::string decompress(std::span<const unsigned char> data) {
  std::string out;
  BrotliDecoderState* st = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!st) throw std::runtime_error("brotli: out of memory");
  size_t avail_in = data.size();
  const uint8_t* next_in = data.data();
  BrotliDecoderResult r = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  uint8_t buf[1 << 16];
  // All input is handed over at once, so a truncated stream ends the loop asking for more input
  // and is thrown as an error below.
  while (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    size_t avail_out = sizeof buf;
    uint8_t* next_out = buf;
    r = BrotliDecoderDecompressStream(st, &avail_in, &next_in, &avail_out, &next_out, nullptr);
    out.append(reinterpret_cast<char*>(buf), sizeof buf - avail_out);
  }
  BrotliDecoderDestroyInstance(st);
  if (r != BROTLI_DECODER_RESULT_SUCCESS) throw std::runtime_error("brotli: a stored file does not decompress");
  return out;
}

std::optional<AssetAnswer> answer_asset(const AssetTable& table, std::string_view request_path,
                                        const ContentSecurityPolicy& policy, const NonceSource& nonce) {
  const EmbeddedAsset* asset = find_asset(table, request_path);
  if (!asset) return std::nullopt;
  AssetAnswer answer;
  answer.path = std::string(asset->path);
  answer.body = decompress(asset->data);
  answer.content_type = content_type_for(answer.path, answer.body);
  if (ends_with(answer.path, ".html")) {
    std::vector<std::string> extra;
    size_t at = 0;
    // Each placeholder gets its own nonce, and the search resumes after the inserted text, so that
    // text is never scanned again.
    while ((at = answer.body.find(kScriptNoncePlaceholder, at)) != std::string::npos) {
      std::string n = nonce();
      answer.body.replace(at, kScriptNoncePlaceholder.size(), n);
      at += n.size();
      extra.push_back("'nonce-" + n + "'");
    }
    for (auto h : table.global_hashes) extra.emplace_back(h);
    // Looked up by the resolved path, so a request that fell back to "/index.html" gets that
    // page's hashes.
    for (auto h : page_hashes(table, answer.path)) extra.emplace_back(h);
    answer.content_security_policy = policy.with_script_sources(extra).to_header();
  }
  return answer;
}

}  // namespace morvanith::shell
