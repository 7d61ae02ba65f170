#pragma once
// The end-to-end fixture: the program's main window started in this process as the program
// starts it (the shared pictures first, then the window, its start-up timer run), with the
// real pages and scripts of "1033/" beside the binaries, on a COPY of the installed sample
// in a fresh folder of the test's HOME. Everything a test does goes in as window-system
// input at the place a user would aim at:
// - menus: a click on the menu bar item found by its caption, then a click on the item's
//   place in the real menu widget that opens (submenus the same way);
// - toolbar buttons by caption or hint, project-tree nodes by text, task-pane links and
//   page elements by element id or text, each at its on-screen position (the page's from
//   its HTML layout), scrolled into view as a user scrolls;
// - keys and typed text at the window that has the keyboard focus, which Qt hands to
//   QApplication::focusWidget(); a key whose widget lies outside the control the program
//   shows focused fails the test, naming where it went.
// A target that a user could not reach (hidden, disabled, covered, missing) fails the test
// with what was looked for. Modal dialogs and message boxes are answered through the test
// kit's scripts (ExpectModal, ExpectMessageBox, ExpectDialog), queued before the step.
// Screenshot(step) saves the main window's picture as
// "<build>/screenshots/e2e-<test>-<step>.png".

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Types.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

class QImage;

namespace vcl {
class TCppWebBrowser;
class TTBXToolbar;
class TMenuItem;
class TTreeNode;
class TControl;
}  // namespace vcl
class QObject;
class TMainForm;
class THtmlView;
class TConsensusView;
class TUIModule;
class TPaneManager;
class TProjectManager;
struct IHTMLElement;

namespace e2e {

// A copy of the installed sample project, and where it lies.
class E2eTest : public vcltest::VclTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // ---- The program ----
  // Starts the main window on `arguments` (after the program's name and "-nosplash"); by
  // default the project copy. The user's name is known ("Ann Lee") unless `askName`.
  void Start(std::vector<std::u16string> arguments = {});
  void StartWith(std::initializer_list<std::u16string> arguments) { Start(std::vector<std::u16string>(arguments)); }
  // Frees the window as the program's end does (no close question: see Exit).
  void Stop();
  // File > Exit; the test queues the answers of what the close asks first. True when the
  // program ended.
  bool Exit();
  // Stops the window and starts it again on the project copy.
  void Reopen();
  // File > Save.
  void Save();

  // Delivers posted messages, Qt events and idle passes until nothing is left (bounded).
  void Pump();
  // Runs the timers of the virtual clock `ms` further, then pumps.
  void Wait(unsigned ms);
  // Runs the virtual clock on a step at a time, pumping after each, until `done` holds or
  // `atMostMs` have passed; whether it holds.
  bool WaitFor(const std::function<bool()>& done, unsigned atMostMs = 5000);

  // ---- Input at a place on the screen ----
  // Clicks the menu bar item of caption `menu` (the "&" may be left out) and then the
  // items of `path` in the menus that open, each by caption.
  void ClickMenu(std::u16string_view menu, std::u16string_view item);
  void ClickMenuPath(std::u16string_view menu, std::vector<std::u16string> path);
  // Opens the menu bar's menu of caption `menu` by its key with Alt and types `keys` into
  // the menus that open, each their items' keys, as File > New > Project... is Alt+F, "np".
  // What the last key chooses runs while the Alt key is still being handled, as it does for
  // a user.
  void PressMenuKeys(std::u16string_view menu, std::string_view keys);
  // File > Print... on the active view into the PDF file destination: chosen in the Print
  // dialog, OK, and the file named where the program asks for it.
  void PrintIntoPdfFile(const std::string& pdf);
  // Whether the item of that caption shows enabled in the menu the menu bar item opens
  // (the menu is opened by a click and closed with Escape).
  bool MenuItemEnabled(std::u16string_view menu, std::u16string_view item);
  // The captions (hot keys and shortcuts stripped) the menu shows, separators left out; with
  // a `path`, those of the submenu it opens.
  std::vector<std::u16string> MenuCaptions(std::u16string_view menu, std::vector<std::u16string> path = {});
  // Opens the menu of the menu bar item with a click, runs `look` while it shows and
  // closes it with Escape.
  void WhileMenuOpen(std::u16string_view menu, const std::function<void()>& look);
  // Clicks the button of that caption or hint on a shown toolbar of the main window.
  void ClickToolButton(std::u16string_view captionOrHint);
  vcl::TMenuItem* FindToolButton(std::u16string_view captionOrHint) const;
  // Opens the list of the toolbar box of that name ("cbZoom") with a click on its arrow
  // and clicks the entry.
  void ChooseInToolBox(std::u16string_view boxName, std::u16string_view entry);
  // The project tree's node with that text (fails when there is none shown).
  vcl::TTreeNode& TreeNode(std::u16string_view text);
  // Where a click on the node's label lands (scrolled into view first).
  vcl::TPoint TreeNodePoint(std::u16string_view text);
  void ClickTreeNode(std::u16string_view text);
  void DoubleClickTreeNode(std::u16string_view text);
  // A right click on the node, then a click on each item of `path` in the tree's menu.
  void ClickTreeMenu(std::u16string_view node, std::vector<std::u16string> path);
  // The captions the tree's menu on the node shows (or its submenu at the end of `path`).
  std::vector<std::u16string> TreeMenuCaptions(std::u16string_view node, std::vector<std::u16string> path = {});
  // Clicks the task pane's element with that id, or else the link (or clickable element)
  // whose text is `textOrId`.
  void ClickPaneLink(std::u16string_view textOrId);
  // The same in the page of another browser (a view's page).
  void ClickPageElement(vcl::TCppWebBrowser& browser, std::u16string_view textOrId);
  // The element itself (one of several with an id, say); `what` names it in a failure.
  void ClickPageElement(vcl::TCppWebBrowser& browser, IHTMLElement& element, std::u16string_view what);
  // The first element of the browser's page whose attribute has that value; null without one.
  static platform::ComPtr<IHTMLElement> FirstPageElementWith(vcl::TCppWebBrowser& browser, const char16_t* attribute,
                                                             const char16_t* value);
  // The task pane's Back button, and the wait that lets quick clicks add up.
  void ClickPaneBack();
  // Clicks the task pane's page element by id only.
  void ClickPageElement(std::u16string_view id);
  // The next pop-up menu of that name (a page's menu, a view's context menu) records where
  // on the screen it opens and clicks the items of `path` in it (none: it closes with
  // Escape); `opened` tells whether it came.
  void ExpectMenu(std::u16string_view name, std::vector<std::u16string> path, vcl::TPoint& at, bool& opened);
  // A left click at a point of a control, delivered to whatever shows there.
  void ClickAt(vcl::TControl& control, vcl::TPoint at);
  void DoubleClickAt(vcl::TControl& control, vcl::TPoint at);
  void RightClickAt(vcl::TControl& control, vcl::TPoint at);
  // The middle button, which pastes the primary selection in a text field.
  void MiddleClickAt(vcl::TControl& control, vcl::TPoint at);
  // Where the window system shows a point of a control on the screen (read from the
  // widgets, not from the class library's own arithmetic).
  static vcl::TPoint ShownOnScreen(vcl::TControl& control, vcl::TPoint at);
  // What the window system shows of a control's client area, read back from the screen;
  // and how many rows of one such picture differ from another (-1: they differ in size).
  static QImage ScreenPixelsOf(vcl::TControl& control);
  static int RowsThatDiffer(const QImage& a, const QImage& b);
  // How a drag ends: the button let go at its end (a drop), or held there, the drag going on
  // as while a user looks for where to drop.
  enum class EDragEnd { kDrop, kHold };
  // Presses the left button at `from` and moves in steps to `to`, letting go there or not.
  void DragAt(vcl::TControl& control, vcl::TPoint from, vcl::TPoint to, EDragEnd end = EDragEnd::kDrop);
  // Types the text character by character as the window system delivers keys (see above).
  void TypeText(std::u16string_view text);
  // A key (a virtual key) with the modifiers, delivered the same way.
  void PressKey(WORD key, vcl::TShiftState shift = 0);
  // The texts of the project tree's nodes that open a view (the related documents' node
  // only adds a link), the tree fully expanded, each text once, in the tree's order.
  std::vector<std::u16string> ViewNodeTexts();
  // The tree's first phase given a coach page of the team's own (the file `page`), as the
  // Add Coach dialog leaves it, and Open Coach clicked in the tree's menu on it; its node.
  vcl::TTreeNode& OpenFirstPhaseCoach(const std::string& page);
  // A single-value category made as a user makes one: New Category on the tree's Custom
  // Categories node, its name, the single-value kind and Create; the view that opens asks
  // for a first field, which gets a name and OK.
  void MakeSingleValueCategory(std::u16string_view name, std::u16string_view field);
  // The same with the first field's dialog answered by `answerField`.
  void MakeSingleValueCategory(std::u16string_view name, std::function<void(vcl::TCustomForm&)> answerField);
  // Ctrl with a letter ('A' ... 'Z') as the window system sends it: the press carries the
  // letter's control character (Ctrl+V types character 22).
  void PressControlKey(char letter);

  // ---- What shows ----
  TMainForm& Main() const { return *main; }
  TPaneManager& Panes() const;
  TProjectManager& Tree() const;
  vcl::TCppWebBrowser& PaneBrowser() const;
  // The element of the task pane's page with that id or text, or null.
  IHTMLElement* PaneElement(std::u16string_view textOrId) const;
  // Where the element with that id or text of the browser's page lies on the screen.
  vcl::TRect PageElementOnScreen(vcl::TCppWebBrowser& browser, std::u16string_view textOrId) const;
  // The text the element with that id or text shows (its innerText); fails without one.
  std::u16string PageElementText(vcl::TCppWebBrowser& browser, std::u16string_view textOrId) const;
  // The task pane's caption as its bar shows it.
  std::u16string PaneCaption() const;
  // The captions of the open views, in the window list's order.
  std::vector<std::u16string> ViewCaptions() const;
  vcl::TCustomForm* ActiveView() const;
  // Opens the view of that tree node with a double click; fails when it shows no page.
  THtmlView& OpenPageView(std::u16string_view node);
  // Every voter of the ballot shown sent back to vote by the tasks pane's Revote (its
  // dialog's Select All, then OK): the voters' list shows.
  void RevoteEveryVoter();
  // The sample's ballot opened and made a multi-vote of `votes` per voter, every voter sent
  // back to vote: the voters' list of a ballot whose pages show check boxes.
  TConsensusView& OpenMultiVoteBallot(int votes);
  // Saves the main window's picture for this step; returns its path.
  std::string Screenshot(std::string_view step);
  // The project document of the project copy's file as saved ("Contents.xml" of the
  // package); empty when it cannot be read.
  std::string SavedDocument() const;

  // The project copy, the installed sample, the test's own folder.
  std::string project, sample, folder;
  TMainForm* main = nullptr;
  TUIModule* module = nullptr;
  bool askName = false;

 private:
  // The user's settings and data folders as the test found them, put back at its end.
  std::vector<std::unique_ptr<lvtest::KeptFolder>> keptFolders;
};

// Input queued as a typist at speed gives it: every event waits in Qt's queue behind the
// ones before, and none is delivered until the test pumps; then Qt hands them over one
// after the other in one go, as it hands over what waits from the window system on a busy
// machine where the user typed on while a row was stored. Each enters at its window as the
// window system's input does and finds its target when its turn comes: a key goes to Qt's
// focus widget then (and fails the test when that lies outside the control the program
// shows focused), a click to what shows at its point then.
class QueuedInput {
 public:
  QueuedInput();
  ~QueuedInput();
  QueuedInput(const QueuedInput&) = delete;
  QueuedInput& operator=(const QueuedInput&) = delete;

  // Each character its own key press.
  void Type(std::u16string_view text);
  void Key(WORD key, vcl::TShiftState shift = 0);
  // A left click at the point of the control that `at` answers when the click's turn comes.
  void Click(vcl::TControl& control, std::function<vcl::TPoint()> at);
  // The typist's wait: the virtual clock moves on when its turn comes.
  void Pause(unsigned ms);

 private:
  void Queue(std::function<void()> step);
  std::unique_ptr<QObject> m_receiver;
};

// Text as UTF-8 for messages.
std::string Utf8(std::u16string_view text);

}  // namespace e2e
