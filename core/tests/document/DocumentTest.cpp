/*
 * Checks CDocument as the owner of its parts and as a node in a tree of documents. Setters are
 * followed through recorded notices and dirty flags, and lookups through the parents up to a root
 * that answers them. Children are owned by the collection they are added to, and the tests cover
 * how they leave it by deletion and by extraction. The persistence tests save a document to XML,
 * sometimes edit that text, and load it into a second document to see that fields, parts, children
 * and the links between them are restored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/CustomHelp.h"
#include "core/document/DataStorage.h"
#include "core/document/Document.h"
#include "core/document/DocumentSchedule.h"
#include "core/document/DocumentSummary.h"
#include "core/document/PageSetup.h"
#include "core/document/PropertyMap.h"
#include "core/formulas/CustomFormulaFieldExecutor.h"
#include "core/globaldata/DocumentDataItem.h"
#include "core/model/RuntimeManager.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/NotifyRecorder.h"

namespace document_test {

using Recorder = CNotifyRecorder<CDocument>;

// Takes the raw data rather than a notice, so that it serves the recorders of both documents and
// data items.
std::u16string KeyOf(std::intptr_t data) {
  return data ? std::u16string(reinterpret_cast<const char16_t*>(data)) : u"<null>";
}

// The root of a project answers what the documents pass up.
class RootDocument : public CDocument {
 public:
  CDocument* QueryDocument(const GUID&) override { return this; }
  // Only the root's own id is matched; its children are not searched.
  CDocument* FindDocument(const GUID& guid) override { return guid == GetPersistID() ? this : nullptr; }
};

class DocumentTest : public ::testing::Test {};

TEST_F(DocumentTest, NewDocumentHasItsParts) {
  CDocument document;
  EXPECT_NE(document.GetSummary(), nullptr);
  EXPECT_NE(document.GetSchedule(), nullptr);
  EXPECT_NE(document.GetPageSetup(), nullptr);
  EXPECT_NE(document.GetPropertyMap(), nullptr);
  EXPECT_NE(document.GetStorages(), nullptr);
  EXPECT_NE(document.GetStyles(), nullptr);
  EXPECT_NE(document.GetDocs(), nullptr);
  ASSERT_NE(document.GetDataItem(), nullptr);
  EXPECT_EQ(std::u16string(document.GetDataItem()->GetItemType()), u"tool");
  EXPECT_EQ(document.GetCustomHelp(), nullptr);
  EXPECT_EQ(document.GetPhase(), nullptr);
  EXPECT_EQ(document.GetParent(), nullptr);
  EXPECT_EQ(document.GetData(), nullptr);
  EXPECT_EQ(document.GetProtection(), 0);
  EXPECT_FALSE(document.IsDirty());
  // A document without a parent has nobody to pass a question to, so both lookups give null, even
  // for its own id.
  EXPECT_EQ(document.QueryDocument(CDocument::GetClassGuid()), nullptr);
  EXPECT_EQ(document.FindDocument(document.GetPersistID()), nullptr);
  EXPECT_EQ(document.GetDataStore(), nullptr);
}

TEST_F(DocumentTest, SettersNotifyOnChangeOnly) {
  CDocument document;
  Recorder recorder;
  // The qualified name selects the CSubject<CDocument> base, and the matching Detach has to name
  // the same one.
  document.CSubject<CDocument>::Attach(&recorder);
  document.SetName(u"Map");
  document.SetName(u"Map");
  // Null clears the name and counts as a change from "Map". The empty text set next equals what is
  // now held and stays silent.
  document.SetName(nullptr);
  document.SetName(u"");
  document.SetOwner(u"ann");
  document.SetPassword(u"D495655882F9D46F63A4F23FEACB0C09");
  document.SetProtection(1);
  document.SetProtection(1);
  // A negative level is kept as 0, so the first -3 is a change from 1 to 0, while the second is
  // again 0 and sends nothing.
  document.SetProtection(-3);
  document.SetProtection(-3);
  std::vector<std::u16string> keys;
  for (const auto& n : recorder.notices) keys.push_back(KeyOf(n.data));
  // The six notices are name set, name cleared, owner, password, level 1 and level 0. Of these
  // setters only SetName passes a key.
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"name", u"name", u"<null>", u"<null>", u"<null>", u"<null>"}));
  EXPECT_EQ(document.GetProtection(), 0);
  EXPECT_TRUE(document.IsDirty());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  document.CSubject<CDocument>::Detach(&recorder);
}

// The document enforces nothing: a level is kept without a password too.
TEST_F(DocumentTest, ProtectionIsKeptWithoutAPassword) {
  CDocument document;
  document.SetProtection(1);
  EXPECT_EQ(document.GetProtection(), 1);
  EXPECT_TRUE(document.IsDirty());
}

TEST_F(DocumentTest, UntrackedChangeMarksOnlyTheDocument) {
  CDocument document;
  document.SetTrackChanges(false);
  document.SetName(u"x");
  EXPECT_TRUE(document.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

TEST_F(DocumentTest, QuestionsClimbToTheRoot) {
  RootDocument root;
  auto* child = new CDocument();
  // The collection takes ownership of a child created with new, so the test does not delete it.
  ASSERT_TRUE(root.GetDocs()->Add(child));
  auto* grandchild = new CDocument();
  ASSERT_TRUE(child->GetDocs()->Add(grandchild));
  // Neither lower document answers by itself: the question goes from grandchild to child and from
  // there to the root, two steps up.
  EXPECT_EQ(grandchild->QueryDocument(CDocument::GetClassGuid()), &root);
  EXPECT_EQ(grandchild->FindDocument(root.GetPersistID()), &root);
}

TEST_F(DocumentTest, ChildrenJoinAndLeaveThroughTheCollection) {
  CDocument parent;
  auto* child = new CDocument();
  Recorder childWatcher;
  ASSERT_TRUE(parent.GetDocs()->Add(child));
  EXPECT_EQ(child->GetParent(), &parent);
  // Joining leaves the parent clean, whereas both ways of leaving, tried below, mark it dirty.
  EXPECT_FALSE(parent.IsDirty());

  // Destroyed directly while a member: it leaves the collection, destroyed once.
  CNotifyRecorder<CDocuments> collectionWatcher;
  parent.GetDocs()->Attach(&collectionWatcher);
  delete child;
  EXPECT_EQ(parent.GetDocs()->GetCount(), 0);
  ASSERT_EQ(collectionWatcher.notices.size(), 1u);
  // Kind 3 is what observers of the collection receive when a member leaves it by being destroyed.
  EXPECT_EQ(collectionWatcher.notices[0].kind, 3);
  EXPECT_TRUE(parent.IsDirty());

  auto* other = new CDocument();
  parent.GetDocs()->Add(other);
  // The deletion above left the parent dirty, so the flag is cleared to let Extract show its own
  // effect.
  parent.SetDirty(false);
  ASSERT_TRUE(parent.GetDocs()->Extract(other));
  EXPECT_TRUE(parent.IsDirty());
  // Extract hands ownership back to the caller, hence the delete at the end, but the document
  // still points to its former parent.
  EXPECT_EQ(other->GetParent(), &parent);
  // The watcher is declared after parent and is destroyed before it, so it has to be detached
  // while both exist.
  parent.GetDocs()->Detach(&collectionWatcher);
  delete other;
}

TEST_F(DocumentTest, GlobalDataUpdatesNestAcrossDocuments) {
  CDocument a, b;
  CCustomFormulaFieldExecutor& executor = CCustomFormulaFieldExecutor::Instance();
  // The executor is shared by all documents, so the count is compared with its starting value.
  // Starting from 0 it would go to 1, 2 and back through 1 to 0.
  const int before = executor.GetUpdateCount();
  a.BeginGlobalDataUpdate();
  b.BeginGlobalDataUpdate();
  EXPECT_EQ(executor.GetUpdateCount(), before + 2);
  b.EndGlobalDataUpdate();
  a.EndGlobalDataUpdate();
  EXPECT_EQ(executor.GetUpdateCount(), before);
}

TEST_F(DocumentTest, RoundTripRestoresFieldsChildrenAndWiring) {
  CDocument saved;
  saved.SetName(u"Project");
  saved.SetOwner(u"ann");
  saved.SetPassword(u"ABC");
  saved.SetProtection(2);
  saved.GetSummary()->SetCategory(u"Lean");
  saved.GetSchedule()->SetAssigned(u"bob");
  auto* child = new CDocument();
  child->SetName(u"Child");
  saved.GetDocs()->Add(child);
  const std::string xml = SaveToContentsXml(saved);
  EXPECT_EQ(ElementBody(xml, "CustomHelp").find("<Summary"), std::string::npos);

  CDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, xml));
  EXPECT_EQ(std::u16string(loaded.GetName()), u"Project");
  EXPECT_EQ(std::u16string(loaded.GetOwner()), u"ann");
  EXPECT_EQ(std::u16string(loaded.GetPassword()), u"ABC");
  EXPECT_EQ(loaded.GetProtection(), 2);
  EXPECT_EQ(std::u16string(loaded.GetSummary()->GetCategory()), u"Lean");
  EXPECT_EQ(std::u16string(loaded.GetSchedule()->GetAssigned()), u"bob");
  EXPECT_EQ(loaded.GetCustomHelp(), nullptr);
  ASSERT_EQ(loaded.GetDocs()->GetCount(), 1);
  CDocument* loadedChild = loaded.GetDocs()->GetAt(0);
  EXPECT_EQ(std::u16string(loadedChild->GetName()), u"Child");
  // The parent link leads to the newly loaded document, not to the one that was saved.
  EXPECT_EQ(loadedChild->GetParent(), &loaded);

  // The loaded data item is bound and relays the loaded summary's changes.
  CNotifyRecorder<CDataItem> itemWatcher;
  // The recorder is attached to the data item although the change is made on the summary. The
  // notice has to arrive with the summary's key and with the item as its subject.
  loaded.GetDataItem()->Attach(&itemWatcher);
  loaded.GetSummary()->SetKeywords(u"k");
  ASSERT_EQ(itemWatcher.notices.size(), 1u);
  EXPECT_EQ(KeyOf(itemWatcher.notices[0].data), u"keywords");
  EXPECT_EQ(itemWatcher.notices[0].subject, loaded.GetDataItem());
  loaded.GetDataItem()->Detach(&itemWatcher);
}

// Valid files never hold such gaps, but code everywhere reaches the parts unchecked.
TEST_F(DocumentTest, PartsStoredAsAbsentAreRecreated) {
  CDocument saved;
  saved.SetName(u"gaps");
  std::string xml = SaveToContentsXml(saved);
  for (const char* element : {"Summary", "Schedule", "PageSetup", "PropertyMap", "DocumentDataItem"}) {
    // The space after the name makes the whole tag name match, and relies on the element being
    // written with attributes.
    const std::size_t start = xml.find(std::string("<") + element + " ");
    ASSERT_NE(start, std::string::npos) << element;
    const std::string end = std::string("</") + element + ">";
    const std::size_t stop = xml.rfind(end);
    ASSERT_NE(stop, std::string::npos) << element;
    // Stored as an absent pointer, the way a null part is written.
    xml.replace(start, stop + end.size() - start, std::string("<") + element + " valid=\"false\"/>");
  }
  CDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, xml));
  EXPECT_EQ(std::u16string(loaded.GetName()), u"gaps");
  EXPECT_NE(loaded.GetSummary(), nullptr);
  EXPECT_NE(loaded.GetSchedule(), nullptr);
  EXPECT_NE(loaded.GetPageSetup(), nullptr);
  EXPECT_NE(loaded.GetPropertyMap(), nullptr);
  ASSERT_NE(loaded.GetDataItem(), nullptr);
  // Making the item anew is not enough: it must also be bound to its document, which shows in its
  // guid being the document's id.
  EXPECT_EQ(loaded.GetDataItem()->GetGUID(), loaded.GetPersistID());
}

// A bare document has no custom help of its own; one read from a stream is freed with it.
TEST_F(DocumentTest, CustomHelpReadIntoABareDocumentIsFreed) {
  class HelpDocument : public CDocument {
   public:
    // This class creates the help and frees it again. The pointer is cleared after the delete so
    // that the base destructor does not find a dangling one.
    HelpDocument() { SetCustomHelp(new CCustomHelp()); }
    ~HelpDocument() override {
      delete GetCustomHelp();
      SetCustomHelp(nullptr);
    }
  } withHelp;
  const std::string xml = SaveToContentsXml(withHelp);
  // Lives outside the inner block, because it must still exist when the loaded document is
  // destroyed and the help sends its last notice.
  CNotifyRecorder<CCustomHelp> helpWatcher;
  {
    CDocument loaded;
    ASSERT_TRUE(LoadFromContentsXml(loaded, xml));
    ASSERT_NE(loaded.GetCustomHelp(), nullptr);
    loaded.GetCustomHelp()->Attach(&helpWatcher);
  }
  // One notice of kind 1 means the help was destroyed once. None would mean that it had been
  // leaked.
  ASSERT_EQ(helpWatcher.notices.size(), 1u);
  EXPECT_EQ(helpWatcher.notices[0].kind, 1);
}

}  // namespace document_test
