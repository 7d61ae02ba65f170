// The consensus view's menus and their states: the Actions menu of the main menu, the
// View menu of the view options and the popup menu of the page, enabled, shown, ticked
// and captioned for the voting state and for what lies under the last right click.

#include "core/survey/MatrixQuestion.h"
#include "lv/LvStrings.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/viewbase/CommandIds.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Timers.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"

using namespace vcl;

namespace {

TMenuItem* AddMenuItem(TComponent* owner, TMenuItem* parent, const char16_t* name, const char16_t* caption,
                       std::function<void(TObject*)> handler, std::intptr_t tag = 0) {
  auto* item = new TMenuItem(owner);
  item->SetName(name);
  item->SetCaption(caption);
  item->SetTag(tag);
  if (handler) item->OnClick = std::move(handler);
  parent->Add(item);
  return item;
}

void AddSeparator(TComponent* owner, TMenuItem* parent) {
  auto* item = new TMenuItem(owner);
  item->SetCaption(u"-");
  parent->Add(item);
}

platform::ComPtr<IHTMLElement> Parent(IHTMLElement* element) {
  IHTMLElement* parent = nullptr;
  if (!element || FAILED(element->get_parentElement(&parent))) return {};
  return platform::ComPtr<IHTMLElement>::Adopt(parent);
}

std::u16string Tag(IHTMLElement* element) {
  ATL::CComBSTR tag;
  if (!element || FAILED(element->get_tagName(&tag.m_str)) || !tag.m_str) return {};
  return platform::AsciiUpper(std::u16string(tag.m_str));
}

// The nearest element at or above the start whose tag is the one given.
platform::ComPtr<IHTMLElement> Enclosing(IHTMLElement* start, const char16_t* tag) {
  platform::ComPtr<IHTMLElement> element(start);
  while (element && Tag(element.get()) != tag) element = Parent(element.get());
  return element;
}

}  // namespace

bool IsInsideGraph(IHTMLElement* element, platform::ComPtr<IHTMLElement>* graph) {
  platform::ComPtr<IHTMLElement> div = Enclosing(element, u"DIV");
  if (!div || webtext::ElementId(div.get()).find(u"graph:") == std::u16string::npos) return false;
  if (graph) *graph = div;
  return true;
}

void TConsensusView::BuildMenus() {
  tbiMain = new TTBItemContainer(this);
  tbiMain->SetName(u"tbiMain");
  miActions = AddMenuItem(this, tbiMain->Items(), u"miActions", u"&Actions", nullptr);
  miActionsSetupBallot = AddMenuItem(this, miActions, u"miActionsSetupBallot", u"Set&up Ballot...",
                                     [this](TObject*) { OnSetupBallotClick(); });
  miActionsActivateBallot = AddMenuItem(this, miActions, u"miActionsActivateBallot", u"&Activate Ballot",
                                        [this](TObject*) { OnActivateBallotClick(); });
  miActionsRevote =
      AddMenuItem(this, miActions, u"miActionsRevote", u"Rev&ote", [this](TObject*) { RevoteFromPane(); });
  miActionsSubmitBallot = AddMenuItem(this, miActions, u"miActionsSubmitBallot", u"&Cast Ballot",
                                      [this](TObject*) { OnCastBallotClick(); });
  miActionsSetConsensusThreshold =
      AddMenuItem(this, miActions, u"miActionsSetConsensusThreshold", u"Set Consensus &Threshold...",
                  [this](TObject*) { OnSetConsensusThresholdClick(); });
  AddSeparator(this, miActions);
  miActionsClearEntry = AddMenuItem(this, miActions, u"miActionsClearEntry", u"Clear &Entry", nullptr);
  AddSeparator(this, miActions);
  miActionsEditComments = AddMenuItem(this, miActions, u"miActionsEditComments", u"E&dit Comments...",
                                      [this](TObject*) { EditComments(); });
  miActionsChooseVoter =
      AddMenuItem(this, miActions, u"miActionsChooseVoter", u"Choose &Voter...", [this](TObject*) { OnChooseVoter(); });
  AddSeparator(this, miActions);
  miActionsSyncBallot = AddMenuItem(this, miActions, u"miActionsSyncBallot", u"&Sync Ballot To Data Table",
                                    [this](TObject* sender) { OnSyncBallotClick(sender); });

  tbiView = new TTBItemContainer(this);
  tbiView->SetName(u"tbiView");
  miViewShowCharts =
      AddMenuItem(this, tbiView->Items(), u"miViewShowCharts", u"C&harts", [this](TObject*) { OnShowChartsClick(); });
  miViewShowIndividualResults =
      AddMenuItem(this, tbiView->Items(), u"miViewShowIndividualResults", u"&Individual Results",
                  [this](TObject*) { OnShowIndividualResultsClick(); });
  miViewShowComments = AddMenuItem(this, tbiView->Items(), u"miViewShowComments", u"C&omments",
                                   [this](TObject*) { OnShowCommentsClick(); });

  pmMain = new TPopupMenu(this);
  pmMain->SetName(u"pmMain");
  pmMain->OnPopup = [this](TObject*) { OnMainPopup(); };
  TMenuItem* root = pmMain->Items();
  miCopy = AddMenuItem(this, root, u"miCopy", u"&Copy", nullptr, cmd::kCopy);
  AddSeparator(this, root);
  miSelect = AddMenuItem(this, root, u"miSelect", u"&Select", nullptr);
  miSelectAll = AddMenuItem(this, miSelect, u"miSelectAll", u"&All", nullptr, cmd::kSelectAll);
  AddSeparator(this, miSelect);
  miSelectRow = AddMenuItem(this, miSelect, u"miSelectRow", u"&Row", nullptr, 1);
  miSelectColumn = AddMenuItem(this, miSelect, u"miSelectColumn", u"&Column", nullptr, 2);
  miSelectTable = AddMenuItem(this, miSelect, u"miSelectTable", u"&Table", nullptr, 0);
  miSelectCell = AddMenuItem(this, miSelect, u"miSelectCell", u"C&ell", nullptr, 3);
  AddSeparator(this, miSelect);
  miSelectGraph = AddMenuItem(this, miSelect, u"miSelectGraph", u"&Graph", nullptr);
  miSelectAllRoot = AddMenuItem(this, root, u"miSelectAllRoot", u"Select &All", nullptr, cmd::kSelectAll);
  AddSeparator(this, root);
  miEditComments =
      AddMenuItem(this, root, u"miEditComments", u"&Edit Comments...", [this](TObject*) { EditComments(); });
  miChooseVoter = AddMenuItem(this, root, u"miChooseVoter", u"Choose &Voter...", [this](TObject*) { OnChooseVoter(); });
  AddSeparator(this, root);
  miShowCharts = AddMenuItem(this, root, u"miShowCharts", u"Vie&w Charts", [this](TObject*) { OnShowChartsClick(); });
  miShowIndividualResults = AddMenuItem(this, root, u"miShowIndividualResults", u"View &Individual Results",
                                        [this](TObject*) { OnShowIndividualResultsClick(); });
  miShowComments =
      AddMenuItem(this, root, u"miShowComments", u"View Comme&nts", [this](TObject*) { OnShowCommentsClick(); });
  AddSeparator(this, root);
  miClearEntry = AddMenuItem(this, root, u"miClearEntry", u"Clear Entr&y", nullptr);
  miSort = AddMenuItem(this, root, u"miSort", u"S&ort", nullptr);
  miSortAscending = AddMenuItem(
      this, miSort, u"miSortAscending", u"&Ascending", [this](TObject* sender) { OnSortClick(sender); }, 0);
  miSortDescending = AddMenuItem(
      this, miSort, u"miSortDescending", u"&Descending", [this](TObject* sender) { OnSortClick(sender); }, 1);
  AddSeparator(this, root);
  miRotateLabels =
      AddMenuItem(this, root, u"miRotateLabels", u"&Rotate Labels", [this](TObject*) { OnRotateLabelsClick(); });
  miRotateLabels->SetChecked(true);
  miOpenChartInWindow = AddMenuItem(this, root, u"miOpenChartInWindow", u"&Open Chart in Window", nullptr);
  AddSeparator(this, root);
  miSyncBallot = AddMenuItem(this, root, u"miSyncBallot", u"&Update Form with Results",
                             [this](TObject* sender) { OnSyncBallotClick(sender); });
  // The threshold pane's changes are applied once they pause for half a second.
  tmrThreshold = new TTimer(this);
  tmrThreshold->SetName(u"tmrThreshold");
  tmrThreshold->SetInterval(kThresholdDelay);
  tmrThreshold->SetEnabled(false);
  tmrThreshold->OnTimer = [this](TObject*) { UpdateThresholdHighlight(true); };
  // Clearing an entry is offered only where the voter may abstain.
  miActionsClearEntry->SetVisible(false);
  miClearEntry->SetVisible(false);
}

TComponent* TConsensusView::GetMenuContainer(const std::u16string& name) {
  if (platform::EqualsNoCaseAscii(name, u"main")) return tbiMain;
  if (platform::EqualsNoCaseAscii(name, u"view")) return tbiView;
  return nullptr;
}

void TConsensusView::UpdateMenuStates() {
  if (!m_document || !tbiMain) return;
  const EVotingState state = m_document->GetVotingState();
  const bool setup = state == vsNew || state == vsSetup;
  const bool results = state == vsViewResults || state == vsComplete;
  const bool rating = m_document->GetBallotType() == CConsensusDocument::btRatingVote;
  CMatrixQuestion* matrix = m_document->GetMatrixQuestion();
  const bool candidates = matrix && matrix->GetItems()->GetCount() > 0;
  const bool allowSkip = m_currentVoter && m_currentVoter->GetAllowSkip();
  miActionsSetupBallot->SetEnabled(!setup);
  miActionsSubmitBallot->SetEnabled(state == vsVoting && !IsVoterDone());
  miViewShowCharts->SetVisible(results);
  miViewShowIndividualResults->SetVisible(results);
  miViewShowComments->SetVisible(state == vsVoting || results);
  miShowCharts->SetVisible(miViewShowCharts->Visible());
  miShowComments->SetVisible(miViewShowComments->Visible());
  miShowIndividualResults->SetVisible(miViewShowIndividualResults->Visible());
  miViewShowIndividualResults->SetEnabled(m_document->GetBallotType() != CConsensusDocument::btGroupMultiVote &&
                                          !m_document->GetAnonymous());
  miShowIndividualResults->SetEnabled(miViewShowIndividualResults->Enabled());
  miShowCharts->SetChecked(m_showCharts);
  miViewShowCharts->SetChecked(m_showCharts);
  miActionsSetConsensusThreshold->SetEnabled(rating && (state == vsViewResults || IsVoterDone()));
  miActionsClearEntry->SetVisible(state == vsVoting && allowSkip);
  miActionsRevote->SetEnabled(state != vsNew && CanRevote());
  miActionsEditComments->SetVisible(candidates);
  miActionsActivateBallot->SetEnabled(setup);
  const bool breakdown = m_showBreakdown && miShowIndividualResults->Enabled();
  miViewShowIndividualResults->SetChecked(breakdown);
  miShowIndividualResults->SetChecked(breakdown);
  miShowComments->SetChecked(m_showComments);
  miViewShowComments->SetChecked(m_showComments);
  miRotateLabels->SetChecked(m_rotateLabels && miRotateLabels->Visible());
  miSort->SetVisible(results);
  miActionsChooseVoter->SetEnabled(state == vsVoting || state == vsViewResults);
  miChooseVoter->SetEnabled(miActionsChooseVoter->Enabled());
  if (wbBrowser) wbBrowser->SetPopupMenu(candidates ? pmMain : nullptr);
  miCopy->SetEnabled(!setup);
  miSelectAll->SetEnabled(!setup);
  miCopy->SetCaption(LoadLvString(results ? IDS_BALLOT_COPY_RESULTS : IDS_BALLOT_COPY_BALLOT));
}

bool TConsensusView::CanRevote() const {
  if (!m_document) return false;
  if (m_document->GetVotingState() == vsSetup) return BallotPage && BallotPage->HasFinishedVoters();
  for (uint32_t i = 0; CRespondent* voter = m_document->GetRespondents()->GetAt(i); ++i)
    if (voter->GetFinished()) return true;
  return false;
}

void TConsensusView::OnMainPopup() {
  platform::ComPtr<IHTMLDocument2> document = Document();
  IHTMLElement* raw = nullptr;
  if (document) GetEventSrc(document.get(), &raw);
  auto element = platform::ComPtr<IHTMLElement>::Adopt(raw);
  OnMainPopupAt(element.get());
}

void TConsensusView::OnMainPopupAt(IHTMLElement* element) {
  if (!m_document) return;
  const EVotingState state = m_document->GetVotingState();
  const bool setup = state == vsNew || state == vsSetup;
  // Past the set-up the page takes the focus, and the element clicked within it, so that
  // the commands of the menu act on the page.
  if (!setup && wbBrowser && wbBrowser->CanFocus()) wbBrowser->SetFocus();
  m_contextCell.Reset();
  m_contextGraph.Reset();
  bool sortEnabled = false, inTable = false, onGraph = false;
  if (element) {
    if (auto focusable = webtext::QueryAs<IHTMLElement2>(element, IID_IHTMLElement2)) focusable->focus();
    if (auto cell = Enclosing(element, u"TD"); cell || (cell = Enclosing(element, u"TH"))) {
      m_contextCell = cell;
      inTable = true;
      sortEnabled = webtext::ElementId(Enclosing(cell.get(), u"TABLE").get()) == u"overall" &&
                    webtext::ElementId(cell.get()).find(u"header") == std::u16string::npos;
    } else if (IsInsideGraph(element, &m_contextGraph)) {
      onGraph = true;
    }
  }
  miSort->SetEnabled(sortEnabled);
  miClearEntry->SetVisible(state == vsVoting && m_currentVoter && m_currentVoter->GetAllowSkip());
  miRotateLabels->SetVisible(onGraph);
  miOpenChartInWindow->SetVisible(onGraph);
  miSelectAllRoot->SetVisible(state == vsVoterSelection || (!setup && !inTable && !onGraph));
  const bool select = (inTable || onGraph) && !setup && state != vsVoterSelection;
  miSelect->SetVisible(select);
  miSelectGraph->SetVisible(select && onGraph);
  for (TMenuItem* item : {miSelectTable, miSelectRow, miSelectColumn, miSelectCell})
    item->SetVisible(select && inTable);
  OnUpdateCommands();
}

void TConsensusView::OnSortClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  if (!item) return;
  SortResults(m_contextCell.get(), item->Tag() != 0);
}
