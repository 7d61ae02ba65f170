#include "core/forms/FormDocUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <unordered_set>

#include "core/CoreStrings.h"
#include "core/document/Document.h"
#include "core/document/Hyperlink.h"
#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormDataXml.h"
#include "core/forms/TextSortOrder.h"
#include "core/project/ProjectDocument.h"
#include "core/forms/FormXMLConvert.h"
#include "core/forms/FormXSLTConvert.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/Format.h"
#include "groundwork/HtmlRepair.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

using namespace formxml;

namespace {

bool IsElementNamed(const _xmlNode* node, const char* name) {
  return node->name && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The element itself or its nearest element ancestor for which the test holds; null when
// none does.
template <typename Test>
_xmlNode* FindSelfOrAncestor(_xmlNode* node, Test test) {
  for (; node && node->type == XML_ELEMENT_NODE; node = node->parent) {
    if (test(node)) return node;
  }
  return nullptr;
}

bool IsDataTableElement(_xmlNode* node) { return GetNodeAttrib(node, "datatable") == "table"; }

std::string Utf8(const char16_t* text) { return text ? groundwork::ToUtf8(text) : std::string(); }
std::string Text(const char* text) { return text ? text : ""; }

std::vector<_xmlNode*> Query(_xmlDoc* doc, const std::string& expression) {
  std::vector<_xmlNode*> nodes;
  if (doc) SimpleDoXPath(expression.c_str(), doc, nodes);
  return nodes;
}

std::string TablePath(const std::string& tableId) { return "/Form/DataTable[@id=" + XPathLiteral(tableId) + "]"; }

int Bit(const std::string& word, std::initializer_list<const char*> words) {
  int bit = 1;
  for (const char* candidate : words) {
    if (word == candidate) return bit;
    bit <<= 1;
  }
  return 0;
}

bool PassesMasks(_xmlNode* field, int dataTypeMask, int dataFormMask) {
  const int type = Bit(GetNodeAttrib(field, kDataType), {"integer", "decimal", "text", "date", "richtext"});
  const int form = Bit(GetNodeAttrib(field, kDataForm), {kSingle, kList, kTrueFalse});
  return (type & dataTypeMask) && (form & dataFormMask);
}

template <typename Container>
void Collect(_xmlDoc* doc, const std::string& expression, const char* attribute, bool keepEmpty, int typeMask,
             int formMask, bool masked, Container& out) {
  for (_xmlNode* node : Query(doc, expression)) {
    if (masked && !PassesMasks(node, typeMask, formMask)) continue;
    const std::string value = GetNodeAttrib(node, attribute);
    if (value.empty() && !keepEmpty) continue;
    out.insert(out.end(), groundwork::FromUtf8(value));
  }
}

// Resets the entries of a row that stays although it was deleted.
void ResetEntries(_xmlNode* row) {
  for (_xmlNode* entry : formdoc::ElementChildren(row)) InitializeXMLFieldEntry(entry, nullptr, false);
}

}  // namespace

std::u16string CreateNewControlID() { return groundwork::GUIDToString(groundwork::CreateGUID(), true); }

bool IsNodeInDataTable(_xmlNode* node) { return FindSelfOrAncestor(node, IsDataTableElement) != nullptr; }

bool IsNodeInRepeatRow(_xmlNode* node) {
  return FindSelfOrAncestor(node, [](_xmlNode* n) {
           return IsElementNamed(n, "tr") && !GetNodeAttrib(n, "repeatrowindex").empty();
         }) != nullptr;
}

bool IsNodeInRepeatCol(_xmlNode* node) {
  return FindSelfOrAncestor(node, [](_xmlNode* n) {
           return IsElementNamed(n, "td") && !GetNodeAttrib(n, "repeatcolindex").empty();
         }) != nullptr;
}

std::string GetNodeDataTableId(_xmlNode* node) {
  _xmlNode* table = FindSelfOrAncestor(node, IsDataTableElement);
  return table ? GetNodeAttrib(table, "id") : std::string();
}

std::string GetNodeDataTableSection(_xmlNode* node) {
  std::string section;
  FindSelfOrAncestor(node, [&section](_xmlNode* n) {
    if (!IsElementNamed(n, "tbody")) return false;
    const std::string value = GetNodeAttrib(n, "datatable");
    if (value == "header") section = "Header";
    if (value == "body") section = "Body";
    if (value == "footer") section = "Footer";
    return !section.empty();
  });
  return section;
}

bool ValidateHTML(const char* html) {
  if (!html || !*html) return false;
  const std::string xhtml = ConvertHtmlToXHtml(html, nullptr);
  if (xhtml.empty()) return false;
  const std::string dataXml = ConvertXHTMLToFormXML(xhtml.c_str());
  const std::string xslt = CreateFormXSLT(xhtml.c_str(), "");
  if (dataXml.empty() || xslt.empty()) return false;
  return !DoRestrictedXSLT(xslt.c_str(), dataXml.c_str()).empty();
}

// ---- Field data validation ----------------------------------------------------------------

namespace {

// A typed field that ValidateFieldData checks: it holds one value that the user typed.
bool IsTypedUserValue(_xmlNode* field, const std::string& value) {
  return !value.empty() && GetNodeAttrib(field, kDataForm) == kSingle && GetNodeAttrib(field, kFormula).empty() &&
         GetNodeAttrib(field, kDataSrc).empty();
}

// True when the stored value suits the field's data type; otherwise the hint says what
// would.
bool IsValidStoredValue(_xmlNode* field, const std::u16string& value, CFormCtrlDataValidation::FormatCache& formats,
                        std::u16string& hint) {
  const std::string dataType = GetNodeAttrib(field, kDataType);
  if (dataType == "integer" || dataType == "decimal") {
    CFormCtrlDataValidation validation(false);
    validation.SetDataType(dataType == "integer" ? eCtrlDataTypeInteger : eCtrlDataTypeDecimal);
    validation.SetFormatString(groundwork::FromUtf8(GetNodeAttrib(field, kFormat)).c_str(), formats);
    return validation.Validate(value.c_str(), hint, false);
  }
  if (dataType == kDate) {
    if (groundwork::IsDateFormat(value.c_str(), LOCALE_USER_DEFAULT)) return true;
    std::u16string today;
    groundwork::ConvertDateToStr(groundwork::GetCurrentDate(), u"ddddd", today, LOCALE_USER_DEFAULT);
    hint = groundwork::Format(CoreString(IDS_USE_DATE_FORMAT).c_str(), today);
    return false;
  }
  return true;
}

}  // namespace

bool ValidateFieldData(_xmlDoc* doc, std::u16string& message) {
  if (!doc) return true;
  bool valid = true;
  CFormCtrlDataValidation::FormatCache formats;
  for (_xmlNode* field : Query(doc, "//Field")) {
    const std::string stored = GetNodeValue(field);
    if (!IsTypedUserValue(field, stored)) continue;
    const std::u16string value = groundwork::FromUtf8(stored);
    std::u16string hint;
    if (IsValidStoredValue(field, value, formats, hint)) continue;
    SetNodeValue(field, "", true);
    valid = false;
    // The value is an argument, never part of the pattern, whatever it holds.
    if (message.empty()) message = groundwork::Format(CoreString(IDS_INVALID_FORMAT).c_str(), value, hint);
  }
  return valid;
}

// ---- Fields ---------------------------------------------------------------------------------

_xmlNode* InitializeXMLFieldEntry(_xmlNode* field, FieldInitialValues* initialValues, bool markModified) {
  if (!field) return field;
  const std::string dataForm = GetNodeAttrib(field, kDataForm);
  const std::string dataType = GetNodeAttrib(field, kDataType);
  const std::string defaultValue = GetNodeAttrib(field, kDefaultValue);
  bool done = false;
  if (initialValues) {
    auto it = initialValues->find(groundwork::FromUtf8(GetNodeAttrib(field, kId)));
    if (it != initialValues->end() && !it->second.empty()) {
      SetNodeValue(field, groundwork::ToUtf8(it->second).c_str(), true);
      done = true;
    }
  }
  if (!done) {
    if (dataForm == kSingle) {
      if (dataType == kRichText) field = EmptyNode(field, false);
      SetNodeValue(field, defaultValue.c_str(), true);
    } else if (dataForm == kTrueFalse) {
      SetNodeAttrib(field, kChecked, defaultValue == "checked" ? kTrue : kFalse);
    } else {
      const int position = defaultValue.empty() ? -1 : groundwork::BaseStrToInt(groundwork::FromUtf8(defaultValue).c_str(), 0);
      int index = 0;
      for (_xmlNode* child : formdoc::ElementChildren(field)) {
        if (!IsElementNamed(child, kItem)) continue;
        if (index++ == position) {
          SetNodeAttrib(child, kSelected, kTrue);
        } else {
          RemoveNodeAttrib(child, kSelected);
        }
      }
    }
  }
  SetNodeAttrib(field, kDataId, "");
  if (markModified) SetNodeAttrib(field, kModified, kTrue);
  return field;
}

std::string GetFieldValue(_xmlNode* field, bool referenceText) {
  if (!field) return std::string();
  const std::string dataForm = GetNodeAttrib(field, kDataForm);
  if (dataForm == kList) {
    _xmlNode* item = SimpleDoXPath("Item[@selected='true']", field);
    if (!item) return std::string();
    const std::string source = GetNodeAttrib(field, kDataSrc);
    if (referenceText && (source == "/task/tool" || source == "/xvariable/activity" || source == "/yvariable/activity")) {
      return GetNodeValue(item);
    }
    return GetNodeAttrib(item, kValue);
  }
  if (dataForm == kTrueFalse) {
    return GetNodeAttrib(field, GetNodeAttrib(field, kChecked) == kTrue ? kValueChecked : kValueUnchecked);
  }
  return GetNodeValue(field);
}

void RetrieveFieldData(_xmlDoc* doc, const char16_t* fieldId, std::u16string& value) {
  if (!doc) return;
  if (_xmlNode* field = SimpleDoXPath(("//Field[@id=" + XPathLiteral(Utf8(fieldId)) + "]").c_str(), doc)) {
    value = groundwork::FromUtf8(GetNodeValue(field));
  }
}

void GetDataFromXML(_xmlDoc* doc, const char* fieldId, const char* tableId, const char* section,
                    std::vector<std::string>& values) {
  std::string expression = "/Form/";
  if (tableId && *tableId) {
    expression += "DataTable[@id=" + XPathLiteral(tableId) + "]/" + Text(section) + "/Row/";
  }
  expression += "Field[@id=" + XPathLiteral(Text(fieldId)) + "]";
  for (_xmlNode* field : Query(doc, expression)) values.push_back(GetNodeValue(field));
}

void GetFieldNames(_xmlDoc* doc, std::set<std::u16string>& names, int dataTypeMask, int dataFormMask) {
  Collect(doc, "//Field", kName, true, dataTypeMask, dataFormMask, true, names);
}

void GetFieldKeys(_xmlDoc* doc, std::set<std::u16string>& keys) { Collect(doc, "//Field", kKey, false, 0, 0, false, keys); }
void GetDataTableNames(_xmlDoc* doc, std::set<std::u16string>& names) {
  Collect(doc, "//DataTable", kName, false, 0, 0, false, names);
}
void GetDataTableKeys(_xmlDoc* doc, std::set<std::u16string>& keys) {
  Collect(doc, "//DataTable", kKey, false, 0, 0, false, keys);
}
void GetGraphNames(_xmlDoc* doc, std::set<std::u16string>& names) { Collect(doc, "//Graph", kName, false, 0, 0, false, names); }
void GetGraphKeys(_xmlDoc* doc, std::set<std::u16string>& keys) { Collect(doc, "//Graph", kKey, false, 0, 0, false, keys); }

void GetFieldNamesGlobal(_xmlDoc* doc, std::vector<std::u16string>& names, int dataTypeMask, int dataFormMask) {
  Collect(doc, "//Field[not(@repeatcol) and name(../..) != 'Body']", kName, true, dataTypeMask, dataFormMask, true,
          names);
}

void GetFieldNamesInDataTable(_xmlDoc* doc, const char16_t* tableName, std::vector<std::u16string>& names,
                              int dataTypeMask, int dataFormMask) {
  Collect(doc, "//DataTable[@name=" + XPathLiteral(Utf8(tableName)) + "]/Body/Row[1]/Field", kName, true,
          dataTypeMask, dataFormMask, true, names);
}

// ---- Repeating rows and columns --------------------------------------------------------------

std::vector<_xmlNode*> formdoc::TableSectionRows(_xmlDoc* doc, const std::string& tableId, const char* section) {
  return Query(doc, TablePath(tableId) + "/" + Text(section) + "/Row");
}

std::vector<_xmlNode*> formdoc::ElementChildren(_xmlNode* node) {
  std::vector<_xmlNode*> children;
  for (_xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) children.push_back(child);
  }
  return children;
}

std::vector<_xmlNode*> formdoc::RepeatColCells(_xmlNode* row) {
  std::vector<_xmlNode*> cells;
  for (_xmlNode* child = row ? row->children : nullptr; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && GetNodeAttrib(child, kRepeatCol) == kTrue) cells.push_back(child);
  }
  return cells;
}

void formdoc::InsertCopy(_xmlNode* model, _xmlNode* copy, bool before) {
  if (before) {
    xmlAddPrevSibling(model, copy);
  } else {
    xmlAddNextSibling(model, copy);
  }
}

void formdoc::DeleteRowOf(std::vector<_xmlNode*>& rows, int row) {
  if (row < 1) return;
  if (rows.size() >= 2) {
    if (static_cast<size_t>(row) > rows.size()) return;
    DeleteNode(rows[row - 1]);
    rows.erase(rows.begin() + (row - 1));
  } else if (rows.size() == 1 && row == 1) {
    ResetEntries(rows[0]);
  }
}

void formdoc::DeleteCellOf(std::vector<_xmlNode*>& cells, int column) {
  if (column < 1) return;
  if (cells.size() >= 2) {
    if (static_cast<size_t>(column) > cells.size()) return;
    DeleteNode(cells[column - 1]);
    cells.erase(cells.begin() + (column - 1));
  } else if (cells.size() == 1 && column == 1) {
    cells[0] = InitializeXMLFieldEntry(cells[0], nullptr, false);
  }
}

void AddRowToXMLDoc(_xmlDoc* doc, const char16_t* tableId, int row, bool before, FieldInitialValues* initialValues) {
  AddRowToXMLDoc(doc, tableId, row, before, initialValues, [](_xmlNode*) {});
}

void AddColumnToXMLDoc(_xmlDoc* doc, const char16_t* tableId, int column, bool before) {
  for (const char16_t* section : {u"Header", u"Body", u"Footer"}) {
    AddColumnToSection(doc, tableId, section, column, before, [](_xmlNode*) {});
  }
}

void DeleteRowFromXMLDoc(_xmlDoc* doc, const char16_t* tableId, int row) {
  std::vector<_xmlNode*> rows = formdoc::TableSectionRows(doc, Utf8(tableId), kBody);
  formdoc::DeleteRowOf(rows, row);
}

void DeleteColumnFromSection(_xmlDoc* doc, const char* tableId, const char* section, int column) {
  if (column < 1) return;
  for (_xmlNode* row : formdoc::TableSectionRows(doc, Text(tableId), section)) {
    std::vector<_xmlNode*> cells = formdoc::RepeatColCells(row);
    formdoc::DeleteCellOf(cells, column);
  }
}

void DeleteColumnFromXMLDoc(_xmlDoc* doc, const char16_t* tableId, int column) {
  const std::string id = Utf8(tableId);
  for (const char* section : {kHeader, kBody, kFooter}) DeleteColumnFromSection(doc, id.c_str(), section, column);
}

int GetNumberOfRepeatingRowsFromXMLDoc(_xmlDoc* doc, const char16_t* tableId) {
  return static_cast<int>(formdoc::TableSectionRows(doc, Utf8(tableId), kBody).size());
}

int GetNumberOfRepeatingColumnsFromXMLDoc(_xmlDoc* doc, const char16_t* tableId) {
  const std::string table = TablePath(Utf8(tableId));
  for (const char* section : {kHeader, kBody, kFooter}) {
    const size_t count = Query(doc, table + "/" + section + "/Row[1]/*[@repeatcol]").size();
    if (count > 0) return static_cast<int>(count);
  }
  return 0;
}

void SetRowItemsDirty(_xmlNode* row) {
  for (_xmlNode* child : formdoc::ElementChildren(row)) {
    if (IsElementNamed(child, kField)) SetNodeAttrib(child, kModified, kTrue);
  }
}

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
    SetNodeValue(field, groundwork::ToUtf8(text).c_str(), true);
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

// The n-th (1-based) field child of the row with the id; null when the row holds fewer.
_xmlNode* NthFieldWithId(_xmlNode* row, const std::string& id, int n) {
  for (_xmlNode* child = row->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && IsElementNamed(child, kField) && GetNodeAttrib(child, kId) == id && --n == 0) {
      return child;
    }
  }
  return nullptr;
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
        AddColumnToXMLDoc(doc, tableId.c_str(), model, false);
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
  _xmlNode* table = doc ? SimpleDoXPath(("//DataTable[@id=" + XPathLiteral(groundwork::ToUtf8(table16)) + "]").c_str(), doc)
                        : nullptr;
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
          formdoc::CopyRow(rows.back(), false, nullptr, [](_xmlNode*) {});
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

bool IsInsideRepeatCol(_xmlDoc* doc, const char* fieldName, const char* tableId) {
  return doc && SimpleDoXPath(("//DataTable[@id=" + XPathLiteral(Text(tableId)) + "]/*/Row/Field[@repeatcol and @name=" +
                               XPathLiteral(Text(fieldName)) + "]")
                                  .c_str(),
                              doc);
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
  _xmlNode* table = SimpleDoXPath(("//DataTable[@id=" + XPathLiteral(Utf8(tableId)) + "]").c_str(), doc);
  if (!table) return;
  std::string expression = "Body/Row/" + FieldWithId(Utf8(fieldId));
  if (position != -1) expression += "[" + std::to_string(position) + "]";
  const std::vector<_xmlNode*> fields = QueryFrom(table, expression);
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

// ---- Hyperlink upkeep ---------------------------------------------------------------------------

namespace {

// The internal hyperlink elements of a data XML or a stylesheet, in document order. The
// "clv" prefix is the document's own binding.
class CStoredLinks {
 public:
  CStoredLinks(_xmlDoc* doc, bool stylesheet) : m_stylesheet(stylesheet) {
    if (!doc) return;
    std::vector<_xmlNode*> links;
    if (stylesheet) {
      DoXPath("//*[@clv:control='hyperlink']", doc, links);
    } else if (SimpleDoXPath("//Field[@datatype='richtext']", doc)) {
      // Every link of the document, once, however many rich-text fields there are.
      DoXPath("//a[@clv:control='hyperlink']", doc, links);
    }
    for (_xmlNode* link : links) {
      if (GetNodeAttrib(link, "hyperlink-type") == "internal") m_links.push_back(link);
    }
  }

  const std::vector<_xmlNode*>& Links() const { return m_links; }

  std::u16string Read(_xmlNode* link, const char* name) const {
    std::string value = GetNodeAttrib(link, name);
    if (m_stylesheet) {
      groundwork::StringReplace(value, kFormLeftBraceMarker, "{");
      groundwork::StringReplace(value, kFormRightBraceMarker, "}");
    }
    return groundwork::FromUtf8(value);
  }

  void Write(_xmlNode* link, const char* name, const std::u16string& value) const {
    std::string text = groundwork::ToUtf8(value);
    if (m_stylesheet) {
      // Braces in an attribute of a literal result element would start an expression.
      groundwork::StringReplace(text, "{", kFormLeftBraceMarker);
      groundwork::StringReplace(text, "}", kFormRightBraceMarker);
    }
    SetNodeAttrib(link, name, text.c_str());
  }

  void SetToolName(_xmlNode* link, const std::u16string& name) const {
    Write(link, "clv:hyperlink-toolname", name);
    SetTitle(link, name);
  }
  void SetTitle(_xmlNode* link, const std::u16string& name) const {
    Write(link, "title", CoreString(IDS_GO_TO) + u" " + name);
  }
  void FillEmptyTitle(_xmlNode* link, const std::u16string& name) const {
    if (GetNodeAttrib(link, "title").empty()) SetTitle(link, name);
  }

 private:
  bool m_stylesheet;
  std::vector<_xmlNode*> m_links;
};

std::u16string OrEmpty(const char16_t* text) { return text ? text : u""; }

// The project's document that a link's URL names, or null.
CDocument* LinkedDocument(CProjectDocument* project, const std::u16string& url) {
  const GUID guid = groundwork::StringToGUID(url.c_str());
  return guid == GUID{} ? nullptr : project->FindDocument(guid);
}

void UpdatePass(_xmlDoc* doc, bool stylesheet, const char16_t* newHintText, const char16_t* oldHintText,
                const char16_t* newNameText, CProjectDocument* project) {
  if (!doc || !project) return;
  const std::u16string newHint = OrEmpty(newHintText);
  const std::u16string oldHint = OrEmpty(oldHintText);
  const std::u16string newName = OrEmpty(newNameText);
  const CStoredLinks links(doc, stylesheet);
  for (_xmlNode* link : links.Links()) {
    const std::u16string hint = links.Read(link, "hyperlink-toolhint");
    const std::u16string url = links.Read(link, "hyperlink-url");
    const std::u16string toolName = links.Read(link, "hyperlink-toolname");
    CDocument* target = LinkedDocument(project, url);
    bool matched = false;
    if (!oldHint.empty()) {
      matched = hint == oldHint;
      if (matched) links.Write(link, "clv:hyperlink-toolhint", newHint);
    } else {
      matched = hint == newHint;
    }
    // A link takes the name by its hint, or because its document now has that name; a
    // link without a document is never renamed by the name alone.
    const bool byHint = matched && !newName.empty() && !newHint.empty();
    const bool byDocument = target && newName == OrEmpty(target->GetName()) &&
                            target->GetPersistID() == groundwork::StringToGUID(url.c_str());
    if (byHint || byDocument) links.SetToolName(link, newName);
    links.FillEmptyTitle(link, toolName);
  }
}

void DeletePass(_xmlDoc* doc, bool stylesheet, const char16_t* hintText, CProjectDocument* project) {
  if (!doc || !project) return;
  const std::u16string hint = OrEmpty(hintText);
  const CStoredLinks links(doc, stylesheet);
  for (_xmlNode* link : links.Links()) {
    const std::u16string url = links.Read(link, "hyperlink-url");
    const bool byHint = !hint.empty() && links.Read(link, "hyperlink-toolhint") == hint;
    if (byHint || (!url.empty() && !LinkedDocument(project, url))) DeleteNode(link);
  }
}

void ValidationPass(_xmlDoc* doc, bool stylesheet, CProjectDocument* project) {
  if (!doc || !project) return;
  const CStoredLinks links(doc, stylesheet);
  for (_xmlNode* link : links.Links()) {
    const std::u16string hint = links.Read(link, "hyperlink-toolhint");
    const std::u16string toolName = links.Read(link, "hyperlink-toolname");
    const std::u16string url = links.Read(link, "hyperlink-url");
    const std::u16string viewGuid = links.Read(link, "hyperlink-toolguid");
    std::u16string repaired;
    switch (ValidateHyperlinks(url.c_str(), toolName.c_str(), viewGuid.c_str(), hint.c_str(), project, repaired)) {
      case 1:
        DeleteNode(link);
        break;
      case 2:
        links.SetToolName(link, repaired);
        break;
      case 3:
        links.Write(link, "clv:hyperlink-toolhint", repaired);
        break;
      default:
        links.FillEmptyTitle(link, toolName);
        break;
    }
  }
}

}  // namespace

void UpdateHyperlinksInFormXML(_xmlDoc* dataXml, const char16_t* newHint, const char16_t* oldHint,
                               const char16_t* newName, CProjectDocument* project) {
  UpdatePass(dataXml, false, newHint, oldHint, newName, project);
}

void UpdateHyperlinksInFormXSLT(_xmlDoc* xslt, const char16_t* newHint, const char16_t* oldHint,
                                const char16_t* newName, CProjectDocument* project) {
  UpdatePass(xslt, true, newHint, oldHint, newName, project);
}

void DeleteHyperlinksNodeFormXML(_xmlDoc* dataXml, const char16_t* hint, CProjectDocument* project) {
  DeletePass(dataXml, false, hint, project);
}

void DeleteHyperlinksNodeFormXSLT(_xmlDoc* xslt, const char16_t* hint, CProjectDocument* project) {
  DeletePass(xslt, true, hint, project);
}

void UpdateHyperlinksOnViewOpenXML(_xmlDoc* dataXml, CProjectDocument* project) {
  ValidationPass(dataXml, false, project);
}

void UpdateHyperlinksOnViewOpenXSLT(_xmlDoc* xslt, CProjectDocument* project) { ValidationPass(xslt, true, project); }
