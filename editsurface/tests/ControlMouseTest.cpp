// The behaviours and painters of a page shown in the browser control, with the mouse moved,
// pressed and released on the control's server window as a user does: the table painter's
// hover icons appear on the screen, and its icons take clicks.

#include <cstdlib>
#include <filesystem>

#include "editsurface/TableResizeGuide.h"
#include "editsurface/tests/DesignerTestSupport.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/browser/EditController.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"

namespace control_mouse_test {

using namespace designertest;
using vcl::TMouseButton;

// A data table at (40, 40): a header row and a repeating body row of 20 pixels, three
// columns of 60; the second column repeats.
constexpr const char* kDataTable =
    "<html><head><style>td{width:60px;height:20px;padding:0}</style></head>"
    "<body style='margin:0'><table id=t clv:datatable=table cellspacing=0 cellpadding=0 "
    "style='position:absolute;left:40px;top:40px'>"
    "<tbody clv:datatable=header><tr><td id=h0>A</td><td clv:repeatcolindex=0>B</td><td>C</td></tr></tbody>"
    "<tbody clv:datatable=body><tr id=r0 clv:repeatrowindex=0><td>1</td><td clv:repeatcolindex=0>2</td>"
    "<td>3</td></tr></tbody></table></body></html>";

// Where the icons show on the screen: the row icon left of the body row, the column icon
// above the second column (both 15 pixels square).
constexpr vcl::TRect kRowIcon{25, 60, 40, 75};
constexpr vcl::TRect kColumnIcon{100, 25, 115, 40};

struct Click {
  ETablePainterEvent id;
  LONG index;
  VARIANT_BOOL right;
};

// The host: gives every table painter and rotated text its sink, and records the icon
// clicks and the rotated texts double-clicked.
struct Host final : platform::ComObject<IBehaviorFactoryEvents, ITablePainterEvents, IRotatedTextEvents> {
  std::vector<Click> clicks;
  std::vector<std::u16string> rotated;
  HRESULT OnCreate(IDispatch* made) override {
    if (auto painter = Query<ITablePainter>(made, IID_ITablePainter)) painter->Advise(this);
    if (auto text = Query<IRotatedTextBehavior>(made, IID_IRotatedTextBehavior)) text->Advise(this);
    return S_OK;
  }
  HRESULT OnClick(LONG, LONG, IDispatch*, ETablePainterEvent id, LONG index, VARIANT_BOOL right) override {
    clicks.push_back({id, index, right});
    return S_OK;
  }
  HRESULT OnClick(IDispatch* element, IDispatch*) override {
    rotated.push_back(Label(Query<IHTMLElement>(element, IID_IHTMLElement).get()));
    return S_OK;
  }
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IBehaviorFactoryEvents) return static_cast<IBehaviorFactoryEvents*>(this);
    if (riid == IID_IRotatedTextEvents) return static_cast<IRotatedTextEvents*>(this);
    return riid == IID_ITablePainterEvents ? static_cast<ITablePainterEvents*>(this) : nullptr;
  }
};

class ControlMouse : public vcltest::VclTest {
 protected:
  void SetUp() override {
    vcltest::VclTest::SetUp();
    RegisterLibrary();
    host = new Host;
    held = ComPtr<IUnknown>(static_cast<IBehaviorFactoryEvents*>(host));
    form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    browser = new vcl::TCppWebBrowser(form.get());
    browser->SetParent(form.get());
    browser->SetAlign(vcl::alClient);
    form->Show();
  }
  void TearDown() override {
    factory = nullptr;
    form.reset();
    vcltest::VclTest::TearDown();
  }
  void Load(const char* markup) {
    ASSERT_EQ(browser->Browser().Load(markup, u"about:blank", false), S_OK);
    factory = Create<IBehaviorFactory>(CLSID_BehaviorFactory, IID_IBehaviorFactory);
    factory->Advise(host);
    ASSERT_EQ(factory->SetDoc(browser->Browser().Document()), S_OK);
    Screen();  // the first paint places the painters
  }
  vcl::TBrowserServer& Server() { return *browser->ServerWindow(); }
  // The control's back buffer after a paint: only what was marked dirty is painted again.
  gfx::Bitmap Screen() {
    gfx::RecordingSurface screen(gfx::DeviceInfo::Plain(browser->ClientWidth(), browser->ClientHeight()));
    browser->PaintTo(screen);
    return screen.Commands().empty() ? gfx::Bitmap() : screen.Commands()[0].Picture().bitmap;
  }
  // Whether anything but white shows inside the rectangle.
  static bool Drawn(const gfx::Bitmap& screen, const vcl::TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (screen.GetPixel(x, y) != gfx::Color(255, 255, 255)) return true;
    return false;
  }

  std::vector<std::u16string> log;
  StandIns standIns{{{&CLSID_FormPainter, u"FORMPAINTER"},
                     {&CLSID_PagePainter, u"PAGEPAINTER"},
                     {&CLSID_TableBorderPainter, u"BORDERS"}},
                    log};
  Host* host = nullptr;
  ComPtr<IUnknown> held;
  std::unique_ptr<vcl::TForm> form;
  vcl::TCppWebBrowser* browser = nullptr;
  ComPtr<IBehaviorFactory> factory;
};

// One move of the mouse onto the repeating cell of the body row shows both icons at the
// next paint, which paints only what changed; the strip left of the table belongs to the
// table, so the row icon stays while the mouse moves onto it.
TEST_F(ControlMouse, HoverIconsAppearAsTheMouseMovesThroughTheControl) {
  Load(kDataTable);
  EXPECT_FALSE(Drawn(Screen(), kRowIcon));
  vcltest::MouseMove(Server(), {130, 70});
  gfx::Bitmap screen = Screen();
  EXPECT_TRUE(Drawn(screen, kRowIcon));
  EXPECT_TRUE(Drawn(screen, kColumnIcon));
  vcltest::MouseMove(Server(), {32, 67});
  screen = Screen();
  EXPECT_TRUE(Drawn(screen, kRowIcon));
  EXPECT_FALSE(Drawn(screen, kColumnIcon));
}

// A left and a right click on the row icon reach the host as the icon's click and its
// context-menu click; the mouse leaving the table takes the icons away, and so does the
// mouse leaving the control.
TEST_F(ControlMouse, IconClicksAndMouseOutComeFromTheMouse) {
  Load(kDataTable);
  vcltest::MouseMove(Server(), {130, 70});
  vcltest::MouseMove(Server(), {32, 67});
  vcltest::MouseDown(Server(), {32, 67});
  vcltest::MouseUp(Server(), {32, 67});
  vcltest::MouseDown(Server(), {32, 67}, TMouseButton::mbRight);
  vcltest::MouseUp(Server(), {32, 67}, TMouseButton::mbRight);
  ASSERT_EQ(host->clicks.size(), 2u);
  EXPECT_EQ(host->clicks[0].id, tpeRowIconClick);
  EXPECT_EQ(host->clicks[0].index, 0);
  EXPECT_EQ(host->clicks[0].right, VARIANT_FALSE);
  EXPECT_EQ(host->clicks[1].id, tpeRowIconClick);
  EXPECT_EQ(host->clicks[1].right, VARIANT_TRUE);
  vcltest::MouseMove(Server(), {300, 250});
  EXPECT_FALSE(Drawn(Screen(), kRowIcon));
  vcltest::MouseMove(Server(), {130, 70});
  EXPECT_TRUE(Drawn(Screen(), kRowIcon));
  Server().MouseLeave();
  EXPECT_FALSE(Drawn(Screen(), kRowIcon));
}

// A page whose "oncontextmenu" cancels shows no menu of the host.
TEST_F(ControlMouse, ContextMenuCancelledByThePage) {
  ASSERT_EQ(browser->Browser().Load("<body oncontextmenu='return false'>x</body>", u"about:blank", true), S_OK);
  EXPECT_FALSE(browser->Browser().Input().ContextMenu(20, 10));
  ASSERT_EQ(browser->Browser().Load("<body>x</body>", u"about:blank", true), S_OK);
  EXPECT_TRUE(browser->Browser().Input().ContextMenu(20, 10));
}

// A double click on turned text, as Qt delivers it, reaches the host.
TEST_F(ControlMouse, DoubleClickOnRotatedTextComesFromTheMouse) {
  Load(
      "<body style='margin:0'><div id=r clv:control=rotatedtext clv:display-value=v "
      "style='width:40px;height:120px'>x</div></body>");
  vcltest::PhysicalDoubleClick(Server(), {20, 60});
  EXPECT_EQ(host->rotated, (std::vector<std::u16string>{u"r"}));
}

// Pictures for a person to look at, kept when LV_PICTURES_DIR is set: the data table with
// the mouse over its repeating cell, and a table on a page with a body margin while a
// column border is dragged (the guide at the border).
TEST_F(ControlMouse, PicturesForALook) {
  const char* folder = std::getenv("LV_PICTURES_DIR");
  if (!folder) GTEST_SKIP() << "LV_PICTURES_DIR is not set";
  std::filesystem::create_directories(folder);
  const auto keep = [&](const char* name) {
    const std::string path = vcltest::SaveScreenshot(*form, name);
    ASSERT_FALSE(path.empty());
    std::filesystem::copy_file(path, std::string(folder) + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  };
  Load(kDataTable);
  vcltest::MouseMove(Server(), {130, 70});
  keep("table_hover_icons.png");

  // The real page and border painters in place of the stand-ins.
  for (const CLSID* clsid : {&CLSID_PagePainter, &CLSID_TableBorderPainter}) platform::RevokeClassObject(*clsid);
  RegisterLibrary();
  ASSERT_EQ(browser->Browser().Load("<body style='margin:20px;height:200px'><table id=t cellspacing=0 cellpadding=0>"
                                    "<tr><td style='width:100px;height:30px'>a</td><td style='width:100px'>b</td>"
                                    "</tr><tr><td style='height:30px'>c</td><td>d</td></tr></table></body>",
                                    u"about:blank", false),
            S_OK);
  browser->Browser().Document()->put_designMode(ATL::CComBSTR(u"On"));
  auto designer = Create<ITableDesigner>(CLSID_TableDesigner, IID_ITableDesigner);
  ASSERT_EQ(designer->SetDoc(browser->Browser().Document(), LONG(browser->Handle())), S_OK);
  factory = Create<IBehaviorFactory>(CLSID_BehaviorFactory, IID_IBehaviorFactory);
  ASSERT_EQ(factory->SetDoc(browser->Browser().Document()), S_OK);
  const int border = 20 + 98;
  Server().MouseMove(0, border, 35);
  Server().MouseDown(TMouseButton::mbLeft, vcl::ssLeft, border, 35);
  Server().MouseMove(vcl::ssLeft, border + 30, 35);
  EXPECT_TRUE(editsurface::TableResizeGuide::Current().vertical);
  browser->Invalidate();
  keep("margin_resize_guide.png");
  Server().MouseUp(TMouseButton::mbLeft, 0, border + 30, 35);
}

}  // namespace control_mouse_test
