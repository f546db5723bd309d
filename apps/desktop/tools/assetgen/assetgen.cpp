// Build-time generator of the embedded asset table.
//
//   morvanith-assetgen <dist-dir> <out-dir> <name>
//
// Reads every file under <dist-dir>, compresses it with Brotli and writes:
//   <out-dir>/assets.bin        the compressed files, back to back
//   <out-dir>/asset_blob.S      pulls assets.bin into the program (.incbin)
//   <out-dir>/asset_table.cpp   the path index and the script hashes, offered
//                               as morvanith::generated::<name>()
// Script hashes are computed from the final bytes: one per script file, and
// one per inline <script> of each HTML page, over the element's text exactly
// as written. Script elements that load from a remote origin get a nonce
// placeholder that the server fills per answer.
// Outputs are rewritten only when their content changes, so an unchanged web
// build does not relink the program.
#include "html_scripts.h"
#include "script_hash.h"

#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvanith::assetgen::hash_source;
using morvanith::assetgen::inline_scripts;
using morvanith::assetgen::mark_remote_scripts;

namespace {

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_if_changed(const fs::path& p, const std::string& content) {
  if (fs::exists(p)) {
    if (read_file(p) == content) return;
  }
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::string brotli(const std::string& in) {
  size_t out_size = BrotliEncoderMaxCompressedSize(in.size());
  if (out_size == 0) out_size = in.size() + 1024;
  std::string out(out_size, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, in.size(),
                             reinterpret_cast<const uint8_t*>(in.data()), &out_size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(out_size);
  return out;
}

bool ends_with(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string cpp_string(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

struct Entry {
  std::string path;
  size_t offset;
  size_t size;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: morvanith-assetgen <dist-dir> <out-dir> <name>\n";
    return 2;
  }
  try {
    const fs::path dist = argv[1];
    const fs::path out_dir = argv[2];
    const std::string name = argv[3];
    fs::create_directories(out_dir);

    std::vector<fs::path> files;
    if (fs::is_directory(dist)) {
      for (const auto& e : fs::recursive_directory_iterator(dist)) {
        if (e.is_regular_file()) files.push_back(e.path());
      }
    } else {
      std::cerr << "morvanith-assetgen: warning: " << dist << " does not exist; the table is empty\n";
    }

    std::vector<std::pair<std::string, fs::path>> named;
    for (const auto& f : files) named.emplace_back("/" + fs::relative(f, dist).generic_string(), f);
    std::sort(named.begin(), named.end());

    std::string blob;
    std::vector<Entry> entries;
    std::vector<std::string> global_hashes;
    std::vector<std::pair<std::string, std::vector<std::string>>> page_hashes;
    for (const auto& [path, file] : named) {
      std::string content = read_file(file);
      if (ends_with(path, ".js") || ends_with(path, ".mjs")) global_hashes.push_back(hash_source(content));
      if (ends_with(path, ".html")) {
        content = mark_remote_scripts(content, "__MORVANITH_SCRIPT_NONCE__");
        std::vector<std::string> hashes;
        for (const auto& text : inline_scripts(content)) hashes.push_back(hash_source(text));
        page_hashes.emplace_back(path, std::move(hashes));
      }
      std::string packed = brotli(content);
      // Keep each file 16-byte aligned inside the blob; Brotli streams do not care.
      while (blob.size() % 16) blob.push_back('\0');
      entries.push_back({path, blob.size(), packed.size()});
      blob += packed;
    }
    blob.push_back('\0');  // never empty, so the symbol always exists

    const std::string sym = "morvanith_" + name + "_blob";
    write_if_changed(out_dir / "assets.bin", blob);

    std::ostringstream s;
    s << "/* generated by morvanith-assetgen */\n"
      << "  .section .rodata\n  .global " << sym << "\n  .balign 16\n"
      << sym << ":\n  .incbin \"" << (fs::absolute(out_dir) / "assets.bin").string() << "\"\n"
      << "  .section .note.GNU-stack,\"\",@progbits\n";
    write_if_changed(out_dir / "asset_blob.S", s.str());

    std::ostringstream c;
    c << "// generated by morvanith-assetgen from the web build; do not edit\n"
      << "#include \"shell/asset_table.h\"\n\n"
      << "extern \"C\" const unsigned char " << sym << "[];\n\n"
      << "namespace {\nusing morvanith::shell::EmbeddedAsset;\nusing morvanith::shell::PageScriptHashes;\n"
      << "using std::string_view_literals::operator\"\"sv;\n\n";
    c << "const EmbeddedAsset kAssets[] = {\n";
    for (const auto& e : entries) {
      c << "  {" << cpp_string(e.path) << "sv, {" << sym << " + " << e.offset << ", " << e.size << "}},\n";
    }
    if (entries.empty()) c << "  {\"\"sv, {}},\n";
    c << "};\n\nconst std::string_view kGlobalHashes[] = {\n";
    for (const auto& h : global_hashes) c << "  " << cpp_string(h) << "sv,\n";
    if (global_hashes.empty()) c << "  \"\"sv,\n";
    c << "};\n\n";
    for (size_t i = 0; i < page_hashes.size(); ++i) {
      c << "const std::string_view kPage" << i << "[] = {";
      for (const auto& h : page_hashes[i].second) c << cpp_string(h) << "sv, ";
      if (page_hashes[i].second.empty()) c << "\"\"sv";
      c << "};\n";
    }
    c << "\nconst PageScriptHashes kPages[] = {\n";
    for (size_t i = 0; i < page_hashes.size(); ++i) {
      c << "  {" << cpp_string(page_hashes[i].first) << "sv, {kPage" << i << ", " << page_hashes[i].second.size()
        << "}},\n";
    }
    if (page_hashes.empty()) c << "  {\"\"sv, {}},\n";
    c << "};\n}  // namespace\n\n"
      << "namespace morvanith::generated {\n"
      << "const morvanith::shell::AssetTable& " << name << "() {\n"
      << "  static const morvanith::shell::AssetTable table{\n"
      << "      {kAssets, " << entries.size() << "}, {kGlobalHashes, " << global_hashes.size() << "}, {kPages, "
      << page_hashes.size() << "}};\n"
      << "  return table;\n}\n}  // namespace morvanith::generated\n";
    write_if_changed(out_dir / "asset_table.cpp", c.str());
    std::cout << "morvanith-assetgen: " << entries.size() << " files, " << blob.size() << " bytes compressed, "
              << global_hashes.size() << " script hashes\n";
  } catch (const std::exception& e) {
    std::cerr << "morvanith-assetgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
