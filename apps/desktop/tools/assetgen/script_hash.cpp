/*
 * Digests the text's raw bytes in one call, then base64-encodes that into a quoted token.
 */
#include "script_hash.h"

#include <openssl/evp.h>

namespace morvanith::assetgen {

std::string hash_source(const std::string& text) {
  unsigned char digest[32];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), digest, &len, EVP_sha256(), nullptr);
  // 32 digest bytes become 44 characters plus a NUL, which n excludes.
  unsigned char b64[64];
  int n = EVP_EncodeBlock(b64, digest, static_cast<int>(len));
  return "'sha256-" + std::string(reinterpret_cast<char*>(b64), static_cast<size_t>(n)) + "'";
}

}  // namespace morvanith::assetgen
