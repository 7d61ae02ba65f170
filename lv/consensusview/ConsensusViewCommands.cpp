// The consensus view's page commands: copy and select all through the HTML view, the
// table and graph selections of the popup menu, the chart window and the second graph
// that follows a clicked results cell, clearing the focused entry of a ballot page, the
// tool properties, and the states the router and the menus take from the selection.

#include <string>
#include <vector>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/ballots/ConsensusGraphHelper.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/chartdialogs/GraphViewer.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Menus.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

using namespace vcl;
using platform::ComPtr;

namespace {

// Turns the selection, the focused element and the voting state into menu and router states, and
// carries out the commands those states allow. The state update asks the small selection tests
// below, which query the browser afresh on each call. Table and graph commands work on the
// selection or on what was right-clicked, held in m_contextCell and m_contextGraph until the
// command has used it. A mouse press on the results redraws the second graph for the cell under
// the mouse and records that in m_graphsBuilt, which SelectClickedResultCell reads, so the press
// has to be handled first.
constexpr char16_t kGraphBlock[] = u"graph-block";
constexpr char16_t kSecondGraph[] = u"graph:1";
constexpr LONG kLeftButton = 1;

// The number that follows the word in the id; -1 when the id lacks the word, 0 when no
// number follows it.
int IndexAfter(const std::u16string& id, const std::u16string& word) {
  const size_t at = id.find(word);
  if (at == std::u16string::npos) return -1;
  int index = 0;
  // A word with no number counts as index 0, so the id "candidate" means the same item as
  // "candidate0", while "candidate3" gives 3. Callers take any result of 0 or more as a match.
  if (!groundwork::BaseStrToInt(id.substr(at + word.size()).c_str(), &index)) index = 0;
  return index;
}

// The deleter of m_chartWindows. The viewers hold on to the manager through SetGraphManager, so
// they are closed before it is deleted.
void CloseChartWindows(CGraphManager* manager) {
  if (!manager) return;
  manager->CloseAllViewers();
  delete manager;
}

bool IsChecked(IHTMLElement* element) {
  auto input = webtext::QueryAs<IHTMLInputElement>(element, IID_IHTMLInputElement);
  VARIANT_BOOL checked = VARIANT_FALSE;
  return input && SUCCEEDED(input->get_checked(&checked)) && checked == VARIANT_TRUE;
}

// Lower case, so that callers can compare with a plain u"text"; empty for an element that is not
// an input, which then matches no type.
std::u16string InputType(IHTMLElement* element) {
  auto input = webtext::QueryAs<IHTMLInputElement>(element, IID_IHTMLInputElement);
  ATL::CComBSTR type;
  if (!input || FAILED(input->get_type(&type.m_str))) return {};
  return platform::AsciiLower(webtext::BstrText(type));
}

// Sets the answer to 0; true when it held something else. A missing answer is made.
bool ClearResponse(CChoiceItem* choice, CMatrixItem* candidate) {
  CChoiceResponse* response = choice->GetResponse(candidate->GetKey(), /*create=*/true);
  if (!response) return false;
  // Read before the value is overwritten: an answer of 3 gives true, one already at 0 gives false,
  // and the caller marks the entry as changed only for the first.
  const bool changed = response->GetValue() != 0;
  response->SetValue(0);
  return changed;
}

}  // namespace

// ---- Registration and menu handlers ----

void TConsensusView::RegisterViewCommands() {
  using V = TConsensusView;
  // The router's sender carries no command id: the popup's items carry it in their tags.
  static constexpr TCommandRow<V> kRows[] = {
      {cmd::kCopy, &V::ExecuteEditCommand, &V::miCopy},
      {cmd::kSelectAll, &V::ExecuteEditCommand, &V::miSelectAll},
      {cmd::kProperties, &V::ShowProperties},
  };
  RegisterCommandRows(*this, kRows);
}

void TConsensusView::BindViewCommandMenus() {
  auto edit = [this](TObject* sender) { ExecuteEditCommand(sender); };
  for (TMenuItem* item : {miCopy, miSelectAll, miSelectAllRoot}) item->OnClick = edit;
  // One handler serves all four items and tells them apart by their tags, 0 to 3, so a new item
  // needs a tag of its own and a case in OnTableCommandClick.
  for (TMenuItem* item : {miSelectRow, miSelectColumn, miSelectTable, miSelectCell})
    item->OnClick = [this](TObject* sender) { OnTableCommandClick(sender); };
  miSelectGraph->OnClick = [this](TObject*) { OnSelectGraphClick(); };
  miOpenChartInWindow->OnClick = [this](TObject*) { OnOpenChartInWindowClick(); };
  for (TMenuItem* item : {miActionsClearEntry, miClearEntry}) item->OnClick = [this](TObject*) { OnClearEntryClick(); };
}

void TConsensusView::ShowProperties() { ShowBallotProperties(TDocumentPropertyDialog::spGeneral); }

// ---- States ----

void TConsensusView::UpdateViewCommandStates() {
  if (!m_document || !tbiMain) return;
  CEventHandler& router = CEventHandler::Instance();
  const EVotingState state = m_document->GetVotingState();
  const bool setup = IsSettingUp();
  const bool results = IsShowingResults();
  const bool rating = m_document->GetBallotType() == CConsensusDocument::btRatingVote;

  // An item that is hidden is disabled too, and the popup's twin copies the result instead of
  // working it out again.
  miActionsClearEntry->SetEnabled(miActionsClearEntry->Visible() && CanClearEntry());
  miClearEntry->SetEnabled(miActionsClearEntry->Enabled());

  // The sync items: only for the results of a rating ballot made from a form.
  const bool sourceNamed = !(ExtractGUIDFromSource(m_document->GetSource()) == GUID_NULL);
  const bool sync = state == vsComplete && rating && sourceNamed;
  miActionsSyncBallot->SetVisible(sync);
  miSyncBallot->SetVisible(sync);
  // The source is looked up only when the items show. If it is not found, both captions stay as
  // they were.
  if (CDocument* source = sync ? FindSourceDocument() : nullptr) {
    const std::u16string caption =
        FormatStringResource(IDS_BALLOT_SYNC_MENU, {EscapeMenuAmpersands(source->GetName())});
    miActionsSyncBallot->SetCaption(caption);
    miSyncBallot->SetCaption(caption);
  }

  // The selected cells are walked once for both the comment and the copy items.
  const bool cellsSelected = !setup && HasSelectedCells();
  // Handing over the result already at hand spares HasCommentTarget another call to
  // HasSelectedCells.
  const bool commentTarget = cellsSelected && HasCommentTarget(cellsSelected);
  miEditComments->SetEnabled(commentTarget);
  miActionsEditComments->SetEnabled(commentTarget);

  router.EnableCommand(cmd::kCopy, !setup);
  // Cells, text or a graph each count as a selection. The tests run cheapest known first:
  // cellsSelected is at hand, and the two browser queries are skipped once an earlier one is true.
  const bool copiesSelection = !setup && (cellsSelected || HasSelectedText() || IsGraphSelected());
  const std::u16string copy = LoadLvString(copiesSelection ? IDS_BALLOT_COPY_SELECTION
                                           : results       ? IDS_BALLOT_COPY_RESULTS
                                                           : IDS_BALLOT_COPY_BALLOT);
  router.SetCaption(cmd::kCopy, copy);
  miCopy->SetCaption(copy);
  // With a selection the Save As caption is left as it stands; only the copy command has a wording
  // for selections.
  if (!copiesSelection)
    router.SetCaption(cmd::kSaveToolAs, LoadLvString(results ? IDS_BALLOT_SAVE_RESULTS_AS : IDS_BALLOT_SAVE_BALLOT_AS));
  router.EnableCommand(cmd::kSelectAll, !setup && wbBrowser && wbBrowser->PopupMenu() == pmMain);
  router.EnableCommand(cmd::kProperties, IsEditable());

  presenters::ICommand* saveAs = m_viewModel ? m_viewModel->GetSaveAsCommand() : nullptr;
  // The command judges by the voting state passed in the arguments. Without a view model there is
  // no command to ask, and Save As is disabled.
  presenters::CBallotCommandArgs args(state);
  router.EnableCommand(cmd::kSaveToolAs, saveAs && saveAs->IsEnabled(&args));
}

bool TConsensusView::HasSelectedCells() {
  auto document = Document();
  if (!document) return false;
  TReleasedList<IHTMLTableCell> cells;
  // The caret's own cell is left out here, so a caret merely resting in a cell does not turn Copy
  // into copying a selection. HasCommentTarget asks for it with kTake.
  GetSelectedTableCells(cells.items, document.get(), TCaretCell::kIgnore, TElementCells::kCellsOnly);
  return !cells.items.empty();
}

bool TConsensusView::HasSelectedText() {
  IHTMLTxtRange* raw = nullptr;
  QuerySelection(nullptr, &raw);
  // Adopting takes over the reference QuerySelection handed out, so it is released on each way
  // out. A range with empty text, as with a bare caret, counts as no selection.
  auto range = ComPtr<IHTMLTxtRange>::Adopt(raw);
  ATL::CComBSTR text;
  return range && SUCCEEDED(range->get_text(&text.m_str)) && !webtext::BstrText(text).empty();
}

bool TConsensusView::IsGraphSelected() {
  auto document = Document();
  if (!document) return false;
  ComPtr<IHTMLTxtRange> range;
  CreateTxtRangeFromSelection(document.get(), ComOut(range));
  ComPtr<IHTMLElement> parent;
  // The test is on the element that encloses the whole selection, so a selection reaching from a
  // graph into the text around it is judged by their common parent.
  if (!range || FAILED(range->parentElement(ComOut(parent)))) return false;
  return parent && IsInsideGraph(parent.get(), nullptr);
}

bool TConsensusView::HasCommentTarget() { return HasCommentTarget(HasSelectedCells()); }

bool TConsensusView::HasCommentTarget(bool cellsSelected) {
  CMatrixQuestion* matrix = m_document ? m_document->GetMatrixQuestion() : nullptr;
  auto document = Document();
  if (!matrix || !document || !cellsSelected) return false;
  TReleasedList<IHTMLTableCell> cells;
  GetSelectedTableCells(cells.items, document.get(), TCaretCell::kTake, TElementCells::kCellsOnly);
  // A comment belongs to one item, so a selection of two or more cells has no target.
  if (cells.items.size() != 1) return false;
  const std::u16string id = webtext::ElementId(webtext::QueryAs<IHTMLElement>(cells.items[0], IID_IHTMLElement).get());
  // The id ends in a position, not a key: "candidate2" is looked up as item 2 of the matrix,
  // "criterion0" as its first question. The check against 0 comes before the cast, because -1
  // would become a huge unsigned index. An id with the word "candidate" is never tried as a
  // criterion.
  if (const int candidate = IndexAfter(id, u"candidate"); candidate >= 0)
    return matrix->GetItems()->GetAt(static_cast<uint32_t>(candidate)) != nullptr;
  if (const int criterion = IndexAfter(id, u"criterion"); criterion >= 0)
    return dynamic_cast<CChoiceQuestion*>(matrix->GetQuestions()->GetAt(static_cast<uint32_t>(criterion))) != nullptr;
  return false;
}

// ---- Clear Entry ----

platform::ComPtr<IHTMLElement> TConsensusView::FocusedElement() {
  IHTMLElement* raw = nullptr;
  if (!GetActiveElement(&raw)) return {};
  return ComPtr<IHTMLElement>::Adopt(raw);
}

bool TConsensusView::CanClearEntry() {
  ComPtr<IHTMLElement> focused = FocusedElement();
  if (!m_document || !focused) return false;
  // A group ballot is filled in through text fields, so the focus being in one is enough, even
  // when it is empty. Elsewhere the focused control has to be checked.
  if (m_document->GetBallotType() == CConsensusDocument::btGroupMultiVote) return InputType(focused.get()) == u"text";
  return IsChecked(focused.get());
}

// The id of the focused input says what to clear, by its first word and its number of parts:
// check_candidate, weight_criterion_value, radio_candidate_criterion_choice, or a lone id for a
// group's field. The ballot is changed first and the page's control after it.
void TConsensusView::OnClearEntryClick() {
  ComPtr<IHTMLElement> focused = FocusedElement();
  CMatrixQuestion* matrix = m_document ? m_document->GetMatrixQuestion() : nullptr;
  if (!matrix || !focused) return;
  auto input = webtext::QueryAs<IHTMLInputElement>(focused.get(), IID_IHTMLInputElement);
  if (!input) return;
  const std::u16string id = webtext::ElementId(focused.get());
  std::vector<std::u16string> parts;
  // Empty parts are kept because the branches below go by the count: "check_" still splits into
  // two parts and goes to the check branch.
  groundwork::Split(id.c_str(), parts, u"_", /*skipEmpty=*/false);
  // The ids are the page's: one that names nothing of the ballot (gone since, or a damaged
  // project) clears nothing, and is no failed check.
  auto candidateOf = [&](const std::u16string& part) {
    return matrix->GetItems()->Find(CMatrixItemFindByID(BallotIdGuid(part)));
  };
  auto criterionOf = [&](const std::u16string& part) {
    return dynamic_cast<CChoiceQuestion*>(matrix->GetQuestions()->Find(CQuestionFindByID(BallotIdGuid(part))));
  };
  bool changed = false;
  if (parts.size() == 2 && parts[0] == u"check") {
    CMatrixItem* candidate = candidateOf(parts[1]);
    // Check votes are all kept on the first choice of the first question, one response for each
    // candidate.
    auto* votes = dynamic_cast<CChoiceQuestion*>(matrix->GetQuestions()->GetAt(0));
    CChoiceItem* vote = votes ? votes->GetChoiceItems()->GetAt(0) : nullptr;
    if (!candidate || !vote) return;
    changed = ClearResponse(vote, candidate);
  } else if (parts.size() == 3 && parts[0] == u"weight") {
    CChoiceQuestion* criterion = criterionOf(parts[1]);
    if (!criterion) return;
    // Compared before the weight is set; afterwards it would be 0 in each case and the change
    // would go unnoticed.
    changed = criterion->GetWeight() != 0;
    criterion->SetWeight(0);
  } else if (parts.size() == 4 && parts[0] == u"radio") {
    CMatrixItem* candidate = candidateOf(parts[1]);
    CChoiceQuestion* criterion = candidate ? criterionOf(parts[2]) : nullptr;
    if (!criterion) return;
    const GUID choiceId = BallotIdGuid(parts[3]);
    CChoiceItem* choice = criterion->GetChoiceItems()->Find(
        [&choiceId](const CChoiceItem* item) { return item && item->GetPersistID() == choiceId; });
    if (!choice) return;
    changed = ClearResponse(choice, candidate);
  } else if (parts.size() == 1 && m_document->GetBallotType() == CConsensusDocument::btGroupMultiVote &&
             InputType(focused.get()) == u"text" && !(BallotIdGuid(id) == GUID_NULL)) {
    // A group's field: Clear Entry is offered there, so it empties the field and the
    // candidate's votes with it.
    changed = ApplyGroupVote(m_document, BallotIdGuid(id), u"");
    // Emptied even when ApplyGroupVote reports no change, so text that never became a vote goes
    // too.
    input->put_value(ATL::CComBSTR(u""));
  }
  // Ids that failed a lookup have returned by now and keep their mark on the page. A control whose
  // vote was already 0 is still unchecked, but does not set the changed flag.
  input->put_checked(VARIANT_FALSE);
  if (changed) SetEntryChanged(true);
}

// ---- Table and graph selection ----

void TConsensusView::OnTableCommandClick(TObject* sender) {
  auto* component = dynamic_cast<TComponent*>(sender);
  auto document = Document();
  if (!component || !document) return;
  TReleasedList<IHTMLTableCell> cells;
  GetSelectedTableCells(cells.items, document.get(), TCaretCell::kTake, TElementCells::kCellsOnly);
  // A right click outside the selected cells means the cell clicked, as it does inside.
  auto context = webtext::QueryAs<IHTMLTableCell>(m_contextCell.get(), IID_IHTMLTableCell);
  if (context && !IsTableCellSelected(cells.items, context.get())) {
    // The list holds counted references, and assign overwrites bare pointers without releasing
    // them, so the old ones are released by hand. Detach then passes the clicked cell's reference
    // to the list, which releases it at the end.
    for (IHTMLTableCell* cell : cells.items) cell->Release();
    cells.items.assign(1, context.Detach());
  }
  ComPtr<IHTMLTable> table;
  // The table of the first cell stands for all of them; with no cell, or a cell outside a table,
  // nothing is selected.
  if (!cells.items.empty()) GetContainingTable(cells.items[0], ComOut(table));
  if (table) {
    // Cells stay selected beside the caret the selection moves.
    ExecCommand(IDM_MULTIPLESELECTION, OLECMDEXECOPT_DODEFAULT);
    CTableHelper helper(table.get());
    switch (component->Tag()) {
      case 0: helper.SelectTable(); break;
      case 1: helper.SelectRow(cells.items); break;
      case 2: helper.SelectColumn(cells.items); break;
      case 3: helper.SelectCell(cells.items[0]); break;
      default: break;
    }
    HideCaret(document.get());
  }
  // Dropped after use, so that a later command does not act on a cell from an earlier right click.
  m_contextCell.Reset();
}

void TConsensusView::OnSelectGraphClick() {
  if (m_contextGraph) SelectGraph(m_contextGraph.get());
  m_contextGraph.Reset();
}

void TConsensusView::SelectGraph(IHTMLElement* graph) {
  if (!graph || !Document()) return;
  // Done before the parent is known, so a graph without one leaves the page with nothing selected.
  ExecCommand(IDM_CLEARSELECTION, OLECMDEXECOPT_DONTPROMPTUSER);
  ComPtr<IHTMLElement> parent;
  graph->get_parentElement(ComOut(parent));
  if (parent) SelectElementText(parent.get());
}

void TConsensusView::SelectClickedResultCell(IHTMLElement* element) {
  // Acts only when DoMouseDown has redrawn a graph for this click, and below only in the table
  // with the id "overall", so the selected cell is the one the second graph shows.
  if (!m_graphsBuilt || !m_document || m_document->GetBallotType() != CConsensusDocument::btRatingVote) return;
  ComPtr<IHTMLTableCell> cell;
  GetEnclosingTableCell(element, ComOut(cell));
  ComPtr<IHTMLTable> table;
  if (cell) GetContainingTable(cell.get(), ComOut(table));
  if (!table || webtext::ElementId(webtext::QueryAs<IHTMLElement>(table.get(), IID_IHTMLElement).get()) != u"overall")
    return;
  ExecCommand(IDM_MULTIPLESELECTION, OLECMDEXECOPT_DODEFAULT);
  CTableHelper(table.get()).SelectCell(cell.get());
}

// ---- The chart window and the second graph ----

CGraphManager* TConsensusView::ChartWindows() {
  // Made on first use. The whole unique_ptr is assigned, not reset, because the deleter is a
  // function pointer that has to come along with the manager.
  if (!m_chartWindows)
    m_chartWindows =
        std::unique_ptr<CGraphManager, void (*)(CGraphManager*)>(new CGraphManager(m_document), &CloseChartWindows);
  return m_chartWindows.get();
}

void TConsensusView::OnOpenChartInWindowClick() {
  CGraphManager* windows = ChartWindows();
  std::u16string html;
  if (auto block = PageElement(kGraphBlock)) {
    ATL::CComBSTR outer;
    if (SUCCEEDED(block->get_outerHTML(&outer.m_str))) html = webtext::BstrText(outer);
  }
  // One chart window per view: a second request brings the open one forward instead of making
  // another. The same path is taken when the page has no graph markup to show.
  if (windows->HasViewer(kChartWindowId) || html.empty()) {
    windows->ActivateViewer(kChartWindowId);
    return;
  }
  auto viewer = std::unique_ptr<TGraphViewer>(New<TGraphViewer>(Application));
  // On failure the unique_ptr still owns the viewer and deletes it.
  if (!viewer->SetGraphManager(windows, kChartWindowId)) return;
  viewer->SetGraphHtml(html);
  // The application owns the window from here; it frees itself when closed.
  viewer.release()->Show();
}

void TConsensusView::DoDblClick() {
  auto document = Document();
  ComPtr<IHTMLElement> element;
  if (document) GetEventSrc(document.get(), ComOut(element));
  if (element && IsInsideGraph(element.get(), nullptr)) OnOpenChartInWindowClick();
}

void TConsensusView::DoMouseDown() {
  if (!m_document || m_document->GetBallotType() != CConsensusDocument::btRatingVote || !IsShowingResults()) return;
  // Cleared before the checks below, so a right click or a click inside a graph leaves it false
  // and no cell is selected for it.
  m_graphsBuilt = false;
  auto document = Document();
  if (!document) return;
  ComPtr<IHTMLEventObj> event;
  GetLastEvent(document.get(), ComOut(event));
  LONG button = 0;
  if (event) event->get_button(&button);
  ComPtr<IHTMLElement> element;
  GetEventSrc(document.get(), ComOut(element));
  if (!element || button != kLeftButton || IsInsideGraph(element.get(), nullptr)) return;
  const std::u16string id = webtext::ElementId(element.get());
  // Builds graph number 1 for the id of the clicked element. It is called separately for the page
  // and the window, since each may need it visible or hidden.
  auto cellGraph = [&](bool shown) {
    CConsensusGraphHelper helper(m_document, id.c_str());
    helper.SetGraphNumber(1);
    helper.SetVisible(shown);
    helper.SetRotateLabels(m_rotateLabels);
    return helper.GetGraph(nullptr);  // 600 by 400
  };
  const bool secondTabActive = GetActiveGraphTab() == u"tab:1";
  if (m_showCharts && secondTabActive) {
    const std::u16string markup = cellGraph(true);
    // Setting outerHTML replaces the slot element itself, so the new markup has to carry the id
    // "graph:1" again or the next click finds no slot. Empty markup leaves the old graph in place.
    if (auto slot = PageElement(kSecondGraph); slot && !markup.empty())
      slot->put_outerHTML(ATL::CComBSTR(markup.c_str()));
    m_graphsBuilt = true;
  }
  // Reads the member, not ChartWindows(), so a click on a cell never creates the manager just to
  // find no window.
  TGraphViewer* window = m_chartWindows ? m_chartWindows->GetViewer(kChartWindowId) : nullptr;
  if (window && m_showCharts && (window->GetCurrentTab() == 1 || secondTabActive)) {
    // The window's own tab decides visibility. With the page on "tab:1" and the window on tab 0,
    // the window gets the new graph hidden, ready for when its tab is changed.
    window->SetElementOuterHtml(kSecondGraph, cellGraph(window->GetCurrentTab() == 1));
    m_graphsBuilt = true;
  }
}
