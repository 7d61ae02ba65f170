#pragma once
// Finding a document of a collection by its name, without regard to letter case in the
// user's locale: the tool properties refuse a name another tool has, and the project
// tree names renamed and pasted tools with it.

#include <string>

#include "core/document/Document.h"
#include "groundwork/StringUtil.h"

class CDocumentFindByName {
 public:
  explicit CDocumentFindByName(const char16_t* name) : m_name(name ? name : u"") {}
  bool operator()(const CDocument* document) const {
    return document && groundwork::StringsEqual(document->GetName(), m_name.c_str(), /*caseSensitive=*/false);
  }

 private:
  std::u16string m_name;
};

// The first document of the collection (any policy) that the predicate accepts, or null.
template <class Collection>
CDocument* FindDocumentByName(const Collection* documents, const CDocumentFindByName& find) {
  return documents ? documents->Find([&](CDocument* document) { return find(document); }) : nullptr;
}
