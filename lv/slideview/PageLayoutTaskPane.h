#pragma once
// The Insert Slide pane of the presentation view and the page layouts it offers. A new
// slide is blank or made from one of eight layout files below the locale resource folder's
// "Page Gallery": each file is the diagram XML of the new slide, with a title box (a text
// item of Tag 1) and placeholders (items with Preview set: text, Tag 4 tool, Tag 5
// picture). The page calls one script method per layout; each inserts the slide after the
// active slide as one undo step. User-interface thread only.

#include <string>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/html/mshtml/MsHtml.h"

class TSlideView;
namespace presenters {
class IHelpTaskPane;
}

// The layouts by index: 0 blank, then Title, Title Only, Title and Tool, Title and Text,
// Title and Picture, Title Text and Picture, Tool, Picture.
inline constexpr int kPageLayoutCount = 9;
inline constexpr int kBlankPageLayout = 0;
inline constexpr int kTitlePageLayout = 1;
inline constexpr int kTitleOnlyPageLayout = 2;

struct TPageLayout {
  unsigned titleId;  // the new slide's title, a program string
  const char* file;  // below "Page Gallery/"; null for the blank slide
};
// The layout of the index; null outside 0 to 8.
const TPageLayout* PageLayoutAt(int layout);
// The full path of the layout's file in the locale resource folder, as UTF-8; empty for the
// blank layout and outside 0 to 8. The folder keeps its letter case: the file system is
// case-sensitive.
std::string PageLayoutPath(int layout);

// {CD284693-E886-4C67-9778-17D8285AD69F} is the pane's id (kInsertSlidePaneId).
class CPageLayoutTaskPane : public CCommandTaskPane, public CDispatchImpl<CPageLayoutTaskPane> {
 public:
  explicit CPageLayoutTaskPane(TSlideView* view) : m_view(view) {}

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  // Fills the page's "help_text" with the help view model's text.
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SetHelpViewModel(presenters::IHelpTaskPane* viewModel) { m_help = viewModel; }

  // The script methods.
  void ShowHelp();
  void LoadBlankPageLayout() { Insert(0); }
  void LoadTitlePageLayout() { Insert(1); }
  void LoadTitleOnlyPageLayout() { Insert(2); }
  void LoadTitleToolPageLayout() { Insert(3); }
  void LoadTitleTextPageLayout() { Insert(4); }
  void LoadTitleImagePageLayout() { Insert(5); }
  void LoadTitleTextImagePageLayout() { Insert(6); }
  void LoadToolPageLayout() { Insert(7); }
  void LoadImagePageLayout() { Insert(8); }
  void ShowPageList();
  static const CDispatchEntry<CPageLayoutTaskPane>* DispatchTable();

 private:
  void Insert(int layout);

  TSlideView* m_view;                           // not owned
  presenters::IHelpTaskPane* m_help = nullptr;  // not owned
};
