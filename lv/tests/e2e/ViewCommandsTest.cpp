// Each kind of view reached through the window as a user reaches it: its own menu merged
// into the menu bar, its toolbar, File > Print Preview, Edit > Find and the view's own
// File > Save As, each dialog left with Cancel.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "lv/customdata/CustomDataView.h"
#include "lv/formview/FormView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"

namespace {

using e2e::Utf8;

class ViewCommands : public e2e::E2eTest {
 protected:
  // The menu bar's menus that are not the window's own (nor a maximised view's window
  // buttons).
  std::vector<std::u16string> MergedMenus() {
    static const std::vector<std::u16string> own = {u"File", u"Edit", u"View", u"Window", u"Tools", u"Help"};
    const vcl::TTBXMDIHandler& buttons = *Main().mdiMain;
    const std::vector<const vcl::TMenuItem*> windowButtons = {buttons.SystemMenuItem(), buttons.MinimizeItem(),
                                                              buttons.RestoreItem(), buttons.CloseItem()};
    std::vector<std::u16string> merged;
    for (vcl::TMenuItem* item : Main().tlbMainMenu->Items()->ShownItems()) {
      if (item->IsRightAlignSpacer() ||
          std::find(windowButtons.begin(), windowButtons.end(), item) != windowButtons.end())
        continue;
      std::u16string caption;
      for (char16_t c : item->Caption())
        if (c != u'&') caption += c;
      if (std::find(own.begin(), own.end(), caption) == own.end()) merged.push_back(caption);
    }
    return merged;
  }
  std::u16string Caption(const char16_t* itemName) { return vcltest::Find<vcl::TMenuItem>(Main(), itemName).Caption(); }
};

struct ViewRow {
  const char16_t* node;        // one node of each kind of view of the sample
  bool menus;                  // the view merges menus of its own
  bool find;                   // Edit > Find serves the view
  const char16_t* saveDialog;  // the file dialog the view's Save As shows
};

// The grids take no part in find and replace (their Edit > Find stays disabled).
// clang-format off
constexpr ViewRow kViews[] = {
    {u"Current Process",    true,  true,  u"dlgSave"},
    {u"Order Value Stream", true,  true,  u"dlgSave"},
    {u"Causes",             true,  true,  u"dlgSaveAs"},
    {u"Project Charter",    true,  true,  u"dlgSaveAs"},
    {u"Tasks",              true,  false, u"dlgSaveAs"},
    {u"Team Members",       true,  false, u"dlgSaveAs"},
    {u"Process Map Data",   true,  false, u"dlgSaveAs"},
    {u"Late Orders",        true,  false, u"dlgSaveAs"},
    {u"Supplier Audit",     false, true,  u"dlgSaveAs"},
    {u"Y Metrics",          true,  true,  u"dlgSaveAs"},
    {u"Findings",           true,  true,  u"dlgSaveAs"},
    {u"Choose a Solution",  true,  true,  u"dlgSaveAs"},
};
// clang-format on

TEST_F(ViewCommands, EachKindOfViewReachesItsMenusPrintPreviewFindAndSaveAs) {
  Start();
  // The sample has no single-value category: one is made for the custom data view's row.
  MakeSingleValueCategory(u"Supplier Audit", u"Auditor");
  ASSERT_TRUE(dynamic_cast<TCustomDataView*>(ActiveView())) << "the new category opened in its view";
  for (const ViewRow& row : kViews) {
    SCOPED_TRACE(Utf8(row.node));
    DoubleClickTreeNode(row.node);
    const std::vector<std::u16string> merged = MergedMenus();
    if (row.menus) {
      EXPECT_FALSE(merged.empty()) << "the view's menus are in the menu bar";
      if (!merged.empty()) {
        EXPECT_FALSE(MenuCaptions(merged.front()).empty());
      }
    } else {
      EXPECT_TRUE(merged.empty()) << Utf8(merged.front()) << ": the view has no menus of its own";
    }

    // The test's display has no printer: the preview shows the pages on the PDF file's page.
    bool previewed = false;
    vcltest::ExpectModal(u"TPrintPreviewForm", [&](vcl::TCustomForm& form) {
      previewed = true;
      form.SetModalResult(vcl::mrCancel);
    });
    EXPECT_NO_THROW(ClickMenu(u"File", u"Print Preview"));
    EXPECT_TRUE(previewed);
    if (row.find) {
      vcltest::ExpectModalResult(u"TFindAndReplaceDialog", vcl::mrCancel);
      EXPECT_NO_THROW(ClickMenu(u"Edit", u"Find"));
    }
    bool asked = false;
    if (row.saveDialog)
      vcltest::ExpectDialog(row.saveDialog, [&](vcl::TComponent&) {
        asked = true;
        return false;  // cancelled
      });
    EXPECT_NO_THROW(ClickMenu(u"File", Caption(u"miFileSaveAsTool")));
    EXPECT_EQ(asked, row.saveDialog != nullptr) << "Save As asks where";
    Screenshot(Utf8(row.node));
  }
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);  // the new category is not kept
  EXPECT_TRUE(Exit());
}

// The View menu offers the mode a form is not in, and its click switches the form.
TEST_F(ViewCommands, TheViewMenuSwitchesAFormBetweenFillingOutAndDesign) {
  Start();
  DoubleClickTreeNode(u"Project Charter");
  auto* form = dynamic_cast<TFormView*>(ActiveView());
  ASSERT_NE(form, nullptr);
  ASSERT_FALSE(form->IsDesignMode());
  EXPECT_TRUE(MenuItemEnabled(u"View", u"Design Mode"));
  ClickMenu(u"View", u"Design Mode");
  EXPECT_TRUE(form->IsDesignMode());
  EXPECT_TRUE(MenuItemEnabled(u"View", u"Fill Out Mode"));
  ClickMenu(u"View", u"Fill Out Mode");
  EXPECT_FALSE(form->IsDesignMode());
  Screenshot("form-filled-out-again");
  EXPECT_TRUE(Exit());
}

}  // namespace
