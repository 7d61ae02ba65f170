// Pictures of a designed and of a filled-out form page carrying every painter, shown in
// the browser control: judged by pngcheck and by PIL (the design tint of a repeating row
// and the break line's grey dots), and kept for a person to look at when LV_PICTURES_DIR
// is set.

#include <cstdlib>
#include <filesystem>

#include "editsurface/tests/DesignerTestSupport.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/browser/EditController.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "testkit/TestFiles.h"

namespace page_pictures_test {

using namespace designertest;

constexpr const char* kForm =
    "<html><head><style>td{height:24px;padding:2px;font:10pt sans-serif} body{font:10pt sans-serif}</style>"
    "</head><body style='margin:8px;background:#fff'>"
    "<p>Name <span id=name clv:control=text clv:datatype=text clv:controlname=Name clv:quick-fill=list "
    "contenteditable=true style='display:inline-block;width:160px;height:20px;border:1px solid #999'>Ada</span>"
    " Total <span id=total clv:control=formula clv:controlname=Total style='display:inline-block;width:90px;"
    "height:20px;border:1px solid #999'>42</span> Due <span id=due clv:control=date clv:controlname=Due "
    "clv:invalid-datasrc=true style='display:inline-block;width:110px;height:20px;border:1px solid #999'>"
    "1.2.2027</span></p>"
    "<div id=rot clv:control=rotatedtext clv:display-value='Week 12' style='float:right;width:30px;height:110px;"
    "border:1px solid #999;font-size:10pt;color:#204080'></div>"
    "<table id=dt clv:datatable=table clv:datasrc-row=rows cellspacing=0 style='width:420px'>"
    "<colgroup><col style='width:140px'><col style='width:140px' clv:highlight='255:200:0'>"
    "<col style='width:140px'></colgroup>"
    "<tbody clv:datatable=header><tr><td id=h0>Step</td><td id=h1>Owner</td><td id=h2>Done</td></tr></tbody>"
    "<tbody clv:datatable=body><tr clv:repeatrowindex=0><td id=r0><span id=s0 clv:control=text>Plan</span></td>"
    "<td id=r1>Bo</td><td id=r2>no</td></tr><tr clv:repeatrowindex=1><td>Do</td><td>Cy</td>"
    "<td><span clv:control=text clv:disabled=true>yes</span></td></tr></tbody>"
    "<tbody clv:datatable=footer><tr><td id=f0>Sum</td><td>2</td><td></td></tr></tbody></table>"
    "<div id=open clv:control=optionalsection clv:displayname='Extra notes' clv:opt-section-icon=edit "
    "style='margin:8px 0 0 24px;width:400px;height:60px;border:1px dotted #ccc'>"
    "<div clv:control=optionalsectionbody style='display:block'>Notes go here.</div></div>"
    "<div id=shut clv:control=optionalsection clv:displayname='Risks' clv:opt-section-icon=warning "
    "clv:optsection-height=60 style='margin:8px 0 0 24px;width:400px;height:20px'>"
    "<div clv:control=optionalsectionbody style='display:none'>Hidden.</div></div>"
    "<div id=pb clv:control=pagebreak contenteditable=false style='height:20px;width:420px'></div>"
    "<p>After the break.</p></body></html>";

// The page height of the break lines.
constexpr int kPageHeight = 200;

// The host: every label shown in design mode, quick-fill items for every control.
struct Host final : platform::ComObject<IBehaviorFactoryEvents, IFormPainterEvents> {
  bool labels = false;
  HRESULT OnCreate(IDispatch* made) override {
    if (auto painter = Query<IFormPainter>(made, IID_IFormPainter)) painter->Advise(this);
    return S_OK;
  }
  HRESULT OnShowAllLabels(VARIANT_BOOL* all) override {
    *all = labels ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT OnQuickFillClick(IDispatch*) override { return S_OK; }
  HRESULT OnQuickFillHasItems(IDispatch*, VARIANT_BOOL* items) override {
    *items = VARIANT_TRUE;
    return S_OK;
  }
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IBehaviorFactoryEvents) return static_cast<IBehaviorFactoryEvents*>(this);
    return riid == IID_IFormPainterEvents ? static_cast<IFormPainterEvents*>(this) : nullptr;
  }
};

class PagePictures : public vcltest::VclTest {
 protected:
  void SetUp() override {
    RegisterLibrary();
    host = new Host;
    held = ComPtr<IUnknown>(static_cast<IBehaviorFactoryEvents*>(host));
  }
  // Shows the form page in a browser on a shown form, with the behaviours, the designers
  // and the page breaks of a page kPageHeight pixels high.
  void Show(vcl::TForm& form, bool design) {
    form.SetBounds(0, 0, 560, 520);
    browser = new vcl::TCppWebBrowser(&form);
    browser->SetParent(&form);
    browser->SetAlign(vcl::alClient);
    form.Show();
    ASSERT_EQ(browser->Browser().Load(kForm, u"about:blank", false), S_OK);
    IHTMLDocument2* doc = browser->Browser().Document();
    if (design) doc->put_designMode(ATL::CComBSTR(u"On"));
    host->labels = design;
    factory = Create<IBehaviorFactory>(CLSID_BehaviorFactory, IID_IBehaviorFactory);
    factory->Advise(host);
    factory->SetDoc(doc);
    selector = Create<ITableSelector>(CLSID_TableSelector, IID_ITableSelector);
    selector->SetDoc(doc, LONG(browser->Handle()));
    designer = Create<ITableDesigner>(CLSID_TableDesigner, IID_ITableDesigner);
    designer->SetDoc(doc, LONG(browser->Handle()));
    for (IHTMLPainter* painter : html::PaintersOf(*Doc().Body()))
      if (auto page = Query<IPagePainter>(painter, IID_IPagePainter)) {
        page->SetBreakInfo(PAGEBREAKINFO{8000, kPageHeight * 15, 2, 0x808080, 1});
        page->SetShowBreaks(VARIANT_TRUE);
      }
  }
  html::Document& Doc() { return html::NodeFromInterface(browser->Browser().Document())->OwnerDocument(); }
  html::LayoutRect Box(const char16_t* id) {
    html::LayoutRect r;
    html::LayoutProviderOf(Doc())->BoundingBox(*Doc().FindById(id), r);
    return r;
  }
  void Hover(const char16_t* id) {
    const html::LayoutRect r = Box(id);
    browser->ServerWindow()->MouseMove(0, r.left + r.width / 2, r.top + r.height / 2);
    html::FireElementEvent(*Doc().FindById(id), static_cast<DISPID>(0x80010008));
  }
  // Saves the form's picture, checks it with pngcheck and keeps a copy when asked.
  std::string Picture(vcl::TForm& form, const char* name) {
    const std::string path = vcltest::SaveScreenshot(form, name);
    EXPECT_FALSE(path.empty());
    if (lvtest::RequireTool("pngcheck")) {
      EXPECT_NE(lvtest::RunTool("pngcheck '" + path + "'").find("OK"), std::string::npos) << path;
    }
    if (const char* folder = std::getenv("LV_PICTURES_DIR")) {
      std::filesystem::create_directories(folder);
      std::filesystem::copy_file(path, std::string(folder) + "/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return path;
  }
  // The RGB of a pixel of a PNG, as PIL reads it.
  static std::string PixelOf(const std::string& path, int x, int y) {
    const auto result = lvtest::RunCommand(
        "/usr/bin/python3 -c \"import PIL.Image,sys; print(*PIL.Image.open("
        "sys.argv[1]).convert('RGB').getpixel((int(sys.argv[2]),int(sys.argv[3]))))"
        "\" '" +
        path + "' " + std::to_string(x) + " " + std::to_string(y));
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
  }
  static bool Near(const std::string& rgb, int r, int g, int b) {
    int pr = -100, pg = -100, pb = -100;
    std::sscanf(rgb.c_str(), "%d %d %d", &pr, &pg, &pb);
    return std::abs(pr - r) <= 2 && std::abs(pg - g) <= 2 && std::abs(pb - b) <= 2;
  }

  Host* host = nullptr;
  ComPtr<IUnknown> held;
  vcl::TCppWebBrowser* browser = nullptr;
  ComPtr<IBehaviorFactory> factory;
  ComPtr<ITableSelector> selector;
  ComPtr<ITableDesigner> designer;
};

// Design mode: icons and labels, both sections with their icons and names, the page-break
// box, rotated text, the tinted repeating row with the cell outlines, and two selected
// cells. PIL reads the repeating row's tint over white and the break line's grey dots.
TEST_F(PagePictures, DesignPage) {
  vcl::TForm form(nullptr);
  Show(form, /*design=*/true);
  const html::LayoutRect h1 = Box(u"h1"), h2 = Box(u"h2");
  auto& input = browser->Browser().Input();
  input.MouseDown(h1.left + 10, h1.top + 8);
  input.MouseMove(h2.left + 20, h2.top + 14);
  input.MouseUp(h2.left + 20, h2.top + 14);
  const std::string path = Picture(form, "editsurface-design-page.png");
  const html::LayoutRect r1 = Box(u"r1"), f0 = Box(u"f0");
  EXPECT_TRUE(Near(PixelOf(path, r1.left + r1.width - 6, r1.top + r1.height - 4), 230, 230, 242))
      << PixelOf(path, r1.left + r1.width - 6, r1.top + r1.height - 4);
  EXPECT_TRUE(Near(PixelOf(path, f0.left + f0.width - 6, f0.top + f0.height - 4), 255, 255, 255));
  html::LayoutRect body;
  html::LayoutProviderOf(Doc())->BoundingBox(*Doc().Body(), body);
  const int kBreakRow = body.top + kPageHeight;  // the first break, a page below the body's top
  int grey = 0;
  for (int x = 300; x < 340; ++x) grey += Near(PixelOf(path, x, kBreakRow), 128, 128, 128);
  EXPECT_GE(grey, 5) << "the break line at the page height";
}

// Fill-out mode: the row and column icons of the hovered data table, the tint of a
// disabled control and of the highlighted column, the hovered control's outline and
// quick-fill button, the collapsed and the hovered expanded section, the break lines.
TEST_F(PagePictures, FillOutPage) {
  vcl::TForm form(nullptr);
  Show(form, /*design=*/false);
  // A first paint places the painters, as the screen has shown the page before the mouse
  // moves over it.
  gfx::RecordingSurface shown(gfx::DeviceInfo::Plain(browser->ClientWidth(), browser->ClientHeight()));
  browser->PaintTo(shown);
  Hover(u"name");
  const html::LayoutRect s = Box(u"open");
  browser->ServerWindow()->MouseMove(0, s.left + 100, s.top + 30);
  Hover(u"r0");
  // The mouse can be over one of them only: the control and the section it left are
  // shown hovered too.
  html::FireElementEvent(*Doc().FindById(u"name"), static_cast<DISPID>(0x80010008));
  html::FireElementEvent(*Doc().FindById(u"open"), -606);
  Picture(form, "editsurface-fill-out-page.png");
}

}  // namespace page_pictures_test
