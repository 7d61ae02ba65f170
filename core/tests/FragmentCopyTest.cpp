// Copies made in fragment mode (copy and paste, clone, working copies): every member read
// keeps the stored tokens in step.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>

#include "core/Persist.h"
#include "core/TextStorage.h"
#include "core/tests/TestModel.h"
#include "core/tests/TextCopy.h"

// A byte block kept on paste, followed by an ordinary member.
class CStampedRecord : public CPersist<CStampedRecord> {
  DECLARE_PERSIST_CLASS(CStampedRecord)
 public:
  std::array<uint8_t, 3> m_stamp{};
  LONG m_after = 0;
};

IMPLEMENT_PERSIST_CLASS(CStampedRecord, "9E5A4C71-BF68-4DAE-9055-4162738495A6")
BEGIN_PERSIST_MAP(CStampedRecord)
  PersistEntry<&CStampedRecord::m_stamp>("Stamp", 1, kPersistKeepOnPaste),
  PersistEntry<&CStampedRecord::m_after>("After"),
END_PERSIST_MAP()

namespace {

using FragmentCopy = PersistTest;

// A byte block kept on paste is still taken from the text, so that the members after it
// read their own tokens.
TEST_F(FragmentCopy, AKeptByteBlockKeepsTheTokensInStep) {
  CStampedRecord source, target;
  source.m_stamp = {1, 2, 3};
  source.m_after = 42;
  target.m_stamp = {7, 8, 9};
  CopyThroughText(source, target);
  EXPECT_EQ(target.m_stamp, (std::array<uint8_t, 3>{7, 8, 9}));
  EXPECT_EQ(target.m_after, 42);

  // A stored block shorter than the member: the buffer still holds the member's size,
  // the missing bytes zero.
  std::stringstream stream("2 ab ");
  CTextStorage storage(&stream);
  const auto* block = static_cast<const char*>(storage.ReadByte("Stamp", 4));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::memcmp(block, "ab\0\0", 4), 0);
}

}  // namespace
