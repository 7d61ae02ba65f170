#pragma once
// What the diagram documents with activities (process maps and value stream maps) share:
// the index of their activities' names by lower-case form with the one naming rule, the
// tag counter after a load, and the reading of the activity collection.
//
// Automatic names: the base is the caption (or the current name when automatic naming is
// off), each "\r\n" turned into one blank, "Shape" for an empty base; the base "Shape"
// itself becomes "Shape1"; a name that another activity of the document carries, letter
// case ignored, gets the smallest free number from 2 on appended to the base.
//
// The index holds one entry per member of the document's collection; the document enters a
// member when it joins and whenever its name may have changed, and takes it out when it
// leaves. Members are keys only: the index never reads through them.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/model/PersistStorage.h"
#include "platform/base/AutoReset.h"
#include "platform/base/WinTypes.h"

class CActivityNameIndex {
 public:
  CActivityNameIndex() = default;
  // Each member points at its entry in this index's counts: a copy would point into the other.
  CActivityNameIndex(const CActivityNameIndex&) = delete;
  CActivityNameIndex& operator=(const CActivityNameIndex&) = delete;

  // Enters the member under its (new) name.
  void Index(const void* member, const char16_t* name);
  void Unindex(const void* member);
  // Whether a member other than this one is named so, letter case ignored.
  bool IsTaken(const void* member, std::u16string_view name) const;

  // The automatic name of the member from the base (the caption when the base is empty)
  // under the rule above; without an index (no document) no other name counts.
  static std::u16string GenerateAutoName(const CActivityNameIndex* index, const void* member, std::u16string base,
                                         const std::u16string& caption);

 private:
  // Names are looked up by view, so that a query is folded into a reused buffer, not a new
  // string.
  struct CNameHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
  };
  using CNameCounts = std::unordered_map<std::u16string, int, CNameHash, std::equal_to<>>;
  using CNameCount = CNameCounts::value_type;

  // The lower-case form of the name in m_folded (a view of it, valid until the next fold).
  std::u16string_view Fold(std::u16string_view name) const;
  bool IsFoldedNameTaken(const void* member, std::u16string_view folded) const;
  // The smallest number from 2 on that, appended to the folded base, names no other
  // member. Per base it remembers up to where every number was taken, lowered when a name
  // of that base and a number below leaves the index, so that numbering n activities alike
  // costs linear time, renames among them too.
  int FreeSuffix(const void* member, std::u16string_view foldedBase) const;

  // Each member's entry in m_nameCounts (entries keep their place while the map grows).
  std::unordered_map<const void*, CNameCount*> m_indexedNames;
  CNameCounts m_nameCounts;
  mutable CNameCounts m_suffixFloors;
  mutable std::u16string m_folded;
  mutable std::u16string m_candidate;
};

// A document that reads its activities numbers new ones above every tag it read: a damaged
// or hand-made file may store tags above its counter, and the views tie shapes to records
// by tag. Stored data do not change.
inline void KeepCounterAboveTag(LONG& counter, int tag) {
  if (tag > counter) counter = tag;
}

// Reads the document's activity collection with the flag raised (the document then knows
// that the activities joining it are loaded ones), given back its earlier value however the
// read ends.
template <class C>
void ReadActivityCollection(CPersistStorage* storage, C& activities, bool& reading) {
  const platform::AutoReset raised(reading, /*value=*/true);
  storage->ReadCollection(activities, nullptr);
}
