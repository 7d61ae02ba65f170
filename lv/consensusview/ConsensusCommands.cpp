// The consensus view's menus and their states: the Actions menu of the main menu, the
// View menu of the view options and the popup menu of the page, enabled, shown, ticked
// and captioned for the voting state and for what lies under the last right click.

#include "core/survey/MatrixQuestion.h"
#include "lv/LvStrings.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/StandardCommands.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Timers.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"

using namespace vcl;

namespace {

// Builds the view's menus from static tables and then keeps their items in step with the ballot.
// BuildMenus has to run first, because the other methods work through the item pointers it fills.
// UpdateMenuStates sets what follows from the voting state, the ballot type and the view's own
// switches. OnMainPopupAt adds what depends on the clicked element and stores the cell or graph
// found there, and OnSortClick later uses that cell. The helpers at the top climb the page's
// element tree to find it.
platform::ComPtr<IHTMLElement> Parent(IHTMLElement* element) {
  IHTMLElement* parent = nullptr;
  if (!element || FAILED(element->get_parentElement(&parent))) return {};
  return platform::ComPtr<IHTMLElement>::Adopt(parent);
}

// Upper-casing lets callers compare with capital literals such as "TD" whatever case the page
// reports. A null element or a failed call gives an empty string, which matches no tag.
std::u16string Tag(IHTMLElement* element) {
  ATL::CComBSTR tag;
  if (!element || FAILED(element->get_tagName(&tag.m_str)) || !tag.m_str) return {};
  return platform::AsciiUpper(std::u16string(tag.m_str));
}

// The nearest element at or above the start whose tag is the one given.
platform::ComPtr<IHTMLElement> Enclosing(IHTMLElement* start, const char16_t* tag) {
  // The start itself is tested first. Past the root Parent returns null, which ends the loop, so a
  // tag that is not found gives a null result.
  platform::ComPtr<IHTMLElement> element(start);
  while (element && Tag(element.get()) != tag) element = Parent(element.get());
  return element;
}

}  // namespace

// Only the nearest DIV is examined, and "graph:" may stand anywhere in its id. The output is
// written on success alone, so a caller that reuses a pointer must reset it beforehand.
bool IsInsideGraph(IHTMLElement* element, platform::ComPtr<IHTMLElement>* graph) {
  platform::ComPtr<IHTMLElement> div = Enclosing(element, u"DIV");
  if (!div || webtext::ElementId(div.get()).find(u"graph:") == std::u16string::npos) return false;
  if (graph) *graph = div;
  return true;
}

// In each row the first number is the nesting level, so the level 1 rows after "miActions" become
// its children. The fourth value is the item's tag, which handlers such as OnSortClick read back.
void TConsensusView::BuildMenus() {
  using V = TConsensusView;
  constexpr const char16_t* kLine = u"-";
  // clang-format off
  static constexpr TMenuRow<V> kActionRows[] = {
      {0, u"miActions", u"&Actions"},
      {1, u"miActionsSetupBallot", u"Set&up Ballot...", 0, &V::OnSetupBallotClick},
      {1, u"miActionsActivateBallot", u"&Activate Ballot", 0, &V::OnActivateBallotClick},
      {1, u"miActionsRevote", u"Rev&ote", 0, &V::RevoteFromPane},
      {1, u"miActionsSubmitBallot", u"&Cast Ballot", 0, &V::OnCastBallotClick},
      {1, u"miActionsSetConsensusThreshold", u"Set Consensus &Threshold...", 0, &V::OnSetConsensusThresholdClick},
      {1, nullptr, kLine},
      // Clearing an entry is offered only where the voter may abstain.
      {1, u"miActionsClearEntry", u"Clear &Entry", 0, {}, 0, EMenuRow::kHidden},
      {1, nullptr, kLine},
      {1, u"miActionsEditComments", u"E&dit Comments...", 0, &V::EditComments},
      {1, u"miActionsChooseVoter", u"Choose &Voter...", 0, &V::OnChooseVoter},
      {1, nullptr, kLine},
      {1, u"miActionsSyncBallot", u"&Sync Ballot To Data Table", 0, &V::OnSyncBallotClick},
  };
  // These rows use the same handlers as their twins in the popup table, so a choice made in either
  // menu takes the same path.
  static constexpr TMenuRow<V> kViewRows[] = {
      {0, u"miViewShowCharts", u"C&harts", 0, &V::OnShowChartsClick},
      {0, u"miViewShowIndividualResults", u"&Individual Results", 0, &V::OnShowIndividualResultsClick},
      {0, u"miViewShowComments", u"C&omments", 0, &V::OnShowCommentsClick},
  };
  // The page's pop-up; the select items' tags are the parts of a table they select.
  static constexpr TMenuRow<V> kPopupRows[] = {
      StandardCommandRow<V>(cmd::kCopy),
      {0, nullptr, kLine},
      {0, u"miSelect", u"&Select"},
      {1, u"miSelectAll", u"&All", cmd::kSelectAll},
      {1, nullptr, kLine},
      {1, u"miSelectRow", u"&Row", 1},
      {1, u"miSelectColumn", u"&Column", 2},
      {1, u"miSelectTable", u"&Table", 0},
      {1, u"miSelectCell", u"C&ell", 3},
      {1, nullptr, kLine},
      {1, u"miSelectGraph", u"&Graph"},
      StandardCommandRow<V>(cmd::kSelectAll, {}, u"miSelectAllRoot"),
      {0, nullptr, kLine},
      {0, u"miEditComments", u"&Edit Comments...", 0, &V::EditComments},
      {0, u"miChooseVoter", u"Choose &Voter...", 0, &V::OnChooseVoter},
      {0, nullptr, kLine},
      {0, u"miShowCharts", u"Vie&w Charts", 0, &V::OnShowChartsClick},
      {0, u"miShowIndividualResults", u"View &Individual Results", 0, &V::OnShowIndividualResultsClick},
      {0, u"miShowComments", u"View Comme&nts", 0, &V::OnShowCommentsClick},
      {0, nullptr, kLine},
      {0, u"miClearEntry", u"Clear Entr&y", 0, {}, 0, EMenuRow::kHidden},
      {0, u"miSort", u"S&ort"},
      {1, u"miSortAscending", u"&Ascending", 0, &V::OnSortClick},
      {1, u"miSortDescending", u"&Descending", 1, &V::OnSortClick},
      {0, nullptr, kLine},
      {0, u"miRotateLabels", u"&Rotate Labels", 0, &V::OnRotateLabelsClick},
      {0, u"miOpenChartInWindow", u"&Open Chart in Window"},
      {0, nullptr, kLine},
      {0, u"miSyncBallot", u"&Update Form with Results", 0, &V::OnSyncBallotClick},
  };
  // The items the view reaches by member.
  static constexpr std::pair<const char16_t*, TMenuItem* V::*> kMembers[] = {
      {u"miActions", &V::miActions}, {u"miActionsSetupBallot", &V::miActionsSetupBallot},
      {u"miActionsActivateBallot", &V::miActionsActivateBallot}, {u"miActionsRevote", &V::miActionsRevote},
      {u"miActionsSubmitBallot", &V::miActionsSubmitBallot},
      {u"miActionsSetConsensusThreshold", &V::miActionsSetConsensusThreshold},
      {u"miActionsClearEntry", &V::miActionsClearEntry}, {u"miActionsEditComments", &V::miActionsEditComments},
      {u"miActionsChooseVoter", &V::miActionsChooseVoter}, {u"miActionsSyncBallot", &V::miActionsSyncBallot},
      {u"miViewShowCharts", &V::miViewShowCharts}, {u"miViewShowIndividualResults", &V::miViewShowIndividualResults},
      {u"miViewShowComments", &V::miViewShowComments}, {u"miCopy", &V::miCopy}, {u"miSelect", &V::miSelect},
      {u"miSelectAll", &V::miSelectAll}, {u"miSelectRow", &V::miSelectRow}, {u"miSelectColumn", &V::miSelectColumn},
      {u"miSelectTable", &V::miSelectTable}, {u"miSelectCell", &V::miSelectCell},
      {u"miSelectGraph", &V::miSelectGraph}, {u"miSelectAllRoot", &V::miSelectAllRoot},
      {u"miEditComments", &V::miEditComments}, {u"miChooseVoter", &V::miChooseVoter},
      {u"miShowCharts", &V::miShowCharts}, {u"miShowIndividualResults", &V::miShowIndividualResults},
      {u"miShowComments", &V::miShowComments}, {u"miClearEntry", &V::miClearEntry}, {u"miSort", &V::miSort},
      {u"miSortAscending", &V::miSortAscending}, {u"miSortDescending", &V::miSortDescending},
      {u"miRotateLabels", &V::miRotateLabels}, {u"miOpenChartInWindow", &V::miOpenChartInWindow},
      {u"miSyncBallot", &V::miSyncBallot},
  };
  // clang-format on
  CMenuItems items;
  // The menus must exist before the kMembers loop looks their items up by name. A renamed row
  // needs the same change in kMembers, or its member no longer finds it.
  tbiMain = items.AddMenu<TTBItemContainer>(*this, u"tbiMain", kActionRows);
  tbiView = items.AddMenu<TTBItemContainer>(*this, u"tbiView", kViewRows);
  pmMain = items.AddMenu<TPopupMenu>(*this, u"pmMain", kPopupRows);
  // The event fires just before the popup appears, so its items are fitted to the click before the
  // user sees them.
  pmMain->OnPopup = [this](TObject*) { OnMainPopup(); };
  for (const auto& [name, member] : kMembers) this->*member = items.Find(name);
  miRotateLabels->SetChecked(true);
  // The threshold pane's changes are applied once they pause for half a second.
  tmrThreshold = new TTimer(this);
  tmrThreshold->SetName(u"tmrThreshold");
  tmrThreshold->SetInterval(kThresholdDelay);
  // Off at first, since a VCL timer runs as soon as it is enabled and no threshold change is
  // waiting yet.
  tmrThreshold->SetEnabled(false);
  tmrThreshold->OnTimer = [this](TObject*) { UpdateThresholdHighlight(true); };
}

// The popup menu is not among the containers passed on, so it cannot be asked for by name here.
TComponent* TConsensusView::GetMenuContainer(const std::u16string& name) {
  return NamedMenuContainer(name, tbiMain, tbiView);
}

void TConsensusView::UpdateMenuStates() {
  // tbiMain stands for the whole set: while it is null BuildMenus has not run and the item
  // pointers below must not be used.
  if (!m_document || !tbiMain) return;
  const EVotingState state = m_document->GetVotingState();
  const bool setup = IsSettingUp();
  const bool results = IsShowingResults();
  const bool rating = m_document->GetBallotType() == CConsensusDocument::btRatingVote;
  CMatrixQuestion* matrix = m_document->GetMatrixQuestion();
  const bool candidates = matrix && matrix->GetItems()->GetCount() > 0;
  // Without a current voter this is false, which hides the Clear Entry item of the Actions menu.
  const bool allowSkip = m_currentVoter && m_currentVoter->GetAllowSkip();
  miActionsSetupBallot->SetEnabled(!setup);
  miActionsSubmitBallot->SetEnabled(state == vsVoting && !IsVoterDone());
  miViewShowCharts->SetVisible(results);
  miViewShowIndividualResults->SetVisible(results);
  miViewShowComments->SetVisible(state == vsVoting || results);
  // The popup twins copy their state from the View items, so the View items have to be set first.
  miShowCharts->SetVisible(miViewShowCharts->Visible());
  miShowComments->SetVisible(miViewShowComments->Visible());
  miShowIndividualResults->SetVisible(miViewShowIndividualResults->Visible());
  // Visibility and enabling are separate: an anonymous rating ballot that shows results has the
  // item visible but greyed.
  miViewShowIndividualResults->SetEnabled(m_document->GetBallotType() != CConsensusDocument::btGroupMultiVote &&
                                          !m_document->GetAnonymous());
  miShowIndividualResults->SetEnabled(miViewShowIndividualResults->Enabled());
  miShowCharts->SetChecked(m_showCharts);
  miViewShowCharts->SetChecked(m_showCharts);
  // Open to a voter who is done even before the results are viewed, but never for a ballot that is
  // not a rating one.
  miActionsSetConsensusThreshold->SetEnabled(rating && (state == vsViewResults || IsVoterDone()));
  miActionsClearEntry->SetVisible(state == vsVoting && allowSkip);
  miActionsRevote->SetEnabled(state != vsNew && CanRevote());
  miActionsEditComments->SetVisible(candidates);
  miActionsActivateBallot->SetEnabled(setup);
  // Relies on the enabled state set above. When the ballot does not permit individual results the
  // tick goes away, while m_showBreakdown keeps the user's choice.
  const bool breakdown = m_showBreakdown && miShowIndividualResults->Enabled();
  miViewShowIndividualResults->SetChecked(breakdown);
  miShowIndividualResults->SetChecked(breakdown);
  miShowComments->SetChecked(m_showComments);
  miViewShowComments->SetChecked(m_showComments);
  // Visibility comes from the last popup. Away from a graph the tick is cleared, but
  // m_rotateLabels is left as it was.
  miRotateLabels->SetChecked(m_rotateLabels && miRotateLabels->Visible());
  // Only the visibility is decided here; whether sorting is enabled depends on the clicked cell
  // and is set in OnMainPopupAt.
  miSort->SetVisible(results);
  miActionsChooseVoter->SetEnabled(state == vsVoting || state == vsViewResults);
  miChooseVoter->SetEnabled(miActionsChooseVoter->Enabled());
  // A ballot without candidates gets no popup at all on the page.
  if (wbBrowser) wbBrowser->SetPopupMenu(candidates ? pmMain : nullptr);
  miCopy->SetEnabled(!setup);
  miSelectAll->SetEnabled(!setup);
  miCopy->SetCaption(LoadLvString(results ? IDS_BALLOT_COPY_RESULTS : IDS_BALLOT_COPY_BALLOT));
}

bool TConsensusView::CanRevote() const {
  if (!m_document) return false;
  // During set-up the question goes to the set-up frame, and a missing frame means no. Otherwise
  // the document's own voters decide, and one finished voter is enough.
  if (m_document->GetVotingState() == vsSetup) return BallotPage && BallotPage->HasFinishedVoters();
  for (uint32_t i = 0; CRespondent* voter = m_document->GetRespondents()->GetAt(i); ++i)
    if (voter->GetFinished()) return true;
  return false;
}

void TConsensusView::OnMainPopup() {
  platform::ComPtr<IHTMLDocument2> document = Document();
  IHTMLElement* raw = nullptr;
  if (document) GetEventSrc(document.get(), &raw);
  // Adopt takes over the reference that GetEventSrc handed out, so it is released once. With no
  // document raw stays null, and the popup is then set up as for a click on no element.
  auto element = platform::ComPtr<IHTMLElement>::Adopt(raw);
  OnMainPopupAt(element.get());
}

void TConsensusView::OnMainPopupAt(IHTMLElement* element) {
  if (!m_document) return;
  const EVotingState state = m_document->GetVotingState();
  const bool setup = IsSettingUp();
  // Past the set-up the page takes the focus, and the element clicked within it, so that
  // the commands of the menu act on the page.
  if (!setup && wbBrowser && wbBrowser->CanFocus()) wbBrowser->SetFocus();
  // The context of the previous click must go first; otherwise a click outside any table would
  // leave the old cell for OnSortClick.
  m_contextCell.Reset();
  m_contextGraph.Reset();
  bool sortEnabled = false, inTable = false, onGraph = false;
  if (element) {
    if (auto focusable = webtext::QueryAs<IHTMLElement2>(element, IID_IHTMLElement2)) focusable->focus();
    // Cells are looked for before graphs, and through all ancestors. A graph placed inside a table
    // cell is therefore treated as table content, and the graph items stay hidden.
    if (auto cell = Enclosing(element, u"TD"); cell || (cell = Enclosing(element, u"TH"))) {
      m_contextCell = cell;
      inTable = true;
      // Sorting needs the nearest table's id to be exactly "overall" and a cell id without
      // "header". A cell with the id "header2" in that table leaves it disabled.
      sortEnabled = webtext::ElementId(Enclosing(cell.get(), u"TABLE").get()) == u"overall" &&
                    webtext::ElementId(cell.get()).find(u"header") == std::u16string::npos;
    } else if (IsInsideGraph(element, &m_contextGraph)) {
      onGraph = true;
    }
  }
  miSort->SetEnabled(sortEnabled);
  // The same condition as for the twin in the Actions menu, worked out again here because
  // UpdateMenuStates does not set this item.
  miClearEntry->SetVisible(state == vsVoting && m_currentVoter && m_currentVoter->GetAllowSkip());
  miRotateLabels->SetVisible(onGraph);
  miOpenChartInWindow->SetVisible(onGraph);
  // This item and the Select submenu exclude each other. In voter selection it is shown wherever
  // the click fell; in other states past set-up it appears only off tables and graphs.
  miSelectAllRoot->SetVisible(state == vsVoterSelection || (!setup && !inTable && !onGraph));
  const bool select = (inTable || onGraph) && !setup && state != vsVoterSelection;
  miSelect->SetVisible(select);
  miSelectGraph->SetVisible(select && onGraph);
  // A click lies either in a table or on a graph, never both, so the submenu offers these four or
  // Select Graph but not the two together.
  for (TMenuItem* item : {miSelectTable, miSelectRow, miSelectColumn, miSelectCell})
    item->SetVisible(select && inTable);
  // Called last, when the context fields and the visibility set above are settled.
  OnUpdateCommands();
}

void TConsensusView::OnSortClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  if (!item) return;
  // The tag carries the direction: 0 from the Ascending row gives false, 1 from the Descending row
  // gives true. The cell is the one stored when the popup opened, and null if that click hit none.
  SortResults(m_contextCell.get(), item->Tag() != 0);
}
