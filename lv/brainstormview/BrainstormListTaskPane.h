#pragma once
// The Brainstorm List pane: the ideas of the document that are not placed in the diagram's
// tree (no parent, not the central question), one row each on the pane's page. The user
// types new ideas into the page's edit line, edits, copies, cuts, pastes and deletes rows,
// and drags rows onto the diagram, where the view's drop places them.
//
// The page knows an idea by its row id: "idea:" and the idea's serial number in decimal.
// An id that names no idea of the document (a row left standing after the idea went, or a
// malformed id) is ignored by every operation. Captions go into the page as text through
// its own functions, never as markup.
//
// Failure model: a page function the page lacks does nothing and an absent result counts
// as false; operations that need the page do nothing before it has loaded; a view over
// another document makes every idea operation a no-op. The pane never outlives its view.
// User-interface thread only.

#include <string>
#include <vector>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class CBrainstormDocument;
class CIdea;
class TBrainstormView;
class TFlowNode;
namespace presenters {
class IHelpTaskPane;
}

// {BBFD5815-9226-4007-BB4A-57750C2A17A7}
inline constexpr GUID kBrainstormListPaneId = {
    0xBBFD5815, 0x9226, 0x4007, {0xBB, 0x4A, 0x57, 0x75, 0x0C, 0x2A, 0x17, 0xA7}};

// The row id of an idea, and the document's idea a row id names (null for none).
std::u16string IdeaRowId(const CIdea& idea);
CIdea* IdeaOfRowId(CBrainstormDocument* document, const std::u16string& rowId);

// The items of the pane's context menus.
enum EListMenuItem : int {
  lmCut = 0,
  lmCopy = 1,
  lmPaste = 2,
  lmDelete = 4,
  lmSelectAll = 5,
  lmEditText = 6,
  lmImportX = 7,
  lmImportY = 8,
};

class CBrainstormListTaskPane : public CCommandTaskPane, public CDispatchImpl<CBrainstormListTaskPane> {
 public:
  explicit CBrainstormListTaskPane(TBrainstormView* view) : m_view(view) {}

  // The task pane.
  void GetInfo(TaskPaneInfo* info) override;
  void GetElementEvents(const char16_t* elementId, int* events) override;
  void GetPage(char* page) override;
  // Lists the unassigned ideas; ideas without a caption are deleted on the way.
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void GetContextMenu(const char16_t* elementId, char* menu) override;
  void OnContextMenuCommand(const char16_t* elementId, IHTMLElement* element, int command) override;

  // For the view.
  void SetHelpViewModel(presenters::IHelpTaskPane* viewModel) { m_helpViewModel = viewModel; }
  // Has the host reload the page once it has been loaded.
  void Refresh();
  // Selects the diagram nodes saved when the drag from the list began.
  void ResetSelection();
  void EndDragCleanup() { RunPageFunction(u"EndDragCleanup"); }
  void DeleteMovedIdeas() { RunPageFunction(u"DeleteMovedIdeas"); }
  // The context menu's XML for the element id; empty for an id the pane has no menu for.
  std::u16string ContextMenuXml(const std::u16string& elementId);

  // The script methods.
  void UpdateIdea(const std::u16string& rowId, const std::u16string& text);
  void DeleteIdea(const std::u16string& rowId);
  std::u16string AddUnassignIdea(const std::u16string& text);
  void OnMouseMove();
  void AddTaskPaneIdea(const std::u16string& rowId);
  void ClearTaskPaneIdeas();
  void SetElementInEditMode(const std::u16string& elementId);
  void CopyIdea(const std::u16string& rowId);
  void CopyIdeas();
  void showHelp();
  bool IsIdeaInEditMode();
  void EndIdeaEdit();
  static const CDispatchEntry<CBrainstormListTaskPane>* DispatchTable();

  IHTMLDocument2* Document() const { return m_document.get(); }
  const std::vector<TFlowNode*>& SavedSelection() const { return m_savedSelection; }

 private:
  CBrainstormDocument* Brainstorm() const;
  bool RunPageFunction(const std::u16string& name, VARIANT* first = nullptr, VARIANT* second = nullptr);
  bool PageAnswers(const std::u16string& name);
  void ListIdeas();
  void RunRowCommand(const std::u16string& rowId, IHTMLElement* element, int command);
  void RunListAreaCommand(int command);
  // "Cut", "Copy", "Paste" or "Delete" on the page's selection; "SelectAll" over the element.
  void RunTextCommand(IHTMLElement* element, int command);
  void PasteIntoList();

  TBrainstormView* m_view;  // not owned; outlives the pane
  platform::ComPtr<IHTMLDocument2> m_document;
  platform::ComPtr<IHTMLElement> m_editedElement;
  std::vector<TFlowNode*> m_savedSelection;              // in the chart, not owned
  std::vector<CIdea*> m_copyList;                        // the document's
  presenters::IHelpTaskPane* m_helpViewModel = nullptr;  // not owned
};
