// Rebuilding one data table of an open fill-out page from the form: the new table's
// rotated-text fields are sized, its data sources checked and its controls made editable
// as a loaded page's are, the caret goes back into the cell it was in when asked, and the
// undo history is emptied only when asked.

#include <string>
#include <vector>

#include "core/forms/FormDocUtil.h"
#include "groundwork/XPathUtil.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlControlState.h"

namespace {

using platform::ComPtr;

// A data table of a rotated-text field, a text box and a text box bound to a property the
// project does not have, and a text box outside it.
constexpr char kTableForm[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
    "<span clv:control=\"text\" id=\"P1\" clv:controlname=\"Plain\">p</span>"
    "<table clv:datatable=\"table\" id=\"D1\" clv:controlname=\"Rows\">"
    "<tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\">"
    "<td><span clv:control=\"rotatedtext\" id=\"S1\" clv:controlname=\"Side\" style=\"font-size:12pt\"></span></td>"
    "<td><span clv:control=\"text\" id=\"V1\" clv:controlname=\"Val\">v</span></td>"
    "<td><span clv:control=\"text\" id=\"G1\" clv:controlname=\"Gone\" clv:datasrc=\"/risk/retired\">g</span></td>"
    "</tr></tbody></table></body></html>";

const char kLongText[] = "a rather long text that the turned field must show";

class RefreshDataTableTest : public FormViewTest {
 protected:
  void SetUp() override {
    FormViewTest::SetUp();
    form = forms.AddForm(kTableForm);
    AddRowToXMLDoc(form->GetDataXmlDoc(), u"D1", 1, /*before=*/false, nullptr);
    std::vector<_xmlNode*> sides;
    SimpleDoXPath("//Field[@id='S1']", form->GetDataXmlDoc(), sides);
    for (_xmlNode* side : sides) SetNodeValue(side, kLongText, /*escape=*/true);
    auto* made = CreateFormView(vcl::Application, factory, form);
    view = static_cast<TFormView*>(made);
    view->SetBounds(0, 0, 700, 500);
    view->Show();
    view->InitView();
  }
  ComPtr<IHTMLElement> Active() const {
    IHTMLElement* found = nullptr;
    view->Document()->get_activeElement(&found);
    return ComPtr<IHTMLElement>::Adopt(found);
  }
  // The control's name and its row's repeat index, "Val@2"; "" without a control.
  static std::string PlaceOf(IHTMLElement* element) {
    if (!element) return "";
    const std::u16string name = GetHTMLNodeAttributeText(element, u"clv:controlname");
    IHTMLElement* parent = nullptr;
    element->get_parentElement(&parent);
    ComPtr<IHTMLElement> up = ComPtr<IHTMLElement>::Adopt(parent);
    while (up && GetHTMLNodeAttributeText(up.get(), u"clv:repeatrowindex").empty()) {
      IHTMLElement* next = nullptr;
      up->get_parentElement(&next);
      up = ComPtr<IHTMLElement>::Adopt(next);
    }
    const std::u16string row = up ? GetHTMLNodeAttributeText(up.get(), u"clv:repeatrowindex") : u"";
    return groundwork::ToUtf8(name) + (row.empty() ? "" : "@" + groundwork::ToUtf8(row));
  }
  // The control "name" of the table's row with this repeat index.
  ComPtr<IHTMLElement> ControlIn(const char16_t* name, int row) const {
    CHtmlElemFindByAttribute found(u"clv:controlname", name, /*stopAtFirst=*/false);
    IterateHtmlDoc(view->Document().get(), &found);
    for (int i = 0; i < found.GetNumberOfElements(); ++i) {
      IHTMLElement* element = nullptr;
      found.GetElement(&element, i);
      auto held = ComPtr<IHTMLElement>::Adopt(element);
      if (PlaceOf(held.get()) == groundwork::ToUtf8(name) + "@" + std::to_string(row)) return held;
    }
    return {};
  }
  static int PixelHeight(IHTMLElement* element) {
    IHTMLStyle* style = nullptr;
    element->get_style(&style);
    auto held = ComPtr<IHTMLStyle>::Adopt(style);
    VARIANT height{};
    held->get_height(&height);
    const std::string text = height.vt == VT_BSTR && height.bstrVal ? platform::ToUtf8(height.bstrVal) : "";
    platform::VariantClear(&height);
    return text.empty() ? -1 : std::stoi(text);
  }
  static int NeededHeight(IHTMLElement* element) {
    IHTMLStyle* style = nullptr;
    element->get_style(&style);
    auto held = ComPtr<IHTMLStyle>::Adopt(style);
    int width = 0, height = 0;
    GetRotatedTextSize(held.get(), &width, &height, groundwork::FromUtf8(kLongText).c_str());
    return height;
  }
  void Refresh(TFormView::ECaret caret, TFormView::EUndoHistory history) {
    view->RefreshDataTable(ById(view, u"D1").get(), caret, history);
  }

  TFormView* view = nullptr;
};

TEST_F(RefreshDataTableTest, TheCaretGoesBackIntoItsCellOnlyWhenAsked) {
  struct Case {
    const char* what;
    TFormView::ECaret caret;
    bool inTable;  // the caret starts in row 2's text box, otherwise outside the table
    const char* after;
  };
  const Case cases[] = {
      {"restored into the same cell", TFormView::ECaret::kRestore, true, "Val@2"},
      {"left: the old cell went with the old table", TFormView::ECaret::kLeave, true, ""},
      {"a caret outside the table stays", TFormView::ECaret::kRestore, false, "Plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<IHTMLElement> start = c.inTable ? ControlIn(u"Val", 2) : ById(view, u"P1");
    ASSERT_TRUE(start);
    webtext::QueryAs<IHTMLElement2>(start.get(), IID_IHTMLElement2)->focus();
    ASSERT_EQ(PlaceOf(Active().get()), c.inTable ? "Val@2" : "Plain");
    Refresh(c.caret, TFormView::EUndoHistory::kKeep);
    EXPECT_EQ(PlaceOf(Active().get()), c.after);
    if (c.caret == TFormView::ECaret::kRestore && c.inTable) {
      EXPECT_TRUE(webtext::SameObject(Active().get(), ControlIn(u"Val", 2).get())) << "the new table's control";
    }
  }
}

TEST_F(RefreshDataTableTest, TheNewTablesRotatedTextIsSizedAndTheHistoryEmptiedWhenAsked) {
  for (TFormView::EUndoHistory history : {TFormView::EUndoHistory::kKeep, TFormView::EUndoHistory::kClear}) {
    SCOPED_TRACE(static_cast<int>(history));
    SetHTMLNodeText(ById(view, u"P1").get(), history == TFormView::EUndoHistory::kKeep ? u"kept" : u"cleared");
    ASSERT_TRUE(view->SaveControlValue(ById(view, u"P1").get()));
    ASSERT_TRUE(view->UndoHistory().CanUndo());
    Refresh(TFormView::ECaret::kLeave, history);
    EXPECT_EQ(view->UndoHistory().CanUndo(), history == TFormView::EUndoHistory::kKeep);
    for (int row : {1, 2}) {
      ComPtr<IHTMLElement> side = ControlIn(u"Side", row);
      ASSERT_TRUE(side) << row;
      EXPECT_GE(PixelHeight(side.get()), NeededHeight(side.get())) << row;
    }
  }
}

// The form keeps no marks of the page, so the new table's controls are checked again: the
// one whose source the project lacks is marked and locked, the others take typing.
TEST_F(RefreshDataTableTest, TheNewTablesControlsAreCheckedAndEditableAsOnALoadedPage) {
  auto editable = [](IHTMLElement* control) {
    VARIANT_BOOL on = VARIANT_FALSE;
    webtext::QueryAs<IHTMLElement3>(control, IID_IHTMLElement3)->get_isContentEditable(&on);
    return on != VARIANT_FALSE;
  };
  ASSERT_EQ(GetHTMLNodeAttributeText(ControlIn(u"Gone", 1).get(), u"clv:invalid-datasrc"), u"true");
  Refresh(TFormView::ECaret::kLeave, TFormView::EUndoHistory::kKeep);
  for (int row : {1, 2}) {
    ComPtr<IHTMLElement> gone = ControlIn(u"Gone", row), value = ControlIn(u"Val", row);
    ASSERT_TRUE(gone && value) << row;
    EXPECT_EQ(GetHTMLNodeAttributeText(gone.get(), u"clv:invalid-datasrc"), u"true") << row;
    EXPECT_FALSE(GetHTMLNodeAttributeText(gone.get(), u"title").empty()) << row;
    EXPECT_FALSE(editable(gone.get())) << row;
    EXPECT_TRUE(editable(value.get())) << row;
  }
}

}  // namespace
