#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // These suites must never reach the user's real desktop keyring: without
  // a session bus, key protection takes its plain-file fallback. The keyring
  // path is tested separately on a private bus.
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("XDG_RUNTIME_DIR");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
