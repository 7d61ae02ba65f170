// The custom rows of the start page's financial section: each kind of field's value cell,
// the fields switched on in both layouts, and a renamed field that keeps its switch.

#include <gtest/gtest.h>

#include <string>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectFinancial.h"
#include "groundwork/NumberUtil.h"
#include "lv/homeview/StartPage.h"
#include "lv/tests/homeview/HomeViewFixture.h"
#include "lv/viewbase/StartPageSettings.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"

namespace {

constexpr const char16_t* kFinancialKey = u"General\\StartPage\\Financial";

class StartPageFinancialTest : public HomeViewTest {
 protected:
  // The user category attached to the financial type, with one field per row.
  struct Field {
    const char16_t* key;
    const char16_t* label;
    int format;
    int control;
  };
  CCustomCatalogItem* AddFinancialFields(std::initializer_list<Field> fields) {
    auto* category = new CCustomCatalogItem();
    category->SetItemFlag(IF_TYPE, u"financial");
    category->SetItemFlag(IF_UINAME, u"Financial");
    category->SetItemFlag(IF_COLLECTIONTYPE, u"2");
    for (const Field& f : fields)
      category->CreateProperty(f.key, f.label, f.label, f.format, f.control, u"", u"", u"", u"", u"");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
    project.GetProjectFinancial()->CreateAttachedDataItem();  // where the values are kept
    return category;
  }
  void SwitchOn(const char16_t* key) { store->SetBool(kFinancialKey, key, true); }
};

// Each control type and data format gives its own cell; markup in a value shows as typed.
TEST_F(StartPageFinancialTest, EachKindOfFieldHasItsValueCell) {
  CCustomCatalogItem* category = AddFinancialFields({
      {u"_int", u"Whole", DATAFORMAT_INT, CONTROLTYPE_SINGLE},
      {u"_float", u"Rate", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE},
      {u"_text", u"Note", DATAFORMAT_STRING, CONTROLTYPE_SINGLE},
      {u"_memo", u"Memo", DATAFORMAT_STRING, CONTROLTYPE_MEMO},
      {u"_date", u"Due", DATAFORMAT_DATE, CONTROLTYPE_DATE},
      {u"_odd", u"Odd date", DATAFORMAT_STRING, CONTROLTYPE_DATE},
      {u"_size", u"Size", DATAFORMAT_STRING, CONTROLTYPE_LIST},
  });
  category->SetPropertyFlag(u"_size", PF_LISTVALUES,
                            CCustomCatalogItem::MakeListValuesString({{u"Small", u"s"}, {u"Large <L>", u"l"}}).c_str());
  CCatalogItem* item = CustomFinancialItem(project.GetDataStore());
  ASSERT_EQ(item, category);
  CDataItem* values = project.GetProjectFinancial();
  // Numbers and dates in the user's format, grouped.
  std::u16string date;
  ASSERT_TRUE(FormatDate(45000, u"ddddd", date));
  const std::u16string whole = u"<td nowrap align=\"right\">" + groundwork::FormatNumber(1235, 0, false, true);
  const std::u16string rate = u"<td nowrap align=\"right\">" + groundwork::FormatNumber(1234.25, 2, true, true);
  const std::u16string due = u"<td nowrap align=\"right\">" + date;
  struct Case {
    const char16_t* key;
    const char16_t* stored;
    const char16_t* cell;
  };
  const Case cases[] = {
      {u"_int", u"1234.6", whole.c_str()},
      {u"_float", u"1234.25", rate.c_str()},
      {u"_text", u"a <b> & c", u"<td nowrap align=\"left\">a &lt;b&gt; &amp; c"},
      {u"_memo", u"plain", u"<td nowrap align=\"left\">plain"},
      {u"_date", u"45000", due.c_str()},
      {u"_odd", u"45000", u"<td nowrap align=\"right\">"},
      {u"_size", u"1", u"<td nowrap align=\"left\">Large &lt;L&gt;"},
  };
  for (const Case& c : cases) {
    values->SetProperty(c.key, c.stored);
    EXPECT_EQ(platform::ToUtf8(CustomFinancialValueText(*item, values, c.key)), platform::ToUtf8(c.cell))
        << platform::ToUtf8(c.key);
  }
  // Without the financial item every value reads empty.
  EXPECT_EQ(platform::ToUtf8(CustomFinancialValueText(*item, nullptr, u"_int")), "<td nowrap align=\"right\">0");
}

TEST_F(StartPageFinancialTest, TheFieldsSwitchedOnShowInBothLayouts) {
  AddFinancialFields({{u"_bonus", u"Bonus & <Reward>", DATAFORMAT_INT, CONTROLTYPE_SINGLE},
                      {u"_tax", u"Tax", DATAFORMAT_INT, CONTROLTYPE_SINGLE}});
  project.GetProjectFinancial()->SetProperty(u"_bonus", u"500");
  for (double style : {0.0, 1.0}) {
    store->SetNumeric(u"General\\StartPage", u"Style", style);
    store->SetBool(kFinancialKey, u"_bonus", false);
    THomeView* view = OpenHome(project);
    EXPECT_FALSE(Shows(view, u"financial-content", u"Custom Financial Data")) << "nothing switched on";
    delete view;
    SwitchOn(u"_bonus");
    view = OpenHome(project);
    const std::u16string text = Section(view, u"financial-content");
    EXPECT_NE(text.find(u"Custom Financial Data"), std::u16string::npos) << platform::ToUtf8(text);
    EXPECT_NE(text.find(u"Bonus & <Reward>"), std::u16string::npos) << platform::ToUtf8(text);
    EXPECT_NE(text.find(u"500"), std::u16string::npos);
    EXPECT_EQ(text.find(u"Tax"), std::u16string::npos);
    delete view;
  }
}

// Renaming a field moves its switch to the new name, switched on, and the page follows a
// second later; a rename of a field without a switch stores nothing.
TEST_F(StartPageFinancialTest, ARenamedFieldKeepsItsSwitch) {
  CCustomCatalogItem* category = AddFinancialFields({{u"_bonus", u"Bonus", DATAFORMAT_INT, CONTROLTYPE_SINGLE},
                                                     {u"_tax", u"Tax", DATAFORMAT_INT, CONTROLTYPE_SINGLE}});
  SwitchOn(u"_bonus");
  THomeView* view = OpenHome(project);
  ASSERT_TRUE(Shows(view, u"financial-content", u"Bonus"));
  category->SetPropertyFlag(u"_bonus", PF_NAME, u"_reward");
  category->SetPropertyFlag(u"_reward", PF_UINAME, u"Reward");
  EXPECT_FALSE(store->ItemExists(kFinancialKey, u"_bonus"));
  EXPECT_TRUE(store->GetBool(kFinancialKey, u"_reward", false));
  vcltest::Advance(THomeView::kRefreshDelayMs);
  EXPECT_TRUE(Shows(view, u"financial-content", u"Reward"));
  category->SetPropertyFlag(u"_tax", PF_NAME, u"_duty");
  EXPECT_FALSE(store->ItemExists(kFinancialKey, u"_duty"));
  delete view;
}

}  // namespace
