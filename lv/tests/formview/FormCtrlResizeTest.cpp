// Resizing form controls and pictures with the mouse: which edges follow the mouse, the
// aspect ratio with Shift, the smallest size, what the browser keeps for itself, and that
// a resize never outlives its page or the view's activation.

#include <string>

#include "lv/formview/FormCtrlResize.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "platform/gfx/Types.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUndoRedo.h"
#include "webtext/io/HtmlUtil.h"

namespace {

using platform::ComPtr;

constexpr char kSizedPage[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
    "<span clv:control=\"text\" id=\"T\" clv:controlname=\"Owner\" "
    "style=\"display:inline-block;width:100px;height:40px\">x</span>"
    "<div clv:control=\"richtext\" id=\"R\" clv:controlname=\"Notes\" style=\"width:200px;height:100px\">n</div>"
    "<img id=\"I\" style=\"width:80px;height:40px\">"
    "<div clv:control=\"richtext\" id=\"Z\" clv:controlname=\"Flat\" style=\"width:60px;height:0px\"></div>"
    "<p id=\"P\" style=\"width:300px\">plain</p></body></html>";

class FormCtrlResizeTest : public FormViewTest {
 protected:
  void SetUp() override {
    FormViewTest::SetUp();
    view = OpenForm(kSizedPage, u"-1");
    view->ControlResizer().SetPointer({[this] { return cursor; }, [this] { return shift; }});
  }
  gfx::Rect Box(const char16_t* id) {
    gfx::Rect box;
    GetElementPositionOnScreen(ById(view, id).get(), &box);
    return box;
  }
  // The mouse goes down at `from`, moves to `to` (and, for a drag, stops there).
  bool Grab(const char16_t* id, vcl::TPoint from) {
    cursor = from;
    bool cancel = false;
    view->DoResizeStart(ById(view, id).get(), cancel);
    return cancel;
  }
  void MoveTo(vcl::TPoint to) {
    cursor = to;
    view->DoMouseMove();
  }
  std::u16string Style(const char16_t* id, bool width) {
    ComPtr<IHTMLStyle> style;
    ById(view, id)->get_style(ComOut(style));
    webtext::ScopedVariant value;
    if (width)
      style->get_width(&value.v);
    else
      style->get_height(&value.v);
    return value.v.vt == VT_BSTR && value.v.bstrVal ? std::u16string(value.v.bstrVal) : u"";
  }

  TFormView* view = nullptr;
  vcl::TPoint cursor{};
  bool shift = false;
};

// A drag from the bottom-right corner by (+30, +20): which sizes follow.
TEST_F(FormCtrlResizeTest, TheGrabbedEdgesFollowTheMouseByTheControlsKind) {
  struct Case {
    const char16_t* id;
    bool withShift;
    const char16_t *width, *height;
  } cases[] = {
      {u"T", false, u"130px", u"40px"},   // one line of text: only wider
      {u"R", false, u"230px", u"120px"},  // rich text: both ways
      {u"I", false, u"110px", u"60px"},   // a picture: both ways
      {u"I", true, u"120px", u"60px"},    // Shift: the height decides, the width keeps the ratio
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id[0] == u'T'   ? "text"
                             : c.id[0] == u'R' ? "rich text"
                                               : "picture") +
                 (c.withShift ? " with shift" : ""));
    view->ReloadFormPage();
    shift = c.withShift;
    const gfx::Rect box = Box(c.id);
    ASSERT_TRUE(Grab(c.id, {box.right, box.bottom})) << "the browser's own resize is cancelled";
    MoveTo({box.right + 30, box.bottom + 20});
    view->DoMouseUp();
    EXPECT_EQ(Style(c.id, true), c.width);
    EXPECT_EQ(Style(c.id, false), c.height);
    EXPECT_FALSE(view->ControlResizer().IsResizing());
    EXPECT_TRUE(webtext::SameObject(view->ResizedControl(), ById(view, c.id).get()));
  }
  shift = false;
  view->UpdateScrollBars(true);
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "formview-resized-picture.png").empty());
}

TEST_F(FormCtrlResizeTest, SmallSizesAndNoMoveKeepTheLastSize) {
  const gfx::Rect box = Box(u"R");
  ASSERT_TRUE(Grab(u"R", {box.right, box.bottom}));
  MoveTo({box.right - 150, box.bottom - 50});  // 50 x 50
  MoveTo({box.right - 175, box.bottom - 75});  // 25 x 25: refused, the last size stays
  EXPECT_EQ(Style(u"R", true), u"50px");
  EXPECT_EQ(Style(u"R", false), u"50px");
  view->DoMouseUp();

  const gfx::Rect image = Box(u"I");
  ASSERT_TRUE(Grab(u"I", {image.right, image.bottom}));
  MoveTo({image.right, image.bottom});
  view->DoMouseUp();
  EXPECT_EQ(Style(u"I", true), u"80px") << "the cursor back at the start changes nothing";
}

// A control that starts without height has no proportions: under Shift its width still
// follows the mouse, with no division by 0, and the height stays.
TEST_F(FormCtrlResizeTest, ShiftWithASideOfNoSizeKeepsThatSide) {
  shift = true;
  const gfx::Rect box = Box(u"Z");
  ASSERT_TRUE(Grab(u"Z", {box.right, box.bottom}));
  MoveTo({box.right + 40, box.bottom + 40});
  view->DoMouseUp();
  EXPECT_EQ(Style(u"Z", true), u"100px");
  EXPECT_EQ(Style(u"Z", false), u"0px");
}

TEST_F(FormCtrlResizeTest, OtherElementsAreLeftToTheBrowser) {
  const gfx::Rect box = Box(u"P");
  EXPECT_FALSE(Grab(u"P", {box.right, box.bottom}));
  EXPECT_FALSE(view->ControlResizer().IsResizing());
  EXPECT_EQ(CHtmlUndoRedo::NestingDepth(), 0);
}

// A mouse-up that never comes: deactivation, a new page or the end of the view release
// the capture and close the undo step.
TEST_F(FormCtrlResizeTest, AResizeWithoutItsMouseUpEndsWithTheViewOrThePage) {
  const vcl::HWND window = view->wbBrowser->Handle();
  for (int ending = 0; ending < 2; ++ending) {
    SCOPED_TRACE(ending == 0 ? "deactivated" : "page reloaded");
    const gfx::Rect box = Box(u"R");
    ASSERT_TRUE(Grab(u"R", {box.right, box.bottom}));
    EXPECT_EQ(CHtmlUndoRedo::NestingDepth(), 1);
    EXPECT_TRUE(vcl::IsCapturedOnIE(window));
    if (ending == 0)
      view->OnDeactivate();
    else
      view->ReloadFormPage();
    EXPECT_FALSE(view->ControlResizer().IsResizing());
    EXPECT_EQ(CHtmlUndoRedo::NestingDepth(), 0);
    EXPECT_FALSE(vcl::IsCapturedOnIE(window));
  }
}

}  // namespace
