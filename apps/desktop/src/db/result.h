// The database module's failures are plain texts that reach the page
// unchanged (common/result.h).
#pragma once

#include "common/result.h"

namespace morvanith::db {

using common::Error;
using common::ok_status;
using common::Result;
using common::Status;
using common::Unit;

}  // namespace morvanith::db
