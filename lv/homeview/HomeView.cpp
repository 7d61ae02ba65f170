/*
 * The home view of a project: a local HTML page whose sections are filled with markup from
 * m_builder and the view model. Observers on tasks, data items, phases, documents and respondents
 * restart one timer, and its expiry leads through OnRefresh to FillStartPage, unless refreshing is
 * barred, when the request is kept for later. The page's script reports folded sections back
 * through CHomeViewHelper. Settings and user name must be read before the page is loaded, because
 * completion of the load fills it at once.
 */
#include "lv/homeview/HomeView.h"

#include "core/ballots/ConsensusDocument.h"
#include "core/catalog/CustomDefChange.h"
#include "core/tasks/TaskDocument.h"
#include "groundwork/DateUtil.h"
#include "groundwork/HttpUtil.h"
#include "groundwork/ResourceUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Timers.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/HomeViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlStreams.h"

using namespace vcl;

namespace {

constexpr char16_t kBlankPage[] = u"about:blank";

// Null when the service is missing or not available; the callers hand that null on to the settings
// functions.
IRegistryService* SharedSettings() {
  auto* store = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  return store && store->IsAvailable() ? store : nullptr;
}

std::u16string CurrentUserName() {
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  const char16_t* name = session && session->IsAvailable() ? session->GetName() : nullptr;
  return name ? name : u"";
}

}  // namespace

// The names under which the page's script can call the helper; DispEnd closes the list.
const CDispatchEntry<CHomeViewHelper>* CHomeViewHelper::DispatchTable() {
  static const CDispatchEntry<CHomeViewHelper> kTable[] = {
      DispEntry<&CHomeViewHelper::ToggleSection>(u"toggleSection"),
      DispEnd<CHomeViewHelper>(),
  };
  return kTable;
}

void CHomeViewHelper::ToggleSection(std::u16string toggleId, bool collapsed) {
  m_view->ToggleSection(toggleId, collapsed);
}

// The document must be a project: the cast result is dereferenced for m_builder at once, and
// CreateHomeView makes the check beforehand. When a collection reports an added member, the data
// argument is that member, which is put under watch so that its own changes are noticed too.
THomeView::THomeView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document)
    : THtmlView(owner, document),
      m_factory(factory),
      m_project(dynamic_cast<CProjectDocument*>(document)),
      m_builder(*m_project, m_settings),
      m_tasksObserver([this](CTasks*, int kind, std::intptr_t data) {
        if (kind == kNotifyMemberAdded) WatchTask(reinterpret_cast<CTask*>(data));
        RestartTimer();
      }),
      m_taskObserver([this](CTask*, int, std::intptr_t) { RestartTimer(); }),
      m_dataItemsObserver([this](CDataItems*, int kind, std::intptr_t data) {
        if (kind == kNotifyMemberAdded) m_dataItemObserver.Watch(reinterpret_cast<CDataItem*>(data));
        RestartTimer();
      }),
      m_dataItemObserver([this](CDataItem*, int, std::intptr_t) { RestartTimer(); }),
      m_phasesObserver([this](CPhases*, int kind, std::intptr_t data) {
        if (kind == kNotifyMemberAdded) WatchPhase(reinterpret_cast<CPhase*>(data));
      }),
      m_phaseObserver([this](CPhase*, int, std::intptr_t) { RestartTimer(); }),
      m_documentsObserver([this](CPhaseDocuments*, int kind, std::intptr_t data) {
        if (kind == kNotifyMemberAdded) WatchDocument(reinterpret_cast<CDocument*>(data));
        RestartTimer();
      }),
      m_documentObserver([this](CDocument* document, int, std::intptr_t) {
        // The respondents are looked up again at each notification, so a list that was not there
        // when the document was first watched is still picked up.
        WatchRespondents(document);
        RestartTimer();
      }),
      m_summaryObserver([this](CDocumentSummary*, int, std::intptr_t) { RestartTimer(); }),
      m_scheduleObserver([this](CDocumentSchedule*, int, std::intptr_t) { RestartTimer(); }),
      m_respondentsObserver([this](CRespondents* respondents, int, std::intptr_t) {
        // The kind of change is not examined; all present members are watched again, which covers
        // whoever was added.
        for (int32_t i = 0; i < respondents->GetCount(); ++i)
          m_respondentObserver.Watch(respondents->GetAt(static_cast<uint32_t>(i)));
      }),
      m_respondentObserver([this](CRespondent*, int, std::intptr_t) { RestartTimer(); }),
      m_financialObserver([this](CProjectFinancial*, int, std::intptr_t) { RestartTimer(); }),
      m_catalogObserver([this](CCatalogItem*, int kind, std::intptr_t data) { OnFinancialCatalogChange(kind, data); }) {
  SetName(u"HomeView");
  SetCaption(LoadLvString(IDS_HOME_CAPTION));
  wbBrowser->Browser().SetExternal(&m_helper);
  // The start pages are our own: their scripts fold the sections.
  wbBrowser->Browser().AllowFolder(platform::ToUtf8(groundwork::GetLocaleResourcePath(true)), /*trusted=*/true);
  tTimer = New<TTimer>(this);
  // The timer rests until a notification starts it through RestartTimer.
  tTimer->SetEnabled(false);
  tTimer->SetInterval(kRefreshDelayMs);
  tTimer->OnTimer = [this](TObject*) { OnTimerExpired(); };
  CreateToolsMenu();
  CreateViewMenu();
  // Comes last because the observers' callbacks use the timer created above.
  WatchProject();
}

THomeView::~THomeView() {
  // A printout that never ended gives the page back while the view is whole.
  m_printingEveryRow.reset();
  // The helper is a member of this view, so the browser has to let go of it before the view is
  // gone.
  if (wbBrowser) wbBrowser->Browser().SetExternal(nullptr);
}

// Null for a document that is not a project.
TBaseView* CreateHomeView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document) {
  if (!dynamic_cast<CProjectDocument*>(document)) return nullptr;
  return New<THomeView>(owner, factory, document);
}

void THomeView::GetViewTypeId(GUID& viewType) { viewType = CLSID_THomeView; }

// Observers
void THomeView::WatchProject() {
  CTaskDocument* taskDocument = m_project->GetTaskDoc();
  // Tasks still to be read are followed as they join: the page lists them meanwhile from
  // their summaries.
  if (CTasks* tasks = taskDocument ? taskDocument->GetLoadedTasks() : nullptr) {
    m_tasksObserver.Watch(tasks);
    for (int32_t i = 0; i < tasks->GetCount(); ++i) WatchTask(tasks->GetAt(static_cast<uint32_t>(i)));
  }
  if (CDataStore* store = m_project->GetDataStore(); store && store->GetDataItemsAsLoaded()) {
    CDataItems* items = store->GetDataItemsAsLoaded();
    m_dataItemsObserver.Watch(items);
    for (int32_t i = 0; i < items->GetCount(); ++i) m_dataItemObserver.Watch(items->GetAt(static_cast<uint32_t>(i)));
  }
  if (CPhases* phases = m_project->GetPhases()) {
    m_phasesObserver.Watch(phases);
    for (int32_t i = 0; i < phases->GetCount(); ++i) WatchPhase(phases->GetAt(static_cast<uint32_t>(i)));
  }
  if (CProjectFinancial* financial = m_project->GetProjectFinancial()) {
    // The catalog item is followed as well, since the settings of custom financial properties go
    // by property name and have to move when one is renamed.
    m_financialObserver.Watch(financial);
    m_catalogObserver.Watch(financial->GetCatalogItem());
  }
}

void THomeView::OnFinancialCatalogChange(int kind, std::intptr_t data) {
  const auto* change = reinterpret_cast<const CCustomDefChange*>(data);
  // The data is read as a definition change only after the kind has been tested, as other kinds
  // may carry something else.
  if (kind != kNotifyPropertyChanged || !change || change->GetChangeType() != CCustomDefChange::ctPropertyNameChanged)
    return;
  // The stored switch moves from the old name to the new one before the settings are read again;
  // read earlier, they would still reflect the old name.
  MoveCustomFinancialSwitch(SharedSettings(), change->GetOldValue(), change->GetNewValue());
  ReadStartPageSettings();
  RestartTimer();
}

void THomeView::WatchTask(CTask* task) { m_taskObserver.Watch(task); }

// Watches the phase, its list of documents and the documents now in it. It serves both the first
// pass over the project and phases added later.
void THomeView::WatchPhase(CPhase* phase) {
  if (!phase) return;
  m_phaseObserver.Watch(phase);
  CPhaseDocuments* documents = phase->GetDocs();
  if (!documents) return;
  m_documentsObserver.Watch(documents);
  for (int32_t i = 0; i < documents->GetCount(); ++i) WatchDocument(documents->GetAt(static_cast<uint32_t>(i)));
}

// Summary and schedule send their own notifications, so each is watched beside the document.
void THomeView::WatchDocument(CDocument* document) {
  if (!document) return;
  m_documentObserver.Watch(document);
  m_summaryObserver.Watch(document->GetSummary());
  m_scheduleObserver.Watch(document->GetSchedule());
  WatchRespondents(document);
}

void THomeView::WatchRespondents(CDocument* document) {
  // The cast gives null for any document that is not a ballot, and nothing more is watched for it.
  auto* ballot = dynamic_cast<CConsensusDocument*>(document);
  CRespondents* respondents = ballot ? ballot->GetRespondents() : nullptr;
  if (!respondents) return;
  m_respondentsObserver.Watch(respondents);
  for (int32_t i = 0; i < respondents->GetCount(); ++i)
    m_respondentObserver.Watch(respondents->GetAt(static_cast<uint32_t>(i)));
}

// Refresh: a burst of notifications restarts the timer, so the page is rebuilt once.
void THomeView::RestartTimer() {
  // Enabling a timer that already runs would not restart its interval, hence off and on again.
  // With a second notification halfway through the delay, the page is rebuilt once, one and a half
  // delays after the first.
  tTimer->SetEnabled(false);
  tTimer->SetEnabled(true);
}

void THomeView::OnTimerExpired() {
  // The timer would otherwise fire again after each interval.
  tTimer->SetEnabled(false);
  OnRefresh();
}

void THomeView::OnRefresh() {
  // A refresh that arrives while barred is noted instead of lost; one that is carried out clears
  // the note.
  m_refreshPending = !m_refreshAllowed;
  if (m_refreshAllowed) FillStartPage();
}

void THomeView::SetRefreshAllowed(bool allowed) {
  m_refreshAllowed = allowed;
  // However many refreshes were held back, lifting the bar starts the timer once, and changes that
  // follow closely are taken in by the same rebuild.
  if (!allowed || !m_refreshPending) return;
  m_refreshPending = false;
  RestartTimer();
}

void THomeView::OnInitialize() {
  // The view model is made before the page loads, since the welcome section is filled from it;
  // without a factory that section stays unfilled.
  if (m_factory) m_viewModel.reset(m_factory->CreateHomeViewModel());
  // The user-defined tools are offered only where their template exists.
  presenters::ICommand* newTool = m_viewModel ? m_viewModel->GetNewCommand() : nullptr;
  presenters::CNewTemplateCommandArgs userDefined(presenters::kUserDefinedTemplateType);
  miNewUserDefinedTool->SetVisible(newTool && newTool->IsAvailable(&userDefined));
  m_userName = CurrentUserName();
  m_builder.SetUser(m_userName);
  ReadStartPageSettings();
  NavigateAndWait(wbBrowser, kBlankPage, nullptr);
  LoadStartPage();
}

// The order matters: the first read replaces m_settings as a whole, so the custom financial
// switches are added after it. The leading :: picks the free function instead of this method.
void THomeView::ReadStartPageSettings() {
  IRegistryService* store = SharedSettings();
  m_settings = ::ReadStartPageSettings(store);
  ReadCustomFinancialSettings(store, m_project->GetDataStore(), m_settings.financial);
}

// Style 1 takes the two-column page, any other value the single-column one.
std::u16string THomeView::StartPagePath() const {
  return groundwork::GetLocaleResourcePath(true) +
         (m_settings.style == 1 ? u"views/startpage_2col.htm" : u"views/startpage_1col.htm");
}

// The page's document-complete fills it as it arrives. A page that completed during the
// wait is not filled again: that would write the same text once more, since only the
// page's own scripts ran in between and they start nothing after the load.
void THomeView::LoadStartPage() {
  // Cleared before navigating, because the completion of the blank page may already have set it.
  m_pageLoaded = false;
  NavigateAndWait(wbBrowser, (u"file://" + groundwork::HttpEncodeUrl(StartPagePath())).c_str(), nullptr);
  if (!m_pageLoaded) FillStartPage();
}

void THomeView::DoDocumentComplete() {
  FillStartPage();
  // Set after the fill, so LoadStartPage can take the flag to mean that the fill has been run.
  m_pageLoaded = true;
}

platform::ComPtr<IHTMLElement> THomeView::PageElement(const char16_t* id) const {
  auto document3 = webtext::QueryAs<IHTMLDocument3>(Document().get(), IID_IHTMLDocument3);
  IHTMLElement* found = nullptr;
  // The call can succeed and still find nothing, so the pointer is tested as well as the result.
  if (!document3 || FAILED(document3->getElementById(ATL::CComBSTR(id), &found)) || !found) return {};
  return platform::ComPtr<IHTMLElement>::Adopt(found);
}

// Replaces the content of the page's element of that id; nothing when the page lacks it.
void THomeView::SetSectionHtml(const char16_t* id, const std::u16string& html) {
  if (auto element = PageElement(id)) element->put_innerHTML(ATL::CComBSTR(html.c_str()));
}

void THomeView::FillStartPage() {
  // The blank page has no sections, yet its completion comes through here too.
  if (!wbBrowser || wbBrowser->LocationURL() == kBlankPage) return;
  auto document = Document();
  if (!document) return;
  std::u16string today;
  FormatDate(groundwork::GetCurrentDate(), u"dddddd", today);
  SetSectionHtml(u"today-content", today);
  // Taken anew at each fill and handed over before any section is built, so a page left open past
  // midnight moves to the new day with its next refresh.
  m_builder.SetToday(groundwork::GetCurrentDate());
  // A section that is switched off is not built at all, and its element in the page is not
  // touched.
  if (m_settings.tasks.shown) SetSectionHtml(u"tasks-content", m_builder.BuildTasksSection());
  if (m_settings.tools.shown) SetSectionHtml(u"status-content", m_builder.BuildStatusSection());
  if (m_settings.welcome.shown && m_viewModel) {
    const auto state =
        m_settings.welcome.collapsed ? presenters::EWelcomeSection::kCollapsed : presenters::EWelcomeSection::kExpanded;
    const char16_t* welcome = m_viewModel->GetWelcomeHtml(state);
    // A null text from the view model empties the section.
    SetSectionHtml(u"welcome-content", welcome ? welcome : u"");
  }
  if (m_settings.variables.shown) SetSectionHtml(u"variables-content", m_builder.BuildVariablesSection());
  if (m_settings.ballots.shown) SetSectionHtml(u"ballots-content", m_builder.BuildBallotsSection());
  if (m_settings.financial.shown) SetSectionHtml(u"financial-content", m_builder.BuildFinancialSection());
  // Runs once all sections have their new content, so that the script meets the elements now in
  // the page and not those just replaced.
  HtmlExecScript(document.get(), u"setupBehaviors", nullptr);
  UpdateScrollBarsWhenShown();
}

void THomeView::ToggleSection(const std::u16string& toggleId, bool collapsed) {
  // The settings are read again when the state was stored, so the next fill builds the section as
  // the user left it. The page is not refilled here, as its script has done the folding.
  if (StoreSectionCollapsed(SharedSettings(), toggleId, collapsed)) ReadStartPageSettings();
}
