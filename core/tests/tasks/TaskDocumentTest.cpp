/*
 * Checks how task documents number, register, save and validate their tasks, and how task and team
 * documents behave inside a project. Adding a task to a document's collection gives it a tag and
 * places it in the parent's data store, while the document registers a catalog item there; the
 * tests read both sides to see that they agree. Save and load tests go through contents XML text.
 * The last group builds real projects and moves documents between their stores. Dirty-flag checks
 * use the runtime manager's single shared instance, so they clear the flag just before the step
 * under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/DataStorage.h"
#include "core/globaldata/DataStore.h"
#include "core/metrics/MetricDocument.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/DataTestDoubles.h"
#include "core/tests/DocTestParent.h"
#include "core/tests/NotifyRecorder.h"
#include "testkit/TestKit.h"

namespace {

// The parent is a fixture member, so it outlives the documents declared in a test body. That order
// matters because a document takes its records and catalog item out of the parent's store when it
// is destroyed.
class TaskDocumentTest : public ::testing::Test {
 protected:
  CDataItems* Items() { return parent.store.GetDataItems(); }
  CCatalogItems* Catalogs() { return parent.store.GetCatalogItems(); }

  CStoreParentDocument parent;
};

TEST_F(TaskDocumentTest, TasksJoiningGetTagsAndTheStoreInOrder) {
  CTaskDocument doc(&parent);
  EXPECT_EQ(Catalogs()->GetCount(), 1);
  EXPECT_EQ(Catalogs()->GetAt(0), doc.GetCatalogItem());
  EXPECT_EQ(parent.store.GetCatalogItemByType(u"task"), doc.GetCatalogItem());

  auto* first = new CTask();
  auto* tagged = new CTask();
  tagged->SetTag(40);
  // Cleared after the tasks are built and tagged, so that a set flag at the next check can come
  // only from Add.
  CRuntimeManager::Instance().SetDirty(false);
  ASSERT_TRUE(doc.GetTasks()->Add(first));
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  ASSERT_TRUE(doc.GetTasks()->Add(tagged));
  // A task already in the collection is refused, and the refusal must leave its tag, the counter
  // and the store as they were.
  EXPECT_FALSE(doc.GetTasks()->Add(first));
  EXPECT_EQ(first->GetTag(), 1);
  EXPECT_EQ(tagged->GetTag(), 40);
  // Only the untagged task drew a number. The counter went from 0 to 1 for it, and tag 40 neither
  // used a number nor pushed the counter up, so the next one is 2 and not 41.
  EXPECT_EQ(doc.GetNextTag(), 2);
  EXPECT_EQ(first->GetDocument(), &doc);
  ASSERT_EQ(Items()->GetCount(), 2);
  EXPECT_EQ(Items()->GetAt(0), first);
  EXPECT_EQ(Items()->GetAt(1), tagged);
  EXPECT_EQ(first->GetDataStore(), &parent.store);

  // A repeated SetParent registers nothing twice; a null parent keeps the registrations.
  doc.SetParent(&parent);
  doc.SetParent(nullptr);
  EXPECT_EQ(Items()->GetCount(), 2);
  EXPECT_EQ(Catalogs()->GetCount(), 1);
}

TEST_F(TaskDocumentTest, TasksLeavingTheCollectionLeaveTheStore) {
  CTaskDocument doc(&parent);
  auto* removed = new CTask();
  auto* deleted = new CTask();
  auto* kept = new CTask();
  for (CTask* t : {removed, deleted, kept}) doc.GetTasks()->Add(t);
  // Attached after the three adds, so the recorder hears only the departures.
  CNotifyRecorder<CTasks> heard;
  doc.GetTasks()->Attach(&heard);

  CRuntimeManager::Instance().SetDirty(false);
  doc.GetTasks()->Remove(removed);
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  delete deleted;  // directly, not through the collection
  ASSERT_EQ(doc.GetTasks()->GetCount(), 1);
  EXPECT_EQ(doc.GetTasks()->GetAt(0), kept);
  ASSERT_EQ(Items()->GetCount(), 1);
  EXPECT_EQ(Items()->GetAt(0), kept);
  // One notice comes from Remove and one from the plain delete, so a task's own destructor also
  // tells the collection's listeners.
  ASSERT_EQ(heard.notices.size(), 2u);
  EXPECT_EQ(heard.notices[1].kind, 3);
  // The recorder is declared after the document and so is destroyed first; it has to be detached
  // while it still exists.
  doc.GetTasks()->Detach(&heard);
}

TEST_F(TaskDocumentTest, DestroyingTheDocumentTakesItsItemsOutOfTheStore) {
  auto* doc = new CTaskDocument(&parent);
  doc->GetTasks()->Add(new CTask());
  doc->GetTasks()->Add(new CTask());
  // An item that does not belong to the document. It must survive the delete, which shows that the
  // document withdraws its own records and does not clear the store.
  CTestDataItem other;
  Items()->Add(&other);
  delete doc;
  ASSERT_EQ(Items()->GetCount(), 1);
  EXPECT_EQ(Items()->GetAt(0), &other);
  EXPECT_EQ(Catalogs()->GetCount(), 0);
  EXPECT_EQ(parent.store.GetCatalogItemByType(u"task"), nullptr);
}

// Numbering belongs to the document and needs no store: three direct calls take 1 to 3, so the
// task added next gets 4 and simply has no data store.
TEST_F(TaskDocumentTest, ADocumentWithoutParentStillNumbers) {
  CTaskDocument doc;
  EXPECT_EQ(doc.GetNextTag(), 1);
  EXPECT_EQ(doc.GetNextTag(), 2);
  EXPECT_EQ(doc.GetNextTag(), 3);
  auto* task = new CTask();
  doc.GetTasks()->Add(task);
  EXPECT_EQ(task->GetTag(), 4);
  EXPECT_EQ(task->GetDataStore(), nullptr);
}

TEST_F(TaskDocumentTest, RoundTripKeepsCounterTasksAndTagsThenRegistersOnSetParent) {
  CTaskDocument doc;
  doc.SetName(u"Actions");
  // Uses up 1 to 6, so the three tasks below get 7, 8 and 9 and the counter differs from the
  // number of tasks.
  for (int i = 0; i < 6; ++i) doc.GetNextTag();
  const char16_t* subjects[] = {u"Call", u"Write", u"Plan"};
  for (const char16_t* subject : subjects) {
    auto* task = new CTask();
    task->SetSubject(subject);
    doc.GetTasks()->Add(task);
  }
  doc.GetTasks()->GetAt(0)->SetStatus(-4);
  // Overwrites tag 8 after the task has joined. The counter stays at 9, and loading must keep -1
  // instead of drawing a new number for it.
  doc.GetTasks()->GetAt(1)->SetTag(-1);
  doc.GetTasks()->GetAt(2)->SetToolViewHint(u"hint");
  const std::string text = SaveToContentsXml(doc);
  // The saved value is the last number handed out, not the next one: 9 here, and the loaded
  // document goes on with 10.
  EXPECT_NE(text.find("<AutoInc>9</AutoInc>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Tasks count=\"3\""), std::string::npos) << text;

  CTaskDocument back;
  ASSERT_TRUE(LoadFromContentsXml(back, text));
  EXPECT_EQ(std::u16string(back.GetName()), u"Actions");
  ASSERT_EQ(back.GetTasks()->GetCount(), 3);
  std::vector<int> tags;
  for (uint32_t i = 0; i < 3; ++i) {
    CTask* task = back.GetTasks()->GetAt(i);
    EXPECT_EQ(std::u16string(task->GetSubject()), subjects[i]);
    EXPECT_EQ(task->GetGUID(), doc.GetTasks()->GetAt(i)->GetGUID());
    EXPECT_EQ(task->GetDocument(), &back);
    tags.push_back(task->GetTag());
  }
  EXPECT_EQ(tags, (std::vector<int>{7, -1, 9}));
  EXPECT_EQ(back.GetTasks()->GetAt(0)->GetStatus(), -4);
  // Only the status was set to -4 above, yet the task reads as fully complete, so the two values
  // are tied together.
  EXPECT_EQ(back.GetTasks()->GetAt(0)->GetPercentComplete(), 1.0);
  EXPECT_EQ(std::u16string(back.GetTasks()->GetAt(2)->GetToolViewHint()), u"hint");
  EXPECT_EQ(back.GetNextTag(), 10);

  // The document was loaded without a parent, so its tasks were in no store until now. Setting the
  // parent registers the three tasks and the catalog item together.
  back.SetParent(&parent);
  EXPECT_EQ(Items()->GetCount(), 3);
  EXPECT_EQ(Catalogs()->GetCount(), 1);
}

// With no tasks to derive it from, the counter can only come from the saved value: 1 was handed
// out, so 2 follows.
TEST_F(TaskDocumentTest, AnEmptyDocumentRoundTripsItsCounter) {
  CTaskDocument doc;
  doc.GetNextTag();
  const std::string text = SaveToContentsXml(doc);
  EXPECT_NE(text.find("<AutoInc>1</AutoInc>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Tasks count=\"0\""), std::string::npos) << text;
  CTaskDocument back;
  ASSERT_TRUE(LoadFromContentsXml(back, text));
  EXPECT_EQ(back.GetTasks()->GetCount(), 0);
  EXPECT_EQ(back.GetNextTag(), 2);
}

TEST_F(TaskDocumentTest, AFileMayHoldAFinishedTaskThatTheRulesWouldNotProduce) {
  CTaskDocument doc;
  auto* task = new CTask();
  doc.GetTasks()->Add(task);
  task->SetPercentComplete(0.9);
  std::string text = SaveToContentsXml(doc);
  const std::size_t at = text.find("<PercentComplete>0.9</PercentComplete>");
  ASSERT_NE(at, std::string::npos) << text;
  // The 38 characters replaced are the whole element: 17 for the opening tag, 3 for 0.9 and 18 for
  // the closing tag. Editing the text sets the percentage without running the setter.
  text.replace(at, 38, "<PercentComplete>1</PercentComplete>");
  CTaskDocument back;
  ASSERT_TRUE(LoadFromContentsXml(back, text));
  CTask* read = back.GetTasks()->GetAt(0);
  // Loading takes the values as they stand. The status stays -3 beside a percentage of 1, the task
  // still counts as finished, and reading it does not mark it dirty.
  EXPECT_EQ(read->GetStatus(), -3);
  EXPECT_TRUE(read->GetFinished());
  EXPECT_FALSE(read->IsDirty());
}

class CatalogTaskTest : public TaskDocumentTest {
 protected:
  CCatalogTask* Catalog() { return doc.GetCatalogItem(); }
  // Declared in the derived fixture, so it is built after the parent it points to and destroyed
  // before it.
  CTaskDocument doc{&parent};
};

TEST_F(CatalogTaskTest, FlagsAndProperties) {
  // Indexed by flag number from 0 to 7; a null entry means that an empty string is expected.
  const char16_t* expected[] = {nullptr, u"task", u"1", u"Task", u"Tasks", u"1", u"1", nullptr};
  for (int flag = 0; flag < 8; ++flag)
    EXPECT_EQ(Catalog()->GetItemFlag(flag), expected[flag] ? expected[flag] : u"") << flag;
  const std::vector<std::u16string> keys = Catalog()->GetPropertyList();
  ASSERT_EQ(keys.size(), 15u);
  EXPECT_EQ(keys.front(), u"tag");
  EXPECT_EQ(keys.back(), u"tool");
  EXPECT_EQ(Catalog()->GetPropertyFlag(u"tool", PF_DATAFORMAT, nullptr), u"4");
}

TEST_F(CatalogTaskTest, NewTasksJoinOnlyWhenAdded) {
  parent.store.SetAuthor(u"Ann");
  // The new task takes its subject from the catalog and its creator from the store's author, but
  // stays outside the collection until it is added.
  CDataItem* item = Catalog()->CreateNewItem();
  auto* task = dynamic_cast<CTask*>(item);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(std::u16string(task->GetSubject()), u"Task");
  EXPECT_EQ(std::u16string(task->GetCreatedBy()), u"Ann");
  EXPECT_EQ(doc.GetTasks()->GetCount(), 0);
  Catalog()->AddItemToCollection(item);
  // Adding the same item twice leaves one entry.
  Catalog()->AddItemToCollection(item);
  EXPECT_EQ(doc.GetTasks()->GetCount(), 1);

  CTestDataItem impostor(u"task");  // the right type, but no task
  CTeamMember member;
  // Neither a matching type string nor another kind of data item is enough: the object must really
  // be a CTask. Null is ignored as well, and the count stays at 1.
  Catalog()->AddItemToCollection(&impostor);
  Catalog()->AddItemToCollection(&member);
  Catalog()->AddItemToCollection(nullptr);
  // A catalog item with no document has no collection to add to, so the call must do nothing.
  CCatalogTask orphan(nullptr);
  CTask loose;
  orphan.AddItemToCollection(&loose);
  EXPECT_EQ(doc.GetTasks()->GetCount(), 1);
}

TEST_F(CatalogTaskTest, ValidateChecksSubjectAndDateOrder) {
  auto* task = new CTask();
  doc.GetTasks()->Add(task);
  struct Case {
    const char16_t* key;
    const char16_t* value;
    bool valid;
    const char16_t* message;
  };
  task->SetDueDate(45010);
  task->SetCompletionDate(45020);  // completes the task; the actual start stays 0
  task->SetActualStartDate(45015);
  // Each proposed value is compared with the dates stored in the task. Equal dates pass, so 45010
  // is a valid start for a due date of 45010 and 45011 is not. A blank date passes, a single space
  // counts as a subject, and keys are case-sensitive, so "Subject" is not checked. Validate stores
  // nothing: otherwise the accepted start 45010 would make the due date 45009 fail.
  const Case cases[] = {
      {u"subject", u"", false, u"A valid 'subject' is required."},
      {u"subject", nullptr, false, u"A valid 'subject' is required."},
      {u"subject", u" ", true, u""},
      {u"Subject", u"", true, u""},
      {u"startdate", u"45010", true, u""},
      {u"startdate", u"45011", false, u"The start date cannot occur after the due date."},
      {u"enddate", u"45009", true, u""},  // no planned start stored
      {u"actualstartdate", u"45021", false, u"The actual start date cannot occur after the completion date."},
      {u"completiondate", u"45014", false, u"The completion date cannot occur before the actual start date."},
      {u"completiondate", u"", true, u""},
      {u"created", u"1", true, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.valid);
    EXPECT_EQ(Catalog()->Validate(task, c.key, c.value, CCatalogItem::voListValue), c.valid);
    // A valid case expects an empty message even right after a failed one, so each call must clear
    // the previous error.
    EXPECT_EQ(std::u16string(Catalog()->GetValidateError()), c.message);
  }
  // With a planned start now stored, the due date check takes effect: 45004 lies before 45005.
  task->SetStartDate(45005);
  EXPECT_FALSE(Catalog()->Validate(task, u"enddate", u"45004", CCatalogItem::voListValue));
  EXPECT_EQ(std::u16string(Catalog()->GetValidateError()), u"The due date cannot occur before the start date.");
}

TEST_F(CatalogTaskTest, FixedListsAndAssignees) {
  const CListValues priority = Catalog()->GetListValues(u"priority");
  ASSERT_EQ(priority.size(), 5u);
  EXPECT_EQ(priority[0], (std::pair<std::u16string, std::u16string>(u"Highest", u"1")));
  const CListValues status = Catalog()->GetListValues(u"status");
  ASSERT_EQ(status.size(), 5u);
  EXPECT_EQ(status[4].second, u"-6");
  const CListValues percent = Catalog()->GetListValues(u"percentcomplete");
  ASSERT_EQ(percent.size(), 11u);
  // Entries pair the shown text with the stored value. Eleven entries run in steps of ten percent,
  // so index 5 is 50% with 0.5.
  EXPECT_EQ(percent[5], (std::pair<std::u16string, std::u16string>(u"50%", u"0.5")));
  EXPECT_EQ(percent[0].second, u"0");
  // The cast is needed because a braced list must deduce one element type, and a bare nullptr has
  // its own. Unknown, wrongly cased and null keys all give an empty list.
  for (const char16_t* key : {u"Priority", u"subject", static_cast<const char16_t*>(nullptr)})
    EXPECT_TRUE(Catalog()->GetListValues(key).empty());

  // Without a team, the distinct assignees of the tasks, sorted.
  for (const char16_t* who : {u"Bea", u"Ann", u"", u"Bea"}) {
    auto* task = new CTask();
    task->SetAssignedTo(who);
    doc.GetTasks()->Add(task);
  }
  const CListValues alone = Catalog()->GetListValues(u"assignedto");
  ASSERT_EQ(alone.size(), 2u);
  EXPECT_EQ(alone[0].first, u"Ann");
  EXPECT_EQ(alone[1].first, u"Bea");

  // Sharing the parent is what lets the task catalog find the team. Its names are merged with the
  // assignees, not put in their place: Bea has no team entry but stays, and Ann, present in both,
  // appears once.
  CTeamDocument team(&parent);
  for (const char16_t* name : {u"Carl", u"Ann"}) team.SetSharedRole(u"", name);
  const CListValues withTeam = Catalog()->GetListValues(u"assignedto");
  std::vector<std::u16string> names;
  for (const auto& entry : withTeam) {
    names.push_back(entry.first);
    EXPECT_EQ(entry.second, u"");
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Ann", u"Bea", u"Carl"}));
}

}  // namespace

namespace {

// Counts by walking the store until GetAt returns null past the last item, so no separate count is
// needed.
int CountOfType(CDataStore* store, const char16_t* type) {
  int count = 0;
  for (uint32_t i = 0; CDataItem* item = store->GetDataItems()->GetAt(i); ++i)
    if (std::u16string(item->GetItemType()) == type) ++count;
  return count;
}

int CatalogsOfType(CDataStore* store, const char16_t* type) {
  int count = 0;
  for (uint32_t i = 0; CCatalogItem* item = store->GetCatalogItems()->GetAt(i); ++i)
    if (item->GetItemFlag(IF_TYPE) == type) ++count;
  return count;
}

// A document moved to another project's store leaves the old store: its records and its
// catalog item are held, and the catalog item owned, by one store only.
template <class D>
void MovesBetweenProjects(const char16_t* type, void (*addRecord)(D&)) {
  // Each project already holds one catalog item of the type from its own document, so the expected
  // count is 1 without the moved document and 2 with it. Records start from 0, since the projects'
  // own documents are empty.
  SCOPED_TRACE(testing::Message() << lvtest::Utf8(type));
  CProjectDocument first, second;
  // A plain document with no data store. As a parent it differs from null: null leaves the
  // registrations alone, while this one removes them.
  CDocument storeless;
  auto* doc = new D(&first);
  addRecord(*doc);
  addRecord(*doc);
  ASSERT_EQ(CountOfType(first.GetDataStore(), type), 2);
  doc->SetParent(&second);
  EXPECT_EQ(CountOfType(first.GetDataStore(), type), 0);
  EXPECT_EQ(CatalogsOfType(first.GetDataStore(), type), 1);  // the project's own document
  EXPECT_NE(first.GetDataStore()->GetCatalogItemByType(type), doc->GetCatalogItem());
  EXPECT_EQ(CountOfType(second.GetDataStore(), type), 2);
  EXPECT_EQ(CatalogsOfType(second.GetDataStore(), type), 2);
  EXPECT_EQ(doc->GetCatalogItem()->GetDataStore(), second.GetDataStore());
  EXPECT_EQ(doc->GetCatalogItem()->GetProjectDoc(), &second);
  // The same parent again registers nothing twice; a null parent keeps the registrations.
  doc->SetParent(&second);
  doc->SetParent(nullptr);
  EXPECT_EQ(CountOfType(second.GetDataStore(), type), 2);
  EXPECT_EQ(CatalogsOfType(second.GetDataStore(), type), 2);
  // A parent without a store takes the document out of every store.
  doc->SetParent(&storeless);
  EXPECT_EQ(CountOfType(second.GetDataStore(), type), 0);
  EXPECT_EQ(CatalogsOfType(second.GetDataStore(), type), 1);
  EXPECT_EQ(doc->GetCatalogItem()->GetDataStore(), nullptr);
  // Coming back from no store at all must register both records again, so the delete below has
  // something to take out.
  doc->SetParent(&first);
  EXPECT_EQ(CountOfType(first.GetDataStore(), type), 2);
  delete doc;  // its catalog item is deleted once, through the store that holds it
  EXPECT_EQ(CountOfType(first.GetDataStore(), type), 0);
  EXPECT_EQ(CatalogsOfType(first.GetDataStore(), type), 1);
  EXPECT_EQ(CatalogsOfType(second.GetDataStore(), type), 1);
}

TEST(ToolDocumentsInProjectTest, ADocumentMovedToAnotherProjectLeavesTheOldStore) {
  // The lambdas capture nothing, so they convert to the plain function pointer the helper expects;
  // naming the document type explicitly is what allows that conversion.
  MovesBetweenProjects<CTaskDocument>(u"task", [](CTaskDocument& d) { d.GetTasks()->Add(new CTask()); });
  MovesBetweenProjects<CTeamDocument>(u"teammember",
                                      [](CTeamDocument& d) { d.GetTeamMembers()->Add(new CTeamMember()); });
}

TEST(ToolDocumentsInProjectTest, AProjectRoundTripsItsTasksTeamAndMetrics) {
  CProjectDocument project;
  for (const char16_t* subject : {u"Call", u"Write"}) {
    auto* task = new CTask();
    task->SetSubject(subject);
    project.GetTaskDoc()->GetTasks()->Add(task);
  }
  // Filling a role by name creates the team member, which is the one "teammember" record counted
  // after loading.
  project.GetTeamDoc()->SetSharedRole(u"Champion", u"Ann");
  project.GetMetricDoc()->GetMetricsXML()->SetUTF8("<metrics/>");
  const std::string text = SaveToContentsXml(project);

  CProjectDocument back;
  ASSERT_TRUE(LoadFromContentsXml(back, text));
  CDataStore* store = back.GetDataStore();
  ASSERT_EQ(back.GetTaskDoc()->GetTasks()->GetCount(), 2);
  EXPECT_EQ(std::u16string(back.GetTaskDoc()->GetTasks()->GetAt(1)->GetSubject()), u"Write");
  EXPECT_EQ(back.GetTaskDoc()->GetTasks()->GetAt(1)->GetTag(), 2);
  // The role was saved as "Champion" and is looked up as "champion", so role names match without
  // regard to case.
  EXPECT_EQ(std::u16string(back.GetTeamDoc()->GetSharedRole(u"champion")), u"Ann");
  EXPECT_EQ(std::string(back.GetMetricDoc()->GetMetricsXML()->GetUTF8()), "<metrics/>");
  EXPECT_EQ(CountOfType(store, u"task"), 2);
  EXPECT_EQ(CountOfType(store, u"teammember"), 1);
  // Loading fills the documents the project already has. A count of 2 would mean that a second
  // document had been registered beside the first.
  EXPECT_EQ(CatalogsOfType(store, u"task"), 1);
  EXPECT_EQ(CatalogsOfType(store, u"teammember"), 1);
  EXPECT_EQ(store->GetCatalogItemByType(u"task"), back.GetTaskDoc()->GetCatalogItem());
  EXPECT_EQ(back.GetTaskDoc()->GetCatalogItem()->GetProjectDoc(), &back);
  EXPECT_EQ(back.GetTaskDoc()->GetNextTag(), 3);
}

}  // namespace
