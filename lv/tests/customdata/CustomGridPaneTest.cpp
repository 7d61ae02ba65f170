// The "Additional Data" pane on its page in the headless browser: the memo boxes follow
// the selection, an edit is stored in the item it was typed for with one undo entry, and
// field keys from a project file stay inert in the page.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lv/customdata/CustomGridPane.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

// Loads the pane's page into a headless browser and works it from both sides: the grid's selection
// is changed in C++, and the page's boxes are read and filled by script. The fixture adds the memo
// field _notes and a third part, the washer in row 2, whose note is "first". Fields must exist
// before Show() loads the page, which otherwise would have no box for them. Other tests check the
// HTML section alone, the calls to a fake task pane host, and a picture of grid and pane together.
class CustomGridPaneTest : public lvtest::CustomGridFixture {
 protected:
  void SetUp() override {
    CustomGridFixture::SetUp();
    lvtest::AddField(category, u"_notes", DATAFORMAT_STRING, CONTROLTYPE_MEMO);
    category->SetPropertyFlag(u"_notes", PF_UINAME, u"Notes & <More>");
    washer = AddPart(u"washer", u"0");  // made after the field, so it can hold it
    washer->SetProperty(u"_notes", u"first");
  }
  void TearDown() override {
    // The page was loaded with the view's pane as its partner, and the base class deletes the
    // view, so the browser has to go first.
    browser.reset();
    CustomGridFixture::TearDown();
  }
  void Show() {
    Open();
    view->Pane()->OnAdded();
    // A failed ASSERT leaves only Show(), not the test that called it, so the test's later checks
    // would still run.
    ASSERT_FALSE(panetest::ShowPage(*browser, *view->Pane(), *view->Pane()).empty());
  }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(*browser, expression); }
  std::unique_ptr<html::browser::HtmlBrowser> browser = std::make_unique<html::browser::HtmlBrowser>();
  CDataItem* washer = nullptr;
};

TEST_F(CustomGridPaneTest, TheBoxesFollowTheSelectionAndTwoRowsDisableThem) {
  Show();
  // The page must show the name as written, with a plain ampersand. A name put in without
  // escaping, or escaped twice, would read differently here.
  EXPECT_EQ(Eval(u"byId('add_new_blurb').innerText"), "Add a column to 'Parts & Bits'.");
  EXPECT_EQ(Eval(u"document.getElementsByTagName('span')[1].innerText"), "Notes & <More>:");
  Grid().SelectCell(1, 2);
  EXPECT_EQ(Eval(u"byId('_notes').value"), "first");
  EXPECT_EQ(Eval(u"String(byId('_notes').disabled)"), "false");
  EXPECT_EQ(Eval(u"byId('error').style.display"), "none");
  // Row 1 joins row 2, which is still selected. With two rows no single item could take the text,
  // so the box is emptied and disabled and the message appears.
  Grid().SetSelected(1, true);
  view->Pane()->RefreshFieldValues();
  EXPECT_EQ(Eval(u"byId('_notes').value"), "");
  EXPECT_EQ(Eval(u"String(byId('_notes').disabled)"), "true");
  EXPECT_EQ(Eval(u"byId('error_text').innerText"), "Select a single Parts & Bits to enter data");
}

TEST_F(CustomGridPaneTest, TextTypedForOneRowIsStoredThereWhenAnotherRowIsSelectedWithOneUndoEntry) {
  Show();
  Grid().SelectCell(1, 2);
  // Setting a value from script raises no change event, so the pane has to read the box itself
  // when the selection moves.
  Eval(u"byId('_notes').value = 'second thoughts'; ''");
  // The order inside this call matters: the text belongs to the washer and must be stored there
  // before the box is filled for the nut.
  Grid().SelectCell(1, 1);
  EXPECT_EQ(washer->GetProperty(u"_notes", CDataItem::paoPlainText), u"second thoughts");
  EXPECT_EQ(Eval(u"byId('_notes').value"), "") << "the nut has no notes";
  ASSERT_TRUE(view->UndoManager().CanUndo());
  view->OnEditUndoClick();
  EXPECT_EQ(washer->GetProperty(u"_notes", CDataItem::paoPlainText), u"first");
  // One undo empties the history, so the edit was recorded once and not again when the nut was
  // shown.
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

TEST_F(CustomGridPaneTest, AnUnchangedOrOnlyRetrimmedValueStoresNothing) {
  Show();
  Grid().SelectCell(1, 2);
  // Trimmed, this is the stored "first", so it counts as no change. CanLeave() is then asked as
  // well, because leaving must not record an entry either.
  view->Pane()->SetValue(u"_notes", u"  first ");
  EXPECT_FALSE(view->UndoManager().CanUndo());
  EXPECT_TRUE(view->Pane()->CanLeave());
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

TEST_F(CustomGridPaneTest, TheActiveViewBringsThePaneForwardForANewMemoFieldOnly) {
  auto* host = new CServiceObject<panetest::FakeTaskPanes>();
  // Registered before Activate(), where the view looks for the host. The pointer is kept to read
  // what was called, so the service is unregistered only after the last check.
  GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, host);
  Open();
  view->Activate();
  ASSERT_EQ(host->added.size(), 1u);
  EXPECT_EQ(host->added[0].first, view->Pane());
  // Emptied so that the next check sees only what the notification caused, not the calls made by
  // Activate().
  host->shown.clear();
  lvtest::AddField(category, u"_more", DATAFORMAT_STRING, CONTROLTYPE_MEMO);
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_EQ(host->shown, std::vector<int>{spOpenDock});
  host->shown.clear();
  lvtest::AddField(category, u"_plain", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_TRUE(host->shown.empty());
  view->OnDeactivate();
  EXPECT_EQ(host->removed, std::vector<ITaskPane*>{view->Pane()});
  GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
}

TEST(CustomGridPaneSection, ACategoryWithoutMemoFieldsGetsOnlyTheErrorSpan) {
  // This category never joins a document, so the test owns it and needs neither a project nor a
  // view.
  std::unique_ptr<CCustomCatalogItem> category(lvtest::MakeCategory(u"_plain"));
  lvtest::AddField(category.get(), u"_name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  const std::string html = BuildMemoFieldSection(category.get());
  EXPECT_EQ(html.find("<hr"), std::string::npos);
  EXPECT_EQ(html.rfind("<span id=\"error\"", 0), 0u);
}

TEST_F(CustomGridPaneTest, AKeyFromAProjectFileStaysInertInScriptAndAttribute) {
  // The key holds a quote and a bracket that could end a script string, and a quote with > that
  // could end an attribute. If either worked, a b element would appear or alert would be called.
  const char16_t* hostile = u"_x')+alert(1)+('\"><b id=\"bold\">";
  lvtest::AddField(category, hostile, DATAFORMAT_STRING, CONTROLTYPE_MEMO);
  Show();
  EXPECT_EQ(Eval(u"String(document.getElementsByTagName('b').length)"), "0");
  EXPECT_EQ(Eval(u"String(document.getElementsByTagName('textarea').length)"), "2");
  EXPECT_EQ(Eval(u"String(document.getElementsByTagName('textarea')[1].id == " +
                 std::u16string(u"'_x\\')+alert(1)+(\\'\"><b id=\"bold\">')")),
            "true");
  // The handler names the key as one string.
  Eval(u"var asked = null; editData = function (key) { asked = key; }; ''");
  // Runs the handler's text with editData replaced by a recorder. The whole key must arrive as a
  // single argument; a key that broke out of its string would arrive cut short or not at all.
  Eval(u"eval(document.getElementsByTagName('span')[2].getAttribute('onclick')); ''");
  EXPECT_EQ(Eval(u"asked"), platform::ToUtf8(hostile));
}

TEST_F(CustomGridPaneTest, PictureOfTheGridWithItsPane) {
  Open();
  view->Pane()->OnAdded();
  auto* form = vcl::New<vcl::TForm>(vcl::Application);
  form->SetBounds(0, 0, 900, 320);
  auto* pane = new vcl::TCppWebBrowser(form);
  pane->SetParent(form);
  pane->SetAlign(vcl::alRight);
  pane->SetWidth(280);
  view->SetParent(form);
  view->SetBounds(0, 0, 620, 320);
  form->Show();
  view->Show();
  Grid().SelectCell(1, 2);
  // The page goes into the browser of the control on the form, not the fixture's own, because only
  // the former appears in the picture.
  ASSERT_FALSE(panetest::ShowPage(pane->Browser(), *view->Pane(), *view->Pane()).empty());
  view->Pane()->RefreshFieldValues();
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*form, "custom_grid_pane.png").empty());
  // A window destroys the controls placed on it, and the fixture deletes the view later. Without
  // this line the view would be deleted twice.
  view->SetParent(nullptr);
  delete form;
}

}  // namespace
