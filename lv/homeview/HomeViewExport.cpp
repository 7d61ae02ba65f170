// The home view's Save As: Project Today (or its selection) as a web page, a web archive
// or a picture, through the page save-as. Files are written whole or not at all.
#include <string>

#include "lv/LvStrings.h"
#include "lv/homeview/HomeView.h"
#include "lv/htmlview/HtmlViewExport.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/PageSaveAs.h"
#include "platform/webctl/CppWebBrowser.h"

using namespace vcl;

namespace {

constexpr int kFormats = 5;  // the filter's: web page, web archive, JPEG, PNG, BMP

// Project Today's part in the page save-as: its page, its pictures' width and its own word
// for an archive that was not written.
class CHomeSaveAs final : private IPageSaveAsHost, public CPageSaveAs {
 public:
  explicit CHomeSaveAs(THomeView& view) : CPageSaveAs(*this, 0), m_view(view) {}

 private:
  TComponent* SaveAsOwner() override { return &m_view; }
  bool HasSaveSelection() override { return m_view.HasSelection(); }
  std::string SavedPage(bool selectionOnly) override { return SavedPageHtml(m_view, selectionOnly); }
  // As wide as the printable page, or as the window without a page setup.
  int PagePictureWidth() const override {
    const int width = m_view.PageContentSize().first;
    return width > 0 ? width : (m_view.wbBrowser ? m_view.wbBrowser->Width() : 0);
  }
  std::u16string ArchiveErrorText() override { return LoadLvString(IDS_HOME_MHT_FAILED); }

  THomeView& m_view;
};

}  // namespace

void THomeView::OnFileExport() {
  const std::u16string project = m_project ? MakeValidFileName(m_project->GetName(), u" ") : std::u16string();
  const std::u16string page = LoadLvString(IDS_HOME_CAPTION);
  const CPageFileDialog ask{LoadLvString(IDS_HOME_SAVE_TITLE), LoadLvString(IDS_HOME_SAVE_FILTER),
                            project.empty() ? page : project + u" - " + page, HasSelection()};
  CPageFileChoice choice;
  if (RunPageFileDialog(*this, dlgSaveAs, ask, choice))
    ExportPage(SavedPageHtml(*this, choice.selectionOnly), static_cast<int>(choice.format) + 1, choice.fileName);
}

bool THomeView::ExportPage(const std::string& page, int filterIndex, const std::u16string& fileName) {
  if (filterIndex < 1 || filterIndex > kFormats) return false;
  CHomeSaveAs saveAs(*this);
  return saveAs.SavePage(static_cast<EPageFileFormat>(filterIndex - 1), fileName, page);
}
