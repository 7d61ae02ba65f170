#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/base/AutoReset.h"

using platform::AutoReset;

// The earlier value comes back, not a fixed one: nested guards unwind in order.
TEST(AutoReset, NestedGuardsRestoreEachEarlierValue) {
  int depth = 1;
  {
    const AutoReset outer(depth, 2);
    EXPECT_EQ(depth, 2);
    {
      const AutoReset inner(depth, 3);
      EXPECT_EQ(depth, 3);
    }
    EXPECT_EQ(depth, 2);
  }
  EXPECT_EQ(depth, 1);

  bool busy = true;  // already raised: the guard must not lower it
  { const AutoReset guard(busy, true); }
  EXPECT_TRUE(busy);
}

TEST(AutoReset, RestoresWhenTheScopeThrows) {
  std::string mode = "idle";
  EXPECT_THROW(
      {
        const AutoReset guard(mode, std::string("reading"));
        EXPECT_EQ(mode, "reading");
        throw std::runtime_error("damaged");
      },
      std::runtime_error);
  EXPECT_EQ(mode, "idle");
}
