#pragma once
// Points and ranges of the editing model, and the text of a page as it is rendered.
//
// A point is a place between two things of the tree: (text node, offset into its data),
// (element or document, index among its children), or, inside a form control whose text
// is its "value" attribute, (INPUT element, offset into the value).
//
// The rendered text of a scope (the body, an element, a form control) is a sequence of
// units: characters of text with collapsed white space (a run of blanks counts once, none
// at the start or end of a block), one break between blocks and for each BR, and one
// object unit for each embedded control or image. Moves by "character" step over units;
// the text of a range writes a break as CR LF and an object as nothing.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/html/dom/Node.h"

namespace html {

struct Point {
  Node* node = nullptr;
  int offset = 0;
  bool operator==(const Point& o) const { return node == o.node && offset == o.offset; }
};

// -1, 0 or 1 by document order. Points in different trees compare by their nodes'
// serial numbers (a stable but meaningless order).
int ComparePoints(const Point& a, const Point& b);
Point PointBefore(Node& n);
Point PointAfter(Node& n);
// The first and last point inside a node (for a text box: of its value).
Point StartOf(Node& n);
Point EndOf(Node& n);

// True for the INPUT and TEXTAREA elements whose text a range can enter.
bool IsTextControl(const Element& e);
// Elements that start a new line of text.
bool IsBlockElement(const Element& e);
// Elements that show a box of their own in a line: pictures, form controls, embedded
// objects.
bool IsReplacedElement(const Element& e);
// An element of a VML drawing ("v:..." as written, any case): the drawing draws what it
// holds from its attributes and shows none of the page's text.
bool IsDrawingElement(const Element& e);
// True when the text is only white space that collapses (none, or blanks, tabs and line
// ends); a no-break space shows.
bool IsCollapsibleWhite(std::u16string_view text);

constexpr char16_t kBreakUnit = u'\n';
constexpr char16_t kObjectUnit = u'\xFFFC';

class TextMap {
 public:
  explicit TextMap(Node& scope);

  size_t Size() const { return chars_.size(); }
  // The units: characters, kBreakUnit and kObjectUnit.
  const std::u16string& Units() const { return chars_; }
  // The point before unit `pos` (pos == Size(): the end of the scope).
  Point PointAt(size_t pos) const;
  // The point just after unit `pos - 1` (inside the same text node), for the end of a
  // range that is not empty; PointAt for 0.
  Point EndPointAt(size_t pos) const;
  // The position of a point: the number of units that lie wholly before it.
  size_t PositionOf(const Point& p) const;
  // The text of the units [from, to) as a range reports it.
  std::u16string Text(size_t from, size_t to) const;
  Node& Scope() const { return *scope_; }

  // Follows a change of one text node's data (`removed` units at `offset` became
  // `inserted` ones; the node holds its new data) without walking the tree again: the
  // units between the last shown character before the change and the first one after it
  // are derived afresh, and the positions after them move. False, with the map left
  // stale, when the change may reach past those characters (a blank collapsing with the
  // node's neighbours, a node without shown characters before the change, a text box):
  // the caller then builds a new map.
  bool FollowTextChange(Node& text, size_t offset, size_t removed, size_t inserted);
  struct Derived;  // the units derived afresh for a changed stretch

  // Word moves: from `pos`, the position after the next word (a run of word characters,
  // or one other character, with the white space after it), or before the previous one.
  size_t NextWord(size_t pos) const;
  size_t PreviousWord(size_t pos) const;
  static bool IsWordChar(char16_t c);
  // The word a double click at `pos` selects, within [low, high) of `units`, by the
  // desktop's word rules: a number with its decimal and group separators ("6.5",
  // "1,250.75") and a word with an apostrophe are one word. An empty span where `pos` is
  // in white space or punctuation.
  static std::pair<size_t, size_t> WordAt(std::u16string_view units, size_t low, size_t high, size_t pos);
  static bool IsSpace(char16_t c) { return c == u' ' || c == u'\xA0'; }

 private:
  // Within the run [first, last) of one text node: the first unit at or after `offset`;
  // the unit kept at exactly `offset`, or `last`.
  size_t FirstAtOrAfter(size_t first, size_t last, int offset) const;
  size_t UnitOf(size_t first, size_t last, int offset) const;
  // Completes the units derived for a change that reaches the node's end (false: the
  // blank there may depend on nodes further on).
  bool SettleBlankAtNodeEnd(size_t from, size_t to, Derived& fresh) const;
  void SpliceRun(Node& node, size_t from, size_t to, const Derived& fresh, long shift);
  // The point before unit `pos` (< Size()): its node from the stretches, its offset.
  Point UnitPoint(size_t pos) const;
  void Push(char16_t c, const Point& at);

  Node* scope_;
  bool preserve_ = false;  // a text area: every blank and line shows
  std::u16string chars_;
  // The point before each unit: its offset, and its node from the stretch of units that
  // starts at or before it (a stretch for each change of node, not a node for each unit).
  std::vector<int> offsets_;
  struct Stretch {
    size_t first;
    Node* node;
  };
  std::vector<Stretch> stretches_;
  // The stretches from `movedFrom_` on start `moved_` units later than they say: typing
  // into one text node moves the stretches after it without walking them at each key.
  size_t movedFrom_ = 0;
  long moved_ = 0;
  size_t StretchFirst(size_t s) const {
    return s >= movedFrom_ ? size_t(long(stretches_[s].first) + moved_) : stretches_[s].first;
  }
  // Moves the stretches from `from` on by `grow` units.
  void MoveStretches(size_t from, long grow);
  Point end_;
  // For each text node that holds units, its first and last stretch: a point in a text
  // node finds its position inside its node's run, without comparing points across the
  // tree. Held as stretches, the runs stay as they are when a change moves the units after
  // it: only the stretches move.
  std::unordered_map<const Node*, std::pair<size_t, size_t>> runs_;
  // The first and one past the last unit of a run.
  std::pair<size_t, size_t> Units(const std::pair<size_t, size_t>& run) const {
    return {StretchFirst(run.first), run.second + 1 < stretches_.size() ? StretchFirst(run.second + 1) : chars_.size()};
  }
};

// Tree edits between points, reported through the mutation hook like any other change.
// The content between two points (a <= b) is removed; text nodes that the points split
// keep their outer parts. Returns the point where the content was.
Point DeleteBetween(Point a, Point b);
// Inserts `nodes` at the point (splitting a text node there); returns the point after
// the last one. Into a text box's value only the nodes' text goes.
Point InsertNodesAt(Point at, const std::vector<Ref<Node>>& nodes);
Point InsertTextAt(Point at, std::u16string_view text);
// Copies of the content between two points, as HTML (the partly covered elements are
// written around their covered part).
std::u16string HtmlBetween(const Point& a, const Point& b);
// The innermost element that holds both points.
Element* CommonElement(const Point& a, const Point& b);

// Removes from freshly parsed nodes what pasted markup may not bring in: SCRIPT elements,
// handler attributes ("on..."), and addresses with the "javascript:" or "vbscript:" scheme.
void SanitizePasted(std::vector<Ref<Node>>& nodes);

}  // namespace html
