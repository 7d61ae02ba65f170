/*
 * Drives the whole program as a user would, through real Qt mouse and key events, and reads back
 * what its windows, menus, pages and saved file show. SetUp copies the sample project into a
 * folder named after the test, Start builds the main window on it, and Stop takes that down, so
 * the input methods need a Start before them. Menus and modal dialogs run their own event loop
 * inside the click that opens them; a handler that answers them is therefore registered before
 * that click. Inside such a handler trouble is kept as text or a test failure, and the calling
 * method throws a FindError once the click has returned. QueuedInput instead posts its steps to
 * Qt's event queue, to be run later in the order given.
 */
#include "lv/tests/e2e/E2eFixture.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/ballots/ConsensusDocument.h"
#include "core/document/CustomHelp.h"
#include "core/project/Phase.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/Zip.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/dialogs/NewCategoryDialog.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/PaneMgr.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/services/PrintDialog.h"
#include "lv/viewbase/NodeData.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Folders.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/PageAccessibility.h"
#include "presenters/application/CommandLineParser.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"
#include "webtext/dom/HtmlWalkers.h"

using namespace vcl;
using html::Element;
using html::Node;

namespace e2e {

std::string Utf8(std::u16string_view text) { return platform::ToUtf8(text); }

namespace {

// How long the driver waits for a submenu to open (10 ms steps), and how far it scrolls
// for a target (wheel notches) before it gives up.
constexpr int kSubmenuWaits = 100;
constexpr int kScrollNotches = 60;
// Handling one event or idle call may post further ones, so Pump goes round this many times; the
// fixed count also ends it when a window keeps posting.
constexpr int kPumpRounds = 20;

// A caption as the user reads it: the hot-key marks gone ("&&" is one "&"), the shortcut
// after the tab dropped, spaces at the ends trimmed.
std::u16string Plain(std::u16string_view caption) {
  // The shortcut goes first, so that "&Save\tCtrl+S" ends as "Save".
  const size_t tab = caption.find(u'\t');
  if (tab != std::u16string_view::npos) caption = caption.substr(0, tab);
  std::u16string text;
  for (size_t i = 0; i < caption.size(); ++i) {
    // The character after the mark is copied unread, which is what turns "A && B" into "A & B". A
    // mark that ends the caption has nothing after it and stays.
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  while (!text.empty() && text.back() == u' ') text.pop_back();
  while (!text.empty() && text.front() == u' ') text.erase(0, 1);
  // "Save As..." and "Save As" name the same item.
  while (text.size() > 3 && text.ends_with(u"...")) text.resize(text.size() - 3);
  // A caption of nothing but "..." is left whole, as the dots are cut only while more than three
  // characters remain.
  return text;
}

std::u16string Plain(const QString& caption) {
  return Plain(std::u16string_view(reinterpret_cast<const char16_t*>(caption.utf16()), size_t(caption.size())));
}

// Both sides are reduced, so a test may write "Save As" for an item captioned "Save &As...". Upper
// and lower case still count as different.
bool SameCaption(std::u16string_view shown, std::u16string_view wanted) { return Plain(shown) == Plain(wanted); }

// Closes the innermost popup first and works outwards through its parents. The limit of ten keeps
// a popup that refuses to close from holding the test for ever.
void CloseAllPopups() {
  for (int i = 0; i < 10; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) return;
    popup->close();
  }
}

// Each caption brings its own leading space, so the list can be put straight after "it shows" in a
// message.
std::string ShownCaptions(QMenu& menu) {
  std::string list;
  for (QAction* action : menu.actions())
    if (!action->isSeparator()) list += " \"" + Utf8(Plain(action->text())) + "\"";
  return list;
}

// Runs `popup`'s real menu widget (what the caller queued drives it) and gives the chosen
// item back to the menu; whether one was chosen.
bool RunRealMenu(TPopupMenu& popup) {
  // PopupPoint is in the controls' units, while the menu widget is placed in device pixels, hence
  // the scaling below. The window is held by a QPointer because the run may destroy it.
  const TPoint place = popup.PopupPoint();
  const QPointer<QWidget> active = QApplication::activeWindow();
  TMenuItem* chosen =
      peer::RunPopupMenu(popup, TPoint{TControl::ScaleToPixels(place.X), TControl::ScaleToPixels(place.Y)});
  CloseAllPopups();
  // A menu takes no keyboard from its window on a desktop; the offscreen platform leaves
  // no window active once the menu's own has gone, so the window gets it back here.
  if (active && !QApplication::activeWindow()) active->activateWindow();
  // Handed on even when null, that is when the menu was closed without a choice.
  popup.Choose(chosen);
  return chosen != nullptr;
}

// One look of a wait for the menu a step opens: true while it has not `opened` and the wait
// goes on (`next` looks again shortly); past `bound` looks, `failure` says `what`.
bool StillWaiting(bool opened, int& waits, int bound, const std::string& what, std::string& failure,
                  const std::function<void()>& next) {
  // True tells the caller to return at once, for either of two reasons: another look has been
  // queued, or the wait is over and `failure` is set. With a bound of 100, looks 1 to 100 each
  // queue another and the 101st gives up, after about a second. Closing the popups then lets the
  // menu's own loop end.
  if (opened) return false;
  if (++waits > bound) {
    failure = what;
    CloseAllPopups();
    return true;
  }
  QTimer::singleShot(10, next);
  return true;
}

// While `popup`'s real menu widget runs, clicks the items of `path` at their places; the
// chosen item goes back to the menu. Empty `path`: the menu closes with Escape.
bool RunMenuClicking(TPopupMenu& popup, const std::vector<std::u16string>& path, std::string& failure,
                     std::vector<std::u16string>* captions = nullptr, const std::function<void()>& look = {}) {
  // Each timer carries a copy of `next`, but its captures refer to these locals, so a look may run
  // only while RunRealMenu below has not returned.
  size_t step = 0;
  int waits = 0;
  QMenu* waitingFor = nullptr;
  std::function<void()> next = [&] {
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // `step` was moved on when the submenu's item was clicked, so the item being waited for is the
    // one before it. Until that submenu is the active popup, `open` may still be its parent, and
    // looking for the next caption there would fail wrongly.
    if (waitingFor && StillWaiting(open == waitingFor, waits, kSubmenuWaits,
                                   "the submenu \"" + Utf8(path[step - 1]) + "\" did not open", failure, next))
      return;
    if (!open) {
      failure = "no menu opened";
      return;
    }
    // Reached with an empty path, or one whose last item opened a submenu: {"Zoom"} arrives here
    // with `step` 1 once the Zoom menu shows. Escape may leave the parent menus open, so
    // CloseAllPopups clears the rest.
    if (step >= path.size()) {
      // The captions of the menu the path ends in.
      if (captions)
        for (QAction* action : open->actions())
          if (!action->isSeparator() && action->isVisible()) captions->push_back(Plain(action->text()));
      if (look) look();
      QTest::keyClick(open, Qt::Key_Escape);
      CloseAllPopups();
      return;
    }
    QAction* found = nullptr;
    // The loop does not stop at a match, so of two items with the same caption the last is taken.
    for (QAction* action : open->actions())
      if (!action->isSeparator() && SameCaption(Plain(action->text()), path[step])) found = action;
    if (!found || !found->isVisible()) {
      failure = "the menu shows no item \"" + Utf8(path[step]) + "\"; it shows" + ShownCaptions(*open);
      CloseAllPopups();
      return;
    }
    // A click on a disabled item chooses nothing and would leave the menu running with no further
    // step to end it, so the failure is reported and the menus closed here.
    if (!found->isEnabled()) {
      failure = "the item \"" + Utf8(path[step]) + "\" is disabled";
      CloseAllPopups();
      return;
    }
    const QPoint at = open->actionGeometry(found).center();
    ++step;
    // For {"Zoom", "Fit"} the click on Zoom notes its submenu and starts the wait with a fresh
    // count; the next look that finds the submenu active goes on to "Fit".
    if (found->menu()) {
      waitingFor = found->menu();
      waits = 0;
      QTest::mouseClick(open, Qt::LeftButton, Qt::NoModifier, at);
      QTimer::singleShot(10, next);
      return;
    }
    // An item without a submenu ends the chain: no further look is queued, and the click chooses
    // the item, which closes the menu and lets RunRealMenu return.
    QTest::mouseMove(open, at);
    QTest::mouseClick(open, Qt::LeftButton, Qt::NoModifier, at);
  };
  // No popup exists yet. The zero timer fires only when an event loop runs again, which is the
  // menu's own once RunRealMenu has opened it.
  QTimer::singleShot(0, next);
  return RunRealMenu(popup);
}

// A key typed into an open menu as a user types it: the press into the menu, and its release
// once the press has been handled, into the menu if it is still shown, else wherever the
// focus has gone. A screen reader's bridge holds a copy of each key until the reader's
// registry answers; a release sent along with a press that closes its menu would be held for
// a widget gone by the time the answer comes, and never handed on or freed.
class MenuKeyStroke : public QObject {
 public:
  // The stroke outlives this call and owns itself: it is made on the heap and deletes itself after
  // the release. The private constructor keeps it from being made on the stack, where that
  // deletion would be an error.
  static void Type(QWidget& menu, char key) { new MenuKeyStroke(menu, key); }

 private:
  static constexpr int kPressWaits = 500;  // 10 ms each

  MenuKeyStroke(QWidget& menu, char key) : m_menu(&menu), m_key(key) {
    // The filter goes in before the key is pressed, since the press may reach the menu within the
    // keyPress call itself and would otherwise not be seen.
    menu.installEventFilter(this);
    QTest::keyPress(&menu, key);
    ReleaseOnceHandled();
  }
  bool eventFilter(QObject*, QEvent* event) override {
    // Only notes the arrival; returning false lets the menu handle the key as usual.
    if (event->type() == QEvent::KeyPress) m_arrived = true;
    return false;
  }
  // The press reaches the menu at once, or once the reader's registry has answered it.
  void ReleaseOnceHandled() {
    // The wait ends when the press has arrived, when the menu has been destroyed, or after about
    // five seconds. The release follows in each case.
    if (!m_arrived && m_menu && ++m_waits < kPressWaits) {
      QTimer::singleShot(10, this, [this] { ReleaseOnceHandled(); });
      return;
    }
    // A timer runs only once the press's handling has returned to an event loop.
    QTimer::singleShot(0, this, [this] {
      // The target is picked now and not when the key went down, because the press may have closed
      // the menu. With no widget in focus either, no release is sent, but the object is still
      // deleted.
      QWidget* to = m_menu && m_menu->isVisible() ? m_menu.data() : QApplication::focusWidget();
      if (to) QTest::keyRelease(to, m_key);
      deleteLater();
    });
  }

  QPointer<QWidget> m_menu;
  const char m_key;
  bool m_arrived = false;
  int m_waits = 0;
};

// While `popup`'s real menu widget runs, types `keys` into the menus that open, each into
// the one open by then: a key that opens a submenu (or moves to the next item sharing its
// key) is followed by the next only once that has happened (the keys may wait on the
// accessibility bus). The chosen item goes back to the menu.
bool RunMenuKeys(TPopupMenu& popup, std::string_view keys, std::string& failure) {
  constexpr int kKeyWaits = 500;
  size_t step = 0;
  int waits = 0;
  // These two keep the state from just before the last key: the popup it went to and the item
  // marked there. `next` compares them with what shows now to tell whether the key has been
  // handled. As QPointers they turn null if the menu is destroyed.
  QPointer<QWidget> typedInto;
  QPointer<QAction> markedBefore;
  // The last key must choose an item (or close the menus): a menu it leaves open, say one
  // whose key two items share, fails the step rather than waiting for ever.
  // Its timer ends with this call, so no check outlives the menu's run.
  QTimer lastKeyCheck;
  lastKeyCheck.setSingleShot(true);
  // Stops by itself once the menu typed into is hidden, destroyed or no longer the active popup.
  // `waits` was set to zero just before the last key, so the check has its full 500 looks of 10
  // ms.
  QObject::connect(&lastKeyCheck, &QTimer::timeout, [&] {
    if (!typedInto || !typedInto->isVisible() || QApplication::activePopupWidget() != typedInto) return;
    if (++waits <= kKeyWaits) return lastKeyCheck.start(10);
    failure = "the keys \"" + std::string(keys) + "\" left a menu open";
    CloseAllPopups();
  });
  std::function<void()> next = [&] {
    QWidget* open = QApplication::activePopupWidget();
    // The first key waits for no submenu: the menu bar's own opened.
    const std::string typed = step > 0 ? std::string(1, keys[step - 1]) : std::string();
    // A key two items of one menu share moves to the next of them, which opens nothing: the
    // menu's marked item changing to one without a submenu is that key handled.
    auto* menu = qobject_cast<QMenu*>(open);
    // Say S belongs to both "Save" and "Send", and no item is marked. The first S marks "Save" in
    // the same popup: the mark has changed to an item without a submenu, so the next key may
    // follow. If the newly marked item has a submenu, the wait goes on until that opens.
    const bool moved = open == typedInto && menu && menu->activeAction() != markedBefore && menu->activeAction() &&
                       !menu->activeAction()->menu();
    // Before the first key `typedInto` is null, so whatever popup is open counts as new and the
    // key goes in without a wait.
    if (open && StillWaiting(open != typedInto || moved, waits, kKeyWaits,
                             "the key \"" + typed + "\" opened no submenu", failure, next))
      return;
    if (!open) {
      failure = "no menu opened";
      return;
    }
    // Only an empty `keys` gets here, as `next` is queued again only while a key is left to type.
    // Such a call fails, since nothing would choose an item.
    if (step >= keys.size()) {
      failure = "the keys \"" + std::string(keys) + "\" left a menu open";
      CloseAllPopups();
      return;
    }
    // Noted before the key is typed, because the press can change the marked item or the open
    // popup within the call below.
    typedInto = open;
    markedBefore = menu ? menu->activeAction() : nullptr;
    waits = 0;
    MenuKeyStroke::Type(*open, keys[step++]);
    if (step < keys.size())
      QTimer::singleShot(10, next);
    else
      lastKeyCheck.start(10);
  };
  QTimer::singleShot(0, next);
  return RunRealMenu(popup);
}

// A widget counts as inside itself, and a null widget is inside nothing.
bool IsInside(QWidget* widget, QWidget* ancestor) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (w == ancestor) return true;
  return false;
}

// The widget a user's pointer meets at `at` of the control (its window's topmost child
// there), and the point in that widget's coordinates.
QWidget* WidgetUnder(TControl& control, TPoint at, QPoint& local) {
  // The point goes from the control's units to pixels, then to the screen and back into the
  // window. That way a child editor or a panel lying over the control is found as the pointer
  // would find it, and `hit` need not be the control's own widget.
  QWidget* widget = peer::WidgetOf(control);
  const QPoint pixels(TControl::ScaleToPixels(at.X), TControl::ScaleToPixels(at.Y));
  const QPoint global = widget->mapToGlobal(pixels);
  QWidget* top = widget->window();
  QWidget* hit = top->childAt(top->mapFromGlobal(global));
  // Where the window has no child at that point, the window itself takes the input.
  if (!hit) hit = top;
  // A covered point fails the test but does not stop it: the covering widget is still returned and
  // receives the input, as it would from a user.
  if (!IsInside(hit, widget)) {
    ADD_FAILURE() << "the point (" << at.X << ", " << at.Y << ") of " << Utf8(control.Name()) << " is covered by "
                  << hit->metaObject()->className() << " \"" << hit->objectName().toStdString() << "\"";
  }
  local = hit->mapFromGlobal(global);
  return hit;
}

// Called before input is sent, so that a hidden control gives a clear message instead of a click
// that lands on something else.
void RequireShowing(TControl& control, const std::string& what) {
  if (!control.Showing()) throw vcltest::FindError("cannot reach " + what + ": it is not showing");
}

// Brings page text to one line with single spaces: " Cast\n  vote " becomes "Cast vote". A space
// is copied only after a character that is not one, which drops the leading ones too.
std::u16string Trimmed(std::u16string text) {
  for (char16_t& c : text)
    if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'\u00A0') c = u' ';
  std::u16string out;
  for (char16_t c : text)
    if (c != u' ' || (!out.empty() && out.back() != u' ')) out += c;
  while (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

bool Clickable(const Element& e) {
  return e.Is(html::Tag::A) || e.HasAttribute(u"onclick") || e.Is(html::Tag::Button) || e.Is(html::Tag::Input);
}

// The element of that id, else the innermost clickable element whose text is `text`, else
// the innermost element whose own text is `text`.
IHTMLElement* FindElement(IHTMLDocument2* document, std::u16string_view textOrId) {
  // The search starts from the owning document, whichever node the interface stood for. No
  // document or no node gives null, so callers can report the missing element in their own words.
  Node* root = document ? html::NodeFromInterface(document) : nullptr;
  if (!root) return nullptr;
  Element* byId = nullptr;
  Element* byText = nullptr;
  Element* anyText = nullptr;
  std::vector<Node*> stack{&root->OwnerDocument()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (n->IsElement()) {
      auto& e = static_cast<Element&>(*n);
      // The first element with the id in document order wins, while for text the last match does.
      const std::u16string* id = e.GetAttribute(u"id");
      if (!byId && id && *id == textOrId) byId = &e;
      // TextContent takes in the descendants, so in <a><b>Vote</b></a> both elements match "Vote".
      // The link stays the clickable match and <b> becomes the fallback, and the link is chosen.
      // Only the page's text is squeezed, so `textOrId` must already have single spaces and none
      // at its ends.
      if (Trimmed(e.TextContent()) == textOrId) {
        if (Clickable(e)) byText = &e;  // later matches lie deeper
        anyText = &e;
      }
    }
    const auto& children = n->Children();
    // Pushed in reverse so that they are popped in document order, parents before children. The
    // rule that a later match lies deeper rests on this.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
  }
  Element* found = byId ? byId : byText ? byText : anyText;
  if (!found) return nullptr;
  // The pointer returned carries no reference of its own: a caller must not release it, and must
  // be done with it before the page drops the element.
  void* out = nullptr;
  if (html::QueryNode(*found, IID_IHTMLElement, &out) != S_OK) return nullptr;
  static_cast<IHTMLElement*>(out)->Release();  // the document holds the element
  return static_cast<IHTMLElement*>(out);
}

TRect BoxOf(IHTMLElement* element) { return vcl::ElementClientBox(element); }

// Walks the tree of owned components and not that of the windows, so docked and floating bars are
// found alike. The menu bar is left out, as MenuBarItem deals with it. The stack takes the last
// component first, so the order is not that on the screen.
std::vector<TTBXToolbar*> ShownToolbars(TComponent& owner) {
  std::vector<TTBXToolbar*> bars;
  std::vector<TComponent*> stack{&owner};
  while (!stack.empty()) {
    TComponent* c = stack.back();
    stack.pop_back();
    if (auto* bar = dynamic_cast<TTBXToolbar*>(c); bar && bar->Showing() && !bar->MenuBar()) bars.push_back(bar);
    for (int i = 0; i < c->ComponentCount(); ++i) stack.push_back(c->Components(i));
  }
  return bars;
}

}  // namespace

// ---- The program -------------------------------------------------------------------------

void E2eTest::SetUp() {
  // What one test's program writes for the user (a maximised window, options, recent
  // files) is no start of the next one.
  for (int folder : {platform::CSIDL_APPDATA, platform::CSIDL_LOCAL_APPDATA})
    keptFolders.push_back(std::make_unique<lvtest::KeptFolder>(platform::SpecialFolder(folder)));
  // The test's name keeps the folders of different tests apart. The test opens and saves the copy
  // made below, so the sample itself stays as it was for the next one.
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  folder = lvtest::FreshFolder("e2e/" + name);
  sample = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "samples/Demo.lvp";
  project = folder + "Demo.lvp";
  std::filesystem::copy_file(sample, project);
  BindInprocServers();
}

void E2eTest::TearDown() {
  // Put back last, whatever the steps before do: the program writes its settings as it ends.
  const auto kept = std::move(keptFolders);
  // Stop deletes and clears its pointers, so it may follow a Stop the test made itself. `kept` is
  // a local and is destroyed as this function ends, after the base class's TearDown, and also if a
  // step throws.
  Stop();
  UnbindInprocServers();
  SetProgramCommandLine(u"");
  VclTest::TearDown();
}

void E2eTest::Start(std::vector<std::u16string> arguments) {
  // A fatal assertion leaves only this function; a test that calls Start goes on unless it checks
  // for the failure.
  ASSERT_EQ(main, nullptr) << "the window is running already";
  // The default must be filled in before the next line, after which the list is no longer empty. A
  // plain Start() thus gives the program name, -nosplash and the test's own copy of the project.
  if (arguments.empty()) arguments.push_back(platform::FromUtf8(project));
  arguments.insert(arguments.begin(), {u"lv", u"-nosplash"});
  SetProgramCommandLine(presenters::JoinCommandLine(arguments));
  Application->Restart();
  Application->Initialize();             // the screens as the window system has them
  module = New<TUIModule>(Application);  // as the program makes it first
  main = New<TMainForm>(Application, EMainWindowSetup::kProgram);
  Application->SetMainForm(main);
  // The settings are written between making the main window and showing it.
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  ASSERT_NE(settings, nullptr);
  // A name already stored is kept. With `askName` set an empty name stays empty, for tests of what
  // the program does then.
  if (!askName && !*settings->GetString(u"\\User", u"Name", u"")) settings->SetString(u"\\User", u"Name", u"Ann Lee");
  // As a user who unticked "Display 'Project Today' when project is opened": a test sees
  // the views it opens itself (ProgramEndToEndTest shows Project Today opening).
  settings->SetBool(u"\\General\\StartPage", u"ShowOnOpen", false);
  main->Show();
  // Gives the work left over from showing the window time to run; the check below then requires
  // that the start has finished.
  Wait(300);
  ASSERT_TRUE(main->IsStarted());
}

void E2eTest::Stop() {
  // Popups go first, while the window they belong to still exists. The window and then the module
  // follow, in the reverse of the order in which Start made them. Setting `main` to null is what
  // lets Start run again.
  CloseAllPopups();
  delete main;
  main = nullptr;
  delete module;
  module = nullptr;
  Application->SetMainForm(nullptr);
  Application->ProcessMessages();
}

bool E2eTest::Exit() {
  ClickMenu(u"File", u"Exit");
  Pump();
  return Application->Terminated();
}

// Start without arguments opens the copy in the test's folder, whatever the first Start was given,
// so the test sees what was really saved to disk.
void E2eTest::Reopen() {
  Stop();
  Start();
}

void E2eTest::Save() { ClickMenu(u"File", u"Save"); }

void E2eTest::Pump() {
  // The idle call comes last in a round, so what it posts is handled in the next one, and after
  // the last round by the extra ProcessMessages below. Nothing here waits for a set time; for work
  // that hangs on a timer use Wait or WaitFor.
  for (int i = 0; i < kPumpRounds; ++i) {
    Application->ProcessMessages();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Application->DoIdle();
  }
  Application->ProcessMessages();
}

void E2eTest::Wait(unsigned ms) {
  // Time passes first and the pump follows, so what came due meanwhile is handled before the test
  // looks again.
  vcltest::Advance(ms);
  Pump();
}

bool E2eTest::WaitFor(const std::function<bool()>& done, unsigned atMostMs) {
  constexpr unsigned kStep = 10;
  // `done` is asked before the first wait and once more after the last. With `atMostMs` 25 it is
  // asked at 0, 10, 20 and 30 ms, so the limit is rounded up to a whole step; with 0 it is asked
  // once.
  for (unsigned waited = 0; !done(); waited += kStep) {
    if (waited >= atMostMs) return false;
    Wait(kStep);
  }
  return true;
}

// ---- Input -------------------------------------------------------------------------------

void E2eTest::PrintIntoPdfFile(const std::string& pdf) {
  // Both answers are registered before the menu is clicked, because the print dialog and then the
  // file dialog run inside that click. The first picks the PDF destination and presses OK; the
  // second supplies the file name and returns true to accept it.
  vcltest::ExpectModal(u"TCustomPrintDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TCustomPrintDialog&>(form);
    vcltest::Choose(*dialog.cbPrinters, vcl::kPdfFileDestination);
    vcltest::Click(*dialog.btnOk);
  });
  vcltest::ExpectDialog(u"dlgPrintToFile", [&](vcl::TComponent& dialog) {
    static_cast<vcl::TSaveDialog&>(dialog).FileName = platform::FromUtf8(pdf);
    return true;
  });
  ClickMenu(u"File", u"Print...");
  Pump();
}

void E2eTest::ClickMenu(std::u16string_view menu, std::u16string_view item) {
  ClickMenuPath(menu, {std::u16string(item)});
}

namespace {
TMenuItem* MenuBarItem(TMainForm& main, std::u16string_view caption) {
  TTBXToolbar* bar = main.tlbMainMenu;
  if (!bar || !bar->Showing()) throw vcltest::FindError("the menu bar is not showing");
  std::string shown;
  // The captions passed on the way are collected, so that a failed search can say what the bar did
  // show.
  for (TMenuItem* item : bar->Items()->ShownItems()) {
    if (SameCaption(item->Caption(), caption)) return item;
    shown += " \"" + Utf8(Plain(item->Caption())) + "\"";
  }
  throw vcltest::FindError("the menu bar shows no \"" + Utf8(caption) + "\"; it shows" + shown);
}
}  // namespace

void E2eTest::ClickMenuPath(std::u16string_view menu, std::vector<std::u16string> path) {
  TMenuItem* top = MenuBarItem(*main, menu);
  TTBXToolbar& bar = *main->tlbMainMenu;
  const TRect r = bar.ItemRect(top);
  // The handler runs deep inside Qt's event handling, so it leaves its trouble in these two
  // variables. The exceptions are thrown further down, after the click and the menu's loop have
  // returned.
  std::string failure;
  bool opened = false;
  // The popup a menu bar item opens is announced under the item's own name, so that name is what
  // ties this handler to the menu.
  vcltest::ExpectDialog(top->Name(), [&](TComponent& dialog) {
    opened = true;
    return RunMenuClicking(static_cast<TPopupMenu&>(dialog), path, failure);
  });
  ClickAt(bar, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  Pump();
  if (!opened) throw vcltest::FindError("the menu \"" + Utf8(menu) + "\" did not open");
  if (!failure.empty()) throw vcltest::FindError(Utf8(menu) + ": " + failure);
}

void E2eTest::PressMenuKeys(std::u16string_view menu, std::string_view keys) {
  TMenuItem* top = MenuBarItem(*main, menu);
  const std::u16string caption = top->Caption();
  // The letter after the mark is the menu's key: "&File" gives F. A caption without a mark, or
  // with one at its very end, has none.
  const size_t hot = caption.find(u'&');
  if (hot == std::u16string::npos || hot + 1 >= caption.size())
    throw vcltest::FindError("the menu \"" + Utf8(menu) + "\" has no key");
  const char16_t letter = caption[hot + 1];
  std::string failure;
  bool opened = false;
  vcltest::ExpectDialog(top->Name(), [&](TComponent& dialog) {
    opened = true;
    return RunMenuKeys(static_cast<TPopupMenu&>(dialog), keys, failure);
  });
  // Key codes for letters are those of the capitals, so "f" is sent as F; a digit or other
  // character goes as it is.
  PressKey(WORD(letter >= u'a' && letter <= u'z' ? letter - u'a' + u'A' : letter), ssAlt);
  if (!opened) throw vcltest::FindError("Alt with the key of \"" + Utf8(menu) + "\" opened no menu");
  if (!failure.empty()) throw vcltest::FindError(Utf8(menu) + ": " + failure);
}

bool E2eTest::MenuItemEnabled(std::u16string_view menu, std::u16string_view item) {
  TMenuItem* top = MenuBarItem(*main, menu);
  bool enabled = false;
  bool found = false;
  // The item is read from the popup before its widget runs. The empty path then opens the menu and
  // closes it with Escape, and false tells the caller that nothing was chosen. An item that is not
  // there is recorded as a test failure and reported as not enabled.
  vcltest::ExpectDialog(top->Name(), [&](TComponent& dialog) {
    for (TMenuItem* shown : static_cast<TPopupMenu&>(dialog).Items()->ShownItems())
      if (!shown->IsSeparator() && SameCaption(shown->Caption(), item)) {
        found = true;
        enabled = shown->Enabled();
      }
    std::string failure;
    RunMenuClicking(static_cast<TPopupMenu&>(dialog), {}, failure);
    return false;
  });
  const TRect r = main->tlbMainMenu->ItemRect(top);
  ClickAt(*main->tlbMainMenu, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  Pump();
  if (!found) ADD_FAILURE() << "the menu " << Utf8(menu) << " shows no " << Utf8(item);
  return enabled;
}

// An empty path lists the menu's own items. Otherwise the path has to end in an item with a
// submenu: one without is clicked like any other, and no captions come back.
std::vector<std::u16string> E2eTest::MenuCaptions(std::u16string_view menu, std::vector<std::u16string> path) {
  TMenuItem* top = MenuBarItem(*main, menu);
  std::vector<std::u16string> captions;
  std::string failure;
  vcltest::ExpectDialog(top->Name(), [&](TComponent& dialog) {
    RunMenuClicking(static_cast<TPopupMenu&>(dialog), path, failure, &captions);
    return false;
  });
  const TRect r = main->tlbMainMenu->ItemRect(top);
  ClickAt(*main->tlbMainMenu, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  Pump();
  if (!failure.empty()) throw vcltest::FindError(Utf8(menu) + ": " + failure);
  return captions;
}

void E2eTest::WhileMenuOpen(std::u16string_view menu, const std::function<void()>& look) {
  TMenuItem* top = MenuBarItem(*main, menu);
  std::string failure;
  bool looked = false;
  vcltest::ExpectDialog(top->Name(), [&](TComponent& dialog) {
    // `look` is called from the menu's own event loop with the menu still on the screen, just
    // before Escape closes it. `looked` tells a menu that never opened from one that did.
    RunMenuClicking(static_cast<TPopupMenu&>(dialog), {}, failure, nullptr, [&] {
      looked = true;
      look();
    });
    return false;
  });
  const TRect r = main->tlbMainMenu->ItemRect(top);
  ClickAt(*main->tlbMainMenu, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  Pump();
  if (!failure.empty()) throw vcltest::FindError(Utf8(menu) + ": " + failure);
  if (!looked) throw vcltest::FindError("the menu \"" + Utf8(menu) + "\" did not open");
}

void E2eTest::ClickTreeMenu(std::u16string_view node, std::vector<std::u16string> path) {
  // Taken before the handler is registered: it may scroll the tree, and it throws if the node is
  // missing or hidden, in which case no handler is left waiting.
  const TPoint at = TreeNodePoint(node);
  bool opened = false;
  std::string failure;
  vcltest::ExpectDialog(u"pmManager", [&](TComponent& dialog) {
    opened = true;
    return RunMenuClicking(static_cast<TPopupMenu&>(dialog), path, failure);
  });
  RightClickAt(*Tree().tvProject, at);
  Pump();
  if (!opened) throw vcltest::FindError("the tree's menu did not open on \"" + Utf8(node) + "\"");
  if (!failure.empty()) throw vcltest::FindError(Utf8(node) + ": " + failure);
}

std::vector<std::u16string> E2eTest::TreeMenuCaptions(std::u16string_view node, std::vector<std::u16string> path) {
  const TPoint at = TreeNodePoint(node);
  std::vector<std::u16string> captions;
  std::string failure;
  vcltest::ExpectDialog(u"pmManager", [&](TComponent& dialog) {
    RunMenuClicking(static_cast<TPopupMenu&>(dialog), path, failure, &captions);
    return false;
  });
  RightClickAt(*Tree().tvProject, at);
  Pump();
  if (!failure.empty()) throw vcltest::FindError(Utf8(node) + ": " + failure);
  return captions;
}

// Buttons that show only a picture are found by their hint, of which the short part before the "|"
// counts: "Save|Saves the project" answers to "Save". Gives null if no shown bar has the button.
TMenuItem* E2eTest::FindToolButton(std::u16string_view captionOrHint) const {
  for (TTBXToolbar* bar : ShownToolbars(*main))
    for (TMenuItem* item : bar->Items()->ShownItems()) {
      // An item without any width has no place on the bar where a user could click it.
      if (item->IsSeparator() || bar->ItemRect(item).Width() <= 0) continue;
      if (SameCaption(item->Caption(), captionOrHint) || SameCaption(GetShortHint(item->Hint()), captionOrHint))
        return item;
    }
  return nullptr;
}

void E2eTest::ClickToolButton(std::u16string_view captionOrHint) {
  TMenuItem* item = FindToolButton(captionOrHint);
  if (!item) throw vcltest::FindError("no shown toolbar has a button \"" + Utf8(captionOrHint) + "\"");
  TTBXToolbar* bar = ItemToolbar(*item);
  if (!bar) throw vcltest::FindError("the button \"" + Utf8(captionOrHint) + "\" is on no toolbar");
  // A click on a disabled button would do nothing, and the test would fail later with a less
  // telling message.
  if (!item->Enabled()) throw vcltest::FindError("the button \"" + Utf8(captionOrHint) + "\" is disabled");
  const TRect r = bar->ItemRect(item);
  ClickAt(*bar, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  Pump();
}

void E2eTest::ChooseInToolBox(std::u16string_view boxName, std::u16string_view entry) {
  auto& box = vcltest::Find<TTBXComboBoxItem>(*main, boxName);
  TTBXToolbar* bar = ItemToolbar(box);
  if (!bar || !bar->Showing()) throw vcltest::FindError("the box " + Utf8(boxName) + " is on no shown toolbar");
  if (!box.Enabled()) throw vcltest::FindError("the box " + Utf8(boxName) + " is disabled");
  std::string failure;
  bool opened = false;
  vcltest::ExpectDialog(box.Name(), [&](TComponent& dialog) {
    opened = true;
    return RunMenuClicking(static_cast<TPopupMenu&>(dialog), {std::u16string(entry)}, failure);
  });
  const TRect r = bar->ItemRect(&box);
  // Lands 4 units inside the right edge and not in the middle as for a button, because the click
  // has to open the box's list.
  ClickAt(*bar, TPoint{r.Right - 4, (r.Top + r.Bottom) / 2});
  Pump();
  if (!opened) throw vcltest::FindError("the list of " + Utf8(boxName) + " did not open");
  if (!failure.empty()) throw vcltest::FindError(Utf8(boxName) + ": " + failure);
}

TTreeNode& E2eTest::TreeNode(std::u16string_view text) {
  TTreeNode* node = Tree().FindNodeByText(std::u16string(text));
  if (!node) throw vcltest::FindError("the project tree has no node \"" + Utf8(text) + "\"");
  return *node;
}

// The middle of the node's label, scrolled into view as the tree does for the user.
TPoint E2eTest::TreeNodePoint(std::u16string_view text) {
  TTreeNode& node = TreeNode(text);
  RequireShowing(*Tree().tvProject, "the project tree");
  // The scrolling must come before DisplayRect, which gives the label's place as it is at that
  // moment. A point kept from before a scroll or an expansion would miss the node.
  node.MakeVisible();
  const TRect r = node.DisplayRect(/*textOnly=*/true);
  if (r.Width() <= 0) throw vcltest::FindError("the node \"" + Utf8(text) + "\" is not shown");
  return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

void E2eTest::ClickTreeNode(std::u16string_view text) {
  ClickAt(*Tree().tvProject, TreeNodePoint(text));
  Pump();
}

void E2eTest::DoubleClickTreeNode(std::u16string_view text) {
  DoubleClickAt(*Tree().tvProject, TreeNodePoint(text));
  Pump();
}

void E2eTest::ClickPaneLink(std::u16string_view textOrId) { ClickPageElement(PaneBrowser(), textOrId); }

void E2eTest::ClickPaneBack() {
  TSpeedButton& back = *Panes().btnBack;
  if (!back.Enabled()) throw vcltest::FindError("the task pane's Back button is disabled");
  ClickAt(back, TPoint{back.Width() / 2, back.Height() / 2});
  // The button's effect comes after a delay, so the wait outlasts that delay by 50 ms.
  Wait(kBackForwardDelay + 50);
}

void E2eTest::ClickPageElement(std::u16string_view id) { ClickPageElement(PaneBrowser(), id); }

void E2eTest::ClickPageElement(TCppWebBrowser& browser, std::u16string_view textOrId) {
  RequireShowing(browser, "the page");
  IHTMLElement* element = FindElement(static_cast<IHTMLDocument2*>(browser.Document()), textOrId);
  if (!element)
    throw vcltest::FindError("the page " + Utf8(browser.LocationURL()) + " has no \"" + Utf8(textOrId) + "\"");
  ClickPageElement(browser, *element, textOrId);
}

platform::ComPtr<IHTMLElement> E2eTest::FirstPageElementWith(TCppWebBrowser& browser, const char16_t* attribute,
                                                             const char16_t* value) {
  // The search stops at the first match. GetElement hands over a reference, which Adopt takes
  // without adding another, so the caller's pointer releases it; with no match the pointer is
  // empty.
  CHtmlElemFindByAttribute find(attribute, value, /*stopAtFirst=*/true);
  IterateHtmlDoc(browser.Document(), &find);
  IHTMLElement* found = nullptr;
  if (find.GetNumberOfElements() > 0) find.GetElement(&found, 0);
  return platform::ComPtr<IHTMLElement>::Adopt(found);
}

void E2eTest::ClickPageElement(TCppWebBrowser& browser, IHTMLElement& shown, std::u16string_view textOrId) {
  RequireShowing(browser, "the page");
  IHTMLElement* element = &shown;
  TBrowserServer* server = browser.ServerWindow();
  if (!server) throw vcltest::FindError("the browser has no server window");
  // Scrolled into view as a user scrolls: the wheel over the page, or over the box that
  // scrolls the browser.
  auto* scroller = dynamic_cast<TScrollBox*>(browser.Parent());
  // The place is measured anew in each round, since the notch before has moved the page.
  for (int notch = 0;; ++notch) {
    const TRect box = BoxOf(element);
    if (box.Width() <= 0 || box.Height() <= 0)
      throw vcltest::FindError("\"" + Utf8(textOrId) + "\" has no place on the page");
    TPoint middle{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
    int below = 0;  // > 0: under the visible part, < 0: above it
    // The element's middle decides. In a page 400 high, a box from 390 to 420 has its middle at
    // 405 and is scrolled up further, though its top already shows.
    if (middle.Y < 0)
      below = -1;
    else if (middle.Y >= server->ClientHeight())
      below = 1;
    TControl* wheelOver = server;
    // The outer box is looked at only once the element is within the browser's own area. The page
    // is thus scrolled first and the box around it second, each with the wheel over the part that
    // has to move.
    if (!below && scroller) {
      const TPoint inBox = scroller->ScreenToClient(server->ClientToScreen(middle));
      if (inBox.Y < 0) below = -1;
      if (inBox.Y >= scroller->ClientHeight()) below = 1;
      wheelOver = scroller;
    }
    if (!below) {
      // A box that reaches past the part of the page its parents show is clicked in the
      // middle of what shows.
      int shownRight = server->ClientWidth();
      // Each parent may cut the page off further to the left, so the smallest right edge counts,
      // measured in the page's coordinates.
      for (TControl* parent = server->Parent(); parent; parent = parent->Parent())
        shownRight =
            std::min(shownRight, server->ScreenToClient(parent->ClientToScreen(TPoint{parent->ClientWidth(), 0})).X);
      // For a box from 0 to 900 of which 300 show, the middle at 450 would fall outside, so the
      // click goes to 150.
      if (middle.X >= shownRight && box.Left < shownRight) middle.X = (std::max(box.Left, 0) + shownRight) / 2;
      ClickAt(*server, middle);
      Pump();
      return;
    }
    // Checked before the wheel turns again: after 60 notches without success the search ends, also
    // for an element that no scrolling can move.
    if (notch >= kScrollNotches) throw vcltest::FindError("\"" + Utf8(textOrId) + "\" cannot be scrolled into view");
    const TPoint at{wheelOver->ClientWidth() / 2, wheelOver->ClientHeight() / 2};
    // One notch of a wheel is 120; the negative value rolls towards the user and brings up what
    // lies further down.
    vcltest::PhysicalWheel(*wheelOver, at, below > 0 ? -120 : 120);
    Pump();
  }
}

void E2eTest::ExpectMenu(std::u16string_view name, std::vector<std::u16string> path, TPoint& at, bool& opened) {
  // `at` and `opened` are held by reference and written when the menu opens, which is after this
  // call has returned, so the caller's variables must live until then. The path is moved into the
  // handler for the same reason. A failure is recorded and not thrown, as the handler runs inside
  // the event handling.
  opened = false;
  vcltest::ExpectDialog(name, [&at, &opened, path = std::move(path)](TComponent& dialog) {
    auto& popup = static_cast<TPopupMenu&>(dialog);
    opened = true;
    at = popup.PopupPoint();
    std::string failure;
    const bool chosen = RunMenuClicking(popup, path, failure);
    if (!failure.empty()) ADD_FAILURE() << failure;
    return chosen;
  });
}

namespace {
// The pointer moved to the point of the control and the button clicked there.
void ClickWith(TControl& control, TPoint at, Qt::MouseButton button) {
  // The pointer is moved first so that the widget sees it arrive before the button goes down. The
  // input goes to the widget found under the point, which may be a child of the control's own.
  RequireShowing(control, Utf8(control.Name()));
  QPoint local;
  QWidget* hit = WidgetUnder(control, at, local);
  QTest::mouseMove(hit, local);
  QTest::mouseClick(hit, button, Qt::NoModifier, local);
}
}  // namespace

void E2eTest::ClickAt(TControl& control, TPoint at) { ClickWith(control, at, Qt::LeftButton); }
void E2eTest::RightClickAt(TControl& control, TPoint at) { ClickWith(control, at, Qt::RightButton); }
void E2eTest::MiddleClickAt(TControl& control, TPoint at) { ClickWith(control, at, Qt::MiddleButton); }

// The result is back in the controls' units and not in pixels, so sizes in those units can be
// added to it, as PageElementOnScreen does.
TPoint E2eTest::ShownOnScreen(TControl& control, TPoint at) {
  const QPoint global =
      peer::WidgetOf(control)->mapToGlobal(QPoint(TControl::ScaleToPixels(at.X), TControl::ScaleToPixels(at.Y)));
  return TPoint{TControl::ScaleFromPixels(global.x()), TControl::ScaleFromPixels(global.y())};
}

QImage E2eTest::ScreenPixelsOf(TControl& control) {
  const TPoint at = ShownOnScreen(control, {0, 0});
  // Window 0 stands for the whole screen, so the picture shows what the user sees there, including
  // anything that lies over the control.
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, at.X, at.Y, control.ClientWidth(), control.ClientHeight())
      .toImage();
}

// Images of different sizes give -1, which keeps them apart from 0 for equal ones. A row counts
// once however many of its pixels differ.
int E2eTest::RowsThatDiffer(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int rows = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        ++rows;
        break;
      }
  return rows;
}

void E2eTest::DoubleClickAt(TControl& control, TPoint at) {
  RequireShowing(control, Utf8(control.Name()));
  QPoint local;
  QWidget* hit = WidgetUnder(control, at, local);
  QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, local);
  QTest::mouseDClick(hit, Qt::LeftButton, Qt::NoModifier, local);
}

void E2eTest::DragAt(TControl& control, TPoint from, TPoint to, EDragEnd end) {
  RequireShowing(control, Utf8(control.Name()));
  QPoint local;
  QWidget* hit = WidgetUnder(control, from, local);
  // The end is worked out from the distance between the two points, because `local` belongs to the
  // widget hit, whose origin may not be the control's.
  const QPoint last = local + QPoint(TControl::ScaleToPixels(to.X - from.X), TControl::ScaleToPixels(to.Y - from.Y));
  QTest::mouseMove(hit, local);
  QTest::mousePress(hit, Qt::LeftButton, Qt::NoModifier, local);
  constexpr int kSteps = 6;
  for (int i = 1; i <= kSteps; ++i) {
    // Multiplying before dividing makes the last step land exactly on the end: a drag of 60 pixels
    // passes 10, 20 and so on up to 60.
    const QPoint at = local + (last - local) * i / kSteps;
    // The event names the left button among those held down, which marks the move as part of a
    // drag. It goes to the widget that took the press, even where the point has left it.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(hit->mapToGlobal(at)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(hit, &move);
  }
  // With another `end` the button stays down and the drag is still under way when this returns.
  if (end == EDragEnd::kDrop) QTest::mouseRelease(hit, Qt::LeftButton, Qt::NoModifier, last);
  Pump();
}

// Each key enters at the window that has the keyboard focus and goes where Qt takes it;
// the control the program shows focused is the one meant, so a focus Qt lost or an editor
// that closed under the typing fails the test there.
void E2eTest::TypeText(std::u16string_view text) {
  for (char16_t c : text) vcltest::FocusChar(vcltest::KeyTarget(), c);
  Pump();
}

void E2eTest::PressKey(WORD key, TShiftState shift) {
  vcltest::FocusKey(vcltest::KeyTarget(), key, shift);
  Pump();
}

void E2eTest::PressControlKey(char letter) {
  // Only capitals are taken, as the character is used directly as the key code; 'c' is refused,
  // not converted.
  if (letter < 'A' || letter > 'Z') throw vcltest::FindError(std::string("no control key ") + letter);
  vcltest::FocusKey(vcltest::KeyTarget(), WORD(letter), ssCtrl);
  Pump();
}

// ---- What shows --------------------------------------------------------------------------

TPaneManager& E2eTest::Panes() const { return *main->GetPaneManager(); }
TProjectManager& E2eTest::Tree() const { return *main->GetProjectManager(); }
TCppWebBrowser& E2eTest::PaneBrowser() const { return *Panes().wbHelp; }

// Gives null if the element is missing, where most of the other page methods throw, so a test can
// also check that something is absent. The pointer is borrowed from the page.
IHTMLElement* E2eTest::PaneElement(std::u16string_view textOrId) const {
  return FindElement(static_cast<IHTMLDocument2*>(PaneBrowser().Document()), textOrId);
}

TRect E2eTest::PageElementOnScreen(TCppWebBrowser& browser, std::u16string_view textOrId) const {
  IHTMLElement* element = FindElement(static_cast<IHTMLDocument2*>(browser.Document()), textOrId);
  TBrowserServer* server = browser.ServerWindow();
  if (!element || !server)
    throw vcltest::FindError("the page " + Utf8(browser.LocationURL()) + " has no \"" + Utf8(textOrId) + "\"");
  // The box is in the browser window's own coordinates. Only its corner is mapped to the screen;
  // the size can be added unchanged because both are in the same units.
  const TRect box = BoxOf(element);
  const TPoint topLeft = ShownOnScreen(*server, TPoint{box.Left, box.Top});
  return Rect(topLeft.X, topLeft.Y, topLeft.X + box.Width(), topLeft.Y + box.Height());
}

std::u16string E2eTest::PageElementText(TCppWebBrowser& browser, std::u16string_view textOrId) const {
  IHTMLElement* element = FindElement(static_cast<IHTMLDocument2*>(browser.Document()), textOrId);
  if (!element)
    throw vcltest::FindError("the page " + Utf8(browser.LocationURL()) + " has no \"" + Utf8(textOrId) + "\"");
  ATL::CComBSTR text;
  element->get_innerText(&text.m_str);
  // An empty text may come back as a null string, from which no std::u16string can be built.
  return text.m_str ? std::u16string(text.m_str) : std::u16string();
}

std::u16string E2eTest::PaneCaption() const { return Panes().btnPanes->Caption(); }

std::vector<std::u16string> E2eTest::ViewCaptions() const {
  std::vector<std::u16string> captions;
  for (int i = 0; i < main->MDIChildCount(); ++i) captions.push_back(main->MDIChildren(i)->Caption());
  return captions;
}

TCustomForm* E2eTest::ActiveView() const { return main->ActiveMDIChild(); }

// ---- Input queued at a typist's speed -----------------------------------------------------

namespace {

// Carries one step of queued input through Qt's event queue.
class QueuedStep : public QEvent {
 public:
  explicit QueuedStep(std::function<void()> step) : QEvent(Kind()), m_step(std::move(step)) {}
  static QEvent::Type Kind() {
    // The static makes the registration happen once, so the steps all carry the same event type
    // and the receiver can recognise them by it.
    static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
    return kind;
  }
  void Run() const { m_step(); }

 private:
  std::function<void()> m_step;
};

class QueuedStepReceiver : public QObject {
 public:
  bool event(QEvent* e) override {
    // Other events still need QObject's own handling, and only a QueuedStep may be cast as below.
    if (e->type() != QueuedStep::Kind()) return QObject::event(e);
    // A target that is not there fails the test; the exception stays out of Qt.
    try {
      static_cast<QueuedStep*>(e)->Run();
    } catch (const std::exception& error) {
      ADD_FAILURE() << "queued input: " << error.what();
    }
    return true;
  }
};

}  // namespace

QueuedInput::QueuedInput() : m_receiver(std::make_unique<QueuedStepReceiver>()) {}
// Qt drops the events still posted to an object that is destroyed, so the QueuedInput must live
// until its last step has run.
QueuedInput::~QueuedInput() = default;

void QueuedInput::Queue(std::function<void()> step) {
  // Qt takes over the event and deletes it after delivery, which is why it is made with new. Steps
  // run in the order posted, in whichever event loop is running by then, also that of a dialog or
  // menu an earlier step opened.
  QCoreApplication::postEvent(m_receiver.get(), new QueuedStep(std::move(step)));
}

void QueuedInput::Type(std::u16string_view text) {
  // One step for each character, and the target is looked up when the step runs: text typed after
  // a key that opens an editor goes into that editor.
  for (char16_t c : text) Queue([c] { vcltest::FocusChar(vcltest::KeyTarget(), c); });
}

void QueuedInput::Key(WORD key, TShiftState shift) {
  Queue([key, shift] { vcltest::FocusKey(vcltest::KeyTarget(), key, shift); });
}

void QueuedInput::Click(TControl& control, std::function<TPoint()> at) {
  // The point is asked for only when the step's turn comes, as earlier steps may have moved
  // things. The control is held by reference and must still exist then.
  Queue([&control, at = std::move(at)] {
    RequireShowing(control, Utf8(control.Name()));
    vcltest::WindowClick(control, at());
  });
}

void QueuedInput::Pause(unsigned ms) {
  // The time passes when this step's turn comes, not while the input is being queued.
  Queue([ms] { vcltest::Advance(ms); });
}

THtmlView& E2eTest::OpenPageView(std::u16string_view node) {
  DoubleClickTreeNode(node);
  auto* view = dynamic_cast<THtmlView*>(ActiveView());
  // The cast also gives null when no view is open at all, so both cases end here.
  if (!view) throw vcltest::FindError("\"" + Utf8(node) + "\" shows no page");
  return *view;
}

void E2eTest::RevoteEveryVoter() {
  vcltest::ExpectModal(u"TRevotingDialog", [this](TCustomForm& form) {
    for (const char16_t* button : {u"btnSelectAll", u"btnOk"}) {
      auto& pressed = vcltest::Find<TButton>(form, button);
      ClickAt(pressed, {pressed.Width() / 2, pressed.Height() / 2});
    }
    // If the clicks have not settled the dialog, it is ended with mrOk, so that the modal run
    // inside the link's click can return.
    if (form.ModalResult() == mrNone) form.SetModalResult(mrOk);
  });
  ClickPaneLink(u"revote");
  Wait(100);
}

TConsensusView& E2eTest::OpenMultiVoteBallot(int votes) {
  DoubleClickTreeNode(u"Choose a Solution");
  auto* view = dynamic_cast<TConsensusView*>(ActiveView());
  if (!view || !view->PaneBallot()) throw vcltest::FindError("\"Choose a Solution\" shows no ballot");
  // The type and the number of votes are set on the ballot directly, without clicks; opening the
  // view and the voting that follows go through the window.
  view->PaneBallot()->SetBallotType(CConsensusDocument::btMultiVote);
  view->PaneBallot()->SetVotesPerVoter(votes);
  RevoteEveryVoter();
  return *view;
}

std::string E2eTest::SavedDocument() const {
  groundwork::CUnZip zip;
  std::string xml;
  // Reads the file on disk, so changes not yet saved are missing from it. A file that does not
  // open, a missing part and a failed read all give an empty string; clearing `xml` drops whatever
  // a failed read left in it.
  if (!zip.Open(platform::FromUtf8(project).c_str())) return {};
  const int part = zip.GetPartIndex(u"Contents.xml");
  if (part < 0 || !zip.ReadPart(part, xml, 64u << 20)) xml.clear();
  zip.Close();
  return xml;
}

std::string E2eTest::Screenshot(std::string_view step) {
  Application->ProcessMessages();
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Test "Opens" with step "after" gives "e2e-Opens-after.png".
  return vcltest::SaveScreenshot(*main, "e2e-" + test + "-" + std::string(step) + ".png");
}

void E2eTest::MakeSingleValueCategory(std::u16string_view name, std::u16string_view field) {
  // The handler holds only a view of `field`, so the caller's text has to stay alive until the
  // field dialog has been answered.
  MakeSingleValueCategory(name, [this, field](TCustomForm& fieldForm) {
    auto& fields = static_cast<TNewFieldDialog&>(fieldForm);
    ClickAt(*fields.ebDisplayName, {fields.ebDisplayName->Width() / 2, fields.ebDisplayName->Height() / 2});
    TypeText(field);
    ClickAt(*fields.btnOk, {fields.btnOk->Width() / 2, fields.btnOk->Height() / 2});
  });
}

void E2eTest::MakeSingleValueCategory(std::u16string_view name, std::function<void(TCustomForm&)> answerField) {
  const auto click = [this](TControl& control) { ClickAt(control, {control.Width() / 2, control.Height() / 2}); };
  TPoint menuAt{};
  bool opened = false;
  // The answers are nested like the windows: the tree's menu opens the category dialog, and its
  // Create button opens the field dialog. The right click at the end sets all of this going.
  ExpectMenu(u"pmManager", {u"New Category"}, menuAt, opened);
  vcltest::ExpectModal(u"TNewCategoryDialog", [&](TCustomForm& form) {
    auto& dialog = static_cast<TNewCategoryDialog&>(form);
    click(*dialog.ebName);
    TypeText(name);
    click(*dialog.rbSingleValue);
    // Registered here because the click on Create runs the field dialog before it returns.
    vcltest::ExpectModal(u"TNewFieldDialog", answerField);
    click(*dialog.btnCreate);
  });
  TTreeNode* group = nullptr;
  for (TTreeNode* node = Tree().tvProject->Items().GetFirstNode(); node && !group; node = node->GetNext())
    if (node->Text() == u"Custom Categories") group = node;
  if (!group) throw vcltest::FindError("the tree has no Custom Categories node");
  group->MakeVisible();
  const TRect label = group->DisplayRect(/*textOnly=*/true);
  RightClickAt(*Tree().tvProject, {(label.Left + label.Right) / 2, (label.Top + label.Bottom) / 2});
  Pump();
  if (!opened) throw vcltest::FindError("the tree's menu did not open");
}

std::vector<std::u16string> E2eTest::ViewNodeTexts() {
  // Nodes under closed branches are opened too, so that a test can afterwards reach the nodes
  // listed.
  Tree().tvProject->FullExpand();
  Pump();
  std::vector<std::u16string> texts;
  for (int i = 0; i < Tree().tvProject->Items().Count(); ++i) {
    TTreeNode* node = Tree().tvProject->Items().Item(i);
    if (node == Tree().RelatedDocumentsNode()) continue;
    // Keeps a node only if a search for its text leads back to it. Of two nodes called "Notes"
    // just the one that TreeNode would find is listed, so each text returned names one node for
    // the click methods.
    if (Tree().FindNodeByText(node->Text()) == node) texts.push_back(node->Text());
  }
  return texts;
}

TTreeNode& E2eTest::OpenFirstPhaseCoach(const std::string& page) {
  TTreeNode* phaseNode = nullptr;
  CPhase* phase = nullptr;
  // Takes the first phase in the tree's order and stops there; nodes without data, of another type
  // or without a phase are passed over.
  for (TTreeNode* node = Tree().tvProject->Items().GetFirstNode(); node && !phase; node = node->GetNext())
    if (CNodeData* data = NodeDataOf(node); data && data->m_nType == ENodeType::ntPhase && data->m_pPhase) {
      phase = data->m_pPhase;
      phaseNode = node;
    }
  if (!phase) throw vcltest::FindError("the project has no phase");
  // The title and location are written straight into the project's phase, before the menu's "Open
  // Coach" is clicked.
  phase->GetCustomHelp()->SetTitle(u"Guide");
  phase->GetCustomHelp()->SetLocation(platform::FromUtf8(page).c_str());
  phaseNode->MakeVisible();
  const TRect label = phaseNode->DisplayRect(/*textOnly=*/true);
  TPoint menuAt{};
  bool opened = false;
  ExpectMenu(u"pmManager", {u"Open Coach"}, menuAt, opened);
  RightClickAt(*Tree().tvProject, {(label.Left + label.Right) / 2, (label.Top + label.Bottom) / 2});
  Pump();
  if (!opened) throw vcltest::FindError("the tree's menu on " + Utf8(phaseNode->Text()) + " did not open");
  return *phaseNode;
}

}  // namespace e2e
