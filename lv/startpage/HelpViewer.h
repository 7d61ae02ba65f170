#pragma once
// The help window of the desktop edition: a stay-on-top window with a toolbar, a search box
// and a browser over the help set shipped in the locale resource folder under "help/"
// (topic pages, glossary pages, the home page with its context panel, the contents page and
// the search results). Search words are highlighted in the topics it shows. Page script
// reaches the window through its external object ("showNumerion", "close").
//
// The main window makes one viewer and keeps it; closing hides the window and replaces its
// browser, so the next showing starts without history. The help set is outside input (see
// HelpLinks.h): a missing map makes context requests do nothing, a missing index lists its
// error line, a missing topic XML leaves the context panel as the page has it.
//
// The statistics help is a help folder of its own, named by "NumerionHelp" in section
// "1033" of "lvan.ini" beside the program, with its own "helpmap.ini"; without it a message
// says it cannot be found. User-interface thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lv/startpage/HelpLinks.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/vcl/Forms.h"

class CDocHostUIHandlerImpl;
class THelpViewer;
namespace vcl {
class TButton;
class TCppWebBrowser;
class TEdit;
class TLabel;
class TMenuItem;
class TPanel;
class TTBXDock;
class TTBXToolbar;
}  // namespace vcl
namespace presenters {
class IGenericDialogViewModel;
}

// The page's external object; it counts no references (the window owns it).
class CHelpViewerHelper : public CDispatchImpl<CHelpViewerHelper> {
 public:
  explicit CHelpViewerHelper(THelpViewer* window) : m_window(window) {}
  void ShowNumerion(int context);
  void Close();
  static const CDispatchEntry<CHelpViewerHelper>* DispatchTable();

 private:
  THelpViewer* m_window;  // not owned
};

class THelpViewer : public vcl::TForm {
 public:
  // The highlight colours, the i-th search word taking entry i mod 10.
  static constexpr const char16_t* kHighlightColours[] = {u"Yellow", u"LightGreen", u"LightPink", u"LightBlue",
                                                          u"Plum",   u"Tomato",     u"Turquoise", u"Wheat",
                                                          u"Teal",   u"Silver"};
  static constexpr int kDesignedWidth = 760, kDesignedHeight = 560;  // 96-dpi units

  // The help set of `resourceFolder` (ending in "/"); the locale resource folder when empty.
  explicit THelpViewer(vcl::TComponent* owner, std::u16string resourceFolder = {});
  ~THelpViewer() override;

  void SetContext(int context) { m_context = context; }
  int Context() const { return m_context; }
  void ShowContext(int context);
  void ShowTopic(const std::u16string& name, EHelpPageKind kind);
  void ShowHome();
  void ShowContents();
  void Navigate(const std::u16string& url);
  // The search of the search box: the results page, which runs it once loaded.
  void Search();
  // Opens the statistics help at the context (0: its contents); false when it is missing.
  bool ShowStatisticsHelp(int context);

  void OnHighlightClick();
  void OnTocClick();
  void OnPrintClick();
  void OnFindClick();
  // With Ctrl held, F finds and P prints, and the key counts as handled.
  void IsHelpShortCut(vcl::TMsg& message, bool& handled);

  const std::u16string& ResourceFolder() const { return m_folder; }
  const std::u16string& SkipWordText() const { return m_skipWords; }
  bool TopicShown() const { return m_topicShown; }
  bool HighlightOn() const { return m_highlight; }
  CHelpViewerHelper* Helper() const { return m_helper.get(); }

  vcl::TTBXDock* tbDock = nullptr;
  vcl::TTBXToolbar* tlbMain = nullptr;
  vcl::TMenuItem *tbiBack = nullptr, *tbiForward = nullptr, *tbiStop = nullptr, *tbiHome = nullptr,
                 *tbiContents = nullptr, *tbiPrint = nullptr, *tbiFind = nullptr, *tbiHighlight = nullptr,
                 *tbiTOC = nullptr;
  vcl::TPanel* pnlSearch = nullptr;
  vcl::TLabel* lblSearch = nullptr;
  vcl::TEdit* ebSearchText = nullptr;
  vcl::TButton* btnGo = nullptr;
  vcl::TPanel* pnlWebBrowser = nullptr;
  vcl::TCppWebBrowser* wbBrowser = nullptr;
  vcl::TApplicationEvents* aeHelp = nullptr;

 protected:
  void WndProc(vcl::TMessage& message) override;

 private:
  void CreateToolbar();
  void CreateSearchPanel();
  void CreateBrowser();
  void AttachHost();
  void DetachHost();
  void RecreateBrowser();
  void LoadPlacement();
  void SavePlacement();
  void MakeContentsDead();
  void OnBeforeNavigate(const std::u16string& url, bool& cancel);
  void OnDocumentComplete(const std::u16string& url);
  void FillContextPanel();
  void RunSearch();
  void HighlightSearchWords();
  void HighlightWord(int index, const std::u16string& word);
  void RemoveHighlights();
  bool IsPageWindow(vcl::HWND window) const;
  std::u16string WindowPage(const char16_t* name) const;

  std::u16string m_folder;
  std::optional<CHelpMap> m_map;
  std::u16string m_skipWords;
  CDocHostUIHandlerImpl* m_host = nullptr;  // one reference held
  std::unique_ptr<CHelpViewerHelper> m_helper;
  std::unique_ptr<presenters::IGenericDialogViewModel> m_dialogViewModel;
  int m_context = 0;
  bool m_highlight = true;
  bool m_contentsShown = true;
  bool m_topicShown = false;
  bool m_phrase = false;
  bool m_contentsLive = false;
};
