/*
 * Paints colours over a table's cells and, outside design mode, shows row, column and sort icons
 * that follow the mouse. HitTestPoint stores the pointer position, and the element events arriving
 * at Invoke then work from that stored point: a move looks up the row and column under it and
 * places the icons, a click reports the icon it falls on. Draw uses the icon rectangles left by
 * the last move and walks the table with CHtmlTableCellPainter. Icon rectangles and the hover band
 * are in table coordinates, kExpand pixels away from the painter's own.
 */
#include "editsurface/TablePainter.h"

#include "editsurface/SharedResource.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/gfx/Graphics.h"
#include "platform/vcl/Graphics.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"

namespace editsurface {

namespace {

constexpr DISPID kMouseOut = static_cast<DISPID>(0x80010009);
constexpr DISPID kMouseMove = -606;
constexpr DISPID kClick = -600;
constexpr DISPID kContextMenu = 1023;
// The band of the strip above or left of the table.
constexpr int kStripStart = -20;

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// Icon rectangles take clicks on their right and bottom edges too; a hidden one none.
bool InClosed(const RECT& r, POINT p) {
  return !IsEmpty(r) && p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// An attribute read as a whole number (0 for text that is none), or `absent` when empty.
int IndexAttribute(IHTMLElement* element, const char16_t* name, int absent) {
  const std::u16string value = Attribute(element, name);
  // The absent value lets callers tell a missing attribute from an index of 0; they pass -1.
  return value.empty() ? absent : groundwork::BaseStrToInt(value.c_str(), 0);
}

template <class I>
platform::ComPtr<I> As(IUnknown* object, REFIID iid) {
  return webtext::QueryAs<I>(object, iid);
}

gfx::Color HighlightFrom(const std::u16string& value, gfx::Color kept) {
  std::vector<std::u16string> parts;
  groundwork::Split(value.c_str(), parts, u":", /*skipEmpty=*/true);
  // Empty parts are dropped, so "255::0" yields two parts and keeps the given colour, while
  // "255:200:0" is accepted as red, green and blue.
  if (parts.size() != 3) return kept;
  // Text that is no number counts as 0, and the cast keeps only the low eight bits, so 300 becomes
  // 44.
  const auto part = [&](size_t i) { return static_cast<uint8_t>(groundwork::BaseStrToInt(parts[i].c_str(), 0)); };
  return gfx::Color(kHighlightAlpha, part(0), part(1), part(2));
}

}  // namespace

const platform::DispatchMember kTablePainterMembers[] = {{u"Advise", 1, nullptr}, {nullptr, 0, nullptr}};

std::vector<gfx::Color> GetColumnHighlights(IHTMLElement* table) {
  std::vector<gfx::Color> colors;
  CHtmlElemFindByTagName groups(u"COLGROUP", /*stopAtFirst=*/true);
  IterateHtmlDocDOM(table, &groups);
  if (groups.GetNumberOfElements() == 0) return colors;
  IHTMLElement* group = nullptr;
  groups.GetElement(&group, 0);
  auto first = platform::ComPtr<IHTMLElement>::Adopt(group);
  CHtmlElemFindByTagName cols(u"COL", /*stopAtFirst=*/false);
  IterateHtmlDocDOM(first.get(), &cols);
  // One entry per COL, in order, so that a cell index can be used directly. The starting colour
  // survives only where a COL has a highlight text that cannot be parsed.
  colors.assign(size_t(cols.GetNumberOfElements()), kNewHighlightEntry);
  for (int i = 0; i < cols.GetNumberOfElements(); ++i) {
    IHTMLElement* col = nullptr;
    cols.GetElement(&col, i);
    auto held = platform::ComPtr<IHTMLElement>::Adopt(col);
    const std::u16string value = Attribute(held.get(), u"clv:highlight");
    // A COL without the attribute gets kNoHighlight, which PickColor treats as nothing to paint.
    colors[size_t(i)] = value.empty() ? kNoHighlight : HighlightFrom(value, colors[size_t(i)]);
  }
  return colors;
}

// ---- CHtmlTableCellPainter ----

CHtmlTableCellPainter::CHtmlTableCellPainter(gfx::DeviceContext& dc, const RECT& bounds, int offsetX, int offsetY,
                                             TMode mode, TBinding binding)
    : m_dc(dc), m_bounds(bounds), m_offsetX(offsetX), m_offsetY(offsetY), m_mode(mode), m_binding(binding) {}

bool CHtmlTableCellPainter::OnTableRowFound(IHTMLTableRow* row) {
  auto element = As<IHTMLElement>(row, IID_IHTMLElement);
  // Kept for the cells visited before OnTableRowEnd, so the attribute is read once per row.
  m_rowRepeating = !Attribute(element.get(), u"clv:repeatrowindex").empty();
  return true;
}

bool CHtmlTableCellPainter::OnTableRowEnd() {
  m_rowRepeating = false;
  return true;
}

// Returns false when the cell gets no paint. In design mode any cell of a repeating row or column
// takes the design tint. Otherwise a disabled field in a bound table comes first, and the column
// highlight applies only in repeating rows.
bool CHtmlTableCellPainter::PickColor(IHTMLElement* cell, gfx::Color& color) const {
  const bool columnRepeating = !m_rowRepeating && !Attribute(cell, u"clv:repeatcolindex").empty();
  if (m_mode == TMode::kDesign) {
    color = kDesignTint;
    return m_rowRepeating || columnRepeating;
  }
  if (m_binding == TBinding::kBound) {
    // One disabled element anywhere in the cell is enough, so the search stops at the first.
    CHtmlElemFindByAttribute disabled(u"clv:disabled", u"true", /*stopAtFirst=*/true);
    IterateHtmlDocDown(cell, &disabled);
    if (disabled.GetNumberOfElements() > 0) {
      color = kDisabledTint;
      return true;
    }
  }
  // A cell past the COL elements of the first COLGROUP has no colour of its own.
  if (!m_rowRepeating || m_cellIndex < 0 || size_t(m_cellIndex) >= m_columnColors.size()) return false;
  color = m_columnColors[size_t(m_cellIndex)];
  return color != kNoHighlight;
}

bool CHtmlTableCellPainter::OnTableCellFound(IHTMLTableCell* cell) {
  auto element = As<IHTMLElement>(cell, IID_IHTMLElement);
  auto element2 = As<IHTMLElement2>(cell, IID_IHTMLElement2);
  gfx::Color color;
  // Returns true for an uncoloured cell as well, so that skipping one does not end the walk over
  // the table.
  if (!element || !element2 || !PickColor(element.get(), color)) return true;
  LONG left = 0, top = 0, width = 0, height = 0;
  element->get_offsetLeft(&left);
  element->get_offsetTop(&top);
  element2->get_clientWidth(&width);
  element2->get_clientHeight(&height);
  gfx::Graphics graphics(m_dc);
  // The cell's offsets are moved by the painter's bounds and by the expansion. The client size
  // leaves out the borders, and the two extra pixels stretch the fill past it: 60 by 20 is painted
  // as 62 by 22.
  graphics.FillRectangle(gfx::SolidBrush(color), float(m_bounds.left + left + m_offsetX),
                         float(m_bounds.top + top + m_offsetY), float(width + 2), float(height + 2));
  return true;
}

// ---- TTablePainterImpl ----

TTablePainterImpl::TTablePainterImpl(platform::ServerModule& module, IUnknown* outer)
    : ServerObject(module, outer),
      m_rowIcon(CSharedResource::Instance().GetBitmap(kRowIcon)),
      m_colIcon(CSharedResource::Instance().GetBitmap(kColumnIcon)),
      m_sortIcon(CSharedResource::Instance().GetBitmap(kSortIcon)) {}

void* TTablePainterImpl::Find(REFIID riid) {
  if (riid == IID_ITablePainter || riid == IID_IDispatch) return static_cast<ITablePainter*>(this);
  if (riid == IID_IElementBehavior) return static_cast<IElementBehavior*>(this);
  if (riid == platform::IID_IObjectSafety) return static_cast<platform::IObjectSafety*>(this);
  if (riid == IID_IHTMLPainter) return static_cast<IHTMLPainter*>(this);
  return nullptr;
}

HRESULT TTablePainterImpl::Advise(ITablePainterEvents* events) {
  // A null sink is ignored and leaves the earlier one in place.
  if (events) m_events = events;
  return S_OK;
}

HRESULT TTablePainterImpl::Init(IElementBehaviorSite* site) {
  m_site = platform::ComPtr<IElementBehaviorSite>(site);
  m_paintSite = webtext::QueryAs<IHTMLPaintSite>(site, IID_IHTMLPaintSite);
  IHTMLElement* element = nullptr;
  // GetElement's result is dropped on failure so that Adopt takes null. With no table, Init stops
  // here and Draw paints nothing.
  if (!site || FAILED(site->GetElement(&element))) element = nullptr;
  m_table = platform::ComPtr<IHTMLElement>::Adopt(element);
  if (!m_table) return S_OK;
  // Events are delivered through the IDispatch side of ITablePainter, that is, to Invoke.
  m_connection.Connect(m_table.get(), static_cast<ITablePainter*>(this));
  m_designMode = ElementInDesignMode(m_table.get());
  // Either attribute alone makes the table bound. This flag and its neighbours are read once here,
  // and painting and hovering rely on the stored values.
  m_dataBound =
      !Attribute(m_table.get(), u"clv:datasrc-row").empty() || !Attribute(m_table.get(), u"clv:datasrc-col").empty();
  m_sortDisabled = Attribute(m_table.get(), u"clv:sort") == u"disabled";
  return S_OK;
}

HRESULT TTablePainterImpl::Detach() {
  // Asks for a repaint so that tints and icons do not stay on screen after the behaviour is gone.
  InvalidateAll(m_paintSite.get());
  return S_OK;
}

// Widens the painting area on the left and top only, which makes room for the icons beside and
// above the table. This is why Draw adds kExpand and HitTestPoint subtracts it; the three must
// agree.
HRESULT TTablePainterImpl::GetPainterInfo(HTML_PAINTER_INFO* info) {
  return FillPainterInfo(info, HTMLPAINTER_OPAQUE | HTMLPAINTER_HITTEST, HTMLPAINT_ZORDER_ABOVE_CONTENT,
                         RECT{kExpand, kExpand, 0, 0});
}

void TTablePainterImpl::DrawIcons(gfx::DeviceContext& dc, const RECT& bounds) {
  const struct {
    const RECT& rect;
    vcl::TBitmap* icon;
  } icons[] = {{m_rowIconRect, m_rowIcon}, {m_colIconRect, m_colIcon}, {m_sortIconRect, m_sortIcon}};
  // An empty rectangle means the icon is hidden. The others are stored in table coordinates and
  // are shifted by kExpand to reach the painter's.
  for (const auto& icon : icons)
    if (!IsEmpty(icon.rect))
      DrawPicture(dc, bounds.left + kExpand + icon.rect.left, bounds.top + kExpand + icon.rect.top, *icon.icon);
}

HRESULT TTablePainterImpl::Draw(RECT bounds, RECT, LONG, HDC hdc, void*) {
  if (!hdc || !m_table) return S_OK;
  vcl::TCanvas canvas;
  canvas.SetHandle(static_cast<const gfx::DeviceContext*>(hdc));
  gfx::DeviceContext& dc = *canvas.Handle();
  if (!m_designMode) DrawIcons(dc, bounds);
  using Painter = CHtmlTableCellPainter;
  // Both modes use the same walk; the mode and the binding only decide which colour PickColor
  // returns.
  Painter cells(dc, bounds, kExpand, kExpand, m_designMode ? Painter::TMode::kDesign : Painter::TMode::kFillOut,
                m_dataBound ? Painter::TBinding::kBound : Painter::TBinding::kUnbound);
  // Has to come before the walk, since PickColor looks up the colours by cell index. They are read
  // afresh on each paint, so changed COL attributes show at the next one.
  cells.SetColumnColors(GetColumnHighlights(m_table.get()));
  IterateHtmlTable(m_table.get(), &cells);
  // The context belongs to the caller, so the canvas lets go of it before it is destroyed.
  canvas.SetHandle(nullptr);
  return S_OK;
}

HRESULT TTablePainterImpl::HitTestPoint(POINT point, BOOL* hit, LONG* partId) {
  if (!hit || !partId) return E_POINTER;
  *hit = FALSE;
  *partId = 0;
  // Stored before any early return, even in design mode, because ReportIconClick and the hover
  // code have no other source for the position. Negative values lie in the strips left of or above
  // the table.
  m_point = POINT{point.x - kExpand, point.y - kExpand};
  m_global = point;
  // If there is no paint site, the global position remains the local one.
  if (m_paintSite) m_paintSite->TransformLocalToGlobal(point, &m_global);
  if (m_designMode) return S_FALSE;
  // Points left of the table are claimed, points over its cells are not, so ordinary clicks still
  // reach the content.
  bool claimed = m_point.x < 0;
  if (m_point.y < 0) {
    ColumnHit column;
    // Above the table this test replaces the one on x. A point is claimed while a column icon is
    // showing, or when the first row has a repeating column there. Sorting is not asked about,
    // which spares that check on every hit test.
    claimed = m_colIconIndex != -1 || (FindColumnAt(m_point.x, 0, column, TSortable::kSkip) && column.repeatIndex >= 0);
  }
  if (!claimed) return S_FALSE;
  *hit = TRUE;
  return S_OK;
}

bool TTablePainterImpl::FindRowAt(int y, RowHit& hit) {
  ++m_searches;
  auto table = As<IHTMLTable>(m_table.get(), IID_IHTMLTable);
  IHTMLElementCollection* rows = nullptr;
  if (!table || FAILED(table->get_rows(&rows)) || !rows) return false;
  auto held = platform::ComPtr<IHTMLElementCollection>::Adopt(rows);
  const LONG count = webtext::CollectionLength(held.get());
  for (LONG i = 0; i < count; ++i) {
    VARIANT index;
    platform::VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = i;
    IDispatch* item = nullptr;
    // A row that cannot be fetched or measured is skipped instead of ending the search.
    if (FAILED(held->item(index, index, &item)) || !item) continue;
    auto row = platform::ComPtr<IDispatch>::Adopt(item);
    auto element = As<IHTMLElement>(row.get(), IID_IHTMLElement);
    auto element2 = As<IHTMLElement2>(row.get(), IID_IHTMLElement2);
    LONG top = 0, height = 0;
    if (!element || !element2 || FAILED(element->get_offsetTop(&top)) || FAILED(element2->get_clientHeight(&height)))
      continue;
    // Both ends count: a row at top 20 with height 18 holds 20 to 38. If the next one starts at
    // 38, the upper row wins, because the loop returns at the first match.
    if (y < top || y > top + height) continue;
    hit = RowHit{int(top), int(height), int(i), IndexAttribute(element.get(), u"clv:repeatrowindex", -1)};
    return true;
  }
  return false;
}

bool TTablePainterImpl::IsSortable(IHTMLTableCell* cell, const CDataTableHelper& model) const {
  LONG span = 1;
  // A cell that spans several columns names no single column to sort by.
  if (FAILED(cell->get_colSpan(&span)) || span > 1) return false;
  IHTMLTableSection* section = nullptr;
  GetContainingTableSection(cell, &section);
  auto held = platform::ComPtr<IHTMLTableSection>::Adopt(section);
  if (Attribute(As<IHTMLElement>(held.get(), IID_IHTMLElement).get(), u"clv:datatable") != u"header") return false;
  int row = -1, column = -1, rows = 0, columns = 0;
  model.FindTableCell(cell, &row, &column, &rows, &columns);
  const int headerRows = model.GetRowCountInSection(CDataTableHelper::tsHeader);
  // Only the last header row counts, so with two header rows the cell must be the one found at row
  // 1 of its column.
  return model.CanSortCol(TABLECELL_VECTOR{cell}) && model.IsSameCell(row, column, headerRows - 1, column);
}

bool TTablePainterImpl::FindColumnAt(int x, int row, ColumnHit& hit, TSortable sortable) {
  ++m_searches;
  auto table = As<IHTMLTable>(m_table.get(), IID_IHTMLTable);
  if (!table) return false;
  CDataTableHelper model(table.get());
  int rows = 0, columns = 0;
  model.GetTableSize(&rows, &columns);
  // A row of -1 means the pointer is on no row, as in the strip above the table, and the last row
  // then stands in for finding the column.
  const int searched = row == -1 ? rows - 1 : row;
  platform::ComPtr<IHTMLTableCell> matched;
  for (int i = 0; i < columns; ++i) {
    IHTMLTableCell* slot = nullptr;
    model.GetTableCell(searched, i, &slot);
    auto cell = platform::ComPtr<IHTMLTableCell>::Adopt(slot);
    auto element = As<IHTMLElement>(cell.get(), IID_IHTMLElement);
    LONG left = 0, width = 0;
    if (!element || FAILED(element->get_offsetLeft(&left)) || FAILED(element->get_offsetWidth(&width))) continue;
    if (x < left || x > left + width) continue;
    // The last column that holds the point wins: the right one of two sharing a pixel.
    hit.cell = element;
    hit.left = int(left);
    hit.width = int(width);
    hit.index = i;
    hit.repeatIndex = IndexAttribute(element.get(), u"clv:repeatcolindex", -1);
    matched = cell;
  }
  if (!matched) return false;
  if (sortable == TSortable::kAsk && row != -1) hit.sortable = IsSortable(matched.get(), model);
  return true;
}

bool TTablePainterImpl::UpdateRows() {
  // While the pointer stays in the remembered vertical band nothing can have changed, so the row
  // search is skipped. The false result also tells UpdateHoverIcons that the columns may still be
  // valid.
  if (m_point.y >= m_band.top && m_point.y <= m_band.bottom) return false;
  RowHit row;
  RECT icon{0, 0, 0, 0};
  m_rowIndex = m_rowIconIndex = -1;
  if (FindRowAt(m_point.y, row)) {
    m_band.top = row.top;
    m_band.bottom = row.top + row.height;
    m_rowIndex = row.index;
    if (row.repeatIndex >= 0) {
      // The icon stands just left of the table: one 16 pixels wide covers x from -16 to 0, level
      // with the row's top.
      icon = RECT{-m_rowIcon->Width(), row.top, 0, row.top + m_rowIcon->Height()};
      m_rowIconIndex = row.repeatIndex;
    }
  } else {
    // Off the rows, the band becomes the strip above the table, so moving along it does not search
    // again.
    m_band.top = kStripStart;
    m_band.bottom = 0;
  }
  // Both the new and the old place are repainted, the old one so that the icon disappears from it.
  // The old rectangle has to be used before it is overwritten.
  InvalidateTableRect(icon);
  InvalidateTableRect(m_rowIconRect);
  m_rowIconRect = icon;
  return true;
}

void TTablePainterImpl::UpdateColumns() {
  ColumnHit column;
  RECT icon{0, 0, 0, 0}, sort{0, 0, 0, 0};
  m_sortIndex = m_colIconIndex = -1;
  m_sortCell = nullptr;
  // Depends on m_rowIndex, so UpdateRows must have run for this move. The cell found also becomes
  // the one reported by a click on the sort icon.
  if (FindColumnAt(m_point.x, m_rowIndex, column, TSortable::kAsk)) {
    m_band.left = column.left;
    m_band.right = column.left + column.width;
    m_sortIndex = column.index;
    m_sortCell = column.cell;
    if (column.repeatIndex >= 0) {
      // The column icon has the row icon's size.
      icon = RECT{column.left, -m_rowIcon->Height(), column.left + m_rowIcon->Width(), 0};
      m_colIconIndex = column.repeatIndex;
    }
    LONG top = 0, height = 0;
    if (column.sortable && !m_sortDisabled && SUCCEEDED(column.cell->get_offsetTop(&top)) &&
        SUCCEEDED(column.cell->get_offsetHeight(&height))) {
      // The icon sits two pixels inside the cell's lower right corner. For a column at 100 that is
      // 50 wide, its right edge is 148; a cell with top 0 and height 20 puts the bottom at 18.
      const int right = column.left + column.width - 2, bottom = int(top + height) - 2;
      sort = RECT{right - m_sortIcon->Width(), bottom - m_sortIcon->Height(), right, bottom};
    }
  } else {
    m_band.left = kStripStart;
    m_band.right = 0;
  }
  // The column icon stays put while the mouse moves down one column, so it is repainted only when
  // its rectangle changes.
  if (!SameRect(icon, m_colIconRect)) {
    InvalidateTableRect(icon);
    InvalidateTableRect(m_colIconRect);
    m_colIconRect = icon;
  }
  InvalidateTableRect(sort);
  InvalidateTableRect(m_sortIconRect);
  m_sortIconRect = sort;
}

void TTablePainterImpl::UpdateHoverIcons() {
  const bool rowsChanged = UpdateRows();
  // A new row forces a column search even inside the same horizontal band, because the sort icon
  // and its cell depend on the row.
  if (rowsChanged || m_point.x < m_band.left || m_point.x > m_band.right) UpdateColumns();
}

void TTablePainterImpl::ClearHoverIcons() {
  for (RECT* rect : {&m_rowIconRect, &m_colIconRect, &m_sortIconRect}) {
    // Invalidated before it is emptied; afterwards the icon's old place would be lost.
    InvalidateTableRect(*rect);
    *rect = RECT{0, 0, 0, 0};
  }
  m_band = RECT{0, 0, 0, 0};
  m_rowIndex = m_sortIndex = m_rowIconIndex = m_colIconIndex = -1;
}

void TTablePainterImpl::InvalidateTableRect(const RECT& rect) {
  // Empty rectangles stand for hidden icons, so callers may pass old and new ones without
  // checking.
  if (!m_paintSite || IsEmpty(rect)) return;
  RECT moved{rect.left + kExpand, rect.top + kExpand, rect.right + kExpand, rect.bottom + kExpand};
  m_paintSite->InvalidateRect(&moved);
}

void TTablePainterImpl::ReportIconClick(VARIANT_BOOL rightClick) {
  if (!m_events) return;
  auto table = As<IDispatch>(m_table.get(), IID_IDispatch);
  // Tested in a fixed order, so the row icon wins where rectangles touch. A hidden icon never
  // matches, and a click on none of them reports nothing. Row and column clicks pass the table, a
  // sort click passes the cell.
  if (InClosed(m_rowIconRect, m_point)) {
    m_events->OnClick(m_global.x, m_global.y, table.get(), tpeRowIconClick, m_rowIconIndex, rightClick);
  } else if (InClosed(m_colIconRect, m_point)) {
    m_events->OnClick(m_global.x, m_global.y, table.get(), tpeColIconClick, m_colIconIndex, rightClick);
  } else if (InClosed(m_sortIconRect, m_point)) {
    auto cell = As<IDispatch>(m_sortCell.get(), IID_IDispatch);
    m_events->OnClick(m_global.x, m_global.y, cell.get(), tpeSortIconClick, m_sortIndex, rightClick);
  }
}

// Receives the table's element events by dispid and returns S_OK for every one, known or not.
// Moves are ignored in design mode, so no icon rectangle is ever set there and clicks find nothing
// to report.
HRESULT TTablePainterImpl::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  switch (id) {
    case kMouseMove:
      if (!m_designMode) UpdateHoverIcons();
      break;
    case kMouseOut: ClearHoverIcons(); break;
    case kClick: ReportIconClick(VARIANT_FALSE); break;
    case kContextMenu: ReportIconClick(VARIANT_TRUE); break;
    default: break;
  }
  return S_OK;
}

}  // namespace editsurface
