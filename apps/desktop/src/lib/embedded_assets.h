// The web build, embedded at build time by tools/assetgen.
#pragma once

#include "shell/asset_table.h"

namespace morvanith::generated {
const morvanith::shell::AssetTable& embedded_assets();
}  // namespace morvanith::generated
