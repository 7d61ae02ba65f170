#pragma once
// Forms, frames, data modules, the application object with its message queue, idle
// processing and help, the screen model, and the key pipeline.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/ModalDriver.h"

namespace vcl {

class TApplication;
class TScreen;
class TCustomForm;
class TMdiChildFrame;
class TTimer;
struct TCursorImage;

// The application and screen objects of the process.
extern TApplication* Application;
extern TScreen* Screen;

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TMessageEvent = std::function<void(TMsg& Msg, bool& Handled)>;
using THelpEvent = std::function<bool(WORD Command, std::intptr_t Data, bool& CallHelp)>;
using TShortCutEvent = std::function<void(TMsg& Msg, bool& Handled)>;

// clang-format off
enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                       poMainFormCenter, poOwnerFormCenter };
// clang-format on
using enum TPosition;
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using enum TFormBorderStyle;
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;
enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
using enum TFormStyle;
enum class TTileMode { tbHorizontal, tbVertical };
using enum TTileMode;

// What a menu bar (or an action list) offers the key pipeline: runs the command of a
// shortcut and says whether it had one.
class IShortCutHandler {
 public:
  virtual ~IShortCutHandler() = default;
  virtual bool HandleShortCut(TShortCut shortCut) = 0;
};

// What an action list offers the form that owns it: the shortcuts of its actions (tried
// before the menu bar's) and the update of its actions at each idle pass.
class IFormActions : public IShortCutHandler {
 public:
  virtual void UpdateActions() = 0;
};

class TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  // Fires OnCreate (once).
  void AfterConstruction() override;

  void SetVisible(bool visible) override;
  bool Showing() const override { return Visible(); }
  void SetParent(TWinControl* parent) override;

  // Shows the form modally and returns its modal result once it has one and OnCloseQuery
  // agrees. EInvalidOperation for a form that is already visible or disabled.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return m_modalResult; }
  void SetModalResult(TModalResult result) { m_modalResult = result; }
  bool IsModal() const { return m_modal; }
  // The modal loop's steps: prepare and show, close when a result is set (OnCloseQuery may
  // refuse: the result goes back to mrNone), hide and finish.
  void BeginModal();
  void CloseModal();
  void EndModal();

  // Asks OnCloseQuery (MDI children first, for a frame) and, when agreed, fires OnClose and
  // acts on its action. A modal form only gets mrCancel as its result.
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages that are waiting have been handled.
  void Release();

  TWinControl* ActiveControl() const { return m_activeControl; }
  // The control of this window that has the keyboard focus. An MDI frame and its active
  // child each keep an active control; the focus is the frame's own while it was last put
  // into one of the frame's controls, and the child's once the child or one of its
  // controls took it. Other forms answer ActiveControl.
  TWinControl* FocusedControl() const;
  // Internal: notes at an MDI frame whether the focus went to the frame's own controls or
  // to a child's (the window system's focus may come back to a control that is active).
  void NoteFocusPlaced(TWinControl* control);
  // Focuses `control`, firing OnExit and OnEnter from the old control up and down to the
  // new one. A hidden form only remembers the control and enters it when it shows.
  void SetActiveControl(TWinControl* control);
  // Moves the focus in tab order from the active control; true when it moved.
  bool SelectNext(bool forward);
  // Internal: an active control of the active form that can no longer take the keys (it or
  // a parent was disabled) hands them to the first control in tab order that can: the
  // form's record of its focus stays one the window system can give back to it.
  void LeaveUnfocusableActiveControl();
  bool Active() const;
  // Makes this the active form.
  void Activate();

  TPosition Position() const { return m_position; }
  void SetPosition(TPosition position) { m_position = position; }
  TFormBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TFormBorderStyle style);
  TWindowState WindowState() const { return m_windowState; }
  void SetWindowState(TWindowState state);
  TFormStyle FormStyle() const { return m_formStyle; }
  void SetFormStyle(TFormStyle style);
  bool KeyPreview() const { return m_keyPreview; }
  void SetKeyPreview(bool preview) { m_keyPreview = preview; }
  // A see-through window: with AlphaBlend its opacity is AlphaBlendValue (0 to 255).
  bool AlphaBlend() const { return m_alphaBlend; }
  void SetAlphaBlend(bool blend);
  int AlphaBlendValue() const { return m_alphaBlendValue; }
  void SetAlphaBlendValue(int value);

  // The menu bar's shortcut test (not owned).
  void SetMenuShortCuts(IShortCutHandler* handler) { m_menuShortCuts = handler; }
  IShortCutHandler* MenuShortCuts() const { return m_menuShortCuts; }
  // OnShortCut, then the shortcuts of the action lists the form owns, then the menu bar's;
  // true when the key was a shortcut.
  virtual bool IsShortCut(TMsg& Message);
  // Updates the actions of the action lists the form owns (each idle pass does it for
  // the showing forms).
  virtual void UpdateActions();
  // Dialog navigation keys after the shortcuts, unless the focused control wants the key:
  // Tab and Shift+Tab move the focus; Enter and Escape are offered to the controls (the
  // default, focused or cancel button clicks). True when the key was used.
  bool DialogKey(WORD key, TShiftState shift) override;
  // Offers a mnemonic to the showing, enabled controls of the form, in tab order of their
  // parents (depth first), until one takes it.
  bool DialogChar(char16_t key) override;
  // F10: the first menu of the form's menu bar opens; true when there is one.
  bool OpenFirstMenu() override;
  // The window system resized the window (pixels).
  void WindowResized(int widthPixels, int heightPixels);
  // The window system moved the window (pixels).
  void WindowMoved(int leftPixels, int topPixels);
  // The window manager maximised, minimised or restored the window (its title bar, its
  // keys). The bounds follow in WindowResized and WindowMoved; nothing goes back to the
  // window, whose manager keeps the bounds to restore. In full screen the state stays the
  // one the window goes back to.
  void WindowStateChanged(TWindowState state);

  // MDI frame: its children in most-recently-activated order (the active one first).
  int MDIChildCount() const { return static_cast<int>(m_mdiChildren.size()); }
  TCustomForm* MDIChildren(int index) const;
  TCustomForm* ActiveMDIChild() const { return m_mdiChildren.empty() ? nullptr : m_mdiChildren.front(); }
  // Tiles the children that are not minimised, the oldest first: horizontally (the
  // default) one above the other, in columns; vertically side by side, in rows. The last
  // column's or row's windows share all of it.
  void Tile();
  TTileMode TileMode() const { return m_tileMode; }
  void SetTileMode(TTileMode mode) { m_tileMode = mode; }
  void Cascade();
  void Next();
  void Previous();
  // Restores every minimised child to its normal bounds.
  void RestoreMinimizedChildren();
  // Minimises every child.
  void MinimizeAllChildren();
  // Closes the children from the last to the first, each through its Close (so each
  // may refuse, or minimise or free itself as its OnClose says).
  void CloseAllChildren();
  // Lines the minimised children up along the bottom of the client area, left to right
  // and row above row, in the order they are listed.
  void ArrangeIcons();
  // The window of the client area the children live in. Messages sent to it are the
  // frame's: WM_MDIACTIVATE (wParam: the child's handle), WM_MDIRESTORE, WM_MDIMAXIMIZE,
  // WM_MDIDESTROY (the same), WM_MDINEXT (lParam 0: next, else previous), WM_MDITILE,
  // WM_MDICASCADE, WM_MDIICONARRANGE and WM_MDIGETACTIVE (answers the active child's handle).
  HWND ClientHandle() const { return m_formStyle == fsMDIForm ? Handle() : 0; }
  // The client area of the children, in the frame's client units.
  TRect MDIClientRect() const { return m_mdiClient; }
  // A minimised MDI child's icon, and the bounds of the normal state a minimised or
  // maximised child goes back to.
  TRect RestoreBounds() const { return m_restoreBounds; }
  // The window manager's full-screen state: the window covers its monitor, without frame;
  // leaving gives back the bounds and window state it had. The desktop's own panels and
  // settings are the window manager's business and stay as they are.
  bool FullScreen() const { return m_fullScreen; }
  void SetFullScreen(bool fullScreen);
  // Of an MDI child: the frame it lives in (null for other forms), and the caption bar and
  // border it shows while it is not maximised (null for other forms).
  TCustomForm* MDIFrame() const;
  TMdiChildFrame* MDIChildFrame() const { return m_childFrame.get(); }
  // Inside the caption bar and border of an MDI child that shows them.
  TRect ClientRect() const override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;
  TShortCutEvent OnShortCut;

 protected:
  void TextChanged() override;
  bool RenamesOnClash() const override { return true; }
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void Paint() override;
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  void Dispatch(TMessage& Message) override;
  // Bounds the window system gave the window are not sent back to it.
  void UpdatePeerGeometry() override;

 private:
  // Offers something to the showing, enabled controls in the order of their parents,
  // depth first, until one takes it.
  bool OfferToControls(const std::function<bool(TControl&)>& offer);
  // Places the form as Position asks, each time it is shown.
  void PlaceByPosition();
  // An MDI child's state changed: its client area and caption bar follow.
  void MDIChildStateSet(TWindowState state);
  void MDIChildActivated(TCustomForm* child);
  void MDIChildGone(TCustomForm* child);
  void LayoutMaximizedChild(TCustomForm* child);
  // Moves a child into or out of the minimised and maximised states, keeping its normal
  // bounds and giving it an icon slot; returns whether the state changed.
  bool ChangeMDIChildState(TCustomForm* child, TWindowState state);
  TRect IconSlot(int index) const;
  // Where a child with these normal bounds shows: within the client area.
  TRect NormalPlace(const TRect& bounds) const;
  int FreeIconSlot(const TCustomForm* except) const;
  TCustomForm* MDIChildOfHandle(WPARAM handle) const;
  bool DispatchMDIClient(TMessage& Message);
  void ApplyWindowFrame();
  void SetShown(bool visible);

  TModalResult m_modalResult = mrNone;
  bool m_modal = false;
  bool m_created = false;
  TWinControl* m_activeControl = nullptr;
  TWinControl* m_focusTarget = nullptr;
  bool m_enterOnShow = false;
  // Of an MDI frame: the focus was last put into one of its own controls, not a child's.
  bool m_focusInFrame = false;
  TPosition m_position = poDesigned;
  TFormBorderStyle m_borderStyle = bsSizeable;
  TWindowState m_windowState = wsNormal;
  TFormStyle m_formStyle = fsNormal;
  bool m_keyPreview = false;
  bool m_alphaBlend = false;
  int m_alphaBlendValue = 255;
  IShortCutHandler* m_menuShortCuts = nullptr;
  std::vector<TCustomForm*> m_mdiChildren;
  TCustomForm* m_mdiFrame = nullptr;             // of an MDI child: the frame it lives in
  std::unique_ptr<TMdiChildFrame> m_childFrame;  // of an MDI child
  TRect m_mdiClient;
  TRect m_restoreBounds;
  TTileMode m_tileMode = tbHorizontal;
  bool m_fullScreen = false;
  TRect m_fullScreenBounds;
  // Set while the bounds follow the window system's (see UpdatePeerGeometry).
  bool m_followingWindow = false;
  TCustomForm* m_activeBeforeModal = nullptr;
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// A reusable panel of controls placed on forms.
class TFrame : public TCustomControl {
 public:
  explicit TFrame(TComponent* AOwner);

 protected:
  bool RenamesOnClash() const override { return true; }
};

// A container of non-visual components.
class TDataModule : public TComponent {
 public:
  explicit TDataModule(TComponent* AOwner);
  ~TDataModule() override;
  // Fires OnCreate (once).
  void AfterConstruction() override;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

 protected:
  bool RenamesOnClash() const override { return true; }

 private:
  bool m_created = false;
};

class TMonitor {
 public:
  int MonitorNum = 0;
  bool Primary = false;
  TRect BoundsRect;
  TRect WorkareaRect;
  int Left() const { return BoundsRect.Left; }
  int Top() const { return BoundsRect.Top; }
  int Width() const { return BoundsRect.Width(); }
  int Height() const { return BoundsRect.Height(); }
};

// The screen model: forms, the active form and control, monitors, pixels per inch and the
// cursor. Read from the desktop when the application starts; tests set it.
// Positions and sizes of controls, forms and monitors are in 96-dpi units: the window layer
// scales them by PixelsPerInch / 96 (TControl::ScaleToPixels), so a size in 96-dpi units is
// used as it is, never scaled by the pixels per inch again.
class TScreen : public TObject {
 public:
  int PixelsPerInch() const { return m_pixelsPerInch; }
  void SetPixelsPerInch(int ppi) { m_pixelsPerInch = ppi > 0 ? ppi : 96; }
  int MonitorCount() const { return static_cast<int>(m_monitors.size()); }
  const TMonitor& Monitors(int index) const;
  // The monitors; the first primary one is the primary monitor. An empty list leaves one
  // monitor of 1024 x 768.
  void SetMonitors(std::vector<TMonitor> monitors);
  const TMonitor& PrimaryMonitor() const;
  // The monitor that holds most of `r` (the primary one when none does).
  const TMonitor& MonitorFromRect(const TRect& r) const;
  TRect DesktopRect() const;
  TRect WorkAreaRect() const { return PrimaryMonitor().WorkareaRect; }
  int Width() const { return PrimaryMonitor().Width(); }
  int Height() const { return PrimaryMonitor().Height(); }

  TCustomForm* ActiveForm() const { return m_activeForm; }
  TWinControl* ActiveControl() const;
  int FormCount() const { return static_cast<int>(m_forms.size()); }
  TCustomForm* Forms(int index) const;
  // The override cursor of the whole application (crDefault: none).
  TCursor Cursor() const { return m_cursor; }
  void SetCursor(TCursor cursor);
  // The program's cursors by id (Cursors.h); null for an id without one.
  std::shared_ptr<const TCursorImage> Cursors(TCursor id) const;
  void SetCursors(TCursor id, std::shared_ptr<const TCursorImage> cursor);

  TNotifyEvent OnActiveFormChange;

  // Internal: kept by the forms.
  void AddForm(TCustomForm* form);
  void RemoveForm(TCustomForm* form);
  void SetActiveForm(TCustomForm* form);

  TScreen();

 private:
  int m_pixelsPerInch = 96;
  std::vector<TMonitor> m_monitors;
  std::vector<TCustomForm*> m_forms;
  TCustomForm* m_activeForm = nullptr;
  TCursor m_cursor = crDefault;
  std::map<TCursor, std::shared_ptr<const TCursorImage>> m_cursors;
};

class TApplicationEvents;

// The events the application fires; the application has a set, and so has each
// TApplicationEvents.
struct TApplicationEventHandlers {
  TIdleEvent OnIdle;
  TMessageEvent OnMessage;
  TNotifyEvent OnHint;
  THelpEvent OnHelp;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
};

class TApplication : public TComponent, public TApplicationEventHandlers {
 public:
  TApplication();
  ~TApplication() override;

  // Makes the platform application and reads the screen; the program calls it first.
  void Initialize();
  // Makes a form of class T, fires its OnCreate, and makes it the main form when there is
  // none yet.
  template <class T>
  void CreateForm(T*& reference) {
    reference = New<T>(this);
    if (!m_mainForm) m_mainForm = reference;
  }
  // Shows the main form and runs the message loop until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return m_terminated; }
  // Clears Terminated, so that a message loop can run again (tests run many).
  void Restart() { m_terminated = false; }
  // Handles one message, or runs an idle pass (and waits for input when it is done).
  // Posted messages go before input here and at the second delivery point (see
  // PostMessage).
  void HandleMessage();
  // Handles the input and the posted messages that are waiting now, then returns.
  void ProcessMessages();
  // One idle pass: OnIdle of the application and every TApplicationEvents, then the
  // update of the actions of the showing forms. Returns Done.
  bool DoIdle();

  TCustomForm* MainForm() const { return m_mainForm; }
  void SetMainForm(TCustomForm* form) { m_mainForm = form; }
  const std::u16string& Title() const { return m_title; }
  void SetTitle(std::u16string_view title) { m_title = title; }
  // The icon every window of the program shows, from pictures of several sizes, and the
  // name of the program's desktop entry; after Initialize.
  void SetIcon(const std::vector<std::string>& pictureFiles, std::string_view desktopEntry);
  const std::u16string& Hint() const { return m_hint; }
  // Sets the hint of the control under the mouse; fires OnHint when it changes.
  void SetHint(std::u16string_view hint);
  bool ShowHint() const { return m_showHint; }
  void SetShowHint(bool show) { m_showHint = show; }
  // The hint window: while the mouse rests on a control that shows hints, the short part
  // of its hint (or of the toolbar item under the mouse) shows after HintPause on the
  // timer clock, for HintHidePause; moving on to another hint while one shows takes
  // HintShortPause. Milliseconds.
  int HintPause() const { return m_hintPause; }
  void SetHintPause(int ms) { m_hintPause = ms > 0 ? ms : 1; }
  int HintShortPause() const { return m_hintShortPause; }
  void SetHintShortPause(int ms) { m_hintShortPause = ms > 0 ? ms : 1; }
  int HintHidePause() const { return m_hintHidePause; }
  void SetHintHidePause(int ms) { m_hintHidePause = ms > 0 ? ms : 1; }
  // The mouse is over `control` (null: over none), where `hint` applies: its long part
  // becomes Hint (OnHint fires when it changes); its short part is the one the hint
  // window will show. The same control and hint again change nothing.
  void HintMouseMessage(TControl* control, std::u16string_view hint);
  // The mouse moved over `control` (client units): leaving the rectangle that the shown
  // (or refused) hint belongs to asks the control again after the pause.
  void HintMouseMoved(TControl& control, TPoint at);
  // Hides the hint window and forgets the control (a click, a key, the control going).
  void CancelHint();
  bool HintShowing() const { return m_hintShowing; }
  // The text the hint window shows (or last showed).
  const std::u16string& HintWindowText() const { return m_hintText; }
  TControl* HintControl() const { return m_hintControl; }
  bool ShowMainForm() const { return m_showMainForm; }
  void SetShowMainForm(bool show) { m_showMainForm = show; }

  // Help: OnHelp of the application and of every TApplicationEvents, until one handles it.
  bool HelpContext(int context);
  bool HelpCommand(WORD command, std::intptr_t data);

  // A message box through the modal driver.
  int MessageBox(std::u16string_view text, std::u16string_view caption, UINT flags);

  // The message queue. Posted messages wait until messages are processed; then each goes
  // to OnMessage and, unless handled there, to its window's Dispatch. A window that is
  // gone by then drops its messages.
  //
  // Posted messages come before input, as the system's own loop takes them first: a
  // message posted while an input is handled (a key, a click, an input method's commit)
  // comes before every input after it, also input that the window system had already
  // handed to Qt (a typist's keys behind an Enter). They are delivered at two points:
  // - HandleMessage and ProcessMessages: the program's loop and the modal loops of this
  //   library;
  // - DeliverPostedMessages, which the platform's application filter calls as input enters
  //   the program: at a window, from the window system, and at the focused widget, from the
  //   input method's context (its commits and compositions do not pass a window). So a
  //   posted handler may run inside Qt's delivery of an input event and inside Qt's own
  //   nested loops (file dialogs), and must not assume the program's loop. While a popup
  //   menu is open nothing is delivered there: the messages wait until it has closed.
  // At the second point a message that posts itself again is served eight rounds at the
  // most, so that it cannot hold the input off; the rest waits for the next point. A
  // window that a delivered message frees takes no more of the input that waited for it.
  // Input keeps its order there: a posted handler may pump or run a modal box while the
  // input whose entry delivered it waits, and that loop takes the input typed after; the
  // waiting input is handled before any of it, once, where it would go now (its window,
  // or, while a modal box or popup menu keeps that window from input, a key to the box or
  // menu, as the system hands waiting keys to the window that has the keyboard; a click
  // there is dropped, as the box's loop drops it).
  bool PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  int PendingMessages() const { return static_cast<int>(m_queue.size()); }
  // Delivers the posted messages that wait, and those they post in turn (eight rounds at
  // the most). The platform calls it before it hands over input (see PostMessage), so that
  // a message posted while an input was handled comes before every input after it, also
  // input that was already waiting.
  void DeliverPostedMessages();
  // The first posted message for `window` (0: any) with a number in [first, last] (both 0:
  // any), taken off the queue when `remove`; false when none waits. Input is not queued
  // here (the key pipeline delivers it), so a poll never hands out keys or clicks.
  bool PeekMessage(TMsg& msg, HWND window, UINT first, UINT last, bool remove);
  // A message taken with PeekMessage goes where a posted message goes.
  void DispatchMessage(TMsg& msg) { DeliverMessage(msg); }
  // Hands a message to OnMessage and the listeners; true when one handled it.
  bool IsMessageHandled(TMsg& msg);

  // Whether the application is the active one of the desktop (true until told otherwise).
  bool Active() const { return m_active; }
  // Internal: the application became active (true) or another one did.
  void ActiveChanged(bool active);
  // Internal: the listeners, in the order they were made.
  void AddListener(TApplicationEvents* events);
  void RemoveListener(TApplicationEvents* events);
  // Internal: a form is going.
  void FormDestroyed(TCustomForm* form);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void HintTimerFired();
  bool DeliverOneMessage();
  // The messages waiting now, none that they post.
  void DeliverWaitingMessages();
  void DeliverMessage(TMsg& msg);
  // The application's handler set, then each listener's, until `handle` returns true.
  // Returns whether one did.
  bool EachHandlerSet(const std::function<bool(TApplicationEventHandlers&)>& handle);
  // Hides a showing hint and starts the pause to the next one.
  void RearmHint();

  TCustomForm* m_mainForm = nullptr;
  std::u16string m_title;
  std::u16string m_hint;
  bool m_showHint = true;
  int m_hintPause = 500;
  int m_hintShortPause = 50;
  int m_hintHidePause = 2500;
  TControl* m_hintControl = nullptr;
  std::u16string m_hintSource;
  std::u16string m_hintText;
  bool m_hintShowing = false;
  // The screen rectangle the last hint was given for; none before the control is asked.
  TRect m_hintRect;
  bool m_hintRectSet = false;
  // When the mouse last moved off a hint that showed (timer clock), for the short pause.
  std::uint64_t m_hintMovedOffAt = 0;
  bool m_hintMovedOff = false;
  TTimer* m_hintTimer = nullptr;
  bool m_showMainForm = true;
  bool m_terminated = false;
  bool m_active = true;
  std::deque<TMsg> m_queue;
  std::vector<TApplicationEvents*> m_listeners;
};

// Further listeners to the application's events; each made one hears them all.
class TApplicationEvents : public TComponent, public TApplicationEventHandlers {
 public:
  explicit TApplicationEvents(TComponent* AOwner);
  ~TApplicationEvents() override;
};

bool PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// Stops the drawing of one window (and what lies in it) until LockWindowUpdate(0); one
// window at a time, as the window system allows. False when another window is locked or
// the handle names no window. The window is drawn afresh when it is unlocked.
bool LockWindowUpdate(HWND window);
// The locked window, or 0.
HWND LockedWindow();
// Polling the queue, as waits that pump messages do it. PeekMessage looks at the posted
// messages of the application (see TApplication::PeekMessage; the PM_QS_* filters are
// taken and change nothing, since input is never queued); when nothing waits it runs the
// timers that are due, and on the virtual clock of tests it moves the clock on by 1 ms,
// so that a loop that polls until some time has passed ends there too.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_QS_POSTMESSAGE = 0x00980000;
constexpr UINT PM_QS_PAINT = 0x00200000;
constexpr UINT PM_QS_SENDMESSAGE = 0x00400000;
bool PeekMessage(TMsg* msg, HWND window, UINT first, UINT last, UINT remove);
// Rests the thread, dispatching nothing, until a message is posted or the loop is woken
// (WakeUpMessageLoop), a timer falls due, or `ms` milliseconds have passed, whichever comes
// first; at once when a message waits already. The caller polls again after it. On the
// virtual clock of tests the rest moves the clock on instead, to one millisecond short of
// that time (the caller's next PeekMessage moves it the last millisecond); wake-ups from
// other threads are not waited for there.
void WaitMessage(DWORD ms);
// Characters come with the key pipeline: nothing to translate.
inline bool TranslateMessage(const TMsg*) { return false; }
void DispatchMessage(TMsg* msg);
// Milliseconds of the timer clock (wrapping at 2^32, as the tick count does).
DWORD GetTickCount();

// The key pipeline, as the widgets and the test kit's actions deliver keys to the focused
// control: the application's OnMessage, then the form's IsShortCut (OnShortCut, the menu
// bar), then the MDI keys in an MDI child (Ctrl+F4 closes it, Ctrl+F6 or Ctrl+Tab
// activates the next child, with Shift the previous one, Alt+Minus opens its window menu),
// then for an MDI child its frame's IsShortCut, then KeyPreview of the form, then the control's
// KeyDown, KeyPress and KeyUp. After KeyDown, Alt with a letter or digit offers the mnemonic
// to the form's controls; F1 that nobody took asks for help on the control's help
// context, else its parents', else the active form's.
namespace input {
// True when the key went no further than OnMessage, a shortcut or dialog navigation: no
// character follows it then.
bool KeyDown(TWinControl& control, WORD key, TShiftState shift);
// The character of a key pressed with `shift`: what the control reads of the keys held while
// it handles the character is that, never what an outer key being handled was given with
// (Alt+F's Alt, while the menu it opened and the dialog chosen there run).
void KeyPress(TWinControl& control, char16_t key, TShiftState shift);
void KeyUp(TWinControl& control, WORD key, TShiftState shift);
// The widget of `control` received the focus.
void FocusIn(TWinControl& control);
// Tab or Shift+Tab on `control`'s form; true when the focus moved.
bool TabKey(TWinControl& control, bool forward);
}  // namespace input

}  // namespace vcl
