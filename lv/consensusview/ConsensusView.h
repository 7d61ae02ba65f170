#pragma once
// The tool view of a consensus ballot. What it shows follows the ballot's voting state
// (EVotingState): in vsNew and vsSetup the inline set-up frame with its header and
// navigation panel; otherwise its browser, on a host page of the locale resource folder
// whose body is built by applying the stylesheet of the state to the ballot's decorated
// XML: voter selection (vsVoterSelection), the current voter's ballot (vsVoting), the
// results (vsViewResults on request while voting goes on, vsComplete once every voter has
// cast).
//
// Links of the built pages are caught before the browser follows them and become state
// changes ("ViewResults", "button:continue", "button:finished", "button:sync", a voter's
// GUID). The state is always set before navigating, since the page build that the loaded
// page triggers reads it; the browser loads synchronously, so the build has run when the
// navigation returns.
//
// The view settings travel in the ballot's property map ("\View\Graph",
// "\View\Comments", "\View\Breakdown", "\View\RotateLabels", "\Sort\Kind",
// "\Sort\Column", "\Results\Threshold"); booleans as "-1" and "0". A missing key is
// written with its default when the view initialises.
//
// User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "core/ballots/ConsensusDocument.h"
#include "lv/consensusview/BallotPage.h"
#include "lv/consensusview/ConsensusTaskPanes.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/viewbase/EventSinks.h"
#include "platform/vcl/Graphics.h"
#include "presenters/application/DependencyResolver.h"

class CBallotSaveAs;
class CCustomTaskPane;
class CToolCoachPane;
class ITaskPane;
class CGraphManager;
class CCommentsHelper;
namespace presenters {
class IBallotViewModel;
class IToolViewModelFactory;
}  // namespace presenters
namespace vcl {
class TBitmap;
class TImage;
class TMenuItem;
class TPopupMenu;
class TTBItemContainer;
class TTimer;
class TLabel;
class TPanel;
class TScrollBox;
}  // namespace vcl

class TConsensusView : public THtmlView,
                       public IBallotPageHost,
                       public IConsensusPaneHost,
                       public presenters::IDependencyResolver {
 public:
  static constexpr int kHelpContext = 160;

  TConsensusView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
  ~TConsensusView() override;

  // The form's own parts.
  vcl::TScrollBox* pnlBallot = nullptr;
  vcl::TPanel* pnlHeader = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TPanel* pnlInnerHeader = nullptr;
  vcl::TPanel* pnlNavigation = nullptr;
  vcl::TPanel* pnlGeneral = nullptr;
  vcl::TPanel* pnlVoters = nullptr;
  vcl::TPanel* pnlCandidates = nullptr;
  vcl::TPanel* pnlCriteria = nullptr;
  vcl::TLabel* lblGeneral = nullptr;
  vcl::TLabel* lblVoters = nullptr;
  vcl::TLabel* lblCandidates = nullptr;
  vcl::TLabel* lblCriteria = nullptr;
  vcl::TImage* imgGeneral = nullptr;
  vcl::TImage* imgVoters = nullptr;
  vcl::TImage* imgCandidates = nullptr;
  vcl::TImage* imgCriteria = nullptr;
  TBallotPage* BallotPage = nullptr;

  CConsensusDocument* Ballot() const { return m_document; }
  CRespondent* CurrentVoter() const { return m_currentVoter; }

  // TBaseView.
  void OnInitialize() override;
  void OnUninitialize() override;
  void OnActivate() override;
  // Save Tool As (`cmd::kSaveToolAs`) and Save As Template (`cmd::kSaveAsTemplate`) run the view model's commands.
  void RegisterCommands() override;
  void OnDeactivate() override;
  void OnUpdateCommands() override;
  void OnCommitEdits(ECommitEdits commit) override;
  bool OnCanClose() override;
  void GetViewTypeId(GUID& viewType) override;
  bool SupportsService(const GUID& service, int mode) override;

  // THtmlView.
  void DoDocumentComplete() override;
  void DoBeforeNavigate(const std::u16string& url, bool& cancel) override;
  // A click on the page: an input of the ballot page becomes an answer.
  void DoClick() override;
  // A key typed into a group-vote field of the ballot page: digits only, eight at most.
  void DoKeyPress() override;
  // Enter on a link or a picture button of a page clicks it, as the mouse does.
  void DoKeyDown() override;
  int GetRenderFlags() override { return kRenderSelectionPicture; }

  // The pages.
  void ShowVoterSelection();
  void ShowBallotOrResults();
  void OnBallotActivated();
  void OnSetupBallotClick();
  void OnActivateBallotClick();
  bool IsShowingResults() const;
  // The ballot is new or being set up: the set-up page shows, and edits it.
  bool IsSettingUp() const;
  bool IsVoterDone() const;
  bool AllVotersFinished() const;

  // Voting: a click on the ballot page's input of that id; casting the current voter's
  // ballot once its answers pass the check of the ballot type; the unanswered cells of a
  // rating ballot marked after a refused cast.
  void OnBallotElementClick(const std::u16string& id);
  void OnCastBallotClick();
  void OnChooseVoter();
  void MarkIncompleteCells();
  // The group's votes typed into the ballot page's fields, taken into the answers.
  void CollectGroupVotes();
  // The group's votes so far written into those fields.
  void FillGroupVotes();
  static constexpr char16_t kIncompleteColour[] = u"#FFFFCC";
  // The stylesheet of the voting state (UTF-8); the folder alone in the set-up states.
  std::string GetStylesheetPath() const;
  // The page body from the stylesheet of the state; nothing when either does not parse.
  void BuildPage();
  // The body the last page build made (after SafeHtml), empty when none was made.
  const std::u16string& LastBuiltBody() const { return m_lastBody; }
  // The host page of the state, as navigated to.
  std::u16string HostPagePath(const char16_t* page) const;

  // The set-up navigation panel.
  void HighlightNavigationLabel(vcl::TLabel* label);
  void OnPageChange(vcl::TObject* sender);
  void OnSetupFormResize();
  // Scrolls the set-up frame for a wheel delta when its bar shows; true when it did.
  bool ScrollSetupByWheel(int delta);
  void OnConsensusApplicationMessage(vcl::TMsg& msg, bool& handled);

  // Observers of the voters.
  void OnSubjectNotify(CRespondents* respondents, int hint, std::intptr_t data);
  void OnSubjectNotify(CRespondent* respondent, int hint, std::intptr_t data);
  using TBaseView::OnSubjectNotify;

  // IDependencyResolver: the ballot's name provider; the save-as callbacks join it with
  // the view's save-as commands.
  bool Resolve(const GUID& iid, void** out) override;
  presenters::IBallotViewModel* ViewModel() const { return m_viewModel.get(); }

  // IBallotPageHost.
  void LayoutNavigationPanel(int ballotType) override;
  void HighlightNavigationPage(int page) override;
  void SetPageIcon(int page, bool visited, bool complete) override;
  void EnableNavigationPanel(bool enable) override;
  void ShowCommentsPane() override;
  void ShowBallotTasksPane() override;
  void SetCommentTarget(const CCommentsHelper* target) override;
  void RefreshBallotTasksPane() override;
  void OnSetupFinished() override { OnBallotActivated(); }

  // The task panes, owned by the view, present while it is active.
  CConsensusTaskPane* TasksPane() const { return m_tasksPane.get(); }
  CConsensusCommentsTaskPane* CommentsPane() const { return m_commentsPane.get(); }
  CConsensusThresholdTaskPane* ThresholdPane() const { return m_thresholdPane.get(); }
  CCustomTaskPane& CoachPane() const;
  // The coach content changed: while the view is active, the coach pane comes or goes with it.
  void OnCustomHelpNotify(CCustomHelp* subject, int hint, std::intptr_t data) override;
  // IConsensusPaneHost.
  CConsensusDocument* PaneBallot() override;
  bool PaneCanRevote() override;
  std::u16string PaneSourceFormName() override;
  void RunPaneTask(ETask task) override;
  void SaveComments(const CCommentsHelper& comments) override;
  bool PaneShowThreshold() override;
  void SetPaneShowThreshold(bool show) override;
  void RestartPaneThresholdTimer() override;
  // Revote: the voters picked in the revoting dialog vote again.
  void RevoteFromPane();
  // The threshold pane, shown with the task-pane dock opened.
  void OnSetConsensusThresholdClick();
  // The tool properties on that page (TDocumentPropertyDialog::EStartPage).
  void ShowBallotProperties(int page);

  // The picture state of each navigation entry: 0 not visited, 1 visited, 2 complete.
  int PageIconState(int page) const { return page >= 0 && page < 4 ? m_pageIcons[page] : -1; }
  bool ShowCharts() const { return m_showCharts; }
  bool ShowComments() const { return m_showComments; }
  bool ShowBreakdown() const { return m_showBreakdown; }
  bool RotateLabels() const { return m_rotateLabels; }
  bool ShowThreshold() const { return m_showThreshold; }
  uint32_t SortColumn() const { return m_sortColumn; }
  bool EntryChanged() const { return m_entryChanged; }
  void SetEntryChanged(bool changed) { m_entryChanged = changed; }
  bool CommitAllowed() const { return m_commitAllowed; }

  // Synchronisation and copies of the ballot (ConsensusSync.cpp). The sync writes the
  // results into the form the ballot came from and opens it when a value changed; without
  // the services or the form it does nothing and shows nothing.
  void OnSyncBallotClick(vcl::TObject* sender);
  CDocument* FindSourceDocument() const;
  // The ballot a copy is made of: the set-up frame's working copy in the set-up states,
  // else the view's ballot.
  CConsensusDocument* BallotToCopy() const;
  enum class ECopyKind { kToolFile, kTemplate };
  // Saves a copy (a template without votes) to the path; false when it was not written,
  // which is reported with the path while the program goes on.
  bool SaveBallotCopy(const std::u16string& path, ECopyKind kind);
  bool SaveDocumentCopy(CConsensusDocument* copy, const std::u16string& path);
  // The save-as callbacks (ConsensusSaveAs.h).
  CBallotSaveAs& SaveAs();
  // Commands 107 and 110: the view model's save-as command, told the voting state (which
  // decides the formats offered), and its save-as-template command.
  void OnFileExport();
  void OnFileSaveToolAsTemplate();
  // The page as a picture for a slide; false (state -1) in the set-up states, which show
  // no page.
  bool RenderToPicture(vcl::TPicture* picture, int* state) override;
  // ---- Patches of the loaded page (ConsensusResults.cpp) ----
  // After every page load: the comment icons; on a results page the graphs and the
  // threshold colouring.
  void OnPageLoaded();
  // The keys to where a page starts: a ballot's first box or field, the voter list's first
  // voter still to vote.
  void FocusPageStart();
  // A click that patches the page rather than answering: a graph tab ("tab:" n), a graph
  // (selected) or a comment icon (an IMG whose parent is "img_comments_" GUID). True when
  // it was one.
  bool OnPagePatchClick(IHTMLElement* element);
  platform::ComPtr<IHTMLElement> PageElement(const std::u16string& id) const;
  // Display "block" or "none"; nothing when the page lacks the id.
  void ShowElementById(const std::u16string& id, bool show);
  // The icon, its tooltip and the shown text of one item's comments.
  void UpdateItemComments(const std::u16string& comments, const GUID& id);
  void RefreshAllComments();
  // The comments of the candidate or criterion whose icon was clicked go to the pane.
  bool OnCommentIconClick(IHTMLElement* element);
  const CCommentsHelper& CommentTarget() const { return m_commentTarget; }
  // The active graph tab's id ("tab:0", "tab:1") or empty.
  std::u16string GetActiveGraphTab() const;
  // Exactly that tab active and its graph shown; a tab id of another shape hides all.
  void ShowGraphTab(const std::u16string& tabId);
  void BuildResultGraph(int index);
  void RebuildResultGraphs();
  // Score cells at or above the consensus threshold red, the others in their row's
  // colour; only for rating ballots whose results the current voter may see.
  void UpdateThresholdHighlight(bool force);
  void SetShowThreshold(bool show);
  // The threshold changed: the colouring follows 500 ms after the last change (while it
  // may not run, the timer keeps trying).
  void RestartThresholdTimer();
  static constexpr uint32_t kThresholdDelay = 500;
  vcl::TTimer* tmrThreshold = nullptr;
  // The body column of a results-table cell; in the rating header row "criteriaLabels"
  // each criterion covers two cells. -1 without a cell.
  int GetCriterionColumn(IHTMLElement* cell) const;
  // Sorts the rows of the cell's table body by the cell's column, as numbers or, when the
  // first cell holds a word, as text; rows whose cell is empty stay first.
  void SortResults(IHTMLElement* cell, bool descending);
  void OnRotateLabelsClick();
  void OnShowChartsClick();
  void OnShowIndividualResultsClick();
  void OnShowCommentsClick();

  // ---- Menus and their states (ConsensusCommands.cpp) ----
  vcl::TTBItemContainer* tbiMain = nullptr;
  vcl::TTBItemContainer* tbiView = nullptr;
  vcl::TPopupMenu* pmMain = nullptr;
  vcl::TMenuItem *miActions = nullptr, *miActionsSetupBallot = nullptr, *miActionsActivateBallot = nullptr,
                 *miActionsRevote = nullptr, *miActionsSubmitBallot = nullptr,
                 *miActionsSetConsensusThreshold = nullptr, *miActionsClearEntry = nullptr,
                 *miActionsEditComments = nullptr, *miActionsChooseVoter = nullptr, *miActionsSyncBallot = nullptr;
  vcl::TMenuItem *miViewShowCharts = nullptr, *miViewShowIndividualResults = nullptr, *miViewShowComments = nullptr;
  vcl::TMenuItem *miCopy = nullptr, *miSelect = nullptr, *miSelectAll = nullptr, *miSelectRow = nullptr,
                 *miSelectColumn = nullptr, *miSelectTable = nullptr, *miSelectCell = nullptr, *miSelectGraph = nullptr,
                 *miSelectAllRoot = nullptr, *miEditComments = nullptr, *miChooseVoter = nullptr,
                 *miShowCharts = nullptr, *miShowIndividualResults = nullptr, *miShowComments = nullptr,
                 *miClearEntry = nullptr, *miSort = nullptr, *miSortAscending = nullptr, *miSortDescending = nullptr,
                 *miRotateLabels = nullptr, *miOpenChartInWindow = nullptr, *miSyncBallot = nullptr;
  vcl::TComponent* GetMenuContainer(const std::u16string& name) override;
  // The menu items enabled, shown, ticked and captioned for the state.
  void UpdateMenuStates();
  // The page's popup menu opens: what lies under the click (a table cell, a graph)
  // decides its items.
  void OnMainPopup();
  void OnMainPopupAt(IHTMLElement* element);
  // Sorts the results by the column of the cell under the popup: tag 0 ascending, else
  // descending.
  void OnSortClick(vcl::TObject* sender);
  // Whether any voter has cast (in set-up: any voter the set-up frame keeps as finished).
  bool CanRevote() const;
  IHTMLElement* ContextCell() const { return m_contextCell.get(); }
  IHTMLElement* ContextGraph() const { return m_contextGraph.get(); }

  // ---- Page events, the comments pane's focus, find, set-up undo and the navigation
  // pictures (ConsensusPageEvents.cpp) ----
  // The view's own message: the comments pane takes the keyboard focus, or a ballot page
  // just built gives its first box or field the keys. The HTML view's commands come by the
  // same message, with command numbers below these.
  static constexpr UINT kFocusCommentsMessage = 4125;
  static constexpr WPARAM kFocusCommentsCommand = 100;
  static constexpr WPARAM kFocusBallotCommand = 101;
  // After every page load: focus and blur of the page's anchors and inputs hooked.
  void AttachPageHandlers();
  // A focused link or input is scrolled into view.
  void OnPageFocus(int eventId, IDispatch* element, VARIANT* result);
  // A group-vote field left on the ballot page: its text becomes the candidate's votes.
  void OnPageBlur(int eventId, IDispatch* element, VARIANT* result);
  // Shows the comments pane with the task-pane flags; it takes the focus once the message
  // posted to the view arrives. Nothing without the task-pane service.
  void OpenCommentsPane(int flags);
  void FocusCommentsPane();
  // IBallotPageHost: the comments pane, when shown, stores its text for its item; a
  // click on a row's comments picture opens it with the focus.
  void CommitPaneComments() override;
  void EditComments() override;
  IFindReplaceHelperEvents* CreateFindReplaceEvents() override;
  // Commands 111 and 112: the set-up frame's undo and redo, enabled in the set-up states
  // while it can undo or redo.
  void RegisterSetupUndoCommands();
  void UpdateSetupUndoCommands();
  void OnEditUndoClick();
  void OnEditRedoClick();
  // The picture of a navigation entry: complete wins over visited.
  enum ENavigationPicture : int { npNotVisited = 0, npComplete = 1, npVisited = 2 };
  const vcl::TBitmap* NavigationPicture(ENavigationPicture picture);
  void SetNavigationPicture(bool visited, bool complete, int page);

 protected:
  void WndProc(vcl::TMessage& message) override;

 private:
  std::shared_ptr<IFindReplaceHelperEvents> m_findEvents;
  std::unique_ptr<vcl::TBitmap> m_navigationPictures[3];

 public:
  // ---- View commands (ConsensusViewCommands.cpp) ----
  // Copy and Select All of the page (`cmd::kCopy`, `cmd::kSelectAll`), the tool properties (`cmd::kProperties`); what
  // each offers follows the selection: table cells, text or a graph are copied as selected, otherwise the whole ballot
  // or results page. The id under which the chart window of the results is kept.
  static constexpr char16_t kChartWindowId[] = u"CONSENSUSGRAPH";
  void RegisterViewCommands();
  void BindViewCommandMenus();
  // The router's states and captions and the items that follow the selection, the sync
  // source and the focused entry.
  void UpdateViewCommandStates();
  bool HasSelectedCells();
  bool HasSelectedText();
  bool IsGraphSelected();
  // Exactly one selected cell, a candidate's or criterion's label the ballot still has.
  bool HasCommentTarget();
  // The same, told whether cells are selected (HasSelectedCells) by a caller that knows.
  bool HasCommentTarget(bool cellsSelected);
  // The focused input holds an answer: a ticked box or button, a group's field.
  bool CanClearEntry();
  platform::ComPtr<IHTMLElement> FocusedElement();
  // The focused input's answer goes: a vote, a rating or a weight becomes 0, a group's
  // votes for the candidate are removed.
  void OnClearEntryClick();
  // Selects the table (tag 0), the rows (1), the columns (2) or the first cell (3) of the
  // selected cells, else of the cell under the popup.
  void OnTableCommandClick(vcl::TObject* sender);
  // The graph under the popup becomes the page's selection.
  void OnSelectGraphClick();
  // Clears the page's selection and selects the text of the graph's parent.
  void SelectGraph(IHTMLElement* graph);
  // The chart block of the results in a window of its own; one window at most.
  void OnOpenChartInWindowClick();
  CGraphManager* ChartWindows();
  void ShowProperties();
  // A double click on a graph opens the chart window.
  void DoDblClick() override;
  // On a rating ballot's results, the left button on a cell shows that cell's breakdown
  // in the second graph, on the page and in the chart window.
  void DoMouseDown() override;
  // After a click that rebuilt the second graph, the results cell clicked is selected.
  void SelectClickedResultCell(IHTMLElement* element);
  bool GraphsBuilt() const { return m_graphsBuilt; }
  // The chart windows close with the view.
  std::unique_ptr<CGraphManager, void (*)(CGraphManager*)> m_chartWindows{nullptr, nullptr};
  bool m_graphsBuilt = false;

 private:
  void CreatePanes();
  void AddPanes();
  void RemovePanes();
  void CreateSetupPanel();
  void BuildMenus();
  void ReadViewSettings();
  void ShowSetup();
  void NavigateToHostPage(const char16_t* page);
  vcl::TLabel* NavigationLabel(int page) const;
  vcl::TPanel* NavigationEntry(int page) const;
  void AttachVoterObservers();
  void FormClosed();

  CConsensusDocument* m_document = nullptr;
  presenters::IToolViewModelFactory* m_factory = nullptr;
  CRespondent* m_currentVoter = nullptr;
  bool m_showThreshold = false;
  bool m_showBreakdown = true;
  bool m_showComments = false;
  bool m_showCharts = true;
  bool m_entryChanged = false;
  bool m_rotateLabels = true;
  bool m_commitAllowed = true;
  uint32_t m_sortColumn = 0;
  int m_pageIcons[4] = {0, 0, 0, 0};
  std::u16string m_lastBody;
  CCommentsHelper m_commentTarget;
  platform::ComPtr<IHTMLElement> m_contextCell;
  platform::ComPtr<IHTMLElement> m_contextGraph;
  std::unique_ptr<presenters::IBallotViewModel> m_viewModel;
  std::unique_ptr<CBallotSaveAs> m_saveAs;
  std::unique_ptr<CConsensusTaskPane> m_tasksPane;
  std::unique_ptr<CConsensusCommentsTaskPane> m_commentsPane;
  std::unique_ptr<CConsensusThresholdTaskPane> m_thresholdPane;
  std::unique_ptr<CToolCoachPane> m_coachPane;
  // The pane that showed when the view was last left (the tasks pane the first time).
  ITaskPane* m_rememberedPane = nullptr;
  std::unique_ptr<CObserverHelper<CRespondent, TConsensusView>> m_voterObserver;
  std::unique_ptr<CObserverHelper<CRespondents, TConsensusView>> m_votersObserver;
};

// True when the nearest DIV at or above the element has a "graph:" id; that DIV in
// `graph` when asked.
bool IsInsideGraph(IHTMLElement* element, platform::ComPtr<IHTMLElement>* graph);

TBaseView* CreateConsensusView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
