// The data page of a single-value category: the field table built into the page, the
// commit rules of each field kind, undo, the refresh of fields other views changed, and
// the view's identity for the project tree.

#include <gtest/gtest.h>

#include <string>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "lv/ViewGuids.h"
#include "lv/customdata/CustomDataView.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "lv/tests/viewbase/MenuDump.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/CommandIds.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Forms.h"
#include "testkit/TestFiles.h"
#include "webtext/dom/HtmlAttributes.h"

using namespace vcl;
using lvtest::AddField;
using lvtest::MakeCategory;
using platform::ComPtr;

namespace {

// Builds an "_office" category with four fields and one stored item, opens its page in a view and
// lets the tests play the user on it. A test types into a control, has the view commit it, then
// compares the item's stored property with the text the page shows. Control, Shown, Type and
// NotifyChange all go through the view, so OpenPage has to run before them. The project holds the
// data throughout, and TearDown deletes the view before the base fixture goes.
struct CustomDataViewTest : HtmlViewTest {
  void SetUp() override {
    HtmlViewTest::SetUp();
    category = MakeCategory(u"_office");
    category->SetItemFlag(IF_UINAME, u"Office & <Team>");
    category->SetItemFlag(IF_COLLECTIONTYPE, u"2");
    AddField(category, u"_name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
    AddField(category, u"_count", DATAFORMAT_INT, CONTROLTYPE_SINGLE);
    AddField(category, u"_due", DATAFORMAT_DATE, CONTROLTYPE_DATE);
    AddField(category, u"_size", DATAFORMAT_STRING, CONTROLTYPE_LIST);
    category->SetPropertyFlag(u"_size", PF_LISTVALUES,
                              CCustomCatalogItem::MakeListValuesString({{u"Small", u"s"}, {u"Large", u"l"}}).c_str());
    project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
    // Only two of the four fields get a value; "_due" and "_size" stay empty, which the date and
    // drop-down tests start from.
    item = category->CreateNewItem();
    item->SetProperty(u"_name", u"North");
    item->SetProperty(u"_count", u"7");
    category->AddItemToCollection(item);
  }
  void TearDown() override {
    lvtest::CloseBalloons();
    // A test that never opened a page leaves the pointer null, and deleting null does nothing.
    delete view;
    HtmlViewTest::TearDown();
  }
  // The category name is set before the view is shown and initialised, because it decides which
  // page is built. Call it once per test: a second call would overwrite the pointer, and TearDown
  // deletes only the last view.
  TCustomDataView* OpenPage() {
    view = static_cast<TCustomDataView*>(CreateCustomDataView(Application, nullptr, project.GetDataDoc()));
    view->SetDataItemName(u"_office");
    view->SetBounds(0, 0, 800, 600);
    view->Show();
    view->OnInitialize();
    return view;
  }
  // The control of the field, or null.
  ComPtr<IHTMLElement> Control(const char16_t* property) {
    // Each control names its source as category key plus field key, so "_count" is looked up as
    // "/_office/_count".
    CHtmlElemFindByAttribute find(u"clv:datasrc", (u"/_office/" + std::u16string(property)).c_str(), false);
    IterateHtmlDoc(view->Document().get(), &find);
    for (int i = 0; i < find.GetNumberOfElements(); ++i) {
      ComPtr<IHTMLElement> element;
      find.GetElement(ComOut(element), i);
      // Other elements may carry the same data source; only one that also names a control kind is
      // the field's editor, so the rest are passed over.
      if (!GetHTMLNodeAttributeText(element.get(), u"clv:control").empty()) return element;
    }
    return {};
  }
  std::u16string Shown(const char16_t* property) {
    std::u16string text;
    GetHTMLNodeText(Control(property).get(), text);
    return text;
  }
  // Replaces the text in the DOM without sending keystrokes. Tests follow it with CommitElement or
  // OnCanClose to have the value checked and stored.
  void Type(const char16_t* property, const char16_t* text) { Control(property)->put_innerText(ATL::CComBSTR(text)); }
  static std::vector<std::u16string> Balloons() { return lvtest::OpenBalloons(); }
  // Hands the notice straight to the view instead of raising it through the monitor. The info
  // lives on this stack frame and travels as an integer, so it is valid only during the call. The
  // property may be null.
  void NotifyChange(CDataItem* changed, const char16_t* property) {
    CGlobalDataNotifyInfo info{changed, kNotifyChanged, reinterpret_cast<std::intptr_t>(property)};
    view->OnSubjectNotify(&CGlobalDataMonitor::Instance(), kMonitorItemNotice, reinterpret_cast<std::intptr_t>(&info));
  }

  CCustomCatalogItem* category = nullptr;
  CDataItem* item = nullptr;
  TCustomDataView* view = nullptr;
};

TEST_F(CustomDataViewTest, ThePageShowsTheCategoryNameEscapedAndOneFilledControlPerField) {
  OpenPage();
  // The title is read back as text, so an escaped name returns with its own characters. Left
  // unescaped, "<Team>" would be parsed as a tag and be missing here.
  std::u16string title;
  GetHTMLNodeText(ById(view, u"title").get(), title);
  EXPECT_EQ(title, u"Office & <Team>");
  EXPECT_EQ(view->Caption(), u"Office & <Team>");
  ASSERT_TRUE(ById(view, u"customdata__office"));
  ASSERT_TRUE(ById(view, u"addnew__office"));
  EXPECT_EQ(GetHTMLNodeAttributeText(Control(u"_name").get(), u"clv:control"), u"text");
  EXPECT_EQ(GetHTMLNodeAttributeText(Control(u"_due").get(), u"clv:control"), u"date");
  EXPECT_EQ(GetHTMLNodeAttributeText(Control(u"_size").get(), u"clv:control"), u"dropdown");
  EXPECT_EQ(Shown(u"_name"), u"North");
  EXPECT_EQ(Shown(u"_count"), u"7");
  vcltest::SaveScreenshot(*view, "custom_data_page.png");
}

TEST_F(CustomDataViewTest, TheFieldTableEscapesKeysAndNamesFromTheProjectFile) {
  // The quote and bracket in this key would end an attribute and open a script element if they
  // reached the markup as they stand; the field key below would add an event attribute in the same
  // way.
  auto* hostile = MakeCategory(u"_x\"><script>");
  AddField(hostile, u"_f\"onclick=\"a()", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  hostile->SetPropertyFlag(u"_f\"onclick=\"a()", PF_UINAME, u"<b>bold</b>");
  const std::u16string html = CustomDataTableHtml(hostile, 150);
  EXPECT_EQ(html.find(u"<script>"), std::u16string::npos);
  EXPECT_EQ(html.find(u"\"onclick"), std::u16string::npos);
  EXPECT_EQ(html.find(u"<b>"), std::u16string::npos);
  // Finding the escaped form proves that the name is still in the table; the checks before it
  // would also pass if the name had been dropped.
  EXPECT_NE(html.find(u"&lt;b&gt;bold&lt;/b&gt;"), std::u16string::npos);
  // This category never joins the project, so the test frees it itself.
  delete hostile;
}

TEST_F(CustomDataViewTest, LeavingAFieldStoresAValidValueOrShowsWhyAndRestoresTheStoredOne) {
  OpenPage();
  // The cases run in order on one item, so each starts from what the last one stored. "12a" is
  // refused and leaves the fixture's "7", the empty text then clears it, and "42" fills it again;
  // the refused date likewise leaves the empty value of the case before it.
  struct Case {
    const char16_t* field;
    const char16_t* typed;
    bool accepted;
    const char16_t* stored;   // after the commit
    const char16_t* message;  // the start of the balloon's text; null: none
  } cases[] = {
      {u"_count", u"12a", false, u"7", u"Not a valid number."},
      {u"_count", u"", true, u"", nullptr},
      {u"_count", u"42", true, u"42", nullptr},
      {u"_due", u"", true, u"", nullptr},
      {u"_due", u"2026-13-45", false, u"", u"Invalid date or date format, use format: "},
      {u"_name", u"South", true, u"South", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)).c_str());
    Type(c.field, c.typed);
    EXPECT_EQ(view->CommitElement(Control(c.field).get()), c.accepted);
    EXPECT_EQ(item->GetProperty(c.field), c.stored);
    const std::vector<std::u16string> balloons = Balloons();
    if (c.message) {
      ASSERT_EQ(balloons.size(), 1u);
      // A find anchored at position 0 tests for a prefix, since the date message goes on with a
      // format that the test leaves open.
      EXPECT_EQ(balloons[0].rfind(c.message, 0), 0u) << platform::ToUtf8(balloons[0]);
      // A refused value is replaced on the page by the stored one, so after "12a" the field shows
      // "7" again.
      EXPECT_EQ(Shown(c.field), c.stored);
    } else {
      EXPECT_TRUE(balloons.empty());
    }
    // Closed here so that the second pass starts with no balloon and its empty check speaks for
    // that pass alone.
    lvtest::CloseBalloons();
    // Stored while the field stays open (a save, the auto-save): the same answer, said by
    // no balloon, and a refused value stays as typed.
    Type(c.field, c.typed);
    EXPECT_EQ(view->CommitElement(Control(c.field).get(), ERefusedValue::kKeepTyped), c.accepted);
    EXPECT_EQ(item->GetProperty(c.field), c.stored);
    EXPECT_TRUE(Balloons().empty());
    EXPECT_EQ(Shown(c.field), c.typed);
  }
}

TEST_F(CustomDataViewTest, OnlyAChangedValueLeavesAnUndoRecordAndUndoShowsTheOldValueAtOnce) {
  OpenPage();
  // Committing an unchanged value succeeds but must leave no record, or merely leaving a field
  // would add an undo step that does nothing.
  EXPECT_TRUE(view->CommitElement(Control(u"_name").get()));
  EXPECT_FALSE(view->Undo().CanUndo());
  Type(u"_name", u"South");
  ASSERT_TRUE(view->CommitElement(Control(u"_name").get()));
  ASSERT_TRUE(view->Undo().CanUndo());

  view->OnUndoOrRedo(EUndoDirection::kUndo);
  EXPECT_EQ(item->GetProperty(u"_name"), u"North");
  EXPECT_EQ(Shown(u"_name"), u"North");
  // No path is left waiting for the delayed refresh: undo has already brought the field up to date
  // itself.
  EXPECT_TRUE(view->ChangedPaths().empty());
  view->OnUndoOrRedo(EUndoDirection::kRedo);
  EXPECT_EQ(item->GetProperty(u"_name"), u"South");
  EXPECT_EQ(Shown(u"_name"), u"South");
}

TEST_F(CustomDataViewTest, ADropDownShowsNoValueAsItsEmptyEntryAndStoresOnlyAChosenOne) {
  OpenPage();
  auto select = webtext::QueryAs<IHTMLSelectElement>(Control(u"_size").get(), IID_IHTMLSelectElement);
  ASSERT_TRUE(select);
  LONG index = 0;
  select->get_selectedIndex(&index);
  EXPECT_EQ(index, 0) << "an empty value shows the empty entry";
  EXPECT_TRUE(view->CommitElement(Control(u"_size").get()));
  EXPECT_EQ(item->GetProperty(u"_size"), u"") << "an untouched list stores nothing";
  EXPECT_FALSE(view->Undo().CanUndo());
  // The page puts an empty entry before the list's own, so index 0 is empty, 1 is Small and 2 is
  // Large. The item stores the position in the list counted from zero, which makes index 2 the
  // value "1".
  select->put_selectedIndex(2);
  EXPECT_TRUE(view->CommitElement(Control(u"_size").get()));
  EXPECT_EQ(item->GetProperty(u"_size"), u"1");
  view->OnUndoOrRedo(EUndoDirection::kUndo);
  select->get_selectedIndex(&index);
  EXPECT_EQ(index, 0);
}

TEST_F(CustomDataViewTest, ChangesByOtherViewsRefreshTheirFieldsOnceASecondAfterTheLast) {
  OpenPage();
  // Ten notices come 50 ms apart, and each one starts the wait again. If the first notice alone
  // set the timer, the refresh would come too early for the checks below.
  for (int i = 0; i < 10; ++i) {
    item->SetProperty(u"_name", (u"Changed " + std::u16string(1, char16_t(u'0' + i))).c_str());
    NotifyChange(item, u"_name");
    vcltest::Advance(50);
  }
  EXPECT_EQ(Shown(u"_name"), u"North");
  // The loop already let 50 ms pass after its last notice, so this step ends one millisecond short
  // of the delay and the next step reaches it exactly.
  vcltest::Advance(TCustomDataView::kSharedDataDelayMs - 51);
  EXPECT_EQ(Shown(u"_name"), u"North");
  vcltest::Advance(1);
  EXPECT_EQ(Shown(u"_name"), u"Changed 9");
  EXPECT_TRUE(view->ChangedPaths().empty());

  // Another category's change and a notice without a property start nothing.
  auto* other = MakeCategory(u"_other");
  // The field has the same key as the one on the page, so the notice can only be told apart by its
  // category.
  AddField(other, u"_name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  project.GetDataDoc()->GetCustomCatalogItems()->Add(other);
  CDataItem* foreign = other->CreateNewItem();
  other->AddItemToCollection(foreign);
  NotifyChange(foreign, u"_name");
  NotifyChange(item, u"");
  NotifyChange(item, nullptr);
  EXPECT_TRUE(view->ChangedPaths().empty());
  EXPECT_FALSE(view->tSharedDataTimer->Enabled());
}

TEST_F(CustomDataViewTest, ClosingWithLettersInANumberFieldIsRefusedOnce) {
  OpenPage();
  ComPtr<IHTMLElement> count = Control(u"_count");
  webtext::QueryAs<IHTMLElement2>(count.get(), IID_IHTMLElement2)->focus();
  Type(u"_count", u"4x");
  // The first attempt is refused and puts the stored "7" back in place of "4x". The second then
  // finds a valid value and lets the view close, so the user is not held in a loop.
  EXPECT_FALSE(view->OnCanClose());
  EXPECT_EQ(Shown(u"_count"), u"7");
  EXPECT_TRUE(view->OnCanClose());
}

TEST_F(CustomDataViewTest, TheViewIsOfItsDocumentClassAndCategoryOnly) {
  OpenPage();
  CDocument* document = project.GetDataDoc();
  struct Case {
    CDocument* document;
    GUID viewClass;
    const char16_t* name;
    bool expected;
  } cases[] = {
      {document, CLSID_TCustomDataView, u"_office", true},  {document, CLSID_TCustomDataView, u"_other", false},
      {document, CLSID_TCustomDataView, u"_OFFICE", false}, {document, GUID_NULL, u"_office", false},
      {document, CLSID_TCustomGridView, u"_office", false}, {&project, CLSID_TCustomDataView, u"_office", false},
      {document, CLSID_TCustomDataView, nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(view->IsViewOf(c.document, c.viewClass, c.name), c.expected);
  EXPECT_EQ(view->GetStoredDataItemName(), u"_office");
}

TEST_F(CustomDataViewTest, TheMenusAndCommandsAreAsKept) {
  OpenPage();
  lvtest::ExpectMenusAsKept(*view, "customdata");
  lvtest::ExpectCommandsAsKept(view, "customdata");
}

TEST_F(CustomDataViewTest, TheFoundControlListLeavesTheOutPointerAloneOutOfRange) {
  OpenPage();
  CHtmlElemFindCLVControls controls;
  IterateHtmlDoc(view->Document().get(), &controls);
  // One control for each field of the fixture. A field added there changes this count and the
  // upper index tried below.
  ASSERT_EQ(controls.GetNumberOfElements(), 4);
  for (int index : {-1, 4}) {
    // A marker address that is only compared, never dereferenced. Valid indexes are 0 to 3, so -1
    // and 4 lie just outside either end, and the marker must survive both.
    IHTMLElement* out = reinterpret_cast<IHTMLElement*>(0x1);
    controls.GetElement(&out, index);
    EXPECT_EQ(out, reinterpret_cast<IHTMLElement*>(0x1)) << index;
  }
  // A null out pointer with a valid index must simply be tolerated; the test passes if the call
  // returns.
  controls.GetElement(nullptr, 0);
}

TEST_F(CustomDataViewTest, AddingAFieldRecordsTheCategoryOnlyWhenTheDialogIsConfirmed) {
  OpenPage();
  // The answer has to be arranged before the call, because AddNewField does not return until its
  // modal dialog has closed.
  vcltest::ExpectModalResult(u"NewFieldDialog", mrCancel);
  view->AddNewField();
  EXPECT_FALSE(view->Undo().CanUndo());
  vcltest::ExpectModalResult(u"NewFieldDialog", mrOk);
  view->AddNewField();
  ASSERT_TRUE(view->Undo().CanUndo());
  CCombinedUndoRedo* record = view->Undo().Undo();
  ASSERT_TRUE(record);
  // Adding a field changes the category's definition and not an item's value, so the record
  // carries a snapshot of the catalog entry under the category's key.
  EXPECT_FALSE(record->ValueChange());
  EXPECT_TRUE(record->CatalogSnapshot());
  EXPECT_EQ(record->Name(), u"_office");
}

TEST_F(CustomDataViewTest, ACategoryWithoutFieldsOpensTheFieldDialogAtTheFirstCommandUpdateOnly) {
  auto* empty = MakeCategory(u"_empty");
  empty->SetItemFlag(IF_COLLECTIONTYPE, u"2");
  project.GetDataDoc()->GetCustomCatalogItems()->Add(empty);
  // The view is made by hand because OpenPage always names "_office".
  view = static_cast<TCustomDataView*>(CreateCustomDataView(Application, nullptr, project.GetDataDoc()));
  view->SetDataItemName(u"_empty");
  vcltest::ExpectModalResult(u"NewFieldDialog", mrCancel);
  view->OnUpdateCommands();
  view->OnUpdateCommands();  // a second dialog would find no script
  EXPECT_FALSE(view->Undo().CanUndo());
}

TEST_F(CustomDataViewTest, ThePaneNamesTheCategoryEscapedAndItsScriptAddsAFieldInAnyLetterCase) {
  OpenPage();
  html::browser::HtmlBrowser browser;
  CCustomDataVwTaskPane& pane = *view->Pane();
  pane.OnAdded();
  ASSERT_FALSE(panetest::ShowPage(browser, pane, pane).empty());
  EXPECT_EQ(panetest::Eval(browser, u"document.getElementById('add_new_blurb').innerText"),
            "Add a field to 'Office & <Team>'.");
  TaskPaneInfo info{};
  pane.GetInfo(&info);
  EXPECT_EQ(std::u16string(info.title), u"Custom Data Tasks");
  EXPECT_EQ(info.kind, 2);
  EXPECT_EQ(info.flags, 4);
  EXPECT_EQ(info.paneId, kCustomDataPaneId);

  vcltest::ExpectModalResult(u"NewFieldDialog", mrOk);
  // The method name is in capitals on purpose: the page's script must reach the command whatever
  // its letter case. The undo record checked next shows that the confirmed dialog really ran.
  panetest::Eval(browser, u"window.external.ADDNEW()");
  EXPECT_TRUE(view->Undo().CanUndo());
}

// Runs the script with the path as its sys.argv[1]. Both are quoted for the shell because the
// scripts contain quotes, spaces and semicolons. The output keeps the line end that print adds, so
// expected texts end in a newline.
std::string Python(const std::string& script, const std::string& path) {
  return lvtest::RunTool("/usr/bin/python3 -c " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(path));
}

// Without definitions (no project service here) their part is left out.
TEST_F(CustomDataViewTest, TheToolFileHoldsTheOneItemAndNoEmptyDefinitionsPart) {
  OpenPage();
  const std::string path = lvtest::FreshPath("office");  // the extension is added
  view->SaveAs().SaveToolFile(platform::FromUtf8(path).c_str(), presenters::satSelection);
  if (!lvtest::RequireTool("python3")) return;
  // Comparing the whole list of names means that any further part in the archive, such as one for
  // definitions, fails the test.
  EXPECT_EQ(Python("import sys,zipfile; print(' '.join(zipfile.ZipFile(sys.argv[1]).namelist()))", path + ".lvf"),
            "Contents.xml\n");
  EXPECT_EQ(
      Python("import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); print('North' in z.read('Contents.xml').decode())",
             path + ".lvf"),
      "True\n");
}

TEST_F(CustomDataViewTest, ThePageIsSavedAsAWebPageAndAPictureAtLeastSixHundredFortyPixelsWide) {
  OpenPage();
  const std::string page = lvtest::FreshPath("office-page");
  const std::string picture = lvtest::FreshPath("office-picture");
  view->SaveAs().SaveWebPage(platform::FromUtf8(page).c_str(), presenters::satAll, presenters::ESaveComments{});
  view->SaveAs().SavePngPicture(platform::FromUtf8(picture).c_str(), presenters::satAll);
  if (!lvtest::RequireTool("python3")) return;
  // The "utf-8-sig" codec reads the page with or without a byte order mark.
  EXPECT_EQ(
      Python(
          "import sys; t=open(sys.argv[1],encoding='utf-8-sig').read(); print('North' in t, 'customdata__office' in t)",
          page + ".htm"),
      "True True\n");
  EXPECT_EQ(
      Python("import sys; from PIL import Image; print(Image.open(sys.argv[1]).size[0] >= 640)", picture + ".png"),
      "True\n");
}

}  // namespace
