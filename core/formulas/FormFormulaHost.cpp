/*
 * Feeds the formulas of one form with values and stores their results in the project's data items.
 * A variable is looked up among the Field elements of the form's data XML and becomes a grid of
 * values shaped by where those fields stand; a data-source path is resolved to data items of the
 * store and read or written there. SetOutputField has to come before GetData and SetData, because
 * the output field decides which data items a path means and under which ID they are locked.
 * Failures travel inside the values as missing entries with a code, not as exceptions. An index
 * built in one walk over the XML can stand in for the XPath searches by key and by name.
 */
#include "core/formulas/FormFormulaHost.h"

#include <libxml/tree.h>

#include <cmath>
#include <set>

#include "core/CoreStrings.h"
#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/formulas/FormulaResultText.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataItemsOfType.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"

namespace {

constexpr int kDataMissing = 211;
constexpr int kCountMismatch = 213;
constexpr int kTypeNotSupported = 218;
constexpr int kWriteRefused = 1203;

// Folds only the first argument, so the second must be given in lower case. A null name matches
// nothing.
bool SameAsciiText(const xmlChar* a, const char* b) {
  return a && platform::AsciiLower(reinterpret_cast<const char*>(a)) == b;
}

// The "Row" element that holds the field directly, or null.
_xmlNode* RowOf(_xmlNode* field) {
  _xmlNode* parent = field ? field->parent : nullptr;
  return parent && parent->type == XML_ELEMENT_NODE && SameAsciiText(parent->name, "row") ? parent : nullptr;
}

// Looks at the direct parent of the row only; a row nested deeper inside a body does not count.
bool InBody(_xmlNode* row) {
  _xmlNode* section = row ? row->parent : nullptr;
  return section && section->type == XML_ELEMENT_NODE && SameAsciiText(section->name, "body");
}

std::u16string Attr(_xmlNode* node, const char* name) { return groundwork::FromUtf8(GetNodeAttrib(node, name)); }

int FlagAsInt(const std::u16string& text) { return groundwork::BaseStrToInt(text.c_str(), 0); }

}  // namespace

// Takes the place of one XPath search per name, so it must pick the same elements as //Field would
// and in the same order. The vectors hold bare pointers into the document, which has to outlive
// the index.
CFormFieldIndex::CFormFieldIndex(_xmlDoc* dataXml) {
  _xmlNode* node = dataXml ? xmlDocGetRootElement(dataXml) : nullptr;
  // Document order without recursion: down first, then along, then back up.
  while (node) {
    // An unprefixed name in XPath means no namespace and exact case, hence both tests. A field
    // lacking "key" or "name" is simply not filed in that map.
    if (node->type == XML_ELEMENT_NODE && !node->ns && xmlStrEqual(node->name, groundwork::ToXmlChar("Field"))) {
      if (xmlHasProp(node, groundwork::ToXmlChar("key"))) m_byKey[GetNodeAttrib(node, "key")].push_back(node);
      if (const xmlAttr* name = xmlHasProp(node, groundwork::ToXmlChar("name"))) {
        m_byName[GetNodeAttrib(node, "name")].push_back(node);
        // xmlHasProp ignores namespaces and may return a default declared in the DTD instead of a
        // real attribute. One such field is enough to keep m_plainNames false for the whole index.
        m_plainNames = m_plainNames && name->type == XML_ATTRIBUTE_NODE && !name->ns;
      }
    }
    // Only elements are entered: the child of an entity reference is the entity's declaration, and
    // following it would lead the walk out of the tree.
    if (node->children && node->type == XML_ELEMENT_NODE) {
      node = node->children;
      continue;
    }
    // Climbs until some ancestor has a next sibling. Reaching the document node means that
    // everything was visited, and ends the outer loop.
    while (node && !node->next) {
      node = node->parent;
      if (node && node->type == XML_DOCUMENT_NODE) node = nullptr;
    }
    if (node) node = node->next;
  }
}

namespace {

bool IsPlain(const _xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && !node->ns && xmlStrEqual(node->name, groundwork::ToXmlChar(name));
}

// The attribute in no namespace, as [@name] selects it: its text, or none.
std::optional<std::string> PlainAttributeText(const _xmlNode* node, const char* name) {
  for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
    if (attr->ns || !xmlStrEqual(attr->name, groundwork::ToXmlChar(name))) continue;
    xmlChar* text = xmlNodeListGetString(node->doc, attr->children, 1);
    std::string value = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return value;
  }
  return std::nullopt;
}

}  // namespace

// Climbs from each field of that name through Row and one element of whatever name to DataTable,
// the path read backwards. No answer is different from false: the caller then has to evaluate the
// path itself.
std::optional<bool> CFormFieldIndex::HasRepeatColField(const std::string& field, const std::string& table) const {
  if (!m_plainNames) return std::nullopt;
  for (_xmlNode* node : ByName(field)) {
    const _xmlNode* row = node->parent;
    const _xmlNode* section = row ? row->parent : nullptr;
    const _xmlNode* dataTable = section ? section->parent : nullptr;
    if (!IsPlain(row, "Row") || !section || section->type != XML_ELEMENT_NODE || !IsPlain(dataTable, "DataTable"))
      continue;
    // The mere presence of "repeatcol" counts, as in the path, so repeatcol="false" passes here,
    // whereas GetRepeatKind asks for the value "true".
    if (!PlainAttributeText(node, "repeatcol") || PlainAttributeText(node, "name") != field) continue;
    if (PlainAttributeText(dataTable, "id") == table) return true;
  }
  return false;
}

const std::vector<_xmlNode*>& CFormFieldIndex::Lookup(const Map& map, const std::string& text) {
  // Shared empty result, so that a miss can be returned by reference too.
  static const std::vector<_xmlNode*> kNone;
  const auto found = map.find(text);
  return found == map.end() ? kNone : found->second;
}

CFormFormulaHost::CFormFormulaHost(CFormDocument* form, const CFormFieldIndex* index) : m_pForm(form), m_pIndex(index) {
  if (!form) return;
  m_pDataXml = form->GetDataXmlDoc();
  m_pDataStore = form->GetDataStore();
  m_sFormName = form->GetName() ? form->GetName() : u"";
  m_sFormId = groundwork::GUIDToString(form->GetPersistID(), /*withoutBraces=*/false);
  if (m_pDataXml) m_pXPath = std::make_unique<CDoXPath>(m_pDataXml, nullptr);
}

CFormFormulaHost::~CFormFormulaHost() = default;

// Built from the form's ID and not its name, so renaming the form leaves it unchanged.
// StorePropertyValue compares this text to tell its own earlier lock from a foreign one; a change
// of the format would make existing locks look foreign.
std::u16string CFormFormulaHost::GetLockID() const { return m_sFormId + u" - " + m_sOutputField; }

std::u16string CFormFormulaHost::GetLockUIName() const {
  return m_sOutputField + u" formula in the " + m_sFormName + u" form";
}

// Expects the name already in upper case, because it is compared exactly with the "key" attribute.
const std::vector<_xmlNode*>& CFormFormulaHost::FindFieldNodes(const std::u16string& upperName) {
  auto found = m_fieldCache.find(upperName);
  if (found != m_fieldCache.end()) return found->second;
  // The entry is made before the search, so a name without fields is remembered as empty and not
  // searched again.
  std::vector<_xmlNode*>& nodes = m_fieldCache[upperName];
  if (m_pIndex)
    nodes = m_pIndex->ByKey(groundwork::ToUtf8(upperName));
  else if (m_pXPath)
    m_pXPath->DoXPath(("//Field[@key=" + SafeXPathString(groundwork::ToUtf8(upperName)) + "]").c_str(), nodes);
  return nodes;
}

// The first field decides for all: 0 is a repeating column in a body row, 1 a plain field in a
// body row, 2 a repeating column in a row outside the body, 3 a plain field in such a row, 4 no
// field or no row around it.
int CFormFormulaHost::GetRepeatKind(const std::vector<_xmlNode*>& fields) const {
  if (fields.empty()) return 4;
  _xmlNode* field = fields.front();
  _xmlNode* row = RowOf(field);
  if (!row) return 4;
  const bool repeating = platform::AsciiLower(GetNodeAttrib(field, "repeatcol")) == "true";
  if (InBody(row)) return repeating ? 0 : 1;
  return repeating ? 2 : 3;
}

// The body rows that hold one of the fields: counted from the fields themselves, with the
// same case-blind element names by which the repeat kind was decided.
int CFormFormulaHost::CountBodyRows(const std::vector<_xmlNode*>& fields) const {
  // A set, because a row with several repeating columns is met once per column but must count
  // once.
  std::set<_xmlNode*> rows;
  for (_xmlNode* field : fields)
    if (_xmlNode* row = RowOf(field); row && InBody(row)) rows.insert(row);
  return static_cast<int>(rows.size());
}

void CFormFormulaHost::SetOutputField(const char16_t* name) {
  m_sOutputField = name ? name : u"";
  if (!m_pDataXml) return;
  const std::vector<_xmlNode*>& fields = FindFieldNodes(groundwork::ToUpper(m_sOutputField.c_str()));
  if (fields.empty()) return;
  m_nOutputRepeatKind = GetRepeatKind(fields);
  m_nOutputCount = static_cast<int>(fields.size());
}

// An unknown name returns with the values untouched, neither shaped nor marked missing.
void CFormFormulaHost::GetVariable(const char16_t* name, IFormulaValues* values) {
  if (!m_pDataXml || !name || !values) return;
  const std::vector<_xmlNode*>& fields = FindFieldNodes(groundwork::ToUpper(name));
  if (fields.empty()) return;
  const int n = static_cast<int>(fields.size());
  switch (GetRepeatKind(fields)) {
    case 0: {
      // With 3 body rows of 4 repeating columns there are 12 fields, giving 3 rows and 12 / 3 = 4
      // columns. Document order then delivers the values row by row.
      const int rows = CountBodyRows(fields);
      values->SetRows(rows > 0 ? rows : 1);
      values->SetCols(rows > 0 ? n / rows : n);
      break;
    }
    case 1:
      values->SetRows(n);
      values->SetCols(1);
      break;
    case 2:
      values->SetRows(1);
      values->SetCols(n);
      break;
    default:
      values->SetRows(1);
      values->SetCols(1);
      break;
  }
  for (_xmlNode* field : fields) AddFieldValue(field, values);
}

// Each branch adds exactly one value, missing or not, so the number of values stays equal to the
// number of fields for which the grid was sized.
void CFormFormulaHost::AddFieldValue(_xmlNode* field, IFormulaValues* values) const {
  const std::u16string text = groundwork::FromUtf8(GetFieldValue(field, /*referenceText=*/true));
  const std::u16string dataType = Attr(field, "datatype");
  const std::u16string name = Attr(field, "name");
  // Tested first, so that whatever text is still in a field with an invalid source is not used.
  if (GetNodeAttrib(field, "invalid-datasrc") == "true") {
    values->AddMissing(name.c_str(), kDataMissing);
  } else if (dataType == u"integer" || dataType == u"decimal" || dataType == u"numeric") {
    if (text.empty() || text == u"*")
      values->AddMissing(name.c_str(), kDataMissing);
    else
      values->AddDouble(groundwork::StrToDouble(text.c_str(), groundwork::eRawFormat, 0));
  } else if (dataType == u"date") {
    double date = 0;
    // The text is read by the user's regional settings, unlike dates of data items, which
    // AddPropertyValue reads as raw numbers.
    if (groundwork::ConvertStrToDate(text.c_str(), &date, LOCALE_USER_DEFAULT))
      values->AddDouble(date);
    else
      values->AddMissing(name.c_str(), kDataMissing);
  } else if (dataType == u"text") {
    // A text field carrying an error counts as missing even when it has text.
    if (!GetNodeAttrib(field, "error").empty())
      values->AddMissing(name.c_str(), kDataMissing);
    else
      values->AddString(text.c_str());
  } else {
    // Here the label is the data type, not the field's name. Types are compared exactly, so
    // "Integer" would end up here too.
    values->AddMissing(dataType.c_str(), kTypeNotSupported);
  }
}

// Matches the "name" attribute with its case, while FindFieldNodes goes by the upper-case key.
std::vector<_xmlNode*> CFormFormulaHost::FieldsNamed(const std::u16string& name) {
  if (m_pIndex) return m_pIndex->ByName(groundwork::ToUtf8(name));
  std::vector<_xmlNode*> fields;
  if (m_pXPath) m_pXPath->DoXPath(("//Field[@name=" + SafeXPathString(groundwork::ToUtf8(name)) + "]").c_str(), fields);
  return fields;
}

// Prefers the items to which the output field's own rows are bound, in document order. An item
// named by two fields is listed twice, which keeps the list in step with the fields.
std::vector<CDataItem*> CFormFormulaHost::CollectDataItems(const std::u16string& type) {
  std::vector<CDataItem*> items;
  if (!m_pXPath || !m_pDataStore) return items;
  const std::vector<_xmlNode*> fields = FieldsNamed(m_sOutputField);
  for (_xmlNode* field : fields) {
    const std::u16string id = Attr(field, "dataid");
    if (id.empty()) continue;
    CDataItem* item = m_pDataStore->FindDataItem(groundwork::StringToGUID(id.c_str()));
    // Rows bound to items of another type say nothing about this path.
    if (item && item->GetItemType() && type == item->GetItemType()) items.push_back(item);
  }
  // When no output field is bound to an item of this type, the path means all items of the type.
  if (items.empty()) items = GetDataItemsOfType(m_pDataStore, type.c_str());
  return items;
}

void CFormFormulaHost::AddPropertyValue(CCatalogItem* catalogItem, CDataItem* item, const std::u16string& property,
                                        int dataFormat, IFormulaValues* values) const {
  const std::u16string text = item->GetProperty(property.c_str(), CDataItem::paoListValue);
  switch (dataFormat) {
    case DATAFORMAT_INT:
    case DATAFORMAT_FLOAT:
    case DATAFORMAT_DATE: {
      double number = 0;
      // Text that is no raw number, such as an error message, becomes a missing value labelled
      // with the item's and the property's display names.
      if (groundwork::StrToDouble(text.c_str(), &number, groundwork::eRawFormat)) {
        values->AddDouble(number);
      } else {
        const std::u16string label = catalogItem->GetItemFlag(IF_UINAME) + u" / " +
                                     catalogItem->GetPropertyFlag(property.c_str(), PF_LONGNAME, item);
        values->AddMissing(label.c_str(), kDataMissing);
      }
      break;
    }
    case DATAFORMAT_STRING:
    case DATAFORMAT_GUID: values->AddString(text.c_str()); break;
    // Other formats add nothing, so there may be fewer values than items.
    default: break;
  }
}

// Uses the store unchecked; callers test it first. The catalog item may come back null even though
// items were found.
CFormFormulaHost::CPathTarget CFormFormulaHost::ResolvePath(const char16_t* path) {
  CPathTarget target;
  std::u16string type;
  SplitDataSrcPath(path, type, target.property);
  target.items = CollectDataItems(type);
  target.catalogItem = m_pDataStore->GetCatalogItemByType(type.c_str());
  if (target.catalogItem)
    target.dataFormat = FlagAsInt(target.catalogItem->GetPropertyFlag(target.property.c_str(), PF_DATAFORMAT, nullptr));
  return target;
}

bool CFormFormulaHost::GetData(IFormulaValues* values, const char16_t* path) {
  if (!values || !m_pDataStore) return false;
  const CPathTarget target = ResolvePath(path);
  if (target.catalogItem) {
    for (CDataItem* item : target.items)
      AddPropertyValue(target.catalogItem, item, target.property, target.dataFormat, values);
    // The size is taken from what was really added, always as one column: 5 values make 5 rows by
    // 1 column.
    values->SetRows(values->GetCount());
    values->SetCols(1);
  }
  return !target.items.empty();
}

bool CFormFormulaHost::SetData(IFormulaValues* values, const char16_t* path) {
  if (!values || !m_pDataStore) return false;
  const CPathTarget target = ResolvePath(path);
  // For a type without a catalog item nothing is stored, yet the result still tells whether the
  // path found items.
  if (!target.catalogItem || target.items.empty()) return !target.items.empty();
  const int count = values->GetCount();
  // A single value goes to every item; otherwise the counts must agree. For 4 items, 1 or 4 values
  // are accepted and 3 are refused.
  if (count != 1 && count != static_cast<int>(target.items.size())) {
    // Nothing is stored; each value says why.
    for (int i = 0; i < count; ++i) values->SetMissingAt(static_cast<unsigned>(i), u"", kCountMismatch);
    return true;
  }
  for (std::size_t i = 0; i < target.items.size(); ++i)
    StorePropertyValue(target.catalogItem, target.items[i], target.property, target.dataFormat, values,
                       count == 1 ? 0 : static_cast<int>(i));
  return true;
}

// All checks come before the write, so a refused value leaves the item and its lock as they were.
void CFormFormulaHost::StorePropertyValue(CCatalogItem* catalogItem, CDataItem* item, const std::u16string& property,
                                          int dataFormat, IFormulaValues* values, int index) {
  const char16_t* key = property.c_str();
  const std::u16string label = u"Failed to set value to \"" + catalogItem->GetItemFlag(IF_UINAME) + u" / " +
                               catalogItem->GetPropertyFlag(key, PF_LONGNAME, item) + u"\"";
  // Replaces the result itself by the message, which is how the refusal reaches whoever reads the
  // values afterwards.
  const auto refuse = [&](const std::u16string& message) {
    values->SetMissingAt(static_cast<unsigned>(index), message.c_str(), kWriteRefused);
  };
  if (FlagAsInt(catalogItem->GetPropertyFlag(key, PF_READONLY, item)) == 1) {
    refuse(label + u" because it is a read only field.");
    return;
  }
  const std::u16string lockId = GetLockID();
  // A lock with this formula's own ID, left by an earlier run, does not stop it from writing
  // again.
  if (item->IsLocked(key) && item->GetLockID(key) != lockId) {
    refuse(label + u" because this field is locked by the " + item->GetLockUIName(key) + u".");
    return;
  }
  std::u16string text;
  switch (values->GetType(index)) {
    case vtInt:
    case vtDouble: {
      const double number = values->GetType(index) == vtInt ? values->GetInt(index) : values->GetDouble(index);
      switch (dataFormat) {
        case DATAFORMAT_INT: text = WholeNumberResultText(number); break;
        case DATAFORMAT_FLOAT: text = groundwork::DoubleToStr(number, groundwork::eRawFormat); break;
        // Dates keep whole days only: 45000.75 is stored as 45000. Rounding down also holds for
        // negative numbers, so -1.25 gives -2.
        case DATAFORMAT_DATE: text = groundwork::DoubleToStr(std::floor(number), groundwork::eRawFormat); break;
        default:
          // A number has no place in a text or GUID property: say so instead of dropping it.
          refuse(label + u". " + CoreString(IDS_FORMULA_TYPE_MISMATCH));
          return;
      }
      break;
    }
    // Text is taken whatever the property's format; Validate below decides whether it fits.
    case vtString: text = values->GetString(index) ? values->GetString(index) : u""; break;
    default: return;  // a missing value keeps its own message
  }
  if (!catalogItem->Validate(item, key, text.c_str(), CCatalogItem::voListValue)) {
    refuse(label + u". " + catalogItem->GetValidateError());
    return;
  }
  // An unchanged value is not written again: a steady formula sends no change notices, so
  // it neither marks the project changed nor starts the next shared-data run.
  if (item->GetProperty(key, CDataItem::paoListValue) != text)
    item->SetProperty(key, text.c_str(), CDataItem::paoListValue);
  // The lock is taken even when the value was unchanged, so that a formula with another lock ID is
  // refused for this property.
  const std::u16string uiName = GetLockUIName();
  item->Lock(key, lockId.c_str(), uiName.c_str());
  if (m_pForm) {
    // The form records the lock by the item's ID rather than by pointer.
    const GUID guid = groundwork::StringToGUID(item->GetProperty(u"dataid").c_str());
    m_pForm->AddLockedDataItem(guid, key, lockId.c_str(), uiName.c_str());
  }
}

// Only kinds 1 and 2 are passed on; a repeating column within the body (0) is reported just like a
// single field (3 or 4).
int CFormFormulaHost::GetOutputRepeat() {
  return m_nOutputRepeatKind == 1 || m_nOutputRepeatKind == 2 ? m_nOutputRepeatKind : 0;
}

// Counts fields, not rows: the 3 by 4 grid above gives 12.
int CFormFormulaHost::GetOutputCount() { return m_nOutputCount; }
