/*
 * Checks GUID text, parsing, creation and ordering, then the ownership rules of BSTR strings and
 * VARIANT values. The GUID tests share one sample value and a helper that turns a GUID into text,
 * so formatting and parsing are checked against each other. The VARIANT tests build on the string
 * functions and on a small reference-counted object that reports its own destruction. Strings and
 * references taken in a test are given back in it, because a sanitizer build also reports leaks.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <unordered_set>

#include "platform/base/Com.h"
#include "testkit/TestKit.h"

namespace {

// The buffer needs 39 elements: 32 digits, 4 hyphens, 2 braces and the terminator. The returned
// count includes that terminator, so 39 rather than 38 means success.
std::u16string GuidText(const GUID& g) {
  OLECHAR buffer[39];
  EXPECT_EQ(platform::StringFromGUID2(g, buffer, 39), 39);
  return buffer;
}

// All sixteen bytes differ, so a swapped field or a wrong byte order shows up in the text.
constexpr GUID kSample{0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};

}  // namespace

TEST(Guid, TextFormIsBracedUpperCase) {
  EXPECT_EQ(GuidText(kSample), u"{0123ABCD-4567-89EF-FEDC-BA9876543210}");
  EXPECT_EQ(GuidText(GUID_NULL), u"{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(GuidText(IID_IUnknown), u"{00000000-0000-0000-C000-000000000046}");
  EXPECT_EQ(GuidText(IID_IClassFactory), u"{00000001-0000-0000-C000-000000000046}");
  EXPECT_EQ(GuidText(IID_IDispatch), u"{00020400-0000-0000-C000-000000000046}");

  // 38 elements would hold the visible characters but not the terminator. The call then returns 0
  // instead of cutting the text short, and a null buffer gives 0 as well.
  OLECHAR small[38];
  EXPECT_EQ(platform::StringFromGUID2(kSample, small, 38), 0);
  EXPECT_EQ(platform::StringFromGUID2(kSample, nullptr, 39), 0);
}

TEST(Guid, ParsesOnlyTheStrictBracedForm) {
  CLSID g;
  // Hex digits are accepted in either case, even mixed within one group, although the formatter
  // writes upper case.
  ASSERT_EQ(platform::CLSIDFromString(u"{0123abcd-4567-89ef-FeDc-ba9876543210}", &g), S_OK);
  EXPECT_EQ(g, kSample);

  const char16_t* refused[] = {
      u"",
      u"0123ABCD-4567-89EF-FEDC-BA9876543210",     // no braces
      u"{0123ABCD-4567-89EF-FEDC-BA9876543210",    // no closing brace
      u"{0123ABCD-4567-89EF-FEDC-BA9876543210}x",  // something after
      u" {0123ABCD-4567-89EF-FEDC-BA9876543210}",  // something before
      u"{0123ABCD-4567-89EF-FEDC-BA987654321}",    // a digit short
      u"{0123ABCD-4567-89EF-FEDC BA9876543210}",   // space for a hyphen
      u"{0123ABCD4-567-89EF-FEDC-BA9876543210}",   // hyphen moved
      u"{0123ABCD-4567-89EF-FEDC-BA987654321G}",   // not a digit
      u"{0123",                                    // cut short
  };
  for (const char16_t* text : refused) {
    // Reset before each call, so the null GUID found afterwards must have been written by the
    // failing call and is not left over from the previous round.
    g = kSample;
    EXPECT_EQ(platform::CLSIDFromString(text, &g), CO_E_CLASSSTRING) << lvtest::Utf8(text);
    EXPECT_EQ(g, CLSID_NULL) << lvtest::Utf8(text);
  }
  // A null pointer is an argument error, kept apart from the class string error that malformed
  // text gives.
  EXPECT_EQ(platform::CLSIDFromString(nullptr, &g), E_INVALIDARG);
}

TEST(Guid, NewGuidsAreRandomVersion4AndRoundTrip) {
  // The set drops equal values, so its final size of 64 shows that no GUID was drawn twice.
  std::set<GUID> seen;
  for (int i = 0; i < 64; ++i) {
    GUID g;
    ASSERT_EQ(platform::CoCreateGuid(&g), S_OK);
    // The version sits in the top four bits of Data3. The variant sits in the top two bits of
    // Data4[0], so that byte lies between 0x80 and 0xBF.
    EXPECT_EQ(g.Data3 >> 12, 4);         // version
    EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);  // RFC 4122 variant
    CLSID back;
    // The temporary string lives until the end of the full statement, so its c_str() pointer stays
    // valid during the call.
    ASSERT_EQ(platform::CLSIDFromString(GuidText(g).c_str(), &back), S_OK);
    EXPECT_EQ(back, g);
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 64u);
  EXPECT_EQ(platform::CoCreateGuid(nullptr), E_INVALIDARG);
}

// GUIDs drawn ahead of a fork are never drawn again by the child.
TEST(Guid, ParentAndChildDrawDifferentGuidsAfterAFork) {
  GUID warm;
  ASSERT_EQ(platform::CoCreateGuid(&warm), S_OK);  // the pool holds bytes from before the fork
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child must leave through _exit. Returning would let it carry on with the remaining tests
  // as a second copy of the test program. Its exit code tells the parent whether all 16 bytes were
  // written.
  if (child == 0) {
    GUID g;
    platform::CoCreateGuid(&g);
    const ssize_t written = write(fds[1], &g, sizeof g);
    _exit(written == static_cast<ssize_t>(sizeof g) ? 0 : 1);
  }
  // With the parent's write end closed, read() reports end of file if the child dies before
  // writing, where it would otherwise block for ever.
  close(fds[1]);
  GUID parent;
  ASSERT_EQ(platform::CoCreateGuid(&parent), S_OK);
  GUID fromChild{};
  EXPECT_EQ(read(fds[0], &fromChild, sizeof fromChild), static_cast<ssize_t>(sizeof fromChild));
  close(fds[0]);
  int status = 0;
  // Reaps the child. A status of 0 means that it exited normally with code 0, so a crash or a
  // short write fails the next check.
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  // The child's GUID must differ both from the one the parent drew after the fork and from the one
  // drawn before it.
  EXPECT_NE(fromChild, parent);
  EXPECT_NE(fromChild, warm);
  EXPECT_EQ(fromChild.Data3 >> 12, 4);
}

TEST(Guid, OrderFollowsTheTextAndHashSeparates) {
  // a and b differ only in the last byte, 0x10 against 0x11, so the comparison has to reach the
  // end of the value. c is smaller in the last digit of Data1, which must outweigh everything
  // after it.
  GUID a = kSample, b = kSample;
  b.Data4[7] = 0x11;
  EXPECT_LT(a, b);
  EXPECT_FALSE(b < a);
  EXPECT_NE(a, b);
  EXPECT_LT(GuidText(a), GuidText(b));
  GUID c = kSample;
  c.Data1 = 0x0123ABCC;
  EXPECT_LT(c, a);

  std::unordered_set<GUID> set{a, b, c, GUID_NULL};
  EXPECT_EQ(set.size(), 4u);
  // The lookup uses a separate but equal object, so equal GUIDs must also hash alike.
  EXPECT_TRUE(set.count(kSample));
}

TEST(Bstr, LengthPrefixedWithEmbeddedNuls) {
  const char16_t raw[] = u"ab\0cd";
  // The count of 5 covers the NUL in the middle. A copy that stopped at the first NUL would hold
  // only "ab".
  BSTR s = platform::SysAllocStringLen(raw, 5);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(platform::SysStringLen(s), 5u);
  EXPECT_EQ(std::u16string(s, 5), std::u16string(raw, 5));
  EXPECT_EQ(s[5], 0);  // terminated after the counted characters

  // A null source with a count gives a zero-filled string of that length. The comparison reads
  // four characters, the three counted ones and the terminator.
  BSTR z = platform::SysAllocStringLen(nullptr, 3);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(std::u16string(z, 4), std::u16string(4, u'\0'));
  EXPECT_EQ(platform::SysStringLen(z), 3u);

  // Null and empty stay distinct: a null source gives a null BSTR, while u"" gives a real
  // allocation of length 0 that has to be freed.
  EXPECT_EQ(platform::SysAllocString(nullptr), nullptr);
  EXPECT_EQ(platform::SysStringLen(nullptr), 0u);
  BSTR empty = platform::SysAllocString(u"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(platform::SysStringLen(empty), 0u);

  platform::SysFreeString(s);
  platform::SysFreeString(z);
  platform::SysFreeString(empty);
  platform::SysFreeString(nullptr);
}

TEST(Bstr, ReAllocFromItsOwnText) {
  BSTR s = platform::SysAllocString(u"hello world");
  // s + 6 skips "hello " and points into the very block being replaced, so the new text must be
  // copied before the old block is given up.
  ASSERT_TRUE(platform::SysReAllocString(&s, s + 6));  // source inside the old string
  EXPECT_EQ(std::u16string(s), u"world");
  EXPECT_EQ(platform::SysStringLen(s), 5u);
  // A null source counts as success and leaves s null, so nothing is left to free at the end of
  // the test.
  ASSERT_TRUE(platform::SysReAllocString(&s, nullptr));
  EXPECT_EQ(s, nullptr);
  EXPECT_FALSE(platform::SysReAllocString(nullptr, u"x"));
}

namespace {

// Counts references; records its own destruction.
class Counted : public IDispatch {
 public:
  // The flag belongs to the test and must outlive the object, since the destructor writes through
  // the pointer.
  explicit Counted(bool* destroyed) : m_destroyed(destroyed) {}
  ~Counted() override { *m_destroyed = true; }
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++m_refs; }
  // The new count is kept in a local variable because m_refs no longer exists once the object has
  // deleted itself.
  ULONG Release() override {
    ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
  }
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  ULONG refs() const { return m_refs; }

 private:
  bool* m_destroyed;
  // The creator owns the first reference, so one Release without any AddRef destroys the object.
  ULONG m_refs = 1;
};

}  // namespace

TEST(Variant, CopyDuplicatesStringsAndClearFreesThem) {
  VARIANT a, b;
  platform::VariantInit(&a);
  platform::VariantInit(&b);
  EXPECT_EQ(a.vt, VT_EMPTY);

  a.vt = VT_BSTR;
  a.bstrVal = platform::SysAllocStringLen(u"x\0y", 3);
  ASSERT_EQ(platform::VariantCopy(&b, &a), S_OK);
  EXPECT_EQ(b.vt, VT_BSTR);
  // Different pointers show that the copy owns its own string, so each variant can be cleared
  // without touching the other.
  EXPECT_NE(b.bstrVal, a.bstrVal);
  EXPECT_EQ(std::u16string(b.bstrVal, platform::SysStringLen(b.bstrVal)), std::u16string(u"x\0y", 3));

  // Copying over a variant that holds a string frees the old one (the sanitizer build sees leaks).
  VARIANT n;
  n.vt = VT_I4;
  n.lVal = 5;
  ASSERT_EQ(platform::VariantCopy(&b, &n), S_OK);
  EXPECT_EQ(b.vt, VT_I4);
  EXPECT_EQ(b.lVal, 5);

  EXPECT_EQ(platform::VariantCopy(&a, &a), S_OK);  // onto itself: nothing happens
  EXPECT_EQ(a.vt, VT_BSTR);
  // The copy onto itself must not have freed the string first, or this call would free it a second
  // time.
  EXPECT_EQ(platform::VariantClear(&a), S_OK);
  EXPECT_EQ(a.vt, VT_EMPTY);

  VARIANT nullString;
  nullString.vt = VT_BSTR;
  // A null BSTR is a valid value of type VT_BSTR. The copy stays null and does not become an
  // allocated empty string.
  nullString.bstrVal = nullptr;
  ASSERT_EQ(platform::VariantCopy(&b, &nullString), S_OK);
  EXPECT_EQ(b.bstrVal, nullptr);
}

TEST(Variant, InterfacesAreReferenceCounted) {
  bool destroyed = false;
  auto* object = new Counted(&destroyed);
  VARIANT a, b;
  platform::VariantInit(&b);
  a.vt = VT_DISPATCH;
  a.pdispVal = object;  // takes the creation reference

  ASSERT_EQ(platform::VariantCopy(&b, &a), S_OK);
  // One reference from creation, now held by a, and one added by the copy in b.
  EXPECT_EQ(object->refs(), 2u);
  EXPECT_EQ(platform::VariantClear(&a), S_OK);
  EXPECT_EQ(object->refs(), 1u);
  EXPECT_FALSE(destroyed);
  // b holds the last reference, so clearing it runs the destructor, which sets the flag.
  EXPECT_EQ(platform::VariantClear(&b), S_OK);
  EXPECT_TRUE(destroyed);
}

TEST(Variant, ReferencesAreCopiedShallowAndUnsupportedTypesRefused) {
  LONG value = 7;
  VARIANT ref, copy;
  platform::VariantInit(&copy);
  ref.vt = VT_BYREF | VT_I4;
  ref.plVal = &value;
  ASSERT_EQ(platform::VariantCopy(&copy, &ref), S_OK);
  EXPECT_EQ(copy.plVal, &value);
  // A VT_BYREF variant only borrows its target, so clearing it must leave the referenced LONG as
  // it was.
  EXPECT_EQ(platform::VariantClear(&copy), S_OK);
  EXPECT_EQ(value, 7);

  for (VARTYPE bad : {VARTYPE(VT_ARRAY | VT_I4), VARTYPE(VT_VARIANT), VARTYPE(15), VARTYPE(VT_BYREF | VT_EMPTY)}) {
    VARIANT v;
    v.vt = bad;
    v.llVal = 0;
    VARIANT target;
    // The target starts with a valid value, so a copy that cleared it before checking the source
    // type would be noticed.
    target.vt = VT_I2;
    target.iVal = 3;
    EXPECT_EQ(platform::VariantCopy(&target, &v), DISP_E_BADVARTYPE) << bad;
    EXPECT_EQ(target.vt, VT_I2) << "refused copies leave the target alone";
    EXPECT_EQ(platform::VariantClear(&v), DISP_E_BADVARTYPE) << bad;
    // A refused clear leaves the type as it was and does not turn the variant into VT_EMPTY.
    EXPECT_EQ(v.vt, bad);
  }
}
