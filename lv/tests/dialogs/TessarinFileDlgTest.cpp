// "Open from Dashboard" against the loopback dashboard: the folder listing as rows with
// their images, the breadcrumbs (names with "&" shown as they are, the last one plain, a
// click navigating), typing and selecting, committing through the open view model, and
// the column settings surviving a close.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dashlink/CookieJar.h"
#include "dashlink/Proxies.h"
#include "groundwork/StringUtil.h"
#include "lv/dialogs/TessarinFileDlg.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/PresentersStrings.h"
#include "presenters/dialogs/TessarinOpenDialog.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/DashboardTestServer.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using lvtest::DashboardTestServer;

namespace {

// The loopback dashboard with a signed-in session; the process's cookies are emptied before
// and after, and the server's record of wrongly formed requests must stay empty.
class CSignedInDashboard {
 public:
  // Reading the URL here relies on the server being declared before url, so that it is already
  // constructed. The cookies belong to the process, and a session left by an earlier test would
  // otherwise be sent along.
  CSignedInDashboard() : url(platform::FromUtf8(server.DashboardUrl())) { dashlink::ClearCookies(); }
  ~CSignedInDashboard() {
    dashlink::ClearCookies();
    const auto violations = server.Violations();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(violations.empty()) << violations.front();
  }
  // The factory hands out an untyped pointer and the cast is unchecked, so T must be the interface
  // that iid names. The caller owns the result.
  template <class T>
  std::unique_ptr<T> Create(const GUID& iid) {
    void* out = nullptr;
    factory.Create(iid, &out);
    return std::unique_ptr<T>(static_cast<T*>(out));
  }
  // The session lives in the process's cookies, so proxies created later work without credentials,
  // provided this ran first.
  bool SignIn() {
    auto proxy = Create<ISignInProxy>(IID_ISignInProxy);
    std::unique_ptr<SignInResponse> response(proxy->SignIn(url.c_str(), u"ann", u"secret"));
    return response->GetSucceeded();
  }
  DashboardTestServer server;
  std::u16string url;
  CProxyFactory factory;
};

// SetUp stacks the layers: the dashboard's proxy, the open state over the proxy, the view model
// over the state. Show puts a dialog on top and destroys it again, while state and view model
// stay, so tests can read the outcome after closing or open a second dialog on them.
class TessarinFileDlgTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    vcltest::VclTest::SetUp();
    auto* settings = new CServiceObject<CRegistryService>();
    settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("tessarin-file/settings.xml")).c_str());
    // Registered before the sign-in assertion, because TearDown unregisters the service even when
    // SetUp stops there.
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    ASSERT_TRUE(dashboard.SignIn());
    repository = dashboard.Create<IRepositoryProxy>(IID_IRepositoryProxy);
    auto& server = dashboard.server;
    // The "&" in the name is what the breadcrumb test needs; a caption would take it for a
    // mnemonic.
    projects = server.AddFolder(DashboardTestServer::kProjectRootId, "R&D");
    planId = server.AddFile(projects, "plan.lvp", std::string(900, 'x'));
    lockedId = server.AddFile(projects, "Budget.lvp", "x");
    // Locked by someone other than the signed-in "ann", so the row shows a foreign lock.
    server.LockAs(lockedId, "ben");
    server.AddFolder(projects, "Archive");
    state = std::make_unique<presenters::CTessarinOpenDialogState>(
        dashboard.url, platform::FromUtf8(DashboardTestServer::kProjectRootId),
        presenters::LoadPresentersString(presenters::IDS_PROJECT_REPOSITORY), u"Open", repository.get());
    model = std::make_unique<presenters::CTessarinOpenDialogViewModel>(state.get());
  }
  void TearDown() override {
    // No dialog is left at this point, since each one is local to Show, so none can look for its
    // column settings after the service is gone.
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);  // frees it
    vcltest::VclTest::TearDown();
  }
  // The dialog shown as the main window shows it, into "R&D"; `script` runs while it shows
  // and must end it.
  TModalResult Show(const std::function<void(TTessarinFileDlg&)>& script) {
    // Local on purpose: the dialog is destroyed before Show returns, so a second Show starts with
    // a new one and finds only what was stored outside it.
    TTessarinFileDlg dialog(Application, model.get());
    vcltest::ExpectModal(u"TessarinFileDlg", [&](TCustomForm&) {
      // Navigating while the dialog shows makes the rows and breadcrumbs arrive through the view
      // model, as they do for a user.
      model->Navigate(platform::FromUtf8(projects));
      script(dialog);
    });
    return dialog.ShowModal();
  }
  // Compares the exact name, case included, and returns the first matching row or -1 when the
  // folder does not list it.
  static int RowOf(TTessarinFileDlg& dialog, const std::u16string& name) {
    for (int row = 0; row < dialog.gvFiles->RowCount(); ++row)
      if (dialog.gvFiles->Cells(TTessarinFileDlg::colName, row) == name) return row;
    return -1;
  }

  // The order is deliberate: members are destroyed from the last up, so the view model goes before
  // the state it points to, the state before the repository, and the dashboard after them all.
  CSignedInDashboard dashboard;
  std::unique_ptr<IRepositoryProxy> repository;
  std::unique_ptr<presenters::CTessarinOpenDialogState> state;
  std::unique_ptr<presenters::CTessarinOpenDialogViewModel> model;
  std::string projects, planId, lockedId;
};

TEST_F(TessarinFileDlgTest, FolderRowsShowTheirImageSizeAndLockHolder) {
  Show([&](TTessarinFileDlg& dialog) {
    struct Case {
      const char16_t* name;
      int image;
      bool sized;
      const char16_t* lockedBy;
    };
    // Rows are looked up by name, so this table need not follow the order of the list.
    const Case cases[] = {
        {u"Archive", TTessarinFileDlg::imgFolder, false, u""},
        {u"plan.lvp", TTessarinFileDlg::imgFile, true, u""},
        {u"Budget.lvp", TTessarinFileDlg::imgLockedFile, true, u"ben"},
    };
    ASSERT_EQ(dialog.gvFiles->RowCount(), 3);
    EXPECT_EQ(dialog.gvFiles->Cells(TTessarinFileDlg::colName, 0), u"Archive") << "folders first, then by name";
    EXPECT_EQ(dialog.gvFiles->Cells(TTessarinFileDlg::colName, 1), u"Budget.lvp");
    for (const Case& c : cases) {
      const int row = RowOf(dialog, c.name);
      ASSERT_GE(row, 0) << platform::ToUtf8(c.name);
      EXPECT_EQ(dialog.gvFiles->Cell(TTessarinFileDlg::colImage, row).AsInteger(), c.image);
      // Only whether a size is present is compared, which leaves its number format open; a folder
      // shows none.
      EXPECT_EQ(!dialog.gvFiles->Cells(TTessarinFileDlg::colSize, row).empty(), c.sized);
      EXPECT_EQ(dialog.gvFiles->Cells(TTessarinFileDlg::colLockedBy, row), c.lockedBy);
      EXPECT_FALSE(dialog.gvFiles->Cells(TTessarinFileDlg::colModified, row).empty());
    }
    EXPECT_EQ(dialog.gvFiles->SelectedCount(), 0);
    EXPECT_FALSE(dialog.gcUniqueId->Visible());
    EXPECT_EQ(dialog.btnOk->Caption(), u"Open") << "the view model's commit text";
    // Selects the locked file so that the screenshot also shows a highlighted row.
    dialog.gvFiles->SelectCell(TTessarinFileDlg::colName, RowOf(dialog, u"Budget.lvp"));
    EXPECT_FALSE(vcltest::SaveScreenshot(dialog, "dashboard-file-dialog.png").empty());
    dialog.SetModalResult(mrCancel);
  });
}

TEST_F(TessarinFileDlgTest, BreadcrumbsShowServerNamesAsTheyAreAndNavigate) {
  Show([&](TTessarinFileDlg& dialog) {
    const auto& crumbs = dialog.BreadCrumbs();
    // The root and "R&D". An assertion, because the lines below index both crumbs.
    ASSERT_EQ(crumbs.size(), 2u);
    // DisplayText is what gets drawn: with mnemonics active, "R&D" would appear as "RD" with the D
    // underlined.
    EXPECT_EQ(crumbs[1]->DisplayText(), u"R&D") << "an \"&\" from the server is no mnemonic";
    // Compared with the parent's colour rather than a fixed one, so plain means the same as the
    // text around it.
    EXPECT_EQ(crumbs[1]->Font().Color(), crumbs[1]->Parent()->Font().Color()) << "the last crumb is plain text";
    EXPECT_EQ(crumbs[0]->Font().Color(), clBlue);
    EXPECT_EQ(crumbs[0]->Cursor(), crHandPoint);
    EXPECT_GT(crumbs[1]->Left(), crumbs[0]->Left() + crumbs[0]->Width()) << "a \">\" between them";
    vcltest::Click(*crumbs[1]);
    EXPECT_EQ(dialog.gvFiles->RowCount(), 3) << "the plain crumb does nothing";
    vcltest::Click(*crumbs[0]);
    EXPECT_EQ(RowOf(dialog, u"R&D"), 0) << "the root is listed again";
    // Going to the root rebuilds the trail, so it is fetched again; the second crumb no longer
    // exists.
    EXPECT_EQ(dialog.BreadCrumbs().size(), 1u);
    dialog.SetModalResult(mrCancel);
  });
}

TEST_F(TessarinFileDlgTest, TypingSelectsTheMatchingRowAndSelectingAFileNamesIt) {
  Show([&](TTessarinFileDlg& dialog) {
    struct Case {
      const char16_t* typed;
      const char16_t* selected;  // null: no row
    };
    // Typing matches whole names without regard to case. "plan" lacks the extension and selects
    // nothing, and as it follows "archive" it also shows that the earlier selection is dropped.
    for (const Case& c : {Case{u"PLAN.LVP", u"plan.lvp"}, Case{u"archive", u"Archive"}, Case{u"plan", nullptr}}) {
      dialog.ebFileName->SetText(c.typed);
      EXPECT_EQ(dialog.HasSingleSelection(), c.selected != nullptr) << platform::ToUtf8(c.typed);
      if (c.selected) {
        EXPECT_EQ(dialog.gvFiles->Cells(TTessarinFileDlg::colName, dialog.gvFiles->SelectedRow()), c.selected);
      }
    }
    dialog.gvFiles->SelectCell(TTessarinFileDlg::colName, RowOf(dialog, u"Budget.lvp"));
    EXPECT_EQ(dialog.GetFileNameText(), u"Budget.lvp");
    EXPECT_EQ(dialog.GetSelectedItemId(), platform::FromUtf8(lockedId));
    dialog.gvFiles->SelectCell(TTessarinFileDlg::colName, RowOf(dialog, u"Archive"));
    EXPECT_EQ(dialog.GetFileNameText(), u"Budget.lvp") << "a folder keeps the typed name";
    // Ctrl adds the file to the "Archive" row selected above. With two rows there is no single
    // item, so the id is empty.
    dialog.gvFiles->SelectCell(TTessarinFileDlg::colName, RowOf(dialog, u"plan.lvp"), ssCtrl);
    EXPECT_FALSE(dialog.HasSingleSelection());
    EXPECT_EQ(dialog.GetSelectedItemId(), u"") << "two rows selected";
    dialog.SetModalResult(mrCancel);
  });
}

TEST_F(TessarinFileDlgTest, OpenCommitsTheTypedFileAndUpGoesBack) {
  const TModalResult result = Show([&](TTessarinFileDlg& dialog) {
    vcltest::Click(*dialog.btnDirectoryUp);
    EXPECT_EQ(RowOf(dialog, u"R&D"), 0);
    // The Up button left "R&D", and the typed name is looked for in the current folder, so the
    // test has to return there first.
    model->Navigate(platform::FromUtf8(projects));
    // Typed without its extension, the name selects no row, yet committing it still finds
    // "plan.lvp".
    dialog.ebFileName->SetText(u"plan");
    vcltest::Click(*dialog.btnOk);
  });
  EXPECT_EQ(result, mrOk);
  // The chosen id is kept in the state, which outlives the dialog that Show has already destroyed.
  EXPECT_EQ(std::u16string(state->GetSelectedFileId()), platform::FromUtf8(planId));
}

TEST_F(TessarinFileDlgTest, HiddenColumnsAndTheSortSurviveClosingAndReopening) {
  Show([&](TTessarinFileDlg& dialog) {
    EXPECT_TRUE(dialog.gcSize->Visible());
    vcltest::ClickItem(dialog, u"miFileSize");
    EXPECT_FALSE(dialog.gcSize->Visible());
    // Three kinds of setting are changed, visibility, width and sort, so that the second dialog
    // can be checked for each.
    dialog.gcLockedBy->SetWidth(123);
    dialog.gvFiles->ClickHeader(TTessarinFileDlg::colModified);
    EXPECT_EQ(model->GetSortProperty(), presenters::fipDateModified);
    dialog.SetModalResult(mrCancel);
  });
  // This dialog is a new object, so the hidden column and the width of 123 must come from what the
  // first one stored. The view model is the same one as before.
  Show([&](TTessarinFileDlg& dialog) {
    EXPECT_FALSE(dialog.gcSize->Visible());
    EXPECT_TRUE(dialog.gcCreatedDate->Visible());
    EXPECT_EQ(dialog.gcLockedBy->Width(), 123);
    EXPECT_TRUE(dialog.gcModifiedDate->Sorted());
    EXPECT_EQ(model->GetSortProperty(), presenters::fipDateModified);
    // Nothing opens the menu here, so its popup handler is called by hand before the check marks
    // are read.
    dialog.pmColumns->OnPopup(dialog.pmColumns);
    EXPECT_FALSE(dialog.miFileSize->Checked());
    EXPECT_TRUE(dialog.miLockedBy->Checked());
    dialog.SetModalResult(mrCancel);
  });
}

// Both functions are static, so neither a dashboard nor a dialog is needed.
TEST(TessarinFileDlgColumns, ColumnsAndSortPropertiesMapOneToOne) {
  for (int column = 1; column <= 6; ++column) {
    EXPECT_EQ(TTessarinFileDlg::PropertyOfColumn(column), column);
    EXPECT_EQ(TTessarinFileDlg::ColumnOfProperty(column), column);
  }
  // 0 and 7 lie just outside the valid range of 1 to 6. Both directions fall back to the name, so
  // an unknown column or property still gives a usable sort.
  for (int outside : {0, 7, -1}) {
    EXPECT_EQ(TTessarinFileDlg::PropertyOfColumn(outside), presenters::fipName);
    EXPECT_EQ(TTessarinFileDlg::ColumnOfProperty(outside), TTessarinFileDlg::colName);
  }
}

}  // namespace
