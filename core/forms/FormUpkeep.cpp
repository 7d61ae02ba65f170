/*
 * Answers two questions about a stored form by reading its XML: which picture storages are no
 * longer mentioned, and whether changed definitions meet its bindings. For pictures, both form
 * documents are serialised to text once and each storage name is searched for in them; unmentioned
 * storages move to the caller. For definitions, the bindings are gathered into two sets, of paths
 * and of item types, and each change is looked up in the set its kind calls for until one matches.
 */
#include "core/forms/FormUpkeep.h"

#include <set>
#include <string>

#include "core/catalog/CustomDefChange.h"
#include "core/document/DataStorage.h"
#include "core/forms/FormDataXml.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormSharedData.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

using groundwork::FromUtf8;

namespace {

bool IsPictureStorage(const std::u16string& name) {
  return name.rfind(u"{", 0) == 0 || name.rfind(u"pasted_image", 0) == 0;
}

std::u16string DocumentText(_xmlDoc* doc) { return FromUtf8(GetXML(doc)); }

// The bindings of a form: the whole data-source paths of its fields, and the item types of
// those paths and of its tables' row and column bindings.
struct CBindings {
  std::set<std::u16string> paths;
  std::set<std::u16string> types;
};

CBindings CollectBindings(_xmlDoc* doc) {
  CBindings bindings;
  std::vector<_xmlNode*> fields;
  SimpleDoXPath("//Field[@datasrc]", doc, fields);
  for (_xmlNode* field : fields) {
    const std::u16string path = FromUtf8(GetNodeAttrib(field, formxml::kDataSrc));
    bindings.paths.insert(path);
    bindings.types.insert(GetDataItemFromDataSrc(path.c_str()));
  }
  std::vector<_xmlNode*> tables;
  SimpleDoXPath("//DataTable", doc, tables);
  for (_xmlNode* table : tables)
    for (const char* attribute : {formxml::kDataSrcRow, formxml::kDataSrcCol}) {
      const std::u16string path = FromUtf8(GetNodeAttrib(table, attribute));
      if (!path.empty()) bindings.types.insert(GetDataItemFromDataSrc(path.c_str()));
    }
  // A path that yields no item type puts an empty string in the set; it is dropped so that a
  // change with an empty key cannot match it.
  bindings.types.erase(std::u16string());
  return bindings;
}

bool Touches(const CCustomDefChange& change, const CBindings& bindings) {
  switch (change.GetChangeType()) {
    case CCustomDefChange::ctItemTypeChanged:
      // The form still names the type by its old key.
      return bindings.types.count(change.GetFirst()) || bindings.types.count(change.GetThird());
    case CCustomDefChange::ctItemUINameChanged: return bindings.types.count(change.GetFirst()) != 0;
    case CCustomDefChange::ctPropertyNameChanged: {
      // With second "/Asset/Cost" and third "Price", a form bound to "/Asset/Cost" matches here
      // and one bound to "/Asset/Price" matches below.
      if (bindings.paths.count(change.GetSecond())) return true;
      // The path names the field by its new name; the form still binds the old one.
      const std::u16string oldPath =
          u"/" + GetDataItemFromDataSrc(change.GetSecond().c_str()) + u"/" + change.GetThird();
      return bindings.paths.count(oldPath) != 0;
    }
    case CCustomDefChange::ctUINameChanged:
    case CCustomDefChange::ctControlTypeChanged:
    case CCustomDefChange::ctDataFormatChanged:
    case CCustomDefChange::ctListValuesChanged: return bindings.paths.count(change.GetSecond()) != 0;
  }
  return false;
}

}  // namespace

void RemoveUnusedImages(CFormDocument* form, std::vector<CDataStorage*>& removed) {
  if (!form) return;
  const std::u16string data = DocumentText(form->GetDataXmlDoc());
  const std::u16string xslt = DocumentText(form->GetXsltDoc());
  const std::u16string open = FromUtf8(kFormLeftBraceMarker);
  const std::u16string close = FromUtf8(kFormRightBraceMarker);
  CDataStorages* storages = form->GetStorages();
  // Counting down keeps the indexes still to come valid while Extract takes entries out.
  for (int32_t i = storages->GetCount() - 1; i >= 0; --i) {
    CDataStorage* storage = storages->GetAt(static_cast<uint32_t>(i));
    if (!storage) continue;
    const std::u16string name = storage->GetName();
    if (!IsPictureStorage(name)) continue;
    // The stylesheet is searched for the name with its braces swapped for the markers; a
    // "pasted_image" name without braces is searched for as it stands.
    std::u16string hidden = name;
    groundwork::StringReplace(hidden, u"{", open.c_str());
    groundwork::StringReplace(hidden, u"}", close.c_str());
    // This is a plain substring search: a name that merely occurs inside a longer one also counts
    // as used, and its storage stays.
    if (data.find(name) != std::u16string::npos || xslt.find(hidden) != std::u16string::npos) continue;
    // The storage is listed for the caller just when Extract succeeds; otherwise the collection
    // still holds it and it would have two owners.
    if (storages->Extract(storage)) removed.push_back(storage);
  }
}

bool DoesDefinitionChangeAffectForm(_xmlDoc* dataXml, CCustomDefUpdateDetails* changes) {
  if (!dataXml || !changes) return false;
  const CBindings bindings = CollectBindings(dataXml);
  if (bindings.paths.empty() && bindings.types.empty()) return false;
  for (const CCustomDefChange& change : changes->GetAllChanges())
    if (Touches(change, bindings)) return true;
  return false;
}
