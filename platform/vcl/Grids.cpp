// The string grid: cells, fixed rows and columns, focus and selection, drawing.

#include "platform/vcl/Grids.h"

#include <algorithm>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/Themes.h"

namespace vcl {

namespace {
// Cells returns this by reference for a cell outside the grid, so it has to outlive the call; a
// local string would leave the caller with a dangling reference.
const std::u16string kNoText;
constexpr int kTextLeft = 2;
}  // namespace

TStringGrid::TStringGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  // The cells first: the client rectangle measures them.
  m_cells.resize(static_cast<std::size_t>(m_colCount) * m_rowCount);
  // Both size vectors need one entry per column and row before SetBounds, because the client
  // rectangle sums them up to m_colCount and m_rowCount.
  m_colWidths.assign(m_colCount, m_defaultColWidth);
  m_rowHeights.assign(m_rowCount, m_defaultRowHeight);
  SetBounds(0, 0, 320, 120);
  SetColor(clWindow);
  SetTabStop(true);
  EnsureScrollBars();
}

namespace {

// The size of cells [first, end) with their grid lines.
int Span(const std::vector<int>& sizes, int first, int end, int line) {
  int total = 0;
  for (int i = first; i < end; ++i) total += sizes[i] + line;
  return total;
}

// The first index from which the cells up to the end fit in `room`, not before `first`.
int LastStart(const std::vector<int>& sizes, int first, int room, int line) {
  // Walks back from the last cell while the one before it still fits. With five sizes of 24, a
  // line of 1, first 1 and room 95, the sum grows 25, 50, 75; a fourth cell would make 100, so the
  // result is 2. A last cell larger than the room is still returned, so scrolling can reach it.
  // The sizes must not be empty.
  int start = static_cast<int>(sizes.size()) - 1;
  for (int used = sizes.back() + line; start > first && used + sizes[start - 1] + line <= room; --start)
    used += sizes[start - 1] + line;
  return std::max(first, start);
}

}  // namespace

TRect TStringGrid::ClientRect() const {
  // The content is measured whole, fixed cells included and regardless of the scroll position, so
  // scrolling does not change which bars are needed. The default five by five cells take 5 * 65 =
  // 325 by 5 * 25 = 125, more than the initial 320 by 120 bounds.
  const TRect area = ScrollBarArea();
  return BarsForContent(Span(m_colWidths, 0, m_colCount, m_gridLineWidth),
                        Span(m_rowHeights, 0, m_rowCount, m_gridLineWidth), area)
      .Client(area);
}

int TStringGrid::LastTopRow() const {
  // Fixed rows stay on screen, so only the height below them is available to the scrolling rows.
  const int fixed = Span(m_rowHeights, 0, m_fixedRows, m_gridLineWidth);
  return LastStart(m_rowHeights, m_fixedRows, ClientHeight() - fixed, m_gridLineWidth);
}

int TStringGrid::LastLeftCol() const {
  const int fixed = Span(m_colWidths, 0, m_fixedCols, m_gridLineWidth);
  return LastStart(m_colWidths, m_fixedCols, ClientWidth() - fixed, m_gridLineWidth);
}

void TStringGrid::UpdateScrollBars() {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // Positions are row indexes, not pixels, and start at the first row that can scroll.
  info.nMin = m_fixedRows;
  info.nMax = m_rowCount - 1;
  // The page is the number of rows visible at the end of scrolling. A scroll bar stops at nMax -
  // nPage + 1, which makes that stop equal LastTopRow: with 5 rows and a last top row of 2 the
  // page is 3, and 4 - 3 + 1 = 2.
  info.nPage = static_cast<UINT>(m_rowCount - LastTopRow());
  info.nPos = m_topRow;
  EnsureScrollBars().SetInfo(SB_VERT, info);
  // The same structure is reused for the columns; fMask stays as set above.
  info.nMin = m_fixedCols;
  info.nMax = m_colCount - 1;
  info.nPage = static_cast<UINT>(m_colCount - LastLeftCol());
  info.nPos = m_leftCol;
  EnsureScrollBars().SetInfo(SB_HORZ, info);
}

void TStringGrid::WndProc(TMessage& Message) {
  if (Message.Msg != WM_VSCROLL && Message.Msg != WM_HSCROLL) return TCustomControl::WndProc(Message);
  Message.Result = 0;
  // The scroll code is in the low word of WParam; the high word can carry a thumb position and
  // must not take part in the comparisons.
  const WPARAM code = Message.WParam & 0xFFFF;
  // Without goThumbTracking the drag messages are dropped, and the cells move with the message
  // sent when the thumb is let go.
  if (code == SB_THUMBTRACK && !(m_options & goThumbTracking)) return;
  const bool vertical = Message.Msg == WM_VSCROLL;
  const int pos = vertical ? m_topRow : m_leftCol;
  const int page = vertical ? std::max(1, m_rowCount - LastTopRow()) : std::max(1, m_colCount - LastLeftCol());
  const int to = EnsureScrollBars().Requested(Message, pos, 1, page);
  // The end of scrolling is enforced here, since SetTopRow and SetLeftCol themselves accept any
  // index up to the last row or column. They supply the lower bound, the first cell that is not
  // fixed.
  if (vertical)
    SetTopRow(std::min(to, LastTopRow()));
  else
    SetLeftCol(std::min(to, LastLeftCol()));
}

// Needs cols and rows of at least 1, which the callers ensure; with 0 the upper bounds below would
// become -1 and fall under the lower ones, which std::clamp does not allow.
void TStringGrid::ResizeCells(int cols, int rows) {
  std::vector<std::u16string> cells(static_cast<std::size_t>(cols) * rows);
  // At computes with the old m_colCount, so the texts must be moved before the counts change.
  // Going from 5 to 3 columns, cell (1, 2) moves from index 11 to index 7.
  for (int r = 0; r < std::min(rows, m_rowCount); ++r)
    for (int c = 0; c < std::min(cols, m_colCount); ++c)
      cells[static_cast<std::size_t>(r) * cols + c] = std::move(m_cells[At(c, r)]);
  m_cells = std::move(cells);
  m_colCount = cols;
  m_rowCount = rows;
  m_colWidths.resize(cols, m_defaultColWidth);
  m_rowHeights.resize(rows, m_defaultRowHeight);
  // At least one column and one row stay unfixed. The fixed counts are settled first because they
  // are the lower bounds of the clamps that follow.
  m_fixedCols = std::min(m_fixedCols, cols - 1);
  m_fixedRows = std::min(m_fixedRows, rows - 1);
  m_col = std::clamp(m_col, m_fixedCols, cols - 1);
  m_row = std::clamp(m_row, m_fixedRows, rows - 1);
  m_leftCol = std::clamp(m_leftCol, m_fixedCols, cols - 1);
  m_topRow = std::clamp(m_topRow, m_fixedRows, rows - 1);
  // A selection that is partly cut off shrinks. One that lay wholly in the removed cells ends up
  // with Left past Right or Top past Bottom and is replaced by the focused cell: columns 3 to 4 in
  // a grid cut to 3 columns become 3 to 2. The focus has already been clamped here, so it is a
  // valid cell.
  if (!m_selection.Empty()) {
    m_selection.Right = std::min(m_selection.Right, cols - 1);
    m_selection.Bottom = std::min(m_selection.Bottom, rows - 1);
    if (m_selection.Left > m_selection.Right || m_selection.Top > m_selection.Bottom)
      m_selection = {m_col, m_row, m_col, m_row};
  }
  Invalidate();
}

void TStringGrid::SetColCount(int count) { ResizeCells(std::max(1, count), m_rowCount); }

void TStringGrid::SetRowCount(int count) { ResizeCells(m_colCount, std::max(1, count)); }

void TStringGrid::SetFixedCols(int n) {
  m_fixedCols = std::clamp(n, 0, m_colCount - 1);
  m_leftCol = m_fixedCols;
  // The size stays the same; the call is made for its clamps, which push the focused column out of
  // the newly fixed ones, and for the repaint.
  ResizeCells(m_colCount, m_rowCount);
}

void TStringGrid::SetFixedRows(int n) {
  m_fixedRows = std::clamp(n, 0, m_rowCount - 1);
  m_topRow = m_fixedRows;
  ResizeCells(m_colCount, m_rowCount);
}

void TStringGrid::SetDefaultColWidth(int w) {
  m_defaultColWidth = std::max(0, w);
  // Overwrites widths that were set for single columns. Columns added later also start with this
  // default.
  std::fill(m_colWidths.begin(), m_colWidths.end(), m_defaultColWidth);
  Invalidate();
}

void TStringGrid::SetDefaultRowHeight(int h) {
  m_defaultRowHeight = std::max(0, h);
  std::fill(m_rowHeights.begin(), m_rowHeights.end(), m_defaultRowHeight);
  Invalidate();
}

int TStringGrid::ColWidths(int col) const {
  return col >= 0 && col < m_colCount ? m_colWidths[col] : m_defaultColWidth;
}

void TStringGrid::SetColWidths(int col, int width) {
  if (col < 0 || col >= m_colCount) throw EListError(u"Grid index out of range");
  // A width of 0 hides the column: Paint and MouseToCell skip cells with no extent.
  m_colWidths[col] = std::max(0, width);
  Invalidate();
}

int TStringGrid::RowHeights(int row) const {
  return row >= 0 && row < m_rowCount ? m_rowHeights[row] : m_defaultRowHeight;
}

void TStringGrid::SetRowHeights(int row, int height) {
  if (row < 0 || row >= m_rowCount) throw EListError(u"Grid index out of range");
  m_rowHeights[row] = std::max(0, height);
  Invalidate();
}

void TStringGrid::SetGridLineWidth(int w) {
  m_gridLineWidth = std::max(0, w);
  Invalidate();
}

void TStringGrid::SetOptions(TGridOptions o) {
  m_options = o;
  Invalidate();
}

const std::u16string& TStringGrid::Cells(int col, int row) const {
  if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount) return kNoText;
  // The reference points into m_cells, so it does not survive a change of the column or row count,
  // which replaces the whole vector.
  return m_cells[At(col, row)];
}

void TStringGrid::SetCells(int col, int row, std::u16string_view text) {
  if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount) throw EListError(u"Grid index out of range");
  m_cells[At(col, row)] = text;
  Invalidate();
}

void TStringGrid::SetSelection(const TGridRect& r) {
  if (r.Empty() || r.Right < 0 || r.Bottom < 0) {
    m_selection = {};
  } else {
    // The corners may come in any order: {3, 2, 1, 4} is stored as {1, 2, 3, 4}, and the focus
    // moves to its top left cell (1, 2). Contains depends on this ordering.
    m_selection = {std::clamp(std::min(r.Left, r.Right), 0, m_colCount - 1),
                   std::clamp(std::min(r.Top, r.Bottom), 0, m_rowCount - 1),
                   std::clamp(std::max(r.Left, r.Right), 0, m_colCount - 1),
                   std::clamp(std::max(r.Top, r.Bottom), 0, m_rowCount - 1)};
    m_col = m_selection.Left;
    m_row = m_selection.Top;
  }
  Invalidate();
}

void TStringGrid::SetTopRow(int row) {
  m_topRow = std::clamp(row, m_fixedRows, std::max(m_fixedRows, m_rowCount - 1));
  Invalidate();
}

void TStringGrid::SetLeftCol(int col) {
  m_leftCol = std::clamp(col, m_fixedCols, std::max(m_fixedCols, m_colCount - 1));
  Invalidate();
}

bool TStringGrid::FocusCell(int col, int row) {
  if (col < m_fixedCols || col >= m_colCount || row < m_fixedRows || row >= m_rowCount) return false;
  bool can = true;
  // The handler runs while the old focus and selection are still in place, and a refusal returns
  // before anything has changed.
  if (OnSelectCell) OnSelectCell(this, col, row, can);
  if (!can) return false;
  m_col = col;
  m_row = row;
  m_selection = {col, row, col, row};
  ScrollInView(col, row);
  Invalidate();
  return true;
}

void TStringGrid::ScrollInView(int col, int row) {
  // Both axes are pulled back before the loops below, because CellRect returns an empty rectangle
  // for a cell scrolled off on either axis, and its zero edges would end the loops at once. The
  // loops stop when the cell itself comes first, so a cell larger than the client shows from its
  // top left.
  if (row < m_topRow) m_topRow = row;
  if (col < m_leftCol) m_leftCol = col;
  // Scroll forward until the cell's far edges fit in the client area.
  while (m_topRow < row && CellRect(col, row).Bottom > ClientHeight()) ++m_topRow;
  while (m_leftCol < col && CellRect(col, row).Right > ClientWidth()) ++m_leftCol;
}

TRect TStringGrid::CellRect(int col, int row) const {
  // Cells outside the grid and cells scrolled under the fixed ones both give an empty rectangle,
  // which callers take to mean not shown. A cell beyond the right or bottom of the client still
  // gets its real position.
  if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount) return {};
  if ((col >= m_fixedCols && col < m_leftCol) || (row >= m_fixedRows && row < m_topRow)) return {};
  // Sums the fixed sizes, then those from the first scrolled cell on. With one fixed column,
  // m_leftCol 3, widths of 64 and a line of 1, column 4 starts at 65 + 65 = 130. For a fixed index
  // the second loop adds nothing.
  auto edge = [this](int index, int fixed, int first, const std::vector<int>& sizes) {
    int x = 0;
    for (int i = 0; i < fixed && i < index; ++i) x += sizes[i] + m_gridLineWidth;
    for (int i = std::max(first, fixed); i < index; ++i) x += sizes[i] + m_gridLineWidth;
    return x;
  };
  int x = edge(col, m_fixedCols, m_leftCol, m_colWidths);
  int y = edge(row, m_fixedRows, m_topRow, m_rowHeights);
  // The grid line is not part of the rectangle; it lies just past the right and bottom edges.
  return {x, y, x + m_colWidths[col], y + m_rowHeights[row]};
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
  // The axes are searched separately, so a point to the right of the last column can still yield a
  // row with a column of -1.
  col = row = -1;
  for (int c = 0; c < m_colCount; ++c) {
    TRect r = CellRect(c, c < m_fixedCols ? 0 : m_topRow);
    // A grid line belongs to the cell before it: with a width of 64 and a line of 1, column 0
    // takes x from 0 to 64.
    if (r.Right > r.Left && x >= r.Left && x < r.Right + m_gridLineWidth) col = c;
  }
  for (int rw = 0; rw < m_rowCount; ++rw) {
    TRect r = CellRect(rw < m_fixedRows ? 0 : m_leftCol, rw);
    if (r.Bottom > r.Top && y >= r.Top && y < r.Bottom + m_gridLineWidth) row = rw;
  }
}

void TStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft || (Shift & ssDouble)) return;
  int col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  // A click on a fixed cell gets this far, but FocusCell turns it down without asking
  // OnSelectCell.
  if (col >= 0 && row >= 0) FocusCell(col, row);
}

void TStringGrid::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // Read after the base class has had the key, which it can change through the reference.
  int col = m_col, row = m_row;
  switch (Key) {
    case VK_LEFT: --col; break;
    case VK_RIGHT: ++col; break;
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    case VK_HOME: col = m_fixedCols; break;
    case VK_END: col = m_colCount - 1; break;
    default: return;
  }
  // Marks the key as handled, even when the focus is already at the edge and nothing moves.
  Key = 0;
  col = std::clamp(col, m_fixedCols, m_colCount - 1);
  row = std::clamp(row, m_fixedRows, m_rowCount - 1);
  // After the clamp an arrow at the edge gives the same cell; skipping it spares OnSelectCell a
  // call for no move.
  if (col != m_col || row != m_row) FocusCell(col, row);
}

void TStringGrid::Paint() {
  TCanvas& c = ControlCanvas();
  c.Font().Assign(Font());
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(Color());
  c.FillRect(ClientRect());
  bool focusSelected = (m_options & goDrawFocusSelected) != 0;
  for (int row = 0; row < m_rowCount; ++row) {
    for (int col = 0; col < m_colCount; ++col) {
      TRect r = CellRect(col, row);
      // Leaves out cells that are scrolled off and those with a width or height of 0.
      if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
      if (r.Left >= ClientWidth() || r.Top >= ClientHeight()) continue;
      bool fixed = col < m_fixedCols || row < m_fixedRows;
      bool focused = col == m_col && row == m_row;
      // The focused cell keeps the normal colours unless goDrawFocusSelected is set; fixed cells
      // are never highlighted.
      bool selected = !fixed && m_selection.Contains(col, row) && (!focused || focusSelected);
      // Font and brush colours are set again for each cell, since a selected cell or a focus frame
      // before it may have changed them.
      c.Font().SetColor(Font().Color());
      c.Brush().SetColor(fixed ? clBtnFace : Color());
      if (selected) {
        c.Brush().SetColor(clHighlight);
        c.Font().SetColor(clHighlightText);
      }
      if (fixed)
        StyleServices().DrawElement(c, teHeaderSection, ThemeStateOf(*this) & tsDisabled, r);
      else
        c.FillRect(r);
      const std::u16string& text = m_cells[At(col, row)];
      // A clear brush keeps the text from painting over the background just drawn; the solid style
      // is put back below for the next fill.
      c.Brush().SetStyle(bsClear);
      if (!text.empty())
        c.TextRect(r, r.Left + kTextLeft, r.Top + std::max(0, (r.Height() - c.TextHeight(text)) / 2), text);
      c.Brush().SetStyle(bsSolid);
      // The frame needs a selection as well as the keyboard focus, so an empty selection also
      // hides the focused cell.
      if (focused && !m_selection.Empty() && Focused()) {
        c.Brush().SetColor(clWindowText);
        c.FrameRect(r);
      }
    }
  }
  if (m_gridLineWidth <= 0) return;
  c.Pen().SetColor(clBtnFace);
  c.Pen().SetWidth(m_gridLineWidth);
  for (int col = 0; col < m_colCount; ++col) {
    TRect r = CellRect(col, col < m_fixedCols ? 0 : m_topRow);
    if (r.Right <= r.Left) continue;
    bool fixed = col < m_fixedCols;
    if (!(m_options & (fixed ? goFixedVertLine : goVertLine))) continue;
    c.MoveTo(r.Right, 0);
    c.LineTo(r.Right, ClientHeight());
  }
  for (int row = 0; row < m_rowCount; ++row) {
    TRect r = CellRect(row < m_fixedRows ? 0 : m_leftCol, row);
    if (r.Bottom <= r.Top) continue;
    bool fixed = row < m_fixedRows;
    if (!(m_options & (fixed ? goFixedHorzLine : goHorzLine))) continue;
    c.MoveTo(0, r.Bottom);
    c.LineTo(ClientWidth(), r.Bottom);
  }
}

}  // namespace vcl
