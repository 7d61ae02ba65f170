// The home view's Save As: Project Today (or its selection) as a web page, a web archive
// or a picture. Files are written whole or not at all.
#include <string>

#include "lv/LvStrings.h"
#include "lv/homeview/HomeView.h"
#include "lv/htmlview/HtmlViewExport.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/webctl/CppWebBrowser.h"

using namespace vcl;

namespace {

// The extensions each filter index ensures on the chosen name (index 1 first).
constexpr const char16_t* kExtensions[] = {u".htm,.html", u".mht", u".jpg,.jpeg", u".png", u".bmp"};
constexpr int kFormats = 5;

}  // namespace

void THomeView::OnFileExport() {
  if (!dlgSaveAs) {
    dlgSaveAs = New<TSaveDialog>(this);
    dlgSaveAs->SetName(u"dlgSaveAs");
    dlgSaveAs->Options |= ofOverwritePrompt | ofPathMustExist;
  }
  dlgSaveAs->Filter = LoadLvString(IDS_HOME_SAVE_FILTER);
  dlgSaveAs->FilterIndex = 1;
  dlgSaveAs->Title = LoadLvString(IDS_HOME_SAVE_TITLE);
  const std::u16string project = m_project ? MakeValidFileName(m_project->GetName(), u" ") : std::u16string();
  const std::u16string page = LoadLvString(IDS_HOME_CAPTION);
  dlgSaveAs->FileName = project.empty() ? page : project + u" - " + page;
  Corvanta::FILESAVEOPTIONS options;
  if (HasSelection()) options.flags |= Corvanta::FSO_SELECTION_OFFERED;
  options.filterIndexes = u"12345";
  InitFileDialog(*dlgSaveAs, &options);
  if (dlgSaveAs->Execute()) {
    StoreFileDialogFolder(*dlgSaveAs);
    const bool selected =
        (options.flags & Corvanta::FSO_SELECTION_OFFERED) && (options.flags & Corvanta::FSO_SELECTION_CHOSEN);
    ExportPage(SavedPageHtml(*this, selected), dlgSaveAs->FilterIndex, dlgSaveAs->FileName);
  }
  FreeFileDialogEvents(*dlgSaveAs);
}

bool THomeView::ExportPage(const std::string& page, int filterIndex, const std::u16string& fileName) {
  if (filterIndex < 1 || filterIndex > kFormats) return false;
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = EnsureFileExtension(fileName, kExtensions[filterIndex - 1]);
  if (filterIndex == 1) return platform::WriteFileAtomically(platform::ToUtf8(target), page);
  if (filterIndex == 2) {
    const bool written = WriteWebArchive(target, page);
    if (!written) ShowMessageBox(LoadLvString(IDS_HOME_MHT_FAILED), mtError, MsgDlgSet({mbOK}));
    return written;
  }
  // The pictures are as wide as the printable page, or as the window without a page setup.
  const EPagePicture kinds[] = {EPagePicture::kJpeg, EPagePicture::kPng, EPagePicture::kBitmap};
  const int width = PageContentSize().first > 0 ? PageContentSize().first : (wbBrowser ? wbBrowser->Width() : 0);
  return SaveHtmlAsPicture(page, width, target, kinds[filterIndex - 3]);
}
