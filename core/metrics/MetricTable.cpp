/*
 * Edits the metric XML as a table whose rows and columns are addressed by position. A column
 * exists twice, as a variable and as the item at the same position in the measurements, so the
 * column edits change both together. The text forms parse, edit the tree and write it back, while
 * the forms that take a document let several edits share one parse, as a paste does. A paste grows
 * the table, fills it, writes it out and then hands the text to the validation, which normalizes
 * accepted entries and empties the first refused one.
 */
#include "core/metrics/MetricTable.h"

#include <libxml/tree.h>

#include <algorithm>

#include "core/CoreStrings.h"
#include "core/forms/FormCtrlDataValidation.h"
#include "core/metrics/MetricXml.h"
#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/WinTypes.h"

namespace {

using Nodes = std::vector<xmlNode*>;

// The list is a snapshot: nodes inserted later are not in it, and its pointers hold only while the
// document lives and the node has not been removed.
Nodes Select(const char* expression, xmlDoc* doc) {
  Nodes nodes;
  SimpleDoXPath(expression, doc, nodes);
  return nodes;
}
Nodes Select(const char* expression, xmlNode* node) {
  Nodes nodes;
  SimpleDoXPath(expression, node, nodes);
  return nodes;
}

// Whether an accepted number is written as the chart and the project read it: an optional
// leading minus, digits with at most one point, an optional exponent.
bool IsPlainNumber(const std::u16string& text) {
  // Only a minus is skipped, so "+5" stops at its first character with no digits and counts as not
  // plain.
  std::size_t i = text.starts_with(u'-') ? 1 : 0;
  std::size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (platform::IsAsciiDigit(text[i])) {
      ++digits;
    } else if (text[i] == u'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    const std::size_t exponent = i;
    while (i < text.size() && platform::IsAsciiDigit(text[i])) ++i;
    // An exponent mark needs digits behind it: "1e5" and "1e-5" pass, "1e" and "1e-" do not.
    if (i == exponent) return false;
  }
  return i == text.size();
}

// An accepted number in another form (accounting "(3.25)", a trailing sign, blanks) as the
// number it stands for.
std::string PlainNumber(const std::u16string& accepted) {
  using namespace groundwork;
  return ToUtf8(DoubleToStr(StrToDouble(accepted.c_str(), eRawFormat, 0.0), eRawFormat));
}

// The n-th (from 1) of the nodes, or null.
xmlNode* At(const Nodes& nodes, int n) {
  return n >= 1 && static_cast<std::size_t>(n) <= nodes.size() ? nodes[static_cast<std::size_t>(n - 1)] : nullptr;
}

// The item children of an element, in order.
Nodes Items(xmlNode* node) { return Select("item", node); }

// A deep copy of the node in front of or behind it.
xmlNode* CopyBeside(xmlNode* node, bool before) {
  xmlNode* copy = xmlDocCopyNode(node, node->doc, 1);
  if (!copy) return nullptr;
  xmlNode* placed = before ? xmlAddPrevSibling(node, copy) : xmlAddNextSibling(node, copy);
  // Once placed, the copy belongs to the tree; a copy that could not be placed has no owner and is
  // freed here.
  if (!placed) xmlFreeNode(copy);
  return placed;
}

void Remove(xmlNode* node) {
  // Freeing alone would leave the parent and siblings pointing at the freed node, so it is
  // unlinked first. Its children are freed with it.
  xmlUnlinkNode(node);
  xmlFreeNode(node);
}

// Runs the edit on the parsed text and writes the document back; nothing for a text that
// does not parse.
template <class Edit>
auto EditText(std::string& xml, Edit edit) -> decltype(edit(static_cast<xmlDoc*>(nullptr))) {
  groundwork::XmlDocHandle doc(ParseXML(xml.c_str(), -1));
  if (!doc) return {};
  auto result = edit(doc.get());
  xml = GetXML(doc.get());
  return result;
}

// The row insertion without writing the document out (a paste adds several rows).
void InsertRowCopy(xmlDoc* doc, int row, bool before) {
  if (row < 1) return;
  xmlNode* measurement = SimpleDoXPath(metricxml::DynamicMeasurement(row).c_str(), doc);
  if (!measurement) return;
  xmlNode* copy = CopyBeside(measurement, before);
  if (!copy) return;
  // The deep copy carries the source row's id, and a lookup by id would then match both rows. The
  // items keep their ids, because an item's id names its variable.
  SetNodeAttrib(copy, "id", metricxml::NewId().c_str());
  SetNodeAttrib(copy, "date", "");
  for (xmlNode* item : Items(copy)) SetNodeAttrib(item, "value", "");
}

}  // namespace

std::string AddRowToXMLData(xmlDoc* doc, int row, bool before) {
  InsertRowCopy(doc, row, before);
  return GetXML(doc);
}

void AddRowToXMLData(std::string& xml, int row, bool before) {
  groundwork::XmlDocHandle doc(ParseXML(xml.c_str(), -1));
  if (doc) xml = AddRowToXMLData(doc.get(), row, before);
}

std::string AddMetricColumnToXMLDoc(xmlDoc* doc, int column, bool before) {
  xmlNode* variable = At(Select(metricxml::kVariables, doc), column);
  if (!variable) return {};
  xmlNode* copy = CopyBeside(variable, before);
  if (!copy) return {};
  const std::string id = metricxml::NewId();
  SetNodeAttrib(copy, "name", "New Variable");
  SetNodeAttrib(copy, "id", id.c_str());
  SetNodeAttrib(copy, "projecty", "false");
  for (xmlNode* metric : Select(metricxml::kSelectedMetric, doc)) {
    for (const char* kind : {"measurement[@type='static']", "measurement[@type='dynamic']"}) {
      for (xmlNode* measurement : Select(kind, metric)) {
        // Items are matched by position, not by id. With column 2 and before false, the new item
        // becomes the third of its measurement, just as the new variable is the third variable. A
        // measurement with fewer items than column gets none.
        xmlNode* item = At(Items(measurement), column);
        if (!item) continue;
        if (xmlNode* newItem = CopyBeside(item, before)) {
          SetNodeAttrib(newItem, "id", id.c_str());
          SetNodeAttrib(newItem, "value", "");
        }
      }
    }
  }
  return id;
}

std::string AddColumnToXMLData(std::string& xml, int column, bool before) {
  return EditText(xml, [&](xmlDoc* doc) { return AddMetricColumnToXMLDoc(doc, column, before); });
}

void DeleteRowFromXMLData(std::string& xml, int row) {
  EditText(xml, [&](xmlDoc* doc) {
    const Nodes rows = Select(metricxml::kDynamicMeasurements, doc);
    if (rows.size() >= 2)
      if (xmlNode* measurement = At(rows, row)) Remove(measurement);
    // EditText keeps the edit's result in a variable, so the edit has to return a value even
    // though this one is not used.
    return 0;
  });
}

std::string DeleteMetricColumnFromXMLDoc(xmlDoc* doc, int column) {
  if (column < 1) return {};
  std::string id;
  const Nodes variables = Select(metricxml::kVariables, doc);
  if (variables.size() >= 2) {
    if (xmlNode* variable = At(variables, column)) {
      // The id has to be read before Remove frees the variable.
      id = GetNodeAttrib(variable, "id");
      Remove(variable);
    }
  }
  for (xmlNode* metric : Select(metricxml::kSelectedMetric, doc)) {
    // Static and dynamic measurements alike lose the item, and each is judged by its own item
    // count.
    for (xmlNode* measurement : Select("measurement", metric)) {
      const Nodes items = Items(measurement);
      if (items.size() >= 2)
        if (xmlNode* item = At(items, column)) Remove(item);
    }
  }
  return id;
}

std::string DeleteColumnFromXMLData(std::string& xml, int column) {
  return EditText(xml, [&](xmlDoc* doc) { return DeleteMetricColumnFromXMLDoc(doc, column); });
}

// Static and dynamic measurements are counted together, while the row numbers of the edits count
// dynamic ones only: with 3 static and 5 dynamic rows this gives 8, yet the last row that can be
// deleted is 5.
int GetNumberOfRows(const char16_t*, const std::string& xml) {
  groundwork::XmlDocHandle doc(ParseXML(xml.c_str(), -1));
  return doc ? static_cast<int>(Select(metricxml::kMeasurements, doc.get()).size()) : 0;
}

int GetNumberOfColumns(const char16_t*, const std::string& xml) {
  groundwork::XmlDocHandle doc(ParseXML(xml.c_str(), -1));
  if (!doc) return 0;
  const Nodes statics = Select(metricxml::kStaticMeasurements, doc.get());
  return statics.empty() ? 0 : static_cast<int>(Items(statics.front()).size());
}

bool PopulateMetricTable(std::string& xml, const char16_t*, int row, int column, const char16_t*,
                         const std::vector<std::vector<std::u16string>>& cells, std::u16string& message) {
  groundwork::XmlDocHandle doc(ParseXML(xml.c_str(), -1));
  if (doc) {
    if (xmlNode* metric = SimpleDoXPath(metricxml::kSelectedMetric, doc.get())) {
      const int pastedRows = static_cast<int>(cells.size());
      const int width = cells.empty() ? 0 : static_cast<int>(cells.front().size());
      const int dynamicRows = static_cast<int>(Select("measurement[@type='dynamic']", metric).size());
      // The last row the block touches is row + pastedRows - 1. Pasting 3 rows at row 4 of 5
      // reaches row 6, so extra starts at 1. Each copy goes directly behind the original last row,
      // whose number therefore stays valid. Without a dynamic row there is nothing to copy and no
      // row is added.
      for (int extra = row + pastedRows - 1 - dynamicRows; extra > 0; --extra)
        InsertRowCopy(doc.get(), dynamicRows, /*before=*/false);
      // Counts table columns from 1 with the date column included, so pasted column s lands on
      // item first + s - 1. At column 2, first is 3 and the block starts at item 2; at column 0, s
      // = 0 is the date and s = 1 is item 1.
      const int first = column >= 1 ? column + 1 : 1;
      const int items = static_cast<int>(Select("measurement[1]/item", metric).size());
      if (items > 0) {
        // The last item needed is first + width - 2. Three columns pasted at column 2 of a table
        // with 3 items reach item 4, so one variable is added.
        for (int extra = width + first - items - 2; extra > 0; --extra)
          AddMetricColumnToXMLDoc(doc.get(), items, /*before=*/false);
        // Selected only after the rows were added, so that the list includes them.
        const Nodes measurements = Select("measurement[@type='dynamic']", metric);
        for (int s = 0; s < width; ++s) {
          const bool dates = column < 1 && s == 0;
          Nodes targets;
          if (dates) {
            targets = measurements;
          } else {
            for (xmlNode* measurement : measurements)
              if (xmlNode* item = At(Items(measurement), first + s - 1)) targets.push_back(item);
          }
          for (int i = 0; i < pastedRows; ++i) {
            // A row or cell that is not there is skipped.
            xmlNode* target = At(targets, row + i);
            if (!target) continue;
            const std::vector<std::u16string>& pasted = cells[static_cast<std::size_t>(i)];
            const std::string text = static_cast<std::size_t>(s) < pasted.size()
                                         ? groundwork::ToUtf8(pasted[static_cast<std::size_t>(s)])
                                         : "";
            SetNodeAttrib(target, dates ? "date" : "value", text.c_str());
          }
        }
      }
    }
    xml = GetXML(doc.get());
  }
  // The written text is parsed anew here. A refusal does not undo the paste: xml keeps the rest of
  // the block.
  return ValidateMetricXMLData(xml, message);
}

bool ValidateMetricXMLData(std::string& xml, std::u16string& message) {
  groundwork::XmlDocHandle doc(ParseXML(xml.c_str(), -1));
  if (!doc) return true;
  CFormCtrlDataValidation decimal(false);
  decimal.SetDataType(eCtrlDataTypeDecimal);
  bool valid = true;
  // Document order decides which failure is reported. Checking stops there, so entries behind it
  // are neither checked nor rewritten.
  for (xmlNode* measurement : Select("//measurement[@type='dynamic']", doc.get())) {
    const std::u16string date = groundwork::FromUtf8(GetNodeAttrib(measurement, "date"));
    // A date accepted in another form (the locale's short date, a month's name) is stored in
    // the stored form, as the table's own dates are.
    if (const std::u16string stored = metricxml::StoredDate(date); !stored.empty()) {
      if (stored != date) SetNodeAttrib(measurement, "date", groundwork::ToUtf8(stored).c_str());
    } else if (!date.empty()) {
      SetNodeAttrib(measurement, "date", "");
      std::u16string today;
      groundwork::ConvertDateToStr(groundwork::GetCurrentDate(), u"ddddd", today, LOCALE_USER_DEFAULT);
      // Today's date, written for the user's locale, goes into the message beside the refused
      // text.
      message = CoreStringWith(IDS_INVALID_DATE_FORMAT, date, today);
      valid = false;
      break;
    }
    for (xmlNode* item : Items(measurement)) {
      const std::u16string value = groundwork::FromUtf8(GetNodeAttrib(item, "value"));
      std::u16string hint;
      if (value.empty()) continue;
      if (decimal.Validate(value.c_str(), hint, /*userForm=*/false)) {
        // An accepted "(3.25)" is not plain and is rewritten, while "3.25" keeps its digits
        // exactly as they were typed.
        if (!IsPlainNumber(value)) SetNodeAttrib(item, "value", PlainNumber(value).c_str());
        continue;
      }
      SetNodeAttrib(item, "value", "");
      message = CoreStringWith(IDS_INVALID_FORMAT, value, hint);
      valid = false;
      break;
    }
    // The break above leaves only the loop over the items, so this one ends the walk over the
    // measurements.
    if (!valid) break;
  }
  // Written back on failure too, so that the emptied entry and those already normalized reach the
  // caller.
  xml = GetXML(doc.get());
  return valid;
}
