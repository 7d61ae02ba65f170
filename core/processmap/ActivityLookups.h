#pragma once
// The link between process variables and the process-map activities they belong to. An
// X variable (item type "xvariable") or a Y variable ("yvariable") names its activity in
// its "activity" property by the activity's GUID as text; an activity ("activity") is
// listed by its "path". These functions follow the link in either direction and list the
// activities a variable can be given. They read the data store and change nothing.
//
// The null GUID, and any text that is no GUID, means "no activity": it never names an
// activity, even one whose own GUID is null.

#include <string>
#include <utility>
#include <vector>

class CDataItem;
class CDataStore;

// The activity of an X or Y variable; null for any other item, a variable without an
// activity, an activity that the store does not hold, or no store.
CDataItem* GetActivityFromVariable(CDataItem* variable, CDataStore* store);

// Whether at least one X or Y variable of the store belongs to the activity; false for an
// item that is no activity.
bool DoesActivityContainVariable(CDataItem* activity, CDataStore* store);

// Appends the list values of the variables' "activity" property: first ("Unmapped
// Variable", the null GUID in braces), then (path, GUID in braces) for each activity in
// the order of the store's data items. Nothing without a store; the list is never cleared.
void MakeActivityList(CDataStore* store, std::vector<std::pair<std::u16string, std::u16string>>& list);

// The same list with the activities themselves; the entry for no activity has null.
void MakeActivityList(CDataStore* store, std::vector<std::pair<std::u16string, CDataItem*>>& list);
