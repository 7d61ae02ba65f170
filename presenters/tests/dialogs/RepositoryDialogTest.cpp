// The repository browser, open and save dialogs against the loopback dashboard: the state,
// listing and its cache, the navigation stack, ordering, messages, and the open and save
// rules; failures the server cannot produce come from a fake proxy.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "presenters/PresentersStrings.h"
#include "presenters/dialogs/TessarinOpenDialog.h"
#include "presenters/dialogs/TessarinSaveDialog.h"
#include "presenters/tests/FakeMainWindow.h"
#include "presenters/tests/LoopbackDashboard.h"

namespace presenters {
namespace {

using lvtest::DashboardTestServer;
using test::FakeMainWindow;
using test::ScriptedAnswer;
using test::U8;

// The browser window: a scripted selection and file-name text; every call recorded.
class RecordingFileDialog : public IFileDialog {
 public:
  // The selection is scripted through `selected` alone: an empty id means that nothing is
  // selected.
  bool HasSingleSelection() override { return !selected.empty(); }
  std::u16string GetSelectedItemId() override { return selected; }
  std::u16string GetFileNameText() override { return typed; }
  void SetTitle(const std::u16string& title) override { calls.push_back("SetTitle(" + U8(title) + ")"); }
  void SetCommitButtonText(const std::u16string& text) override {
    calls.push_back("SetCommitButtonText(" + U8(text) + ")");
  }
  void CloseDialog() override { calls.push_back("CloseDialog()"); }
  // Records the names joined by "|", so an empty folder gives "ShowFolderContents()". The list
  // holds plain pointers to the view model's items, so `shown` is usable only while those items
  // exist.
  void ShowFolderContents(const FolderItemList& items) override {
    std::string names;
    for (auto* item : items) names += (names.empty() ? "" : "|") + U8(item->GetName());
    calls.push_back("ShowFolderContents(" + names + ")");
    shown = items;
  }
  void ShowNavigationStack(const NavigationStack& stack) override {
    std::string names;
    for (const auto& [id, name] : stack) names += (names.empty() ? "" : ">") + U8(name);
    calls.push_back("ShowNavigationStack(" + names + ")");
  }
  // Looks only in the listing shown last, so an id needed after moving to another folder must be
  // fetched beforehand. A name that is not listed gives an empty id.
  std::u16string IdOf(const std::string& name) const {
    for (auto* item : shown)
      if (U8(item->GetName()) == name) return item->GetUniqueId();
    return {};
  }
  std::u16string selected;
  std::u16string typed;
  std::vector<std::string> calls;
  FolderItemList shown;
};

// Counts the listings it forwards; a set code makes every listing fail with it (-1: no response).
class CountingProxy : public CRepositoryProxy {
 public:
  // The base class gets a null pointer and only GetFolderContents is passed on to `inner`, so this
  // proxy serves listings and nothing else.
  explicit CountingProxy(IRepositoryProxy* inner) : CRepositoryProxy(nullptr), m_inner(inner) {}
  IGetFolderContentsResponse* GetFolderContents(const std::u16string& server, const std::u16string& id) override {
    // Counted before the failure checks, so a listing that is made to fail counts as well.
    ++listings[U8(id)];
    // -1 has to be tested first, because it is also nonzero and would otherwise be sent as an
    // error code.
    if (failWith == -1) return nullptr;
    if (failWith) return new Failed(failWith);
    return m_inner->GetFolderContents(server, id);
  }
  std::map<std::string, int> listings;
  double failWith = 0;

 private:
  struct Failed : CGetFolderContentsResponse {
    explicit Failed(double code) { m_errorCode = code; }
    // The error code is set in the constructor and there is no server reply behind it, so parsing
    // does nothing.
    void ParseServerResponse() override {}
  };
  IRepositoryProxy* m_inner;
};

class RepositoryDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs without a
    // sign-in.
    ASSERT_TRUE(dashboard.SignIn());
    repository = dashboard.Create<IRepositoryProxy>(IID_IRepositoryProxy);
    proxy = std::make_unique<CountingProxy>(repository.get());
    auto& server = dashboard.server;
    projects = server.AddFolder(DashboardTestServer::kProjectRootId, "Projects");
    q3 = server.AddFolder(projects, "Q3");
    // The sizes 900 and 1000 are chosen so that order by value and order by text differ: as text,
    // "1000" comes before "900".
    planId = server.AddFile(projects, "plan.lvp", std::string(900, 'x'));
    bigId = server.AddFile(projects, "Big.lvp", std::string(1000, 'x'));
    server.AddFile(DashboardTestServer::kProjectRootId, "Line 4.lvp", "x");
    server.AddFile(q3, "deep.lvp", "x");
  }
  // The state is given the counting proxy and not the real one, so every listing made through it
  // can be counted or made to fail.
  CTessarinOpenDialogState OpenState() {
    return CTessarinOpenDialogState(dashboard.url, groundwork::FromUtf8(DashboardTestServer::kProjectRootId),
                                    LoadPresentersString(IDS_PROJECT_REPOSITORY), u"Open", proxy.get());
  }
  CTessarinSaveDialogState SaveState(const char16_t* extension = u".lvp") {
    return CTessarinSaveDialogState(dashboard.url, groundwork::FromUtf8(DashboardTestServer::kProjectRootId),
                                    LoadPresentersString(IDS_PROJECT_REPOSITORY),
                                    LoadPresentersString(IDS_SAVE_DIALOG_TITLE), proxy.get(), extension);
  }
  // Into "Projects", through the list as the window would.
  void OpenProjects(CTessarinFileDialogViewModel& model) {
    model.Init(&window, &dialog);
    ASSERT_TRUE(model.Navigate(dialog.IdOf("Projects")));
    dialog.calls.clear();
  }
  // Builds the line that the fake window records for a message: caption, text and buttons,
  // separated by "|".
  std::string Message(unsigned caption, unsigned text, const std::string& argument = "", int buttons = 0) {
    std::string message = U8(LoadPresentersString(text));
    // Replaces the first "%s" with the quoted argument. The text must contain one when an argument
    // is passed, since replace throws if find has found nothing.
    if (!argument.empty()) message.replace(message.find("%s"), 2, test::Quoted(argument));
    return "ShowMessage(" + U8(LoadPresentersString(caption)) + "|" + message + "|" + std::to_string(buttons) + ")";
  }

  test::LoopbackDashboard dashboard;
  std::unique_ptr<IRepositoryProxy> repository;
  std::unique_ptr<CountingProxy> proxy;
  std::string projects, q3, planId, bigId;
  FakeMainWindow window;
  RecordingFileDialog dialog;
};

TEST_F(RepositoryDialogTest, StatesCopyEverythingAndShareTheProxy) {
  auto state = OpenState();
  EXPECT_FALSE(state.GetSucceeded());
  EXPECT_EQ(std::u16string(state.GetCommitButtonText()), u"Open");
  // The base state has no commit button text of its own; "Open" and "Save" come from the derived
  // states.
  CTessarinFileDialogState bare(u"u", u"r", u"n", u"t", proxy.get());
  EXPECT_EQ(std::u16string(bare.GetCommitButtonText()), u"");
  state.SetSelectedFileId(u"id-1");
  state.SetSelectedFileName(u"plan.lvp");
  state.SetSucceeded(true);
  CTessarinOpenDialogState copy(state);
  CTessarinOpenDialogState assigned = OpenState();
  assigned = state;
  // Self-assignment must leave the values intact; the loop below checks the result.
  assigned = *&assigned;
  for (const auto* other : {&copy, &assigned}) {
    EXPECT_EQ(std::u16string(other->GetServerUrl()), dashboard.url);
    // The copies hold the same proxy pointer, not a proxy of their own.
    EXPECT_EQ(other->GetRepositoryProxy(), proxy.get());
    EXPECT_TRUE(other->GetSucceeded());
    EXPECT_EQ(std::u16string(other->GetSelectedFileId()), u"id-1");
    EXPECT_EQ(std::u16string(other->GetSelectedFileName()), u"plan.lvp");
  }
  // An extension other than the default shows that the copy carries the value over instead of
  // falling back to ".lvp".
  auto save = SaveState(u".lvt");
  save.SetIsOverwrite(true);
  CTessarinSaveDialogState saveCopy(save);
  EXPECT_TRUE(saveCopy.GetIsOverwrite());
  EXPECT_EQ(saveCopy.GetSaveExtension(), u".lvt");
  EXPECT_EQ(std::u16string(saveCopy.GetCommitButtonText()), u"Save");
}

TEST_F(RepositoryDialogTest, FoldersAreListedOnceAndTheStackFollowsNavigation) {
  auto state = OpenState();
  CTessarinFileDialogViewModel model(&state);
  model.Init(&window, &dialog);
  // Init makes exactly these calls in this order. The title and the name of the first stack entry
  // are the ones passed to the state.
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"SetTitle(Open)", "SetCommitButtonText(Open)",
                                                    "ShowFolderContents(Projects|Line 4.lvp)",
                                                    "ShowNavigationStack(Project Repository)"}));
  EXPECT_TRUE(model.NavigateUpFolder());  // at the top: nothing
  // Saved now because the next listing replaces this one, and IdOf could no longer find
  // "Projects".
  const std::u16string projectsId = dialog.IdOf("Projects");
  ASSERT_TRUE(model.Navigate(projectsId));
  // The address is kept to show later that going back yields the very same item and not an equal
  // new one.
  CFolderItemViewModel* firstPlan = model.GetCurrentFolderContents()[0];
  ASSERT_TRUE(model.Navigate(dialog.IdOf("Q3")));
  EXPECT_EQ(dialog.calls.back(), "ShowNavigationStack(Project Repository>Projects>Q3)");
  EXPECT_TRUE(model.IsItemAFolder(projectsId));  // a breadcrumb, not in the list
  EXPECT_EQ(model.GetItemName(projectsId), u"Projects");
  EXPECT_FALSE(model.IsItemLocked(projectsId));
  ASSERT_TRUE(model.NavigateUpFolder());
  EXPECT_EQ(model.GetCurrentFolderContents()[0], firstPlan);  // the same objects, from the cache
  ASSERT_TRUE(model.Navigate(dialog.IdOf("Q3")));
  // Navigating to a folder that is already on the stack cuts the stack back to it, here from three
  // entries to one.
  ASSERT_TRUE(model.Navigate(groundwork::FromUtf8(DashboardTestServer::kProjectRootId)));  // first breadcrumb
  EXPECT_EQ(model.GetCurrentNavigationStack().size(), 1u);
  // The root, "Projects" and "Q3" have each been entered twice by now, yet each was requested
  // once.
  for (const auto& [id, count] : proxy->listings) EXPECT_EQ(count, 1) << id;
  EXPECT_EQ(proxy->listings.size(), 3u);

  // An empty folder lists fine.
  const std::string empty = dashboard.server.AddFolder(DashboardTestServer::kProjectRootId, "Empty");
  // The first model cached the root before "Empty" was added and would not find it. The cache
  // belongs to the view model, so a new one on the same state lists the root afresh.
  CTessarinFileDialogViewModel fresh(&state);
  RecordingFileDialog other;
  fresh.Init(&window, &other);
  ASSERT_TRUE(fresh.Navigate(groundwork::FromUtf8(empty)));
  // The navigation stack is shown last, so the contents are the call before it.
  EXPECT_EQ(other.calls[other.calls.size() - 2], "ShowFolderContents()");
}

TEST_F(RepositoryDialogTest, NavigationFailuresShowTheirMessages) {
  auto state = OpenState();
  CTessarinFileDialogViewModel model(&state);
  OpenProjects(model);
  // An id that is not known and the id of a file are refused with different messages.
  EXPECT_FALSE(model.Navigate(u"unknown"));
  EXPECT_FALSE(model.Navigate(dialog.IdOf("plan.lvp")));
  EXPECT_EQ(window.Calls(), (std::vector<std::string>{Message(IDS_REPOSITORY_ERROR_CAPTION, IDS_FOLDER_NOT_FOUND),
                                                      Message(IDS_REPOSITORY_ERROR_CAPTION, IDS_SELECT_A_FOLDER)}));
  // Codes without a message of their own, such as 1200, share the general one with 1402, and so
  // does a missing response.
  const struct {
    double code;
    unsigned message;
  } cases[] = {{1102, IDS_REPOSITORY_NOT_CONNECTED},    {1103, IDS_REPOSITORY_AUTHORIZATION_ERROR},
               {1104, IDS_REPOSITORY_UNREADABLE_REPLY}, {1400, IDS_LISTED_FOLDER_NOT_FOUND},
               {1401, IDS_REPOSITORY_BAD_ID},           {1402, IDS_REPOSITORY_ACTION_FAILED},
               {1200, IDS_REPOSITORY_ACTION_FAILED},    {-1, IDS_REPOSITORY_ACTION_FAILED}};
  for (const auto& c : cases) {
    window.ClearCalls();
    proxy->failWith = c.code;
    // Each case needs a new view model, because one that had already listed the root would answer
    // from its cache and never meet the failure.
    CTessarinFileDialogViewModel failing(&state);
    RecordingFileDialog shown;
    failing.Init(&window, &shown);
    EXPECT_EQ(window.Calls(), (std::vector<std::string>{Message(IDS_REPOSITORY_ERROR_CAPTION, c.message)})) << c.code;
    EXPECT_TRUE(failing.GetCurrentNavigationStack().empty());
    EXPECT_TRUE(failing.GetCurrentFolderContents().empty());
    // With an empty stack, going up succeeds just as it does at the top folder.
    EXPECT_TRUE(failing.NavigateUpFolder());
    EXPECT_EQ(shown.calls.size(), 2u);  // title and button only
  }
  // A failure on the way down leaves the stack and the list as they were.
  proxy->failWith = 1102;
  // "Q3" has not been listed by this model yet, so the request reaches the failing proxy. `dialog`
  // still shows "Projects", since the failing models wrote to windows of their own.
  EXPECT_FALSE(model.Navigate(dialog.IdOf("Q3")));
  EXPECT_EQ(model.GetCurrentNavigationStack().size(), 2u);
  EXPECT_EQ(model.GetCurrentFolderContents().size(), 3u);
}

TEST_F(RepositoryDialogTest, ItemsOrderFoldersFirstThenByTheSortKey) {
  // The two dates disagree on purpose: plan.lvp was created one second before Big.lvp but modified
  // a day after it. They are set before the folder is listed, because a listing is fetched once.
  dashboard.server.SetItemDates(planId, "2011-02-28T00:00:00Z", "2011-03-02T00:00:00Z");
  dashboard.server.SetItemDates(bigId, "2011-02-28T00:00:01Z", "2011-03-01T00:00:00Z");
  auto state = OpenState();
  CTessarinFileDialogViewModel model(&state);
  OpenProjects(model);
  const std::u16string folder = dialog.IdOf("Q3"), plan = dialog.IdOf("plan.lvp"), big = dialog.IdOf("Big.lvp");
  for (auto property : {fipName, fipSize, fipDateCreated, fipLockedBy, fipUniqueId}) {
    model.SetSortProperty(property);
    // The folder comes first whatever the sort property is, and swapping the arguments flips the
    // sign.
    EXPECT_EQ(model.CompareItems(folder, plan), -1);
    EXPECT_EQ(model.CompareItems(plan, folder), 1);
    // An id that is not in the current listing compares as equal to everything, so it gives no
    // order.
    EXPECT_EQ(model.CompareItems(plan, u"elsewhere"), 0);
  }
  model.SetSortProperty(fipName);
  EXPECT_LT(model.CompareItems(big, plan), 0);
  std::vector<std::u16string> ids = {plan, big, folder};
  model.SortItems(ids);
  EXPECT_EQ(ids, (std::vector<std::u16string>{folder, big, plan}));
  model.SetSortProperty(fipSize);  // 900 bytes before 1000: numbers by value
  EXPECT_LT(model.CompareItems(plan, big), 0);
  // The input is the previous result, folder, big, plan, so the two files have to change places.
  model.SortItems(ids);
  EXPECT_EQ(ids, (std::vector<std::u16string>{folder, plan, big}));
  model.SetSortProperty(fipDateCreated);  // one second apart, midnight included
  EXPECT_EQ(model.CompareItems(plan, big), -1);
  model.SetSortProperty(fipDateModified);
  EXPECT_EQ(model.CompareItems(plan, big), 1);
  EXPECT_EQ(model.CompareItems(plan, plan), 0);
  // With this value as the sort property, two different files compare as equal.
  model.SetSortProperty(static_cast<EFolderItemProperty>(9));
  EXPECT_EQ(model.CompareItems(plan, big), 0);
  // Another folder's listing replaces the items compared.
  model.SetSortProperty(fipName);
  // Shows that the two differ in the present listing, so the 0 after navigating can only come from
  // the change of folder.
  ASSERT_NE(model.CompareItems(plan, big), 0);
  ASSERT_TRUE(model.Navigate(folder));
  EXPECT_EQ(model.CompareItems(big, plan), 0);
}

TEST_F(RepositoryDialogTest, OpeningTakesTheSelectionOrATypedProjectName) {
  auto state = OpenState();
  CTessarinOpenDialogViewModel model(&state);
  OpenProjects(model);
  const std::u16string plan = dialog.IdOf("plan.lvp");
  // Letter case is ignored and the extension may be left out, so "PLAN" finds plan.lvp.
  for (const char16_t* typed : {u"PLAN", u"plan.LVP", u"Plan.lvp"}) {
    std::u16string id;
    EXPECT_TRUE(model.GetIdForName(typed, id)) << U8(typed);
    EXPECT_EQ(id, plan);
  }
  std::u16string id;
  EXPECT_FALSE(model.GetIdForName(u"Q3", id));

  dialog.typed = u"Q3";  // a folder cannot be typed
  EXPECT_FALSE(model.Commit());
  dialog.typed.clear();
  EXPECT_FALSE(model.Commit());
  EXPECT_EQ(window.Calls(),
            (std::vector<std::string>{Message(IDS_OPEN_INFORMATION_CAPTION, IDS_OPEN_FILE_NOT_FOUND, "Q3"),
                                      Message(IDS_OPEN_INFORMATION_CAPTION, IDS_OPEN_MAKE_A_SELECTION)}));
  dialog.selected = dialog.IdOf("Q3");  // a selected folder opens
  // Commit on a folder returns true but only navigates: the state is not marked as succeeded and
  // the dialog stays open.
  EXPECT_TRUE(model.Commit());
  EXPECT_FALSE(state.GetSucceeded());
  EXPECT_EQ(dialog.calls.back(), "ShowNavigationStack(Project Repository>Projects>Q3)");
  // Returns to "Projects", because plan.lvp must be in the current listing to be opened.
  ASSERT_TRUE(model.NavigateUpFolder());

  dialog.selected = plan;
  dialog.typed = u"Big";  // the selection wins
  EXPECT_TRUE(model.Commit());
  EXPECT_EQ(std::u16string(state.GetSelectedFileId()), plan);
  EXPECT_EQ(std::u16string(state.GetSelectedFileName()), u"plan.lvp");
  EXPECT_TRUE(state.GetSucceeded());
  // The calls were cleared in OpenProjects, so this covers every Commit above: only the one that
  // chose a file closed the dialog.
  EXPECT_EQ(std::count(dialog.calls.begin(), dialog.calls.end(), "CloseDialog()"), 1);
}

TEST_F(RepositoryDialogTest, SavingReplacesAfterTheQuestionOrRecordsANewName) {
  auto state = SaveState();
  CTessarinSaveDialogViewModel model(&state);
  OpenProjects(model);
  // The question names the existing file as it is listed, plan.lvp, and not the typed "Plan".
  const std::string replace = Message(IDS_CONFIRM_SAVE_AS_CAPTION, IDS_CONFIRM_REPLACE, "plan.lvp", mbYesNo);
  dialog.typed = u"Plan";
  // Answering no makes Commit fail and leaves the state without a file name, so the same name can
  // be tried again.
  window.Script(ScriptedAnswer{"ShowMessage", daNo});
  EXPECT_FALSE(model.Commit());
  EXPECT_TRUE(state.GetFileName().empty());
  window.Script(ScriptedAnswer{"ShowMessage", daYes});
  EXPECT_TRUE(model.Commit());
  EXPECT_EQ(window.Calls(), (std::vector<std::string>{replace, replace}));
  EXPECT_TRUE(state.GetIsOverwrite());
  // The listed spelling is recorded together with the file's id, so a replacement keeps the
  // existing name.
  EXPECT_EQ(state.GetFileName(), u"plan.lvp");
  EXPECT_EQ(state.GetOverwriteFileId(), dialog.IdOf("plan.lvp"));

  // The extension is added unless the name already ends in it, ignoring case: "New.LVP" stays as
  // typed, while "Plan.LVP2" and "Plan.txt" each get ".lvp" appended.
  const struct {
    const char16_t* typed;
    const char* recorded;
  } names[] = {{u"Plan.LVP2", "Plan.LVP2.lvp"}, {u"New.LVP", "New.LVP"}, {u"Plan.txt", "Plan.txt.lvp"}};
  for (const auto& c : names) {
    dialog.typed = c.typed;
    EXPECT_TRUE(model.Commit());
    // The yes given above had set this flag, so each new name has to reset it.
    EXPECT_FALSE(state.GetIsOverwrite());
    EXPECT_EQ(U8(state.GetFileName()), c.recorded);
    EXPECT_EQ(U8(state.GetParentFolderId()), projects);
  }
  // Unlike the open dialog, a successful Commit here records the choice without marking the state
  // as succeeded.
  EXPECT_FALSE(state.GetSucceeded());
}

TEST_F(RepositoryDialogTest, SavingRefusesLockedFilesBadNamesAndNothing) {
  dashboard.server.AddFile(projects, "held.lvp", "x");
  auto state = SaveState();
  CTessarinSaveDialogViewModel model(&state);
  model.Init(&window, &dialog);
  ASSERT_TRUE(model.Navigate(dialog.IdOf("Projects")));
  // Lock "held.lvp" as another user would, then list a fresh dialog.
  auto checkout = dashboard.Create<IRepositoryProxy>(IID_IRepositoryProxy);
  // The temporary unique_ptr deletes the response at the end of the statement; only the lock left
  // on the server matters.
  std::unique_ptr<CCheckInOutResponse>(checkout->CheckOut(dashboard.url, dialog.IdOf("held.lvp")));
  // The first model listed "Projects" before the lock and has it cached, so only a new one sees
  // the file as locked.
  CTessarinSaveDialogViewModel fresh(&state);
  RecordingFileDialog shown;
  fresh.Init(&window, &shown);
  ASSERT_TRUE(fresh.Navigate(shown.IdOf("Projects")));
  window.ClearCalls();

  shown.selected = shown.IdOf("held.lvp");
  shown.typed = u"held";
  EXPECT_FALSE(fresh.Commit());
  // Without a selection, the typed name alone decides the next two attempts.
  shown.selected.clear();
  shown.typed = u"a:b";
  EXPECT_FALSE(fresh.Commit());
  shown.typed.clear();
  EXPECT_FALSE(fresh.Commit());
  EXPECT_EQ(window.Calls(),
            (std::vector<std::string>{Message(IDS_SAVE_INFORMATION_CAPTION, IDS_SAVE_FILE_CHECKED_OUT),
                                      Message(IDS_SAVE_INFORMATION_CAPTION, IDS_SAVE_INVALID_CHARACTERS),
                                      Message(IDS_SAVE_INFORMATION_CAPTION, IDS_SAVE_MAKE_A_SELECTION)}));
  // Checks the wording itself: the message must list the characters that a name may not contain.
  EXPECT_NE(U8(LoadPresentersString(IDS_SAVE_INVALID_CHARACTERS)).find(": \\ / : * ?"), std::string::npos);

  shown.selected = shown.IdOf("Q3");  // a folder opens
  EXPECT_TRUE(fresh.Commit());
  EXPECT_EQ(shown.calls.back(), "ShowNavigationStack(Project Repository>Projects>Q3)");
  // The refusals and the opened folder all leave the state without a file name, and the dialog is
  // never closed.
  EXPECT_TRUE(state.GetFileName().empty());
  EXPECT_EQ(std::count(shown.calls.begin(), shown.calls.end(), "CloseDialog()"), 0);
}

}  // namespace
}  // namespace presenters
