// The mouse: control selection and resize handles, caret placing and selecting, drags in
// the page, form controls' clicks, double clicks and the wheel.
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

// ---- The mouse ----

// Controls and pictures are selected whole in design mode; with atomic selection, in both
// modes, so is an element of editable content that is not editable itself or is marked
// atomic.
bool EditController::ControlSelectable(Element& e) {
  if (m_doc->DesignMode() && (IsFormControl(e) || e.Is(Tag::Img) || e.Is(Tag::Object) || e.Is(Tag::Embed))) return true;
  if (!EditOf(*m_doc).atomicSelection || !EditableAt(e.Parent())) return false;
  return platform::EqualsNoCaseAscii(AttrOf(e, u"contenteditable"), u"false") ||
         platform::EqualsNoCaseAscii(AttrOf(e, u"atomicselection"), u"true");
}

bool EditController::ResizeHandleAt(Element& e, int x, int y, int& hEdge, int& vEdge) {
  ILayoutProvider* layout = LayoutProviderOf(*m_doc);
  LayoutRect box;
  if (!layout || !layout->BoundingBox(e, box)) return false;
  double z = Zoom();
  for (const ResizeHandle& h : ResizeHandles(box, z))
    if (h.Contains(x / z, y / z)) {
      hEdge = h.hEdge;
      vEdge = h.vEdge;
      return true;
    }
  return false;
}

void EditController::MouseDown(int x, int y, int button, unsigned modifiers) {
  if (!Doc()) return;
  Ref<Document> keep(m_doc);
  Ref<Element> target(ElementAt(x, y));
  if (!target) return;
  if (m_openList && target.get() != m_openList.get()) CloseList();
  m_downTarget = target;
  m_downX = x;
  m_downY = y;
  Route(*target, DISPID_EVMETH_ONMOUSEDOWN, MouseInfo(u"onmousedown", target.get(), x, y, button, modifiers), [&] {
    if (button == kMiddleButton) return PasteSelectionAt(*target, x, y);
    if (button != kLeftButton) return false;
    EditorMouseDown(target.get(), x, y, modifiers);
    return true;
  });
}

void EditController::EditorMouseDown(Element* target, int x, int y, unsigned modifiers) {
  EditContext& ctx = EditOf(*m_doc);
  EndTypingRun();
  m_buttonDown = true;
  bool design = m_doc->DesignMode();
  bool add = Has(modifiers, kShiftKey) || Has(modifiers, kCtrlKey);
  if (design && ctx.Type() == EditContext::SelectionType::Control) {
    std::vector<Ref<Element>> selected;
    for (const auto& s : ctx.Segments()) selected.push_back(s.element);
    for (auto& e : selected) {
      int h = 0, v = 0;
      if (!ResizeHandleAt(*e, x, y, h, v)) continue;
      EventInfo info = MouseInfo(u"onresizestart", e.get(), x, y, kLeftButton, modifiers);
      if (!Fire(*e, info)) return;  // cancelled: the browser's own resizing does not happen
      ILayoutProvider* layout = LayoutProviderOf(*m_doc);
      LayoutRect box;
      if (!layout || !layout->BoundingBox(*e, box)) return;
      m_resize = std::make_unique<Resize>(Resize{e, x, y, box.width, box.height, h, v});
      ctx.Undo().Begin(u"Resize");
      Capture(true);
      return;
    }
    for (auto& e : selected)
      if (e.get() == target || e->Contains(target)) {
        if (add && ctx.multipleSelection) break;  // toggles below
        m_pageDrag = std::make_shared<PageDrag>();
        m_pageDrag->source = e;
        m_pageDrag->startX = x;
        m_pageDrag->startY = y;
        return;
      }
  }
  Element* control = nullptr;
  for (Element* e = target; e && !e->Is(Tag::Body); e = e->ParentElement())
    if (ControlSelectable(*e)) control = e;  // the outermost one
  if (control) {
    bool multiple = ctx.multipleSelection && add;
    bool already = false;
    for (size_t i = 0; i < ctx.Segments().size(); ++i)
      if (ctx.Segments()[i].element.get() == control) {
        already = true;
        if (multiple && ctx.Segments().size() > 1) ctx.RemoveSegment(i);
        break;
      }
    if (!already || !multiple) ctx.SelectElement(*control, multiple);
    ctx.caretVisible = false;
    m_pageDrag = std::make_shared<PageDrag>();
    m_pageDrag->source = control;
    m_pageDrag->startX = x;
    m_pageDrag->startY = y;
    Changed();
    return;
  }
  // A press beside an empty field inside the pressed element (the field of an empty table
  // cell has no box of its own) goes to that field.
  if (!EditableAt(target) && !FocusableOf(target)) {
    Point hit;
    if (PositionAt(x, y, hit) && hit.node && hit.node != target && target->Contains(hit.node) && EditableAt(hit.node))
      if (Element* field = As<Element>(hit.node) ? As<Element>(hit.node) : hit.node->ParentElement()) target = field;
  }
  Element* focusable = design ? nullptr : FocusableOf(target);
  if (!design) {
    Ref<Element> before(FocusedElement());
    Element* wanted = focusable ? focusable : m_doc->Body();
    SetFocus(wanted);
    // The field left took the focus back (it refused its value): the caret stays in it, at
    // the end of what was typed, so that the keys typed on add to that text where the page
    // shows the caret and replace nothing unseen.
    if (before && before.get() != wanted && FocusedElement() == before.get()) return KeepCaretAtEnd(*before);
  }
  if (Element* textBox = TextControlOf(target); textBox && !Disabled(*textBox)) {
    Point p;
    if (!PositionAt(x, y, p) || TextControlOf(p.node) != textBox) p = EndOf(*textBox);
    PlaceCaret(p, Has(modifiers, kShiftKey));
    m_selecting = true;
    return;
  }
  Point p;
  if (!EditableAt(target) || !PositionAt(x, y, p) || !EditableAt(p.node)) {
    // A press on content that cannot be edited leaves nothing selected: no element selected
    // whole, and on a page being browsed no caret left in the field the press left, where
    // typing would show in a field that no longer has the focus and is never stored.
    if (design || ctx.Type() == EditContext::SelectionType::Control) {
      ctx.ClearSelection();
      Changed();
    } else if (ctx.Caret().IsSet() || !ctx.Segments().empty()) {
      // The field draws its frame while the selection is in it: it is drawn again without.
      const Point left = ctx.Caret().Get();
      Ref<Element> field(left.node && m_doc->Contains(left.node) ? FieldOf(m_doc.get(), left.node) : nullptr);
      ctx.ClearSelection();
      ctx.Caret().Set(Point{});
      ctx.caretVisible = false;
      if (field) InvalidatePaint(*field);
      Changed();
    }
    return;
  }
  PlaceCaret(p, Has(modifiers, kShiftKey));
  m_selecting = true;
  Capture(true);
}

// The press puts the caret where it fell, in the field it focuses, and the text goes in
// as a paste of the clipboard's plain text does (one undo step, the page told). A field
// that is read-only or disabled, or content that cannot be edited, takes nothing.
bool EditController::PasteSelectionAt(Element& target, int x, int y) {
  Point p;
  if (!PositionAt(x, y, p) || !(EditableAt(p.node) || TextControlOf(p.node))) return false;
  // The nearest text of a press beside the fields may lie in one: the press must fall on
  // the field, or on an element that holds it (an empty field has no box of its own).
  if (!EditableAt(&target) && !TextControlOf(&target) && !target.Contains(p.node)) return false;
  if (Element* box = TextControlOf(p.node); box && (Disabled(*box) || box->HasAttribute(u"readonly"))) return false;
  EndTypingRun();
  if (!m_doc->DesignMode()) {
    Element* focusable = FocusableOf(&target);
    Element* wanted = focusable ? focusable : m_doc->Body();
    SetFocus(wanted);
    if (FocusedElement() != wanted) return true;  // the field left kept the focus
  }
  PlaceCaret(p, false);
  std::u16string text;
  if (!EditingHere() || !CurrentClipboard().ReadSelection(text)) return true;
  detail::PasteText(*m_doc, text);
  Changed();
  ScrollCaretIntoView();
  return true;
}

void EditController::Capture(bool on) {
  if (m_captured == on) return;
  m_captured = on;
  if (captureMouse) captureMouse(on);
}

void EditController::MouseMove(int x, int y, unsigned modifiers) {
  if (!Doc()) return;
  Ref<Document> keep(m_doc);
  Ref<Element> target(ElementAt(x, y));
  if (!target) return;
  m_moveX = x;
  m_moveY = y;
  HoverTo(target.get(), modifiers);
  if (Doc() != keep.get()) return;
  Route(*target, DISPID_EVMETH_ONMOUSEMOVE,
        MouseInfo(u"onmousemove", target.get(), x, y, m_buttonDown ? kLeftButton : 0, modifiers), [&] {
          if (!m_buttonDown) return false;
          EditorMouseMove(x, y, modifiers);
          return true;
        });
}

void EditController::HoverTo(Element* now, unsigned modifiers) {
  Ref<Element> was = m_hover;
  if (was.get() == now) return;
  m_hover = now;
  Ref<Element> keepNow(now);
  Ref<Document> keepDoc(m_doc);
  // The elements left, innermost first, then those entered, outermost first; an element
  // that holds both the old and the new one hears neither. Kept, as behaviours may change
  // the page while they hear.
  std::vector<Ref<Element>> left, entered;
  for (Element* e = was.get(); e; e = e->ParentElement())
    if (!now || (e != now && !e->Contains(now))) left.emplace_back(e);
  for (Element* e = now; e; e = e->ParentElement())
    if (!was || (e != was.get() && !e->Contains(was.get()))) entered.emplace(entered.begin(), e);
  // The page hears "onmouseout" at the element left and "onmouseover" at the one entered,
  // each bubbling to the document, with both elements named; then the behaviours hear.
  const int button = m_buttonDown ? kLeftButton : 0;
  if (was) {
    EventInfo out = MouseInfo(u"onmouseout", was.get(), m_moveX, m_moveY, button, modifiers);
    out.fromElement = was.get();
    out.toElement = now;
    Fire(*was, out);
  }
  for (const auto& e : left) FireElementEvent(*e, DISPID_EVMETH_ONMOUSEOUT);
  if (!now) return;
  EventInfo over = MouseInfo(u"onmouseover", now, m_moveX, m_moveY, button, modifiers);
  over.fromElement = was.get();
  over.toElement = now;
  Fire(*now, over);
  for (const auto& e : entered) FireElementEvent(*e, DISPID_EVMETH_ONMOUSEOVER);
}

void EditController::MouseLeave() {
  if (Doc()) HoverTo(nullptr, 0);
}

bool EditController::ContextMenu(int x, int y, unsigned modifiers) {
  if (!Doc()) return true;
  Ref<Document> keep(m_doc);
  Ref<Element> target(ElementAt(x, y));
  if (!target) return true;
  bool cancelled = false;
  Route(*target, DISPID_EVMETH_ONCONTEXTMENU, MouseInfo(u"oncontextmenu", target.get(), x, y, kRightButton, modifiers),
        nullptr, &cancelled);
  return !cancelled;
}

void EditController::EditorMouseMove(int x, int y, unsigned modifiers) {
  if (m_resize) {
    Resize& r = *m_resize;
    double z = Zoom();
    LONG w = r.startWidth + LONG((x - r.startX) / z) * r.hEdge;
    LONG h = r.startHeight + LONG((y - r.startY) / z) * r.vEdge;
    if (r.hEdge) SetInlineStyleValue(*r.element, u"width", detail::IntText(std::max(w, kMinControlSize)) + u"px");
    if (r.vEdge) SetInlineStyleValue(*r.element, u"height", detail::IntText(std::max(h, kMinControlSize)) + u"px");
    Changed();
    return;
  }
  if (m_pageDrag) {
    std::shared_ptr<PageDrag> hold = m_pageDrag;
    PageDrag& d = *hold;
    if (!d.started) {
      if (std::abs(x - d.startX) <= kDragThreshold && std::abs(y - d.startY) <= kDragThreshold) return;
      d.transfer = ComPtr<DataTransfer>(new DataTransfer(nullptr, m_formats));
      EventInfo info = MouseInfo(u"ondragstart", d.source.get(), x, y, kLeftButton, modifiers);
      info.dataTransfer = d.transfer.get();
      if (!Fire(*d.source, info)) {
        if (m_pageDrag == hold) m_pageDrag.reset();
        return;
      }
      if (m_pageDrag != hold) return;
      d.started = true;
      Capture(true);
    }
    EventInfo info = MouseInfo(u"ondrag", d.source.get(), x, y, kLeftButton, modifiers);
    info.dataTransfer = d.transfer.get();
    Fire(*d.source, info);
    if (m_pageDrag != hold) return;
    Ref<Element> over(ElementAt(x, y));
    d.allowed = DragOverStep(d.over, over.get(), d.transfer.get(), x, y, modifiers);
    return;
  }
  if (m_selecting) {
    EditContext& ctx = EditOf(*m_doc);
    Point p, caret = ctx.Caret().Get();
    if (!PositionAt(x, y, p) || ScopeFor(p.node) != ScopeFor(caret.node)) return;
    if (Element* box = TextControlOf(caret.node); box && TextControlOf(p.node) != box) return;
    PlaceCaret(p, true);
  }
}

bool EditController::DragOverStep(Ref<Element>& over, Element* now, IHTMLDataTransfer* transfer, int x, int y,
                                  unsigned modifiers) {
  if (!now) return false;
  if (over.get() != now) {
    if (over) {
      EventInfo leave = MouseInfo(u"ondragleave", over.get(), x, y, 0, modifiers);
      leave.dataTransfer = transfer;
      Fire(*over, leave);
    }
    over = now;
    EventInfo enter = MouseInfo(u"ondragenter", now, x, y, 0, modifiers);
    enter.dataTransfer = transfer;
    Fire(*now, enter);
  }
  EventInfo info = MouseInfo(u"ondragover", now, x, y, 0, modifiers);
  info.dataTransfer = transfer;
  bool cancelled = !Fire(*now, info);
  // Cancelling "ondragover" lets the element take the drop; editable content takes it anyway.
  return cancelled || EditableAt(now);
}

void EditController::MouseUp(int x, int y, int button, unsigned modifiers) {
  if (!Doc()) return;
  Ref<Document> keep(m_doc);
  Ref<Element> target(ElementAt(x, y));
  if (!target) return;
  Route(*target, DISPID_EVMETH_ONMOUSEUP, MouseInfo(u"onmouseup", target.get(), x, y, button, modifiers), [&] {
    if (button != kLeftButton || !m_buttonDown) return false;
    EditorMouseUp(x, y, modifiers);
    return true;
  });
  bool wasDrag = m_pageDrag && m_pageDrag->started;
  if (m_resize) {
    EditOf(*m_doc).Undo().End();
    Ref<Element> e = m_resize->element;
    m_resize.reset();
    Fire(*e, MouseInfo(u"onresizeend", e.get(), x, y, button, modifiers));
  }
  m_pageDrag.reset();
  const bool selected = m_selecting;
  m_buttonDown = m_selecting = false;
  if (selected) OfferSelection();
  Capture(false);
  Ref<Element> down = m_downTarget;
  m_downTarget = nullptr;
  if (button != kLeftButton || wasDrag || !down || !Doc()) return;
  // A click: the press and the release on the same element (or the release inside it).
  Element* clicked = down.get() == target.get() || down->Contains(target.get()) ? down.get()
                     : target->Contains(down.get())                             ? target.get()
                                                                                : nullptr;
  if (clicked) ClickElement(*clicked, x, y, modifiers);
}

void EditController::EditorMouseUp(int x, int y, unsigned modifiers) {
  if (m_resize) {
    EditorMouseMove(x, y, modifiers);
    return;
  }
  if (!m_pageDrag || !m_pageDrag->started) return;
  std::shared_ptr<PageDrag> hold = m_pageDrag;
  PageDrag& d = *hold;
  Ref<Element> source = d.source;
  ComPtr<DataTransfer> transfer = d.transfer;
  Ref<Element> over(ElementAt(x, y));
  bool allowed = DragOverStep(d.over, over.get(), transfer.get(), x, y, modifiers);
  if (allowed && over) {
    EventInfo drop = MouseInfo(u"ondrop", over.get(), x, y, 0, modifiers);
    drop.dataTransfer = transfer.get();
    Point p;
    if (Fire(*over, drop) && EditableAt(over.get()) && PositionAt(x, y, p) && EditableAt(p.node) &&
        !source->Contains(p.node) && p.node != source.get()) {
      // The browser's own drop within the page: the control moves to the drop point.
      EditContext& ctx = EditOf(*m_doc);
      ctx.Undo().Begin(u"Move");
      InsertNodesAt(p, {Ref<Node>(source)});
      ctx.Undo().End();
      ctx.SelectElement(*source, false);
      Changed();
    }
  }
  EventInfo end = MouseInfo(u"ondragend", source.get(), x, y, 0, modifiers);
  end.dataTransfer = transfer.get();
  Fire(*source, end);
}

void EditController::ActivateCheck(Element& e) {
  if (TypeIs(e, u"checkbox")) {
    if (e.HasAttribute(u"checked"))
      e.RemoveAttribute(u"checked");
    else
      e.SetAttribute(u"checked", std::u16string());
  } else if (TypeIs(e, u"radio")) {
    std::u16string name = AttrOf(e, u"name");
    Node* root = m_doc.get();
    for (Element* p = e.ParentElement(); p; p = p->ParentElement())
      if (p->Is(Tag::Form)) root = p;
    if (!name.empty())
      EachElementIn(*root, [&](Element& other) {
        if (&other != &e && TypeIs(other, u"radio") && AttrOf(other, u"name") == name)
          other.RemoveAttribute(u"checked");
      });
    if (!e.HasAttribute(u"checked")) e.SetAttribute(u"checked", std::u16string());
  }
  Changed();
}

void EditController::ClickElement(Element& clicked, int x, int y, unsigned modifiers) {
  bool browse = !m_doc->DesignMode();
  // A check box or option button changes before the handlers see the click; a cancelled
  // click puts it back.
  Element* check = nullptr;
  for (Element* e = &clicked; e && browse; e = e->ParentElement())
    if ((TypeIs(*e, u"checkbox") || TypeIs(*e, u"radio")) && !Disabled(*e)) check = e;
  std::vector<std::pair<Ref<Element>, bool>> before;
  if (check) {
    Node* root = m_doc.get();
    EachElementIn(*root, [&](Element& e) {
      if (TypeIs(e, u"checkbox") || TypeIs(e, u"radio")) before.emplace_back(&e, e.HasAttribute(u"checked"));
    });
    ActivateCheck(*check);
  }
  bool cancelled = false;
  Route(
      clicked, DISPID_EVMETH_ONCLICK, MouseInfo(u"onclick", &clicked, x, y, kLeftButton, modifiers),
      [&] { return browse && ClickDefault(clicked, x, y, modifiers); }, &cancelled);
  if (cancelled && check)
    for (auto& [e, on] : before) {
      if (on && !e->HasAttribute(u"checked")) e->SetAttribute(u"checked", std::u16string());
      if (!on && e->HasAttribute(u"checked")) e->RemoveAttribute(u"checked");
    }
  m_browser.RunPendingNavigation();
}

bool EditController::ClickDefault(Element& target, int x, int y, unsigned modifiers) {
  Element* select = nullptr;
  for (Element* e = &target; e; e = e->ParentElement())
    if (e->Is(Tag::Select)) select = e;
  if (!select || Disabled(*select)) return false;
  if (IsDropDown(*select)) {
    m_openList = m_openList.get() == select ? nullptr : select;
    Changed();
    return true;
  }
  // A list box: the option under the mouse, its rows of equal height.
  auto options = OptionsOf(*select);
  ILayoutProvider* layout = LayoutProviderOf(*m_doc);
  LayoutRect box, client;
  int index = -1;
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i] == &target || options[i]->Contains(&target)) index = int(i);
  if (index < 0 && layout && layout->BoundingBox(*select, box) && layout->ClientBox(*select, client) &&
      !options.empty()) {
    long rows = std::max<long>(1, detail::ParseLong(AttrOf(*select, u"size"), 4));
    double row = double(client.height) / double(rows);
    double z = Zoom();
    double top = box.top + client.top;
    if (row > 0) index = int((y / z - top) / row);
  }
  if (index < 0 || index >= int(options.size())) return false;
  std::u16string was = SelectionState(*select);
  SelectOption(*select, index, select->HasAttribute(u"multiple") && Has(modifiers, kCtrlKey));
  if (SelectionState(*select) != was) {
    EventInfo change;
    change.type = u"onchange";
    Fire(*select, change);
  }
  Changed();
  (void)x;
  return true;
}

bool EditController::ChooseOption(int index) {
  if (!Doc() || !m_openList) return false;
  Ref<Element> select = m_openList;
  auto options = OptionsOf(*select);
  if (index < 0 || index >= int(options.size())) return false;
  m_openList = nullptr;
  int was = SelectedIndex(*select);
  SelectOption(*select, index, false);
  if (was != index) {
    EventInfo change;
    change.type = u"onchange";
    Fire(*select, change);
  }
  Changed();
  return true;
}

void EditController::DoubleClick(int x, int y, unsigned modifiers) {
  if (!Doc()) return;
  Ref<Document> keep(m_doc);
  Ref<Element> target(ElementAt(x, y));
  if (!target) return;
  Route(*target, DISPID_EVMETH_ONDBLCLICK, MouseInfo(u"ondblclick", target.get(), x, y, kLeftButton, modifiers), [&] {
    if (m_doc->DesignMode() && EditOf(*m_doc).Type() == EditContext::SelectionType::Control) return false;
    Point p;
    if (!PositionAt(x, y, p) || !(EditableAt(p.node) || TextControlOf(p.node))) return false;
    SelectWord(p);
    return true;
  });
}

bool EditController::Wheel(int delta, unsigned modifiers) {
  (void)modifiers;
  if (!Doc()) return false;
  // The wheel scrolls the page, never an open drop-down list, which closes.
  if (m_openList) {
    CloseList();
    Changed();
  }
  Element* body = m_doc->Body();
  ILayoutProvider* layout = LayoutProviderOf(*m_doc);
  LayoutRect scroll;
  if (!body || !layout || !layout->ScrollBox(*body, scroll)) return false;
  LONG top = scroll.top - LONG(delta) * kWheelStep / 120;
  if (!layout->SetScroll(*body, scroll.left, std::max<LONG>(top, 0))) return false;
  LayoutRect after;
  bool moved = layout->ScrollBox(*body, after) && after.top != scroll.top;
  if (moved) Changed();
  return moved;
}

void EditController::Click(int x, int y, unsigned modifiers) {
  MouseDown(x, y, kLeftButton, modifiers);
  MouseUp(x, y, kLeftButton, modifiers);
}

}  // namespace html::browser
