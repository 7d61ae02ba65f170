#pragma once
// A page laid out with the recording surface's fixed metrics (half an em per character,
// one em a line) in a headless browser, its behaviours attached by the editing factory,
// painted onto a recording surface as the browser control paints it, and its mouse input
// taken the control's way: the painters are asked to hit-test the point first.

#include <memory>
#include <string>
#include <string_view>

#include "editsurface/tests/DesignerTestSupport.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/layout/FixedMetricsLayout.h"
#include "platform/html/layout/PagePainter.h"

namespace designertest {

class LaidOutPage {
 public:
  LaidOutPage(std::string_view markup, bool design, int width = 400, int height = 300)
      : m_width(width), m_height(height) {
    browser.SetLayoutFactory(html::FixedMetricsLayoutFactory());
    browser.SetViewSize(width, height);
    EXPECT_EQ(browser.Load(markup, u"about:blank", /*trusted=*/false), S_OK);
    if (design) Doc()->put_designMode(ATL::CComBSTR(u"On"));
    m_painter = std::make_unique<html::layout::PagePainter>(Dom(), Layout().layout);
  }
  IHTMLDocument2* Doc() const { return browser.Document(); }
  html::Document& Dom() const { return html::NodeFromInterface(browser.Document())->OwnerDocument(); }
  html::FixedMetricsLayout& Layout() const {
    return *static_cast<html::FixedMetricsLayout*>(html::browser::DocumentLayout::Of(Dom()));
  }
  // The editing factory gives the page its behaviours, announcing each to `events`.
  void AttachBehaviors(IBehaviorFactoryEvents* events) {
    factory = Create<IBehaviorFactory>(CLSID_BehaviorFactory, IID_IBehaviorFactory);
    factory->Advise(events);
    EXPECT_EQ(factory->SetDoc(Doc()), S_OK);
  }
  html::Element& Id(const char16_t* id) const { return *Dom().FindById(id); }
  ComPtr<IHTMLElement> Element(const char16_t* id) const {
    IHTMLElement* e = nullptr;
    html::QueryNode(Id(id), IID_IHTMLElement, reinterpret_cast<void**>(&e));
    return ComPtr<IHTMLElement>::Adopt(e);
  }
  // The element's border box in client pixels.
  html::LayoutRect Box(const char16_t* id) const {
    html::LayoutRect r;
    EXPECT_TRUE(Layout().layout.BoundingBox(Id(id), r));
    return r;
  }
  // What painting the page onto `surface` draws (the content, then the painters).
  void PaintTo(gfx::Surface& surface) {
    html::layout::PaintRequest request;
    request.viewWidth = m_width;
    request.viewHeight = m_height;
    request.overlays = false;
    m_painter->Paint(surface, request);
  }
  std::vector<gfx::RecordedCommand> Paint() {
    gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(m_width, m_height));
    PaintTo(surface);
    return surface.Commands();
  }
  // The mouse as the control routes it: the painters hit-test first.
  html::browser::EditController& In() { return browser.Input(); }
  void HitTest(int x, int y) {
    html::layout::PainterHit hit;
    m_painter->HitTest(x, y, hit);
  }
  void MouseMove(int x, int y, unsigned modifiers = 0) {
    HitTest(x, y);
    In().MouseMove(x, y, modifiers);
  }
  void MouseDown(int x, int y, int button = html::browser::kLeftButton, unsigned modifiers = 0) {
    HitTest(x, y);
    In().MouseDown(x, y, button, modifiers);
  }
  void MouseUp(int x, int y, int button = html::browser::kLeftButton, unsigned modifiers = 0) {
    HitTest(x, y);
    In().MouseUp(x, y, button, modifiers);
  }

  html::browser::HtmlBrowser browser;
  ComPtr<IBehaviorFactory> factory;

 private:
  int m_width, m_height;
  std::unique_ptr<html::layout::PagePainter> m_painter;
};

}  // namespace designertest
