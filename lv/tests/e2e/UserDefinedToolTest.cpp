// File > New > "User Defined Tool..." and the project tree's New item of the same name show
// while a template of the user's own exists: not in a fresh installation, and once Tools >
// Options points the personal folder at templates, they open the New dialog over them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "lv/dialogs/NewViewDialog.h"
#include "lv/dialogs/OptionsDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "testkit/TestFiles.h"

namespace {

using e2e::Utf8;
using Texts = std::vector<std::u16string>;

constexpr char16_t kUserDefined[] = u"User Defined Tool";  // as shown, without "..."

bool Lists(const Texts& captions, std::u16string_view caption) {
  return std::find(captions.begin(), captions.end(), caption) != captions.end();
}

class UserDefinedTool : public e2e::E2eTest {
 protected:
  void Click(vcl::TControl& control) { ClickAt(control, {control.Width() / 2, control.Height() / 2}); }
  // Tools > Options: the Folders tab, the personal folder typed over, OK.
  void SetPersonalFolder(const std::string& path) {
    vcltest::ExpectModal(u"TOptionsDialog", [&](vcl::TCustomForm& form) {
      auto& options = static_cast<TOptionsDialog&>(form);
      vcl::TPageControl& pages = *options.pcPages;
      for (int i = 0; i < pages.PageCount(); ++i)
        if (pages.Pages(i) == options.tsFolders) {
          const vcl::TRect tab = pages.TabRect(i);
          ClickAt(pages, {(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2});
        }
      Pump();
      Click(*options.ebPersonalLibrary);
      PressKey('A', vcl::ssCtrl);
      TypeText(platform::FromUtf8(path));
      Click(*options.btnOk);
    });
    ClickMenu(u"Tools", u"Options...");
  }
  Texts FileNewCaptions() { return MenuCaptions(u"File", {u"New"}); }
  Texts TreeNewCaptions() { return TreeMenuCaptions(u"Current Process", {u"New"}); }
};

TEST_F(UserDefinedTool, ShowsOnceATemplateOfTheUsersOwnIsThereAndOpensTheNewDialogOverIt) {
  Start();
  EXPECT_FALSE(Lists(FileNewCaptions(), kUserDefined)) << "a fresh installation has no template of the user's own";
  EXPECT_TRUE(Lists(FileNewCaptions(), u"Process Map"));
  EXPECT_FALSE(Lists(TreeNewCaptions(), kUserDefined));
  EXPECT_TRUE(Lists(TreeNewCaptions(), u"Process Map"));

  // The team's folder of templates, with a tool template in it.
  const std::string team = folder + "Team Templates/";
  std::filesystem::create_directories(team);
  lvtest::WriteAll(team + "Team Fishbone.lvt",
                   "<?xml version=\"1.0\"?>\n<Project><Classes/><Document id=\"1\"><TemplateKey>Brainstorm\\Fishbone"
                   "</TemplateKey><Summary id=\"2\"><CreatedBy>Ann</CreatedBy><Description>Our causes</Description>"
                   "</Summary></Document></Project>");
  SetPersonalFolder(team);
  EXPECT_TRUE(Lists(FileNewCaptions(), kUserDefined)) << "after Options the template is offered";
  EXPECT_TRUE(Lists(TreeNewCaptions(), kUserDefined));

  Texts listed;
  vcltest::ExpectModal(u"TNewViewDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TNewViewDialog&>(form);
    for (int i = 0; i < dialog.lvTemplates->Items().Count(); ++i)
      listed.push_back(dialog.lvTemplates->Items().Item(i)->Caption());
    vcltest::SaveScreenshot(form, "e2e-UserDefinedTool-new-dialog.png");
    Click(*dialog.btnCancel);
  });
  ClickMenuPath(u"File", {u"New", kUserDefined});
  ASSERT_EQ(listed.size(), 1u) << "the New dialog lists the user's template";
  EXPECT_NE(listed[0].find(u"Team Fishbone"), std::u16string::npos) << Utf8(listed[0]);
}

}  // namespace
