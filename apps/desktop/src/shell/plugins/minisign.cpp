/*
 * Decodes minisign key and signature texts and decides whether a package's bytes and the comment
 * shipped with them were signed by a given key. A caller first turns the key text into a
 * PublicKey, then passes it with the signature to verify, or to verify_base64, which strips one
 * Base64 layer and forwards. Verification runs from cheap to costly: file shape, record size,
 * algorithm, key id, package signature, then comment signature. The first failure ends it with a
 * reason, and the comment is handed out only after both signatures hold. The functions share no
 * mutable state.
 */
#include "minisign.h"

#include "base64.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <vector>

namespace morvanith::shell::plugins::minisign {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";
// Two-byte algorithm tag, eight-byte key id, then the payload: 74 bytes here and 42 for a key. The
// fixed offsets 2 and 10 used below rely on these sizes having been checked first.
constexpr std::size_t kSignatureRecord = 2 + 8 + 64;
constexpr std::size_t kKeyRecord = 2 + 8 + 32;

// The returned views point into `text`, which must outlive them. A final newline adds no extra
// line, so "a\r\nb\n" gives "a" and "b", while blank lines in between are kept as empty entries.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// `signature` must point at 64 readable bytes; no length is passed, so callers check the size
// beforehand.
bool ed25519_verify(const PublicKey& key, std::string_view message, const std::uint8_t* signature) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.key.data(), key.key.size()), EVP_PKEY_free);
  if (!pkey) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Ed25519 does its own hashing, so the digest argument stays null and the message goes in with a
  // single call.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
  // OpenSSL can report errors with values other than 0, so only exactly 1 counts as a match.
  return EVP_DigestVerify(ctx.get(), signature, 64, reinterpret_cast<const unsigned char*>(message.data()),
                          message.size()) == 1;
}

// minisign's prehash: unkeyed BLAKE2b with a 64-byte output.
std::optional<std::string> blake2b512(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &len, EVP_blake2b512(), nullptr) != 1 || len != 64)
    return std::nullopt;
  return std::string(reinterpret_cast<const char*>(digest), len);
}

Verdict refuse(std::string why) {
  return Verdict{false, std::move(why), {}};
}

}  // namespace

std::string key_id_text(const std::array<std::uint8_t, 8>& id) {
  // Stored little-endian; minisign prints the number in upper-case hex
  // without leading zeros.
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // Starts at the last byte because it is the most significant: 2A 01 followed by six zero bytes
  // gives "000000000000012A", trimmed to "12A". An all-zero id becomes "0".
  for (int i = 7; i >= 0; --i) {
    out.push_back(digits[id[i] >> 4]);
    out.push_back(digits[id[i] & 15]);
  }
  const auto first = out.find_first_not_of('0');
  return first == std::string::npos ? std::string("0") : out.substr(first);
}

std::optional<PublicKey> parse_public_key(std::string_view base64_of_key_file, std::string* why) {
  auto fail = [why](const char* text) -> std::optional<PublicKey> {
    if (why) *why = text;
    return std::nullopt;
  };
  auto file = base64_decode(base64_of_key_file);
  if (!file) return fail("the public key is not Base64");
  auto lines = lines_of(*file);
  std::string_view key_line;
  if (lines.size() >= 2 && lines[0].substr(0, kUntrusted.size()) == kUntrusted) {
    key_line = lines[1];
  } else if (lines.size() == 1) {
    key_line = lines[0];
  } else {
    return fail("the public key is not a minisign public-key file");
  }
  auto record = base64_decode(key_line);
  if (!record || record->size() != kKeyRecord) return fail("the public key line is not a minisign key record");
  if (record->compare(0, 2, "Ed") != 0) return fail("the public key is not an Ed25519 minisign key");
  PublicKey key;
  std::memcpy(key.key_id.data(), record->data() + 2, 8);
  std::memcpy(key.key.data(), record->data() + 10, 32);
  return key;
}

Verdict verify(const PublicKey& key, std::string_view signature_file, std::string_view data) {
  auto lines = lines_of(signature_file);
  if (lines.size() < 4 || lines[0].substr(0, kUntrusted.size()) != kUntrusted ||
      lines[2].substr(0, kTrusted.size()) != kTrusted)
    return refuse("the signature is not a minisign signature file");
  auto record = base64_decode(lines[1]);
  if (!record || record->size() != kSignatureRecord) return refuse("the signature line does not parse");
  const std::string_view algorithm(record->data(), 2);
  // Only the case of the second letter tells the two forms apart, so the comparison must stay
  // case-sensitive.
  const bool prehashed = algorithm == "ED";
  if (!prehashed && algorithm != "Ed") return refuse("the signature's algorithm is not supported");
  std::array<std::uint8_t, 8> key_id{};
  std::memcpy(key_id.data(), record->data() + 2, 8);
  // Neither signature covers the id, so a match merely selects the key; the Ed25519 checks below
  // still decide.
  if (key_id != key.key_id)
    return refuse("the signature was made with key " + key_id_text(key_id) + ", not with the trusted key " +
                  key_id_text(key.key_id));
  const auto* signature = reinterpret_cast<const std::uint8_t*>(record->data() + 10);

  if (prehashed) {
    auto digest = blake2b512(data);
    if (!digest) return refuse("the package could not be hashed");
    if (!ed25519_verify(key, *digest, signature)) return refuse("the signature does not match the package");
  } else if (!ed25519_verify(key, data, signature)) {
    return refuse("the signature does not match the package");
  }

  const std::string_view comment = lines[2].substr(kTrusted.size());
  auto global = base64_decode(lines[3]);
  if (!global || global->size() != 64) return refuse("the trusted comment's signature does not parse");
  // The signed bytes are the raw 64-byte signature followed directly by the comment without its
  // prefix or line ending: a comment "abc" makes 67 bytes.
  std::string signed_comment(reinterpret_cast<const char*>(signature), 64);
  signed_comment.append(comment);
  if (!ed25519_verify(key, signed_comment, reinterpret_cast<const std::uint8_t*>(global->data())))
    return refuse("the trusted comment's signature does not match");
  return Verdict{true, {}, std::string(comment)};
}

Verdict verify_base64(const PublicKey& key, std::string_view base64_of_signature_file, std::string_view data) {
  auto file = base64_decode(base64_of_signature_file);
  if (!file) return refuse("the signature is not Base64");
  return verify(key, *file, data);
}

}  // namespace morvanith::shell::plugins::minisign
