// The consensus view's task panes: ballot tasks, comments and the consensus threshold.

#include "lv/consensusview/ConsensusTaskPanes.h"

#include <string>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/ballots/ConsensusDocument.h"
#include "lv/LvStrings.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/CustomFieldRows.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ToolCoach.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/ComBSTR.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

namespace {

// The element of that id on a page that has IHTMLDocument3; null otherwise.
platform::ComPtr<IHTMLElement> PageElement(IHTMLDocument2* document, const char16_t* id) {
  platform::ComPtr<IHTMLElement> element;
  if (document && webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3))
    FindElementByID(id, document, ComOut(element));
  return element;
}

// The string goes in as markup. Plain text has to pass through HtmlText first, as the form name
// for the sync link does, or a "<" in it would be read as a tag.
void SetInnerHtml(IHTMLDocument2* document, const char16_t* id, const std::u16string& html) {
  if (auto element = PageElement(document, id)) element->put_innerHTML(ATL::CComBSTR(html.c_str()));
}

// Here the string is taken literally, so names and labels need no escaping.
void SetInnerText(IHTMLDocument2* document, const char16_t* id, const std::u16string& text) {
  if (auto element = PageElement(document, id)) element->put_innerText(ATL::CComBSTR(text.c_str()));
}

// A block and its "_blurb" twin, the block first.
void SetBlockDisplay(IHTMLDocument2* document, const std::u16string& id, const char16_t* display) {
  // For the id "sync" the loop sets "sync" and then "sync_blurb"; one that the page lacks is
  // passed over.
  for (const std::u16string& name : {id, id + u"_blurb"})
    if (auto element = PageElement(document, name.c_str())) SetElementDisplay(element.get(), display);
}

// With the three options off, spaces, line breaks and dashes stay as they are while the markup
// characters are escaped.
std::u16string HtmlText(const std::u16string& text) {
  return HtmlEscape(text, /*spaces=*/false, /*lineBreaks=*/false, /*dashes=*/false);
}

}  // namespace

// Depends on its arguments alone. Example: a complete rating vote with a source form and no right
// to revote shows threshold, chart, ballot, comments and sync, and hides voters and revote.
BallotTaskBlocks BallotTaskBlocksFor(const CConsensusDocument* ballot, bool canRevote, bool hasSource) {
  BallotTaskBlocks blocks;
  if (!ballot) {
    // Without a ballot the one block shown is the ballot link; the rest keep their false defaults.
    blocks.ballot = true;
    return blocks;
  }
  const EVotingState state = ballot->GetVotingState();
  const int type = ballot->GetBallotType();
  const bool results = state == vsViewResults || state == vsComplete;
  blocks.threshold = results && type == CConsensusDocument::btRatingVote;
  blocks.chart = results;
  // A group multi-vote is filled in once for the whole group, so there is no voter to choose. In
  // the voter selection state the list is already on the page, and the link is hidden too.
  blocks.voters = (state == vsVoting || state == vsViewResults) && type != CConsensusDocument::btGroupMultiVote;
  blocks.ballot = state != vsNew && state != vsSetup;
  blocks.comments = state == vsVoting || results;
  blocks.revote = state != vsNew && canRevote;
  // Results go back to the form once voting is over, and just for rating votes; a ballot whose
  // source names no form has nowhere to send them.
  blocks.sync = state == vsComplete && type == CConsensusDocument::btRatingVote && hasSource;
  return blocks;
}

// ---- Ballot Tasks ----

const CDispatchEntry<CConsensusTaskPane>* CConsensusTaskPane::DispatchTable() {
  using P = CConsensusTaskPane;
  // The strings are the names by which the page's script calls the methods, so renaming one here
  // breaks the link on the page. The table is static because its address is handed out, and
  // DispEnd marks its end.
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::showBallot>(u"showBallot"),
      DispEntry<&P::showVoters>(u"showVoters"),
      DispEntry<&P::showThreshold>(u"showThreshold"),
      DispEntry<&P::showComments>(u"showComments"),
      DispEntry<&P::showChart>(u"showChart"),
      DispEntry<&P::doRevote>(u"doRevote"),
      DispEntry<&P::doSync>(u"doSync"),
      DispEntry<&P::showProperties>(u"showProperties"),
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEntry<&P::showCoach>(u"showCoach"),
      DispEnd<P>(),
  };
  return table;
}

void CConsensusTaskPane::GetInfo(TaskPaneInfo* info) {
  if (info) FillPaneInfo(info, LoadLvString(IDS_BALLOT_TASKS_PANE_TITLE).c_str(), kBallotTasksPaneId);
}

void CConsensusTaskPane::GetPage(char* page) { WritePanePage(page, "consensus_tasks.htm"); }

void CConsensusTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  m_document = document;
  CConsensusDocument* ballot = m_view ? m_view->PaneBallot() : nullptr;
  const bool hasSource = ballot && !(ExtractGUIDFromSource(ballot->GetSource()) == GUID_NULL);
  // PaneCanRevote is reached just when there is a ballot, which also proves that m_view is not
  // null.
  const BallotTaskBlocks blocks = BallotTaskBlocksFor(ballot, ballot && m_view->PaneCanRevote(), hasSource);
  const std::pair<const char16_t*, bool> order[] = {
      {u"threshold", blocks.threshold}, {u"chart", blocks.chart},       {u"voters", blocks.voters},
      {u"ballot", blocks.ballot},       {u"comments", blocks.comments}, {u"revote", blocks.revote},
      {u"sync", blocks.sync},
  };
  // Hidden blocks are set as well as shown ones, so the result does not depend on what the page's
  // markup starts with.
  for (const auto& [id, shown] : order) {
    // The comments blocks keep the display of their own markup when shown.
    const char16_t* display = !shown ? u"none" : std::u16string_view(id) == u"comments" ? u"" : u"block";
    SetBlockDisplay(document, id, display);
  }
  const TCoachLink coach = CoachLinkOf(ballot);
  SetInnerHtml(document, u"coach_text", coach.text);
  SetInnerHtml(document, u"coach_blurb", coach.blurb);
  const std::u16string form = ballot ? m_view->PaneSourceFormName() : std::u16string();
  // With no form name the page keeps the sync text of its own markup.
  if (!form.empty()) {
    std::u16string text = LoadLvString(IDS_BALLOT_UPDATE_SOURCE);
    // The name takes the place of the two characters "%s" before the whole text is escaped, so a
    // form called "A < B" is shown just so and cannot add markup.
    if (const size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, form);
    SetInnerHtml(document, u"sync_text", HtmlText(text));
  }
  FillPaneHelpText(document, m_viewModel);
}

void CConsensusTaskPane::showBallot() {
  // The pane holds no task logic: this link and those below pass a task number to the view, and
  // without a view they do nothing.
  if (m_view) m_view->RunPaneTask(IConsensusPaneHost::kSetupBallot);
}
void CConsensusTaskPane::showVoters() {
  if (m_view) m_view->RunPaneTask(IConsensusPaneHost::kChooseVoter);
}
void CConsensusTaskPane::showThreshold() {
  if (m_view) m_view->RunPaneTask(IConsensusPaneHost::kShowThreshold);
}
void CConsensusTaskPane::showComments() {
  if (m_view) m_view->RunPaneTask(IConsensusPaneHost::kShowComments);
}
void CConsensusTaskPane::showChart() {
  if (m_view) m_view->RunPaneTask(IConsensusPaneHost::kShowCharts);
}
void CConsensusTaskPane::doRevote() {
  if (m_view) m_view->RunPaneTask(IConsensusPaneHost::kRevote);
}
void CConsensusTaskPane::doSync() {
  if (m_view) m_view->RunPaneTask(IConsensusPaneHost::kSyncBallot);
}
void CConsensusTaskPane::showProperties() {
  if (m_view) m_view->RunPaneTask(IConsensusPaneHost::kProperties);
}
void CConsensusTaskPane::showHelp() { RunPaneHelp(m_viewModel); }

void CConsensusTaskPane::showCoach() {
  if (!m_view) return;
  CConsensusDocument* ballot = m_view->PaneBallot();
  // Without a coach to open, the coach page of the properties is where one is added.
  if (!ballot || OpenToolCoach(*ballot) == ECoachOpened::kNoCoach)
    m_view->RunPaneTask(IConsensusPaneHost::kCoachProperties);
}

// ---- Comments ----

const CDispatchEntry<CConsensusCommentsTaskPane>* CConsensusCommentsTaskPane::DispatchTable() {
  using P = CConsensusCommentsTaskPane;
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::doSaveText>(u"doSaveText"),
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEnd<P>(),
  };
  return table;
}

void CConsensusCommentsTaskPane::GetInfo(TaskPaneInfo* info) {
  if (info) FillPaneInfo(info, LoadLvString(IDS_BALLOT_COMMENTS_PANE_TITLE).c_str(), kBallotCommentsPaneId);
}

void CConsensusCommentsTaskPane::GetPage(char* page) { WritePanePage(page, "consensus_comments.htm"); }

void CConsensusCommentsTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  m_document = document;
  // The page is filled from the members, so a target that was set while no page was loaded appears
  // now.
  FillPage();
  FillPaneHelpText(document, m_viewModel);
}

void CConsensusCommentsTaskPane::SaveState(const char*) {
  if (m_document) HtmlExecScript(m_document.get(), u"savePaneState", nullptr);
}

// The target is compared with the one held, stored, and then shown. A target whose id is GUID_NULL
// switches the editor off, and its comments text is then a message for the user.
void CConsensusCommentsTaskPane::SetCommentTarget(const CCommentsHelper& target) {
  const bool idChanged = !(target.id == m_targetId);
  const bool textChanged = target.comments != m_comments;
  // A renamed target is shown under its new name.
  const bool nameChanged = target.caption != m_name;
  const bool enabled = !(target.id == GUID_NULL);
  // The label is set before the early return below, because doSaveText works out the target's kind
  // from it. A kind that is neither candidate nor criterion gets an empty label.
  m_typeLabel = target.kind == CCommentsHelper::kCandidate   ? LoadLvString(IDS_BALLOT_CANDIDATE_LABEL)
                : target.kind == CCommentsHelper::kCriterion ? LoadLvString(IDS_BALLOT_CRITERION_LABEL)
                                                             : std::u16string();
  // Filling the page replaces the text area's value, so doing it for an unchanged target would
  // throw away what the user has typed and not yet saved.
  if (enabled == m_enabled && !textChanged && !idChanged && !nameChanged) return;
  m_enabled = enabled;
  m_targetId = target.id;
  m_comments = target.comments;
  m_name = target.caption;
  // The members are stored by now, so without a pane service the new target still shows when the
  // page is next loaded.
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  // When the pane is active and its page is loaded, the page is filled in place. Otherwise the
  // pane is shown with a reload, and OnDocumentComplete does the filling.
  if (panes->GetActivePane() == this && m_document) {
    FillPage();
  } else {
    panes->ShowPane(this, spReload);
  }
}

void CConsensusCommentsTaskPane::FillPage() {
  IHTMLDocument2* document = m_document.get();
  if (!document || !webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3)) return;
  SetInnerText(document, u"typeLabel", m_typeLabel);
  // At most one of the two gets a text: the name when there is a target, the message when there is
  // none.
  std::u16string name, error;
  if (auto comments = PageElement(document, u"comments")) {
    platform::ComPtr<IHTMLStyle> style;
    comments->get_style(ComOut(style));
    if (m_enabled) {
      // In HTML the mere presence of "disabled" switches an element off whatever its value, so the
      // attribute is removed rather than set to false.
      comments->removeAttribute(ATL::CComBSTR(u"disabled"), 0, nullptr);
      comments->put_innerText(ATL::CComBSTR(m_comments.c_str()));
      if (style) style->put_backgroundColor(webtext::ScopedVariant(u"white").v);
      name = m_name;
    } else {
      webtext::ScopedVariant disabled(u"disabled");
      comments->setAttribute(ATL::CComBSTR(u"disabled"), disabled.v, 0);
      comments->put_innerText(ATL::CComBSTR(u""));
      if (style) style->put_backgroundColor(webtext::ScopedVariant(u"lightgrey").v);
      // Without a target the comments text goes to the error line and the editor itself is left
      // empty.
      error = m_comments;
    }
    // A text area shows its value, which its text only sets while the user has not typed.
    if (auto area = webtext::QueryAs<IHTMLTextAreaElement>(comments.get(), IID_IHTMLTextAreaElement))
      area->put_value(ATL::CComBSTR(m_enabled ? m_comments.c_str() : u""));
  }
  SetInnerText(document, u"name", name);
  webtext::ScopedVariant message(error.c_str());
  // The script is called with an empty message too, which takes away one left from an earlier
  // target.
  HtmlExecScript(document, u"setErrorMessage", nullptr, &message.v);
}

void CConsensusCommentsTaskPane::SetFocus() {
  if (m_document) HtmlExecScript(m_document.get(), u"setFocus", nullptr);
}

void CConsensusCommentsTaskPane::doSaveText(const std::u16string& elementId) {
  // While the pane is off, m_comments holds a message and m_targetId is GUID_NULL, so there is
  // nothing a save could belong to.
  if (!m_enabled) return;
  auto element = PageElement(m_document.get(), elementId.c_str());
  if (!element) return;
  // What the user typed into a text area is in its value; another kind of element is read by its
  // inner text.
  ATL::CComBSTR read;
  if (auto area = webtext::QueryAs<IHTMLTextAreaElement>(element.get(), IID_IHTMLTextAreaElement))
    area->get_value(&read.m_str);
  else
    element->get_innerText(&read.m_str);
  const std::u16string text = webtext::BstrText(read);
  if (m_view) {
    CCommentsHelper comments;
    comments.id = m_targetId;
    // The pane does not store the kind but compares the label with the candidate string. It has to
    // be the same resource that SetCommentTarget loads, or a candidate's comments would be saved
    // as a criterion's.
    comments.kind = m_typeLabel == LoadLvString(IDS_BALLOT_CANDIDATE_LABEL) ? CCommentsHelper::kCandidate
                                                                            : CCommentsHelper::kCriterion;
    comments.caption = m_name;
    comments.comments = text;
    m_view->SaveComments(comments);
  }
  // The held text follows the saved one, so when the view passes the same target again
  // SetCommentTarget sees no change and leaves the page alone.
  m_comments = text;
}

void CConsensusCommentsTaskPane::showHelp() { RunPaneHelp(m_viewModel); }

// ---- Consensus Threshold ----

const CDispatchEntry<CConsensusThresholdTaskPane>* CConsensusThresholdTaskPane::DispatchTable() {
  using P = CConsensusThresholdTaskPane;
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::GetThreshold>(u"GetThreshold"),
      DispEntry<&P::SetThreshold>(u"SetThreshold"),
      DispEntry<&P::setEnableThreshold>(u"setEnableThreshold"),
      DispEntry<&P::getEnableThreshold>(u"getEnableThreshold"),
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEnd<P>(),
  };
  return table;
}

void CConsensusThresholdTaskPane::GetInfo(TaskPaneInfo* info) {
  if (info) FillPaneInfo(info, LoadLvString(IDS_BALLOT_THRESHOLD_PANE_TITLE).c_str(), kBallotThresholdPaneId);
}

void CConsensusThresholdTaskPane::GetPage(char* page) { WritePanePage(page, "ballot_threshold.htm"); }

void CConsensusThresholdTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  m_document = document;
  if (document) HtmlExecScript(document, u"InitializeThreshold", nullptr);
  FillPaneHelpText(document, m_viewModel);
}

int CConsensusThresholdTaskPane::GetThreshold() {
  CConsensusDocument* ballot = m_view ? m_view->PaneBallot() : nullptr;
  // Without a ballot the script still gets a number, 0.
  return ballot ? ballot->GetConsensusThreshold() : 0;
}

void CConsensusThresholdTaskPane::SetThreshold(int threshold) {
  CConsensusDocument* ballot = m_view ? m_view->PaneBallot() : nullptr;
  if (!ballot) return;
  ballot->SetConsensusThreshold(threshold);
  // The new threshold is stored at once, but the results page waits for the timer. Restarting it
  // on each change lets a quick run of changes end in one redraw.
  m_view->RestartPaneThresholdTimer();
}

void CConsensusThresholdTaskPane::setEnableThreshold(bool show) {
  // Whether the threshold shows is a setting of the view, while the threshold itself belongs to
  // the ballot.
  if (m_view) m_view->SetPaneShowThreshold(show);
}

bool CConsensusThresholdTaskPane::getEnableThreshold() { return m_view && m_view->PaneShowThreshold(); }

void CConsensusThresholdTaskPane::showHelp() { RunPaneHelp(m_viewModel); }
