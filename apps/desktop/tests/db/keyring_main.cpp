#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Refuse to run against a keyring that is not the private one set up by
  // keyring_session.sh: these tests store and delete items.
  if (!std::getenv("MORVANITH_PRIVATE_KEYRING")) {
    std::fprintf(stderr, "run through keyring_session.sh\n");
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
