// The five workflows as wired graphs: every link set, every path as a table row against
// scripted doubles, then runs against the loopback dashboard.

#include <gtest/gtest.h>

#include <functional>

#include "presenters/dialogs/ResultInfo.h"
#include "presenters/tests/LoopbackDashboard.h"
#include "presenters/tests/workflows/WorkflowTestSupport.h"
#include "presenters/workflows/CloseProjectResult.h"
#include "presenters/workflows/Sequences.h"
#include "presenters/workflows/ViewModelCodes.h"

namespace presenters::test {
namespace {

// Checks the workflows in two ways: that no action anywhere in a graph has an unset link, and that
// each scripted situation leads to the expected steps. A row of the table prepares the run,
// scripts the repository's codes and the user's answers, and names the full log the run must
// leave. One loop executes the rows: it builds a new WorkflowRun, applies the row, runs the
// workflow and compares the log, the result code, the close flag and the final item. The shared
// log pieces above the table spell out step sequences that many rows have in common.
constexpr char kOld[] = "11111111-aaaa-bbbb-cccc-000000000001";  // the project open before the run
constexpr char kNew[] = "99999999-9999-9999-9999-999999999999";  // what the scripted repository gives a new item

// Builds a log entry the way the doubles write it, for example "Overwrite(item-4)".
std::string Call(const char* name, const char* id) { return std::string(name) + "(" + id + ")"; }

// Every action of the sequence and of the sequences it embeds.
void CollectActions(const CSequence& sequence, std::vector<const IAction*>& out) {
  for (const auto& action : sequence.Actions()) {
    out.push_back(action.get());
    // An embedded sequence is itself an action in its parent's list, so the cast finds it and the
    // walk goes on inside it at any depth.
    if (auto* embedded = dynamic_cast<const CSequence*>(action.get())) CollectActions(*embedded, out);
  }
}

TEST(SequencesTest, EveryLinkOfEveryActionIsSet) {
  WorkflowRun run;
  std::vector<std::unique_ptr<CSequence>> sequences;
  sequences.push_back(std::make_unique<CCloseProjectSequence>(&run.edition.window));
  sequences.push_back(std::make_unique<CNewProjectSequence>(&run.edition.window));
  sequences.push_back(std::make_unique<COpenProjectSequence>(&run.edition.window));
  sequences.push_back(std::make_unique<CSaveProjectSequence>(&run.edition.window));
  for (const auto& sequence : sequences) {
    // Starts with the sequence itself, because CollectActions adds just what lies inside it.
    std::vector<const IAction*> actions{sequence.get()};
    CollectActions(*sequence, actions);
    // Guards against a walk that finds next to nothing, in which case the loop below would pass
    // without checking anything.
    EXPECT_GT(actions.size(), 10u);
    for (const IAction* action : actions) {
      const std::vector<IAction*> links = action->Links();
      // The message names the action's type and the link's position, as the graph holds many
      // actions of similar shape.
      for (std::size_t i = 0; i < links.size(); ++i)
        EXPECT_NE(links[i], nullptr) << typeid(*action).name() << " link " << i << " in " << typeid(*sequence).name();
    }
  }
}

enum class EWorkflow { kClose, kNew, kOpen, kSave };

// Rows fill these fields by position, so a field added in the middle would shift every row. The
// last one has a default, which the rows that stay on the old item rely on.
struct SequenceRow {
  const char* what;
  EWorkflow workflow;
  std::function<void(WorkflowRun&, CTessarinProjectInfo&)> setup;  // before the run
  // Each operation has a queue of codes, used up call by call; with none left it succeeds. With
  // {"Overwrite", {1102}} the first overwrite fails and a second one works.
  std::map<std::string, std::deque<int>> codes;                    // the repository's answers
  std::vector<Answer> answers;                                     // the user's
  std::vector<std::pair<std::u16string, std::u16string>> keys;
  Log expected;
  int code;
  bool closed;                   // the close result's flag (save runs: ignored)
  const char* committed = kOld;  // the current record's item at the end of the run
};

void Dirty(WorkflowRun& run, CTessarinProjectInfo&) { run.runtime.dirty = true; }
// Makes the file look newer by moving the recorded time back by one; the file itself is not
// touched.
void NewerOnDisk(WorkflowRun&, CTessarinProjectInfo& record) { record.SetFileTime(record.GetFileTime() - 1); }

const std::vector<std::pair<std::u16string, std::u16string>> kOpenKeys = {
    {kOpenProjectIdKey, u"22222222-aaaa-bbbb-cccc-000000000002"}};
// The same ID as in kOpenKeys, as plain text for the log and the final record; the two must be
// changed together.
const char* const kOpened = "22222222-aaaa-bbbb-cccc-000000000002";
const std::vector<std::pair<std::u16string, std::u16string>> kNewKeys = {{kOpenTemplateIdKey, u"tpl-1"}};
const std::vector<std::pair<std::u16string, std::u16string>> kSaveAsKeys = {{kForceSaveAsKey, u"true"}};

// How a close ends while the item is still ours. The item is checked in last, after the project is
// closed and the record cleared.
const Log kCloseTail = {"CloseProject", "ClearProjectInfo", Call("CheckIn", kOld)};
// Takes the head by value, so the shared logs stay unchanged when rows are put together from them.
Log With(Log head, const Log& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}
// An overwrite is a job on the server: it is requested, polled until done, and then the record is
// stored again.
const Log kOverwrite = {Call("Overwrite", kOld), "Poll(job-1)", Call("SetProjectInfo", kOld)};
// How a run gives up: the work goes into the auto-save file first, and then the program ends.
const Log kTerminate = {"DoAutoSave(as_Old.lvp)", "TerminateApplication"};

// Must stay below the logs it copies, since objects at this level are initialised from top to
// bottom. Empty braces mean no setup, no scripted codes, no answers or no keys. Where the user
// discards after a refused overwrite, the expected log ends without a check-in: the item is
// deleted or held elsewhere, so there is nothing of ours to release.
const SequenceRow kRows[] = {
    // ---- Close ----
    {"clean and not newer on disk: no upload", EWorkflow::kClose, {}, {}, {}, {}, kCloseTail, 0, true},
    {"dirty, saved: local save then overwrite",
     EWorkflow::kClose,
     Dirty,
     {},
     {{"Save?", daYes}},
     {},
     With(With({"Save?", "SaveProject(Old.lvp)"}, kOverwrite), kCloseTail),
     0,
     true},
    {"dirty, discarded but newer on disk: overwrite without a local save",
     EWorkflow::kClose,
     [](WorkflowRun& run, CTessarinProjectInfo& record) { Dirty(run, record), NewerOnDisk(run, record); },
     {},
     {{"Save?", daNo}},
     {},
     With(With({"Save?"}, kOverwrite), kCloseTail),
     0,
     true},
    {"dirty, cancelled", EWorkflow::kClose, Dirty, {}, {{"Save?", daCancel}}, {}, {"Save?"}, 0, false},
    {"a view refuses to close",
     EWorkflow::kClose,
     [](WorkflowRun& run, CTessarinProjectInfo&) { run.questions.canClose = false; },
     {},
     {},
     {},
     {},
     0,
     false},
    {"related documents open, kept",
     EWorkflow::kClose,
     [](WorkflowRun& run, CTessarinProjectInfo&) { run.related.open = true; },
     {},
     {{"RelatedOpen?", daNo}},
     {},
     {"RelatedOpen?"},
     0,
     false},
    {"overwrite refused: checked out elsewhere, discard",
     EWorkflow::kClose,
     NewerOnDisk,
     {{"Overwrite", {1504}}},
     {{"CheckedOut?", 0}},
     {},
     With({Call("Overwrite", kOld), "CheckedOut?"}, {"CloseProject", "ClearProjectInfo"}),
     0,
     true},
    {"checked out elsewhere, save as, duplicate cancelled, asked again",
     EWorkflow::kClose,
     NewerOnDisk,
     {{"Overwrite", {1504}}},
     {{"CheckedOut?", 1}, {"Duplicate?", 0}, {"CheckedOut?", 0}},
     {},
     With({Call("Overwrite", kOld), "CheckedOut?", "Duplicate?", "CheckedOut?"}, {"CloseProject", "ClearProjectInfo"}),
     0,
     true},
    {"lost connection, tried again",
     EWorkflow::kClose,
     NewerOnDisk,
     {{"Overwrite", {1102}}},
     {{"LostConnection?", 0}},
     {},
     With(With({Call("Overwrite", kOld), "LostConnection?"}, kOverwrite), kCloseTail),
     0,
     true},
    {"lost connection, recovery file",
     EWorkflow::kClose,
     NewerOnDisk,
     {{"Overwrite", {1102}}},
     {{"LostConnection?", 1}},
     {},
     With({Call("Overwrite", kOld), "LostConnection?"}, kTerminate),
     29165,
     true},
    {"the server rejects the file as corrupt",
     EWorkflow::kClose,
     NewerOnDisk,
     {{"Overwrite", {1505}}},
     {},
     {},
     With({Call("Overwrite", kOld), "SaveCorruptFile", "Notice(9026,error)"}, kTerminate),
     29153,
     true},
    {"a server error gives up",
     EWorkflow::kClose,
     NewerOnDisk,
     {{"Overwrite", {1600}}},
     {},
     {},
     With({Call("Overwrite", kOld), "Notice(9028)"}, kTerminate),
     29160,
     true},
    {"the item was deleted: save as cancelled, asked again, discard",
     EWorkflow::kClose,
     NewerOnDisk,
     {{"Overwrite", {1502}}},
     {{"Deleted?", 1}, {"SaveDialog", 0}, {"Deleted?", 0}},
     {},
     With({Call("Overwrite", kOld), "Deleted?", "SaveDialog", "Deleted?"}, {"CloseProject", "ClearProjectInfo"}),
     0,
     true},
    {"read-only and dirty: save as cancelled asks the save question again",
     EWorkflow::kClose,
     [](WorkflowRun& run, CTessarinProjectInfo& record) {
       // Read-only rules out overwriting the item, so answering yes leads to the save dialog.
       // Cancelling there returns to the save question, which needs a second answer.
       Dirty(run, record);
       record.SetReadOnly(true);
     },
     {},
     {{"Save?", daYes}, {"SaveDialog", 0}, {"Save?", daCancel}},
     {},
     {"Save?", "SaveDialog", "Save?"},
     0,
     false},
    // ---- Open ----
    {"open: check-out, path, download, open, then the old item is checked in",
     EWorkflow::kOpen,
     {},
     {},
     {},
     kOpenKeys,
     {Call("CheckOut", kOpened), Call("GetPath", kOpened), Call("Download", kOpened), "OpenFile(Plan.lvp)",
      Call("AddRecent", kOpened), Call("SetProjectInfo", kOpened), Call("CheckIn", kOld)},
     0,
     true,
     kOpened},
    {"open a copy checked out to another user read-only",
     EWorkflow::kOpen,
     {},
     {{"CheckOut", {1205}}},
     {{"ReadOnly?", daYes}},
     kOpenKeys,
     {Call("CheckOut", kOpened), "ReadOnly?", Call("GetPath", kOpened), Call("Download", kOpened), "OpenFile(Plan.lvp)",
      Call("AddRecent", kOpened), Call("SetProjectInfo", kOpened), Call("CheckIn", kOld)},
     0,
     true,
     kOpened},
    {"declining the read-only copy rolls back; the old project stays checked out",
     EWorkflow::kOpen,
     {},
     {{"CheckOut", {1205}}},
     {{"ReadOnly?", daNo}},
     kOpenKeys,
     {Call("CheckOut", kOpened), "ReadOnly?", "SaveProject(Old.lvp)", "SetProjectFileTimeStamp"},
     0,
     true},
    {"an already checked-out item opens",
     EWorkflow::kOpen,
     {},
     {{"CheckOut", {1203}}},
     {},
     kOpenKeys,
     {Call("CheckOut", kOpened), Call("GetPath", kOpened), Call("Download", kOpened), "OpenFile(Plan.lvp)",
      Call("AddRecent", kOpened), Call("SetProjectInfo", kOpened), Call("CheckIn", kOld)},
     0,
     true,
     kOpened},
    {"a failed download rolls back",
     EWorkflow::kOpen,
     {},
     {{"Download", {1300}}},
     {},
     kOpenKeys,
     {Call("CheckOut", kOpened), Call("GetPath", kOpened), Call("Download", kOpened), "SaveProject(Old.lvp)",
      "SetProjectFileTimeStamp"},
     29503,
     true},
    {"a failed open that closed the old project opens it again",
     EWorkflow::kOpen,
     [](WorkflowRun& run, CTessarinProjectInfo&) {
       // Status 6 fails the new file after the old project was closed, and 1 lets the rollback
       // open the old one again. The result keeps 29709 from the first failure although the
       // reopening worked. The failed download above has no such reopening, because the old
       // project was still open.
       run.projects.openStatuses = {6, 1};
     },
     {},
     {},
     kOpenKeys,
     {Call("CheckOut", kOpened), Call("GetPath", kOpened), Call("Download", kOpened), "OpenFile(Plan.lvp)",
      "SaveProject(Old.lvp)", "OpenFile(Old.lvp)", "SetProjectFileTimeStamp"},
     29709,
     true},
    {"no folder for the new record: nothing is requested",
     EWorkflow::kOpen,
     [](WorkflowRun& run, CTessarinProjectInfo&) { run.edition.edition.download = u"/proc/no-such-folder/"; },
     {},
     {},
     kOpenKeys,
     {},
     29504,
     true},
    // ---- New ----
    {"new from a template",
     EWorkflow::kNew,
     {},
     {},
     {},
     kNewKeys,
     {"Download(tpl-1)", "OpenFile(Untitled.lvp)", "SetDirty(false)", "SetProjectInfo()", Call("CheckIn", kOld)},
     0,
     true,
     ""},
    {"a failed template download rolls back without a check-in",
     EWorkflow::kNew,
     {},
     {{"Download", {1300}}},
     {},
     kNewKeys,
     {"Download(tpl-1)", "SaveProject(Old.lvp)", "SetProjectFileTimeStamp"},
     29503,
     true},
    // ---- Save ----
    {"save writes only the local copy", EWorkflow::kSave, {}, {}, {}, {}, {"SaveProject(Old.lvp)"}, 0, true},
    {"save as a new file",
     EWorkflow::kSave,
     {},
     {},
     {{"SaveDialog", 1, u"Q4.lvp", u"", u"folder-5"}},
     kSaveAsKeys,
     {"SaveDialog", "SaveProject(Q4.lvp)", "Upload(folder-5)", "Poll(job-2)", Call("CheckOut", kNew),
      Call("GetPath", kNew), Call("CheckIn", kOld), Call("AddRecent", kNew), Call("SetProjectInfo", kNew)},
     0,
     true,
     kNew},
    {"save as over an existing item",
     EWorkflow::kSave,
     {},
     {},
     {{"SaveDialog", 1, u"Q4.lvp", u"item-4"}},
     kSaveAsKeys,
     {"SaveDialog", "SaveProject(Q4.lvp)", "CheckOut(item-4)", "Overwrite(item-4)", "Poll(job-1)", "GetPath(item-4)",
      Call("CheckIn", kOld), "AddRecent(item-4)", "SetProjectInfo(item-4)"},
     0,
     true,
     "item-4"},
    {"save as to a name that exists: notice, rollback, the dialog again",
     EWorkflow::kSave,
     {},
     {{"Upload", {1600}}},
     {{"SaveDialog", 1, u"Q4.lvp", u"", u"folder-5"}, {"SaveDialog", 0}},
     kSaveAsKeys,
     {"SaveDialog", "SaveProject(Q4.lvp)", "Upload(folder-5)", "Notice(9024)", "SaveProject(Old.lvp)",
      "SetProjectFileTimeStamp", "SaveDialog"},
     0,
     true},
    {"a failed local save keeps a corrupt copy and ends the program",
     EWorkflow::kSave,
     [](WorkflowRun& run, CTessarinProjectInfo&) { run.projects.saveStatuses = {3}; },
     {},
     {},
     {},
     With({"SaveProject(Old.lvp)", "SaveCorruptFile", "Notice(9026,error)"}, kTerminate),
     29101,
     true},
};

std::unique_ptr<IAction> MakeWorkflow(EWorkflow workflow, IDependencyResolver* resolver) {
  // Has no default case, so a compiler can warn when a workflow is added to the enum but not here.
  switch (workflow) {
    case EWorkflow::kClose: return std::make_unique<CCloseProjectSequence>(resolver);
    case EWorkflow::kNew: return std::make_unique<CNewProjectSequence>(resolver);
    case EWorkflow::kOpen: return std::make_unique<COpenProjectSequence>(resolver);
    case EWorkflow::kSave: return std::make_unique<CSaveProjectSequence>(resolver);
  }
  return nullptr;
}

TEST(SequencesTest, EveryPathOfTheWorkflows) {
  for (const SequenceRow& row : kRows) {
    SCOPED_TRACE(row.what);
    // A new run for each row, so logs, scripts and the dirty flag don't leak from one row into the
    // next.
    WorkflowRun run;
    auto current = run.UploadedRecord();
    // Done before the record moves into the context, as setups may change its time or its
    // read-only flag. Rows with empty braces hold no function to call.
    if (row.setup) row.setup(run, *current);
    run.repository.codes = row.codes;
    // The server path that the repository reports. Its last part becomes the local name, which is
    // why the open rows expect "OpenFile(Plan.lvp)".
    run.repository.path = u"/Plans/Plan.lvp";
    run.questions.answers.assign(row.answers.begin(), row.answers.end());
    CCloseProjectResultInfo closeResult;
    CResultInfo saveResult;
    // The closing workflows get a result that also carries the close flag, while a save gets the
    // plain one. Both live here because the context holds a pointer to the chosen one.
    CResultInfo& result = row.workflow == EWorkflow::kSave ? saveResult : closeResult;
    auto workflow = MakeWorkflow(row.workflow, &run.edition.window);
    CActionArgs args(&result, std::move(current), &run.edition.window);
    for (const auto& [key, value] : row.keys) args.SetValue(key, value);
    workflow->Execute(&args);
    // Compares the complete log in order, so an extra step, a missing one or a swapped pair fails
    // the row.
    EXPECT_EQ(run.log, row.expected);
    EXPECT_EQ(result.GetResultCode(), row.code);
    if (row.workflow != EWorkflow::kSave) {
      // The flag is separate from the code: a failed download ends with 29503 and still has the
      // flag set, while a cancelled close has code 0 and the flag unset.
      EXPECT_EQ(closeResult.GetSucceeded(), row.closed);
    }
    // Read through the context because the workflow may have replaced the record. A project made
    // from a template has no item yet, so that row expects an empty ID.
    EXPECT_EQ(platform::ToUtf8(args.GetProjectInfo()->GetDashboardId()), row.committed);
    // An answer nobody asked for means that a question was skipped.
    EXPECT_TRUE(run.questions.answers.empty()) << "answers left over";
  }
}

}  // namespace
}  // namespace presenters::test
