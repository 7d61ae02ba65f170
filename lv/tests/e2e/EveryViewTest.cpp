// Every view of the sample as a user meets it: each node of the project tree opened with a
// double-click, the views closed again, the program ended.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/model/RuntimeManager.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/BaseView.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "testkit/TestFiles.h"

namespace {

using e2e::Utf8;

class EveryView : public e2e::E2eTest {};

// Looking is no change: with every view of the sample opened and closed again, Exit asks
// nothing and the file stays as it was.
TEST_F(EveryView, OpeningEveryNodeOfTheSampleIsNoChangeToSave) {
  Start();
  std::vector<std::u16string> opened;
  for (const std::u16string& text : ViewNodeTexts()) {
    const size_t before = ViewCaptions().size();
    DoubleClickTreeNode(text);
    if (ViewCaptions().size() > before) opened.push_back(text);
    EXPECT_FALSE(CRuntimeManager::Instance().IsDirty()) << "after opening " << Utf8(text);
  }
  EXPECT_GE(opened.size(), 17u);
  Screenshot("all-open");
  while (!ViewCaptions().empty()) {
    const size_t before = ViewCaptions().size();
    PressKey(vcl::VK_F4, vcl::ssCtrl);
    ASSERT_LT(ViewCaptions().size(), before) << "Ctrl+F4 closes " << Utf8(ActiveView()->Caption());
  }
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty()) << "after closing the views";
  EXPECT_TRUE(Exit());
  EXPECT_TRUE(vcltest::MessageBoxes().empty());
  EXPECT_EQ(lvtest::ReadAll(project), lvtest::ReadAll(sample));
}

}  // namespace

namespace {

// The views of a project go before its documents, whatever closes the project: Exit
// answered No after a change, and another project opened over open views.
// How many views the window still holds when a document goes.
class ViewsLeft : public CObserver<CDocument> {
 public:
  explicit ViewsLeft(TMainForm& main) : m_main(main) {}
  void OnNotify(CDocument*, int kind, std::intptr_t) override {
    if (kind == kNotifyDestroying) views = m_main.MDIChildCount();
  }
  int views = -1;

 private:
  TMainForm& m_main;
};

TEST_F(EveryView, ClosingTheProjectUnderOpenFormsAndDiagramsEndsCleanly) {
  Start();
  ViewsLeft left(Main());
  DoubleClickTreeNode(u"Project Charter");
  static_cast<TBaseView*>(ActiveView())->GetDocument()->CSubject<CDocument>::Attach(&left);
  for (const char16_t* node : {u"Order Risks", u"Causes", u"Current Process"}) DoubleClickTreeNode(node);
  ASSERT_EQ(ViewCaptions().size(), 4u);
  const std::string other = folder + "Other.lvp";
  std::filesystem::copy_file(sample, other);
  vcltest::ExpectDialog(u"dlgOpen", [&](vcl::TComponent& dialog) {
    static_cast<vcl::TOpenDialog&>(dialog).FileName = platform::FromUtf8(other);
    return true;
  });
  ClickMenu(u"File", u"Open");
  Pump();
  EXPECT_EQ(left.views, 0) << "the form's view went before its document";
  EXPECT_TRUE(ViewCaptions().empty());

  for (const char16_t* node : {u"Control Plan", u"SIPOC", u"Findings"}) DoubleClickTreeNode(node);
  ClickTreeNode(u"Causes");  // a real change, so that Exit asks
  PressKey(vcl::VK_F2);
  PressKey('A', vcl::ssCtrl);
  TypeText(u"Root causes");
  PressKey(vcl::VK_RETURN);
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);
  EXPECT_TRUE(Exit());
  EXPECT_EQ(lvtest::ReadAll(other), lvtest::ReadAll(sample)) << "No leaves the file as it was";
}

}  // namespace

#include "lv/mainwindow/Toolbars.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"

namespace {

// Every fixed zoom of View > Zoom zooms each kind of diagram, the brainstorm's too; the
// zoom box follows.
TEST_F(EveryView, EachZoomOfTheViewMenuZoomsEveryKindOfDiagram) {
  Start();
  vcl::TTBXComboBoxItem& box = *Main().Toolbars()->cbZoom;
  for (const char16_t* node : {u"Causes", u"Current Process", u"Order Value Stream", u"Findings"}) {
    SCOPED_TRACE(Utf8(node));
    DoubleClickTreeNode(node);
    for (const char16_t* zoom : {u"50%", u"75%", u"150%", u"200%", u"400%", u"100%"}) {
      EXPECT_NO_THROW(ClickMenuPath(u"View", {u"Zoom", zoom})) << Utf8(zoom);
      EXPECT_EQ(box.Text(), zoom);
    }
    Screenshot(Utf8(node));
  }
}

}  // namespace
