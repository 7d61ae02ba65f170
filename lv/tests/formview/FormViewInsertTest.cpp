// Inserting controls and HTML into a design page, and the properties command: widths by
// place, names and ids, refused places, the symbol markup and renames that reach formulas.

#include <string>
#include <vector>

#include "core/document/Style.h"
#include "lv/formdialogs/CheckBoxPropertiesDialog.h"
#include "lv/formdialogs/InsertDataTableDialog.h"
#include "lv/formdialogs/ListBoxPropertiesDialog.h"
#include "lv/formdialogs/TextBoxPropertiesDialog.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

namespace {

using platform::ComPtr;
using V = TFormView;

// A paragraph, a layout cell, a data table's cell and a text box and formula that names it.
constexpr const char kPlacesPage[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
    "<p id=\"P\">plain</p><table><tbody><tr><td id=\"C\"><span id=\"CT\">cell</span></td></tr></tbody></table>"
    "<table clv:datatable=\"table\" id=\"D\" clv:controlname=\"Rows\"><tbody><tr><td>"
    "<span id=\"DT\">data</span></td></tr></tbody></table>"
    "<span clv:control=\"text\" id=\"T1\" clv:controlname=\"Owner\" clv:datatype=\"text\">x</span>"
    "<span clv:control=\"formula\" id=\"F1\" clv:controlname=\"Twice\" clv:formula=\"Owner\" "
    "clv:datatype=\"text\"></span></body></html>";

// Runs a form view's insert and properties commands on a whole page and reads the result back from
// the live document. A case opens a page, sets the caret in an element by id, gives the command
// and then looks for the attributes or markup the new content should carry. The command takes its
// choice in one of two ways: a kind number left in the shared event handler for InsertControl, or
// the Tag of a menu item handed to InsertHtml. Where a dialog takes part, its script is queued
// before the command, because the dialog opens and closes inside that call.
class FormViewInsertTest : public FormViewTest {
 protected:
  void SetUp() override {
    FormViewTest::SetUp();
    // Insert stores its kind under this command's id, so the command is registered before any case
    // runs.
    formviewtest::RegisterInsertControlCommand();
  }
  TFormView* Open(const char16_t* mode = u"-1") { return OpenForm(kPlacesPage, mode); }
  // Collapsing with VARIANT_FALSE keeps the end of the range, so the caret stands behind the
  // element's text and nothing is selected that an insertion could replace.
  static void CaretIn(THtmlView* view, const char16_t* id) {
    ComPtr<IHTMLTxtRange> range;
    CreateTxtRange(ById(view, id).get(), ComOut(range));
    range->collapse(VARIANT_FALSE);
    range->select();
  }
  // The kind does not travel as an argument: InsertControl picks it up from the event handler, so
  // the value has to be set first.
  static void Insert(TFormView* view, int kind) {
    CEventHandler::Instance().SetValue(cmd::kFormInsertControl, kind);
    view->InsertControl();
  }
  // Returns the first element with that control name, or null when there is none; the refusal and
  // cancel cases rely on the null.
  static ComPtr<IHTMLElement> Named(THtmlView* view, const char16_t* name) {
    CHtmlElemFindByAttribute find(u"clv:controlname", name, /*stopAtFirst=*/true);
    IterateHtmlDoc(view->Document().get(), &find);
    ComPtr<IHTMLElement> element;
    find.GetElement(ComOut(element), 0);
    return element;
  }
  static std::u16string Attr(IHTMLElement* element, const char16_t* name) {
    return GetHTMLNodeAttributeText(element, name);
  }
  // Counts over the whole document, so elements the page already had are part of the number.
  static int Count(THtmlView* view, const char16_t* name, const char16_t* value) {
    CHtmlElemFindByAttribute find(name, value, /*stopAtFirst=*/false);
    IterateHtmlDoc(view->Document().get(), &find);
    return find.GetNumberOfElements();
  }
};

TEST_F(FormViewInsertTest, ATextBoxIsFullWidthInACellAndNarrowOutside) {
  struct TCase {
    const char16_t* caret;
    int kind;
    const char* width;
    const char* dataType;
  };
  // Each case opens the page afresh, so the first free name is Control1 again. The caret in the
  // layout cell gives 100%, the paragraph 150px, and kind 51 differs from kind 1 in the data type
  // only.
  for (const TCase& c :
       {TCase{u"CT", 1, "100%", "text"}, TCase{u"P", 1, "150px", "text"}, TCase{u"P", 51, "150px", "decimal"}}) {
    TFormView* view = Open();
    CaretIn(view, c.caret);
    Insert(view, c.kind);
    ComPtr<IHTMLElement> box = Named(view, u"Control1");
    // Fatal, because the lines below dereference the element.
    ASSERT_TRUE(box) << formviewtest::N(c.caret);
    const std::u16string outer = formviewtest::Outer(box.get());
    // The width is looked for as text in the outer HTML, so the space after the colon is part of
    // the match, as in "width: 150px".
    EXPECT_NE(outer.find(formviewtest::W(std::string("width: ") + c.width)), std::u16string::npos)
        << formviewtest::N(outer);
    EXPECT_EQ(formviewtest::N(Attr(box.get(), u"clv:datatype")), c.dataType);
  }
}

TEST_F(FormViewInsertTest, TwoPageBreaksCarryTheirOwnGuidAsNameAndId) {
  TFormView* view = Open();
  CaretIn(view, u"P");
  Insert(view, 50);
  // The caret goes back to the paragraph, so the second break does not depend on where the first
  // insertion left it.
  CaretIn(view, u"P");
  Insert(view, 50);
  CHtmlElemFindByAttribute find(u"clv:control", u"pagebreak", /*stopAtFirst=*/false);
  IterateHtmlDoc(view->Document().get(), &find);
  ASSERT_EQ(find.GetNumberOfElements(), 2);
  std::u16string ids[2];
  for (int i = 0; i < 2; ++i) {
    ComPtr<IHTMLElement> pageBreak;
    find.GetElement(ComOut(pageBreak), i);
    ids[i] = Attr(pageBreak.get(), u"id");
    // 32 hex digits, 4 hyphens and 2 braces make 38 characters; an id from NewControlID has no
    // braces and 36.
    EXPECT_EQ(ids[i].size(), 38u) << "a braced GUID";
    EXPECT_EQ(Attr(pageBreak.get(), u"clv:controlname"), ids[i]);
  }
  EXPECT_NE(ids[0], ids[1]);
}

TEST_F(FormViewInsertTest, RefusedKindsAndPlacesInsertNothing) {
  struct TCase {
    const char* what;
    const char16_t* mode;
    const char16_t* caret;
    int kind;
  };
  // Kinds 9 and 1 do insert from the paragraph of a design page in other cases, so here it is the
  // data table or the fill-out mode that refuses them. Kind 77 is refused in a place where other
  // kinds succeed.
  const TCase cases[] = {
      {"an optional section in a data table", u"-1", u"DT", 9},
      {"a text box in a fill-out page", u"0", u"P", 1},
      {"a kind without an insertion", u"-1", u"P", 77},
  };
  for (const TCase& c : cases) {
    TFormView* view = Open(c.mode);
    CaretIn(view, c.caret);
    Insert(view, c.kind);
    // Both checks are needed: an optional section gets no control name, so looking for Control1
    // alone would not notice one.
    EXPECT_FALSE(Named(view, u"Control1")) << c.what;
    EXPECT_EQ(Count(view, u"clv:control", u"optionalsection"), 0) << c.what;
  }
}

TEST_F(FormViewInsertTest, AnOptionalSectionOutsideTablesGetsThePageWidthAndNoName) {
  TFormView* view = Open();
  CaretIn(view, u"P");
  Insert(view, 9);
  CHtmlElemFindByAttribute find(u"clv:control", u"optionalsection", /*stopAtFirst=*/true);
  IterateHtmlDoc(view->Document().get(), &find);
  ComPtr<IHTMLElement> section;
  find.GetElement(ComOut(section), 0);
  ASSERT_TRUE(section);
  EXPECT_EQ(Attr(section.get(), u"clv:controlname"), u"");
  // The expected width follows the view's own page size, less 40: a content width of 600 would
  // give "560px".
  const std::u16string width = formviewtest::W(std::to_string(view->PageContentSize().first - 40) + "px");
  EXPECT_NE(formviewtest::Outer(section.get()).find(width), std::u16string::npos)
      << formviewtest::N(formviewtest::Outer(section.get()));
}

TEST_F(FormViewInsertTest, ACheckComesFromItsDialogAndACancelledOneInsertsNothing) {
  // A new page for each answer keeps the two rounds apart; on a shared one, a control left by the
  // first could satisfy the second.
  for (vcl::TModalResult answer : {vcl::mrCancel, vcl::mrOk}) {
    TFormView* view = Open();
    CaretIn(view, u"P");
    vcltest::ExpectModalResult(u"CheckBoxPropertiesDialog", answer);
    Insert(view, 6);
    EXPECT_EQ(static_cast<bool>(Named(view, u"Control1")), answer == vcl::mrOk);
  }
}

// Insert > List, Drop-Down and Option Group: the list dialog makes the new control; an option
// group starts without a border, and a cancelled dialog inserts nothing.
TEST_F(FormViewInsertTest, TheListKindsComeFromTheListDialog) {
  const struct {
    int kind;
    const char16_t* control;
  } cases[] = {{4, u"list"}, {5, u"dropdown"}, {7, u"optiongroup"}};
  for (const auto& c : cases) {
    for (vcl::TModalResult answer : {vcl::mrCancel, vcl::mrOk}) {
      TFormView* view = Open();
      CaretIn(view, u"P");
      std::u16string shownName;
      // Starts at zero, which is also the value expected for a plain list, so the pending script
      // count and the shown name are what prove that the dialog ran.
      CFormListBoxProxy::EListTypeControl shownKind{};
      // The script runs while Insert is still on the stack, so capturing the locals by reference
      // is sound. It reads what the dialog proposes and then ends it with the answer of this
      // round.
      vcltest::ExpectModal(u"ListBoxPropertiesDialog", [&](vcl::TCustomForm& form) {
        auto& dialog = static_cast<TListBoxPropertiesDialog&>(form);
        shownName = dialog.ebName->Text();
        shownKind = dialog.ListType();
        form.SetModalResult(answer);
      });
      Insert(view, c.kind);
      SCOPED_TRACE(formviewtest::N(c.control));
      EXPECT_EQ(vcltest::PendingScripts(), 0) << "the list dialog was shown";
      EXPECT_EQ(shownName, u"Control1");
      // Kind 4 maps to list type 0, kind 5 to 1 and kind 7 to 2.
      EXPECT_EQ(static_cast<int>(shownKind), c.kind == 4 ? 0 : c.kind == 5 ? 1 : 2);
      const ComPtr<IHTMLElement> made = Named(view, u"Control1");
      // One comparison covers both answers: after Cancel there must be no element, after OK there
      // must be one.
      ASSERT_EQ(static_cast<bool>(made), answer == vcl::mrOk);
      if (made) {
        EXPECT_EQ(Attr(made.get(), u"clv:control"), c.control);
      }
    }
  }
}

TEST_F(FormViewInsertTest, TheHtmlPiecesGoInByTheirTags) {
  struct TCase {
    int tag;
    const char16_t* tagName;
    int added;
  };
  // Tag 6 adds a line break, tags 7 and 8 a rule each. Tag 5 is the counterexample and must leave
  // the number of rules as it was.
  for (const TCase& c : {TCase{6, u"BR", 1}, TCase{7, u"HR", 1}, TCase{8, u"HR", 1}, TCase{5, u"HR", 0}}) {
    TFormView* view = Open();
    CaretIn(view, u"P");
    // Asks the document anew on each call, and the check uses the difference, so elements already
    // on the page do not matter.
    auto count = [&] {
      auto document3 = webtext::QueryAs<IHTMLDocument3>(view->Document().get(), IID_IHTMLDocument3);
      ComPtr<IHTMLElementCollection> all;
      document3->getElementsByTagName(ATL::CComBSTR(c.tagName), ComOut(all));
      LONG length = 0;
      if (all) all->get_length(&length);
      return static_cast<int>(length);
    };
    const int had = count();
    vcl::TMenuItem sender(nullptr);
    sender.SetTag(c.tag);
    view->InsertHtml(&sender);
    EXPECT_EQ(count() - had, c.added) << c.tag;
  }
}

TEST_F(FormViewInsertTest, SymbolMarkupEscapesMarkupCharactersAndTheFontName) {
  CStyle style;
  // The quote would end the face attribute early and the angle bracket could open a tag if the
  // name were copied unescaped.
  style.SetFontName(u"Evil\" onload=\"x<");
  style.SetFontSize(12);
  style.SetBold(true);
  struct TCase {
    const char16_t* symbol;
    V::ESymbol which;
    const char16_t* previous;
    const char16_t* html;
  };
  // The first three rows give bare text: "&" after "ab" yields the entity alone, while a space
  // after "a" yields "a&nbsp;", with the previous character written again. Only the kFirst row
  // carries the style, where size 12 becomes 12pt and bold becomes the STRONG element.
  const TCase cases[] = {
      {u"<", V::ESymbol::kLater, u"", u"&lt;"},
      {u"&", V::ESymbol::kLater, u"ab", u"&amp;"},
      {u" ", V::ESymbol::kLater, u"a", u"a&nbsp;"},
      {u"\u00A9", V::ESymbol::kFirst, u"",
       u"<STRONG><FONT style=\"BACKGROUND-COLOR:transparent; font-size:12pt\" "
       u"face=\"Evil&quot; onload=&quot;x&lt;\">\u00A9</FONT></STRONG>"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(formviewtest::N(V::SymbolHtml(c.symbol, c.which, style, c.previous)), formviewtest::N(c.html));
}

TEST_F(FormViewInsertTest, RenamingAControlRewritesTheFormulasThatNameIt) {
  TFormView* view = Open();
  vcltest::ExpectModal(u"TextBoxPropertiesDialog", [](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TTextBoxPropertiesDialog&>(form);
    dialog.ebName->SetText(u"Boss");
    // Clicking the button, instead of setting the modal result, lets the dialog's own OK handling
    // run.
    dialog.btnOk->Click();
  });
  view->EditControlProperties(ById(view, u"T1").get());
  // The elements are looked up by id again after the edit, so the case holds no pointer across a
  // change that may replace them. The formula "Owner" has become "Boss" along with the control's
  // name.
  ASSERT_TRUE(ById(view, u"F1"));
  EXPECT_EQ(Attr(ById(view, u"F1").get(), u"clv:formula"), u"Boss");
  EXPECT_EQ(Attr(ById(view, u"T1").get(), u"clv:controlname"), u"Boss");
}

// Properties of a list, a drop-down or an option group open the list dialog for the control.
TEST_F(FormViewInsertTest, TheListControlsOpenTheListPropertiesDialog) {
  const char html[] =
      "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
      "<select clv:control=\"list\" id=\"L1\" clv:controlname=\"List1\" size=\"3\"><option>a</option></select>"
      "<select clv:control=\"dropdown\" id=\"D1\" clv:controlname=\"Pick1\"><option>b</option></select>"
      "<span clv:control=\"optiongroup\" id=\"O1\" clv:controlname=\"Group1\">"
      "<input type=\"radio\" name=\"Group1\" value=\"c\">c</span></body></html>";
  TFormView* view = OpenForm(html, u"-1");
  // Each script cancels its dialog, so one page can serve all three controls.
  for (const char16_t* id : {u"L1", u"D1", u"O1"}) {
    std::u16string shownName;
    vcltest::ExpectModal(u"ListBoxPropertiesDialog", [&shownName](vcl::TCustomForm& form) {
      shownName = static_cast<TListBoxPropertiesDialog&>(form).ebName->Text();
      form.SetModalResult(vcl::mrCancel);
    });
    view->EditControlProperties(ById(view, id).get());
    // A script still pending would mean that the command opened no list dialog for this control.
    EXPECT_EQ(vcltest::PendingScripts(), 0) << platform::ToUtf8(id);
    EXPECT_FALSE(shownName.empty()) << platform::ToUtf8(id);
  }
}

TEST_F(FormViewInsertTest, ANewTableIsOfferedTheCellOrPageWidthLess40) {
  // Padding, border and spacing are all zero, so the cell offers its full 300 pixels, and 300 - 40
  // = 260.
  const char html[] =
      "<html><body><p id=\"P\">x</p><table cellpadding=\"0\" cellspacing=\"0\"><tr>"
      "<td style=\"width:300px;padding:0;border:0\"><span id=\"CT\">cell</span></td></tr></table></body></html>";
  TFormView* view = OpenForm(html, u"-1");
  CaretIn(view, u"CT");
  EXPECT_EQ(view->NewTableWidth(), 260);
  CaretIn(view, u"P");
  EXPECT_EQ(view->NewTableWidth(), view->PageContentSize().first - 40);
}

// The dialog proposes the first free table name; the new table's text boxes take the next
// free control names in their order, however many the table has.
TEST_F(FormViewInsertTest, ANewDataTablesTextBoxesTakeTheNextFreeNamesInOrder) {
  // Control1 is taken by the text box outside the table, so new boxes start at Control2; no data
  // table exists yet, so DataTable1 is free.
  const char html[] =
      "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body><p id=\"P\">x</p>"
      "<span clv:control=\"text\" id=\"T1\" clv:controlname=\"Control1\" clv:datatype=\"text\">a</span>"
      "</body></html>";
  formviewtest::TDrawnBehaviors drawn;
  for (int columns : {3, 1}) {
    TFormView* view = OpenForm(html, u"-1");
    CaretIn(view, u"P");
    std::u16string proposed;
    vcltest::ExpectModal(u"InsertDataTableDlg", [&](vcl::TCustomForm& form) {
      auto& dialog = static_cast<TInsertDataTableDlg&>(form);
      proposed = dialog.ebName->Text();
      dialog.seNumCols->SetValue(columns);
      dialog.btnOk->Click();
    });
    vcl::TMenuItem sender(nullptr);
    // Tag 2 leads InsertHtml to the data table dialog.
    sender.SetTag(2);
    view->InsertHtml(&sender);
    EXPECT_EQ(proposed, u"DataTable1");
    ComPtr<IHTMLElement> table = Named(view, u"DataTable1");
    ASSERT_TRUE(table) << columns;
    // Without a value the search accepts any element that has the attribute. Walking down from the
    // new table leaves out the text box in front of it.
    CHtmlElemFindByAttribute boxes(u"clv:control", /*stopAtFirst=*/false);
    IterateHtmlDocDown(table.get(), &boxes);
    std::vector<std::u16string> names;
    for (int i = 0; i < boxes.GetNumberOfElements(); ++i) {
      ComPtr<IHTMLElement> box;
      boxes.GetElement(ComOut(box), i);
      names.push_back(Attr(box.get(), u"clv:controlname"));
    }
    // The order counts as well as the set: three columns must read Control2, Control3, Control4 as
    // the walk meets them.
    const std::vector<std::u16string> expected =
        columns == 3 ? std::vector<std::u16string>{u"Control2", u"Control3", u"Control4"}
                     : std::vector<std::u16string>{u"Control2"};
    EXPECT_EQ(names, expected) << columns;
    // The placeholder name must be gone from the whole page, or a box was left without its final
    // name.
    EXPECT_EQ(Count(view, u"clv:controlname", CDataTableHelper::kTempControlName), 0);
    if (columns == 3) {
      view->ShowAllLabels(true);
      view->UpdateScrollBars(true);  // lays the changed page out before it is drawn
      EXPECT_NE(vcltest::SaveScreenshot(*view, "form-new-data-table.png"), "");
      view->ShowAllLabels(false);
    }
    view->Close();
  }
}

TEST_F(FormViewInsertTest, ACancelledDataTableInsertsNothing) {
  TFormView* view = Open();
  CaretIn(view, u"P");
  vcltest::ExpectModalResult(u"InsertDataTableDlg", vcl::mrCancel);
  vcl::TMenuItem sender(nullptr);
  sender.SetTag(2);
  view->InsertHtml(&sender);
  // The script was used up, so the command got as far as the dialog and it was the cancel that
  // stopped the insertion.
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  EXPECT_EQ(Count(view, u"clv:datatable", u"table"), 1) << "only the table the page had";
}

}  // namespace
