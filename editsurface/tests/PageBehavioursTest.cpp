// The designer in a shown page: the browser control lays the page out and paints it with
// the behaviours that the factory attached.

#include "editsurface/tests/DesignerTestSupport.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"

namespace {

using namespace designertest;

class PageBehaviours : public vcltest::VclTest {};

// The date field's calendar shows in the bottom-right corner of its laid-out box: the
// small icon's blue title bar, and the field's white background beside it.
TEST_F(PageBehaviours, DateFieldShowsItsCalendarWhereItIsLaidOut) {
  RegisterLibrary();
  std::vector<std::u16string> log;
  StandIns standIns({{&CLSID_FormPainter, u"FORMPAINTER"}, {&CLSID_PagePainter, u"PAGEPAINTER"}}, log);
  vcl::TForm form(nullptr);
  auto* browser = new vcl::TCppWebBrowser(&form);
  browser->SetBounds(0, 0, 300, 200);
  ASSERT_EQ(browser->Browser().Load("<body style='margin:0'><span id=d clv:control=date style='position:absolute;"
                                    "left:40px;top:50px;width:120px;height:24px;background:#fff'>1.1.2020</span>"
                                    "</body>",
                                    u"about:blank", false),
            S_OK);
  auto factory = Create<IBehaviorFactory>(CLSID_BehaviorFactory, IID_IBehaviorFactory);
  ASSERT_EQ(factory->SetDoc(browser->Browser().Document()), S_OK);
  gfx::RecordingSurface screen(gfx::DeviceInfo::Plain(300, 200));
  browser->PaintTo(screen);
  ASSERT_EQ(screen.Commands().size(), 1u);
  const gfx::Bitmap& page = screen.Commands()[0].Picture().bitmap;
  const int right = 160, bottom = 74;                                                 // the span's border box
  EXPECT_EQ(page.GetPixel(right - 13 + 5, bottom - 13 + 2), gfx::Color(0, 64, 160));  // the title bar
  EXPECT_EQ(page.GetPixel(right - 13 - 2, bottom - 13 + 2), gfx::Color(255, 255, 255));
}

// A page with every kind of behaviour goes with the browser control that showed it, in
// design and in fill-out mode: the behaviours, their element-event connections and the
// designer's edit state hold the page no longer than the control does.
TEST_F(PageBehaviours, APageGoesWithItsBrowserControl) {
  RegisterLibrary();
  for (const bool design : {true, false}) {
    html::Ref<html::Document> kept;
    {
      vcl::TForm form(nullptr);
      auto* browser = new vcl::TCppWebBrowser(&form);
      browser->SetBounds(0, 0, 300, 200);
      ASSERT_EQ(browser->Browser().Load(
                    "<body><table id=data clv:datatable=table><tr><td><span clv:control=date>1.1.2020</span></td>"
                    "</tr></table><span clv:control=formula>=1</span><div clv:control=optionalsection>s</div>"
                    "<div clv:control=rotatedtext>r</div><div clv:control=pagebreak></div>"
                    "<input clv:control=text value=t><select clv:control=dropdown><option>o</option></select></body>",
                    u"about:blank", false),
                S_OK);
      IHTMLDocument2* document = browser->Browser().Document();
      if (design) document->put_designMode(ATL::CComBSTR(u"On"));
      kept = &html::NodeFromInterface(document)->OwnerDocument();
      auto factory = Create<IBehaviorFactory>(CLSID_BehaviorFactory, IID_IBehaviorFactory);
      ASSERT_EQ(factory->SetDoc(document), S_OK);
      gfx::RecordingSurface screen(gfx::DeviceInfo::Plain(300, 200));
      browser->PaintTo(screen);
    }
    EXPECT_EQ(kept->RefCount(), 1u) << "design " << design;
  }
}

}  // namespace
