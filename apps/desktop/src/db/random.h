#pragma once

#include "db/result.h"

#include <string>

namespace morvanith::db {

// n bytes from the kernel's random source (getrandom).
Result<std::string> random_bytes(size_t n);

// Lower-case hex, two digits per byte, high nibble first.
std::string to_hex(const std::string& bytes);

}  // namespace morvanith::db
