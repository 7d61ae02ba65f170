// Tables: cells, rows and the table, their layout edge to edge, tests forwarded to the
// cells, moving and growing by the bottom-right handle.

#include "lv/diagram/FlowTable.h"

#include <algorithm>
#include <climits>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowSettings.h"
#include "platform/base/Ascii.h"
#include "platform/base/Saturate.h"
#include "platform/gfx/Graphics.h"
#include "platform/vcl/Graphics.h"

namespace {

template <class Item>
Item* At(const TFlowItems& list, int index) {
  return static_cast<Item*>(list.GetItem(index));
}

// Runs f on every child of a plain list, in order.
template <class Item, class F>
void ForEach(const TFlowItems& list, F f) {
  for (int i = 0; i < list.GetCount(); ++i) f(At<Item>(list, i));
}

// The first nonzero answer of the children, in order; zero when none answers.
template <class Item, class Answer>
auto FirstAnswer(const TFlowItems& list, Answer answer) {
  decltype(answer(At<Item>(list, 0))) result{};
  for (int i = 0; i < list.GetCount() && !result; ++i) result = answer(At<Item>(list, i));
  return result;
}

// The children's rectangles composed: the first child's left and top; across a row the
// last cell's right and the first cell's bottom, down a table the first row's right and
// the last row's bottom. Empty without children.
template <class Item, class RectOf>
TRect Composed(const TFlowItems& list, RectOf rectOf, bool across) {
  const int n = list.GetCount();
  if (n == 0) return {};
  const TRect first = rectOf(At<Item>(list, 0)), last = rectOf(At<Item>(list, n - 1));
  return {first.Left, first.Top, across ? last.Right : first.Right, across ? first.Bottom : last.Bottom};
}

// Places the children one after the other from `from`, each advancing by its extent.
template <class Item, class Place, class Extent>
void Stack(const TFlowItems& list, int from, Place place, Extent extent) {
  ForEach<Item>(list, [&](Item* child) {
    place(child, from);
    from += extent(child);
  });
}

// Gives every child an even share of the total; the remainder goes to the first child or
// the last.
template <class Item, class Set>
void Share(const TFlowItems& list, int total, bool remainderFirst, Set set) {
  const int n = list.GetCount();
  if (n == 0) return;
  for (int i = 0; i < n; ++i) set(At<Item>(list, i), total / n + (i == (remainderFirst ? 0 : n - 1) ? total % n : 0));
}

// The children's default sizes: summed across a row by the first cell's height, or the
// first row's width by the rows summed down a table; none without children.
template <class Item>
TPoint DefaultSizeOf(const TFlowItems& list, bool across) {
  if (list.GetCount() == 0) return {};
  TPoint size = At<Item>(list, 0)->GetDefaultSize();
  int& summed = across ? size.X : size.Y;
  summed = 0;
  ForEach<Item>(list, [&](Item* child) {
    const TPoint d = child->GetDefaultSize();
    summed += across ? d.X : d.Y;
  });
  return size;
}

// Deletes the children of a plain list; the list itself does not own them.
void DeleteAll(TFlowItems& list) {
  std::vector<TFlowItem*> children;
  for (int i = 0; i < list.GetCount(); ++i) children.push_back(list.GetItem(i));
  list.Clear();
  for (TFlowItem* child : children) delete child;
}

// The corner a row or table moves to: never above or left of the page, and on the minor
// grid while it snaps, as a node's move is. The whole item moves to it by one step, so the
// cells stay edge to edge (each cell clamped or snapped on its own would slide under its
// neighbour).
TPoint MovedCorner(const TFlowChart* chart, int left, int top, int dx, int dy) {
  const auto moved = [](int v, int d) { return std::max(0, platform::SaturatedInt(int64_t{v} + d)); };
  TPoint p{moved(left, dx), moved(top, dy)};
  if (chart && const_cast<TFlowChart*>(chart)->Grid().Snap()) chart->PointToMinorGrid(p);
  return p;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Cells

TFlowTableCell::TFlowTableCell(TFlowChart* chart, TNodeType type, const TRect& rect) : TFlowNode(chart, type, rect) {
  m_defaultWidth = 1000;
  m_defaultHeight = 250;
  UpdatePolygon();
}

// ---------------------------------------------------------------------------------------
// Rows

TFlowTableRow::TFlowTableRow(TFlowChart* chart, const TRect& rect)
    : TFlowItem(chart), m_cells(std::make_unique<TFlowItems>(chart, false, false)) {
  CreateCells(chart, rect);
}

TFlowTableRow::~TFlowTableRow() { DeleteAll(*m_cells); }

void TFlowTableRow::CreateCells(TFlowChart* chart, const TRect& rect) {
  const int w = rect.Width() / m_columnCount;
  for (int i = 0; i < m_columnCount; ++i)
    m_cells->Add(
        new TFlowTableCell(chart, ntRectangle, {rect.Left + i * w, rect.Top, rect.Left + (i + 1) * w, rect.Bottom}));
}

TFlowTableCell* TFlowTableRow::Cell(int index) const { return At<TFlowTableCell>(*m_cells, index); }

int TFlowTableRow::GetLeft() const { return m_cells->GetCount() ? Cell(0)->GetLeft() : 0; }
int TFlowTableRow::GetTop() const { return m_cells->GetCount() ? Cell(0)->GetTop() : 0; }
int TFlowTableRow::GetHeight() const { return m_cells->GetCount() ? Cell(0)->GetHeight() : 0; }

int TFlowTableRow::GetWidth() const {
  int width = 0;
  ForEach<TFlowTableCell>(*m_cells, [&](TFlowTableCell* cell) { width += cell->GetWidth(); });
  return width;
}

void TFlowTableRow::SetLeft(int x) {
  Stack<TFlowTableCell>(
      *m_cells, x, [](TFlowTableCell* cell, int at) { cell->SetLeft(at); },
      [](TFlowTableCell* cell) { return cell->GetWidth(); });
}

void TFlowTableRow::SetTop(int y) {
  ForEach<TFlowTableCell>(*m_cells, [y](TFlowTableCell* cell) { cell->SetTop(y); });
}

void TFlowTableRow::SetHeight(int h) {
  ForEach<TFlowTableCell>(*m_cells, [h](TFlowTableCell* cell) { cell->SetHeight(h); });
}

void TFlowTableRow::SetWidth(int w) {
  Share<TFlowTableCell>(*m_cells, w, /*remainderFirst=*/true,
                        [](TFlowTableCell* cell, int share) { cell->SetWidth(share); });
}

TPoint TFlowTableRow::GetDefaultSize() const { return DefaultSizeOf<TFlowTableCell>(*m_cells, /*across=*/true); }

TRect TFlowTableRow::GetBoundsRect() const {
  return Composed<TFlowTableCell>(
      *m_cells, [](TFlowTableCell* cell) { return cell->GetBoundsRect(); }, /*across=*/true);
}

TRect TFlowTableRow::GetClientRect() const {
  return Composed<TFlowTableCell>(
      *m_cells, [](TFlowTableCell* cell) { return cell->GetClientRect(); }, /*across=*/true);
}

TRect TFlowTableRow::GetHandleRect(THandleFlag handle) const {
  return Composed<TFlowTableCell>(
      *m_cells, [handle](TFlowTableCell* cell) { return cell->GetHandleRect(handle); }, /*across=*/true);
}

int TFlowTableRow::HitTest(TPoint point) {
  return FirstAnswer<TFlowTableCell>(*m_cells, [point](TFlowTableCell* cell) { return cell->HitTest(point); });
}

THandleFlag TFlowTableRow::HandleTest(TPoint point) {
  return FirstAnswer<TFlowTableCell>(*m_cells, [point](TFlowTableCell* cell) { return cell->HandleTest(point); });
}

void TFlowTableRow::Track(THandleFlag handle, TPoint point, TTrackMode mode, bool) {
  if (m_tracking) return;
  const TBusyFlag busy(m_tracking, true);
  if (mode == tmBegin) m_trackingStart = point;
  if (mode == tmMove) {
    const int dx = point.X - m_trackingStart.X, dy = point.Y - m_trackingStart.Y;
    const int n = m_cells->GetCount();
    if (handle == hfBottomRight && (dx != 0 || dy != 0) && n > 0) {
      // Each cell takes an even share and moves right by what the cells before it grew.
      int s = 0;
      for (int i = 0; i < n; ++i) {
        TFlowTableCell* cell = Cell(i);
        cell->SetLeft(cell->GetLeft() + s);
        cell->SetWidth(cell->GetWidth() + dx / n);
        s += dx / n;
      }
    }
    m_trackingStart = point;
  }
}

void TFlowTableRow::Draw(vcl::TCanvas* canvas, TDrawMode mode) {
  ForEach<TFlowTableCell>(*m_cells, [=](TFlowTableCell* cell) { cell->Draw(canvas, mode); });
}

void TFlowTableRow::Offset(int dx, int dy, bool) {
  if (m_cells->GetCount() == 0) return;
  const TPoint p = MovedCorner(Chart(), GetLeft(), GetTop(), dx, dy);
  SetLeft(p.X);
  SetTop(p.Y);
}

void TFlowTableRow::SaveToXml(TDiagramElement& element) {
  element.Name = "Row";
  ForEach<TFlowTableCell>(*m_cells, [&](TFlowTableCell* cell) { cell->SaveToXml(*element.AddChild("Node")); });
}

void TFlowTableRow::LoadFromXml(const TDiagramElement& element) {
  DeleteAll(*m_cells);
  for (const auto& child : element.Children) {
    if (!platform::EqualsNoCaseAscii(child->Name, "Node")) continue;
    auto* cell = new TFlowTableCell(Chart(), ntRectangle, {});
    cell->LoadFromXml(*child);
    m_cells->Add(cell);
  }
  m_columnCount = m_cells->GetCount();
}

// ---------------------------------------------------------------------------------------
// The table

TFlowTable::TFlowTable(TFlowChart* chart, const TRect& rect)
    : TFlowItem(chart), m_rows(std::make_unique<TFlowItems>(chart, false, false)) {
  const int half = rect.Height() / 2;
  m_rows->Add(new TFlowTableRow(chart, {rect.Left, rect.Top, rect.Right, rect.Bottom - half + 1}));
  m_rows->Add(new TFlowTableRow(chart, {rect.Left, rect.Bottom - half + 2, rect.Right, rect.Bottom}));
}

TFlowTable::~TFlowTable() { DeleteAll(*m_rows); }

TFlowTableRow* TFlowTable::Row(int index) const { return At<TFlowTableRow>(*m_rows, index); }

int TFlowTable::GetLeft() const { return m_rows->GetCount() ? Row(0)->GetBoundsRect().Left : 0; }
int TFlowTable::GetTop() const { return m_rows->GetCount() ? Row(0)->GetBoundsRect().Top : 0; }
int TFlowTable::GetWidth() const { return m_rows->GetCount() ? Row(0)->GetWidth() : 0; }

int TFlowTable::GetHeight() const {
  int height = 0;
  ForEach<TFlowTableRow>(*m_rows, [&](TFlowTableRow* row) { height += row->GetHeight(); });
  return height;
}

void TFlowTable::SetLeft(int x) {
  ForEach<TFlowTableRow>(*m_rows, [x](TFlowTableRow* row) { row->SetLeft(x); });
}

void TFlowTable::SetTop(int y) {
  Stack<TFlowTableRow>(
      *m_rows, y, [](TFlowTableRow* row, int at) { row->SetTop(at); },
      [](TFlowTableRow* row) { return row->GetHeight(); });
}

void TFlowTable::SetWidth(int w) {
  ForEach<TFlowTableRow>(*m_rows, [w](TFlowTableRow* row) { row->SetWidth(w); });
}

void TFlowTable::SetHeight(int h) {
  Share<TFlowTableRow>(*m_rows, h, /*remainderFirst=*/false,
                       [](TFlowTableRow* row, int share) { row->SetHeight(share); });
}

TPoint TFlowTable::GetDefaultSize() const { return DefaultSizeOf<TFlowTableRow>(*m_rows, /*across=*/false); }

TRect TFlowTable::GetBoundsRect() const {
  return Composed<TFlowTableRow>(
      *m_rows, [](TFlowTableRow* row) { return row->GetBoundsRect(); }, /*across=*/false);
}

TRect TFlowTable::GetClientRect() const {
  return Composed<TFlowTableRow>(
      *m_rows, [](TFlowTableRow* row) { return row->GetClientRect(); }, /*across=*/false);
}

TRect TFlowTable::GetHandleRect(THandleFlag handle) const { return HandleRectAround(Chart(), GetBoundsRect(), handle); }

int TFlowTable::HitTest(TPoint point) {
  return FirstAnswer<TFlowTableRow>(*m_rows, [point](TFlowTableRow* row) { return row->HitTest(point); });
}

THandleFlag TFlowTable::HandleTest(TPoint point) {
  return FirstAnswer<TFlowTableRow>(*m_rows, [point](TFlowTableRow* row) { return row->HandleTest(point); });
}

void TFlowTable::Track(THandleFlag handle, TPoint point, TTrackMode mode, bool flag) {
  if (m_tracking) return;
  const TBusyFlag busy(m_tracking, true);
  const int n = m_rows->GetCount();
  if (mode == tmBegin) {
    m_trackingStart = point;
    ForEach<TFlowTableRow>(*m_rows, [&](TFlowTableRow* row) { row->Track(handle, point, mode, flag); });
  }
  if (mode == tmMove) {
    const int dx = point.X - m_trackingStart.X, dy = point.Y - m_trackingStart.Y;
    if ((dx != 0 || dy != 0) && (handle == hfMiddle || handle == hfDeadCenter)) {
      MoveRows(dx, dy);
    } else if ((dx != 0 || dy != 0) && handle == hfBottomRight) {
      // Each row takes an even share of the height and moves down by what the rows above
      // it grew; its cells widen the same way.
      int s = 0;
      for (int i = 0; i < n; ++i) {
        TFlowTableRow* row = Row(i);
        row->SetTop(row->GetTop() + s);
        row->SetHeight(row->GetHeight() + dy / n);
        row->Track(handle, point, mode, flag);
        s += dy / n;
      }
    }
    m_trackingStart = point;
  }
}

void TFlowTable::Draw(vcl::TCanvas* canvas, TDrawMode mode) {
  if (mode != dmHandles) {
    ForEach<TFlowTableRow>(*m_rows, [=](TFlowTableRow* row) { row->Draw(canvas, mode); });
    return;
  }
  gfx::DeviceContext* dc = canvas ? canvas->Handle() : nullptr;
  if (!dc || !Chart()) return;
  gfx::Graphics graphics(*dc);
  PrepareItemGraphics(graphics, Chart());
  const THandleRank rank = Chart()->TrackedItem() == this ? THandleRank::kPrimary : THandleRank::kSecondary;
  DrawSizeHandles(graphics, *this, rank, gfx::Color(255, 255, 255), TEdgeFrame::kBoundsLessHalf);
}

void TFlowTable::Offset(int dx, int dy, bool) {
  if (m_rows->GetCount() == 0) return;
  const TPoint p = MovedCorner(Chart(), GetLeft(), GetTop(), dx, dy);
  MoveRows(p.X - GetLeft(), p.Y - GetTop());
}

void TFlowTable::SaveToXml(TDiagramElement& element) {
  TFlowItem::SaveToXml(element);
  element.Name = "Table";
  ForEach<TFlowTableRow>(*m_rows, [&](TFlowTableRow* row) { row->SaveToXml(*element.AddChild("Row")); });
}

void TFlowTable::LoadFromXml(const TDiagramElement& element) {
  TFlowItem::LoadFromXml(element);
  DeleteAll(*m_rows);
  for (const auto& child : element.Children) {
    if (!platform::EqualsNoCaseAscii(child->Name, "Row")) continue;
    auto row = std::make_unique<TFlowTableRow>(Chart(), TRect{});
    row->LoadFromXml(*child);
    if (row->Cells().GetCount() > 0) m_rows->Add(row.release());
  }
}

void TFlowTable::MoveRows(int dx, int dy) {
  for (int i = 0; i < m_rows->GetCount(); ++i) {
    TFlowTableRow* row = Row(i);
    row->SetLeft(row->GetLeft() + dx);
    row->SetTop(row->GetTop() + dy);
  }
}
