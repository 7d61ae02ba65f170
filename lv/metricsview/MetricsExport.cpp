// The metrics view's save-as: the page (or the selection) as a web page, a web archive, a
// picture as wide as the printable page, or UTF-16 text; and the page as a picture for the
// rest of the program. Files are written whole or not at all.
#include <memory>
#include <string>

#include "core/document/PageSetup.h"
#include "core/metrics/MetricDocument.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/metricsview/MetricsView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/HtmlPictures.h"
#include "presenters/tools/ToolViewModel.h"
#include "webtext/io/HtmlRendering.h"
#include "webtext/io/MhtCreator.h"

using namespace vcl;

namespace {

// The extensions each filter index ensures on the chosen name (index 1 first).
constexpr const char16_t* kExtensions[] = {u".htm,.html", u".mht", u".jpg,.jpeg", u".png", u".bmp", u".txt"};

}  // namespace

std::u16string TMetricsView::DefaultExportName() const {
  CDocument* parent = m_metrics ? m_metrics->GetParent() : nullptr;
  const std::u16string project = parent ? MakeValidFileName(parent->GetName(), u" ") : std::u16string();
  const std::u16string tool = LoadLvString(IDS_METRICS_CAPTION);
  return project.empty() ? tool : project + u" - " + tool;
}

void TMetricsView::OnFileExport() {
  if (!OnCanLeave()) return;
  if (!dlgSaveAs) {
    dlgSaveAs = New<TSaveDialog>(this);
    dlgSaveAs->SetName(u"dlgSaveAs");
    dlgSaveAs->Options |= ofOverwritePrompt | ofPathMustExist;
  }
  dlgSaveAs->Filter = LoadLvString(IDS_METRICS_SAVE_FILTER);
  dlgSaveAs->FilterIndex = 1;
  dlgSaveAs->Title = LoadLvString(IDS_METRICS_SAVE_TITLE);
  dlgSaveAs->FileName = DefaultExportName();
  Corvanta::FILESAVEOPTIONS options;
  const bool selected = GetCopyCaption().caption != LoadLvString(IDS_METRICS_COPY_ALL);
  if (selected) options.flags |= Corvanta::FSO_SELECTION_OFFERED;
  options.filterIndexes = u"123456";
  InitFileDialog(*dlgSaveAs, &options);
  if (dlgSaveAs->Execute()) {
    const Corvanta::TAutoCursor busy(crHourGlass);
    StoreFileDialogFolder(*dlgSaveAs);
    std::string page;
    if (!(selected && (options.flags & Corvanta::FSO_SELECTION_CHOSEN) &&
          WriteSelectionToStream(page, TSelectionHead::kWithHead)))
      SaveDocumentToStream(page, /*terminate=*/false);
    ExportPage(page, dlgSaveAs->FilterIndex, dlgSaveAs->FileName);
  }
  FreeFileDialogEvents(*dlgSaveAs);
  if (auto document = Document()) {
    platform::ComPtr<IHTMLWindow2> window;
    document->get_parentWindow(ComOut(window));
    if (window) window->focus();
  }
}

bool TMetricsView::ExportPage(const std::string& page, int filterIndex, const std::u16string& fileName) {
  if (filterIndex < 1 || filterIndex > 6) return false;
  const std::u16string target = EnsureFileExtension(fileName, kExtensions[filterIndex - 1]);
  const std::string path = platform::ToUtf8(target);
  switch (filterIndex) {
    case 1: return platform::WriteFileAtomically(path, page);
    case 2: {
      // The page's own folder is its base, so that what it refers to is found.
      const bool written = WriteWebArchive(target, page, CMhtCreator::kWriteBaseLocation);
      if (!written) ShowMessageBox(LoadLvString(IDS_METRICS_MHT_FAILED), mtError, MsgDlgSet({mbOK}));
      return written;
    }
    case 3:
    case 4:
    case 5: {
      const EPagePicture kinds[] = {EPagePicture::kJpeg, EPagePicture::kPng, EPagePicture::kBitmap};
      return SaveHtmlAsPicture(page, PageContentSize().first, target, kinds[filterIndex - 3]);
    }
    default: break;
  }
  return platform::WriteFileAtomically(path, PageTextFileBytes(page));
}

bool TMetricsView::RenderToPicture(TPicture* picture, int* state) {
  if (state) *state = -1;
  if (!picture) return false;
  std::string page;
  SaveDocumentToStream(page, /*terminate=*/false);
  std::unique_ptr<TBitmap> bitmap = HtmlToBitmap(page, 640);
  if (bitmap) picture->Bitmap().Assign(*bitmap);
  return true;
}
