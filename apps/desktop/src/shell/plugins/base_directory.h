// The folders the page can ask for by number. The page bindings
// (apps/app/src/platform/plugins/path.ts) carry the same numbers.
#pragma once

namespace morvanith::shell::plugins {

enum class BaseDirectory : int {
  audio = 1,
  cache = 2,
  config = 3,
  data = 4,
  local_data = 5,
  document = 6,
  download = 7,
  picture = 8,
  public_share = 9,
  video = 10,
  resource = 11,
  temp = 12,
  app_config = 13,
  app_data = 14,
  app_local_data = 15,
  app_cache = 16,
  app_log = 17,
  desktop = 18,
  executable = 19,
  font = 20,
  home = 21,
  runtime = 22,
  templates = 23,
};

}  // namespace morvanith::shell::plugins
