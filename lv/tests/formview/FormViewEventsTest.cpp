// The form view's DOM events: which drags may start, the names of pasted and dropped
// controls, the width fix of a resized control, and the paste hooks.

#include <string>
#include <utility>

#include "core/document/Style.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "lv/viewbase/FormatPainter.h"
#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/io/HtmlUtil.h"

namespace {

using platform::ComPtr;

// Both pasted spans carry this id; the name and id they came with wait in clv:temp-controlname and
// clv:temp-id until DoAfterInsertHtml settles them. No element may keep it afterwards.
constexpr const char16_t* kTemporaryId = u"{00000000-0000-0000-0000-000000000000}";

// Two cells of one row, a paragraph and a check box with a label.
constexpr const char kDragPage[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
    "<table><tr><td id=\"C1\"><span id=\"T1\">left cell</span></td><td id=\"C2\"><span id=\"T2\">right</span></td>"
    "</tr></table><p id=\"P\">plain words here</p>"
    "<span clv:control=\"check\" id=\"K\" clv:controlname=\"Done\"><input type=\"checkbox\"/>"
    "<span id=\"KL\">label text</span></span></body></html>";

class FormViewEventsTest : public FormViewTest {
 protected:
  // Selects from the start of one element to the end of another. Only the end of the first range
  // is moved, so `from` must not come after `to` in the page; the same id twice selects that
  // element's text.
  static void SelectText(THtmlView* view, const char16_t* from, const char16_t* to) {
    ComPtr<IHTMLTxtRange> range, end;
    CreateTxtRange(ById(view, from).get(), ComOut(range));
    CreateTxtRange(ById(view, to).get(), ComOut(end));
    range->setEndPoint(ATL::CComBSTR(u"EndToEnd"), end.get());
    range->select();
  }
  // Reads the element's inline style, so it returns the width as written there ("100%", "178px")
  // and not a measured one. An unset width gives "".
  static std::string Width(THtmlView* view, const char16_t* id) {
    ComPtr<IHTMLStyle> style;
    ById(view, id)->get_style(ComOut(style));
    webtext::ScopedVariant width;
    style->get_width(&width.v);
    return width.v.vt == VT_BSTR && width.v.bstrVal ? formviewtest::N(width.v.bstrVal) : "";
  }
};

TEST_F(FormViewEventsTest, ADragStartsOnlyInADesignPageAndNeverAcrossCellsOrInACheckLabel) {
  struct TCase {
    const char* what;
    const char16_t* mode;
    const char16_t* from;
    const char16_t* to;
    bool cancelled;
  };
  // Mode "-1" opens the form in design mode and "0" in fill-out mode. The first two rows differ in
  // the mode alone, the others in the selection alone.
  const TCase cases[] = {
      {"text of a paragraph in design mode", u"-1", u"P", u"P", false},
      {"the same text in fill-out mode", u"0", u"P", u"P", true},
      {"from one cell into the next", u"-1", u"T1", u"T2", true},
      {"from a cell out to the paragraph", u"-1", u"T1", u"P", true},
      {"text inside a check box", u"-1", u"KL", u"KL", true},
  };
  for (const TCase& c : cases) {
    // The mode is stored in the form before its view opens, so each case needs a form and a view
    // of its own.
    TFormView* view = OpenForm(kDragPage, c.mode);
    SelectText(view, c.from, c.to);
    bool cancel = false;
    // `cancel` goes in as false, so a true afterwards was set by the view.
    view->DoDragStart(ById(view, c.from).get(), cancel);
    EXPECT_EQ(cancel, c.cancelled) << c.what;
    bool endCancel = false;
    // The end of a drag is cancelled in every case, also where the start was let through.
    view->DoDragEnd(nullptr, endCancel);
    EXPECT_TRUE(endCancel);
  }
}

TEST_F(FormViewEventsTest, APastedControlKeepsAFreeNameAndATakenOneIsRenamed) {
  TFormView* view = OpenForm(formviewtest::kFormHtml, u"-1");
  // "owner" is Owner in another case: taken; "Fresh" is free; a chart's name is checked
  // among the charts only.
  const std::u16string pasted = std::u16string(u"<span clv:control=\"text\" id=\"") + kTemporaryId +
                                u"\" clv:temp-controlname=\"owner\" clv:temp-id=\"OLD1\">a</span>"
                                u"<span clv:control=\"text\" id=\"" +
                                kTemporaryId + u"\" clv:temp-controlname=\"Fresh\" clv:temp-id=\"OLD2\">b</span>";
  // Setting the markup directly is not a paste, so the test has to call DoAfterInsertHtml itself
  // to get the step that settles names and ids.
  ById(view, u"A4")->put_innerHTML(ATL::CComBSTR(pasted.c_str()));
  view->DoAfterInsertHtml();
  ComPtr<IHTMLElement> kept = ById(view, u"OLD2");
  ASSERT_TRUE(kept) << formviewtest::N(formviewtest::Outer(ById(view, u"A4").get())) << "a free name keeps its id";
  EXPECT_EQ(GetHTMLNodeAttributeText(kept.get(), u"clv:controlname"), u"Fresh");
  std::u16string temporary;
  // The temporary attributes must go once used, or the form would be left with them.
  EXPECT_FALSE(GetHTMLNodeAttribute(kept.get(), u"clv:temp-id", temporary));
  EXPECT_FALSE(ById(view, u"OLD1")) << "a taken name gets a new id";
  ComPtr<IHTMLElement> left;
  FindElementByID(kTemporaryId, view->Document().get(), ComOut(left));
  EXPECT_FALSE(left);
  const std::u16string inner = formviewtest::Outer(ById(view, u"A4").get());
  // Only the start of the new name is checked, since the number after it depends on the names
  // already in the form.
  EXPECT_NE(inner.find(u"clv:controlname=\"Control"), std::u16string::npos) << formviewtest::N(inner);
}

// A record of a collection is shared from a repeating row only: pasted into a design page
// outside one, a control bound to it loses its data source; a fill-out paste keeps it.
TEST_F(FormViewEventsTest, APastedControlLosesADataSourceItCannotShareInADesignPage) {
  for (const auto& [mode, kept] : {std::pair{u"-1", false}, std::pair{u"0", true}}) {
    TFormView* view = OpenForm(formviewtest::kFormHtml, mode);
    // The "risk" category of the fixture is a collection, and A4 lies outside the table D1, so no
    // repeating row says which record /risk/owner means.
    const std::u16string pasted = std::u16string(u"<span clv:control=\"text\" id=\"") + kTemporaryId +
                                  u"\" clv:temp-controlname=\"Pasted\" clv:temp-id=\"NEW1\" "
                                  u"clv:datatype=\"text\" clv:datasrc=\"/risk/owner\">a</span>";
    ById(view, u"A4")->put_innerHTML(ATL::CComBSTR(pasted.c_str()));
    view->DoAfterInsertHtml();
    ComPtr<IHTMLElement> control = ById(view, u"NEW1");
    ASSERT_TRUE(control);
    std::u16string source;
    // GetHTMLNodeAttribute tells whether the attribute is there, so this checks its presence and
    // not its text.
    EXPECT_EQ(GetHTMLNodeAttribute(control.get(), u"clv:datasrc", source), kept) << formviewtest::N(mode);
    delete view;
  }
}

TEST_F(FormViewEventsTest, AResizedControlsWidthIsFixedForItsCell) {
  struct TCase {
    const char* what;
    const char16_t* kind;
    const char16_t* width;
    const char* fixed;
  };
  // All widths are for a cell of 300 pixels. For the section, 300 less 32 is 268 and half of that
  // is 134, so the margin comes off before the percentage is taken. For the text box, 60% of 298
  // is 178.8, or 178 in whole pixels; 180 less 2 gives the same, so that row does not show the
  // order. 320px is wider than the cell and becomes 100%, while 120px fits and stays.
  const TCase cases[] = {
      {"a percentage becomes pixels of the cell less 2", u"text", u"60%", "178px"},
      {"a full width stays", u"text", u"100%", "100%"},
      {"pixels as wide as the cell become the full width", u"text", u"320px", "100%"},
      {"narrower pixels stay", u"text", u"120px", "120px"},
      {"a chart keeps its pixels", u"graph", u"320px", "320px"},
      {"a section's percentage leaves 32 pixels", u"optionalsection", u"50%", "134px"},
  };
  for (const TCase& c : cases) {
    // Padding, spacing and border are zero so that the cell offers exactly 300 pixels, and the
    // span is an inline-block because a plain inline element ignores its width.
    const std::string html = std::string("<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>") +
                             "<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\"><tr>"
                             "<td id=\"C\" style=\"width:300px;padding:0;border:0\"><span clv:control=\"" +
                             formviewtest::N(c.kind) +
                             "\" id=\"X\" style=\"display:inline-block;width:" + formviewtest::N(c.width) +
                             "\">x</span></td></tr></table></body></html>";
    TFormView* view = OpenForm(html.c_str(), u"-1");
    view->FixControlPercentWidth(ById(view, u"X").get());
    EXPECT_EQ(Width(view, u"X"), c.fixed) << c.what;
  }
}

// The same 60% in 300 pixels as in the test above, here reached by the events: resize start, mouse
// up, then the command update that does the fix.
TEST_F(FormViewEventsTest, TheNextCommandUpdateFixesTheControlTheMouseResized) {
  const char html[] =
      "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body><table cellpadding=\"0\" cellspacing=\"0\">"
      "<tr><td style=\"width:300px;padding:0;border:0\"><span clv:control=\"text\" id=\"X\" "
      "style=\"display:inline-block;width:60%\">x</span></td></tr></table></body></html>";
  TFormView* view = OpenForm(html, u"-1");
  bool cancel = false;
  view->DoResizeStart(ById(view, u"X").get(), cancel);
  EXPECT_TRUE(cancel) << "the view resizes the control itself";
  view->DoMouseUp();
  // The mouse-up leaves the control remembered; the update below fixes its width and forgets it,
  // so a later update does not fix it again.
  EXPECT_TRUE(view->ResizedControl());
  view->OnUpdateCommands();
  EXPECT_FALSE(view->ResizedControl());
  EXPECT_EQ(Width(view, u"X"), "178px");
}

TEST_F(FormViewEventsTest, PastedHtmlMustMakeAFormPage) {
  TFormView* view = OpenForm(formviewtest::kFormHtml, u"-1");
  EXPECT_TRUE(view->CanPasteHtml(formviewtest::W(formviewtest::kFormHtml)));
  EXPECT_FALSE(view->CanPasteHtml(u""));
  // The comparison is for equality, so a further flag added to the form view's rendering fails
  // here too.
  EXPECT_EQ(view->GetRenderFlags(), THtmlView::kRenderSelectionPicture);
}

TEST_F(FormViewEventsTest, ADragOverIsRefusedByTheBrowserInDesignPagesOnly) {
  for (const char16_t* mode : {u"-1", u"0"}) {
    TFormView* view = OpenForm(formviewtest::kFormHtml, mode);
    bool cancel = false;
    view->DoDragOver(nullptr, cancel);
    // The expected value is the view's own mode, so the stored "-1" must give a cancelled
    // drag-over and "0" an untouched one.
    EXPECT_EQ(cancel, view->IsDesignMode());
  }
}

TEST_F(FormViewEventsTest, TheFormatPainterPaintsTheNextControlReleasedOnAndTurnsItselfOff) {
  TFormView* view = OpenForm(formviewtest::kFormHtml, u"-1");
  // The empty shift state makes this a single use, which is why the painter is off after one
  // mouse-up.
  view->FormatPainter().SetActive(true, vcl::TShiftState());
  // Style() is taken by reference: a copy would leave the painter's own style unchanged. The mask
  // names bold as the attribute to apply.
  CStyle& style = view->FormatPainter().Style();
  style.SetBold(true);
  style.SetMask(CStyle::mskBold);
  // The control has to be selected before the mouse-up, which is when the painter applies its
  // style.
  SelectControl(ById(view, u"A1").get());
  view->DoMouseUp();
  EXPECT_FALSE(view->FormatPainter().IsActive()) << "one use without Shift or Ctrl";
  const std::string outer = formviewtest::N(formviewtest::Outer(ById(view, u"A1").get()));
  EXPECT_NE(outer.find("bold"), std::string::npos) << outer;
}

}  // namespace
