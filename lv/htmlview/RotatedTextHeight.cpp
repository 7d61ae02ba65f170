/*
 * Sizes rotated-text fields in two passes. The walk calls OnElementFound, which sizes a field
 * outside any table cell at once and puts the others into groups by table, first row and row span,
 * each group keeping the greatest height asked for. Apply then works out row heights table by
 * table and writes the sums to the fields. It must run after the walk, since a later field can
 * still raise its group's height. ResetRotatedTextHeightInTable does both steps for one table.
 */
#include "lv/htmlview/RotatedTextHeight.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;
using TGroup = CHtmlResetRotatedTextHeight::CRotatedTextElemGroup;

namespace {

constexpr const char16_t* kSampleText = u"ABCDEF";

int TextHeight(IHTMLStyle* style, const std::u16string& text) {
  int width = 0, height = 0;
  GetRotatedTextSize(style, &width, &height, text.c_str());
  return height;
}

void SetPixelHeight(IHTMLElement* element, int height) {
  IHTMLStyle* style = nullptr;
  if (FAILED(element->get_style(&style)) || !style) return;
  auto held = ComPtr<IHTMLStyle>::Adopt(style);
  ATL::CComBSTR text(platform::FromUtf8(std::to_string(height) + "px").c_str());
  VARIANT value{};
  value.vt = VT_BSTR;
  value.bstrVal = text.m_str;
  style->put_height(value);
}

// The current heights of the group's rows; a missing row counts 0.
std::vector<int> RowHeights(const TGroup& group) {
  std::vector<int> heights;
  for (int row = group.firstRow; row < group.firstRow + group.rowSpan; ++row) {
    IHTMLTableRow* tableRow = nullptr;
    GetTableRow(group.table.get(), row, &tableRow);
    heights.push_back(tableRow ? GetTableRowHeight(tableRow) : 0);
    if (tableRow) tableRow->Release();
  }
  return heights;
}

// Stretches the rows in proportion until they hold the group, each row rounded up; rows
// without a height of their own share the height evenly.
void StretchRows(std::vector<int>& heights, int needed) {
  // The current heights keep their proportions: 20 and 30 with 76 needed give the factor 1.52 and
  // the rows 31 and 46. Rounding up can overshoot by a few pixels, but the sum never falls short
  // of the need.
  long long sum = 0;
  for (int height : heights) sum += height;
  if (sum >= needed || heights.empty()) return;
  if (sum == 0) {
    const int count = static_cast<int>(heights.size());
    // Integer division rounded up: 100 pixels over 3 rows give 34 each. This case is apart because
    // a sum of 0 cannot be the divisor of the factor below.
    std::fill(heights.begin(), heights.end(), (needed + count - 1) / count);
    return;
  }
  const double factor = static_cast<double>(needed) / static_cast<double>(sum);
  for (int& height : heights) height = static_cast<int>(std::ceil(height * factor));
}

}  // namespace

CHtmlResetRotatedTextHeight::CHtmlResetRotatedTextHeight() { m_TagNames = {u"SPAN"}; }

bool CHtmlResetRotatedTextHeight::OnElementFound(IHTMLElement* element) {
  if (CheckSelectedControlType(element, nullptr) != eSelRotatedText) return true;
  IHTMLStyle* style = nullptr;
  if (FAILED(element->get_style(&style)) || !style) return true;
  auto heldStyle = ComPtr<IHTMLStyle>::Adopt(style);
  const std::u16string text = GetHTMLNodeAttributeText(element, u"clv:display-value");
  IHTMLTableCell* cell = nullptr;
  GetEnclosingTableCell(element, &cell);
  auto heldCell = ComPtr<IHTMLTableCell>::Adopt(cell);
  if (!cell) {
    // Without a cell there are no rows to line up with, so the height is final here and Apply does
    // not see this element.
    SetPixelHeight(element, std::max(TextHeight(style, text), TextHeight(style, kSampleText)));
    return true;
  }
  if (TGroup* group = GetGroup(cell, style)) {
    group->height = std::max(group->height, TextHeight(style, text));
    group->elements.emplace_back(element);
  }
  return true;
}

TGroup* CHtmlResetRotatedTextHeight::GetGroup(IHTMLTableCell* cell, IHTMLStyle* style) {
  IHTMLTable* table = nullptr;
  GetContainingTable(cell, &table);
  if (!table) return nullptr;
  auto held = ComPtr<IHTMLTable>::Adopt(table);
  int row = -1, column = -1, rows = 0, columns = 0;
  CTableHelper(table).FindTableCell(cell, &row, &column, &rows, &columns);
  if (row < 0) return nullptr;
  // A group is shared only when first row, span and table all agree; a cell starting in the same
  // row but spanning more rows gets its own group.
  for (TGroup& group : m_groups)
    if (group.firstRow == row && group.rowSpan == rows && group.table.get() == table) return &group;
  TGroup group;
  group.firstRow = row;
  group.rowSpan = rows;
  group.table = held;
  int current = 0;
  for (int height : RowHeights(group)) current += height;
  // The rows' present height is a lower limit as well as the sample text, so a short text does not
  // make a field lower than the rows it covers.
  group.height = std::max(TextHeight(style, kSampleText), current);
  group.level = GetTableLevel(table);
  m_groups.push_back(std::move(group));
  // The pointer is good only until the next group is added, because the vector may then move its
  // elements. OnElementFound uses it at once and does not keep it.
  return &m_groups.back();
}

// The level is a running number for a table, starting at 0, not its nesting depth. GetGroup calls
// this before adding the new group, so a table without a group yet gets the next number.
int CHtmlResetRotatedTextHeight::GetTableLevel(IHTMLTable* table) {
  for (const TGroup& group : m_groups)
    if (group.table.get() == table) return group.level;
  return ++m_highestLevel;
}

void CHtmlResetRotatedTextHeight::Apply() {
  for (int level = 0; level <= m_highestLevel; ++level) {
    std::map<int, int> rows;
    for (const TGroup& group : m_groups) {
      if (group.level != level) continue;
      // The rows are read while no field of this table has been written by this call, so the
      // groups of one table do not disturb each other's measurements.
      std::vector<int> heights = RowHeights(group);
      StretchRows(heights, group.height);
      for (size_t i = 0; i < heights.size(); ++i) {
        auto [at, added] = rows.emplace(group.firstRow + static_cast<int>(i), heights[i]);
        // Where groups overlap, the row takes the greatest demand. If one group stretches rows 0
        // and 1 to 30 and 60 and another needs 80 in row 1, row 1 becomes 80 and the first group's
        // fields get 110.
        if (!added) at->second = std::max(at->second, heights[i]);
      }
    }
    // A second loop is needed because a group's total is known only when every group of the table
    // has had its say on the rows.
    for (const TGroup& group : m_groups) {
      if (group.level != level) continue;
      int total = 0;
      for (int row = group.firstRow; row < group.firstRow + group.rowSpan; ++row) total += rows[row];
      for (const auto& element : group.elements) SetPixelHeight(element.get(), total);
    }
  }
}

void ResetRotatedTextHeightInTable(IHTMLElement* element) {
  if (!element) return;
  CHtmlElemFindByTagName tables(u"TABLE", /*stopAtFirst=*/true);
  IterateHtmlDocUp(element, &tables);
  IHTMLElement* table = nullptr;
  tables.GetElement(&table, 0);
  auto held = ComPtr<IHTMLElement>::Adopt(table);
  CHtmlResetRotatedTextHeight heights;
  // When no table was found on the way up, the walk starts at the element itself.
  IterateHtmlDocDown(table ? table : element, &heights);
  heights.Apply();
}
