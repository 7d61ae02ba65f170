// The selection of an HTML view, scrolling to a position or an element, the drag
// auto-scroll near the page's edges, the edit commands and the page-break switch.

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/document/Document.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/services/PrinterPaper.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/MessageDialogs.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Timers.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlSelectionFilters.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUndoRedo.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;

namespace {

constexpr int kLeftButton = 1;
constexpr int kEdgeMargin = 10;  // pixels from an edge where the auto-scroll starts
constexpr int kEdgeStep = 10;    // pixels per auto-scroll step
constexpr int kScrollIntoViewMargin = 20;
constexpr int kCaretMargin = 10;  // pixels the caret is brought inside the view
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool AnySelected(IDispatch* document, IHtmlSelectionFilter&& filter) {
  TReleasedList<IHTMLElement> elements;
  GetSelectedElements(document, elements.items, &filter);
  return !elements.items.empty();
}

// The auto-scroll step for a pointer at `at` along a view `size` long: negative before the
// near margin, positive past the far one.
int EdgeStep(int at, int size) {
  if (at <= kEdgeMargin) return (at - kEdgeMargin) / kEdgeStep;
  if (size - at > kEdgeMargin) return 0;
  return (at - size + kEdgeMargin) / kEdgeStep + 1;
}

ComPtr<IHTMLEventObj> LastEvent(IHTMLDocument2* document) {
  IHTMLEventObj* event = nullptr;
  GetLastEvent(document, &event);
  return ComPtr<IHTMLEventObj>::Adopt(event);
}

bool IsLeftButton(IHTMLEventObj* event) {
  LONG button = 0;
  return event && SUCCEEDED(event->get_button(&button)) && button == kLeftButton;
}

ComPtr<IHTMLElement2> BodyOf(IHTMLDocument2* document) {
  IHTMLElement* body = nullptr;
  if (!document || FAILED(document->get_body(&body)) || !body) return {};
  auto held = ComPtr<IHTMLElement>::Adopt(body);
  return webtext::QueryAs<IHTMLElement2>(body, IID_IHTMLElement2);
}

bool InsideCell(IHTMLElement* element) {
  if (!element) return false;
  CHtmlElemFindByTagName finder(u"TD", /*stopAtFirst=*/true);
  IterateHtmlDocUp(element, &finder);
  return finder.GetNumberOfElements() > 0;
}

// The edge a field's text starts from: the right one under the nearest dir="rtl".
enum class EStartSide { kLeft, kRight };

EStartSide StartSide(IHTMLElement* element) {
  ComPtr<IHTMLElement> current(element);
  for (int depth = 0; current && depth < 1000; ++depth) {
    const std::u16string dir = GetHTMLNodeAttributeText(current.get(), u"dir");
    if (platform::EqualsNoCaseAscii(dir, u"rtl")) return EStartSide::kRight;
    if (platform::EqualsNoCaseAscii(dir, u"ltr")) return EStartSide::kLeft;
    IHTMLElement* parent = nullptr;
    if (FAILED(current->get_parentElement(&parent))) parent = nullptr;
    current = ComPtr<IHTMLElement>::Adopt(parent);
  }
  return EStartSide::kLeft;
}

// The caret's x when it lies in `box`, the box of the element being shown.
std::optional<int> CaretInside(IHTMLDocument2* document, const gfx::Rect& box) {
  int x = 0, y = 0;
  if (!document || !GetCaretPosition(document, &x, &y)) return std::nullopt;
  if (x < box.left || x > box.right || y < box.top || y >= box.bottom) return std::nullopt;
  return x;
}

// An element across the page: its left and right edges, the edge its text starts from and
// the caret's x when the caret is in it.
struct SFieldSpan {
  int left = 0, right = 0;
  EStartSide start = EStartSide::kLeft;
  std::optional<int> caret;
};

// Whether the field's start shows in the view from `at`, `view` wide, with room to type.
bool StartShows(const SFieldSpan& field, int at, int view) {
  const int room = std::min(kScrollIntoViewMargin, field.right - field.left);
  if (field.start == EStartSide::kLeft) return field.left >= at && field.left + room <= at + view;
  return field.right <= at + view && field.right - room >= at;
}

// The horizontal scroll that shows a field as little moved as it can be: a field whose
// start shows (the rest comes into view as it is typed into) stays where it is; one that
// fits the view is brought in whole, 20 pixels inside; a wider one has its start at the
// view's edge. The caret inside it is kept in view, after its start.
int ScrollXShowing(const SFieldSpan& field, int at, int view) {
  const int width = field.right - field.left;
  int x = at;
  const bool whole = field.left >= at && field.right <= at + view;
  if (!whole && !StartShows(field, at, view)) {
    const int margin = std::max(0, std::min(kScrollIntoViewMargin, view - width));
    if (width > view)
      x = field.start == EStartSide::kLeft ? field.left : field.right - view;
    else if (field.right > at + view)
      x = field.right + margin - view;
    else
      x = field.left - margin;
  }
  if (field.caret && *field.caret >= x + view)
    x = *field.caret + kCaretMargin - view;
  else if (field.caret && *field.caret < x)
    x = *field.caret - kCaretMargin;
  return std::max(0, x);
}

}  // namespace

void THtmlView::QuerySelection(IHTMLElement** element, IHTMLTxtRange** range) {
  if (element) *element = nullptr;
  if (range) *range = nullptr;
  if (auto document = Document()) GetSelectedItem(document.get(), element, range);
}

bool THtmlView::HasSelection() {
  auto document = Document();
  if (!document) return false;
  if (AnySelected(document.get(), CHtmlSelFilterCtrlAndImg()) ||
      AnySelected(document.get(), CHtmlSelFilterTableCells(/*climbToCell=*/false)))
    return true;
  IHTMLTxtRange* range = nullptr;
  GetSelectedItem(document.get(), nullptr, &range);
  if (!range) return false;
  auto held = ComPtr<IHTMLTxtRange>::Adopt(range);
  ATL::CComBSTR how(u"StartToEnd");
  LONG order = 0;
  return SUCCEEDED(range->compareEndPoints(how, range, &order)) && order != 0;
}

bool THtmlView::WriteSelectionToStream(std::string& out, TSelectionHead head) {
  auto document = Document();
  return document && SaveSelectionToStream(document.get(), out, head);
}

bool THtmlView::GetActiveElement(IHTMLElement** element) {
  auto document = Document();
  IHTMLElement* active = nullptr;
  if (!document || FAILED(document->get_activeElement(&active)) || !active) return false;
  if (element)
    *element = active;
  else
    active->Release();
  return true;
}

vcl::TPoint THtmlView::GetScrollPosition() {
  LONG top = 0;
  if (auto body = BodyOf(Document().get())) body->get_scrollTop(&top);
  return {-wbBrowser->Left(), static_cast<int>(top)};
}

void THtmlView::ScrollTo(int x, int y) {
  if (auto body = BodyOf(Document().get())) body->put_scrollTop(y);
  wbBrowser->SetLeft(-x);
  UpdateScrollBars(true);
}

void THtmlView::ScrollElementIntoView(IHTMLElement* element) {
  if (!element) return;
  const vcl::TPoint at = GetScrollPosition();
  gfx::Rect box;
  GetElementPosition(element, &box);
  const SFieldSpan field{box.left, box.right, StartSide(element), CaretInside(Document().get(), box)};
  ScrollTo(ScrollXShowing(field, at.X, GetViewWidth()), at.Y);
}

void THtmlView::ScrollFocusIntoView() {
  ComPtr<IHTMLElement> focused;
  GetActiveElement(ComOut(focused));
  if (!focused || webtext::TagName(focused.get()) == u"BODY") return;
  const vcl::TPoint at = GetScrollPosition();
  gfx::Rect box;
  GetElementPosition(focused.get(), &box);
  const int view = GetViewHeight();
  const int margin = std::max(0, std::min(kScrollIntoViewMargin, view - box.Height()));
  int y = at.Y;
  if (box.Height() > view || box.top < at.Y)
    y = std::max(0, box.top - margin);
  else if (box.bottom > at.Y + view)
    y = box.bottom + margin - view;
  if (y != at.Y) ScrollTo(at.X, y);
  ScrollElementIntoView(focused.get());
}

// Drag auto-scroll.

void THtmlView::OnLeftButtonDown() {
  auto document = Document();
  auto event = LastEvent(document.get());
  if (!IsLeftButton(event.get())) return;
  m_leftButtonDown = true;
  LONG x = 0, y = 0;
  event->get_x(&x);
  event->get_y(&y);
  IHTMLElement* hit = nullptr;
  const int zoom = m_zoomPercent > 0 ? m_zoomPercent : 100;
  document->elementFromPoint(x * 100 / zoom, y * 100 / zoom, &hit);
  auto held = ComPtr<IHTMLElement>::Adopt(hit);
  if (!InsideCell(hit)) return;
  SetCaptureOnIE(wbBrowser->Handle());
  m_mouseCaptured = true;
}

void THtmlView::OnLeftButtonUp() {
  if (!IsLeftButton(LastEvent(Document().get()).get())) return;
  if (m_mouseCaptured) ReleaseCaptureFromIE(wbBrowser->Handle());
  m_mouseCaptured = false;
  SetAutoScrollSteps(0, 0);
  tmrAutoScroll->SetEnabled(false);
  m_leftButtonDown = false;
}

void THtmlView::OnMouseMoveScroll() {
  auto event = m_leftButtonDown ? LastEvent(Document().get()) : ComPtr<IHTMLEventObj>();
  LONG x = 0, y = 0;
  if (event) {
    event->get_x(&x);
    event->get_y(&y);
    SetAutoScrollSteps(EdgeStep(wbBrowser->Left() + x, GetViewWidth()), EdgeStep(y, GetViewHeight()));
  }
  tmrAutoScroll->SetEnabled(event && (m_autoScrollX != 0 || m_autoScrollY != 0));
}

// Edit commands.

void THtmlView::ExecuteEditCommand(vcl::TObject* sender) {
  auto* component = dynamic_cast<vcl::TComponent*>(sender);
  auto document = Document();
  if (!component || !document) return;
  switch (component->Tag()) {
    case cmd::kUndo: return ExecuteHtmlUndoRedos(document.get(), IDM_UNDO);
    case cmd::kRedo: return ExecuteHtmlUndoRedos(document.get(), IDM_REDO);
    case cmd::kCopy: return CopySelection();
    case cmd::kPaste: return Paste();
    case cmd::kCut: return CutSelection(document.get());
    case cmd::kDelete: {
      {
        CHtmlUndoRedo unit(document.get(), u"");
        if (m_designMode && IsTableCellsSelected(document.get())) ClearContentsOfSelectedCells(document.get());
      }
      return ExecCommand(IDM_DELETE, OLECMDEXECOPT_DONTPROMPTUSER);
    }
    case cmd::kSelectAll:
      ClearTableSelection(document.get());
      return ExecCommand(IDM_SELECTALL, OLECMDEXECOPT_DONTPROMPTUSER);
    default: return;
  }
}

void THtmlView::CutSelection(IHTMLDocument2* document) {
  if (!m_designMode) {
    DoAfterCut();
    if (!IsInsideRichEdit(document)) return ExecCommand(IDM_CUT, OLECMDEXECOPT_DONTPROMPTUSER);
    CopySelection();
    return ExecCommand(IDM_DELETE, OLECMDEXECOPT_DONTPROMPTUSER);
  }
  {
    CHtmlUndoRedo unit(document, u"");
    CopySelection();
    DeleteSelectedCells(document);
  }
  ExecCommand(IDM_DELETE, OLECMDEXECOPT_DONTPROMPTUSER);
}

void THtmlView::DeleteSelectedCells(IHTMLDocument2* document) {
  if (!IsTableCellsSelected(document)) return;
  TReleasedList<IHTMLTableCell> cells;
  GetSelectedTableCells(cells.items, document, TCaretCell::kIgnore, TElementCells::kCellsOnly);
  if (cells.items.empty()) return;
  IHTMLTable* table = nullptr;
  GetContainingTable(cells.items.front(), &table);
  if (!table) return;
  auto held = ComPtr<IHTMLTable>::Adopt(table);
  CTableHelper(table).DeleteSelection(cells.items);
}

void THtmlView::ShowHtmlSource() {
  std::string html;
  SaveDocumentToStream(html, false);
  std::string_view text(html);
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  auto dialog = std::make_unique<TErrorMessageDialog>(this);
  dialog->SetText(platform::FromUtf8(text));
  dialog->ShowModal();
}

void THtmlView::ToggleShowPageBreaks() {
  if (!m_pagePainter) return;
  m_showPageBreaks = !m_showPageBreaks;
  m_pagePainter->SetShowBreaks(m_showPageBreaks ? -1 : 0);
}

// The printed page's size (twips) and the page-break switch, keeping the painter's pen.
void THtmlView::UpdatePagePainter() {
  if (!m_pagePainter) return;
  const CPageSetup* setup = GetDocument() ? GetDocument()->GetPageSetup() : nullptr;
  PAGEBREAKINFO info{};
  m_pagePainter->GetBreakInfo(&info);
  if (setup) {
    const TwipSize size = GetPageContentSize(*setup);
    info.dwWidth = size.first;
    info.dwHeight = size.second;
  }
  m_pagePainter->SetBreakInfo(info);
  m_pagePainter->SetShowBreaks(m_showPageBreaks ? VARIANT_TRUE : VARIANT_FALSE);
}
