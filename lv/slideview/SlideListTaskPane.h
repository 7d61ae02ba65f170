#pragma once
// The Slide List pane of the presentation view: one row per slide with its number and
// title, following the active slide. The page selects, opens, retitles, deletes and
// reorders slides through the script methods below; a row is known by "slide:" and the
// slide's persist id as braced GUID text. An id that names no slide is ignored. Titles go
// into the rows escaped, never as markup. User-interface thread only.

#include <string>
#include <vector>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class CSlide;
class CSlideUndoRedo;
class TSlideView;
namespace presenters {
class IHelpTaskPane;
}

// The rows of the list for the slides, in order (the page's "slidelist" takes them).
std::u16string SlideListRows(const std::vector<CSlide*>& slides);

class CPresentationListTaskPane : public CCommandTaskPane, public CDispatchImpl<CPresentationListTaskPane> {
 public:
  explicit CPresentationListTaskPane(TSlideView* view) : m_view(view) {}
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SetHelpViewModel(presenters::IHelpTaskPane* viewModel) { m_help = viewModel; }
  void GetContextMenu(const char16_t* elementId, char* menu) override;
  void OnContextMenuCommand(const char16_t* elementId, IHTMLElement* element, int command) override;
  // The context menu's XML for the element id; empty for an id the pane has no menu for.
  std::u16string ContextMenuXml(const std::u16string& elementId);

  // The script methods.
  void ShowHelp();
  void SetElementInEditMode(const std::u16string& id);
  void SetElementSelected(const std::u16string& id);
  void DeleteSlide(const std::u16string& id);
  void UpdateSlideTitle(const std::u16string& id, const std::u16string& title);
  void PageUp();
  void PageDown();
  void PageHome();
  void PageEnd();
  void DetachAllSlides();
  void ReattachSlide(const std::u16string& id);
  void RedrawPresentationList();
  void Undo();
  void Redo();
  void UpdateActiveSlide();
  // Shows the Insert Slide pane when the host has it.
  void ShowPageLayout();
  void BeginBatchUndo();
  void EndBatchUndo();
  void BeginMoveUndo(const std::u16string& id);
  void EndMoveUndo(const std::u16string& id);
  bool IsViewer() { return false; }
  // Whether the page has several rows selected, and deleting them as one undo step.
  bool MultipleRowsSelected() { return PageAnswers(u"MultipleRowsSelected"); }
  void DeleteSelectedSlides() { RunPageFunction(u"DeleteSelectedSlides"); }
  static const CDispatchEntry<CPresentationListTaskPane>* DispatchTable();

  // The slide a row, number or title id names, or null.
  CSlide* SlideOfId(const std::u16string& id) const;
  const std::vector<CSlide*>& DetachedSlides() const { return m_detached; }

 private:
  void BuildList();
  // A menu item on the title being edited: the edit commands on its text; the slide takes
  // the text at once after Cut, Paste and Delete.
  void RunTitleCommand(int command);
  // The text area of the row whose title is being edited, or null.
  platform::ComPtr<IHTMLElement> EditedTitleArea() const;
  bool RunPageFunction(const std::u16string& name, VARIANT* first = nullptr);
  // Whether a page function answers a true value (a non-empty value other than 0).
  bool PageAnswers(const std::u16string& name);

  TSlideView* m_view;  // not owned
  platform::ComPtr<IHTMLElement> m_editElement;
  IHTMLDocument2* m_document = nullptr;  // not owned: the host's page
  std::vector<CSlide*> m_detached;       // owned while detached
  int m_moveFrom = -1;
  int m_moveTo = -1;
  presenters::IHelpTaskPane* m_help = nullptr;  // not owned
};
