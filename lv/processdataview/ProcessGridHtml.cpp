// The page of one grid of the process data view.

#include "lv/processdataview/ProcessGridHtml.h"

#include <string>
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

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char16_t kTitleCell[] = u"<td class=\"title\"><!--Project Name--> - <!--Tab Title--></td>";
constexpr char16_t kFontColorMarker[] = u"<!--FontColor-->";
constexpr char16_t kFontColor[] = u"\"#000000\"";
constexpr char16_t kBodyMarker[] = u"<!--Body-->";
constexpr char16_t kRed[] = u"\"#FF0000\"";
constexpr char16_t kGrey[] = u"\"#D3D3D3\"";
constexpr char16_t kWhite[] = u"\"#FFFFFF\"";

std::u16string Decimal(int value) { return groundwork::BaseIntToStr(value, 10); }

// "<td class="label">" + label + "</td>"
std::u16string LabelCell(const std::u16string& label) { return u"<td class=\"label\">" + label + u"</td>"; }

// The variable grids' cell around a marker.
std::u16string TextCell(const std::u16string& marker) {
  return u"<td class=\"text\"><font color = <!--FontColor-->>" + marker + u"</font></td>";
}

// The activity grids' cell: the value completes the bgcolor attribute and adds the font.
std::u16string ColouredCell(const std::u16string& marker) {
  return u"<td class=\"text\" bgcolor = " + marker + u"</td>";
}

// The value of an activity cell whose text is escaped already.
void AppendColouredEscaped(std::u16string& out, const char16_t* colour, const std::u16string& escaped) {
  out += colour;
  out += u"><font color = ";
  out += kFontColor;
  out += u">";
  out += escaped;
  out += u"</font>";
}

void AppendColoured(std::u16string& out, const char16_t* colour, const std::u16string& text) {
  AppendColouredEscaped(out, colour, MarkupEscaped(text));
}

// Display values of a column are few next to its rows (units, times, costs): their
// escaped text is kept per raw value, up to this many values a column.
constexpr std::size_t kMaxRememberedValues = 256;

bool IsActivityGrid(const TProcessView& view, const TNextGrid* grid) {
  return grid && (grid == view.gvProcess || grid == view.gvLean);
}

bool IsPercentage(const std::u16string& property) {
  return property == u"scrap" || property == u"rework" || property == u"vapct" || property == u"bvapct" ||
         property == u"nvapct";
}

// The file-name part of the session's project, escaped; empty without the service.
std::u16string ProjectName() {
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  if (!session || !session->IsAvailable() || !session->GetProject()) return {};
  return MarkupEscaped(groundwork::ExtractFileName(session->GetProject()));
}

}  // namespace

std::vector<int> CProcessGridHtml::PageColumns(const TNextGrid& grid) {
  std::vector<int> columns;
  for (int index = 1; index < grid.Columns().Count(); ++index)
    if (grid.Columns()[index]->Visible()) columns.push_back(index);
  return columns;
}

std::vector<int> CProcessGridHtml::PageColumnsInDisplayOrder(const TNextGrid& grid) {
  std::vector<int> columns;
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
  if (tab < 0) tab = tabs->TabIndex();
  return tab >= 0 && tab < tabs->Tabs().Count() ? tabs->Tabs().Strings(tab) : std::u16string();
}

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
    for (int column : PageColumnsInDisplayOrder(*grid)) {
      const std::u16string marker = MakePropertyMarker(m_view.GetColumnProperty(column, grid));
      html += activities ? ColouredCell(marker) : TextCell(marker);
    }
  }
  return html + u"</tr>";
}

std::u16string CProcessGridHtml::ActivityCellHtml(const std::u16string& property, TNextGrid* grid, int row,
                                                  CDataItem* item) const {
  const int column = m_view.GetPropertyColumn(property, grid);
  if (!grid || !item || column < 0 || column >= grid->Columns().Count() || row < 0 || row >= grid->RowCount())
    return {};
  std::u16string html;
  AppendActivityCell(html, property, column, grid, row, item, m_view.GetCatalogOfGrid(grid));
  return html;
}

const std::u16string& CProcessGridHtml::EscapedDisplayValue(const std::u16string& property, CDataItem* item,
                                                            CCatalogItem* catalog, DisplayValues* known,
                                                            std::u16string& scratch) {
  const std::u16string raw = item->GetProperty(property.c_str());
  if (known) {
    if (auto found = known->find(raw); found != known->end()) return found->second;
  }
  scratch = MarkupEscaped(catalog->GetDisplayValue(property.c_str(), raw.c_str()));
  if (!known || known->size() >= kMaxRememberedValues) return scratch;
  return known->emplace(raw, std::move(scratch)).first->second;
}

void CProcessGridHtml::AppendActivityCell(std::u16string& out, const std::u16string& property, int column,
                                          TNextGrid* grid, int row, CDataItem* item, CCatalogItem* catalog,
                                          RowRules* rules, DisplayValues* known) const {
  const std::u16string& text = grid->Cell(column, row).AsString();
  RowRules own;
  RowRules& rule = rules ? *rules : own;
  auto raw = [item](const char16_t* key) { return item->GetProperty(key); };
  if (property == u"scrap" || property == u"rework") {
    if (rule.scrapRework < 0) rule.scrapRework = ScrapReworkRuleHolds(raw(u"scrap"), raw(u"rework")) ? 1 : 0;
    if (rule.scrapRework == 0) return AppendColoured(out, kRed, text);
  }
  if (property == u"vapct" || property == u"bvapct" || property == u"nvapct") {
    if (rule.valueSplit < 0)
      rule.valueSplit = ValueSplitRuleHolds(raw(u"vapct"), raw(u"bvapct"), raw(u"nvapct")) ? 1 : 0;
    if (rule.valueSplit == 0) return AppendColoured(out, kRed, text);
  }
  if (m_view.IsComputedCell(grid, row, column)) return AppendColoured(out, kGrey, text);
  // The percentages are shown as the grid shows them, the stored fraction times 100.
  if (!catalog || IsPercentage(property)) return AppendColoured(out, kWhite, text);
  std::u16string scratch;
  AppendColouredEscaped(out, kWhite, EscapedDisplayValue(property, item, catalog, known, scratch));
}

void CProcessGridHtml::AppendCellValue(std::u16string& out, const PageColumn& shown, TNextGrid* grid, int row,
                                       CDataItem* item, CCatalogItem* catalog, RowRules& rules,
                                       DisplayValues* known) const {
  const std::u16string& property = shown.property;
  const int column = shown.column;
  const std::u16string& text = grid->Cell(column, row).AsString();
  if (IsActivityGrid(m_view, grid)) {
    if (property == u"path") return AppendColoured(out, kWhite, text);
    return AppendActivityCell(out, property, column, grid, row, item, catalog, &rules, known);
  }
  if (shown.custom) {
    if (!catalog) return;
    std::u16string scratch;
    out += EscapedDisplayValue(property, item, catalog, known, scratch);
    return;
  }
  if (property == u"statusdate") {
    // A cell without a date shows the date column's empty caption.
    DATE date = 0;
    const bool none =
        text.empty() || (platform::VarDateFromStr(text, LOCALE_USER_DEFAULT, 0, &date) == S_OK && date == 0);
    if (none) {
      const auto* dates = dynamic_cast<const TNxDateColumn*>(grid->Columns()[column]);
      out += MarkupEscaped(dates ? dates->EmptyCaption() : LoadLvString(IDS_PROCESS_NO_DATE));
      return;
    }
  }
  out += MarkupEscaped(text);
}

std::u16string CProcessGridHtml::FillRowMarkers(const std::u16string& text, CDataItem* item, TNextGrid* grid) const {
  const std::vector<PageColumn> columns = ColumnsOfPage(grid);
  std::u16string filled;
  AppendRow(filled, CompileRow(text, columns), item, grid, item && grid ? m_view.FindItemRow(item, grid) : -1, columns,
            m_view.GetCatalogOfGrid(grid));
  return filled;
}

std::vector<CProcessGridHtml::PageColumn> CProcessGridHtml::ColumnsOfPage(TNextGrid* grid) const {
  std::vector<PageColumn> columns;
  if (!grid) return columns;
  const int tab = m_view.TabOfGrid(grid);
  const GridColumnMap* custom = tab < 0 ? nullptr : &const_cast<TProcessView&>(m_view).CustomColumnProperties(tab);
  for (int column : PageColumns(*grid)) {
    PageColumn shown{column, m_view.GetColumnProperty(column, grid), {}, custom && custom->count(column) > 0};
    shown.marker = MakePropertyMarker(shown.property);
    columns.push_back(std::move(shown));
  }
  return columns;
}

CProcessGridHtml::RowTemplate CProcessGridHtml::CompileRow(const std::u16string& text,
                                                           const std::vector<PageColumn>& columns) {
  RowTemplate compiled;
  std::u16string literal;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find(u"<!--", at);
    if (open == std::u16string::npos) break;
    const std::size_t close = text.find(u"-->", open + 4);
    if (close == std::u16string::npos) break;
    const std::u16string_view placeholder = std::u16string_view(text).substr(open, close + 3 - open);
    literal.append(text, at, open - at);
    at = close + 3;
    int slot = RowTemplate::kNone;
    if (placeholder == kFontColorMarker) slot = RowTemplate::kFontColor;
    for (std::size_t i = 0; slot == RowTemplate::kNone && i < columns.size(); ++i)
      if (columns[i].marker == placeholder) slot = static_cast<int>(i);  // the first column of a marker counts
    if (slot == RowTemplate::kFontColor) {
      literal += kFontColor;
    } else if (slot == RowTemplate::kNone) {
      literal += placeholder;
    } else {
      compiled.literals.push_back(std::move(literal));
      literal.clear();
      compiled.slots.push_back(slot);
    }
  }
  literal.append(text, at, std::u16string::npos);
  compiled.literals.push_back(std::move(literal));
  return compiled;
}

void CProcessGridHtml::AppendRow(std::u16string& out, const RowTemplate& compiled, CDataItem* item, TNextGrid* grid,
                                 int row, const std::vector<PageColumn>& columns, CCatalogItem* catalog,
                                 std::vector<DisplayValues>* known) const {
  RowRules rules;
  for (std::size_t i = 0; i < compiled.slots.size(); ++i) {
    out += compiled.literals[i];
    const auto slot = static_cast<std::size_t>(compiled.slots[i]);
    const PageColumn& shown = columns[slot];
    if (row >= 0)
      AppendCellValue(out, shown, grid, row, item, catalog, rules, known ? &(*known)[slot] : nullptr);
    else
      out += shown.marker;
  }
  out += compiled.literals.back();
}

std::string CProcessGridHtml::WriteGridHtml(bool selectedOnly, const std::u16string& layout, int pageWidth, bool,
                                            TNextGrid* grid) const {
  std::u16string body;
  if (grid) {
    const std::vector<PageColumn> columns = ColumnsOfPage(grid);
    const RowTemplate row = CompileRow(BuildRowTemplate(layout, grid), columns);
    CCatalogItem* catalog = m_view.GetCatalogOfGrid(grid);
    std::vector<DisplayValues> known(columns.size());
    bool sized = false;
    for (int r = 0; r < grid->RowCount(); ++r) {
      if (selectedOnly && !grid->Selected(r)) continue;
      if (CDataItem* item = m_view.RowItem(grid, r)) {
        AppendRow(body, row, item, grid, r, columns, catalog, &known);
        // The first row tells the page's size near enough to grow the text once; past
        // that the string grows as strings do.
        if (!sized) {
          body.reserve(body.size() * static_cast<std::size_t>(grid->RowCount() - r) * 9 / 8);
          sized = true;
        }
      }
    }
  }
  // The frame's values go in by one pass over the page around the rows; values are not
  // searched again, so a row's text never fills a marker. The rows go straight into the
  // bytes, never through a copy of the whole page.
  CPlaceholderValues frame;
  frame.Add(u"<!--Project Name-->", ProjectName());
  frame.Add(u"<!--Tab Title-->", MarkupEscaped(TabTitle(grid)));
  frame.Add(u"<!--Style-->", MarkupStyleSheet());
  if (body.empty()) body = u"&nbsp;";
  const std::u16string page = BuildPageTemplate(layout, grid, pageWidth);
  const std::size_t at = page.find(kBodyMarker);
  const std::u16string_view before = std::u16string_view(page).substr(0, at);
  const std::u16string_view after = at == std::u16string::npos
                                        ? std::u16string_view()
                                        : std::u16string_view(page).substr(at + std::size(kBodyMarker) - 1);
  std::u16string head, tail;
  AppendFilled(head, before, frame);
  AppendFilled(tail, after, frame);
  std::string bytes;
  bytes.reserve((head.size() + body.size() + tail.size()) * 9 / 8 + sizeof kByteOrderMark);
  bytes += kByteOrderMark;
  platform::AppendUtf8(bytes, head);
  if (at != std::u16string::npos) platform::AppendUtf8(bytes, body);
  platform::AppendUtf8(bytes, tail);
  return bytes;
}

void CProcessGridHtml::WriteGridHtml(bool selectedOnly, TStream& stream, const std::u16string& layout, int pageWidth,
                                     bool plainText, TNextGrid* grid) const {
  const std::string bytes = WriteGridHtml(selectedOnly, layout, pageWidth, plainText, grid);
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}
