// The schema migrations and the checks that keep released ones unchanged.
#pragma once

#include "db/result.h"

#include <string>
#include <vector>

namespace morvanith::db {

struct Migration {
  const char* name;  // "NNNN_name", NNNN its place in the list counted from 1
  const char* sql;   // a batch: several statements, comments allowed
};

// A migration as it was released: its name and the SHA-256 of its text.
struct ReleasedMigration {
  const char* name;
  const char* sha256;  // 64 lower-case hex digits
};

const std::vector<Migration>& migrations();
const std::vector<ReleasedMigration>& released_migrations();

// Names rising by one from 0001, and each released migration still at its
// place with its released text. The error says which one broke the rule.
Status check_migrations(const std::vector<Migration>& list, const std::vector<ReleasedMigration>& released);

std::string sha256_hex(const std::string& text);

}  // namespace morvanith::db
