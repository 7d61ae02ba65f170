// The parts of the consensus view that patch a loaded page in place: the comment icons of
// candidates and criteria, the graph tabs and graphs of the results page, the colouring
// of score cells by the consensus threshold, the sorting of the results table by a column
// and the view options that show or hide parts of the page. None of them reloads the
// page; the options are also stored in the ballot's property map so that the next page
// build starts from them.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/ballots/ConsensusGraphHelper.h"
#include "core/document/PropertyMap.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/consensusview/ConsensusPageEvents.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/viewbase/TaskPaneService.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Timers.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

using platform::ComPtr;

// Id of the element that holds the tabs and the graphs together; ShowGraphTab searches below it
// and the chart option shows or hides it whole.
constexpr char16_t kGraphBlock[] = u"graph-block";
// What follows this prefix is the item's GUID in braces. UpdateItemComments builds the id and
// OnCommentIconClick takes it apart again, so both depend on the same form.
constexpr char16_t kCommentsIcon[] = u"img_comments_";
constexpr size_t kTooltipLength = 200;

// A null BSTR is a valid empty string in COM, so it must not reach the string constructor.
std::u16string Text(BSTR text) { return text ? std::u16string(text) : std::u16string(); }

// Upper case lets callers compare with literals such as "TD" whatever case the document reports. A
// null element or a failed call gives an empty name, which matches no tag.
std::u16string TagOf(IHTMLElement* element) {
  ATL::CComBSTR tag;
  if (!element || FAILED(element->get_tagName(&tag.m_str))) return {};
  return platform::AsciiUpper(Text(tag.m_str));
}

// The getter hands over a counted reference, so it is adopted and not counted again. Null in gives
// null out, which lets callers climb the tree or nest calls without a test at each step.
ComPtr<IHTMLElement> ParentOf(IHTMLElement* element) {
  IHTMLElement* parent = nullptr;
  if (!element || FAILED(element->get_parentElement(&parent))) return {};
  return ComPtr<IHTMLElement>::Adopt(parent);
}

// This is the element's inline style: a colour read through it is one set on the element itself,
// not one that comes from a style sheet.
ComPtr<IHTMLStyle> StyleOf(IHTMLElement* element) {
  IHTMLStyle* style = nullptr;
  if (!element || FAILED(element->get_style(&style))) return {};
  return ComPtr<IHTMLStyle>::Adopt(style);
}

// The index counts from 0. The second argument of item() stays VT_EMPTY because it matters just
// for lookups by name.
ComPtr<IHTMLElement> ItemAt(IHTMLElementCollection* collection, LONG index) {
  VARIANT at;
  at.vt = VT_I4;
  at.lVal = index;
  VARIANT none;
  none.vt = VT_EMPTY;
  IDispatch* item = nullptr;
  if (!collection || FAILED(collection->item(at, none, &item)) || !item) return {};
  auto owned = ComPtr<IDispatch>::Adopt(item);
  return webtext::QueryAs<IHTMLElement>(owned.get(), IID_IHTMLElement);
}

// A missing collection or a failed call counts as length 0, so loops over it simply do not run.
LONG LengthOf(IHTMLElementCollection* collection) {
  LONG length = 0;
  if (!collection || FAILED(collection->get_length(&length))) return 0;
  return length;
}

// The element and every element below it, in source order.
std::vector<ComPtr<IHTMLElement>> SelfAndDescendants(IHTMLElement* element) {
  std::vector<ComPtr<IHTMLElement>> found;
  if (!element) return found;
  // The element comes first because get_all lists just what lies below it. The result is a list of
  // held references, so a caller may change the page while going through it.
  found.emplace_back(element);
  IDispatch* all = nullptr;
  if (FAILED(element->get_all(&all)) || !all) return found;
  auto owned = ComPtr<IDispatch>::Adopt(all);
  auto collection = webtext::QueryAs<IHTMLElementCollection>(owned.get(), IID_IHTMLElementCollection);
  for (LONG i = 0, n = LengthOf(collection.get()); i < n; ++i)
    if (auto item = ItemAt(collection.get(), i)) found.push_back(item);
  return found;
}

void SetBackground(IHTMLStyle* style, const VARIANT& colour) {
  if (style) style->put_backgroundColor(colour);
}

// The variant owns the string allocated here; whoever receives it has to release it with
// VariantClear.
VARIANT TextVariant(const char16_t* text) {
  VARIANT value;
  value.vt = VT_BSTR;
  value.bstrVal = platform::SysAllocString(text);
  return value;
}

ComPtr<IHTMLElementCollection> RowsOf(IUnknown* section) {
  auto body = webtext::QueryAs<IHTMLTableSection>(section, IID_IHTMLTableSection);
  IHTMLElementCollection* rows = nullptr;
  if (!body || FAILED(body->get_rows(&rows))) return {};
  return ComPtr<IHTMLElementCollection>::Adopt(rows);
}

// A row with fewer cells gives null. A negative index is not caught here, so the caller must rule
// it out first, as SortResults does.
ComPtr<IHTMLElement> CellAt(IHTMLElement* row, LONG index) {
  auto tableRow = webtext::QueryAs<IHTMLTableRow>(row, IID_IHTMLTableRow);
  IHTMLElementCollection* cells = nullptr;
  if (!tableRow || FAILED(tableRow->get_cells(&cells))) return {};
  auto owned = ComPtr<IHTMLElementCollection>::Adopt(cells);
  return index < LengthOf(owned.get()) ? ItemAt(owned.get(), index) : ComPtr<IHTMLElement>();
}

std::u16string InnerHtml(IHTMLElement* element) {
  ATL::CComBSTR html;
  if (!element || FAILED(element->get_innerHTML(&html.m_str))) return {};
  return Text(html.m_str);
}

// The comments as the tooltip of their icon: trimmed, cut to 200 characters.
std::u16string CommentsTooltip(const std::u16string& comments) {
  // Control characters count as blank too, so tabs and line breaks at either end are trimmed along
  // with spaces.
  auto blank = [](char16_t c) { return c <= u' '; };
  auto first = std::find_if_not(comments.begin(), comments.end(), blank);
  auto last = std::find_if_not(comments.rbegin(), comments.rend(), blank).base();
  // For empty or all-blank comments the forward search stops at the end and the backward one at
  // the beginning, so first < last fails and no reversed range is built.
  std::u16string tip = first < last ? std::u16string(first, last) : std::u16string();
  if (tip.empty()) return u"Insert Comments";
  // The three dots come on top of the limit: a comment of 250 characters gives a tooltip of 203.
  if (tip.size() > kTooltipLength) tip = tip.substr(0, kTooltipLength) + u"...";
  return tip;
}

// Without a document or a property map the setting is dropped silently; the change on the page
// stands all the same.
void StoreSetting(CConsensusDocument* document, const char16_t* key, const std::u16string& value) {
  if (CPropertyMap* map = document ? document->GetPropertyMap() : nullptr) map->SetValue(key, value.c_str());
}

std::u16string SettingText(bool value) { return value ? u"-1" : u"0"; }

}  // namespace

// Null stands for each way the lookup can fail, an id that is not on the page included. Callers
// rely on this to patch just those parts the current page has.
platform::ComPtr<IHTMLElement> TConsensusView::PageElement(const std::u16string& id) const {
  platform::ComPtr<IHTMLDocument2> document = const_cast<TConsensusView*>(this)->Document();
  auto document3 = webtext::QueryAs<IHTMLDocument3>(document.get(), IID_IHTMLDocument3);
  IHTMLElement* found = nullptr;
  if (!document3 || FAILED(document3->getElementById(ATL::CComBSTR(id.c_str()), &found)) || !found) return {};
  return platform::ComPtr<IHTMLElement>::Adopt(found);
}

// Showing always writes "block" and does not bring back an earlier display value, so it suits
// block elements. An id the page lacks is passed over.
void TConsensusView::ShowElementById(const std::u16string& id, bool show) {
  if (auto style = StyleOf(PageElement(id).get())) style->put_display(ATL::CComBSTR(show ? u"block" : u"none"));
}

void TConsensusView::OnPageLoaded() {
  // Comments are written into the page from the document after each load, whatever the voting
  // state, since changes patched into the earlier page went away with it.
  RefreshAllComments();
  // Once the page has settled (its handlers hooked, its parts told to a screen reader).
  if (m_document && (m_document->GetVotingState() == vsVoting || m_document->GetVotingState() == vsVoterSelection))
    vcl::PostMessage(Handle(), kFocusCommentsMessage, kFocusBallotCommand, 0);
  if (!m_document || !IsShowingResults()) return;
  // Graphs and threshold colours concern the results alone. The unforced highlight call leaves the
  // cells as built when the threshold option is off.
  RebuildResultGraphs();
  UpdateThresholdHighlight(false);
}

// A voter's ballot opens with the keys in its first box or field, as a form opens: the
// voter can vote at once, and a screen reader tells where the voter is. The voter list opens
// with them on the first voter still to vote (a ballot just cast hands on to the next voter).
void TConsensusView::FocusPageStart() {
  if (!m_document || !wbBrowser) return;
  if (m_document->GetVotingState() == vsVoterSelection) {
    // The list ends at the first null entry. An unfinished voter without an element on the page is
    // passed over for the next one; if none is found, the focus stays where it is.
    for (uint32_t i = 0; CRespondent* voter = m_document->GetRespondents()->GetAt(i); ++i)
      if (!voter->GetFinished())
        if (platform::ComPtr<IHTMLElement> link = PageElement(BallotGuidText(voter->GetPersistID())))
          return wbBrowser->Browser().Focus(link.get());
    return;
  }
  if (m_document->GetVotingState() != vsVoting) return;
  // The search is confined to the "ballot" element, so inputs elsewhere on the page cannot take
  // the focus. Without that element the list is empty and nothing happens.
  for (const auto& element : SelfAndDescendants(PageElement(u"ballot").get())) {
    if (TagOf(element.get()) != u"INPUT") continue;
    wbBrowser->Browser().Focus(element.get());
    return;
  }
}

// True means the click was taken here. The order decides: tabs first, then graphs, then comment
// icons, and the first match ends the search.
bool TConsensusView::OnPagePatchClick(IHTMLElement* element) {
  const std::u16string id = webtext::ElementId(element);
  if (id.find(u"tab:") != std::u16string::npos) {
    ShowGraphTab(id);
    return true;
  }
  // A click on a graph selects the graph (what Copy then takes), as its menu's Select does.
  platform::ComPtr<IHTMLElement> graph;
  // Clicks on the ballot's own inputs, known by parts of their ids, must not be taken as a graph
  // selection, so they skip the graph test.
  const bool ballotInput = id.find(u"radio") != std::u16string::npos || id.find(u"weight") != std::u16string::npos ||
                           id.find(u"check") != std::u16string::npos;
  if (!ballotInput && IsInsideGraph(element, &graph)) {
    SelectGraph(graph.get());
    return true;
  }
  // The click lands on the picture while the id sits on the element around it, so the parent is
  // asked. The click counts as taken even if OnCommentIconClick finds no item.
  if (webtext::ElementId(ParentOf(element).get()).find(u"img_comments") != std::u16string::npos) {
    OnCommentIconClick(element);
    return true;
  }
  return false;
}

// ---- Comments ----

void TConsensusView::UpdateItemComments(const std::u16string& comments, const GUID& id) {
  // One GUID ties together three elements of the page: the icon's holder, the comment's text and
  // the outer block around that text. Each is patched on its own, so a page may have just some of
  // them.
  const std::u16string guid = BallotGuidText(id);
  if (auto icon = PageElement(kCommentsIcon + guid)) {
    const std::u16string picture = groundwork::GetLocaleResourcePath(true) + u"views/images/" +
                                   (comments.empty() ? u"comment_insert.gif" : u"comment_edit.gif");
    const std::u16string tip = CommentsTooltip(comments);
    for (const auto& element : SelfAndDescendants(icon.get())) {
      if (TagOf(element.get()) != u"IMG") continue;
      element->put_title(ATL::CComBSTR(tip.c_str()));
      if (auto image = webtext::QueryAs<IHTMLImgElement>(element.get(), IID_IHTMLImgElement))
        image->put_src(ATL::CComBSTR(picture.c_str()));
    }
  }
  // Set as text and not as HTML, so that angle brackets in a comment appear as typed and do not
  // become markup.
  if (auto inner = PageElement(u"comments_inner_" + guid)) inner->put_innerText(ATL::CComBSTR(comments.c_str()));
  ShowElementById(u"comments_outer_" + guid, !comments.empty());
}

void TConsensusView::RefreshAllComments() {
  CMatrixQuestion* matrix = m_document ? m_document->GetMatrixQuestion() : nullptr;
  if (!matrix || !Document()) return;
  // Questions of another kind are passed over, just as OnCommentIconClick and SaveComments pass
  // them over when they look for a criterion.
  for (uint32_t i = 0; CQuestion* question = matrix->GetQuestions()->GetAt(i); ++i)
    if (dynamic_cast<CChoiceQuestion*>(question)) UpdateItemComments(question->GetComments(), question->GetPersistID());
  for (uint32_t i = 0; CMatrixItem* candidate = matrix->GetItems()->GetAt(i); ++i)
    UpdateItemComments(candidate->GetComments(), candidate->GetPersistID());
}

bool TConsensusView::OnCommentIconClick(IHTMLElement* element) {
  CMatrixQuestion* matrix = m_document ? m_document->GetMatrixQuestion() : nullptr;
  auto parent = ParentOf(element);
  // The cell is selected before the id is checked, so the selection moves even when the icon leads
  // to no item and the pane stays shut.
  SelectCommentIconCell(parent.get());
  const std::u16string id = webtext::ElementId(parent.get());
  const size_t at = id.find(kCommentsIcon);
  if (!matrix || at == std::u16string::npos) return false;
  // For "img_comments_{...}" this skips the 13 characters of the prefix and leaves the GUID with
  // its braces, which the next test insists on.
  const std::u16string guid = id.substr(at + std::char_traits<char16_t>::length(kCommentsIcon));
  if (guid.size() < 2 || guid.front() != u'{' || guid.back() != u'}') return false;
  const GUID target = BallotIdGuid(guid);
  if (target == GUID_NULL) return false;
  CCommentsHelper helper;
  bool found = false;
  // Candidates are searched first; the criteria are gone through just when no candidate has the
  // id.
  for (uint32_t i = 0; CMatrixItem* candidate = matrix->GetItems()->GetAt(i); ++i)
    if (candidate->GetPersistID() == target) helper = CCommentsHelper(candidate), found = true;
  for (uint32_t i = 0; !found && matrix->GetQuestions()->GetAt(i); ++i) {
    auto* criterion = dynamic_cast<CChoiceQuestion*>(matrix->GetQuestions()->GetAt(i));
    if (criterion && criterion->GetPersistID() == target) helper = CCommentsHelper(criterion), found = true;
  }
  if (!found) return false;
  // The helper is copied into the member before its address is handed on: a pointer to the local
  // would dangle once this method returns.
  m_commentTarget = helper;
  SetCommentTarget(&m_commentTarget);
  OpenCommentsPane(spOpenDock);
  return true;
}

void TConsensusView::SaveComments(const CCommentsHelper& comments) {
  if (!m_document) return;
  // The set-up keeps the comment in its lists until the ballot is finished.
  if (IsSettingUp()) {
    BallotPage->ApplyComments(comments);
    return;
  }
  CMatrixQuestion* matrix = m_document->GetMatrixQuestion();
  if (!matrix) return;
  bool changed = false;
  // The kind is tested in the loop condition, so a comment on a criterion never enters this loop,
  // nor one on a candidate the next.
  for (uint32_t i = 0; comments.kind == CCommentsHelper::kCandidate && matrix->GetItems()->GetAt(i); ++i) {
    CMatrixItem* candidate = matrix->GetItems()->GetAt(i);
    if (candidate->GetPersistID() == comments.id) candidate->SetComments(comments.comments.c_str()), changed = true;
  }
  for (uint32_t i = 0; comments.kind == CCommentsHelper::kCriterion && matrix->GetQuestions()->GetAt(i); ++i) {
    auto* criterion = dynamic_cast<CChoiceQuestion*>(matrix->GetQuestions()->GetAt(i));
    if (criterion && criterion->GetPersistID() == comments.id)
      criterion->SetComments(comments.comments.c_str()), changed = true;
  }
  // The page is patched just when the document holds the item, so that it does not show a comment
  // that was stored nowhere.
  if (changed) UpdateItemComments(comments.comments, comments.id);
}

// ---- Graphs ----

std::u16string TConsensusView::GetActiveGraphTab() const {
  // The class must be exactly "active", the value ShowGraphTab writes. If neither tab has it the
  // result is empty, and BuildResultGraph then builds its graph as not visible.
  for (const char16_t* tab : {u"tab:0", u"tab:1"}) {
    ATL::CComBSTR name;
    auto element = PageElement(tab);
    if (element && SUCCEEDED(element->get_className(&name.m_str)) && Text(name.m_str) == u"active") return tab;
  }
  return {};
}

void TConsensusView::ShowGraphTab(const std::u16string& tabId) {
  auto block = PageElement(kGraphBlock);
  if (!block) return;
  // A tab id of another shape deactivates every tab and hides every graph.
  std::u16string tab, graph;
  // Exactly one colon is accepted: "tab:1" leads to "graph:1", while "tab:1:2" leaves both names
  // empty.
  const size_t colon = tabId.find(u':');
  if (colon != std::u16string::npos && tabId.find(u':', colon + 1) == std::u16string::npos) {
    tab = tabId;
    graph = u"graph:" + tabId.substr(colon + 1);
  }
  for (const auto& element : SelfAndDescendants(block.get())) {
    const std::u16string tag = TagOf(element.get());
    if (tag != u"SPAN" && tag != u"DIV") continue;
    const std::u16string id = webtext::ElementId(element.get());
    // The exact matches have to come before the broader "tab:" and "graph:" tests, which fit the
    // chosen elements as well and would switch them off.
    if (!tab.empty() && id == tab)
      element->put_className(ATL::CComBSTR(u"active"));
    else if (id.find(u"tab:") != std::u16string::npos)
      element->put_className(ATL::CComBSTR(u""));
    else if (!graph.empty() && id == graph)
      StyleOf(element.get())->put_display(ATL::CComBSTR(u"block"));
    else if (id.find(u"graph:") != std::u16string::npos)
      StyleOf(element.get())->put_display(ATL::CComBSTR(u"none"));
  }
}

void TConsensusView::BuildResultGraph(int index) {
  if (!m_document) return;
  const std::u16string number = groundwork::BaseIntToStr(index, 10);
  CConsensusGraphHelper helper(m_document, u"");
  // The active tab is read from the page as it stands, so a graph is rebuilt visible just when its
  // own tab is the active one.
  helper.SetVisible(GetActiveGraphTab() == u"tab:" + number);
  helper.SetGraphNumber(index);
  helper.SetRotateLabels(m_rotateLabels);
  const std::u16string markup = helper.GetGraph(nullptr);
  // Setting the outer HTML replaces the element itself, so the new markup has to carry the id
  // "graph:" plus number again or the next rebuild finds no slot. Empty markup leaves the old
  // graph in place.
  auto slot = PageElement(u"graph:" + number);
  if (slot && !markup.empty()) slot->put_outerHTML(ATL::CComBSTR(markup.c_str()));
}

void TConsensusView::RebuildResultGraphs() {
  BuildResultGraph(0);
  BuildResultGraph(1);
  ShowElementById(kGraphBlock, m_showCharts);
  // Has to follow the two builds, which replace the elements whose display is set here. It also
  // means that each rebuild returns to the first tab.
  ShowGraphTab(u"tab:0");
}

// ---- Threshold ----

void TConsensusView::UpdateThresholdHighlight(bool force) {
  if (!m_document || m_document->GetBallotType() != CConsensusDocument::btRatingVote || !IsVoterDone()) return;
  // The forced call is needed when the option has just been turned off: the pass must still run
  // once to take the red away.
  if (!m_showThreshold && !force) return;
  const int threshold = m_document->GetConsensusThreshold();
  if (auto overall = PageElement(u"overall")) {
    for (const auto& cell : SelfAndDescendants(overall.get())) {
      if (TagOf(cell.get()) != u"TD") continue;
      const std::u16string id = webtext::ElementId(cell.get());
      auto style = StyleOf(cell.get());
      if (id.find(u"score") == std::u16string::npos || !style) continue;
      // A score cell's id has three parts joined by underscores, the last two being GUIDs. GUIDs
      // contain hyphens but no underscores, so the split cannot cut one in two.
      std::vector<std::u16string> parts;
      groundwork::Split(id.c_str(), parts, u"_", false);
      if (parts.size() != 3) continue;
      // The share becomes a percentage rounded to four decimals, so that floating-point noise
      // cannot decide the comparison. A share of 0.57 times 100 comes out just under 57; rounded
      // it is 57 and meets a threshold of 57.
      const double measure =
          std::round(GetConsensusThreshold(m_document, BallotIdGuid(parts[1]), BallotIdGuid(parts[2])) * 100 * 10000) /
          10000;
      VARIANT colour;
      colour.vt = VT_EMPTY;
      // A cell below the threshold takes its row's inline background, so it blends in with the
      // stripes again. A measure equal to the threshold counts as reached and turns red.
      if (measure < threshold || !m_showThreshold) {
        if (auto rowStyle = StyleOf(ParentOf(cell.get()).get())) rowStyle->get_backgroundColor(&colour);
      } else {
        colour = TextVariant(u"red");
      }
      // Where the row has no colour to give, an empty string removes the cell's inline background,
      // including a red from an earlier pass.
      if (colour.vt == VT_EMPTY) colour = TextVariant(u"");
      SetBackground(style.get(), colour);
      // Released for each cell, since the colour may hold a string either allocated here or
      // returned by the row's style.
      platform::VariantClear(&colour);
      VARIANT text = TextVariant(u"windowtext");
      style->put_color(text);
      platform::VariantClear(&text);
    }
    ShowElementById(u"threshold", m_showThreshold);
    if (auto value = PageElement(u"threshold_value")) {
      const std::u16string notice =
          m_showThreshold ? u"Consensus threshold: " + groundwork::BaseIntToStr(threshold, 10) : std::u16string();
      value->put_innerText(ATL::CComBSTR(notice.c_str()));
    }
  }
  // The update is done, so the timer is stopped; RestartThresholdTimer sets it going again.
  if (tmrThreshold) tmrThreshold->SetEnabled(false);
}

void TConsensusView::RestartThresholdTimer() {
  if (!tmrThreshold) return;
  // Switching off and on starts the interval afresh, so calls in quick succession lead to one tick
  // after the last of them.
  tmrThreshold->SetEnabled(false);
  tmrThreshold->SetEnabled(true);
}

void TConsensusView::SetShowThreshold(bool show) {
  // Set before the update, which reads the flag to choose between colouring and restoring. The
  // update is forced because it would otherwise return at once when the option goes off.
  m_showThreshold = show;
  UpdateThresholdHighlight(true);
  StoreSetting(m_document, u"\\Results\\Threshold", SettingText(show));
}

// ---- Sorting ----

int TConsensusView::GetCriterionColumn(IHTMLElement* cell) const {
  // Gives the column of the body rows that belongs to a clicked cell, or -1 if the element is no
  // table cell. Outside the "criteriaLabels" row of a rating ballot, the cell's own index is
  // already that column.
  auto tableCell = webtext::QueryAs<IHTMLTableCell>(cell, IID_IHTMLTableCell);
  LONG column = -1;
  if (!tableCell || FAILED(tableCell->get_cellIndex(&column))) return -1;
  CMatrixQuestion* matrix = m_document ? m_document->GetMatrixQuestion() : nullptr;
  if (column < 0 || !matrix || m_document->GetBallotType() != CConsensusDocument::btRatingVote ||
      webtext::ElementId(ParentOf(cell).get()) != u"criteriaLabels")
    return column;
  LONG criteria = 0;
  for (uint32_t i = 0; CQuestion* question = matrix->GetQuestions()->GetAt(i); ++i)
    if (dynamic_cast<CChoiceQuestion*>(question)) ++criteria;
  // Each criterion takes two cells in the label row but one column in the body, after two leading
  // columns. With 3 criteria, label cells 2 and 3 give column 2, cells 6 and 7 give column 4, and
  // cell 8, past the pairs, gives 8 - 3 = 5.
  if (column > 2 * criteria + 1) return column - criteria;
  if (column > 1) return (column % 2 == 0 ? column : column - 1) / 2 + 1;
  return column;
}

void TConsensusView::SortResults(IHTMLElement* cell, bool descending) {
  if (!m_document) return;
  // The document keeps 1 for ascending and 2 for descending. It is set before the table is looked
  // for, so the order is kept even if no row gets moved.
  m_document->SetSortOrder(descending ? 2 : 1);
  const int column = GetCriterionColumn(cell);
  ComPtr<IHTMLElement> table = ParentOf(cell);
  while (table && TagOf(table.get()) != u"TABLE") table = ParentOf(table.get());
  auto htmlTable = webtext::QueryAs<IHTMLTable>(table.get(), IID_IHTMLTable);
  IHTMLElementCollection* bodies = nullptr;
  if (column >= 0 && htmlTable && SUCCEEDED(htmlTable->get_tBodies(&bodies)) && bodies) {
    auto ownedBodies = ComPtr<IHTMLElementCollection>::Adopt(bodies);
    auto body = ItemAt(bodies, 0);
    auto rows = RowsOf(body.get());
    // The stripe colours are taken from the first two rows before anything moves. Rows carry their
    // colours with them, so the stripes would be mixed up after the sort without repainting.
    VARIANT stripes[2];
    for (VARIANT& stripe : stripes) stripe.vt = VT_EMPTY;
    for (LONG i = 0; i < 2 && i < LengthOf(rows.get()); ++i)
      if (auto style = StyleOf(ItemAt(rows.get(), i).get())) style->get_backgroundColor(&stripes[i]);
    struct Keyed {
      ComPtr<IHTMLElement> row;
      std::u16string text;
      double number = 0;
    };
    std::vector<Keyed> keyed;
    bool asText = false, first = true;
    for (LONG i = 0, n = LengthOf(rows.get()); i < n; ++i) {
      auto row = ItemAt(rows.get(), i);
      auto target = CellAt(row.get(), column);
      if (!target) continue;
      const std::u16string html = InnerHtml(target.get());
      double number = 0;
      const bool isNumber = groundwork::StrToDouble(html.c_str(), &number, groundwork::eUserFormat);
      // The first row that has this cell decides for the whole column: text that is no number
      // means sorting as text, while a number or an empty cell means sorting by number.
      if (first) asText = !html.empty() && !isNumber;
      first = false;
      // Rows with an empty cell are not collected and so never moved. As the others are appended
      // behind them, they end up on top: 3, empty, 1 sorted ascending becomes empty, 1, 3.
      if (html.empty()) continue;
      // In a sort by number, a cell that does not parse counts as 0. The text key is in lower
      // case, so case does not affect the order.
      keyed.push_back({row, platform::AsciiLower(html), isNumber ? number : 0});
    }
    // Descending swaps the comparison instead of reversing the result, so rows with equal values
    // keep their previous order in both directions.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
      const bool less = asText ? a.text < b.text : a.number < b.number;
      const bool greater = asText ? b.text < a.text : b.number < a.number;
      return descending ? greater : less;
    });
    auto bodyNode = webtext::QueryAs<IHTMLDOMNode>(body.get(), IID_IHTMLDOMNode);
    // Appending a node that is already in the table moves it to the end and makes no copy, so
    // appending each row in sorted order leaves them sorted.
    for (const Keyed& entry : keyed) {
      auto node = webtext::QueryAs<IHTMLDOMNode>(entry.row.get(), IID_IHTMLDOMNode);
      IHTMLDOMNode* moved = nullptr;
      if (bodyNode && node && SUCCEEDED(bodyNode->appendChild(node.get(), &moved)) && moved) moved->Release();
    }
    if (!keyed.empty()) {
      // The remembered column changes just when rows were sorted; otherwise the earlier one stays
      // and is what gets stored below.
      m_sortColumn = static_cast<uint32_t>(column);
      // The rows are fetched again because the stripes go by the new positions: even rows get the
      // first colour, odd rows the second. A stripe without a colour is left out.
      rows = RowsOf(body.get());
      for (LONG i = 0, n = LengthOf(rows.get()); i < n; ++i)
        if (stripes[i % 2].vt != VT_EMPTY) SetBackground(StyleOf(ItemAt(rows.get(), i).get()).get(), stripes[i % 2]);
    }
    for (VARIANT& stripe : stripes) platform::VariantClear(&stripe);
  }
  StoreSetting(m_document, u"\\Sort\\Column", groundwork::BaseIntToStr(static_cast<int>(m_sortColumn), 10));
  StoreSetting(m_document, u"\\Sort\\Kind", groundwork::BaseIntToStr(m_document->GetSortOrder(), 10));
}

// ---- View options ----

void TConsensusView::OnRotateLabelsClick() {
  m_rotateLabels = !m_rotateLabels;
  // The direction of the labels is part of the graph's markup, so both graphs have to be built
  // anew.
  RebuildResultGraphs();
  StoreSetting(m_document, u"\\View\\RotateLabels", SettingText(m_rotateLabels));
}

void TConsensusView::OnShowChartsClick() {
  m_showCharts = !m_showCharts;
  ShowElementById(kGraphBlock, m_showCharts);
  if (m_showCharts) {
    // Scrolling comes after the block is displayed, since a hidden element has no place on the
    // page to scroll to. The empty argument leaves the alignment at its default, the top.
    if (auto block = PageElement(kGraphBlock)) block->scrollIntoView(VARIANT{});
  }
  StoreSetting(m_document, u"\\View\\Graph", SettingText(m_showCharts));
}

void TConsensusView::OnShowIndividualResultsClick() {
  m_showBreakdown = !m_showBreakdown;
  // The breakdown takes up two elements of the page, which have to be switched together.
  ShowElementById(u"breakdown_block", m_showBreakdown);
  ShowElementById(u"breakdown", m_showBreakdown);
  StoreSetting(m_document, u"\\View\\Breakdown", SettingText(m_showBreakdown));
}

void TConsensusView::OnShowCommentsClick() {
  m_showComments = !m_showComments;
  ShowElementById(u"comments_block", m_showComments);
  StoreSetting(m_document, u"\\View\\Comments", SettingText(m_showComments));
}
