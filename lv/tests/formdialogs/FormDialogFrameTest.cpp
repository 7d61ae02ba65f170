// The shared rules of the form-control dialogs: the data-sharing panel's hint and the use
// of "Data Source..." and "Read only", the check of an edited control name, and where an
// OK handler's problem is shown.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/catalog/CatalogProperty.h"
#include "core/forms/FormDoc.h"
#include "groundwork/ClvNamespace.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/FormDialogFrame.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using Map = CHtmlElementProperties;

class FormDialogFrameTest : public lvtest::DataDialogTest {
 protected:
  void SetUp() override {
    lvtest::DataDialogTest::SetUp();
    risk = AddCategory(u"_risk", u"Risk");
    AddFields(risk, {{u"_cost", u"Cost"},
                     {.key = u"_id", .name = u"Code", .readOnly = u"1"},
                     {.key = u"_count", .name = u"Count", .format = DATAFORMAT_INT},
                     {.key = u"_rate", .name = u"Rate", .format = DATAFORMAT_FLOAT},
                     {.key = u"_due", .name = u"Due", .format = DATAFORMAT_DATE},
                     {.key = u"_owner", .name = u"Owner", .format = DATAFORMAT_GUID}});
    cost = u"/_risk/" + risk->GetPropertyFlag(u"_cost", PF_NAME, nullptr);
    code = u"/_risk/" + risk->GetPropertyFlag(u"_id", PF_NAME, nullptr);
  }
  static Map Context(std::initializer_list<const char16_t*> names) {
    Map map;
    for (const char16_t* name : names)
      Map::SetProperty(map, name, name == std::u16string(u"datasrc-row") ? u"/_risk" : u"true");
    return map;
  }
  CCustomCatalogItem* risk = nullptr;
  std::u16string cost, code;
};

TEST_F(FormDialogFrameTest, TheContextAndThePathDecideHintButtonAndReadOnly) {
  const Map none;
  const Map crossing = Context({u"datatable", u"repeatrowindex", u"repeatcolindex", u"datasrc-row"});
  const Map rowWithout = Context({u"datatable", u"repeatrowindex"});
  const Map rowWith = Context({u"datatable", u"repeatrowindex", u"datasrc-row"});
  const Map colWithout = Context({u"datatable", u"repeatcolindex", u"datasrc-row"});
  const Map notLoaded = Context({u"repeatrowindex", u"repeatcolindex"});  // no "datatable": outside tables
  const struct {
    const char* what;
    const Map* map;
    std::u16string path;
    EDataSrcHint hint;
    bool button, readOnlyEnabled, readOnlyForced;
    std::u16string shown;
  } cases[] = {
      {"no context, no path", nullptr, u"", EDataSrcHint::kNone, true, false, false, u""},
      {"writable property", &none, cost, EDataSrcHint::kNone, true, true, false, u"Risk / Cost"},
      {"read-only property", &none, code, EDataSrcHint::kNone, true, false, true, u"Risk / Code"},
      {"unknown property counts as writable", &none, u"/_risk/_gone", EDataSrcHint::kNone, true, true, false, u"Risk"},
      {"row meets column", &crossing, cost, EDataSrcHint::kIntersection, false, false, false, u"Risk / Cost"},
      {"row without source", &rowWithout, u"", EDataSrcHint::kNeedsTableSource, false, false, false, u""},
      {"row with source", &rowWith, cost, EDataSrcHint::kNone, true, true, false, u"Risk / Cost"},
      {"column without source", &colWithout, u"", EDataSrcHint::kNeedsTableSource, false, false, false, u""},
      {"table attributes not loaded", &notLoaded, u"", EDataSrcHint::kNone, true, false, false, u""},
      {"missing source keeps the button", &none, u"/_gone/_x", EDataSrcHint::kMissingSource, true, false, false,
       u"/_gone/_x"},
      {"missing source replaces a table hint", &crossing, u"/_gone/_x", EDataSrcHint::kMissingSource, false, false,
       false, u"/_gone/_x"},
  };
  for (const auto& c : cases) {
    const CDataSharingState state = DecideDataSharing(c.map, c.path, &Store());
    EXPECT_EQ(state.hint, c.hint) << c.what;
    EXPECT_EQ(state.sourceButtonEnabled, c.button) << c.what;
    EXPECT_EQ(state.readOnlyEnabled, c.readOnlyEnabled) << c.what;
    EXPECT_EQ(state.readOnlyForced, c.readOnlyForced) << c.what;
    EXPECT_EQ(state.sourceName, c.shown) << c.what;
  }
}

TEST_F(FormDialogFrameTest, EachHintHasItsText) {
  EXPECT_EQ(DataSrcHintText(EDataSrcHint::kNone), u"");
  EXPECT_EQ(DataSrcHintText(EDataSrcHint::kIntersection), LoadLvString(IDS_DATASRC_HINT_INTERSECTION));
  EXPECT_EQ(DataSrcHintText(EDataSrcHint::kNeedsTableSource),
            u"You must first assign a data source to the data table.");
  EXPECT_EQ(DataSrcHintText(EDataSrcHint::kMissingSource).substr(0, 25), u"Specified data source doe");
}

TEST_F(FormDialogFrameTest, AnEditedNameIsCheckedAgainstTheFormsFieldsUnlessOnlyItsCaseChanged) {
  auto* form = new CFormDocument();
  project->GetDocs()->Add(form);
  const std::string html = std::string("<html xmlns:clv=\"") + groundwork::kClvNamespaceURI +
                           "\"><body><span clv:control=\"text\" id=\"t\" clv:controlname=\"Total\"></span>"
                           "<span clv:control=\"text\" id=\"c\" clv:controlname=\"Cost\"></span></body></html>";
  form->SetData(html.c_str(), nullptr, /*rebuild=*/true);
  const struct {
    const char16_t *edited, *original;
    EUnchangedName rule;
    bool passes;
  } cases[] = {
      {u"TOTAL", u"Total", EUnchangedName::kPasses, true},
      {u"cost", u"Total", EUnchangedName::kPasses, false},
      {u"Margin", u"Total", EUnchangedName::kPasses, true},
      {u"9lives", u"Total", EUnchangedName::kPasses, false},
      {u"", u"", EUnchangedName::kPasses, true},
      {u"", u"", EUnchangedName::kPassesWhenNotEmpty, false},
      {u"Total", u"total", EUnchangedName::kPassesWhenNotEmpty, true},
  };
  for (const auto& c : cases) {
    std::u16string message;
    EXPECT_EQ(CheckEditedControlName(c.edited, c.original, form, c.rule, message), c.passes) << lvtest::Utf8(c.edited);
    EXPECT_EQ(message.empty(), c.passes) << lvtest::Utf8(c.edited);
  }
  std::u16string message;
  EXPECT_FALSE(CheckEditedControlName(u"Cost", u"", form, EUnchangedName::kPasses, message));
  EXPECT_EQ(message, u"Control with name '\u2068Cost\u2069' already exists.");
}

TEST_F(FormDialogFrameTest, AProblemOpensItsPageAndShowsABalloonAtTheControl) {
  vcl::TForm dialog(nullptr);
  auto* pages = new vcl::TPageControl(&dialog);
  pages->SetParent(&dialog);
  auto* general = new vcl::TTabSheet(&dialog);
  general->SetPageControl(pages);
  auto* other = new vcl::TTabSheet(&dialog);
  other->SetPageControl(pages);
  auto* name = new vcl::TEdit(&dialog);
  name->SetParent(general);
  pages->SetActivePage(other);
  dialog.Show();
  ShowDialogProblem(pages, general, name, u"Control name cannot be blank.");
  EXPECT_EQ(pages->ActivePage(), general);
  EXPECT_EQ(Balloons(), std::vector<std::u16string>{u"Control name cannot be blank."});
}

TEST_F(FormDialogFrameTest, AListBoxTakesItsDataTypeFromTheChosenPropertysFormat) {
  const auto path = [&](const char16_t* key) { return u"/_risk/" + risk->GetPropertyFlag(key, PF_NAME, nullptr); };
  const struct {
    std::u16string path;
    std::optional<EFormCtrlDataType> type;
  } cases[] = {
      {path(u"_count"), eCtrlDataTypeInteger},
      {path(u"_rate"), eCtrlDataTypeDecimal},
      {path(u"_cost"), eCtrlDataTypeText},
      {path(u"_due"), eCtrlDataTypeText},
      {path(u"_owner"), std::nullopt},
      {u"/_risk/_gone", std::nullopt},
      {u"/_gone/_x", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DataTypeForDataSrc(c.path, &Store()), c.type) << lvtest::Utf8(c.path);
  EXPECT_EQ(DataTypeForDataSrc(cost, nullptr), std::nullopt);
  EXPECT_EQ(DataTypeForDataFormat(0), std::nullopt);
}

TEST_F(FormDialogFrameTest, TheActivePageGivesTheDialogsHelpContext) {
  vcl::TForm dialog(nullptr);
  auto* pages = new vcl::TPageControl(&dialog);
  pages->SetParent(&dialog);
  for (int context : {2137, 2136, 2160}) {
    auto* page = new vcl::TTabSheet(&dialog);
    page->SetPageControl(pages);
    page->SetHelpContext(context);
  }
  pages->SetActivePageIndex(2);
  TakeActivePageHelpContext(dialog, *pages);
  EXPECT_EQ(dialog.HelpContext(), 2160);
  pages->SetActivePageIndex(1);
  TakeActivePageHelpContext(dialog, *pages);
  EXPECT_EQ(dialog.HelpContext(), 2136);
}

TEST_F(FormDialogFrameTest, TheOwnerWindowIsTheWindowedOwnerElseTheActiveForm) {
  vcl::TForm main(nullptr);
  main.Show();
  ASSERT_EQ(vcl::Screen->ActiveForm(), &main);
  vcl::TForm windowedOwner(nullptr);
  vcl::TComponent plainOwner(nullptr);
  vcl::TForm ownedByForm(&windowedOwner);
  vcl::TForm ownedByComponent(&plainOwner);
  vcl::TForm parented(&windowedOwner);
  parented.SetParent(&main);
  EXPECT_EQ(DialogOwnerWindow(ownedByForm), &windowedOwner);
  EXPECT_EQ(DialogOwnerWindow(ownedByComponent), &main);
  EXPECT_EQ(DialogOwnerWindow(parented), nullptr);
  ownedByComponent.Show();
  ASSERT_EQ(vcl::Screen->ActiveForm(), &ownedByComponent);
  EXPECT_EQ(DialogOwnerWindow(ownedByComponent), nullptr);
}

}  // namespace
