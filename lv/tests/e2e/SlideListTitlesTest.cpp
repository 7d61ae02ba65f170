// A slide's title edited in the Slide List pane: the pane's context menu works on the text
// being edited, and a cut, paste or delete there changes the slide's title at once; a
// middle click pastes the primary selection into the title, in the pane as in the slide's
// own title box.

#include <gtest/gtest.h>

#include <string>

#include "core/slides/SlideDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/mainwindow/PaneMgr.h"
#include "lv/slideview/SlideView.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/ClipboardInPlace.h"
#include "platform/webctl/CppWebBrowser.h"

namespace {

class SlideListTitles : public e2e::E2eTest {
 protected:
  TSlideView& Slides() {
    auto* view = dynamic_cast<TSlideView*>(ActiveView());
    if (!view) throw vcltest::FindError("the active view is no presentation");
    return *view;
  }
  // The middle of the pane's element, in the pane browser's own coordinates.
  vcl::TPoint InPane(std::u16string_view textOrId) {
    const vcl::TRect shown = PageElementOnScreen(PaneBrowser(), textOrId);
    return PaneBrowser().ScreenToClient({(shown.Left + shown.Right) / 2, (shown.Top + shown.Bottom) / 2});
  }
  // The enabled state of the pane menu's item of that caption as it last opened.
  bool PaneMenuItemEnabled(std::u16string_view caption) {
    vcl::TMenuItem* items = Panes().pmPaneContext->Items();
    for (int i = 0; i < items->Count(); ++i)
      if (vcl::StripHotkey(items->Items(i)->Caption()) == caption) return items->Items(i)->Enabled();
    ADD_FAILURE() << "the menu has no " << e2e::Utf8(caption);
    return false;
  }
  // Saves, starts the program again on the saved file: the slide has that title there.
  void ExpectSavedTitle(const CSlide& slide, const std::string& title) {
    const GUID id = slide.GetPersistID();
    Save();
    ASSERT_TRUE(Exit());
    Stop();
    Start();
    DoubleClickTreeNode(u"Findings");
    const CSlide* saved = Slides().FindSlide(id);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(e2e::Utf8(saved->GetTitle()), title) << "saved";
  }
  // The first slide's title edited in the pane after a double click on it, the caret at its
  // end; `area` is the edited text area's id.
  CSlide& EditFirstTitle(std::u16string& area) {
    Start();
    DoubleClickTreeNode(u"Findings");
    ClickPaneLink(u"Slide List");
    CSlide* slide = Slides().SlideAt(0);
    if (!slide) throw vcltest::FindError("the presentation has no slide");
    area = u"textarea:" + SlideGuidText(slide->GetPersistID());
    DoubleClickAt(PaneBrowser(), InPane(slide->GetTitle()));
    Pump();
    PressKey(vcl::VK_END);
    return *slide;
  }
};

TEST_F(SlideListTitles, TheMenuOfAnEditedTitleCutsFromItsTextAndTheSlideTakesItAtOnce) {
  std::u16string area;
  CSlide* slide = &EditFirstTitle(area);
  const std::u16string title = slide->GetTitle();
  ASSERT_GT(title.size(), 4u);
  // The last four letters are selected.
  for (int i = 0; i < 4; ++i) PressKey(vcl::VK_LEFT, vcl::ssShift);
  vcl::TPoint at{};
  bool opened = false;
  ExpectMenu(u"pmPaneContext", {}, at, opened);
  RightClickAt(PaneBrowser(), InPane(area));
  Pump();
  ASSERT_TRUE(opened) << "no menu on the edited title";
  for (const char16_t* item : {u"Cut", u"Copy", u"Delete", u"Select All"})
    EXPECT_TRUE(PaneMenuItemEnabled(item)) << e2e::Utf8(item);
  EXPECT_FALSE(PaneMenuItemEnabled(u"Rename"));
  Screenshot("menu");
  // Cut: the clipboard has the letters and the slide the rest, while the title is still
  // being edited.
  vcl::Clipboard().Clear();
  ExpectMenu(u"pmPaneContext", {u"Cut"}, at, opened);
  RightClickAt(PaneBrowser(), InPane(area));
  Pump();
  ASSERT_TRUE(opened);
  EXPECT_EQ(e2e::Utf8(vcl::Clipboard().AsText()), e2e::Utf8(title.substr(title.size() - 4)));
  EXPECT_EQ(e2e::Utf8(slide->GetTitle()), e2e::Utf8(title.substr(0, title.size() - 4)));
  // Paste puts them back, and the slide has its whole title again.
  ExpectMenu(u"pmPaneContext", {u"Paste"}, at, opened);
  RightClickAt(PaneBrowser(), InPane(area));
  Pump();
  EXPECT_EQ(e2e::Utf8(slide->GetTitle()), e2e::Utf8(title));
  // Delete of the whole text selected leaves an empty title.
  PressKey(vcl::VK_END);
  PressKey(vcl::VK_HOME, vcl::ssShift);
  ExpectMenu(u"pmPaneContext", {u"Delete"}, at, opened);
  RightClickAt(PaneBrowser(), InPane(area));
  Pump();
  EXPECT_EQ(e2e::Utf8(slide->GetTitle()), "");
  Screenshot("deleted");
}

// Select All in the menu of an edited title selects the whole title for the menu's own
// commands: Cut, Copy and Delete are offered, and Cut takes the title.
TEST_F(SlideListTitles, SelectAllInTheMenuOfAnEditedTitleIsWhatItsCutTakes) {
  std::u16string area;
  CSlide* slide = &EditFirstTitle(area);  // nothing selected
  const std::u16string title = slide->GetTitle();
  ASSERT_FALSE(title.empty());
  vcl::TPoint at{};
  bool opened = false;
  ExpectMenu(u"pmPaneContext", {u"Select All"}, at, opened);
  RightClickAt(PaneBrowser(), InPane(area));
  Pump();
  ASSERT_TRUE(opened) << "no menu on the edited title";
  ExpectMenu(u"pmPaneContext", {}, at, opened);
  RightClickAt(PaneBrowser(), InPane(area));
  Pump();
  for (const char16_t* item : {u"Cut", u"Copy", u"Delete"})
    EXPECT_TRUE(PaneMenuItemEnabled(item)) << e2e::Utf8(item) << " after Select All";
  vcl::Clipboard().Clear();
  ExpectMenu(u"pmPaneContext", {u"Cut"}, at, opened);
  RightClickAt(PaneBrowser(), InPane(area));
  Pump();
  EXPECT_EQ(e2e::Utf8(vcl::Clipboard().AsText()), e2e::Utf8(title));
  EXPECT_EQ(e2e::Utf8(slide->GetTitle()), "");
  Screenshot("cut-all");
}

// A middle click in the emptied title being edited pastes the primary selection once, and
// the slide takes it as its title when Return ends the edit; once the edit has ended the
// read-only title takes nothing.
TEST_F(SlideListTitles, AMiddleClickInAnEditedTitlePastesThePrimarySelection) {
  vcltest::TClipboardInPlace selection(vcltest::EClipboardKind::kPrimarySelection);
  std::u16string area;
  CSlide* slide = &EditFirstTitle(area);
  PressKey('A', vcl::ssCtrl);
  PressKey(vcl::VK_DELETE);
  vcl::PrimarySelection().SetAsText(u"Findings");
  MiddleClickAt(PaneBrowser(), InPane(area));
  Pump();
  EXPECT_EQ(e2e::Utf8(PageElementText(PaneBrowser(), area)), "Findings");
  PressKey(vcl::VK_RETURN);
  EXPECT_EQ(e2e::Utf8(slide->GetTitle()), "Findings");
  Screenshot("pasted");
  // The edit ended: the title's field is read-only again and takes nothing.
  MiddleClickAt(PaneBrowser(), InPane(area));
  Pump();
  EXPECT_EQ(e2e::Utf8(PageElementText(PaneBrowser(), area)), "Findings");
  ExpectSavedTitle(*slide, "Findings");
}

// A middle click in the slide's own title box, being edited, pastes the primary selection
// there once; the slide takes it as its title when the edit ends, and the saved file keeps
// it.
TEST_F(SlideListTitles, AMiddleClickInTheSlidesTitleBoxPastesThePrimarySelection) {
  vcltest::TClipboardInPlace selection(vcltest::EClipboardKind::kPrimarySelection);
  Start();
  DoubleClickTreeNode(u"Findings");
  TSlideView& view = Slides();
  TFlowChart& chart = *view.Flow();
  TFlowNode* title = nullptr;
  for (int i = 0; i < chart.Items().GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(chart.Items().GetItem(i)); IsTitleBox(node)) title = node;
  ASSERT_NE(title, nullptr) << "the slide has no title box";
  const vcl::TRect box = title->GetBoundsRect();
  vcl::TPoint at{box.Left + box.Width() / 2, box.Top + box.Height() / 2};
  chart.PageToClient(at);
  ClickAt(chart, at);
  PressKey(vcl::VK_F2);
  ASSERT_TRUE(chart.IsEditing()) << "no editor on the title box";
  PressKey('A', vcl::ssCtrl);
  PressKey(vcl::VK_DELETE);
  vcl::PrimarySelection().SetAsText(u"Findings");
  MiddleClickAt(chart, at);
  Pump();
  Screenshot("title-box");
  ClickAt(chart, {4, chart.ClientHeight() - 4});  // beside the slide: the edit ends
  Pump();
  ASSERT_FALSE(chart.IsEditing());
  CSlide& slide = *view.ActiveSlide();
  EXPECT_EQ(e2e::Utf8(slide.GetTitle()), "Findings");
  ExpectSavedTitle(slide, "Findings");
}

}  // namespace
