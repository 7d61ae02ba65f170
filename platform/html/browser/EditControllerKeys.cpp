// The keys: their events, the editing keys and shortcuts, caret moves, typing, Enter and
// erasing.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/base/Ascii.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/CaretMoves.h"
#include "platform/html/browser/EditControllerParts.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/dom/Editing.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Style.h"
#include "platform/html/mshtml/EditSupport.h"

namespace html::browser {

using detail::BindingOf;
using detail::EditOf;
using platform::ComPtr;
using namespace editing;

// ---- Keys ----

namespace {
EventInfo KeyInfo(const char16_t* type, LONG code, unsigned modifiers) {
  EventInfo info;
  info.type = type;
  info.keyCode = code;
  info.shiftKey = Has(modifiers, kShiftKey);
  info.ctrlKey = Has(modifiers, kCtrlKey);
  info.altKey = Has(modifiers, kAltKey);
  return info;
}
}  // namespace

EditContext& EditController::Editing() {
  Doc();
  return EditOf(*m_doc);
}

Element* EditController::FocusedElement() {
  if (!Doc()) return nullptr;
  return BindingOf(*m_doc).Doc().activeElement.get();
}

bool EditController::KeyDown(WORD key, unsigned modifiers) {
  if (!Doc()) return false;
  bool ctrl = Has(modifiers, kCtrlKey), alt = Has(modifiers, kAltKey);
  MSG msg{nullptr, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, WPARAM(key), 0, 0, POINT{0, 0}};
  if (m_browser.HostWithholdsKey(msg, ctrl, alt)) return true;
  Ref<Document> keep(m_doc);
  LetUndisplayedGo();
  Node& target = KeyTarget();
  return Route(target, DISPID_EVMETH_ONKEYDOWN, KeyInfo(u"onkeydown", key, modifiers), [&] {
    if (m_openList && (key == VK_ESCAPE || key == VK_RETURN)) {
      CloseList();
      return true;
    }
    // Up and Down on a focused drop-down choose the option before or after.
    if (Element* f = FocusedElement(); f && IsDropDown(*f) && !alt && (key == VK_UP || key == VK_DOWN)) {
      int count = int(OptionsOf(*f).size()), was = SelectedIndex(*f);
      int now = std::clamp(was + (key == VK_DOWN ? 1 : -1), 0, std::max(count - 1, 0));
      if (count && now != was) {
        SelectOption(*f, now, false);
        EventInfo change;
        change.type = u"onchange";
        Fire(*f, change);
        Changed();
      }
      return true;
    }
    if (EditingHere() && EditKey(key, modifiers)) return true;
    if (key == VK_TAB && !ctrl && !alt && !m_doc->DesignMode()) return MoveFocus(!Has(modifiers, kShiftKey));
    // Space on a check box or option button clicks it, as a browser does: the page's click
    // handlers see the change a key made as they see the mouse's.
    if (key == VK_SPACE && !ctrl && !alt)
      if (Element* f = FocusedElement(); f && (TypeIs(*f, u"checkbox") || TypeIs(*f, u"radio"))) {
        // A page that is browsed hears Space as the click it is (its handlers count the
        // box, and may refuse it); an edited page only changes the box.
        if (m_doc->DesignMode())
          ActivateCheck(*f);
        else if (!Disabled(*f))
          PressElement(*f, modifiers);
        return true;
      }
    // Return follows a focused link and presses a focused button or clickable element
    // (one the page made reachable by Tab); Space presses a button, as a mouse click does.
    if ((key == VK_RETURN || key == VK_SPACE) && !ctrl && !alt && !m_doc->DesignMode())
      if (Element* f = FocusedElement(); f && PressedByKey(*f, key == VK_RETURN)) {
        PressElement(*f, modifiers);
        return true;
      }
    return m_browser.BrowserKey(msg, ctrl, alt);
  });
}

bool EditController::PressedByKey(const Element& e, bool enter) {
  if (Disabled(e)) return false;
  const bool button = e.Is(Tag::Button) || TypeIs(e, u"button") || TypeIs(e, u"submit") || TypeIs(e, u"reset") ||
                      (e.HasAttribute(u"tabindex") && platform::EqualsNoCaseAscii(AttrOf(e, u"role"), u"button"));
  if (button) return true;
  if (!enter || IsFormControl(e)) return false;
  return (e.Is(Tag::A) && e.HasAttribute(u"href")) || e.HasAttribute(u"tabindex");
}

void EditController::PressElement(Element& e, unsigned modifiers) {
  Ref<Element> keep(&e);
  // The middle of its box, where a click on it would fall.
  int x = 0, y = 0;
  LayoutRect box;
  if (ILayoutProvider* layout = LayoutProviderOf(*m_doc); layout && layout->BoundingBox(e, box)) {
    const double z = Zoom();
    x = int((box.left + box.width / 2) * z);
    y = int((box.top + box.height / 2) * z);
  }
  ClickElement(e, x, y, modifiers);
}

bool EditController::KeyPress(char16_t character, unsigned modifiers) {
  if (!Doc()) return false;
  Ref<Document> keep(m_doc);
  LetUndisplayedGo();
  Node& target = KeyTarget();
  return Route(target, DISPID_EVMETH_ONKEYPRESS, KeyInfo(u"onkeypress", character, modifiers), [&] {
    if (character < 0x20 || character == 0x7F || Has(modifiers, kCtrlKey) || Has(modifiers, kAltKey)) return false;
    if (!EditingHere()) return false;
    TypeCharacter(character);
    return true;
  });
}

bool EditController::KeyUp(WORD key, unsigned modifiers) {
  if (!Doc()) return false;
  bool ctrl = Has(modifiers, kCtrlKey), alt = Has(modifiers, kAltKey);
  MSG msg{nullptr, alt ? WM_SYSKEYUP : WM_KEYUP, WPARAM(key), 0, 0, POINT{0, 0}};
  if (m_browser.HostWithholdsKey(msg, ctrl, alt)) return true;
  Ref<Document> keep(m_doc);
  return Route(KeyTarget(), DISPID_EVMETH_ONKEYUP, KeyInfo(u"onkeyup", key, modifiers), nullptr);
}

void EditController::PressKey(WORD key, unsigned modifiers) {
  bool taken = KeyDown(key, modifiers);
  char16_t c = 0;
  if (!taken && !Has(modifiers, kCtrlKey) && !Has(modifiers, kAltKey)) {
    const char16_t k = char16_t(key);
    if (platform::IsAsciiUpper(k))
      c = Has(modifiers, kShiftKey) ? k : platform::ToLowerAscii(k);
    else if (platform::IsAsciiDigit(k) || key == VK_SPACE)
      c = k;
  }
  if (c) KeyPress(c, modifiers);
  KeyUp(key, modifiers);
}

void EditController::TypeText(std::u16string_view text) {
  for (char16_t c : text) {
    WORD key = 0;
    unsigned modifiers = 0;
    if (platform::IsAsciiLower(c))
      key = WORD(platform::ToUpperAscii(c));
    else if (platform::IsAsciiUpper(c))
      key = WORD(c), modifiers = kShiftKey;
    else if (platform::IsAsciiDigit(c) || c == u' ')
      key = WORD(c);
    bool taken = key && KeyDown(key, modifiers);
    if (!taken) KeyPress(c, modifiers);
    if (key) KeyUp(key, modifiers);
  }
}

Node& EditController::KeyTarget() {
  if (Element* f = BindingOf(*m_doc).Doc().activeElement.get(); f && m_doc->Contains(f)) return *f;
  Point caret = EditOf(*m_doc).Caret().Get();
  if (caret.node && m_doc->Contains(caret.node) && EditableAt(caret.node)) {
    for (Node* n = caret.node; n; n = n->Parent())
      if (Element* e = As<Element>(n)) return *e;
  }
  if (Element* body = m_doc->Body()) return *body;
  return *m_doc;
}

bool EditController::EditingHere() {
  Element* f = BindingOf(*m_doc).Doc().activeElement.get();
  if (f && IsTextControl(*f) && !Disabled(*f) && !f->HasAttribute(u"readonly")) return true;
  Point caret = EditOf(*m_doc).Caret().Get();
  if (caret.node && m_doc->Contains(caret.node)) return EditableAt(caret.node);
  return m_doc->DesignMode();
}

void EditController::Command(DWORD id) {
  EndTypingRun();
  detail::ExecCommand(*m_doc, id, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
  Changed();
}

bool EditController::EditKey(WORD key, unsigned modifiers) {
  bool ctrl = Has(modifiers, kCtrlKey), alt = Has(modifiers, kAltKey);
  if (ctrl && !alt) {
    static const std::pair<WORD, DWORD> kShortcuts[] = {
        {'A', IDM_SELECTALL}, {'C', IDM_COPY}, {'X', IDM_CUT},    {'V', IDM_PASTE},     {'Z', IDM_UNDO},
        {'Y', IDM_REDO},      {'B', IDM_BOLD}, {'I', IDM_ITALIC}, {'U', IDM_UNDERLINE},
    };
    for (const auto& [k, id] : kShortcuts)
      if (key == k) {
        Command(id);
        return true;
      }
  }
  if (alt) return false;
  // The older clipboard keys, which the desktop's edit fields keep: Shift+Insert pastes,
  // Ctrl+Insert copies.
  if (key == VK_INSERT && ctrl != Has(modifiers, kShiftKey)) {
    Command(ctrl ? IDM_COPY : IDM_PASTE);
    return true;
  }
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT: Move(key, modifiers); return true;
    case VK_BACK: Erase(false); return true;
    case VK_DELETE: Erase(true); return true;
    case VK_RETURN: return Enter(Has(modifiers, kShiftKey));
    default: return false;
  }
}

namespace {
CaretKey CaretKeyOf(WORD key) {
  switch (key) {
    case VK_LEFT: return CaretKey::kLeft;
    case VK_RIGHT: return CaretKey::kRight;
    case VK_HOME: return CaretKey::kHome;
    case VK_END: return CaretKey::kEnd;
    case VK_UP: return CaretKey::kUp;
    case VK_DOWN: return CaretKey::kDown;
    case VK_PRIOR: return CaretKey::kPageUp;
    default: return CaretKey::kPageDown;
  }
}
}  // namespace

void EditController::Move(WORD key, unsigned modifiers) {
  EndTypingRun();
  EditContext& ctx = EditOf(*m_doc);
  bool extend = Has(modifiers, kShiftKey), ctrl = Has(modifiers, kCtrlKey);
  Element* focused = BindingOf(*m_doc).Doc().activeElement.get();
  Point caret = ctx.Caret().Get();
  if (!caret.node || !m_doc->Contains(caret.node)) {
    Node* scope = focused && IsTextControl(*focused) ? focused : ctx.TextScope();
    if (!scope) return;
    caret = StartOf(*scope);
  }
  Node* scope = ScopeFor(caret.node);
  if (!scope) return;
  // Without Shift, a text selection collapses to the side the arrow points to.
  if (!extend && (key == VK_LEFT || key == VK_RIGHT) && !ctrl && ctx.Type() == EditContext::SelectionType::Text) {
    Point s = ctx.Segments().front().start->Get(), e = ctx.Segments().front().end->Get();
    PlaceCaret(key == VK_LEFT ? s : e, false);
    return;
  }
  const TextMap& map = ctx.MapOf(*scope);
  CaretMove move{map,
                 LayoutProviderOf(*m_doc),
                 *scope,
                 map.PositionOf(caret),
                 CaretKeyOf(key),
                 ctrl ? CaretReach::kFar : CaretReach::kNear};
  Point to = InsideField(caret, map, CaretTarget(move));
  if (key == VK_END && ctrl) to = AtEndOfLastLine(to);
  PlaceCaret(to, extend);
  ScrollCaretIntoView();
}

namespace {
// A child that shows nothing: white space that collapses away, as the line breaks between
// the paragraphs of a value read back from a file.
bool ShowsNothing(Node& n) {
  Text* text = As<Text>(&n);
  return text && IsCollapsibleWhite(text->Data());
}
// The last child of `at` that shows something, or null.
Node* LastShown(Node& at) {
  for (Node* c = at.LastChild(); c; c = c->PreviousSibling())
    if (!ShowsNothing(*c)) return c;
  return nullptr;
}
}  // namespace

// The end of an element's content as the end of its last line: inside its last paragraph
// (a block the field's lines are made of), before the break that only keeps an empty line
// open, where what is typed goes on that line and not on a new one below. White space that
// shows nothing after the last paragraph, or at the end of it, is passed over, so the
// markup a value was stored with changes nothing.
Point EditController::AtEndOfLastLine(const Point& end) {
  Node* at = end.node;
  int offset = end.offset;
  if (at && !As<Element>(at)) {
    if (!ShowsNothing(*at) || !at->Parent()) return end;
    offset = at->IndexInParent() + 1;
    at = at->Parent();
  }
  if (!As<Element>(at) || offset < 0) return end;
  for (size_t i = size_t(offset); i < at->Children().size(); ++i)
    if (!ShowsNothing(*at->Children()[i])) return end;
  for (Element* last = As<Element>(LastShown(*at)); last && IsBlockElement(*last) && EditableAt(last);
       last = As<Element>(LastShown(*at)))
    at = last;
  Node* closing = LastShown(*at);
  if (!closing) return Point{at, int(at->Children().size())};
  const Element* element = As<Element>(closing);
  const bool placeholder = element && element->Is(Tag::Br);
  return Point{at, closing->IndexInParent() + (placeholder ? 0 : 1)};
}

// A page's field keeps the caret that the keys move: Home, End and the arrows reach the
// ends of the field's text and never the page around it (the white space between a table's
// cells, where typing would show nowhere).
Point EditController::InsideField(const Point& from, const TextMap& map, size_t target) const {
  Element* field = FieldOf(m_doc.get(), from.node);
  if (!field) return CaretPoint(map, target);
  const size_t high = map.PositionOf(EndOf(*field)), low = std::min(map.PositionOf(StartOf(*field)), high);
  target = std::clamp(target, low, high);
  const Point to = CaretPoint(map, target);
  if (to.node && field->Contains(to.node)) return to;
  return target <= low ? StartOf(*field) : EndOf(*field);
}

void EditController::KeepCaretInField() {
  ILayoutProvider* layout = LayoutProviderOf(*m_doc);
  Point caret = EditOf(*m_doc).Caret().Get();
  Element* field = caret.node ? FieldOf(m_doc.get(), caret.node) : nullptr;
  if (field == m_doc->Body() || field == m_doc->DocumentElement()) return;  // the page's own scrolling
  LayoutRect bar, box, client, scroll;
  if (!layout || !field || !layout->CaretBar(*caret.node, caret.offset, bar) || !layout->BoundingBox(*field, box) ||
      !layout->ClientBox(*field, client) || !layout->ScrollBox(*field, scroll))
    return;
  // A field that clips its text scrolls it so that the caret stays inside it: sideways
  // with a character's room to spare on the side it moves to, up or down by the caret's
  // line; the page itself stays.
  constexpr LONG kRoom = 8;
  const LONG left = box.left + client.left, right = left + client.width;
  const LONG top = box.top + client.top, bottom = top + client.height;
  LONG x = scroll.left, y = scroll.top;
  if (bar.left >= right)
    x += bar.left - right + kRoom;
  else if (bar.left < left)
    x -= left - bar.left + kRoom;
  if (bar.top < top || (bar.height >= client.height && bar.top > top))
    y -= top - bar.top;
  else if (bar.top + bar.height > bottom)
    y += bar.top + bar.height - bottom;
  if ((x != scroll.left || y != scroll.top) && layout->SetScroll(*field, std::max<LONG>(x, 0), std::max<LONG>(y, 0))) {
    InvalidatePaint(*field);
    Changed();
  }
}

void EditController::ScrollCaretIntoView() {
  KeepCaretInField();
  ILayoutProvider* layout = LayoutProviderOf(*m_doc);
  Element* body = m_doc->Body();
  Point caret = EditOf(*m_doc).Caret().Get();
  POINT where{0, 0};
  LayoutRect view, scroll;
  if (!layout || !body || !caret.node || !layout->CaretLocation(*caret.node, caret.offset, where) ||
      !layout->ClientBox(*body, view) || !layout->ScrollBox(*body, scroll))
    return;
  // The caret's line (taken as one line of 20 pixels at most) comes into the view with a
  // line to spare on the side it came from.
  constexpr LONG kLine = 20;
  LONG top = scroll.top;
  if (where.y < 0)
    top += where.y - kLine;
  else if (where.y + kLine > view.height)
    top += where.y + 2 * kLine - view.height;
  if (top != scroll.top && layout->SetScroll(*body, scroll.left, std::max<LONG>(top, 0))) Changed();
}

void EditController::TypeCharacter(char16_t c) {
  EditContext& ctx = EditOf(*m_doc);
  UndoManager& undo = ctx.Undo();
  Point caret = ctx.Caret().Get();
  bool goOn = m_runOpen && m_runCaret && undo.Version() == m_runVersion && m_runCaret->Get() == caret &&
              ctx.Type() == EditContext::SelectionType::None && undo.Reopen();
  if (!goOn) undo.Begin(u"Typing");
  Point at = caret;
  if (ctx.Type() == EditContext::SelectionType::Control) {
    std::vector<Ref<Element>> gone;
    for (const auto& s : ctx.Segments()) gone.push_back(s.element);
    at = gone.empty() ? caret : PointBefore(*gone.front());
    for (auto& e : gone) e->Remove();
  } else if (ctx.Type() == EditContext::SelectionType::Text) {
    Point a = ctx.Segments().front().start->Get(), b = ctx.Segments().front().end->Get();
    if (ComparePoints(a, b) > 0) std::swap(a, b);
    at = DeleteBetween(a, b);
  }
  if (!at.node) {
    Element* f = BindingOf(*m_doc).Doc().activeElement.get();
    Node* scope = f && IsTextControl(*f) ? f : ctx.TextScope();
    if (scope) at = EndOf(*scope);
  }
  const std::u16string typed = TextControlOf(at.node) ? std::u16string(1, c) : ShownSpaces(at, c);
  Point after = at.node ? InsertTextAt(at, typed) : at;
  undo.End();
  if (after.node) {
    ctx.SelectText(after, after);
    ctx.caretVisible = true;
  }
  m_runOpen = true;
  m_runVersion = undo.Version();
  m_runCaret = std::make_unique<LivePoint>(ctx, ctx.Caret().Get());
  KeepCaretInField();
  Changed();
}

// A page's text collapses a space that ends it or follows another: typed there, the space
// is a no-break space, which shows at once with the caret after it, as in a line edit. The
// next character typed after it makes it a plain space again where the character before
// keeps it from collapsing, so the words keep plain spaces between them.
std::u16string EditController::ShownSpaces(const Point& at, char16_t c) {
  constexpr char16_t kNoBreak = 0xA0;
  Node* scope = at.node ? ScopeFor(at.node) : nullptr;
  if (!scope) return std::u16string(1, c);
  // The units around the place, across the text nodes and elements of its scope.
  const TextMap& map = EditOf(*m_doc).MapOf(*scope);
  const std::u16string& units = map.Units();
  const size_t p = std::min(map.PositionOf(at), units.size());
  const auto unit = [&](size_t from, size_t back) { return from >= back ? units[from - back] : kBreakUnit; };
  const auto isSpace = [](char16_t u) { return u == u' ' || u == kNoBreak || u == kBreakUnit; };
  if (c == u' ') {
    const char16_t next = p < units.size() ? units[p] : kBreakUnit;
    return std::u16string(1, isSpace(unit(p, 1)) || isSpace(next) ? kNoBreak : u' ');
  }
  if (unit(p, 1) == kNoBreak && !isSpace(unit(p, 2))) {
    const Point space = map.EndPointAt(p);
    Text* text = As<Text>(space.node);
    if (text && space.offset > 0 && size_t(space.offset) <= text->Data().size() &&
        text->Data()[size_t(space.offset) - 1] == kNoBreak)
      text->ReplaceData(size_t(space.offset) - 1, 1, u" ");
  }
  return std::u16string(1, c);
}

bool EditController::Enter(bool lineBreak) {
  EditContext& ctx = EditOf(*m_doc);
  Point caret = ctx.Caret().Get();
  Element* control = TextControlOf(caret.node);
  if (control && !control->Is(Tag::TextArea)) return false;  // a text box has one line
  EndTypingRun();
  UndoManager& undo = ctx.Undo();
  undo.Begin(u"Typing");
  Point at = caret;
  if (ctx.Type() == EditContext::SelectionType::Text) {
    Point a = ctx.Segments().front().start->Get(), b = ctx.Segments().front().end->Get();
    if (ComparePoints(a, b) > 0) std::swap(a, b);
    at = DeleteBetween(a, b);
  }
  Point after = at;
  if (control) {  // a text area keeps its lines as they are typed
    if (Text* t = As<Text>(at.node)) {
      t->ReplaceData(size_t(at.offset), 0, u"\n");
      after = Point{t, at.offset + 1};
    } else if (at.node) {
      Ref<Text> t = m_doc->CreateText(u"\n");
      InsertNodesAt(at, {Ref<Node>(t)});
      after = Point{t.get(), 1};
    }
  } else if (Element* block = lineBreak ? nullptr : ParagraphAt(at)) {
    if (Element* second = SplitBlock(at, *block)) {
      KeepEmptyLine(*block);
      KeepEmptyLine(*second);
      after = StartOf(*second);
    }
  } else if (at.node) {
    after = InsertNodesAt(at, {Ref<Node>(m_doc->CreateElement(u"BR"))});
  }
  undo.End();
  if (after.node) PlaceCaret(after, false);
  ScrollCaretIntoView();
  return true;
}

// The block that Enter splits at the point. An editable field of a page is never split:
// Enter makes a new line inside it, its text before the first line's end first put into
// a paragraph of its own where it sits in the field directly.
Element* EditController::ParagraphAt(Point& at) {
  Element* block = BlockOf(at.node, ScopeFor(at.node));
  Element* field = FieldOf(m_doc.get(), at.node);
  if (!field || (block && block != field && !block->Contains(field))) return block;
  return WrapLineOf(at, *field);
}

void EditController::Erase(bool forward) {
  EndTypingRun();
  EditContext& ctx = EditOf(*m_doc);
  if (ctx.Type() != EditContext::SelectionType::None) {
    Command(IDM_DELETE);
    return;
  }
  Point caret = ctx.Caret().Get();
  if (!caret.node || !m_doc->Contains(caret.node)) return;
  Node* scope = ScopeFor(caret.node);
  if (!scope) return;
  const TextMap& map = ctx.MapOf(*scope);
  size_t n = map.Size(), pos = std::min(map.PositionOf(caret), n);
  // An editable field of a page keeps its erasing to itself: Backspace at its start and
  // Delete at its end reach no text of the fields beside it.
  size_t low = 0, high = n;
  if (Element* field = FieldOf(m_doc.get(), caret.node)) {
    low = std::min(map.PositionOf(StartOf(*field)), n);
    high = std::min(map.PositionOf(EndOf(*field)), n);
  }
  if (forward ? pos >= high : pos <= low) return;
  size_t unit = forward ? pos : pos - 1;
  bool textArea = As<Element>(scope) && static_cast<Element*>(scope)->Is(Tag::TextArea);
  Point a = map.PointAt(unit), b = map.EndPointAt(unit + 1);
  Point before = unit > 0 ? map.EndPointAt(unit) : map.PointAt(0), next = map.PointAt(unit + 1);
  bool isBreak = map.Units()[unit] == kBreakUnit && !textArea;
  ctx.Undo().Begin(u"Delete");
  Point at = caret;
  if (!isBreak) {
    at = DeleteBetween(a, b);
  } else if (Element* parent = As<Element>(a.node);
             parent && size_t(a.offset) < parent->Children().size() &&
             As<Element>(parent->Children()[size_t(a.offset)].get()) &&
             As<Element>(parent->Children()[size_t(a.offset)].get())->Is(Tag::Br)) {
    parent->Children()[size_t(a.offset)]->Remove();
    at = a;
  } else {
    // The break between two blocks: the second block's content joins the first.
    Element* first = BlockOf(before.node, scope);
    Element* second = BlockOf(next.node, scope);
    if (first && second && first != second && !first->Contains(second) && !second->Contains(first)) {
      Ref<Element> keep(second);
      Node* joinAt = first->LastChild();
      while (Node* c = second->FirstChild()) first->AppendChild(*c);
      second->Remove();
      at = joinAt ? PointAfter(*joinAt) : StartOf(*first);
      if (Text* t = As<Text>(joinAt)) at = Point{t, int(t->Data().size())};
    }
  }
  ctx.Undo().End();
  if (at.node) PlaceCaret(at, false);
  KeepCaretInField();
}

}  // namespace html::browser
