/*
 * Turns mouse events in an edited HTML document into live resizing of table columns and rows.
 * PreHandleEvent copies each event into an Event, LocateInCell rewrites its offsets relative to
 * the enclosing TD, and the move, press and release handlers act on the result. StartDrag fixes
 * the table, the column and row indexes and the undo unit; later moves apply the distance since
 * the previous one and publish the border in the shared guide. EndDrag is the common way out,
 * reached from the release, from SetDoc and from the destructor. S_OK consumes an event, S_FALSE
 * leaves it to the editor.
 */
#include "editsurface/TableDesigner.h"

#include <vector>

#include "editsurface/SharedResource.h"
#include "editsurface/TableResizeGuide.h"
#include "groundwork/UnitConvert.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlConversions.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUndoRedo.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

namespace editsurface {

namespace {

constexpr DISPID kMouseDown = -605;
constexpr DISPID kMouseMove = -606;
constexpr DISPID kMouseUp = -607;
constexpr LONG kLeft = 1;

template <class I>
platform::ComPtr<I> As(IUnknown* object, REFIID iid) {
  return webtext::QueryAs<I>(object, iid);
}

std::u16string Text(const ATL::CComBSTR& text) { return std::u16string(text.m_str ? text.m_str : u"", text.Length()); }

// The designers' cursor ids are the shared cursors', known to the screen once.
vcl::TCursor ScreenCursor(int id) {
  // A cursor is put in the screen's table on its first use. Without a Screen nothing is registered
  // and the id is returned all the same.
  if (vcl::Screen && !vcl::Screen->Cursors(id)) vcl::Screen->SetCursors(id, CSharedResource::Instance().GetCursor(id));
  return id;
}

}  // namespace

TableResizeGuide& TableResizeGuide::Current() {
  // One guide serves every designer and painter in the process; EndDrag clears it by assigning a
  // default-built one.
  static TableResizeGuide guide;
  return guide;
}

const platform::DispatchMember kTableDesignerMembers[] = {{u"SetDoc", 1, InvokeSetDoc<ITableDesigner>},
                                                          {nullptr, 0, nullptr}};

TTableDesignerImpl::TTableDesignerImpl(platform::ServerModule& module, IUnknown* outer) : ServerObject(module, outer) {}

TTableDesignerImpl::~TTableDesignerImpl() { EndDrag(); }

// Each interface is a separate base, so the cast picks the right address inside the object; a
// plain this turned into void* could point at the wrong vtable.
void* TTableDesignerImpl::Find(REFIID riid) {
  if (riid == IID_ITableDesigner || riid == IID_IDispatch) return static_cast<ITableDesigner*>(this);
  if (riid == IID_IHTMLEditDesigner) return static_cast<IHTMLEditDesigner*>(this);
  return nullptr;
}

HRESULT TTableDesignerImpl::SetDoc(IDispatch* document, LONG window) {
  // A drag on the earlier document ends with it.
  EndDrag();
  // EndDrag has to run before this assignment, because it releases the capture through the window
  // still stored here.
  m_window = static_cast<vcl::HWND>(window);
  if (!document) return S_OK;
  m_document = As<IHTMLDocument2>(document, IID_IHTMLDocument2);
  AddEditDesigner(m_document.get(), static_cast<IHTMLEditDesigner*>(this));
  return S_OK;
}

bool TTableDesignerImpl::ReadEvent(DISPID id, IHTMLEventObj* event, Event& e) {
  e.id = id;
  event->get_button(&e.button);
  IHTMLElement* source = nullptr;
  // An event without a source element cannot be placed in a table, so PreHandleEvent passes it on
  // untouched.
  if (FAILED(event->get_srcElement(&source)) || !source) return false;
  e.source = platform::ComPtr<IHTMLElement>::Adopt(source);
  event->get_offsetX(&e.offsetX);
  event->get_offsetY(&e.offsetY);
  event->get_clientX(&e.clientX);
  event->get_clientY(&e.clientY);
  ATL::CComBSTR tag;
  e.source->get_tagName(&tag.m_str);
  e.tag = Text(tag);
  VARIANT_BOOL shift = VARIANT_FALSE, ctrl = VARIANT_FALSE, alt = VARIANT_FALSE;
  event->get_shiftKey(&shift);
  event->get_ctrlKey(&ctrl);
  event->get_altKey(&alt);
  e.shift = shift == VARIANT_TRUE;
  e.ctrl = ctrl == VARIANT_TRUE;
  e.alt = alt == VARIANT_TRUE;
  return true;
}

// The enclosing TD, with the event's offsets taken from the cell's own corner and moved by
// half its border width.
void TTableDesignerImpl::LocateInCell(Event& e) {
  CHtmlElemFindByTagName cells(u"TD", /*stopAtFirst=*/true);
  IterateHtmlDocUp(e.source.get(), &cells);
  // Outside any TD e.cell stays null, which keeps MouseDown from starting a drag and MouseMove
  // from choosing a resize cursor.
  if (cells.GetNumberOfElements() == 0) return;
  IHTMLElement* cell = nullptr;
  cells.GetElement(&cell, 0);
  e.cell = platform::ComPtr<IHTMLElement>::Adopt(cell);
  e.cell->get_offsetWidth(&e.cellWidth);
  e.cell->get_offsetHeight(&e.cellHeight);
  // Offsets are relative to the source element. They already fit when the TD itself is the source;
  // for a child such as a paragraph they are worked out again from the client position.
  if (!webtext::SameObject(e.cell.get(), e.source.get())) {
    LONG scrollLeft = 0, scrollTop = 0;
    IHTMLElement* body = nullptr;
    if (m_document && SUCCEEDED(m_document->get_body(&body)) && body) {
      auto body2 = As<IHTMLElement2>(body, IID_IHTMLElement2);
      body->Release();
      if (body2) {
        body2->get_scrollLeft(&scrollLeft);
        body2->get_scrollTop(&scrollTop);
      }
    }
    int cellX = 0, cellY = 0;
    GetElementPosition(e.cell.get(), &cellX, &cellY);
    // Client coordinates ignore scrolling while the cell position is in document coordinates: with
    // clientX 130, a body scrolled by 50 and a cell at 100, the offset is 80.
    e.offsetX = e.clientX + scrollLeft - cellX;
    e.offsetY = e.clientY + scrollTop - cellY;
  }
  IHTMLStyle* style = nullptr;
  if (FAILED(e.cell->get_style(&style)) || !style) return;
  ATL::CComBSTR border;
  style->get_borderWidth(&border.m_str);
  style->Release();
  // Integer division rounds down, so a border of 5 pixels moves both offsets by 2.
  const int half = static_cast<int>(ConvertHTMLLengthUnit(Text(border).c_str(), CUnitConvert::PixelsX)) / 2;
  e.offsetX += half;
  e.offsetY += half;
}

bool TTableDesignerImpl::ControlsOrImagesSelected() {
  std::vector<IHTMLElement*> selected;
  CHtmlSelFilterCtrlAndImg filter;
  GetSelectedElements(m_document.get(), selected, &filter);
  const bool any = !selected.empty();
  // The vector holds raw pointers whose references belong to this method, so each one is released
  // before returning.
  for (IHTMLElement* element : selected) element->Release();
  return any;
}

// The order of the tests matters: a selected control comes first, then presses and moves on the
// table element itself, then modified clicks that extend a selection, and only what remains
// reaches the resize handlers.
HRESULT TTableDesignerImpl::PreHandleEvent(DISPID id, IHTMLEventObj* event) {
  Event e;
  if (!event || !ReadEvent(id, event, e)) return S_FALSE;
  IHTMLElement* selected = nullptr;
  GetSelectedItem(m_document.get(), &selected, nullptr);
  auto control = platform::ComPtr<IHTMLElement>::Adopt(selected);
  if (control && webtext::SameObject(control.get(), e.source.get())) {
    // The editor moves or sizes the selected control.
    if (id == kMouseDown) {
      // Keeps MouseMove from offering resize cursors while the editor drags the control. The
      // mouse-up is not caught in this branch, so it reaches MouseUp, which clears the flag
      // through EndDrag.
      if (e.button == kLeft) m_buttonDown = true;
      return S_FALSE;
    }
    if (id == kMouseMove && !Dragging()) return S_FALSE;
  }
  LocateInCell(e);
  // A move reported on the TABLE during a drag resizes nothing and leaves m_lastX and m_lastY
  // alone, so the next move over another element covers the whole distance.
  if (e.tag == u"TABLE" && (id == kMouseDown || id == kMouseMove)) {
    if (!Dragging()) vcl::SetPageCursor(vcl::crIBeam);
    return S_OK;
  }
  // With controls or images selected, a Shift or Ctrl press in a cell is consumed here, before it
  // could start a border drag.
  if ((e.tag == u"TD" || e.tag == u"TR") && id == kMouseDown && (e.shift || e.ctrl) && ControlsOrImagesSelected())
    return S_OK;
  if (id == kMouseMove) return MouseMove(e);
  if (id == kMouseDown && e.button == kLeft) return MouseDown(e);
  if (id == kMouseUp) return MouseUp(e);
  return S_FALSE;
}

HRESULT TTableDesignerImpl::MouseMove(Event& e) {
  HRESULT result = S_FALSE;
  if (Dragging()) {
    // Distances are counted from the previous move, not from the press, so the last position is
    // stored only after both resizes have used it. A drag begun in a cell's corner changes a
    // column and a row together.
    if (m_column != TColumnBorder::kNone) ResizeColumn(e.clientX - m_lastX);
    if (m_row != TRowBorder::kNone) ResizeRow(e.clientY - m_lastY);
    UpdateResizeGuide();
    SetResizeCursor(m_column != TColumnBorder::kNone, m_row != TRowBorder::kNone);
    m_lastX = e.clientX;
    m_lastY = e.clientY;
    RedrawDocumentWindow();
    result = S_OK;
  } else if (e.cell && !m_buttonDown) {
    int row = 0, column = 0;
    FindCellPosition(e.cell.get(), row, column);
    // In a cell 100 pixels wide, offsets from 97 up are on the right border, and 0 or 1 on the
    // left one. The left border of column 0 and the top border of row 0 are excluded, since no
    // column or row precedes them to be resized. StartDrag applies the same limits.
    const bool vertical = e.offsetX >= e.cellWidth - kFarEdge || (e.offsetX <= kNearEdge && column > 0);
    const bool horizontal = e.offsetY >= e.cellHeight - kFarEdge || (e.offsetY <= kNearEdge && row > 0);
    SetResizeCursor(vertical, horizontal);
    if (vertical || horizontal) result = S_OK;
  }
  m_keepNeighbour = !e.alt;  // applies from the next move on
  return result;
}

HRESULT TTableDesignerImpl::MouseDown(const Event& e) {
  // Set even when no drag starts, so that selecting text with the button held does not bring up
  // resize cursors at each border crossed.
  m_buttonDown = true;
  HRESULT result = S_FALSE;
  if (e.cell) {
    StartDrag(e);
    if (Dragging()) result = S_OK;
  }
  // The press is followed wherever the mouse goes until its release.
  if (!vcl::IsCapturedOnIE(m_window)) TakeCapture();
  return result;
}

void TTableDesignerImpl::StartDrag(const Event& e) {
  m_dragCell = As<IHTMLTableCell>(e.cell.get(), IID_IHTMLTableCell);
  IHTMLTable* table = nullptr;
  if (m_dragCell) GetContainingTable(m_dragCell.get(), &table);
  m_dragTable = platform::ComPtr<IHTMLTable>::Adopt(table);
  m_lastX = e.clientX;
  m_lastY = e.clientY;
  int row = 0, column = 0;
  FindCellPosition(e.cell.get(), row, column);
  LONG rowSpan = 1, colSpan = 1;
  if (!m_dragCell || FAILED(m_dragCell->get_rowSpan(&rowSpan))) rowSpan = 1;
  if (!m_dragCell || FAILED(m_dragCell->get_colSpan(&colSpan))) colSpan = 1;
  // The far edge is tested first, so in a cell too narrow to keep the two zones apart the right
  // border wins.
  m_column = e.offsetX >= e.cellWidth - kFarEdge     ? TColumnBorder::kRight
             : e.offsetX <= kNearEdge && column >= 1 ? TColumnBorder::kLeft
                                                     : TColumnBorder::kNone;
  m_row = e.offsetY >= e.cellHeight - kFarEdge ? TRowBorder::kBottom
          : e.offsetY <= kNearEdge && row >= 1 ? TRowBorder::kTop
                                               : TRowBorder::kNone;
  SetResizeCursor(m_column != TColumnBorder::kNone, m_row != TRowBorder::kNone);
  if (!Dragging()) return;
  TakeCapture();
  // The index names the column whose right border moves. For a cell at column 2 with colSpan 3,
  // the right border belongs to column 2 + 3 - 1 = 4 and the left one to column 1. Rows follow the
  // same rule with rowSpan.
  m_resizeColumn = m_column == TColumnBorder::kRight ? column + int(colSpan) - 1 : column - 1;
  m_resizeRow = m_row == TRowBorder::kTop ? row - 1 : row + int(rowSpan) - 1;
  // Created after the early return above, so a press that grabs no border opens no undo step.
  // Every resize until EndDrag falls into this one.
  m_undo = std::make_unique<CHtmlUndoRedo>(m_document.get(), u"");
}

HRESULT TTableDesignerImpl::MouseUp(const Event& e) {
  // Read before EndDrag, which clears the borders that Dragging looks at.
  const bool dragged = Dragging();
  if (dragged) {
    m_lastX = e.clientX;
    m_lastY = e.clientY;
  }
  EndDrag();
  RedrawDocumentWindow();
  return dragged ? S_OK : S_FALSE;
}

void TTableDesignerImpl::EndDrag() {
  const bool dragged = Dragging();
  m_column = TColumnBorder::kNone;
  m_row = TRowBorder::kNone;
  m_buttonDown = false;
  // The guide is shared, so only a designer that was dragging may clear it; otherwise closing one
  // document would wipe the guide of a drag in another.
  if (dragged) TableResizeGuide::Current() = TableResizeGuide{};
  m_dragCell = nullptr;
  m_dragTable = nullptr;
  m_undo.reset();  // closes the undo step
  // Released only if TakeCapture succeeded here, which leaves a capture held by someone else in
  // place. This also makes a second EndDrag harmless.
  if (m_captured) vcl::ReleaseCaptureFromIE(m_window);
  m_captured = false;
}

void TTableDesignerImpl::TakeCapture() {
  // Without a document window there is nothing to capture, and m_captured stays as it was.
  if (vcl::GetBrowserDocWindowHandle(m_window) == 0) return;
  vcl::SetCaptureOnIE(m_window);
  m_captured = true;
}

void TTableDesignerImpl::ResizeColumn(int distance) {
  if (!m_dragTable) return;
  const int old = GetTableCellWidth(m_dragTable.get(), m_resizeColumn);
  // The width really set may differ from the one asked for, so the neighbour is corrected by the
  // returned value. With widths 100 and 80 and a distance of 10, a result of 110 gives the
  // neighbour 80 + 100 - 110 = 70, and the sum stays 180.
  const int set = SetTableCellWidth(m_dragTable.get(), m_resizeColumn, old + distance);
  if (!m_keepNeighbour) return;
  const int next = GetTableCellWidth(m_dragTable.get(), m_resizeColumn + 1);
  SetTableCellWidth(m_dragTable.get(), m_resizeColumn + 1, next + old - set);
}

void TTableDesignerImpl::ResizeRow(int distance) {
  if (!m_dragTable) return;
  TABLEROW_VECTOR rows;
  FillTableRowVector(rows, m_dragTable.get());
  if (m_resizeRow >= 0 && size_t(m_resizeRow) < rows.size()) {
    IHTMLTableRow* row = rows[size_t(m_resizeRow)];
    const int old = GetTableRowHeight(row);
    // A row is never made shorter than a pixel.
    if (old + distance >= 1) {
      const int applied = SetTableRowHeight(row, old + distance) - old;
      if (m_keepNeighbour && size_t(m_resizeRow) + 1 < rows.size()) {
        IHTMLTableRow* next = rows[size_t(m_resizeRow) + 1];
        const int height = GetTableRowHeight(next);
        // A neighbour that the distance would use up keeps its height: at 30 pixels, a distance of
        // 5 with 5 applied leaves 25, while a distance of 30 leaves it at 30.
        if (height - distance > 0) SetTableRowHeight(next, height - applied);
      }
    }
  }
  // The vector owns a reference to each row, so the code above must not return early once it is
  // filled.
  for (IHTMLTableRow* row : rows) row->Release();
}

// Measures the cell after the resize, so it has to run after ResizeColumn and ResizeRow for the
// guide to lie on the border's new place.
void TTableDesignerImpl::UpdateResizeGuide() {
  auto cell = As<IHTMLElement>(m_dragCell.get(), IID_IHTMLElement);
  if (!cell) return;
  gfx::Rect box;
  GetElementPosition(cell.get(), &box);
  TableResizeGuide& guide = TableResizeGuide::Current();
  if (m_column != TColumnBorder::kNone) {
    guide.vertical = true;
    guide.x = m_column == TColumnBorder::kLeft ? box.left : box.right;
  }
  if (m_row != TRowBorder::kNone) {
    guide.horizontal = true;
    guide.y = m_row == TRowBorder::kTop ? box.top : box.bottom;
  }
  guide.window = vcl::GetBrowserDocWindowHandle(m_window);
}

void TTableDesignerImpl::SetResizeCursor(bool vertical, bool horizontal) {
  // With neither border near, the cursor is left for the editor to choose.
  if (vertical && horizontal)
    vcl::SetPageCursor(ScreenCursor(kColumnRowResizeCursor));
  else if (vertical)
    vcl::SetPageCursor(ScreenCursor(kColumnResizeCursor));
  else if (horizontal)
    vcl::SetPageCursor(ScreenCursor(kRowResizeCursor));
}

void TTableDesignerImpl::RedrawDocumentWindow() {
  if (vcl::GetBrowserDocWindowHandle(m_window) == 0) return;
  // Only a window that belongs to a TCppWebBrowser control is redrawn. Update paints at once, so
  // the guide keeps up with the mouse instead of waiting for an idle moment.
  auto* browser = dynamic_cast<vcl::TCppWebBrowser*>(vcl::FindControl(m_window));
  if (!browser) return;
  browser->InvalidateArea(browser->ClientRect());
  browser->Update();
}

void TTableDesignerImpl::FindCellPosition(IHTMLElement* cell, int& row, int& column) {
  // A cell without a table, or one the model does not find, reports 0, 0, which also rules out its
  // left and top borders for a drag. The model is built anew on each call, so it reflects the
  // table as it is now.
  row = column = 0;
  auto tableCell = As<IHTMLTableCell>(cell, IID_IHTMLTableCell);
  IHTMLTable* table = nullptr;
  if (tableCell) GetContainingTable(tableCell.get(), &table);
  auto held = platform::ComPtr<IHTMLTable>::Adopt(table);
  if (!held) return;
  CTableHelperBase model;
  model.CreateModel(held.get());
  int rows = 0, columns = 0, foundRow = -1, foundColumn = -1;
  model.FindTableCell(tableCell.get(), &foundRow, &foundColumn, &rows, &columns);
  if (foundRow >= 0) row = foundRow;
  if (foundColumn >= 0) column = foundColumn;
}

}  // namespace editsurface
