// Process entry. The program takes no arguments of the user's; the
// exceptions are the switch WebKitWebDriver passes when it starts the
// program for automation, and --version, which the updater asks a new
// release before it takes this one's place (it answers without a display,
// a window or the database, and ends).
#include "lib/builder.h"
#include "lib/embedded_assets.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  morvanith::lib::RunOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) options.automation = true;
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s %s\n", options.settings.product_name.c_str(), options.settings.version.c_str());
      return 0;
    }
  }
  options.assets = &morvanith::generated::embedded_assets();
  return morvanith::lib::run(options);
}
