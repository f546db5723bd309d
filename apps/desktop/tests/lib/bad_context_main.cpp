// The program's start-up with a build setting that does not parse: it must
// stop with exit status 101 after one line on standard error, before any
// window exists.
#include "lib/builder.h"

int main() {
  morvanith::lib::RunOptions options;
  options.settings.updater_endpoint = "ftp://download.example.com/desktop/latest.json";
  return morvanith::lib::run(options);
}
