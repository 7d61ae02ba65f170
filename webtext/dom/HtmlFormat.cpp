/*
 * Turns the selection of a document into lists of inline styles, merges their attributes into one
 * record, and later writes a record back through the same lists. Reading tries table cells, then
 * controls, then a text range, and the kind that succeeds decides which lists a write uses. The
 * lists hold counted references until the object is destroyed, so a write reaches the elements
 * that were read even if the selection has moved since; the font and numbering of a text range are
 * the exception, as they go through the document again. A write without an earlier read does the
 * read first.
 */
#include "webtext/dom/HtmlFormat.h"

#include <algorithm>
#include <climits>

#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlSelectionFilters.h"
#include "webtext/dom/HtmlStyle.h"
#include "webtext/tables/HtmlTable.h"

namespace {

using platform::ComPtr;
namespace mask = webtext::style_mask;

// The element's inline style with a reference, or null.
IHTMLStyle* InlineStyleOf(IUnknown* object) {
  ComPtr<IHTMLElement> element = webtext::QueryAs<IHTMLElement>(object, IID_IHTMLElement);
  IHTMLStyle* style = nullptr;
  if (!element || FAILED(element->get_style(&style))) return nullptr;
  return style;
}

// Gathers the selected elements the filter lets through and releases them.
std::vector<ComPtr<IHTMLElement>> Gather(IDispatch* document, IHtmlSelectionFilter* filter) {
  // The filter run fills plain pointers that each carry a reference. Adopting them takes that
  // reference over without adding one, so the elements are released when the returned vector goes.
  // A null document gives an empty result.
  std::vector<IHTMLElement*> raw;
  if (document) GetSelectedElements(document, raw, filter);
  std::vector<ComPtr<IHTMLElement>> elements;
  elements.reserve(raw.size());
  for (IHTMLElement* element : raw) elements.push_back(ComPtr<IHTMLElement>::Adopt(element));
  return elements;
}

// Clearing after the release keeps a list from holding pointers whose references are already given
// up.
void ReleaseStyles(std::vector<IHTMLStyle*>& styles) {
  for (IHTMLStyle* style : styles) style->Release();
  styles.clear();
}

void ReleaseStyles(std::vector<CFormatHtml::CBorderStyle>& styles) {
  for (const CFormatHtml::CBorderStyle& entry : styles) entry.style->Release();
  styles.clear();
}

// Writes the four element groups of the record, font first.
void WriteGroups(IHTMLStyle* style, CStyle* record, bool border) {
  // Borders are optional because table cells need theirs written separately, by side.
  HtmlFontStyleFromCStyle(style, record);
  HtmlParaStyleFromCStyle(style, record);
  HtmlBackgroundStyleFromCStyle(style, record);
  if (border) HtmlBorderStyleFromCStyle(style, record);
}

}  // namespace

CFormatHtml::CFormatHtml(IDispatch* document) : m_document(document) {}

// Each list owns one reference per style, taken when InlineStyleOf returned it. Copying is deleted
// in the class, since two objects with the same pointers would release them twice.
CFormatHtml::~CFormatHtml() {
  ReleaseStyles(m_rangeParagraphs);
  ReleaseStyles(m_controls);
  ReleaseStyles(m_controlParagraphs);
  ReleaseStyles(m_cells);
  ReleaseStyles(m_neighbours);
}

// The first style is read straight into the record; each later one goes into a scratch copy of the
// record, which is then overlaid on it. Starting from a copy means that a masked attribute the
// readers leave alone still equals the record's. With three styles there is one direct read and
// two overlays.
void CFormatHtml::Merge(const std::vector<IHTMLStyle*>& styles, CStyle* record, std::initializer_list<Reader> first,
                        std::initializer_list<Reader> further) const {
  if (styles.empty() || !record) return;
  for (Reader read : first) read(styles.front(), record, m_forceMask);
  for (size_t i = 1; i < styles.size(); ++i) {
    CScratchStyle scratch;
    // Reading a selection never marks the project modified.
    scratch.CopyStyleAttrs(record, CStyle::cpyMasked);
    for (Reader read : further) read(styles[i], &scratch, m_forceMask);
    record->OverlayStyle(&scratch);
  }
}

// The force flag is stored first because the checks below and Merge read it from the member. The
// checks run from the most specific selection to the least, and the first success ends the search.
bool CFormatHtml::GetStyle(CStyle* style, EFormatOptions* options, bool forceMask) {
  m_forceMask = forceMask;
  EFormatOptions found = EFormatOptions(0);
  bool result = CheckTableSelection(style, &found);
  if (result) {
    m_selectionType = eSelTypeCells;
  } else if ((result = CheckCtrlSelection(style, &found))) {
    m_selectionType = eSelTypeControls;
  } else if ((result = CheckRangeSelection(style, &found))) {
    m_selectionType = eSelTypeRange;
  }
  if (options) *options = result ? found : EFormatOptions(0);
  // Set even when nothing was found, so SetStyle does not search a second time.
  m_styleRead = true;
  return result;
}

bool CFormatHtml::CheckTableSelection(CStyle* style, EFormatOptions* options) {
  CHtmlSelFilterTableCells filter(false);
  std::vector<ComPtr<IHTMLElement>> elements = Gather(m_document.get(), &filter);
  std::vector<ComPtr<IHTMLTableCell>> cells;
  for (const auto& element : elements)
    if (auto cell = webtext::QueryAs<IHTMLTableCell>(element.get(), IID_IHTMLTableCell)) cells.push_back(cell);
  if (cells.empty()) return false;

  // The first cell's table supplies the grid in which all the cells are placed.
  IHTMLTable* rawTable = nullptr;
  GetContainingTable(cells.front().get(), &rawTable);
  if (!rawTable) return false;
  ComPtr<IHTMLTable> table = ComPtr<IHTMLTable>::Adopt(rawTable);
  CTableHelper helper(table.get());

  struct Place {
    int row, column, rows, columns;
  };
  std::vector<Place> places;
  // The start values lie outside any grid, so the first placed cell sets all four bounds. If right
  // is still -1 after the loop, no cell was placed and the selection does not count as cells.
  int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
  for (const auto& cell : cells) {
    Place p{};
    helper.FindTableCell(cell.get(), &p.row, &p.column, &p.rows, &p.columns);
    // Stored before the hidden-cell test, so that places and cells keep the same indexes for the
    // second loop.
    places.push_back(p);
    if (p.row < 0) continue;  // not in the grid (a hidden cell)
    left = std::min(left, p.column);
    // Spans count towards the box: a cell at column 1 spanning 2 columns reaches column 1 + 2 - 1
    // = 2.
    right = std::max(right, p.column + p.columns - 1);
    top = std::min(top, p.row);
    bottom = std::max(bottom, p.row + p.rows - 1);
  }
  if (right < 0) return false;

  for (size_t i = 0; i < cells.size(); ++i) {
    const Place& p = places[i];
    if (p.row < 0) continue;
    IHTMLStyle* cellStyle = InlineStyleOf(cells[i].get());
    if (!cellStyle) continue;
    // Needs the finished box, hence the second loop. A lone selected cell gets 1 + 2 + 4 + 8 = 15,
    // the centre of a 3 x 3 block gets 0, and its top left cell gets 1 + 4 = 5.
    int sides = 0;
    if (p.column == left) sides |= 1;
    if (p.column + p.columns == right + 1) sides |= 2;
    if (p.row == top) sides |= 4;
    if (p.row + p.rows == bottom + 1) sides |= 8;
    m_cells.push_back({cellStyle, sides});
  }

  int rowCount = 0, columnCount = 0;
  helper.GetTableSize(&rowCount, &columnCount);
  // Records the style of one cell just outside the box together with the side it lies on. A
  // position that yields no cell or no style is skipped.
  auto neighbour = [&](int row, int column, int side) {
    IHTMLTableCell* cell = nullptr;
    helper.GetTableCell(row, column, &cell);
    ComPtr<IHTMLTableCell> held = ComPtr<IHTMLTableCell>::Adopt(cell);
    if (IHTMLStyle* neighbourStyle = held ? InlineStyleOf(held.get()) : nullptr)
      m_neighbours.push_back({neighbourStyle, side});
  };
  // The bounds tests skip sides where the box touches the table's edge. In a table of 3 columns
  // with columns 0 and 1 selected, there is nothing to the left, while 1 < 2 takes in column 2 on
  // the right.
  if (left > 0)
    for (int row = top; row <= bottom; ++row) neighbour(row, left - 1, 1);
  if (right < columnCount - 1)
    for (int row = top; row <= bottom; ++row) neighbour(row, right + 1, 2);
  if (top > 0)
    for (int column = left; column <= right; ++column) neighbour(top - 1, column, 4);
  if (bottom < rowCount - 1)
    for (int column = left; column <= right; ++column) neighbour(bottom + 1, column, 8);

  if (m_cells.empty()) return false;
  if (options) *options = eTableCells;
  // Borrowed pointers only; m_cells keeps the references.
  std::vector<IHTMLStyle*> styles;
  for (const CBorderStyle& entry : m_cells) styles.push_back(entry.style);
  const std::initializer_list<Reader> readers = {HtmlFontStyleToCStyle, HtmlParaStyleToCStyle,
                                                 HtmlBackgroundStyleToCStyle, HtmlBorderStyleToCStyle};
  Merge(styles, style, readers, readers);
  return true;
}

bool CFormatHtml::CheckCtrlSelection(CStyle* style, EFormatOptions* options) {
  CHtmlSelFilterCtrlAndImg filter;
  std::vector<ComPtr<IHTMLElement>> elements = Gather(m_document.get(), &filter);
  for (const auto& element : elements)
    if (IHTMLStyle* controlStyle = InlineStyleOf(element.get())) m_controls.push_back(controlStyle);
  // Judged before the paragraphs are gathered, so paragraphs alone never make this a control
  // selection.
  const bool found = !m_controls.empty();
  if (found) {
    // The kind of the first control decides what is read for all of them.
    m_selectedItem = CheckSelectedControlType(elements.front().get(), nullptr);
    m_multipleControls = m_controls.size() > 1;
    // The bits switch off dialog pages and match the readers chosen below: a list box gives 2 + 4
    // = 6 and reads no borders, a picture gives 1 + 2 + 8 = 11 and reads borders alone.
    int bits = eNoParagraph;
    switch (m_selectedItem) {
      case eSelListBox:
      case eSelDropDown:
        bits = eNoParagraph | eNoBorder;
        Merge(m_controls, style, {HtmlFontStyleToCStyle, HtmlBackgroundStyleToCStyle},
              {HtmlFontStyleToCStyle, HtmlBackgroundStyleToCStyle});
        break;
      case eSelImage:
        bits = eNoFont | eNoParagraph | eNoShading;
        Merge(m_controls, style, {HtmlBorderStyleToCStyle}, {HtmlBorderStyleToCStyle});
        break;
      case eSelChart:
        bits = eNoFont;
        Merge(m_controls, style, {}, {HtmlFontStyleToCStyle, HtmlBorderStyleToCStyle, HtmlBackgroundStyleToCStyle});
        break;
      default:
        Merge(m_controls, style, {HtmlFontStyleToCStyle, HtmlBorderStyleToCStyle, HtmlBackgroundStyleToCStyle},
              {HtmlFontStyleToCStyle, HtmlBorderStyleToCStyle, HtmlBackgroundStyleToCStyle});
        break;
    }
    if (options) *options = EFormatOptions(bits);
  }

  CHtmlSelFilterCtrlParas paragraphs;
  for (const auto& element : Gather(m_document.get(), &paragraphs))
    if (IHTMLStyle* paragraphStyle = InlineStyleOf(element.get())) m_controlParagraphs.push_back(paragraphStyle);
  if (!m_controlParagraphs.empty()) {
    Merge(m_controlParagraphs, style, {HtmlParaStyleToCStyle}, {HtmlParaStyleToCStyle});
    // Of a control's paragraph only the alignment is offered.
    if (style)
      style->UnsetMask(mask::kVerticalAlign | mask::kLineSpacing | mask::kIndentRight | mask::kIndentLeft |
                       mask::kIndentFirst | mask::kSpacingBefore | mask::kSpacingAfter);
  }
  return found;
}

bool CFormatHtml::CheckRangeSelection(CStyle* style, EFormatOptions* options) {
  if (!m_document) return false;
  IHTMLTxtRange* range = nullptr;
  ::GetSelectedItem(m_document.get(), nullptr, &range);
  if (!range) return false;
  // The range only proves that a text selection exists. The font and numbering readers start from
  // the document, so it can be released at once.
  range->Release();
  HtmlRangeSelFontToCStyle(m_document.get(), style, m_forceMask);
  HtmlNumberingToCStyle(m_document.get(), style, m_forceMask);
  CheckParaElemsOverRangeSel(style);
  if (options) *options = EFormatOptions(eNoBorder | eNoShading);
  return true;
}

void CFormatHtml::CheckParaElemsOverRangeSel(CStyle* style) {
  CHtmlSelFilterParasInRange filter;
  for (const auto& element : Gather(m_document.get(), &filter))
    if (IHTMLStyle* paragraphStyle = InlineStyleOf(element.get())) m_rangeParagraphs.push_back(paragraphStyle);
  Merge(m_rangeParagraphs, style, {HtmlParaStyleToCStyle}, {HtmlParaStyleToCStyle});
}

void CFormatHtml::WriteCellBorder(const CBorderStyle& cell, CStyle* style, int edges) {
  // With 0 every cell, inner ones included, is written with whichever sides the mask marks.
  if (edges == 0) {
    HtmlBorderStyleFromCStyle(cell.style, style);
    return;
  }
  // Each requested edge the cell lies on is written with the other three sides unmarked.
  struct Edge {
    int bit;
    uint32_t others;
  };
  // The four side bits together are 0x1E, and each entry leaves out its own side: for the left
  // edge 0x1E - 0x16 = 8 remains. A corner cell with sides 5 and edges 5 is written twice, first
  // left, then top; with edges 2 it is not written at all.
  static constexpr Edge kEdges[] = {{1, 0x16}, {2, 0xE}, {4, 0x1C}, {8, 0x1A}};
  const uint32_t kept = style->GetMask();
  for (const Edge& edge : kEdges) {
    if (!(edges & edge.bit) || !(cell.sides & edge.bit)) continue;
    style->UnsetMask(edge.others);
    HtmlBorderStyleFromCStyle(cell.style, style);
    // Puts back only the sides that were marked on entry, ready for the next edge and the next
    // cell, which share this record.
    style->SetMask(kept & edge.others);
  }
}

void CFormatHtml::SetStyle(CStyle* style, int edges) {
  if (!style) return;
  // The read fills the style lists and the selection type; without it the switch would find no
  // kind and write nothing. The scratch record keeps the caller's values from being overwritten.
  if (!m_styleRead) {
    CScratchStyle scratch;
    GetStyle(&scratch, nullptr, false);
  }
  switch (m_selectionType) {
    case eSelTypeRange:
      HtmlRangeSelFontFromCStyle(m_document.get(), style);
      HtmlNumberingFromCStyle(m_document.get(), style);
      for (IHTMLStyle* paragraph : m_rangeParagraphs) HtmlParaStyleFromCStyle(paragraph, style);
      break;
    case eSelTypeControls:
      for (IHTMLStyle* control : m_controls) WriteGroups(control, style, true);
      break;
    case eSelTypeCells:
      for (const CBorderStyle& cell : m_cells) {
        WriteGroups(cell.style, style, false);
        WriteCellBorder(cell, style, edges);
      }
      if (style->GetMask() & mask::kBorderColor) {
        // The neighbours lose the side facing the selection, so its new borders are not doubled.
        for (const CBorderStyle& neighbour : m_neighbours) {
          CScratchStyle facing;
          const uint32_t bit = neighbour.sides == 1   ? mask::kBorderRight
                               : neighbour.sides == 2 ? mask::kBorderLeft
                               : neighbour.sides == 4 ? mask::kBorderBottom
                                                      : mask::kBorderTop;
          // One marked side limits the write to the border that touches the box: a neighbour on
          // the left (1) has its right border written and keeps the other three.
          facing.SetMask(bit);
          HtmlBorderStyleFromCStyle(neighbour.style, &facing);
        }
      }
      break;
    default: break;
  }
}
