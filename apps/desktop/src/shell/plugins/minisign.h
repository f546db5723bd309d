// Checking a release package against the build's minisign public key.
//
// Both signature forms are accepted: "Ed" signs the file's bytes themselves
// (the legacy form), "ED" signs their BLAKE2b-512 digest (the form minisign
// makes by default). Either way the trusted comment carries a signature of
// its own, over the file's signature followed by the comment, so a changed
// comment fails as surely as a changed file.
//
// Every check fails closed: a key record or signature that does not parse, a
// signature made with another key id, or any mismatch is a refusal with a
// reason, never a pass.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvanith::shell::plugins::minisign {

struct PublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

// The key as builds carry it: the standard Base64 of a whole minisign
// public-key file (an untrusted-comment line, then the key line). A bare key
// line is taken too. Null (and `why`) when it does not parse.
std::optional<PublicKey> parse_public_key(std::string_view base64_of_key_file, std::string* why = nullptr);

// The key id as minisign prints it: 16 upper-case hexadecimal digits.
std::string key_id_text(const std::array<std::uint8_t, 8>& id);

struct Verdict {
  bool ok = false;
  std::string why;  // empty when ok
  std::string trusted_comment;
};

// `signature_file` is the text of a .minisig file (four lines); `data` the
// package's bytes.
Verdict verify(const PublicKey& key, std::string_view signature_file, std::string_view data);

// The same, with the signature file as release manifests carry it: the
// standard Base64 of the file's text.
Verdict verify_base64(const PublicKey& key, std::string_view base64_of_signature_file, std::string_view data);

}  // namespace morvanith::shell::plugins::minisign
