// The process data view's rules that need no view: the column groups of the X variables,
// the change lists of the custom columns, the row filter of the activity grids, the custom
// section of the additional-data page and the picture states of the slide view.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "lv/processdataview/ProcessColumnMenus.h"
#include "lv/processdataview/ProcessCustomColumns.h"
#include "lv/processdataview/ProcessPrint.h"
#include "lv/processdataview/ProcessTaskPanes.h"
#include "lv/tests/processdataview/ProcessOutputFixture.h"

namespace {

using Strings = std::vector<std::u16string>;

// Both predicates run on every name, so the one table also shows that no listed name belongs to
// both groups. The capitalised Type beside type pins a comparison that heeds case, and name,
// activity and comments fall in neither group.
TEST(ProcessColumnRulesTest, TheGroupsOfTheXVariablesAreMatchedExactly) {
  const struct {
    const char16_t* property;
    bool data;
    bool history;
  } kCases[] = {
      {u"type", true, false},       {u"datatype", true, false},   {u"units", true, false},
      {u"upperlimit", true, false}, {u"target", true, false},     {u"lowerlimit", true, false},
      {u"optimal", true, false},    {u"status", false, true},     {u"analysis", false, true},
      {u"results", false, true},    {u"statusdate", false, true}, {u"name", false, false},
      {u"Type", false, false},      {u"activity", false, false},  {u"comments", false, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsDataGroupColumn(c.property), c.data);
    EXPECT_EQ(IsStatusHistoryColumn(c.property), c.history);
  }
}

// StrikeCommonStrings works on both lists in place: what is left of the first is to be removed
// from the grid, what is left of the second is to be added. Strings are struck pair by pair, not
// as a set, so two "a,1" against one "a,1" leave one "a,1" to remove.
TEST(ProcessColumnRulesTest, OnlyChangedPropertyStringsAreLeftToRemoveAndToAdd) {
  const struct {
    Strings shown, current, removed, added;
  } kCases[] = {
      {{u"a,1", u"b,1"}, {u"a,1", u"b,1"}, {}, {}},
      {{u"a,1"}, {u"a,1", u"c,1"}, {}, {u"c,1"}},
      {{u"a,1", u"b,1"}, {u"a,1"}, {u"b,1"}, {}},
      // A renamed field: its old string goes, its new one comes (at the end of the grid).
      {{u"a,1", u"b,Old"}, {u"a,1", u"b,New"}, {u"b,Old"}, {u"b,New"}},
      // One occurrence each.
      {{u"a,1", u"a,1"}, {u"a,1"}, {u"a,1"}, {}},
      {{}, {u"x,1"}, {}, {u"x,1"}},
  };
  for (const auto& c : kCases) {
    // Copied because the call edits both of its arguments and the table is const.
    Strings shown = c.shown, current = c.current;
    StrikeCommonStrings(shown, current);
    EXPECT_EQ(shown, c.removed);
    EXPECT_EQ(current, c.added);
  }
  // The property ends at the first comma, so a caption with a comma of its own does no harm. A
  // string without a comma is returned whole.
  EXPECT_EQ(PropertyOfString(u"cost2,Cost, More"), u"cost2");
  EXPECT_EQ(PropertyOfString(u"nocomma"), u"nocomma");
}

struct ProcessRowFilterTest : lvtest::ProcessOutputFixture {};

// A zero counts as a value (dpmo "0") but an empty string does not (cost ""). Caption and comments
// never make an activity count as filled, whatever they hold.
TEST_F(ProcessRowFilterTest, AnActivityHasDataWhenAnyDataOrCustomPropertyHoldsAValue) {
  AddCustomField(u"activity", u"owner", u"Owner", 1, u"lean");
  CCatalogItem* custom = CustomCatalog(u"activity");
  const struct {
    const char16_t* property;
    const char16_t* value;
    bool hasData;
  } kCases[] = {
      {u"caption", u"Weld", false}, {u"cycletime", u"3", true}, {u"nvapct", u"0.1", true},  {u"fte", u"2", true},
      {u"dpmo", u"0", true},        {u"owner", u"Kim", true},   {u"comments", u"x", false}, {u"cost", u"", false},
  };
  for (const auto& c : kCases) {
    // Each case gets a fresh item, so that a value set by an earlier case cannot make a later one
    // true.
    CDataItem* item = AddActivity(u"Weld");
    // The name is wrapped in a string because comparing the two pointers would compare addresses,
    // not text.
    if (std::u16string(c.property) == u"owner")
      SetCustom(item, c.property, c.value);
    else
      item->SetProperty(c.property, c.value);
    EXPECT_EQ(ActivityItemHasData(item, custom), c.hasData) << c.hasData;
  }
  CDataItem* customOnly = AddActivity(u"Paint");
  SetCustom(customOnly, u"owner", u"Kim");
  EXPECT_FALSE(ActivityItemHasData(customOnly, nullptr)) << "without the custom catalog item";
  // A missing item is answered with true, the opposite of an empty one.
  EXPECT_TRUE(ActivityItemHasData(nullptr, custom));
}

TEST(ProcessColumnRulesTest, TheCustomSectionHoldsTheMemoFieldsOfTheCategory) {
  auto custom = std::make_unique<CCustomCatalogItem>();
  custom->CreateProperty(u"leannote", u"Lean & Note", u"", 0, 4, u"", u"", u"lean", u"", u"");
  custom->CreateProperty(u"procnote", u"Process Note", u"", 0, 4, u"", u"", u"Process", u"", u"");
  // Budget shares leannote's category and differs in the fifth argument, 0 instead of 4, so its
  // absence below comes from the kind of field and not from the category.
  custom->CreateProperty(u"budget", u"Budget", u"", 0, 0, u"", u"", u"lean", u"", u"");
  const std::u16string lean = BuildProcessCustomSection(custom.get(), u"lean");
  // The caption is escaped for HTML before the colon is added, so a search for the raw "&" form
  // would not find it.
  EXPECT_NE(lean.find(u"Lean &amp; Note:"), std::u16string::npos);
  EXPECT_EQ(lean.find(u"procnote"), std::u16string::npos);
  EXPECT_EQ(lean.find(u"budget"), std::u16string::npos) << "only memo fields";
  EXPECT_NE(lean.find(u"rows=\"1\"></TEXTAREA>\r\n<br>"), std::u16string::npos);
  EXPECT_NE(BuildProcessCustomSection(custom.get(), u"process").find(u"id=\"procnote\""), std::u16string::npos)
      << "the category is compared without regard to case";
  // The empty category still finds procnote, whose own category is Process, so it is not matched
  // as a category like the others.
  const std::u16string variables = BuildProcessCustomSection(custom.get(), u"");
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // starts-with test.
  EXPECT_EQ(variables.rfind(u"<br><span", 0), 0u) << "a variable's entry begins with a line break";
  EXPECT_NE(variables.find(u"procnote"), std::u16string::npos);
  EXPECT_EQ(BuildProcessCustomSection(nullptr, u""), u"");
}

TEST(ProcessColumnRulesTest, TheSlideViewReceivesTheFourTabsInOrder) {
  std::vector<int> states;
  // The walk relies on -1 as its end mark: 1, 2, 3 and 4 are collected, and the answer to 4 ends
  // the loop.
  for (int state = 1; state != -1; state = NextProcessPictureState(state)) states.push_back(state);
  EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(NextProcessPictureState(3), 4);
  EXPECT_EQ(NextProcessPictureState(4), -1);
}

}  // namespace
