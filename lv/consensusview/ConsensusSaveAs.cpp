// The ballot saved as another file: the tool file and template, the web page and archive
// and the pictures of the page.
#include "lv/consensusview/ConsensusSaveAs.h"

#include <memory>

#include "groundwork/HtmlExport.h"
#include "groundwork/NumberUtil.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/htmlview/ChartPictures.h"
#include "lv/htmlview/HtmlToBitmapCallback.h"
#include "lv/htmlview/HtmlViewExport.h"
#include "lv/services/PrinterPaper.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/PageExport.h"
#include "platform/base/Folders.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/HtmlPictures.h"

using namespace vcl;

CBallotSaveAs::CBallotSaveAs(TConsensusView& view)
    : CPageSaveAs(*this, kPageToolFile | kPageTemplate | kPageText), m_view(view) {}

vcl::TComponent* CBallotSaveAs::SaveAsOwner() { return &m_view; }
bool CBallotSaveAs::HasSaveSelection() { return m_view.HasSelection(); }
std::string CBallotSaveAs::SavedPage(bool selectionOnly) { return SavedPageHtml(m_view, selectionOnly); }

// The view says a copy it could not write.
EPageWrite CBallotSaveAs::WriteToolFile(const std::u16string& target, bool, bool asTemplate) {
  const auto kind = asTemplate ? TConsensusView::ECopyKind::kTemplate : TConsensusView::ECopyKind::kToolFile;
  return m_view.SaveBallotCopy(target, kind) ? EPageWrite::kWritten : EPageWrite::kQuiet;
}

// The charts become pictures in a folder of this save's own, which the page's writer copies
// into the page's parts folder as it does every picture the page shows.
bool CBallotSaveAs::WriteWebPage(const std::u16string& target, const std::string& page) {
  const platform::TScopedPrivateFolder charts("charts-");
  const std::u16string location = m_view.wbBrowser ? m_view.wbBrowser->LocationURL() : u"";
  return WriteViewWebPage(m_view, nullptr, target, BallotPageWithChartPictures(page, location, charts));
}

bool CBallotSaveAs::WriteWebArchive(const std::u16string& target, const std::string& page) {
  const platform::TScopedPrivateFolder charts("charts-");
  const std::u16string location = m_view.wbBrowser ? m_view.wbBrowser->LocationURL() : u"";
  return WriteViewWebArchive(m_view, nullptr, target, BallotPageWithChartPictures(page, location, charts));
}

std::string CBallotSaveAs::BallotPageWithChartPictures(const std::string& page, const std::u16string& location,
                                                       const platform::TScopedPrivateFolder& charts) {
  if (!charts.IsReady()) return page;
  const std::u16string folder = platform::FromUtf8(charts.Path());
  return PageWithChartPictures(page, location, m_view.ClientWidth(), [&](int number) {
    const std::u16string file =
        folder + (folder.ends_with(u'/') ? u"" : u"/") + u"Chart" + groundwork::BaseIntToStr(number, 10) + u".png";
    return CChartPictureFile{file, file};
  });
}

// The page laid out as wide as the content area of the ballot's printed page.
std::unique_ptr<TBitmap> CBallotSaveAs::PagePicture(const std::string& page) {
  const CPageSetup* setup = m_view.Ballot() ? m_view.Ballot()->GetPageSetup() : nullptr;
  if (!setup) return nullptr;
  CHtmlToBitmapCallback callback(false);
  const std::u16string location = m_view.wbBrowser ? m_view.wbBrowser->LocationURL() : u"";
  return HtmlToBitmap(page, GetPageContentPixels(*setup).first, &callback, location);
}
