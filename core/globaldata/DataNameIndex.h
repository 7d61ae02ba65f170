#pragma once
// The data items of some types by their name, letter case ignored, and the activity their
// "activity" property names: so that checking a name unique within its activity costs the
// few items that bear it there, not a walk over every item of the type.
//
// A type is indexed from the first time it is asked for; items of the other types cost
// nothing. The index keeps, for each item, the keys it read when it last looked; the
// owner (the data store) tells it when an item joins, leaves or may answer otherwise.
// Leaving uses only the keys kept, so that an item part-way through its destruction is
// not asked. User-interface thread only, as the store.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/base/Com.h"

class CDataItem;

class CDataNameIndex {
 public:
  // The lower-cased name, and the GUID the "activity" property names (the null GUID for
  // none or for text that is no GUID), of an item as it answers now.
  static std::u16string NameKeyOf(CDataItem& item);
  static GUID ActivityKeyOf(CDataItem& item);

  bool IndexesType(std::u16string_view type) const { return m_types.contains(std::u16string(type)); }
  // Starts indexing the type; its present members are then entered with Enter.
  void AddType(std::u16string_view type) { m_types.emplace(type); }
  const std::unordered_set<std::u16string>& GetTypes() const { return m_types; }

  // Enters (or enters again) the item under its keys of now, when its type is indexed.
  void Enter(CDataItem& item);
  void Leave(const CDataItem* item);
  // Forgets every item; the types stay indexed.
  void ForgetItems();

  // The items of the type entered under the activity and the lower-cased name.
  std::vector<CDataItem*> Find(std::u16string_view type, const GUID& activity, std::u16string_view name) const;
  // The activities under which items of the type are entered with the lower-cased name.
  std::vector<GUID> ActivitiesOf(std::u16string_view type, std::u16string_view name) const;

 private:
  struct CKeys {
    std::u16string typeAndName;  // the type, a NUL, the lower-cased name
    GUID activity{};
  };
  static std::u16string TypeAndName(std::u16string_view type, std::u16string_view name);

  std::unordered_set<std::u16string> m_types;
  std::unordered_map<const CDataItem*, CKeys> m_keys;
  std::unordered_map<std::u16string, std::unordered_map<GUID, std::vector<CDataItem*>>> m_byName;
};
