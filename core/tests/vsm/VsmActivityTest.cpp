// Value stream activities: identity, tags and names, the quantities and units with their
// notices, update brackets, and the properties by key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/RuntimeManager.h"
#include "core/tests/DataTestDoubles.h"
#include "core/tests/NotifyRecorder.h"
#include "core/vsm/VsmActivity.h"
#include "core/vsm/VsmDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "testkit/TestKit.h"

namespace vsm_activity_test {

// A null text reads as an empty one, because building a string from a null pointer is undefined. A
// check against u"" therefore holds for a null and for an empty text alike.
std::u16string Text(const char16_t* text) { return text ? text : u""; }

// An activity watched by both groups of observers.
struct CWatched {
  // The activity has two CSubject bases, so each Attach must name the one it means. The tests
  // declare the watcher after the activity, or after the map that holds it, so the watcher is
  // destroyed first.
  explicit CWatched(CVsmActivity& activity) {
    activity.CSubject<CVsmActivity>::Attach(&own);
    activity.CSubject<CDataItem>::Attach(&item);
  }
  // Both recordings are emptied together, so that the next check counts only the notices that
  // follow it.
  void Clear() {
    own.notices.clear();
    item.heard.clear();
  }
  CNotifyRecorder<CVsmActivity> own;
  CDataItemRecorder item;
};

// The 29 quantity and unit accessors, with their key and the default of a new activity.
struct CQuantity {
  // The key serves GetProperty and SetProperty, and it is also the text that the item observers
  // must receive when the setter changes the field.
  const char16_t* key;
  void (CVsmActivity::*set)(const char16_t*);
  const char16_t* (CVsmActivity::*get)() const;
  // Compared as text and not as a number: "1" and "1.0" are different values here.
  const char16_t* initial;
};

// Three tests walk this table. A further row also changes the totals in KeysReachTheirAccessors:
// 29 rows and five other readable keys plus "dataid" make 35, and 33 of these are written there.
const CQuantity kQuantities[] = {
    {u"operatoravailabilitypct", &CVsmActivity::SetOperatorAvailability, &CVsmActivity::GetOperatorAvailability, u"1"},
    {u"batchsize", &CVsmActivity::SetBatchSize, &CVsmActivity::GetBatchSize, u""},
    {u"bufferstocksize", &CVsmActivity::SetBufferStockSize, &CVsmActivity::GetBufferStockSize, u""},
    {u"changeovertime", &CVsmActivity::SetChangeoverTime, &CVsmActivity::GetChangeoverTime, u""},
    {u"distance", &CVsmActivity::SetDistance, &CVsmActivity::GetDistance, u""},
    {u"machineavailabilitypct", &CVsmActivity::SetMachineAvailabilityPercent,
     &CVsmActivity::GetMachineAvailabilityPercent, u"1"},
    {u"defect", &CVsmActivity::SetDefectPercent, &CVsmActivity::GetDefectPercent, u"0"},
    {u"everypartevery", &CVsmActivity::SetEveryPartEvery, &CVsmActivity::GetEveryPartEvery, u""},
    {u"firstpassyield", &CVsmActivity::SetFirstPassYield, &CVsmActivity::GetFirstPassYield, u"1"},
    {u"inventory", &CVsmActivity::SetInventory, &CVsmActivity::GetInventory, u""},
    {u"numberofkanbans", &CVsmActivity::SetNumberOfKanbans, &CVsmActivity::GetNumberOfKanbans, u""},
    {u"quantityperkanban", &CVsmActivity::SetQuantityPerKanban, &CVsmActivity::GetQuantityPerKanban, u""},
    {u"machineruntime", &CVsmActivity::SetMachineRunTime, &CVsmActivity::GetMachineRunTime, u""},
    {u"nvact", &CVsmActivity::SetNVACT, &CVsmActivity::GetNVACT, u""},
    {u"operators", &CVsmActivity::SetOperators, &CVsmActivity::GetOperators, u"1"},
    {u"inventorytime", &CVsmActivity::SetInventoryTime, &CVsmActivity::GetInventoryTime, u""},
    {u"safetystocksize", &CVsmActivity::SetSafetyStockSize, &CVsmActivity::GetSafetyStockSize, u""},
    {u"supermarketsize", &CVsmActivity::SetSupermarketSize, &CVsmActivity::GetSupermarketSize, u""},
    {u"uptimepct", &CVsmActivity::SetUptimePercent, &CVsmActivity::GetUptimePercent, u"1"},
    {u"vact", &CVsmActivity::SetVACT, &CVsmActivity::GetVACT, u""},
    {u"nvactunits", &CVsmActivity::SetNVACTUnits, &CVsmActivity::GetNVACTUnits, u"1"},
    {u"vactunits", &CVsmActivity::SetVACTUnits, &CVsmActivity::GetVACTUnits, u"1"},
    {u"changeovertimeunits", &CVsmActivity::SetChangeoverTimeUnits, &CVsmActivity::GetChangeoverTimeUnits, u"1"},
    {u"cycletimeunits", &CVsmActivity::SetCycleTimeUnits, &CVsmActivity::GetCycleTimeUnits, u"1"},
    {u"cycletime", &CVsmActivity::SetCycleTime, &CVsmActivity::GetCycleTime, u""},
    {u"distanceunits", &CVsmActivity::SetDistanceUnits, &CVsmActivity::GetDistanceUnits, u"1"},
    {u"everyparteveryunits", &CVsmActivity::SetEveryPartEveryUnits, &CVsmActivity::GetEveryPartEveryUnits, u"1"},
    {u"machineruntimeunits", &CVsmActivity::SetMachineRunTimeUnits, &CVsmActivity::GetMachineRunTimeUnits, u"1"},
    {u"inventorytimeunits", &CVsmActivity::SetInventoryTimeUnits, &CVsmActivity::GetInventoryTimeUnits, u"2"},
};

TEST(VsmActivityTest, TagsAndSequenceIdsFromTheDocument) {
  // With no document there is no counter to draw from, so the tag stays at -1 and the sequence id
  // is the text of that number.
  CVsmActivity loose;
  EXPECT_EQ(loose.GetTag(), -1);
  EXPECT_EQ(Text(loose.GetSequenceID()), u"-1");
  EXPECT_EQ(Text(loose.GetPath()), u"");
  EXPECT_EQ(Text(loose.GetVsmName()), u"");
  EXPECT_EQ(Text(loose.GetItemType()), u"vsmshapedata");
  EXPECT_NE(loose.GetHyperlink(), nullptr);
  EXPECT_EQ(loose.GetShape(), 0);
  loose.SetCaption(u"Mix");  // without a document nothing clashes
  EXPECT_EQ(Text(loose.GetName()), u"Mix");

  CVsmDocument map, other;
  auto* joined = new CVsmActivity();
  // Built without a document, the activity gets both its document and its tag from Add. The
  // sequence id is not renewed at that point and stays "-1".
  map.GetActivities()->Add(joined);
  EXPECT_EQ(joined->GetTag(), 1);
  EXPECT_EQ(Text(joined->GetSequenceID()), u"-1");
  EXPECT_EQ(joined->GetDocument(), &map);
  // Built with the map, the activity draws its number at once: tag and sequence id are both 2
  // before it is added to the collection.
  auto* made = new CVsmActivity(&map);
  EXPECT_EQ(made->GetTag(), 2);
  EXPECT_EQ(Text(made->GetSequenceID()), u"2");
  made->SetDocument(&other);  // the first document stays
  EXPECT_EQ(made->GetDocument(), &map);
  map.GetActivities()->Add(made);
  EXPECT_EQ(made->GetTag(), 2);  // numbered once
  // GetNextID hands out a number and moves on. A result of 3 shows that adding the second activity
  // drew no further number.
  EXPECT_EQ(map.GetNextID(), 3);

  CWatched watched(*made);
  // Setting the tag it already has is no change, so no key is heard. Only the step from 2 to 9
  // announces "tag".
  made->SetTag(2);
  EXPECT_TRUE(watched.item.heard.empty());
  made->SetTag(9);
  EXPECT_EQ(watched.item.Keys(), std::vector<std::u16string>{u"tag"});
}

TEST(VsmActivityTest, AutomaticNamesFollowTheCaptionAndStayUnique) {
  CVsmDocument map;
  // The rows build on each other in one map, so their order matters. "Press" meets "press", which
  // counts as taken whatever the case, and becomes Press2; "PRESS" then finds both taken and
  // becomes PRESS3 in its own spelling. "Shape" exactly is numbered like an empty caption and gets
  // 3 after the first two rows, while "shape" is an ordinary free name. A CR LF pair turns into
  // one blank, but a lone LF stays.
  const struct {
    const char16_t* caption;
    const char16_t* name;
  } cases[] = {
      // clang-format off
      {u"", u"Shape1"},        {u"", u"Shape2"},        {u"press", u"press"},   {u"Press", u"Press2"},
      {u"PRESS", u"PRESS3"},   {u"Shape", u"Shape3"},   {u"shape", u"shape"},   {u"Cut\r\nSaw", u"Cut Saw"},
      // clang-format on
      {u"Cut\nSaw", u"Cut\nSaw"},
      {u"\r\n", u" "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(lvtest::Utf8(c.caption));
    auto* activity = new CVsmActivity(&map);
    map.GetActivities()->Add(activity);
    activity->SetCaption(c.caption);
    EXPECT_EQ(Text(activity->GetName()), c.name);
  }
  // Caption "Shape" alone in a map is Shape1.
  CVsmDocument single;
  // A second map is needed because names are unique per map; in the first one the numbers 1 to 3
  // are gone.
  auto* shape = new CVsmActivity(&single);
  single.GetActivities()->Add(shape);
  shape->SetCaption(u"Shape");
  EXPECT_EQ(Text(shape->GetName()), u"Shape1");
}

// A number freed by a rename is given again, the lowest first; names of another base
// leaving keep the numbers taken.
TEST(VsmActivityTest, ANumberFreedByARenameIsGivenAgain) {
  CVsmDocument map;
  std::vector<CVsmActivity*> made;
  // Adds an activity, lets the caption name it and returns the name it got. The pointers are kept
  // in order of creation, so 0 to 4 are the Press activities and 5 and 6 the Saw ones.
  const auto add = [&](const char16_t* caption) {
    auto* activity = new CVsmActivity(&map);
    map.GetActivities()->Add(activity);
    activity->SetCaption(caption);
    made.push_back(activity);
    return Text(activity->GetName());
  };
  for (int i = 0; i < 5; ++i) add(u"Press");  // Press, Press2 ... Press5
  add(u"Saw");
  add(u"Saw");                   // Saw2
  // Number 4 is freed before number 3, so the results below tell the lowest free number from the
  // one freed first or last.
  made[3]->SetName(u"Station");  // Press4 goes
  made[2]->SetName(u"Bench");    // Press3 goes
  made[6]->SetName(u"Tool");     // Saw2 goes: no Press number is free for it
  // The freed 3 and 4 are used up first. Number 5 is still held by the fifth activity, so the
  // third new one goes on to 6.
  EXPECT_EQ(add(u"Press"), u"Press3");
  EXPECT_EQ(add(u"Press"), u"Press4");
  EXPECT_EQ(add(u"Press"), u"Press6");
  // The freed Saw number was kept for its own base through the three Press names given in between.
  EXPECT_EQ(add(u"Saw"), u"Saw2");
}

TEST(VsmActivityTest, ANameOfItsOwnEndsAutomaticNaming) {
  CVsmDocument map;
  auto* activity = new CVsmActivity(&map);
  map.GetActivities()->Add(activity);
  CWatched watched(*activity);
  // One call changes two fields: the item observers hear the name before the caption, while the
  // activity's own observers get a single notice.
  activity->SetCaption(u"Drill");
  EXPECT_EQ(watched.item.Keys(), (std::vector<std::u16string>{u"name", u"caption"}));
  EXPECT_EQ(watched.own.notices.size(), 1u);
  EXPECT_EQ(watched.own.notices[0].data, 0);

  watched.Clear();
  activity->SetName(u"Drill");  // the current name: nothing, not even the flag
  EXPECT_TRUE(watched.item.heard.empty());
  // The caption still renames the activity, which proves that setting the same name above did not
  // end automatic naming.
  activity->SetCaption(u"Bore");
  EXPECT_EQ(Text(activity->GetName()), u"Bore");
  // A different name ends automatic naming, so the caption that follows leaves it alone.
  activity->SetName(u"Station 4");
  activity->SetCaption(u"Ream");
  EXPECT_EQ(Text(activity->GetName()), u"Station 4");

  // The path joins the map's name and the activity's name with " - ", and it reflects a map name
  // given after the activity was added.
  map.SetName(u"Current State");
  EXPECT_EQ(Text(activity->GetPath()), u"Current State - Station 4");
  EXPECT_EQ(Text(activity->GetVsmName()), u"Current State");

  // Off and without a name, the caption gives it, made unique.
  auto* other = new CVsmActivity(&map);
  map.GetActivities()->Add(other);
  // The first name switches automatic naming off and the empty one then clears it. From there on a
  // caption no longer fills in the name, until InitName is called.
  other->SetName(u"x");
  other->SetName(u"");
  other->SetCaption(u"station 4");
  EXPECT_EQ(Text(other->GetName()), u"");
  other->InitName();
  // "station 4" clashes with "Station 4" of the first activity, since case does not count. The
  // number 2 is put straight behind the base, which gives "station 42".
  EXPECT_EQ(Text(other->GetName()), u"station 42");
}

TEST(VsmActivityTest, ANewActivityHoldsItsDefaults) {
  CVsmActivity activity;
  for (const CQuantity& q : kQuantities) {
    // The default is read twice, through the getter and through the key, so a key tied to another
    // field with a different default shows up here.
    EXPECT_EQ(Text((activity.*q.get)()), q.initial) << lvtest::Utf8(q.key);
    EXPECT_EQ(activity.GetProperty(q.key), q.initial) << lvtest::Utf8(q.key);
  }
}

TEST(VsmActivityTest, EverySetterNotifiesBothGroupsOnceAndMarksTheProject) {
  for (const CQuantity& q : kQuantities) {
    SCOPED_TRACE(lvtest::Utf8(q.key));
    // Each row gets a new activity, so no dirty flag or notice from the row before can hide a
    // failure.
    CVsmActivity activity;
    CWatched watched(activity);
    // The runtime manager is one instance shared by the whole process. Its flag may still be set
    // from an earlier row or test and must be cleared before it can be checked.
    CRuntimeManager::Instance().SetDirty(false);
    (activity.*q.set)(q.initial);  // the stored text: nothing
    EXPECT_TRUE(watched.own.notices.empty() && watched.item.heard.empty());
    EXPECT_FALSE(activity.IsDirty());

    (activity.*q.set)(u"1.0");  // the same number written another way is another text
    // An ASSERT, because the next lines read the first notice and must not run on an empty list.
    ASSERT_EQ(watched.own.notices.size(), 1u);
    EXPECT_EQ(watched.own.notices[0].kind, 0);
    // The activity's own observers are not told which field changed, as the data is 0. The key
    // reaches only the item observers.
    EXPECT_EQ(watched.own.notices[0].data, 0);
    EXPECT_EQ(watched.item.Keys(), std::vector<std::u16string>{q.key});
    EXPECT_EQ(Text((activity.*q.get)()), u"1.0");
    EXPECT_TRUE(activity.IsDirty());
    EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());

    // Null empties the field; with tracking off the project stays clean.
    watched.Clear();
    activity.SetTrackChanges(false);
    // The manager's flag was set by the change to "1.0", so it is cleared again to show that the
    // write of null does not set it.
    CRuntimeManager::Instance().SetDirty(false);
    (activity.*q.set)(nullptr);
    EXPECT_EQ(Text((activity.*q.get)()), u"");
    EXPECT_EQ(watched.item.Keys(), std::vector<std::u16string>{q.key});
    EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  }
}

TEST(VsmActivityTest, UpdateBracketsDeliverOnceAtTheOutermostEnd) {
  CVsmActivity activity;
  CWatched watched(activity);
  activity.BeginUpdate();
  // The casts pick the base whose bracket is meant. This one opens through the item subject and
  // the first end below goes through the activity subject, so the two must share one nesting
  // depth.
  static_cast<CSubject<CDataItem>&>(activity).BeginUpdate();  // nested, through either subject
  activity.SetCycleTime(u"3");
  activity.SetVACT(u"2");
  activity.SetCycleTime(u"4");
  activity.SetComments(u"slow");
  // The depth falls from 2 to 1, so the notices are still held back. The dirty flag does not wait:
  // it is already set by the changes themselves.
  static_cast<CSubject<CVsmActivity>&>(activity).EndUpdate();
  EXPECT_TRUE(watched.own.notices.empty() && watched.item.heard.empty());
  EXPECT_TRUE(activity.IsDirty());
  activity.EndUpdate();
  EXPECT_EQ(watched.own.notices.size(), 1u);
  // Each key is delivered once, at the place of its first change: "cycletime" was set twice but
  // comes once, ahead of "vact".
  EXPECT_EQ(watched.item.Keys(), (std::vector<std::u16string>{u"cycletime", u"vact", u"comments"}));
}

// Every key of the activity: what it reads, and whether a write reaches its field.
TEST(VsmActivityTest, KeysReachTheirAccessors) {
  // A named map is needed for a path with both parts, and the sequence id "A1" shows that this key
  // holds free text and not just the number.
  CVsmDocument map;
  map.SetName(u"Future");
  auto* activity = new CVsmActivity(&map);
  map.GetActivities()->Add(activity);
  activity->SetCaption(u"Weld");
  activity->SetComments(u"hot");
  activity->SetSequenceID(u"A1");

  // The value is a string of its own, so it stays valid when the activity's fields are overwritten
  // later in the test.
  struct CKey {
    const char16_t* key;
    std::u16string value;
  };
  std::vector<CKey> readable = {{u"name", u"Weld"},
                                {u"caption", u"Weld"},
                                {u"comments", u"hot"},
                                {u"sequenceid", u"A1"},
                                {u"path", u"Future - Weld"}};
  for (const CQuantity& q : kQuantities) readable.push_back({q.key, q.initial});
  // 38 characters are 32 hex digits, four hyphens and the two braces.
  const std::u16string dataid = groundwork::GUIDToString(activity->GetGUID(), /*withoutBraces=*/false);
  EXPECT_EQ(dataid.size(), 38u);
  EXPECT_EQ(activity->GetProperty(u"dataid"), dataid);
  EXPECT_EQ(activity->GetProperty(u"dataid"), dataid);
  // Five keys listed by hand and 29 quantities make 34, and "dataid" is the 35th. It is left out
  // of the list because the list is also used for writing.
  ASSERT_EQ(readable.size() + 1, 35u);
  for (const CKey& k : readable) EXPECT_EQ(activity->GetProperty(k.key), k.value) << lvtest::Utf8(k.key);

  // Each writable key takes a text of its own; no other key changes, but for the names.
  int n = 0;
  // The numbered texts "t1 x", "t2 x" and so on differ, so a value left by an earlier write cannot
  // pass for the one just written. "name" must come before "caption": writing it ends automatic
  // naming, so the caption cannot overwrite it.
  for (const CKey& k : readable) {
    if (std::u16string_view(k.key) == u"path") continue;
    const std::u16string text = u"t" + groundwork::BaseIntToStr(++n, 10) + u" x";
    activity->SetProperty(k.key, text.c_str());
    EXPECT_EQ(activity->GetProperty(k.key), text) << lvtest::Utf8(k.key);
  }
  // The 34 listed keys without "path", which is composed from two names and cannot be written.
  EXPECT_EQ(n, 33);
  EXPECT_EQ(activity->GetProperty(u"name"), u"t1 x");  // the name of its own stayed
  EXPECT_EQ(activity->GetProperty(u"caption"), u"t2 x");
  EXPECT_EQ(activity->GetProperty(u"path"), u"Future - t1 x");
  for (const CQuantity& q : kQuantities) EXPECT_NE(activity->GetProperty(q.key), q.initial) << lvtest::Utf8(q.key);

  // Read-only and unknown keys change nothing and notify nobody.
  CWatched watched(*activity);
  // The writes above marked the activity, so the flag is cleared here for the check that ends this
  // block.
  activity->SetDirty(false);
  // Keys match exactly: "Name" fails by its case and "cycletime " by its trailing blank. "dataid"
  // and "path" are left out of the empty check because they can be read, only not written.
  for (const char16_t* key : {u"dataid", u"path", u"Name", u"cycletime ", u"", u"tag", u"shape", u"units"}) {
    activity->SetProperty(key, u"9");
    if (std::u16string_view(key) != u"dataid" && std::u16string_view(key) != u"path") {
      EXPECT_EQ(activity->GetProperty(key), u"") << lvtest::Utf8(key);
    }
  }
  // A null key behaves like an unknown one, for writing and for reading.
  activity->SetProperty(nullptr, u"9");
  EXPECT_EQ(activity->GetProperty(nullptr), u"");
  EXPECT_EQ(activity->GetProperty(u"dataid"), dataid);
  // The text already held: no notice either.
  activity->SetProperty(u"vact", activity->GetProperty(u"vact").c_str());
  EXPECT_TRUE(watched.own.notices.empty() && watched.item.heard.empty());
  EXPECT_FALSE(activity->IsDirty());

  // A unit and its quantity are independent; a null value empties; the option is ignored.
  activity->SetProperty(u"cycletime", u"2.5");
  activity->SetProperty(u"cycletimeunits", u"3", CDataItem::paoListValue);
  EXPECT_EQ(activity->GetProperty(u"cycletime"), u"2.5");
  EXPECT_EQ(activity->GetProperty(u"cycletimeunits", CDataItem::paoListValue), u"3");
  // The quantity is plain text, so a word that is no number is stored and read back unchanged.
  activity->SetProperty(u"cycletime", u"quick");
  EXPECT_EQ(activity->GetProperty(u"cycletime"), u"quick");
  activity->SetProperty(u"comments", nullptr);
  EXPECT_EQ(activity->GetProperty(u"comments"), u"");
}

}  // namespace vsm_activity_test
