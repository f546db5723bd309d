/*
 * Runs a separate program through the shell and checks how it ends when its build settings are
 * rejected.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

TEST(StartFailure, ABadConfigurationEndsWithStatus101AndOneLineOnStderr) {
  // No display: the program must fail before it would need one.
  const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + BAD_CONTEXT_PROGRAM + " 2>&1 >/dev/null";
  // Redirections apply left to right: standard error takes over the pipe before standard output is
  // discarded, so err holds error text alone.
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string err;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) err.append(buf, n);
  int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 101);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("generated application context failed during its creation"), std::string::npos) << err;
  EXPECT_NE(err.find("MORVANITH_UPDATER_ENDPOINT"), std::string::npos) << err;
}
