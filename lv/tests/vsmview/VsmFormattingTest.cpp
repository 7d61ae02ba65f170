// The value stream map view's formatting: the toolbar's commands on the selection, each one
// undo step through the shared style list, and the format dialogs answered by the modal
// driver.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/document/PropertyMap.h"
#include "core/document/Style.h"
#include "lv/dialogs/StyleDefaultsDialog.h"
#include "lv/dialogs/StyleManagerDialog.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/FontPage.h"
#include "lv/vsmview/VsmCommands.h"
#include "platform/vcl/ActnList.h"

namespace {

// Drives the formatting commands and dialogs on two process shapes and checks the result as a user
// would see it. Commands go through the router with Run, taking a value such as a font size from
// the router first, while dialogs are answered by scripts queued with the modal driver. Look then
// reads an item's resulting style, UndoDepth shows how many steps were recorded, and Styles shows
// how far the map's shared list grew. SetUp selects nothing, so each test must select its items
// before it runs a command.
class VsmFormattingTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    view = Open();
    a = AddShape(view, ntVsmProcess, "Cut");
    b = AddShape(view, ntVsmProcess, "Weld", 4320);
  }
  // Fills a new style on each call and hands it to the caller. In a one-line check it dies at the
  // end of the statement, so text taken from it must be copied to be kept.
  std::unique_ptr<CStyle> Look(TFlowItem* item) {
    auto style = std::make_unique<CStyle>();
    view->ReadStyle(item, style.get());
    return style;
  }
  int Styles() { return map.GetStyles()->GetCount(); }

  TVsmView* view = nullptr;
  TFlowShape* a = nullptr;
  TFlowShape* b = nullptr;
};

TEST_F(VsmFormattingTest, BoldTogglesEachItemFromItsOwnStateInOneStep) {
  Select(view, {a});
  Run(cmd::kBold);
  ASSERT_TRUE(Look(a)->GetBold());
  const int before = UndoDepth(view);
  Select(view, {a, b});
  Run(cmd::kBold);
  // Shape a was bold and b was not, so one press swaps them. The command flips each item by itself
  // instead of giving the whole selection one common state.
  EXPECT_FALSE(Look(a)->GetBold());
  EXPECT_TRUE(Look(b)->GetBold());
  EXPECT_EQ(UndoDepth(view), before + 1);
}

TEST_F(VsmFormattingTest, EachCommandSetsItsAttributeOnEverySelectedItem) {
  struct Case {
    const char* what;
    int command;
    std::function<void()> value;  // the router's value before the command
    std::function<bool(const CStyle&)> holds;
  };
  CEventHandler& router = CEventHandler::Instance();
  // The rows run in order on the same two shapes and build on each other. Align right comes first,
  // so the numbered list row shows that numbering moves the text back to the left; the next row
  // relies on numbering being on already. The fill 0x00FF00 reads the same in RGB and BGR order,
  // so it cannot reveal a swap of red and blue.
  const Case cases[] = {
      {"font name", cmd::kFontName, [&] { router.SetText(cmd::kFontName, u"Courier New"); },
       [](const CStyle& s) { return std::u16string(s.GetFontName()) == u"Courier New"; }},
      {"font size", cmd::kFontSize, [&] { router.SetValue(cmd::kFontSize, 18); },
       [](const CStyle& s) { return s.GetFontSize() == 18; }},
      {"align right", cmd::kAlignRight, [] {}, [](const CStyle& s) { return s.GetTextAlign() == CStyle::txaRight; }},
      {"numbered list on, left-aligned", cmd::kNumberedList, [] {},
       [](const CStyle& s) { return s.GetNumbering() == CStyle::numNumbers && s.GetTextAlign() == CStyle::txaLeft; }},
      {"numbered list again: off", cmd::kNumberedList, [] {},
       [](const CStyle& s) { return s.GetNumbering() == CStyle::numNone; }},
      {"fill colour", cmd::kFillColor, [&] { router.SetValue(cmd::kFillColor, 0x00FF00); },
       [](const CStyle& s) { return s.GetBackgroundColor() == 0x00FF00; }},
  };
  // The commands' values live on actions.
  auto* list = new vcl::TActionList(vcl::Application);
  // Only the commands that carry a value need an action here; the others run without one.
  for (int id : {cmd::kFontName, cmd::kFontSize, cmd::kFillColor}) {
    auto* action = new vcl::TAction(list);
    action->SetActionList(list);
    router.AddItem(id, action, cmKeepExecute);
  }
  Select(view, {a, b});
  for (const Case& row : cases) {
    // The value goes into the router first, because the command picks it up from there when it
    // runs.
    row.value();
    Run(row.command);
    EXPECT_TRUE(row.holds(*Look(a))) << row.what;
    EXPECT_TRUE(row.holds(*Look(b))) << row.what;
  }
}

TEST_F(VsmFormattingTest, OneLookOnManyItemsAddsOneStyle) {
  AddShape(view, ntVsmProcess, "Paint", 7200);
  view->fcFlow->SelectAll(TFlowChart::TSelectScope::kEveryItem);
  const int before = Styles();
  Run(cmd::kItalic);
  // Three shapes change look together, yet the list grows by one and not by three: equal looks
  // share a single style entry.
  EXPECT_EQ(Styles(), before + 1);
}

TEST_F(VsmFormattingTest, AnUnknownStyleChangesNothingAndAReadOnlyMapTakesNoStep) {
  Select(view, {a});
  CEventHandler::Instance().SetText(cmd::kQuickFormat, u"No such style");
  // Copied into a string, since the style Look returned is gone after this statement.
  const std::u16string before = Look(a)->GetDescription();
  Run(cmd::kQuickFormat);
  EXPECT_EQ(std::u16string(Look(a)->GetDescription()), before);
  // Read after the quick format ran, so the comparison below covers only the bold command on the
  // read-only chart.
  const int depth = UndoDepth(view);
  view->fcFlow->SetReadOnly(true);
  Run(cmd::kBold);
  EXPECT_FALSE(Look(a)->GetBold());
  EXPECT_EQ(UndoDepth(view), depth);
}

TEST_F(VsmFormattingTest, TheFormatDialogAppliesItsChangesInOneStepOnOkOnly) {
  Select(view, {a, b});
  const int before = UndoDepth(view);
  // Queues the script, then clicks with a throwaway component as sender. The view tells the format
  // items apart by the sender's Tag, which decides the page the dialog opens on.
  auto format = [&](int tag, const std::function<void(TStylePropertyDialog&)>& script) {
    vcltest::ExpectModal(u"StylePropertyDialog",
                         [&](vcl::TCustomForm& form) { script(static_cast<TStylePropertyDialog&>(form)); });
    vcl::TComponent item(nullptr);
    item.SetTag(tag);
    view->OnFormatClick(&item);
  };
  format(TVsmView::kFormatFill, [](TStylePropertyDialog& dialog) {
    EXPECT_EQ(dialog.pcPages->ActivePage(), dialog.tsBackground);
    dialog.SetModalResult(vcl::mrCancel);
  });
  EXPECT_EQ(UndoDepth(view), before);
  format(TVsmView::kFormatText, [](TStylePropertyDialog& dialog) {
    EXPECT_EQ(dialog.pcPages->ActivePage(), dialog.tsFont);
    dialog.fpFont->ebSize->SetText(u"30");
    // Clicks the real button, so the dialog's own OK handling takes over the typed size; the
    // cancel script above only sets a result.
    vcltest::Click(*dialog.btnOk);
  });
  EXPECT_EQ(Look(a)->GetFontSize(), 30);
  EXPECT_EQ(Look(b)->GetFontSize(), 30);
  EXPECT_EQ(UndoDepth(view), before + 1);
}

TEST_F(VsmFormattingTest, QuickFormatsAreOneStepEachAndDefaultsAreReadAgainOnOk) {
  Select(view, {a});
  auto* mine = new CStyle();
  mine->SetName(u"Mine");
  mine->SetFontSize(30);
  // The list keeps this very object, not a copy, which is what lets the checks below compare the
  // default style with mine by pointer.
  ASSERT_TRUE(map.GetStyles()->Add(mine));
  const int before = UndoDepth(view);
  vcltest::ExpectModal(u"StyleManagerDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TStyleManagerDialog&>(form);
    dialog.OnApply(&dialog, mine);
    dialog.OnApply(&dialog, nullptr);
    // Closing with Cancel does not take back what was applied while the dialog was open: the size
    // stays at 30.
    dialog.SetModalResult(vcl::mrCancel);
  });
  view->OnFormatStylesClick(nullptr);
  EXPECT_EQ(UndoDepth(view), before + 1) << "a press without a style records nothing";
  EXPECT_EQ(Look(a)->GetFontSize(), 30);

  // Changes the stored default behind the view's back. Cancelling the defaults dialog leaves the
  // style the view already holds, and only OK makes it read the key again.
  map.GetPropertyMap()->SetValue(u"\\Defaults\\Process", mine->GetName());
  vcltest::ExpectModalResult(u"StyleDefaultsDialog", vcl::mrCancel);
  view->OnFormatDefaultsClick(nullptr);
  EXPECT_NE(view->DefaultStyle(TVsmView::kProcessStyle), mine);
  vcltest::ExpectModalResult(u"StyleDefaultsDialog", vcl::mrOk);
  view->OnFormatDefaultsClick(nullptr);
  EXPECT_EQ(view->DefaultStyle(TVsmView::kProcessStyle), mine);
}

}  // namespace
