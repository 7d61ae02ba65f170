#include "platform/html/layout/TableCells.h"

#include <algorithm>

namespace html::layout {

namespace lh = litehtml;

namespace {

// What litehtml keeps of a block's layout, for growing it in place.
struct BlockAccess : lh::html_tag {
  using lh::html_tag::m_boxes;
  using lh::html_tag::m_css_max_height;
  using lh::html_tag::m_css_min_height;
  using lh::html_tag::m_floats_left;
  using lh::html_tag::m_floats_right;
};

// The page's size, which litehtml reckons only as it lays the page out.
struct PageSizeTag {
  using type = lh::size lh::document::*;
  friend type PageSize(PageSizeTag);
};
template <class Tag, typename Tag::type Member>
struct Expose {
  friend typename Tag::type PageSize(Tag) { return Member; }
};
template struct Expose<PageSizeTag, &lh::document::m_size>;

// Whether a block's height is its content's: it neither sizes its height nor floats nor is
// positioned, holds no floats, and shows all it holds.
bool GrowsWithContent(lh::element& el) {
  auto* block = dynamic_cast<lh::html_tag*>(&el);
  if (!block) return false;
  const lh::style_display display = el.get_display();
  if (display != lh::display_block && display != lh::display_list_item) return false;
  if (el.get_float() != lh::float_none || el.is_positioned() || el.get_overflow() != lh::overflow_visible) return false;
  if (!el.get_css_height().is_predefined()) return false;
  const lh::css_length& least = block->*(&BlockAccess::m_css_min_height);
  const lh::css_length& most = block->*(&BlockAccess::m_css_max_height);
  if ((!least.is_predefined() && least.val() != 0) || !most.is_predefined()) return false;
  return (block->*(&BlockAccess::m_floats_left)).empty() && (block->*(&BlockAccess::m_floats_right)).empty();
}

// Whether a box lies in its block's flow, a block of its own.
bool InFlowBlock(lh::element& el) {
  const lh::style_display display = el.get_display();
  return (display == lh::display_block || display == lh::display_table || display == lh::display_list_item) &&
         el.get_float() == lh::float_none && el.in_normal_flow();
}

// Moves what follows `child` in its block by `dy`; false when `child` is not in a box of
// the block's own.
bool MoveWhatFollows(lh::html_tag& block, const lh::element& child, int dy) {
  lh::box::vector& boxes = block.*(&BlockAccess::m_boxes);
  size_t at = boxes.size();
  lh::elements_vector held;
  for (size_t i = 0; i < boxes.size() && at == boxes.size(); ++i) {
    if (boxes[i]->get_type() != lh::box_block) continue;
    held.clear();
    boxes[i]->get_elements(held);
    if (held.size() == 1 && held.front().get() == &child) at = i;
  }
  if (at == boxes.size()) return false;
  for (size_t i = at + 1; i < boxes.size(); ++i) boxes[i]->y_shift(dy);
  return true;
}

}  // namespace

void TableSizing::Widest::Add(int w) {
  if (w > width) {
    width = w;
    count = 0;
  }
  if (w == width) ++count;
}

// Another cell keeps the column as wide as `was`, and `now` is no wider.
bool TableSizing::Widest::Keeps(int was, int now) const {
  return was == now || ((was < width || count > 1) && now <= width);
}

void TableSizing::Widest::Replace(int was, int now) {
  if (was == now) return;
  if (was == width) --count;
  if (now == width) ++count;
}

void TableSizing::Note(const lh::table_cell& cell, int col) {
  rowSpans_ = rowSpans_ || cell.rowspan > 1;
  // As the table sizes its columns: from the cells that span only them.
  if (cell.colspan > 1 || size_t(col) >= columns_.size()) return;
  columns_[size_t(col)].least.Add(cell.min_width);
  columns_[size_t(col)].most.Add(cell.max_width);
}

bool TableSizing::KeepColumn(lh::table_grid& grid, int row, int col, int least, int most) {
  lh::table_cell* cell = grid.cell(col, row);
  if (!cell || size_t(col) >= columns_.size()) return false;
  Column& c = columns_[size_t(col)];
  if (!c.least.Keeps(cell->min_width, least) || !c.most.Keeps(cell->max_width, most)) return false;
  c.least.Replace(cell->min_width, least);
  c.most.Replace(cell->max_width, most);
  cell->min_width = least;
  cell->max_width = most;
  return true;
}

void GrowRow(lh::table_grid& grid, int row, int dy) {
  lh::table_row& grown = grid.row(row);
  grown.height += dy;
  grown.min_height += dy;
  grown.bottom += dy;
  for (int r = row + 1; r < grid.rows_count(); ++r) {
    grid.row(r).top += dy;
    grid.row(r).bottom += dy;
  }
  for (int r = row; r < grid.rows_count(); ++r) {
    const lh::element* last = nullptr;
    for (int col = 0; col < grid.cols_count(); ++col) {
      lh::table_cell* cell = grid.cell(col, r);
      if (!cell || !cell->el || cell->el.get() == last) continue;
      last = cell->el.get();
      lh::position& pos = cell->el->get_position();
      if (r == row) {
        pos.height += dy;
        cell->el->apply_vertical_align();
      } else {
        pos.y += dy;
      }
    }
  }
}

bool GrowAround(lh::element& box, int dy, lh::document& page) {
  lh::element::ptr child = box.shared_from_this();
  for (lh::element::ptr parent = child->parent(); parent; child = parent, parent = parent->parent()) {
    if (!GrowsWithContent(*parent) || !InFlowBlock(*child)) return false;
    if (!MoveWhatFollows(static_cast<lh::html_tag&>(*parent), *child, dy)) return false;
    parent->get_position().height += dy;
  }
  // The root covers the view or the page, whichever is higher, once the page's size is
  // known: the page's size from what the root holds.
  if (child->padding_bottom() != 0 || child->border_bottom() != 0) return false;
  child->get_position().height = 0;
  lh::size size;
  size.width = size.height = 0;
  child->calc_document_size(size);
  page.*PageSize(PageSizeTag{}) = size;
  return true;
}

}  // namespace html::layout
