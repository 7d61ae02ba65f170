/*
 * Keeps the data bindings of an HTML table in step with its repeating row and column.
 * CheckDataTableBindings collects the bound controls, compares each path with the item its cell
 * repeats over and unbinds those that do not fit. The two CHtmlElemResetDataID classes look up one
 * data id in the form data XML when constructed, and OnElementFound then writes it to the controls
 * it is called with.
 */
#include "lv/formdialogs/DataTableBindings.h"

#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/forms/FormDataXml.h"
#include "core/forms/FormSharedData.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/formdialogs/HtmlElementProperties.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;

namespace {

constexpr int kCollectionFlag = 2;
constexpr int kSingleItem = 2;

std::u16string Attribute(IHTMLElement* element, const char16_t* name) {
  std::u16string value;
  GetHTMLNodeAttribute(element, name, value);
  return value;
}

// The controls are gathered before any is changed, since Unbind removes the very attribute the
// finder searches for.
std::vector<ComPtr<IHTMLElement>> BoundControls(IHTMLElement* table) {
  CHtmlElemFindByAttribute finder(u"clv:datasrc", /*stopAtFirst=*/false);
  IterateHtmlDocDown(table, &finder);
  std::vector<ComPtr<IHTMLElement>> found;
  for (int i = 0; i < finder.GetNumberOfElements(); ++i) {
    IHTMLElement* element = nullptr;
    finder.GetElement(&element, i);
    found.push_back(ComPtr<IHTMLElement>::Adopt(element));
  }
  return found;
}

// A fixed cell may only name a single item; an unknown type keeps its binding.
bool FixedCellUnfit(const std::u16string& path) {
  CCatalogItem* type = FindCatalogItemForDataSrc(path);
  if (!type) return false;
  // A type whose flag reads 2 keeps the binding; one whose flag reads 1 loses it.
  return groundwork::BaseStrToInt(type->GetItemFlag(kCollectionFlag).c_str(), 0) != kSingleItem;
}

// Only the item part of the path is compared, so different properties of the row's item all fit in
// the repeating row. The crossing of repeating row and column is tested first and fits no path;
// otherwise the row test alone would decide for it.
bool IsUnfit(const CDataTableHelper& helper, IHTMLTableCell* cell, const std::u16string& path,
             const std::u16string& rowItem, const std::u16string& colItem) {
  const std::u16string item = GetDataItemFromDataSrc(path.c_str());
  const bool inRow = helper.IsTableCellInRepeatingRow(cell);
  const bool inCol = helper.IsTableCellInRepeatingCol(cell);
  if (inRow && inCol) return true;
  if (inRow) return item != rowItem;
  if (inCol) return item != colItem;
  return FixedCellUnfit(path);
}

bool TakesTextType(const std::u16string& kind) {
  for (const char16_t* text : {u"text", u"rotatedtext", u"list", u"dropdown", u"optiongroup"})
    if (kind == text) return true;
  return false;
}

// Leaves the control as an editable, unbound one. Kinds outside the text list keep their data
// type.
void Unbind(IHTMLElement* control) {
  RemoveHTMLNodeAttribute(control, u"clv:datasrc");
  RemoveHTMLNodeAttribute(control, u"clv:invalid-datasrc");
  SetHTMLNodeAttribute(control, u"clv:read-only", u"false");
  if (TakesTextType(Attribute(control, u"clv:control"))) SetHTMLNodeAttribute(control, u"clv:datatype", u"text");
}

std::u16string DataIdOf(_xmlNode* node) { return groundwork::FromUtf8(GetNodeAttrib(node, "dataid")); }

std::string TablePath(const std::u16string& tableId) {
  // The id is quoted as an XPath literal, so an id that contains a quotation mark still gives a
  // well-formed expression.
  return "//DataTable[@id=" + formxml::XPathLiteral(groundwork::ToUtf8(tableId)) + "]";
}

}  // namespace

void CheckDataTableBindings(IHTMLElement* table) {
  const ComPtr<IHTMLTable> model = webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable);
  if (!model) return;
  const CDataTableHelper helper(model.get());
  const std::u16string rowItem = GetDataItemFromDataSrc(Attribute(table, u"clv:datasrc-row").c_str());
  std::u16string colSource = Attribute(table, u"clv:datasrc-col");
  int repeatCol = -1;
  if (!helper.HasRepeatCol(&repeatCol) && !colSource.empty()) {
    // Clearing the local copy as well as the attributes keeps colItem from naming the item of a
    // column that no longer repeats.
    colSource.clear();
    for (const char16_t* name : {u"clv:datasrc-col", u"clv:datamode-col", u"clv:filter-col"})
      RemoveHTMLNodeAttribute(table, name);
  }
  const std::u16string colItem = GetDataItemFromDataSrc(colSource.c_str());
  for (const ComPtr<IHTMLElement>& control : BoundControls(table)) {
    const std::u16string path = Attribute(control.get(), u"clv:datasrc");
    if (path.empty()) continue;
    IHTMLTableCell* raw = nullptr;
    GetEnclosingTableCell(control.get(), &raw);
    const auto cell = ComPtr<IHTMLTableCell>::Adopt(raw);
    // A control outside any table cell keeps its binding.
    if (cell && IsUnfit(helper, cell.get(), path, rowItem, colItem)) Unbind(control.get());
  }
}

bool CHtmlElemResetDataID::OnElementFound(IHTMLElement* element) {
  // Replaces ids only: a control that has no data id yet does not get one.
  if (!Attribute(element, u"clv:control").empty() && !Attribute(element, u"clv:dataid").empty())
    SetHTMLNodeAttribute(element, u"clv:dataid", m_dataId.c_str());
  return true;
}

namespace {

// The row index counts from 0 and XPath positions from 1, so index 2 reads Row[3]. The id comes
// from a field with a non-empty dataid; a negative index, a missing row or a row without such a
// field gives an empty id.
std::u16string RowDataId(_xmlDoc* dataXml, const std::u16string& tableId, int rowIndex) {
  if (!dataXml || rowIndex < 0) return {};
  const std::string rowPath = TablePath(tableId) + "/Body/Row[" + std::to_string(rowIndex + 1) + "]";
  _xmlNode* row = SimpleDoXPath(rowPath.c_str(), dataXml);
  _xmlNode* field = row ? SimpleDoXPath(".//Field[string-length(@dataid) > 0]", row) : nullptr;
  return field ? DataIdOf(field) : std::u16string();
}

// The column index counts only repeating fields with a non-empty id, not table columns. With the
// ids "", "a" and "b", index 0 gives "a" and index 1 gives "b"; index 2 runs off the end and gives
// an empty id.
std::u16string ColDataId(_xmlDoc* dataXml, const std::u16string& tableId, int columnIndex) {
  if (!dataXml || columnIndex < 0) return {};
  const std::string rowPath = TablePath(tableId) + "//Row[.//Field/@repeatcol='true' and .//Field/@dataid]";
  _xmlNode* row = SimpleDoXPath(rowPath.c_str(), dataXml);
  if (!row) return {};
  std::vector<_xmlNode*> fields;
  SimpleDoXPath("./Field[@repeatcol='true' and @dataid]", row, fields);
  int count = 0;
  for (_xmlNode* field : fields) {
    const std::u16string id = DataIdOf(field);
    if (id.empty()) continue;
    // Compares before counting up, so the first field with an id is number 0.
    if (count++ == columnIndex) return id;
  }
  return {};
}

}  // namespace

// The XML is searched once, here; later calls of OnElementFound use the id found.
CHtmlElemResetDataIDForRow::CHtmlElemResetDataIDForRow(_xmlDoc* dataXml, const std::u16string& tableId, int rowIndex)
    : CHtmlElemResetDataID(RowDataId(dataXml, tableId, rowIndex)) {}

CHtmlElemResetDataIDForCol::CHtmlElemResetDataIDForCol(_xmlDoc* dataXml, const std::u16string& tableId, int columnIndex)
    : CHtmlElemResetDataID(ColDataId(dataXml, tableId, columnIndex)) {}
