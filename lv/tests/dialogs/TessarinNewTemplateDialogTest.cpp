// The server edition's "New" dialog over its real view model and the loopback dashboard:
// filling on show, categories, selection, OK and double click, the error band, the view
// styles and the size kept when the window closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dashlink/CookieJar.h"
#include "dashlink/Proxies.h"
#include "groundwork/StringUtil.h"
#include "lv/dialogs/TessarinNewTemplateDialog.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "testkit/DashboardTestServer.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

using Captions = std::vector<std::u16string>;
using Template = lvtest::DashboardTestServer::Template;

// A fixed resolution keeps the expected pixel sizes independent of the machine's screen.
struct CFixedScreen : presenters::IScreenInfoProvider {
  double GetPixelsPerInch() override { return 96; }
};

// Each test builds a state with State() and then a dialog on it. The state borrows the proxy,
// settings and screen from the fixture and the dialog borrows the state, so the state is declared
// first in each test and destroyed last.
class TessarinNewTemplateDialogTest : public VclTest {
 protected:
  void SetUp() override {
    // Cookies are shared by the whole process; emptying them first makes the sign-in below the
    // only source of the session the template proxy needs.
    dashlink::ClearCookies();
    ASSERT_TRUE(SignIn());
    proxy = Create<ITemplateProxy>(IID_ITemplateProxy);
    // These settings go straight to each state by pointer, not through the service broker.
    settings.OpenSettings(platform::FromUtf8(lvtest::FreshPath("dialogs/tessarin-settings.xml")).c_str());
    // Given out of alphabetical order, so a sorted list proves that the dialog sorts. Ids follow
    // this order, making Plan B "T-1" and Plan A "T-2". The "Form" entry must stay out of a
    // "Project" dialog.
    server.SetTemplates({{"Project", "Plan B", "Lean", "2024-05-01", "Ann", "Second plan"},
                         {"Project", "Plan A", "Define", "2024-05-02", "Bob", "First plan"},
                         {"Project", "Charter", "", "2024-05-03", "Cy", "Blank charter"},
                         {"Form", "Not asked for", "", "", "", ""}});
  }
  std::unique_ptr<presenters::CTessarinNewTemplateDialogState> State(const char16_t* type) {
    return std::make_unique<presenters::CTessarinNewTemplateDialogState>(url, type, proxy.get(), &settings, &screen);
  }
  static Captions Listed(TTessarinNewTemplateDialog& dialog) {
    Captions out;
    for (int i = 0; i < dialog.lvTemplates->Items().Count(); ++i)
      out.push_back(dialog.lvTemplates->Items().Item(i)->Caption());
    return out;
  }
  // The list pressed there, then its double click.
  static void DoubleClickAt(TTessarinNewTemplateDialog& dialog, TPoint at) {
    // The double click handler receives only its sender, so the press before it is what fixes the
    // place.
    MouseDown(*dialog.lvTemplates, at);
    MouseUp(*dialog.lvTemplates, at);
    dialog.OnListDblClick(dialog.lvTemplates);
  }
  static TPoint CentreOf(TListItem& item) {
    const TRect r = item.DisplayRect();
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }

  void TearDown() override {
    dashlink::ClearCookies();
    EXPECT_TRUE(server.Violations().empty());
    VclTest::TearDown();
  }
  template <class T>
  std::unique_ptr<T> Create(const GUID& iid) {
    void* made = nullptr;
    factory.Create(iid, &made);
    return std::unique_ptr<T>(static_cast<T*>(made));
  }
  bool SignIn() {
    // The temporary proxy lives until the end of this statement, long enough for the call; the
    // response is owned separately and outlives it.
    std::unique_ptr<SignInResponse> signedIn(
        Create<ISignInProxy>(IID_ISignInProxy)->SignIn(url.c_str(), u"ann", u"secret"));
    return signedIn->GetSucceeded();
  }

  // Must stay ahead of url, whose initializer asks the server for its address.
  lvtest::DashboardTestServer server;
  std::u16string url = groundwork::FromUtf8(server.DashboardUrl());
  CProxyFactory factory;
  std::unique_ptr<ITemplateProxy> proxy;
  CServiceObject<CRegistryService> settings;
  CFixedScreen screen;
};

TEST_F(TessarinNewTemplateDialogTest, ShowingBindsTheViewModelWhichFillsTheWindow) {
  auto state = State(u"Project");
  TTessarinNewTemplateDialog dialog(Application, state.get());
  // The constructor already registers the dialog as message handler, but the list stays empty
  // until Show.
  EXPECT_EQ(state->GetMessageUIHandler(), static_cast<presenters::IMessageUIHandler*>(&dialog));
  EXPECT_EQ(dialog.lvTemplates->Items().Count(), 0);
  dialog.Show();
  EXPECT_EQ(Listed(dialog), (Captions{u"Charter", u"Plan A", u"Plan B"}));  // sorted by caption
  EXPECT_TRUE(dialog.pnlCategories->Visible());
  EXPECT_EQ(dialog.cbCategories->Text(), u"All");
  // The first row is selected without a click, which is why the details are filled and OK is
  // enabled from the start.
  EXPECT_EQ(dialog.lvTemplates->Selected()->Caption(), u"Charter");
  EXPECT_EQ(dialog.lblCreatedByValue->Caption(), u"Cy");
  // A memo's text ends each line with a line break, the last one included.
  EXPECT_EQ(dialog.mmDescription->Lines().Text(), u"Blank charter\r\n");
  EXPECT_TRUE(dialog.btnOk->Enabled());
  EXPECT_EQ(dialog.Constraints().MinWidth, presenters::kNewTemplateMinimumWidth);
  // Nothing is stored yet, so the window opens at its minimum width.
  EXPECT_EQ(dialog.Width(), presenters::kNewTemplateMinimumWidth);

  // A category narrows the list; choosing a template shows its details.
  vcltest::Choose(*dialog.cbCategories, u"Lean");
  EXPECT_EQ(Listed(dialog), (Captions{u"Plan B"}));
  EXPECT_EQ(dialog.lblCreatedValue->Caption(), u"2024-05-01");
  vcltest::Choose(*dialog.cbCategories, u"All");
  // Row 1 of the sorted list is Plan A, created by Bob.
  dialog.lvTemplates->SetSelected(dialog.lvTemplates->Items().Item(1));
  EXPECT_EQ(dialog.lblCreatedByValue->Caption(), u"Bob");
  // A selection change to no item empties the details and disables OK.
  dialog.lvTemplates->SetSelected(nullptr);
  EXPECT_EQ(dialog.lblCreatedByValue->Caption(), u"");
  EXPECT_FALSE(dialog.btnOk->Enabled());

  // Selected again because OK was disabled by the empty selection above.
  dialog.lvTemplates->SetSelected(dialog.lvTemplates->Items().Item(1));
  Click(*dialog.btnOk);
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  // The id belongs to the template, not to its row: Plan A was the second one given to the server.
  EXPECT_EQ(state->GetSelectedTemplate(), u"T-2");
}

TEST_F(TessarinNewTemplateDialogTest, ADoubleClickCommitsTheItemUnderThePointerAndNothingElsewhere) {
  auto state = State(u"Project");
  TTessarinNewTemplateDialog dialog(Application, state.get());
  dialog.Show();
  TListView& list = *dialog.lvTemplates;
  // A spot near the lower right corner, beyond the three items. Charter is selected at this point,
  // so the check shows that a double click on empty space does not commit the selection.
  DoubleClickAt(dialog, {list.Width() - 4, list.Height() - 4});
  EXPECT_EQ(dialog.ModalResult(), mrNone);
  EXPECT_TRUE(state->GetSelectedTemplate().empty());

  // Not the selected row either, so the commit has to come from the item under the pointer.
  TListItem& planB = *list.Items().Item(2);
  DoubleClickAt(dialog, CentreOf(planB));
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  EXPECT_EQ(state->GetSelectedTemplate(), u"T-1");
}

TEST_F(TessarinNewTemplateDialogTest, WithoutTemplatesTheErrorBandReplacesTheListAndOkStillCloses) {
  // SetUp gives the server no "Ballot" template, so the list for this type is empty.
  auto state = State(u"Ballot");
  TTessarinNewTemplateDialog dialog(Application, state.get());
  dialog.Show();
  EXPECT_FALSE(dialog.pnlList->Visible());
  EXPECT_TRUE(dialog.pnlError->Visible());
  EXPECT_FALSE(dialog.lblError->Caption().empty());
  EXPECT_FALSE(dialog.btnOk->Enabled());
  EXPECT_EQ(dialog.lblCreatedValue->Caption(), u"");
  // OK's own modal result closes even without a committed template.
  dialog.btnOk->SetEnabled(true);
  Click(*dialog.btnOk);
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  EXPECT_TRUE(state->GetSelectedTemplate().empty());
  lvtest::Picture(dialog, "server-new-error.png");
}

TEST_F(TessarinNewTemplateDialogTest, TemplatesWithoutCategoriesShowOnlyTheList) {
  // Replaces the templates from SetUp, and has to come before the dialog loads them.
  server.SetTemplates({{"Ballot", "Vote", "", "", "", ""}});
  auto state = State(u"Ballot");
  TTessarinNewTemplateDialog dialog(Application, state.get());
  dialog.Show();
  EXPECT_FALSE(dialog.pnlCategories->Visible());
  EXPECT_EQ(Listed(dialog), (Captions{u"Vote"}));
  // In ImagesFollowTheTemplateType image 2 belongs to type 7 alone.
  EXPECT_EQ(dialog.lvTemplates->Items().Item(0)->ImageIndex(), 2);
}

TEST_F(TessarinNewTemplateDialogTest, TheViewStyleAndSizeAreKeptForTheNextTime) {
  {
    // The inner block ends the dialog and its state before the settings are read, so the values
    // must have been stored by then.
    auto state = State(u"Project");
    TTessarinNewTemplateDialog dialog(Application, state.get());
    dialog.Show();
    EXPECT_EQ(dialog.lvTemplates->ViewStyle(), vsReport);  // the stored default
    EXPECT_TRUE(dialog.btnList->Down());
    Click(*dialog.btnLargeIcons);
    EXPECT_EQ(dialog.lvTemplates->ViewStyle(), vsIcon);
    EXPECT_FALSE(dialog.btnList->Down());
    dialog.SetViewStyle(static_cast<presenters::ENewTemplateDialogViewStyle>(7));  // changes nothing
    EXPECT_EQ(dialog.lvTemplates->ViewStyle(), vsIcon);
    dialog.SetBounds(0, 0, 700, 500);
  }
  EXPECT_EQ(std::u16string(settings.GetString(u"General\\Windows\\NewTemplate", u"ViewStyle", u"")), u"Icon");
  // The fallback of 0, like the empty one above, makes a value that was never stored fail the
  // check.
  EXPECT_EQ(settings.GetNumeric(u"General\\Windows\\NewTemplate", u"Width", 0), 700);
  // A new state as well as a new dialog, so only the settings can carry the style and size over.
  auto state = State(u"Project");
  TTessarinNewTemplateDialog again(Application, state.get());
  again.Show();
  EXPECT_EQ(again.lvTemplates->ViewStyle(), vsIcon);
  EXPECT_EQ(again.Width(), 700);
  EXPECT_EQ(again.Height(), 500);
  lvtest::Picture(again, "server-new.png");
}

TEST_F(TessarinNewTemplateDialogTest, ImagesFollowTheTemplateType) {
  // Types 4, 5 and 6 share image 3, while 9 and -1, on either side of the known types, get image
  // 0.
  const std::pair<int, int> cases[] = {{0, 4}, {1, 1}, {2, 7}, {3, 6}, {4, 3}, {5, 3},
                                       {6, 3}, {7, 2}, {8, 5}, {9, 0}, {-1, 0}};
  for (auto [type, image] : cases) EXPECT_EQ(TTessarinNewTemplateDialog::ImageOfType(type), image) << type;
}

TEST_F(TessarinNewTemplateDialogTest, TheViewModelsMessagesShowInTheProgramsBox) {
  auto state = State(u"Project");
  TTessarinNewTemplateDialog dialog(Application, state.get());
  std::u16string asked;
  // The answer is arranged beforehand because ShowMessage returns only once the box is closed. The
  // box's mrCancel must come back as the view model's own daCancel, and the dialog need not be
  // showing for that.
  lvtest::AnswerMessageBox(mrCancel, &asked);
  EXPECT_EQ(state->GetMessageUIHandler()->ShowMessage(u"Server", u"The server is busy.", presenters::mbOkCancel),
            presenters::daCancel);
  EXPECT_EQ(asked, u"The server is busy.");
}

}  // namespace
