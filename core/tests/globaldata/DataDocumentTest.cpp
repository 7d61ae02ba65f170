/*
 * Checks how a data document keeps its four collections (records, custom categories, inputs and
 * outputs) in step with the data store that its parent answers, and how the document is saved to
 * and loaded from contents XML. Once SetParent or the constructor supplies a store, members held
 * by the document are registered there, and a member that leaves or is destroyed drops out of
 * both. A category whose type is built in, called an extension here, is not listed in the store's
 * catalog but linked to the built-in item. The collections own what is added to them, so the tests
 * create members with new and do not delete them afterwards, except where destruction itself is
 * tested.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomDefChange.h"
#include "core/catalog/DataDefinitions.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/DocumentDataItem.h"
#include "core/processmap/CatalogInputOutput.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/CustomCategoryKit.h"
#include "core/tests/NotifyRecorder.h"
#include "groundwork/EncodingUtil.h"

namespace {

// A parent document that answers a store, as the project does.
class CStoreParent : public CDocument {
 public:
  // The store is only borrowed, and null is a valid argument: a document given such a parent ends
  // up without a store.
  explicit CStoreParent(CDataStore* s) : store(s) {}
  CDataStore* GetDataStore() override { return store; }
  CDataStore* store;
};

// Stops at the first null, so it relies on GetAt answering null for the index just past the end.
// The store's order is kept, which lets the tests compare registration order.
std::vector<CDataItem*> DataItems(CDataStore& store) {
  std::vector<CDataItem*> items;
  for (uint32_t i = 0; CDataItem* item = store.GetDataItems()->GetAt(i); ++i) items.push_back(item);
  return items;
}

std::vector<std::u16string> CatalogTypes(CDataStore& store) {
  std::vector<std::u16string> types;
  for (uint32_t i = 0; CCatalogItem* item = store.GetCatalogItems()->GetAt(i); ++i)
    types.push_back(item->GetItemFlag(IF_TYPE));
  return types;
}

std::u16string Value(CCustomDataItem* item, const char16_t* name) {
  CCustomDataProperty* property = item->GetCustomDataProperties()->Find(CCustomDataPropertyFind(name));
  return property ? property->GetValue() : u"<none>";
}

TEST(DataDocumentTest, SetParentRegistersRecordsVariablesAndCategoriesInOrder) {
  CDataStore store;
  // This store's catalog holds no "task" item of its own, so the type name alone has to mark the
  // category as an extension.
  auto* builtInTask = new CCustomCatalogItem();
  builtInTask->SetItemFlag(IF_TYPE, u"task");
  {
    // The inner scope ends the document's life before the final counts are read, while the store
    // is still there to be asked.
    CDataDocument doc;
    EXPECT_EQ(doc.GetDataStore(), nullptr);
    auto* record = new CCustomDataItem(u"_c");
    auto* input = new CProcessInput();
    auto* output = new CProcessOutput();
    // Added in an order unlike the registration order.
    doc.GetProcessOutputs()->Add(output);
    doc.GetProcessInputs()->Add(input);
    doc.GetCustomDataItems()->Add(record);
    doc.GetCustomCatalogItems()->Add(builtInTask);
    doc.GetCustomCatalogItems()->Add(MakeCategory(u"_c"));
    // Without a parent there is no store to register in, so the members are held by the document
    // alone.
    EXPECT_EQ(store.GetDataItems()->GetCount(), 0);

    CStoreParent parent(&store);
    doc.SetParent(&parent);
    doc.SetParent(&parent);  // again: nothing twice
    EXPECT_EQ(doc.GetDataStore(), &store);
    // Records come first, then inputs, then outputs, although the output was added first. The
    // second SetParent call must not lengthen this list.
    EXPECT_EQ(DataItems(store), (std::vector<CDataItem*>{record, input, output}));
    // The extension of a built-in type stays out of the store's catalog.
    EXPECT_EQ(CatalogTypes(store), (std::vector<std::u16string>{u"_c", u"xvariable", u"yvariable"}));
    EXPECT_EQ(record->GetDataStore(), &store);

    doc.SetParent(nullptr);  // keeps the store
    EXPECT_EQ(doc.GetDataStore(), &store);
    // A parent that answers null differs from no parent at all: this one clears the document's
    // store, while SetParent(nullptr) above left it in place.
    CStoreParent storeless(nullptr);
    doc.SetParent(&storeless);
    EXPECT_EQ(doc.GetDataStore(), nullptr);
    // Registers everything again, so that the destructor has registrations to undo.
    doc.SetParent(&parent);
  }
  // The document took everything it had registered with it.
  EXPECT_EQ(store.GetDataItems()->GetCount(), 0);
  EXPECT_EQ(store.GetCatalogItems()->GetCount(), 0);
}

TEST(DataDocumentTest, MembersLeavingTheDocumentLeaveTheStore) {
  CDataStore store;
  CStoreParent parent(&store);
  // Given its parent in the constructor, the document registers each member as soon as it is
  // added, with no SetParent call.
  CDataDocument doc(&parent);
  auto* record = new CCustomDataItem(u"_c");
  doc.GetCustomDataItems()->Add(record);
  ASSERT_TRUE(store.GetDataItems()->Contains(record));

  // A record destroyed directly leaves the document's collection, then the store's: when
  // the store's observers hear of it, the document no longer holds it.
  std::vector<std::string> heard;
  // One object observes both collections and writes to one list, so the list shows the order in
  // which the two notices arrive. The two OnNotify overloads are told apart by their first
  // parameter.
  struct COrder : CObserver<CCustomDataItems>, CObserver<CDataItems> {
    std::vector<std::string>* heard;
    CCustomDataItems* documentItems;
    void OnNotify(CCustomDataItems*, int hint, std::intptr_t) override {
      if (hint == 3) heard->push_back("document");
    }
    // The data value carries the leaving record's address. "store first" would mean that the
    // document still held the record when the store gave its notice.
    void OnNotify(CDataItems*, int hint, std::intptr_t data) override {
      if (hint == 3)
        heard->push_back(documentItems->Contains(reinterpret_cast<CCustomDataItem*>(data)) ? "store first" : "store");
    }
  } order;
  order.heard = &heard;
  order.documentItems = doc.GetCustomDataItems();
  // The cast picks one of the two observer bases. Detach below names the same base, so that it
  // passes the same pointer.
  doc.GetCustomDataItems()->Attach(static_cast<CObserver<CCustomDataItems>*>(&order));
  store.GetDataItems()->Attach(static_cast<CObserver<CDataItems>*>(&order));
  delete record;
  EXPECT_EQ(doc.GetCustomDataItems()->GetCount(), 0);
  EXPECT_EQ(store.GetDataItems()->GetCount(), 0);
  // The store's notice arrives before the document's own, yet it reads "store" and not "store
  // first": the record had already gone from the document's collection when the store reported it.
  EXPECT_EQ(heard, (std::vector<std::string>{"store", "document"}));
  // Detaching has to come before the input below leaves the store, because OnNotify would treat
  // the input's address as that of a custom record.
  doc.GetCustomDataItems()->Detach(static_cast<CObserver<CCustomDataItems>*>(&order));
  store.GetDataItems()->Detach(static_cast<CObserver<CDataItems>*>(&order));

  // A variable destroyed directly goes the same way.
  auto* input = new CProcessInput();
  doc.GetProcessInputs()->Add(input);
  ASSERT_TRUE(store.GetDataItems()->Contains(input));
  delete input;
  EXPECT_EQ(doc.GetProcessInputs()->GetCount(), 0);
  EXPECT_EQ(store.GetDataItems()->GetCount(), 0);

  // A category taken out of the document leaves the store's catalog alive.
  CCustomCatalogItem* category = MakeCategory(u"_c");
  doc.GetCustomCatalogItems()->Add(category);
  ASSERT_TRUE(store.GetCatalogItems()->Contains(category));
  // Extract gives the category back alive, so the test can still read its type and add it to the
  // document a second time.
  doc.GetCustomCatalogItems()->Extract(category);
  EXPECT_FALSE(store.GetCatalogItems()->Contains(category));
  EXPECT_EQ(category->GetItemFlag(IF_TYPE), u"_c");
  // Destroyed while in the document, it leaves the document's collection.
  doc.GetCustomCatalogItems()->Add(category);
  // Unlike Extract, Remove destroys the category, so the pointer must not be used after this line.
  store.GetCatalogItems()->Remove(category);
  EXPECT_EQ(doc.GetCustomCatalogItems()->GetCount(), 0);
}

TEST(DataDocumentTest, AnExtensionOfABuiltInTypeIsObservedByThatCatalogItem) {
  CProjectDocument project;
  CDataDocument* doc = project.GetDataDoc();
  CCatalogItem* builtIn = project.GetDataStore()->GetCatalogItemByType(u"project");
  CCustomCatalogItem* extension = MakeCategory(u"project");
  // The project's data document already has a store, so the link to the built-in item is made by
  // the Add itself.
  doc->GetCustomCatalogItems()->Add(extension);
  EXPECT_FALSE(project.GetDataStore()->GetCatalogItems()->Contains(extension));
  // The direction matters: the built-in item observes the extension, not the other way round. That
  // is how it can learn of changes to the added fields.
  EXPECT_TRUE(extension->IsAttached(static_cast<CObserver<CCatalogItem>*>(builtIn)));
  EXPECT_EQ(builtIn->GetAttachedCatalogItem(), extension);
  EXPECT_EQ(extension->GetDataDocument(), doc);
}

TEST(DataDocumentTest, ADocumentWithoutStoreDestroysWhatItHolds) {
  int destroyed = 0;
  // Adds 1 for each notice with hint 1, the one the test counts as a category's destruction; a
  // comparison that is false adds 0.
  struct CCounter : CObserver<CCustomCatalogItem> {
    int* count;
    void OnNotify(CCustomCatalogItem*, int hint, std::intptr_t) override { *count += hint == 1; }
  } counter;
  counter.count = &destroyed;
  {
    CDataDocument doc;
    // The list mixes three types of its own with "task", an extension of a built-in type, to show
    // that both kinds are destroyed with the document.
    for (const char16_t* type : {u"_a", u"_b", u"task", u"_d"}) {
      CCustomCatalogItem* category = MakeCategory(type);
      // The category has more than one subject base, CSubject<CCatalogItem> being another, so the
      // call must name the one that the counter observes.
      category->CSubject<CCustomCatalogItem>::Attach(&counter);
      doc.GetCustomCatalogItems()->Add(category);
    }
  }
  EXPECT_EQ(destroyed, 4);
  // And with a store: the registered ones and the extension alike.
  destroyed = 0;
  CDataStore store;
  CStoreParent parent(&store);
  {
    CDataDocument doc(&parent);
    for (const char16_t* type : {u"_a", u"_b", u"task"}) {
      CCustomCatalogItem* category = MakeCategory(type);
      category->CSubject<CCustomCatalogItem>::Attach(&counter);
      doc.GetCustomCatalogItems()->Add(category);
    }
  }
  // Two of the three were known to both the document and the store. A count of exactly 3 shows
  // that sharing a category does not destroy it twice.
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(store.GetCatalogItems()->GetCount(), 0);
}

TEST(DataDocumentTest, AnEmptyDocumentSavesItsFourCollections) {
  CDataDocument doc;
  const std::string text = SaveToContentsXml(doc);
  // The space after "<Document" keeps the search from matching a longer element name that starts
  // the same way. Empty collections must still be written, with a count of 0.
  for (const char* part : {"<Document ", "<CustomDataItems count=\"0\"", "<CustomCatalogItems count=\"0\"",
                           "<Inputs count=\"0\"", "<Outputs count=\"0\""})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_LT(text.find("<CustomDataItems"), text.find("<CustomCatalogItems"));
  EXPECT_LT(text.find("<Inputs"), text.find("<Outputs"));
}

TEST(DataDocumentTest, RoundTripKeepsRecordsCategoriesAndVariables) {
  CProjectDocument project;
  CDataDocument* doc = project.GetDataDoc();
  CCustomCatalogItem* category = MakeCategory(u"_c");
  category->SetItemFlag(IF_UINAMEPLURAL, u"Cs");
  category->SetItemFlag(IF_CANCREATE, u"1");
  // Field a has the default "7" and field b has none. The record created below is given a value
  // for b only, so the "7" read back after the load comes from this default.
  AddField(category, u"a", DATAFORMAT_INT, CONTROLTYPE_SINGLE, u"7");
  AddField(category, u"b", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  doc->GetCustomCatalogItems()->Add(category);
  // CreateNewItem builds the record with the category's fields and AddItemToCollection hands it to
  // the document, so the fields must be defined before this line.
  auto* record = static_cast<CCustomDataItem*>(category->CreateNewItem());
  // The ampersand and angle brackets must be escaped when saved and restored when loaded.
  record->SetProperty(u"b", u"x & <y>");
  category->AddItemToCollection(record);
  // X variables get the fields of a category that extends their type.
  CCustomCatalogItem* extension = MakeCategory(u"xvariable");
  AddField(extension, u"_extra", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  doc->GetCustomCatalogItems()->Add(extension);
  auto* input = static_cast<CProcessInput*>(doc->GetCatalogInput()->CreateNewItem());
  doc->GetCatalogInput()->AddItemToCollection(input);
  input->SetType(1);
  // 45000.5 is exact as a double, so the loaded date can be compared for equality, and its half
  // would expose a loss of the fraction.
  input->SetStatusDate(45000.5);
  input->SetActivityGUID(groundwork::StringToGUID(u"{11111111-2222-3333-4444-555555555555}"));
  // The attached item takes its fields from the "xvariable" extension, which therefore has to be
  // in the document already. Without it there would be no "_extra" to set.
  input->CreateAttachedDataItem();
  ASSERT_NE(input->GetAttachedDataItem(), nullptr);
  input->SetProperty(u"_extra", u"more");
  auto* output = new CProcessOutput();
  output->SetUnits(u"mm");
  doc->GetProcessOutputs()->Add(output);

  const std::string text = SaveToContentsXml(*doc);
  // The counts of 2 are the record's values a and b and the category's fields a and b. The input's
  // attached item and the extension have one field each, so they cannot satisfy these searches.
  EXPECT_NE(text.find("<CustomDataPropertys count=\"2\""), std::string::npos) << text;
  EXPECT_NE(text.find("<CatalogPropertys count=\"2\""), std::string::npos);
  EXPECT_NE(text.find("<AttachedDataItem valid=\"false\""), std::string::npos);  // the output's

  CDataStore store;  // outlives the document registered in it
  CStoreParent parent(&store);
  CDataDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  EXPECT_EQ(loaded.GetPersistID(), doc->GetPersistID());
  ASSERT_EQ(loaded.GetCustomDataItems()->GetCount(), 1);
  CCustomDataItem* again = loaded.GetCustomDataItems()->GetAt(0);
  EXPECT_EQ(again->GetGUID(), record->GetGUID());
  EXPECT_EQ(std::u16string(again->GetItemType()), u"_c");
  EXPECT_EQ(Value(again, u"a"), u"7");
  EXPECT_EQ(Value(again, u"b"), u"x & <y>");

  ASSERT_EQ(loaded.GetCustomCatalogItems()->GetCount(), 2);
  CCustomCatalogItem* category2 = loaded.GetCustomCatalogItems()->GetAt(0);
  // Steps through the flags as consecutive integers, so a flag placed between these two is
  // compared as well.
  for (int flag = IF_TYPE; flag <= IF_CANDELETE; ++flag)
    EXPECT_EQ(category2->GetItemFlag(flag), category->GetItemFlag(flag)) << flag;
  EXPECT_EQ(category2->GetPropertyList(), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(category2->GetDataDocument(), &loaded);
  // The loaded definitions are observed again.
  CNotifyRecorder<CCatalogItem> heard;
  category2->CSubject<CCatalogItem>::Attach(&heard);
  // The change is made to a field but heard on the category, so the loaded field must be attached
  // to it. Exactly one notice also rules out a double attachment.
  category2->SetPropertyFlag(u"a", PF_UINAME, u"A");
  EXPECT_EQ(heard.notices.size(), 1u);
  category2->CSubject<CCatalogItem>::Detach(&heard);

  ASSERT_EQ(loaded.GetProcessInputs()->GetCount(), 1);
  CProcessInput* input2 = loaded.GetProcessInputs()->GetAt(0);
  EXPECT_EQ(input2->GetGUID(), input->GetGUID());
  // The test never set this name. The input received it on the way into the source document, and
  // the load must bring it back unchanged.
  EXPECT_EQ(std::u16string(input2->GetName()), u"xvariable1");
  EXPECT_EQ(input2->GetType(), 1);
  EXPECT_EQ(input2->GetStatusDate(), 45000.5);
  EXPECT_EQ(input2->GetActivityGUID(), input->GetActivityGUID());
  ASSERT_NE(input2->GetAttachedDataItem(), nullptr);
  // The back link must lead to the loaded input and not to the one that was saved.
  EXPECT_EQ(input2->GetAttachedDataItem()->GetAttachedTo(), input2);
  EXPECT_EQ(Value(input2->GetAttachedDataItem(), u"_extra"), u"more");
  ASSERT_EQ(loaded.GetProcessOutputs()->GetCount(), 1);
  EXPECT_EQ(std::u16string(loaded.GetProcessOutputs()->GetAt(0)->GetUnits()), u"mm");
  // The field stored with valid="false" comes back as null, not as an empty item.
  EXPECT_EQ(loaded.GetProcessOutputs()->GetAt(0)->GetAttachedDataItem(), nullptr);

  // Registered only once a parent with a store is set.
  EXPECT_EQ(store.GetDataItems()->GetCount(), 0);
  loaded.SetParent(&parent);
  // One record, one input and one output make 3; the input's attached item is not registered as an
  // item of its own.
  EXPECT_EQ(store.GetDataItems()->GetCount(), 3);
  // "xvariable" appears once although the document also holds a loaded extension of that type,
  // because extensions stay out of this list.
  EXPECT_EQ(CatalogTypes(store), (std::vector<std::u16string>{u"_c", u"xvariable", u"yvariable"}));
}

TEST(DataDocumentTest, ALaterStreamVersionFailsTheLoad) {
  CDataDocument source;
  std::string text = SaveToContentsXml(source);
  const std::size_t element = text.find("<DataDocument ");
  const std::size_t version = text.find("version=\"1\"", element);
  // Makes sure the version found belongs to the DataDocument tag and not to a later element. It
  // also fails when either search finds nothing, since npos is the largest value.
  ASSERT_LT(version, text.find('>', element));
  // The 11 characters replaced are exactly version="1", quotes included.
  text.replace(version, 11, "version=\"2\"");
  CDataDocument target;
  try {
    LoadFromContentsXml(target, text);
    // Reached only when the load does not throw: a wrong version must raise an exception, and a
    // plain false result is not enough.
    ADD_FAILURE() << "loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "stream version error");
  }
}

TEST(DataDocumentTest, ReloadingReplacesWhatTheDocumentHeld) {
  CDataDocument source;
  source.GetCustomDataItems()->Add(new CCustomDataItem(u"_new"));
  const std::string text = SaveToContentsXml(source);
  CDataDocument target;
  target.GetCustomDataItems()->Add(new CCustomDataItem(u"_old"));
  // The source has no inputs, so this one shows that loading an empty collection still clears what
  // the target held.
  target.GetProcessInputs()->Add(new CProcessInput());
  ASSERT_TRUE(LoadFromContentsXml(target, text));
  ASSERT_EQ(target.GetCustomDataItems()->GetCount(), 1);
  EXPECT_EQ(std::u16string(target.GetCustomDataItems()->GetAt(0)->GetItemType()), u"_new");
  EXPECT_EQ(target.GetProcessInputs()->GetCount(), 0);
}

TEST(DataDocumentTest, TheDocumentDataItemStoresItsAttachedItem) {
  CProjectDocument project;
  CCustomCatalogItem* extension = MakeCategory(u"tool");
  AddField(extension, u"_owner", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  project.GetDataDoc()->GetCustomCatalogItems()->Add(extension);
  CDocumentDataItem item(nullptr, u"tool");
  // The item has no parent, so it is given its store directly. This must come before
  // CreateAttachedDataItem, which needs the "tool" extension found through that store.
  item.SetDataStore(project.GetDataStore());
  item.CreateAttachedDataItem();
  ASSERT_NE(item.GetAttachedDataItem(), nullptr);
  item.SetProperty(u"_owner", u"Kim");

  const std::string text = SaveToContentsXml(item);
  const std::size_t field = text.find("<AttachedDataItem valid=\"true\">");
  ASSERT_NE(field, std::string::npos) << text;
  // The next tag after the field's own must open the CustomDataItem, so the attached item sits
  // directly inside the field with no wrapper around it.
  EXPECT_EQ(text.find("<CustomDataItem ", field), text.find('<', field + 1));
  // This item has no store, so its attached item and field values can come only from the stored
  // text.
  CDocumentDataItem loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  CCustomDataItem* attached = loaded.GetAttachedDataItem();
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(attached->GetGUID(), item.GetAttachedDataItem()->GetGUID());
  EXPECT_EQ(attached->GetAttachedTo(), &loaded);
  EXPECT_EQ(Value(attached, u"_owner"), u"Kim");
  // A change of the loaded attached item reaches the item's observers.
  CNotifyRecorder<CDataItem> heard;
  loaded.CSubject<CDataItem>::Attach(&heard);
  attached->SetProperty(u"_owner", u"Lee");
  ASSERT_FALSE(heard.notices.empty());
  EXPECT_EQ(heard.notices.back().kind, 0);
  loaded.CSubject<CDataItem>::Detach(&heard);

  // An item stored without one loads none, and drops the one it had.
  CDocumentDataItem bare(nullptr, u"tool");
  const std::string none = SaveToContentsXml(bare);
  EXPECT_NE(none.find("<AttachedDataItem valid=\"false\""), std::string::npos);
  // The target still holds the attached item from the first load, so the null below shows that it
  // was dropped and not merely left unread.
  ASSERT_TRUE(LoadFromContentsXml(loaded, none));
  EXPECT_EQ(loaded.GetAttachedDataItem(), nullptr);
}

}  // namespace

namespace {

// A category that extends a built-in type is linked to it also when it was loaded first and
// the document joined the project afterwards.
TEST(DataDocumentTest, SetParentLinksExtensionsOfBuiltInTypes) {
  CProjectDocument project;
  CCatalogItem* builtIn = project.GetDataStore()->GetCatalogItemByType(u"project");
  CDataDocument doc;
  CCustomCatalogItem* extension = MakeCategory(u"project");
  doc.GetCustomCatalogItems()->Add(extension);
  // The project can act as parent because it answers a store. The category was added before any
  // store was known, so SetParent itself has to make the link.
  doc.SetParent(&project);
  EXPECT_TRUE(extension->IsAttached(static_cast<CObserver<CCatalogItem>*>(builtIn)));
}

// Each category's records follow the rename of that category's own field, whatever other
// category renamed a field of the same old name first.
TEST(DataDocumentTest, FieldRenamesAreTakenPerCategory) {
  CProjectDocument project;
  CDataDocument* doc = project.GetDataDoc();
  CCustomCatalogItem* a = MakeCategory(u"_a");
  // The categories already carry the new field names z and y, while the records below still use
  // the old name x. UpdateCustomDataItems has to bring the records into line.
  AddField(a, u"z", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  CCustomCatalogItem* b = MakeCategory(u"_b");
  AddField(b, u"y", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  doc->GetCustomCatalogItems()->Add(a);
  doc->GetCustomCatalogItems()->Add(b);
  auto* recordA = new CCustomDataItem(u"_a");
  recordA->AddCustomDataProperty(u"x", u"from a");
  auto* recordB = new CCustomDataItem(u"_b");
  recordB->AddCustomDataProperty(u"x", u"from b");
  doc->GetCustomDataItems()->Add(recordA);
  doc->GetCustomDataItems()->Add(recordB);
  CCustomDefUpdateDetails changes;
  // The path ties each rename to a category: "/_a/x" turns x into z for "_a" records, and "/_b/x"
  // turns x into y for "_b" records. Matching by the old name alone would apply the first change
  // to recordB too and give it z.
  changes.Add(CCustomDefChange(CCustomDefChange::ctPropertyNameChanged, u"x", u"/_a/x", u"x", u"z"));
  changes.Add(CCustomDefChange(CCustomDefChange::ctPropertyNameChanged, u"x", u"/_b/x", u"x", u"y"));
  doc->UpdateCustomDataItems(&changes);
  EXPECT_EQ(Value(recordA, u"z"), u"from a");
  EXPECT_EQ(Value(recordB, u"y"), u"from b");
}

// Without a store, a new category name still reaches the document's own records.
TEST(DataDocumentTest, ATypeRenameWithoutStoreKeepsTheRecords) {
  CDataDocument doc;
  // The document's category already has the new type, and only the record still says "_old". If
  // the rename were missed, the record would be left with a type that has no category.
  CCustomCatalogItem* category = MakeCategory(u"_new");
  AddField(category, u"f", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  doc.GetCustomCatalogItems()->Add(category);
  auto* record = new CCustomDataItem(u"_old");
  record->AddCustomDataProperty(u"f", u"kept");
  doc.GetCustomDataItems()->Add(record);
  CCustomDefUpdateDetails changes;
  changes.Add(CCustomDefChange(CCustomDefChange::ctItemTypeChanged, u"_old", u"", u"_old", u"_new"));
  doc.UpdateCustomDataItems(&changes);
  ASSERT_EQ(doc.GetCustomDataItems()->GetCount(), 1);
  EXPECT_EQ(std::u16string(doc.GetCustomDataItems()->GetAt(0)->GetItemType()), u"_new");
  // Reads through the original pointer, so the record must be changed in place and not replaced by
  // a copy.
  EXPECT_EQ(Value(record, u"f"), u"kept");
}

// A reload destroys the categories it replaces and takes them out of the store.
TEST(DataDocumentTest, ReloadingDestroysTheCategoriesItReplaces) {
  CDataDocument source;
  source.GetCustomCatalogItems()->Add(MakeCategory(u"_new"));
  const std::string text = SaveToContentsXml(source);
  CProjectDocument project;
  CDataDocument* target = project.GetDataDoc();
  CCustomCatalogItem* old = MakeCategory(u"_old");
  target->GetCustomCatalogItems()->Add(old);
  ASSERT_TRUE(project.GetDataStore()->GetCatalogItemByType(u"_old"));
  CNotifyRecorder<CCustomCatalogItem> destroyed;
  // No Detach follows, because the observed category is destroyed by the load.
  old->CSubject<CCustomCatalogItem>::Attach(&destroyed);
  ASSERT_TRUE(LoadFromContentsXml(*target, text));
  ASSERT_FALSE(destroyed.notices.empty());
  EXPECT_EQ(destroyed.notices.back().kind, kNotifyDestroying);
  // The lookup must give null and not the address of the destroyed category, so the store has to
  // forget it during the load.
  EXPECT_EQ(project.GetDataStore()->GetCatalogItemByType(u"_old"), nullptr);
  ASSERT_EQ(target->GetCustomCatalogItems()->GetCount(), 1);
}

}  // namespace

namespace {

// Searches depth first through the node, its descendants and its later siblings, so the match is
// the first in document order and can be the starting node itself. A null node gives null. The
// result belongs to the parsed document.
xmlNode* FirstElement(xmlNode* node, const char* name) {
  for (xmlNode* c = node; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    if (xmlStrEqual(c->name, reinterpret_cast<const xmlChar*>(name))) return c;
    if (xmlNode* inside = FirstElement(c->children, name)) return inside;
  }
  return nullptr;
}

// Skips text and other non-element nodes and keeps the order of the rest. A null node gives an
// empty list.
std::vector<std::string> ChildNames(xmlNode* node) {
  std::vector<std::string> names;
  for (xmlNode* c = node ? node->children : nullptr; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) names.emplace_back(reinterpret_cast<const char*>(c->name));
  return names;
}

// The element tree a saved data document gives, object by object: fields in their order,
// then the collections.
TEST(DataDocumentTest, TheStoredShapeKeepsItsElementOrder) {
  CProjectDocument project;
  CDataDocument* doc = project.GetDataDoc();
  CCustomCatalogItem* category = MakeCategory(u"_c");
  AddField(category, u"a", DATAFORMAT_INT, CONTROLTYPE_SINGLE, u"7");
  doc->GetCustomCatalogItems()->Add(category);
  // One record, one input and one output are added so that each element named in the table below
  // occurs at least once.
  category->AddItemToCollection(category->CreateNewItem());
  doc->GetCatalogInput()->AddItemToCollection(doc->GetCatalogInput()->CreateNewItem());
  doc->GetCatalogOutput()->AddItemToCollection(doc->GetCatalogOutput()->CreateNewItem());
  const std::string text = SaveToContentsXml(*doc);
  xmlDoc* xml = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
  ASSERT_NE(xml, nullptr);
  using Names = std::vector<std::string>;
  // Whole lists are compared, so a field that is added, missing or moved fails the test. A change
  // to the stored fields has to be matched here.
  const struct {
    const char* element;
    Names children;
  } shapes[] = {
      {"DataDocument", {"Document", "CustomDataItems", "CustomCatalogItems", "Inputs", "Outputs"}},
      {"CustomDataItem", {"ItemType", "CustomDataPropertys"}},
      {"CustomDataProperty", {"Name", "Value"}},
      {"CustomCatalogItem",
       {"UIItemName", "UIItemNamePlural", "CollectionType", "ItemType", "CanCreate", "CanDelete", "CatalogPropertys"}},
      {"CatalogProperty",
       {"Name", "UIName", "LongName", "DataFormat", "ControlType", "Min", "Max", "Type", "ReadOnly", "Default",
        "ListValues", "Formula"}},
      {"Input",
       {"Name", "Type", "DataType", "Units", "Optimal", "UpperLimit", "Target", "LowerLimit", "Comments", "StatusType",
        "StatusDate", "Analysis", "Result", "StatusComments", "ActivityGUID", "AttachedDataItem"}},
      {"Output",
       {"Name", "DataType", "Units", "UpperLimit", "Target", "LowerLimit", "Comments", "ActivityGUID",
        "AttachedDataItem"}},
  };
  for (const auto& shape : shapes) {
    // Starts from the root each time. For "CustomDataItem" the first match is the record, as that
    // collection is stored before the others.
    xmlNode* element = FirstElement(xmlDocGetRootElement(xml), shape.element);
    ASSERT_NE(element, nullptr) << shape.element;
    EXPECT_EQ(ChildNames(element), shape.children) << shape.element;
    xmlChar* version = xmlGetProp(element, reinterpret_cast<const xmlChar*>("version"));
    EXPECT_STREQ(reinterpret_cast<const char*>(version), "1") << shape.element;
    // xmlGetProp returns an allocated copy that the caller must free with xmlFree.
    xmlFree(version);
  }
  // A status date of 0 is stored as an empty element.
  xmlNode* date = FirstElement(xmlDocGetRootElement(xml), "StatusDate");
  ASSERT_NE(date, nullptr);
  // No child at all means that not even a text node such as "0" was written. The input's date was
  // never set, so it still has its initial value.
  EXPECT_EQ(date->children, nullptr);
  // The element and date pointers lead into this tree, so it is freed only after their last use.
  xmlFreeDoc(xml);
}

}  // namespace
