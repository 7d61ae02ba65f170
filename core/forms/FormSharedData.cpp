#include "core/forms/FormSharedData.h"

#include <libxml/xmlstring.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "core/catalog/CatalogProperty.h"
#include "core/forms/FormDataXml.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormXMLUpdate.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"

using namespace formxml;

namespace {

using CDataItemIterator = CObjectIterator<CDataItem, CDataItems, CDataTypeFilter>;

// The sections of a data table in document order, each an index into kSections.
enum ETableSection : int { kHeaderSection = 0, kBodySection = 1, kFooterSection = 2, kSectionCount = 3 };
const char16_t* const kSections[kSectionCount] = {u"Header", u"Body", u"Footer"};

std::string Text(const char* text) { return text ? text : ""; }
// The conversions, with the all-ASCII texts of ids, keys and paths widened or narrowed
// code unit by code unit (which is what the full conversion gives them).
std::u16string Wide(std::string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::u16string(text.begin(), text.end());
  }
  return groundwork::FromUtf8(text);
}
std::string Narrow(const std::u16string& text) {
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }))
    return std::string(text.begin(), text.end());
  return groundwork::ToUtf8(text);
}

bool SameName(const xmlChar* a, const char* b) { return std::strcmp(reinterpret_cast<const char*>(a), b) == 0; }

bool IsNamed(const _xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && SameName(node->name, name);
}

bool IsNamedIgnoringCase(const _xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, groundwork::ToXmlChar(name)) == 0;
}

// The element children of the node that carry the name.
std::vector<_xmlNode*> Children(_xmlNode* node, const char* name) {
  std::vector<_xmlNode*> children;
  for (_xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    if (IsNamed(child, name)) children.push_back(child);
  }
  return children;
}

// The next element sibling from `node` on (the node itself included) that carries the name;
// walks over the children without collecting them.
_xmlNode* NextNamed(_xmlNode* node, const char* name) {
  while (node && !IsNamed(node, name)) node = node->next;
  return node;
}

// The rows of a section of the table ("<section>/Row" from the table).
std::vector<_xmlNode*> SectionRows(_xmlNode* table, const char* section) {
  std::vector<_xmlNode*> rows;
  for (_xmlNode* part : Children(table, section)) {
    for (_xmlNode* row : Children(part, kRow)) rows.push_back(row);
  }
  return rows;
}

std::string DataKey(CDataItem* item) {
  return Narrow(groundwork::GUIDToString(item->GetGUID(), /*withoutBraces=*/false));
}

int Flag(CCatalogItem* catalog, const char16_t* property, int flag, CDataItem* item) {
  return ReadFlagNumber(catalog->GetPropertyFlag(property, flag, item));
}

CCatalogItem* CatalogOf(CDataItem* item) {
  CDataStore* store = item->GetDataStore();
  return store ? store->GetCatalogItemByType(item->GetItemType()) : nullptr;
}

_xmlNode* FindTable(_xmlDoc* doc, const char* tableId) {
  return doc ? SimpleDoXPath(("/Form/DataTable[@id=" + XPathLiteral(Text(tableId)) + "]").c_str(), doc) : nullptr;
}

// Writes that leave a node as it is when it already holds what they would write, so that a
// refresh that changes nothing allocates nothing: the document comes out the same.
// Whether the attribute (null for none) holds the value.
bool AttribHolds(const xmlAttr* attribute, const char* value) {
  if (!attribute || attribute->type != XML_ATTRIBUTE_NODE) return false;
  const xmlNode* text = attribute->children;
  if (!text) return !*value;
  return text->type == XML_TEXT_NODE && !text->next && xmlStrEqual(text->content, groundwork::ToXmlChar(value));
}

bool AttribEquals(_xmlNode* node, const char* name, const char* value) {
  // The attribute xmlHasNsProp finds without a namespace (a default of the DTD is no
  // attribute node, so it never equals).
  xmlAttr* attribute = node->type == XML_ELEMENT_NODE ? node->properties : nullptr;
  while (attribute && (attribute->ns || !SameName(attribute->name, name))) attribute = attribute->next;
  return AttribHolds(attribute, value);
}

void SetAttrib(_xmlNode* node, const char* name, const char* value) {
  if (!AttribEquals(node, name, value)) SetNodeAttrib(node, name, value);
}

bool TextEquals(_xmlNode* node, const std::string& value) {
  const xmlNode* text = node->children;
  if (!text) return value.empty();
  return text->type == XML_TEXT_NODE && !text->next && xmlStrEqual(text->content, groundwork::ToXmlChar(value.c_str()));
}

void SetText(_xmlNode* node, const std::string& value) {
  if (!TextEquals(node, value)) SetNodeValue(node, value.c_str(), /*escape=*/true);
}

// The text of an attribute node.
std::string AttribText(xmlAttr* attribute) {
  const xmlNode* text = attribute->children;
  if (text && text->type == XML_TEXT_NODE && !text->next)
    return text->content ? reinterpret_cast<const char*>(text->content) : "";
  return GetNodeValue(reinterpret_cast<_xmlNode*>(attribute));
}

// AttribText as a view where the attribute is one text node, else copied into `copy`.
std::string_view AttribView(xmlAttr* attribute, std::string& copy) {
  const xmlNode* text = attribute->children;
  if (text && text->type == XML_TEXT_NODE && !text->next && text->content)
    return reinterpret_cast<const char*>(text->content);
  return copy = AttribText(attribute);
}

// The attributes of a field that a fill reads, taken in one walk over its attribute list
// (the first of each local name, whatever its namespace, as GetNodeAttrib reads them), with
// the "disabled" and "dataid" attributes that a fill writes (the first of each name without
// a namespace, as AttribEquals finds them).
struct CFieldAttribs {
  explicit CFieldAttribs(_xmlNode* field) {
    for (xmlAttr* attribute = field->properties; attribute; attribute = attribute->next) {
      const char* name = reinterpret_cast<const char*>(attribute->name);
      if (name[0] == 'i' && SameName(attribute->name, kInvalidDataSrc)) hasInvalidDataSrc = true;
      if (name[0] != 'd' && name[0] != 'r') continue;
      if (!attribute->ns) {
        if (!disabled && SameName(attribute->name, kDisabled)) disabled = attribute;
        if (!dataId && SameName(attribute->name, kDataId)) dataId = attribute;
      }
      std::string* slot = nullptr;
      bool* seen = nullptr;
      if (SameName(attribute->name, kDataSrc))
        slot = &dataSrc, seen = &hasDataSrc;
      else if (SameName(attribute->name, kDataForm))
        slot = &dataForm, seen = &hasDataForm;
      else if (SameName(attribute->name, kDataType))
        slot = &dataType, seen = &hasDataType;
      else if (SameName(attribute->name, kRepeatCol))
        slot = &repeatCol, seen = &hasRepeatCol;
      else if (SameName(attribute->name, kDefaultValue))
        slot = &defaultValue, seen = &hasDefaultValue;
      if (slot && !*seen) {
        *slot = AttribText(attribute);
        *seen = true;
      }
    }
  }
  std::string dataSrc, dataForm, dataType, repeatCol, defaultValue;
  bool hasDataSrc = false, hasDataForm = false, hasDataType = false, hasRepeatCol = false, hasDefaultValue = false;
  bool hasInvalidDataSrc = false;
  xmlAttr* disabled = nullptr;
  xmlAttr* dataId = nullptr;
};

// The field's first "dataid" attribute and whether it has "repeatcol", in one walk.
void FindIdAndRepeat(_xmlNode* field, xmlAttr*& dataId, bool& repeatCol) {
  for (xmlAttr* attribute = field->properties; attribute; attribute = attribute->next) {
    const char* name = reinterpret_cast<const char*>(attribute->name);
    if (name[0] == 'd' && !dataId && SameName(attribute->name, kDataId)) dataId = attribute;
    if (name[0] == 'r' && SameName(attribute->name, kRepeatCol)) repeatCol = true;
  }
}

// The field's "dataid" as GetNodeAttrib reads it: a view of the attribute's text where it is
// one text node, else the text copied into `copy`.
std::string_view DataIdView(_xmlNode* field, std::string& copy) {
  xmlAttr* dataId = nullptr;
  bool repeatCol = false;
  FindIdAndRepeat(field, dataId, repeatCol);
  if (!dataId) return copy = GetNodeAttrib(field, kDataId);
  return AttribView(dataId, copy);
}

// The data format and control type of a property as the binding check reads them (without
// an item).
struct CBindingKind {
  int dataFormat = 0;
  int controlType = 0;
};

CBindingKind ReadBindingKind(CCatalogItem* catalog, const char16_t* property) {
  return {Flag(catalog, property, PF_DATAFORMAT, nullptr), Flag(catalog, property, PF_CONTROLTYPE, nullptr)};
}

// A field's data-source path with its property and that property's kinds.
struct CBinding {
  std::u16string property;
  CBindingKind kind;
};

CBinding ReadBinding(CCatalogItem* catalog, const std::string& source) {
  CBinding binding;
  std::u16string itemPart;
  SplitDataSrcPath(Wide(source).c_str(), itemPart, binding.property);
  binding.kind = ReadBindingKind(catalog, binding.property.c_str());
  return binding;
}

// The texts of list values as the document holds them (UTF-8).
struct CListTexts {
  explicit CListTexts(const CListValues& list) {
    names.reserve(list.size());
    values.reserve(list.size());
    for (const auto& [name, value] : list) {
      names.push_back(Narrow(name));
      values.push_back(Narrow(value));
    }
  }
  std::vector<std::string> names, values;
};

// The bindings of data-source paths per catalog item, kept for one pass: the catalog answers
// the same within it, also with an item (types answer per item only for read-only flags), so
// a field's path is split, converted and looked up once per pass, not once per field.
class CBindingKinds {
 public:
  const CBinding& Get(CCatalogItem* catalog, const std::string& source) {
    auto& bindings = m_bindings[catalog];
    auto it = bindings.find(source);
    if (it == bindings.end()) it = bindings.emplace(source, ReadBinding(catalog, source)).first;
    return it->second;
  }
  // The UTF-8 texts of a list that stays where it is for the pass.
  const CListTexts& Texts(const CListValues& values) {
    auto it = m_texts.find(&values);
    if (it == m_texts.end()) it = m_texts.emplace(&values, CListTexts(values)).first;
    return it->second;
  }

 private:
  std::unordered_map<CCatalogItem*, std::unordered_map<std::string, CBinding>> m_bindings;
  std::unordered_map<const CListValues*, CListTexts> m_texts;
};

bool BindingFits(_xmlNode* field, const CFieldAttribs& attribs, CCatalogItem* catalog, const CBindingKind& kind) {
  bool fits = false;
  if (catalog) {
    const std::string& dataType = attribs.dataType;
    const std::string& dataForm = attribs.dataForm;
    auto formatFits = [&] {
      switch (kind.dataFormat) {
        case DATAFORMAT_INT: return dataType == "integer";
        case DATAFORMAT_FLOAT: return dataType == "decimal";
        case DATAFORMAT_STRING: return dataType == "text";
        default: return true;
      }
    };
    switch (kind.controlType) {
      case CONTROLTYPE_SINGLE:
      case CONTROLTYPE_FORMULA: fits = dataForm == kSingle && formatFits(); break;
      case CONTROLTYPE_LIST: fits = dataForm == kList && formatFits(); break;
      case CONTROLTYPE_DATE: fits = dataType == kDate; break;
      case CONTROLTYPE_MEMO: fits = dataType == kRichText; break;
      default: break;
    }
  }
  if (fits) {
    if (attribs.hasInvalidDataSrc) RemoveNodeAttrib(field, kInvalidDataSrc);
  } else {
    SetAttrib(field, kInvalidDataSrc, kTrue);
  }
  return fits;
}

// The item of a fill with what every field of a row asks of it.
struct CFillItem {
  // `itemKey` is the item's key where the caller has it already.
  explicit CFillItem(CDataItem* dataItem, CBindingKinds* bindingKinds = nullptr, const std::string* itemKey = nullptr)
      : item(dataItem), kinds(bindingKinds) {
    if (!item) return;
    key = itemKey ? *itemKey : DataKey(item);
    catalog = CatalogOf(item);
  }
  CDataItem* item;
  std::string key;
  CCatalogItem* catalog = nullptr;
  CBindingKinds* kinds;
};

// Whether a UTF-8 text equals a UTF-16 one, without converting in the usual all-ASCII case.
bool SameText(const xmlChar* utf8, const std::u16string& wide) {
  const xmlChar* p = utf8 ? utf8 : groundwork::ToXmlChar("");
  size_t i = 0;
  for (; *p && *p < 0x80; ++p, ++i) {
    if (i >= wide.size() || wide[i] != *p) return false;
  }
  if (!*p) return i == wide.size();
  return Wide(reinterpret_cast<const char*>(p)) == wide.substr(i);
}

bool TextEqualsWide(_xmlNode* node, const std::u16string& value) {
  const xmlNode* text = node->children;
  if (!text) return value.empty();
  return text->type == XML_TEXT_NODE && !text->next && SameText(text->content, value);
}

bool AttribEqualsWide(const xmlAttr* attribute, const std::u16string& value) {
  const xmlNode* text = attribute->children;
  if (!text) return value.empty();
  return text->type == XML_TEXT_NODE && !text->next && SameText(text->content, value);
}

// A text node's content equals the UTF-8 text.
bool SameUtf8(const xmlNode* text, const std::string& value) {
  if (text->type != XML_TEXT_NODE || text->next) return false;
  const char* content = text->content ? reinterpret_cast<const char*>(text->content) : "";
  return std::string_view(content) == value;
}

bool TextEqualsUtf8(const _xmlNode* node, const std::string& value) {
  return node->children ? SameUtf8(node->children, value) : value.empty();
}

bool AttribEqualsUtf8(const xmlAttr* attribute, const std::string& value) {
  return attribute->children ? SameUtf8(attribute->children, value) : value.empty();
}

// Whether the list field already holds exactly the items a fill would write: one "Item"
// per list value with its name as text, its value and "selected" on the chosen ones only.
// `texts`, where given, holds the values' texts in UTF-8.
// A name compared by its text once, then by its address: the items of a list mostly share
// their names' storage (the document's dictionary), which stays while they are read.
class CKnownName {
 public:
  explicit CKnownName(const char* name) : m_name(name) {}
  bool Is(const xmlChar* name) {
    if (name == m_known) return true;
    if (!SameName(name, m_name)) return false;
    m_known = name;
    return true;
  }

 private:
  const char* m_name;
  const xmlChar* m_known = nullptr;
};

template <typename Chosen>
bool ListMatches(_xmlNode* field, const CListValues& values, const CListTexts* texts, Chosen chosen) {
  _xmlNode* entry = field->children;
  int position = 0;
  CKnownName itemName(kItem), valueName(kValue), selectedName(kSelected);
  for (const auto& [name, listValue] : values) {
    if (!entry || entry->type != XML_ELEMENT_NODE || !itemName.Is(entry->name)) return false;
    // The items lie apart in memory: the next one and its parts are fetched while this one
    // is compared.
    if (_xmlNode* next = entry->next) {
      __builtin_prefetch(next->next);
      __builtin_prefetch(next->children);
      __builtin_prefetch(next->properties);
    }
    const size_t at = static_cast<size_t>(position);
    if (texts ? !TextEqualsUtf8(entry, texts->names[at]) : !TextEqualsWide(entry, name)) return false;
    const xmlAttr* first = entry->properties;
    if (!first || first->ns || !valueName.Is(first->name) ||
        (texts ? !AttribEqualsUtf8(first, texts->values[at]) : !AttribEqualsWide(first, listValue))) {
      return false;
    }
    const xmlAttr* second = first->next;
    if (chosen(position, listValue)) {
      if (!second || second->next || second->ns || !selectedName.Is(second->name) || !AttribHolds(second, kTrue)) {
        return false;
      }
    } else if (second) {
      return false;
    }
    entry = entry->next;
    ++position;
  }
  return entry == nullptr;
}

// One field filled; returns the field element, which is a new one for a list whose items
// change.
_xmlNode* PopulateField(_xmlNode* field, const CFillItem& fill, ListValuesCache* cache) {
  if (!field) return field;
  CDataItem* item = fill.item;
  if (!item) {
    ClearPopulatedField(field);
    SetFieldDisabled(field, /*disabled=*/true);
    return field;
  }
  CFieldAttribs attribs(field);
  if (!AttribHolds(attribs.disabled, kFalse)) {
    SetFieldDisabled(field, /*disabled=*/false);
    attribs = CFieldAttribs(field);
  }
  if (!attribs.repeatCol.empty() && IsInTableBody(field) && IsInDataTable(field)) return field;
  if (!AttribHolds(attribs.dataId, fill.key.c_str())) SetNodeAttrib(field, kDataId, fill.key.c_str());
  CCatalogItem* catalog = fill.catalog;
  if (!catalog) return field;
  const std::string& source = attribs.dataSrc;
  if (source.empty()) {
    if (GetNodeValue(field).empty()) SetText(field, attribs.defaultValue);
    return field;
  }
  CBinding uncachedBinding;
  const CBinding* binding = &uncachedBinding;
  if (fill.kinds) {
    binding = &fill.kinds->Get(catalog, source);
  } else {
    uncachedBinding = ReadBinding(catalog, source);
  }
  const std::u16string& property = binding->property;
  if (!BindingFits(field, attribs, catalog, binding->kind)) return field;
  const int control = fill.kinds ? binding->kind.controlType : Flag(catalog, property.c_str(), PF_CONTROLTYPE, item);
  const std::string& dataForm = attribs.dataForm;
  if (dataForm == kSingle) {
    const std::u16string wideValue = item->GetProperty(property.c_str(), CDataItem::paoDefault);
    const std::string& dataType = attribs.dataType;
    if (dataType != kRichText && dataType != kDate && control != CONTROLTYPE_FORMULA) {
      // The usual case, compared before it is converted.
      if (!TextEqualsWide(field, wideValue)) SetNodeValue(field, Narrow(wideValue).c_str(), /*escape=*/true);
      return field;
    }
    const std::string value = Narrow(wideValue);
    if (dataType == kRichText) {
      UpdateRichEditXml(field, value.c_str());
    } else if (dataType == kDate) {
      double day = 0;
      std::u16string text;
      if (value.empty()) {
        SetText(field, "");
      } else if (groundwork::StrToDouble(Wide(value).c_str(), &day, groundwork::eRawFormat) &&
                 groundwork::ConvertDateToStr(day, u"yyyy-MM-dd", text, LOCALE_USER_DEFAULT)) {
        SetText(field, Narrow(text));
      }
    } else if (control == CONTROLTYPE_FORMULA) {
      const std::string error = Narrow(item->GetProperty(property.c_str(), CDataItem::paoFormulaMessage));
      SetText(field, error.empty() ? value : "*");
      SetAttrib(field, kError, error.c_str());
    }
  } else if (dataForm == kList) {
    const CDataItem::EPropertyAccessOption option =
        property == u"activity" ? CDataItem::paoListValue : CDataItem::paoDefault;
    const std::u16string value = item->GetProperty(property.c_str(), option);
    const int index = groundwork::BaseStrToInt(value.c_str(), 0);
    CListValues uncached;
    const CListValues* values = &uncached;
    if (cache) {
      auto it = cache->find(property);
      if (it == cache->end()) it = cache->emplace(property, catalog->GetListValues(property.c_str())).first;
      values = &it->second;
    } else {
      uncached = catalog->GetListValues(property.c_str());
    }
    auto chosen = [&](int position, const std::u16string& listValue) {
      return option == CDataItem::paoListValue ? listValue == value : position == index;
    };
    // The texts are kept per list of the caller's cache, which stays for the pass.
    const CListTexts* texts = fill.kinds && cache ? &fill.kinds->Texts(*values) : nullptr;
    if (ListMatches(field, *values, texts, chosen)) return field;
    field = EmptyNode(field, /*dropAttributes=*/false);
    int position = 0;
    for (const auto& [name, listValue] : *values) {
      _xmlNode* entry = CreateTextNode(field, kItem, Narrow(name).c_str());
      SetNodeAttrib(entry, kValue, Narrow(listValue).c_str());
      if (chosen(position++, listValue)) SetNodeAttrib(entry, kSelected, kTrue);
    }
  }
  return field;
}

_xmlNode* PopulateField(_xmlNode* field, CDataItem* item, ListValuesCache* cache) {
  return PopulateField(field, CFillItem(item), cache);
}

bool RowHasDataID(_xmlNode* row) {
  std::string copy;
  for (_xmlNode* field = NextNamed(row ? row->children : nullptr, kField); field;
       field = NextNamed(field->next, kField)) {
    if (!DataIdView(field, copy).empty()) return true;
  }
  return false;
}

void PopulateRow(_xmlNode* row, CDataItem* item, ListValuesCache* cache, CBindingKinds* kinds = nullptr,
                 const std::string* key = nullptr) {
  const CFillItem fill(item, kinds, key);
  // A list field may come back as a new element in the place of the old one.
  for (_xmlNode* field = NextNamed(row ? row->children : nullptr, kField); field;
       field = NextNamed(field->next, kField)) {
    if (_xmlNode* filled = PopulateField(field, fill, cache)) field = filled;
  }
}

// The first attribute of the field named "dataid" in any letter case, as the case-blind
// walk reads it.
std::string DataIdIgnoringCase(_xmlNode* field) {
  for (_xmlAttr* attribute = field->properties; attribute; attribute = attribute->next) {
    if (xmlStrcasecmp(attribute->name, groundwork::ToXmlChar(kDataId)) == 0) {
      return GetNodeValue(reinterpret_cast<_xmlNode*>(attribute));
    }
  }
  return std::string();
}

// Calls visit(row, field) along the case-blind walk of Body/Row/Field, in document order,
// until it returns true.
template <typename Visit>
void WalkBodyFieldsIgnoringCase(_xmlNode* table, Visit visit) {
  for (_xmlNode* body = table ? table->children : nullptr; body; body = body->next) {
    if (!IsNamedIgnoringCase(body, kBody)) continue;
    for (_xmlNode* row = body->children; row; row = row->next) {
      if (!IsNamedIgnoringCase(row, kRow)) continue;
      for (_xmlNode* field = row->children; field; field = field->next) {
        if (IsNamedIgnoringCase(field, kField) && visit(row, field)) return;
      }
    }
  }
}

// The repeating columns of one table, kept in step while a pass adds, fills and deletes
// them: per section its rows, per row its repeating-column cells in order.
class CTableColumns {
 public:
  explicit CTableColumns(_xmlNode* table) {
    for (int s = 0; s < kSectionCount; ++s) {
      for (_xmlNode* row : SectionRows(table, Narrow(kSections[s]).c_str())) {
        m_rows[s].push_back({row, formdoc::RepeatColCells(row)});
      }
    }
    m_table = table;
  }

  // As GetNumberOfRepeatingColumnsFromXMLDoc counts: the cells with "repeatcol" of the
  // first row of the first section that has any.
  int Count() const {
    for (int s = 0; s < kSectionCount; ++s) {
      for (_xmlNode* part : Children(m_table, Narrow(kSections[s]).c_str())) {
        std::vector<_xmlNode*> rows = Children(part, kRow);
        if (rows.empty()) continue;
        int count = 0;
        for (_xmlNode* cell : formdoc::ElementChildren(rows.front())) count += NodeHasAttrib(cell, kRepeatCol) ? 1 : 0;
        if (count > 0) return count;
        break;
      }
    }
    return 0;
  }

  void Populate(int section, int column, CDataItem* item, ListValuesCache* cache) {
    if (column < 1) return;
    for (Row& row : m_rows[section]) {
      if (row.cells.size() >= static_cast<size_t>(column)) {
        row.cells[column - 1] = PopulateField(row.cells[column - 1], item, cache);
      }
    }
  }

  void Add(int section, int model, CDataItem* item, ListValuesCache* cache) {
    if (model < 1) return;
    for (Row& row : m_rows[section]) {
      if (row.cells.size() < static_cast<size_t>(model)) continue;
      _xmlNode* added = nullptr;
      formdoc::CopyCell(row.cells[model - 1], /*before=*/false,
                        [&](_xmlNode* cell) { added = PopulateField(cell, item, cache); });
      row.cells.insert(row.cells.begin() + model, added);
    }
  }

  void Delete(int column) {
    for (auto& section : m_rows) {
      for (Row& row : section) formdoc::DeleteCellOf(row.cells, column);
    }
  }

  bool HasDataID(int section, int column) const {
    if (column < 1) return false;
    for (const Row& row : m_rows[section]) {
      if (row.cells.size() >= static_cast<size_t>(column) && !GetNodeAttrib(row.cells[column - 1], kDataId).empty()) {
        return true;
      }
    }
    return false;
  }
  bool HasDataID(int column) const { return HasDataID(0, column) || HasDataID(1, column) || HasDataID(2, column); }

 private:
  struct Row {
    _xmlNode* row;
    std::vector<_xmlNode*> cells;
  };
  _xmlNode* m_table = nullptr;
  std::vector<Row> m_rows[kSectionCount];
};

// An exact look-up in a row or column index; the number is left unchanged when absent.
bool LookUp(const DataIDIndex& index, const std::u16string& key, int& number) {
  auto it = index.find(key);
  if (it == index.end()) return false;
  number = it->second;
  return true;
}

// What a table's rows or columns are bound to: the item type of the data-source path, the
// automatic and manual filters and the data mode.
struct CTableBinding {
  CTableBinding(_xmlNode* table, const char* source, const char* filter, const char* manualFilter, const char* mode) {
    SplitDataSrcPath(Wide(GetNodeAttrib(table, source)).c_str(), type, property);
    const std::string automaticText = GetNodeAttrib(table, filter);
    const std::string manualText = GetNodeAttrib(table, manualFilter);
    if (!automaticText.empty()) ParseFilter(Wide(automaticText).c_str(), automatic);
    if (!manualText.empty()) ParseFilter(Wide(manualText).c_str(), manual);
    dataMode = Wide(GetNodeAttrib(table, mode));
  }
  std::u16string type, property;
  CFilters automatic, manual;
  std::u16string dataMode;
};

int SectionIndex(const char16_t* section) {
  for (int s = 0; s < kSectionCount; ++s) {
    if (section && std::u16string(section) == kSections[s]) return s;
  }
  return -1;
}

}  // namespace

// ---- Filling fields -------------------------------------------------------------------------

void PopulateFieldNode(_xmlNode* field, CDataItem* item, ListValuesCache* cache) { PopulateField(field, item, cache); }

void CPopulateNode::operator()(_xmlNode* node) const {
  if (node) PopulateField(node, m_pDataItem, nullptr);
}

void PopulateSharedFields(_xmlDoc* doc, CDataStore* store) {
  if (!doc || !store) return;
  std::vector<_xmlNode*> fields;
  for (const char* expression :
       {"/Form/Field[@datasrc]", "/Form/DataTable/Header/Row/Field[@datasrc and not(@repeatcol)]",
        "/Form/DataTable/Footer/Row/Field[@datasrc and not(@repeatcol)]"}) {
    SimpleDoXPath(expression, doc, fields);
  }
  // The first item of each type, looked up once per call.
  std::map<std::u16string, CDataItem*> firstOfType;
  for (_xmlNode* field : fields) {
    std::u16string type, property;
    SplitDataSrcPath(Wide(GetNodeAttrib(field, kDataSrc)).c_str(), type, property);
    auto it = firstOfType.find(type);
    if (it == firstOfType.end()) {
      CDataTypeFilter filter(type.c_str());
      CDataItemIterator items(store->GetDataItems(), &filter);
      it = firstOfType.emplace(type, items.First()).first;
    }
    if (it->second) CPopulateNode(it->second)(field);
  }
}

bool ValidateFieldDataSrc(_xmlNode* field, CCatalogItem* catalog, const char16_t* property) {
  return field && BindingFits(field, CFieldAttribs(field), catalog,
                              catalog ? ReadBindingKind(catalog, property) : CBindingKind());
}

void ClearPopulatedField(_xmlNode* field) {
  if (!field) return;
  SetNodeAttrib(field, kDataId, "");
  const std::string dataForm = GetNodeAttrib(field, kDataForm);
  if (dataForm == kSingle) {
    SetNodeValue(field, "", /*escape=*/true);
  } else if (dataForm == kList) {
    if (!GetNodeAttrib(field, kDataSrc).empty()) {
      SetNodeValue(field, "", /*escape=*/true);
    } else {
      for (_xmlNode* item : Children(field, kItem)) RemoveNodeAttrib(item, kSelected);
    }
  }
}

void SetFieldDisabled(_xmlNode* field, bool disabled) {
  if (field) SetAttrib(field, kDisabled, disabled ? kTrue : kFalse);
}

bool HasRepeatColAttrib(_xmlNode* node) { return !GetNodeAttrib(node, kRepeatCol).empty(); }

bool IsInTableBody(_xmlNode* node) {
  for (; node; node = node->parent) {
    if (IsNamed(node, kBody)) return true;
  }
  return false;
}

bool IsInDataTable(_xmlNode* node) {
  for (; node; node = node->parent) {
    if (IsNamed(node, kDataTable)) return true;
  }
  return false;
}

// ---- Filters ----------------------------------------------------------------------------------

namespace {

// A filter list with, per condition, the 38-character texts that start at a "{" of its
// value: a braced GUID occurs in the value exactly when it is one of them, so that the
// "IN" test of a manual filter that lists thousands of items costs one look-up per item.
class CFilterList {
 public:
  explicit CFilterList(const CFilters& conditions) : m_conditions(conditions) {
    const size_t length = groundwork::GUIDToString(GUID_NULL, /*withoutBraces=*/false).size();
    for (const CFilter& condition : conditions) {
      std::unordered_set<std::u16string>& windows = m_windows.emplace_back();
      if (condition.Operator != u"IN") continue;
      const std::u16string& value = condition.Value;
      for (size_t at = value.find(u'{'); at != std::u16string::npos && at + length <= value.size();
           at = value.find(u'{', at + 1)) {
        windows.insert(value.substr(at, length));
      }
    }
  }
  bool empty() const { return m_conditions.empty(); }
  bool Passes(CDataItem* item) const;

 private:
  bool Holds(size_t index, CDataItem* item, CCatalogItem* catalog) const;

  const CFilters& m_conditions;
  std::vector<std::unordered_set<std::u16string>> m_windows;
};

bool CFilterList::Holds(size_t index, CDataItem* item, CCatalogItem* catalog) const {
  const CFilter& condition = m_conditions[index];
  const char16_t* key = condition.Property.c_str();
  const std::u16string& op = condition.Operator;
  const int format = Flag(catalog, key, PF_DATAFORMAT, item);
  const int control = Flag(catalog, key, PF_CONTROLTYPE, item);
  const CDataItem::EPropertyAccessOption option = control == CONTROLTYPE_LIST   ? CDataItem::paoListValue
                                                  : control == CONTROLTYPE_MEMO ? CDataItem::paoPlainText
                                                                                : CDataItem::paoDefault;
  if (op == u"IN")
    return m_windows[index].count(groundwork::GUIDToString(item->GetGUID(), /*withoutBraces=*/false)) > 0;
  const std::u16string value = item->GetProperty(key, option);
  if (format == DATAFORMAT_INT || format == DATAFORMAT_FLOAT || format == DATAFORMAT_DATE) {
    double a = 0, b = 0;
    if (!groundwork::StrToDouble(value.c_str(), &a, groundwork::eRawFormat)) return false;
    const bool read = format == DATAFORMAT_DATE
                          ? groundwork::ConvertStrToDate(condition.Value.c_str(), &b, LOCALE_USER_DEFAULT)
                          : groundwork::StrToDouble(condition.Value.c_str(), &b, groundwork::eRawFormat);
    if (!read) return false;
    const bool eq = IsDoubleEqual(a, b);
    if (op == u"=") return eq;
    if (op == u"<>") return !eq;
    if (op == u">") return a > b;
    if (op == u">=") return eq || a > b;
    if (op == u"<") return a < b;
    if (op == u"<=") return eq || a < b;
    return false;
  }
  if (format == DATAFORMAT_STRING) {
    const std::u16string a = groundwork::ToLower(value.c_str());
    const std::u16string b = groundwork::ToLower(condition.Value.c_str());
    if (op == u"=") return a == b;
    if (op == u"<>") return a != b;
    if (op == u"starts") return b.size() <= a.size() && a.compare(0, b.size(), b) == 0;
    if (op == u"ends") return b.size() <= a.size() && a.compare(a.size() - b.size(), b.size(), b) == 0;
    if (op == u"missing") return a.empty();
    if (op == u"non-missing") return !a.empty();
    if (op == u"contains") return a.find(b) != std::u16string::npos;
    if (op == u"does-not-contain") return a.find(b) == std::u16string::npos;
    return false;
  }
  if (format == DATAFORMAT_GUID) {
    const std::u16string id = item->GetProperty(key, CDataItem::paoListValue);
    if (op == u"=") return id == condition.Value;
    if (op == u"<>") return id != condition.Value;
  }
  return false;
}

bool CFilterList::Passes(CDataItem* item) const {
  if (!item || m_conditions.empty()) return false;
  CCatalogItem* catalog = CatalogOf(item);
  if (!catalog) return false;
  for (size_t i = 0; i < m_conditions.size(); ++i) {
    if (Holds(i, item, catalog)) return true;
  }
  return false;
}

bool RowRule(const CFilterList& automatic, const CFilterList& manual, const std::u16string& dataMode, CDataItem* item) {
  if (dataMode == u"all") return true;
  if (!automatic.empty()) return automatic.Passes(item);
  return manual.Passes(item) || (manual.empty() && dataMode != u"manual");
}

bool ColumnRule(const CFilterList& automatic, const CFilterList& manual, const std::u16string& dataMode,
                CDataItem* item) {
  if (dataMode == u"all") return true;
  if (automatic.Passes(item) || manual.Passes(item)) return true;
  return automatic.empty() && manual.empty() && dataMode != u"manual";
}

}  // namespace

bool DoesDataItemPassFilter(const std::vector<CFilter>& conditions, CDataItem* item) {
  return CFilterList(conditions).Passes(item);
}

bool DoesItemGetRow(const CFilters& automatic, const CFilters& manual, const std::u16string& dataMode,
                    CDataItem* item) {
  return RowRule(CFilterList(automatic), CFilterList(manual), dataMode, item);
}

bool DoesItemGetColumn(const CFilters& automatic, const CFilters& manual, const std::u16string& dataMode,
                       CDataItem* item) {
  return ColumnRule(CFilterList(automatic), CFilterList(manual), dataMode, item);
}

// ---- Binding look-ups ---------------------------------------------------------------------------

bool DoesBodyRowHaveDataID(_xmlNode* table, int row) {
  if (row < 1) return false;
  const std::vector<_xmlNode*> rows = SectionRows(table, kBody);
  return static_cast<size_t>(row) <= rows.size() && RowHasDataID(rows[row - 1]);
}

bool DoesSectionColHaveDataID(_xmlNode* table, const char16_t* section, unsigned column) {
  if (column < 1 || !section) return false;
  for (_xmlNode* row : SectionRows(table, Narrow(section).c_str())) {
    const std::vector<_xmlNode*> cells = formdoc::RepeatColCells(row);
    if (cells.size() >= column && !GetNodeAttrib(cells[column - 1], kDataId).empty()) return true;
  }
  return false;
}

bool DoesColHaveDataID(_xmlNode* table, unsigned column) {
  for (const char16_t* section : kSections) {
    if (DoesSectionColHaveDataID(table, section, column)) return true;
  }
  return false;
}

void MapDataIDsToRows(_xmlNode* table, DataIDIndex& index) {
  for (_xmlNode* body : Children(table, kBody)) {
    int number = 0;
    for (_xmlNode* row : Children(body, kRow)) {
      ++number;
      // The fields of a row mostly share one id: each is stored once per run of equals.
      std::string previous, copy;
      for (_xmlNode* field = NextNamed(row->children, kField); field; field = NextNamed(field->next, kField)) {
        const std::string_view id = DataIdView(field, copy);
        if (id.empty() || id == previous) continue;
        previous = id;
        index[Wide(previous)] = number;
      }
    }
  }
}

bool FindDataIDRow(_xmlNode* table, const char16_t* dataId, int& row, DataIDIndex* index) {
  const std::u16string id = dataId ? dataId : u"";
  if (index) return LookUp(*index, id, row);
  const std::string wanted = Narrow(id);
  _xmlNode* found = nullptr;
  WalkBodyFieldsIgnoringCase(table, [&](_xmlNode* candidate, _xmlNode* field) {
    if (xmlStrcasecmp(groundwork::ToXmlChar(DataIdIgnoringCase(field).c_str()),
                      groundwork::ToXmlChar(wanted.c_str())) != 0) {
      return false;
    }
    found = candidate;
    return true;
  });
  if (!found) return false;
  int number = 1;
  for (_xmlNode* sibling = found->prev; sibling; sibling = sibling->prev)
    number += IsNamedIgnoringCase(sibling, kRow) ? 1 : 0;
  row = number;
  return true;
}

// ---- Row and column synchronisation -----------------------------------------------------

void CollectRowDataIDs(_xmlNode* table, std::set<std::u16string>& keys) {
  std::string previous;
  bool any = false;
  for (_xmlNode* row : SectionRows(table, kBody)) {
    for (_xmlNode* field = NextNamed(row->children, kField); field; field = NextNamed(field->next, kField)) {
      xmlAttr* dataId = nullptr;
      bool repeatCol = false;
      FindIdAndRepeat(field, dataId, repeatCol);
      if (!dataId || repeatCol) continue;
      std::string copy;
      const std::string_view id = AttribView(dataId, copy);
      if (any && id == previous) continue;
      previous = id;
      keys.insert(Wide(previous));
      any = true;
    }
  }
}

namespace {

// CollectColDataIDs, leaving out the body when the caller knows it has no repeating-column
// field.
void CollectColDataIDs(_xmlNode* table, std::set<std::u16string>& keys, bool withBody) {
  for (const char* section : {kHeader, kBody, kFooter}) {
    if (!withBody && section == kBody) continue;
    for (_xmlNode* row : SectionRows(table, section)) {
      for (_xmlNode* field = NextNamed(row->children, kField); field; field = NextNamed(field->next, kField)) {
        xmlAttr* dataId = nullptr;
        bool repeatCol = false;
        FindIdAndRepeat(field, dataId, repeatCol);
        if (dataId && repeatCol) keys.insert(Wide(AttribText(dataId)));
      }
    }
  }
}

// The data ids of the body rows, read in one walk over their fields: per id the number
// MapDataIDsToRows gives its row (0 for none) and whether CollectRowDataIDs collects it,
// and whether any body field has a repeating column.
struct CBodyIds {
  struct CEntry {
    int row = 0;
    bool collected = false;
    bool shown = false;  // a selected item has the id
  };

  explicit CBodyIds(_xmlNode* table) {
    CEntry* last = nullptr;
    std::string lastId, copy;
    for (_xmlNode* body = NextNamed(table->children, kBody); body; body = NextNamed(body->next, kBody)) {
      int number = 0;
      for (_xmlNode* row = NextNamed(body->children, kRow); row; row = NextNamed(row->next, kRow)) {
        ++number;
        for (_xmlNode* field = NextNamed(row->children, kField); field; field = NextNamed(field->next, kField)) {
          xmlAttr* dataId = nullptr;
          bool repeatCol = false;
          FindIdAndRepeat(field, dataId, repeatCol);
          bodyHasRepeatCol = bodyHasRepeatCol || repeatCol;
          const std::string_view id =
              dataId ? AttribView(dataId, copy) : std::string_view(copy = GetNodeAttrib(field, kDataId));
          const bool collect = dataId && !repeatCol;
          if (id.empty() && !collect) continue;
          // The fields of a row mostly share one id.
          if (!last || id != lastId) {
            lastId = id;
            last = &ids[lastId];
          }
          if (!id.empty()) last->row = number;
          last->collected = last->collected || collect;
        }
      }
    }
  }

  std::unordered_map<std::string, CEntry> ids;
  bool bodyHasRepeatCol = false;
};

void UpdateColumns(_xmlDoc* doc, _xmlNode* table, CDataStore* store, ListValuesCache* cache, bool bodyHasRepeatCol);

// The row pass; gives whether the body has a repeating-column field afterwards (what the
// column pass reads of it).
bool UpdateRows(_xmlDoc* doc, _xmlNode* table, CDataStore* store, ListValuesCache* cache) {
  CBodyIds bodyIds(table);
  const std::string source = GetNodeAttrib(table, kDataSrcRow);
  if (!source.empty()) {
    const CTableBinding binding(table, kDataSrcRow, kFilterRow, kFilterRowManual, kDataModeRow);
    if (store->GetCatalogItemByType(binding.type.c_str())) {
      // Row number to row, kept in step as rows are appended.
      std::vector<_xmlNode*> rows = SectionRows(table, kBody);
      CBindingKinds kinds;
      const CFilterList automaticList(binding.automatic), manualList(binding.manual);
      CDataTypeFilter filter(binding.type.c_str());
      CDataItemIterator items(store->GetDataItems(), &filter);
      for (CDataItem* item = items.First(); item; item = items.Next()) {
        if (!RowRule(automaticList, manualList, binding.dataMode, item)) continue;
        const std::string key = DataKey(item);
        auto known = bodyIds.ids.find(key);
        const int row = known != bodyIds.ids.end() ? known->second.row : 0;
        if (row >= 1) {
          if (static_cast<size_t>(row) <= rows.size()) PopulateRow(rows[row - 1], item, cache, &kinds, &key);
        } else if (!rows.empty()) {
          // The fields of a new row ask the catalog through the pass's cache: within
          // one pass it gives the same lists as asking anew.
          const CFillItem fill(item, &kinds, &key);
          rows.push_back(formdoc::CopyRow(rows.back(), /*before=*/false, nullptr,
                                          [&](_xmlNode* field) { PopulateField(field, fill, cache); }));
        }
        if (known != bodyIds.ids.end()) known->second.shown = true;
      }
    }
  }
  std::set<std::u16string> orphans;
  for (const auto& [id, entry] : bodyIds.ids) {
    if (entry.collected && !entry.shown) orphans.insert(Wide(id));
  }
  RemoveOrphanRows(doc, table, orphans);
  if (!source.empty()) {
    const std::vector<_xmlNode*> rows = SectionRows(table, kBody);
    if (rows.size() == 1 && !RowHasDataID(rows[0])) PopulateRow(rows[0], nullptr, nullptr);
  }
  // Rows are copied from rows of the body and filled, cleared or deleted: none gains a
  // repeating column.
  return bodyIds.bodyHasRepeatCol;
}

}  // namespace

void CollectColDataIDs(_xmlNode* table, std::set<std::u16string>& keys) {
  CollectColDataIDs(table, keys, /*withBody=*/true);
}

namespace {

// Calls visit(cell, column) for the repeating-column cells of the sections' rows, in
// document order, until it returns true.
template <typename Visit>
void WalkRepeatCells(_xmlNode* table, Visit visit) {
  for (_xmlNode* part = table ? table->children : nullptr; part; part = part->next) {
    if (!IsNamed(part, kHeader) && !IsNamed(part, kBody) && !IsNamed(part, kFooter)) continue;
    for (_xmlNode* row : Children(part, kRow)) {
      int column = 0;
      for (_xmlNode* cell : formdoc::RepeatColCells(row)) {
        ++column;
        if (IsNamed(cell, kField) && visit(cell, column)) return;
      }
    }
  }
}

}  // namespace

void MapDataIDsToCols(_xmlNode* table, DataIDIndex& index) {
  WalkRepeatCells(table, [&](_xmlNode* cell, int column) {
    const std::string id = GetNodeAttrib(cell, kDataId);
    if (!id.empty()) index[Wide(id)] = column;
    return false;
  });
}

bool FindDataIDCol(_xmlNode* table, const char16_t* key, int& column, DataIDIndex* index) {
  const std::u16string wanted = key ? key : u"";
  if (index) return LookUp(*index, wanted, column);
  const std::string id = Narrow(wanted);
  bool found = false;
  WalkRepeatCells(table, [&](_xmlNode* cell, int number) {
    if (!NodeHasAttrib(cell, kDataId) || GetNodeAttrib(cell, kDataId) != id) return false;
    column = number;
    found = true;
    return true;
  });
  return found;
}

void PopulateBodyRow(_xmlNode* table, int row, CDataItem* item, ListValuesCache* cache) {
  if (row < 1) return;
  const std::vector<_xmlNode*> rows = SectionRows(table, kBody);
  if (static_cast<size_t>(row) <= rows.size()) PopulateRow(rows[row - 1], item, cache);
}

void PopulateSectionCol(_xmlNode* table, int column, const char16_t* section, CDataItem* item, ListValuesCache* cache) {
  const int s = SectionIndex(section);
  if (s >= 0) CTableColumns(table).Populate(s, column, item, cache);
}

void RemoveOrphanRows(_xmlDoc*, _xmlNode* table, const std::set<std::u16string>& orphanKeys) {
  if (!table) return;
  // The body rows in document order, whether each is still in the table, and for every
  // data id (in lower case) the rows that show it: the state of the document as a fresh
  // search would find it after each deletion, kept in step instead of searched again.
  std::vector<_xmlNode*> rows = SectionRows(table, kBody);
  std::vector<bool> alive(rows.size(), true);
  size_t live = rows.size();
  const bool anyOrphan =
      std::any_of(orphanKeys.begin(), orphanKeys.end(), [](const auto& key) { return !key.empty(); });
  std::unordered_map<_xmlNode*, size_t> position;
  if (anyOrphan) {
    for (size_t i = 0; i < rows.size(); ++i) position[rows[i]] = i;
  }
  std::unordered_map<std::string, std::vector<size_t>> rowsOfKey;
  if (anyOrphan)
    WalkBodyFieldsIgnoringCase(table, [&](_xmlNode* row, _xmlNode* field) {
      auto at = position.find(row);
      if (at != position.end()) {
        std::vector<size_t>& list = rowsOfKey[platform::AsciiLower(DataIdIgnoringCase(field))];
        if (list.empty() || list.back() != at->second) list.push_back(at->second);
      }
      return false;
    });
  // A row cleared in place keeps only the ids that clearing left in it.
  std::unordered_map<size_t, std::set<std::string>> clearedKeys;
  auto stillShows = [&](size_t row, const std::string& key) {
    auto it = clearedKeys.find(row);
    return it == clearedKeys.end() || it->second.count(key) > 0;
  };
  for (const std::u16string& orphan : orphanKeys) {
    if (orphan.empty()) continue;
    auto it = rowsOfKey.find(platform::AsciiLower(Narrow(orphan)));
    if (it == rowsOfKey.end()) continue;
    std::vector<size_t>& list = it->second;
    size_t next = 0;
    while (next < list.size() && !(alive[list[next]] && stillShows(list[next], it->first))) ++next;
    list.erase(list.begin(), list.begin() + next);
    if (list.empty()) continue;
    const size_t row = list.front();
    if (live == 1) {
      PopulateRow(rows[row], nullptr, nullptr);
      std::set<std::string>& kept = clearedKeys[row];
      kept.clear();
      for (_xmlNode* field = rows[row]->children; field; field = field->next) {
        if (IsNamedIgnoringCase(field, kField)) kept.insert(platform::AsciiLower(DataIdIgnoringCase(field)));
      }
    } else {
      DeleteNode(rows[row]);
      alive[row] = false;
      --live;
    }
  }
  if (GetNodeAttrib(table, kDataSrcRow).empty()) return;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!alive[i] || RowHasDataID(rows[i])) continue;
    if (live >= 2) {
      DeleteNode(rows[i]);
      alive[i] = false;
      --live;
    } else {
      for (_xmlNode* entry : formdoc::ElementChildren(rows[i]))
        InitializeXMLFieldEntry(entry, nullptr, /*markModified=*/false);
    }
  }
}

void RemoveOrphanCols(_xmlDoc*, _xmlNode* table, const std::set<std::u16string>& orphanKeys) {
  if (!table) return;
  for (const std::u16string& orphan : orphanKeys) {
    if (orphan.empty()) continue;
    int column = 0;
    if (!FindDataIDCol(table, orphan.c_str(), column, nullptr)) continue;
    CTableColumns columns(table);
    if (columns.Count() == 1) {
      for (int s = 0; s < kSectionCount; ++s) columns.Populate(s, 1, nullptr, nullptr);
    } else {
      columns.Delete(column);
    }
  }
  if (GetNodeAttrib(table, kDataSrcCol).empty()) return;
  CTableColumns columns(table);
  int count = columns.Count();
  for (int i = 1; i <= count;) {
    if (columns.HasDataID(i)) {
      ++i;
    } else {
      columns.Delete(i);
      --count;
    }
  }
}

void UpdateDataTableRows(_xmlDoc* doc, _xmlNode* table, CDataStore* store, ListValuesCache* cache) {
  if (table && store) UpdateRows(doc, table, store, cache);
}

void UpdateDataTableColumns(_xmlDoc* doc, _xmlNode* table, CDataStore* store, ListValuesCache* cache) {
  if (table && store) UpdateColumns(doc, table, store, cache, /*bodyHasRepeatCol=*/true);
}

namespace {

void UpdateColumns(_xmlDoc* doc, _xmlNode* table, CDataStore* store, ListValuesCache* cache, bool bodyHasRepeatCol) {
  std::set<std::u16string> orphans;
  CollectColDataIDs(table, orphans, bodyHasRepeatCol);
  const std::string source = GetNodeAttrib(table, kDataSrcCol);
  if (!source.empty()) {
    CTableColumns columns(table);
    if (columns.Count() == 0) return;
    const CTableBinding binding(table, kDataSrcCol, kFilterCol, kFilterColManual, kDataModeCol);
    if (store->GetCatalogItemByType(binding.type.c_str())) {
      const bool bodyGetsItem = DoesBodyRowHaveDataID(table, 1);
      DataIDIndex index;
      MapDataIDsToCols(table, index);
      const CFilterList automaticList(binding.automatic), manualList(binding.manual);
      CDataTypeFilter filter(binding.type.c_str());
      CDataItemIterator items(store->GetDataItems(), &filter);
      for (CDataItem* item = items.First(); item; item = items.Next()) {
        if (!ColumnRule(automaticList, manualList, binding.dataMode, item)) continue;
        const std::u16string key = groundwork::GUIDToString(item->GetGUID(), /*withoutBraces=*/false);
        int column = 0;
        const bool found = FindDataIDCol(table, key.c_str(), column, &index);
        const int model = found ? column : columns.Count();
        for (int s = 0; s < kSectionCount; ++s) {
          CDataItem* shown = s == kBodySection && !bodyGetsItem ? nullptr : item;
          if (found) {
            columns.Populate(s, model, shown, cache);
          } else {
            columns.Add(s, model, shown, cache);
          }
        }
        orphans.erase(key);
      }
    }
  }
  RemoveOrphanCols(doc, table, orphans);
  if (!source.empty()) {
    CTableColumns columns(table);
    if (columns.Count() == 1 && !columns.HasDataID(1)) {
      for (int s = 0; s < kSectionCount; ++s) columns.Populate(s, 1, nullptr, nullptr);
    }
  }
}

// Rows, then columns.
void UpdateTable(_xmlDoc* doc, _xmlNode* table, CDataStore* store, ListValuesCache* cache) {
  UpdateColumns(doc, table, store, cache, UpdateRows(doc, table, store, cache));
}

}  // namespace

// ---- Update entry points --------------------------------------------------------------------

void ExecuteSharedData(_xmlDoc* doc, CDataStore* store) {
  if (!doc || !store) return;
  ListValuesCache cache;
  PopulateSharedFields(doc, store);
  std::vector<_xmlNode*> tables;
  SimpleDoXPath("/Form/DataTable", doc, tables);
  for (_xmlNode* table : tables) UpdateTable(doc, table, store, &cache);
}

void UpdateDataTable(_xmlDoc* doc, const char* tableId, CDataStore* store, ListValuesCache* cache) {
  if (!doc || !store) return;
  if (_xmlNode* table = FindTable(doc, tableId)) UpdateTable(doc, table, store, cache);
}

void UpdateManualFilter(_xmlDoc* doc, const char* tableId, const char* name, const char* value) {
  _xmlNode* table = FindTable(doc, tableId);
  if (table && name && *name) SetNodeAttrib(table, name, Text(value).c_str());
}

std::string GetAttribFromDataTable(_xmlDoc* doc, const char* tableId, const char* name) {
  _xmlNode* table = FindTable(doc, tableId);
  return table && name ? GetNodeAttrib(table, name) : std::string();
}

bool DoesDataTableHaveSharedData(_xmlDoc* doc, const char* tableId, bool rows) {
  if (!doc) return false;
  const std::string table = "/Form/DataTable[@id=" + XPathLiteral(Text(tableId)) + "]/";
  const std::string expression =
      rows ? table + "Body" + "/Row/Field[@" + "disabled" + " = 'false'" + "]"
           : table + "*" + "/Row/Field[@" + "disabled" + " = 'false'" + " and @" + "repeatcol" + " = 'true'" + "]";
  return SimpleDoXPath(expression.c_str(), doc) != nullptr;
}

std::u16string GetDataItemFromDataSrc(const char16_t* path) {
  std::u16string item, property;
  SplitDataSrcPath(path, item, property);
  return item;
}

std::u16string GetDataPropFromDataSrc(const char16_t* path) {
  std::u16string item, property;
  SplitDataSrcPath(path, item, property);
  return property;
}
