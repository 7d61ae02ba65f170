// Text ranges, control ranges and the selection object.
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>

#include "platform/base/Ascii.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/mshtml/EditSupport.h"

namespace html::detail {

namespace {

// Identifies this engine's text ranges to RangePoints.
constexpr IID IID_EngineTextRange{0x9A3E51C2, 0x6B0D, 0x4C77, {0x8E, 0x14, 0x2F, 0xC9, 0x70, 0x5B, 0xD1, 0x3A}};

// Invalid stands for a unit name that is not known. expand, move and MoveEnd turn it into
// E_INVALIDARG before they touch the range.
enum class Unit { Character, Word, TextEdit, Invalid };

// What a move moves: a range's start, its end, or both (the range collapsed at its start).
enum class Side { kStart, kEnd, kBoth };

// "sentence" moves as "word" does: no page relies on sentences.
Unit ParseUnit(BSTR unit) {
  std::u16string_view u = View(unit);
  if (EqualsNoCase(u, u"character")) return Unit::Character;
  if (EqualsNoCase(u, u"word") || EqualsNoCase(u, u"sentence")) return Unit::Word;
  if (EqualsNoCase(u, u"textedit")) return Unit::TextEdit;
  return Unit::Invalid;
}

// Moves a text position by `count` units; returns the units actually moved (signed).
long MovePosition(const TextMap& map, Unit unit, long count, size_t& pos) {
  const size_t n = map.Size();
  long moved = 0;
  switch (unit) {
    case Unit::Character: {
      // One step per character as shown: a surrogate pair is one character, and a move
      // never stops between its halves.
      const std::u16string& u = map.Units();
      auto pairAt = [&](size_t i) { return i + 1 < n && U16_IS_LEAD(u[i]) && U16_IS_TRAIL(u[i + 1]); };
      // With a pair at units 1 and 2 of "a", pair, "b", a count of 2 goes from 0 to 1 to 3 and
      // answers 2. A negative count skips this loop and a positive one skips the next, so the sign
      // alone picks the direction.
      for (; moved < count && pos < n; ++moved) pos += pairAt(pos) ? 2 : 1;
      // The test for pos >= 2 comes first because pos - 2 is unsigned and would wrap at position
      // 1.
      for (; moved > count && pos > 0; --moved) pos -= pos >= 2 && pairAt(pos - 2) ? 2 : 1;
      break;
    }
    case Unit::Word:
      for (; moved < count; ++moved) {
        size_t next = map.NextWord(pos);
        // A word step that stays in place means that there is no further word this way. Without
        // the break the loop would go on counting steps that moved nothing.
        if (next == pos) break;
        pos = next;
      }
      for (; moved > count; --moved) {
        size_t prev = map.PreviousWord(pos);
        if (prev == pos) break;
        pos = prev;
      }
      break;
    case Unit::TextEdit:
      // Only the sign of the count matters here, as one step already reaches the end of the text.
      // From position 3 of 10, a count of 5 gives position 10 and answers 1; from position 10 it
      // answers 0.
      if (count > 0 && pos < n) {
        pos = n;
        moved = 1;
      } else if (count < 0 && pos > 0) {
        pos = 0;
        moved = -1;
      }
      break;
    case Unit::Invalid: break;
  }
  return moved;
}

// Folds one unit to exactly one unit, so a match in findText is as long as the needle and its
// positions stay valid. A folded value that does not fit in 16 bits leaves the unit as it was, and
// foldings that lengthen the text, such as sharp s to "ss", are not made.
char16_t Fold(char16_t c) {
  if (c < 0x80) return platform::IsAsciiUpper(c) ? char16_t(c + 32) : c;
  UChar32 f = u_foldCase(c, U_FOLD_CASE_DEFAULT);
  return f <= 0xFFFF ? char16_t(f) : c;
}

// A range keeps its two ends as points in the tree and turns them into text positions of its
// scope's map when a method needs to compare, move or search. Results go back through
// SetPositions, or straight into start_ and end_ where the exact node matters.
class TextRange final : public ComObject<IHTMLTxtRange, IHTMLTextRangeMetrics> {
 public:
  // The points are stored as given: neither their order nor their place inside the scope is
  // checked here.
  TextRange(Node& scope, const Point& a, const Point& b)
      : doc_(&scope.OwnerDocument()),
        scope_(&scope),
        ctx_(EditOf(scope.OwnerDocument())),
        start_(ctx_, a),
        end_(ctx_, b) {}

  Point Start() const { return start_.Get(); }
  Point End() const { return end_.Get(); }
  Node& Scope() const { return *scope_; }
  // Asked for at each use instead of being stored in the range, because edits such as put_text and
  // pasteHTML change the text that positions refer to.
  const TextMap& Map() { return ctx_.MapOf(*scope_); }
  size_t StartPos() { return Map().PositionOf(Start()); }
  size_t EndPos() { return Map().PositionOf(End()); }
  void SetPositions(size_t s, size_t e) {
    const TextMap& m = Map();
    // An end before the start collapses the range at the start: (7, 4) becomes (7, 7). Callers
    // that want the end to win must lower the start themselves, as setEndPoint and MoveBy do.
    if (e < s) e = s;
    start_.Set(m.PointAt(s));
    // A range with text takes its end from EndPointAt. A collapsed one uses PointAt for both ends,
    // so that they are the same point.
    end_.Set(e > s ? m.EndPointAt(e) : m.PointAt(e));
  }

  HRESULT get_htmlText(BSTR* p) override { return OutBstr(HtmlBetween(Start(), End()), p); }
  HRESULT put_text(BSTR v) override {
    // The insertion uses the point that the deletion returns, since the old ends may refer to a
    // tree that has changed. Afterwards the range is collapsed behind the new text and does not
    // cover it.
    Point at = DeleteBetween(Start(), End());
    Point after = InsertTextAt(at, View(v));
    start_.Set(after);
    end_.Set(after);
    return S_OK;
  }
  HRESULT get_text(BSTR* p) override { return OutBstr(Map().Text(StartPos(), EndPos()), p); }
  HRESULT parentElement(IHTMLElement** parent) override {
    Element* e = CommonElement(Start(), End());
    // The answer never climbs above the scope: a common element that is missing or lies outside it
    // is replaced by the scope, provided the scope is an element.
    if (!e || !scope_->Contains(e)) e = As<Element>(scope_.get());
    return OutNodeAs(e, IID_IHTMLElement, parent);
  }
  HRESULT duplicate(IHTMLTxtRange** range) override {
    if (!range) return E_POINTER;
    // Passes on the points and not text positions, so an end kept inside an empty element stays in
    // that element in the copy.
    return NewTextRangeAt(*scope_, Start(), End(), range);
  }
  HRESULT inRange(IHTMLTxtRange* other, VARIANT_BOOL* inside) override {
    Point a, b;
    if (!inside) return E_POINTER;
    if (!RangePoints(other, a, b)) return E_INVALIDARG;
    const TextMap& m = Map();
    // Both borders count as inside: for a range over 2 to 8, another over 2 to 8 is in range and
    // one over 2 to 9 is not. The other range's points are measured in this range's map.
    return OutBool(m.PositionOf(a) >= StartPos() && m.PositionOf(b) <= EndPos(), inside);
  }
  HRESULT isEqual(IHTMLTxtRange* other, VARIANT_BOOL* equal) override {
    Point a, b;
    if (!equal) return E_POINTER;
    if (!RangePoints(other, a, b)) return E_INVALIDARG;
    const TextMap& m = Map();
    return OutBool(m.PositionOf(a) == StartPos() && m.PositionOf(b) == EndPos(), equal);
  }
  HRESULT scrollIntoView(VARIANT_BOOL) override { return S_OK; }
  HRESULT collapse(VARIANT_BOOL start) override {
    if (start)
      end_.Set(Start());
    else
      start_.Set(End());
    return S_OK;
  }
  HRESULT expand(BSTR unit, VARIANT_BOOL* success) override {
    Unit u = ParseUnit(unit);
    if (u == Unit::Invalid) return E_INVALIDARG;
    const TextMap& m = Map();
    size_t s = StartPos(), e = EndPos(), ns = s, ne = e;
    const std::u16string& t = m.Units();
    if (u == Unit::TextEdit) {
      ns = 0;
      ne = m.Size();
    } else if (u == Unit::Character) {
      // Only a collapsed range grows, by one character, which is two units for a surrogate pair. A
      // range that already holds text, or one at the end of the text, stays as it is and reports
      // no change.
      if (ne == ns && ne < m.Size()) ne += ne + 1 < m.Size() && U16_IS_LEAD(t[ne]) && U16_IS_TRAIL(t[ne + 1]) ? 2 : 1;
    } else {
      // True when position p splits a word, that is, when the units on both sides of it are word
      // characters. The bounds come first, so neither end of the text is read past.
      auto inside = [&](size_t p) {
        return p > 0 && p < t.size() && TextMap::IsWordChar(t[p - 1]) && TextMap::IsWordChar(t[p]);
      };
      while (inside(ns)) --ns;
      // The start has already gone back to the beginning of its word. With the caret at 5 in "one
      // two", ns becomes 4 while ne is still 5, so the second branch carries the end on from
      // inside the word. The first branch serves a caret that did not split a word.
      if (ne == ns)
        ne = m.NextWord(ns);
      else if (inside(ne))
        ne = m.NextWord(ne);
    }
    bool changed = ns != s || ne != e;
    if (changed) SetPositions(ns, ne);
    if (success) *success = changed ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT move(BSTR unit, LONG count, LONG* actual) override {
    Unit u = ParseUnit(unit);
    if (u == Unit::Invalid) return E_INVALIDARG;
    long moved = MoveBy(u, count, Side::kBoth);
    return actual ? OutLong(moved, actual) : S_OK;
  }
  HRESULT moveStart(BSTR unit, LONG count, LONG* actual) override {
    return MoveEnd(unit, count, actual, /*start=*/true);
  }
  HRESULT moveEnd(BSTR unit, LONG count, LONG* actual) override {
    return MoveEnd(unit, count, actual, /*start=*/false);
  }
  HRESULT select() override {
    ctx_.SelectText(Start(), End());
    return S_OK;
  }
  HRESULT pasteHTML(BSTR html) override {
    Element* context = As<Element>(scope_.get());
    // A text box holds no elements, so "<b>x</b>y" goes in as "xy" by way of put_text. This path
    // returns before the "Paste" undo group is opened.
    if (context && IsTextControl(*context)) {
      // A text box takes the markup's text.
      std::vector<Ref<Node>> nodes = ParseFragment(static_cast<Document&>(*doc_), View(html), u"DIV");
      std::u16string text;
      for (auto& n : nodes) text += n->TextContent();
      Bstr b(text);
      return put_text(b.get());
    }
    // Groups the deletion and the insertion under one "Paste" entry. There is no return between
    // Begin and End, and a new early exit would have to close the group.
    ctx_.Undo().Begin(u"Paste");
    std::vector<Ref<Node>> nodes = ParseFragment(static_cast<Document&>(*doc_), View(html), u"BODY");
    // Has to run before InsertNodesAt, so that the document receives only what is left of the
    // nodes after this step.
    SanitizePasted(nodes);
    Point at = DeleteBetween(Start(), End());
    Point after = InsertNodesAt(at, nodes);
    start_.Set(after);
    end_.Set(after);
    ctx_.Undo().End();
    return S_OK;
  }
  HRESULT moveToElementText(IHTMLElement* element) override {
    Element* e = As<Element>(NodeFromInterface(element));
    if (!e || !scope_->Contains(e)) return E_INVALIDARG;
    const TextMap& m = Map();
    // A void element without children has no inside to select, so the range is put around it, from
    // the point before it to the point after it. Other elements are covered from their inner start
    // to their inner end.
    bool object = !e->Children().size() && IsVoidElement(e->Kind());
    size_t s = m.PositionOf(object ? PointBefore(*e) : StartOf(*e));
    size_t t = m.PositionOf(object ? PointAfter(*e) : EndOf(*e));
    if (!object && s == t) {
      // An element with no text (an empty field): the text position is shared with its
      // neighbours, so the range stays inside the element itself, where typing lands.
      start_.Set(StartOf(*e));
      end_.Set(StartOf(*e));
      return S_OK;
    }
    SetPositions(s, t);
    return S_OK;
  }
  HRESULT setEndPoint(BSTR how, IHTMLTxtRange* source) override {
    int which = Which(how);
    Point a, b;
    if (which < 0 || !RangePoints(source, a, b)) return E_INVALIDARG;
    const TextMap& m = Map();
    size_t from = m.PositionOf((which & 1) ? b : a);
    size_t s = StartPos(), e = EndPos();
    // The end that is being set wins and drags the other along if they would cross. For a range
    // over 2 to 5, "EndToStart" with a source starting at 1 gives 1 to 1; "StartToEnd" with a
    // source ending at 9 gives 9 to 9.
    if (which & 2) {
      e = from;
      if (s > e) s = e;
    } else {
      s = from;
      if (e < s) e = s;
    }
    SetPositions(s, e);
    return S_OK;
  }
  HRESULT compareEndPoints(BSTR how, IHTMLTxtRange* range, LONG* result) override {
    int which = Which(how);
    Point a, b;
    if (!result) return E_POINTER;
    if (which < 0 || !RangePoints(range, a, b)) return E_INVALIDARG;
    // By text position, so that the comparison agrees with the moves: two ends at the
    // same place of the text compare equal whatever node they are kept in.
    const TextMap& m = Map();
    size_t mine = (which & 2) ? EndPos() : StartPos();
    size_t theirs = m.PositionOf((which & 1) ? b : a);
    return OutLong(mine < theirs ? -1 : mine > theirs ? 1 : 0, result);
  }
  HRESULT findText(BSTR text, LONG count, LONG flags, VARIANT_BOOL* found) override {
    if (found) *found = VARIANT_FALSE;
    std::u16string needle;
    std::u16string_view v = View(text);
    for (size_t i = 0; i < v.size(); ++i) {
      // In a CR LF pair the CR is dropped and the LF is kept, so the pair counts as one unit. A CR
      // on its own becomes kBreakUnit.
      if (v[i] == u'\r' && i + 1 < v.size() && v[i + 1] == u'\n') continue;
      needle.push_back(v[i] == u'\r' ? kBreakUnit : v[i]);
    }
    // An empty needle is not an error: found stays false and the range does not move. The code
    // below relies on this, since it calls front() and back() on the needle.
    if (needle.empty()) return S_OK;
    const bool matchCase = flags & 4, wholeWord = flags & 2;
    const TextMap& m = Map();
    const std::u16string& hay = m.Units();
    // The needle is folded once here, so eq has to fold only the text's side of each comparison.
    if (!matchCase)
      for (auto& c : needle) c = Fold(c);
    auto eq = [&](char16_t h, char16_t n) { return (matchCase ? h : Fold(h)) == n; };
    // Each edge is tested only if the needle has a word character there. "cat" is refused in
    // "cats", because the unit after the match is a word character too, while a needle ending in a
    // full stop may be followed by a letter.
    auto isWordAt = [&](size_t at) {
      if (!wholeWord) return true;
      if (at > 0 && TextMap::IsWordChar(hay[at - 1]) && TextMap::IsWordChar(needle.front())) return false;
      size_t end = at + needle.size();
      return !(end < hay.size() && TextMap::IsWordChar(hay[end]) && TextMap::IsWordChar(needle.back()));
    };
    size_t from = StartPos(), to = EndPos();
    // The count gives only the direction. A forward search begins at the range's start and runs to
    // the end of the text, past the range's own end, so a range that already covers a match finds
    // the same one again until the caller moves its start. A failed search leaves the range alone.
    if (count >= 0) {
      auto it = hay.begin() + long(from);
      while (true) {
        it = std::search(it, hay.end(), needle.begin(), needle.end(), eq);
        if (it == hay.end()) return S_OK;
        size_t at = size_t(it - hay.begin());
        if (isWordAt(at)) {
          SetPositions(at, at + needle.size());
          break;
        }
        // Goes on one unit after the refused match and not behind it, so overlapping candidates
        // are tried as well.
        ++it;
      }
    } else {
      // Backwards: the last match that ends at or before the range's end.
      size_t limit = to;
      while (true) {
        if (limit < needle.size()) return S_OK;
        auto it = std::find_end(hay.begin(), hay.begin() + long(limit), needle.begin(), needle.end(), eq);
        if (it == hay.begin() + long(limit)) return S_OK;
        size_t at = size_t(it - hay.begin());
        if (isWordAt(at)) {
          SetPositions(at, at + needle.size());
          break;
        }
        // Cuts off the last unit of the refused match, so the next one must end earlier. A needle
        // of 3 units refused at 5 lowers the limit from at least 8 to 7, and the next match can
        // start at 4 at the latest.
        limit = at + needle.size() - 1;
      }
    }
    if (found) *found = VARIANT_TRUE;
    return S_OK;
  }
  // Collapses the range at the text position nearest to the client point; fails without a
  // layout or when that position lies outside the range's scope.
  HRESULT moveToPoint(LONG x, LONG y) override {
    ILayoutProvider* layout = LayoutProviderOf(static_cast<Document&>(*doc_));
    Node* node = nullptr;
    int offset = 0;
    if (!layout || !layout->PointToPosition(x, y, node, offset) || !node || !scope_->Contains(node)) return E_FAIL;
    start_.Set(Point{node, offset});
    end_.Set(Point{node, offset});
    return S_OK;
  }
  HRESULT execCommand(BSTR command, VARIANT_BOOL, VARIANT value, VARIANT_BOOL* done) override {
    if (done) *done = VARIANT_FALSE;
    std::u16string_view name = View(command);
    if (EqualsNoCase(name, u"Unselect")) {
      ctx_.ClearSelection();
    } else {
      DWORD id = CommandIdFromName(name);
      // An unknown command name is turned down before the selection is touched.
      if (!id) return E_INVALIDARG;
      // ExecCommand is given the document and not this range, so the range first becomes the
      // selection. It stays selected even if the command then fails.
      ctx_.SelectText(Start(), End());
      HRESULT hr = ExecCommand(static_cast<Document&>(*doc_), id, OLECMDEXECOPT_DONTPROMPTUSER,
                               value.vt == VT_EMPTY ? nullptr : &value, nullptr);
      if (FAILED(hr)) return hr;
      // The range follows what the command left selected.
      if (!ctx_.Segments().empty() && !ctx_.Segments().front().element) {
        start_.Set(ctx_.Segments().front().start->Get());
        end_.Set(ctx_.Segments().front().end->Get());
      }
    }
    if (done) *done = VARIANT_TRUE;
    return S_OK;
  }

 private:
  // Owns a BSTR for the length of a scope, so that pasteHTML can call put_text. The pointer from
  // get() must not be used after the object is gone.
  struct Bstr {
    explicit Bstr(const std::u16string& s) : b(platform::SysAllocStringLen(s.data(), UINT(s.size()))) {}
    ~Bstr() { platform::SysFreeString(b); }
    BSTR get() const { return b; }
    BSTR b;
  };
  // The metrics: the box of the rendered text, in client coordinates; the offset members
  // add the document's scroll position.
  HRESULT get_boundingLeft(LONG* p) override { return OutLong(Box().left, p); }
  HRESULT get_boundingTop(LONG* p) override { return OutLong(Box().top, p); }
  HRESULT get_boundingWidth(LONG* p) override { return OutLong(Box().width, p); }
  HRESULT get_boundingHeight(LONG* p) override { return OutLong(Box().height, p); }
  HRESULT get_offsetLeft(LONG* p) override { return OutLong(Box().left + DocumentScroll().left, p); }
  HRESULT get_offsetTop(LONG* p) override { return OutLong(Box().top + DocumentScroll().top, p); }
  LayoutRect Box() const {
    LayoutRect r;
    ILayoutProvider* layout = LayoutProviderOf(static_cast<Document&>(*doc_));
    // Without a layout, or if the call fails, the box is reset to an empty one, whatever the
    // failed call may have written to r. The metrics then report that box instead of an error.
    if (!layout || !layout->TextBox(Start(), End(), r)) r = LayoutRect{};
    return r;
  }
  LayoutRect DocumentScroll() const {
    LayoutRect r;
    Document& d = static_cast<Document&>(*doc_);
    ILayoutProvider* layout = LayoutProviderOf(d);
    if (Element* body = d.Body(); !layout || !body || !layout->ScrollBox(*body, r)) r = LayoutRect{};
    return r;
  }
  void* Find(REFIID riid) override {
    // For IID_EngineTextRange the pointer must be the IHTMLTxtRange one, because RangePoints casts
    // it back to TextRange through that interface.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLTxtRange || riid == IID_EngineTextRange)
      return static_cast<IHTMLTxtRange*>(this);
    if (riid == IID_IHTMLTextRangeMetrics) return static_cast<IHTMLTextRangeMetrics*>(this);
    return nullptr;
  }
  // Bit 0: the other range's end (else its start); bit 1: this range's end.
  static int Which(BSTR how) {
    // The first word names this range's end and the second the other's: "StartToEnd" is 1, this
    // range's start against the other's end. Callers treat -1 as an invalid argument.
    std::u16string_view h = View(how);
    if (EqualsNoCase(h, u"StartToStart")) return 0;
    if (EqualsNoCase(h, u"StartToEnd")) return 1;
    if (EqualsNoCase(h, u"EndToStart")) return 2;
    if (EqualsNoCase(h, u"EndToEnd")) return 3;
    return -1;
  }
  HRESULT MoveEnd(BSTR unit, LONG count, LONG* actual, bool start) {
    Unit u = ParseUnit(unit);
    if (u == Unit::Invalid) return E_INVALIDARG;
    long moved = MoveBy(u, count, start ? Side::kStart : Side::kEnd);
    return actual ? OutLong(moved, actual) : S_OK;
  }

  // Moves the start, the end or both (collapsed at the start) by `count` units and answers
  // the units by which the range really changed. A text position that no point of the page
  // holds (the break after a last block before a drop-down list) places the range where it
  // was: such a step is not counted, so that a caller stepping until nothing moves ends.
  long MoveBy(Unit u, long count, Side which) {
    // Each placement below starts from these original ends, so trying several positions in turn
    // does not add up their effects on the other end.
    const size_t s0 = StartPos(), e0 = EndPos();
    auto place = [&](size_t pos) {
      size_t s = s0, e = e0;
      if (which == Side::kBoth) {
        s = e = pos;
      } else if (which == Side::kStart) {
        s = pos;
        // A start that passes the end pushes it along: moving the start of 2 to 5 by six
        // characters gives 8 to 8. The branch for the end does the same in the other direction.
        e = std::max(e, s);
      } else {
        e = pos;
        s = std::min(s, e);
      }
      SetPositions(s, e);
      // Reads the position back after placing, since the point that was set may answer to another
      // position than the one asked for. The difference tells MoveBy that a position is not held.
      return which == Side::kEnd ? EndPos() : StartPos();
    };
    const size_t from = which == Side::kEnd ? e0 : s0;
    size_t pos = from;
    long moved = MovePosition(Map(), u, count, pos);
    // The usual case: the target is held, so the count from MovePosition stands. The placement
    // runs even if nothing moved, so move with a count of 0 still collapses the range at its
    // start.
    if (place(pos) == pos || moved == 0) return moved;
    // A position on the way is not held: one step at a time, counting the steps that tell.
    moved = 0;
    // raw walks through the map's positions while at remembers where the range really was last. If
    // 5 falls back to 4, a move by 1 from 4 first tries 5, sees 4 and does not count it, then
    // tries 6, sees 6 and answers 1.
    size_t raw = from, at = which == Side::kBoth ? place(from) : from;
    const long step = count > 0 ? 1 : -1;
    // raw advances even when the range stays put; otherwise the same position would be tried
    // forever. The loop ends when the count is reached or the text runs out.
    while (moved != count && MovePosition(Map(), u, step, raw) != 0) {
      const size_t now = place(raw);
      if (now != at) {
        moved += step;
        at = now;
      }
    }
    return moved;
  }

  Ref<Node> doc_;  // first: outlives the points below
  Ref<Node> scope_;
  // Must be declared before start_ and end_, as members are initialised in this order and both
  // points are constructed with it.
  EditContext& ctx_;
  LivePoint start_, end_;
};

// A list of elements that is separate from the selection: add and remove change only the list, and
// the selection follows when select or execCommand is called.
class ControlRange final : public ComObject<IHTMLControlRange> {
 public:
  explicit ControlRange(Document& doc) : doc_(&doc) {}
  std::vector<Ref<Element>> items;

  HRESULT select() override {
    EditContext& ctx = EditOf(static_cast<Document&>(*doc_));
    ctx.ClearSelection();
    for (auto& e : items) ctx.SelectElement(*e, /*add=*/true);
    return S_OK;
  }
  HRESULT add(IHTMLControlElement* item) override {
    Element* e = As<Element>(NodeFromInterface(item));
    if (!e || &e->OwnerDocument() != doc_.get()) return E_INVALIDARG;
    // An element that is already in the list is not added again, and the call still succeeds.
    if (std::find_if(items.begin(), items.end(), [&](const Ref<Element>& r) { return r.get() == e; }) == items.end())
      items.push_back(e);
    return S_OK;
  }
  HRESULT remove(LONG index) override {
    if (index < 0 || size_t(index) >= items.size()) return E_INVALIDARG;
    items.erase(items.begin() + index);
    return S_OK;
  }
  HRESULT item(LONG index, IHTMLElement** element) override {
    if (!element) return E_POINTER;
    *element = nullptr;
    if (index < 0 || size_t(index) >= items.size()) return E_INVALIDARG;
    return OutNodeAs(items[size_t(index)].get(), IID_IHTMLElement, element);
  }
  HRESULT scrollIntoView(VARIANT) override { return S_OK; }
  HRESULT execCommand(BSTR command, VARIANT_BOOL, VARIANT value, VARIANT_BOOL* done) override {
    if (done) *done = VARIANT_FALSE;
    DWORD id = CommandIdFromName(View(command));
    if (!id) return E_INVALIDARG;
    // The command works on the document's selection, so the listed elements are selected first.
    // The list itself is not refreshed afterwards, unlike a text range, which follows the
    // selection.
    select();
    HRESULT hr = ExecCommand(static_cast<Document&>(*doc_), id, OLECMDEXECOPT_DONTPROMPTUSER,
                             value.vt == VT_EMPTY ? nullptr : &value, nullptr);
    if (SUCCEEDED(hr) && done) *done = VARIANT_TRUE;
    return hr;
  }
  HRESULT get_length(LONG* p) override { return OutLong(LONG(items.size()), p); }
  HRESULT commonParentElement(IHTMLElement** parent) override {
    // Starts at the first item's parent and climbs until the node contains each item in turn, so a
    // single item yields its parent. An empty list leaves common null.
    Node* common = items.empty() ? nullptr : items.front()->Parent();
    for (auto& e : items)
      while (common && !common->Contains(e.get())) common = common->Parent();
    while (common && !common->IsElement()) common = common->Parent();
    return OutNodeAs(common, IID_IHTMLElement, parent);
  }

 private:
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLControlRange)
      return static_cast<IHTMLControlRange*>(this);
    return nullptr;
  }
  Ref<Node> doc_;
};

// The scope that holds a point: the text box it lies in, else the body.
Node& ScopeOf(EditContext& ctx, const Point& p) {
  for (Node* n = p.node; n; n = n->Parent())
    if (Element* e = As<Element>(n); e && IsTextControl(*e)) return *e;
  // Also reached when the point has no node, as the loop then does not run. If there is no text
  // scope, the document itself is the scope.
  Node* scope = ctx.TextScope();
  return scope ? *scope : ctx.Doc();
}

// Holds only the document and asks its EditContext at each call, so one object keeps reporting the
// current selection. A range from createRange is a separate object with its own ends.
class SelectionObject final : public ComObject<IHTMLSelectionObject> {
 public:
  explicit SelectionObject(Document& doc) : doc_(&doc) {}
  Document& D() const { return static_cast<Document&>(*doc_); }

  HRESULT createRange(IDispatch** range) override {
    if (!range) return E_POINTER;
    *range = nullptr;
    EditContext& ctx = EditOf(D());
    if (ctx.Type() == EditContext::SelectionType::Control) {
      auto* cr = new ControlRange(D());
      for (const auto& s : ctx.Segments())
        if (s.element) cr->items.push_back(s.element);
      cr->AddRef();
      *range = cr;
      return S_OK;
    }
    Point a, b;
    // A text range comes from the first selected segment, else from the caret, else from the start
    // of the text scope. The call fails only when none of these exists.
    if (!ctx.Segments().empty()) {
      a = ctx.Segments().front().start->Get();
      b = ctx.Segments().front().end->Get();
    } else if (ctx.Caret().IsSet()) {
      a = b = ctx.Caret().Get();
    } else {
      Node* scope = ctx.TextScope();
      if (!scope) return E_FAIL;
      a = b = StartOf(*scope);
    }
    IHTMLTxtRange* r = nullptr;
    // The scope is chosen from the start point alone, so a selection that starts in a text box
    // gives a range measured in that box's text.
    HRESULT hr = NewTextRangeAt(ScopeOf(ctx, a), a, b, &r);
    *range = r;
    return hr;
  }
  HRESULT empty() override {
    EditOf(D()).ClearSelection();
    return S_OK;
  }
  // Deletes the selected content by running the delete command, whereas empty only drops the
  // selection.
  HRESULT clear() override { return ExecCommand(D(), IDM_DELETE, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr); }
  HRESULT get_type(BSTR* p) override {
    switch (EditOf(D()).Type()) {
      case EditContext::SelectionType::Text: return OutBstr(u"Text", p);
      case EditContext::SelectionType::Control: return OutBstr(u"Control", p);
      default: return OutBstr(u"None", p);
    }
  }

 private:
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLSelectionObject)
      return static_cast<IHTMLSelectionObject*>(this);
    return nullptr;
  }
  Ref<Node> doc_;
};

}  // namespace

HRESULT NewTextRangeAt(Node& scope, const Point& a, const Point& b, IHTMLTxtRange** range) {
  if (!range) return E_POINTER;
  auto* r = new TextRange(scope, a, b);
  r->AddRef();
  *range = r;
  return S_OK;
}

HRESULT NewTextRange(Node& scope, IHTMLTxtRange** range) {
  if (!range) return E_POINTER;
  Node* s = &scope;
  // A text box keeps itself as scope, and so does a node that is not an element. If the document
  // has no text scope, the element given is used after all.
  if (Element* e = As<Element>(s); e && !IsTextControl(*e)) {
    // A range made from an element other than a text box covers the body.
    if (Node* body = EditOf(scope.OwnerDocument()).TextScope()) s = body;
  }
  return NewTextRangeAt(*s, StartOf(*s), EndOf(*s), range);
}

bool RangePoints(IUnknown* range, Point& a, Point& b, Node** scope) {
  if (!range) return false;
  void* p = nullptr;
  // A range that does not answer to this engine's own IID is refused, and a and b are left
  // unchanged. The methods that take another range report this as E_INVALIDARG.
  if (range->QueryInterface(IID_EngineTextRange, &p) != S_OK || !p) return false;
  auto* r = static_cast<TextRange*>(static_cast<IHTMLTxtRange*>(p));
  a = r->Start();
  b = r->End();
  if (scope) *scope = &r->Scope();
  // Gives back the reference that QueryInterface took. The scope is handed out as a plain pointer
  // without a reference, so the caller must make sure that the node stays alive while using it.
  r->Release();
  return true;
}

HRESULT NewControlRange(Document& doc, IDispatch** range) {
  if (!range) return E_POINTER;
  // The new range starts with no elements, whatever is selected at the time; the caller fills it
  // through add.
  auto* r = new ControlRange(doc);
  r->AddRef();
  *range = r;
  return S_OK;
}

HRESULT SelectionObjectOf(Document& doc, IHTMLSelectionObject** out) {
  if (!out) return E_POINTER;
  auto* s = new SelectionObject(doc);
  s->AddRef();
  *out = s;
  return S_OK;
}

}  // namespace html::detail
