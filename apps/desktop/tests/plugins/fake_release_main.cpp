// A stand-in for a new release in the updater's tests: a program of this
// machine that answers --version as the real one does.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) std::printf("morvanith 0.1.7\n");
  return 0;
}
