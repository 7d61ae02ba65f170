// The focus: the focused element and moves of the focus in tab order.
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

// ---- Focus ----

void EditController::SetFocus(Element* element) {
  if (!Doc()) return;
  Ref<Document> keep(m_doc);
  detail::Binding& b = BindingOf(*m_doc);
  Ref<Element> old = b.Doc().activeElement;
  if (old.get() == element) return;
  EndTypingRun();
  CloseList();
  b.Doc().activeElement = nullptr;
  EventInfo info;
  info.bubbles = false;
  if (old) {
    info.type = u"onblur";
    Fire(*old, info);
    // A blur handler that gave the focus to an element (back to a field whose value it
    // refused) has the last word: the focus does not go on to `element`.
    if (b.Doc().activeElement) return;
  }
  if (!element || !m_doc->Contains(element)) return;
  b.Doc().activeElement = element;
  info.type = u"onfocus";
  Fire(*element, info);
  if (IsTextControl(*element) && BindingOf(*m_doc).Doc().activeElement.get() == element) {
    EditContext& ctx = EditOf(*m_doc);
    Point end = EndOf(*element);
    ctx.SelectText(end, end);
    ctx.caretVisible = true;
  }
  Changed();
}

void EditController::PageLostFocus() {
  if (!Doc() || m_doc->DesignMode() || !FocusedElement()) return;
  Ref<Element> before(FocusedElement());
  SetFocus(nullptr);
  // The field took the focus back (it refused its value): as after a click elsewhere in
  // the page, the caret stays at the end of what was typed.
  if (FocusedElement() == before.get()) KeepCaretAtEnd(*before);
}

void EditController::KeepCaretAtEnd(Element& field) {
  EditContext& ctx = EditOf(*m_doc);
  const Point end = EndOf(field);
  ctx.SelectText(end, end);
  ctx.caretVisible = true;
  Changed();
}

void EditController::LetUndisplayedGo() {
  if (!Doc() || m_doc->DesignMode()) return;
  Ref<Document> keep(m_doc);
  if (Element* focused = FocusedElement(); focused && Undisplayed(*focused)) SetFocus(nullptr);
  EditContext& ctx = EditOf(*m_doc);
  const Point caret = ctx.Caret().Get();
  Element* at = caret.node && m_doc->Contains(caret.node)
                    ? (As<Element>(caret.node) ? As<Element>(caret.node) : caret.node->ParentElement())
                    : nullptr;
  if (!at || !Undisplayed(*at)) return;
  ctx.ClearSelection();
  ctx.Caret().Set(Point{});
  ctx.caretVisible = false;
  Changed();
}

namespace {
// The element Tab moves the focus to from `from` (null: from either end), or null: the
// next one in source order that takes the focus and is displayed, as a browser's Tab
// never goes into content that is not shown.
Element* NextFocusable(Document& doc, Element* from, bool forward) {
  const std::vector<Element*>& all = doc.AllElements();
  long n = long(all.size());
  long at = from ? doc.SourceIndex(*from) : (forward ? -1 : n);
  if (from && at < 0) at = forward ? -1 : n;
  for (long i = forward ? at + 1 : at - 1; i >= 0 && i < n; i += forward ? 1 : -1) {
    Element* e = all[size_t(i)];
    if (FocusableOf(e) == e && !(e->Is(Tag::A) && !e->HasAttribute(u"href")) &&
        detail::ParseLong(AttrOf(*e, u"tabindex"), 0) >= 0 && !Undisplayed(*e))
      return e;
  }
  return nullptr;
}

// An element whose contenteditable says so, on a page being browsed, that does not hold
// the caret yet.
bool TakesCaretOnTab(Document& doc, Element& field) {
  const std::u16string* editable = field.GetAttribute(u"contenteditable");
  if (doc.DesignMode() || IsTextControl(field) || !editable ||
      !(editable->empty() || platform::EqualsNoCaseAscii(*editable, u"true")))
    return false;
  const Point caret = EditOf(doc).Caret().Get();
  return !caret.node || !field.Contains(caret.node);
}
}  // namespace

// Where Tab goes on from: the focused element, else the field that holds the caret (as a
// browser goes on from where the user last clicked or typed), else an end of the page.
Element* EditController::TabStart() {
  if (Element* focused = FocusedElement()) return focused;
  const Point caret = EditOf(*m_doc).Caret().Get();
  if (!caret.node || !m_doc->Contains(caret.node)) return nullptr;
  return FocusableOf(As<Element>(caret.node) ? As<Element>(caret.node) : caret.node->ParentElement());
}

bool EditController::CanMoveFocus(bool forward) {
  if (!Doc()) return false;
  return NextFocusable(*m_doc, TabStart(), forward) != nullptr;
}

bool EditController::MoveFocus(bool forward) {
  if (!Doc()) return false;
  Element* next = NextFocusable(*m_doc, TabStart(), forward);
  if (!next) return false;
  Ref<Document> keep(m_doc);
  Ref<Element> field(next);
  SetFocus(next);
  // Tab into an editable field puts the caret in it with its text selected, as into a
  // text box, unless the field's own focus handler placed it there already: what is
  // typed next goes into the field, also into an empty one.
  if (BindingOf(*m_doc).Doc().activeElement.get() != next || !TakesCaretOnTab(*m_doc, *next)) return true;
  EditContext& ctx = EditOf(*m_doc);
  ctx.SelectText(StartOf(*next), EndOf(*next));
  ctx.Caret().Set(EndOf(*next));
  ctx.caretVisible = true;
  Changed();
  return true;
}

// ---- The text around the caret ----

bool EditController::CaretSurroundings(std::u16string& text, int& cursor, int& anchor) {
  if (!Doc()) return false;
  EditContext& ctx = EditOf(*m_doc);
  Point caret = ctx.Caret().Get();
  if (!caret.node || !m_doc->Contains(caret.node) || (!EditableAt(caret.node) && !TextControlOf(caret.node)))
    return false;
  Node* scope = ScopeFor(caret.node);
  if (!scope) return false;
  const TextMap& map = ctx.MapOf(*scope);
  size_t low = 0, high = map.Size();
  if (Element* field = FieldOf(m_doc.get(), caret.node)) {
    low = std::min(map.PositionOf(StartOf(*field)), high);
    high = std::min(map.PositionOf(EndOf(*field)), high);
  }
  auto within = [&](const Point& p) { return int(std::clamp(map.PositionOf(p), low, high) - low); };
  // The units themselves, so that the positions count as the input method counts.
  text = map.Units().substr(low, high - low);
  cursor = within(caret);
  anchor = cursor;
  if (ctx.Type() == EditContext::SelectionType::Text && !ctx.Segments().empty()) {
    Point s = ctx.Segments().front().start->Get(), e = ctx.Segments().front().end->Get();
    anchor = within(caret == s ? e : s);
  }
  return true;
}

const TextMap* EditController::FieldMap(Element& field, size_t& low, size_t& high) {
  if (!Doc() || !m_doc->Contains(&field) || (!EditableAt(&field) && !TextControlOf(&field))) return nullptr;
  Node* scope = ScopeFor(&field);
  if (!scope) return nullptr;
  const TextMap& map = EditOf(*m_doc).MapOf(*scope);
  low = 0;
  high = map.Size();
  if (Element* outer = FieldOf(m_doc.get(), &field)) {
    low = std::min(map.PositionOf(StartOf(*outer)), high);
    high = std::min(map.PositionOf(EndOf(*outer)), high);
  }
  return &map;
}

bool EditController::FieldText(Element& field, std::u16string& text) {
  size_t low = 0, high = 0;
  const TextMap* map = FieldMap(field, low, high);
  if (!map) return false;
  text = map->Units().substr(low, high - low);
  return true;
}

bool EditController::SelectInField(Element& field, int anchor, int caret) {
  if (anchor < 0 || caret < 0 || !Doc()) return false;
  Ref<Document> keep(m_doc);
  Ref<Element> held(&field);
  if (FocusedElement() != &field) SetFocus(&field);
  // The focus handlers may have changed the page.
  Point from, to;
  if (!PointInField(field, std::min(anchor, caret), from) || !PointInField(field, std::max(anchor, caret), to))
    return false;
  EndTypingRun();
  EditContext& ctx = EditOf(*m_doc);
  ctx.SelectText(from, to);
  ctx.Caret().Set(caret < anchor ? from : to);
  ctx.caretVisible = true;
  Changed();
  return true;
}

bool EditController::PointInField(Element& field, int position, Point& point) {
  size_t low = 0, high = 0;
  const TextMap* map = position >= 0 ? FieldMap(field, low, high) : nullptr;
  if (!map) return false;
  const size_t p = std::min(low + size_t(position), high);
  point = p == low ? StartOf(field) : map->EndPointAt(p);
  return true;
}

}  // namespace html::browser
