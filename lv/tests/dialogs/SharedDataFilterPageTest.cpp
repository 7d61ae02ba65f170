// The Filter page of the shared data dialog: reading a stored mode and condition, the
// comparisons and value editors of each column kind, checking the value, and the mode
// and condition written beside a data table's row or column source.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/HtmlElementProperties.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/tests/dialogs/SharedDataFixture.h"

using namespace vcl;
using namespace vcltest;

namespace {

using Map = CHtmlElementProperties;

// Runs the Filter page in a round trip: a mode and condition go into the property map, the dialog
// opens on them, a script changes the page, and the text that OK writes is compared. Open binds a
// data table to the Risk category unless the test has already stored a source. Condition makes the
// choices in the order the page needs, and Written shows the dialog and reports the stored
// condition or a refusal. The map is kept between calls, so a second Open in a test starts from
// what the first one stored.
class FilterPageTest : public lvtest::SharedDataDialogFixture {
 protected:
  void SetUp() override {
    lvtest::SharedDataDialogFixture::SetUp();
    risk = AddCategory(u"_risk", u"Risk");
    // The columns cover text, list, integer, decimal and date. Their order here matters, since the
    // column box lists them in this order and not by name.
    AddFields(risk, {{u"_title", u"Title"},
                     {u"_level", u"Level", DATAFORMAT_STRING, CONTROLTYPE_LIST},
                     {u"_count", u"Count", DATAFORMAT_INT},
                     {u"_cost", u"Cost", DATAFORMAT_FLOAT},
                     {u"_due", u"Due", DATAFORMAT_DATE, CONTROLTYPE_DATE}});
    // High and Low are shown, h and l are stored.
    risk->SetPropertyFlag(u"_level", 10, u"High|h,Low|l");
    // A category without columns, for the cases in which no condition can be made.
    AddCategory(u"_empty", u"Empty");
  }

  TSharedDataDialog& Open(const char16_t* attribute = u"datasrc-row") {
    Map::SetProperty(map, u"control", u"datatable");
    // A source that is already stored is kept, which lets a test preset another category or reopen
    // on its own result.
    if (!Map::HasProperty(map, attribute)) Map::SetProperty(map, attribute, u"/_risk");
    dialog.reset();
    dialog = std::make_unique<TSharedDataDialog>(Application);
    dialog->SetControlProperties(&map, attribute);
    return *dialog;
  }
  // Enters the Filter page, checks rbFilter and chooses the column and comparison.
  static void Condition(TSharedDataDialog& d, const char16_t* column, const char16_t* comparison) {
    // The order counts: the column box is disabled until the filter mode is checked, and the
    // comparisons offered depend on the column.
    ChooseTab(*d.pcPages, u"Filter");
    Check(*d.rbFilter);
    Choose(*d.cbFilterProperty, column);
    Choose(*d.cbFilterComparison, comparison);
  }
  // Shows the dialog, lets `script` set the condition, clicks OK and returns what was
  // written under "filter-row" ("refused" when OK was refused).
  // `refused` runs while the dialog is still open after a refused OK.
  std::u16string Written(const std::function<void(TSharedDataDialog&)>& script,
                         const std::function<void(TSharedDataDialog&)>& refused = {}) {
    // The starting value stands unless OK is accepted, so a refusal can be told from an accepted
    // but empty condition.
    std::u16string result = u"refused";
    Show([&](TSharedDataDialog& d) {
      // The condition is read while the script still runs, because the map is written when OK is
      // clicked. After a refusal the callback sees the dialog open, with its balloon and focus,
      // before Show cancels it.
      script(d);
      Click(*d.btnOk);
      if (d.ModalResult() == mrOk)
        result = Map::GetProperty(map, u"filter-row");
      else if (refused)
        refused(d);
    });
    return result;
  }
  static std::vector<std::u16string> Items(const TComboBox& box) {
    std::vector<std::u16string> items;
    for (int i = 0; i < box.Items().Count(); ++i) items.push_back(box.Items().Strings(i));
    return items;
  }

  CCustomCatalogItem* risk = nullptr;
};

TEST_F(FilterPageTest, AStoredMissingConditionOpensWithoutAValueEditor) {
  Map::SetProperty(map, u"datamode-row", u"filter");
  // A condition is the field key, the comparison and a value in single quotes. "missing" needs no
  // value but keeps the empty quotes.
  Map::SetProperty(map, u"filter-row", u"_title missing ''");
  TSharedDataDialog& d = Open();
  EXPECT_TRUE(d.tsFilter->TabVisible());
  EXPECT_TRUE(d.rbFilter->Checked());
  EXPECT_EQ(d.cbFilterProperty->Text(), u"Title");
  EXPECT_EQ(d.cbFilterComparison->Text(), LoadLvString(IDS_CMP_MISSING));
  for (TControl* editor :
       std::initializer_list<TControl*>{d.lblValue, d.cbFilterValue, d.ebFilterValue, d.dpFilterValue})
    EXPECT_FALSE(editor->Visible()) << lvtest::Utf8(editor->Name());
  // OK without any change has to write back the same text, although no value editor is visible to
  // read from.
  EXPECT_EQ(Written([](TSharedDataDialog&) {}), u"_title missing ''");
  EXPECT_EQ(Map::GetProperty(map, u"datamode-row"), u"filter");
}

TEST_F(FilterPageTest, EachColumnKindOffersItsComparisons) {
  Open();
  struct Case {
    const char16_t* column;
    std::vector<unsigned int> texts;
  };
  // Numbers and dates get six ordering comparisons each, with different words. Text gets eight,
  // among them the two that test for a missing value.
  const Case cases[] = {
      {u"Count",
       {IDS_CMP_EQUAL_TO, IDS_CMP_NOT_EQUAL_TO, IDS_CMP_GREATER, IDS_CMP_GREATER_EQUAL, IDS_CMP_LESS,
        IDS_CMP_LESS_EQUAL}},
      {u"Title",
       {IDS_CMP_IS, IDS_CMP_IS_NOT, IDS_CMP_STARTS, IDS_CMP_ENDS, IDS_CMP_CONTAINS, IDS_CMP_NOT_CONTAINS,
        IDS_CMP_MISSING, IDS_CMP_NON_MISSING}},
      {u"Due", {IDS_CMP_IS, IDS_CMP_IS_NOT, IDS_CMP_AFTER, IDS_CMP_ON_OR_AFTER, IDS_CMP_BEFORE, IDS_CMP_ON_OR_BEFORE}},
  };
  Show([&](TSharedDataDialog& d) {
    ChooseTab(*d.pcPages, u"Filter");
    EXPECT_FALSE(d.cbFilterProperty->Enabled());  // until the filter mode is chosen
    Check(*d.rbFilter);
    EXPECT_EQ(Items(*d.cbFilterProperty),
              (std::vector<std::u16string>{u"Title", u"Level", u"Count", u"Cost", u"Due"}));  // field order
    // Due comes last in the table on purpose: the check after the loop expects the date editor
    // that this column leaves visible.
    for (const Case& c : cases) {
      Choose(*d.cbFilterProperty, c.column);
      std::vector<std::u16string> expected;
      for (unsigned int id : c.texts) expected.push_back(LoadLvString(id));
      EXPECT_EQ(Items(*d.cbFilterComparison), expected) << lvtest::Utf8(c.column);
    }
    EXPECT_TRUE(d.dpFilterValue->Visible());
    EXPECT_FALSE(d.ebFilterValue->Visible());
    // Going back to a number column has to bring the plain edit box in again.
    Choose(*d.cbFilterProperty, u"Count");
    EXPECT_TRUE(d.ebFilterValue->Visible());
  });
}

TEST_F(FilterPageTest, AListColumnStoresTheListValueOrTheTypedText) {
  Open();
  EXPECT_EQ(Written([](TSharedDataDialog& d) {
              Condition(d, u"Level", LoadLvString(IDS_CMP_IS).c_str());
              // With an exact comparison only listed entries can be chosen. Choosing Low stores
              // its value, giving "_level = 'l'".
              EXPECT_EQ(d.cbFilterValue->Style(), csDropDownList);
              EXPECT_EQ(Items(*d.cbFilterValue), (std::vector<std::u16string>{u"High", u"Low"}));
              Choose(*d.cbFilterValue, u"Low");
            }),
            u"_level = 'l'");
  Open();
  EXPECT_TRUE(dialog->rbFilter->Checked());
  // The stored l is turned back into the text Low when the dialog opens.
  EXPECT_EQ(dialog->cbFilterValue->Text(), u"Low");
  EXPECT_EQ(Written([](TSharedDataDialog& d) {
              ChooseTab(*d.pcPages, u"Filter");
              Choose(*d.cbFilterComparison, LoadLvString(IDS_CMP_CONTAINS));
              // "contains" compares part of a text, so the box becomes editable and what is typed
              // is stored as it stands, even though "ig" is no list entry.
              EXPECT_EQ(d.cbFilterValue->Style(), csDropDown);
              d.cbFilterValue->SetText(u"ig");
            }),
            u"_level contains 'ig'");
}

TEST_F(FilterPageTest, NumbersAndDatesAreStoredInTheirRawForms) {
  // The typed text follows the user's number format, so its decimal mark may be a comma, while the
  // stored condition has a point in it.
  const std::u16string typed = groundwork::DoubleToStr(1.5, groundwork::eUserFormat);
  Open();
  EXPECT_EQ(Written([&](TSharedDataDialog& d) {
              Condition(d, u"Cost", LoadLvString(IDS_CMP_GREATER).c_str());
              d.ebFilterValue->SetText(typed);
            }),
            u"_cost > '1.5'");
  Open();
  EXPECT_EQ(dialog->ebFilterValue->Text(), typed);
  EXPECT_EQ(Written([](TSharedDataDialog& d) {
              Condition(d, u"Due", LoadLvString(IDS_CMP_ON_OR_AFTER).c_str());
              // The picker takes a day number, and the condition stores it as year, month and day,
              // so the stored text does not depend on the user's date format.
              d.dpFilterValue->SetDate(38777);  // 1 March 2006
            }),
            u"_due >= '2006-03-01'");
  Open();
  EXPECT_EQ(dialog->dpFilterValue->Date(), 38777);
}

TEST_F(FilterPageTest, OkRefusesAValueThatDoesNotSuitTheColumn) {
  struct Case {
    const char16_t* column;
    const char16_t* comparison;
    std::u16string typed;
    std::u16string message;
    const char16_t* at;
  };
  // The first two values cannot be read as numbers. The last two hold a single quote, which would
  // end the quoted value early, as in _title = 'O'Brien'.
  const Case cases[] = {
      {u"Count", u"=", u"x", LoadLvString(IDS_ENTER_INTEGER), u"ebFilterValue"},
      {u"Cost", u"=", u"abc", LoadLvString(IDS_ENTER_NUMBER), u"ebFilterValue"},
      {u"Title", u"=", u"O'Brien", LoadLvString(IDS_FILTER_VALUE_QUOTE), u"ebFilterValue"},
      {u"Level", u"contains", u"it's", LoadLvString(IDS_FILTER_VALUE_QUOTE), u"cbFilterValue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lvtest::Utf8(c.typed));
    // A refused OK writes no condition, so each case opens on the same state as the one before it.
    Open();
    EXPECT_EQ(Written(
                  [&](TSharedDataDialog& d) {
                    ChooseTab(*d.pcPages, u"Filter");
                    Check(*d.rbFilter);
                    Choose(*d.cbFilterProperty, c.column);
                    // The "=" in the table is only a marker for the first comparison. Index 4 is
                    // "contains" in the order text columns use: is, is not, starts, ends,
                    // contains. Building a u16string makes this compare characters and not
                    // pointers.
                    const int code = c.comparison == std::u16string(u"=") ? 0 : 4;
                    d.cbFilterComparison->SetItemIndex(code);
                    // Setting the index from code does not raise the change event, so the handler
                    // is called here to let the value editors follow the comparison.
                    d.OnFilterPropValueChange(d.cbFilterComparison);
                    // Only the visible editor gets the text: the edit box for Count, Cost and
                    // Title, the combo box for Level.
                    if (d.ebFilterValue->Visible()) d.ebFilterValue->SetText(c.typed);
                    if (d.cbFilterValue->Visible()) d.cbFilterValue->SetText(c.typed);
                    // Leaves the Filter page before OK, so that the check for the active page
                    // proves that the refusal brings the user back to it.
                    ChooseTab(*d.pcPages, u"Data");
                  },
                  [&](TSharedDataDialog& d) {
                    EXPECT_EQ(Balloons(), (std::vector<std::u16string>{c.message}));
                    EXPECT_EQ(d.pcPages->ActivePage(), d.tsFilter);
                    EXPECT_EQ(d.ActiveControl() ? d.ActiveControl()->Name() : u"", c.at);
                  }),
              u"refused");
    CloseBalloons();
  }
}

TEST_F(FilterPageTest, AnotherCategoryFallsBackToManualWithoutACondition) {
  Map::SetProperty(map, u"datamode-row", u"filter");
  Map::SetProperty(map, u"filter-row", u"_title = 'x'");
  Open();
  Show([&](TSharedDataDialog& d) {
    EXPECT_TRUE(d.rbFilter->Checked());
    // The stored condition names a column of Risk, which means nothing for Empty, so the mode goes
    // back to manual and the condition is cleared.
    d.tvSharedData->SetSelected(Node(u"Empty"));
    Click(*d.btnOk);
  });
  EXPECT_EQ(Map::GetProperty(map, u"datasrc-row"), u"/_empty");
  EXPECT_EQ(Map::GetProperty(map, u"datamode-row"), u"manual");
  EXPECT_EQ(Map::GetProperty(map, u"filter-row"), u"");
}

// A filter on a category without columns composes an empty condition.
TEST_F(FilterPageTest, AFilterOnACategoryWithoutColumnsIsEmpty) {
  Map::SetProperty(map, u"datasrc-row", u"/_empty");
  Open();
  EXPECT_EQ(Written([](TSharedDataDialog& d) {
              ChooseTab(*d.pcPages, u"Filter");
              Check(*d.rbFilter);
              EXPECT_TRUE(Items(*d.cbFilterProperty).empty());
            }),
            u"");
  // The filter mode is kept even though there is nothing to filter by, unlike a change of
  // category, which resets it.
  EXPECT_EQ(Map::GetProperty(map, u"datamode-row"), u"filter");
}

TEST_F(FilterPageTest, AStoredConditionOnAGoneFieldOpensInAllMode) {
  Map::SetProperty(map, u"datamode-col", u"filter");
  Map::SetProperty(map, u"filter-col", u"_gone = 'x'");
  Map::SetProperty(map, u"datasrc-col", u"/_risk");
  Open(u"datasrc-col");
  // The condition cannot be shown without its field, so the page opens on "all", and OK then
  // replaces the stored filter mode.
  EXPECT_TRUE(dialog->rbShowAll->Checked());
  Show([](TSharedDataDialog& d) { Click(*d.btnOk); });
  EXPECT_EQ(Map::GetProperty(map, u"datamode-col"), u"all");
  // The suffix of the source attribute decides which names are written: a column source leaves the
  // row names alone.
  EXPECT_FALSE(Map::HasProperty(map, u"datamode-row"));
}

TEST_F(FilterPageTest, ASourceUnderDatasrcGetsNoModeOrCondition) {
  Map::SetProperty(map, u"datasrc", u"/_risk");
  Open(u"datasrc");
  Show([](TSharedDataDialog& d) { Click(*d.btnOk); });
  EXPECT_EQ(Map::GetProperty(map, u"datasrc"), u"/_risk");
  // A plain datasrc has no row or column suffix, so OK writes the source and none of these four
  // names.
  for (const char16_t* name : {u"datamode-row", u"filter-row", u"datamode-col", u"filter-col"})
    EXPECT_FALSE(Map::HasProperty(map, name)) << lvtest::Utf8(name);
}

}  // namespace
