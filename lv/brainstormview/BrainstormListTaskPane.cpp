// The Brainstorm List pane.

#include "lv/brainstormview/BrainstormListTaskPane.h"

#include <charconv>

#include "core/brainstorm/BrainstormDocument.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/brainstormview/IdeaClipboard.h"
#include "lv/brainstormview/IdeaVariables.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/services/TaskPaneManager.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/UIUtil.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;

namespace {

// Shared by the code that builds, recognises and parses row ids, so the idea with serial number 12
// is "idea:12" everywhere.
constexpr std::u16string_view kRowPrefix = u"idea:";

// Tests the prefix only, and case-sensitively. "idea:abc" therefore counts as a row when a menu is
// built, and it is IdeaOfRowId that later finds no idea for it.
bool IsRowId(const std::u16string& id) { return id.starts_with(kRowPrefix); }

bool IsId(const std::u16string& id, const char16_t* name) { return platform::EqualsNoCaseAscii(id, name); }

bool ClipboardHasText() { return vcl::Clipboard().HasFormat(vcl::CF_UNICODETEXT); }

// RunTextCommand passes the menu item's number on unconverted to RunPaneTextCommand, so the items
// common to both enums must keep equal values. Renumbering either enum stops the build here.
static_assert(int(lmCut) == int(peCut) && int(lmCopy) == int(peCopy) && int(lmPaste) == int(pePaste) &&
              int(lmDelete) == int(peDelete) && int(lmSelectAll) == int(peSelectAll));

}  // namespace

std::u16string IdeaRowId(const CIdea& idea) {
  return std::u16string(kRowPrefix) + platform::FromUtf8(std::to_string(idea.GetSerialNumber()));
}

// Searches the document's ideas one by one for the serial number. The result still belongs to the
// document, so callers use it at once or, as with m_copyList, must drop it when the idea goes.
CIdea* IdeaOfRowId(CBrainstormDocument* document, const std::u16string& rowId) {
  if (!document || !IsRowId(rowId)) return nullptr;
  const std::string digits = platform::ToUtf8(rowId.substr(kRowPrefix.size()));
  ULONG serial = 0;
  // from_chars accepts no leading space or plus sign and reports overflow as an error. It stops at
  // the first non-digit, so "idea:12x" yields 12 with end on the "x"; comparing end with the end
  // of the digits rejects such ids. A bare "idea:" fails as well, and serial 0 is refused
  // explicitly.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), serial);
  if (error != std::errc() || end != digits.data() + digits.size() || serial == 0) return nullptr;
  CIdeas& ideas = *document->GetIdeas();
  for (int i = 0; i < ideas.GetCount(); ++i)
    if (ideas.GetAt(i)->GetSerialNumber() == serial) return ideas.GetAt(i);
  return nullptr;
}

const CDispatchEntry<CBrainstormListTaskPane>* CBrainstormListTaskPane::DispatchTable() {
  using P = CBrainstormListTaskPane;
  // The strings are the names by which the page's script reaches these methods, so renaming one
  // means changing the page too. The table is static because the caller receives a pointer to it,
  // and the DispEnd entry marks its end.
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::UpdateIdea>(u"UpdateIdea"),
      DispEntry<&P::DeleteIdea>(u"DeleteIdea"),
      DispEntry<&P::AddUnassignIdea>(u"AddUnassignIdea"),
      DispEntry<&P::OnMouseMove>(u"OnMouseMove"),
      DispEntry<&P::ResetSelection>(u"ResetSelection"),
      DispEntry<&P::AddTaskPaneIdea>(u"AddTaskPaneIdea"),
      DispEntry<&P::ClearTaskPaneIdeas>(u"ClearTaskPaneIdeas"),
      DispEntry<&P::SetElementInEditMode>(u"SetElementInEditMode"),
      DispEntry<&P::CopyIdea>(u"CopyIdea"),
      DispEntry<&P::CopyIdeas>(u"CopyIdeas"),
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEntry<&P::IsIdeaInEditMode>(u"IsIdeaInEditMode"),
      DispEntry<&P::EndIdeaEdit>(u"EndIdeaEdit"),
      DispEnd<P>(),
  };
  return table;
}

// A non-null result also proves that m_view is set. Methods such as OnMouseMove and
// AddTaskPaneIdea rely on this and use m_view without testing it again.
CBrainstormDocument* CBrainstormListTaskPane::Brainstorm() const {
  return m_view ? m_view->BrainstormDocument() : nullptr;
}

void CBrainstormListTaskPane::GetInfo(TaskPaneInfo* info) {
  FillPaneInfo(info, u"Brainstorm List", kBrainstormListPaneId, tpfPageByLocation);
}

void CBrainstormListTaskPane::GetElementEvents(const char16_t* elementId, int* events) {
  // Adds the click bit to whatever the caller has already set in events; for other elements the
  // flags stay as they were.
  if (elementId && std::u16string_view(elementId) == u"help") *events |= teClick;
}

void CBrainstormListTaskPane::GetPage(char* page) { WritePanePage(page, "brainstorm_list.htm"); }

void CBrainstormListTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  // The document has to be stored first: ListIdeas and RunPageFunction both work through
  // m_document and do nothing while it is null.
  m_document = document;
  ListIdeas();
  FillPaneHelpText(document, m_helpViewModel);
  RunPageFunction(u"FocusEditLine");
}

// Every idea is looked at once: the index stays where an idea was taken out.
void CBrainstormListTaskPane::ListIdeas() {
  CBrainstormDocument* doc = Brainstorm();
  IHTMLElement* table = nullptr;
  if (!doc || !FindElementByID(u"ideatable", m_document.get(), &table) || !table) return;
  // The lookup hands over a reference, which Adopt takes on without adding another, so it is
  // released on every return below. The table itself is only checked for; the rows are added by
  // the page's LoadIdea.
  auto heldTable = ComPtr<IHTMLElement>::Adopt(table);
  if (!webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable)) return;
  CIdeas& ideas = *doc->GetIdeas();
  for (int i = 0; i < ideas.GetCount();) {
    CIdea* idea = ideas.GetAt(i);
    if (idea->GetParent() || idea->GetType() == CIdea::itCentralQuestion) {
      ++i;
      continue;
    }
    // A null caption is not expected here, as the first character is read directly. An idea with
    // an empty caption would give a blank row, so it is taken out of the document together with
    // its sub-ideas, and nothing uses the pointer after Remove.
    if (!*idea->GetCaption()) {
      idea->DeleteSubIdeas(true);
      ideas.Remove(idea);
      continue;
    }
    webtext::ScopedVariant caption(idea->GetCaption()), rowId(IdeaRowId(*idea).c_str());
    RunPageFunction(u"LoadIdea", &caption.v, &rowId.v);
    ++i;
  }
}

// Gives false before the page has loaded or when the script call fails. The script's own return
// value is not fetched; PageAnswers is the variant that reads it.
bool CBrainstormListTaskPane::RunPageFunction(const std::u16string& name, VARIANT* first, VARIANT* second) {
  return m_document && HtmlExecScript(m_document.get(), name, nullptr, first, second);
}

bool CBrainstormListTaskPane::PageAnswers(const std::u16string& name) {
  webtext::ScopedVariant result;
  if (!m_document || !HtmlExecScript(m_document.get(), name, &result.v)) return false;
  // Only a real script boolean counts. A page function that returns nothing, or the number 1, is
  // taken as false.
  return result.v.vt == VT_BOOL && result.v.boolVal != VARIANT_FALSE;
}

void CBrainstormListTaskPane::GetContextMenu(const char16_t* elementId, char* menu) {
  const std::string xml = platform::ToUtf8(ContextMenuXml(elementId ? elementId : u""));
  // The size is checked in UTF-8 bytes, after conversion, and must stay below the buffer size. A
  // menu that does not fit is left out whole, since truncated XML could not be parsed.
  if (xml.size() < static_cast<std::size_t>(kTaskPaneBufferBytes)) xml.copy(menu, xml.size());
}

std::u16string CBrainstormListTaskPane::ContextMenuXml(const std::u16string& elementId) {
  const bool editLine = IsId(elementId, u"ideatext");
  const bool row = IsRowId(elementId);
  const bool listArea = IsId(elementId, u"ideatablediv");
  if (!editLine && !row && !listArea) return {};
  const bool hasSelectedText = !PageSelectionText(m_document.get()).empty();
  CTaskPaneMenuHelper menu;
  menu.LoadXml(LoadMenuTemplate(editLine ? kBrainstormEnterIdeaMenu : kBrainstormListMenu));
  // Cut, Copy and Delete have two meanings. In the edit line, or on a row while some row is being
  // edited, they act on text and need selected text. Otherwise they act on ideas and need only a
  // row under the menu: on "idea:3" with no edit going on they are enabled without any text
  // selection, and on the empty list area they are disabled.
  const bool textEditing = editLine || (row && m_editedElement);
  for (int item : {lmCut, lmCopy, lmDelete}) menu.SetItemEnabled(item, textEditing ? hasSelectedText : row);
  menu.SetItemEnabled(lmPaste, ClipboardHasText());
  menu.SetItemEnabled(lmSelectAll, listArea ? PageAnswers(u"RowsExist") : true);
  // The edit line loads a different template, so these items are set for the list menu alone. Edit
  // Text needs a single selected row, which only the page knows.
  if (!editLine) {
    menu.SetItemEnabled(lmEditText, row && !textEditing && PageAnswers(u"OneRowSelected"));
    menu.SetItemEnabled(lmImportX, !textEditing);
    menu.SetItemEnabled(lmImportY, !textEditing);
  }
  return menu.GetXml();
}

void CBrainstormListTaskPane::OnContextMenuCommand(const char16_t* elementId, IHTMLElement* element, int command) {
  const std::u16string id = elementId ? elementId : u"";
  if (id.empty()) return;
  if (IsId(id, u"ideatext")) {
    if (element) RunTextCommand(element, command);
  } else if (IsRowId(id)) {
    RunRowCommand(id, element, command);
  } else if (IsId(id, u"ideatablediv")) {
    RunListAreaCommand(command);
  }
}

void CBrainstormListTaskPane::RunTextCommand(IHTMLElement* element, int command) {
  RunPaneTextCommand(m_document.get(), element, command);
}

void CBrainstormListTaskPane::RunRowCommand(const std::u16string& rowId, IHTMLElement* element, int command) {
  // While a row is being edited its menu commands work on the text, and only in the element under
  // edit; a menu opened over another row does nothing.
  if (m_editedElement) {
    if (!webtext::SameObject(element, m_editedElement.get())) return;
    RunTextCommand(element, command);
    // These three commands change the field's text, so the idea's caption is brought into line at
    // once. Copy and Select All leave the text alone and need no update.
    if (command == lmCut || command == lmPaste || command == lmDelete) UpdateIdea(rowId, PaneFieldValue(element));
    return;
  }
  switch (command) {
    case lmCut:
      // Copying has to come before deleting: DeleteIdea takes each idea out of m_copyList, so in
      // the reverse order there would be nothing left to put on the clipboard.
      RunPageFunction(u"CopyIdeas");
      RunPageFunction(u"DeleteSelectedIdeasFromDoc");
      RunPageFunction(u"DeleteMovedIdeas");
      break;
    case lmCopy: RunPageFunction(u"CopyIdeas"); break;
    case lmDelete:
      RunPageFunction(u"DeleteSelectedIdeasFromDoc");
      RunPageFunction(u"DeleteMovedIdeas");
      break;
    case lmEditText: RunPageFunction(u"BeginEditMode"); break;
    // Paste, Select All and the two imports do not depend on the row, so they run as they do for
    // the empty list area.
    default: RunListAreaCommand(command); break;
  }
}

void CBrainstormListTaskPane::RunListAreaCommand(int command) {
  switch (command) {
    case lmPaste: PasteIntoList(); break;
    case lmSelectAll: RunPageFunction(u"SelectAll"); break;
    case lmImportX: m_view->ImportVariables(vkX); break;
    case lmImportY: m_view->ImportVariables(vkY); break;
    default: break;
  }
}

void CBrainstormListTaskPane::PasteIntoList() {
  std::vector<std::vector<std::u16string>> rows;
  // Each non-empty cell becomes an idea of its own, row by row: two rows of three cells with one
  // empty give five InsertIdea calls. Cells are not trimmed, so a cell holding only a space still
  // counts as text.
  ReadClipboardTable(rows, /*trimCells=*/false);
  for (const std::vector<std::u16string>& row : rows)
    for (const std::u16string& cell : row) {
      if (cell.empty()) continue;
      webtext::ScopedVariant text(cell.c_str()), notSelected;
      notSelected.v.vt = VT_BOOL;
      notSelected.v.boolVal = VARIANT_FALSE;
      RunPageFunction(u"InsertIdea", &text.v, &notSelected.v);
    }
}

void CBrainstormListTaskPane::Refresh() {
  if (!m_document) return;
  if (auto* panes = TaskPanes()) panes->ShowPane(this, spReload);
}

void CBrainstormListTaskPane::ResetSelection() {
  if (!m_view) return;
  TFlowChart& chart = *m_view->fcFlow;
  // The update bracket lets the chart treat the clearing and re-adding as one change. The saved
  // nodes are plain pointers, so they must still be in the chart when this runs.
  chart.BeginUpdate();
  chart.Selection().Clear();
  for (TFlowNode* node : m_savedSelection) chart.Selection().Add(node);
  chart.EndUpdate();
}

// ---- Script methods --------------------------------------------------------------------

void CBrainstormListTaskPane::UpdateIdea(const std::u16string& rowId, const std::u16string& text) {
  if (CIdea* idea = IdeaOfRowId(Brainstorm(), rowId)) idea->SetCaption(text.c_str());
}

void CBrainstormListTaskPane::DeleteIdea(const std::u16string& rowId) {
  if (CIdea* idea = IdeaOfRowId(Brainstorm(), rowId)) {
    // The idea must leave the copy list before it leaves the document, or CopyIdeas would later
    // pass on a pointer to a removed idea. std::erase drops every occurrence, which matters
    // because CopyIdea does not check for duplicates.
    std::erase(m_copyList, idea);
    Brainstorm()->GetIdeas()->Remove(idea);
  }
  if (m_view) m_view->RecordUnassignedIdeas();
}

std::u16string CBrainstormListTaskPane::AddUnassignIdea(const std::u16string& text) {
  CBrainstormDocument* doc = Brainstorm();
  if (!doc) return {};
  // Caption, type and style are set before RecordUnassignedIdeas, so the view records a finished
  // idea. The returned row id lets the page tie its new row to the idea; without a document it is
  // empty.
  auto* idea = new CIdea(doc);
  idea->SetCaption(text.c_str());
  idea->SetType(CIdea::itIdea);
  idea->SetStyle(doc->GetDefaultStyle(CIdea::itIdea));
  m_view->RecordUnassignedIdeas();
  return IdeaRowId(*idea);
}

void CBrainstormListTaskPane::OnMouseMove() {
  CBrainstormDocument* doc = Brainstorm();
  if (!doc) return;
  TFlowChart& chart = *m_view->fcFlow;
  std::vector<TFlowNode*> roots;
  m_savedSelection.clear();
  // The selection is saved before it is cleared, so that ResetSelection can bring it back. The
  // call also fills roots, which the drag does not need.
  CollectSelectedIdeaNodes(m_savedSelection, roots, chart, *doc);
  chart.Selection().Clear();
  // The view is told that the drag comes from the list before the chart starts it, so the flag is
  // already set when drag handling begins.
  m_view->SetListDragActive(true);
  chart.BeginDrag(/*Immediate=*/true);
}

void CBrainstormListTaskPane::AddTaskPaneIdea(const std::u16string& rowId) {
  if (CIdea* idea = IdeaOfRowId(Brainstorm(), rowId)) m_view->AddListDragIdea(idea);
}

void CBrainstormListTaskPane::ClearTaskPaneIdeas() {
  if (Brainstorm()) m_view->ClearListDragIdeas();
}

void CBrainstormListTaskPane::SetElementInEditMode(const std::u16string& elementId) {
  // Resetting first means that an empty or unknown id ends the edit state. From then on
  // RunRowCommand and the context menu treat rows as whole ideas again.
  m_editedElement.Reset();
  if (elementId.empty() || !m_document) return;
  IHTMLElement* element = nullptr;
  if (FindElementByID(elementId, m_document.get(), &element) && element)
    m_editedElement = ComPtr<IHTMLElement>::Adopt(element);
}

void CBrainstormListTaskPane::CopyIdea(const std::u16string& rowId) {
  // Only gathers ideas; nothing reaches the clipboard until CopyIdeas runs.
  if (CIdea* idea = IdeaOfRowId(Brainstorm(), rowId)) m_copyList.push_back(idea);
}

void CBrainstormListTaskPane::CopyIdeas() {
  if (m_view) m_view->CopyIdeasToClipboard(m_copyList);
  // Emptied even when there is no view, so the next copy never includes ideas gathered for an
  // earlier one.
  m_copyList.clear();
}

void CBrainstormListTaskPane::showHelp() { RunPaneHelp(m_helpViewModel); }

// Asks about text editing in the diagram. Editing of a row in the list is tracked separately, by
// m_editedElement.
bool CBrainstormListTaskPane::IsIdeaInEditMode() { return m_view && m_view->fcFlow->IsEditing(); }

void CBrainstormListTaskPane::EndIdeaEdit() {
  if (m_view && m_view->fcFlow->IsEditing()) m_view->fcFlow->EndEdit();
}
