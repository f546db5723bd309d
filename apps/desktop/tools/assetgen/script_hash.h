// The security header's hash source for a script, shared by the generator and
// the tests that check what it wrote.
#pragma once

#include <string>

namespace morvanith::assetgen {

// "'sha256-<base64>'" of `text` as it goes into script-src.
std::string hash_source(const std::string& text);

}  // namespace morvanith::assetgen
