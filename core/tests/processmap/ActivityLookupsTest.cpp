/*
 * Checks the link between a variable and its activity: an item of type xvariable or yvariable
 * names an activity by the GUID text in its "activity" property. The tests fill a data store, then
 * have the lookups follow that link from variable to activity, from activity to variable, and list
 * the activities to choose from. Most tests use doubles with hand-written properties; the last one
 * puts real process inputs and outputs in the same store. The store is given plain pointers, so
 * whoever made an item must keep it alive for as long as the store lists it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/globaldata/DataStore.h"
#include "core/processmap/ActivityLookups.h"
#include "core/processmap/ProcessVariables.h"
#include "core/tests/DataTestDoubles.h"
#include "groundwork/EncodingUtil.h"

namespace {

using TextList = std::vector<std::pair<std::u16string, std::u16string>>;
using ItemList = std::vector<std::pair<std::u16string, CDataItem*>>;

constexpr GUID kFirstId = {0x11111111, 0x1111, 0x1111, {1, 1, 1, 1, 1, 1, 1, 1}};
constexpr GUID kSecondId = {0x22222222, 0x2222, 0x2222, {2, 2, 2, 2, 2, 2, 2, 2}};
constexpr GUID kThirdId = {0x33333333, 0x3333, 0x3333, {3, 3, 3, 3, 3, 3, 3, 3}};
const std::u16string kNullText = u"{00000000-0000-0000-0000-000000000000}";

std::u16string Text(GUID id) { return groundwork::GUIDToString(id, /*withoutBraces=*/false); }

// A store whose data items the fixture owns, added in the order made.
class ActivityLookupsTest : public ::testing::Test {
 protected:
  // The item enters the owning vector before the store gets its pointer. The pointer returned
  // stays good until the fixture ends, since growth of the vector moves the owners and not the
  // items.
  CTestDataItem* Make(const char16_t* type, GUID id = GUID_NULL) {
    items.push_back(std::make_unique<CTestDataItem>(type, id));
    store.GetDataItems()->Add(items.back().get());
    return items.back().get();
  }
  // The path is the text under which MakeActivityList shows the activity.
  CTestDataItem* Activity(GUID id, const char16_t* path) {
    CTestDataItem* activity = Make(u"activity", id);
    activity->Put(u"path", path);
    return activity;
  }
  // The text is stored as given, so a case can pass one that is no GUID at all or that names
  // nothing.
  CTestDataItem* Variable(const char16_t* type, const std::u16string& activityText) {
    CTestDataItem* variable = Make(type);
    variable->Put(u"activity", activityText);
    return variable;
  }

  CDataStore store;
  // Declared after the store and so destroyed before it: the items go while the store still
  // exists.
  std::vector<std::unique_ptr<CTestDataItem>> items;
};

// The links are crossed, x to the second activity and y to the first, so a lookup that took the
// first activity of the store would fail. A null store or a null variable gives null.
TEST_F(ActivityLookupsTest, VariableFindsItsActivity) {
  CTestDataItem* first = Activity(kFirstId, u"Mix");
  CTestDataItem* second = Activity(kSecondId, u"Bake");
  CTestDataItem* x = Variable(u"xvariable", Text(kSecondId));
  CTestDataItem* y = Variable(u"yvariable", Text(kFirstId));
  EXPECT_EQ(GetActivityFromVariable(x, &store), second);
  EXPECT_EQ(GetActivityFromVariable(y, &store), first);
  EXPECT_EQ(GetActivityFromVariable(x, nullptr), nullptr);
  EXPECT_EQ(GetActivityFromVariable(nullptr, &store), nullptr);
}

TEST_F(ActivityLookupsTest, WhatHasNoActivity) {
  Activity(kFirstId, u"Mix");
  // An item of another type that carries the same GUID is no activity.
  Make(u"task", kThirdId);
  // The first four rows have a variable's type and fail by their text. The last three carry the
  // GUID of a real activity, so only the type of the item can be what rules them out.
  struct Case {
    const char* name;
    const char16_t* type;
    std::u16string activityText;
  } cases[] = {
      {"empty", u"xvariable", u""},
      {"not a GUID", u"yvariable", u"Mix"},
      {"names no item", u"xvariable", Text(kSecondId)},
      {"names a task", u"xvariable", Text(kThirdId)},
      {"a task with an activity", u"task", Text(kFirstId)},
      {"an activity with an activity", u"activity", Text(kFirstId)},
      {"type differs in case", u"XVariable", Text(kFirstId)},
  };
  // The items of earlier rows stay in the store; each row asks only about the item it has just
  // made.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetActivityFromVariable(Variable(c.type, c.activityText), &store), nullptr);
  }
}

TEST_F(ActivityLookupsTest, ActivityContainsVariablesOfEitherKind) {
  CTestDataItem* mix = Activity(kFirstId, u"Mix");
  CTestDataItem* bake = Activity(kSecondId, u"Bake");
  // Idle is named by a task alone, and a task is no variable, so the answer for it is false.
  CTestDataItem* idle = Activity(kThirdId, u"Idle");
  Variable(u"xvariable", Text(kFirstId));
  Variable(u"yvariable", Text(kSecondId));
  Variable(u"task", Text(kThirdId));
  EXPECT_TRUE(DoesActivityContainVariable(mix, &store));
  EXPECT_TRUE(DoesActivityContainVariable(bake, &store));
  EXPECT_FALSE(DoesActivityContainVariable(idle, &store));
  EXPECT_FALSE(DoesActivityContainVariable(mix, nullptr));
  EXPECT_FALSE(DoesActivityContainVariable(nullptr, &store));

  // Variables that name the GUID of an item of another type do not make it an activity.
  CTestDataItem* task = Make(u"task", kThirdId);
  Variable(u"xvariable", Text(kThirdId));
  EXPECT_FALSE(DoesActivityContainVariable(task, &store));
}

// The null GUID stands for "no activity": an activity whose own GUID is null neither
// receives the unmapped variables nor counts as holding them.
TEST_F(ActivityLookupsTest, NullGuidNamesNoActivity) {
  // The yvariable below spells out the same null GUID that this activity has, so a plain
  // comparison of GUIDs would pair the two.
  CTestDataItem* unnamed = Activity(GUID_NULL, u"Unsaved");
  CTestDataItem* unmapped = Variable(u"xvariable", u"");
  Variable(u"yvariable", kNullText);
  EXPECT_EQ(GetActivityFromVariable(unmapped, &store), nullptr);
  EXPECT_FALSE(DoesActivityContainVariable(unnamed, &store));
}

TEST_F(ActivityLookupsTest, StoreWithoutActivitiesListsOnlyTheUnmappedEntry) {
  // This variable names an activity that the store does not hold; it adds no entry to either list.
  Variable(u"xvariable", Text(kFirstId));
  TextList texts;
  MakeActivityList(&store, texts);
  EXPECT_EQ(texts, (TextList{{u"Unmapped Variable", kNullText}}));
  ItemList entries;
  MakeActivityList(&store, entries);
  EXPECT_EQ(entries, (ItemList{{u"Unmapped Variable", nullptr}}));

  // Without a store the output is left as it was: not even the unmapped entry is added.
  TextList untouched{{u"kept", u"1"}};
  MakeActivityList(nullptr, untouched);
  EXPECT_EQ(untouched, (TextList{{u"kept", u"1"}}));
  ItemList untouchedItems;
  MakeActivityList(nullptr, untouchedItems);
  EXPECT_TRUE(untouchedItems.empty());
}

// Store order, not path order; equal paths stay separate; each call appends its own list.
TEST_F(ActivityLookupsTest, ListsFollowTheStoreAndAppend) {
  CTestDataItem* zeta = Activity(kFirstId, u"Zeta");
  Make(u"xvariable");
  CTestDataItem* alpha = Activity(kSecondId, u"Alpha");
  CTestDataItem* again = Activity(kThirdId, u"Alpha");

  // The list starts with one entry and each call adds four, the unmapped one and three activities,
  // so nine are expected.
  TextList texts{{u"kept", u"1"}};
  MakeActivityList(&store, texts);
  MakeActivityList(&store, texts);
  const TextList once{{u"Unmapped Variable", kNullText},
                      {u"Zeta", Text(kFirstId)},
                      {u"Alpha", Text(kSecondId)},
                      {u"Alpha", Text(kThirdId)}};
  TextList expected{{u"kept", u"1"}};
  expected.insert(expected.end(), once.begin(), once.end());
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(texts, expected);

  // This overload gives the item in place of its GUID text, which tells the two activities called
  // Alpha apart.
  ItemList entries;
  MakeActivityList(&store, entries);
  EXPECT_EQ(entries,
            (ItemList{{u"Unmapped Variable", nullptr}, {u"Zeta", zeta}, {u"Alpha", alpha}, {u"Alpha", again}}));
}

// The process inputs and outputs themselves answer the link by their activity GUID.
TEST_F(ActivityLookupsTest, ProcessVariablesFollowTheirActivity) {
  CTestDataItem* mix = Activity(kFirstId, u"Mix");
  CTestDataItem* bake = Activity(kSecondId, u"Bake");
  // These variables live on the stack while the store is a member that outlives them, hence the
  // removal at the end of the test.
  CProcessInput input;
  CProcessOutput output;
  CProcessInput unmapped;
  input.SetActivityGUID(kFirstId);
  output.SetActivityGUID(kFirstId);
  for (CDataItem* variable : std::initializer_list<CDataItem*>{&input, &output, &unmapped})
    store.GetDataItems()->Add(variable);
  EXPECT_EQ(GetActivityFromVariable(&input, &store), mix);
  EXPECT_EQ(GetActivityFromVariable(&output, &store), mix);
  EXPECT_EQ(GetActivityFromVariable(&unmapped, &store), nullptr);
  EXPECT_TRUE(DoesActivityContainVariable(mix, &store));
  EXPECT_FALSE(DoesActivityContainVariable(bake, &store));

  // The same calls now answer differently with nothing re-added to the store: the link is read
  // from the variables at each call. The output moves to Bake and the input lets go of Mix, which
  // leaves Mix with none.
  output.SetActivityGUID(kSecondId);
  input.SetActivityGUID(GUID_NULL);
  EXPECT_TRUE(DoesActivityContainVariable(bake, &store));
  EXPECT_FALSE(DoesActivityContainVariable(mix, &store));
  for (CDataItem* variable : std::initializer_list<CDataItem*>{&input, &output, &unmapped})
    store.GetDataItems()->Remove(variable);
}

}  // namespace
