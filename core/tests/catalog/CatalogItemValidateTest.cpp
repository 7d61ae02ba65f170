// The base checks of a value before it is stored.

#include <gtest/gtest.h>

#include "core/catalog/CatalogItem.h"
#include "core/tests/DataTestDoubles.h"
#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "testkit/TestKit.h"

namespace {

// Validate's messages are compared as whole texts, so a change of wording there has to be repeated
// in these constants and in the texts built below.
constexpr char16_t kList[] = u"A valid list item is required.";
constexpr char16_t kInteger[] = u"Not a valid integer.";
constexpr char16_t kNumber[] = u"Not a valid number.";

// The message ends with the current date written by the user's locale, so it is built at run time
// and cannot be a constant like the others.
std::u16string DateMessage() {
  std::u16string today;
  groundwork::ConvertDateToStr(groundwork::GetCurrentDate(), u"ddddd", today, LOCALE_USER_DEFAULT);
  return u"A valid date is required. Use format: " + today;
}

// Fractional limits go through the library's number formatter with a stated count of decimals, as
// in Bound(2.5, 1). Whole limits such as 1 and 10 are spelled out in the messages.
std::u16string Bound(double value, int decimals) {
  return groundwork::FormatNumber(value, decimals, /*leadingZero=*/true, /*groupDigits=*/true);
}

// The fields differ by the check they trigger: list choice, closed range, range open on one side,
// very small limit, date and plain text. GoogleTest builds a new fixture for each test, so no
// message carries over between tests.
class CatalogItemValidateTest : public ::testing::Test {
 protected:
  CatalogItemValidateTest() {
    item.AddProperty(u"pick", DATAFORMAT_INT, CONTROLTYPE_LIST);
    // A pair holds the label first and the stored value second. Three pairs make 0 to 2 the valid
    // indexes.
    item.lists[u"pick"] = {{u"Low", u"low"}, {u"Mid", u"mid"}, {u"High", u"high"}};
    item.AddProperty(u"count", DATAFORMAT_INT, CONTROLTYPE_SINGLE, u"1", u"10");
    // An empty limit leaves that side open, and the message then names the other limit alone.
    item.AddProperty(u"upto", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"2.5");
    item.AddProperty(u"from", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"0", u"");
    // The message must print this minimum with its eight decimals; rounded to fewer it would read
    // as 0.
    item.AddProperty(u"tiny", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"0.00000001", u"1");
    item.AddProperty(u"when", DATAFORMAT_DATE, CONTROLTYPE_DATE);
    // The limits 1 and 2 have no effect on a string field: "anything at all" passes, so they
    // restrict neither its content nor its length.
    item.AddProperty(u"text", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"1", u"2");
  }
  CTestCatalogItem item;
};

TEST_F(CatalogItemValidateTest, Cases) {
  const std::u16string between = u"The number must be between 1 and 10.";
  const std::u16string atMost = u"The number must be less than or equal to " + Bound(2.5, 1) + u".";
  const std::u16string atLeast = u"The number must be greater than or equal to 0.";
  const std::u16string tinyRange = u"The number must be between " + Bound(0.00000001, 8) + u" and 1.";
  // The option decides how a list value is read: as an index from 0, or as a stored value matched
  // with its case, so "mid" passes while the label "Mid" fails. Empty input fails for the list but
  // passes for numbers and dates. The rows with nan, inf and 0x1p3 matter because C's strtod would
  // accept them.
  const struct {
    const char16_t* key;
    const char16_t* value;
    CCatalogItem::EValidateOption option;
    std::u16string message;  // empty: accepted
  } cases[] = {
      {u"pick", u"2", CCatalogItem::voListIndex, u""},
      {u"pick", u"0", CCatalogItem::voListIndex, u""},
      {u"pick", u"3", CCatalogItem::voListIndex, kList},
      {u"pick", u"-1", CCatalogItem::voListIndex, kList},
      {u"pick", u"", CCatalogItem::voListIndex, kList},
      {u"pick", u"1.5", CCatalogItem::voListIndex, kList},
      {u"pick", u"mid", CCatalogItem::voListIndex, kList},
      {u"pick", u"mid", CCatalogItem::voListValue, u""},
      {u"pick", u"Mid", CCatalogItem::voListValue, kList},
      {u"pick", u"MID", CCatalogItem::voListValue, kList},
      {u"count", u"0", CCatalogItem::voListIndex, between},
      {u"count", u"11", CCatalogItem::voListIndex, between},
      {u"count", u"10", CCatalogItem::voListIndex, u""},
      {u"count", u"1.5", CCatalogItem::voListIndex, kInteger},
      {u"count", u"", CCatalogItem::voListIndex, u""},
      {u"count", u"nan", CCatalogItem::voListIndex, kInteger},
      {u"upto", u"3", CCatalogItem::voListIndex, atMost},
      {u"upto", u"2.5", CCatalogItem::voListIndex, u""},
      {u"upto", u"inf", CCatalogItem::voListIndex, kNumber},
      {u"upto", u"0x1p3", CCatalogItem::voListIndex, kNumber},
      {u"upto", u" 1", CCatalogItem::voListIndex, u""},
      {u"upto", u"1,5", CCatalogItem::voListIndex, kNumber},
      {u"from", u"-1", CCatalogItem::voListIndex, atLeast},
      {u"tiny", u"0", CCatalogItem::voListIndex, tinyRange},
      {u"when", u"0", CCatalogItem::voListIndex, u""},
      {u"when", u"", CCatalogItem::voListIndex, u""},
      {u"when", u"2958465", CCatalogItem::voListIndex, u""},
      {u"when", u"3000000", CCatalogItem::voListIndex, DateMessage()},
      {u"when", u"-109206", CCatalogItem::voListIndex, DateMessage()},
      {u"when", u"tomorrow", CCatalogItem::voListIndex, DateMessage()},
      {u"text", u"anything at all", CCatalogItem::voListIndex, u""},
      {u"unknown", u"x", CCatalogItem::voListIndex, u""},
  };
  // One item serves the whole table, so an accepted row that follows a refused one also proves
  // that the old message is gone.
  for (const auto& c : cases) {
    const bool accepted = item.Validate(nullptr, c.key, c.value, c.option);
    EXPECT_EQ(accepted, c.message.empty()) << lvtest::Utf8(c.key) << " " << lvtest::Utf8(c.value);
    EXPECT_EQ(item.GetValidateError(), c.message) << lvtest::Utf8(c.key) << " " << lvtest::Utf8(c.value);
  }
}

TEST_F(CatalogItemValidateTest, AcceptedValueClearsTheMessage) {
  EXPECT_FALSE(item.Validate(nullptr, u"count", u"99", CCatalogItem::voListIndex));
  // Wrapping the result in std::u16string makes the comparison go by content; two raw character
  // pointers would be compared by address.
  EXPECT_NE(std::u16string(item.GetValidateError()), u"");
  EXPECT_TRUE(item.Validate(nullptr, u"count", u"5", CCatalogItem::voListIndex));
  EXPECT_EQ(std::u16string(item.GetValidateError()), u"");
  // A null key with a null value counts as accepted, like the unknown field in the table.
  EXPECT_TRUE(item.Validate(nullptr, nullptr, nullptr, CCatalogItem::voListIndex));
}

}  // namespace
