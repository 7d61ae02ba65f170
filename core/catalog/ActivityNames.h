#pragma once
// The name checks of diagram activities (process-map and value stream activities): the
// predicate that finds another activity of the same name, letter case ignored, and the
// message a catalog item gives for a name that may not be set.

#include <string>

#include "core/globaldata/DataItem.h"
#include "core/model/ObjectCollection.h"
#include "groundwork/StringUtil.h"

// Another activity of the same name, letter case ignored; the activity being named is
// skipped (a null activity skips none). The candidate's name is read afresh each time.
template <class TActivity>
class CDifferentActivityFindByName {
 public:
  CDifferentActivityFindByName(const char16_t* name, TActivity* activity)
      : m_lowerName(groundwork::ToLower(name ? name : u"")), m_activity(activity) {}
  bool operator()(TActivity* candidate) const {
    return candidate != m_activity && groundwork::ToLower(candidate->GetName()) == m_lowerName;
  }

 private:
  std::u16string m_lowerName;
  TActivity* m_activity;
};

// The first activity of the collection that the predicate accepts, or null.
template <class TActivity>
TActivity* FindFirstActivity(CObjectCollection<TActivity, CDefaultObjectPolicy<TActivity>>* activities,
                             CDifferentActivityFindByName<TActivity> find) {
  return activities ? activities->Find(find) : nullptr;
}

// What is wrong with a new activity name: "blank" when it is empty, "taken" when another
// activity of the item's document has it (only for an item of TActivity in a document);
// null when the name may be given.
template <class TActivity>
const char16_t* ActivityNameError(CDataItem* item, const char16_t* value, const char16_t* blank,
                                  const char16_t* taken) {
  if (!value || !*value) return blank;
  auto* activity = dynamic_cast<TActivity*>(item);
  if (!activity || !activity->GetDocument()) return nullptr;
  const bool found = FindFirstActivity(activity->GetDocument()->GetActivities(),
                                       CDifferentActivityFindByName<TActivity>(value, activity)) != nullptr;
  return found ? taken : nullptr;
}
