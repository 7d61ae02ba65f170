#include "platform/html/dom/Range.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/base/Ascii.h"
#include "platform/html/dom/Serializer.h"

namespace html {

namespace {

// The chain from the node up to its root, the node first.
std::vector<Node*> Chain(Node* n) {
  std::vector<Node*> out;
  for (; n; n = n->Parent()) out.push_back(n);
  return out;
}

Element* AsInput(Node* n) {
  Element* e = As<Element>(n);
  return e && e->Is(Tag::Input) ? e : nullptr;
}

const std::u16string& ValueOf(const Element& e) {
  static const std::u16string kEmpty;
  const std::u16string* v = e.GetAttribute(u"value");
  return v ? *v : kEmpty;
}

Node* NextAfterSubtree(Node* n) {
  for (; n; n = n->Parent())
    if (Node* s = n->NextSibling()) return s;
  return nullptr;
}

Node* NodeAfterPoint(const Point& p) {
  const auto& kids = p.node->Children();
  if (size_t(p.offset) < kids.size()) return kids[size_t(p.offset)].get();
  return NextAfterSubtree(p.node);
}

bool IsHiddenElement(const Element& e) {
  switch (e.Kind()) {
    case Tag::Head:
    case Tag::Script:
    case Tag::Style:
    case Tag::Title:
    case Tag::Meta:
    case Tag::Link:
    case Tag::Option:
    case Tag::ColGroup:
    case Tag::Col: return true;
    default: return false;
  }
}

bool IsObjectElement(const Element& e) {
  switch (e.Kind()) {
    case Tag::Input:
    case Tag::Select:
    case Tag::TextArea:
    case Tag::Button:
    case Tag::Img:
    case Tag::Object:
    case Tag::Embed:
    case Tag::IFrame:
    case Tag::Hr: return true;
    default: return false;
  }
}

bool IsCollapsible(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

}  // namespace

bool IsTextControl(const Element& e) {
  if (e.Is(Tag::TextArea)) return true;
  if (!e.Is(Tag::Input)) return false;
  const std::u16string* type = e.GetAttribute(u"type");
  if (!type || type->empty()) return true;
  for (const char16_t* t : {u"text", u"password", u"search", u"email", u"url", u"tel", u"number"})
    if (EqualsNoCase(*type, t)) return true;
  return false;
}

bool IsBlockElement(const Element& e) {
  switch (e.Kind()) {
    case Tag::Body:
    case Tag::Div:
    case Tag::P:
    case Tag::Form:
    case Tag::Table:
    case Tag::Caption:
    case Tag::Tr:
    case Tag::Td:
    case Tag::Th:
    case Tag::Ul:
    case Tag::Ol:
    case Tag::Li:
    case Tag::Hr: return true;
    default: break;
  }
  static const char16_t* const kOthers[] = {u"H1",  u"H2",      u"H3",     u"H4", u"H5", u"H6", u"BLOCKQUOTE",
                                            u"PRE", u"ADDRESS", u"CENTER", u"DL", u"DT", u"DD", u"FIELDSET"};
  if (e.TagName().size() > 10) return false;
  for (const char16_t* n : kOthers)
    if (e.TagName() == n) return true;
  return false;
}

bool IsDrawingElement(const Element& e) {
  const std::u16string& n = e.TagName();
  return n.size() > 2 && (n[0] == u'v' || n[0] == u'V') && n[1] == u':';
}

bool IsReplacedElement(const Element& e) {
  switch (e.Kind()) {
    case Tag::Img:
    case Tag::Input:
    case Tag::Select:
    case Tag::TextArea:
    case Tag::Button:
    case Tag::Object:
    case Tag::Embed:
    case Tag::IFrame: return true;
    default: return false;
  }
}

bool IsCollapsibleWhite(std::u16string_view text) {
  return text.find_first_not_of(u" \t\r\n\f") == std::u16string_view::npos;
}

int ComparePoints(const Point& a, const Point& b) {
  if (a.node == b.node) return a.offset < b.offset ? -1 : a.offset > b.offset ? 1 : 0;
  std::vector<Node*> ca = Chain(a.node), cb = Chain(b.node);
  if (ca.back() != cb.back()) return a.node->Serial() < b.node->Serial() ? -1 : 1;
  // Walk down from the root while the chains agree.
  size_t i = ca.size(), j = cb.size();
  while (i > 0 && j > 0 && ca[i - 1] == cb[j - 1]) --i, --j;
  // ca[i] and cb[j] (when present) are the children of the common ancestor.
  if (i == 0) {  // a.node is an ancestor of b.node
    int idx = cb[j - 1]->IndexInParent();
    return idx < a.offset ? 1 : -1;
  }
  if (j == 0) {  // b.node is an ancestor of a.node
    int idx = ca[i - 1]->IndexInParent();
    return idx < b.offset ? -1 : 1;
  }
  return ca[i - 1]->IndexInParent() < cb[j - 1]->IndexInParent() ? -1 : 1;
}

Point PointBefore(Node& n) { return n.Parent() ? Point{n.Parent(), n.IndexInParent()} : Point{&n, 0}; }
Point PointAfter(Node& n) { return n.Parent() ? Point{n.Parent(), n.IndexInParent() + 1} : EndOf(n); }
Point StartOf(Node& n) { return {&n, 0}; }
Point EndOf(Node& n) {
  if (Text* t = As<Text>(&n)) return {&n, int(t->Data().size())};
  if (Element* in = AsInput(&n)) return {&n, int(ValueOf(*in).size())};
  return {&n, int(n.Children().size())};
}

// ---- Rendered text ----

TextMap::TextMap(Node& scope) : scope_(&scope), end_(EndOf(scope)) {
  if (Element* in = AsInput(&scope)) {
    const std::u16string& v = ValueOf(*in);
    chars_ = v;
    offsets_.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) offsets_[i] = int(i);
    if (!v.empty()) stretches_.push_back({0, in});
    return;
  }
  Element* se = As<Element>(&scope);
  preserve_ = se && se->Is(Tag::TextArea);
  const bool preserve = preserve_;
  bool haveContent = false, pendingBreak = false, lineStart = true, pendingSpace = false;
  // A break stands at the block boundary that made it (after the block that ends, or
  // before the one that starts), so that the end of one block's text and the start of the
  // next lie on either side of it.
  Point spaceAt, breakAt;
  auto push = [&](char16_t c, Point at) { Push(c, at); };
  auto content = [&](char16_t c, Point at) {
    if (pendingBreak)
      push(kBreakUnit, breakAt);
    else if (pendingSpace)
      push(u' ', spaceAt);
    pendingBreak = pendingSpace = lineStart = false;
    push(c, at);
    haveContent = true;
  };
  auto boundary = [&](Point at) {
    if (haveContent && !pendingBreak) breakAt = at;
    if (haveContent) pendingBreak = true;
    pendingSpace = false;
    lineStart = true;
  };
  struct Frame {
    Node* n;
    size_t next;
  };
  std::vector<Frame> stack{{&scope, 0}};
  while (!stack.empty()) {
    Node* n = stack.back().n;
    size_t k = stack.back().next;
    if (k >= n->Children().size()) {
      stack.pop_back();
      if (Element* e = As<Element>(n); e && n != &scope && IsBlockElement(*e)) boundary(PointAfter(*e));
      continue;
    }
    ++stack.back().next;
    Node* c = n->Children()[k].get();
    if (html::Text* t = As<html::Text>(c)) {
      const std::u16string& d = t->Data();
      for (size_t i = 0; i < d.size(); ++i) {
        char16_t ch = d[i];
        Point at{t, int(i)};
        if (preserve) {
          if (ch == u'\r') continue;
          if (ch == u'\n') {
            push(kBreakUnit, at);
            haveContent = true;
          } else {
            content(ch, at);
          }
        } else if (IsCollapsible(ch)) {
          if (!lineStart && !pendingBreak && !pendingSpace) {
            pendingSpace = true;
            spaceAt = at;
          }
        } else {
          content(ch, at);
        }
      }
      continue;
    }
    Element* e = As<Element>(c);
    if (!e || IsHiddenElement(*e) || IsDrawingElement(*e)) continue;
    if (e->Is(Tag::Br)) {
      if (pendingBreak) push(kBreakUnit, breakAt);
      push(kBreakUnit, PointBefore(*e));
      pendingBreak = pendingSpace = false;
      lineStart = haveContent = true;
      continue;
    }
    bool block = IsBlockElement(*e);
    if (block) boundary(PointBefore(*e));
    if (IsObjectElement(*e)) {
      content(kObjectUnit, PointBefore(*e));
      if (block) boundary(PointAfter(*e));
      continue;
    }
    stack.push_back({c, 0});
  }
  // One look-up per stretch of units kept in the same node, not per unit.
  for (size_t s = 0; s < stretches_.size(); ++s) {
    const Node* n = stretches_[s].node;
    if (n->Type() != NodeType::Text) continue;
    auto [it, fresh] = runs_.try_emplace(n, s, s);
    if (!fresh) it->second.second = s;
  }
}

void TextMap::Push(char16_t c, const Point& at) {
  if (stretches_.empty() || stretches_.back().node != at.node) stretches_.push_back({chars_.size(), at.node});
  chars_.push_back(c);
  offsets_.push_back(at.offset);
}

Point TextMap::UnitPoint(size_t pos) const {
  // The last stretch that starts at or before the unit, by halves.
  size_t low = 0, high = stretches_.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (StretchFirst(mid) <= pos)
      low = mid + 1;
    else
      high = mid;
  }
  return {stretches_[low - 1].node, offsets_[pos]};
}

Point TextMap::PointAt(size_t pos) const { return pos < chars_.size() ? UnitPoint(pos) : end_; }

Point TextMap::EndPointAt(size_t pos) const {
  if (pos == 0 || pos > chars_.size()) return PointAt(pos);
  const Point last = UnitPoint(pos - 1);
  if (chars_[pos - 1] != kBreakUnit && last.node->Type() == NodeType::Text) return {last.node, last.offset + 1};
  return PointAt(pos);
}

size_t TextMap::PositionOf(const Point& p) const {
  if (!p.node) return 0;
  if (p.node->Type() == NodeType::Text) {
    // The points inside one text node are contiguous in document order, so a run's
    // neighbours outside the node lie wholly before or after every point in it.
    if (auto run = runs_.find(p.node); run != runs_.end()) {
      const auto [first, last] = Units(run->second);
      return FirstAtOrAfter(first, last, p.offset);
    }
  }
  // The first unit whose point is not before `p`, by halves over the units.
  size_t low = 0, high = chars_.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (ComparePoints(UnitPoint(mid), p) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

size_t TextMap::FirstAtOrAfter(size_t first, size_t last, int offset) const {
  auto it = std::lower_bound(offsets_.begin() + long(first), offsets_.begin() + long(last), offset);
  return size_t(it - offsets_.begin());
}

size_t TextMap::UnitOf(size_t first, size_t last, int offset) const {
  const size_t at = FirstAtOrAfter(first, last, offset);
  return at < last && offsets_[at] == offset ? at : last;
}

// The units that a stretch of a text node shows when a shown character stands before it:
// a run of blanks becomes one, kept at the first of them, once a shown character follows.
struct TextMap::Derived {
  std::u16string units;
  std::vector<Point> points;
  bool pendingBlank = false;
  Point blank;
  void Push(char16_t c, Point at) {
    units.push_back(c);
    points.push_back(at);
  }
};

namespace {

TextMap::Derived DeriveAfterShown(Node& node, const std::u16string& data, size_t from, size_t to) {
  TextMap::Derived out;
  for (size_t i = from; i < to; ++i) {
    const Point at{&node, int(i)};
    if (IsCollapsible(data[i])) {
      if (!out.pendingBlank) out.blank = at;
      out.pendingBlank = true;
      continue;
    }
    if (out.pendingBlank) out.Push(u' ', out.blank);
    out.pendingBlank = false;
    out.Push(data[i], at);
  }
  return out;
}

// Replaces the elements [from, to) of `v` by `with`, moving the tail only when the count
// changes.
template <typename Seq>
void SpliceInto(Seq& v, size_t from, size_t to, const Seq& with) {
  const size_t common = std::min(to - from, with.size());
  std::copy_n(with.begin(), common, v.begin() + long(from));
  if (with.size() > common)
    v.insert(v.begin() + long(from + common), with.begin() + long(common), with.end());
  else
    v.erase(v.begin() + long(from + common), v.begin() + long(to));
}

}  // namespace

bool TextMap::FollowTextChange(Node& node, size_t offset, size_t removed, size_t inserted) {
  const html::Text* t = As<html::Text>(&node);
  auto run = runs_.find(&node);
  if (preserve_ || !t || run == runs_.end()) return false;
  const std::u16string& data = t->Data();
  if (offset + inserted > data.size()) return false;
  // The shown characters around the change: the last one before it (its unit stays), and
  // the first one after it (its unit stays too, at a shifted offset), or the node's end.
  // A change that reaches the node's start is followed when the node's first character
  // shows before and after it: nothing before the node can then come or go (a blank
  // before it belongs to the node before), and the node's units start with that character.
  const auto [first, last] = Units(run->second);
  size_t before = offset;
  while (before > 0 && IsCollapsible(data[before - 1])) --before;
  size_t from = first, start = 0;
  if (before > 0) {
    --before;
    const size_t kept = UnitOf(first, last, int(before));
    if (kept == last) return false;
    from = kept + 1;
    start = before + 1;
  } else if (first == last || offsets_[first] != 0 || chars_[first] == u' ' || chars_[first] == kBreakUnit ||
             chars_[first] == kObjectUnit || data.empty() || IsCollapsible(data[0])) {
    return false;
  }
  size_t after = offset + inserted;
  while (after < data.size() && IsCollapsible(data[after])) ++after;
  const bool atEnd = after == data.size();
  const long shift = long(inserted) - long(removed);
  const size_t to = atEnd ? last : UnitOf(from, last, int(long(after) - shift));
  if (!atEnd && to == last) return false;
  Derived fresh = DeriveAfterShown(node, data, start, after);
  if (!atEnd && fresh.pendingBlank) fresh.Push(u' ', fresh.blank);  // before the shown character
  if (atEnd && !SettleBlankAtNodeEnd(from, to, fresh)) return false;
  SpliceRun(node, from, to, fresh, shift);
  return true;
}

// What follows the node decides about a blank at its end: it shows before a shown unit,
// and goes at a break or the scope's end.
bool TextMap::SettleBlankAtNodeEnd(size_t from, size_t to, Derived& fresh) const {
  const char16_t next = to < chars_.size() ? chars_[to] : kBreakUnit;
  if (fresh.pendingBlank) {
    if (next == u' ') return false;  // a later node's blank would move into this node
    if (next != kBreakUnit) fresh.Push(u' ', fresh.blank);
    return true;
  }
  return !(to > from && chars_[to - 1] == u' ');  // else a later node's blank may now show
}

void TextMap::SpliceRun(Node& node, size_t from, size_t to, const Derived& fresh, long shift) {
  const std::pair<size_t, size_t> stretches = runs_[&node];
  const size_t last = Units(stretches).second;
  SpliceInto(chars_, from, to, fresh.units);
  // Every derived point is in the node, within its stretch: the stretches after it move.
  std::vector<int> offsets(fresh.points.size());
  for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = fresh.points[i].offset;
  SpliceInto(offsets_, from, to, offsets);
  const long grow = long(fresh.units.size()) - long(to - from);
  const size_t end = size_t(long(last) + grow);
  for (size_t i = from + fresh.units.size(); i < end; ++i) offsets_[i] += int(shift);
  if (grow == 0) return;
  // The node's own stretches start where they did, also when the change reaches its
  // start; the stretches after them move.
  MoveStretches(stretches.second + 1, grow);
}

void TextMap::MoveStretches(size_t from, long grow) {
  if (from != movedFrom_ && moved_ != 0) {
    for (size_t s = movedFrom_; s < stretches_.size(); ++s)
      stretches_[s].first = size_t(long(stretches_[s].first) + moved_);
    moved_ = 0;
  }
  movedFrom_ = from;
  moved_ += grow;
}

std::u16string TextMap::Text(size_t from, size_t to) const {
  std::u16string out;
  to = std::min(to, chars_.size());
  for (size_t i = from; i < to; ++i) {
    if (chars_[i] == kBreakUnit)
      out += u"\r\n";
    else if (chars_[i] != kObjectUnit)
      out.push_back(chars_[i]);
  }
  return out;
}

bool TextMap::IsWordChar(char16_t c) {
  if (c < 0x80) return platform::IsAsciiDigit(c) || platform::IsAsciiLetter(c) || c == u'_';
  if (c == kObjectUnit || c == u'\xA0') return false;
  if (c >= 0xD800 && c <= 0xDFFF) return true;  // the halves of a supplementary letter
  int8_t type = u_charType(c);
  return u_isalnum(c) || type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK ||
         type == U_CONNECTOR_PUNCTUATION;
}

std::pair<size_t, size_t> TextMap::WordAt(std::u16string_view units, size_t low, size_t high, size_t pos) {
  high = std::min(high, units.size());
  if (low >= high) return {pos, pos};
  pos = std::clamp(pos, low, high);
  // The root locale's rules: word selection does not depend on the user's locale.
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> words(
      ubrk_open(UBRK_WORD, "root", reinterpret_cast<const UChar*>(units.data() + low), int32_t(high - low), &status),
      &ubrk_close);
  if (U_FAILURE(status) || !words) return {pos, pos};
  UBreakIterator* it = words.get();
  const int32_t at = int32_t(pos - low), length = int32_t(high - low);
  // A segment is a word when its rule names a number, letters, kana or ideographs.
  auto isWord = [it] { return ubrk_getRuleStatus(it) >= UBRK_WORD_NONE_LIMIT; };
  // The segment that holds the point, else the one that ends at it.
  if (at < length) {
    const int32_t start = ubrk_preceding(it, at + 1);
    const int32_t end = ubrk_following(it, start);
    if (end != UBRK_DONE && isWord()) return {low + size_t(start), low + size_t(end)};
  }
  if (at > 0) {
    const int32_t start = ubrk_preceding(it, at);
    const int32_t end = ubrk_following(it, start);
    if (end == at && isWord()) return {low + size_t(start), pos};
  }
  return {pos, pos};
}

size_t TextMap::NextWord(size_t pos) const {
  const size_t n = chars_.size();
  if (pos >= n) return n;
  if (IsWordChar(chars_[pos])) {
    while (pos < n && IsWordChar(chars_[pos])) ++pos;
  } else if (!IsSpace(chars_[pos])) {
    ++pos;
  }
  while (pos < n && IsSpace(chars_[pos])) ++pos;
  return pos;
}

size_t TextMap::PreviousWord(size_t pos) const {
  pos = std::min(pos, chars_.size());
  while (pos > 0 && IsSpace(chars_[pos - 1])) --pos;
  if (pos == 0) return 0;
  if (IsWordChar(chars_[pos - 1])) {
    while (pos > 0 && IsWordChar(chars_[pos - 1])) --pos;
  } else {
    --pos;
  }
  return pos;
}

// ---- Tree edits ----

Point DeleteBetween(Point a, Point b) {
  if (!a.node || !b.node || ComparePoints(a, b) >= 0) return a;
  if (a.node == b.node) {
    if (Text* t = As<Text>(a.node)) {
      t->ReplaceData(size_t(a.offset), size_t(b.offset - a.offset), u"");
      return a;
    }
    if (Element* in = AsInput(a.node)) {
      std::u16string v = ValueOf(*in);
      v.erase(size_t(std::min<int>(a.offset, int(v.size()))), size_t(b.offset - a.offset));
      in->SetAttribute(u"value", std::move(v));
      return a;
    }
  }
  const Point result = a;
  if (Text* t = As<Text>(b.node)) {
    if (b.offset > 0) t->ReplaceData(0, size_t(b.offset), u"");
    b = PointBefore(*t);
  }
  if (Text* t = As<Text>(a.node)) {
    if (size_t(a.offset) < t->Data().size()) t->ReplaceData(size_t(a.offset), t->Data().size(), u"");
    a = PointAfter(*t);
  }
  Ref<Node> n = NodeAfterPoint(a);
  while (n) {
    if (ComparePoints(PointBefore(*n), b) >= 0) break;
    if (n->Contains(b.node)) {
      n = n->FirstChild();
      continue;
    }
    Ref<Node> next = NextAfterSubtree(n.get());
    n->Remove();
    n = next;
  }
  return result;
}

Point InsertNodesAt(Point at, const std::vector<Ref<Node>>& nodes) {
  if (!at.node || nodes.empty()) return at;
  if (AsInput(at.node)) {
    std::u16string text;
    for (const auto& n : nodes) text += n->TextContent();
    return InsertTextAt(at, text);
  }
  Node* parent = at.node;
  Ref<Node> before;
  if (Text* t = As<Text>(at.node)) {
    parent = t->Parent();
    if (!parent) return at;
    if (at.offset <= 0) {
      before = t;
    } else if (size_t(at.offset) >= t->Data().size()) {
      before = t->NextSibling();
    } else {
      Ref<Text> tail = t->OwnerDocument().CreateText(t->Data().substr(size_t(at.offset)));
      t->ReplaceData(size_t(at.offset), t->Data().size(), u"");
      parent->InsertBefore(*tail, t->NextSibling());
      before = tail;
    }
  } else if (size_t(at.offset) < parent->Children().size()) {
    before = parent->Children()[size_t(at.offset)];
  }
  Node* last = nullptr;
  for (const auto& n : nodes)
    if (parent->InsertBefore(*n, before.get())) last = n.get();
  if (!last) return at;
  if (Text* t = As<Text>(last)) return {t, int(t->Data().size())};
  return PointAfter(*last);
}

Point InsertTextAt(Point at, std::u16string_view text) {
  if (!at.node || text.empty()) return at;
  if (Element* in = AsInput(at.node)) {
    std::u16string v = ValueOf(*in);
    size_t off = std::min(size_t(std::max(at.offset, 0)), v.size());
    std::u16string clean;
    for (char16_t c : text)
      if (c != u'\r' && c != u'\n') clean.push_back(c);
    v.insert(off, clean);
    in->SetAttribute(u"value", std::move(v));
    return {in, int(off + clean.size())};
  }
  // Lines become text nodes with a BR between them.
  std::vector<std::u16string_view> lines;
  size_t startLine = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u'\n' || text[i] == u'\r') {
      lines.push_back(text.substr(startLine, i - startLine));
      if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
      startLine = i + 1;
    }
  }
  if (lines.size() == 1) {
    if (Text* t = As<Text>(at.node)) {
      t->ReplaceData(size_t(at.offset), 0, text);
      return {t, at.offset + int(text.size())};
    }
  }
  Document& doc = at.node->OwnerDocument();
  std::vector<Ref<Node>> nodes;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) nodes.push_back(doc.CreateElement(u"BR"));
    if (!lines[i].empty()) nodes.push_back(doc.CreateText(std::u16string(lines[i])));
  }
  return InsertNodesAt(at, nodes);
}

Element* CommonElement(const Point& a, const Point& b) {
  if (!a.node || !b.node) return nullptr;
  Node* n = a.node;
  while (n && !n->Contains(b.node)) n = n->Parent();
  while (n && !n->IsElement()) n = n->Parent();
  return As<Element>(n);
}

std::u16string HtmlBetween(const Point& a, const Point& b) {
  std::u16string out;
  if (!a.node || !b.node || ComparePoints(a, b) >= 0) return out;
  if (a.node == b.node) {
    if (Text* t = As<Text>(a.node))
      AppendEscaped(out, std::u16string_view(t->Data()).substr(size_t(a.offset), size_t(b.offset - a.offset)),
                    /*attribute=*/false);
    if (Element* in = AsInput(a.node))
      AppendEscaped(out, std::u16string_view(ValueOf(*in)).substr(size_t(a.offset), size_t(b.offset - a.offset)),
                    /*attribute=*/false);
    if (a.node->Type() == NodeType::Text || AsInput(a.node)) return out;
  }
  Node* root = a.node;
  while (root && !root->Contains(b.node)) root = root->Parent();
  if (!root) return out;
  // Walk the common ancestor's subtree; elements that hold an end point are written
  // around their covered part, elements wholly inside are written whole.
  struct Frame {
    Node* n;
    size_t next;
    std::u16string endTag;
  };
  std::vector<Frame> stack{{root, 0, {}}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next >= f.n->Children().size()) {
      out += f.endTag;
      stack.pop_back();
      continue;
    }
    Node* c = f.n->Children()[f.next++].get();
    Point before = PointBefore(*c), after = PointAfter(*c);
    if (ComparePoints(after, a) <= 0 && !c->Contains(a.node)) continue;
    if (ComparePoints(before, b) >= 0) {
      stack.clear();
      break;
    }
    if (Text* t = As<Text>(c)) {
      size_t from = t == a.node ? size_t(a.offset) : 0;
      size_t to = t == b.node ? size_t(b.offset) : t->Data().size();
      if (to > from) AppendEscaped(out, std::u16string_view(t->Data()).substr(from, to - from), /*attribute=*/false);
      continue;
    }
    bool partial = c->Contains(a.node) || c->Contains(b.node);
    if (!partial) {
      AppendOuterHtml(out, *c);
      continue;
    }
    std::u16string shell = OuterHtml(*c->Clone(false));
    std::u16string endTag;
    if (Element* e = As<Element>(c)) {
      std::u16string tail = u"</" + e->TagName() + u">";
      if (shell.size() >= tail.size() && shell.compare(shell.size() - tail.size(), tail.size(), tail) == 0) {
        shell.resize(shell.size() - tail.size());
        endTag = tail;
      }
    }
    out += shell;
    stack.push_back({c, 0, endTag});
  }
  return out;
}

void SanitizePasted(std::vector<Ref<Node>>& nodes) {
  auto dangerous = [](std::u16string_view v) {
    std::u16string s;
    for (char16_t c : v) {
      if (c <= u' ') continue;  // browsers skip blanks and control characters in schemes
      s.push_back(platform::IsAsciiUpper(c) ? char16_t(c + 32) : c);
      if (s.size() >= 11) break;
    }
    return s.rfind(u"javascript:", 0) == 0 || s.rfind(u"vbscript:", 0) == 0;
  };
  auto cleanElement = [&](Element& e) {
    std::vector<std::u16string> drop;
    for (const auto& a : e.Attributes())
      if ((a->Name().size() > 2 && a->Name().compare(0, 2, u"on") == 0) || dangerous(a->Value()))
        drop.push_back(a->Name());
    for (const auto& name : drop) e.RemoveAttribute(name);
  };
  nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                             [](const Ref<Node>& n) {
                               Element* e = As<Element>(n.get());
                               return e && e->Is(Tag::Script);
                             }),
              nodes.end());
  for (auto& n : nodes) {
    std::vector<Node*> scripts;
    if (Element* e = As<Element>(n.get())) cleanElement(*e);
    ForEachDescendant(*n, [&](const Node& d) {
      Element* e = As<Element>(const_cast<Node*>(&d));
      if (!e) return;
      if (e->Is(Tag::Script))
        scripts.push_back(e);
      else
        cleanElement(*e);
    });
    for (Node* s : scripts) s->Remove();
  }
}

}  // namespace html
