// The commands behind the start page's links.
#include <memory>

#include "core/globaldata/DataDocument.h"
#include "core/tasks/TaskDocument.h"
#include "lv/ViewGuids.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/homeview/HomeView.h"
#include "lv/startpage/CustomizeHomepageDialog.h"
#include "lv/startpage/TaskPropertyEditor.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "presenters/commands/Command.h"
#include "presenters/dialogs/CustomizeHomepageDialogViewModel.h"
#include "presenters/tools/HomeViewModel.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"
#include "webtext/io/HtmlUtil.h"

using namespace vcl;

namespace {

// Null stands both for a service that is not registered and for one that is not available now, so
// callers need a single test.
IViewService* AvailableViewService() {
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  return views && views->IsAvailable() ? views : nullptr;
}

CProjectDocument* OpenProject() { return OpenProjectDocument(); }

// Keeps the page as it is while a link's command runs; refreshes asked for meanwhile
// wait for the timer.
class CRefreshHold {
 public:
  // The hold is a flag and not a count: the end of any hold allows refreshes again, so a second
  // one inside the first would lift it early.
  explicit CRefreshHold(THomeView& view) : m_view(view) { m_view.SetRefreshAllowed(false); }
  ~CRefreshHold() { m_view.SetRefreshAllowed(true); }
  CRefreshHold(const CRefreshHold&) = delete;
  CRefreshHold& operator=(const CRefreshHold&) = delete;

 private:
  THomeView& m_view;
};

}  // namespace

// An address that is no start page link leaves cancel untouched, so the browser goes on with it.
void THomeView::HandleStartPageLink(const std::u16string& url, bool& cancel) {
  const EStartPageLink link = ClassifyStartPageLink(url);
  if (link == EStartPageLink::kNone) return;
  cancel = true;
  // Lives until RunLink returns, modal dialogs included, and is lifted on every way out. A rebuild
  // in the middle of a command could replace the page elements and links it works from.
  CRefreshHold hold(*this);
  RunLink(link, url);
}

void THomeView::RunLink(EStartPageLink link, const std::u16string& url) {
  switch (link) {
    case EStartPageLink::kTool: {
      // Null when the link's number names no tool on the current page; the click then does
      // nothing.
      CDocument* tool = LinkedDocument(link, url);
      // A tool already open in a view comes to the front rather than in a second view.
      if (IViewService* views = AvailableViewService(); views && tool) views->ShowDocument(tool, nullptr, u"");
      return;
    }
    case EStartPageLink::kProperty: return ShowDocumentProperties(url);
    case EStartPageLink::kTaskView:
    case EStartPageLink::kVariableStore:
    case EStartPageLink::kFinancialView:
    case EStartPageLink::kProjectView: return OpenProjectView(link);
    case EStartPageLink::kNewBallot: return NewBallot();
    case EStartPageLink::kHelp:
      if (Application)
        Application->HelpCommand(HELP_CONTEXT, static_cast<std::intptr_t>(StartPageLinkNumber(link, url)));
      return;
    case EStartPageLink::kShowHow:
    case EStartPageLink::kGettingStarted: OpenWebAddress(ConfiguredWebPage(link)); return;
    case EStartPageLink::kAddTool: return PopupToolsMenu();
    case EStartPageLink::kCustomize: return ShowCustomizeDialog();
    case EStartPageLink::kTask: return ShowTaskProperties(url);
    case EStartPageLink::kToolsPage:
    case EStartPageLink::kTasksPage: return ShowListPage(link, url);
    default: return;
  }
}

CDocument* THomeView::LinkedDocument(EStartPageLink link, const std::u16string& url) const {
  const std::int64_t id = StartPageLinkNumber(link, url);
  // The sign is tested before the cast, because -1 would turn into 4294967295 and be looked up as
  // if it were a real link id.
  return id < 0 ? nullptr : m_builder.DocumentOfLink(static_cast<std::uint32_t>(id));
}

void THomeView::OpenProjectView(EStartPageLink link) {
  IViewService* views = AvailableViewService();
  CProjectDocument* project = OpenProject();
  // Both are tested before the switch, so its cases use them unchecked.
  if (!views || !project) return;
  switch (link) {
    case EStartPageLink::kTaskView: views->ShowDocument(project->GetTaskDoc(), nullptr, u""); return;
    case EStartPageLink::kVariableStore: views->ShowDocument(project->GetDataDoc(), nullptr, u""); return;
    // Financial figures and project overview are the same document in the same view type; only the
    // last argument, u"financial" or u"project", tells them apart.
    case EStartPageLink::kFinancialView: views->ShowDocument(project, &CLSID_TProjectView, u"financial"); return;
    default: views->ShowDocument(project, &CLSID_TProjectView, u"project"); return;
  }
}

void THomeView::ShowListPage(EStartPageLink link, const std::u16string& url) {
  const std::int64_t page = StartPageLinkNumber(link, url);
  // Links count pages from 1 and the builder from 0, so page 2 becomes index 1. Page 0 or a
  // negative number must stop here, as subtracting 1 and casting to size_t would give a huge
  // index.
  if (page < 1) return;
  const bool tasks = link == EStartPageLink::kTasksPage;
  if (tasks)
    m_builder.SetTasksPage(static_cast<std::size_t>(page - 1));
  else
    m_builder.SetToolsPage(static_cast<std::size_t>(page - 1));
  // Comes before the measuring below, which has to see the section where the new content puts it.
  FillStartPage();
  // The page turned shows from its section's top, where the user reads on, rather than
  // wherever the longer page before stood.
  if (auto section = PageElement(tasks ? u"tasks-content" : u"status-content")) {
    const vcl::TPoint at = GetScrollPosition();
    int left = 0, top = 0;
    GetElementPosition(section.get(), &left, &top);
    // Scrolls up only. With the section's top at 400, a view standing at 900 moves to 400, while
    // one at 100 stays where it is. The horizontal position is kept.
    if (top < at.Y) ScrollTo(at.X, top);
  }
}

// A list of exactly one page's length does not count as longer, and neither does a section that is
// switched off. The answer is kept in m_listed, so the destructor undoes only what this
// constructor did, even if the lists change in between.
THomeView::TEveryRowListed::TEveryRowListed(THomeView& view)
    : m_view(view),
      m_listed((view.m_settings.tools.shown && view.m_builder.ListedTools() > CStartPageBuilder::kToolsPerPage) ||
               (view.m_settings.tasks.shown && view.m_builder.ListedTasks() > CStartPageBuilder::kTasksPerPage)) {
  if (m_listed) m_view.ShowEveryRow(true);
}

THomeView::TEveryRowListed::~TEveryRowListed() {
  if (m_listed) m_view.ShowEveryRow(false);
}

void THomeView::ShowEveryRow(bool every) {
  // The builder's switch shows on the page only once it is filled again, so each change of it, on
  // or off, costs one rebuild.
  m_builder.SetEveryRow(every);
  FillStartPage();
}

void THomeView::ShowDocumentProperties(const std::u16string& url) {
  CDocument* document = LinkedDocument(EStartPageLink::kProperty, url);
  if (!document) return;
  // Captured before the dialog opens, since the dialog edits the document itself and the earlier
  // state could not be had afterwards.
  std::unique_ptr<CUndoRedoMomento> before = CUndoRedoMomento::CaptureDocument(document);
  TDocumentPropertyDialog dialog(this);
  dialog.SetDocument(document, StartPageLinkPage(url), EToolFields::Shown, EDocumentEditing::Editable);
  dialog.ShowModal();
  // The dialog's result is not consulted: the captured state goes to the history however the
  // dialog was closed.
  m_undo.Record(*before, m_project);
  EnableUndoCommands();
}

void THomeView::ShowTaskProperties(const std::u16string& url) {
  const std::int64_t id = StartPageLinkNumber(EStartPageLink::kTask, url);
  CTask* task = id < 0 ? nullptr : m_builder.TaskOfLink(static_cast<std::uint32_t>(id));
  ITaskPropertyEditor* editor = GetTaskPropertyEditor();
  // Leaves before anything is captured, so a link to an unknown task or a missing editor adds
  // nothing to the undo history.
  if (!task || !editor) return;
  std::unique_ptr<CUndoRedoMomento> before = CUndoRedoMomento::CaptureTask(task);
  editor->EditTask(this, task);
  m_undo.Record(*before, m_project);
  EnableUndoCommands();
}

// The menu opens below the "Add a Tool" link, at its left edge.
void THomeView::PopupToolsMenu() {
  auto element = PageElement(u"AddTool");
  // Without an element of that id on the page there is nothing to place the menu by, and none
  // opens.
  if (!element) return;
  int x = 0, y = 0;
  GetElementPositionOnScreen(element.get(), &x, &y);
  LONG height = 0;
  element->get_offsetHeight(&height);
  // A link whose top is at 200 on the screen and which is 18 high opens the menu at 218. The
  // height starts at 0, so if it cannot be read the menu opens at the link's top edge.
  pmTools->Popup(x, y + static_cast<int>(height));
}

void THomeView::NewBallot() {
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetNewCommand() : nullptr;
  if (!command) return;
  // The arguments live on the stack and are passed by address, so they are valid only until
  // Execute returns.
  presenters::CNewTemplateCommandArgs args(u"Ballot");
  command->Execute(&args);
}

void THomeView::ShowCustomizeDialog() {
  // Declared before the dialog, which gets only a raw pointer to it: locals go in reverse order,
  // so the view model outlives the dialog.
  std::unique_ptr<presenters::ICustomizeHomepageDialogViewModel> viewModel(
      m_viewModel ? m_viewModel->CreateCustomizeHomepageDialogViewModel() : nullptr);
  TCustomizeHomepageDialog dialog(this);
  dialog.Setup(GetServiceBroker(), viewModel.get());
  if (dialog.ShowModal() != mrOk) return;
  // The settings are read first because the layout among them chooses which page file is loaded.
  ReadStartPageSettings();
  LoadStartPage();
}
