// What a user types into a form's fields is what shows and what the project keeps: Return
// in a rich-text field makes a new line inside it, a long text typed into a one-line field
// scrolls inside that field while the page stays, and dead keys and input methods compose
// in a field entered right after the form opened. Typed as a typist types, saved, and read
// back from the saved file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <tuple>

#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/testkit/ClipboardInPlace.h"
#include "platform/vcl/testkit/DisplayTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/io/HtmlUtil.h"

namespace field_typing {

using e2e::Utf8;

// Fields of the charter: two rich-text boxes one under the other, and a one-line text box.
constexpr char16_t kInScope[] = u"D8D976F5-2AAD-5BBD-B921-BEDB1460B184";
constexpr char16_t kOutOfScope[] = u"8A481C47-AFFD-5EAB-90CF-5E2D135437CE";
constexpr char16_t kSponsor[] = u"AD5780DD-A7B6-5920-A6B7-07E3ED09290B";
constexpr char16_t kProcessOwner[] = u"91E4A389-6D4D-56B6-B79C-78E8DD54831B";
constexpr char16_t kBusinessCase[] = u"79447000-6133-56B5-A0E7-CD6DABE6713D";

// The pause of a typist between an Enter and the next click.
constexpr unsigned kAfterEnterMs = 400;

class FieldTyping : public e2e::E2eTest {
 protected:
  THtmlView& Charter() { return OpenPageView(u"Project Charter"); }
  std::u16string Text(THtmlView& view, const char16_t* id) { return PageElementText(*view.wbBrowser, id); }
  // How many elements of the page carry the attribute with that value.
  static int CountWith(THtmlView& view, const char16_t* attribute, const char16_t* value) {
    html::Node* page = html::NodeFromInterface(view.wbBrowser->Document());
    if (!page) return 0;
    int found = 0;
    for (html::Element* e : page->OwnerDocument().AllElements())
      if (const std::u16string* v = e->GetAttribute(attribute); v && *v == value) ++found;
    return found;
  }
  // How far the field of that id has scrolled its text, as the page's layout has it;
  // -1 to the left and top without the field.
  static html::LayoutRect FieldScroll(THtmlView& view, const char16_t* id) {
    html::Node* page = html::NodeFromInterface(view.wbBrowser->Document());
    html::ILayoutProvider* layout = page ? html::LayoutProviderOf(page->OwnerDocument()) : nullptr;
    html::LayoutRect scrolled{-1, -1, 0, 0};
    if (layout)
      for (html::Element* e : page->OwnerDocument().AllElements())
        if (const std::u16string* v = e->GetAttribute(u"id"); v && *v == id && layout->ScrollBox(*e, scrolled)) break;
    return scrolled;
  }
  // The top of the caret's line in the field of that id, from the top of the field's text
  // (where its box shows on the screen, and how far it has scrolled its text).
  LONG CaretLineIn(THtmlView& view, const char16_t* id) {
    int x = 0, y = 0;
    EXPECT_TRUE(GetCaretPosition(view.wbBrowser->Document(), &x, &y));
    const LONG top = PageElementOnScreen(*view.wbBrowser, id).Top;
    return ShownOnScreen(*view.wbBrowser->ServerWindow(), {x, y}).Y - top + FieldScroll(view, id).top;
  }
  // The caret to the end of the field's text as a user puts it there: a click on the
  // field's second line (below a text of one line, or on the last of two), then End.
  void CaretToEndOfText(THtmlView& view, const char16_t* id) {
    ClickPageElement(*view.wbBrowser, id);  // scrolled into view first
    const vcl::TRect field = PageElementOnScreen(*view.wbBrowser, id);
    vcl::TBrowserServer& server = *view.wbBrowser->ServerWindow();
    ClickAt(server, server.ScreenToClient({field.Left + 40, field.Top + 26}));
    PressKey(vcl::VK_END);
  }
  // The value the saved file keeps for the form field of that id (its markup, escaped,
  // for rich text): the content of the first of its "Field" elements that has any (the
  // form's definition of the field comes first, empty); "<none>" without one.
  std::string SavedField(const char16_t* id) {
    const std::string xml = SavedDocument(), marker = " id=\"" + Utf8(id) + "\"";
    for (size_t from = xml.find("<Field "); from != std::string::npos; from = xml.find("<Field ", from + 1)) {
      const size_t close = xml.find('>', from);
      if (close == std::string::npos) break;
      if (xml[close - 1] == '/' || xml.substr(from, close - from).find(marker) == std::string::npos) continue;
      const size_t stop = xml.find("</Field>", close);
      return stop == std::string::npos ? "<none>" : xml.substr(close + 1, stop - close - 1);
    }
    return "<none>";
  }
};

// Return at the end of a rich-text field's text, a second line typed, a click into the
// field below: the field keeps both lines inside itself (no second box, nothing below
// moves, the click lands where it was aimed), and Ctrl+S saves both lines.
TEST_F(FieldTyping, ReturnInARichTextFieldMakesANewLineInsideItThatIsSaved) {
  Start();
  THtmlView& view = Charter();
  const std::u16string first = Text(view, kInScope);
  ASSERT_FALSE(first.empty()) << "the sample's charter says what is in scope";
  CaretToEndOfText(view, kInScope);
  const vcl::TRect below = PageElementOnScreen(*view.wbBrowser, kOutOfScope);
  PressKey(vcl::VK_RETURN);
  TypeText(u"Line two");
  Wait(kAfterEnterMs);
  Screenshot("returned");
  EXPECT_EQ(CountWith(view, u"clv:controlname", u"InScope"), 1) << "the field is one box";
  EXPECT_EQ(PageElementOnScreen(*view.wbBrowser, kOutOfScope).Top, below.Top) << "the field below stays";
  const std::u16string shown = Text(view, kInScope);
  EXPECT_NE(shown.find(first), std::u16string::npos) << Utf8(shown);
  EXPECT_NE(shown.find(u"Line two"), std::u16string::npos) << Utf8(shown);

  ClickPageElement(*view.wbBrowser, kOutOfScope);
  PressKey('A', vcl::ssCtrl);
  TypeText(u"Returns");
  PressKey('S', vcl::ssCtrl);
  const std::string saved = SavedField(kInScope);
  EXPECT_NE(saved.find(Utf8(first)), std::string::npos) << saved;
  EXPECT_NE(saved.find("Line two"), std::string::npos) << saved;
  EXPECT_EQ(SavedField(kOutOfScope), "Returns") << "the click went into the field below";

  EXPECT_TRUE(Exit()) << "saved, nothing is left to ask";
  Stop();
  Start();
  THtmlView& again = Charter();
  const std::u16string reopened = Text(again, kInScope);
  EXPECT_NE(reopened.find(first), std::u16string::npos) << Utf8(reopened);
  EXPECT_NE(reopened.find(u"Line two"), std::u16string::npos) << Utf8(reopened);
  EXPECT_EQ(CountWith(again, u"clv:controlname", u"InScope"), 1);
  EXPECT_TRUE(Exit());
}

// Return twice in a rich-text field leaves a blank line between the two typed: it shows
// with a line's height (the third line two lines below the first), the caret stands on it
// when it is clicked and what is typed there lands on it, and the project keeps it.
TEST_F(FieldTyping, ReturnTwiceInARichTextFieldKeepsTheBlankLineShownAndSaved) {
  Start();
  THtmlView& view = Charter();
  ClickPageElement(*view.wbBrowser, kInScope);
  PressKey('A', vcl::ssCtrl);
  TypeText(u"one");
  const LONG first = CaretLineIn(view, kInScope);
  PressKey(vcl::VK_RETURN);
  const LONG line = CaretLineIn(view, kInScope) - first;
  PressKey(vcl::VK_RETURN);
  EXPECT_EQ(CaretLineIn(view, kInScope), first + 2 * line) << "the caret stands on the third line";
  TypeText(u"three");
  Screenshot("blank line");
  ASSERT_GE(line, 10) << "a line has a line's height";
  EXPECT_EQ(CaretLineIn(view, kInScope), first + 2 * line) << "the blank line keeps its height";
  EXPECT_EQ(Utf8(Text(view, kInScope)), "one\r\n\r\nthree");

  ClickPageElement(*view.wbBrowser, kSponsor);
  PressKey('S', vcl::ssCtrl);
  const std::string saved = platform::AsciiLower(SavedField(kInScope));
  const size_t one = saved.find("one"), blank = saved.find("<br", one), three = saved.find("three", one);
  EXPECT_TRUE(one != std::string::npos && blank < three && three != std::string::npos)
      << "the saved value holds the blank line: " << saved;
  EXPECT_TRUE(Exit());
  Stop();

  Start();
  THtmlView& again = Charter();
  EXPECT_EQ(Utf8(Text(again, kInScope)), "one\r\n\r\nthree");
  ClickPageElement(*again.wbBrowser, kInScope);
  const vcl::TRect field = PageElementOnScreen(*again.wbBrowser, kInScope);
  vcl::TBrowserServer& server = *again.wbBrowser->ServerWindow();
  ClickAt(server, server.ScreenToClient({field.Left + 60, field.Top + first + line + line / 2}));
  EXPECT_EQ(CaretLineIn(again, kInScope), first + line) << "a click on the blank line puts the caret there";
  TypeText(u"two");
  Screenshot("typed on the blank line");
  EXPECT_EQ(Utf8(Text(again, kInScope)), "one\r\ntwo\r\nthree");
  EXPECT_EQ(CaretLineIn(again, kInScope), first + line);
  PressKey(vcl::VK_DOWN);
  PressKey(vcl::VK_END);
  EXPECT_EQ(CaretLineIn(again, kInScope), first + 2 * line) << "the third line is two lines below the first";
  ClickPageElement(*again.wbBrowser, kSponsor);
  PressKey('S', vcl::ssCtrl);
  EXPECT_TRUE(Exit());
}

// A text longer than its one-line field: the field scrolls its own text so that the caret
// stays inside it, the page moves sideways no further than the field's end, and the whole
// text is saved.
TEST_F(FieldTyping, ALongTextScrollsInsideItsOneLineFieldAndThePageStays) {
  Start();
  THtmlView& view = Charter();
  ClickPageElement(*view.wbBrowser, kSponsor);
  const vcl::TRect field = PageElementOnScreen(*view.wbBrowser, kSponsor);
  const int left = view.wbBrowser->Left();
  PressKey('A', vcl::ssCtrl);
  const std::u16string typed =
      u"Dana Fox, head of operations for the northern region and the two warehouses of the coast";
  TypeText(typed);
  Screenshot("long");
  // The page moves sideways no further than it takes to show the field's end, where the
  // caret is.
  const vcl::TRect now = PageElementOnScreen(*view.wbBrowser, kSponsor);
  const int viewRight = ShownOnScreen(*view.pnlBrowser, {view.pnlBrowser->ClientWidth(), 0}).X;
  EXPECT_EQ(now.Width(), field.Width()) << "the field keeps its width";
  EXPECT_TRUE(view.wbBrowser->Left() == left || now.Right >= viewRight - 20)
      << "the page moved " << left - view.wbBrowser->Left() << " past the field's end at " << now.Right;
  int x = 0, y = 0;
  ASSERT_TRUE(GetCaretPosition(view.wbBrowser->Document(), &x, &y));
  const vcl::TPoint caret = ShownOnScreen(*view.wbBrowser->ServerWindow(), {x, y});
  EXPECT_GT(caret.X, now.Left) << "the caret shows inside the field";
  EXPECT_LE(caret.X, now.Right);
  EXPECT_LT(caret.X, viewRight) << "and in the view";
  EXPECT_EQ(Utf8(Text(view, kSponsor)), Utf8(typed));
  PressKey(vcl::VK_TAB);
  PressKey('S', vcl::ssCtrl);
  EXPECT_EQ(SavedField(kSponsor), Utf8(typed));
  EXPECT_TRUE(Exit());
}

// Ctrl+End in a rich-text field goes to the end of its last line: what is typed there goes on
// that line, inside the field's last paragraph, on the page and in the saved value. The
// field's text alone, and with a second line made by Return.
TEST_F(FieldTyping, CtrlEndInARichTextFieldTypesAtTheEndOfItsLastLine) {
  Start();
  THtmlView& view = Charter();
  std::u16string expected[2];
  for (int i = 0; i < 2; ++i) {
    const char16_t* id = i == 0 ? kBusinessCase : kOutOfScope;
    SCOPED_TRACE(Utf8(id));
    std::u16string& text = expected[i];
    text = Text(view, id);
    ASSERT_FALSE(text.empty()) << "the sample's charter fills the field";
    ClickPageElement(*view.wbBrowser, id);
    PressKey(vcl::VK_END, vcl::ssCtrl);
    TypeText(u" Zed");
    text += u" Zed";
    EXPECT_EQ(Utf8(Text(view, id)), Utf8(text)) << "on the last line, not on a new one";
    PressKey(vcl::VK_RETURN);
    TypeText(u"Line two");
    PressKey(vcl::VK_HOME, vcl::ssCtrl);
    PressKey(vcl::VK_END, vcl::ssCtrl);
    TypeText(u" Yak");
    text += u"\r\nLine two Yak";
    EXPECT_EQ(Utf8(Text(view, id)), Utf8(text)) << "at the end of the second line";
  }
  ClickPageElement(*view.wbBrowser, kSponsor);
  PressKey('S', vcl::ssCtrl);
  for (const char16_t* id : {kBusinessCase, kOutOfScope}) {
    const std::string saved = SavedField(id);
    EXPECT_NE(saved.find(" Zed"), std::string::npos) << saved;
    const size_t yak = saved.find("Line two Yak"), close = saved.rfind("</div>");
    EXPECT_TRUE(yak != std::string::npos && close != std::string::npos && yak < close)
        << "inside the last paragraph: " << saved;
    EXPECT_EQ(saved.find_first_not_of(" \r\n", close + 6), std::string::npos) << "nothing after it: " << saved;
  }
  EXPECT_TRUE(Exit());
  Stop();
  Start();
  THtmlView& again = Charter();
  EXPECT_EQ(Utf8(Text(again, kBusinessCase)), Utf8(expected[0]));
  EXPECT_EQ(Utf8(Text(again, kOutOfScope)), Utf8(expected[1]));
  EXPECT_TRUE(Exit());
}

// A space typed at the end of a field shows at once: the caret moves on by it, as in a line
// edit, before the next letter comes; and the text keeps a plain space between the words.
TEST_F(FieldTyping, ASpaceTypedAtTheEndOfAFieldMovesTheCaretAtOnce) {
  Start();
  THtmlView& view = Charter();
  auto caretX = [&] {
    int x = 0, y = 0;
    EXPECT_TRUE(GetCaretPosition(view.wbBrowser->Document(), &x, &y));
    return x;
  };
  for (const char16_t* id : {kSponsor, kInScope}) {
    SCOPED_TRACE(Utf8(id));
    const std::u16string before = Text(view, id);
    ClickPageElement(*view.wbBrowser, id);
    PressKey(vcl::VK_END, vcl::ssCtrl);
    const int end = caretX();
    TypeText(u" ");
    const int spaced = caretX();
    EXPECT_GT(spaced, end) << "the caret moved on by the space";
    TypeText(u" ");
    EXPECT_GT(caretX(), spaced) << "and by a second one";
    PressKey(vcl::VK_BACK);
    TypeText(u"Kim");
    EXPECT_EQ(Utf8(Text(view, id)), Utf8(before + u" Kim")) << "a plain space between the words";
  }
  ClickPageElement(*view.wbBrowser, kOutOfScope);
  PressKey('S', vcl::ssCtrl);
  EXPECT_EQ(SavedField(kSponsor), Utf8(Text(view, kSponsor)));
  EXPECT_NE(SavedField(kInScope).find(Utf8(Text(view, kInScope))), std::string::npos) << SavedField(kInScope);
  EXPECT_TRUE(Exit());
}

// A click on a part of the page that is no field (a row's label) leaves the field, also
// after the keyboard went to the tree and came back with the click: what is typed then
// shows in no field, and what each field shows is what the save writes.
TEST_F(FieldTyping, AClickBesideTheFieldsLeavesTheFieldAndWhatItShowsIsSaved) {
  Start();
  THtmlView& view = Charter();
  ClickPageElement(*view.wbBrowser, kSponsor);
  PressKey(vcl::VK_TAB);
  const std::u16string owner = Text(view, kProcessOwner);
  for (const bool viaTree : {true, false}) {
    SCOPED_TRACE(viaTree ? "after a click on the tree" : "from the field");
    ClickPageElement(*view.wbBrowser, kProcessOwner);
    if (viaTree) ClickTreeNode(u"SIPOC");
    ClickPageElement(*view.wbBrowser, u"Out of scope");
    TypeText(u"QQ3");
    Screenshot(viaTree ? "typed after the tree" : "typed beside the fields");
    EXPECT_EQ(Utf8(Text(view, kProcessOwner)), Utf8(owner)) << "the typing went into the field left";
    EXPECT_EQ(Utf8(Text(view, kSponsor)).find("QQ3"), std::string::npos);
  }
  PressKey('S', vcl::ssCtrl);
  EXPECT_EQ(SavedField(kProcessOwner), Utf8(Text(view, kProcessOwner))) << "what the field shows is saved";
  EXPECT_EQ(SavedDocument().find("QQ3"), std::string::npos) << "nothing typed beside the fields is kept";
  EXPECT_TRUE(Exit());
}

// What the window shows around a field: its box with a band of pixels on either side and
// two above and below.
struct FieldPicture {
  QImage image;
  QPoint origin;  // the box's top left corner in the image
  QRect box;      // the box in the image
  bool Dark(int x, int y) const {
    const QColor c = image.pixelColor(x, y);
    return c.red() < 96 && c.green() < 96 && c.blue() < 96;
  }
  bool Highlight(int x, int y) const { return image.pixelColor(x, y) == QColor(0x33, 0x99, 0xFF); }
  int HighlightedInside() const {
    return Count(box.left(), box.right(), [this](int x, int y) { return Highlight(x, y); });
  }
  // How many pixels of the columns [x0, x1) over the box's rows pass the test.
  template <typename Test>
  int Count(int x0, int x1, Test test) const {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, image.width()); ++x) n += test(x, y) ? 1 : 0;
    return n;
  }
};

class ScrolledField : public FieldTyping {
 protected:
  static constexpr int kMargin = 60;
  FieldPicture Picture(THtmlView& view) {
    Pump();
    const vcl::TRect box = PageElementOnScreen(*view.wbBrowser, kSponsor);
    QWidget* window = vcl::peer::WidgetOf(Main());
    const QPoint corner = window->mapFromGlobal(QPoint(box.Left, box.Top));
    FieldPicture p;
    p.image = window->grab(QRect(corner.x() - kMargin, corner.y() - 2, box.Width() + 2 * kMargin, box.Height() + 4))
                  .toImage();
    p.origin = QPoint(kMargin, 2);
    p.box = QRect(p.origin, QSize(box.Width(), box.Height()));
    return p;
  }
  // Nothing of the field (frame, text, highlight) shows beside its box.
  static void ExpectNothingBeside(const FieldPicture& p, const std::string& step) {
    auto ink = [&](int x, int y) { return p.Dark(x, y) || p.Highlight(x, y); };
    EXPECT_EQ(p.Count(0, p.box.left() - 1, ink), 0) << step << ": drawn left of the field";
    EXPECT_EQ(p.Count(p.box.right() + 2, p.image.width(), ink), 0) << step << ": drawn right of the field";
  }
  // The highlighted text of the page's selection.
  static std::string Selected(THtmlView& view) {
    IHTMLTxtRange* range = nullptr;
    GetSelectedItem(view.wbBrowser->Document(), nullptr, &range);
    if (!range) return "<no text selection>";
    ATL::CComBSTR text;
    range->get_text(&text.m_str);
    range->Release();
    return text.m_str ? Utf8(std::u16string(reinterpret_cast<const char16_t*>(text.m_str))) : "";
  }
  // How far the field's text is scrolled, as the page's layout has it.
  static LONG ScrollLeft(THtmlView& view) { return FieldScroll(view, kSponsor).left; }
};

// Typed past its width, a one-line field keeps its frame on its box and shows its text
// scrolled inside it, nothing beside it; Shift+Home scrolls it back to the start with the
// whole text highlighted inside the box, Shift+End scrolls it to the end the same way, and
// a double click there highlights the word under it.
TEST_F(ScrolledField, ItsFrameAndTextStayInItsBoxAndShiftHomeOrEndSelectsTheWholeText) {
  Start();
  THtmlView& view = Charter();
  ClickPageElement(*view.wbBrowser, kSponsor);
  PressKey(vcl::VK_END);
  TypeText(u"and the whole steering group");
  const std::string whole = Utf8(Text(view, kSponsor));
  ASSERT_GT(ScrollLeft(view), 0) << "the text is wider than the field: " << whole;
  Screenshot("typed");
  const FieldPicture typed = Picture(view);
  // The frame runs along the box's top edge, from its left to its client's right.
  const int top = typed.box.top(), frameEnd = typed.box.right() - 3;
  int frame = 0;
  for (int x = typed.box.left(); x <= frameEnd; ++x) frame += typed.Dark(x, top) ? 1 : 0;
  EXPECT_EQ(frame, frameEnd - typed.box.left() + 1) << "the frame follows the box";
  ExpectNothingBeside(typed, "typed");

  PressKey(vcl::VK_HOME, vcl::ssShift);
  Screenshot("shift-home");
  EXPECT_EQ(Selected(view), whole);
  EXPECT_EQ(ScrollLeft(view), 0) << "the field shows the start of its text";
  const FieldPicture home = Picture(view);
  EXPECT_GT(home.HighlightedInside(), home.box.width() * 5) << "the selection shows highlighted";
  ExpectNothingBeside(home, "shift+home");

  PressKey(vcl::VK_HOME);
  PressKey(vcl::VK_END, vcl::ssShift);
  Screenshot("shift-end");
  EXPECT_EQ(Selected(view), whole);
  EXPECT_GT(ScrollLeft(view), 0) << "the field shows the end of its text";
  const FieldPicture end = Picture(view);
  EXPECT_GT(end.HighlightedInside(), end.box.width() * 5);
  ExpectNothingBeside(end, "shift+end");

  // A double click in the scrolled field selects the word under it.
  const vcl::TRect field = PageElementOnScreen(*view.wbBrowser, kSponsor);
  vcl::TBrowserServer& server = *view.wbBrowser->ServerWindow();
  DoubleClickAt(server, server.ScreenToClient({(field.Left + field.Right) / 2, (field.Top + field.Bottom) / 2}));
  Screenshot("word");
  const std::string word = Selected(view);
  EXPECT_TRUE(!word.empty() && word.find(' ') == std::string::npos && whole.find(word) != std::string::npos) << word;
  const FieldPicture picked = Picture(view);
  EXPECT_GT(picked.HighlightedInside(), 0);
  EXPECT_LT(picked.HighlightedInside(), end.HighlightedInside());
  ExpectNothingBeside(picked, "double click");
  PressKey('S', vcl::ssCtrl);
  EXPECT_TRUE(Exit());
}

// Shift+Insert pastes into a form field as Ctrl+V does, and text selected there with the
// keys becomes the primary selection (what a middle click pastes in other programs) while
// the clipboard keeps its text; the pasted text is what the project keeps.
TEST_F(FieldTyping, ShiftInsertPastesAndASelectionIsOfferedAsThePrimarySelection) {
  // The process's own, not the desktop's.
  vcltest::TClipboardInPlace clipboard, selection(vcltest::EClipboardKind::kPrimarySelection);
  Start();
  THtmlView& view = Charter();
  ClickPageElement(*view.wbBrowser, kSponsor);
  PressKey('A', vcl::ssCtrl);
  vcl::Clipboard().SetAsText(u"Dana Fox");
  PressKey(vcl::VK_INSERT, vcl::ssShift);
  TypeText(u", operations");
  EXPECT_EQ(Utf8(Text(view, kSponsor)), "Dana Fox, operations");
  for (int i = 0; i < 10; ++i) PressKey(vcl::VK_LEFT, vcl::ssShift);
  EXPECT_EQ(Utf8(vcl::PrimarySelection().AsText()), "operations");
  EXPECT_EQ(Utf8(vcl::Clipboard().AsText()), "Dana Fox") << "selecting leaves the clipboard";
  PressKey(vcl::VK_TAB);
  PressKey('S', vcl::ssCtrl);
  EXPECT_EQ(SavedField(kSponsor), "Dana Fox, operations");
  EXPECT_TRUE(Exit());
}

// A middle click in a form field pastes the primary selection once, where the click fell,
// and the pasted text is what the project keeps; a middle click beside the fields pastes
// nothing.
TEST_F(FieldTyping, AMiddleClickPastesThePrimarySelectionIntoAFormField) {
  vcltest::TClipboardInPlace clipboard, selection(vcltest::EClipboardKind::kPrimarySelection);
  Start();
  THtmlView& view = Charter();
  ClickPageElement(*view.wbBrowser, kSponsor);
  PressKey('A', vcl::ssCtrl);
  TypeText(u"Ann Lee");
  vcl::Clipboard().SetAsText(u"not this");
  vcl::PrimarySelection().SetAsText(u"Dana Fox, ");
  vcl::TBrowserServer& server = *view.wbBrowser->ServerWindow();
  const vcl::TRect field = PageElementOnScreen(*view.wbBrowser, kSponsor);
  // At the start of the text, away from the caret that typing left at its end.
  MiddleClickAt(server, server.ScreenToClient({field.Left + 3, (field.Top + field.Bottom) / 2}));
  Pump();
  EXPECT_EQ(Utf8(Text(view, kSponsor)), "Dana Fox, Ann Lee");
  MiddleClickAt(server, server.ScreenToClient({field.Left - 40, (field.Top + field.Bottom) / 2}));
  Pump();
  EXPECT_EQ(Utf8(Text(view, kSponsor)), "Dana Fox, Ann Lee") << "a click beside the field";
  PressKey('S', vcl::ssCtrl);
  EXPECT_EQ(SavedField(kSponsor), "Dana Fox, Ann Lee");
  EXPECT_TRUE(Exit());
}

// What the input method last learned from the widget when Qt asked whether it takes
// typing: Qt asks at the focus and whenever the widget says its answers changed.
class InputMethodWatch final : public QObject {
 public:
  explicit InputMethodWatch(QWidget& widget) : widget_(&widget) { widget.installEventFilter(this); }
  ~InputMethodWatch() override {
    if (widget_) widget_->removeEventFilter(this);  // the page may have gone with its view
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (widget_ && e->type() == QEvent::InputMethodQuery &&
        (static_cast<QInputMethodQueryEvent*>(e)->queries() & Qt::ImEnabled))
      told = widget_->inputMethodQuery(Qt::ImEnabled).toBool();
    return false;
  }
  bool told = false;

 private:
  QPointer<QWidget> widget_;
};

void Compose(QWidget& widget, const QString& preedit, const QString& commit = {}) {
  QInputMethodEvent event(preedit, {});
  if (!commit.isEmpty()) event.setCommitString(commit);
  QApplication::sendEvent(&widget, &event);
}

std::u16string Q16(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), s.size()); }

// The first field clicked after the form opened: the input method is let in at once (not
// only once the focus left the page and came back), composes there, and knows the text
// around the caret.
TEST_F(FieldTyping, AFieldEnteredRightAfterTheFormOpenedTakesTheInputMethod) {
  Start();
  THtmlView& view = Charter();
  QWidget& page = *vcl::peer::WidgetOf(*view.wbBrowser->ServerWindow());
  InputMethodWatch watch(page);
  ClickPageElement(*view.wbBrowser, kSponsor);
  PressKey('A', vcl::ssCtrl);
  PressKey(vcl::VK_DELETE);
  EXPECT_TRUE(watch.told) << "the input method was told that the field takes typing";

  Compose(page, QStringLiteral("ni"));
  Compose(page, QStringLiteral("nihao"));
  Pump();
  EXPECT_EQ(Utf8(Text(view, kSponsor)), "") << "the composed text is not yet typed";
  Compose(page, {}, QString::fromUtf8("你好"));
  Pump();
  TypeText(u" Ltd");
  EXPECT_EQ(Utf8(Text(view, kSponsor)), "你好 Ltd");
  EXPECT_EQ(Utf8(Q16(page.inputMethodQuery(Qt::ImSurroundingText).toString())), "你好 Ltd");
  EXPECT_EQ(page.inputMethodQuery(Qt::ImCursorPosition).toInt(), 6);
  PressKey(vcl::VK_TAB);
  PressKey('S', vcl::ssCtrl);
  EXPECT_EQ(SavedField(kSponsor), "你好 Ltd");
  EXPECT_TRUE(Exit());
}

class FieldLinesOnDisplay : public FieldTyping {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    FieldTyping::SetUp();
  }
};

// The blank line typed through the X server, at full speed under load and at a typist's
// pace: every line lands, the blank one between keeps its height, and all are saved.
TEST_F(FieldLinesOnDisplay, ReturnTwiceTypedOnTheScreenKeepsTheBlankLine) {
  for (const auto& [what, delayMs, loaded] :
       {std::tuple{"full speed under load", 0, true}, {"a typist's pace", 40, false}}) {
    SCOPED_TRACE(what);
    Start();
    ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
    THtmlView& view = Charter();
    ClickPageElement(*view.wbBrowser, kInScope);
    vcltest::ScreenTypist typist(delayMs);
    typist.Key("ctrl+a").Type("one").Key("Return").Key("Return").Type("three");
    {
      std::unique_ptr<vcltest::EveryCoreBusy> load;
      if (loaded) load = std::make_unique<vcltest::EveryCoreBusy>();
      EXPECT_TRUE(vcltest::TypeWhileDelivering(typist, 1000));
    }
    Screenshot(loaded ? "fast" : "paced");
    EXPECT_EQ(Utf8(Text(view, kInScope)), "one\r\n\r\nthree");
    const LONG third = CaretLineIn(view, kInScope);
    PressKey(vcl::VK_UP);
    const LONG blank = CaretLineIn(view, kInScope);
    PressKey(vcl::VK_UP);
    const LONG first = CaretLineIn(view, kInScope);
    EXPECT_GE(blank - first, 10) << "the blank line is a line high";
    EXPECT_EQ(third - blank, blank - first);
    ClickPageElement(*view.wbBrowser, kSponsor);
    PressKey('S', vcl::ssCtrl);
    const std::string saved = platform::AsciiLower(SavedField(kInScope));
    EXPECT_LT(saved.find("<br"), saved.find("three")) << saved;
    EXPECT_TRUE(Exit());
    Stop();
  }
}

// Ctrl+End in a rich-text field of a project opened from its file: the field's second line
// typed and saved in one session, the program started again on the file, and Ctrl+End with
// a text typed through the X server: the text goes on at the end of the last line, inside
// its paragraph, whatever markup the file gave that line, on the page and in the file.
TEST_F(FieldLinesOnDisplay, CtrlEndInARichFieldOfAProjectOpenedFromItsFileTypesOnItsLastLine) {
  Start();
  ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
  const char16_t* const fields[] = {kBusinessCase, kOutOfScope};
  {
    THtmlView& view = Charter();
    for (const char16_t* id : fields) {
      ClickPageElement(*view.wbBrowser, id);
      vcltest::ScreenTypist typist(0);
      typist.Key("ctrl+a").Type("O1 Scope").Key("Return").Type("O2 Lab tests");
      EXPECT_TRUE(vcltest::TypeWhileDelivering(typist));
    }
    ClickPageElement(*view.wbBrowser, kSponsor);
    PressKey('S', vcl::ssCtrl);
    ASSERT_TRUE(Exit());
  }
  Reopen();
  ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
  THtmlView& view = Charter();
  for (const char16_t* id : fields) {
    SCOPED_TRACE(Utf8(id));
    ClickPageElement(*view.wbBrowser, id);
    vcltest::ScreenTypist typist(0);
    typist.Key("ctrl+End").Type(" e01");
    EXPECT_TRUE(vcltest::TypeWhileDelivering(typist));
    EXPECT_EQ(Utf8(Text(view, id)), "O1 Scope\r\nO2 Lab tests e01") << "on the last line, not on a new one";
  }
  Screenshot("ctrl-end-reopened");
  ClickPageElement(*view.wbBrowser, kSponsor);
  PressKey('S', vcl::ssCtrl);
  for (const char16_t* id : fields) {
    const std::string saved = platform::AsciiLower(SavedField(id));
    const size_t typed = saved.find("lab tests e01"), close = saved.rfind("</div>");
    EXPECT_TRUE(typed != std::string::npos && close != std::string::npos && typed < close)
        << "inside the last paragraph: " << saved;
  }
  EXPECT_TRUE(Exit());
}

// On a real display with the us-international layout and the compose key: dead keys and
// compose sequences typed by the X server into a field clicked right after the form
// opened give their accented letters, and those are saved.
class FieldTypingOnDisplay : public FieldTyping {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    ASSERT_EQ(std::system("setxkbmap -layout us -variant intl -option compose:ralt"), 0);
    FieldTyping::SetUp();
  }
  void TearDown() override {
    FieldTyping::TearDown();
    if (vcltest::OnRealDisplay()) (void)std::system("setxkbmap -layout us -option");
  }
};

// The keys go to the X server while the program runs its event loop, as a typist's do
// (one every 40 ms: Qt's compose step hands a composed letter over at once, ahead of
// plain keys it has not yet delivered, so keys all queued before the program looks
// would come out of order).
TEST_F(FieldTypingOnDisplay, DeadKeysAndTheComposeKeyTypeAccentsIntoAFormField) {
  Start();
  ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
  THtmlView& view = Charter();
  ClickPageElement(*view.wbBrowser, kSponsor);
  PressKey('A', vcl::ssCtrl);
  PressKey(vcl::VK_DELETE);
  auto typing = std::async(std::launch::async, [] {
    vcltest::PressKeysOnScreen(
        "--delay 40 dead_acute e dead_grave a dead_diaeresis u space M u l l e r space Multi_key o slash space "
        "Multi_key s s space 5 Multi_key e equal");
  });
  const std::u16string wanted = u"\u00e9\u00e0\u00fc Muller \u00f8 \u00df 5\u20ac";
  EXPECT_TRUE(vcltest::WaitOnDisplay(
      [&] {
        return typing.wait_for(std::chrono::seconds(0)) == std::future_status::ready && Text(view, kSponsor) == wanted;
      },
      10000))
      << Utf8(Text(view, kSponsor));
  typing.wait();
  Screenshot("composed");
  PressKey(vcl::VK_TAB);
  PressKey('S', vcl::ssCtrl);
  EXPECT_EQ(SavedField(kSponsor), Utf8(wanted));
  EXPECT_TRUE(Exit());
}

}  // namespace field_typing
