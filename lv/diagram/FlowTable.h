#pragma once
// Tables: rows of rectangle cells laid out edge to edge. Rows and the table are thin
// containers that forward moves and tests to their children and resize them evenly. A
// table is written as its base item record holding its rows, each row holding its cells
// as full node records; on reading, rows without cells are dropped. Coordinates are twips.

#include <memory>

#include "lv/diagram/FlowItem.h"
#include "lv/diagram/FlowNode.h"

// A cell: an ordinary node whose default size is 1000 by 250.
class TFlowTableCell : public TFlowNode {
 public:
  TFlowTableCell(TFlowChart* chart, TNodeType type, const TRect& rect);
};

class TFlowTableRow : public TFlowItem {
 public:
  // Three cells of equal width (the remainder dropped) over the rectangle's full height.
  TFlowTableRow(TFlowChart* chart, const TRect& rect);
  ~TFlowTableRow() override;
  TFlowTableRow(const TFlowTableRow&) = delete;
  TFlowTableRow& operator=(const TFlowTableRow&) = delete;

  // TFlowItem: each composed of the cells' answers, from the first cell's left and top,
  // the last cell's right and the first cell's bottom; empty without cells.
  TPoint GetDefaultSize() const override;
  TRect GetBoundsRect() const override;
  TRect GetClientRect() const override;
  TRect GetHandleRect(THandleFlag handle) const override;
  // The first nonzero answer of the cells, in order.
  int HitTest(TPoint point) override;
  THandleFlag HandleTest(TPoint point) override;
  TPoint GetNearestSite(TPoint) override { return {}; }
  bool CanLink() override { return false; }
  bool CanTrack(THandleFlag) override { return true; }
  // Reached from the table: the bottom-right handle widens every cell by an even share of
  // the movement, keeping them edge to edge.
  void Track(THandleFlag handle, TPoint point, TTrackMode mode, bool flag) override;
  void Draw(vcl::TCanvas* canvas, TDrawMode mode) override;
  void Offset(int dx, int dy, bool flag) override;
  // A "Row" element of the cells' node records; reading replaces the cells by those read,
  // each at its stored bounds.
  void SaveToXml(TDiagramElement& element) override;
  void LoadFromXml(const TDiagramElement& element) override;

  int GetLeft() const;
  int GetTop() const;
  int GetWidth() const;
  int GetHeight() const;
  // Lays the cells side by side from x.
  virtual void SetLeft(int x);
  virtual void SetTop(int y);
  // An even share for every cell, the remainder to the first; the lefts stay until
  // SetLeft lays the cells out again.
  virtual void SetWidth(int w);
  virtual void SetHeight(int h);

  TFlowItems& Cells() { return *m_cells; }
  const TFlowItems& Cells() const { return *m_cells; }
  TFlowTableCell* Cell(int index) const;
  int ColumnCount() const { return m_columnCount; }

 private:
  void CreateCells(TFlowChart* chart, const TRect& rect);

  std::unique_ptr<TFlowItems> m_cells;
  int m_columnCount = 3;
};

class TFlowTable : public TFlowItem {
 public:
  // Two rows of three cells over the rectangle, the first taking the upper half and one
  // twip more.
  TFlowTable(TFlowChart* chart, const TRect& rect);
  ~TFlowTable() override;
  TFlowTable(const TFlowTable&) = delete;
  TFlowTable& operator=(const TFlowTable&) = delete;

  TItemClass ItemClass() const override { return TItemClass::Table; }

  // TFlowItem
  TPoint GetDefaultSize() const override;
  TRect GetBoundsRect() const override;
  TRect GetClientRect() const override;
  // The selection handles around the table's bounds, placed as a node's.
  TRect GetHandleRect(THandleFlag handle) const override;
  int HitTest(TPoint point) override;
  THandleFlag HandleTest(TPoint point) override;
  TPoint GetNearestSite(TPoint) override { return {}; }
  bool CanLink() override { return false; }
  bool CanTrack(THandleFlag) override { return true; }
  // The middle moves the table; the bottom-right handle grows every row and cell by an
  // even share of the movement (the remainders are dropped).
  void Track(THandleFlag handle, TPoint point, TTrackMode mode, bool flag) override;
  void Draw(vcl::TCanvas* canvas, TDrawMode mode) override;
  void Offset(int dx, int dy, bool flag) override;
  // A "Table" element: the base item record and a "Row" child per row. Reading replaces
  // the rows by those read that hold at least one cell.
  void SaveToXml(TDiagramElement& element) override;
  void LoadFromXml(const TDiagramElement& element) override;

  int GetLeft() const;
  int GetTop() const;
  int GetWidth() const;
  int GetHeight() const;
  virtual void SetLeft(int x);
  // Stacks the rows from y.
  virtual void SetTop(int y);
  virtual void SetWidth(int w);
  // An even share for every row, the remainder to the last; rows are not restacked until
  // SetTop.
  virtual void SetHeight(int h);

  TFlowItems& Rows() { return *m_rows; }
  const TFlowItems& Rows() const { return *m_rows; }
  TFlowTableRow* Row(int index) const;

 private:
  // Moves every row by the same step, its cells laid out edge to edge.
  void MoveRows(int dx, int dy);

  std::unique_ptr<TFlowItems> m_rows;
};
