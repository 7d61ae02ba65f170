#pragma once
// A change inside one cell of a long table, laid out in that cell alone. A table measures
// each cell (the least and the greatest width its content lays out in), sizes its columns
// from the widest of each column, places the cells at their columns' widths and makes each
// row as high as its highest cell. While the changed cell leaves its column's least and
// greatest widths as they were, no column changes: the cell is measured and placed again
// by itself, and where its row's height changes, the rows below, the table and the boxes
// around it move and grow by the difference. Anything else lays the table out again.

#include <litehtml/litehtml.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace html::layout {

// What a cell's table laid it out with at the table's last layout: the widths it measured
// the cell at, in order, the height the cell came out at last (the one its row took), and
// where in the table's grid the cell lies.
class CellSizing {
 public:
  // A layout of the cell by its table, at `maxWidth`, the cell then `height` high.
  void Note(int maxWidth, int height) {
    if (pending_.count < kWidths) pending_.widths[pending_.count] = maxWidth;
    ++pending_.count;
    pending_.height = height;
  }
  // The table's layout is over: what it noted is the cell's record, the cell at `row`,
  // `col` of its grid.
  void Close(int row, int col) {
    record_ = pending_;
    pending_ = Layouts{};
    row_ = row;
    col_ = col;
  }
  int Row() const { return row_; }
  int Col() const { return col_; }
  // The `i`th width the table laid the cell out at; none when it laid it out fewer times.
  std::optional<int> Width(int i) const {
    return i < record_.count && i < kWidths ? std::optional<int>(record_.widths[i]) : std::nullopt;
  }
  // The height of the cell's box as its row was made from it; -1 before any layout.
  int Height() const { return record_.count > 0 ? record_.height : -1; }
  void SetHeight(int height) { record_.height = height; }

 private:
  static constexpr int kWidths = 2;
  struct Layouts {
    int widths[kWidths] = {0, 0};
    int count = 0;
    int height = 0;
  };
  Layouts pending_, record_;
  int row_ = -1, col_ = -1;
};

// What a table knows of its columns between its layouts: the widest least and greatest
// widths of each column and how many cells reach them. Noted at each layout of the table
// (Begin, then Note for each cell of its grid), kept up to date by the changes laid out
// alone.
class TableSizing {
 public:
  void Begin(int columns) {
    columns_.assign(size_t(std::max(columns, 0)), Column{});
    rowSpans_ = false;
  }
  void Note(const litehtml::table_cell& cell, int col);
  // Whether a cell spans more than one row.
  bool RowSpans() const { return rowSpans_; }
  // Whether the cell at `row`, `col` measured `least` and `most` leaves its column's least
  // and greatest widths as they are; when so the grid takes the cell's new widths.
  bool KeepColumn(litehtml::table_grid& grid, int row, int col, int least, int most);

 private:
  struct Widest {
    int width = 0;
    int count = 0;  // the cells as wide
    void Add(int w);
    bool Keeps(int was, int now) const;
    void Replace(int was, int now);
  };
  struct Column {
    Widest least, most;
  };
  std::vector<Column> columns_;
  bool rowSpans_ = false;
};

// How much higher row `row` comes out when the cell in column `col` is `now` high instead
// of `was`, the row's other cells as high as `heightOf` tells (-1: not known); none when
// the row's height cannot be reckoned alone (a percentage height, a table that is not
// made of its rows' heights).
template <class HeightOf>
std::optional<int> RowGrowth(litehtml::table_grid& grid, int row, int col, int was, int now, HeightOf heightOf) {
  int others = 0;
  const litehtml::element* last = nullptr;
  for (int c = 0; c < grid.cols_count(); ++c) {
    litehtml::table_cell* cell = grid.cell(c, row);
    if (c == col || !cell || !cell->el || cell->el.get() == last || cell->rowspan > 1) continue;
    last = cell->el.get();
    const int h = heightOf(cell->el.get());
    if (h < 0) return std::nullopt;
    others = std::max(others, h);
  }
  const int before = std::max(others, was), after = std::max(others, now);
  if (before == after) return 0;
  const litehtml::table_row& r = grid.row(row);
  int fixed = 0;
  if (!r.css_height.is_predefined()) {
    if (r.css_height.units() == litehtml::css_units_percentage) return std::nullopt;
    fixed = int(r.css_height.val());
  }
  if (r.height != std::max(before, fixed)) return std::nullopt;
  return std::max(after, fixed) - r.height;
}

// Row `row` grown by `dy`: its cells as high as it, aligned again, and the rows below moved.
void GrowRow(litehtml::table_grid& grid, int row, int dy);

// The boxes around `box`, whose height grew by `dy`, grown with it up to the page's root,
// what follows each moved down, and the page's size reckoned again. False when a box around
// is not a plain block whose height is its content's (it floats, is positioned, sizes its
// height, holds floats or clips its content): the page is then laid out again.
bool GrowAround(litehtml::element& box, int dy, litehtml::document& page);

}  // namespace html::layout
