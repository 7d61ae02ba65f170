#pragma once
// What every task pane writes the same way: its record for the host (title, kind, flags,
// id), the location of its page in the locale folder, and its page's help link from the
// pane's help view model. A pane keeps only its title, its page's file name and its id.
// User-interface thread only.

#include <map>
#include <string>
#include <string_view>

#include "platform/base/Com.h"

class CDocument;
struct IDispatch;
struct IHTMLDocument2;
struct IHTMLElement;
struct TaskPaneInfo;
namespace presenters {
class IHelpTaskPane;
}

// Where the host's pane menu lists a pane: kind 0 and 1 first, the tools' panes (2) below.
inline constexpr int kToolPaneKind = 2;

// The host's record of a pane: the title, cut to the record and terminated, the kind, the
// ETaskPaneFlags bits and the id. A null record is left alone.
void FillPaneInfo(TaskPaneInfo* info, std::u16string_view title, const GUID& paneId, int flags = 0,
                  int kind = kToolPaneKind);

// A page's location into the host's buffer (kTaskPaneBufferBytes): the locale folder as it
// is spelt (a lowered folder finds no page on a case-sensitive file system), "panes/" and
// the page's file name.
void WritePanePage(char* buffer, std::string_view page);
// UTF-8 text (a location or a page's HTML) into the host's buffer, cut to it and terminated.
void WritePaneBuffer(char* buffer, std::string_view text);

// The help link's text from the view model into the page's element of the id. Without a
// view model or with an empty text the page keeps its own text.
void FillPaneHelpText(IDispatch* page, presenters::IHelpTaskPane* help, const char16_t* elementId = u"help_text");
// Runs the view model's help command through the application's help; nothing without one.
void RunPaneHelp(presenters::IHelpTaskPane* help);

// The edit items of the list panes' context menus, numbered alike in each menu.
enum EPaneEditItem : int { peCut = 0, peCopy = 1, pePaste = 2, peDelete = 4, peSelectAll = 5 };
// An edit item on a text being edited in a pane's page: Cut, Copy, Paste and Delete run on
// the page's selection, Select All makes the whole text of the element (a text field's
// too) that selection, so that the next Cut, Copy or Delete and PageSelectionText see it.
// Other items do nothing.
void RunPaneTextCommand(IHTMLDocument2* page, IHTMLElement* element, int item);
// The text of the page's selection; empty without one.
std::u16string PageSelectionText(IHTMLDocument2* page);
// A field's text: the value of an input or a text area, else the element's text.
std::u16string PaneFieldValue(IHTMLElement* element);

// The markup as the inner HTML of the page's element with the id, when there is one.
void SetElementHtml(IDispatch* page, const char16_t* id, const std::u16string& html);
// The element's style display value ("block", "none").
void SetElementDisplay(IHTMLElement* element, const std::u16string& display);
// A layout page's commands: runs its "enableAlign" and "enableSpacing" with the states.
void EnableLayoutPage(IHTMLDocument2* page, bool alignEnabled, bool spacingEnabled);

// The shown state of a page's blocks, so that its "showElement" and "hideElement" scripts
// run only when a block changes. The view's idle update asks again at every pass, and a
// script run at every pass restyles the page, repaints it and wakes the next pass: a busy
// program while the user only reads. Forget() when the page (re)loads, since its blocks are
// then as the page wrote them.
class CPageBlocks {
 public:
  // "showElement" (with `display` when given) or "hideElement" for the block `id`, when
  // the state differs from the last one run for that block; nothing without a page.
  void Show(IHTMLDocument2* page, const char16_t* id, bool shown, const char16_t* display = nullptr);
  void Forget() { m_shown.clear(); }

 private:
  std::map<std::u16string, bool, std::less<>> m_shown;
};

// The folding of a page's sections, stored in the document.
// The state stored for the pane's section "<section>_section": the document's value
// under "\Pane\<pane>\Expand\<section>_section\", "block" when absent.
std::u16string PaneSectionState(CDocument* document, const std::u16string& pane, const std::u16string& section);
// Folds the section again when its stored state is not "block".
void ApplySectionState(IDispatch* page, CDocument* document, const std::u16string& pane, const std::u16string& section);
// Stores a section's display value under the pane's key.
void StoreSectionState(CDocument* document, const std::u16string& pane, const std::u16string& sectionId,
                       const std::u16string& display);

// The number in the user's form; 0 for an empty text.
double ParseUserNumber(const std::u16string& text);
