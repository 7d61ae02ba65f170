#pragma once
// The string grid: a table of texts with optional fixed rows and columns, grid lines, a
// focused cell with a selection rectangle, OnSelectCell that may refuse a cell, and the
// font of the whole grid. It draws itself through the canvas.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Controls.h"

namespace vcl {

// A rectangle of cells, both corners included; all four -1 is no selection.
struct TGridRect {
  int Left = -1, Top = -1, Right = -1, Bottom = -1;
  bool operator==(const TGridRect&) const = default;
  bool Empty() const { return Left < 0 || Top < 0; }
  bool Contains(int col, int row) const {
    return !Empty() && col >= Left && col <= Right && row >= Top && row <= Bottom;
  }
};

enum TGridOption : unsigned {
  goFixedVertLine = 1,
  goFixedHorzLine = 2,
  goVertLine = 4,
  goHorzLine = 8,
  goRangeSelect = 16,
  goDrawFocusSelected = 32,
  goRowSelect = 64,
  goThumbTracking = 128,
};
using TGridOptions = unsigned;

using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;

class TStringGrid : public TCustomControl {
 public:
  explicit TStringGrid(TComponent* AOwner);
  std::u16string WindowClassName() const override { return u"TStringGrid"; }

  // Changing the size keeps the texts of the cells that remain.
  int ColCount() const { return m_colCount; }
  void SetColCount(int count);
  int RowCount() const { return m_rowCount; }
  void SetRowCount(int count);
  // Changing the fixed cells scrolls back to the first cell after them.
  int FixedCols() const { return m_fixedCols; }
  void SetFixedCols(int n);
  int FixedRows() const { return m_fixedRows; }
  void SetFixedRows(int n);
  int DefaultColWidth() const { return m_defaultColWidth; }
  void SetDefaultColWidth(int w);
  int DefaultRowHeight() const { return m_defaultRowHeight; }
  void SetDefaultRowHeight(int h);
  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int height);
  int GridLineWidth() const { return m_gridLineWidth; }
  void SetGridLineWidth(int w);
  TGridOptions Options() const { return m_options; }
  void SetOptions(TGridOptions o);

  // The text of a cell; outside the grid it reads "" and EListError on writing.
  const std::u16string& Cells(int col, int row) const;
  void SetCells(int col, int row, std::u16string_view text);

  // The focused cell. Setting it in code asks OnSelectCell, as the grid does; a refusal
  // keeps the cell. The selection becomes that one cell.
  int Col() const { return m_col; }
  void SetCol(int col) { FocusCell(col, m_row); }
  int Row() const { return m_row; }
  void SetRow(int row) { FocusCell(m_col, row); }
  // The selected cells; set in code, no event fires (all -1: nothing is drawn selected).
  const TGridRect& Selection() const { return m_selection; }
  void SetSelection(const TGridRect& r);
  int TopRow() const { return m_topRow; }
  void SetTopRow(int row);
  int LeftCol() const { return m_leftCol; }
  void SetLeftCol(int col);

  TRect CellRect(int col, int row) const;
  // The cell at a client point, -1 each outside the cells.
  void MouseToCell(int x, int y, int& col, int& row) const;

  TSelectCellEvent OnSelectCell;

  // The user's choice of a cell: OnSelectCell, and when it agrees the cell is focused and
  // selected. True when it moved.
  bool FocusCell(int col, int row);

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void Paint() override;

  // The bars show while the cells do not fit: the vertical one moves TopRow, the
  // horizontal one LeftCol, a line being a row or a column. The thumb moves the cells
  // while it is dragged with goThumbTracking, else where it is let go.
  TRect ClientRect() const override;
  void UpdateScrollBars() override;
  void WndProc(TMessage& Message) override;

 private:
  // The last first row (column) that still fills the client: the end of scrolling.
  int LastTopRow() const;
  int LastLeftCol() const;
  // Takes the new size, keeping the texts of the cells that remain.
  void ResizeCells(int cols, int rows);
  std::size_t At(int col, int row) const { return static_cast<std::size_t>(row) * m_colCount + col; }
  void ScrollInView(int col, int row);

  int m_colCount = 5, m_rowCount = 5;
  int m_fixedCols = 1, m_fixedRows = 1;
  int m_defaultColWidth = 64, m_defaultRowHeight = 24;
  int m_gridLineWidth = 1;
  TGridOptions m_options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  std::vector<std::u16string> m_cells;
  std::vector<int> m_colWidths, m_rowHeights;
  int m_col = 1, m_row = 1;
  TGridRect m_selection{1, 1, 1, 1};
  int m_topRow = 1, m_leftCol = 1;
};

}  // namespace vcl
