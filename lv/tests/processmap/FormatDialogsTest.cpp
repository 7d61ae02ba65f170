// The process map's format dialogs: the selection's format, the quick formats and the
// defaults of the item kinds, each answered by the modal driver.
#include <gtest/gtest.h>

#include <functional>

#include "core/document/PropertyMap.h"
#include "core/document/Style.h"
#include "lv/diagram/FlowLink.h"
#include "lv/dialogs/StyleDefaultsDialog.h"
#include "lv/dialogs/StyleManagerDialog.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/viewbase/FontPage.h"

namespace {

// Each test gets a fresh view holding a rectangle and a diamond. Format opens the dialog through
// the view's own click handler and FontSize reads the result back through the view, so the tests
// see what a user's command would leave behind.
class FormatDialogsTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    view = Open();
    shape = AddShape(view, ntRectangle, "Cut");
    other = AddShape(view, ntDiamond, "OK?", 4320);
  }
  // Runs the format command of the tag; the script answers the dialog.
  void Format(int tag, const std::function<void(TStylePropertyDialog&)>& script) {
    // The script has to be queued before the click, because the dialog runs modally inside
    // OnFormatClick and is answered there. By the time Format returns, the dialog is over and the
    // captured references are no longer used.
    vcltest::ExpectModal(u"StylePropertyDialog",
                         [&](vcl::TCustomForm& form) { script(static_cast<TStylePropertyDialog&>(form)); });
    vcl::TComponent item(nullptr);
    // The handler learns which page to open from the sender's tag, so a bare component stands in
    // for the menu item.
    item.SetTag(tag);
    view->OnFormatClick(&item);
  }
  LONG FontSize(TFlowItem* item) {
    CStyle style;
    view->ReadStyle(item, &style);
    return style.GetFontSize();
  }

  TFlowView* view = nullptr;
  TFlowShape* shape = nullptr;
  TFlowShape* other = nullptr;
};

// One baseline serves the whole test: Cancel leaves the undo depth at before, and an OK that
// changes two shapes raises it by one, not by two.
TEST_F(FormatDialogsTest, TheTagChoosesThePageAndOnlyAnOkWithChangesRecordsAStep) {
  auto* link = new TFlowLink(view->fcFlow, ltLine, shape, hfRight, other, hfLeft, /*withCaption=*/false);
  view->fcFlow->Items().Add(link);
  Select(view, {shape, link});
  const int before = UndoDepth(view);
  Format(TFlowView::kFormatLines, [](TStylePropertyDialog& dialog) {
    EXPECT_EQ(dialog.pcPages->ActivePage(), dialog.tsBorder);
    EXPECT_TRUE(dialog.pnlConnector->Visible()) << "a connector in the selection keeps its part";
    dialog.SetModalResult(vcl::mrCancel);
  });
  EXPECT_EQ(UndoDepth(view), before);

  // The link is left out this time, which is why the connector panel must now be hidden.
  Select(view, {shape, other});
  Format(TFlowView::kFormatText, [](TStylePropertyDialog& dialog) {
    EXPECT_EQ(dialog.pcPages->ActivePage(), dialog.tsFont);
    EXPECT_FALSE(dialog.pnlConnector->Visible());
    dialog.fpFont->ebSize->SetText(u"30");
    vcltest::Click(*dialog.btnOk);
  });
  EXPECT_EQ(FontSize(shape), 30);
  EXPECT_EQ(FontSize(other), 30);
  EXPECT_EQ(UndoDepth(view), before + 1);

  view->fcFlow->SetReadOnly(true);
  // A read-only chart has to end the command before the dialog opens, since no script is queued to
  // answer it.
  view->OnFormatClick(nullptr);  // no dialog is expected
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

TEST_F(FormatDialogsTest, EachQuickFormatApplyIsOneStepAndDefaultsAreReadAgainOnOk) {
  Select(view, {shape});
  auto* mine = new CStyle();
  mine->SetName(u"Mine");
  mine->SetFontSize(30);
  ASSERT_TRUE(map.GetStyles()->Add(mine));
  const int before = UndoDepth(view);
  // Applying works while the dialog is still open: two presses with a style give two steps
  // although the second sets the same style again, the null press gives none, and the closing
  // Cancel takes nothing back.
  vcltest::ExpectModal(u"StyleManagerDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TStyleManagerDialog&>(form);
    dialog.OnApply(&dialog, mine);
    dialog.OnApply(&dialog, mine);
    dialog.OnApply(&dialog, nullptr);
    dialog.SetModalResult(vcl::mrCancel);
  });
  view->OnFormatStylesClick(nullptr);
  EXPECT_EQ(UndoDepth(view), before + 2) << "a press without a style records nothing";
  EXPECT_EQ(FontSize(shape), 30);

  // The defaults dialog: on OK the view takes the kind's style the document now names.
  map.GetPropertyMap()->SetValue(u"\\Defaults\\Shape", mine->GetName());
  vcltest::ExpectModalResult(u"StyleDefaultsDialog", vcl::mrCancel);
  view->OnFormatDefaultsClick(nullptr);
  // The property map already names the style here, yet after Cancel the view still uses its old
  // one. It reads the default again on OK, not when the map changes.
  EXPECT_NE(view->ShapeStyle(), mine);
  vcltest::ExpectModalResult(u"StyleDefaultsDialog", vcl::mrOk);
  view->OnFormatDefaultsClick(nullptr);
  EXPECT_EQ(view->ShapeStyle(), mine);
}

}  // namespace
