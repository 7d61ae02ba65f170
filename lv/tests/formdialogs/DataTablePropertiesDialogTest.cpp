// The data table properties dialog: the sources it keeps on loading, the enabling of the
// column choice, the checks of OK and the start tag it writes (escaped values, the manual
// selection kept only with its source, the content kept, other attributes lost).

#include <gtest/gtest.h>

#include <string>

#include "lv/formdialogs/DataTablePropertiesDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/ControlDialogFixture.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace data_table_properties_dialog_test {

using namespace vcl;
using formviewtest::Page;
using vcltest::Choose;
using vcltest::Click;
using Dialog = TDataTablePropertiesDialog;
using Map = CHtmlElementProperties;

class DataTablePropertiesDialogTest : public formdialogtest::ControlDialogTest<Dialog> {
 protected:
  void SetUp() override {
    formdialogtest::ControlDialogTest<Dialog>::SetUp();
    AddCategory(u"_risk", u"Risk");
    AddCategory(u"_step", u"Step");
  }
  static std::string Table(const std::string& attributes, bool repeatCol = true) {
    return "<html><body><table id=t class=wide width=300 clv:datatable=table clv:controlname=Risks " + attributes +
           "><colgroup><col><col" + (repeatCol ? " clv:repeatcol=true" : "") +
           "></colgroup><tbody clv:datatable=body><tr clv:repeatrowindex=1><td><span id=k clv:control=text>"
           "</span></td><td>x</td></tr></tbody></table></body></html>";
  }
  Dialog& Open(const Page& page) {
    Make().Initialize(page.ById(u"t").get(), form);
    return *dialog;
  }
};

TEST_F(DataTablePropertiesDialogTest, OnlySourcesOfKnownItemTypesAreKeptOnLoading) {
  const struct {
    const char* attributes;
    int rowChoice, colChoice;
    const char16_t* rowMode;
  } cases[] = {
      {"clv:datasrc-row=/_risk clv:datamode-row=all clv:datasrc-col=/_step", 1, 1, u"all"},
      {"clv:datasrc-row=/_gone clv:datamode-row=all clv:filter-row=x", 0, 0, u""},
      {"", 0, 0, u""},
  };
  for (const auto& c : cases) {
    const Page page(Table(c.attributes));
    Open(page);
    EXPECT_EQ(dialog->ebName->Text(), u"Risks");
    EXPECT_EQ(dialog->cbDataShareRow->ItemIndex(), c.rowChoice) << c.attributes;
    EXPECT_EQ(dialog->cbDataShareCol->ItemIndex(), c.colChoice) << c.attributes;
    EXPECT_EQ(Map::GetProperty(dialog->Properties(), u"datamode-row"), c.rowMode) << c.attributes;
    EXPECT_FALSE(Map::HasProperty(dialog->Properties(), u"filter-row")) << c.attributes;
  }
}

TEST_F(DataTablePropertiesDialogTest, TheColumnChoiceNeedsARepeatingColumn) {
  for (const bool repeatCol : {true, false}) {
    const Page page(Table("clv:datasrc-col=/_step clv:datamode-col=all", repeatCol));
    Open(page);
    Show([&](Dialog& d) {
      EXPECT_EQ(d.cbDataShareCol->Enabled(), repeatCol);
      EXPECT_EQ(d.btnDataSourceCol->Enabled(), repeatCol);
      EXPECT_FALSE(d.btnDataSourceRow->Enabled());
      EXPECT_EQ(d.ebSourceNameCol->Text().empty(), !repeatCol);
    });
    EXPECT_NE(dialog->ComposeTableHtml().find(u"clv:datasrc-col=\"/_step\""), std::u16string::npos)
        << "written back as loaded; the binding check removes it";
  }
}

TEST_F(DataTablePropertiesDialogTest, OkChecksTheNameAndAChosenSharingNeedsASource) {
  const struct {
    const char16_t* name;
    const char16_t* share;  // the row choice, or none
    bool accepted;
  } cases[] = {
      {u"RISKS", nullptr, true},
      {u"Other", nullptr, true},
      {u"9lives", nullptr, false},
      {u"", nullptr, false},
      {u"Risks", u"Apply repeating row data sharing", false},
  };
  for (const auto& c : cases) {
    const Page page(Table(""));
    Open(page);
    CloseBalloons();
    const int result = Show([&](Dialog& d) {
      d.ebName->SetText(c.name);
      if (c.share) Choose(*d.cbDataShareRow, c.share);
      Click(*d.btnOk);
    });
    EXPECT_EQ(result, c.accepted ? mrOk : mrCancel) << lvtest::Utf8(c.name);
    EXPECT_EQ(Balloons().empty(), c.accepted) << lvtest::Utf8(c.name);
    std::u16string name;
    GetHTMLNodeAttribute(page.ById(u"t").get(), u"clv:controlname", name);
    EXPECT_EQ(name, c.accepted ? std::u16string(c.name) : u"Risks");
  }
}

TEST_F(DataTablePropertiesDialogTest, OkRewritesTheStartTagAndKeepsTheContent) {
  const Page page(Table("clv:datasrc-row=/_risk clv:datamode-row=manual clv:filter-row-manual=\"{A}\""));
  Open(page);
  EXPECT_EQ(Show([](Dialog& d) { Click(*d.btnOk); }), mrOk);
  const std::u16string written = formviewtest::Outer(page.ById(u"t").get());
  EXPECT_NE(page.ById(u"k").get(), nullptr) << "the cells and controls stay";
  std::u16string value;
  GetHTMLNodeAttribute(page.ById(u"t").get(), u"clv:filter-row-manual", value);
  EXPECT_EQ(value, u"{A}");
  EXPECT_FALSE(GetHTMLNodeAttribute(page.ById(u"t").get(), u"class", value)) << "other attributes go";
  EXPECT_FALSE(GetHTMLNodeAttribute(page.ById(u"t").get(), u"width", value));
}

TEST_F(DataTablePropertiesDialogTest, TheStartTagIsThePlainTextForPlainValues) {
  const Page page(Table("clv:datasrc-row=/_risk clv:datamode-row=all"));
  Open(page);
  Map::SetProperty(dialog->Properties(), u"filter-row", u"cost=5");
  const std::u16string html = dialog->ComposeTableHtml();
  EXPECT_EQ(html.substr(0, html.find(u'>') + 1),
            u"<table id=\"t\" style=\"table-layout: fixed; word-wrap: break-word; border-collapse: collapse\" "
            u"clv:controlname=\"Risks\" clv:datatable=\"table\" clv:datasrc-row=\"/_risk\" clv:datamode-row=\"all\" "
            u"clv:filter-row=\"cost=5\" >");
  Map::SetProperty(dialog->Properties(), u"filter-row", u"a\r\nb");
  EXPECT_NE(dialog->ComposeTableHtml().find(u"clv:filter-row=\"a<br/>b\""), std::u16string::npos);
}

// A name, mode or filter holding quotes or angle brackets ends up, read back through the
// page, exactly as it was; no attribute is added.
TEST_F(DataTablePropertiesDialogTest, ValuesWithQuotesAndBracketsReadBackUnchanged) {
  const Page page(Table("clv:datasrc-row=/_risk clv:datamode-row=all clv:filter-row-manual=\"{A}\""));
  Open(page);
  const std::u16string name = u"R\" onclick=\"x";
  const std::u16string filter = u"cost < 5 & name = \"a\"";
  const std::u16string mode = u"all\" clv:injected=\"1";
  Map::SetProperty(dialog->Properties(), u"filter-row", filter.c_str());
  Map::SetProperty(dialog->Properties(), u"datamode-row", mode.c_str());
  dialog->ebName->SetText(name);  // the name check refuses quotes; the markup must hold them all the same
  const Page reread("<html><body>" + lvtest::Utf8(dialog->ComposeTableHtml()) + "</body></html>");
  std::u16string value;
  for (const auto& [attribute, expected] :
       {std::pair{u"clv:controlname", name}, {u"clv:filter-row", filter}, {u"clv:datamode-row", mode}}) {
    GetHTMLNodeAttribute(reread.ById(u"t").get(), attribute, value);
    EXPECT_EQ(value, expected) << lvtest::Utf8(attribute);
  }
  EXPECT_FALSE(GetHTMLNodeAttribute(reread.ById(u"t").get(), u"onclick", value));
  EXPECT_FALSE(GetHTMLNodeAttribute(reread.ById(u"t").get(), u"clv:injected", value));
}

TEST_F(DataTablePropertiesDialogTest, ANewRowSourceDropsTheManualSelection) {
  for (const char16_t* source : {u"/_risk", u"/_step"}) {
    const Page page(Table("clv:datasrc-row=/_risk clv:datamode-row=manual clv:filter-row-manual=\"{A}\""));
    Open(page);
    Map::SetProperty(dialog->Properties(), u"datasrc-row", source);
    const bool kept = std::u16string(source) == u"/_risk";
    EXPECT_EQ(dialog->ComposeTableHtml().find(u"filter-row-manual") != std::u16string::npos, kept)
        << lvtest::Utf8(source);
  }
}

TEST_F(DataTablePropertiesDialogTest, Pictured) {
  const Page page(Table("clv:datasrc-row=/_risk clv:datamode-row=all"));
  Open(page);
  Show([](Dialog& d) { lvtest::Picture(d, "data_table_properties.png"); });
}

}  // namespace data_table_properties_dialog_test
