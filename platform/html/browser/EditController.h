#pragma once
// The input of a page: every key and mouse event of the view takes one route, and the
// editing gestures of editable content (design mode, content-editable elements, text
// boxes) act at its end.
//
// The route of one event:
//   1. (the control) the application's message hook, which may drop a message or change
//      its key;
//   2. keys only: the host handler's TranslateAccelerator (HtmlBrowser::HostWithholdsKey);
//   3. DOM dispatch at the target (the element under the mouse, or for keys the focused
//      element or the one holding the caret), bubbling to the document: attachEvent
//      handlers, property and inline handlers; a returnValue of false cancels the
//      editor's default action. Behaviours that advised an element on the path hear
//      mouse down, move and up by Invoke with -605, -606 and -607, the click (-600), the
//      double click (-601) and the context menu (1023); before a move, those of the
//      elements the mouse left hear mouse out (0x80010009) and those it entered mouse
//      over (0x80010008), an element and its ancestors counting as one;
//   4. the edit designers in the order they were added, PreHandleEvent with the event's
//      dispatch id and the event object the handlers saw: S_OK consumes the event from
//      the editor (later designers are not asked);
//   5. the editor's default action (caret, selection, typing, control selection and
//      resizing, form controls, the browser's own keys);
//   6. PostHandleEvent of every designer when the event was not consumed, then
//      PostEditorEventNotify of every designer.
//
// The caret and the selection are the editing model's (EditContext); this moves them.
// A run of typing (characters typed one after another, with nothing else between) is one
// undo unit: it ends when the caret moves, the selection changes or any other command or
// undo step runs.
//
// Points are client pixels of the view (the page zoomed by its body's runtime zoom);
// offsetX/offsetY of events are relative to the source's padding edge.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/DataObject.h"
#include "platform/html/dom/Editing.h"
#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/html/mshtml/MsHtmlEdit.h"

namespace html::browser {

class HtmlBrowser;

// Dispatch ids of the element events, as designers and behaviours get them.
constexpr DISPID DISPID_EVMETH_ONCLICK = -600;
constexpr DISPID DISPID_EVMETH_ONDBLCLICK = -601;
constexpr DISPID DISPID_EVMETH_ONKEYDOWN = -602;
constexpr DISPID DISPID_EVMETH_ONKEYPRESS = -603;
constexpr DISPID DISPID_EVMETH_ONKEYUP = -604;
constexpr DISPID DISPID_EVMETH_ONMOUSEDOWN = -605;
constexpr DISPID DISPID_EVMETH_ONMOUSEMOVE = -606;
constexpr DISPID DISPID_EVMETH_ONMOUSEUP = -607;
constexpr DISPID DISPID_EVMETH_ONMOUSEOVER = static_cast<DISPID>(0x80010008);
constexpr DISPID DISPID_EVMETH_ONMOUSEOUT = static_cast<DISPID>(0x80010009);
constexpr DISPID DISPID_EVMETH_ONCONTEXTMENU = 1023;

// The modifier keys held with an input event.
enum InputModifier : unsigned { kShiftKey = 1, kCtrlKey = 2, kAltKey = 4 };
// Mouse buttons as events report them.
constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;

// Drop effects, as a drag source allows and a target takes them.
constexpr DWORD DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2, DROPEFFECT_LINK = 4;

// Clipboard format ids of dropped data (the clipboard's numbering).
struct DropFormats {
  UINT unicodeText = 13;  // CF_UNICODETEXT: UTF-8 text
  UINT html = 0;          // "HTML Format" blocks; 0 while not registered
};

class EditController {
 public:
  explicit EditController(HtmlBrowser& browser);
  ~EditController();
  EditController(const EditController&) = delete;
  EditController& operator=(const EditController&) = delete;

  // ---- Keys. Each returns true when the event was consumed (a handler cancelled it, a
  // designer took it, or the editor or browser acted on it).
  bool KeyDown(WORD key, unsigned modifiers = 0);
  bool KeyPress(char16_t character, unsigned modifiers = 0);
  bool KeyUp(WORD key, unsigned modifiers = 0);
  // A whole key stroke: down, the character it types (letters, digits, space; Shift for
  // capitals) and up.
  void PressKey(WORD key, unsigned modifiers = 0);
  // Each character as a key stroke of its own (down, press, up).
  void TypeText(std::u16string_view text);

  // ---- The mouse, at client pixels of the view.
  void MouseDown(int x, int y, int button = kLeftButton, unsigned modifiers = 0);
  void MouseMove(int x, int y, unsigned modifiers = 0);
  void MouseUp(int x, int y, int button = kLeftButton, unsigned modifiers = 0);
  // The second press of a double click (after its first press and release).
  void DoubleClick(int x, int y, unsigned modifiers = 0);
  // A click: down and up at the point.
  void Click(int x, int y, unsigned modifiers = 0);
  // The context menu asked for at the point (a right click): "oncontextmenu" takes the
  // route. False when a handler cancelled it, so that no menu shows.
  bool ContextMenu(int x, int y, unsigned modifiers = 0);
  // The mouse left the view: the elements it was over hear mouse out.
  void MouseLeave();
  // A turn of the wheel (120 to a notch, positive away from the user) closes an open
  // drop-down list and scrolls the page by kWheelStep pixels a notch; false when the page
  // did not move.
  bool Wheel(int delta, unsigned modifiers = 0);
  static constexpr int kWheelStep = 48;

  // ---- Drags from outside the page (other programs, the program's own windows). The
  // result is the effect the page takes (DROPEFFECT_NONE: refused).
  DWORD DragEnter(IDataObject* data, int x, int y, unsigned modifiers = 0, DWORD allowed = DROPEFFECT_COPY);
  DWORD DragOver(int x, int y, unsigned modifiers = 0);
  void DragLeave();
  DWORD Drop(int x, int y, unsigned modifiers = 0);
  // Enter, over and drop at one point.
  DWORD DropData(IDataObject* data, int x, int y, unsigned modifiers = 0);
  void SetDropFormats(DropFormats formats) { m_formats = formats; }

  // ---- Focus. The element gets "onfocus" after the one that had it got "onblur"; it
  // becomes the document's active element. Null blurs the focused one.
  void SetFocus(Element* element);
  // The page's window lost the keyboard focus to another window: the focused element of a
  // page that is not being designed loses the focus (its onblur runs), as it would to
  // another element; a designed page keeps its focus and selection for the commands
  // that act on them.
  void PageLostFocus();
  Element* FocusedElement();
  // Tab in a page being browsed: the focus moves to the next (or previous) displayed
  // element that takes it, in source order, from the focused element or else the field
  // with the caret. False at either end (the focus then leaves the page).
  bool MoveFocus(bool forward);
  bool CanMoveFocus(bool forward);
  // A focused element, or a caret, that is no longer displayed gives up the keys before a
  // key is handled: the element loses the focus (its onblur runs) and the caret goes, so
  // nothing typed lands where it does not show.
  void LetUndisplayedGo();

  // ---- The list of a drop-down SELECT, opened by a click on it.
  Element* OpenList() const { return m_openList.get(); }
  // Chooses an option of the open list (its index among the options): the list closes,
  // and "onchange" fires when the choice changed. False when no list is open or the
  // index is out of range.
  bool ChooseOption(int index);
  void CloseList() { m_openList = nullptr; }

  // The editing model of the page shown (its caret and selection); the page must be loaded.
  EditContext& Editing();

  // ---- State for the control.
  bool Resizing() const { return bool(m_resize); }
  bool DraggingInPage() const;
  // Where the view's client origin lies on the screen (for screenX and screenY).
  void SetScreenOrigin(int x, int y) {
    m_screenX = x;
    m_screenY = y;
  }
  // Asked to take (true) or give back (false) the mouse capture for the view.
  std::function<void(bool capture)> captureMouse;
  // The page changed in a way the view must show (caret, selection, content).
  std::function<void()> changed;
  // The element of the painter that claims a point of the view, or null: the control
  // hit-tests the painters it drew. A point in a painter's area outside its element's box
  // (the room it expands into) belongs to that element: mouse events there go to it.
  std::function<Element*(int x, int y)> painterHit;
  // Ends the run of typing, if one is open.
  void EndTypingRun();
  // The text of the editable field or text control that holds the caret, with the caret
  // and the other end of the selection as positions in it; false when the caret is in none.
  bool CaretSurroundings(std::u16string& text, int& cursor, int& anchor);
  // The text of an editable field or text control as CaretSurroundings counts it, wherever
  // the caret is; false for an element that takes no typing.
  bool FieldText(Element& field, std::u16string& text);
  // Focuses the field (unless it has the focus) and selects from `anchor` to `caret`,
  // positions in its text (FieldText), as a click and a Shift+click there would.
  bool SelectInField(Element& field, int anchor, int caret);
  // The point at `position` of the field's text (as FieldText counts it): the end of the
  // unit before, the field's start at 0; false for an element that takes no typing.
  bool PointInField(Element& field, int position, Point& point);
  // The browser shows another page (or none): the gestures of the old one end.
  void PageChanged() { Doc(); }

 private:
  struct Target;
  struct Resize;
  struct PageDrag;
  struct OutsideDrag;

  Document* Doc();
  double Zoom();
  EventInfo MouseInfo(const char16_t* type, Element* source, int x, int y, int button, unsigned modifiers);
  // Steps 3 to 6 of the route; `editor` is the default action, true when it acted. True
  // when the event was cancelled, consumed by a designer or acted on.
  bool Route(Node& target, DISPID id, const EventInfo& info, const std::function<bool()>& editor,
             bool* cancelled = nullptr);
  // A DOM dispatch alone (events no designer hears); false when cancelled.
  bool Fire(Node& target, const EventInfo& info);
  Element* ElementAt(int x, int y);
  bool PositionAt(int x, int y, Point& p);
  Node& KeyTarget();
  Element* TabStart();
  bool EditingHere();
  // The text map that holds the field's text, and where the field lies in it.
  const TextMap* FieldMap(Element& field, size_t& low, size_t& high);

  // The editor's defaults.
  bool EditableAt(Node* node);
  Element* TextControlOf(Node* node);
  Node* ScopeFor(Node* node);
  bool EditKey(WORD key, unsigned modifiers);
  void Move(WORD key, unsigned modifiers);
  // The caret point of map position `target`, kept inside the page's field that holds
  // `from` (when one does).
  Point InsideField(const Point& from, const TextMap& map, size_t target) const;
  Point AtEndOfLastLine(const Point& end);
  std::u16string ShownSpaces(const Point& at, char16_t c);
  void TypeCharacter(char16_t c);
  bool Enter(bool lineBreak);
  Element* ParagraphAt(Point& at);
  void KeepCaretInField();
  void Erase(bool forward);
  void Command(DWORD id);
  void PlaceCaret(const Point& p, bool extend);
  void ScrollCaretIntoView();
  void SelectWord(const Point& p);
  void EditorMouseDown(Element* target, int x, int y, unsigned modifiers);
  void EditorMouseMove(int x, int y, unsigned modifiers);
  void EditorMouseUp(int x, int y, unsigned modifiers);
  // A middle press: in a field that takes typing, the primary selection pasted at the
  // press; true when the press was on such a field.
  bool PasteSelectionAt(Element& target, int x, int y);
  // Mouse out and over for the elements left and entered when the mouse is over `now`
  // (at the last point moved to).
  void HoverTo(Element* now, unsigned modifiers);
  bool ControlSelectable(Element& e);
  bool ResizeHandleAt(Element& e, int x, int y, int& hEdge, int& vEdge);
  // "ondragleave"/"ondragenter" when the element under the mouse changed, then
  // "ondragover"; true when the element takes the drop.
  bool DragOverStep(Ref<Element>& over, Element* now, IHTMLDataTransfer* transfer, int x, int y, unsigned modifiers);
  void ActivateCheck(Element& e);
  void ClickElement(Element& clicked, int x, int y, unsigned modifiers);
  // Whether Return (else Space) on the focused element presses it, and its press.
  static bool PressedByKey(const Element& e, bool enter);
  void PressElement(Element& e, unsigned modifiers);
  bool ClickDefault(Element& target, int x, int y, unsigned modifiers);
  void Changed();
  void OfferSelection();
  void Capture(bool on);

  HtmlBrowser& m_browser;
  Ref<Document> m_doc;
  DropFormats m_formats;
  int m_screenX = 0, m_screenY = 0;
  std::u16string m_offeredSelection;  // the text last offered as the primary selection
  // The run of typing: the history's version and the caret its last step left.
  bool m_runOpen = false;
  uint64_t m_runVersion = 0;
  std::unique_ptr<LivePoint> m_runCaret;
  // The press being tracked.
  Ref<Element> m_downTarget;
  int m_downX = 0, m_downY = 0;
  bool m_buttonDown = false;
  bool m_selecting = false;
  bool m_captured = false;
  std::unique_ptr<Resize> m_resize;
  // Shared, so that a step holds its drag while handlers run (one may end it).
  std::shared_ptr<PageDrag> m_pageDrag;
  std::shared_ptr<OutsideDrag> m_outside;
  Ref<Element> m_openList;
  Ref<Element> m_hover;          // the element the mouse is over, as its behaviours last heard
  int m_moveX = 0, m_moveY = 0;  // where the mouse last moved
};

}  // namespace html::browser
