/*
 * Gets a hidden browser ready to draw a page as a bitmap and swaps the page's visible charts for
 * pictures first. OnBeforeLoad sets design mode, the host handler and the readable folders;
 * OnAfterLoad gives the print behaviour factory the loaded document and walks it with a chart
 * visitor. The visitor takes one template from the page, draws each chart alone through
 * vcl::HtmlToBitmap and puts an IMG of the result inside the chart.
 */
#include "lv/htmlview/HtmlToBitmapCallback.h"

#include "groundwork/ComUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/DocHostUIHandler.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/DesignerTlb.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlLoading.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/io/SharedUtil.h"

namespace {

// No 3-D border, no scroll bars, Enter makes a DIV.
constexpr DWORD kPictureHostFlags = 0x10C;
constexpr int kMinChartSide = 4;  // a chart drawn to 3 pixels or less keeps its content

platform::ComPtr<IHTMLDocument2> DocumentOf(IHTMLElement* element) {
  platform::ComPtr<IDispatch> document;
  element->get_document(ComOut(document));
  return webtext::QueryAs<IHTMLDocument2>(document.get(), IID_IHTMLDocument2);
}

}  // namespace

// The handler is null when no load ever began; otherwise this gives back the reference
// OnBeforeLoad took.
CHtmlToBitmapCallback::~CHtmlToBitmapCallback() {
  if (m_hostHandler) m_hostHandler->Release();
}

void CHtmlToBitmapCallback::OnBeforeLoad(vcl::TCppWebBrowser* browser) {
  auto document = webtext::QueryAs<IHTMLDocument2>(browser->Document(), IID_IHTMLDocument2);
  if (m_designMode && document) document->put_designMode(ATL::CComBSTR(u"On"));
  // Made at the first load and reused by later ones, so AddRef runs once and matches the single
  // Release of the destructor.
  if (!m_hostHandler) {
    m_hostHandler = new CDocHostUIHandlerImpl(browser);
    m_hostHandler->AddRef();
    m_hostHandler->SetHostFlags(kPictureHostFlags);
  }
  browser->Browser().SetHostHandler(m_hostHandler);
  browser->Browser().AllowFolder(platform::ToUtf8(groundwork::GetLocaleResourcePath(true)), /*trusted=*/false);
  browser->Browser().AllowFolder(platform::ToUtf8(groundwork::GetTempFileDir()), /*trusted=*/false);
}

void CHtmlToBitmapCallback::OnAfterLoad(vcl::TCppWebBrowser* browser) {
  void* out = nullptr;
  auto document = webtext::QueryAs<IHTMLDocument2>(browser->Document(), IID_IHTMLDocument2);
  if (groundwork::CreateCOMObj(u"editsurface", CLSID_BehaviorFactoryForPrint, IID_IBehaviorFactoryForPrint, &out)) {
    auto factory = platform::ComPtr<IBehaviorFactoryForPrint>::Adopt(static_cast<IBehaviorFactoryForPrint*>(out));
    if (document) factory->SetDoc(document.get());
  }
  if (m_hostHandler) browser->Browser().SetHostHandler(m_hostHandler);
  if (!document) return;
  // The visitor goes into m_charts instead of living on the stack: its destructor deletes the
  // files that the page's new IMGs still have to read.
  m_charts.push_back(std::make_unique<CHtmlMakeTempGraphImgs>());
  IterateHtmlDoc(document.get(), m_charts.back().get());
}

// Charts drawn as pictures.

CHtmlMakeTempGraphImgs::~CHtmlMakeTempGraphImgs() {
  for (const std::u16string& file : m_tempFiles) groundwork::DeleteFile(file);
}

void CHtmlMakeTempGraphImgs::MakeTemplate(IHTMLElement* element) {
  // Set before anything can fail, so a page that yields no template is saved and searched once,
  // not again at each chart.
  m_templateTried = true;
  auto document = DocumentOf(element);
  std::string page;
  if (!document || FAILED(SaveToStream(document.get(), page, TSaveEnd::kNoTerminator))) return;
  // Lower-casing ASCII letters keeps every byte in its place, so positions found in the copy hold
  // for the page itself.
  const std::string lower = platform::AsciiLower(page);
  const std::size_t bodyStart = lower.find("<body");
  if (bodyStart == std::string::npos) return;
  const std::size_t bodyTagEnd = lower.find('>', bodyStart);
  const std::size_t bodyEnd = lower.find("</body>", bodyStart);
  if (bodyTagEnd == std::string::npos || bodyEnd == std::string::npos) return;
  // The chart at the body's corner, whatever margin, padding or border the page's style
  // sheet gives its body: drawn anywhere else, its right and bottom edges are cut.
  static constexpr std::string_view kBody = "<BODY style=\"margin:0px; padding:0px; border:0px\">";
  // Replaces the body's tag and content but keeps "</body>". For "<html><BODY class=a>x</BODY>"
  // bodyStart is 6 and bodyEnd 21, so 15 bytes give way to the 50 of kBody and m_insertAt becomes
  // 56.
  m_template = page.replace(bodyStart, bodyEnd - bodyStart, kBody);
  m_insertAt = bodyStart + kBody.size();
}

bool CHtmlMakeTempGraphImgs::OnElementFound(IHTMLElement* element) {
  if (CheckSelectedControlType(element, nullptr) != eSelChart || !IsElementVisible(element)) return true;
  if (!m_templateTried) MakeTemplate(element);
  // A finished template puts m_insertAt past kBody, so 0 can only mean that there is none.
  if (m_insertAt == 0) return true;
  ATL::CComBSTR outer;
  element->get_outerHTML(&outer.m_str);
  // Works on a copy, since the template must stay empty for the next chart.
  std::string page = m_template;
  page.insert(m_insertAt, platform::ToUtf8(std::u16string_view(outer.m_str ? outer.m_str : u"", outer.Length())));
  LONG width = 0;
  element->get_offsetWidth(&width);
  std::unique_ptr<vcl::TBitmap> chart = vcl::HtmlToBitmap(page, width);
  if (chart && chart->Width() >= kMinChartSide && chart->Height() >= kMinChartSide) ReplaceByPicture(element, *chart);
  return true;
}

void CHtmlMakeTempGraphImgs::ReplaceByPicture(IHTMLElement* element, const vcl::TBitmap& chart) {
  // The chart less its outer 1-pixel frame.
  vcl::TBitmap picture;
  picture.SetSize(chart.Width() - 2, chart.Height() - 2);
  // Drawn one pixel up and left of the origin: a chart of 200 by 100 gives a picture of 198 by 98
  // whose first pixel is the chart's (1, 1). The smallest chart let through, 4 by 4, leaves 2 by
  // 2.
  picture.Canvas().Draw(-1, -1, chart);
  CChartPictureFile place;
  if (!m_namer) {
    place.file = place.src = groundwork::BuildTempFileName(u"");
    Corvanta::WideImageSaveToFile(picture, place.file);
    m_tempFiles.push_back(place.file);
  } else {
    // Numbers follow successful replacements: when chart 3 gets an empty file or its write fails,
    // the next chart asks for number 3 again.
    place = m_namer(m_replaced + 1);
    if (place.file.empty()) return;
    vcl::TPNGObject png;
    png.Assign(picture);
    try {
      Corvanta::WideImageSaveToFile(png, place.file);
    } catch (const std::exception&) {
      return;  // the chart keeps its content
    }
  }
  const std::u16string img = u"<img height=\"" + groundwork::BaseIntToStr(picture.Height(), 10) + u"px\" width=\"" +
                             groundwork::BaseIntToStr(picture.Width(), 10) + u"px\" src=\"" + place.src + u"\"/>";
  // Only the content changes; the chart's own element stays in the page around the IMG.
  element->put_innerHTML(ATL::CComBSTR(img.c_str()));
  ++m_replaced;
  if (auto document = DocumentOf(element)) WaitReadyStateComplete(document.get());
}
