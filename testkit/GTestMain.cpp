// The main of every test binary that does not bring its own (the widget tests do). Kept
// apart from the rest of the kit, which is a static library, so that a binary with its own
// main never pulls this one in.
#include <gtest/gtest.h>

#include "testkit/TestKit.h"

int main(int argc, char** argv) {
  lvtest::InitTestProcess(&argc, argv);
  return RUN_ALL_TESTS();
}
