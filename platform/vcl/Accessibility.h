#pragma once
// What assistive technologies (screen readers, magnifiers, switch access) learn of the
// controls: each control's role, name, states, value and actions, and the parts it draws
// itself (the items of a bar, the nodes of a tree, the cells of a grid, the tabs of a page
// control, the elements of a page), which have no widget of their own.
//
// The description is asked for only while an assistive client is connected (or a test
// asks): nothing here is built, walked or sent otherwise, so the layer costs nothing at
// rest. Controls of this library are described by DescribeControl; a control of a layer
// above (the page control) refines that and offers its parts through IAccessibleControl.
//
// A control's name is its caption with the "&" of its hot key taken out, else the caption
// of the label whose FocusControl it is, else the label just before it (to its left on
// the same line, or just above it) in its parent, else its hint.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Types.h"

namespace vcl {

class TControl;

enum class TAccessibleRole {
  arPane,
  arWindow,
  arDialog,
  arMenuBar,
  arMenuItem,
  arToolBar,
  arStatusBar,
  arPushButton,
  arCheckBox,
  arRadioButton,
  arEdit,
  arComboBox,
  arList,
  arListItem,
  arTree,
  arTreeItem,
  arTable,
  arCell,
  arColumnHeader,
  arPageTabList,
  arPageTab,
  arLabel,
  arStaticText,
  arLink,
  arDocument,
  arGroup,
  arScrollBar,
  arSplitter,
  arGraphic,
  arHeading,
  arAlert,
  arNotification,  // a message that shows for a while by itself (a balloon): read as it shows
  arRow,           // a row of a table's cells
  arRowHeader,     // a cell that heads its row
  arCanvas,        // a surface that draws items of its own (a diagram), each a part
};
using enum TAccessibleRole;

// States, as a mask.
enum TAccessibleState : unsigned {
  asNone = 0,
  asFocusable = 1u << 0,
  asFocused = 1u << 1,
  asCheckable = 1u << 2,
  asChecked = 1u << 3,
  asMixed = 1u << 4,
  asDisabled = 1u << 5,
  asSelectable = 1u << 6,
  asSelected = 1u << 7,
  asExpandable = 1u << 8,
  asExpanded = 1u << 9,
  asReadOnly = 1u << 10,
  asInvisible = 1u << 11,
  asPressed = 1u << 12,
  asHasPopup = 1u << 13,
  asMultiLine = 1u << 14,
  asDefault = 1u << 15,
  asPassword = 1u << 16,
  asEditable = 1u << 17,
};

// What a user may do with a control or a part, as a mask.
enum TAccessibleAction : unsigned {
  aaNone = 0,
  aaPress = 1u << 0,   // click it (a button, a link, a menu item, a tab, a node's select)
  aaToggle = 1u << 1,  // check or uncheck it
  aaExpand = 1u << 2,  // open or close it (a node, a submenu, a drop-down list)
  aaFocus = 1u << 3,   // give it the keyboard focus
};

// What is told of one control or part. `bounds` are client units of the control that
// shows the part (for a control itself they are not used).
struct TAccessibleInfo {
  TAccessibleRole role = arPane;
  std::u16string name;
  std::u16string value;  // the text of an edit or a cell, a combo box's choice
  std::u16string description;
  // The component name of what the part stands for (a bar's item), when it has one.
  std::u16string componentName;
  unsigned states = asNone;
  unsigned actions = aaNone;
  TRect bounds;
  // A heading's level, a tree node's depth (1 for the top); 0 for none.
  int level = 0;
  // The keys that do the part's action without going to it (a menu entry's "Ctrl+O").
  std::u16string keyBinding;
};

// The text of an editable control or part as a reader reads it: the text, the caret and the
// other end of the selection (the caret itself when nothing is selected), in UTF-16 units.
struct TAccessibleText {
  std::u16string text;
  int caret = 0;
  int anchor = 0;
  bool operator==(const TAccessibleText&) const = default;
};

// What a part stands for (a node, an element, an item), the same across the changes of its
// control while the thing lasts: a client's hold on a part follows it, not its place.
using TPartKey = const void*;

// The parts a control draws itself, in reading order. Indexes are valid until the control
// changes; a part's key stays its own while it lasts.
class IAccessibleParts {
 public:
  virtual ~IAccessibleParts() = default;
  virtual int PartCount() const = 0;
  virtual TAccessibleInfo Part(int index) const = 0;
  // The key of the part at `index` (null: none), and the index of the part with that key
  // now (-1: it is gone). Parts without keys of their own are known by their index.
  virtual TPartKey PartKey(int index) const {
    return index >= 0 && index < PartCount() ? reinterpret_cast<TPartKey>(static_cast<std::intptr_t>(index) + 1)
                                             : nullptr;
  }
  virtual int PartIndex(TPartKey key) const {
    const int index = static_cast<int>(reinterpret_cast<std::intptr_t>(key)) - 1;
    return key && index < PartCount() ? index : -1;
  }
  // The text of an editable part (a field), its caret where the caret is; nothing for a
  // part that holds no text of its own.
  virtual std::optional<TAccessibleText> PartText(int /*index*/) const { return std::nullopt; }
  // Replaces units [start, end) of the part's text with `text`, as typing over that
  // selection does; false when the part takes no typing.
  virtual bool EditPartText(int /*index*/, int /*start*/, int /*end*/, std::u16string_view /*text*/) { return false; }
  // Gives the part the focus and selects from `anchor` to `caret` in its text.
  virtual bool SelectPartText(int /*index*/, int /*anchor*/, int /*caret*/) { return false; }
  // The lines a part's text shows in (a wrapped field's): the offset each line starts at,
  // the first 0, in order; empty where its lines end only at its line feeds.
  virtual std::vector<int> PartLineStarts(int /*index*/) const { return {}; }
  // The box of the character at `offset` of a part's text (client units of the control),
  // as it shows; nothing where that is not known.
  virtual std::optional<TRect> PartCharacterBox(int /*index*/, int /*offset*/) const { return std::nullopt; }
  // Parts that are a table's cells (a grid's): the rows and columns of cells (false: the
  // parts are no table), the part of a cell and of a column's header (-1: none), and the
  // cell a part is (false for a header or another part).
  virtual bool TableSize(int& /*rows*/, int& /*columns*/) const { return false; }
  virtual int CellPart(int /*row*/, int /*column*/) const { return -1; }
  virtual int HeaderPart(int /*column*/) const { return -1; }
  virtual bool CellOf(int /*index*/, int& /*row*/, int& /*column*/) const { return false; }
  // Parts that hold parts (a page's table holds its rows, a row its cells): the part that
  // holds the part at `index` (-1: the control itself), and the parts `parent` holds (-1:
  // the control's own), in reading order. Flat by default: every part is the control's own.
  virtual int ParentPart(int /*index*/) const { return -1; }
  virtual int ChildPartCount(int parent) const { return parent < 0 ? PartCount() : 0; }
  virtual int ChildPart(int parent, int n) const { return parent < 0 && n >= 0 && n < PartCount() ? n : -1; }
  // A part that is a table of parts (a page's table): its rows and columns of cells (false:
  // it is none), and the part of the cell at (row, column) (-1: none). A cell of such a
  // table tells its row and column by CellOf; its column's headers are the cells above it
  // of role arColumnHeader, its row's the cells before it of role arRowHeader.
  virtual bool PartTableSize(int /*table*/, int& /*rows*/, int& /*columns*/) const { return false; }
  virtual int PartTableCell(int /*table*/, int /*row*/, int /*column*/) const { return -1; }
  // Does one of the part's actions; false when the part has no such action (any more).
  virtual bool DoPartAction(int index, TAccessibleAction action) = 0;
  // The part that has the keyboard focus while the control has it (-1: none).
  virtual int FocusedPart() const { return -1; }
  // Where that part lies (client units); nothing without one.
  virtual std::optional<TRect> FocusedBounds() const {
    const int focused = FocusedPart();
    if (focused < 0 || focused >= PartCount()) return std::nullopt;
    return Part(focused).bounds;
  }
};

// A control of a layer above this library that says more of itself than its class does
// (the page control's server window: the page's elements as its parts).
class IAccessibleControl {
 public:
  virtual ~IAccessibleControl() = default;
  // Refines the library's description of the control.
  virtual void DescribeAccessible(TAccessibleInfo& /*info*/) const {}
  // The parts it draws itself (null: none).
  virtual IAccessibleParts* AccessibleParts() { return nullptr; }
};

// A control whose text a reader reads and edits (an edit, a rich edit, a grid's cell editor).
class IAccessibleEditable {
 public:
  virtual ~IAccessibleEditable() = default;
  virtual TAccessibleText AccessibleText() const = 0;
  // As the user's typing over the selection [start, end) would; false when read-only.
  virtual bool EditAccessibleText(int start, int end, std::u16string_view text) = 0;
  virtual bool SelectAccessibleText(int anchor, int caret) = 0;
};

// Events told to an assistive client.
// The text events are told by TAccessibleTextFollower, which knows what changed.
enum class TAccessibleEvent {
  aeFocus,
  aeValueChanged,
  aeStateChanged,
  aeNameChanged,
  // A focused part moved on the screen (a shape nudged by the arrow keys): told as the focus
  // coming to it afresh, as a new object, since a reader speaks a focus only when it comes to
  // another object and (with Qt's bridge) no change of the name or description it is on.
  aeMovedFocus,
  aeChildrenChanged,
  aeTextRemoved,
  aeTextInserted,
  aeTextCaretMoved,
  aeAlert,  // a control of role arAlert or arNotification has just shown: a reader reads it out at once
};
using enum TAccessibleEvent;

// The description of a control (its class by class rules, then what the control says of
// itself as an IAccessibleControl).
TAccessibleInfo DescribeControl(const TControl& control);
// The parts this library knows for the control's class (the items of toolbars, menu bars
// and the status bar, the nodes of trees, the entries of list boxes and list views, the
// cells of grids, the tabs of page controls and tab sets); null for a class without parts.
// The object borrows the control and must not outlive it. The parts a control offers as
// an IAccessibleControl come first.
std::unique_ptr<IAccessibleParts> MakeParts(TControl& control);
// Does an action of the control itself; false when it has no such action.
bool DoControlAction(TControl& control, TAccessibleAction action);
// The caption without the "&" of the hot key ("&&" stays one "&").
std::u16string PlainCaption(std::u16string_view caption);

// The focus mark of a control that has the keyboard focus: the rectangle (client units)
// that a dotted line goes round, so that a keyboard user sees where the focus is. Around
// the focused part of a control with parts (a node, a cell, a tab, a page's link or
// field); around the caption of a button, check box or radio button; inside the edge of
// a tree, list, grid, tab row or page without a focused part. Nothing for edits and combo
// boxes, whose caret or highlighted choice shows the focus, and for containers (forms,
// panels).
std::optional<TRect> FocusMarkRect(TControl& control);

// Whether an assistive client listens (a test may say so): callers that must compute
// something to tell ask this first.
bool AccessibilityActive();
// Tells a connected client that the control (or its part `part`, >= 0) changed; nothing
// without one. The focus told for a control that has the focus and a focused part
// (FocusedPart) is told for that part.
void NotifyAccessible(TControl& control, TAccessibleEvent event, int part = -1);

// Tells a connected client how the text of an editable control (`part` -1) or part changed
// since it last heard of it: what was removed and inserted, and where the caret went. The
// first text told for a control or part (`key`: the part's, or the control's own) is only
// remembered; so is one told while no client listens.
class TAccessibleTextFollower {
 public:
  void Follow(TControl& control, int part, TPartKey key, const TAccessibleText& now);
  void Forget() { m_known = false; }

 private:
  bool m_known = false;
  TPartKey m_key = nullptr;
  TAccessibleText m_last;
};

// Tests hear every event told (with the part it was told for) without a client; set, it
// also makes AccessibilityActive true. An empty sink ends that.
using TAccessibleEventSink = std::function<void(TControl& control, TAccessibleEvent event, int part)>;
void SetAccessibleEventSinkForTesting(TAccessibleEventSink sink);

}  // namespace vcl
