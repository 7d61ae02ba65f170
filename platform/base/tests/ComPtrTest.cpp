#include <gtest/gtest.h>

#include <vector>

#include "platform/base/ComPtr.h"

using platform::ComPtr;

namespace {

// A counted object whose count starts at 1, as a new COM object or formula matrix does.
struct Counted {
  int refs = 1;
  bool* gone;
  void AddRef() { ++refs; }
  void Release() {
    if (--refs == 0) {
      *gone = true;
      delete this;
    }
  }
};

// An object with one owner: Release alone, no AddRef.
struct Single {
  bool* gone;
  void Release() {
    *gone = true;
    delete this;
  }
};

}  // namespace

TEST(ComPtr, CountsReferences) {
  bool gone = false;
  auto* object = new Counted{1, &gone};
  {
    auto first = ComPtr<Counted>::Adopt(object);  // takes the creator's reference
    EXPECT_EQ(object->refs, 1);
    ComPtr<Counted> second = object;  // a raw pointer takes one of its own
    std::vector<ComPtr<Counted>> list{first, second};
    EXPECT_EQ(object->refs, 4);
    ComPtr<Counted> moved = std::move(list.front());
    EXPECT_FALSE(list.front());
    EXPECT_EQ(object->refs, 4);
    list.clear();
    moved.Reset();
    EXPECT_EQ(object->refs, 2);
    Counted* handed = second.Detach();  // the caller owns that reference now
    EXPECT_EQ(handed->refs, 2);
    handed->Release();
  }
  EXPECT_TRUE(gone);
}

TEST(ComPtr, HoldsObjectsWithReleaseAlone) {
  bool gone = false;
  {
    auto owner = ComPtr<Single>::Adopt(new Single{&gone});
    ComPtr<Single> next = std::move(owner);
    owner = std::move(next);
    EXPECT_TRUE(owner);
    EXPECT_FALSE(gone);
  }
  EXPECT_TRUE(gone);
}
