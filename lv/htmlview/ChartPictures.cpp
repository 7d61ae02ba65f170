/*
 * Loads a page into a hidden browser, lets a walk over its elements swap the charts for pictures,
 * and writes the document out again. PageWithChartPicturesBeside only works out file names and
 * folders and leaves the rest to PageWithChartPictures. A failed load or save hands back the page
 * as it came.
 */
#include "lv/htmlview/ChartPictures.h"

#include "groundwork/HtmlExport.h"
#include "groundwork/NumberUtil.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlStreams.h"

namespace {

constexpr int kHiddenHeight = 600;

}  // namespace

std::string PageWithChartPictures(const std::string& page, const std::u16string& location, int width,
                                  const TChartPictureNamer& namer) {
  vcl::TCppWebBrowser hidden(nullptr);
  hidden.SetClientWidth(std::max(width, 1));
  hidden.SetClientHeight(kHiddenHeight);
  if (FAILED(hidden.Browser().Load(page, location.empty() ? u"about:blank" : location, /*trusted=*/false))) return page;
  auto document = webtext::QueryAs<IHTMLDocument2>(hidden.Document(), IID_IHTMLDocument2);
  if (!document) return page;
  CHtmlMakeTempGraphImgs charts(namer);
  IterateHtmlDoc(document.get(), &charts);
  std::string out;
  // A failed save may leave part of the document in `out`, so the caller then gets the original.
  if (charts.Replaced() == 0 || FAILED(SaveToStream(document.get(), out, TSaveEnd::kNoTerminator))) return page;
  return out;
}

std::string PageWithChartPicturesBeside(const std::string& page, const std::u16string& location, int width,
                                        const std::u16string& pagePath) {
  const std::u16string parts = groundwork::GetHtmlThicketName(pagePath.c_str());
  const std::size_t slash = pagePath.find_last_of(u"/\\");
  // The separator is kept: "out/a.htm" gives "out/", while a bare file name gives an empty folder.
  const std::u16string folder = slash == std::u16string::npos ? u"" : pagePath.substr(0, slash + 1);
  return PageWithChartPictures(page, location, width, [&](int number) {
    const std::u16string name = u"Chart" + groundwork::BaseIntToStr(number, 10) + u".png";
    // Only picture number 1 makes the folder; later numbers count on it being there.
    if (number == 1) groundwork::CreateHtmlThicket(pagePath.c_str());
    return CChartPictureFile{folder + parts + u"/" + name, parts + u"/" + name};
  });
}
