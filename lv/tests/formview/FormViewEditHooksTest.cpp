// The form view's editing hooks and dialog commands: Tab between the cells of a design
// table, the view's own menu over the data-table icons, the conditional-format and
// data-table-properties dialogs, pictures pasted in design mode and a form document
// changed from outside.

#include <string>

#include "core/document/DataStorage.h"
#include "core/forms/FormCondFormatProxy.h"
#include "lv/formdialogs/DataTablePropertiesDialog.h"
#include "lv/htmlview/RotatedTextEditPopup.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

namespace {

using platform::ComPtr;

// A layout table whose first row is one merged cell, a data table and a formatted text box.
constexpr char kCellsPage[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
    "<table id=\"L\"><tbody><tr><td id=\"A\" colspan=\"2\">a</td></tr>"
    "<tr><td id=\"B\">b</td><td id=\"C\">c</td></tr></tbody></table>"
    "<table clv:datatable=\"table\" id=\"D1\" clv:controlname=\"Rows\">"
    "<tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\">"
    "<td id=\"DC\"><span clv:control=\"text\" id=\"K1\" clv:controlname=\"Key\">k</span></td>"
    "</tr></tbody></table>"
    "<p id=\"P\">text <span clv:control=\"text\" id=\"T\" clv:controlname=\"Owner\" "
    "clv:cond-format-count=\"1\" clv:cond-format-1=\"FORMAT\">x</span></p></body></html>";

class FormViewEditHooksTest : public FormViewTest {
 protected:
  static void CaretIn(THtmlView* view, const char16_t* id) {
    ComPtr<IHTMLTxtRange> range;
    CreateTxtRange(ById(view, id).get(), ComOut(range));
    range->collapse(VARIANT_TRUE);
    range->select();
  }
  // The id of the cell that holds the selection ("" outside a cell).
  static std::u16string SelectedCell(THtmlView* view) {
    ComPtr<IHTMLTxtRange> range;
    CreateTxtRangeFromSelection(view->Document().get(), ComOut(range));
    ComPtr<IHTMLElement> parent;
    if (range) range->parentElement(ComOut(parent));
    ComPtr<IHTMLTableCell> cell;
    if (parent) GetEnclosingTableCell(parent.get(), ComOut(cell));
    auto element = webtext::QueryAs<IHTMLElement>(cell.get(), IID_IHTMLElement);
    return element ? GetHTMLNodeAttributeText(element.get(), u"id") : u"";
  }
  static std::string Page() {
    std::string html = kCellsPage;
    CFormCondFormatProxy formats;
    formats.AppendNew(u"Owner = \"me\"");
    const std::u16string format = formats.Get(0)->CreateHTML(/*escape=*/true);
    html.replace(html.find("FORMAT"), 6, platform::ToUtf8(format));
    return html;
  }
};

// Tab moves by grid positions: past the other positions of a merged cell, nowhere from the
// last cell; Shift+Tab goes back.
TEST_F(FormViewEditHooksTest, TabMovesToTheAdjacentCellOfTheGrid) {
  TFormView* view = OpenForm(Page().c_str(), u"-1");
  struct Case {
    const char16_t* from;
    TFormView::ECellMove move;
    const char16_t* to;
  } cases[] = {
      {u"A", TFormView::ECellMove::kNext, u"B"},     {u"B", TFormView::ECellMove::kNext, u"C"},
      {u"C", TFormView::ECellMove::kNext, u"C"},     {u"B", TFormView::ECellMove::kPrevious, u"A"},
      {u"A", TFormView::ECellMove::kPrevious, u"A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.from) + (c.move == TFormView::ECellMove::kNext ? " next" : " previous"));
    CaretIn(view, c.from);
    view->RequestCellMove(c.move);
    view->OnUpdateCommands();
    EXPECT_EQ(SelectedCell(view), c.to);
  }
  // The move is asked once: the next update leaves the caret alone.
  CaretIn(view, u"B");
  view->OnUpdateCommands();
  EXPECT_EQ(SelectedCell(view), u"B");
}

// A right click on a row icon opens the row menu, and the browser's context menu that
// follows it stays closed; the next right click elsewhere opens it again.
TEST_F(FormViewEditHooksTest, ARightClickOnATableIconGetsOnlyTheViewsMenu) {
  TFormView* view = OpenForm(Page().c_str(), u"0");
  int pagePopups = 0;
  auto popup = view->pmView->OnPopup;
  view->pmView->OnPopup = [&](vcl::TObject* sender) {
    ++pagePopups;
    popup(sender);
  };
  vcltest::ExpectPopup(u"pmTableRow", u"");
  view->OnTablePainterClick(5, 5, ById(view, u"D1").get(), tpeRowIconClick, 1, /*rightClick=*/true);
  vcl::ContextPopup(*view->wbBrowser, vcl::TPoint{5, 5});
  EXPECT_EQ(pagePopups, 0);
  vcltest::ExpectPopup(u"pmView", u"");
  vcl::ContextPopup(*view->wbBrowser, vcl::TPoint{5, 5});
  EXPECT_EQ(pagePopups, 1);
}

// In fill-out mode the pop-up's Edit Text over a rotated text opens the text's editor.
TEST_F(FormViewEditHooksTest, ThePopupsEditTextOpensTheRotatedTextsEditor) {
  TFormView* view = OpenForm(formviewtest::kFormHtml, u"0");
  view->UpdateViewPopup(ById(view, u"A3").get());
  auto& item = vcltest::Find<vcl::TMenuItem>(*view, u"miEditRotatedText");
  ASSERT_TRUE(item.Visible());
  item.Click();
  vcl::Application->ProcessMessages();
  EXPECT_TRUE(view->RotatedTextPopup());
}

// A save while the rotated-text editor is open stores what the editor shows and leaves it
// open under the user's typing, whichever kind of commit it is.
TEST_F(FormViewEditHooksTest, ACommitStoresTheRotatedTextBeingTypedAndKeepsTheEditorOpen) {
  for (ECommitEdits commit : {ECommitEdits::kKeepEditing, ECommitEdits::kEndEditing}) {
    TFormView* view = OpenForm(formviewtest::kFormHtml, u"0");
    view->OnRotatedTextClick(ById(view, u"A3").get(), nullptr);
    vcl::Application->ProcessMessages();
    ASSERT_TRUE(view->RotatedTextPopup());
    view->RotatedTextPopup()->SetText(u"Typed side");
    view->CommitEdits(commit);
    vcl::Application->ProcessMessages();
    EXPECT_TRUE(view->RotatedTextPopup()) << "the editor stays open";
    EXPECT_NE(DataXml().find("Typed side"), std::string::npos) << DataXml();
    delete view;
  }
}

// The dialog shows every control's name while it is open; Cancel keeps the formats, OK
// writes them back as the control carries them.
TEST_F(FormViewEditHooksTest, ConditionalFormatsAreEditedOnTheSelectedControl) {
  TFormView* view = OpenForm(Page().c_str(), u"-1");
  const std::u16string format = GetHTMLNodeAttributeText(ById(view, u"T").get(), u"clv:cond-format-1");
  for (const vcl::TModalResult answer : {vcl::mrCancel, vcl::mrOk}) {
    SelectControl(ById(view, u"T").get());
    bool labels = false;
    vcltest::ExpectModal(u"ConditionalFormatDialog", [&](vcl::TCustomForm& dialog) {
      labels = view->OnShowAllLabels();
      dialog.SetModalResult(answer);
    });
    view->OnFormatConditionalFormat(nullptr);
    EXPECT_TRUE(labels);
    EXPECT_FALSE(view->OnShowAllLabels());
    ComPtr<IHTMLElement> control = ById(view, u"T");
    ASSERT_TRUE(control);
    EXPECT_EQ(GetHTMLNodeAttributeText(control.get(), u"clv:cond-format-count"), u"1");
    EXPECT_EQ(GetHTMLNodeAttributeText(control.get(), u"clv:cond-format-1"), format);
    EXPECT_EQ(GetHTMLNodeAttributeText(control.get(), u"clv:cond-format-default-specified"),
              answer == vcl::mrOk ? u"false" : u"");
  }
}

// With nothing selected in a table, the cell of the last context menu names the table.
TEST_F(FormViewEditHooksTest, DataTablePropertiesActOnTheRightClickedCell) {
  TFormView* view = OpenForm(Page().c_str(), u"-1");
  CaretIn(view, u"P");
  view->UpdateViewPopup(ById(view, u"K1").get());
  std::u16string shown;
  vcltest::ExpectModal(u"DataTablePropertiesDialog", [&](vcl::TCustomForm& form) {
    shown = static_cast<TDataTablePropertiesDialog&>(form).ebName->Text();
    form.SetModalResult(vcl::mrCancel);
  });
  view->OnClickDataTableProperties(nullptr);
  EXPECT_EQ(shown, u"Rows");
}

// A picture pasted in design mode is a storage of the form; a form changed from outside
// is shown anew.
TEST_F(FormViewEditHooksTest, DesignPicturesAreStoragesAndOutsideChangesReload) {
  TFormView* view = OpenForm(Page().c_str(), u"-1");
  const int storages = form->GetStorages()->GetCount();
  EXPECT_FALSE(view->StorePastedImage("png bytes").empty());
  EXPECT_EQ(form->GetStorages()->GetCount(), storages + 1);

  std::string changed = Page();
  changed.replace(changed.find(">text "), 6, ">changed ");
  form->BeginUpdate();
  form->SetData(changed.c_str(), nullptr, /*rebuild=*/true);
  form->EndUpdate();
  ATL::CComBSTR text;
  ById(view, u"P")->get_innerText(&text.m_str);
  EXPECT_EQ(webtext::BstrText(text).rfind(u"changed", 0), 0u);
}

}  // namespace
