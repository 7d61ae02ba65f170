// The data store's index of items by type, activity and name, followed through the changes
// a project sees, against a walk over the whole collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/model/PersistBase.h"
#include "core/processmap/ActivityLookups.h"
#include "core/processmap/CatalogInputOutput.h"
#include "core/processmap/ProcessVariables.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/DataTestDoubles.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"

namespace {

const GUID kCut = groundwork::StringToGUID(u"{10000000-0000-0000-0000-000000000001}");
const GUID kWeld = groundwork::StringToGUID(u"{20000000-0000-0000-0000-000000000002}");
const GUID kGone = groundwork::StringToGUID(u"{30000000-0000-0000-0000-000000000003}");  // no such activity
// GUID_NULL stands for a variable without an activity. It and kGone are looked up like the real
// ones, since the index keeps variables under whatever GUID they hold.
const GUID kActivities[] = {GUID_NULL, kCut, kWeld, kGone};
const char16_t* const kTypes[] = {u"xvariable", u"yvariable"};
// Names compare without regard to case, so "speed" and "SPEED" must give the same answers; "Grün"
// brings a letter outside ASCII into that comparison.
const char16_t* const kNames[] = {u"speed", u"SPEED", u"Feed", u"xvariable1", u"yvariable1", u"Grün"};

std::u16string Lower(const std::u16string& text) { return groundwork::ToLower(text.c_str()); }
// With paoListValue the property reads as the GUID's text rather than as a list index, so it can
// be turned back into a GUID.
GUID ActivityOf(CDataItem* item) {
  return groundwork::StringToGUID(item->GetProperty(u"activity", CDataItem::paoListValue).c_str());
}

template <class T>
std::vector<T> Sorted(std::vector<T> items) {
  // The order itself means nothing; it only lets two results be compared whatever order they came
  // in. Comparing bytes serves pointers and GUIDs alike, but would not suit a type with padding or
  // owned data.
  std::sort(items.begin(), items.end(), [](const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) < 0; });
  return items;
}

struct DataNameIndexTest : ::testing::Test {
  enum class EStep { kAdd, kRename, kMove, kDelete, kUndoDelete, kReload, kReloadUnannounced };
  struct CStep {
    EStep step;
    // A slot names a variable across the steps. It stays the same through a delete and its undo,
    // although the undo creates a new object.
    int slot;
    const char16_t* type;  // kAdd
    const char16_t* name;  // kAdd, kRename, kReload
    GUID activity;         // kAdd, kMove, kReload
  };

  CProjectDocument project;
  // Both pointers are borrowed from the project, so project has to be declared, and thus built,
  // before them.
  CDataStore* store = project.GetDataStore();
  CDataDocument* doc = project.GetDataDoc();
  CTestDataItem cut{u"activity", kCut};
  CTestDataItem weld{u"activity", kWeld};
  std::map<int, CDataItem*> slots;
  std::map<int, std::pair<std::u16string, std::string>> deleted;  // type and contents, for the undo

  DataNameIndexTest() {
    store->GetDataItems()->Add(&cut);
    store->GetDataItems()->Add(&weld);
  }
  ~DataNameIndexTest() override {
    // The two activities are members of this fixture and are destroyed before the project, so they
    // are taken out of its store first.
    store->GetDataItems()->Extract(&cut);
    store->GetDataItems()->Extract(&weld);
  }

  CCatalogItem* CatalogOf(const std::u16string& type) { return store->GetCatalogItemByType(type.c_str()); }

  // A detached variable with the keys, as it reads from its contents.
  std::string ContentsOf(const std::u16string& type, const char16_t* name, GUID activity) {
    // Neither object joins the store, so the contents carry exactly the name asked for, even one
    // that a variable in the store already bears.
    CProcessInput input;
    CProcessOutput output;
    // The cast makes both branches a CDataItem&, so variable refers to one of the two locals and
    // not to a copy.
    CDataItem& variable = type == u"xvariable" ? static_cast<CDataItem&>(input) : output;
    variable.SetProperty(u"name", name);
    variable.SetProperty(u"activity", groundwork::GUIDToString(activity, false).c_str(), CDataItem::paoListValue);
    return type == u"xvariable" ? SaveToContentsXml(input) : SaveToContentsXml(output);
  }

  // Reads the contents into the variable, as a load or an undo does.
  static void Read(CDataItem* variable, const std::string& text) {
    // The contents are read through the concrete class, so the cast has to find it; whatever is
    // not an input is taken for an output.
    if (auto* input = dynamic_cast<CProcessInput*>(variable))
      ASSERT_TRUE(LoadFromContentsXml(*input, text));
    else
      ASSERT_TRUE(LoadFromContentsXml(*dynamic_cast<CProcessOutput*>(variable), text));
  }

  void Add(int slot, const std::u16string& type, const std::string& contents) {
    CCatalogItem* catalog = CatalogOf(type);
    CDataItem* variable = catalog->CreateNewItem();
    // Reading comes before joining: AddItemToCollection then meets the final name and activity and
    // can give a namesake a new name.
    Read(variable, contents);
    catalog->AddItemToCollection(variable);
    slots[slot] = variable;
  }

  void Apply(const CStep& s) {
    // Null just for kAdd and kUndoDelete, which fill an empty slot. The other steps use the
    // pointer unchecked and need a slot filled by an earlier step.
    CDataItem* variable = slots.count(s.slot) ? slots[s.slot] : nullptr;
    switch (s.step) {
      case EStep::kAdd: return Add(s.slot, s.type, ContentsOf(s.type, s.name, s.activity));
      case EStep::kRename: variable->SetProperty(u"name", s.name); return;
      case EStep::kMove:
        variable->SetProperty(u"activity", groundwork::GUIDToString(s.activity, false).c_str(),
                              CDataItem::paoListValue);
        return;
      case EStep::kDelete:
        // The contents are saved before the delete, as the undo has nothing else to rebuild the
        // variable from.
        deleted[s.slot] = {variable->GetItemType(), dynamic_cast<CProcessInput*>(variable)
                                                        ? SaveToContentsXml(*dynamic_cast<CProcessInput*>(variable))
                                                        : SaveToContentsXml(*dynamic_cast<CProcessOutput*>(variable))};
        delete variable;
        // The name checks walk slots, so a deleted variable must not stay in it.
        slots.erase(s.slot);
        return;
      case EStep::kUndoDelete: return Add(s.slot, deleted[s.slot].first, deleted[s.slot].second);
      case EStep::kReload:
      case EStep::kReloadUnannounced:
        Read(variable, ContentsOf(variable->GetItemType(), s.name, s.activity));
        // This notice names no object, so the store cannot tell from it which item was read again.
        if (s.step == EStep::kReloadUnannounced) CPersistBase::IdentityMayHaveChanged();
        return;
    }
  }

  // The index against a walk over every data item, for every type, name and activity.
  void ExpectIndexMatchesAWalk() {
    for (const char16_t* type : kTypes) {
      for (const char16_t* name : kNames) {
        std::vector<GUID> walkedActivities;
        for (const GUID& activity : kActivities) {
          std::vector<CDataItem*> walked;
          // The walk reads each item's properties directly and leaves the index out, so the two
          // answers are independent. GetAt gives null past the last item, which ends the loop.
          for (uint32_t i = 0; CDataItem* item = store->GetDataItems()->GetAt(i); ++i)
            if (std::u16string(item->GetItemType()) == type && Lower(item->GetProperty(u"name")) == Lower(name) &&
                ActivityOf(item) == activity)
              walked.push_back(item);
          // An activity is listed once however many variables bear the name there, and GUID_NULL
          // and kGone are listed like any other.
          if (!walked.empty()) walkedActivities.push_back(activity);
          EXPECT_EQ(Sorted(store->FindDataItemsByName(type, activity, name)), Sorted(walked));
        }
        EXPECT_EQ(Sorted(store->GetActivitiesOfName(type, name)), Sorted(walkedActivities));
      }
    }
  }

  // Each variable's name check against the rule worked out by a walk: refused when another
  // variable of its type in the same activity (gone ones count as none) bears the name.
  void ExpectNameChecksMatchAWalk() {
    for (const auto& [slot, variable] : slots) {
      // Unmapped variables and those whose activity is gone both get null here and so compete for
      // names, though the index keeps them under different GUIDs. After the last step slot 4 is
      // unmapped and slot 5 points to kGone, so each is refused the other's name.
      CDataItem* activity = GetActivityFromVariable(variable, store);
      for (const char16_t* name : kNames) {
        bool clash = false;
        // A variable is no rival to itself: it may keep its name or change just the case, as slot
        // 1 does from "Speed" to "SPEED".
        for (const auto& [otherSlot, other] : slots)
          clash |= other != variable && std::u16string(other->GetItemType()) == variable->GetItemType() &&
                   Lower(other->GetProperty(u"name")) == Lower(name) &&
                   GetActivityFromVariable(other, store) == activity;
        EXPECT_EQ(CatalogOf(variable->GetItemType())->Validate(variable, u"name", name, CCatalogItem::voListIndex),
                  !clash)
            << "slot " << slot;
      }
    }
  }
};

TEST_F(DataNameIndexTest, FollowsAddsRenamesMovesDeletesUndoesAndReloads) {
  // Each step builds on the state the earlier ones left, so their order matters. Slot 1 has to go
  // before slot 4 can be called "Speed" in the same activity, and the undo then brings slot 1 back
  // to find its name taken.
  const CStep steps[] = {
      {EStep::kAdd, 1, u"xvariable", u"Speed", kCut},
      {EStep::kAdd, 2, u"xvariable", u"Feed", kWeld},
      {EStep::kAdd, 3, u"yvariable", u"Speed", kCut},       // another type: no clash
      {EStep::kAdd, 4, u"xvariable", u"speed", kCut},       // a namesake: named afresh
      {EStep::kAdd, 5, u"xvariable", u"Speed", GUID_NULL},  // unmapped
      {EStep::kAdd, 6, u"xvariable", u"feed", kGone},       // its activity is not there
      {EStep::kRename, 1, nullptr, u"SPEED", {}},           // a change of case only
      {EStep::kRename, 2, nullptr, u"Grün", {}},
      {EStep::kMove, 2, nullptr, nullptr, kCut},
      {EStep::kMove, 5, nullptr, nullptr, kWeld},
      {EStep::kMove, 6, nullptr, nullptr, GUID_NULL},
      {EStep::kDelete, 1, nullptr, nullptr, {}},
      {EStep::kRename, 4, nullptr, u"Speed", {}},  // the name is free again
      {EStep::kUndoDelete, 1, nullptr, nullptr, {}},
      {EStep::kDelete, 3, nullptr, nullptr, {}},
      {EStep::kUndoDelete, 3, nullptr, nullptr, {}},
      {EStep::kReload, 2, nullptr, u"FEED", kWeld},
      {EStep::kReload, 5, nullptr, u"grün", kGone},
      {EStep::kReloadUnannounced, 6, nullptr, u"Speed", kWeld},
      {EStep::kReloadUnannounced, 4, nullptr, u"xvariable1", GUID_NULL},
  };
  // Asked before the first step too, when no slot is filled yet, so the index also has to answer
  // for names it has not met.
  ExpectIndexMatchesAWalk();
  for (const CStep& s : steps) {
    // s refers into the array, so the difference of the addresses is the number of the step,
    // counted from 0.
    SCOPED_TRACE(testing::Message() << "step " << (&s - steps));
    Apply(s);
    // Twice: the first lookup after a change, and once the store has caught up.
    for (int round = 0; round < 2; ++round) {
      ExpectIndexMatchesAWalk();
      ExpectNameChecksMatchAWalk();
    }
  }
}

}  // namespace
