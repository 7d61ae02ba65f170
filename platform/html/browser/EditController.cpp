// The edit controller's plumbing (the document it serves, the zoom, hit tests, the route
// of events through handlers, designers and the editor) and its editing state.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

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

namespace {

// The mouse events that reach the behaviours of the elements on an event's path.
bool HeardByBehaviors(DISPID id) {
  // Other events reach the page's handlers and the designers through Route, but no
  // FireElementEvent.
  switch (id) {
    case DISPID_EVMETH_ONMOUSEDOWN:
    case DISPID_EVMETH_ONMOUSEMOVE:
    case DISPID_EVMETH_ONMOUSEUP:
    case DISPID_EVMETH_ONCLICK:
    case DISPID_EVMETH_ONDBLCLICK:
    case DISPID_EVMETH_ONCONTEXTMENU: return true;
    default: return false;
  }
}

}  // namespace

// ---- State of gestures ----

EditController::EditController(HtmlBrowser& browser) : m_browser(browser) {}

// False while the button is down but the drag has not started yet.
bool EditController::DraggingInPage() const { return m_pageDrag && m_pageDrag->started; }

EditController::~EditController() {
  // Live points go before the document that holds their context.
  m_runCaret.reset();
  m_resize.reset();
  m_pageDrag.reset();
  m_outside.reset();
}

// Fetches the browser's current document and, when it is not the one served so far, drops every
// gesture and typing state tied to the old one. Most other methods read m_doc directly, so they
// see a new page only after this has run.
Document* EditController::Doc() {
  IHTMLDocument2* d = m_browser.Document();
  Node* n = d ? NodeFromInterface(d) : nullptr;
  Document* doc = n ? &n->OwnerDocument() : nullptr;
  if (doc != m_doc.get()) {
    // A resize in progress has an undo unit open in the old document. It is ended while both
    // m_resize and m_doc still tell of it.
    if (m_resize && m_doc) EditOf(*m_doc).Undo().End();
    m_runCaret.reset();
    m_runOpen = false;
    m_resize.reset();
    m_pageDrag.reset();
    m_outside.reset();
    m_openList = nullptr;
    m_hover = nullptr;
    m_downTarget = nullptr;
    m_buttonDown = m_selecting = false;
    Capture(false);
    // Comes last: until here m_doc keeps the old document alive for the live points and gestures
    // being reset.
    m_doc = doc;
  }
  return doc;
}

double EditController::Zoom() {
  Element* body = m_doc ? m_doc->Body() : nullptr;
  if (!body) return 1;
  // The factor is read from the body's runtime style at each call, so a change takes effect at
  // once; without a zoom entry it is 1.
  for (const auto& [property, value] : body->RuntimeStyle())
    if (platform::EqualsNoCaseAscii(property, u"zoom")) return ParseZoom(value);
  return 1;
}

Element* EditController::ElementAt(int x, int y) {
  if (!m_doc) return nullptr;
  double z = Zoom();
  Element* e = nullptr;
  // The layout works in unzoomed pixels: at zoom 2, view position 300 is asked for as 150. The
  // painter below gets the view position as it is.
  if (ILayoutProvider* layout = LayoutProviderOf(*m_doc)) e = layout->ElementFromPoint(LONG(x / z), LONG(y / z));
  // A painter's claim wins only for an element of this document that neither is nor contains the
  // one the layout found. A claimed table thus yields to the cell hit inside it, which is the more
  // exact answer.
  if (Element* claimed = painterHit ? painterHit(x, y) : nullptr;
      claimed && &claimed->OwnerDocument() == m_doc.get() && claimed != e && !claimed->Contains(e))
    return claimed;
  return e ? e : m_doc->Body();
}

bool EditController::PositionAt(int x, int y, Point& p) {
  ILayoutProvider* layout = m_doc ? LayoutProviderOf(*m_doc) : nullptr;
  double z = Zoom();
  Node* node = nullptr;
  int offset = 0;
  // On failure `p` keeps what the caller put there.
  if (!layout || !layout->PointToPosition(LONG(x / z), LONG(y / z), node, offset) || !node) return false;
  p = Point{node, offset};
  return true;
}

EventInfo EditController::MouseInfo(const char16_t* type, Element* source, int x, int y, int button,
                                    unsigned modifiers) {
  EventInfo info;
  info.type = type;
  info.button = button;
  info.clientX = x;
  info.clientY = y;
  info.x = x;
  info.y = y;
  info.screenX = x + m_screenX;
  info.screenY = y + m_screenY;
  info.shiftKey = Has(modifiers, kShiftKey);
  info.ctrlKey = Has(modifiers, kCtrlKey);
  info.altKey = Has(modifiers, kAltKey);
  ILayoutProvider* layout = m_doc ? LayoutProviderOf(*m_doc) : nullptr;
  if (!source || !layout) return info;
  double z = Zoom();
  LONG cx = LONG(x / z), cy = LONG(y / z);
  LayoutRect box, client;
  if (layout->BoundingBox(*source, box) && layout->ClientBox(*source, client)) {
    // Offsets count from the client corner inside the border, in unzoomed pixels, while clientX
    // stays in view pixels. At zoom 2 with x 300, cx is 150; a box at 100 with a border of 2 gives
    // offsetX 48 and leaves clientX 300.
    info.offsetX = cx - (box.left + client.left);
    info.offsetY = cy - (box.top + client.top);
  }
  // x and y are relative to the nearest positioned parent (the page when none is).
  LayoutRect offset;
  Element* parent = nullptr;
  if (layout->OffsetBox(*source, offset, parent) && parent && !parent->Is(Tag::Body) &&
      layout->BoundingBox(*parent, box) && layout->ClientBox(*parent, client)) {
    info.x = cx - (box.left + client.left);
    info.y = cy - (box.top + client.top);
  }
  return info;
}

bool EditController::Fire(Node& target, const EventInfo& info) {
  // A handler may remove the target from the page; this keeps the node alive through the dispatch.
  Ref<Node> keep(&target);
  return DispatchEvent(target, info);
}

bool EditController::Route(Node& target, DISPID id, const EventInfo& info, const std::function<bool()>& editor,
                           bool* cancelled) {
  Document& doc = target.OwnerDocument();
  Ref<Document> keepDoc(&doc);
  std::vector<Ref<Node>> path;
  // The path is recorded, with references, before any handler runs, so the behaviours hear the
  // event along the original parents even if a handler moves or removes nodes.
  for (Node* n = &target; n; n = n->Parent()) path.emplace_back(n);
  IHTMLEventObj* raw = nullptr;
  const Document* page = m_doc.get();
  bool proceed = DispatchEvent(target, info, &raw);
  ComPtr<IHTMLEventObj> ev = ComPtr<IHTMLEventObj>::Adopt(raw);
  // Tells only of a cancel by the page's handlers. A designer that consumes the event shows in the
  // return value alone.
  if (cancelled) *cancelled = !proceed;
  if (HeardByBehaviors(id))
    for (const auto& n : path)
      if (Element* e = As<Element>(n.get())) FireElementEvent(*e, id);
  std::vector<ComPtr<IHTMLEditDesigner>> designers;
  // A copy with references, because a designer may be added or removed while these calls run.
  for (IHTMLEditDesigner* d : DesignersOf(doc)) designers.emplace_back(d);
  bool consumed = false;
  // The first S_OK ends the round. If the second of three designers consumes the event, the third
  // is not asked, the editor does not act and PostHandleEvent is skipped, yet all three still get
  // PostEditorEventNotify.
  for (const auto& d : designers)
    if (d->PreHandleEvent(id, ev.get()) == S_OK) {
      consumed = true;
      break;
    }
  bool acted = false;
  // A handler that replaced the page leaves its default action undone.
  if (proceed && !consumed && editor && m_doc.get() == page) acted = editor();
  if (!consumed)
    for (const auto& d : designers) d->PostHandleEvent(id, ev.get());
  for (const auto& d : designers) d->PostEditorEventNotify(id, ev.get());
  // True means the event has been dealt with: cancelled by the page, consumed by a designer or
  // acted on by the editor.
  return !proceed || consumed || acted;
}

void EditController::Changed() {
  OfferSelection();
  if (changed) changed();
}

// Text selected by the mouse or the keys becomes the primary selection, once for each
// selection: a mouse selection when the button comes up, not at every step of the drag;
// a selection that goes leaves the last one offered.
void EditController::OfferSelection() {
  if (m_selecting) return;
  std::u16string text = detail::SelectedText(*m_doc);
  // Compares text, not place, so the same word selected elsewhere is not written again. An emptied
  // selection resets the memory without writing: "cat", nothing, then "cat" writes twice.
  if (text == m_offeredSelection) return;
  m_offeredSelection = text;
  if (!text.empty()) CurrentClipboard().WriteSelection(text);
}

// ---- Editing state ----

bool EditController::EditableAt(Node* node) {
  // The nearest ancestor with a decisive contenteditable wins: an element marked "false" inside
  // one marked "true" is not editable. Any other value is passed over and the walk goes on
  // upwards.
  for (Node* n = node; n; n = n->Parent())
    if (Element* e = As<Element>(n)) {
      if (IsTextControl(*e) && n != node) return false;  // inside a control's own text
      if (const std::u16string* v = e->GetAttribute(u"contenteditable")) {
        if (v->empty() || platform::EqualsNoCaseAscii(*v, u"true")) return true;
        if (platform::EqualsNoCaseAscii(*v, u"false")) return false;
      }
    }
  // With no decisive attribute on the way up, design mode makes the body and all it contains
  // editable.
  Element* body = m_doc ? m_doc->Body() : nullptr;
  return m_doc && m_doc->DesignMode() && body && (body == node || body->Contains(node));
}

Element* EditController::TextControlOf(Node* node) {
  for (Node* n = node; n; n = n->Parent())
    if (Element* e = As<Element>(n); e && IsTextControl(*e)) return e;
  return nullptr;
}

Node* EditController::ScopeFor(Node* node) {
  // A text control has its own text and positions; everywhere else the scope is the document's,
  // which requires m_doc to be set.
  if (Element* control = TextControlOf(node)) return control;
  return EditOf(*m_doc).TextScope();
}

void EditController::EndTypingRun() {
  m_runOpen = false;
  m_runCaret.reset();
}

void EditController::PlaceCaret(const Point& p, bool extend) {
  EditContext& ctx = EditOf(*m_doc);
  Point anchor = p;
  // The anchor is the end of the selection opposite the caret. With 3 to 7 selected and the caret
  // at 7, extending to 1 keeps 3 and selects 1 to 3. A selected element has no text anchor, so the
  // selection then starts afresh at `p`.
  if (extend && !ctx.Segments().empty() && !ctx.Segments().front().element) {
    Point s = ctx.Segments().front().start->Get(), e = ctx.Segments().front().end->Get();
    Point caret = ctx.Caret().Get();
    anchor = caret == s ? e : s;
  }
  Point from = anchor, to = p;
  if (ComparePoints(from, to) > 0) std::swap(from, to);
  ctx.SelectText(from, to);
  // The selection is given in document order, so the caret is set separately: after extending
  // backwards it sits at the start.
  ctx.Caret().Set(p);
  ctx.caretVisible = true;
  Changed();
}

void EditController::SelectWord(const Point& p) {
  EditContext& ctx = EditOf(*m_doc);
  Node* scope = ScopeFor(p.node);
  if (!scope) return;
  const TextMap& map = ctx.MapOf(*scope);
  // Clamped, since the position of a point may lie past the end of the map.
  size_t pos = std::min(map.PositionOf(p), map.Size()), start = pos, end = pos;
  // The word stays inside the field that holds the point: an empty field selects nothing,
  // never the end of the text before it.
  size_t low = 0, high = map.Size();
  if (Element* field = FieldOf(m_doc.get(), p.node)) {
    low = std::min(map.PositionOf(StartOf(*field)), map.Size());
    high = std::min(map.PositionOf(EndOf(*field)), map.Size());
  }
  std::tie(start, end) = TextMap::WordAt(map.Units(), low, high, pos);
  // No word at the point: the selection and the caret stay as they were.
  if (start == end) return;
  // The end point lies after the word's last unit, not before the next one, so a word that ends a
  // line does not reach into the following line.
  Point a = map.PointAt(start), b = map.EndPointAt(end);
  ctx.SelectText(a, b);
  ctx.Caret().Set(b);
  Changed();
}

}  // namespace html::browser
