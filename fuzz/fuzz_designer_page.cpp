// A form page of any bytes under the editing designer's behaviours: the first byte picks
// design or fill-out mode, the next eight the page width and height in twips for the page
// painter (any value, zero and negative too), the rest is the page's markup. The page is
// laid out, given its behaviours and painters, painted with the break lines shown, and
// hovered over and clicked at a grid of points; every painter of the page hit-tests.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/base/ComActivation.h"
#include "platform/base/ComBSTR.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/layout/FixedMetricsLayout.h"
#include "platform/html/layout/PagePainter.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/DesignerTlb.h"

extern "C" HRESULT DllRegisterServer();

namespace {

constexpr int kWidth = 320, kHeight = 240;

int32_t Int32At(const uint8_t* data) {
  int32_t value = 0;
  std::memcpy(&value, data, sizeof value);
  return value;
}

void Paint(html::layout::PagePainter& painter) {
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(kWidth, kHeight));
  html::layout::PaintRequest request;
  request.viewWidth = kWidth;
  request.viewHeight = kHeight;
  painter.Paint(surface, request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  static const bool registered = DllRegisterServer() == S_OK;
  FUZZ_CHECK(registered);
  const bool design = data[0] & 1;
  const PAGEBREAKINFO breaks{Int32At(data + 1), Int32At(data + 5), 2, 0x808080, 1};
  html::browser::HtmlBrowser browser;
  browser.SetLayoutFactory(html::FixedMetricsLayoutFactory());
  browser.SetViewSize(kWidth, kHeight);
  browser.Load(std::string_view(reinterpret_cast<const char*>(data + 9), size - 9), u"about:blank", false);
  IHTMLDocument2* document = browser.Document();
  if (!document) return 0;
  if (design) document->put_designMode(ATL::CComBSTR(u"On"));
  html::Document& doc = html::NodeFromInterface(document)->OwnerDocument();
  void* made = nullptr;
  platform::CoCreateInstance(CLSID_BehaviorFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IBehaviorFactory, &made);
  auto factory = platform::ComPtr<IBehaviorFactory>::Adopt(static_cast<IBehaviorFactory*>(made));
  if (!factory) return 0;
  factory->SetDoc(document);
  for (const html::ElementPainter& p : html::PaintersOf(doc)) {
    IPagePainter* page = nullptr;
    if (SUCCEEDED(p.painter->QueryInterface(IID_IPagePainter, reinterpret_cast<void**>(&page))) && page) {
      page->SetBreakInfo(breaks);
      page->SetShowBreaks(VARIANT_TRUE);
      page->Release();
    }
  }
  auto* layout = static_cast<html::FixedMetricsLayout*>(html::browser::DocumentLayout::Of(doc));
  if (!layout) return 0;
  html::layout::PagePainter painter(doc, layout->layout);
  Paint(painter);
  html::browser::EditController& input = browser.Input();
  for (int y = 5; y < kHeight; y += 37)
    for (int x = 5; x < kWidth; x += 41) {
      html::layout::PainterHit hit;
      painter.HitTest(x, y, hit);
      input.MouseMove(x, y);
      for (const html::ElementPainter& p : html::PaintersOf(doc)) html::FireElementEvent(*p.element, -600);
    }
  Paint(painter);
  return 0;
}
