// X and Y variables and their catalog items inside a project's data document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/CatalogInputOutput.h"
#include "core/processmap/ProcessVariables.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/DataTestDoubles.h"
#include "core/tests/NotifyRecorder.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

// These GUID strings use the braced form that GetProperty returns for the "activity" key in value
// form, so the tests compare against them directly. They hold digits only, so the letter case of
// hexadecimal output plays no part.
const char16_t kFirstActivity[] = u"{10000000-0000-0000-0000-000000000001}";
const char16_t kSecondActivity[] = u"{20000000-0000-0000-0000-000000000002}";
// Stands for "no activity": it is the value behind the "Unmapped Variable" list entry and the
// activity NewInput assigns when none is named.
const char16_t kNullGuid[] = u"{00000000-0000-0000-0000-000000000000}";

// Declaration order matters here. doc, inputs and outputs are plain pointers fetched from project,
// so project has to be constructed first. The two activities come after project and are therefore
// destroyed before it.
struct ProcessVariablesTest : ::testing::Test {
  CProjectDocument project;
  CDataDocument* doc = project.GetDataDoc();
  CCatalogInput* inputs = doc->GetCatalogInput();
  CCatalogOutput* outputs = doc->GetCatalogOutput();
  CTestDataItem first{u"activity", groundwork::StringToGUID(kFirstActivity)};
  CTestDataItem second{u"activity", groundwork::StringToGUID(kSecondActivity)};

  // The "path" text is what the activity list shows for an item. With both activities in the
  // store, "Map / Cut" is at position 1 and "Map / Weld" at position 2, behind the unmapped entry
  // at 0.
  ProcessVariablesTest() {
    first.Put(u"path", u"Map / Cut");
    second.Put(u"path", u"Map / Weld");
    project.GetDataStore()->GetDataItems()->Add(&first);
    project.GetDataStore()->GetDataItems()->Add(&second);
  }
  // The activities are fixture members, not heap objects, and they die before project does.
  // Extracting them first keeps the store from holding pointers to destroyed items.
  ~ProcessVariablesTest() override {
    project.GetDataStore()->GetDataItems()->Extract(&first);
    project.GetDataStore()->GetDataItems()->Extract(&second);
  }

  // Name and activity are set before the variable is added, because adding is the step that checks
  // the name within the activity and replaces a blank or taken one. A test that wants to see a
  // given name must therefore pick one that is free in that activity. No test deletes the pointer
  // returned here.
  CProcessInput* NewInput(const char16_t* name, const char16_t* activity = kNullGuid) {
    auto* input = static_cast<CProcessInput*>(inputs->CreateNewItem());
    input->SetName(name);
    input->SetActivityGUID(groundwork::StringToGUID(activity));
    inputs->AddItemToCollection(input);
    return input;
  }
};

TEST_F(ProcessVariablesTest, NewVariablesGetTheFirstFreeNameOfTheirActivity) {
  EXPECT_EQ(std::u16string(NewInput(u"")->GetName()), u"xvariable1");
  // A name made of blanks counts as empty. It gets number 2 because the line before took
  // xvariable1 among the unmapped inputs.
  EXPECT_EQ(std::u16string(NewInput(u"  ")->GetName()), u"xvariable2");
  EXPECT_EQ(std::u16string(NewInput(u"Speed")->GetName()), u"Speed");
  EXPECT_EQ(std::u16string(NewInput(u"", kFirstActivity)->GetName()), u"xvariable1");  // another activity
  EXPECT_EQ(doc->GetProcessInputs()->GetCount(), 4);
  // Adding through the catalog also puts the variable in the project's data store, not just in the
  // document's list of inputs.
  EXPECT_TRUE(project.GetDataStore()->GetDataItems()->Contains(doc->GetProcessInputs()->GetAt(3)));

  auto* output = static_cast<CProcessOutput*>(outputs->CreateNewItem());
  outputs->AddItemToCollection(output);
  EXPECT_EQ(std::u16string(output->GetName()), u"yvariable1");
  // The wrong catalog adds nothing.
  auto* stray = new CProcessOutput();
  inputs->AddItemToCollection(stray);
  EXPECT_EQ(doc->GetProcessInputs()->GetCount(), 4);
  // The input catalog did not take the output over, so the test still owns it and has to free it.
  delete stray;
}

// Validate judges a proposed value without storing it. The table below has it accept "speed" and
// activity 1 for the variable named "Free", yet that variable still holds its old name and place
// when "free" collides with it afterwards.
TEST_F(ProcessVariablesTest, NamesAreUniqueWithoutRegardToCaseWithinAnActivity) {
  CProcessInput* speed = NewInput(u"Speed", kFirstActivity);
  CProcessInput* other = NewInput(u"Other", kFirstActivity);
  CProcessInput* unmapped = NewInput(u"Free");
  const char16_t* duplicate = u"This 'Name' already exists in the activity.  Please enter a different 'Name'";
  // Each row proposes one value for one key. With voListIndex an activity is given by its list
  // position, with voListValue by its GUID. Names are compared without trimming, so "Speed "
  // differs from "Speed", while a name of blanks alone is refused as missing.
  struct CCase {
    CDataItem* item;
    const char16_t* key;
    const char16_t* value;
    CCatalogItem::EValidateOption option;
    const char16_t* error;  // null: accepted
  } cases[] = {
      {other, u"name", u"SPEED", CCatalogItem::voListIndex, duplicate},
      {speed, u"name", u"speed", CCatalogItem::voListIndex, nullptr},  // its own name
      {other, u"name", u"Speed ", CCatalogItem::voListIndex, nullptr},
      {other, u"name", u"   ", CCatalogItem::voListIndex, u"Name is required."},
      {unmapped, u"name", u"speed", CCatalogItem::voListIndex, nullptr},
      {unmapped, u"activity", u"1", CCatalogItem::voListIndex, nullptr},  // position 1: "Map / Cut"
      {other, u"activity", u"0", CCatalogItem::voListIndex, nullptr},
      {other, u"activity", kFirstActivity, CCatalogItem::voListValue, nullptr},
      {unmapped, u"units", u"", CCatalogItem::voListIndex, nullptr},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(inputs->Validate(c.item, c.key, c.value, c.option), c.error == nullptr);
    // An accepted value must also leave the error text empty. Row 1 follows a refused row, so it
    // shows that the earlier message does not linger.
    EXPECT_EQ(std::u16string(inputs->GetValidateError()), c.error ? c.error : u"");
  }
  // Two unmapped variables share one activity; moving a namesake in is refused.
  CProcessInput* clash = NewInput(u"free");
  // "free" equals "Free" without regard to case and both are unmapped. Adding does not fail on the
  // clash; it gives the newcomer the first free default name instead.
  EXPECT_EQ(std::u16string(clash->GetName()), u"xvariable1");
  CProcessInput* free2 = NewInput(u"Speed");
  // "Speed" is free among the unmapped variables but taken in the first activity, which is
  // position 1. A change of activity is therefore checked against the names in the target activity
  // and reports the same message as a duplicate name.
  EXPECT_FALSE(inputs->Validate(free2, u"activity", u"1", CCatalogItem::voListIndex));
  EXPECT_EQ(std::u16string(inputs->GetValidateError()), duplicate);
  // An output of the same name is no clash.
  auto* output = new CProcessOutput();
  output->SetName(u"Speed");
  output->SetActivityGUID(groundwork::StringToGUID(kFirstActivity));
  outputs->AddItemToCollection(output);
  EXPECT_EQ(std::u16string(output->GetName()), u"Speed");
}

TEST_F(ProcessVariablesTest, ListKeysExchangePositionsUnlessAskedForValues) {
  CProcessInput* input = NewInput(u"Speed");
  // The order of this list defines the positions used below: 0 is unmapped, 1 is the first
  // activity and 2 the second.
  EXPECT_EQ(inputs->GetListValues(u"activity"),
            (CListValues{
                {u"Unmapped Variable", kNullGuid}, {u"Map / Cut", kFirstActivity}, {u"Map / Weld", kSecondActivity}}));
  // Outputs have no status, so their list is empty. A null key also yields an empty list.
  EXPECT_TRUE(outputs->GetListValues(u"status").empty());
  EXPECT_TRUE(inputs->GetListValues(nullptr).empty());

  EXPECT_EQ(input->GetProperty(u"status"), u"1");  // status 2, "Potential", sits at position 1
  EXPECT_EQ(input->GetProperty(u"status", CDataItem::paoListValue), u"2");
  // Position 2 is the third status entry, "Eliminated", whose value is 3. Position and value
  // differ by one for this key, so mixing up the two forms shows at once.
  input->SetProperty(u"status", u"2");
  EXPECT_EQ(input->GetStatusType(), 3);
  input->SetProperty(u"activity", u"2");
  EXPECT_EQ(input->GetProperty(u"activity", CDataItem::paoListValue), kSecondActivity);
  EXPECT_EQ(input->GetProperty(u"activity"), u"2");
  input->SetProperty(u"activity", u"x");  // no position: nothing changes
  EXPECT_EQ(input->GetProperty(u"activity"), u"2");
  input->SetProperty(u"activity", u"7");  // outside the list: unmapped
  EXPECT_EQ(input->GetActivityGUID(), GUID_NULL);
  input->SetProperty(u"type", u"9");  // outside the list: no integer, nothing changes
  EXPECT_EQ(input->GetType(), 0);
  // 45000.25 has an exact binary form, so the doubles can be compared for equality.
  input->SetProperty(u"statusdate", u"45000.25");
  EXPECT_EQ(input->GetStatusDate(), 45000.25);
  // Empty text clears the date, and a cleared date reads back as empty text, not as "0".
  input->SetProperty(u"statusdate", u"");
  EXPECT_EQ(input->GetProperty(u"statusdate"), u"");
  EXPECT_EQ(input->GetProperty(u"dataid"), groundwork::GUIDToString(input->GetGUID(), false));
  input->SetProperty(u"dataid", u"{00000000-0000-0000-0000-000000000009}");
  EXPECT_EQ(input->GetProperty(u"dataid"), groundwork::GUIDToString(input->GetGUID(), false));
}

TEST(ProcessVariableTest, SettersNotifyTheirOwnKindThenTheDataItemWithTheKey) {
  CProcessInput input;
  EXPECT_EQ(input.GetStatusType(), 2);
  CNotifyRecorder<CProcessInput> own;
  CDataItemRecorder data;
  // A variable is a subject twice over, once for its own type and once as a data item. Attach and
  // Detach have to name the base they mean.
  input.CSubject<CProcessInput>::Attach(&own);
  input.CSubject<CDataItem>::Attach(&data);
  // A null name counts as the empty name a new variable already has, so the setter neither
  // notifies nor marks the variable dirty.
  input.SetName(nullptr);  // equal: nothing
  EXPECT_TRUE(own.notices.empty());
  EXPECT_FALSE(input.CPersist<CProcessInput>::IsDirty());
  input.SetResult(u"ok");
  ASSERT_EQ(data.heard.size(), 1u);
  // The data item listener receives the property key, which is the plural "results" although the
  // setter is SetResult.
  EXPECT_EQ(data.heard[0].text, u"results");
  EXPECT_EQ(own.notices.size(), 1u);
  EXPECT_TRUE(input.CPersist<CProcessInput>::IsDirty());

  data.heard.clear();
  // An old date is planted so that the status change below must visibly replace it. The notice
  // from this setup step is then discarded.
  input.SetStatusDate(1000);
  data.heard.clear();
  input.SetStatusType(3);
  // One status change sends two notices, the date first and the status second. Listeners that
  // react to single keys depend on this order.
  ASSERT_EQ(data.heard.size(), 2u);
  EXPECT_EQ(data.heard[0].text, u"statusdate");
  EXPECT_EQ(data.heard[1].text, u"status");
  EXPECT_EQ(input.GetStatusDate(), groundwork::GetCurrentDate());
  data.heard.clear();
  input.SetStatusType(3);
  EXPECT_TRUE(data.heard.empty());
  // Zero is not kept as a status: it is stored as 2, the same value a new variable starts with.
  input.SetStatusType(0);
  EXPECT_EQ(input.GetStatusType(), 2);

  input.SetComments(u"a<b", /*rich=*/false);
  // Plain text is escaped when it is read in rich form, so "<" comes back as "&lt;".
  EXPECT_EQ(input.GetComments(true), u"a&lt;b");
  data.heard.clear();
  input.SetComments(u"a<b", /*rich=*/false);  // equal in plain form
  EXPECT_TRUE(data.heard.empty());
  // This announces "activity" although no setter was called, so listeners can refresh the path
  // text they show.
  input.NotifyActivityPathChange();
  ASSERT_EQ(data.heard.size(), 1u);
  EXPECT_EQ(data.heard[0].text, u"activity");
  // The recorders are declared after the variable and so are destroyed before it. Detaching them
  // keeps the variable from holding pointers to dead observers.
  input.CSubject<CProcessInput>::Detach(&own);
  input.CSubject<CDataItem>::Detach(&data);
}

TEST(ProcessVariableTest, AnInputKeepsEveryFieldThroughTheContents) {
  CProcessInput input;
  input.SetName(u"Speed");
  input.SetType(2);
  input.SetDataType(1);
  input.SetUnits(u"m/s");
  input.SetOptimal(u"fast");
  input.SetUpperLimit(u"9");
  input.SetTarget(u"5");
  input.SetLowerLimit(u"1");
  input.SetComments(u"<b>c</b>", /*rich=*/true);
  // Moving from the initial status 2 to 1 also fills the status date, so the round trip covers a
  // date that is not empty.
  input.SetStatusType(1);
  input.SetAnalysis(u"an");
  input.SetResult(u"re");
  input.SetStatusComments(u"sc", /*rich=*/true);
  input.SetActivityGUID(groundwork::StringToGUID(kFirstActivity));
  const std::string text = SaveToContentsXml(input);
  // The order of elements in the saved text is checked too, not just the values that come back.
  EXPECT_LT(text.find("<StatusComments>"), text.find("<ActivityGUID>"));
  EXPECT_NE(text.find("<AttachedDataItem valid=\"false\""), std::string::npos);
  CProcessInput loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  // The comparison uses value form because these inputs belong to no catalog. In position form
  // "type" would read as empty on both sides and prove nothing. Including "dataid" shows that the
  // loaded input takes over the saved GUID.
  for (const char16_t* key :
       {u"name", u"type", u"datatype", u"units", u"optimal", u"upperlimit", u"target", u"lowerlimit", u"comments",
        u"status", u"statusdate", u"analysis", u"results", u"statuscomments", u"activity", u"dataid"})
    EXPECT_EQ(loaded.GetProperty(key, CDataItem::paoListValue), input.GetProperty(key, CDataItem::paoListValue))
        << groundwork::ToUtf8(key);
}

// The edge cases of the keys, each a key written (or only read) in one form.
TEST_F(ProcessVariablesTest, KeysFollowTheirEdgeCases) {
  CProcessInput* input = NewInput(u"Speed");
  const auto value = CDataItem::paoListValue;
  const auto position = CDataItem::paoDefault;
  EXPECT_EQ(input->GetProperty(u"type"), u"0");
  EXPECT_EQ(input->GetProperty(u"datatype"), u"0");
  EXPECT_EQ(input->GetProperty(u"activity"), u"0");
  EXPECT_EQ(input->GetProperty(u"activity", value), kNullGuid);
  EXPECT_EQ(input->GetProperty(u"statusdate"), u"");
  // All rows act on the same input in order, so a write that is ignored shows the value left by an
  // earlier row. Position "0" stores status 1, position "3" names no entry and leaves 1, then
  // value "0" stores 2. readKey is separate because "Name" and the empty key are not valid keys,
  // and the check there is that the real name stays "Speed".
  struct CCase {
    const char16_t* key;
    const char16_t* text;
    CDataItem::EPropertyAccessOption option;
    const char16_t* readKey;  // read back in value form
    const char16_t* expected;
  } cases[] = {
      {u"status", u"0", position, u"status", u"1"},  // position 0: "Critical"
      {u"status", u"3", position, u"status", u"1"},  // no fourth entry
      {u"status", u"0", value, u"status", u"2"},     // 0 stores 2
      {u"status", u"3", value, u"status", u"3"},
      {u"type", u"SOP", position, u"type", u"0"},
      {u"type", u"SOP", value, u"type", u"0"},
      {u"statusdate", u"abc", position, u"statusdate", u""},
      {u"activity", u"1", position, u"activity", kFirstActivity},
      {u"activity", u"9", position, u"activity", kNullGuid},
      {u"activity", u"2", position, u"activity", kSecondActivity},
      {u"activity", u"x", position, u"activity", kSecondActivity},
      {u"activity", u"10000000-0000-0000-0000-000000000001", value, u"activity", kFirstActivity},
      {u"activity", u"{nonsense}", value, u"activity", kNullGuid},
      {u"Name", u"Other", position, u"name", u"Speed"},
      {u"", u"Other", position, u"name", u"Speed"},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // The status rows above have already dated the variable. Clearing the date first lets the
    // "abc" row show that unreadable text sets no date. The string_view is needed to compare the
    // characters instead of the pointers.
    if (std::u16string_view(c.key) == u"statusdate") input->SetStatusDate(0);
    input->SetProperty(c.key, c.text, c.option);
    EXPECT_EQ(input->GetProperty(c.readKey, value), c.expected);
  }
  // Keys are case-sensitive: "Name" is unknown and reads as empty text.
  EXPECT_EQ(input->GetProperty(u"Name"), u"");
  // A status written by position is dated today.
  input->SetStatusDate(0);
  // The status is 3 here, stored by the value row "3" in the table. Position 0 makes it 1, a real
  // change, so the date cleared just before is filled again.
  input->SetProperty(u"status", u"0");  // from "Eliminated" to "Critical"
  EXPECT_EQ(input->GetProperty(u"statusdate"),
            groundwork::DoubleToStr(groundwork::GetCurrentDate(), groundwork::eRawFormat));
  // An activity that leaves the store: "-1" by position, its GUID by value.
  input->SetProperty(u"activity", kFirstActivity, value);
  project.GetDataStore()->GetDataItems()->Extract(&first);
  // "-1" tells an activity that cannot be found apart from "0", which means unmapped. The stored
  // GUID survives, so value form still returns it.
  EXPECT_EQ(input->GetProperty(u"activity"), u"-1");
  EXPECT_EQ(input->GetProperty(u"activity", value), kFirstActivity);
  // Puts the activity back so that the fixture's destructor finds the store as the constructor
  // left it.
  project.GetDataStore()->GetDataItems()->Add(&first);
}

TEST(ProcessVariableTest, OutsideAStoreAndOnOutputsKeysAnswerOnlyWhatTheyHold) {
  CProcessInput input;
  input.SetType(2);
  input.SetActivityGUID(groundwork::StringToGUID(kFirstActivity));
  // A position can only be worked out from the catalog's list, so without one the answer is empty.
  // Value form reads the stored number and needs no catalog.
  EXPECT_EQ(input.GetProperty(u"type"), u"");  // no catalog
  EXPECT_EQ(input.GetProperty(u"type", CDataItem::paoListValue), u"2");
  input.SetProperty(u"activity", u"0");  // no catalog: the position names nothing
  EXPECT_EQ(input.GetActivityGUID(), GUID_NULL);

  CProcessOutput output;
  CDataItemRecorder data;
  output.CSubject<CDataItem>::Attach(&data);
  // These keys belong to inputs only. On an output, writing them is ignored without a notice and
  // reading them gives empty text.
  for (const char16_t* key :
       {u"status", u"type", u"optimal", u"analysis", u"results", u"statusdate", u"statuscomments"}) {
    output.SetProperty(key, u"1", CDataItem::paoListValue);
    EXPECT_EQ(output.GetProperty(key, CDataItem::paoListValue), u"") << groundwork::ToUtf8(key);
  }
  EXPECT_TRUE(data.heard.empty());
  output.SetActivityGUID(GUID_NULL);  // the stored GUID
  EXPECT_TRUE(data.heard.empty());
  output.NotifyActivityPathChange();
  EXPECT_EQ(data.heard.size(), 1u);
  // Announcing a path change reaches the listeners but does not mark the output as modified, since
  // none of its own data changed.
  EXPECT_FALSE(output.CPersist<CProcessOutput>::IsDirty());
  output.CSubject<CDataItem>::Detach(&data);
}

TEST_F(ProcessVariablesTest, AVariableDestroyedDirectlyLeavesTheDataDocument) {
  CProcessOutput* output = static_cast<CProcessOutput*>(outputs->CreateNewItem());
  outputs->AddItemToCollection(output);
  CNotifyRecorder<CProcessOutputs> list;
  // The recorder is attached after the output was added, so the one notice it hears comes from the
  // removal.
  doc->GetProcessOutputs()->Attach(&list);
  // Deleting the output directly is enough to take it out of both the document's list and the
  // project's store; no separate removal call is needed.
  delete output;
  EXPECT_EQ(doc->GetProcessOutputs()->GetCount(), 0);
  ASSERT_EQ(list.notices.size(), 1u);
  EXPECT_EQ(list.notices[0].kind, 3);
  EXPECT_FALSE(project.GetDataStore()->GetDataItems()->Contains(output));
  // The document belongs to the fixture and outlives this local recorder, so the recorder has to
  // be detached before the test ends.
  doc->GetProcessOutputs()->Detach(&list);
}

}  // namespace

namespace {

// The schemas of the two variable types: their properties in order with formats, controls
// and defaults, their item flags and their fixed lists.
TEST_F(ProcessVariablesTest, TheCatalogsDescribeTheirTypes) {
  // Row order is part of the check, because the keys collected from these rows must equal the
  // property list. The default "1" for status is a position: it points to "Potential", whose value
  // 2 is what a new input holds. The activity default is a GUID instead.
  const struct {
    const char16_t* key;
    const char16_t* uiName;
    int format, control;
    const char16_t* defaultValue;
  } xRows[] = {
      // clang-format off
      {u"activity", u"Process Map - Activity", 4, 2, kNullGuid}, {u"name", u"Name", 3, 1, u""},
      {u"type", u"Type", 1, 2, u"0"},                            {u"datatype", u"Data Type", 1, 2, u"0"},
      {u"optimal", u"Optimal Setting", 3, 1, u""},               {u"lowerlimit", u"Lower Limit", 2, 1, u""},
      {u"target", u"Target", 2, 1, u""},                         {u"upperlimit", u"Upper Limit", 2, 1, u""},
      {u"status", u"Status", 1, 2, u"1"},                        {u"statuscomments", u"Status Comments", 3, 4, u""},
      {u"analysis", u"Analysis", 3, 1, u""},                     {u"results", u"Results", 3, 1, u""},
      {u"statusdate", u"Status Date", 5, 3, u""},                {u"units", u"Units", 3, 1, u""},
      // clang-format on
      {u"comments", u"Comments", 3, 4, u""},
  };
  std::vector<std::u16string> keys;
  for (const auto& row : xRows) {
    keys.push_back(row.key);
    SCOPED_TRACE(groundwork::ToUtf8(row.key));
    CCatalogProperty* property = inputs->GetProperty(row.key);
    // A missing property must end the test here, since the lines below dereference the pointer.
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->GetPropertyFlag(PF_UINAME), row.uiName);
    EXPECT_EQ(property->GetPropertyFlag(PF_LONGNAME), row.uiName);
    // Property flags are text, so the expected numbers are turned into decimal strings before
    // comparing.
    EXPECT_EQ(property->GetPropertyFlag(PF_DATAFORMAT), groundwork::BaseIntToStr(row.format, 10));
    EXPECT_EQ(property->GetPropertyFlag(PF_CONTROLTYPE), groundwork::BaseIntToStr(row.control, 10));
    EXPECT_EQ(property->GetPropertyFlag(PF_DEFAULT), row.defaultValue);
  }
  EXPECT_EQ(inputs->GetPropertyList(), keys);
  // Outputs have their own order as well as fewer properties: units follow the data type here,
  // while for inputs they come next to last.
  EXPECT_EQ(outputs->GetPropertyList(),
            (std::vector<std::u16string>{u"activity", u"name", u"datatype", u"units", u"lowerlimit", u"target",
                                         u"upperlimit", u"comments"}));

  const std::u16string xFlags[] = {u"xvariable", u"1", u"X Variable", u"X Variables", u"1", u"1"};
  const std::u16string yFlags[] = {u"yvariable", u"1", u"Y Variable", u"Y Variables", u"1", u"1"};
  // Item flags are numbered from 1 to 6, hence the minus one for the array index.
  for (int flag = 1; flag <= 6; ++flag) {
    EXPECT_EQ(inputs->GetItemFlag(flag), xFlags[flag - 1]);
    EXPECT_EQ(outputs->GetItemFlag(flag), yFlags[flag - 1]);
  }
  // The numbers just outside that range answer with empty text.
  for (int flag : {0, 7}) {
    EXPECT_EQ(inputs->GetItemFlag(flag), u"");
    EXPECT_EQ(outputs->GetItemFlag(flag), u"");
  }

  // Each entry pairs the shown text with its stored value. Status values start at 1, so value and
  // position differ; the type and data type lists start at 0, so there the two agree.
  EXPECT_EQ(inputs->GetListValues(u"status"),
            (CListValues{{u"Critical", u"1"}, {u"Potential", u"2"}, {u"Eliminated", u"3"}}));
  EXPECT_EQ(inputs->GetListValues(u"type"),
            (CListValues{{u"", u"0"}, {u"Controllable", u"1"}, {u"SOP", u"2"}, {u"Noise", u"3"}}));
  EXPECT_EQ(outputs->GetListValues(u"datatype"),
            (CListValues{{u"", u"0"}, {u"Continuous", u"1"}, {u"Attribute", u"2"}}));
  EXPECT_TRUE(outputs->GetListValues(u"status").empty());
  EXPECT_TRUE(inputs->GetListValues(nullptr).empty());
  EXPECT_EQ(outputs->GetListValues(u"activity"),
            (CListValues{
                {u"Unmapped Variable", kNullGuid}, {u"Map / Cut", kFirstActivity}, {u"Map / Weld", kSecondActivity}}));
}

}  // namespace
