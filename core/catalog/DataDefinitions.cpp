#include "core/catalog/DataDefinitions.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/formulas/FormulaVariables.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

using Detail = IImportLVDEventSink::CImportDetail;

constexpr int kControlList = 2;
constexpr int kControlFormula = 5;

// The ten attributes of a field with their property flags, in written order.
constexpr std::pair<const char*, int> kFieldAttributes[] = {
    {"PropName", 1}, {"UIName", 2}, {"DataFormat", 3}, {"ControlType", 4}, {"Min", 5},
    {"Max", 6},      {"Type", 7},   {"ReadOnly", 8},   {"Default", 9},     {"LongName", 11},
};

struct XmlDocDeleter {
  void operator()(_xmlDoc* doc) const { FreeXMLDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<_xmlDoc, XmlDocDeleter>;

std::string U8(const std::u16string& text) { return groundwork::ToUtf8(text); }
std::u16string Attrib(_xmlNode* node, const char* name) { return groundwork::FromUtf8(GetNodeAttrib(node, name)); }
void SetAttrib(_xmlNode* node, const char* name, const std::u16string& value) {
  SetNodeAttrib(node, name, U8(value).c_str());
}
int ToInt(const std::u16string& text, int fallback) { return groundwork::BaseStrToInt(text.c_str(), fallback); }

// An id that can be stored and addressed: not empty, and no "/" (a data-source path
// splits at the first "/").
bool IsUsableId(const std::u16string& id) { return !id.empty() && id.find(u'/') == std::u16string::npos; }

// Category id and field name of "cat/field" or "/cat/field".
std::pair<std::u16string, std::u16string> SplitPath(std::u16string path) {
  if (!path.empty() && path.front() == u'/') path.erase(0, 1);
  const std::size_t slash = path.find(u'/');
  if (slash == std::u16string::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

std::vector<_xmlNode*> ChildElements(_xmlNode* parent, const char* name) {
  std::vector<_xmlNode*> children;
  for (_xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && GetNodeName(child) == name) children.push_back(child);
  return children;
}

bool WriteCatalogElement(CCatalogItem* item, _xmlNode* element, const std::set<std::u16string>* filter) {
  if (!item || !element) return false;
  CCatalogItem* source = nullptr;
  bool wrote = false;
  if (item->IsBuiltInCatalog()) {
    SetAttrib(element, "Type", item->GetItemFlag(1));
    SetNodeAttrib(element, "BuiltIn", "true");
    source = item->GetAttachedCatalogItem();
  } else {
    SetNodeAttrib(element, "BuiltIn", "false");
    SetAttrib(element, "Type", item->GetItemFlag(1));
    SetAttrib(element, "UIName", item->GetItemFlag(3));
    SetAttrib(element, "CollectionType", item->GetItemFlag(2));
    SetAttrib(element, "UINamePlural", item->GetItemFlag(4));
    SetAttrib(element, "CanCreate", item->GetItemFlag(5));
    SetAttrib(element, "CanDelete", item->GetItemFlag(6));
    source = item;
    wrote = true;
  }
  if (!source) return wrote;
  for (const std::u16string& name : source->GetPropertyList()) {
    if (filter && !filter->count(name)) continue;
    _xmlNode* field = CreateNode(element, "Property", nullptr);
    if (!field) continue;
    wrote = true;
    const int controlType = ToInt(source->GetPropertyFlag(name.c_str(), 4, nullptr), 1);
    for (const auto& [attribute, flag] : kFieldAttributes)
      SetAttrib(field, attribute, source->GetPropertyFlag(name.c_str(), flag, nullptr));
    const std::u16string key = source->GetPropertyFlag(name.c_str(), 1, nullptr);
    if (controlType == kControlList) {
      for (const auto& [entryName, entryValue] : source->GetListValues(key.c_str())) {
        _xmlNode* entry = CreateNode(field, "ListValue", nullptr);
        SetAttrib(entry, "Name", entryName);
        SetAttrib(entry, "Value", entryValue);
      }
    } else if (controlType == kControlFormula) {
      _xmlNode* formula = CreateNode(field, "Formula", nullptr);
      SetNodeValue(formula, U8(source->GetPropertyFlag(name.c_str(), 12, nullptr)).c_str(), /*escape=*/true);
    }
  }
  return wrote;
}

// A custom formula field of the category: its formula, or nothing.
bool FormulaOf(CDataStore* store, const std::u16string& category, const std::u16string& field,
               std::u16string& formula) {
  CCatalogItem* item = store->GetCatalogItemByType(category.c_str());
  if (!item || !item->IsCustomProperty(field.c_str())) return false;
  if (ToInt(item->GetPropertyFlag(field.c_str(), 4, nullptr), 1) != kControlFormula) return false;
  formula = item->GetPropertyFlag(field.c_str(), 12, nullptr);
  return true;
}

void AddFormulaDependencies(CDataStore* store, LVDSelection& selection) {
  std::vector<std::u16string> pending;
  std::set<std::u16string> pendingSet;
  std::set<std::pair<std::u16string, std::u16string>> expanded;
  auto expand = [&](const std::u16string& category, const std::u16string& field) {
    std::u16string formula;
    if (expanded.count({category, field}) || !FormulaOf(store, category, field, formula)) return;
    expanded.insert({category, field});
    std::set<std::u16string> paths;
    ExtractVariablesInFormula(formula.c_str(), paths);
    for (const std::u16string& path : paths)
      if (pendingSet.insert(path).second) pending.push_back(path);
  };
  for (const auto& [category, fields] : selection)
    for (const std::u16string& field : fields) expand(category, field);
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const auto [category, field] = SplitPath(pending[i]);
    expand(category, field);
  }
  for (const std::u16string& path : pending) {
    const auto [category, field] = SplitPath(path);
    CCatalogItem* item = store->GetCatalogItemByType(category.c_str());
    if (item && item->IsCustomProperty(field.c_str())) selection[category].insert(field);
  }
}

// ---- Import ----

void Report(IImportLVDEventSink* sink, IImportLVDEventSink::EImportType type, IImportLVDEventSink::EImportResult result,
            Detail detail) {
  if (sink) sink->OnImportItem(type, result, std::move(detail));
}

// The first of a sequence that holds an id or a name: the positions of the first holding
// each, indexed as the sequence grows (it only ever grows during an import), so that each
// check of a definition file costs a look-up, not a walk over everything before it.
class CFirstByIdOrName {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Notes the position for the id; returns the first position holding the id.
  std::size_t AddId(std::u16string id, std::size_t position) {
    return m_byId.try_emplace(std::move(id), position).first->second;
  }
  void AddName(std::u16string name, std::size_t position) { m_byName.try_emplace(std::move(name), position); }
  // The first position holding the id or the name; kNone when there is none.
  std::size_t Find(const std::u16string& id, const std::u16string& name) const {
    const auto withId = m_byId.find(id);
    const auto withName = m_byName.find(name);
    const std::size_t position = withId == m_byId.end() ? kNone : withId->second;
    return withName == m_byName.end() ? position : std::min(position, withName->second);
  }
  std::size_t FindId(const std::u16string& id) const {
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? kNone : found->second;
  }
  void Reserve(std::size_t count) {
    m_byId.reserve(count);
    m_byName.reserve(count);
  }

 private:
  std::unordered_map<std::u16string, std::size_t> m_byId, m_byName;
};

// A category's own fields in the order of its property list (the properties with a key):
// a key stands for the first property of that key, as every look-up by key finds it.
class CFieldIndex {
 public:
  struct CField {
    std::u16string key;
    CCatalogProperty* property = nullptr;  // the first of the key
  };

  explicit CFieldIndex(CCustomCatalogItem* category) : m_category(category) {}

  // The first field whose key is the id or whose name is the name; no property when none.
  CField Find(const std::u16string& id, const std::u16string& name) {
    CatchUp();
    const std::size_t position = m_fields.Find(id, name);
    if (position == CFirstByIdOrName::kNone) return {};
    CField field{At(position)->GetPropertyFlag(PF_NAME)};
    field.property = At(m_fields.FindId(field.key));
    return field;
  }
  bool HasKey(const std::u16string& key) {
    CatchUp();
    return m_fields.FindId(key) != CFirstByIdOrName::kNone;
  }

 private:
  CCatalogProperty* At(std::size_t position) const {
    return m_category->GetProperties()->GetAt(static_cast<uint32_t>(position));
  }
  void CatchUp() {
    for (; CCatalogProperty* property = At(m_seen); ++m_seen) {
      std::u16string key = property->GetPropertyFlag(PF_NAME);
      if (key.empty()) continue;
      // The name that the key stands for is its first property's.
      const std::size_t first = m_fields.AddId(std::move(key), m_seen);
      m_fields.AddName((first == m_seen ? property : At(first))->GetPropertyFlag(PF_UINAME), m_seen);
    }
  }

  CCustomCatalogItem* m_category;
  uint32_t m_seen = 0;
  CFirstByIdOrName m_fields;
};

// What an import has learned of the project: its categories by id and by name, the fields
// of each category it imports into, and the category that holds the custom fields of each
// built-in type named.
class CImportIndex {
 public:
  explicit CImportIndex(CCustomCatalogItems* categories) : m_categories(categories) {}

  // The first category whose id or name is the one given; null when none.
  CCustomCatalogItem* FindCategory(const std::u16string& id, const std::u16string& name) {
    for (; CCustomCatalogItem* category = m_categories->GetAt(m_seen); ++m_seen) {
      m_byIdOrName.AddId(category->GetItemFlag(IF_TYPE), m_seen);
      m_byIdOrName.AddName(category->GetItemFlag(IF_UINAME), m_seen);
    }
    const std::size_t position = m_byIdOrName.Find(id, name);
    return position == CFirstByIdOrName::kNone ? nullptr : m_categories->GetAt(static_cast<uint32_t>(position));
  }
  CFieldIndex& FieldsOf(CCustomCatalogItem* category) { return m_fields.try_emplace(category, category).first->second; }
  // Room for this many categories in all, so that the index does not grow step by step.
  void Reserve(std::size_t categories) { m_byIdOrName.Reserve(categories); }

  // Built-in types resolved before: the type's item and the category of its custom fields.
  struct CBuiltIn {
    CCatalogItem* item = nullptr;
    CCustomCatalogItem* target = nullptr;
  };
  std::unordered_map<std::u16string, CBuiltIn> builtIns;

 private:
  CCustomCatalogItems* m_categories;
  uint32_t m_seen = 0;
  CFirstByIdOrName m_byIdOrName;
  std::unordered_map<CCustomCatalogItem*, CFieldIndex> m_fields;
};

// The built-in field of the category with this id, or empty: a custom field of that id
// would stand beside it under one key. The category's property list holds its own fields
// and then those of its attached category (the target of the import, whose keys count as
// custom): the id names a built-in field when an own field has it and the attached does not.
std::u16string BuiltInFieldWithId(CCatalogItem* builtIn, CCustomCatalogItem* target, CFieldIndex& targetFields,
                                  const std::u16string& id) {
  if (!builtIn || !builtIn->GetProperties()->Find(CCatalogPropertyFind(id.c_str()))) return {};
  CCatalogItem* attached = builtIn->GetAttachedCatalogItem();
  const bool custom = attached == target ? targetFields.HasKey(id) : attached && attached->GetProperty(id.c_str());
  return custom ? std::u16string() : id;
}

// builtIn: the built-in category whose custom fields the target holds, or null.
void ImportCatalogFields(CCustomCatalogItem* target, _xmlNode* catalog, IImportLVDEventSink* sink, CImportIndex& index,
                         CCatalogItem* builtIn = nullptr) {
  CFieldIndex& fields = index.FieldsOf(target);
  for (_xmlNode* field : ChildElements(catalog, "Property")) {
    const std::u16string id = Attrib(field, "PropName");
    if (!IsUsableId(id)) continue;  // could be neither found nor addressed
    const std::u16string uiName = Attrib(field, "UIName");
    const std::u16string longName = Attrib(field, "LongName");
    const std::u16string dataFormat = Attrib(field, "DataFormat");
    const std::u16string controlText = Attrib(field, "ControlType");
    const int controlType = ToInt(controlText, 1);
    // Flags 5 to 9.
    const std::u16string limits[] = {Attrib(field, "Min"), Attrib(field, "Max"), Attrib(field, "Type"),
                                     Attrib(field, "ReadOnly"), Attrib(field, "Default")};
    std::u16string listValues;
    std::u16string formula;
    if (controlType == kControlList) {
      CListValues pairs;
      for (_xmlNode* entry : ChildElements(field, "ListValue"))
        pairs.emplace_back(Attrib(entry, "Name"), Attrib(entry, "Value"));
      listValues = CCustomCatalogItem::MakeListValuesString(pairs);
    } else if (controlType == kControlFormula) {
      const std::vector<_xmlNode*> formulas = ChildElements(field, "Formula");
      if (!formulas.empty()) formula = groundwork::FromUtf8(GetNodeValue(formulas.front()));
    }

    Detail detail;
    detail.CategoryId = target->GetItemFlag(1);
    detail.CategoryName = target->GetItemFlag(3);
    detail.FieldId = id;
    detail.FieldName = uiName;
    auto result = IImportLVDEventSink::irImported;
    if (const std::u16string own = BuiltInFieldWithId(builtIn, target, fields, id); !own.empty()) {
      result = IImportLVDEventSink::irConflict;
      const std::u16string ownName = builtIn->GetPropertyFlag(own.c_str(), 2, nullptr);
      detail.DetailCode = ownName == uiName ? 6 : 2;
      if (detail.DetailCode == 6) {
        detail.ExistingFieldId = id;
        detail.ExistingFieldName = ownName;
      }
    }
    // The first of the target's fields, including those created earlier in this import,
    // that shares the id or the name: a new target holds only those, so two elements with
    // one id never become two fields with one key.
    const CFieldIndex::CField match =
        result == IImportLVDEventSink::irImported ? fields.Find(id, uiName) : CFieldIndex::CField();
    if (match.property) {
      const std::u16string& existingId = match.key;
      const std::u16string existingName = match.property->GetPropertyFlag(PF_UINAME);
      const bool sameId = existingId == id;
      const bool sameName = existingName == uiName;
      result = IImportLVDEventSink::irConflict;
      if (sameId && sameName) {
        const CCatalogProperty& existing = *match.property;
        bool same = existing.GetPropertyFlag(11) == longName && existing.GetPropertyFlag(3) == dataFormat &&
                    existing.GetPropertyFlag(4) == controlText;
        for (int flag = 5; same && flag <= 9; ++flag) same = existing.GetPropertyFlag(flag) == limits[flag - 5];
        if (same && controlType == kControlList) same = existing.GetPropertyFlag(10) == listValues;
        if (same && controlType == kControlFormula) same = existing.GetPropertyFlag(12) == formula;
        if (same) {
          result = IImportLVDEventSink::irExisting;
        } else {
          detail.DetailCode = 6;
          detail.ExistingFieldId = existingId;
          detail.ExistingFieldName = existingName;
        }
      } else {
        detail.DetailCode = sameId ? 2 : 4;
      }
    }
    if (result == IImportLVDEventSink::irImported) {
      CCatalogProperties* properties = target->GetProperties();
      const uint32_t before = static_cast<uint32_t>(properties->GetCount());
      target->CreateProperty(id.c_str(), uiName.c_str(), longName.c_str(), ToInt(dataFormat, 0), controlType,
                             limits[0].c_str(), limits[1].c_str(), limits[2].c_str(), limits[3].c_str(),
                             limits[4].c_str());
      // The new property is the first of its key: its flags are set on it directly.
      if (CCatalogProperty* created =
              properties->GetCount() > static_cast<int32_t>(before) ? properties->GetAt(before) : nullptr) {
        if (controlType == kControlList) created->SetPropertyFlag(PF_LISTVALUES, listValues.c_str());
        if (controlType == kControlFormula) created->SetPropertyFlag(PF_FORMULA, formula.c_str());
      }
    }
    Report(sink, IImportLVDEventSink::itField, result, std::move(detail));
  }
}

void ImportCustomCatalog(CDataDocument* dataDoc, _xmlNode* catalog, IImportLVDEventSink* sink, CImportIndex& index) {
  CCustomCatalogItems* items = dataDoc->GetCustomCatalogItems();
  if (!items) return;
  const std::u16string type = Attrib(catalog, "Type");
  if (!IsUsableId(type)) return;
  const std::u16string uiName = Attrib(catalog, "UIName");
  const std::u16string collectionType = Attrib(catalog, "CollectionType");
  Detail detail;
  detail.CategoryId = type;
  detail.CategoryName = uiName;
  auto result = IImportLVDEventSink::irImported;
  CCustomCatalogItem* match = index.FindCategory(type, uiName);
  if (match) {
    const bool sameId = match->GetItemFlag(1) == type;
    const bool sameName = match->GetItemFlag(3) == uiName;
    if (sameId && sameName && match->GetItemFlag(2) == collectionType) {
      result = IImportLVDEventSink::irExisting;
    } else {
      result = IImportLVDEventSink::irConflict;
      detail.DetailCode = sameId && sameName ? 5 : (sameId ? 1 : 3);
      detail.ExistingCategoryId = match->GetItemFlag(1);
      detail.ExistingCategoryName = match->GetItemFlag(3);
    }
  }
  if (result == IImportLVDEventSink::irExisting) {
    ImportCatalogFields(match, catalog, sink, index);
  } else if (result == IImportLVDEventSink::irImported) {
    auto* created = new CCustomCatalogItem(nullptr);
    created->SetItemFlag(1, type.c_str());
    created->SetItemFlag(3, uiName.c_str());
    created->SetItemFlag(2, collectionType.c_str());
    created->SetItemFlag(4, Attrib(catalog, "UINamePlural").c_str());
    created->SetItemFlag(5, Attrib(catalog, "CanCreate").c_str());
    created->SetItemFlag(6, Attrib(catalog, "CanDelete").c_str());
    if (!items->Add(created)) {
      delete created;  // refused: nothing was imported
      return;
    }
    ImportCatalogFields(created, catalog, sink, index);
  }
  Report(sink, IImportLVDEventSink::itCategory, result, std::move(detail));
}

void ImportBuiltInCatalog(CProjectDocument* project, _xmlNode* catalog, IImportLVDEventSink* sink,
                          CImportIndex& index) {
  CDataStore* store = project->GetDataStore();
  if (!store) return;
  // A type resolves the same way throughout an import: categories are only ever added
  // after those there are.
  const std::u16string type = Attrib(catalog, "Type");
  if (const auto known = index.builtIns.find(type); known != index.builtIns.end()) {
    if (known->second.target) ImportCatalogFields(known->second.target, catalog, sink, index, known->second.item);
    return;
  }
  CCatalogItem* builtIn = store->GetCatalogItemByType(type.c_str());
  // The store also knows the user categories; one of them named here would get a second
  // category of the same id to hold the fields.
  if (!builtIn || !builtIn->IsBuiltInCatalog()) {
    index.builtIns.try_emplace(type);
    return;
  }
  auto* target = dynamic_cast<CCustomCatalogItem*>(builtIn->GetAttachedCatalogItem());
  if (!target) {
    // The custom fields need an item of the data document to live in.
    CDataDocument* dataDoc = project->GetDataDoc();
    CCustomCatalogItems* items = dataDoc ? dataDoc->GetCustomCatalogItems() : nullptr;
    if (!items) return;
    auto* created = new CCustomCatalogItem(nullptr);
    for (const int flag : {3, 1, 2, 5, 6}) created->SetItemFlag(flag, builtIn->GetItemFlag(flag).c_str());
    if (!items->Add(created)) {
      delete created;
      return;
    }
    target = created;
  }
  index.builtIns.try_emplace(type, CImportIndex::CBuiltIn{builtIn, target});
  ImportCatalogFields(target, catalog, sink, index, builtIn);
}

// The catalog elements in document order, the user categories and the built-in ones
// apart, as "//Catalog[@BuiltIn='false']" and "//Catalog[@BuiltIn='true']" select them,
// in one walk.
void CollectCatalogs(_xmlNode* root, std::vector<_xmlNode*>& custom, std::vector<_xmlNode*>& builtIn) {
  for (_xmlNode* node = root; node;) {
    if (node->ns == nullptr && GetNodeName(node) == "Catalog") {
      for (_xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
        if (attribute->ns || std::strcmp(groundwork::FromXmlChar(attribute->name), "BuiltIn") != 0) continue;
        const std::string value = GetNodeValue(reinterpret_cast<_xmlNode*>(attribute));
        if (value == "false") custom.push_back(node);
        if (value == "true") builtIn.push_back(node);
        break;
      }
    }
    _xmlNode* child = node->children;
    while (child && child->type != XML_ELEMENT_NODE) child = child->next;
    if (child) {
      node = child;
      continue;
    }
    for (;; node = node->parent) {
      if (node == root) return;
      _xmlNode* next = node->next;
      while (next && next->type != XML_ELEMENT_NODE) next = next->next;
      if (next) {
        node = next;
        break;
      }
    }
  }
}

std::string CreateForSelection(CDataStore* store, LVDSelection& selection, bool& written) {
  AddFormulaDependencies(store, selection);
  XmlDocPtr doc(NewXML("DataDefinitions"));
  _xmlNode* root = GetXMLRoot(doc.get());
  for (const auto& [category, fields] : selection) {
    if (category.empty()) continue;
    _xmlNode* element = CreateNode(root, "Catalog", nullptr);
    if (WriteCatalogElement(store->GetCatalogItemByType(category.c_str()), element, &fields)) written = true;
  }
  return GetXML(doc.get());
}

}  // namespace

std::string CreateLVD(CProjectDocument* project, const char16_t* categoryId, bool& written) {
  written = false;
  CDataStore* store = project ? project->GetDataStore() : nullptr;
  if (!store) return {};
  if (categoryId && *categoryId) {
    CCatalogItem* item = store->GetCatalogItemByType(categoryId);
    if (!item) return {};
    LVDSelection selection;
    std::set<std::u16string>& fields = selection[categoryId];
    for (const std::u16string& name : item->GetPropertyList())
      if (item->IsCustomProperty(name.c_str())) fields.insert(name);
    if (!fields.empty()) return CreateForSelection(store, selection, written);
    XmlDocPtr doc(NewXML("DataDefinitions"));
    _xmlNode* element = CreateNode(GetXMLRoot(doc.get()), "Catalog", nullptr);
    written = WriteCatalogElement(item, element, nullptr);
    return GetXML(doc.get());
  }
  XmlDocPtr doc(NewXML("DataDefinitions"));
  _xmlNode* root = GetXMLRoot(doc.get());
  if (CCatalogItems* items = store->GetCatalogItems()) {
    for (int32_t i = 0; i < items->GetCount(); ++i) {
      _xmlNode* element = CreateNode(root, "Catalog", nullptr);
      if (WriteCatalogElement(items->GetAt(static_cast<uint32_t>(i)), element, nullptr))
        written = true;
      else
        DeleteNode(element);
    }
  }
  return GetXML(doc.get());
}

std::string CreateLVD(CProjectDocument* project, LVDSelection& selection, bool& written) {
  written = false;
  CDataStore* store = project ? project->GetDataStore() : nullptr;
  if (!store) return {};
  return CreateForSelection(store, selection, written);
}

void LoadLVD(CProjectDocument* project, std::string text, IImportLVDEventSink* sink) {
  if (!project || text.empty() || text.size() > kMaxLVDSize) return;
  CDataDocument* dataDoc = project->GetDataDoc();
  if (!dataDoc) return;
  XmlDocPtr doc(ParseXML(text.data(), static_cast<int>(text.size())));
  if (!doc) return;
  CCustomCatalogItems* categories = dataDoc->GetCustomCatalogItems();
  if (!categories) return;
  CImportIndex index(categories);
  std::vector<_xmlNode*> custom, builtIn;
  CollectCatalogs(GetXMLRoot(doc.get()), custom, builtIn);
  index.Reserve(static_cast<std::size_t>(categories->GetCount()) + custom.size() + builtIn.size());
  for (_xmlNode* catalog : custom) ImportCustomCatalog(dataDoc, catalog, sink, index);
  for (_xmlNode* catalog : builtIn) ImportBuiltInCatalog(project, catalog, sink, index);
  // The records follow the imported definitions: missing single records and attached
  // items are made, fields added with their defaults.
  doc.reset();
  dataDoc->UpdateCustomDataItems(nullptr);
}
