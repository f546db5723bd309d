// Process entry. The program takes no arguments; the one exception is the
// switch WebKitWebDriver passes when it starts the program for automation.
#include "lib/builder.h"
#include "lib/embedded_assets.h"

#include <cstring>

int main(int argc, char** argv) {
  morvanith::lib::RunOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) options.automation = true;
  }
  options.assets = &morvanith::generated::embedded_assets();
  return morvanith::lib::run(options);
}
