// The consensus view itself: its construction with the set-up panel, its life cycle as an
// MDI child, and the pages it shows for each voting state with the state changes their
// links ask for. Menus and commands, page events, results, panes, saving and the sync with
// the source form live in the ConsensusCommands, ConsensusPageEvents, ConsensusResults,
// ConsensusViewPanes, ConsensusSaveAs and ConsensusSync files.

#include "lv/consensusview/ConsensusView.h"

#include "core/ballots/ConsensusDocUtil.h"
#include "core/ballots/ConsensusXMLHelper.h"
#include "core/document/PropertyMap.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/InputQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/HttpUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/chartdialogs/GraphViewer.h"
#include "lv/consensusview/ConsensusSaveAs.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "servicehub/BallotService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlStreams.h"

using namespace vcl;

namespace {

// Runs a ballot through its life in one window: a set-up panel of native controls, then HTML pages
// for choosing a voter, voting and results. The document's voting state decides what is shown: a
// handler sets the state, then navigates, and the loaded page gets a body built for that state.
// Links come back through DoBeforeNavigate, which cancels the navigation and changes the state
// instead. Answers collect in the document while a voter votes, and casting moves them to that
// voter. OnUninitialize clears m_document, and the guards on it then end late calls early.
constexpr char16_t kBlankPage[] = u"about:blank";
constexpr char16_t kVoterSelectionPage[] = u"consensus_voter_selection";
constexpr char16_t kBallotPage[] = u"consensus_ballot";
constexpr char16_t kResultsPage[] = u"consensus_results";
// Four entries fill the 400 pixel navigation strip. In each, the icon takes pixels 2 to 18 and the
// label starts at 22 and is 76 wide, which leaves 2 free at the right.
constexpr int kNavigationEntryWidth = 100;
// The commands whose captions follow the state.

// The Boolean conversion of the view settings: "-1" true, "0" false.
std::u16string BoolText(bool value) { return value ? u"-1" : u"0"; }
// A number other than zero counts as true, so "1" reads the same as the "-1" that BoolText writes.
bool TextBool(const char16_t* text) { return groundwork::BaseStrToInt(text, 0) != 0; }

// A stored setting overrides the member. A missing one is written from the member's present value,
// so after the first call the map holds the default.
void ReadOrWrite(CPropertyMap* map, const char16_t* key, bool& member) {
  if (map->Contains(key, false))
    member = TextBool(map->GetValue(key));
  else
    map->SetValue(key, BoolText(member).c_str());
}

platform::ComPtr<IHTMLElement> ElementById(IHTMLDocument2* document, const std::u16string& id) {
  auto document3 = webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3);
  IHTMLElement* found = nullptr;
  if (!document3 || FAILED(document3->getElementById(ATL::CComBSTR(id.c_str()), &found)) || !found) return {};
  // getElementById returns a pointer that already carries a reference. Adopt takes that one over;
  // a further AddRef would leak the element.
  return platform::ComPtr<IHTMLElement>::Adopt(found);
}

// Null for the set-up states, which have no HTML page. Callers also use the result to ask whether
// a page belongs to the state.
const char16_t* PageOfState(EVotingState state) {
  switch (state) {
    case vsVoterSelection: return kVoterSelectionPage;
    case vsVoting: return kBallotPage;
    case vsViewResults:
    case vsComplete: return kResultsPage;
    default: return nullptr;
  }
}

// The page leaves the event's own action undone.
void RefuseDefault(IHTMLEventObj* event) {
  // A VARIANT holding a Boolean owns no memory, so it needs no clearing afterwards.
  VARIANT no;
  no.vt = VT_BOOL;
  no.boolVal = VARIANT_FALSE;
  event->put_returnValue(no);
}

}  // namespace

// Null for a document that is no consensus document, before a view is built for it.
TBaseView* CreateConsensusView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document) {
  if (!dynamic_cast<CConsensusDocument*>(document)) return nullptr;
  return New<TConsensusView>(owner, factory, document);
}

TConsensusView::TConsensusView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document)
    : THtmlView(owner, document), m_factory(factory) {
  SetName(u"ConsensusView");
  SetCaption(LoadLvString(IDS_BALLOT_VIEW_CAPTION));
  SetHelpContext(kHelpContext);
  // The cast gives null for another type of document; the methods below test for that before they
  // use it.
  m_document = dynamic_cast<CConsensusDocument*>(document);
  if (m_factory) m_viewModel.reset(m_factory->CreateBallotViewModel());
  CreatePanes();
  // The panel's labels have to exist before HighlightNavigationLabel runs below, as it changes the
  // font of the four of them.
  CreateSetupPanel();
  BuildMenus();
  BindViewCommandMenus();
  HighlightNavigationLabel(lblGeneral);
  // The observers are made and given their owner before AttachVoterObservers hands their addresses
  // to the voters.
  m_voterObserver = std::make_unique<CObserverHelper<CRespondent, TConsensusView>>();
  m_voterObserver->SetOwner(this);
  m_votersObserver = std::make_unique<CObserverHelper<CRespondents, TConsensusView>>();
  m_votersObserver->SetOwner(this);
  AttachVoterObservers();
  // The host pages come from the locale resource folder; they run no scripts.
  if (wbBrowser)
    wbBrowser->Browser().AllowFolder(platform::ToUtf8(groundwork::GetLocaleResourcePath(true)), /*trusted=*/false);
  if (aeHtml) aeHtml->OnMessage = [this](TMsg& msg, bool& handled) { OnConsensusApplicationMessage(msg, handled); };
  OnClose = [this](TObject*, TCloseAction&) { FormClosed(); };
}

TConsensusView::~TConsensusView() {
  // The helpers go while the view is still whole. The save-as helper was built on a reference to
  // this view and must not outlive it.
  m_voterObserver.reset();
  m_votersObserver.reset();
  m_viewModel.reset();
  m_saveAs.reset();
}

bool TConsensusView::Resolve(const GUID& iid, void** out) {
  *out = nullptr;
  // The document itself answers for its name. Other interfaces are asked of the save-as helper,
  // which SaveAs creates on first use.
  if (m_document && iid == IID_INameProvider) *out = static_cast<INameProvider*>(m_document);
  if (!*out) SaveAs().Resolve(iid, out);
  return *out != nullptr;
}

// Builds the set-up controls in code. The view owns each of them, while SetParent decides what is
// drawn inside what: the scroll box holds the header and the ballot page, and the header holds the
// title and the navigation strip.
void TConsensusView::CreateSetupPanel() {
  pnlBallot = New<TScrollBox>(this);
  pnlBallot->SetName(u"pnlBallot");
  pnlBallot->SetParent(this);
  pnlBallot->SetAlign(alClient);
  pnlBallot->SetBorderStyle(TBorderStyle::bsNone);
  pnlBallot->SetColor(clWindow);
  // Stays hidden until ShowSetup, so a ballot that opens in a later state never flashes the
  // set-up.
  pnlBallot->SetVisible(false);

  pnlHeader = New<TPanel>(this);
  pnlHeader->SetName(u"pnlHeader");
  pnlHeader->SetParent(pnlBallot);
  pnlHeader->SetBounds(0, 0, 620, 72);
  pnlHeader->SetBevelOuter(bvNone);
  pnlHeader->SetCaption(u"");
  pnlHeader->SetColor(clWindow);
  pnlInnerHeader = New<TPanel>(this);
  pnlInnerHeader->SetName(u"pnlInnerHeader");
  pnlInnerHeader->SetParent(pnlHeader);
  pnlInnerHeader->SetBounds(10, 4, 600, 30);
  pnlInnerHeader->SetBevelOuter(bvNone);
  pnlInnerHeader->SetCaption(u"");
  Label1 = New<TLabel>(this);
  Label1->SetName(u"Label1");
  Label1->SetParent(pnlInnerHeader);
  Label1->SetCaption(u"Ballot Setup");
  Label1->SetBounds(0, 4, 300, 24);
  Label1->Font().SetSize(14);
  Label1->Font().SetStyle(fsBold);

  pnlNavigation = New<TPanel>(this);
  pnlNavigation->SetName(u"pnlNavigation");
  pnlNavigation->SetParent(pnlHeader);
  pnlNavigation->SetBounds(10, 40, 4 * kNavigationEntryWidth, 28);
  pnlNavigation->SetBevelOuter(bvNone);
  pnlNavigation->SetCaption(u"");
  // Each row holds the addresses of the view's members, so the loop can create a panel, image and
  // label and store them where the rest of the class finds them.
  struct Entry {
    TPanel** panel;
    TLabel** label;
    TImage** image;
    const char16_t* panelName;
    const char16_t* labelName;
    const char16_t* imageName;
    const char16_t* caption;
  };
  const Entry entries[] = {
      {&pnlGeneral, &lblGeneral, &imgGeneral, u"pnlGeneral", u"lblGeneral", u"imgGeneral", u"General"},
      {&pnlVoters, &lblVoters, &imgVoters, u"pnlVoters", u"lblVoters", u"imgVoters", u"Voters"},
      {&pnlCandidates, &lblCandidates, &imgCandidates, u"pnlCandidates", u"lblCandidates", u"imgCandidates",
       u"Candidates"},
      {&pnlCriteria, &lblCriteria, &imgCriteria, u"pnlCriteria", u"lblCriteria", u"imgCriteria", u"Criteria"},
  };
  // The index becomes the tag of image and label, and OnPageChange passes that tag to GoToPage.
  // The order of the table therefore has to be the order of the ballot page's page numbers.
  for (int i = 0; i < 4; ++i) {
    const Entry& e = entries[i];
    *e.panel = New<TPanel>(this);
    (*e.panel)->SetName(e.panelName);
    (*e.panel)->SetParent(pnlNavigation);
    (*e.panel)->SetBounds(i * kNavigationEntryWidth, 0, kNavigationEntryWidth, 28);
    (*e.panel)->SetBevelOuter(bvNone);
    (*e.panel)->SetCaption(u"");
    *e.image = New<TImage>(this);
    (*e.image)->SetName(e.imageName);
    (*e.image)->SetParent(*e.panel);
    (*e.image)->SetBounds(2, 6, 16, 16);
    (*e.image)->SetTag(i);
    (*e.image)->OnClick = [this](TObject* sender) { OnPageChange(sender); };
    *e.label = New<TLabel>(this);
    (*e.label)->SetName(e.labelName);
    (*e.label)->SetParent(*e.panel);
    (*e.label)->SetCaption(e.caption);
    (*e.label)->SetBounds(22, 6, kNavigationEntryWidth - 24, 16);
    (*e.label)->SetTag(i);
    (*e.label)->OnClick = [this](TObject* sender) { OnPageChange(sender); };
    // The handlers outlive the loop and its table, so they capture the label pointer by value and
    // not the table row.
    TLabel* label = *e.label;
    // The bold label stands for the page already open, so it gets no hand cursor.
    label->OnMouseEnter = [label](TObject*) {
      if (!(label->Font().Style() & fsBold)) label->SetCursor(crHandPoint);
    };
    label->OnMouseLeave = [label](TObject*) {
      if (!(label->Font().Style() & fsBold)) label->SetCursor(crDefault);
    };
  }

  BallotPage = New<TBallotPage>(this);
  BallotPage->SetParent(pnlBallot);
  BallotPage->SetBounds(10, 76, 600, 440);
}

// One observer serves the list and one other serves every voter in it. Voters added later are
// attached by the list's own notice in OnSubjectNotify.
void TConsensusView::AttachVoterObservers() {
  if (!m_document) return;
  CRespondents* voters = m_document->GetRespondents();
  voters->Attach(m_votersObserver.get());
  for (uint32_t i = 0; CRespondent* voter = voters->GetAt(i); ++i) voter->Attach(m_voterObserver.get());
}

void TConsensusView::GetViewTypeId(GUID& viewType) { viewType = CLSID_TConsensusView; }

// ---- Life cycle ----

void TConsensusView::ReadViewSettings() {
  CPropertyMap* map = m_document ? m_document->GetPropertyMap() : nullptr;
  if (!map) return;
  ReadOrWrite(map, u"\\View\\Graph", m_showCharts);
  ReadOrWrite(map, u"\\View\\Comments", m_showComments);
  ReadOrWrite(map, u"\\View\\Breakdown", m_showBreakdown);
  ReadOrWrite(map, u"\\View\\RotateLabels", m_rotateLabels);
  // The sort kind is kept by the document and the sort column by the view, so the two are read
  // separately, but a missing one is written back for both.
  if (map->Contains(u"\\Sort\\Kind", false))
    m_document->SetSortOrder(groundwork::BaseStrToInt(map->GetValue(u"\\Sort\\Kind"), 0));
  else
    map->SetValue(u"\\Sort\\Kind", groundwork::BaseIntToStr(m_document->GetSortOrder(), 10).c_str());
  // A negative stored column is raised to 0 first; cast straight to an unsigned number, -1 would
  // become 4294967295.
  if (map->Contains(u"\\Sort\\Column", false))
    m_sortColumn = static_cast<uint32_t>(std::max(0, groundwork::BaseStrToInt(map->GetValue(u"\\Sort\\Column"), 0)));
  else
    map->SetValue(u"\\Sort\\Column", groundwork::BaseIntToStr(static_cast<int>(m_sortColumn), 10).c_str());
}

// Expects the voting state to be vsNew or vsSetup already: OnSetupFormResize tests it and would
// otherwise lay out the browser instead of the header.
void TConsensusView::ShowSetup() {
  pnlHeader->SetVisible(true);
  pnlBallot->SetVisible(true);
  pnlBallot->SetEnabled(true);
  pnlBallot->BringToFront();
  // The browser's panel lies under the set-up and is disabled so that it takes no clicks or keys
  // meanwhile.
  if (pnlWorkspace) pnlWorkspace->SetEnabled(false);
  BallotPage->BeginSetup(m_document, this);
  OnSetupFormResize();
}

void TConsensusView::OnInitialize() {
  if (wbBrowser) NavigateAndWait(wbBrowser, kBlankPage, nullptr);
  ReadViewSettings();
  if (!m_document) return;
  // A group multi-vote is filled in on a single respondent, the first, who stands for the whole
  // group.
  CRespondent* first = m_document->GetRespondents()->GetAt(0);
  const bool group = m_document->GetBallotType() == CConsensusDocument::btGroupMultiVote;
  switch (m_document->GetVotingState()) {
    case vsNew:
    case vsSetup: ShowSetup(); break;
    case vsVoterSelection: ShowVoterSelection(); break;
    case vsVoting:
      // Which voter was voting is not known when the view opens, so the individual ballot types
      // return to the voter list, while the group's respondent is always the first.
      if (group) {
        m_currentVoter = first;
        ShowBallotOrResults();
      } else {
        ShowVoterSelection();
      }
      break;
    case vsViewResults:
    case vsComplete:
      // The other types show their results without a current voter.
      if (group) m_currentVoter = first;
      ShowBallotOrResults();
      break;
  }
  if (m_viewModel) m_viewModel->AddDependencyResolver(this);
}

// The observers go before the document is let go. With m_document null, later notices and page
// events return at their first test.
void TConsensusView::OnUninitialize() {
  BallotPage->ShowActivePageState();
  m_votersObserver.reset();
  m_voterObserver.reset();
  m_document = nullptr;
}

void TConsensusView::OnActivate() {
  THtmlView::OnActivate();
  // The command router is one instance for the program, so the captions are set again on each
  // activation. In the results states the command speaks of saving results, otherwise of saving
  // the ballot.
  CEventHandler::Instance().SetCaption(
      cmd::kSaveToolAs, LoadLvString(IsShowingResults() ? IDS_BALLOT_SAVE_RESULTS_AS : IDS_BALLOT_SAVE_BALLOT_AS));
  CEventHandler::Instance().SetCaption(cmd::kSaveAsTemplate, LoadLvString(IDS_BALLOT_SAVE_AS_TEMPLATE));
  // The threshold setting is read here and not with the other view settings, so it is taken from
  // the map again each time the view becomes active.
  if (m_document && m_document->GetPropertyMap())
    ReadOrWrite(m_document->GetPropertyMap(), u"\\Results\\Threshold", m_showThreshold);
  AddPanes();
}

void TConsensusView::OnDeactivate() {
  // Undoes OnActivate in reverse: the panes go first, then the base class steps back.
  RemovePanes();
  THtmlView::OnDeactivate();
}

void TConsensusView::RegisterCommands() {
  using V = TConsensusView;
  static constexpr TCommandRow<V> kRows[] = {
      {cmd::kSaveToolAs, &V::OnFileExport},
      {cmd::kSaveAsTemplate, &V::OnFileSaveToolAsTemplate},
  };
  RegisterCommandRows(*this, kRows);
  RegisterSetupUndoCommands();
  RegisterViewCommands();
}

void TConsensusView::OnUpdateCommands() {
  THtmlView::OnUpdateCommands();
  if (!m_document) return;
  CEventHandler& router = CEventHandler::Instance();
  router.EnableCommand(cmd::kSaveAsTemplate, true);
  // The set-up panel and the browser's panel take turns: whichever fits the state is enabled, the
  // other is not.
  const bool setup = IsSettingUp();
  pnlHeader->SetVisible(setup);
  pnlBallot->SetEnabled(setup);
  if (pnlWorkspace) pnlWorkspace->SetEnabled(!setup);
  if (setup) BallotPage->UpdateControlStates();
  UpdateSetupUndoCommands();
  UpdateMenuStates();
  UpdateViewCommandStates();
}

void TConsensusView::OnCommitEdits(ECommitEdits) {
  // The flag stops one commit. OnCanClose clears it when the user answers No, and the next line
  // sets it again, so later commits work as usual.
  if (m_commitAllowed && IsSettingUp()) BallotPage->CommitSetup(/*final=*/false);
  m_commitAllowed = true;
}

// A new ballot is committed without a question, a changed set-up asks whether to keep the changes,
// and a half-filled ballot asks whether its entry may be lost. False keeps the view open.
bool TConsensusView::OnCanClose() {
  if (!m_document) return true;
  const EVotingState state = m_document->GetVotingState();
  if (state == vsNew) {
    BallotPage->CommitSetup(/*final=*/true);
    return true;
  }
  if (state == vsSetup && BallotPage->IsModified()) {
    // No drops the setup's changes, so Escape and the close box only keep the view open.
    const std::u16string question = FormatMessageResource(IDS_BALLOT_COMMIT_CHANGES, {m_document->GetName()});
    // Yes commits the set-up for good. No also closes, but bars the commit that OnCommitEdits
    // would otherwise make. Another answer counts as neither and keeps the view open.
    const int answer = ShowMessageBoxEx(GetProductName(), question, mtConfirmation, MsgDlgSet({mbYes, mbNo}), {}, 0,
                                        nullptr, Corvanta::EEscapeKey::kClosesOnly);
    if (answer == mrYes)
      BallotPage->CommitSetup(/*final=*/true);
    else if (answer == mrNo)
      m_commitAllowed = false;
    return answer == mrYes || answer == mrNo;
  }
  // Answers that are entered but not cast are in the document's responses, which closing clears,
  // so the user is asked first.
  if (m_entryChanged && state == vsVoting)
    return ShowMessageBox(LoadLvString(IDS_BALLOT_ENTRY_LOST), mtConfirmation, MsgDlgSet({mbYes, mbNo})) == mrYes;
  return true;
}

void TConsensusView::FormClosed() {
  // The responses are the working area for the voter at hand; cast votes are stored with the
  // respondents and are not touched.
  if (m_document) m_document->ClearResponses();
}

bool TConsensusView::SupportsService(const GUID& service, int mode) {
  if (!m_document) return false;
  // The set-up is made of native controls, so the services that work on the HTML page are refused
  // while it is open.
  if (IsSettingUp()) return false;
  static const GUID kSpellCheck = ParseClassGuid("F6C360E5-3FE1-43E8-82D6-32AE179A7E52");
  static const GUID kFindReplace = ParseClassGuid("81B77659-6E77-491B-9F7E-158142021F0E");
  // Spell check is refused in every mode, find and replace just in mode 1; the base class decides
  // the rest.
  if (service == kSpellCheck) return false;
  if (service == kFindReplace && mode == 1) return false;
  return THtmlView::SupportsService(service, mode);
}

// ---- Pages ----

bool TConsensusView::IsSettingUp() const {
  return m_document && (m_document->GetVotingState() == vsNew || m_document->GetVotingState() == vsSetup);
}

bool TConsensusView::IsShowingResults() const {
  return m_document && (m_document->GetVotingState() == vsViewResults || m_document->GetVotingState() == vsComplete);
}

// A complete ballot counts as done whoever is current. Otherwise the current voter's finished flag
// decides, and without a current voter the answer is false.
bool TConsensusView::IsVoterDone() const {
  if (!m_document || m_document->GetVotingState() == vsSetup) return false;
  if (m_document->GetVotingState() == vsComplete) return true;
  return m_currentVoter && m_currentVoter->GetFinished();
}

// True as well when there are no voters, since no one is left to wait for. OnBallotActivated then
// goes straight to the complete state.
bool TConsensusView::AllVotersFinished() const {
  if (!m_document) return true;
  for (uint32_t i = 0; CRespondent* voter = m_document->GetRespondents()->GetAt(i); ++i)
    if (!voter->GetFinished()) return false;
  return true;
}

std::u16string TConsensusView::HostPagePath(const char16_t* page) const {
  return groundwork::GetLocaleResourcePath(true) + u"views/" + page + u".htm";
}

// The voting state has to be set before this call: the finished page, the stylesheet path and the
// resize at the end are chosen by it.
void TConsensusView::NavigateToHostPage(const char16_t* page) {
  pnlBallot->SetVisible(false);
  if (pnlWorkspace) {
    pnlWorkspace->SetEnabled(true);
    pnlWorkspace->BringToFront();
  }
  if (wbBrowser)
    NavigateAndWait(wbBrowser, (u"file://" + groundwork::HttpEncodeUrl(HostPagePath(page))).c_str(), nullptr);
  OnSetupFormResize();
}

// Forgets the current voter and always moves the document to the voter selection state, from
// whichever state it was in.
void TConsensusView::ShowVoterSelection() {
  m_currentVoter = nullptr;
  if (!m_document) return;
  m_document->SetVotingState(vsVoterSelection);
  NavigateToHostPage(kVoterSelectionPage);
}

void TConsensusView::ShowBallotOrResults() {
  if (!m_document) return;
  // Before an unfinished voter's page is shown, the responses of the previous voter are cleared
  // and this voter's are loaded, or the one would see the other's answers. What is loaded counts
  // as unchanged, so the entry flag is reset.
  if (!IsVoterDone() && m_currentVoter) {
    m_document->ClearResponses();
    m_document->LoadFrom(m_currentVoter);
    m_entryChanged = false;
  }
  // Voting leads to the ballot page; each other state that gets here shows the results.
  NavigateToHostPage(m_document->GetVotingState() == vsVoting ? kBallotPage : kResultsPage);
}

void TConsensusView::OnBallotActivated() {
  if (!m_document) return;
  // The set-up wrote the ballot a new coach content, and the chart in its own window shows
  // the ballot as it was.
  if (ITaskPaneService* panes = TaskPanes(); panes && IsActive()) m_coachPane->AddTo(*panes, m_document);
  ObserveCoachContent();
  if (m_chartWindows) m_chartWindows->CloseViewer(kChartWindowId);
  // A ballot can be set up again after votes were cast. If every voter has already finished, it
  // returns to the results instead of a list with no one left.
  if (AllVotersFinished()) {
    m_document->SetVotingState(vsComplete);
  } else {
    // The set-up may have changed the columns, so a remembered sort column could point at the
    // wrong one. It goes back to 0, and the stored value too where the map has one.
    m_sortColumn = 0;
    if (CPropertyMap* map = m_document->GetPropertyMap(); map && map->Contains(u"\\Sort\\Column", false))
      map->SetValue(u"\\Sort\\Column", u"0");
    if (m_document->GetBallotType() != CConsensusDocument::btGroupMultiVote) return ShowVoterSelection();
    // The group ballot has no list to choose from, so the state and the voter are set here, as
    // ShowVoterSelection and a voter link do for the other types.
    m_document->SetVotingState(vsVoting);
    m_currentVoter = m_document->GetRespondents()->GetAt(0);
  }
  ShowBallotOrResults();
}

void TConsensusView::OnSetupBallotClick() {
  if (!m_document) return;
  // Going back to the set-up leaves the ballot page, so uncast answers are lost and the user may
  // still stay.
  if (m_entryChanged && m_document->GetVotingState() == vsVoting &&
      ShowMessageBox(LoadLvString(IDS_BALLOT_ENTRY_LOST), mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes)
    return;
  // The state changes before ShowSetup, which relies on it for the layout.
  m_document->SetVotingState(vsSetup);
  ShowSetup();
}

void TConsensusView::OnActivateBallotClick() { BallotPage->OnFinishedClick(); }

// The stylesheet has the name of the state's page: while voting, "consensus_ballot.xsl" in the
// "views" folder. A state without a page gives just the folder.
std::string TConsensusView::GetStylesheetPath() const {
  std::u16string path = groundwork::GetLocaleResourcePath(true) + u"views/";
  if (const char16_t* page = m_document ? PageOfState(m_document->GetVotingState()) : nullptr)
    path += std::u16string(page) + u".xsl";
  return platform::ToUtf8(path);
}

void TConsensusView::DoDocumentComplete() {
  // The blank page that OnInitialize loads also ends up here. In the set-up states there is no
  // page to build, so nothing is done.
  if (!m_document || !PageOfState(m_document->GetVotingState())) return;
  BuildPage();
  // The group's inputs are looked up in the body that BuildPage has just inserted, so the votes
  // can be filled in no earlier.
  if (m_document->GetVotingState() == vsVoting) FillGroupVotes();
  OnPageLoaded();
  AttachPageHandlers();
}

void TConsensusView::FillGroupVotes() {
  CMatrixQuestion* matrix = m_document ? m_document->GetMatrixQuestion() : nullptr;
  // A group multi-vote keeps its numbers in the first question of the matrix, with one response
  // per candidate.
  auto* votes = matrix ? dynamic_cast<CInputQuestion*>(matrix->GetQuestions()->GetAt(0)) : nullptr;
  platform::ComPtr<IHTMLDocument2> document = Document();
  if (!votes || !document || m_document->GetBallotType() != CConsensusDocument::btGroupMultiVote) return;
  for (uint32_t i = 0; CMatrixItem* candidate = matrix->GetItems()->GetAt(i); ++i) {
    // With create off, a candidate without votes yields null and its field stays empty; showing
    // the page adds no responses to the ballot.
    CInputResponse* response = votes->GetResponse(candidate->GetKey(), /*create=*/false);
    auto input = webtext::QueryAs<IHTMLInputElement>(
        ElementById(document.get(), BallotGuidText(candidate->GetPersistID())).get(), IID_IHTMLInputElement);
    if (input && response) input->put_value(ATL::CComBSTR(response->GetValue()));
  }
}

void TConsensusView::BuildPage() {
  // Cleared first, so that after an early return no body of an earlier page is taken for the
  // present one.
  m_lastBody.clear();
  if (!m_document) return;
  bool canSync = false;
  // The page offers the sync when the service agrees. If the service is missing or unavailable,
  // the body is built without it.
  auto* service = servicehub::FindService<IBallotService>(servicehub::kBallotServiceGuid);
  if (service && service->IsAvailable())
    canSync = service->CanSyncResults(m_document->CPersist<CConsensusDocument>::GetPersistID());
  const std::u16string body =
      BuildBallotPageBody(m_document, m_currentVoter, wbBrowser ? wbBrowser->Width() : 0, canSync, GetStylesheetPath());
  if (body.empty()) return;
  // Kept before the browser is asked for its document, so the text is at hand even when there is
  // no page to put it in.
  m_lastBody = body;
  platform::ComPtr<IHTMLDocument2> document = Document();
  IHTMLElement* element = nullptr;
  if (!document || FAILED(document->get_body(&element)) || !element) return;
  element->put_innerHTML(ATL::CComBSTR(body.c_str()));
  // get_body hands over a reference in a raw pointer, so it is released by hand.
  element->Release();
}

// The host pages run no scripts; their links and buttons are URLs with a marker in them. A URL
// with a known marker is cancelled and handled here, another leaves cancel as it was, so the host
// pages themselves can load.
void TConsensusView::DoBeforeNavigate(const std::u16string& url, bool& cancel) {
  if (!m_document) return;
  if (url.find(u"ViewResults") != std::u16string::npos) {
    cancel = true;
    m_document->SetVotingState(vsViewResults);
    return ShowBallotOrResults();
  }
  if (url.find(u"button:continue") != std::u16string::npos) {
    cancel = true;
    return ShowVoterSelection();
  }
  if (url.find(u"button:finished") != std::u16string::npos) {
    cancel = true;
    return OnCastBallotClick();
  }
  if (url.find(u"button:sync") != std::u16string::npos) {
    cancel = true;
    return OnSyncBallotClick(nullptr);
  }
  // A voter link carries the voter's GUID text. The first voter whose GUID occurs in the URL
  // becomes current, and the state turns to voting before the page is shown.
  for (uint32_t i = 0; CRespondent* voter = m_document->GetRespondents()->GetAt(i); ++i) {
    if (url.find(BallotGuidText(voter->GetPersistID())) == std::u16string::npos) continue;
    cancel = true;
    m_document->SetVotingState(vsVoting);
    m_currentVoter = voter;
    return ShowBallotOrResults();
  }
}

// ---- Voting ----

void TConsensusView::DoClick() {
  platform::ComPtr<IHTMLDocument2> document = Document();
  if (!document) return;
  IHTMLElement* source = nullptr;
  GetEventSrc(document.get(), &source);
  if (!source) return;
  // The id is read before the click is handled, so it does not depend on what a handler does to
  // the element.
  const std::u16string id = webtext::ElementId(source);
  const bool patched = OnPagePatchClick(source);
  // A click that OnPagePatchClick has dealt with is not taken for an answer as well, but the
  // result cell is selected in both cases.
  if (!patched) OnBallotElementClick(id);
  SelectClickedResultCell(source);
  source->Release();
}

void TConsensusView::DoKeyPress() {
  // Eight digits reach 99999999, which still fits a 32-bit number.
  constexpr size_t kMaxVoteDigits = 8;
  platform::ComPtr<IHTMLDocument2> document = Document();
  if (!m_document || m_document->GetVotingState() != vsVoting || !document) return;
  IHTMLEventObj* raw = nullptr;
  GetLastEvent(document.get(), &raw);
  // Adopt takes over the reference that came with the raw pointer, so each early return below
  // releases it.
  auto event = platform::ComPtr<IHTMLEventObj>::Adopt(raw);
  IHTMLElement* source = nullptr;
  if (!event || FAILED(event->get_srcElement(&source)) || !source) return;
  auto element = platform::ComPtr<IHTMLElement>::Adopt(source);
  auto input = webtext::QueryAs<IHTMLInputElement>(element.get(), IID_IHTMLInputElement);
  ATL::CComBSTR type, value;
  if (!input || FAILED(input->get_type(&type.m_str)) || !type.m_str || std::u16string(type.m_str) != u"text") return;
  LONG key = 0;
  event->get_keyCode(&key);
  // Text fields on the ballot page take digits and nothing else; a minus sign, a point or a letter
  // is refused. With seven digits in a vote field the eighth is let in, the ninth is not.
  bool refuse = key < '0' || key > '9';
  // The length counts only in the field of a candidate's votes.
  if (!refuse && !(BallotIdGuid(webtext::ElementId(element.get())) == GUID_NULL) &&
      SUCCEEDED(input->get_value(&value.m_str)) && value.m_str && std::u16string(value.m_str).size() >= kMaxVoteDigits)
    refuse = true;
  if (!refuse) return;
  RefuseDefault(event.get());
}

// Makes Return press a focused link or image button on each of the ballot's pages. Other keys and
// other elements keep their usual behaviour.
void TConsensusView::DoKeyDown() {
  platform::ComPtr<IHTMLDocument2> document = Document();
  if (!m_document || !PageOfState(m_document->GetVotingState()) || !document) return;
  IHTMLEventObj* raw = nullptr;
  GetLastEvent(document.get(), &raw);
  auto event = platform::ComPtr<IHTMLEventObj>::Adopt(raw);
  LONG key = 0;
  IHTMLElement* source = nullptr;
  if (!event || FAILED(event->get_keyCode(&key)) || key != VK_RETURN || FAILED(event->get_srcElement(&source)) ||
      !source)
    return;
  auto element = platform::ComPtr<IHTMLElement>::Adopt(source);
  ATL::CComBSTR tag, type;
  element->get_tagName(&tag.m_str);
  // The browser may report tag names in capitals, so the name is lowered before it is compared
  // with "a".
  const std::u16string name = tag.m_str ? platform::AsciiLower(std::u16string(tag.m_str)) : u"";
  auto input = webtext::QueryAs<IHTMLInputElement>(element.get(), IID_IHTMLInputElement);
  const bool imageButton =
      input && SUCCEEDED(input->get_type(&type.m_str)) && type.m_str && std::u16string(type.m_str) == u"image";
  if ((name != u"a" && !imageButton) || !wbBrowser) return;
  wbBrowser->Browser().Click(element.get());
  // The key has clicked: the page's own press of a link by Return would click it again (a
  // refused ballot's message would come back at once).
  RefuseDefault(event.get());
}

void TConsensusView::OnBallotElementClick(const std::u16string& id) {
  if (!m_document || m_document->GetVotingState() != vsVoting || id.empty()) return;
  // The entry counts as changed just when the click altered an answer, so a click beside the
  // fields causes no question about lost entries.
  if (ApplyBallotClick(m_document, id)) m_entryChanged = true;
}

// Numbers typed into a group ballot live in the page's input fields until this reads them into the
// document, so it has to run before the votes are checked or saved.
void TConsensusView::CollectGroupVotes() {
  if (!m_document || m_document->GetBallotType() != CConsensusDocument::btGroupMultiVote) return;
  CMatrixQuestion* matrix = m_document->GetMatrixQuestion();
  platform::ComPtr<IHTMLDocument2> document = Document();
  if (!matrix || !document) return;
  for (uint32_t i = 0; CMatrixItem* candidate = matrix->GetItems()->GetAt(i); ++i) {
    auto input = webtext::QueryAs<IHTMLInputElement>(
        ElementById(document.get(), BallotGuidText(candidate->GetPersistID())).get(), IID_IHTMLInputElement);
    ATL::CComBSTR value;
    // A candidate without a field on the page is skipped and keeps the response it has; an empty
    // field is passed on as empty text.
    if (!input || FAILED(input->get_value(&value.m_str))) continue;
    if (ApplyGroupVote(m_document, candidate->GetPersistID(), value.m_str ? std::u16string(value.m_str) : u""))
      m_entryChanged = true;
  }
}

void TConsensusView::OnChooseVoter() {
  // Asks just when there is something to lose: answers changed and the ballot still being filled
  // in.
  if (m_entryChanged && m_document && m_document->GetVotingState() == vsVoting &&
      ShowMessageBox(LoadLvString(IDS_BALLOT_ENTRY_LOST), mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes)
    return;
  ShowVoterSelection();
}

// Checks the answers by the rules of the ballot type, moves them from the document to the current
// voter and goes on to the next page. A refused ballot returns before the voter is touched, so the
// answers stay on the page.
void TConsensusView::OnCastBallotClick() {
  if (!Document() || !m_document || !m_currentVoter) return;
  // Has to come before CheckComplete, which would otherwise judge a group ballot without the
  // numbers just typed.
  CollectGroupVotes();
  CCompleteStatus status;
  const bool complete = m_document->CheckComplete(u"", &status);
  const bool mayAbstain = m_currentVoter->GetAllowSkip();
  auto error = [](std::u16string text) { ShowMessageBox(text, mtError, MsgDlgSet({mbOK})); };
  auto goOn = [] {
    return ShowMessageBox(LoadLvString(IDS_BALLOT_INCOMPLETE_CONTINUE), mtConfirmation, MsgDlgSet({mbOK, mbCancel})) ==
           mrOk;
  };
  switch (m_document->GetBallotType()) {
    case CConsensusDocument::btRatingVote:
      // A voter who may not skip has to answer everything. One who may is asked, and Cancel marks
      // the open cells just as a refusal does.
      if (!complete && (!mayAbstain || !goOn())) return MarkIncompleteCells();
      break;
    case CConsensusDocument::btMultiVote: {
      const int votes = m_document->GetVotesPerVoter();
      const std::u16string n = groundwork::BaseIntToStr(votes, 10);
      // Example with 3 votes per voter: someone who may abstain is refused with 4, asked with 2
      // and accepted with 3; someone who may not abstain needs exactly 3.
      if (mayAbstain && status.Answered > votes) return error(FormatStringResource(IDS_BALLOT_CHOOSE_UP_TO, {n}));
      if (mayAbstain && status.Answered < votes && !goOn()) return;
      if (!mayAbstain && status.Answered != votes) return error(FormatStringResource(IDS_BALLOT_CHOOSE_EXACTLY, {n}));
      break;
    }
    case CConsensusDocument::btGroupMultiVote:
      // Zeros count as answers but not as votes, so the total is tested too: a group ballot filled
      // with zeros is refused.
      if (status.Answered < 1 || GetTotalGroupVotes(m_document) == 0) return error(LoadLvString(IDS_BALLOT_INCOMPLETE));
      break;
  }
  CRespondent* voter = m_currentVoter;
  // Saving changes the voter several times. The observer is suspended so that the notices do not
  // write into the page while it is on its way out.
  voter->SuspendObserver(m_voterObserver.get());
  // Old answers go first, so that after a revote nothing of the earlier ballot remains among the
  // new answers.
  voter->GetRespondentData()->RemoveAll();
  m_document->SaveTo(voter);
  voter->SetFinished(true);
  // The responses may be cleared just after SaveTo has copied them to the voter; the next voter
  // then starts with an empty ballot.
  m_document->ClearResponses();
  voter->ResumeObserver(m_voterObserver.get());
  m_entryChanged = false;
  // The last voter's ballot completes the vote and leads to the results; until then the list comes
  // back for the next one.
  if (AllVotersFinished()) {
    m_document->SetVotingState(vsComplete);
    ShowBallotOrResults();
  } else {
    ShowVoterSelection();
  }
}

// Goes through the weight cells, where weighting is on, and then each pair of candidate and
// criterion. Answered cells are reset as well, so a second try does not keep marks from the first.
void TConsensusView::MarkIncompleteCells() {
  CMatrixQuestion* matrix = m_document ? m_document->GetMatrixQuestion() : nullptr;
  platform::ComPtr<IHTMLDocument2> document = Document();
  if (!matrix || !document) return;
  // An unanswered cell turns light yellow; an answered one takes its row's colour again.
  auto mark = [&](const std::u16string& id, bool answered) {
    platform::ComPtr<IHTMLElement> cell = ElementById(document.get(), id);
    // A cell that the page does not show is passed over.
    if (!cell) return;
    if (answered)
      RemoveHTMLNodeAttribute(cell.get(), u"bgcolor");
    else
      SetHTMLNodeAttribute(cell.get(), u"bgcolor", kIncompleteColour);
  };
  CQuestions* criteria = matrix->GetQuestions();
  // Weight 0 stands for a weight not yet given. The cell's id is "weightcell_" and the criterion's
  // GUID text.
  if (m_document->GetUseWeighting())
    for (uint32_t j = 0; CQuestion* q = criteria->GetAt(j); ++j)
      if (auto* criterion = dynamic_cast<CChoiceQuestion*>(q))
        mark(u"weightcell_" + BallotGuidText(criterion->GetPersistID()), criterion->GetWeight() != 0);
  for (uint32_t i = 0; CMatrixItem* candidate = matrix->GetItems()->GetAt(i); ++i)
    for (uint32_t j = 0; CQuestion* q = criteria->GetAt(j); ++j)
      if (auto* criterion = dynamic_cast<CChoiceQuestion*>(q)) {
        // A fresh status for each cell; just the return value is used, which tells whether this
        // candidate is answered for this criterion.
        CCompleteStatus status;
        mark(
            u"votecell_" + BallotGuidText(candidate->GetPersistID()) + u"_" + BallotGuidText(criterion->GetPersistID()),
            criterion->CheckComplete(candidate->GetKey(), &status));
      }
}

// ---- The set-up navigation panel ----

TLabel* TConsensusView::NavigationLabel(int page) const {
  switch (page) {
    case TBallotPage::kGeneral: return lblGeneral;
    case TBallotPage::kVoters: return lblVoters;
    case TBallotPage::kCandidates: return lblCandidates;
    case TBallotPage::kCriteria: return lblCriteria;
  }
  return nullptr;
}

TPanel* TConsensusView::NavigationEntry(int page) const {
  switch (page) {
    case TBallotPage::kGeneral: return pnlGeneral;
    case TBallotPage::kVoters: return pnlVoters;
    case TBallotPage::kCandidates: return pnlCandidates;
    case TBallotPage::kCriteria: return pnlCriteria;
  }
  return nullptr;
}

// Shows the entries the ballot type needs and closes the gaps between them. Multi-vote has General
// at 0, Voters at 100 and Candidates at 200; a group vote has Candidates at 100.
void TConsensusView::LayoutNavigationPanel(int ballotType) {
  // Places an entry at the right edge of another, so the calls have to run from left to right:
  // each reads a position the one before has set.
  auto after = [](TPanel* entry, TPanel* before) { entry->SetLeft(before->Left() + before->Width()); };
  switch (ballotType) {
    case CConsensusDocument::btMultiVote:
      pnlVoters->SetVisible(true);
      pnlCriteria->SetVisible(false);
      after(pnlVoters, pnlGeneral);
      after(pnlCandidates, pnlVoters);
      break;
    case CConsensusDocument::btGroupMultiVote:
      pnlVoters->SetVisible(false);
      pnlCriteria->SetVisible(false);
      after(pnlCandidates, pnlGeneral);
      // Voters is hidden for a group vote but still moved behind Candidates, so the two do not
      // overlap.
      after(pnlVoters, pnlCandidates);
      break;
    case CConsensusDocument::btRatingVote:
      pnlVoters->SetVisible(true);
      pnlCriteria->SetVisible(true);
      after(pnlVoters, pnlGeneral);
      after(pnlCandidates, pnlVoters);
      break;
  }
  pnlNavigation->SetVisible(true);
}

void TConsensusView::HighlightNavigationLabel(TLabel* label) {
  // Bold is taken from all four labels first, so at most one is bold afterwards; a null label
  // leaves none.
  for (TLabel* each : {lblGeneral, lblVoters, lblCandidates, lblCriteria}) {
    TFontStyles style = each->Font().Style();
    style &= ~TFontStyles(fsBold);
    each->Font().SetStyle(style);
  }
  if (!label) return;
  TFontStyles style = label->Font().Style();
  style |= fsBold;
  label->Font().SetStyle(style);
  // The pointer may be resting on the label as a hand from before it turned bold, so the cursor is
  // reset here.
  label->SetCursor(crDefault);
}

void TConsensusView::HighlightNavigationPage(int page) { HighlightNavigationLabel(NavigationLabel(page)); }

void TConsensusView::SetPageIcon(int page, bool visited, bool complete) {
  // The page number indexes an array of four, so a number outside 0 to 3 is ignored.
  if (page < 0 || page >= 4) return;
  // Complete outranks visited: a complete page gets 2 even if it was not visited, a merely visited
  // one 1, and an untouched one 0.
  m_pageIcons[page] = complete ? 2 : visited ? 1 : 0;
  SetNavigationPicture(visited, complete, page);
}

void TConsensusView::EnableNavigationPanel(bool enable) { pnlNavigation->SetEnabled(enable); }

void TConsensusView::OnPageChange(TObject* sender) {
  // Image and label of an entry carry the same tag, so a click on either opens the same page.
  if (auto* component = dynamic_cast<TComponent*>(sender)) BallotPage->GoToPage(component->Tag());
}

void TConsensusView::OnSetupFormResize() {
  if (IsSettingUp()) {
    // Leaves 10 pixels on each side but never goes below 380: a header of 620 gives 600, one of
    // 401 gives 381, and one of 400 or less gives 380.
    pnlInnerHeader->SetWidth(pnlHeader->Width() < 401 ? 380 : pnlHeader->Width() - 20);
    return;
  }
  if (!wbBrowser) return;
  THtmlView::OnFormResize();
  UpdateScrollBars(true);
}

// Returns true just when it has scrolled the set-up, so the caller knows whether the wheel message
// is used up.
bool TConsensusView::ScrollSetupByWheel(int delta) {
  TControlScrollBar& bar = pnlBallot->VertScrollBar();
  if (!pnlBallot->Visible() || !bar.Visible) return false;
  // How far the frame's content reaches: the bar shows while that is below the client.
  int extent = bar.Range;
  for (int i = 0; i < pnlBallot->ControlCount(); ++i)
    if (const TControl* child = pnlBallot->Controls(i); child->Visible() && child->Align() == alNone)
      extent = std::max(extent, child->Top() + child->Height() + bar.Position);
  // A child's top is measured from the scrolled view, so the position was added back above.
  // Scrolled by 100, the ballot page sits at -24; -24 + 440 + 100 gives 516, and with a client
  // height of 400 there are 116 pixels to scroll.
  const int range = extent - pnlBallot->ClientHeight();
  // When everything fits there is nothing to scroll, and the message is left to others.
  if (range <= 0) return false;
  pnlBallot->SetVertPosition(WheelScrollPosition(bar.Position, range, delta));
  return true;
}

void TConsensusView::OnConsensusApplicationMessage(TMsg& msg, bool& handled) {
  if (msg.message == vcl::WM_MOUSEWHEEL && !handled) {
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    // The hook sees messages of the whole program, so the wheel is taken just while this view is
    // the active child window.
    if (main && main->ActiveMDIChild() == this) {
      // The distance is the signed upper half of wParam. The cast to short restores the sign:
      // 0xFF88 becomes -120, a turn towards the user, rather than 65416.
      const int delta = static_cast<short>((msg.wParam >> 16) & 0xFFFF);
      if (ScrollSetupByWheel(delta)) handled = true;
    }
  }
  // The base class sees each message, also a wheel turn used above, and can tell by the flag that
  // it was handled.
  OnApplicationMessage(msg, handled);
}

// ---- Observers ----

void TConsensusView::OnSubjectNotify(CRespondents*, int hint, std::intptr_t data) {
  // For this hint the data is the address of the new voter, who gets the same observer as those
  // attached at the start. Without it a later change of the name would not reach the page.
  if (hint == kNotifyMemberAdded && data) reinterpret_cast<CRespondent*>(data)->Attach(m_voterObserver.get());
}

// Keeps the voter's name on the open page current. The page is not rebuilt, so answers being
// entered stay as they are.
void TConsensusView::OnSubjectNotify(CRespondent* respondent, int hint, std::intptr_t) {
  if (hint != kNotifyChanged || !respondent || !m_document) return;
  const EVotingState state = m_document->GetVotingState();
  // Just the voter list and the ballot page are updated this way; a change in another state leaves
  // the page alone.
  if (state != vsVoterSelection && state != vsVoting) return;
  auto document3 = webtext::QueryAs<IHTMLDocument3>(Document().get(), IID_IHTMLDocument3);
  IHTMLElement* element = nullptr;
  if (!document3 ||
      FAILED(document3->getElementById(ATL::CComBSTR(BallotGuidText(respondent->GetPersistID()).c_str()), &element)) ||
      !element)
    return;
  // The name is inserted as markup and therefore escaped: "A & B" goes in as "A &amp; B" and is
  // shown as it was typed.
  element->put_innerHTML(ATL::CComBSTR(groundwork::HtmlEscape(respondent->GetName(), false, false, false).c_str()));
  element->Release();
}
