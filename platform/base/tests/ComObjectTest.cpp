#include <gtest/gtest.h>

#include "platform/base/ComObject.h"

namespace {

constexpr IID IID_IFirst{0x6A0F3E11, 0x2B4C, 0x4D5E, {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0x01}};
constexpr IID IID_ISecond{0x6A0F3E11, 0x2B4C, 0x4D5E, {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0x02}};

struct IFirst : IUnknown {
  virtual int First() = 0;
};
struct ISecond : IUnknown {
  virtual int Second() = 0;
};

// Two interfaces with one count; the flag tells when the object went.
class Both final : public platform::ComObject<IFirst, ISecond> {
 public:
  Both(bool& gone, ULONG refs) : ComObject(refs), m_gone(gone) {}
  int First() override { return 1; }
  int Second() override { return 2; }

 private:
  ~Both() override { m_gone = true; }
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IFirst) return static_cast<IFirst*>(this);
    return riid == IID_ISecond ? static_cast<ISecond*>(this) : nullptr;
  }
  bool& m_gone;
};

}  // namespace

// Every interface answered shares one count; the last Release through any of them frees
// the object, and a refused interface takes no reference.
TEST(ComObject, InterfacesShareOneCountAndTheLastReleaseFrees) {
  bool gone = false;
  auto* object = new Both(gone, 0);
  IUnknown* unknown = nullptr;
  ASSERT_EQ(static_cast<IFirst*>(object)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  ISecond* second = nullptr;
  ASSERT_EQ(unknown->QueryInterface(IID_ISecond, reinterpret_cast<void**>(&second)), S_OK);
  EXPECT_EQ(second->Second(), 2);
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(second->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(second->QueryInterface(IID_IFirst, nullptr), E_POINTER);
  EXPECT_EQ(unknown->Release(), 1u);  // the refused queries took nothing
  EXPECT_FALSE(gone);
  EXPECT_EQ(second->Release(), 0u);
  EXPECT_TRUE(gone);
}

TEST(ComObject, AnObjectMadeWithItsCreatorsReference) {
  bool gone = false;
  IFirst* first = new Both(gone, 1);
  EXPECT_EQ(first->First(), 1);
  EXPECT_EQ(first->Release(), 0u);
  EXPECT_TRUE(gone);
}
