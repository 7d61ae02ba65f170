/*
 * Answers chart queries by running XPath over a form document and pairing the found cells by
 * index. GetCells does the lookups, small helpers read a cell as value, display text or date, and
 * the source classes assemble points, bars or tasks from them. For axes and categories the first
 * cell of a field settles the type of the whole field, while a label goes by its own cell. Without
 * a document the queries add nothing.
 */
#include "core/charts/FormChartDataSource.h"

#include <libxml/tree.h>

#include <cmath>
#include <map>

#include "core/forms/FormDocUtil.h"
#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"

namespace {

using Cells = std::vector<xmlNode*>;

// The fields of that name in the body rows of the table, in document order; with
// `anywhere` and an empty table name, every field of that name in the document. Names are
// quoted as XPath literals, so any name selects only its own fields.
Cells GetCells(xmlDoc* doc, const char* table, const char* field, bool anywhere = false) {
  std::string expression;
  const std::string name = SafeXPathString(field ? field : "");
  if (anywhere && (!table || !*table)) {
    expression = "//Field[@name=" + name + "]";
  } else {
    expression =
        "/Form/DataTable[@name=" + SafeXPathString(table ? table : "") + "]/Body/Row/Field[@name=" + name + "]";
  }
  Cells cells;
  // The nodes still belong to the document, so the list is good only as long as the document is.
  SimpleDoXPath(expression.c_str(), doc, cells);
  return cells;
}

std::string ValueText(xmlNode* cell) { return GetFieldValue(cell, /*referenceText=*/false); }
std::string DisplayText(xmlNode* cell) { return GetFieldValue(cell, /*referenceText=*/true); }
std::string DataType(xmlNode* cell) { return GetNodeAttrib(cell, "datatype"); }

bool IsMissing(const std::string& text) { return text.empty() || text == "*"; }

std::optional<double> ReadDate(const std::string& text) {
  double date = 0;
  if (!groundwork::ConvertStrToDate(groundwork::FromUtf8(text).c_str(), &date, LOCALE_USER_DEFAULT))
    return std::nullopt;
  return date;
}

std::string DateDisplay(const std::string& text) {
  std::u16string out;
  if (!groundwork::ConvertDateFormat(groundwork::FromUtf8(text).c_str(), out, u"ddddd", LOCALE_USER_DEFAULT))
    return text;
  return groundwork::ToUtf8(out);
}

// The display text of a label cell, shown by its datatype.
std::string LabelText(xmlNode* cell) {
  const std::string text = DisplayText(cell);
  const std::string type = DataType(cell);
  if (type == "date") return DateDisplay(text);
  if (type == "text") return text;
  // Every other datatype, a missing one included, is treated as a number; text that is no number
  // comes through unchanged.
  return NumberDisplayText(text);
}

// A field without cells has no first cell to ask and counts as neither date nor text.
bool IsDateField(const Cells& cells) { return !cells.empty() && DataType(cells.front()) == "date"; }
bool IsTextField(const Cells& cells) { return !cells.empty() && DataType(cells.front()) == "text"; }

}  // namespace

// Finds the end of the number by hand, then passes only that part to StrToDouble. " +.5e3kg"
// becomes "0.5e3": the blank, the plus sign and "kg" are dropped and the leading zero is added.
std::optional<double> ReadLeadingNumber(const char* text) {
  if (!text) return 0.0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (platform::IsAsciiDigit(*p)) ++p;
  // At least one digit is needed before or after the point, so "." and "-" alone give 0.
  bool any = p > digits;
  if (*p == '.') {
    const char* fraction = ++p;
    while (platform::IsAsciiDigit(*p)) ++p;
    any = any || p > fraction;
  }
  if (!any) return 0.0;
  if (*p == 'e' || *p == 'E') {
    // The exponent counts only if a digit follows it; in "2em" p stays just behind the 2 and the
    // result is 2.
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (platform::IsAsciiDigit(*q)) {
      while (platform::IsAsciiDigit(*q)) ++q;
      p = q;
    }
  }
  // The text of the number alone, in the raw form, which refuses values beyond a double:
  // no "+", and a leading zero before a bare decimal point.
  std::u16string number;
  if (*start == '-') number.push_back(u'-');
  if (*digits == '.') number.push_back(u'0');
  for (const char* c = digits; c < p; ++c) number.push_back(static_cast<char16_t>(*c));
  double value = 0;
  // The empty result keeps a number too large for a double apart from text without a number, which
  // gave 0 above.
  if (!groundwork::StrToDouble(number.c_str(), &value, groundwork::eRawFormat) || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

void GetFormRefLineData(xmlDoc* doc, const char* table, const char* labelField, const char* valueField,
                        CRefLineList& lines) {
  if (!doc) return;
  const Cells labels = GetCells(doc, table, labelField, /*anywhere=*/true);
  const Cells values = GetCells(doc, table, valueField, /*anywhere=*/true);
  lines.clear();
  for (size_t i = 0; i < values.size(); ++i) {
    std::string value = ValueText(values[i]);
    // Skipping a value leaves i counting, so labels stay with their own values: 5, * and 7 with
    // labels A, B and C give A with 5 and C with 7.
    if (IsMissing(value)) continue;
    lines.emplace_back(i < labels.size() ? LabelText(labels[i]) : std::string(), std::move(value));
  }
}

// --- Scatterplot ---

void CXYDataSrcForm::GetAxisDateData(const char* table, const char* xField, const char* yField, bool& xIsDate,
                                     bool& yIsDate) {
  xIsDate = yIsDate = false;
  if (!m_pDoc) return;
  const Cells xs = GetCells(m_pDoc, table, xField);
  const Cells ys = GetCells(m_pDoc, table, yField);
  // The same test as in GetSeriesData: fields that give no points for want of matching cells give
  // no date axes either.
  if (xs.empty() || ys.size() != xs.size()) return;
  xIsDate = IsDateField(xs);
  yIsDate = IsDateField(ys);
}

void CXYDataSrcForm::GetSeriesData(const char* table, const char* xField, const char* yField, const char* labelField,
                                   std::vector<CXYData>& points) {
  if (!m_pDoc) return;
  const Cells xs = GetCells(m_pDoc, table, xField);
  const Cells ys = GetCells(m_pDoc, table, yField);
  const Cells labels = GetCells(m_pDoc, table, labelField);
  // x and y can only be paired when their counts agree. Labels may run short, and points past
  // their end get an empty one.
  if (xs.empty() || ys.size() != xs.size()) return;
  const bool xDate = IsDateField(xs);
  const bool yDate = IsDateField(ys);
  // The two readers differ on unreadable text: a bad date gives no value and loses the point,
  // while a word in a number field reads as 0 and keeps it.
  auto read = [](const std::string& text, bool date) {
    return date ? ReadDate(text) : ReadLeadingNumber(text.c_str());
  };
  for (size_t i = 0; i < xs.size(); ++i) {
    const std::string xText = ValueText(xs[i]);
    const std::string yText = ValueText(ys[i]);
    std::string label = i < labels.size() ? LabelText(labels[i]) : std::string();
    if (IsMissing(xText) || IsMissing(yText)) continue;
    const std::optional<double> x = read(xText, xDate);
    const std::optional<double> y = read(yText, yDate);
    if (!x || !y) continue;
    points.push_back(CXYData{*x, *y, std::move(label)});
  }
}

// --- Bar and Pareto charts ---

void CBarDataSrcForm::GetBarData(const char* table, const std::vector<std::string>& valueFields,
                                 const char* categoryField, int flags, std::vector<CBarData>& bars) {
  if (!m_pDoc) return;
  // Count mode takes its categories from the value fields themselves, so the category field is not
  // passed on.
  if (flags & kCountMode) {
    GetCountData(table, valueFields, bars);
  } else {
    GetValueData(table, valueFields, categoryField, bars);
  }
}

void CBarDataSrcForm::GetCountData(const char* table, const std::vector<std::string>& valueFields,
                                   std::vector<CBarData>& bars) {
  // By category text (ordered as unsigned bytes), the count per field name.
  std::map<std::string, std::map<std::string, int>> counts;
  for (const std::string& field : valueFields) {
    const Cells cells = GetCells(m_pDoc, table, field.c_str());
    const bool text = IsTextField(cells);
    for (xmlNode* cell : cells) {
      std::string category = DisplayText(cell);
      if (category.empty()) continue;
      if (!text) category = NumberDisplayText(category);
      // A new pair starts at 0. Field A with red, red, blue and field B with red end as blue (1,
      // 0) and red (2, 1).
      ++counts[category][field];
    }
  }
  for (const auto& [category, byField] : counts) {
    CBarData bar;
    bar.m_sCategory = category;
    // Walks the requested fields and not byField, so that each bar has one value per field in the
    // caller's order, 0 where the category did not occur.
    for (const std::string& field : valueFields) {
      auto found = byField.find(field);
      bar.m_vValues.push_back(found == byField.end() ? 0.0 : found->second);
    }
    bars.push_back(std::move(bar));
  }
}

void CBarDataSrcForm::GetValueData(const char* table, const std::vector<std::string>& valueFields,
                                   const char* categoryField, std::vector<CBarData>& bars) {
  std::vector<std::string> categories;
  if (categoryField && *categoryField) {
    const Cells cells = GetCells(m_pDoc, table, categoryField);
    const bool text = IsTextField(cells);
    for (xmlNode* cell : cells) categories.push_back(text ? DisplayText(cell) : NumberDisplayText(DisplayText(cell)));
  }
  // Grows to the longest list and so only bounds the loop, which a shorter value field ends
  // earlier. With no value fields the categories alone set the number of rows.
  size_t rowCount = categories.size();
  // A missing value (an empty cell, or a number beyond a double) is no value.
  std::vector<std::vector<std::optional<double>>> values;
  for (const std::string& field : valueFields) {
    std::vector<std::optional<double>>& list = values.emplace_back();
    for (xmlNode* cell : GetCells(m_pDoc, table, field.c_str())) {
      const std::string text = ValueText(cell);
      list.push_back(text.empty() ? std::nullopt : ReadLeadingNumber(text.c_str()));
    }
    rowCount = std::max(rowCount, list.size());
  }
  for (size_t r = 0; r < rowCount; ++r) {
    // A row starts as one to drop. Outside Pareto mode a category name or one present value keeps
    // it; in Pareto mode only a value above 0 does.
    bool skip = true;
    CBarData bar;
    if (r < categories.size()) {
      if (!m_bPareto) skip = categories[r].empty();
      bar.m_sCategory = categories[r].empty() ? "*" : categories[r];
    }
    for (const auto& list : values) {
      if (r >= list.size()) return;  // the rows end with the shortest value field
      const std::optional<double>& value = list[r];
      if (!value) {
        // The 0 holds the place of the series, but skip is left alone, so missing values by
        // themselves do not keep a row.
        bar.m_vValues.push_back(0.0);
        continue;
      }
      bar.m_vValues.push_back(*value);
      // Once false, skip stays false: Pareto values 0 and 5 give true, then false, and a later 0
      // changes nothing.
      skip = m_bPareto && skip ? !(*value > 0) : false;
    }
    if (!skip) bars.push_back(std::move(bar));
  }
}

// --- Gantt chart ---

void CGanttDataSrcForm::GetGanttData(const char* table, const char* beginField, const char* endField,
                                     const char* progressField, const char* labelField, std::vector<CGanttData>& rows) {
  if (!m_pDoc) return;
  const Cells begins = GetCells(m_pDoc, table, beginField);
  const Cells ends = GetCells(m_pDoc, table, endField);
  const Cells progress = GetCells(m_pDoc, table, progressField);
  const Cells labels = GetCells(m_pDoc, table, labelField);
  // Returns before the clear, so rows is untouched when begin and end cells cannot be paired.
  if (ends.size() != begins.size()) return;
  rows.clear();
  rows.resize(begins.size());
  for (size_t i = 0; i < begins.size(); ++i) {
    CGanttData& row = rows[i];
    // An unreadable date gives 0 and not a dropped row, so that rows, progress and labels go on
    // sharing one index.
    row.m_dBegin = ReadDate(ValueText(begins[i])).value_or(0.0);
    row.m_dEnd = ReadDate(ValueText(ends[i])).value_or(0.0);
    // The 1 stands when there is no progress cell or its text is no finite number; an empty cell
    // means 0, and a readable number is taken as it is, without limits.
    row.m_dProgress = 1;
    if (i < progress.size()) {
      const std::string text = ValueText(progress[i]);
      double value = 0;
      if (text.empty()) {
        row.m_dProgress = 0;
      } else if (groundwork::StrToDouble(groundwork::FromUtf8(text).c_str(), &value, groundwork::eRawFormat) &&
                 std::isfinite(value)) {
        row.m_dProgress = value;
      }
    }
    if (i < labels.size()) row.m_sLabel = DisplayText(labels[i]);
  }
}
