// Records following edits of their categories: one record brought in line with its
// category, and the data document's update of all records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/catalog/DataDefinitions.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/DocumentDataItem.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/CustomCategoryKit.h"
#include "core/tests/NotifyRecorder.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"

namespace {

using Change = CCustomDefChange;

// Tests how custom data records follow edits of their category definitions. A category is built in
// its new state, a list of change entries describes the edit, and the record's
// UpdateDataProperties or the document's UpdateCustomDataItems brings the records in line. Results
// are often compared as ordered pairs of field name and value. Further tests cover notices from
// property setters, lookups by name, update watchers, searching the change list and filtering
// records by type.
std::vector<std::pair<std::u16string, std::u16string>> Properties(CCustomDataItem& item) {
  std::vector<std::pair<std::u16string, std::u16string>> all;
  // GetAt gives null past the last index, which ends the loop. The pairs keep the collection's
  // order, so comparisons check the order too.
  for (uint32_t i = 0; CCustomDataProperty* p = item.GetCustomDataProperties()->GetAt(i); ++i)
    all.emplace_back(p->GetName(), p->GetValue());
  return all;
}

std::u16string Code(int code) { return code == 1 ? u"1" : code == 2 ? u"2" : code == 3 ? u"3" : u"4"; }

// Describes one edit of a field. Equal old and new codes mean that no change entry of that kind is
// added, and the category is built from the new codes, because the update runs after the
// definition has changed.
struct CConversion {
  const char* what;
  int oldControl, newControl, oldFormat, newFormat;
  const char16_t* value;
  const char16_t* expected;
  const char16_t* listChange;  // the kind 6 record's positions; null for none
};

TEST(CustomDataUpdateTest, ValuesFollowAChangeOfControlTypeOrDataFormat) {
  // The text 2,0 gives the old position of the choice at each new position: old 2 is now 0 and old
  // 0 is now 1. Old 1 no longer occurs, so its value falls back to the default 9.
  const CConversion cases[] = {
      {"decimal to integer rounds half up", 1, 1, 2, 1, u"2.5", u"3", nullptr},
      {"decimal to integer rounds half away from zero", 1, 1, 2, 1, u"-2.5", u"-3", nullptr},
      {"empty stays empty", 1, 1, 2, 1, u"", u"", nullptr},
      {"no number is left to the validation", 1, 1, 2, 1, u"abc", u"", nullptr},
      {"single value into memo is kept", 1, 4, 3, 3, u"plain", u"plain", nullptr},
      {"memo into text loses its markup and breaks", 4, 1, 3, 3, u"one<br/>two", u"onetwo", nullptr},
      {"memo into list with a list record takes the default", 4, 2, 3, 1, u"words", u"9", u"0,1"},
      {"memo into list without a list record is cleared", 4, 2, 3, 1, u"words", u"", nullptr},
      {"single into date is cleared", 1, 3, 3, 5, u"soon", u"", nullptr},
      {"a list value moves with its choice", 2, 2, 1, 1, u"0", u"1", u"2,0"},
      {"a list value follows the front", 2, 2, 1, 1, u"2", u"0", u"2,0"},
      {"a deleted choice gives the default", 2, 2, 1, 1, u"1", u"9", u"2,0"},
      {"an empty list value gives the default", 2, 2, 1, 1, u"", u"9", u"2,0"},
  };
  for (const CConversion& c : cases) {
    SCOPED_TRACE(c.what);
    CCustomCatalogItem* category = MakeCategory(u"_t");
    // List fields alone get the default 9. An expected 9 therefore shows that the default was
    // taken, and an empty text that the value was cleared.
    AddField(category, u"f", c.newFormat, c.newControl, c.newControl == CONTROLTYPE_LIST ? u"9" : u"");
    category->SetPropertyFlag(u"f", PF_LISTVALUES, u"C|c,A|a");
    CCustomDataItem item(u"_t");
    item.AddCustomDataProperty(u"f", c.value);
    CCustomDefUpdateDetails changes;
    if (c.oldFormat != c.newFormat)
      changes.Add(Change(Change::ctDataFormatChanged, u"f", u"/_t/f", Code(c.oldFormat), Code(c.newFormat)));
    if (c.oldControl != c.newControl)
      changes.Add(Change(Change::ctControlTypeChanged, u"f", u"/_t/f", Code(c.oldControl), Code(c.newControl)));
    // The presence of this entry matters as well as its text: a memo holding words turns into 9
    // with it and into an empty value without it.
    if (c.listChange) changes.Add(Change(Change::ctListValuesChanged, u"f", u"/_t/f", u"", c.listChange));
    item.UpdateDataProperties(category, &changes);
    EXPECT_EQ(Properties(item), (std::vector<std::pair<std::u16string, std::u16string>>{{u"f", c.expected}}));
    // The category was not added to a document, so the test has to delete it.
    delete category;
  }

  // Between decimal and text the number changes form: the user's one in a text, the raw one
  // in a number, whatever the locale.
  const std::u16string user = groundwork::DoubleToStr(1234.5, groundwork::eUserFormat);
  // The last case has no number in its text, so the float field ends up empty instead of keeping
  // the words.
  const struct {
    int oldFormat, newFormat;
    std::u16string value, expected;
  } forms[] = {{DATAFORMAT_FLOAT, DATAFORMAT_STRING, u"1234.5", user},
               {DATAFORMAT_STRING, DATAFORMAT_FLOAT, user, u"1234.5"},
               {DATAFORMAT_STRING, DATAFORMAT_FLOAT, u"words", u""}};
  for (const auto& c : forms) {
    CCustomCatalogItem* category = MakeCategory(u"_t");
    AddField(category, u"f", c.newFormat, CONTROLTYPE_SINGLE);
    CCustomDataItem item(u"_t");
    item.AddCustomDataProperty(u"f", c.value.c_str());
    CCustomDefUpdateDetails changes;
    changes.Add(Change(Change::ctDataFormatChanged, u"f", u"/_t/f", Code(c.oldFormat), Code(c.newFormat)));
    item.UpdateDataProperties(category, &changes);
    EXPECT_EQ(item.GetProperty(u"f"), c.expected) << c.oldFormat << " to " << c.newFormat;
    delete category;
  }
}

TEST(CustomDataUpdateTest, ARenamedFieldKeepsItsValueOnlyInItsOwnCategory) {
  CCustomCatalogItem* t = MakeCategory(u"_t");
  AddField(t, u"price", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  AddField(t, u"added", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"d");
  CCustomCatalogItem* u = MakeCategory(u"_u");
  AddField(u, u"cost", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  CCustomDefUpdateDetails changes;
  // The path ends in the new name, while the last two arguments give the old name and the new one.
  // The category above already has the field as price.
  changes.Add(Change(Change::ctPropertyNameChanged, u"price", u"/_t/price", u"cost", u"price"));

  CCustomDataItem inT(u"_t");
  inT.AddCustomDataProperty(u"cost", u"12");
  inT.AddCustomDataProperty(u"dataid", u"x");  // not defined by the category: goes
  inT.AddCustomDataProperty(u"gone", u"y");
  CNotifyRecorder<CCustomDataProperties> removals;
  // The recorder is declared after inT and so is destroyed before it. The Detach further down
  // keeps the collection from holding a pointer to a dead observer.
  inT.GetCustomDataProperties()->Attach(&removals);
  inT.UpdateDataProperties(t, &changes);
  EXPECT_EQ(Properties(inT),
            (std::vector<std::pair<std::u16string, std::u16string>>{{u"price", u"12"}, {u"added", u"d"}}));
  int removed = 0;
  // Kind 3 is a removal. The two expected ones are dataid and gone, so cost was renamed in place
  // and not removed and added again.
  for (const auto& n : removals.notices) removed += n.kind == 3;
  EXPECT_EQ(removed, 2);
  inT.GetCustomDataProperties()->Detach(&removals);

  // The change names a field of _t: _u's own field of the old name is simply gone.
  CCustomDataItem inU(u"_u");
  inU.AddCustomDataProperty(u"cost", u"5");
  u->GetProperties()->Remove(u->GetProperty(u"cost"));
  inU.UpdateDataProperties(u, &changes);
  EXPECT_TRUE(Properties(inU).empty());

  // A field renamed and retyped in one edit: the type change is looked up under the old
  // name's path.
  CCustomDefUpdateDetails both = changes;
  // The path uses the old name cost, although the rename entry's path already says price. Going
  // from list to single clears the 12, and the field stays in the record as price with an empty
  // value.
  both.Add(Change(Change::ctControlTypeChanged, u"cost", u"/_t/cost", u"2", u"1"));
  CCustomDataItem retyped(u"_t");
  retyped.AddCustomDataProperty(u"cost", u"12");
  retyped.UpdateDataProperties(t, &both);
  EXPECT_EQ(Properties(retyped),
            (std::vector<std::pair<std::u16string, std::u16string>>{{u"price", u""}, {u"added", u"d"}}));

  // A category of another type changes nothing.
  CCustomDataItem other(u"_v");
  other.AddCustomDataProperty(u"cost", u"1");
  other.UpdateDataProperties(t, &changes);
  EXPECT_EQ(Properties(other), (std::vector<std::pair<std::u16string, std::u16string>>{{u"cost", u"1"}}));
  delete t;
  delete u;
}

TEST(CustomDataUpdateTest, ListValuesReadAndWriteByValueWithTheOption) {
  CProjectDocument project;
  CCustomCatalogItem* category = MakeCategory(u"_t");
  AddField(category, u"grade", DATAFORMAT_STRING, CONTROLTYPE_LIST);
  category->SetPropertyFlag(u"grade", PF_LISTVALUES, u"Low|l,High|h");
  project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
  auto* item = static_cast<CCustomDataItem*>(category->CreateNewItem());
  category->AddItemToCollection(item);
  // The option translates between a choice's value and its position. Low|l is 0 and High|h is 1,
  // so writing h stores 1, which is what a plain read returns.
  item->SetProperty(u"grade", u"h", CDataItem::paoListValue);
  EXPECT_EQ(item->GetProperty(u"grade"), u"1");
  EXPECT_EQ(item->GetProperty(u"grade", CDataItem::paoListValue), u"h");
  // "dataid" is the GUID whatever is stored under that name.
  item->AddCustomDataProperty(u"dataid", u"mine");
  EXPECT_EQ(item->GetProperty(u"dataid"), groundwork::GUIDToString(item->GetGUID(), false));
}

// A value change reaches the record's two subjects with the field's name; a name change
// with no data; an unchanged text reaches nobody and leaves the dirty flags alone.
TEST(CustomDataUpdateTest, PropertySettersNotifyOnlyChangesThroughTheRecord) {
  CCustomDataItem item(u"_t");
  item.AddCustomDataProperty(u"f", u"1");
  item.AddCustomDataProperty(u"dataid", u"own");
  CCustomDataProperty* f = item.GetCustomDataProperties()->GetAt(0);
  CNotifyRecorder<CCustomDataItem> asRecord;
  CNotifyRecorder<CDataItem> asDataItem;
  // The record is a subject under two types, so the qualified call picks which set of observers is
  // joined.
  item.CSubject<CCustomDataItem>::Attach(&asRecord);
  item.CSubject<CDataItem>::Attach(&asDataItem);
  // Both flags start out cleared, so that a later true comes from the setters under test.
  CRuntimeManager::Instance().SetDirty(false);
  f->SetDirty(false);

  f->SetValue(u"1");
  f->SetName(u"f");
  // Unlike the two calls above, this one does change something, the record's type, yet it sends no
  // notice and leaves the flags clear.
  item.SetItemType(u"_u");
  EXPECT_TRUE(asRecord.notices.empty());
  EXPECT_FALSE(f->IsDirty());
  EXPECT_FALSE(item.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());

  f->SetValue(u"2");
  ASSERT_EQ(asRecord.notices.size(), 1u);
  ASSERT_EQ(asDataItem.notices.size(), 1u);
  EXPECT_EQ(asRecord.notices[0].kind, 0);
  // The data is the address of the name carried as an integer, so it must be cast back before use.
  // The notice holds no copy of the text and can be read this way just as long as that text lives.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(asRecord.notices[0].data)), u"f");
  EXPECT_EQ(asDataItem.notices[0].data, asRecord.notices[0].data);
  EXPECT_TRUE(f->IsDirty());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  f->SetName(u"g");
  ASSERT_EQ(asRecord.notices.size(), 2u);
  EXPECT_EQ(asRecord.notices[1].data, 0);

  // "dataid" is written like any field, and the GUID stays what reads answer.
  item.SetProperty(u"dataid", u"mine");
  EXPECT_EQ(std::u16string(item.GetCustomDataProperties()->GetAt(1)->GetValue()), u"mine");
  EXPECT_EQ(item.GetProperty(u"dataid"), groundwork::GUIDToString(item.GetGUID(), false));
  item.SetProperty(u"missing", u"x");  // writing never creates a field
  EXPECT_EQ(item.GetCustomDataProperties()->GetCount(), 2);
  item.CSubject<CCustomDataItem>::Detach(&asRecord);
  item.CSubject<CDataItem>::Detach(&asDataItem);
  // The runtime manager is shared by the whole process, so the flag is cleared again for the tests
  // that follow.
  CRuntimeManager::Instance().SetDirty(false);
}

// Reads and writes find a field by its current name, whatever happened to the collection
// since the last lookup.
TEST(CustomDataUpdateTest, LookupsFollowRenamesAndTheCollection) {
  CCustomDataItem item(u"_t");
  item.AddCustomDataProperty(u"a", u"1");
  item.AddCustomDataProperty(u"b", u"2");
  // Reading before the rename matters: a position remembered for a by this lookup must not answer
  // once the field is called z.
  EXPECT_EQ(item.GetProperty(u"a"), u"1");
  CCustomDataProperty* a = item.GetCustomDataProperties()->GetAt(0);
  a->SetName(u"z");
  EXPECT_EQ(item.GetProperty(u"a"), u"");
  EXPECT_EQ(item.GetProperty(u"z"), u"1");
  item.GetCustomDataProperties()->Remove(a);
  EXPECT_EQ(item.GetProperty(u"z"), u"");
  item.AddCustomDataProperty(u"b", u"second");  // a second of the name: the first answers
  item.AddCustomDataProperty(u"c", u"3");
  // The collection now holds b=2, b=second and c=3. The write goes to the first b at index 0, and
  // index 1 keeps its text.
  item.SetProperty(u"b", u"two");
  EXPECT_EQ(item.GetProperty(u"b"), u"two");
  EXPECT_EQ(std::u16string(item.GetCustomDataProperties()->GetAt(1)->GetValue()), u"second");
  EXPECT_EQ(item.GetProperty(u"c"), u"3");
  // Extract leaves the deletion to the caller, so the pointer gets an owner before the property is
  // taken out.
  std::unique_ptr<CCustomDataProperty> c(item.GetCustomDataProperties()->GetAt(2));
  item.GetCustomDataProperties()->Extract(c.get());
  EXPECT_EQ(item.GetProperty(u"c"), u"");
}

// Gives a test a fresh project and its data document, with a recorder attached for the length of
// the test. The member order matters: doc is read from project, so project has to come first. The
// destructor body detaches the recorder while the members still exist.
struct DataDocumentUpdateTest : ::testing::Test {
  CProjectDocument project;
  CDataDocument* doc = project.GetDataDoc();
  CNotifyRecorder<CDataDocument> heard;
  DataDocumentUpdateTest() { doc->CSubject<CDataDocument>::Attach(&heard); }
  ~DataDocumentUpdateTest() override { doc->CSubject<CDataDocument>::Detach(&heard); }
  // Counts the records whose type matches exactly, adding 1 or 0 for a comparison, until GetAt
  // gives null.
  int RecordsOf(const char16_t* type) {
    int n = 0;
    for (uint32_t i = 0; CCustomDataItem* r = doc->GetCustomDataItems()->GetAt(i); ++i)
      n += type == std::u16string(r->GetItemType());
    return n;
  }
};

TEST_F(DataDocumentUpdateTest, WithoutAListSingleRecordsAreMadeAndObsoleteOnesDeleted) {
  // The argument 2 marks a category with a single record, which the update creates if it is
  // absent. A category made without it gets no record of its own accord.
  CCustomCatalogItem* single = MakeCategory(u"_single", u"2");
  AddField(single, u"f", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"v");
  CCustomCatalogItem* list = MakeCategory(u"_list");
  AddField(list, u"f", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  doc->GetCustomCatalogItems()->Add(single);
  doc->GetCustomCatalogItems()->Add(list);
  // No category has this type, so the update treats the record as obsolete and deletes it.
  doc->GetCustomDataItems()->Add(new CCustomDataItem(u"_orphan"));

  doc->UpdateCustomDataItems(nullptr);
  EXPECT_EQ(RecordsOf(u"_single"), 1);
  EXPECT_EQ(RecordsOf(u"_list"), 0);
  EXPECT_EQ(RecordsOf(u"_orphan"), 0);
  EXPECT_EQ(doc->GetCustomDataItems()->GetAt(0)->GetProperty(u"f"), u"v");
  // A record made by the update is entered in the data store's collection as well as in the
  // document's.
  EXPECT_EQ(project.GetDataStore()->GetDataItems()->Contains(doc->GetCustomDataItems()->GetAt(0)), true);
  // One notice covers the whole update, here a creation and a deletion. Its data is 0 because no
  // change list was passed.
  ASSERT_EQ(heard.notices.size(), 1u);
  EXPECT_EQ(heard.notices[0].kind, 0);
  EXPECT_EQ(heard.notices[0].data, 0);

  doc->UpdateCustomDataItems(nullptr);  // the single record exists: no second one
  EXPECT_EQ(RecordsOf(u"_single"), 1);
}

TEST_F(DataDocumentUpdateTest, ATypeRenameComesBeforeTheWalkAndListCategoriesWithoutFieldsLoseTheirRecords) {
  CCustomCatalogItem* renamed = MakeCategory(u"_new");
  AddField(renamed, u"f", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  CCustomCatalogItem* bare = MakeCategory(u"_bare");
  CCustomCatalogItem* bareSingle = MakeCategory(u"_bare1", u"2");
  for (CCustomCatalogItem* c : {renamed, bare, bareSingle}) doc->GetCustomCatalogItems()->Add(c);
  auto* record = new CCustomDataItem(u"_old");
  record->AddCustomDataProperty(u"f", u"kept");
  doc->GetCustomDataItems()->Add(record);
  // Three neighbours of one type show that deleting during the walk does not skip a record.
  for (int i = 0; i < 3; ++i) doc->GetCustomDataItems()->Add(new CCustomDataItem(u"_bare"));
  doc->GetCustomDataItems()->Add(new CCustomDataItem(u"_bare1"));

  CCustomDefUpdateDetails changes;
  // The document has no category _old. Renaming the record's type first lets it match _new and
  // keep its value, whereas a walk before the rename would delete it as obsolete.
  changes.Add(Change(Change::ctItemTypeChanged, u"_new", u"", u"_old", u"_new"));
  doc->UpdateCustomDataItems(&changes);
  ASSERT_EQ(RecordsOf(u"_new"), 1);
  EXPECT_EQ(record->GetProperty(u"f"), u"kept");
  EXPECT_EQ(RecordsOf(u"_bare"), 0);
  // This category has no fields either, but it is a single one, so its record stays.
  EXPECT_EQ(RecordsOf(u"_bare1"), 1);
  ASSERT_EQ(heard.notices.size(), 1u);
  // The notice carries the address of the caller's change list and not a copy, so an observer must
  // not keep it beyond the update.
  EXPECT_EQ(heard.notices[0].data, reinterpret_cast<std::intptr_t>(&changes));
}

TEST_F(DataDocumentUpdateTest, BuiltInItemsGainAndLoseTheFieldsOfTheirExtension) {
  auto* tool = new CDocumentDataItem(nullptr, u"tool");
  project.GetDataStore()->GetDataItems()->Add(tool);
  // A category that bears the type of a built-in item extends it. Its fields live in a second item
  // attached to the tool, and GetProperty on the tool reaches through to them.
  CCustomCatalogItem* extension = MakeCategory(u"tool");
  AddField(extension, u"_owner", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"nobody");
  doc->GetCustomCatalogItems()->Add(extension);
  doc->UpdateCustomDataItems(nullptr);
  ASSERT_NE(tool->GetAttachedDataItem(), nullptr);
  EXPECT_EQ(tool->GetProperty(u"_owner"), u"nobody");

  // The tool already has its attached item at this point, so the next update has to add the new
  // field to it, with the default.
  AddField(extension, u"_due", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"later");
  doc->UpdateCustomDataItems(nullptr);
  EXPECT_EQ(tool->GetProperty(u"_due"), u"later");

  // The category is taken out of the document before it is freed. The next update then finds no
  // extension for the tool and drops the attached item.
  doc->GetCustomCatalogItems()->Extract(extension);
  delete extension;
  doc->UpdateCustomDataItems(nullptr);
  EXPECT_EQ(tool->GetAttachedDataItem(), nullptr);
  // The test made the tool, so it takes it out of the store before deleting it. Otherwise the
  // store would keep a pointer to freed memory.
  project.GetDataStore()->GetDataItems()->Extract(tool);
  delete tool;
}

TEST_F(DataDocumentUpdateTest, AnImportOfDefinitionsBringsTheRecordsInLine) {
  auto* tool = new CDocumentDataItem(nullptr, u"tool");
  project.GetDataStore()->GetDataItems()->Add(tool);
  // CollectionType 2 gives _site its record with the default Oslo, while _many with type 1 gets
  // none. The built-in entry extends the tool with _owner.
  const std::string text =
      "<DataDefinitions>"
      "<Catalog BuiltIn=\"false\" Type=\"_site\" UIName=\"Site\" CollectionType=\"2\">"
      "<Property PropName=\"_city\" UIName=\"City\" DataFormat=\"3\" ControlType=\"1\" Default=\"Oslo\"/></Catalog>"
      "<Catalog BuiltIn=\"false\" Type=\"_many\" UIName=\"Many\" CollectionType=\"1\">"
      "<Property PropName=\"_x\" UIName=\"X\" DataFormat=\"3\" ControlType=\"1\"/></Catalog>"
      "<Catalog Type=\"tool\" BuiltIn=\"true\">"
      "<Property PropName=\"_owner\" UIName=\"Owner\" DataFormat=\"3\" ControlType=\"1\" Default=\"me\"/></Catalog>"
      "</DataDefinitions>";
  // The import runs the update of the records itself, so the test makes no call of its own. The
  // three definitions together lead to one notice.
  LoadLVD(&project, text, nullptr);
  ASSERT_EQ(RecordsOf(u"_site"), 1);
  EXPECT_EQ(doc->GetCustomDataItems()->GetAt(0)->GetProperty(u"_city"), u"Oslo");
  EXPECT_EQ(RecordsOf(u"_many"), 0);
  ASSERT_NE(tool->GetAttachedDataItem(), nullptr);
  EXPECT_EQ(tool->GetProperty(u"_owner"), u"me");
  EXPECT_EQ(heard.notices.size(), 1u);
  project.GetDataStore()->GetDataItems()->Extract(tool);
  delete tool;
}

// What a watcher sees when it is told: the values before the update, and no notice yet. A
// watcher that leaves while it is told, and one removed before, hear of no later update.
TEST_F(DataDocumentUpdateTest, WatchersAreToldBeforeAnyRecordChanges) {
  // Notes what it finds at the moment it is told: the value of f and the number of notices heard
  // so far. With `leaves` set it unregisters itself inside the callback, so the document must cope
  // with its watchers changing while it is telling them.
  struct Watcher : ICustomDataUpdateWatcher {
    CDataDocument* doc = nullptr;
    CNotifyRecorder<CDataDocument>* heard = nullptr;
    CDataItem* record = nullptr;
    bool leaves = false;
    std::vector<std::u16string> seen;
    std::vector<std::size_t> noticesBefore;  // what the observers had heard when told
    void OnCustomDataUpdating(CDataDocument* told) override {
      EXPECT_EQ(told, doc);
      noticesBefore.push_back(heard->notices.size());
      seen.push_back(record->GetProperty(u"f"));
      if (leaves) doc->RemoveUpdateWatcher(this);
    }
  };
  CCustomCatalogItem* category = MakeCategory(u"_site", u"2");
  AddField(category, u"f", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  doc->GetCustomCatalogItems()->Add(category);
  auto* record = new CCustomDataItem(u"_site");
  record->AddCustomDataProperty(u"f", u"old");
  doc->GetCustomDataItems()->Add(record);
  Watcher staying, leaving, removed;
  for (Watcher* w : {&staying, &leaving, &removed}) {
    w->doc = doc;
    w->heard = &heard;
    w->record = record;
    doc->AddUpdateWatcher(w);
  }
  doc->AddUpdateWatcher(&staying);  // a second time: still told once
  leaving.leaves = true;
  doc->RemoveUpdateWatcher(&removed);

  // The field goes: its value is gone after the update, and was there when the watchers heard.
  category->DeleteProperty(u"f");
  AddField(category, u"g", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  doc->UpdateCustomDataItems(nullptr);
  EXPECT_EQ(record->GetProperty(u"f"), u"");
  EXPECT_EQ(heard.notices.size(), 1u);
  doc->UpdateCustomDataItems(nullptr);
  // At the first update f still reads old and no notice has been sent. At the second, f is gone
  // and the notice of the first update is counted. Had the repeated registration taken effect, the
  // values would appear twice.
  EXPECT_EQ(staying.seen, (std::vector<std::u16string>{u"old", u""}));
  EXPECT_EQ(staying.noticesBefore, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(leaving.seen, std::vector<std::u16string>{u"old"});
  EXPECT_TRUE(removed.seen.empty());
  // The watcher is a local and the document belongs to the fixture, so it has to leave before it
  // goes out of scope.
  doc->RemoveUpdateWatcher(&staying);
}

TEST(CustomDefUpdateDetailsTest, FindComparesOneTextOfOneKindExactly) {
  CCustomDefUpdateDetails changes;
  EXPECT_EQ(changes.Find(Change::ctPropertyNameChanged, u"a", CCustomDefUpdateDetails::fbOldValue), nullptr);
  // Two renames share the old value a. The search returns the earlier one, whose new value is b.
  changes.Add(Change(Change::ctPropertyNameChanged, u"b", u"/t/b", u"a", u"b"));
  changes.Add(Change(Change::ctPropertyNameChanged, u"c", u"/t/c", u"a", u"c"));
  const CCustomDefChange* first =
      changes.Find(Change::ctPropertyNameChanged, u"a", CCustomDefUpdateDetails::fbOldValue);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetNewValue(), u"b");
  // Letter case, kind and the side compared must agree: A, another kind of change, and a looked up
  // among the new values find nothing.
  EXPECT_EQ(changes.Find(Change::ctPropertyNameChanged, u"A", CCustomDefUpdateDetails::fbOldValue), nullptr);
  EXPECT_EQ(changes.Find(Change::ctControlTypeChanged, u"a", CCustomDefUpdateDetails::fbOldValue), nullptr);
  EXPECT_EQ(changes.Find(Change::ctPropertyNameChanged, u"a", CCustomDefUpdateDetails::fbNewValue), nullptr);
  // A search mode of 7 does not fail: with an empty text it gives the first change of the kind.
  EXPECT_EQ(changes.Find(Change::ctPropertyNameChanged, u"", static_cast<CCustomDefUpdateDetails::EFindBy>(7)),
            &changes.GetAllChanges()[0]);
}

}  // namespace

namespace {

// Both filters compare types with their letter case, so _T is not _t. The orphan filter is given
// the known types and accepts the records whose type is not among them.
TEST(CustomDataFiltersTest, RecordsAreChosenByTheirExactType) {
  CCustomDataItem lower(u"_t"), upper(u"_T");
  CFilterCustomDataItem byType(u"_t");
  EXPECT_TRUE(byType.IsValid(&lower));
  EXPECT_FALSE(byType.IsValid(&upper));
  CFilterOrphanCustomDataItem orphans({u"_t"});
  EXPECT_FALSE(orphans.IsValid(&lower));
  EXPECT_TRUE(orphans.IsValid(&upper));
}

}  // namespace
