/*
 * Checks VariantChangeType between numbers, text and booleans, first the conversions that succeed
 * and then the failures and what they leave behind. Small builders make the source variants. Those
 * holding text own a BSTR and must be passed to VariantClear, while the numeric ones own nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Com.h"

namespace {

VARIANT I4(LONG v) {
  VARIANT r;
  platform::VariantInit(&r);
  r.vt = VT_I4;
  r.lVal = v;
  return r;
}
VARIANT R8(double v) {
  VARIANT r;
  platform::VariantInit(&r);
  r.vt = VT_R8;
  r.dblVal = v;
  return r;
}
// Allocates a new string that the returned variant owns, so the caller has to clear it.
VARIANT Text(const char16_t* s) {
  VARIANT r;
  platform::VariantInit(&r);
  r.vt = VT_BSTR;
  r.bstrVal = platform::SysAllocString(s);
  return r;
}
// Takes the length from the BSTR itself, not from a terminator. The type tag is not checked, so v
// must hold text.
std::u16string AsText(const VARIANT& v) { return std::u16string(v.bstrVal, platform::SysStringLen(v.bstrVal)); }

TEST(VariantChangeType, NumbersTextAndBooleans) {
  VARIANT out;
  platform::VariantInit(&out);
  VARIANT in = I4(-42);
  ASSERT_EQ(platform::VariantChangeType(&out, &in, 0, VT_BSTR), S_OK);
  EXPECT_EQ(AsText(out), u"-42");
  in = R8(2.5);
  ASSERT_EQ(platform::VariantChangeType(&out, &in, 0, VT_BSTR), S_OK);
  EXPECT_EQ(AsText(out), u"2.5");
  ASSERT_EQ(platform::VariantChangeType(&out, &in, 0, VT_I4), S_OK);
  EXPECT_EQ(out.lVal, 2);  // half to even
  in = R8(3.5);
  // The tie at 3.5 goes up to 4 while 2.5 went down to 2. Rounding half up would have given 3
  // there and rounding half down 3 here, so the pair pins the rule.
  ASSERT_EQ(platform::VariantChangeType(&out, &in, 0, VT_I4), S_OK);
  EXPECT_EQ(out.lVal, 4);
  // Blanks around the number are skipped; as a boolean the same text counts as true because 17 is
  // not zero.
  VARIANT t = Text(u" 17 ");
  ASSERT_EQ(platform::VariantChangeType(&out, &t, 0, VT_I4), S_OK);
  EXPECT_EQ(out.lVal, 17);
  ASSERT_EQ(platform::VariantChangeType(&out, &t, 0, VT_BOOL), S_OK);
  EXPECT_EQ(out.boolVal, VARIANT_TRUE);
  // The assignment below overwrites the only pointer to the old string, so it is freed first.
  platform::VariantClear(&t);
  t = Text(u"TRUE");
  ASSERT_EQ(platform::VariantChangeType(&out, &t, 0, VT_BOOL), S_OK);
  EXPECT_EQ(out.boolVal, VARIANT_TRUE);
  // Source and target are the same variant, so the boolean must be read before the text replaces
  // it.
  ASSERT_EQ(platform::VariantChangeType(&out, &out, platform::VARIANT_ALPHABOOL, VT_BSTR), S_OK);  // in place
  EXPECT_EQ(AsText(out), u"True");
  platform::VariantClear(&out);
  platform::VariantClear(&t);
}

TEST(VariantChangeType, FailuresLeaveTheTargetAlone) {
  // The 9 is a marker: finding it and the VT_I4 tag unchanged shows that the failed conversion
  // wrote nothing.
  VARIANT out = I4(9);
  VARIANT t = Text(u"12abc");
  EXPECT_EQ(platform::VariantChangeType(&out, &t, 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(out.vt, VT_I4);
  EXPECT_EQ(out.lVal, 9);
  // 3e10 is above the 32-bit maximum of 2147483647; the -1 below fails at the other end, as
  // unsigned types have no negative values.
  VARIANT big = R8(3e10);
  EXPECT_EQ(platform::VariantChangeType(&out, &big, 0, VT_I4), DISP_E_OVERFLOW);
  VARIANT neg = I4(-1);
  EXPECT_EQ(platform::VariantChangeType(&out, &neg, 0, VT_UI4), DISP_E_OVERFLOW);
  VARIANT null;
  platform::VariantInit(&null);
  null.vt = VT_NULL;
  // VT_NULL does not convert to a number, whereas the VT_EMPTY below does convert to text.
  EXPECT_EQ(platform::VariantChangeType(&out, &null, 0, VT_I4), DISP_E_TYPEMISMATCH);
  VARIANT empty;
  platform::VariantInit(&empty);
  ASSERT_EQ(platform::VariantChangeType(&out, &empty, 0, VT_BSTR), S_OK);
  EXPECT_EQ(AsText(out), u"");
  // The last conversion turned out from a plain number into the owner of a string.
  platform::VariantClear(&out);
  platform::VariantClear(&t);
}

}  // namespace
