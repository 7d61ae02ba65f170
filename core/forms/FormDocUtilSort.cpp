#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <unordered_set>

#include "core/forms/FormDataXml.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormDocUtilDetail.h"
#include "core/forms/TextSortOrder.h"
#include "groundwork/DateUtil.h"
#include "groundwork/XmlUtil.h"

using namespace formxml;
using namespace formdoc::detail;

// ---- Sorting ----------------------------------------------------------------------------------

namespace {

// A leading decimal number as atof reads it, "." the separator; 0 when there is none.
double LeadingStoredNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0.0;
  std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
  return std::isfinite(value) ? value : 0.0;
}

// The position of the first selected item among the list's items; 0 when none is.
double SelectedItemPosition(_xmlNode* field) {
  int position = 0;
  for (_xmlNode* child = field->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || !IsElementNamed(child, kItem)) continue;
    if (GetNodeAttrib(child, kSelected) == kTrue) return position;
    ++position;
  }
  return 0;
}

double StoredDate(_xmlNode* field) {
  double date = 0.0;
  const std::u16string text = groundwork::FromUtf8(GetNodeValue(field));
  return groundwork::ConvertStrToDate(text.c_str(), &date, LOCALE_USER_DEFAULT) ? date : 0.0;
}

// What "Body/Row/Field[@id=...]" (with a position: "...[position]") finds relative to the
// table, walked directly: a query with a predicate costs a table of thousands of rows far
// more than the sort itself.
std::vector<_xmlNode*> BodyFieldsWithId(_xmlNode* table, const std::string& id, int position) {
  std::vector<_xmlNode*> fields;
  for (_xmlNode* body = table->children; body; body = body->next) {
    if (body->type != XML_ELEMENT_NODE || !IsElementNamed(body, kBody)) continue;
    for (_xmlNode* row = body->children; row; row = row->next) {
      if (row->type != XML_ELEMENT_NODE || !IsElementNamed(row, kRow)) continue;
      if (position != -1) {
        if (_xmlNode* field = position > 0 ? NthFieldWithId(row, id, position) : nullptr) fields.push_back(field);
        continue;
      }
      for (_xmlNode* child = row->children; child; child = child->next) {
        if (IsFieldWithId(child, id)) fields.push_back(child);
      }
    }
  }
  return fields;
}

// The rows in ascending order of their number keys, stable.
std::vector<size_t> NumberOrder(const std::vector<double>& keys) {
  std::vector<size_t> order(keys.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
  return order;
}

}  // namespace

void SortDataTable(_xmlDoc* doc, const char16_t* tableId, const char16_t* fieldId, bool ascending, int position) {
  if (!doc) return;
  _xmlNode* table = FindDataTable(doc, Utf8(tableId));
  if (!table) return;
  const std::vector<_xmlNode*> fields = BodyFieldsWithId(table, Utf8(fieldId), position);
  if (fields.empty()) return;

  // One entry per row: a row that holds the field more than once sorts by its first copy
  // and moves once.
  std::vector<_xmlNode*> rows;
  std::vector<_xmlNode*> keyFields;
  std::unordered_set<_xmlNode*> seen;
  for (_xmlNode* field : fields) {
    if (seen.insert(field->parent).second) {
      rows.push_back(field->parent);
      keyFields.push_back(field);
    }
  }
  _xmlNode* body = rows.front()->parent;

  const std::string dataForm = GetNodeAttrib(fields.front(), kDataForm);
  const std::string dataType = GetNodeAttrib(fields.front(), kDataType);
  std::vector<size_t> order;
  if (dataForm != kList && dataForm != kTrueFalse && dataType != "integer" && dataType != "decimal" &&
      dataType != "numeric" && dataType != kDate) {
    std::vector<std::u16string> texts;
    texts.reserve(keyFields.size());
    for (_xmlNode* field : keyFields) texts.push_back(groundwork::FromUtf8(GetNodeValue(field)));
    order = TextSortPermutation(texts);
  } else {
    std::vector<double> keys;
    keys.reserve(keyFields.size());
    for (_xmlNode* field : keyFields) {
      if (dataForm == kList) {
        keys.push_back(SelectedItemPosition(field));
      } else if (dataForm == kTrueFalse) {
        keys.push_back(GetNodeAttrib(field, kChecked) == kTrue ? 0.0 : 1.0);
      } else if (dataType == kDate) {
        keys.push_back(StoredDate(field));
      } else {
        keys.push_back(LeadingStoredNumber(GetNodeValue(field)));
      }
    }
    order = NumberOrder(keys);
  }
  if (!ascending) std::reverse(order.begin(), order.end());

  for (_xmlNode* row : rows) xmlUnlinkNode(row);
  for (size_t i : order) xmlAddChild(body, rows[i]);
}
