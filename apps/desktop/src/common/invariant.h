// Invariants documented at the top of a file are asserted here in debug
// builds (and in any build configured with MORVANITH_CHECK_INVARIANTS). A
// broken invariant stops the program at once with the file, the line and
// the invariant's own words, before it can reach the disk.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace morvanith::common {

[[noreturn]] inline void invariant_failed(const char* condition, const char* what, const char* file, int line) {
  std::fprintf(stderr, "invariant broken at %s:%d: %s (%s)\n", file, line, what, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace morvanith::common

#if !defined(NDEBUG) || defined(MORVANITH_CHECK_INVARIANTS)
#define MORVANITH_INVARIANTS_CHECKED 1
#define MORVANITH_INVARIANT(condition, what) \
  ((condition) ? (void)0 : ::morvanith::common::invariant_failed(#condition, what, __FILE__, __LINE__))
#else
#define MORVANITH_INVARIANTS_CHECKED 0
#define MORVANITH_INVARIANT(condition, what) ((void)0)
#endif
