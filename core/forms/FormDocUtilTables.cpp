#include <algorithm>

#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormDataXml.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormDocUtilDetail.h"
#include "groundwork/XmlUtil.h"

using namespace formxml;
using namespace formdoc::detail;

// ---- Filling and querying data tables ----------------------------------------------------------

namespace {

using ValueMatrix = std::vector<std::vector<std::u16string>>;

bool IsSingleValueField(_xmlNode* field) { return GetNodeAttrib(field, kDataForm) == kSingle; }

bool IsBoundTable(_xmlNode* table) {
  return !GetNodeAttrib(table, kDataSrcRow).empty() || !GetNodeAttrib(table, kDataSrcCol).empty();
}

std::vector<_xmlNode*> QueryFrom(_xmlNode* context, const std::string& expression) {
  std::vector<_xmlNode*> nodes;
  SimpleDoXPath(expression.c_str(), context, nodes);
  return nodes;
}

std::string FieldWithId(const std::string& id) { return "Field[@id=" + XPathLiteral(id) + "]"; }

// The ids of the single-value fields of the first body row, from the field with the id on.
std::vector<std::string> GetSingleFieldIdsFrom(_xmlNode* table, const std::string& fieldId) {
  std::vector<std::string> ids;
  bool started = false;
  for (_xmlNode* child : formdoc::ElementChildren(SimpleDoXPath("Body/Row[1]", table))) {
    const std::string id = GetNodeAttrib(child, kId);
    started = started || id == fieldId;
    if (started && IsSingleValueField(child)) ids.push_back(id);
  }
  return ids;
}

// Writes one pasted value: a typed number in its storage form, anything else literally.
class CTableFieldWriter {
 public:
  void SetTableFieldValue(_xmlNode* field, const std::u16string& value) {
    std::u16string text = value;
    const std::string dataType = GetNodeAttrib(field, kDataType);
    if (dataType == "integer" || dataType == "decimal") {
      CFormCtrlDataValidation validation(false);
      validation.SetDataType(dataType == "integer" ? eCtrlDataTypeInteger : eCtrlDataTypeDecimal);
      validation.SetFormatString(groundwork::FromUtf8(GetNodeAttrib(field, kFormat)).c_str(), m_formats);
      text = validation.UserToStorage(text.c_str());
    }
    SetNodeValue(field, groundwork::ToUtf8(text).c_str(), /*escape=*/true);
    SetNodeAttrib(field, kModified, kTrue);
  }

  // Fills column `column` of the block into the rows from the row offset on, one filled
  // row each, into the cell that `cellOf` picks from the row. A row the table lacks, and a
  // row without that cell (a broken table), is skipped; a cell that a short line of the
  // block lacks is written empty.
  template <typename CellOf>
  void FillColumn(const std::vector<_xmlNode*>& rows, size_t rowOffset, size_t filledRows, const ValueMatrix& values,
                  size_t column, CellOf cellOf) {
    static const std::u16string kEmpty;
    for (size_t i = 0; i < filledRows && rowOffset + i < rows.size(); ++i) {
      _xmlNode* cell = cellOf(rows[rowOffset + i]);
      if (!cell) continue;
      const std::vector<std::u16string>& line = values[i];
      SetTableFieldValue(cell, column < line.size() ? line[column] : kEmpty);
    }
  }

 private:
  CFormCtrlDataValidation::FormatCache m_formats;
};

// The 1-based position of the cell among the row's repeating-column cells; 0 when it is none.
int RepeatColumnPosition(_xmlNode* row, _xmlNode* cell) {
  const std::vector<_xmlNode*> cells = formdoc::RepeatColCells(row);
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] == cell) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Field-id mode: the single-value fields of the body rows from the field on, one block
// column each.
void FillFieldColumns(_xmlNode* table, const std::string& fieldId, size_t rowOffset, size_t filledRows,
                      const ValueMatrix& values, size_t columns, CTableFieldWriter& writer) {
  const std::vector<std::string> ids = GetSingleFieldIdsFrom(table, fieldId);
  const std::vector<_xmlNode*> rows = QueryFrom(table, "Body/Row");
  const std::string* previous = nullptr;
  int occurrence = 1;
  for (size_t k = 0; k < ids.size() && k < columns; ++k) {
    // Equal ids in a row are the copies of a repeating column.
    occurrence = previous && *previous == ids[k] ? occurrence + 1 : 1;
    writer.FillColumn(rows, rowOffset, filledRows, values, k,
                      [&](_xmlNode* row) { return NthFieldWithId(row, ids[k], occurrence); });
    previous = &ids[k];
  }
}

// Repeat-column mode: the copies of the field from the start column on, in the rows of
// every section that hold the field.
void FillRepeatColumns(_xmlDoc* doc, _xmlNode* table, const std::u16string& tableId, const std::string& fieldId,
                       int startColumn, size_t rowOffset, size_t filledRows, const ValueMatrix& values, size_t columns,
                       CTableFieldWriter& writer) {
  const std::vector<_xmlNode*> rows = QueryFrom(table, "*/Row[Field/@id=" + XPathLiteral(fieldId) + "]");
  if (rows.empty()) return;
  const std::vector<_xmlNode*> copies = QueryFrom(rows.front(), FieldWithId(fieldId));
  if (copies.empty() || !IsSingleValueField(copies.front())) return;
  const long available = static_cast<long>(copies.size()) - startColumn + 1;
  size_t filledColumns = columns;
  if (IsBoundTable(table)) {
    filledColumns = available > 0 ? std::min(columns, static_cast<size_t>(available)) : 0;
  } else if (static_cast<long>(columns) > available) {
    // The column operation numbers every repeating-column cell of a row, so the model is
    // the field's last copy among them, whatever other repeating columns the row holds.
    const int model = RepeatColumnPosition(rows.front(), copies.back());
    if (model > 0) {
      for (long added = 0; added < static_cast<long>(columns) - available; ++added) {
        AddColumnToXMLDoc(doc, tableId.c_str(), model, /*before=*/false);
      }
    }
  }
  for (size_t j = 0; j < filledColumns; ++j) {
    const int copy = startColumn + static_cast<int>(j);
    writer.FillColumn(rows, rowOffset, filledRows, values, j,
                      [&](_xmlNode* row) { return NthFieldWithId(row, fieldId, copy); });
  }
}

}  // namespace

bool PopulateDataTable(_xmlDoc* doc, const char16_t* tableId, int startRow, int startColumn, const char16_t* fieldId,
                       const ValueMatrix& values, std::u16string& message) {
  const std::u16string table16 = tableId ? tableId : u"";
  _xmlNode* table = FindDataTable(doc, groundwork::ToUtf8(table16));
  if (table && !values.empty()) {
    const size_t blockRows = values.size();
    const size_t columns = values.front().size();
    size_t filledRows = 1;
    size_t rowOffset = 0;
    if (startRow >= 1) {
      const std::vector<_xmlNode*> rows = QueryFrom(table, "Body/Row");
      const long available = static_cast<long>(rows.size()) - startRow + 1;
      rowOffset = static_cast<size_t>(startRow - 1);
      if (IsBoundTable(table)) {
        filledRows = available > 0 ? std::min(blockRows, static_cast<size_t>(available)) : 0;
      } else {
        filledRows = blockRows;
        // Copies of the last body row, each reset; the model stays the same row throughout,
        // so a paste of n rows costs n copies, not n searches for the model.
        for (long added = static_cast<long>(blockRows) - available; added > 0 && !rows.empty(); --added) {
          formdoc::CopyRow(rows.back(), /*before=*/false, nullptr, [](_xmlNode*) {});
        }
      }
    }
    CTableFieldWriter writer;
    const std::string field = Utf8(fieldId);
    if (startColumn < 1) {
      FillFieldColumns(table, field, rowOffset, filledRows, values, columns, writer);
    } else {
      FillRepeatColumns(doc, table, table16, field, startColumn, rowOffset, filledRows, values, columns, writer);
    }
  }
  return ValidateFieldData(doc, message);
}

void GetDataTableSize(_xmlDoc* doc, const char* tableId, int* rows, int* columns) {
  const std::string table = "//DataTable[@id=" + XPathLiteral(Text(tableId)) + "]";
  if (rows) *rows = static_cast<int>(Query(doc, table + "/Body/Row").size());
  if (columns) *columns = static_cast<int>(Query(doc, table + "/Body/Row[1]/*[@repeatcol]").size());
}

bool IsInsideRepeatRow(_xmlDoc* doc, const char* fieldName) {
  return doc && SimpleDoXPath(("//DataTable/Body/Row/Field[@name=" + XPathLiteral(Text(fieldName)) + "]").c_str(), doc);
}

namespace {

// An element of this name in no namespace, as a name test without prefix selects it.
bool IsPlainElement(const _xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && !node->ns && xmlStrEqual(node->name, groundwork::ToXmlChar(name));
}

// The attribute of this name in no namespace, as [@name] selects it.
const xmlAttr* PlainAttribute(const _xmlNode* node, const char* name) {
  for (const xmlAttr* attr = node->properties; attr; attr = attr->next)
    if (!attr->ns && xmlStrEqual(attr->name, groundwork::ToXmlChar(name))) return attr;
  return nullptr;
}

bool PlainAttributeIs(const _xmlNode* node, const char* name, const std::string& value) {
  const xmlAttr* attr = PlainAttribute(node, name);
  if (!attr) return false;
  xmlChar* text = xmlNodeListGetString(node->doc, attr->children, 1);
  const bool same = value == (text ? groundwork::FromXmlChar(text) : "");
  xmlFree(text);
  return same;
}

// A DataTable's */Row/Field[@repeatcol and @name=...].
bool HasRepeatColField(const _xmlNode* table, const std::string& fieldName) {
  for (const _xmlNode* section = table->children; section; section = section->next) {
    if (section->type != XML_ELEMENT_NODE) continue;
    for (const _xmlNode* row = section->children; row; row = row->next) {
      if (!IsPlainElement(row, kRow)) continue;
      for (const _xmlNode* field = row->children; field; field = field->next)
        if (IsPlainElement(field, kField) && PlainAttribute(field, "repeatcol") &&
            PlainAttributeIs(field, kName, fieldName))
          return true;
    }
  }
  return false;
}

}  // namespace

// The answer of //DataTable[@id=...]/*/Row/Field[@repeatcol and @name=...], found by one
// walk over the elements instead of an XPath run: the fill-out update asks it on every pass.
bool IsInsideRepeatCol(_xmlDoc* doc, const char* fieldName, const char* tableId) {
  if (!doc) return false;
  const std::string table = Text(tableId), field = Text(fieldName);
  std::vector<const _xmlNode*> pending;  // the order does not change the answer
  for (const _xmlNode* node = doc->children; node; node = node->next) pending.push_back(node);
  while (!pending.empty()) {
    const _xmlNode* node = pending.back();
    pending.pop_back();
    if (node->type != XML_ELEMENT_NODE) continue;
    if (IsPlainElement(node, kDataTable) && PlainAttributeIs(node, kId, table) && HasRepeatColField(node, field))
      return true;
    for (const _xmlNode* child = node->children; child; child = child->next)
      if (child->type == XML_ELEMENT_NODE) pending.push_back(child);
  }
  return false;
}

void GetGroupingFieldValue(_xmlDoc* doc, const char16_t* tableId, int row,
                           std::vector<std::pair<std::u16string, std::u16string>>& values) {
  const std::string expression =
      "//DataTable[@id=" + XPathLiteral(Utf8(tableId)) + "]/Body/Row[" + std::to_string(row) + "]/Field";
  for (_xmlNode* field : Query(doc, expression)) {
    if (GetNodeAttrib(field, kAutoPopulate) != kTrue) continue;
    const std::string text = GetNodeValue(field);
    if (!text.empty()) values.emplace_back(groundwork::FromUtf8(GetNodeAttrib(field, kId)), groundwork::FromUtf8(text));
  }
}
