// Forms: modal runs through the driver, closing, release, placement and MDI.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/vcl/QtPeer.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/vcl/tests/TestControls.h"

using namespace vcl;
using namespace vcltest;

namespace {

// A form that keeps count of its OnCreate calls and notes whether it was already visible when
// OnShow ran. Both handlers are set in the constructor, so the count reaches 1 only if creation is
// announced after the constructor body has finished.
class TAboutBox : public TForm {
 public:
  explicit TAboutBox(TComponent* owner) : TForm(owner) {
    SetName(u"AboutBox");
    OnCreate = [this](TObject*) { created++; };
    OnShow = [this](TObject*) { shownVisible = Visible(); };
  }
  int created = 0;
  bool shownVisible = false;
};

class Forms : public VclTest {};

}  // namespace

// A script must be queued before ShowModal, because ShowModal gives control to it and returns once
// the script has left a result.
TEST_F(Forms, ScriptedShowModalReturnsItsResult) {
  auto* box = New<TAboutBox>(Application);
  EXPECT_EQ(box->created, 1);
  bool wasModal = false;
  ExpectModal(u"TAboutBox", [&](TCustomForm& form) {
    // Noted here and checked after the run, since both states are gone again once ShowModal
    // returns.
    wasModal = form.IsModal() && form.Visible();
    form.SetModalResult(mrOk);
  });
  EXPECT_EQ(box->ShowModal(), mrOk);
  EXPECT_TRUE(wasModal);
  EXPECT_TRUE(box->shownVisible);
  EXPECT_FALSE(box->Visible());
  EXPECT_FALSE(box->IsModal());
  // Showing and closing a form does not create it again, so the count stays at 1.
  EXPECT_EQ(box->created, 1);

  // By name too, and with each of the message box's results.
  for (TModalResult r : {mrCancel, mrAbort, mrRetry, mrIgnore, mrYes, mrNo, mrAll, mrNoToAll, mrYesToAll}) {
    // Each script serves one ShowModal, so every pass queues its own. This one matches the
    // component name, where the script above matched the class name.
    ExpectModalResult(u"AboutBox", r);
    EXPECT_EQ(box->ShowModal(), r);
  }
}

// The TAboutBox constructor asks for the same name each time. The first instance keeps it, and
// later ones under the same owner get _1, then _2.
TEST_F(Forms, ASecondInstanceOfAFormGetsAUniqueName) {
  auto* one = New<TAboutBox>(Application);
  auto* two = New<TAboutBox>(Application);
  auto* three = New<TAboutBox>(Application);
  EXPECT_EQ(one->Name(), u"AboutBox");
  EXPECT_EQ(two->Name(), u"AboutBox_1");
  EXPECT_EQ(three->Name(), u"AboutBox_2");
  // Plain components keep the rule: a clash is an error.
  auto* c = new TComponent(one);
  c->SetName(u"btnOk");
  EXPECT_THROW((new TComponent(one))->SetName(u"btnOk"), EComponentError);
}

// EXPECT_NONFATAL_FAILURE swallows the failure the test kit reports and passes only if there is
// exactly one and it contains the given text.
TEST_F(Forms, UnexpectedModalFailsAtOnce) {
  auto* box = New<TAboutBox>(Application);
  // Starts as mrOk so that the mrCancel below can only have come from ShowModal.
  TModalResult result = mrOk;
  EXPECT_NONFATAL_FAILURE(result = box->ShowModal(), "unexpected modal form TAboutBox \"AboutBox\"");
  EXPECT_EQ(result, mrCancel);
  EXPECT_FALSE(box->Visible());

  // A script that leaves the form open fails too, instead of hanging.
  ExpectModal(u"TAboutBox", [](TCustomForm&) {});
  EXPECT_NONFATAL_FAILURE(result = box->ShowModal(), "still open after its script");
  EXPECT_EQ(result, mrCancel);

  // So does a message box nobody expects.
  int answer = 0;
  EXPECT_NONFATAL_FAILURE(answer = Application->MessageBox(u"Save?", u"Lumivane", 4), "unexpected message box");
  EXPECT_EQ(answer, IDCANCEL);
  ExpectMessageBox(IDYES);
  EXPECT_EQ(Application->MessageBox(u"Save?", u"", 4), IDYES);
  // The box nobody expected is recorded as well: it is entry 0, and the scripted one is entry 1.
  ASSERT_EQ(MessageBoxes().size(), 2u);
  EXPECT_EQ(MessageBoxes()[1].caption, Application->Title());
}

TEST_F(Forms, OnCloseQueryCanRefuse) {
  auto* box = New<TAboutBox>(Application);
  bool allow = false;
  int asked = 0, closed = 0;
  // Captures allow by reference, so the test can switch between refusing and agreeing while the
  // form is open.
  box->OnCloseQuery = [&](TObject*, bool& canClose) {
    ++asked;
    canClose = allow;
  };
  box->OnClose = [&](TObject*, TCloseAction& action) {
    ++closed;
    // The action arrives preset to caHide, so a form whose handler leaves it alone is hidden, not
    // freed.
    EXPECT_EQ(action, caHide);
  };
  ExpectModal(u"TAboutBox", [&](TCustomForm& form) {
    form.SetModalResult(mrOk);
    // The refusal also clears the result that was just set. Without that the form would still
    // count as finished, with mrOk.
    EXPECT_FALSE(TryCloseModal(form));
    EXPECT_EQ(form.ModalResult(), mrNone);  // refused: the form stays
    EXPECT_TRUE(form.Visible());
    allow = true;
    form.Close();  // a modal form's Close asks for mrCancel
  });
  EXPECT_EQ(box->ShowModal(), mrCancel);
  // Two questions, one for the refused TryCloseModal and one for Close. OnClose ran only for the
  // second, because it follows a granted query.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(closed, 1);

  // A shown form that refuses stays shown.
  allow = false;
  box->Show();
  box->Close();
  EXPECT_TRUE(box->Visible());
  allow = true;
  box->Close();
  EXPECT_FALSE(box->Visible());
}

// No script is queued, so the exception has to come before the modal driver is asked for one.
TEST_F(Forms, ShowModalOfAVisibleFormIsAnError) {
  auto* box = New<TAboutBox>(Application);
  box->Show();
  EXPECT_THROW(box->ShowModal(), EInvalidOperation);
}

TEST_F(Forms, CloseWithCaFreeReleasesAfterMessagesAreProcessed) {
  auto* form = new TForm(Application);
  form->SetName(u"frmTemp");
  // caFree asks for the form to be destroyed, but only when messages are next processed, so Close
  // and this handler still finish on a live object.
  form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  form->Show();
  form->Close();
  ASSERT_EQ(Application->FindComponent(u"frmTemp"), form);  // not yet
  Application->ProcessMessages();
  // The form is looked up by name, because the local pointer no longer points to a live object
  // after ProcessMessages.
  EXPECT_EQ(Application->FindComponent(u"frmTemp"), nullptr);
}

// CreateForm stores the new form in the variable it is given, and the first form made this way
// becomes the main form. Closing it ends the program but does not delete it, so the test does
// that, and the application then drops its pointer.
TEST_F(Forms, ClosingTheMainFormTerminates) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  EXPECT_EQ(Application->MainForm(), main);
  main->Show();
  main->Close();
  EXPECT_TRUE(Application->Terminated());
  delete main;
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(Forms, PositionCentresOnTheScreenOrTheMainForm) {
  TMonitor monitor;
  monitor.Primary = true;
  monitor.BoundsRect = Rect(0, 0, 1600, 900);
  // The work area is 40 shorter than the screen, which lets the test tell centring in one from
  // centring in the other.
  monitor.WorkareaRect = Rect(0, 0, 1600, 860);
  Screen->SetMonitors({monitor});
  TForm dialog(nullptr);
  dialog.SetBounds(5, 5, 400, 300);
  dialog.SetPosition(poScreenCenter);
  dialog.Show();
  // Left is (1600 - 400) / 2 = 600 and top is (860 - 300) / 2 = 280. Using the full height of 900
  // would give 300. The position set before is replaced, the size is kept.
  EXPECT_EQ(dialog.BoundsRect(), Bounds(600, 280, 400, 300));

  TForm main(nullptr);
  main.SetBounds(100, 100, 800, 600);
  Application->SetMainForm(&main);
  main.Show();
  TForm child(nullptr);
  child.SetBounds(0, 0, 200, 100);
  child.SetPosition(poMainFormCenter);
  child.Show();
  // Centred on the main form's rectangle: 100 + (800 - 200) / 2 = 400 and 100 + (600 - 100) / 2 =
  // 350.
  EXPECT_EQ(child.BoundsRect(), Bounds(400, 350, 200, 100));
  Application->SetMainForm(nullptr);
}

TEST_F(Forms, MdiChildrenInMostRecentlyActivatedOrder) {
  auto* frame = new TForm(Application);
  frame->SetFormStyle(fsMDIForm);
  frame->SetBounds(0, 0, 800, 600);
  auto* toolbar = new TTestPanel(frame, frame, u"tbMain");
  toolbar->SetHeight(30);
  toolbar->SetAlign(alTop);
  // The frame must be the main form before any child is made, because setting fsMDIChild throws
  // without an MDI main form.
  Application->SetMainForm(frame);
  frame->Show();

  auto* first = new TForm(Application);
  first->SetFormStyle(fsMDIChild);
  int resized = 0;
  // Attached before the form is maximised and shown, so that an extra layout pass on the way would
  // be counted.
  first->OnResize = [&](TObject*) { ++resized; };
  first->SetWindowState(wsMaximized);
  first->Show();
  // Maximised into what the toolbar leaves, laid out before it showed: one resize.
  EXPECT_EQ(first->BoundsRect(), Rect(0, 30, 800, 600));
  EXPECT_EQ(resized, 1);

  auto* second = new TForm(Application);
  second->SetFormStyle(fsMDIChild);
  second->SetBounds(10, 10, 100, 100);
  second->Show();
  EXPECT_EQ(second->WindowState(), wsMaximized);  // follows the maximised active child
  auto* third = new TForm(Application);
  third->SetFormStyle(fsMDIChild);
  third->Show();
  // An assertion, because the indexed reads that follow need all three children.
  ASSERT_EQ(frame->MDIChildCount(), 3);
  EXPECT_EQ(frame->ActiveMDIChild(), third);
  EXPECT_EQ(frame->MDIChildren(1), second);

  // Activating moves a child to the front and leaves the others in their order: third, second,
  // first becomes first, third, second.
  first->Activate();
  EXPECT_EQ(frame->MDIChildren(0), first);
  EXPECT_EQ(frame->MDIChildren(1), third);
  EXPECT_EQ(frame->MDIChildren(2), second);

  // Tiling fills the 800 by 570 area below the toolbar, starting with the child activated longest
  // ago: second, third, first. Two rows of 285 meet at 30 + 285 = 315, and two columns meet at
  // 400.
  frame->SetTileMode(tbVertical);
  frame->Tile();
  // Tiling takes a maximised child back to normal, as it could not have a tile's bounds otherwise.
  EXPECT_EQ(first->WindowState(), wsNormal);
  // Three windows: two on the first row, one taking the whole second row.
  EXPECT_EQ(second->BoundsRect(), Rect(0, 30, 400, 315));
  EXPECT_EQ(third->BoundsRect(), Rect(400, 30, 800, 315));
  EXPECT_EQ(first->BoundsRect(), Rect(0, 315, 800, 600));

  frame->Cascade();
  EXPECT_EQ(second->Left(), 0);
  // Cascading uses the same order, so first comes two places after second and is 48 further right.
  EXPECT_EQ(first->Left(), 48);

  delete first;
  EXPECT_EQ(frame->MDIChildCount(), 2);
  // With the active child gone, the next most recently activated one takes over.
  EXPECT_EQ(frame->ActiveMDIChild(), third);

  // A frame's close asks its children first.
  second->OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
  // One refusal is enough, even from a child that is not active. CloseQuery only asks, so nothing
  // is closed here.
  EXPECT_FALSE(frame->CloseQuery());
  Application->SetMainForm(nullptr);
}

TEST_F(Forms, DataModuleAndFrame) {
  auto* module = New<TDataModule>(Application);
  int created = 0;
  // Set after New has already announced the creation, so a count of 0 shows that the second
  // AfterConstruction call fired nothing.
  module->OnCreate = [&](TObject*) { ++created; };
  module->AfterConstruction();  // already done by New: only once
  EXPECT_EQ(created, 0);

  TForm form(nullptr);
  auto* frame = new TFrame(&form);
  frame->SetName(u"fraOptions");
  frame->SetParent(&form);
  auto* inner = new TTestPanel(frame, frame, u"pnlInner");
  // The panel is owned by the frame, not by the form, so Find has to search inside the frame too.
  EXPECT_EQ(&Find<TTestPanel>(form, u"pnlInner"), inner);
  // The name exists but belongs to another type, which counts as not found, just like an unknown
  // name.
  EXPECT_THROW(Find<TFrame>(form, u"pnlInner"), FindError);
  EXPECT_THROW(Find<TFrame>(form, u"nothing"), FindError);
  // The search climbs the parents, from panel to frame to form, and does not stop at the frame.
  EXPECT_EQ(GetParentForm(inner), &form);
}

TEST_F(Forms, ProgramLoopRunsTheModalUntilItHasAResult) {
  // The program's driver: a nested loop of HandleMessage. A message the form posts to
  // itself on showing sets the result; OnCloseQuery refuses the first time.
  class TSelfClosing : public TForm {
   public:
    explicit TSelfClosing(TComponent* owner) : TForm(owner) {
      // Posted, not set directly, so the result arrives only once the modal loop is handling
      // messages.
      OnShow = [this](TObject*) { PostMessage(Handle(), WM_USER + 1, 0, 0); };
      OnCloseQuery = [this](TObject*, bool& canClose) {
        // The first call gives 1 > 1, a refusal, and the second 2 > 1, consent.
        canClose = ++asked > 1;
        // A refusal clears the result, so another message is needed or the loop would never end.
        if (!canClose) PostMessage(Handle(), WM_USER + 1, 0, 0);
      };
    }
    int asked = 0;
    void Dispatch(TMessage& m) override {
      if (m.Msg == WM_USER + 1) SetModalResult(mrYes);
      TForm::Dispatch(m);
    }
  };
  auto* form = New<TSelfClosing>(Application);
  // Null selects the program's own driver. The previous one is returned and must be put back, as
  // later modal runs depend on it.
  TModalDriver* scripted = SetModalDriver(nullptr);
  Application->OnIdle = [](TObject*, bool& done) { done = false; };  // never wait for input
  TModalResult result = form->ShowModal();
  SetModalDriver(scripted);
  EXPECT_EQ(result, mrYes);
  EXPECT_EQ(form->asked, 2);
  EXPECT_FALSE(form->Visible());
}

TEST(Captions, MnemonicsAndHints) {
  struct Case {
    const char16_t* caption;
    const char16_t* stripped;
    // In upper case whatever the caption's own case, or 0 when there is no mnemonic.
    char16_t hotkey;
  };
  // clang-format off
  const Case cases[] = {{u"&Open", u"Open", u'O'},       {u"Save &as...", u"Save as...", u'A'},
                        {u"R&&D", u"R&D", 0},            {u"&&Fish && &chips", u"&Fish & chips", u'C'},
                        {u"No mnemonic", u"No mnemonic", 0}, {u"Trailing&", u"Trailing", 0}};
  // clang-format on
  for (const Case& c : cases) {
    // A doubled ampersand stands for one literal character and marks nothing; a single one is
    // removed and marks the next character. In "&&Fish && &chips" the two pairs are skipped and
    // the last ampersand marks the c. One at the very end is dropped and marks nothing.
    EXPECT_EQ(StripHotkey(c.caption), c.stripped) << lvtest::Utf8(c.caption);
    EXPECT_EQ(GetHotkey(c.caption), c.hotkey) << lvtest::Utf8(c.caption);
  }
  // The key is compared without regard to case: 'o' matches the mnemonic O.
  EXPECT_TRUE(IsAccel('o', u"&Open"));
  EXPECT_FALSE(IsAccel('p', u"&Open"));
  EXPECT_EQ(GetShortHint(u"Open|Opens a project"), u"Open");
  EXPECT_EQ(GetLongHint(u"Open|Opens a project"), u"Opens a project");
  // Without a bar the whole text serves as the long hint.
  EXPECT_EQ(GetLongHint(u"Open"), u"Open");
}

// Each entry is the application's hint as read during the event, so the list shows both how often
// it changed and to what. Entering the panel publishes the long part of its hint.
TEST_F(Forms, TheApplicationHintFollowsTheMouse) {
  TForm form(nullptr);
  form.SetHint(u"");
  TTestPanel panel(nullptr, &form, u"pnlHint");
  panel.SetHint(u"Open|Opens a project");
  std::vector<std::u16string> hints;
  TApplicationEvents events(nullptr);
  events.OnHint = [&](TObject*) { hints.push_back(Application->Hint()); };
  panel.MouseEnter();
  panel.MouseEnter();  // no change, no event
  panel.MouseLeave();
  EXPECT_EQ(hints, (std::vector<std::u16string>{u"Opens a project", u""}));
}

namespace {
// Stand-ins for the dialog and menu components that run a loop of their own.
class TOpenDialog : public TComponent {
 public:
  using TComponent::TComponent;
  std::u16string FileName;
  // Passes itself to the modal driver together with the function that would run the real dialog.
  // The scripted driver answers instead, so that function only reports a failure if it is ever
  // called.
  bool Execute() {
    return ModalDriver().Execute(*this, [] {
      ADD_FAILURE() << "the real dialog must not run in tests";
      return false;
    });
  }
};
}  // namespace

TEST_F(Forms, DialogsAndMenusAreScriptedToo) {
  TOpenDialog dialog(nullptr);
  dialog.SetName(u"dlgOpen");
  ExpectDialog(u"dlgOpen", [](TComponent& c) {
    // The cast relies on the name dlgOpen belonging to a TOpenDialog. The script fills in what a
    // user would choose, and its return value becomes that of Execute.
    static_cast<TOpenDialog&>(c).FileName = u"/tmp/project.lvp";
    return true;
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, u"/tmp/project.lvp");
  bool result = true;
  // The single script has been used up, so a second Execute is unexpected and counts as cancelled.
  EXPECT_NONFATAL_FAILURE(result = dialog.Execute(), "unexpected dialog TOpenDialog \"dlgOpen\"");
  EXPECT_FALSE(result);
}

// Scripts are matched by text, so the class named here need not exist.
TEST_F(Forms, UnusedScriptsFailTheTest) {
  ExpectModalResult(u"TNeverShown", mrOk);
  EXPECT_EQ(PendingScripts(), 1);
  // Called by hand so the failure can be caught. The framework calls TearDown again after the
  // test, so the leftover script must be gone by then or the test would fail.
  EXPECT_NONFATAL_FAILURE(TearDown(), "never shown");
  EXPECT_EQ(PendingScripts(), 0);
}

TEST_F(Forms, BorderStyleAndFormStyleReachTheWindow) {
  TForm form(nullptr);
  // Fetched once and used throughout, so the form must keep the same widget while its border and
  // style change.
  QWidget* w = peer::WidgetOf(form);
  form.SetBorderStyle(bsDialog);
  EXPECT_EQ(w->windowType(), Qt::Dialog);
  form.SetBorderStyle(bsNone);
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  form.SetBorderStyle(bsSizeable);
  form.SetFormStyle(fsStayOnTop);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  form.SetCaption(u"&Options");
  // The title keeps the ampersand, since a window title has no mnemonics to strip.
  EXPECT_EQ(w->windowTitle(), QStringLiteral("&Options"));
  // An MDI child needs an MDI frame as the main form.
  EXPECT_THROW(form.SetFormStyle(fsMDIChild), EInvalidOperation);
}

// A dialog border keeps the window at the program's size (the window manager offers no
// sizing edge), a sizeable one does not; a modal window offers neither minimise nor
// maximise, and its own frame comes back after it.
TEST_F(Forms, FixedBordersKeepTheirSizeAndModalWindowsCannotBeMinimised) {
  TForm form(nullptr);
  QWidget* w = peer::WidgetOf(form);
  form.SetBorderStyle(bsDialog);
  // Set after the border style, so the fixed limits have to follow a later change of size.
  form.SetBounds(10, 10, 300, 200);
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  // Control bounds are in the program's units and the widget's in pixels, hence the scaling.
  EXPECT_EQ(w->maximumSize(), QSize(TControl::ScaleToPixels(300), TControl::ScaleToPixels(200)));
  EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  form.SetBorderStyle(bsSizeable);
  EXPECT_NE(w->minimumSize(), w->maximumSize());

  Qt::WindowFlags whileModal;
  ExpectModal(u"TForm", [&](TCustomForm& shown) {
    // Read during the modal run, because the form gets its ordinary flags back afterwards.
    whileModal = peer::WidgetOf(shown)->windowFlags();
    shown.SetModalResult(mrOk);
  });
  form.ShowModal();
  EXPECT_TRUE(whileModal & Qt::CustomizeWindowHint);
  EXPECT_FALSE(whileModal & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(w->windowType(), Qt::Window) << "a sizeable window again";
}

// The panel refers to the menu without owning it, so deleting the menu must clear the reference or
// it would dangle.
TEST_F(Forms, PopupMenuIsForgottenWhenFreed) {
  TForm form(nullptr);
  TTestPanel panel(nullptr, &form, u"pnlMenu");
  auto* menu = new TComponent(nullptr);
  panel.SetPopupMenu(menu);
  EXPECT_EQ(panel.PopupMenu(), menu);
  delete menu;
  EXPECT_EQ(panel.PopupMenu(), nullptr);
}

TEST_F(Forms, AFormInsideAPanelIsPartOfTheFormItSitsOn) {
  TForm main(nullptr);
  TTestPanel host(nullptr, &main, u"pnlHost");
  host.SetAlign(alClient);
  TForm page(nullptr);
  TTestBox edit(nullptr, &page, u"edInPage");
  // With a parent, the page behaves as a control: it is laid out in the panel, and showing it does
  // not make it the active form.
  page.SetParent(&host);
  page.SetAlign(alClient);
  main.Show();
  page.Show();
  EXPECT_EQ(Screen->ActiveForm(), &main);
  EXPECT_EQ(page.BoundsRect(), host.ClientRect());
  edit.SetFocus();
  // Focus inside the page is recorded on the outermost form, the one that is active.
  EXPECT_EQ(main.ActiveControl(), &edit);
  EXPECT_TRUE(edit.Focused());
}

// A panel disabled round the control that has the keys: the keys move to the form's first
// control that can take them, and the form, activated again, gives them back there; a form
// under another one keeps its record until it is activated.
TEST_F(Forms, DisablingWhatHoldsTheKeysHandsThemToAControlThatCanTakeThem) {
  TForm form(nullptr);
  TTestBox first(nullptr, &form, u"edFirst");
  TTestPanel panel(nullptr, &form, u"pnlWork");
  TTestBox inside(nullptr, &panel, u"edInside");
  form.Show();
  inside.SetFocus();
  ASSERT_EQ(form.ActiveControl(), &inside);
  // The edit itself stays enabled, but a control in a disabled panel cannot take the keys either.
  panel.SetEnabled(false);
  EXPECT_EQ(form.ActiveControl(), &first);
  panel.SetEnabled(true);
  inside.SetFocus();
  TForm over(nullptr);
  over.Show();
  ASSERT_EQ(Screen->ActiveForm(), &over);
  panel.SetEnabled(false);
  EXPECT_EQ(form.ActiveControl(), &inside) << "an inactive form waits";
  over.Hide();
  // The panel is still disabled, so the recorded control cannot get the keys back and the first
  // one that can is chosen.
  form.Activate();
  EXPECT_EQ(form.ActiveControl(), &first);
}
