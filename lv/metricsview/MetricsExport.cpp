// The metrics view's save-as: the page (or the selection) as a web page, a web archive, a
// picture as wide as the printable page, or UTF-16 text; and the page as a picture for the
// rest of the program. Files are written whole or not at all.
#include <memory>
#include <string>

#include "core/document/PageSetup.h"
#include "core/metrics/MetricDocument.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/htmlview/ChartPictures.h"
#include "lv/metricsview/MetricsView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/PageSaveAs.h"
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

constexpr int kFormats = 6;  // the filter's: web page, web archive, JPEG, PNG, BMP, text

// The metrics view's part in the page save-as: its pictures as wide as the printable page,
// its archive based at the page's own folder, and its own word for an archive that was not
// written.
class CMetricsSaveAs final : private IPageSaveAsHost, public CPageSaveAs {
 public:
  explicit CMetricsSaveAs(TMetricsView& view) : CPageSaveAs(*this, kPageText), m_view(view) {}

 private:
  TComponent* SaveAsOwner() override { return &m_view; }
  bool HasSaveSelection() override { return m_view.HasSelection(); }
  std::string SavedPage(bool selectionOnly) override { return m_view.SavedPage(selectionOnly); }
  int PagePictureWidth() const override { return m_view.PageContentSize().first; }
  // The chart is a picture in the page's parts folder, for browsers draw no VML.
  bool WriteWebPage(const std::u16string& target, const std::string& page) override {
    const std::string saved = PageWithChartPicturesBeside(page, u"", PagePictureWidth(), target);
    return platform::WriteFileAtomically(platform::ToUtf8(target), saved);
  }
  // The page's own folder is its base, so that what it refers to is found.
  bool WriteWebArchive(const std::u16string& target, const std::string& page) override {
    return ::WriteWebArchive(
        target, [&](const std::u16string& pagePath) { return WriteWebPage(pagePath, page); },
        CMhtCreator::kWriteBaseLocation);
  }
  std::u16string ArchiveErrorText() override { return LoadLvString(IDS_METRICS_MHT_FAILED); }

  TMetricsView& m_view;
};

}  // namespace

std::u16string TMetricsView::DefaultExportName() const {
  CDocument* parent = m_metrics ? m_metrics->GetParent() : nullptr;
  const std::u16string project = parent ? MakeValidFileName(parent->GetName(), u" ") : std::u16string();
  const std::u16string tool = LoadLvString(IDS_METRICS_CAPTION);
  return project.empty() ? tool : project + u" - " + tool;
}

void TMetricsView::OnFileExport() {
  if (!OnCanLeave()) return;
  const bool selected = GetCopyCaption().caption != LoadLvString(IDS_METRICS_COPY_ALL);
  const CPageFileDialog ask{LoadLvString(IDS_METRICS_SAVE_TITLE), LoadLvString(IDS_METRICS_SAVE_FILTER),
                            DefaultExportName(), selected};
  CPageFileChoice choice;
  if (RunPageFileDialog(*this, dlgSaveAs, ask, choice)) {
    const Corvanta::TAutoCursor busy(crHourGlass);
    ExportPage(SavedPage(choice.selectionOnly), static_cast<int>(choice.format) + 1, choice.fileName);
  }
  if (auto document = Document()) {
    platform::ComPtr<IHTMLWindow2> window;
    document->get_parentWindow(ComOut(window));
    if (window) window->focus();
  }
}

bool TMetricsView::ExportPage(const std::string& page, int filterIndex, const std::u16string& fileName) {
  if (filterIndex < 1 || filterIndex > kFormats) return false;
  return PageSaveAs()->SavePage(static_cast<EPageFileFormat>(filterIndex - 1), fileName, page);
}

std::string TMetricsView::SavedPage(bool selectionOnly) {
  std::string page;
  if (!(selectionOnly && WriteSelectionToStream(page, TSelectionHead::kWithHead)))
    SaveDocumentToStream(page, /*terminate=*/false);
  return page;
}

std::unique_ptr<CPageSaveAs> TMetricsView::PageSaveAs() { return std::make_unique<CMetricsSaveAs>(*this); }

bool TMetricsView::RenderToPicture(TPicture* picture, int* state) {
  if (state) *state = -1;
  if (!picture) return false;
  std::string page;
  SaveDocumentToStream(page, /*terminate=*/false);
  std::unique_ptr<TBitmap> bitmap = HtmlToBitmap(page, 640);
  if (bitmap) picture->Bitmap().Assign(*bitmap);
  return true;
}
