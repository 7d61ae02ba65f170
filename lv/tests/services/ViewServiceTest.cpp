// The view service: view classes by document type, open-or-activate among the MDI
// children, the status stack, hyperlinks and related documents through the link checks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/Hyperlink.h"
#include "core/document/RelatedDocument.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/team/TeamDocument.h"
#include "lv/ViewGuids.h"
#include "lv/dialogs/RelatedDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/services/ViewService.h"
#include "lv/services/ViewUIHandler.h"
#include "lv/tests/services/ServiceTestSupport.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

class TShownView : public TBaseView {
 public:
  TShownView(TComponent* owner, CDocument* document, const GUID& viewClass)
      : TBaseView(owner, document), viewClass(viewClass) {}
  void GetViewTypeId(GUID& viewType) override { viewType = viewClass; }
  void OnGlobalDataNotify(int hint, const char16_t*) override { notified.push_back(hint); }
  GUID viewClass;
  std::vector<int> notified;
};

// The main window's side: makes views as the project tree would and records the status bar.
class CRecordingUIHandler : public IViewUIHandler {
 public:
  // The class is recorded before makeViews is looked at, so a refused request still shows up in
  // opened. On refusal the caller's view pointer is left untouched.
  bool OpenView(const GUID& viewClass, CDocument* document, TBaseView** view, const std::u16string&) override {
    opened.push_back(viewClass);
    if (!makeViews) return false;
    auto* made = New<TShownView>(Application->MainForm(), document, viewClass);
    made->Show();
    *view = made;
    return true;
  }
  bool DeleteViewDocument(TBaseView*) override { return false; }
  // Text and kind are joined into one string, so "Saving" with kind 0 is recorded as "Saving/0"
  // and a single list comparison covers both values and their order.
  void SetStatusText(const std::u16string& text, int kind) override {
    status.push_back(platform::ToUtf8(text) + "/" + std::to_string(kind));
  }
  void ClearStatusText() override { status.push_back("clear"); }
  // State and indicator are packed into one number: state 3 with indicator 0 gives 30. The pairs
  // stay distinct as long as the indicator is a single digit. The text is not recorded.
  void SetStatusIndicator(int state, int indicator, const std::u16string&) override {
    indicators.push_back(state * 10 + indicator);
  }
  void RequestIdleUpdate(bool request) override { idleRequests += request ? 1 : 0; }
  std::vector<GUID> opened;
  std::vector<std::string> status;
  std::vector<int> indicators;
  int idleRequests = 0;
  bool makeViews = true;
};

class ViewServiceTest : public lvtest::MainWindowTest {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    service.SetUIHandler(&handler);
    platform::SetLauncherForTesting([this](const std::vector<std::string>& argv) {
      // Only the last argument is kept, which is the address or path being opened; the program in
      // front of it does not matter to the tests.
      launched.push_back(argv.back());
      return true;
    });
  }
  void TearDown() override {
    // The launcher captured this fixture and is installed outside it, so it has to go before the
    // fixture is destroyed. Otherwise a later launch would call into a dead object.
    platform::SetLauncherForTesting({});
    TMainWindowTest::TearDown();
  }
  CHyperlink Link(CHyperlink::EHyperlinkTypes type, const char16_t* target, const char16_t* display = u"Plan") {
    CHyperlink link;
    link.SetType(type);
    link.SetLink(target);
    link.SetDisplay(display);
    return link;
  }
  // Declared before the service, and so destroyed after it: the service holds a pointer to this
  // handler.
  CRecordingUIHandler handler;
  CServiceObject<CViewService> service;
  std::vector<std::string> launched;
  std::vector<std::u16string> shown;
};

}  // namespace

TEST_F(ViewServiceTest, ViewClassesFollowTheDocumentType) {
  CProjectDocument project;
  CTeamDocument team;
  CDataDocument data;
  CDocument plain;
  EXPECT_EQ(service.GetViewClass(&project, u""), CLSID_THomeView);
  EXPECT_TRUE(service.IsViewClassOf(CLSID_THomeView, &project));
  // A project accepts two view classes, while GetViewClass names just the default one. The two
  // functions are therefore not interchangeable.
  EXPECT_TRUE(service.IsViewClassOf(CLSID_TProjectView, &project));
  EXPECT_FALSE(service.IsViewClassOf(CLSID_TTeamView, &project));
  EXPECT_EQ(service.GetViewClass(&team, u""), CLSID_TTeamView);
  // Without a project service the category of a data document is unknown.
  EXPECT_EQ(service.GetViewClass(&data, u"Custom"), CLSID_TProcessView);
  EXPECT_TRUE(service.IsViewClassOf(CLSID_TCustomGridView, &data));
  EXPECT_FALSE(service.IsViewClassOf(CLSID_TProjectView, &data));
  EXPECT_EQ(service.GetViewClass(&plain, u""), GUID_NULL);
  // The null class means "no view class", so it must not count as a match even though GetViewClass
  // returns that same value for this document.
  EXPECT_FALSE(service.IsViewClassOf(GUID_NULL, &plain));
  EXPECT_EQ(service.GetViewClass(nullptr, u""), GUID_NULL);
}

TEST_F(ViewServiceTest, ASecondShowDocumentActivatesTheOpenViewAndRestoresIt) {
  CTeamDocument team;
  // Both teams use the same view class, so an open view has to be matched by its document and not
  // by class alone.
  CTeamDocument other;
  TBaseView* first = service.ShowDocument(&team, &CLSID_TTeamView, u"");
  ASSERT_NE(first, nullptr);
  TBaseView* second = service.ShowDocument(&other, &CLSID_TTeamView, u"");
  ASSERT_NE(second, first);
  // At this point the second view was opened last and the first is minimized, so the next call has
  // to both restore the first view and bring it to the front.
  first->SetWindowState(wsMinimized);
  EXPECT_EQ(service.ShowDocument(&team, &CLSID_TTeamView, u""), first);
  EXPECT_EQ(handler.opened.size(), 2u) << "no third view was made";
  EXPECT_EQ(first->WindowState(), wsNormal);
  EXPECT_EQ(main->ActiveMDIChild(), first);
  // Over all three calls the first view got exactly one notification, with hint 3. The cast holds
  // because the handler makes no other kind of view.
  EXPECT_EQ(static_cast<TShownView*>(first)->notified, std::vector<int>{3});
}

TEST_F(ViewServiceTest, AClassTheDocumentRefusesFallsBackToItsDefault) {
  CDataDocument data;
  service.ShowDocument(&data, &CLSID_TProjectView, u"");
  CDocument plain;
  // The handler makes a view for whatever class it is given, so a result other than null shows
  // that the request went through even with the null class.
  EXPECT_EQ(service.ShowDocument(&plain, &CLSID_TTeamView, u"") != nullptr, true);
  ASSERT_EQ(handler.opened.size(), 2u);
  EXPECT_EQ(handler.opened[0], CLSID_TProcessView);
  EXPECT_EQ(handler.opened[1], GUID_NULL) << "a document without a view class asks with the null class";
}

TEST_F(ViewServiceTest, OpenViewNeedsTheHandlerAndReplacesTheNullClass) {
  CTeamDocument team;
  handler.makeViews = false;
  // The handler is asked and refuses, hence the null result; the next check shows that the null
  // class had already been replaced by the team's own.
  EXPECT_EQ(service.OpenView(&team, GUID_NULL, u""), nullptr);
  EXPECT_EQ(handler.opened, std::vector<GUID>{CLSID_TTeamView});
  // From here on there is no handler: opening must return null and an idle request must do
  // nothing, rather than reach through a null pointer.
  service.SetUIHandler(nullptr);
  EXPECT_EQ(service.OpenView(&team, GUID_NULL, u""), nullptr);
  service.RequestIdleUpdate();
  EXPECT_EQ(handler.idleRequests, 0);
}

TEST_F(ViewServiceTest, TheStatusStackShowsTheEnclosingTextAgain) {
  EXPECT_FALSE(service.IsDropInProgress());
  service.SetDropInProgress(true);
  EXPECT_TRUE(service.IsDropInProgress());
  service.SetStatusText(u"Saving", 0);
  service.SetStatusText(u"Disk nearly full", 1);
  // An empty text pops one entry. The first pop shows "Saving" again with its own kind 0, and the
  // second empties the stack and shows "/0". The third finds nothing to pop and also gives "/0",
  // whatever kind was passed.
  service.SetStatusText(u"", 0);
  service.SetStatusText(u"", 0);
  service.SetStatusText(u"", 2);  // the stack is empty
  service.ClearStatusText();
  service.SetStatusIndicator(3, 0, u"");
  service.RequestIdleUpdate();
  EXPECT_EQ(handler.status,
            (std::vector<std::string>{"Saving/0", "Disk nearly full/1", "Saving/0", "/0", "/0", "clear"}));
  EXPECT_EQ(handler.indicators, std::vector<int>{30});
  EXPECT_EQ(handler.idleRequests, 1);
  // The surplus pop must not take the depth below zero, or the next text pushed would be counted
  // wrongly.
  EXPECT_EQ(service.StatusDepth(), 0);
}

TEST_F(ViewServiceTest, ShowDocumentPushesItsOpeningTextAndPopsIt) {
  CTeamDocument team;
  team.SetName(u"Core team");
  service.SetStatusText(u"Busy", 0);
  service.ShowDocument(&team, nullptr, u"");
  // Entry 0 is "Busy/0" from the test itself, entry 1 the opening text, and the last one "Busy/0"
  // again after the pop. Further texts may come in between.
  ASSERT_GE(handler.status.size(), 3u);
  EXPECT_EQ(handler.status[1].rfind("Opening '", 0), 0u) << handler.status[1];
  EXPECT_EQ(handler.status.back(), "Busy/0");
}

TEST_F(ViewServiceTest, AToolLinkThatIsNoGuidNamesTheLinkText) {
  lvtest::AnswerMessageBox(mrOk, shown);
  EXPECT_FALSE(service.FollowHyperlink(Link(CHyperlink::htInternal, u"Team roster")));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Hyperlink does not exist: \u2068Team roster\u2069");
  // A tool link without an open project cannot be opened.
  lvtest::AnswerMessageBox(mrOk, shown);
  EXPECT_FALSE(service.FollowHyperlink(Link(CHyperlink::htInternal, u"{00000000-0000-0000-0000-000000000001}")));
  EXPECT_EQ(shown[1], u"Error opening hyperlink: \u2068Plan\u2069. Make sure hyperlink exists.");
}

// Web addresses of either scheme and any letter case are addresses, not missing files.
TEST_F(ViewServiceTest, WebLinksOpenAtOnceAndKeepTheHourglassForAMoment) {
  for (const char16_t* address : {u"http://example.org/a", u"HTTPS://example.org/b", u"mailto:team@example.org"}) {
    SCOPED_TRACE(platform::ToUtf8(address));
    EXPECT_TRUE(service.FollowHyperlink(Link(CHyperlink::htExternal, address)));
  }
  EXPECT_EQ(launched,
            (std::vector<std::string>{"http://example.org/a", "HTTPS://example.org/b", "mailto:team@example.org"}));
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  // Stepping to one millisecond before the end of the pause and then over it pins its exact
  // length.
  Advance(CViewService::kLinkStartPauseMs - 1);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  Advance(1);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_TRUE(shown.empty());
}

TEST_F(ViewServiceTest, FileLinksAskFirstAndLaunchersNeverStart) {
  const std::string folder = lvtest::FreshFolder("view-service-links");
  const std::string notes = folder + "notes.txt", script = folder + "run.sh";
  lvtest::WriteAll(notes, "minutes");
  lvtest::WriteAll(script, "#!/bin/sh\n");
  lvtest::AnswerMessageBox(mrNo, shown);
  EXPECT_FALSE(service.FollowHyperlink(Link(CHyperlink::htExternal, platform::FromUtf8(notes).c_str())));
  lvtest::AnswerMessageBox(mrYes, shown);
  EXPECT_TRUE(service.FollowHyperlink(Link(CHyperlink::htExternal, platform::FromUtf8(notes).c_str())));
  lvtest::AnswerMessageBox(mrOk, shown);
  // The script exists on disk, so this refusal does not come from a missing file.
  EXPECT_FALSE(service.FollowHyperlink(Link(CHyperlink::htExternal, platform::FromUtf8(script).c_str(), u"Run")));
  lvtest::AnswerMessageBox(mrOk, shown);
  EXPECT_FALSE(service.FollowHyperlink(Link(CHyperlink::htExternal, u"", u"")));
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_NE(shown[0].find(platform::FromUtf8(notes)), std::u16string::npos);
  EXPECT_EQ(shown[2], u"Error opening hyperlink: \u2068Run\u2069. Make sure hyperlink exists.");
  EXPECT_EQ(shown[3], u"Hyperlink does not exist: \u2068(unknown)\u2069");
  // Of the four links only the one answered with Yes was started; the No, the script and the empty
  // link left no trace here.
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], notes);
}

TEST_F(ViewServiceTest, RelatedDocumentsOpenOutsideAndAMissingOneIsReported) {
  CRelatedDocument web;
  web.SetLink(u"https://example.org/charter");
  // The result is null even when the link opens, because no view is made. The launch list is what
  // tells success from failure.
  EXPECT_EQ(service.ShowDocument(&web, nullptr, u""), nullptr);
  EXPECT_EQ(launched, std::vector<std::string>{"https://example.org/charter"});
  CRelatedDocument missing;
  missing.SetLink(u"/nowhere/charter.doc");
  lvtest::AnswerMessageBox(mrNo, shown);
  EXPECT_EQ(service.ShowDocument(&missing, nullptr, u""), nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0],
            u"File or Web page does not exist:\n\u2068/nowhere/charter.doc\u2069\n\nDo you want to edit the link?");
  EXPECT_EQ(std::string(platform::ToUtf8(missing.GetLink())), "/nowhere/charter.doc");
  // Yes edits the link: the related-document dialog of the document, its link focused.
  lvtest::AnswerMessageBox(mrYes, shown);
  std::u16string link;
  bool linkFocused = false;
  // Set up before the call, since the modal dialog runs inside ShowDocument. Its values are copied
  // to locals there, as the dialog may be gone once the call returns.
  vcltest::ExpectModal(u"TRelatedDialog", [&](TCustomForm& form) {
    auto& dialog = static_cast<TRelatedDialog&>(form);
    link = dialog.ebRelatedDocument->Text();
    linkFocused = form.ActiveControl() == dialog.ebRelatedDocument;
    form.SetModalResult(mrCancel);
  });
  EXPECT_EQ(service.ShowDocument(&missing, nullptr, u""), nullptr);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(link, u"/nowhere/charter.doc") << "no dialog came after Yes";
  EXPECT_TRUE(linkFocused);
  EXPECT_EQ(launched.size(), 1u) << "a missing file is not started";
  EXPECT_TRUE(handler.opened.empty()) << "a related document has no view";
  // Each way through ShowDocument, the failing ones included, must pop the status text it pushed.
  EXPECT_EQ(service.StatusDepth(), 0);
}
