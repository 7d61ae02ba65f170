// Value stream map documents: their parts, the store registration of their activities, the
// map data updates, and their storage, alone and inside a project package checked by
// outside tools.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/document/DataStorage.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataStore.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/DiagramDocTesting.h"
#include "core/tests/DocTestParent.h"
#include "core/tests/NotifyRecorder.h"
#include "core/tests/TextCopy.h"
#include "core/vsm/VsmDocument.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace vsm_document_test {

std::u16string Text(const char16_t* text) { return text ? text : u""; }

// How often the map data announced its takt time.
class CTaktCounter : public CObserver<CVsmMapData> {
 public:
  // Only a notice with hint 0 carries a key in its data. The data is tested for 0 before it is
  // read as text, because a string view must not be built from a null pointer. Each announcement
  // counts, whether or not the takt time has a new value.
  void OnNotify(CVsmMapData*, int hint, std::intptr_t data) override {
    if (hint == 0 && data && std::u16string_view(reinterpret_cast<const char16_t*>(data)) == u"takttime") ++count;
  }
  int count = 0;
};

// The collection owns the activity: the returned pointer is valid until the activity is removed or
// the map is destroyed. Building it with the map draws the next tag, so the first one added to a
// new map has tag 1.
CVsmActivity* Add(CVsmDocument& map, const char16_t* caption = u"") {
  auto* activity = new CVsmActivity(&map);
  map.GetActivities()->Add(activity);
  activity->SetCaption(caption);
  return activity;
}

TEST(VsmDocumentTest, ANewDocument) {
  CVsmDocument map;
  ExpectANewDiagramDocument(map);
  ASSERT_NE(map.GetMapData(), nullptr);
  // The map data works on the document's own collection and not on a copy, so the two pointers
  // must be equal.
  EXPECT_EQ(map.GetMapData()->GetVsmActivities(), map.GetActivities());
  EXPECT_EQ(Text(map.GetMapData()->GetDaysPerMonth()), u"20");
  // Each call uses up a number, starting at 1. Tests that call it to look at the counter also move
  // it.
  EXPECT_EQ(map.GetNextID(), 1);
  EXPECT_EQ(map.GetNextID(), 2);
  EXPECT_EQ(map.GetNextID(), 3);
}

TEST(VsmDocumentTest, ActivitiesJoinTheStoreOnlyThroughAParentThatReachesOne) {
  CStoreParentDocument project;
  CDataItems* items = project.store.GetDataItems();
  // Declared after the project, so the map and its activities are destroyed while the store still
  // exists.
  CVsmDocument map;
  CVsmActivity* first = Add(map, u"Cut");
  CVsmActivity* second = Add(map, u"Weld");
  EXPECT_EQ(items->GetCount(), 0);
  // Setting the parent registers the activities that were added before it. One added later, like
  // the third below, joins the store directly.
  map.SetParent(&project);
  EXPECT_EQ(items->GetCount(), 2);
  map.SetParent(&project);  // each once
  EXPECT_EQ(items->GetCount(), 2);
  CVsmActivity* third = Add(map, u"Paint");
  EXPECT_TRUE(items->Contains(third));

  // Taken out of the collection: out of the store, deleted.
  map.GetActivities()->Remove(second);
  EXPECT_EQ(items->GetCount(), 2);
  EXPECT_EQ(map.GetActivities()->GetCount(), 2);
  // Deleted directly: out of the collection and the store, deleted once.
  delete first;
  EXPECT_EQ(map.GetActivities()->GetCount(), 1);
  EXPECT_FALSE(items->Contains(first));
  // An activity that leaves while the store is locked is no longer found, and its item
  // leaves the collection as the lock is released.
  const GUID thirdId = third->GetGUID();
  // The lock puts off the change of the collection but not the loss of the item: the search by id
  // already fails before Unlock, and the count reaches 0 after it.
  items->Lock();
  map.GetActivities()->Remove(third);
  EXPECT_EQ(project.store.FindDataItem(thirdId), nullptr);
  items->Unlock();
  EXPECT_EQ(items->GetCount(), 0);
  items->RemoveAll();

  // A parent without a store, or none: nothing registers, all else goes on.
  CDocument bare;
  // The bare parent is given twice, by the constructor and by SetParent, and both must cope with
  // finding no store.
  CVsmDocument orphan(&bare);
  CVsmActivity* loose = Add(orphan, u"Cut");
  orphan.SetParent(&bare);
  EXPECT_EQ(orphan.GetActivities()->GetCount(), 1);
  EXPECT_EQ(loose->GetDocument(), &orphan);
  // The project's store is looked at again to show that the orphan's activity did not end up
  // there.
  EXPECT_EQ(items->GetCount(), 0);
  EXPECT_EQ(project.store.GetDataItems()->GetCount(), 0);
}

TEST(VsmDocumentTest, AddingRemovingAndChangingActivitiesRenewsTheTaktTime) {
  CVsmDocument map;
  CVsmMapData* data = map.GetMapData();
  data->SetHoursPerShift(u"10");
  data->SetCustomerDemand(u"5");
  CTaktCounter takt;
  data->CSubject<CVsmMapData>::Attach(&takt);
  // Rewritten behind the record's back, the takt time is renewed by the next update.
  data->SetTaktTime(u"stale");
  // The count starts here, so that the setters above, including the one for the takt time itself,
  // are not included.
  takt.count = 0;
  auto* activity = new CVsmActivity(&map);
  map.GetActivities()->Add(activity);
  EXPECT_EQ(takt.count, 1);
  EXPECT_EQ(Text(data->GetTaktTime()), u"12");  // 600 minutes a day for 50 pieces
  activity->SetCycleTime(u"4");
  activity->SetCycleTime(u"4");
  // The first cycle time is a change and renews the takt time; the second is the same text, gives
  // no notice and adds nothing. The takt time is announced even though neither the hours nor the
  // demand has changed.
  EXPECT_EQ(takt.count, 2);
  map.GetActivities()->Remove(activity);
  EXPECT_EQ(takt.count, 3);
  auto* doomed = new CVsmActivity(&map);
  map.GetActivities()->Add(doomed);
  delete doomed;
  // Adding makes it 4 and deleting makes it 5: an activity that is deleted directly counts like
  // one that is removed.
  EXPECT_EQ(takt.count, 5);
  EXPECT_EQ(map.GetActivities()->GetCount(), 0);
}

TEST(VsmDocumentTest, TheDocumentKeepsItsPartsThroughTheContents) {
  CVsmDocument original;
  original.SetName(u"Current State");
  original.GetData()->SetUTF8("<Diagram/>");
  CVsmActivity* press = Add(original, u"Press");
  press->SetCycleTime(u"45");
  // The unit is set to something other than the default "1", so a load that lost it would be
  // noticed.
  press->SetCycleTimeUnits(u"0");
  Add(original, u"Ship");
  original.GetMapData()->SetCustomerDemand(u"460");
  original.GetMapData()->SetHoursPerShift(u"7.5");
  // The two activities hold 1 and 2, and this call uses up 3 before the save. The stored counter
  // must therefore lead to 4 in the loaded document, as the last line checks.
  EXPECT_EQ(original.GetNextID(), 3);
  const std::string text = SaveToContentsXml(original);

  // The document part comes first, then the counter and the map data, then the activities.
  const std::string body = ElementBody(text, "VsmDocument");
  const std::size_t base = body.find("<Document ");
  const std::size_t counter = body.find("<AutoInc>");
  ASSERT_NE(base, std::string::npos);
  // A missing counter cannot slip through: find then gives npos, the largest value, and the next
  // comparison fails.
  EXPECT_LT(base, counter);
  EXPECT_LT(counter, body.find("<VsmMapData "));
  EXPECT_LT(body.find("</VsmMapData>"), body.find("<VsmActivitys "));

  CVsmDocument loaded;
  // The load deletes this record, so the pointer serves only to attach the watcher and must not be
  // used after it.
  CVsmMapData* before = loaded.GetMapData();
  CNotifyRecorder<CVsmMapData> watcher;
  before->CSubject<CVsmMapData>::Attach(&watcher);
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  // Replaced: the record made with the document announced its end.
  ASSERT_EQ(watcher.notices.size(), 1u);
  EXPECT_EQ(watcher.notices[0].kind, kNotifyDestroying);
  EXPECT_EQ(loaded.GetMapData()->GetGUID(), original.GetMapData()->GetGUID());
  // The new record must be tied to the loaded document's collection, or later activity changes
  // would not be counted in its values.
  EXPECT_EQ(loaded.GetMapData()->GetVsmActivities(), loaded.GetActivities());
  EXPECT_EQ(Text(loaded.GetMapData()->GetTaktTime()), Text(original.GetMapData()->GetTaktTime()));
  EXPECT_EQ(Text(loaded.GetMapData()->GetHoursPerDay()), u"7.5");
  EXPECT_EQ(Text(loaded.GetName()), u"Current State");
  EXPECT_EQ(std::string(loaded.GetData()->GetUTF8()), "<Diagram/>");
  ASSERT_EQ(loaded.GetActivities()->GetCount(), 2);
  CVsmActivity* again = loaded.GetActivities()->GetAt(0);
  EXPECT_EQ(again->GetDocument(), &loaded);
  EXPECT_EQ(again->GetGUID(), press->GetGUID());
  EXPECT_EQ(again->GetTag(), 1);
  EXPECT_EQ(Text(again->GetCycleTimeUnits()), u"0");
  EXPECT_EQ(Text(again->GetPath()), u"Current State - Press");
  // Saved again, nothing differs but the alias ids.
  const std::regex ids(" id=\"-?[0-9]+\"");
  EXPECT_EQ(std::regex_replace(SaveToContentsXml(loaded), ids, ""), std::regex_replace(text, ids, ""));
  EXPECT_EQ(loaded.GetNextID(), 4);
}

// The contents of a saved map with one activity, with "Name", "AutoName" and "Tag" of it
// replaced, and the activity repeated.
std::string TwoActivitiesAs(const std::string& name, const std::string& autoName, const std::string& tag1,
                            const std::string& tag2) {
  CVsmDocument map;
  // The caption only makes a valid record; the name it gives is replaced below.
  Add(map, u"placeholder");
  std::string text = SaveToContentsXml(map);
  text = std::regex_replace(text, std::regex("<Name>[^<]*</Name>"), "<Name>" + name + "</Name>");
  text = std::regex_replace(text, std::regex("<AutoName>[^<]*</AutoName>"), "<AutoName>" + autoName + "</AutoName>");
  // The blank after the name matters: without it the search would stop at the enclosing
  // "VsmActivitys" element.
  const std::size_t start = text.find("<VsmActivity ");
  const std::size_t end = text.find("</VsmActivity>") + std::string("</VsmActivity>").size();
  std::string activity = text.substr(start, end - start);
  std::string first = std::regex_replace(activity, std::regex("<Tag>[^<]*</Tag>"), "<Tag>" + tag1 + "</Tag>");
  std::string second = std::regex_replace(activity, std::regex("<Tag>[^<]*</Tag>"), "<Tag>" + tag2 + "</Tag>");
  // The repeated activity needs an object id and an alias id of its own, or it would carry the
  // identity of the first one. The second pattern begins with a blank and so leaves the new "oid"
  // as it is.
  second = std::regex_replace(second, std::regex("oid=\"[^\"]*\""), "oid=\"{5D1F6A2E-0C9B-4E55-9A51-6B0C1D2E3F40}\"");
  second = std::regex_replace(second, std::regex(" id=\"[^\"]*\""), " id=\"999\"");
  text.replace(start, end - start, first + second);
  // The collection must announce two entries to match the repeated record.
  return std::regex_replace(text, std::regex("count=\"1\""), "count=\"2\"");
}

TEST(VsmDocumentTest, ALoadMakesStoredNamesUniqueInLoadOrder) {
  CVsmDocument map;
  // Both records hold the name "Drill". The first one loaded keeps it, and the second takes the
  // next free number, 2.
  ASSERT_TRUE(LoadFromContentsXml(map, TwoActivitiesAs("Drill", "0", "1", "2")));
  ASSERT_EQ(map.GetActivities()->GetCount(), 2);
  EXPECT_EQ(Text(map.GetActivities()->GetAt(0)->GetName()), u"Drill");
  EXPECT_EQ(Text(map.GetActivities()->GetAt(1)->GetName()), u"Drill2");
}

TEST(VsmDocumentTest, AfterALoadTheCounterIsAboveEveryLoadedTag) {
  // A hand-made file: the counter says 1, the activities carry 7 and 3.
  CVsmDocument map;
  // The larger tag comes first on purpose: a counter that just followed the last tag loaded would
  // give 4 and not 8.
  std::string text = TwoActivitiesAs("Drill", "1", "7", "3");
  text = std::regex_replace(text, std::regex("<AutoInc>[^<]*</AutoInc>"), "<AutoInc>1</AutoInc>");
  ASSERT_TRUE(LoadFromContentsXml(map, text));
  EXPECT_EQ(map.GetActivities()->GetAt(0)->GetTag(), 7);
  EXPECT_EQ(map.GetActivities()->GetAt(1)->GetTag(), 3);
  EXPECT_EQ(Add(map)->GetTag(), 8);
  // What was stored stays as it was.
  EXPECT_NE(SaveToContentsXml(map).find("<Tag>3</Tag>"), std::string::npos);
}

TEST(VsmDocumentTest, APastedActivityTakesAFreshTagFromTheMapItJoins) {
  CVsmDocument source, target;
  CVsmActivity* original = Add(source, u"Kanban");
  original->SetInventory(u"12");
  // Four numbers are used up, so the target's next tag is 5 and cannot be mistaken for the tag 1
  // of the original.
  for (int i = 0; i < 4; ++i) target.GetNextID();
  CVsmActivity copy;
  CopyThroughText(*original, copy);
  // The copied text brings the inventory but not the tag, so an activity outside a map stays
  // without a number.
  EXPECT_EQ(copy.GetTag(), -1);
  EXPECT_EQ(Text(copy.GetInventory()), u"12");
  // Made with new because the target's collection takes it over. It is filled before it joins, and
  // Add then gives the tag.
  auto* pasted = new CVsmActivity();
  CopyThroughText(*original, *pasted);
  target.GetActivities()->Add(pasted);
  EXPECT_EQ(pasted->GetTag(), 5);
  EXPECT_EQ(Text(pasted->GetName()), u"Kanban");
}

TEST(VsmDocumentTest, TheAvailableWorkTimeIsKeptAsStored) {
  CVsmDocument map;
  Add(map, u"Press");
  std::string text = SaveToContentsXml(map);
  // An empty element may be written in the short or in the long form, so the pattern accepts both.
  text = std::regex_replace(text, std::regex("<AvailableWorkTime/>|<AvailableWorkTime></AvailableWorkTime>"),
                            "<AvailableWorkTime>27000 &amp; more</AvailableWorkTime>");
  text = std::regex_replace(text,
                            std::regex("<AvailableWorkTimeUnits/>|<AvailableWorkTimeUnits></AvailableWorkTimeUnits>"),
                            "<AvailableWorkTimeUnits>0</AvailableWorkTimeUnits>");
  // Had no pattern matched, the text would be unchanged and the checks on the saved copy would say
  // nothing about a load.
  ASSERT_NE(text.find("27000"), std::string::npos);
  CVsmDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  const std::string again = SaveToContentsXml(loaded);
  // The text is no number and holds an escaped sign. It must be kept as it is and be escaped again
  // on saving.
  EXPECT_NE(again.find("<AvailableWorkTime>27000 &amp; more</AvailableWorkTime>"), std::string::npos);
  EXPECT_NE(again.find("<AvailableWorkTimeUnits>0</AvailableWorkTimeUnits>"), std::string::npos);
}

TEST(VsmDocumentTest, AFileWithoutMapDataGivesTheDefaults) {
  CVsmDocument map;
  // A demand that differs from the default, so that an empty one after the load shows that nothing
  // was taken from the file.
  map.GetMapData()->SetCustomerDemand(u"5");
  std::string text = SaveToContentsXml(map);
  const std::size_t start = text.find("<VsmMapData valid=\"true\">");
  const std::string close = "</VsmMapData>";
  const std::size_t end = text.rfind(close) + close.size();
  // Checked before the replacement, because replace throws when its start lies behind the end of
  // the text.
  ASSERT_NE(start, std::string::npos);
  text.replace(start, end - start, "<VsmMapData valid=\"false\"/>");
  CVsmDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  ASSERT_NE(loaded.GetMapData(), nullptr);
  EXPECT_EQ(Text(loaded.GetMapData()->GetCustomerDemand()), u"");
  EXPECT_EQ(loaded.GetMapData()->GetVsmActivities(), loaded.GetActivities());
  Add(loaded, u"Press");  // the map data is there to be updated
  EXPECT_EQ(loaded.GetActivities()->GetCount(), 1);
}

TEST(VsmDocumentTest, AProjectPackageWithAValueStreamMapPassesOutsideChecks) {
  // The version and format are held by the shared runtime manager, so they are set before anything
  // is saved.
  CRuntimeManager::Instance().SetFileVersionAndFormat("3", "20110228");
  const std::string folder = lvtest::ScratchFolder("vsm-package");
  // The blank in the file name is deliberate work for the commands below, which is why the path is
  // put in single quotes there.
  const std::string package = lvtest::FreshPath("vsm-package/Line 6.lvp");
  GUID pressGuid{};
  {
    CProjectDocument project;
    auto* map = new CVsmDocument();
    // The map joins the project first, so the activities added next reach the project's store, as
    // the search by id confirms.
    project.GetDocs()->Add(map);
    CVsmActivity* press = Add(*map, u"Press");
    pressGuid = press->GetGUID();
    press->SetProperty(u"cycletime", u"39");
    Add(*map, u"Weld");
    map->GetMapData()->SetProperty(u"customerdemand", u"460");
    map->GetMapData()->SetProperty(u"totalvatime", u"12");
    EXPECT_EQ(project.GetDataStore()->GetDataItems()->Find(CDataItemFindByGUID(pressGuid)), press);
    CXmlStorage2 storage;
    storage.NewDoc();
    project.Save(&storage);
    ASSERT_TRUE(storage.SaveToArchive(package.c_str()));
  }
  {
    // Each project lives in a block of its own, so the second one can only know what the package
    // holds. The GUID is all that is carried over.
    CProjectDocument loaded;
    CXmlStorage2 storage;
    ASSERT_TRUE(storage.LoadFromFile(package.c_str()));
    loaded.Load(&storage);
    // The cast gives null for an item of another type as well as for none at all, and the
    // assertion covers both.
    auto* press =
        dynamic_cast<CVsmActivity*>(loaded.GetDataStore()->GetDataItems()->Find(CDataItemFindByGUID(pressGuid)));
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->GetProperty(u"cycletime"), u"39");
    EXPECT_EQ(press->GetDocument()->GetMapData()->GetProperty(u"totalvatime"), u"12");
  }
  // The save and load above are already checked at this point; without the tools only the outside
  // checks are left out.
  if (!lvtest::RequireTool("unzip") || !lvtest::RequireTool("xmllint")) return;
  const std::string quoted = "'" + package + "'";
  EXPECT_EQ(lvtest::RunCommand("unzip -tq " + quoted).status, 0);
  const std::string contents = folder + "Contents.xml";
  ASSERT_EQ(lvtest::RunCommand("unzip -p " + quoted + " Contents.xml > '" + contents + "'").status, 0);
  // The expression is passed in single quotes and so must not contain any itself. Error output is
  // dropped: a failing query gives an empty or incomplete text, which then differs from the
  // expected one.
  auto xpath = [&](const std::string& expression) {
    std::string out = lvtest::RunTool("xmllint --nonet --xpath '" + expression + "' '" + contents + "' 2>/dev/null");
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  };
  EXPECT_EQ(xpath("string(//VsmMapData[@classtype]/@classtype)"), "0C7DB804-CA17-4e41-8370-69E52169311C");
  std::string children;
  // XPath counts from 1. Each name is followed by a blank, hence the one that ends the expected
  // text. The order is checked as well as the names.
  for (int i = 1; i <= 22; ++i) children += xpath("name(//VsmMapData[@classtype]/*[" + std::to_string(i) + "])") + " ";
  EXPECT_EQ(children,
            "BreakMinutesPerShift CustomerDemand DaysPerMonth DaysPerWeek TotalDistance HoursPerShift HoursPerDay "
            "LeadTime ShiftsPerDay TaktTime TotalCycleTime TotalVATime TotalNVATime WIPTime WIPTimeUnits "
            "CustomerDemandUnits TaktTimeUnits TotalDistanceUnits LeadTimeUnits TotalCycleTimeUnits TotalVATimeUnits "
            "TotalNVATimeUnits ");
  // The loop stops at 22, so a further child would be missed without this count.
  EXPECT_EQ(xpath("count(//VsmMapData[@classtype]/*)"), "22");
  EXPECT_EQ(xpath("count(//VsmActivity)"), "2");
  // Each activity ends with its 31 quantities and units, then its attached data item.
  for (int n = 1; n <= 2; ++n) {
    const std::string activity = "(//VsmActivity)[" + std::to_string(n) + "]";
    // Eight elements come first, the 31 quantities and units take places 9 to 39, and the attached
    // item is number 40.
    EXPECT_EQ(xpath("count(" + activity + "/*)"), "40");
    EXPECT_EQ(xpath("name(" + activity + "/*[9])"), "OperatorAvailability");
    EXPECT_EQ(xpath("name(" + activity + "/*[39])"), "VACTUnits");
    EXPECT_EQ(xpath("name(" + activity + "/*[40])"), "AttachedDataItem");
  }
}

}  // namespace vsm_document_test
