// Process maps and their activities: names, measures, the data store, variables, storage.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document/DataStorage.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/CatalogActivity.h"
#include "core/processmap/CatalogInputOutput.h"
#include "core/processmap/FlowActivity.h"
#include "core/processmap/ProcessVariables.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/DataTestDoubles.h"
#include "core/tests/DiagramDocTesting.h"
#include "core/tests/NotifyRecorder.h"
#include "core/tests/TextCopy.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

// Getters return plain pointers; a null one becomes an empty string here, because building a
// string from null is undefined.
std::u16string Text(const char16_t* text) { return text ? text : u""; }

// A process map inside a project, whose store holds the catalog items of activities and
// variables.
struct FlowTest : ::testing::Test {
  // The order of the members matters. The pointers data and items lead into the project, so it
  // must be built first; the map, built after it, is destroyed before it, and its activities can
  // still leave a live store.
  CProjectDocument project;
  CDataDocument* data = project.GetDataDoc();
  CFlowDocument map;
  CDataItems* items = project.GetDataStore()->GetDataItems();

  FlowTest() { map.SetParent(&project); }

  // The activity joins the map before it gets its caption, so the automatic name is chosen against
  // the activities already there. The map's collection owns it from then on.
  CFlowActivity* Add(const char16_t* caption = u"") {
    auto* activity = new CFlowActivity(&map);
    map.GetActivities()->Add(activity);
    activity->SetCaption(caption);
    return activity;
  }
  // The catalog item both makes the input and files it, which puts it in the project's list of
  // inputs and in the data store. It is bound by GUID beforehand, so it is never filed unbound.
  CProcessInput* Input(CFlowActivity* activity) {
    auto* input = static_cast<CProcessInput*>(data->GetCatalogInput()->CreateNewItem());
    input->SetActivityGUID(activity->GetGUID());
    data->GetCatalogInput()->AddItemToCollection(input);
    return input;
  }
  CProcessOutput* Output(CFlowActivity* activity) {
    auto* output = static_cast<CProcessOutput*>(data->GetCatalogOutput()->CreateNewItem());
    output->SetActivityGUID(activity->GetGUID());
    data->GetCatalogOutput()->AddItemToCollection(output);
    return output;
  }
  // Counts inputs and outputs of the whole project, whichever map their activity is in.
  int Variables() const { return data->GetProcessInputs()->GetCount() + data->GetProcessOutputs()->GetCount(); }
};

TEST(FlowDocumentTest, ANewDocumentAndItsFirstActivity) {
  CFlowDocument map;
  ExpectANewDiagramDocument(map);

  // The constructor takes the tag from the document's counter. Joining the collection takes no
  // second one, so the next numbers handed out are 2 and 3.
  auto* first = new CFlowActivity(&map);
  EXPECT_EQ(first->GetTag(), 1);
  EXPECT_EQ(Text(first->GetSequenceID()), u"1");
  EXPECT_EQ(first->GetUnits(), 0);
  EXPECT_EQ(first->GetShape(), 0);
  EXPECT_EQ(Text(first->GetName()), u"");
  EXPECT_NE(first->GetHyperlink(), nullptr);
  // Setting up a new activity does not count as a change.
  EXPECT_FALSE(first->CPersist<CFlowActivity>::IsDirty());
  map.GetActivities()->Add(first);
  EXPECT_EQ(first->GetTag(), 1);  // numbered once
  EXPECT_EQ(map.GetNextID(), 2);
  EXPECT_EQ(map.GetNextID(), 3);

  // With no document there is no counter to number it, hence the tag -1, and no map whose name
  // could go into a path.
  CFlowActivity loose;
  EXPECT_EQ(loose.GetTag(), -1);
  EXPECT_EQ(Text(loose.GetSequenceID()), u"-1");
  EXPECT_EQ(Text(loose.GetPath()), u"");
  EXPECT_EQ(Text(loose.GetProcessMapName()), u"");
  loose.SetCaption(u"Mix");  // without a document nothing clashes
  EXPECT_EQ(Text(loose.GetName()), u"Mix");
}

TEST(FlowDocumentTest, AutomaticNamesFollowTheCaptionAndStayUnique) {
  CFlowDocument map;
  // The rows build on one another, as each adds an activity to the same map. Only the exact text
  // Shape, or no caption, starts with a number: row eight finds Shape1 and Shape2 taken and gets
  // Shape3. The lower-case shape is tried as it stands and is free.
  struct CCase {
    const char16_t* caption;
    const char16_t* name;
  } cases[] = {
      {u"Mix", u"Mix"},
      {u"Mix", u"Mix2"},
      {u"mix", u"mix3"},  // mix and mix2 clash with Mix and Mix2
      {u"Fill\r\nbottle", u"Fill bottle"},
      {u"Fill\nbottle", u"Fill\nbottle"},  // a lone line feed stays
      {u"", u"Shape1"},
      {u"", u"Shape2"},
      {u"Shape", u"Shape3"},
      {u"shape", u"shape"},
      {u"SHAPE", u"SHAPE4"},  // shape, Shape2 and Shape3 are taken
      {u"\r\n", u" "},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(groundwork::ToUtf8(c.caption));
    auto* activity = new CFlowActivity(&map);
    map.GetActivities()->Add(activity);
    activity->SetCaption(c.caption);
    if (!*c.caption) activity->InitName();  // an empty caption is no change
    EXPECT_EQ(Text(activity->GetName()), c.name);
    EXPECT_EQ(Text(activity->GetCaption()), c.caption);
  }
  // A name freed by a rename is handed out again.
  map.GetActivities()->GetAt(1)->SetName(u"Blend");
  // Mix2 has just become Blend. MIX clashes with Mix, and the first number tried, 2, is free
  // again.
  auto* again = new CFlowActivity(&map);
  map.GetActivities()->Add(again);
  again->SetCaption(u"MIX");
  EXPECT_EQ(Text(again->GetName()), u"MIX2");
}

// The name index against the plain rule: a scan of the other activities for each candidate.
std::u16string ScannedName(CFlowActivity* activity, std::u16string base) {
  // The base falls back from the text given to the caption, then to Shape. The number is always
  // put after the base and not after the last candidate, so Mix goes on to Mix2 and Mix3. The
  // activity itself is left out of the scan, so a name it already has counts as free for it.
  if (base.empty()) base = activity->GetCaption();
  groundwork::StringReplace(base, u"\r\n", u" ");
  if (base.empty()) base = u"Shape";
  std::u16string candidate = base == u"Shape" ? u"Shape1" : base;
  for (int n = 2; FindFirstFlowActivity(activity->GetDocument()->GetActivities(),
                                        CDifferentFlowActivityFindByName(candidate.c_str(), activity));
       ++n)
    candidate = base + groundwork::BaseIntToStr(n, 10);
  return candidate;
}

TEST(FlowDocumentTest, TheNameIndexGivesTheNamesOfTheScan) {
  CFlowDocument map;
  const char16_t* captions[] = {u"", u"Shape", u"shape2", u"Mix", u"MIX", u"Mix3", u"Fill\r\nbottle", u"fill bottle"};
  // A fixed seed and a generator of its own repeat the same 600 steps in each run, so a failing
  // step can be found again by its number.
  unsigned seed = 7;
  const auto next = [&seed](unsigned bound) {
    // Unsigned arithmetic wraps by definition; the result is taken from the upper bits, as the low
    // bits of such a generator repeat quickly.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  for (int step = 0; step < 600; ++step) {
    CFlowActivities* activities = map.GetActivities();
    const unsigned count = static_cast<unsigned>(activities->GetCount());
    const unsigned op = next(10);
    // Of ten draws four add, two remove, one renames and three set a caption. With fewer than
    // three activities it adds whatever was drawn, so the map is never empty when one is picked.
    if (op < 4 || count < 3) {
      // The caption is set before the activity joins here, the reverse of the other tests, so the
      // names must also come out right when joining is the later step.
      auto* activity = new CFlowActivity(&map);
      activity->SetCaption(captions[next(8)]);
      activities->Add(activity);
      continue;
    }
    CFlowActivity* activity = activities->GetAt(next(count));
    if (op < 6) {
      activities->Remove(activity);
    } else if (op < 7) {
      activity->SetName(captions[next(8)]);
    } else {
      activity->SetCaption(captions[next(8)]);
    }
    // Every activity is checked after every change that falls through to here, so an index entry
    // left behind by a removal or a rename shows up at once. GetAt gives null past the end, which
    // ends the loop.
    for (uint32_t i = 0; CFlowActivity* each = activities->GetAt(i); ++i) {
      SCOPED_TRACE(step);
      const std::u16string base = each->GetName();
      EXPECT_EQ(each->GenerateAutoName(base), ScannedName(each, base)) << groundwork::ToUtf8(base);
      EXPECT_EQ(each->GenerateAutoName(u""), ScannedName(each, u""));
    }
  }
}

TEST(FlowDocumentTest, JoiningTheDocumentMakesTheNameUniqueAndALoadKeepsTheFirst) {
  CFlowDocument map;
  // Outside a document the two names cannot clash. Joining settles the clash in favour of the one
  // already there, letter case ignored.
  auto* first = new CFlowActivity();
  auto* second = new CFlowActivity();
  first->SetName(u"Weld");
  second->SetName(u"WELD");
  map.GetActivities()->Add(first);
  map.GetActivities()->Add(second);
  EXPECT_EQ(Text(second->GetName()), u"WELD2");
  second->SetName(u"Weld");  // a name of its own is not made unique
  EXPECT_EQ(Text(second->GetName()), u"Weld");

  // SetName has left the map with two activities called Weld. The load takes them in stored order:
  // the first keeps its name and the second gets the number 2.
  CFlowDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, SaveToContentsXml(map)));
  ASSERT_EQ(loaded.GetActivities()->GetCount(), 2);
  EXPECT_EQ(Text(loaded.GetActivities()->GetAt(0)->GetName()), u"Weld");
  EXPECT_EQ(Text(loaded.GetActivities()->GetAt(1)->GetName()), u"Weld2");
}

TEST(FlowDocumentTest, SettersNotifyTheActivityThenItsDataItem) {
  CFlowDocument map;
  auto* activity = new CFlowActivity(&map);
  map.GetActivities()->Add(activity);
  CNotifyRecorder<CFlowActivity> own;
  CDataItemRecorder item;
  // An activity is two subjects, one as itself and one as a data item, so the base must be named
  // to say which of them is listened to.
  activity->CSubject<CFlowActivity>::Attach(&own);
  activity->CSubject<CDataItem>::Attach(&item);

  // The caption also changes the automatic name, and the name is announced first. The second call
  // sets the same text and sends nothing. Observers of the activity hear one notice for the
  // change, those of the data item one for each key.
  activity->SetCaption(u"Cut");
  activity->SetCaption(u"Cut");
  EXPECT_EQ(item.Keys(), (std::vector<std::u16string>{u"name", u"caption"}));
  EXPECT_EQ(own.notices.size(), 1u);
  EXPECT_TRUE(activity->CPersist<CFlowActivity>::IsDirty());

  item.heard.clear();
  activity->SetName(u"Cut");  // its current name: nothing, automatic naming stays on
  EXPECT_TRUE(item.heard.empty());
  activity->SetCaption(u"Saw");
  EXPECT_EQ(Text(activity->GetName()), u"Saw");
  item.heard.clear();
  // A different name set by hand turns automatic naming off, so the caption Drill below leaves
  // Trim in place.
  activity->SetName(u"Trim");
  EXPECT_EQ(item.Keys(), (std::vector<std::u16string>{u"name", u"path"}));
  activity->SetCaption(u"Drill");
  EXPECT_EQ(Text(activity->GetName()), u"Trim");

  item.heard.clear();
  // Plain text is escaped when stored, so reading it as rich text gives the entity, and reading it
  // as plain text gives back what was set.
  activity->SetComments(u"a < b", /*rich=*/false);
  EXPECT_EQ(activity->GetComments(true), u"a &lt; b");
  EXPECT_EQ(activity->GetComments(false), u"a < b");
  activity->SetComments(u"a < b", /*rich=*/false);
  activity->SetShape(7);
  activity->SetShape(7);
  activity->SetTag(9);
  EXPECT_EQ(item.Keys(), (std::vector<std::u16string>{u"comments", u"shape", u"tag"}));

  // Held notices of both subjects go out at the end of the bracket.
  item.heard.clear();
  activity->BeginUpdate();
  activity->SetCost(u"4");
  EXPECT_TRUE(item.heard.empty());
  activity->CDataItem::EndUpdate();
  EXPECT_EQ(item.Keys(), (std::vector<std::u16string>{u"cost"}));
  // Both recorders are destroyed before the map and its activity, so they are detached while all
  // of them are alive.
  activity->CSubject<CFlowActivity>::Detach(&own);
  activity->CSubject<CDataItem>::Detach(&item);
}

TEST(FlowDocumentTest, TheCycleTimeRecomputesTheValueAddedTimes) {
  CFlowActivity activity;
  // Half of 10 gives 5 for both set shares. The share of the third time was never set, so that
  // time stays empty and sends no notice.
  activity.SetVAPercent(u"0.5");
  activity.SetNVAPercent(u"0.5");
  activity.SetBVACT(u"");
  CDataItemRecorder item;
  activity.CSubject<CDataItem>::Attach(&item);
  activity.SetCycleTime(u"10");
  EXPECT_EQ(Text(activity.GetVACT()), u"5");
  EXPECT_EQ(Text(activity.GetBVACT()), u"");
  EXPECT_EQ(Text(activity.GetNVACT()), u"5");
  EXPECT_EQ(item.Keys(), (std::vector<std::u16string>{u"cycletime", u"vact", u"nvact"}));

  item.heard.clear();
  // The share is now 0.2, yet the time stays 5 and does not become 2: only a cycle time that
  // differs from the stored one starts the computation.
  activity.SetVAPercent(u"0.2");  // a share recomputes nothing
  activity.SetCycleTime(u"10");   // nor does the stored cycle time
  EXPECT_EQ(Text(activity.GetVACT()), u"5");
  activity.SetBVAPercent(u"x");  // no number counts as 0
  item.heard.clear();
  // 0.2 of 20 gives 4, and the share that is no number gives 0 where the time was empty before, so
  // this time all three changes are announced.
  activity.SetCycleTime(u"20");
  EXPECT_EQ(Text(activity.GetVACT()), u"4");
  EXPECT_EQ(Text(activity.GetBVACT()), u"0");
  EXPECT_EQ(item.Keys(), (std::vector<std::u16string>{u"cycletime", u"vact", u"bvact", u"nvact"}));
  item.heard.clear();
  // Clearing the cycle time clears the three times with it and does not leave them at 0.
  activity.SetCycleTime(nullptr);
  EXPECT_EQ(Text(activity.GetVACT()) + Text(activity.GetBVACT()) + Text(activity.GetNVACT()), u"");
  EXPECT_EQ(item.Keys(), (std::vector<std::u16string>{u"cycletime", u"vact", u"bvact", u"nvact"}));
  activity.CSubject<CDataItem>::Detach(&item);
}

// Every text key written and read back; keys that cannot be written stay as they are.
TEST_F(FlowTest, KeysReachTheirFields) {
  CFlowActivity* activity = Add(u"Cut");
  // clang-format off
  const char16_t* textKeys[] = {u"caption", u"cycletimestdev", u"vapct", u"bvapct", u"nvapct", u"vact",
                                u"bvact", u"nvact", u"cost", u"fte", u"maxqueue", u"avgqueue", u"inventory",
                                u"dpmo", u"scrap", u"yieldtraditional", u"rework", u"defect",
                                u"yieldthroughput", u"sequenceid", u"cycletime", u"name", u"comments"};
  // clang-format on
  for (const char16_t* key : textKeys) {
    // Each key gets a text of its own. None of them is a number, so the fields with numeric names
    // take whatever text they are given.
    const std::u16string value = u"v-" + std::u16string(key);
    activity->SetProperty(key, value.c_str());
    EXPECT_EQ(activity->GetProperty(key), value) << groundwork::ToUtf8(key);
  }
  // Reading back by key would not notice a key that is tied to the wrong field both ways, so the
  // getters are asked as well, among them those whose names differ from their keys.
  EXPECT_EQ(Text(activity->GetCaption()), u"v-caption");
  EXPECT_EQ(Text(activity->GetStandardDeviation()), u"v-cycletimestdev");
  EXPECT_EQ(Text(activity->GetTradYield()), u"v-yieldtraditional");
  EXPECT_EQ(Text(activity->GetRightYield()), u"v-yieldthroughput");
  EXPECT_EQ(Text(activity->GetInventoryTurns()), u"v-inventory");
  EXPECT_EQ(activity->GetComments(true), u"v-comments");  // taken as rich text

  map.SetName(u"Line");
  // A negative shape is kept and reads back with its sign.
  activity->SetShape(-3);
  CDataItemRecorder item;
  activity->CSubject<CDataItem>::Attach(&item);
  const std::u16string dataid = activity->GetProperty(u"dataid");
  EXPECT_EQ(dataid, groundwork::GUIDToString(activity->GetGUID(), false));
  // The text of a GUID has 36 characters, and the braces make it 38.
  EXPECT_EQ(dataid.size(), 38u);
  // None of these keys can be written. Name with a capital is not the key name: keys are matched
  // by exact case, and an unknown one reads as empty.
  for (const char16_t* key : {u"dataid", u"shape", u"processmap", u"path", u"Name", u""})
    activity->SetProperty(key, u"1");
  EXPECT_TRUE(item.heard.empty());
  EXPECT_EQ(activity->GetProperty(u"dataid"), dataid);
  EXPECT_EQ(activity->GetProperty(u"shape"), u"-3");
  EXPECT_EQ(activity->GetProperty(u"processmap"), u"Line");
  // The path is the name of the map and the name of the activity, joined by a spaced hyphen.
  EXPECT_EQ(activity->GetProperty(u"path"), u"Line - v-name");
  EXPECT_EQ(activity->GetProperty(u"Name"), u"");
  EXPECT_EQ(activity->GetProperty(u""), u"");
  activity->CSubject<CDataItem>::Detach(&item);
}

TEST_F(FlowTest, UnitsCrossAsListPositionsUnlessAskedForTheCode) {
  CFlowActivity* activity = Add();
  // With paoListValue the text is the units code itself; by default it is a position in the
  // catalog's list of units.
  const auto value = CDataItem::paoListValue;
  const auto position = CDataItem::paoDefault;
  activity->SetUnits(3);
  EXPECT_EQ(activity->GetProperty(u"units"), u"3");
  EXPECT_EQ(activity->GetProperty(u"units", value), u"3");
  // Each row starts again from 3, so a result of 3 means the write was refused. As a position, 4.0
  // counts as 4, while 2.5, a text that is no number and 7, which lies past the list, are refused.
  // As a code, 7 and -2 are stored unchecked.
  struct CCase {
    const char16_t* text;
    CDataItem::EPropertyAccessOption option;
    int units;  // afterwards, from 3
  } cases[] = {
      {u"4", position, 4}, {u"4.0", position, 4}, {u"2.5", position, 3}, {u"abc", position, 3},
      {u"", position, 3},  {u"7", position, 3},   {u"7", value, 7},      {u"-2", value, -2},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(groundwork::ToUtf8(c.text));
    activity->SetUnits(3);
    activity->SetProperty(u"units", c.text, c.option);
    EXPECT_EQ(activity->GetUnits(), c.units);
  }
  // A code that the list does not hold has no position and reads as -1, but the code itself is
  // kept.
  activity->SetUnits(7);
  EXPECT_EQ(activity->GetProperty(u"units"), u"-1");
  EXPECT_EQ(activity->GetProperty(u"units", value), u"7");

  // Position and code are translated through the catalog item. Without one the position reads as
  // empty and writing it does nothing, while the code still goes both ways.
  CFlowActivity loose;  // in no store: no catalog item
  loose.SetUnits(2);
  EXPECT_EQ(loose.GetProperty(u"units"), u"");
  loose.SetProperty(u"units", u"4");
  EXPECT_EQ(loose.GetUnits(), 2);
  loose.SetProperty(u"units", u"4", value);
  EXPECT_EQ(loose.GetProperty(u"units", value), u"4");
}

TEST_F(FlowTest, ActivitiesJoinTheStoreAndTakeTheirVariablesWithThemWhenTheyGo) {
  CFlowDocument unparented;
  auto* early = new CFlowActivity(&unparented);
  unparented.GetActivities()->Add(early);
  auto* earlier = new CFlowActivity(&unparented);
  unparented.GetActivities()->Add(earlier);
  EXPECT_FALSE(items->Contains(early));
  // Both activities were added while the map had no project; they enter the store when the map
  // gets its parent. The repeated call sets the same parent once more.
  unparented.SetParent(&project);
  unparented.SetParent(&project);
  EXPECT_TRUE(items->Contains(early));
  EXPECT_TRUE(items->Contains(earlier));
  const int registered = items->GetCount();
  unparented.GetActivities()->Remove(earlier);
  EXPECT_EQ(items->GetCount(), registered - 1);

  CFlowActivity* cut = Add(u"Cut");
  CFlowActivity* weld = Add(u"Weld");
  EXPECT_TRUE(items->Contains(cut));
  Input(cut);
  Output(cut);
  CProcessInput* kept = Input(weld);
  EXPECT_EQ(Variables(), 3);

  // CleanupSharedData of the document: variables go, activities stay.
  CFlowActivity* drill = Add(u"Drill");
  Input(drill);
  // Four variables are bound at this point, three from above and the one of Drill, and all of them
  // go. The activities stay in the map and in the store.
  map.CleanupSharedData();
  EXPECT_EQ(Variables(), 0);
  EXPECT_EQ(map.GetActivities()->GetCount(), 3);
  EXPECT_TRUE(items->Contains(drill));

  // The cleanup has taken the earlier variables, so new ones are made, and kept must point to the
  // new input of Weld.
  Input(cut);
  Output(cut);
  kept = Input(weld);
  map.GetActivities()->Remove(cut);  // removed and deleted
  EXPECT_EQ(Variables(), 1);
  EXPECT_EQ(data->GetProcessInputs()->GetAt(0), kept);
  EXPECT_EQ(map.GetActivities()->GetCount(), 2);

  // The destructor does what removal does: the variable goes, the store lets go of the activity,
  // and the collection drops its entry. Only Drill is left.
  delete weld;  // directly: it leaves the collection once
  EXPECT_EQ(Variables(), 0);
  EXPECT_EQ(map.GetActivities()->GetCount(), 1);
  EXPECT_FALSE(items->Contains(weld));
}

TEST_F(FlowTest, ALockedStoreKeepsTheVariablesOfAnActivityThatGoes) {
  CFlowActivity* cut = Add(u"Cut");
  CProcessInput* input = Input(cut);
  {
    // The lock covers just this block. While it is held the list of items cannot shrink, so the
    // step that would take the variables of Cut with it is left out.
    CCollectionLock<CDataItems> lock(*items);
    map.GetActivities()->Remove(cut);
  }
  ASSERT_EQ(data->GetProcessInputs()->GetCount(), 1);
  EXPECT_TRUE(items->Contains(input));
  // The store let go of the activity destroyed while it was locked as soon as the lock
  // ended; the variable finds it no more, also once another activity joins.
  CFlowActivity* weld = Add(u"Weld");
  // The GUID the input carries is no longer in the list of activities, so its position there is
  // -1.
  EXPECT_EQ(input->GetProperty(u"activity"), u"-1");  // its activity is gone

  // A batch of removals that ends while the list is locked keeps the variables too.
  CProcessInput* welded = Input(weld);
  {
    CCollectionLock<CDataItems> lock(*items);
    // Declared after the lock, the batch is destroyed before it, so it ends while the list is
    // still locked. The other order would run its cleanup on an unlocked list and remove the
    // variable.
    const CFlowDocument::CRemovalBatch batch(&map);
    map.GetActivities()->Remove(weld);
  }
  EXPECT_TRUE(items->Contains(welded));
  // The two that remain are the input of Cut from the first half and the input of Weld.
  EXPECT_EQ(data->GetProcessInputs()->GetCount(), 2);
}

// A process input that counts how often any variable's activity is read.
struct CCountedInput : CProcessInput {
  // One counter serves all instances, so it gives the total over the store; a test must reset it
  // before the step it measures.
  static inline int activityReads = 0;
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override {
    // The keys are compared as text, since comparing the pointers would not match equal literals
    // reliably. The read then goes on to the real input, so counting changes no answer.
    if (std::u16string_view(key) == u"activity") ++activityReads;
    return CProcessInput::GetPropertyImpl(key, option);
  }
};

// Activities leaving together (a map torn down, its cleanup, a selection deleted) read each
// variable of the store once, not once per activity, and leave exactly the variables of the
// activities that stay, in their order.
TEST_F(FlowTest, ActivitiesLeavingTogetherReadEachVariableOnce) {
  // Same steps as Input, but with the counting class, which the catalog would not make by itself.
  auto counted = [&](CFlowActivity* activity) {
    auto* input = new CCountedInput;
    input->SetActivityGUID(activity->GetGUID());
    data->GetCatalogInput()->AddItemToCollection(input);
    return input;
  };
  CFlowActivity* stays = Add(u"Stays");
  const std::vector<CDataItem*> kept{counted(stays), counted(stays)};
  // A second map of eight activities, each bound to two variables; the last one goes.
  std::unique_ptr<CFlowDocument> line;
  // Builds the second map afresh for each case, as every case empties or destroys it. Eight
  // activities with two inputs each, plus the two of Stays, make 18 variables.
  auto newLine = [&] {
    line = std::make_unique<CFlowDocument>();
    line->SetParent(&project);
    for (int i = 0; i < 8; ++i) {
      auto* activity = new CFlowActivity(line.get());
      line->GetActivities()->Add(activity);
      counted(activity);
      counted(activity);
    }
  };
  auto removeAll = [&] {
    // The batch ends with this lambda, and only then do the variables of the removed activities
    // go; the count inside the lambda must therefore still be 18.
    const CFlowDocument::CRemovalBatch batch(line.get());
    while (CFlowActivity* activity = line->GetActivities()->GetAt(0)) line->GetActivities()->Remove(activity);
    EXPECT_EQ(Variables(), 18);  // held until the batch ends
  };
  struct CCase {
    const char* path;
    std::function<void()> leave;
  };
  const CCase cases[] = {
      {"the map's cleanup", [&] { line->CleanupSharedData(); }},
      {"a batch of removals", removeAll},
      {"the map torn down", [&] { line.reset(); }},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.path);
    newLine();
    ASSERT_EQ(Variables(), 18);
    // Reset after the map is built, so that reads made while activities and variables join are not
    // counted.
    CCountedInput::activityReads = 0;
    c.leave();
    // One read for each of the 18 variables is the limit. A scan for every activity that leaves
    // would read 18, then 16 and so on down to 4, which makes 88.
    EXPECT_LE(CCountedInput::activityReads, 18);
    // Comparing the pointers in order shows that the two inputs of Stays are the same objects,
    // neither remade nor moved about.
    EXPECT_EQ(project.GetDataStore()->GetDataItemsOfType(u"xvariable"), kept);
  }
}

TEST_F(FlowTest, RenamesReachTheActivitiesAndEveryVariable) {
  CFlowActivity* cut = Add(u"Cut");
  CFlowActivity* weld = Add(u"Weld");
  CProcessInput* input = Input(cut);
  CProcessOutput* output = Output(weld);
  CDataItemRecorder cutHeard, inputHeard, outputHeard;
  cut->CSubject<CDataItem>::Attach(&cutHeard);
  input->CSubject<CDataItem>::Attach(&inputHeard);
  output->CSubject<CDataItem>::Attach(&outputHeard);

  // The map's name is part of every path, so each of the two activities tells all variables that
  // its path has changed. Both variables hear two notices, though each is bound to only one of the
  // activities.
  map.SetName(u"Line 2");
  EXPECT_EQ(cutHeard.Keys(), (std::vector<std::u16string>{u"processmap", u"path"}));
  EXPECT_EQ(inputHeard.Keys(), (std::vector<std::u16string>{u"activity", u"activity"}));  // once per activity
  EXPECT_EQ(outputHeard.Keys(), (std::vector<std::u16string>{u"activity", u"activity"}));
  EXPECT_EQ(Text(cut->GetPath()), u"Line 2 - Cut");

  inputHeard.heard.clear();
  // The input is bound to Cut and still hears that Weld was renamed: a rename goes to every
  // variable of the store.
  weld->SetName(u"Join");
  EXPECT_EQ(inputHeard.Keys(), (std::vector<std::u16string>{u"activity"}));
  inputHeard.heard.clear();
  weld->SetCaption(u"Glue");  // automatic naming is off: no rename, no notice
  EXPECT_TRUE(inputHeard.heard.empty());
  cut->CSubject<CDataItem>::Detach(&cutHeard);
  input->CSubject<CDataItem>::Detach(&inputHeard);
  output->CSubject<CDataItem>::Detach(&outputHeard);
}

TEST_F(FlowTest, TheDocumentKeepsItsActivitiesThroughTheContents) {
  CFlowActivity* cut = Add(u"Cut");
  cut->SetCycleTime(u"12");
  cut->SetComments(u"<b>x</b>", /*rich=*/true);
  cut->SetUnits(2);
  cut->SetShape(5);
  Add(u"Weld")->SetName(u"Join");
  Add();
  map.GetData()->SetUTF8("<Diagram/>");
  const std::string text = SaveToContentsXml(map);
  const std::string body = ElementBody(text, "FlowActivity");
  // A failed search gives npos, the largest value. As the checks below form a rising chain whose
  // last member is known not to be npos, they also prove that all four elements are present.
  const std::size_t shape = body.find("<Shape>"), sequence = body.find("<SequenceID>"),
                    autoName = body.find("<AutoName>"), attached = body.find("<AttachedDataItem");
  EXPECT_LT(body.find("<Hyperlink"), body.find("<CycleTime>"));
  EXPECT_NE(attached, std::string::npos);
  EXPECT_LT(shape, sequence);
  EXPECT_LT(sequence, autoName);
  EXPECT_LT(autoName, attached);
  EXPECT_NE(text.find("classtype=\"BDAAE724-D16C-4e4c-A723-E1F1ECCDFF87\""), std::string::npos);

  CFlowDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  ASSERT_EQ(loaded.GetActivities()->GetCount(), 3);
  CFlowActivity* copy = loaded.GetActivities()->GetAt(0);
  EXPECT_EQ(copy->GetGUID(), cut->GetGUID());
  EXPECT_EQ(copy->GetDocument(), &loaded);
  // The loaded map has no project and so no catalog item. Read as a position its units would be
  // empty, so both sides are read as codes.
  for (const char16_t* key :
       {u"name", u"caption", u"cycletime", u"vact", u"comments", u"units", u"shape", u"sequenceid"})
    EXPECT_EQ(copy->GetProperty(key, CDataItem::paoListValue), cut->GetProperty(key, CDataItem::paoListValue))
        << groundwork::ToUtf8(key);
  EXPECT_EQ(Text(loaded.GetActivities()->GetAt(1)->GetName()), u"Join");
  // A new caption that leaves the name alone shows that the choice of a name by hand was stored
  // along with the name.
  loaded.GetActivities()->GetAt(1)->SetCaption(u"Other");  // automatic naming stayed off
  EXPECT_EQ(Text(loaded.GetActivities()->GetAt(1)->GetName()), u"Join");
  EXPECT_EQ(Text(loaded.GetActivities()->GetAt(2)->GetName()), u"Shape1");
  EXPECT_EQ(std::string(loaded.GetData()->GetUTF8()), "<Diagram/>");
  // The three activities took the tags 1 to 3.
  EXPECT_EQ(loaded.GetNextID(), 4);
}

TEST_F(FlowTest, APastedActivityTakesAFreshTagFromTheMapItJoins) {
  CFlowActivity* cut = Add(u"Cut");
  CFlowActivity pasted;
  // The copy brings the caption along but not the tag 1 of Cut, so an activity outside any map
  // stays unnumbered.
  CopyThroughText(*cut, pasted);
  EXPECT_EQ(pasted.GetTag(), -1);
  EXPECT_EQ(Text(pasted.GetCaption()), u"Cut");
  // The cast goes through the base CPersist<CFlowActivity>, from which the second cast finds the
  // start of the whole activity. With several bases the two addresses need not be the same.
  auto* joined = static_cast<CFlowActivity*>(static_cast<CPersist<CFlowActivity>*>(CFlowActivity::CreateObject()));
  CopyThroughText(*cut, *joined);
  map.GetActivities()->Add(joined);
  // The tag comes from the map's counter on joining, and the name, equal to that of Cut, gets its
  // number at the same time.
  EXPECT_EQ(joined->GetTag(), 2);
  EXPECT_EQ(Text(joined->GetName()), u"Cut2");
}

TEST_F(FlowTest, ReadingTheMapAgainKeepsTheVariablesOfActivitiesThatComeBack) {
  CFlowActivity* cut = Add(u"Cut");
  CFlowActivity* weld = Add(u"Weld");
  Input(cut);
  Output(weld);
  const std::string snapshot = SaveToContentsXml(map);
  // The map is read into itself: its activities are replaced and not added to. Variables are bound
  // by GUID and the snapshot holds the same GUIDs, so both links hold again afterwards.
  ASSERT_TRUE(LoadFromContentsXml(map, snapshot));
  EXPECT_EQ(map.GetActivities()->GetCount(), 2);
  EXPECT_EQ(Variables(), 2);
  // From here on the activities are fetched from the map again and not through cut and weld, which
  // point to those from before the load.
  CProcessInput* input = data->GetProcessInputs()->GetAt(0);
  EXPECT_EQ(input->GetProperty(u"activity", CDataItem::paoListValue),
            groundwork::GUIDToString(map.GetActivities()->GetAt(0)->GetGUID(), false));
  EXPECT_TRUE(items->Contains(map.GetActivities()->GetAt(0)));
  // An activity the snapshot does not hold goes; its variable stays, bound to nothing.
  CProcessInput* stray = Input(Add(u"Paint"));
  ASSERT_TRUE(LoadFromContentsXml(map, snapshot));
  EXPECT_EQ(map.GetActivities()->GetCount(), 2);
  ASSERT_EQ(Variables(), 3);
  EXPECT_EQ(stray->GetProperty(u"activity"), u"-1");
}

// An activity's link is made when first asked for: one never asked for is still saved in
// full, a loaded one is the stored one, and a file without it gives an empty one.
TEST_F(FlowTest, EveryActivityHasItsLinkThoughNoneIsMadeUntilNeeded) {
  // The link of Cut is never asked for before saving, while that of Weld is asked for and filled
  // in, so the text holds one of each kind.
  Add(u"Cut");
  CHyperlink* link = Add(u"Weld")->GetHyperlink();
  link->SetDisplay(u"Spec");
  link->SetLink(u"http://example.com/spec");
  const std::string text = SaveToContentsXml(map);
  // The first activity in the text is Cut, so this is the stored form of the link that was never
  // asked for.
  const std::string unasked = ElementBody(ElementBody(text, "FlowActivity"), "Hyperlink");
  EXPECT_NE(unasked.find("classtype=\"8F4820D7-B32C-493C-AC02-258178B1AC96\""), std::string::npos) << unasked;
  EXPECT_NE(unasked.find("<Display"), std::string::npos) << unasked;

  CFlowDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  ASSERT_EQ(loaded.GetActivities()->GetCount(), 2);
  ASSERT_NE(loaded.GetActivities()->GetAt(0)->GetHyperlink(), nullptr);
  EXPECT_FALSE(loaded.GetActivities()->GetAt(0)->GetHyperlink()->IsEnabled());
  CHyperlink* read = loaded.GetActivities()->GetAt(1)->GetHyperlink();
  EXPECT_EQ(Text(read->GetDisplay()), u"Spec");
  EXPECT_EQ(Text(read->GetLink()), u"http://example.com/spec");
  EXPECT_EQ(read, loaded.GetActivities()->GetAt(1)->GetHyperlink());  // made once

  // A file whose activities carry no link: the member and the object within it are gone.
  std::string bare = text;
  const std::string close = "</Hyperlink>";
  // The member and the object inside it are both called Hyperlink, so two closing tags follow the
  // opening one. The inner search finds the first, the outer one starts behind it and finds the
  // second, and everything up to its end is cut.
  for (std::size_t at; (at = bare.find("<Hyperlink valid=")) != std::string::npos;)
    bare.erase(at, bare.find(close, bare.find(close, at) + close.size()) + close.size() - at);
  ASSERT_EQ(bare.find("Hyperlink"), std::string::npos);
  CFlowDocument old;
  ASSERT_TRUE(LoadFromContentsXml(old, bare));
  ASSERT_EQ(old.GetActivities()->GetCount(), 2);
  ASSERT_NE(old.GetActivities()->GetAt(1)->GetHyperlink(), nullptr);
  EXPECT_FALSE(old.GetActivities()->GetAt(1)->GetHyperlink()->IsEnabled());
  // Saved again, the file that had no links gets them in full.
  EXPECT_NE(ElementBody(ElementBody(SaveToContentsXml(old), "FlowActivity"), "Hyperlink").find("<Display"),
            std::string::npos);
}

// Names freed in a map are handed out again; a load names its unnamed activities afresh, in
// order, and the next automatic names follow them: the smallest free numbers, letter case
// ignored.
TEST(FlowDocumentTest, AutomaticNamesBeforeAndAfterALoad) {
  // Returns the name the activity ends up with, which may carry a number that the caption does not
  // have.
  const auto add = [](CFlowDocument& document, const char16_t* caption) {
    auto* activity = new CFlowActivity(&document);
    document.GetActivities()->Add(activity);
    activity->SetCaption(caption);
    return Text(activity->GetName());
  };
  const auto names = [](CFlowDocument& document) {
    std::vector<std::u16string> all;
    for (uint32_t i = 0; CFlowActivity* activity = document.GetActivities()->GetAt(i); ++i)
      all.push_back(Text(activity->GetName()));
    return all;
  };
  CFlowDocument map;
  for (int i = 0; i < 5; ++i) add(map, u"");
  add(map, u"Mix");
  add(map, u"mix");
  // What stays is Shape1, Shape2, Shape4, Shape5, Mix and mix2. The load numbers the unnamed ones
  // anew in their order, so Shape4 comes back as Shape3 and Shape5 as Shape4.
  map.GetActivities()->Remove(map.GetActivities()->GetAt(2));  // Shape3 is free again
  CFlowDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, SaveToContentsXml(map)));
  EXPECT_EQ(names(loaded), (std::vector<std::u16string>{u"Shape1", u"Shape2", u"Shape3", u"Shape4", u"Mix", u"mix2"}));

  // In the map the gap at 3 is filled first, and then 6 is the smallest free number. The loaded
  // copy has no gap and goes on with 5.
  EXPECT_EQ(add(map, u""), u"Shape3");
  EXPECT_EQ(add(map, u""), u"Shape6");
  EXPECT_EQ(add(loaded, u""), u"Shape5");
  EXPECT_EQ(add(loaded, u""), u"Shape6");
  // Both maps now hold Shape1 to Shape6, Mix and mix2, so the same captions lead to the same names
  // in each.
  for (CFlowDocument* document : {&map, &loaded}) {
    EXPECT_EQ(add(*document, u"MIX"), u"MIX3");
    EXPECT_EQ(add(*document, u"Shape"), u"Shape7");
  }
  // A number freed after the load is the next one given.
  loaded.GetActivities()->Remove(loaded.GetActivities()->GetAt(1));
  EXPECT_EQ(add(loaded, u""), u"Shape2");
}

TEST(FlowDocumentTest, AfterALoadTheCounterIsAboveEveryLoadedTag) {
  CFlowDocument map;
  auto* activity = new CFlowActivity(&map);
  map.GetActivities()->Add(activity);
  activity->SetTag(40);  // as a damaged or hand-made file may hold it
  CFlowDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, SaveToContentsXml(map)));
  // The load raises the counter past the highest tag it meets, here from 40 to 41; otherwise a
  // later activity could be given a tag already in use.
  EXPECT_EQ(loaded.GetNextID(), 41);

  CFlowDocument plain;
  // Two numbers are used up with no activity to show for them, so only the stored counter can tell
  // the loaded map to go on with 3.
  plain.GetNextID();
  plain.GetNextID();
  CFlowDocument again;
  ASSERT_TRUE(LoadFromContentsXml(again, SaveToContentsXml(plain)));
  EXPECT_EQ(again.GetNextID(), 3);  // the stored counter, no activities
}

}  // namespace
