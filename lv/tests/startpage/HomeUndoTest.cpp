// Undo and redo of what was edited from the start page: the mementos of tasks and tools,
// the records that swap their state, and the home view's history behind commands 111/112.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/document/DocumentSchedule.h"
#include "core/document/DocumentSummary.h"
#include "core/model/RuntimeManager.h"
#include "core/project/Phase.h"
#include "core/project/StatusLogic.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/startpage/HomeUndo.h"
#include "lv/startpage/TaskPropertyEditor.h"
#include "lv/tests/homeview/HomeViewFixture.h"
#include "platform/base/Utf.h"

namespace {

// One change of each kind of field: a memento taken before it no longer matches, and
// applying it brings the task back.
TEST(HomeUndoMemento, EveryTaskFieldIsCapturedComparedAndApplied) {
  // Each edit changes one field to a value that a new task does not have. A persisted field that
  // the memento leaves out shows up as a match after the edit.
  const std::function<void(CTask&)> edits[] = {
      [](CTask& t) { t.SetSubject(u"Other & <subject>"); },
      [](CTask& t) {
        t.SetToolGUID(GUID{1, 2, 3, {4}});
      },
      [](CTask& t) { t.SetPriority(2); },
      [](CTask& t) { t.SetDescription(u"{\\rtf1 new}", true); },
      [](CTask& t) { t.SetComments(u"{\\rtf1 remark}", true); },
      [](CTask& t) { t.SetAssignedTo(u"Ana"); },
      [](CTask& t) { t.SetStartDate(46000); },
      [](CTask& t) { t.SetDueDate(46010.5); },
      [](CTask& t) { t.SetStatus(CStatusLogic::slDeferred); },
      [](CTask& t) { t.SetPercentComplete(0.25); },
  };
  int i = 0;
  for (const auto& edit : edits) {
    // A new task for each edit keeps the changes apart, so the number in a failure message points
    // to the one field at fault.
    CTask task;
    task.SetSubject(u"Measure");
    auto before = CUndoRedoMomento::CaptureTask(&task);
    EXPECT_EQ(before->GetKind(), CUndoRedoMomento::mkTask);
    EXPECT_EQ(before->GetTarget(), task.GetPersistID());
    // Checked before the edit too; a comparison that never matches would otherwise pass the next
    // expectation for the wrong reason.
    ASSERT_TRUE(before->MatchesTask(&task));
    edit(task);
    EXPECT_FALSE(before->MatchesTask(&task)) << "edit " << i;
    before->ApplyToTask(&task);
    EXPECT_TRUE(before->MatchesTask(&task)) << "edit " << i;
    EXPECT_EQ(std::u16string(task.GetSubject()), u"Measure");
    ++i;
  }
}

TEST(HomeUndoMemento, EveryDocumentFieldIsCapturedComparedAndApplied) {
  // The fields are spread over the document, its summary and its schedule, so a memento has to
  // reach into all three.
  const std::function<void(CDocument&)> edits[] = {
      [](CDocument& d) { d.SetName(u"Renamed"); },
      [](CDocument& d) { d.GetSummary()->SetCategory(u"Lean"); },
      [](CDocument& d) { d.GetSummary()->SetKeywords(u"flow"); },
      [](CDocument& d) { d.GetSummary()->SetDescription(u"{\\rtf1 about}", true); },
      [](CDocument& d) { d.GetSummary()->SetComments(u"{\\rtf1 note}", true); },
      [](CDocument& d) { d.GetSchedule()->SetAssigned(u"Raj"); },
      [](CDocument& d) { d.GetSchedule()->SetStartDate(46001); },
      [](CDocument& d) { d.GetSchedule()->SetEndDate(46002); },
      [](CDocument& d) { d.GetSchedule()->SetStatus(CStatusLogic::slWaiting); },
      [](CDocument& d) { d.GetSchedule()->SetPercentComplete(0.5); },
  };
  int i = 0;
  for (const auto& edit : edits) {
    CDocument document;
    document.SetName(u"Charter");
    auto before = CUndoRedoMomento::CaptureDocument(&document);
    EXPECT_EQ(before->GetKind(), CUndoRedoMomento::mkDocument);
    ASSERT_TRUE(before->MatchesDocument(&document));
    // The three steps are the same as for a task: the edit breaks the match, and applying the
    // memento restores it.
    edit(document);
    EXPECT_FALSE(before->MatchesDocument(&document)) << "edit " << i;
    before->ApplyToDocument(&document);
    EXPECT_TRUE(before->MatchesDocument(&document)) << "edit " << i;
    ++i;
  }
}

// Applying holds the task's notifications: its observers hear of the change once it is
// whole, not once a field.
TEST(HomeUndoMemento, ApplyingNotifiesOnceTheWholeStateIsWritten) {
  CTask task;
  // Captured while the task is still untouched, so applying it later sets all three edited fields
  // back at once.
  auto before = CUndoRedoMomento::CaptureTask(&task);
  task.SetSubject(u"Edited");
  task.SetStatus(CStatusLogic::slWaiting);
  task.SetAssignedTo(u"Ana");
  int heard = 0;
  std::u16string subjectHeard;
  // The status is read inside the notification. If each field notified on its own, the observer
  // could still find slWaiting there although the subject had already been set back.
  CForwardingObserver<CTask> observer([&](CTask* t, int, std::intptr_t) {
    ++heard;
    subjectHeard = t->GetSubject();
    EXPECT_EQ(t->GetStatus(), CStatusLogic::slNotStarted) << "every field is written before the first notification";
  });
  // Watching begins after the edits, so only the notifications from applying the memento are
  // counted.
  observer.Watch(&task);
  before->ApplyToTask(&task);
  // The number of notifications is left open; what matters is that one arrives and that the state
  // is complete by then.
  EXPECT_GE(heard, 1);
  EXPECT_EQ(subjectHeard, u"");
  // Detached by hand while both objects exist, because the observer is declared later and so is
  // destroyed before the task.
  static_cast<CSubject<CTask>*>(&task)->Detach(&observer);
}

// The record keeps the memento's state as text: the element of the memento's class,
// with its persisted fields.
TEST(HomeUndoRecord, KeepsTheMementosStateAsXmlText) {
  CTask task;
  task.SetSubject(u"Cut <waste> & wait");
  auto memento = CUndoRedoMomento::CaptureTask(&task);
  // The record turns the memento's state into text here, while the memento itself stays owned by
  // the test.
  CHomeUndoRedo record(ukChanged, memento.get());
  EXPECT_EQ(record.GetType(), ukChanged);
  EXPECT_EQ(record.GetCount(), 1);
  // Two ids are kept apart: the object id is that of the memento, the target is that of the task
  // to which the state belongs.
  EXPECT_EQ(record.GetObjectId(), memento->GetPersistID());
  EXPECT_EQ(record.GetTarget(), task.GetPersistID());
  EXPECT_EQ(record.GetMementoKind(), CUndoRedoMomento::mkTask);
  const std::string& state = record.GetState();
  EXPECT_NE(state.find("UndoRedoMomento"), std::string::npos) << state;
  // The subject holds markup characters on purpose, as unescaped they would make the stored text
  // unreadable as XML.
  EXPECT_NE(state.find("Cut &lt;waste&gt; &amp; wait"), std::string::npos) << state;
  // A record does not count as the same even when compared with itself.
  EXPECT_FALSE(record.IsSame(&record));
  // The class is known to the runtime manager, so that a stored state reads back.
  const CRuntimeClass* known = CRuntimeManager::Instance().FindClass("F8446F2F-2C26-451B-8A31-70DC2945CDB5");
  ASSERT_NE(known, nullptr);
  // CreateObject hands over a new object that the caller has to delete; the cast then shows that
  // the id leads to the memento's class.
  std::unique_ptr<CPersistBase> made(known->CreateObject());
  EXPECT_NE(dynamic_cast<CUndoRedoMomento*>(made.get()), nullptr);
}

// An editor that stands in for the task view's dialog: it runs the test's edit.
class CScriptedTaskEditor final : public ITaskPropertyEditor {
 public:
  void EditTask(vcl::TComponent*, CTask* task) override {
    // Counted before the edit runs and also when none is set, so a test can tell a dialog that
    // changed nothing from one that never opened.
    ++opened;
    if (edit) edit(*task);
  }
  std::function<void(CTask&)> edit;
  int opened = 0;
};

class HomeUndoViewTest : public HomeViewTest {
 protected:
  void SetUp() override {
    HomeViewTest::SetUp();
    // Only the address of the fixture's member is registered, so TearDown has to withdraw it
    // before the fixture is destroyed.
    SetTaskPropertyEditor(&editor);
  }
  void TearDown() override {
    SetTaskPropertyEditor(nullptr);
    HomeViewTest::TearDown();
  }
  // Follows the task's link on the page with the edit run in the dialog.
  void EditThroughLink(THomeView* view, CTask* task, std::function<void(CTask&)> edit) {
    editor.edit = std::move(edit);
    bool cancel = false;
    view->HandleStartPageLink(u"task:" + platform::FromUtf8(std::to_string(task->GetSerialNumber())), cancel);
    EXPECT_TRUE(cancel);
  }
  CScriptedTaskEditor editor;
};

TEST_F(HomeUndoViewTest, AnEditedStatusIsUndoneAndRedoneAndThePageFollows) {
  CTask* task = AddTask(u"Measure");
  THomeView* view = OpenHome(project);
  EXPECT_FALSE(view->CanUndo());
  // Both changes are made in one dialog and so form one record: a single undo takes back the
  // status and the subject.
  EditThroughLink(view, task, [](CTask& t) {
    t.SetStatus(CStatusLogic::slInProgress);
    t.SetSubject(u"Measured");
  });
  EXPECT_EQ(editor.opened, 1);
  ASSERT_TRUE(view->CanUndo());
  EXPECT_FALSE(view->CanRedo());

  view->OnEditUndoClick();
  EXPECT_EQ(task->GetStatus(), CStatusLogic::slNotStarted);
  EXPECT_EQ(std::u16string(task->GetSubject()), u"Measure");
  EXPECT_FALSE(view->CanUndo());
  EXPECT_TRUE(view->CanRedo());
  // The task changes at once, but the page is rebuilt only after a delay, so the clock has to be
  // moved on before the page is read.
  vcltest::Advance(THomeView::kRefreshDelayMs);
  EXPECT_TRUE(Shows(view, u"tasks-content", u"Measure"));
  // "Measure" is also found within "Measured", so the check above would pass on an old page; only
  // this one shows that the page was rebuilt.
  EXPECT_FALSE(Shows(view, u"tasks-content", u"Measured"));

  view->OnEditRedoClick();
  EXPECT_EQ(task->GetStatus(), CStatusLogic::slInProgress);
  EXPECT_EQ(std::u16string(task->GetSubject()), u"Measured");
  EXPECT_TRUE(view->CanUndo());
  EXPECT_FALSE(view->CanRedo());
  vcltest::Advance(THomeView::kRefreshDelayMs);
  EXPECT_TRUE(Shows(view, u"tasks-content", u"Measured"));

  view->OnEditUndoClick();  // the same record, swapped a third time
  EXPECT_EQ(task->GetStatus(), CStatusLogic::slNotStarted);
  // The test deletes the view itself, while the project it shows still exists.
  delete view;
}

TEST_F(HomeUndoViewTest, ANewEditAfterUndoEmptiesTheRedoStack) {
  CTask* task = AddTask(u"Measure");
  // Read from the new task rather than assumed, so the test does not depend on the default
  // priority.
  const int priority = task->GetPriority();
  THomeView* view = OpenHome(project);
  EditThroughLink(view, task, [](CTask& t) { t.SetPriority(1); });
  EditThroughLink(view, task, [](CTask& t) { t.SetPriority(2); });
  // The records come back in reverse order: the first undo goes from 2 to 1, the second from 1 to
  // the starting value.
  view->OnEditUndoClick();
  EXPECT_EQ(task->GetPriority(), 1);
  view->OnEditUndoClick();
  EXPECT_EQ(task->GetPriority(), priority);
  EXPECT_FALSE(view->CanUndo());
  EXPECT_TRUE(view->CanRedo());
  // The new edit concerns another field than those undone, and still both priority records are
  // dropped from the redo side.
  EditThroughLink(view, task, [](CTask& t) { t.SetAssignedTo(u"Ana"); });
  EXPECT_TRUE(view->CanUndo());
  EXPECT_FALSE(view->CanRedo());
  view->OnEditRedoClick();  // nothing to redo
  EXPECT_EQ(task->GetPriority(), priority);
  delete view;
}

TEST_F(HomeUndoViewTest, AnUnchangedDialogOrAMissingEditorAddsNoRecord) {
  CTask* task = AddTask(u"Measure");
  THomeView* view = OpenHome(project);
  EditThroughLink(view, task, [](CTask&) {});
  EXPECT_EQ(editor.opened, 1);
  // The setter is called, but with the value already there. Whether a record is added depends on
  // comparing the state before and after, not on the dialog having been used.
  EditThroughLink(view, task, [](CTask& t) { t.SetStatus(t.GetStatus()); });
  EXPECT_FALSE(view->CanUndo());
  SetTaskPropertyEditor(nullptr);
  EditThroughLink(view, task, [](CTask& t) { t.SetStatus(CStatusLogic::slDeferred); });
  // Still 2 from the two edits before: without an editor the link is cancelled as usual, but no
  // dialog opens and the edit does not run.
  EXPECT_EQ(editor.opened, 2);
  EXPECT_FALSE(view->CanUndo());
  bool cancel = false;
  view->HandleStartPageLink(u"task:424242", cancel);  // no such task on the page
  EXPECT_TRUE(cancel);
  delete view;
}

TEST_F(HomeUndoViewTest, UndoOfADeletedTaskMovesTheRecordAndChangesNothing) {
  CTask* task = AddTask(u"Measure");
  CTask* other = AddTask(u"Analyse");
  THomeView* view = OpenHome(project);
  EditThroughLink(view, task, [](CTask& t) { t.SetStatus(CStatusLogic::slWaiting); });
  // The record finds its task by id and not by pointer, so it can outlast the removal. The test
  // does not use the task pointer after this line either.
  project.GetTaskDoc()->GetTasks()->Remove(task);
  view->OnEditUndoClick();
  EXPECT_FALSE(view->CanUndo());
  EXPECT_TRUE(view->CanRedo());
  // The remaining task must not receive the state in place of the removed one.
  EXPECT_EQ(other->GetStatus(), CStatusLogic::slNotStarted);
  EXPECT_EQ(std::u16string(other->GetSubject()), u"Analyse");
  // The record also moves back without a target, so the history stays in step for the records
  // around it.
  view->OnEditRedoClick();
  EXPECT_TRUE(view->CanUndo());
  delete view;
}

// A tool's property dialog from a "property:" link: the edit made there is undone.
TEST_F(HomeUndoViewTest, AToolsPropertyEditIsUndoneAndRedone) {
  auto* phase = new CPhase();
  project.GetPhases()->Add(phase);
  auto* tool = new CDocument();
  tool->SetName(u"Charter");
  phase->GetDocs()->Add(tool);
  THomeView* view = OpenHome(project);
  // Has to be set up before the link is followed, because the dialog runs modally inside that
  // call. The edits made here fall between the capture of the old state and its comparison.
  vcltest::ExpectModal(u"DocumentPropertyDialog", [&](vcl::TCustomForm& form) {
    tool->GetSchedule()->SetAssigned(u"Raj");
    tool->GetSummary()->SetKeywords(u"scope");
    form.SetModalResult(vcl::mrOk);
  });
  bool cancel = false;
  view->HandleStartPageLink(u"property:2:" + platform::FromUtf8(std::to_string(tool->GetSerialNumber())), cancel);
  ASSERT_TRUE(view->CanUndo());
  // One undo takes back the schedule and the summary together, and the name, which was not edited,
  // comes through unchanged.
  view->OnEditUndoClick();
  EXPECT_EQ(std::u16string(tool->GetSchedule()->GetAssigned()), u"");
  EXPECT_EQ(std::u16string(tool->GetSummary()->GetKeywords()), u"");
  EXPECT_EQ(std::u16string(tool->GetName()), u"Charter");
  view->OnEditRedoClick();
  EXPECT_EQ(std::u16string(tool->GetSchedule()->GetAssigned()), u"Raj");
  EXPECT_EQ(std::u16string(tool->GetSummary()->GetKeywords()), u"scope");
  delete view;
}

}  // namespace
