/*
 * Checks the text forms of filters: splitting a data source path, parsing conditions, writing them
 * back, and the manual filters that list chosen items by id. A condition is a property, an
 * operator and a value, and the format has no escape, so the tests separate what survives writing
 * and reading from what is reported in a message box. Manual filters hold ids only, so reading or
 * altering one needs a data store to turn the ids back into items. Altering rebuilds the whole
 * text from the items found.
 */
#include <gtest/gtest.h>

#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "core/tests/DataTestDoubles.h"
#include "groundwork/EncodingUtil.h"
#include "testkit/TestKit.h"

// GoogleTest finds this through argument-dependent lookup when a comparison fails, so it has to
// stand in the namespace of CFilter and not in the unnamed one below.
void PrintTo(const CFilter& filter, std::ostream* os) {
  *os << '[' << lvtest::Utf8(filter.Property) << '|' << lvtest::Utf8(filter.Operator) << '|'
      << lvtest::Utf8(filter.Value) << ']';
}

namespace {

constexpr GUID kGuidA{0xA, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
constexpr GUID kGuidB{0xB, 2, 3, {4, 5, 6, 7, 8, 9, 10, 12}};
constexpr GUID kGuidC{0xC, 2, 3, {4, 5, 6, 7, 8, 9, 10, 13}};

// One leading slash is dropped, then the first slash left divides item from property.
// "//projectleader" becomes "/projectleader", which gives an empty item, and "a/b/c" keeps "b/c"
// whole as the property. Spaces are not trimmed.
TEST(FilterTest, SplitDataSrcPath) {
  struct Case {
    const char16_t* path;
    const char16_t* item;
    const char16_t* property;
  };
  const Case cases[] = {
      {u"/projectsummary/projectleader", u"projectsummary", u"projectleader"},
      {u"projectsummary/projectleader", u"projectsummary", u"projectleader"},
      {u"/projectsummary", u"projectsummary", u""},
      {u"/", u"", u""},
      {u"//projectleader", u"", u"projectleader"},
      {u"a/b/c", u"a", u"b/c"},
      {u"/A B/ x ", u"A B", u" x "},
  };
  for (const Case& c : cases) {
    // The old contents show that both outputs are overwritten even when the result is empty, as
    // for "/".
    std::u16string item = u"old", property = u"old";
    SplitDataSrcPath(c.path, item, property);
    EXPECT_EQ(item, c.item) << lvtest::Utf8(c.path);
    EXPECT_EQ(property, c.property) << lvtest::Utf8(c.path);
  }
  // A null or empty path returns without touching the outputs, so callers keep their earlier
  // values. The cast gives both list elements one type, which the loop needs to deduce it.
  for (const char16_t* untouched : {static_cast<const char16_t*>(nullptr), u""}) {
    std::u16string item = u"i", property = u"p";
    SplitDataSrcPath(untouched, item, property);
    EXPECT_EQ(item, u"i");
    EXPECT_EQ(property, u"p");
  }
}

// The first three pieces become property, operator and value, and a fourth is dropped. Runs of
// spaces between pieces count as one, but a leading space yields an empty first piece and shifts
// the rest: " name missing ''" reads as "", "name", "missing". Quotes keep the spaces of 'A B' in
// one piece.
TEST(FilterTest, ParseFilter) {
  struct Case {
    const char16_t* text;
    std::vector<CFilter> expected;
  };
  const Case cases[] = {
      {u"", {}},
      {u"   ", {{u"", u"", u""}}},  // a leading space still yields the empty first piece
      {u"''", {}},
      {u"name", {{u"name", u"", u""}}},
      {u"name starts 'A B'", {{u"name", u"starts", u"A B"}}},
      {u"one two three four", {{u"one", u"two", u"three"}}},
      {u"name   =    'x'", {{u"name", u"=", u"x"}}},
      {u"name missing ''", {{u"name", u"missing", u""}}},
      {u" name missing ''", {{u"", u"name", u"missing"}}},
      {u"dataid IN ''A,B,''", {{u"dataid", u"IN", u"A,B,"}}},
  };
  for (const Case& c : cases) {
    CFilters filters;
    ParseFilter(c.text, filters);
    EXPECT_EQ(filters, c.expected) << lvtest::Utf8(c.text);
  }

  // The list is appended to, never cleared; a null text appends nothing.
  CFilters filters{{u"kept", u"=", u"1"}};
  ParseFilter(nullptr, filters);
  ParseFilter(u"b <> '2'", filters);
  EXPECT_EQ(filters, (CFilters{{u"kept", u"=", u"1"}, {u"b", u"<>", u"2"}}));
}

// An empty property is writable because its text starts with a space, which the parser reads as an
// empty first piece. An empty operator works only with an empty value.
TEST(FilterTest, WritableConditionsRoundTrip) {
  const CFilter conditions[] = {
      {u"name", u"=", u"Smith"}, {u"name", u"contains", u"a b  c"}, {u"name", u"missing", u""}, {u"", u"=", u"x"},
      {u"name", u"", u""},
  };
  for (const CFilter& condition : conditions) {
    ASSERT_TRUE(IsFilterWritable(condition));
    const std::u16string text = CreateFilterString({condition});
    CFilters read;
    ParseFilter(text.c_str(), read);
    EXPECT_EQ(read, CFilters{condition}) << lvtest::Utf8(text);
  }
  EXPECT_EQ(CreateFilterString({{u"name", u"starts", u"A B"}}), u"name starts 'A B'");
  EXPECT_EQ(CreateFilterString({}), u"");
}

// The format has no escape: a condition that would read back differently is refused by the
// check and reported by the writer, which still writes the text the stored form expects.
TEST(FilterTest, UnwritableConditionsAreReported) {
  // A quote in any part would end the quoting early, and a space in a property or operator would
  // split it into two pieces.
  const CFilter conditions[] = {
      {u"name", u"=", u"O'Brien"},     {u"it's", u"=", u"x"}, {u"name", u"'=", u"x"}, {u"first name", u"=", u"x"},
      {u"name", u"starts with", u"x"}, {u"name", u"", u"x"},  // the value would read back as the operator
  };
  for (const CFilter& condition : conditions) {
    EXPECT_FALSE(IsFilterWritable(condition)) << lvtest::Utf8(condition.Value);
    // The writer reports through a message box. This object answers it with No for its lifetime
    // and records it, so the test can run unattended and count the reports.
    lvtest::ScopedMessageBoxAnswer answer(IDNO);
    const std::u16string text = CreateFilterString({condition});
    EXPECT_EQ(answer.shown().size(), 1u);
    EXPECT_EQ(text, condition.Property + u" " + condition.Operator + u" '" + condition.Value + u"'");
  }

  lvtest::ScopedMessageBoxAnswer answer(IDNO);
  // Each condition is writable alone, but two are joined without a separator, so the list as a
  // whole is reported, once.
  EXPECT_EQ(CreateFilterString({{u"a", u"=", u"1"}, {u"b", u"=", u"2"}}), u"a = '1'b = '2'");
  EXPECT_EQ(answer.shown().size(), 1u);
}

// The store is declared before the items and so outlives them; an item that is destroyed while in
// a store still leaves it, which needs the store alive.
class ManualFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (CTestDataItem* item : {&a, &b, &c, &otherType}) {
      // "dataid" is the property that a manual filter names, and it must hold the id in braces,
      // the same form that Id gives.
      item->Put(u"dataid", groundwork::GUIDToString(item->GetGUID(), /*withoutBraces=*/false));
      store.GetDataItems()->Add(item);
    }
  }
  static std::u16string Id(const CDataItem& item) {
    return groundwork::GUIDToString(item.GetGUID(), /*withoutBraces=*/false);
  }

  CDataStore store;
  CTestDataItem a{u"activity", kGuidA};
  CTestDataItem b{u"activity", kGuidB};
  CTestDataItem c{u"activity", kGuidC};
  CTestDataItem otherType{u"xvariable", {0xD, 2, 3, {4, 5, 6, 7, 8, 9, 10, 14}}};
};

// Every id is followed by a comma, the last one too, and the list stands between doubled quotes.
// Order and repeats survive the round trip: c, a, c comes back as c, a, c.
TEST_F(ManualFilterTest, WritesAndReadsItemsInOrder) {
  EXPECT_EQ(GetFilterStringFromDataItems({}), u"");
  EXPECT_EQ(GetFilterStringFromDataItems({&a}), u"dataid IN ''" + Id(a) + u",''");

  const std::u16string text = GetFilterStringFromDataItems({&c, &a, &c});
  EXPECT_EQ(text, u"dataid IN ''" + Id(c) + u"," + Id(a) + u"," + Id(c) + u",''");
  EXPECT_EQ(GetDataItemsFromString(text.c_str(), &store), (CDataItemList{&c, &a, &c}));

  // Ids naming no item are skipped; any filter is read as if it were a manual one.
  const std::u16string stale = u"dataid IN ''{00000000-0000-0000-0000-000000000001}," + Id(b) + u",junk,''";
  EXPECT_EQ(GetDataItemsFromString(stale.c_str(), &store), CDataItemList{&b});
  EXPECT_EQ(GetDataItemsFromString((u"name = '" + Id(a) + u"'").c_str(), &store), CDataItemList{&a});
  for (const char16_t* none : {static_cast<const char16_t*>(nullptr), u"", u"name = 'Smith'"})
    EXPECT_TRUE(GetDataItemsFromString(none, &store).empty());
}

// No id can be resolved without a store, so altering returns an empty filter and not the text
// passed in. A caller that stores the result loses the earlier entries.
TEST_F(ManualFilterTest, WithoutStoreGivesNothing) {
  const std::u16string text = GetFilterStringFromDataItems({&a});
  EXPECT_TRUE(GetDataItemsFromString(text.c_str(), nullptr).empty());
  EXPECT_EQ(AlterManualFilter(text.c_str(), &b, nullptr, true), u"");
  EXPECT_EQ(GetDataItemFromGUID(kGuidA, u"activity", nullptr), nullptr);
}

TEST_F(ManualFilterTest, AlterAddsAndRemoves) {
  std::u16string text = AlterManualFilter(u"", &a, &store, /*add=*/true);
  EXPECT_EQ(text, GetFilterStringFromDataItems({&a}));
  // Adding does not look for duplicates: a is already listed, so adding b and a gives a, b, a.
  text = AlterManualFilter(text.c_str(), CDataItemList{&b, &a}, &store, /*add=*/true);
  EXPECT_EQ(GetDataItemsFromString(text.c_str(), &store), (CDataItemList{&a, &b, &a}));

  // Removal takes every entry of the item and keeps the order of the rest.
  text = AlterManualFilter(text.c_str(), &a, &store, /*add=*/false);
  EXPECT_EQ(text, GetFilterStringFromDataItems({&b}));
  // Removing an item that is not there rebuilds the filter without stale ids.
  const std::u16string stale = text.substr(0, text.size() - 2) + u"{00000000-0000-0000-0000-000000000001},''";
  EXPECT_EQ(AlterManualFilter(stale.c_str(), &c, &store, false), text);
  // Removing the last item gives an empty string, not a condition with an empty list.
  EXPECT_EQ(AlterManualFilter(text.c_str(), &b, &store, false), u"");
  // A null item names nothing: adding it changes nothing.
  EXPECT_EQ(AlterManualFilter(text.c_str(), static_cast<CDataItem*>(nullptr), &store, true), text);
  EXPECT_EQ(GetFilterStringFromDataItems({nullptr}), u"");
}

// Both id and type have to match, and the type is case sensitive: "Activity" does not find an
// "activity".
TEST_F(ManualFilterTest, ItemFromGuidKeepsToItsType) {
  EXPECT_EQ(GetDataItemFromGUID(kGuidB, u"activity", &store), &b);
  EXPECT_EQ(GetDataItemFromGUID(otherType.GetGUID(), u"activity", &store), nullptr);
  EXPECT_EQ(GetDataItemFromGUID(otherType.GetGUID(), u"xvariable", &store), &otherType);
  EXPECT_EQ(GetDataItemFromGUID(kGuidA, u"Activity", &store), nullptr);

  // The null GUID is compared like any other id.
  CTestDataItem untyped{u"activity", GUID_NULL};
  store.GetDataItems()->Add(&untyped);
  EXPECT_EQ(GetDataItemFromGUID(GUID_NULL, u"activity", &store), &untyped);
  store.GetDataItems()->Remove(&untyped);
}

}  // namespace
