// The page of one grid of the process data view.

#include "lv/processdataview/ProcessGridHtml.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/globaldata/DataItem.h"
#include "groundwork/FileUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/processdataview/ProcessView.h"
#include "lv/taskview/TaskMarkup.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/DateTime.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NxGrid.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"
#include "webtext/io/SharedUtil.h"

using namespace vcl;

namespace {

// Turns one grid into a UTF-8 HTML page by building two templates and filling them. The page
// template holds the head, title, column widths and header labels around a body marker; the row
// template holds one marker per shown column. WriteGridHtml fills the page's two halves, resolves
// what the columns need once, splits the row template at its markers and then appends each row's
// literals and cell values straight to the output bytes. Catalog types and remembered display
// values are shared by the whole page, while the outcome of the percentage rules is shared by the
// cells of one row.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char16_t kTitleCell[] = u"<td class=\"title\"><!--Project Name--> - <!--Tab Title--></td>";
constexpr char16_t kFontColorMarker[] = u"<!--FontColor-->";
// The quotes belong to the colour constants because the templates write the attribute name and
// equals sign without any, so a value goes in as it stands.
constexpr char16_t kFontColor[] = u"\"#000000\"";
constexpr char16_t kBodyMarker[] = u"<!--Body-->";
constexpr char kRed[] = "\"#FF0000\"";
constexpr char kGrey[] = "\"#D3D3D3\"";
constexpr char kWhite[] = "\"#FFFFFF\"";

std::u16string Decimal(int value) { return groundwork::BaseIntToStr(value, 10); }

// "<td class="label">" + label + "</td>"
std::u16string LabelCell(const std::u16string& label) { return u"<td class=\"label\">" + label + u"</td>"; }

// The variable grids' cell around a marker.
std::u16string TextCell(const std::u16string& marker) {
  // The marker sits inside the font tag, so the tag closes properly only after CompileRow has
  // replaced it: the cell then starts with <td class="text"><font color = "#000000">.
  return u"<td class=\"text\"><font color = <!--FontColor-->>" + marker + u"</font></td>";
}

// The activity grids' cell: the value completes the bgcolor attribute and adds the font.
std::u16string ColouredCell(const std::u16string& marker) {
  // The td tag is left open on purpose. A red cell with text 12 gets the value "#FF0000"><font
  // color = "#000000">12</font>, whose first > ends the tag, so a value without a colour in front
  // would break the markup.
  return u"<td class=\"text\" bgcolor = " + marker + u"</td>";
}

// Appends the text escaped as MarkupEscaped escapes it (markup characters, line breaks,
// runs of spaces; hyphens and dashes stay the characters they are, so that a page another
// program reads keeps "1234-5" a number), in UTF-8 and in one pass: each cell's text is
// read once, with no escaped copy in between.
void AppendEscapedUtf8(std::string& out, std::u16string_view text) {
  const std::size_t n = text.size();
  // Start of the text not yet written. Unchanged characters are only counted and go out as one
  // piece when an entity or the end is reached: for a<b the pieces are a, then &lt;, then b. Cuts
  // fall next to plain ASCII characters, so a surrogate pair is never split between two
  // conversions.
  std::size_t plain = 0;
  auto flush = [&](std::size_t end) {
    if (end > plain) platform::AppendUtf8(out, text.substr(plain, end - plain));
  };
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    const char* entity = nullptr;
    std::size_t used = 1;
    switch (c) {
      case u'&': entity = "&amp;"; break;
      case u'"': entity = "&quot;"; break;
      case u'<': entity = "&lt;"; break;
      case u'>': entity = "&gt;"; break;
      // Only a CR directly followed by LF becomes a line break, and the pair is consumed together.
      // A CR or LF on its own is copied unchanged.
      case u'\r':
        if (i + 1 < n && text[i + 1] == u'\n') {
          entity = "<br/>";
          used = 2;
        }
        break;
      case u' ':
        // Every space of a run but the last is a non-breaking one.
        if (i + 1 < n && text[i + 1] == u' ') entity = "&nbsp;";
        break;
      default: break;
    }
    if (!entity) continue;
    flush(i);
    out += entity;
    // The loop's own increment accounts for one character, so only the extra one of a CR LF pair
    // is added here. The pending text then starts after the whole replaced sequence.
    i += used - 1;
    plain = i + 1;
  }
  flush(n);
}

// An activity cell's value ends its bgcolor attribute and holds the text in a font element.
constexpr char kColouredFontStart[] = "><font color = \"#000000\">";
constexpr char kColouredFontEnd[] = "</font>";

// The value of an activity cell whose text is escaped already (UTF-8).
void AppendColouredEscaped(std::string& out, const char* colour, std::string_view escaped) {
  // The colour must come first, as it completes the attribute that ColouredCell left open. The
  // text is copied as it is, so passing unescaped text would let it add markup; AppendColoured is
  // the variant that escapes.
  out += colour;
  out += kColouredFontStart;
  out += escaped;
  out += kColouredFontEnd;
}

void AppendColoured(std::string& out, const char* colour, std::u16string_view text) {
  out += colour;
  out += kColouredFontStart;
  AppendEscapedUtf8(out, text);
  out += kColouredFontEnd;
}

// Display values of a column are few next to its rows (units, times, costs): their
// escaped text is kept per raw value, up to this many values a column.
constexpr std::size_t kMaxRememberedValues = 256;

bool IsActivityGrid(const TProcessView& view, const TNextGrid* grid) {
  return grid && (grid == view.gvProcess || grid == view.gvLean);
}

// These are the same five properties that MakePageColumn puts under the two percentage rules.
// Their white cells repeat the grid's text instead of asking the catalog for a display value.
bool IsPercentage(const std::u16string& property) {
  return property == u"scrap" || property == u"rework" || property == u"vapct" || property == u"bvapct" ||
         property == u"nvapct";
}

// The file-name part of the session's project, escaped; empty without the service.
std::u16string ProjectName() {
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  // Service, availability and project are tested in this order, each being needed for the next.
  // The name is escaped here because the frame values are put into the page as they are.
  if (!session || !session->IsAvailable() || !session->GetProject()) return {};
  return MarkupEscaped(groundwork::ExtractFileName(session->GetProject()));
}

}  // namespace

std::vector<int> CProcessGridHtml::PageColumns(const TNextGrid& grid) {
  std::vector<int> columns;
  // Index 0 is the icon column, so counting starts at 1.
  for (int index = 1; index < grid.Columns().Count(); ++index)
    if (grid.Columns()[index]->Visible()) columns.push_back(index);
  return columns;
}

std::vector<int> CProcessGridHtml::PageColumnsInDisplayOrder(const TNextGrid& grid) {
  std::vector<int> columns;
  // Walks positions but returns indexes, since the user can move columns. With the columns
  // standing as 0, 3, 1, 2 the result is 3, 1, 2, where PageColumns gives 1, 2, 3. The icon column
  // is skipped by its index because it need not stand first.
  for (int position = 0; position < grid.Columns().Count(); ++position) {
    const TNxCustomColumn* column = grid.Columns().AtPosition(position);
    if (column && column->Index() != 0 && column->Visible()) columns.push_back(column->Index());
  }
  return columns;
}

std::u16string CProcessGridHtml::MakePropertyMarker(const std::u16string& property) {
  return MarkupPlaceholder(property);
}

std::u16string CProcessGridHtml::TabTitle(TNextGrid* grid) const {
  TTabSet* tabs = m_view.tbxTabs;
  if (!tabs) return {};
  int tab = m_view.TabOfGrid(grid);
  // A grid that belongs to no tab takes the caption of the current one. The range test then also
  // covers a tab set with nothing selected, which gives an empty title.
  if (tab < 0) tab = tabs->TabIndex();
  return tab >= 0 && tab < tabs->Tabs().Count() ? tabs->Tabs().Strings(tab) : std::u16string();
}

// Works without a grid too: the result is still a whole page, with a total width of 0 and an empty
// header row. The project and tab markers occur twice, in the title element and in the title cell.
std::u16string CProcessGridHtml::BuildPageTemplate(const std::u16string&, TNextGrid* grid, int pageWidth) const {
  std::u16string html =
      u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\" />"
      u"<title><!--Project Name--> - <!--Tab Title--></title><!--Style--></head><body>";
  std::u16string widths;
  int total = 0;
  if (grid) {
    std::vector<int> shown;
    for (int column : PageColumns(*grid)) shown.push_back(grid->Columns()[column]->Width());
    for (int width : MarkupColumnWidths(shown, pageWidth)) {
      // Summed from the laid-out widths rather than the grid's own, so that the title table is as
      // wide as the columns written below it.
      total += width;
      widths += u"<col width=\"" + Decimal(width) + u"\">";
    }
  }
  html += u"<table width=\"" + Decimal(total) + u"\"><tr>" + kTitleCell + u"</tr><tr><td>&nbsp</td></tr></table>";
  html += u"<table class=\"gridtable\">" + widths + u"<tr>";
  if (grid) {
    CCatalogItem* catalog = m_view.GetCatalogOfGrid(grid);
    for (int column : PageColumnsInDisplayOrder(*grid)) {
      const std::u16string property = m_view.GetColumnProperty(column, grid);
      // The label has to be escaped before it enters the template, because WriteGridHtml searches
      // this text for the body marker and a label spelling that marker would split the page in the
      // wrong place. Without a catalog the cell is still written, empty, which keeps the header's
      // cell count equal to that of the rows.
      html += LabelCell(catalog ? MarkupEscaped(catalog->GetPropertyFlag(property.c_str(), PF_UINAME, nullptr))
                                : std::u16string());
    }
  }
  return html + u"</tr>" + kBodyMarker + u"</table></body></html>";
}

std::u16string CProcessGridHtml::BuildRowTemplate(const std::u16string&, TNextGrid* grid) const {
  std::u16string html = u"<tr>";
  if (grid) {
    const bool activities = IsActivityGrid(m_view, grid);
    // Must use the same order as the header loop in BuildPageTemplate, or values would stand under
    // the wrong labels.
    for (int column : PageColumnsInDisplayOrder(*grid)) {
      const std::u16string marker = MakePropertyMarker(m_view.GetColumnProperty(column, grid));
      html += activities ? ColouredCell(marker) : TextCell(marker);
    }
  }
  return html + u"</tr>";
}

// Builds a single cell with the same code that colours a page's cells. It resolves the page's
// types for this one call and passes no store of known values, so calling it for every cell of a
// grid repeats work that WriteGridHtml does once.
std::u16string CProcessGridHtml::ActivityCellHtml(const std::u16string& property, TNextGrid* grid, int row,
                                                  CDataItem* item) const {
  const int column = m_view.GetPropertyColumn(property, grid);
  if (!grid || !item || column < 0 || column >= grid->Columns().Count() || row < 0 || row >= grid->RowCount())
    return {};
  const PageTypes types = TypesOfPage(grid);
  const PageColumn shown = MakePageColumn(column, property, /*custom=*/false, types.catalog);
  RowRules rules;
  rules.pageTyped = item->GetCatalogItem() == types.catalog;
  std::string html;
  AppendActivityCell(html, shown, grid, row, item, types, rules, nullptr);
  return platform::FromUtf8(html);
}

CProcessGridHtml::PageTypes CProcessGridHtml::TypesOfPage(TNextGrid* grid) const {
  PageTypes types;
  types.catalog = m_view.GetCatalogOfGrid(grid);
  // Without a catalog item the types stay 0. AppendRow then leaves pageTyped false, so Raw reads
  // by key and these zeros are not used.
  if (!types.catalog) return types;
  types.scrap = CDataItem::ControlTypeOf(types.catalog, u"scrap");
  types.rework = CDataItem::ControlTypeOf(types.catalog, u"rework");
  types.vapct = CDataItem::ControlTypeOf(types.catalog, u"vapct");
  types.bvapct = CDataItem::ControlTypeOf(types.catalog, u"bvapct");
  types.nvapct = CDataItem::ControlTypeOf(types.catalog, u"nvapct");
  return types;
}

std::u16string CProcessGridHtml::Raw(CDataItem* item, const char16_t* key, int controlType, const RowRules& rules) {
  // A control type found in the page's catalog item fits only items of that same catalog item. Any
  // other item is read by its key alone.
  return rules.pageTyped ? item->GetPropertyOfControlType(key, controlType) : item->GetProperty(key);
}

// The result refers either to an entry of the known values or to the caller's scratch, so scratch
// must live as long as the result is used. Entries stay where they are when the map grows. The
// catalog must not be null; both callers test it first. Remembering works because the display
// value is asked for by property and raw value, not by item: a column with 10,000 rows and 3
// different units is escaped 3 times.
const std::string& CProcessGridHtml::EscapedDisplayValue(const PageColumn& shown, CDataItem* item,
                                                         CCatalogItem* catalog, const RowRules& rules,
                                                         DisplayValues* known, std::string& scratch) {
  const std::u16string raw = Raw(item, shown.property.c_str(), shown.controlType, rules);
  if (known) {
    if (auto found = known->find(raw); found != known->end()) return found->second;
  }
  scratch.clear();
  AppendEscapedUtf8(scratch, catalog->GetDisplayValue(shown.property.c_str(), raw.c_str()));
  // A full store is still searched, but further new values are worked out again each time. This
  // bounds the memory for columns in which nearly every row differs.
  if (!known || known->size() >= kMaxRememberedValues) return scratch;
  // The text is moved into the map, so scratch has no defined content afterwards; the function
  // clears it before filling it again.
  return known->emplace(raw, std::move(scratch)).first->second;
}

// The order of the tests decides the colour: a broken rule gives red even for a computed cell,
// then computed gives grey, and the rest is white. Red, grey and percentage cells show the grid's
// text; the other white ones show the catalog's display value if there is a catalog.
void CProcessGridHtml::AppendActivityCell(std::string& out, const PageColumn& shown, TNextGrid* grid, int row,
                                          CDataItem* item, const PageTypes& types, RowRules& rules,
                                          DisplayValues* known) const {
  using Kind = PageColumn::Kind;
  const std::u16string& text = std::as_const(*grid).Cell(shown.column, row).AsString();
  if (shown.kind == Kind::kScrapRework) {
    // The rule is worked out when the row's first scrap or rework cell asks, and the answer is
    // kept in the row's rules. Both cells thus turn red together, and a page showing neither
    // column never reads the values.
    if (rules.scrapRework < 0)
      rules.scrapRework =
          ScrapReworkRuleHolds(Raw(item, u"scrap", types.scrap, rules), Raw(item, u"rework", types.rework, rules)) ? 1
                                                                                                                   : 0;
    if (rules.scrapRework == 0) return AppendColoured(out, kRed, text);
  }
  if (shown.kind == Kind::kValueSplit) {
    // Same scheme for three values: one failed check marks each of the split's shown cells in the
    // row red.
    if (rules.valueSplit < 0)
      rules.valueSplit =
          ValueSplitRuleHolds(Raw(item, u"vapct", types.vapct, rules), Raw(item, u"bvapct", types.bvapct, rules),
                              Raw(item, u"nvapct", types.nvapct, rules))
              ? 1
              : 0;
    if (rules.valueSplit == 0) return AppendColoured(out, kRed, text);
  }
  if (m_view.IsComputedCell(grid, row, shown.column)) return AppendColoured(out, kGrey, text);
  if (!types.catalog || shown.percentage) return AppendColoured(out, kWhite, text);
  std::string scratch;
  AppendColouredEscaped(out, kWhite, EscapedDisplayValue(shown, item, types.catalog, rules, known, scratch));
}

void CProcessGridHtml::AppendCellValue(std::string& out, const PageColumn& shown, TNextGrid* grid, int row,
                                       CDataItem* item, const PageTypes& types, RowRules& rules,
                                       DisplayValues* known) const {
  const std::u16string& text = std::as_const(*grid).Cell(shown.column, row).AsString();
  if (IsActivityGrid(m_view, grid)) {
    // The path is taken from the grid as it stands, before the rules, the computed test and the
    // catalog are consulted.
    if (shown.kind == PageColumn::Kind::kPath) return AppendColoured(out, kWhite, text);
    return AppendActivityCell(out, shown, grid, row, item, types, rules, known);
  }
  // In the variable grids only user-defined columns go through the catalog; without one their cell
  // stays empty. The other columns repeat the grid's text.
  if (shown.custom) {
    if (!types.catalog) return;
    std::string scratch;
    out += EscapedDisplayValue(shown, item, types.catalog, rules, known, scratch);
    return;
  }
  if (shown.property == u"statusdate") {
    // A cell without a date shows the date column's empty caption.
    DATE date = 0;
    const bool none =
        text.empty() || (platform::VarDateFromStr(text, LOCALE_USER_DEFAULT, 0, &date) == S_OK && date == 0);
    if (none) {
      const auto* dates = dynamic_cast<const TNxDateColumn*>(grid->Columns()[shown.column]);
      AppendEscapedUtf8(out, dates ? dates->EmptyCaption() : LoadLvString(IDS_PROCESS_NO_DATE));
      return;
    }
  }
  AppendEscapedUtf8(out, text);
}

CProcessGridHtml::PageColumn CProcessGridHtml::MakePageColumn(int column, std::u16string property, bool custom,
                                                              CCatalogItem* catalog) {
  // The name is moved into the result here, so the lines below must read it from there and not
  // from the parameter, which is now unspecified.
  PageColumn shown{column, std::move(property), {}, custom};
  shown.marker = MakePropertyMarker(shown.property);
  shown.controlType = CDataItem::ControlTypeOf(catalog, shown.property.c_str());
  const std::u16string& p = shown.property;
  using Kind = PageColumn::Kind;
  shown.kind = p == u"path"                                        ? Kind::kPath
               : p == u"scrap" || p == u"rework"                   ? Kind::kScrapRework
               : p == u"vapct" || p == u"bvapct" || p == u"nvapct" ? Kind::kValueSplit
                                                                   : Kind::kOther;
  shown.percentage = IsPercentage(p);
  return shown;
}

std::vector<CProcessGridHtml::PageColumn> CProcessGridHtml::ColumnsOfPage(TNextGrid* grid,
                                                                          CCatalogItem* catalog) const {
  std::vector<PageColumn> columns;
  if (!grid) return columns;
  const int tab = m_view.TabOfGrid(grid);
  // The view's lookup is not const, hence the cast; the map is only queried here. A grid without a
  // tab has no custom columns, and the lookup is not called with a negative tab.
  const GridColumnMap* custom = tab < 0 ? nullptr : &const_cast<TProcessView&>(m_view).CustomColumnProperties(tab);
  // Follows index order, not display order. A slot of the row template is a place in this list and
  // not a grid column: with columns 1, 3 and 4 visible, slot 1 means column 3.
  for (int column : PageColumns(*grid)) {
    columns.push_back(
        MakePageColumn(column, m_view.GetColumnProperty(column, grid), custom && custom->count(column) > 0, catalog));
  }
  return columns;
}

// Splits the row so that there is always one literal more than slots, which AppendRow relies on.
// For a variable row with the single column name, the literals are everything up to and including
// the filled font tag, and </font></td></tr>, with slot 0 between them.
CProcessGridHtml::RowTemplate CProcessGridHtml::CompileRow(const std::u16string& text,
                                                           const std::vector<PageColumn>& columns) {
  RowTemplate compiled;
  std::u16string literal;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find(u"<!--", at);
    if (open == std::u16string::npos) break;
    // Searching starts behind the four opening characters, so that their dashes cannot count as
    // part of the end. A marker that is never closed ends the loop and stays in the last literal.
    const std::size_t close = text.find(u"-->", open + 4);
    if (close == std::u16string::npos) break;
    const std::u16string_view placeholder = std::u16string_view(text).substr(open, close + 3 - open);
    // Has to run before the position moves on, as it copies the text between the previous marker
    // and this one.
    literal.append(text, at, open - at);
    at = close + 3;
    int slot = RowTemplate::kNone;
    if (placeholder == kFontColorMarker) slot = RowTemplate::kFontColor;
    for (std::size_t i = 0; slot == RowTemplate::kNone && i < columns.size(); ++i)
      if (columns[i].marker == placeholder) slot = static_cast<int>(i);  // the first column of a marker counts
    if (slot == RowTemplate::kFontColor) {
      literal += kFontColor;
    } else if (slot == RowTemplate::kNone) {
      // A marker that matches no column is kept as text, where it is an HTML comment and shows
      // nothing.
      literal += placeholder;
    } else {
      compiled.literals.push_back(platform::ToUtf8(literal));
      literal.clear();
      compiled.slots.push_back(slot);
    }
  }
  // Adds what follows the last marker, possibly nothing. The literal is pushed even when empty, so
  // the last one exists for every row.
  literal.append(text, at, std::u16string::npos);
  compiled.literals.push_back(platform::ToUtf8(literal));
  return compiled;
}

void CProcessGridHtml::AppendRow(std::string& out, const RowTemplate& compiled, CDataItem* item, TNextGrid* grid,
                                 int row, const std::vector<PageColumn>& columns, const PageTypes& types,
                                 std::vector<DisplayValues>& known) const {
  // Fresh for each row: rules carried over would colour a row by the values of the one before. The
  // item must not be null, which WriteGridHtml checks.
  RowRules rules;
  rules.pageTyped = types.catalog && item->GetCatalogItem() == types.catalog;
  for (std::size_t i = 0; i < compiled.slots.size(); ++i) {
    out += compiled.literals[i];
    const auto slot = static_cast<std::size_t>(compiled.slots[i]);
    AppendCellValue(out, columns[slot], grid, row, item, types, rules, &known[slot]);
  }
  out += compiled.literals.back();
}

std::string CProcessGridHtml::WriteGridHtml(bool selectedOnly, const std::u16string& layout, int pageWidth, bool,
                                            TNextGrid* grid) const {
  // The frame's values go in by one pass over the page around the rows; values are not
  // searched again, so a row's text never fills a marker.
  CPlaceholderValues frame;
  frame.Add(u"<!--Project Name-->", ProjectName());
  frame.Add(u"<!--Tab Title-->", MarkupEscaped(TabTitle(grid)));
  frame.Add(u"<!--Style-->", MarkupStyleSheet());
  const std::u16string page = BuildPageTemplate(layout, grid, pageWidth);
  // Searched before the frame is filled, so a project name or tab title cannot be mistaken for the
  // marker. The length skipped is one less than the array's size because of its terminating zero.
  const std::size_t at = page.find(kBodyMarker);
  const std::u16string_view before = std::u16string_view(page).substr(0, at);
  const std::u16string_view after = at == std::u16string::npos
                                        ? std::u16string_view()
                                        : std::u16string_view(page).substr(at + std::size(kBodyMarker) - 1);
  std::u16string head, tail;
  AppendFilled(head, before, frame);
  AppendFilled(tail, after, frame);
  // The rows go straight into the page's bytes after its head, never through a copy.
  std::string bytes = kByteOrderMark;
  platform::AppendUtf8(bytes, head);
  const std::size_t bodyStart = bytes.size();
  if (grid && at != std::u16string::npos) {
    const PageTypes types = TypesOfPage(grid);
    const std::vector<PageColumn> columns = ColumnsOfPage(grid, types.catalog);
    const RowTemplate row = CompileRow(BuildRowTemplate(layout, grid), columns);
    // One store per column, matching the column list by index, since the same raw value can read
    // differently under another property. They end with the page, so the next one sees current
    // values.
    std::vector<DisplayValues> known(columns.size());
    bool sized = false;
    for (int r = 0; r < grid->RowCount(); ++r) {
      if (selectedOnly && !grid->Selected(r)) continue;
      // Grid rows without a data item are left out of the page.
      if (CDataItem* item = m_view.RowItem(grid, r)) {
        AppendRow(bytes, row, item, grid, r, columns, types, known);
        // The first row tells the page's size near enough to grow the text once; past
        // that the string grows as strings do.
        if (!sized) {
          const std::size_t first = bytes.size() - bodyStart;
          // For a first row of 200 bytes with 10 rows to go and a tail of 22, this reserves (2000
          // + 22) * 9 / 8 = 2274 bytes beyond the current size. Multiplying before dividing keeps
          // the extra eighth in whole numbers. With only selected rows wanted, the estimate still
          // counts all remaining ones and is merely generous.
          bytes.reserve(bytes.size() +
                        (first * static_cast<std::size_t>(grid->RowCount() - r - 1) + tail.size()) * 9 / 8);
          sized = true;
        }
      }
    }
  }
  // An unchanged size means no row was written, whether there was no grid, no row or no selection;
  // even a row without columns adds its tr tags. The body then gets a blank instead of staying
  // empty.
  if (bytes.size() == bodyStart && at != std::u16string::npos) bytes += "&nbsp;";
  platform::AppendUtf8(bytes, tail);
  return bytes;
}

void CProcessGridHtml::WriteGridHtml(bool selectedOnly, TStream& stream, const std::u16string& layout, int pageWidth,
                                     bool plainText, TNextGrid* grid) const {
  // The page is complete in memory before the stream is touched, and goes out in one write with
  // its byte order mark in front.
  const std::string bytes = WriteGridHtml(selectedOnly, layout, pageWidth, plainText, grid);
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}
