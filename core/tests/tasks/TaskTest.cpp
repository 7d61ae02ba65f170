/*
 * Drives CTask through its setters and its string-keyed properties while a recorder listens to its
 * notices, so the tests pin down both the final values and the order of the announcements. Status,
 * percentage, completion date and actual start are linked: setting one can set others, and each
 * change is announced under its own key. A test must therefore bring the task into its starting
 * state before it begins to record. The local time is fixed, which makes the completion date set
 * by the rules predictable. The property tests put the task into a document with a parent, as the
 * list keys need the catalog.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/model/RuntimeManager.h"
#include "core/project/StatusLogic.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/tests/DataTestDoubles.h"
#include "core/tests/DocTestParent.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestDateTime.h"

namespace {

using Keys = std::vector<std::u16string>;

// The keys of the data-item notices (kind 0) in arrival order, and the task notices.
class TaskRecorder : public CObserver<CDataItem>, public CObserver<CTask> {
 public:
  // For kind 0 the data is a pointer to the key's text, which is copied into a string here. A null
  // pointer is recorded as a visible word, so it fails a comparison instead of crashing. Other
  // kinds carry no key and are kept apart.
  void OnNotify(CDataItem*, int kind, std::intptr_t data) override {
    if (kind == 0)
      keys.push_back(data ? reinterpret_cast<const char16_t*>(data) : u"<null>");
    else
      kinds.push_back(kind);
  }
  // Notices of this group name no field, so their data must be zero.
  void OnNotify(CTask*, int kind, std::intptr_t data) override {
    taskNotices.push_back(kind);
    EXPECT_EQ(data, 0);
  }
  Keys keys;
  std::vector<int> kinds;
  std::vector<int> taskNotices;
};

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The task has two subject bases, each with its own Attach, so the call must name the base.
    task.CSubject<CDataItem>::Attach(&recorder);
    task.CSubject<CTask>::Attach(&recorder);
  }

  // Puts the task into a state (rules run on the way), then forgets the notices.
  void Start(int status, double percent, double completion, double actualStart = 0) {
    // The order matters, because each setter may overwrite what an earlier one set. For -4, 1.0
    // and 45000, the status first brings percentage 1 and today's date, and then the completion
    // date replaces today with 45000. The assertions catch a combination that the rules do not let
    // stand; the actual start is not among them.
    task.SetStatus(status);
    task.SetPercentComplete(percent);
    task.SetCompletionDate(completion);
    task.SetActualStartDate(actualStart);
    ASSERT_EQ(task.GetStatus(), status);
    ASSERT_EQ(task.GetPercentComplete(), percent);
    ASSERT_EQ(task.GetCompletionDate(), completion);
    recorder.keys.clear();
    recorder.taskNotices.clear();
  }

  // Declared first, so that both the date below and the task's creation time are read under the
  // fixed time.
  lvtest::ScopedLocalTime clock{lvtest::MakeSystemTime(2026, 3, 10, 12, 30, 15)};
  const double today = groundwork::GetCurrentDate();
  // Declared before the task and so destroyed after it: the recorder is still alive when the
  // task's destructor sends its notices.
  TaskRecorder recorder;
  CTask task;
};

TEST_F(TaskTest, NewTaskHasTheDefaults) {
  EXPECT_EQ(task.GetTag(), -1);
  EXPECT_EQ(task.GetPriority(), 3);
  EXPECT_EQ(task.GetStatus(), -2);
  EXPECT_EQ(task.GetPercentComplete(), 0);
  EXPECT_EQ(task.GetDueDate() + task.GetStartDate() + task.GetActualStartDate() + task.GetCompletionDate(), 0);
  // Exact equality works only because the time stands still. The next check shows that the
  // creation time includes the time of day, while today is the bare date.
  EXPECT_EQ(task.GetCreated(), groundwork::GetTickCount());
  EXPECT_GT(task.GetCreated(), today);
  EXPECT_EQ(std::u16string(task.GetItemType()), u"task");
  EXPECT_EQ(task.GetGUID(), task.CPersist<CTask>::GetPersistID());
  EXPECT_FALSE(task.IsDirty());
  EXPECT_FALSE(task.GetFinished());
  EXPECT_EQ(task.GetDocument(), nullptr);
}

TEST_F(TaskTest, SettersNotifyBothGroupsWithTheirKeyOnceAndMarkDirty) {
  const GUID someGuid = groundwork::StringToGUID(u"{11111111-2222-3333-4444-555555555555}");
  struct Case {
    const char16_t* key;
    // A plain function pointer accepts only lambdas without captures, so the GUID is passed in as
    // an argument.
    void (*set)(CTask&, GUID);
  };
  // The three setters of the tool link share one key. Status, percentage and completion date are
  // left out, as they can set off further changes and have their own test.
  const Case cases[] = {
      {u"tag", [](CTask& t, GUID) { t.SetTag(7); }},
      {u"createdby", [](CTask& t, GUID) { t.SetCreatedBy(u"Ann"); }},
      {u"created", [](CTask& t, GUID) { t.SetCreated(45000.5); }},
      {u"subject", [](CTask& t, GUID) { t.SetSubject(u"Call"); }},
      {u"description", [](CTask& t, GUID) { t.SetDescription(u"<b>x</b>", /*rich=*/true); }},
      {u"priority", [](CTask& t, GUID) { t.SetPriority(9); }},
      {u"comments", [](CTask& t, GUID) { t.SetComments(u"note", /*rich=*/false); }},
      {u"assignedto", [](CTask& t, GUID) { t.SetAssignedTo(u"Bea"); }},
      {u"enddate", [](CTask& t, GUID) { t.SetDueDate(45010); }},
      {u"startdate", [](CTask& t, GUID) { t.SetStartDate(45001); }},
      {u"actualstartdate", [](CTask& t, GUID) { t.SetActualStartDate(45002); }},
      {u"tool", [](CTask& t, GUID g) { t.SetToolGUID(g); }},
      {u"tool", [](CTask& t, GUID g) { t.SetToolViewGUID(g); }},
      {u"tool", [](CTask& t, GUID) { t.SetToolViewHint(u"hint"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(groundwork::ToUtf8(c.key)));
    CTask t;
    TaskRecorder r;
    t.CSubject<CDataItem>::Attach(&r);
    t.CSubject<CTask>::Attach(&r);
    // The runtime manager is shared by the whole process, so its flag must be cleared for each
    // case or it would still be set from the one before.
    CRuntimeManager::Instance().SetDirty(false);
    c.set(t, someGuid);
    c.set(t, someGuid);  // the same value again: nothing
    EXPECT_EQ(r.keys, Keys{c.key});
    EXPECT_EQ(r.taskNotices, std::vector<int>{0});
    EXPECT_TRUE(t.IsDirty());
    EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
    EXPECT_EQ(t.GetStatus(), -2);  // no rule ran
  }
}

TEST_F(TaskTest, TextsCompareExactlyAndNullIsEmpty) {
  task.SetSubject(u"Call");
  // A change of letter case alone counts as a change. Null then differs from "call" and gives the
  // third notice.
  task.SetSubject(u"call");
  task.SetSubject(nullptr);
  EXPECT_EQ(recorder.keys, (Keys{u"subject", u"subject", u"subject"}));
  EXPECT_EQ(std::u16string(task.GetSubject()), u"");
}

TEST_F(TaskTest, PlainDescriptionIsStoredEscapedAndComparedAsPlainText) {
  task.SetDescription(u"a < b", /*rich=*/false);
  EXPECT_EQ(task.GetDescription(true), u"a &lt; b");
  EXPECT_EQ(task.GetDescription(false), u"a < b");
  // Comparing the new text with the stored "a &lt; b" would find a difference and send a second
  // notice, so the comparison has to be made on the plain form.
  task.SetDescription(u"a < b", /*rich=*/false);
  EXPECT_EQ(recorder.keys, Keys{u"description"});
}

TEST_F(TaskTest, AssignTagTakesTheDocumentsNextTagSilently) {
  CTaskDocument doc;
  // Four tags are used up beforehand, so the task must receive the fifth.
  for (int i = 0; i < 4; ++i) doc.GetNextTag();
  CTask fresh(&doc);
  TaskRecorder r;
  fresh.CSubject<CDataItem>::Attach(&r);
  fresh.AssignTag();
  EXPECT_EQ(fresh.GetTag(), 5);
  // A task that has a tag keeps it, and the document's counter is not asked again for it.
  fresh.AssignTag();
  EXPECT_EQ(fresh.GetTag(), 5);
  EXPECT_TRUE(r.keys.empty());
  EXPECT_FALSE(fresh.IsDirty());

  // Without a document there is no source of tags, and the task keeps -1.
  task.AssignTag();  // no document
  EXPECT_EQ(task.GetTag(), -1);

  CTaskDocument other;
  // The document given to the constructor stays: neither another document nor null replaces it.
  fresh.SetDocument(&other);
  fresh.SetDocument(nullptr);
  EXPECT_EQ(fresh.GetDocument(), &doc);
}

TEST_F(TaskTest, StatusRulesCascadeThroughTheSetters) {
  // The first four values are the starting state, change is the one call under test, and the rest
  // is the expected end. The keys list the changes in the order they are announced, the caller's
  // own first.
  struct Case {
    const char* name;
    int status;
    double percent;
    double completion;
    double actualStart;  // relative to today; 0 for none
    void (*change)(CTask&, double today);
    int endStatus;
    double endPercent;
    // NAN is used because 0 already means no date. A negative value counts days from today, and a
    // positive one is a date as it stands.
    double endCompletion;  // NAN stands for today
    Keys keys;
  };
  // Reopening from -4 to -3 sets the percentage to 0, yet that must not trigger the rule by which
  // 0 resets the status to -2. Setting a completion date gives three notices for that key: the
  // given date, a different one while the status and percentage follow, and the given date again,
  // so today minus 3 is what remains. A percentage of 100.0 is outside the scale from 0 to 1 and
  // is stored without any rule.
  const Case cases[] = {
      {"percent 1 completes today",
       -3,
       0.5,
       0,
       0,
       [](CTask& t, double) { t.SetPercentComplete(1.0); },
       -4,
       1.0,
       NAN,
       {u"percentcomplete", u"status", u"completiondate"}},
      {"percent between starts",
       -2,
       0,
       0,
       0,
       [](CTask& t, double) { t.SetPercentComplete(0.5); },
       -3,
       0.5,
       0,
       {u"percentcomplete", u"status"}},
      {"percent 0 resets",
       -4,
       1.0,
       45000,
       0,
       [](CTask& t, double) { t.SetPercentComplete(0.0); },
       -2,
       0.0,
       0,
       {u"percentcomplete", u"status", u"completiondate"}},
      {"status completed",
       -3,
       0.5,
       0,
       0,
       [](CTask& t, double) { t.SetStatus(-4); },
       -4,
       1.0,
       NAN,
       {u"status", u"percentcomplete", u"completiondate"}},
      {"status reopened",
       -4,
       1.0,
       45000,
       0,
       [](CTask& t, double) { t.SetStatus(-3); },
       -3,
       0.0,
       0,
       {u"status", u"percentcomplete", u"completiondate"}},
      {"status waiting", -3, 0.4, 0, 0, [](CTask& t, double) { t.SetStatus(-5); }, -5, 0.4, 0, {u"status"}},
      {"completion set",
       -3,
       0.4,
       0,
       -1,
       [](CTask& t, double d) { t.SetCompletionDate(d - 3); },
       -4,
       1.0,
       -3,
       {u"completiondate", u"status", u"percentcomplete", u"completiondate", u"completiondate"}},
      {"completion cleared",
       -4,
       1.0,
       45000,
       0,
       [](CTask& t, double) { t.SetCompletionDate(0); },
       -3,
       0.0,
       0,
       {u"completiondate", u"status", u"percentcomplete"}},
      {"percent out of range",
       -3,
       0.5,
       0,
       0,
       [](CTask& t, double) { t.SetPercentComplete(100.0); },
       -3,
       100.0,
       0,
       {u"percentcomplete"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTask t;
    TaskRecorder r;
    // Same order as in Start, for the same reason.
    t.SetStatus(c.status);
    t.SetPercentComplete(c.percent);
    t.SetCompletionDate(c.completion);
    // Zero is kept as no date, so a case cannot express an actual start of exactly today.
    t.SetActualStartDate(c.actualStart == 0 ? 0 : today + c.actualStart);
    ASSERT_EQ(t.GetStatus(), c.status);
    ASSERT_EQ(t.GetPercentComplete(), c.percent);
    ASSERT_EQ(t.GetCompletionDate(), c.completion);
    // Attached only now, so the keys hold nothing from the preparation.
    t.CSubject<CDataItem>::Attach(&r);
    c.change(t, today);
    EXPECT_EQ(t.GetStatus(), c.endStatus);
    EXPECT_EQ(t.GetPercentComplete(), c.endPercent);
    const double completion = std::isnan(c.endCompletion) ? today
                              : c.endCompletion < 0       ? today + c.endCompletion
                                                          : c.endCompletion;
    EXPECT_EQ(t.GetCompletionDate(), completion);
    EXPECT_EQ(r.keys, c.keys);
  }
}

TEST_F(TaskTest, CompletingBeforeTheActualStartClearsTheActualStart) {
  // The actual start lies two days ahead, so completing today would put the end before the start.
  // The rules clear it last, after the completion date is known.
  Start(-3, 0.5, 0, today + 2);
  task.SetPercentComplete(1.0);
  EXPECT_EQ(task.GetActualStartDate(), 0);
  EXPECT_EQ(recorder.keys, (Keys{u"percentcomplete", u"status", u"completiondate", u"actualstartdate"}));
}

TEST_F(TaskTest, NaNNeverStartsACascade) {
  Start(-3, 0.5, 0);
  // NaN is unequal to everything, itself included, so a bare inequality test would take it for a
  // change and store it.
  task.SetPercentComplete(NAN);
  task.SetCompletionDate(NAN);
  EXPECT_TRUE(recorder.keys.empty());
  EXPECT_EQ(task.GetPercentComplete(), 0.5);
}

TEST_F(TaskTest, FinishedMeansCompletedOrFullyDone) {
  Start(-3, 0.9, 0);
  EXPECT_FALSE(task.GetFinished());
  // The rules also raise the percentage to 1 here, so both conditions hold from this point.
  task.SetStatus(-4);
  EXPECT_TRUE(task.GetFinished());
}

TEST_F(TaskTest, DestructionNotifiesBothGroupsFirst) {
  // Created on the heap so that the test decides when it dies, while the recorder outlives it and
  // can be read afterwards.
  auto* doomed = new CTask();
  TaskRecorder r;
  doomed->CSubject<CDataItem>::Attach(&r);
  doomed->CSubject<CTask>::Attach(&r);
  delete doomed;
  EXPECT_EQ(r.taskNotices, std::vector<int>{1});
  EXPECT_EQ(r.kinds, std::vector<int>{1});
}

// The list keys read and write positions in the catalog's lists unless the list-value
// option is given; those need the task in a store with its catalog item.
class TaskPropertyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    task = new CTask();
    doc.GetTasks()->Add(task);
    // Attached after the task has joined the collection, so notices from adding it are not
    // recorded.
    task->CSubject<CDataItem>::Attach(&recorder);
  }
  // Both helpers default to the stored value. A test that wants list positions has to pass
  // paoDefault itself.
  std::u16string Get(const char16_t* key, CDataItem::EPropertyAccessOption o = CDataItem::paoListValue) {
    return task->GetProperty(key, o);
  }
  void Set(const char16_t* key, const char16_t* value, CDataItem::EPropertyAccessOption o = CDataItem::paoListValue) {
    task->SetProperty(key, value, o);
  }

  lvtest::ScopedLocalTime clock{lvtest::MakeSystemTime(2026, 3, 10, 12)};
  // The document holds a pointer to its parent, so the parent is declared first and destroyed
  // last.
  CStoreParentDocument parent;
  CTaskDocument doc{&parent};
  CTask* task = nullptr;
  TaskRecorder recorder;
};

TEST_F(TaskPropertyTest, ListKeysTravelAsPositionsWithoutTheListValueOption) {
  EXPECT_EQ(Get(u"priority"), u"3");
  // Positions count from zero: priority 3 is the third entry and reads as "2".
  EXPECT_EQ(Get(u"priority", CDataItem::paoDefault), u"2");
  task->SetStatus(-4);
  EXPECT_EQ(Get(u"status", CDataItem::paoDefault), u"2");
  task->SetStatus(-3);
  // With positions expected, "-4" is not taken as the stored value, although that is the value of
  // "completed". Position 2 below reaches it and runs the same rules as SetStatus.
  Set(u"status", u"-4", CDataItem::paoDefault);  // no position of the list
  EXPECT_EQ(task->GetStatus(), -3);
  Set(u"status", u"2", CDataItem::paoDefault);
  EXPECT_EQ(task->GetStatus(), -4);
  EXPECT_EQ(task->GetPercentComplete(), 1.0);
  EXPECT_EQ(task->GetCompletionDate(), groundwork::GetCurrentDate());
  task->SetStatus(-3);
  task->SetPercentComplete(0.5);
  EXPECT_EQ(Get(u"percentcomplete", CDataItem::paoDefault), u"5");
  EXPECT_EQ(Get(u"percentcomplete"), u"0.5");
  Set(u"priority", u"abc", CDataItem::paoDefault);
  // SetPriority itself accepts 9; it is refused here because it is read as a position that the
  // list does not have.
  Set(u"priority", u"9", CDataItem::paoDefault);  // outside the list
  EXPECT_EQ(task->GetPriority(), 3);
}

TEST_F(TaskPropertyTest, DatesAndNumbersTakeOnlyTheirForms) {
  EXPECT_EQ(Get(u"enddate"), u"");
  Set(u"enddate", u"45000.25");
  EXPECT_EQ(task->GetDueDate(), 45000.25);
  EXPECT_EQ(Get(u"enddate"), u"45000.25");
  Set(u"enddate", u"abc");
  EXPECT_EQ(task->GetDueDate(), 45000.25);
  // An empty text clears a date but leaves a percentage alone. The percentage is first set to 0.5
  // so that keeping it can be told from resetting it to 0.
  Set(u"enddate", u"");
  EXPECT_EQ(task->GetDueDate(), 0);
  task->SetPercentComplete(0.5);
  Set(u"percentcomplete", u"");
  EXPECT_EQ(task->GetPercentComplete(), 0.5);
  Set(u"tag", u"12");
  EXPECT_EQ(task->GetTag(), 12);
  // A tag takes whole numbers only, so "1.5" is dropped and not rounded.
  Set(u"tag", u"1.5");
  EXPECT_EQ(task->GetTag(), 12);
}

TEST_F(TaskPropertyTest, ReadOnlyAndUnknownKeysChangeNothing) {
  recorder.keys.clear();
  // Keys are matched by exact letter case, so "Subject" is as unknown as a made-up key: writing it
  // does nothing and reading it gives an empty text.
  for (const char16_t* key : {u"created", u"createdby", u"dataid", u"Subject", u"nosuchkey"}) Set(key, u"x");
  EXPECT_TRUE(recorder.keys.empty());
  EXPECT_EQ(Get(u"dataid"), groundwork::GUIDToString(task->GetGUID(), false));
  EXPECT_EQ(Get(u"Subject"), u"");
  // The property takes the description as rich text. Taken as plain text, its brackets would come
  // back escaped.
  Set(u"description", u"<p>kept</p>");
  EXPECT_EQ(task->GetDescription(true), u"<p>kept</p>");
}

TEST_F(TaskPropertyTest, ToolLinkRoundTripsAndAnnouncesOnce) {
  const std::u16string tool = u"{11111111-2222-3333-4444-555555555555}";
  const std::u16string view = u"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
  EXPECT_EQ(Get(u"tool"), u"{00000000-0000-0000-0000-000000000000}");
  recorder.keys.clear();
  // The value is the tool's GUID, the view's GUID and the hint, joined without separators. Writing
  // all three sends a single notice, whereas the separate setters send one each.
  Set(u"tool", (tool + view + u"x").c_str());
  EXPECT_EQ(recorder.keys, Keys{u"tool"});
  EXPECT_EQ(task->GetToolGUID(), groundwork::StringToGUID(tool.c_str()));
  EXPECT_EQ(task->GetToolViewGUID(), groundwork::StringToGUID(view.c_str()));
  EXPECT_EQ(std::u16string(task->GetToolViewHint()), u"x");
  // Writing back what was read must change nothing, so the count stays at one.
  Set(u"tool", Get(u"tool").c_str());
  EXPECT_EQ(recorder.keys.size(), 1u);

  task->SetToolViewGUID(GUID_NULL);
  // A null view is left out of the text, so the hint follows the tool directly. A null tool, in
  // contrast, is written out as zeros, as seen at the start.
  EXPECT_EQ(Get(u"tool"), tool + u"x");
  recorder.keys.clear();
  Set(u"tool", u"");
  EXPECT_EQ(recorder.keys, Keys{u"tool"});
  EXPECT_EQ(task->GetToolGUID(), GUID_NULL);
  EXPECT_EQ(std::u16string(task->GetToolViewHint()), u"");
}

}  // namespace
