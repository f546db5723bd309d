#pragma once

#include <string>
#include <vector>

namespace morvanith::db {

struct Migration {
  const char* name;
  const char* sql;  // a batch: several statements, comments allowed
};

const std::vector<Migration>& migrations();

}  // namespace morvanith::db
