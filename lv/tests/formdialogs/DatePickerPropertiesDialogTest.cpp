// The date picker properties dialog: the default date and format read from a date control
// and written back, the list of formats, data sharing on OK and a stored source that no
// longer fits the project.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/catalog/CatalogProperty.h"
#include "groundwork/DateUtil.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/DatePickerPropertiesDialog.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/ControlDialogFixture.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "platform/base/ComPtr.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace date_picker_properties_dialog_test {

using namespace vcl;
using formviewtest::Page;
using platform::ComPtr;
using vcltest::Choose;
using vcltest::Click;
using Dialog = TDatePickerPropertiesDialog;
using DatePickerPropertiesDialogTest = formdialogtest::ControlDialogTest<Dialog>;

std::u16string ShortDate(double date) {
  std::u16string text;
  groundwork::ConvertDateToStr(date, u"ddddd", text, LOCALE_USER_DEFAULT);
  return text;
}

TEST_F(DatePickerPropertiesDialogTest, AStoredDateControlOpensAsSavedAndOkWritesItBack) {
  const struct {
    const char* attributes;
    std::u16string shown;
    int format;
    const char16_t *storedDefault, *storedFormat;
  } cases[] = {
      {"clv:default-value=2005-10-21 clv:date-format=\"d'-'MMM'-'yyyy\"", ShortDate(38646), 6, u"2005-10-21",
       u"d'-'MMM'-'yyyy"},
      {"clv:default-value=nonsense clv:date-format=dddddd", u"", 1, u"", u"dddddd"},
      {"clv:date-format=yyyy", u"", 0, u"", u"ddddd"},
  };
  for (const auto& c : cases) {
    const Page page(std::string("<html><body><span id=d class=datepicker clv:control=date clv:controlname=Due ") +
                    c.attributes + "></span></body></html>");
    Make().SetElement(page.ById(u"d").get(), form);
    EXPECT_EQ(dialog->ebName->Text(), u"Due");
    EXPECT_EQ(dialog->dpDefaultValue->Text(), c.shown) << c.attributes;
    EXPECT_EQ(Show([&](Dialog& d) {
                EXPECT_EQ(d.lbDateFormat->ItemIndex(), c.format) << c.attributes;
                Click(*d.btnOk);
              }),
              mrOk);
    const ComPtr<IHTMLElement> written = page.ById(u"d");
    EXPECT_EQ(Attribute(written.get(), u"clv:default-value"), c.storedDefault) << c.attributes;
    EXPECT_EQ(Attribute(written.get(), u"clv:date-format"), c.storedFormat) << c.attributes;
  }
}

TEST_F(DatePickerPropertiesDialogTest, TheFirstTwoFormatsAreTheUsersAndTheOthersUsEnglish) {
  Make();
  ASSERT_EQ(dialog->lbDateFormat->Items().Count(), 7);
  const std::u16string today = ShortDate(groundwork::GetCurrentDate());
  EXPECT_EQ(dialog->lbDateFormat->Items().Strings(0), u"* " + today);
  EXPECT_EQ(dialog->lbDateFormat->Items().Strings(1).substr(0, 2), u"* ");
  const std::string usShort = lvtest::Utf8(dialog->lbDateFormat->Items().Strings(3));
  EXPECT_TRUE(std::regex_match(usShort, std::regex(R"(\d{1,2}/\d{1,2}/\d{4})"))) << usShort;
  const std::string usLong = lvtest::Utf8(dialog->lbDateFormat->Items().Strings(4));
  EXPECT_TRUE(std::regex_match(usLong, std::regex(R"((January|February|March|April|May|June|July|August|September|)"
                                                  R"(October|November|December) \d\d,\d{4})")))
      << usLong;
}

TEST_F(DatePickerPropertiesDialogTest, SharingWithoutASourceIsRefusedAndAStaleSourceIsDropped) {
  CCustomCatalogItem* risk = AddCategory(u"_risk", u"Risk");
  AddFields(risk, {{u"_cost", u"Cost", DATAFORMAT_FLOAT}});
  const Page page(
      "<html><body><span id=d class=datepicker clv:control=date clv:controlname=Due clv:datasrc=/_risk/_gone>"
      "</span></body></html>");
  Make().SetElement(page.ById(u"d").get(), form);
  EXPECT_EQ(dialog->sharing->cbDataSharing->ItemIndex(), TDataSharingPanel::kNoSharing);
  EXPECT_EQ(Show([&](Dialog& d) {
              vcltest::ChooseTab(*d.pcPages, u"Formatting");
              EXPECT_EQ(d.HelpContext(), Dialog::kFormattingHelpContext);
              vcltest::ChooseTab(*d.pcPages, u"General");
              EXPECT_EQ(d.HelpContext(), Dialog::kGeneralHelpContext);
              Choose(*d.sharing->cbDataSharing, u"Apply data sharing");
              Click(*d.btnOk);
              EXPECT_EQ(Balloons(), std::vector<std::u16string>{LoadLvString(IDS_DATE_NEEDS_SOURCE)});
              Choose(*d.sharing->cbDataSharing, u"No data sharing");
              Click(*d.btnOk);
            }),
            mrOk);
  EXPECT_EQ(Attribute(page.ById(u"d").get(), u"clv:datasrc"), u"");
}

TEST_F(DatePickerPropertiesDialogTest, BothPagesPictured) {
  Make();
  Show([](Dialog& d) {
    lvtest::Picture(d, "date_picker_properties_general.png");
    d.pcPages->SetActivePage(d.tsFormatting);
    lvtest::Picture(d, "date_picker_properties_formatting.png");
  });
}

}  // namespace date_picker_properties_dialog_test
