/*
 * Runs the slide list pane, an HTML page whose rows stand for the slides of the view. BuildList
 * writes the rows into the page; the page's script calls back through the dispatch table, and this
 * code calls the script by function name. Row ids carry the slide's GUID, which SlideOfId turns
 * back into a slide. A reorder takes the slides out with DetachAllSlides, puts them back one by
 * one with ReattachSlide and finishes with RedrawPresentationList. While a title is being edited,
 * m_editElement is set and the menu commands act on its text instead of on slides.
 */
#include "lv/slideview/SlideListTaskPane.h"

#include "core/slides/SlideDocument.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/services/TaskPaneManager.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;

namespace {

// SlideListRows and UpdateActiveSlide spell this prefix out as a literal, so a change here has to
// be made there as well.
constexpr std::u16string_view kRowPrefix = u"slide:";

// Each character is replaced in one pass, so the ampersands of the inserted entities are not
// escaped again: a<b becomes a&lt;b. Without this, a title containing a closing textarea tag would
// break out of its row.
std::u16string EscapeTitle(const std::u16string& title) {
  std::u16string out;
  for (char16_t c : title) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// Each slide gives one list item with a number and a read-only text area for the title. The three
// elements share the GUID text behind the prefixes "slide:", "span:" and "textarea:", so an event
// on any of them leads to the same slide.
std::u16string SlideListRows(const std::vector<CSlide*>& slides) {
  std::u16string rows;
  int number = 0;
  for (CSlide* slide : slides) {
    const std::u16string g = SlideGuidText(slide->GetPersistID());
    rows += u"<LI tabindex=\"-1\" id=\"slide:" + g;
    rows +=
        u"\" onmousedown=\"on_mouse_down(this)\" ondblclick=\"on_dblclick_cell(this)\" "
        u"onmouseup=\"on_mouse_up(this)\"><span tabindex=\"-1\" id=\"span:" +
        g;
    rows +=
        u"\" readonly style=\"vertical-align:top; font-family:Tahoma; font-size:8pt; border:none; width:20px; "
        u"height:100%; cursor: n-resize\">" +
        platform::FromUtf8(std::to_string(++number));
    rows += u":</span><textarea tabindex=\"-1\" id=\"textarea:" + g;
    rows +=
        u"\" onblur=\"on_blur()\" onselectstart=\"on_select_start_textarea()\" readonly style=\" "
        u"cursor:default; font-family:tahoma; font-size:8pt; overflow:visible; border:none; width:80% "
        u";height:100%\">" +
        EscapeTitle(slide->GetTitle());
    rows += u"</textarea></LI>";
  }
  return rows;
}

// Maps the names the page's script calls to the methods. Renaming an entry's text breaks the
// script's calls, while the C++ method behind it can be renamed freely.
const CDispatchEntry<CPresentationListTaskPane>* CPresentationListTaskPane::DispatchTable() {
  using P = CPresentationListTaskPane;
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::ShowHelp>(u"ShowHelp"),
      DispEntry<&P::SetElementInEditMode>(u"SetElementInEditMode"),
      DispEntry<&P::SetElementSelected>(u"SetElementSelected"),
      DispEntry<&P::DeleteSlide>(u"DeleteSlide"),
      DispEntry<&P::UpdateSlideTitle>(u"UpdateSlideTitle"),
      DispEntry<&P::PageUp>(u"PageUp"),
      DispEntry<&P::PageDown>(u"PageDown"),
      DispEntry<&P::PageHome>(u"PageHome"),
      DispEntry<&P::PageEnd>(u"PageEnd"),
      DispEntry<&P::DetachAllSlides>(u"DetachAllSlides"),
      DispEntry<&P::ReattachSlide>(u"ReattachSlide"),
      DispEntry<&P::RedrawPresentationList>(u"RedrawPresentationList"),
      DispEntry<&P::Undo>(u"Undo"),
      DispEntry<&P::Redo>(u"Redo"),
      DispEntry<&P::UpdateActiveSlide>(u"UpdateActiveSlide"),
      DispEntry<&P::ShowPageLayout>(u"ShowPageLayout"),
      DispEntry<&P::BeginBatchUndo>(u"BeginBatchUndo"),
      DispEntry<&P::EndBatchUndo>(u"EndBatchUndo"),
      DispEntry<&P::BeginMoveUndo>(u"BeginMoveUndo"),
      DispEntry<&P::EndMoveUndo>(u"EndMoveUndo"),
      DispEntry<&P::IsViewer>(u"IsViewer"),
      DispEnd<P>(),
  };
  return table;
}

void CPresentationListTaskPane::GetInfo(TaskPaneInfo* info) {
  FillPaneInfo(info, LoadLvString(IDS_SLIDE_LIST_PANE_TITLE), kSlideListPaneId, tpfPageByLocation);
}

void CPresentationListTaskPane::GetPage(char* page) { WritePanePage(page, "presentation_list_pane.htm"); }

void CPresentationListTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  // Stored before anything else, because BuildList and the page calls do nothing while there is no
  // document.
  m_document = document;
  BuildList();
  FillPaneHelpText(document, m_help);
}

void CPresentationListTaskPane::BuildList() {
  IHTMLElement* list = nullptr;
  if (!m_document || !FindElementByID(u"slidelist", m_document, &list) || !list) return;
  auto held = ComPtr<IHTMLElement>::Adopt(list);
  std::vector<CSlide*> slides;
  for (int i = 0; i < m_view->SlideCount(); ++i) slides.push_back(m_view->SlideAt(i));
  held->put_innerHTML(ATL::CComBSTR(SlideListRows(slides).c_str()));
  // The new markup replaces all the rows, so the script sets the list up again before the shown
  // slide's row is selected in it.
  RunPageFunction(u"setupList");
  UpdateActiveSlide();
}

namespace {

// The items of the list's context menu.
enum ESlideListMenuItem : int { smCut = 0, smCopy = 1, smPaste = 2, smDelete = 4, smSelectAll = 5, smRename = 6 };
// RunTitleCommand hands the menu's numbers on unchanged as text commands, so the two sets must
// agree. Rename has no counterpart there and is filtered out first.
static_assert(int(smCut) == int(peCut) && int(smCopy) == int(peCopy) && int(smPaste) == int(pePaste) &&
              int(smDelete) == int(peDelete) && int(smSelectAll) == int(peSelectAll));

// True for a row or one of its two parts. The other element with a menu is the list's own area,
// "slidediv".
bool IsRowElement(const std::u16string& id) {
  return id.starts_with(kRowPrefix) || id.starts_with(u"span:") || id.starts_with(u"textarea:");
}

}  // namespace

void CPresentationListTaskPane::GetContextMenu(const char16_t* elementId, char* menu) {
  const std::string xml = platform::ToUtf8(ContextMenuXml(elementId ? elementId : u""));
  // A menu that does not fit is dropped whole rather than cut into broken XML. The strict
  // comparison leaves at least one byte of the buffer unused.
  if (xml.size() < static_cast<std::size_t>(kTaskPaneBufferBytes)) xml.copy(menu, xml.size());
}

// Outside title editing the list pastes whole slides and pictures (a picture as a slide of
// its own), and cuts and copies the shown slide.
std::u16string CPresentationListTaskPane::ContextMenuXml(const std::u16string& id) {
  const bool row = IsRowElement(id);
  const bool list = platform::EqualsNoCaseAscii(id, u"slidediv");
  if (!row && !list) return {};
  CTaskPaneMenuHelper menu;
  menu.LoadXml(LoadMenuTemplate(kPresentationListMenu));
  const vcl::TClipboard& clipboard = vcl::Clipboard();
  bool slideOrPicture = false;
  // One of these formats on the clipboard is enough to enable Paste. The slide format is asked
  // from the view, the others are standard Windows formats.
  for (UINT format : {static_cast<UINT>(m_view->GetSlideClipboardFormat()), vcl::CF_ENHMETAFILE, vcl::CF_METAFILEPICT,
                      vcl::CF_BITMAP})
    slideOrPicture = slideOrPicture || clipboard.HasFormat(format);
  menu.SetItemEnabled(smPaste, slideOrPicture);
  // Cut and Copy need a single selected row because they work on one slide. The editing branch
  // below overrides these states and that of Paste, so it has to come after them.
  for (int item : {smCut, smCopy}) menu.SetItemEnabled(item, row && !m_editElement && PageAnswers(u"OneRowSelected"));
  if (row && m_editElement) {
    // A title being edited: the items work on its text.
    const bool textSelected = !PageSelectionText(m_document).empty();
    for (int item : {smCut, smCopy, smDelete}) menu.SetItemEnabled(item, textSelected);
    menu.SetItemEnabled(smPaste, vcl::Clipboard().HasFormat(vcl::CF_UNICODETEXT));
    menu.SetItemEnabled(smSelectAll, true);
    menu.SetItemEnabled(smRename, false);
  } else if (row) {
    menu.SetItemEnabled(smDelete, true);
    menu.SetItemEnabled(smSelectAll, true);
    menu.SetItemEnabled(smRename, PageAnswers(u"OneRowSelected"));
  } else {
    menu.SetItemEnabled(smRename, false);
    // On the list's own area no row was clicked, so Delete depends on whether the page has a
    // selection of one or more rows.
    menu.SetItemEnabled(smDelete, PageAnswers(u"OneRowSelected") || PageAnswers(u"MultipleRowsSelected"));
    menu.SetItemEnabled(smSelectAll, PageAnswers(u"RowsExist"));
  }
  return menu.GetXml();
}

void CPresentationListTaskPane::OnContextMenuCommand(const char16_t* elementId, IHTMLElement*, int command) {
  const std::u16string id = elementId ? elementId : u"";
  const bool row = IsRowElement(id);
  if (!row && !platform::EqualsNoCaseAscii(id, u"slidediv")) return;
  // From here on a row command concerns slides; during title editing the same numbers are text
  // commands.
  if (row && m_editElement) return RunTitleCommand(command);
  switch (command) {
    case smCut:
      if (!row) break;
      // The copy has to be taken before the script deletes the selected slides.
      m_view->CopySlide();
      RunPageFunction(u"DeleteSelectedSlides");
      break;
    case smCopy:
      if (row) m_view->CopySlide();
      break;
    case smPaste:
      // The flag is set just for the duration of this paste, so that the view can tell a paste
      // from the list from its other pastes. The rows are rebuilt afterwards to show the result.
      m_view->SetSlideListPaste(true);
      m_view->OnClickSlidePaste(nullptr);
      m_view->SetSlideListPaste(false);
      RedrawPresentationList();
      break;
    case smDelete: RunPageFunction(u"DeleteSelectedSlides"); break;
    case smSelectAll: RunPageFunction(u"SelectAll"); break;
    case smRename:
      if (row) RunPageFunction(u"BeginEditMode");
      break;
    default: break;
  }
}

void CPresentationListTaskPane::RunTitleCommand(int command) {
  ComPtr<IHTMLElement> area = EditedTitleArea();
  if (!area || command == smRename) return;
  RunPaneTextCommand(m_document, area.get(), command);
  // Copy and Select All leave the text as it was. The other commands change just the text area, so
  // the new text is also stored in the slide, under an undo record of its own.
  if (command == smCut || command == smPaste || command == smDelete)
    UpdateSlideTitle(webtext::ElementId(m_editElement.get()), PaneFieldValue(area.get()));
}

// Finds the text area from the row being edited by exchanging the prefix: "slide:" plus a GUID
// becomes "textarea:" plus the same GUID. Gives an empty pointer when the edited element is not a
// row.
ComPtr<IHTMLElement> CPresentationListTaskPane::EditedTitleArea() const {
  const std::u16string row = webtext::ElementId(m_editElement.get());
  if (!m_document || !row.starts_with(kRowPrefix)) return {};
  IHTMLElement* area = nullptr;
  FindElementByID(u"textarea:" + row.substr(kRowPrefix.size()), m_document, &area);
  return ComPtr<IHTMLElement>::Adopt(area);
}

// Asks a function of the page a yes or no question. A page not loaded yet, a failed call and a
// result of another type all count as no.
bool CPresentationListTaskPane::PageAnswers(const std::u16string& name) {
  webtext::ScopedVariant result;
  if (!m_document || !HtmlExecScript(m_document, name, &result.v)) return false;
  switch (result.v.vt) {
    case VT_BOOL: return result.v.boolVal != VARIANT_FALSE;
    case VT_I4: return result.v.lVal != 0;
    // An empty text and "0" mean no; any other text means yes, even "false".
    case VT_BSTR: return result.v.bstrVal && *result.v.bstrVal && std::u16string_view(result.v.bstrVal) != u"0";
    default: return false;
  }
}

// Calls a page function with at most one argument and drops its result. False when there is no
// page or the call failed.
bool CPresentationListTaskPane::RunPageFunction(const std::u16string& name, VARIANT* first) {
  return m_document && HtmlExecScript(m_document, name, nullptr, first);
}

// Accepts the id of a row, of its number or of its title, and also a bare GUID, since a text
// without a known prefix is parsed as it stands. Null when no slide matches, which the callers
// have to check.
CSlide* CPresentationListTaskPane::SlideOfId(const std::u16string& id) const {
  std::u16string text = id;
  for (std::u16string_view prefix : {kRowPrefix, std::u16string_view(u"span:"), std::u16string_view(u"textarea:")})
    if (text.starts_with(prefix)) {
      text = text.substr(prefix.size());
      break;
    }
  const GUID guid = ParseSlideGuid(text.c_str());
  if (guid == GUID{}) return nullptr;
  return m_view->FindSlide(guid);
}

void CPresentationListTaskPane::ShowHelp() { RunPaneHelp(m_help); }

void CPresentationListTaskPane::SetElementInEditMode(const std::u16string& id) {
  // Cleared first, so an empty or unknown id ends the editing state, and the menu goes back to
  // slide commands.
  m_editElement.Reset();
  if (id.empty() || !m_document) return;
  IHTMLElement* element = nullptr;
  if (FindElementByID(id, m_document, &element) && element) m_editElement = ComPtr<IHTMLElement>::Adopt(element);
}

void CPresentationListTaskPane::SetElementSelected(const std::u16string& id) {
  CSlide* slide = SlideOfId(id);
  if (!slide || slide == m_view->ActiveSlide()) return;
  // The order matters: the edit ends, the slide being left is saved with its result, and then the
  // other slide takes its place in the chart. Selecting the slide already shown returns earlier
  // and leaves an open edit alone.
  if (m_view->fcFlow->IsEditing()) m_view->fcFlow->EndEdit();
  m_view->SaveSlide(m_view->ActiveSlide());
  m_view->LoadSlide(slide, /*fromList=*/true);
}

void CPresentationListTaskPane::DeleteSlide(const std::u16string& id) {
  CSlide* slide = SlideOfId(id);
  if (!slide) return;
  m_view->DeleteSlide(slide);
}

void CPresentationListTaskPane::UpdateSlideTitle(const std::u16string& id, const std::u16string& title) {
  CSlide* slide = SlideOfId(id);
  if (!slide) return;
  // Pushed before the title changes, so that the record can hold the old one.
  m_view->PushSlideUndo(sukChanged, slide);
  slide->SetTitle(title.c_str());
  m_view->UpdateSlideChoices();
}

void CPresentationListTaskPane::PageUp() { m_view->OnPrevPageClick(nullptr); }
void CPresentationListTaskPane::PageDown() { m_view->OnNextPageClick(nullptr); }
void CPresentationListTaskPane::PageHome() { m_view->OnFirstPageClick(nullptr); }
void CPresentationListTaskPane::PageEnd() { m_view->OnLastPageClick(nullptr); }

// First step of a reorder: moves the slides out of the document into m_detached, which keeps them
// reachable until they are added again.
void CPresentationListTaskPane::DetachAllSlides() {
  CSlideDocument* document = m_view->SlideDocument();
  if (!document) return;
  // Slides still detached from an earlier reorder go back first, so that none is lost.
  for (CSlide* slide : m_detached) document->GetSlides()->Add(slide);
  m_detached.clear();
  // Index 0 is taken each time because the remaining slides move up. If Extract fails, the loop
  // must stop, as the same slide would come back forever.
  while (CSlide* slide = m_view->SlideAt(0)) {
    if (!document->GetSlides()->Extract(slide)) break;
    m_detached.push_back(slide);
  }
}

// The order of these calls becomes the new slide order. With A, B and C detached, reattaching C
// and then A and redrawing gives C, A, B. The search goes through m_detached and not SlideOfId,
// because the slide is out of the document at this point.
void CPresentationListTaskPane::ReattachSlide(const std::u16string& id) {
  CSlideDocument* document = m_view->SlideDocument();
  std::u16string text = id.starts_with(kRowPrefix) ? id.substr(kRowPrefix.size()) : id;
  const GUID guid = ParseSlideGuid(text.c_str());
  for (auto it = m_detached.begin(); document && it != m_detached.end(); ++it)
    if ((*it)->GetPersistID() == guid) {
      // The pointer is saved first, since erase invalidates the iterator; the return then leaves
      // the loop before it is used again.
      CSlide* slide = *it;
      m_detached.erase(it);
      document->GetSlides()->Add(slide);
      return;
    }
}

void CPresentationListTaskPane::RedrawPresentationList() {
  // A page that did not reattach every slide gets them back at the end.
  if (CSlideDocument* document = m_view->SlideDocument())
    for (CSlide* slide : m_detached) document->GetSlides()->Add(slide);
  m_detached.clear();
  // The rows are read from the view, so the slides must all be back in the document by now.
  BuildList();
  m_view->UpdateSlideChoices();
}

void CPresentationListTaskPane::Undo() { m_view->OnEditUndoClick(nullptr); }
void CPresentationListTaskPane::Redo() { m_view->OnEditRedoClick(nullptr); }

// Selects the row of the shown slide in the page. Without a shown slide the page's selection stays
// as it is.
void CPresentationListTaskPane::UpdateActiveSlide() {
  const GUID id = m_view->GetActiveSlideId();
  if (id == GUID{}) return;
  webtext::ScopedVariant row((u"slide:" + SlideGuidText(id)).c_str());
  RunPageFunction(u"SelectItem", &row.v);
}

void CPresentationListTaskPane::ShowPageLayout() {
  auto* panes = TaskPanes();
  if (!panes) return;
  if (ITaskPane* layout = panes->FindPaneByGuid(kInsertSlidePaneId)) panes->ShowPane(layout, spOpenDock);
}

// The page brackets several calls with this and EndBatchUndo, so that their changes form one undo
// group. Each begin needs its end.
void CPresentationListTaskPane::BeginBatchUndo() { m_view->BeginUndoGroup(); }

void CPresentationListTaskPane::EndBatchUndo() { m_view->EndUndoGroup(); }

// Notes where the slide stands before a move. It has to run before DetachAllSlides, as the index
// is looked up among the slides of the view.
void CPresentationListTaskPane::BeginMoveUndo(const std::u16string& id) {
  m_moveFrom = m_moveTo = -1;
  m_moveFrom = m_view->IndexOfSlide(SlideOfId(id));
}

void CPresentationListTaskPane::EndMoveUndo(const std::u16string& id) {
  m_moveTo = -1;
  CSlide* slide = SlideOfId(id);
  m_moveTo = m_view->IndexOfSlide(slide);
  // Recorded when both positions are known: a slide taken from index 3 and dropped at index 1
  // gives the pair 3 and 1. The slide must be back in the document by then, or it has no new
  // index.
  if (m_moveFrom >= 0 && m_moveTo >= 0) m_view->PushSlideMoveUndo(slide, m_moveFrom, m_moveTo);
  // Cleared so that a further end without a begin records nothing.
  m_moveFrom = m_moveTo = -1;
}
