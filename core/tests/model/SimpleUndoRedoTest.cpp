/*
 * Checks when two undo records count as the same, and how a record takes in its texts: null
 * becomes empty, and a text ends at its first NUL.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/model/SimpleUndoRedo.h"

namespace {

constexpr auto kSnapshot = CSimpleUndoRedo::urtSnapshot;

TEST(SimpleUndoRedoTest, SameOnlyForEqualKindTagAndState) {
  const std::string state(10000, 'x');
  std::string otherState = state;
  // Only the last of 10000 characters differs, so comparing lengths or a leading part would
  // wrongly find the states equal.
  otherState[9999] = 'y';
  const CSimpleUndoRedo record(kSnapshot, "diagram", state.c_str());
  EXPECT_TRUE(record.IsSame(&record));
  EXPECT_TRUE(CSimpleUndoRedo(kSnapshot, "diagram", state.c_str()).IsSame(&record));
  EXPECT_FALSE(CSimpleUndoRedo(kSnapshot, "diagram", otherState.c_str()).IsSame(&record));
  EXPECT_FALSE(CSimpleUndoRedo(kSnapshot, "Diagram", state.c_str()).IsSame(&record));
  // Tag and state match here, so the kind alone has to make the difference.
  EXPECT_FALSE(
      CSimpleUndoRedo(static_cast<CSimpleUndoRedo::EUndoRedoType>(2), "diagram", state.c_str()).IsSame(&record));
}

TEST(SimpleUndoRedoTest, NullTextsAreEmptyAndTextsEndAtNul) {
  const CSimpleUndoRedo fromNull(kSnapshot, nullptr, nullptr);
  EXPECT_STREQ(fromNull.GetTag(), "");
  EXPECT_STREQ(fromNull.GetState(), "");
  EXPECT_TRUE(CSimpleUndoRedo(kSnapshot, "", "").IsSame(&fromNull));

  const char withNul[] = "kept\0dropped";
  CSimpleUndoRedo record(kSnapshot, "tag", withNul);
  EXPECT_STREQ(record.GetState(), "kept");
  record.SetState("<diagram/>");
  EXPECT_STREQ(record.GetState(), "<diagram/>");
  EXPECT_EQ(record.GetType(), kSnapshot);
}

}  // namespace
