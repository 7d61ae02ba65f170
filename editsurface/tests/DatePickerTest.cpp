#include <cstdlib>
#include <filesystem>

#include "editsurface/SharedResource.h"
#include "editsurface/tests/DesignerTestSupport.h"
#include "platform/base/ComBSTR.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/QtSurface.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Forms.h"

namespace date_picker_test {

using namespace designertest;

// The host: gives every new date picker its sink, which records the clicked element.
struct Host final : platform::ComObject<IBehaviorFactoryEvents, IDatePickerEvents> {
  std::vector<std::u16string> clicks;
  HRESULT OnCreate(IDispatch* behavior) override {
    if (auto picker = Query<IDatePickerBehavior>(behavior, IID_IDatePickerBehavior)) picker->Advise(this);
    return S_OK;
  }
  HRESULT OnClick(IDispatch* element) override {
    auto e = Query<IHTMLElement>(element, IID_IHTMLElement);
    clicks.push_back(Label(e.get()));
    return S_OK;
  }
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IBehaviorFactoryEvents) return static_cast<IBehaviorFactoryEvents*>(this);
    return riid == IID_IDatePickerEvents ? static_cast<IDatePickerEvents*>(this) : nullptr;
  }
};

class DatePicker : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLibrary();
    host = new Host;
    held = ComPtr<IUnknown>(static_cast<IBehaviorFactoryEvents*>(host));
  }
  // The date picker the editing factory attaches to the element "d" of the page.
  IHTMLPainter* Attach(const Page& page) {
    auto factory = Create<IBehaviorFactory>(CLSID_BehaviorFactory, IID_IBehaviorFactory);
    factory->Advise(host);
    factory->SetElement(page.ById(u"d").get());
    std::vector<IHTMLPainter*> painters = html::PaintersOf(page.Node(u"d"));
    EXPECT_EQ(painters.size(), 1u);  // the form painter is not built: a stand-in without painting
    return painters.empty() ? nullptr : painters[0];
  }
  // Draws the painter over `bounds` and gives what it drew.
  std::vector<gfx::RecordedCommand> Draw(IHTMLPainter* painter, RECT bounds) {
    gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(200, 100));
    gfx::DeviceContext dc(surface);
    EXPECT_EQ(painter->Draw(bounds, bounds, 0, &dc, nullptr), S_OK);
    return surface.Commands();
  }
  std::vector<std::u16string> log;
  StandIns standIns{{{&CLSID_FormPainter, u"FORMPAINTER"}}, log};
  Host* host = nullptr;
  ComPtr<IUnknown> held;
};

// The icon sits in the field's bottom-right corner: the small one unless the inline font is
// at least 10 points.
TEST_F(DatePicker, DrawsTheIconForTheFieldsFontSize) {
  struct Case {
    const char* style;
    int side;
  };
  for (const Case& c : {Case{"", 13}, Case{"font-size:12pt", 16}, Case{"font-size:9pt", 13}, Case{"font-size:12px", 13},
                        Case{"font-size:0.25in", 16}, Case{"font-size:large", 13}}) {
    Page page(std::string("<body><span id=d clv:control=date style='") + c.style + "'>1.1.2020</span></body>");
    IHTMLPainter* painter = Attach(page);
    ASSERT_TRUE(painter);
    const auto commands = Draw(painter, RECT{10, 30, 110, 50});
    ASSERT_EQ(commands.size(), 1u) << c.style;
    EXPECT_EQ(commands[0].kind, gfx::CommandKind::Image);
    EXPECT_EQ(commands[0].Picture().bitmap.Width(), c.side) << c.style;
    EXPECT_EQ(commands[0].Picture().image.destination.left, 110 - c.side);
    EXPECT_EQ(commands[0].Picture().image.destination.top, 50 - c.side);
    HTML_PAINTER_INFO info{};
    EXPECT_EQ(painter->GetPainterInfo(&info), S_OK);
    EXPECT_EQ(info.lFlags, 0x22);
    EXPECT_EQ(info.lZOrder, 7);
    EXPECT_EQ(painter->GetPainterInfo(nullptr), E_POINTER);
  }
}

// A press on the icon reaches the host; the right and bottom edges are outside it, and
// nothing is reported before the icon was first drawn.
TEST_F(DatePicker, ReportsAPressOnTheIcon) {
  Page page("<body><span id=d clv:control=date>1.1.2020</span></body>");
  IHTMLPainter* painter = Attach(page);
  ASSERT_TRUE(painter);
  BOOL hit = FALSE;
  LONG part = 0;
  EXPECT_EQ(painter->HitTestPoint(POINT{90, 10}, &hit, &part), E_NOTIMPL);
  EXPECT_TRUE(hit);
  EXPECT_EQ(html::FireElementEvent(page.Node(u"d"), -605), 1);  // its events are connected
  EXPECT_TRUE(host->clicks.empty());                            // never drawn yet
  Draw(painter, RECT{10, 30, 110, 50});                         // the icon rectangle (87, 7, 100, 20)
  struct Case {
    POINT at;
    bool inside;
  };
  for (const Case& c : {Case{{87, 7}, true}, Case{{99, 19}, true}, Case{{100, 10}, false}, Case{{90, 20}, false},
                        Case{{86, 10}, false}}) {
    host->clicks.clear();
    painter->HitTestPoint(c.at, &hit, &part);
    html::FireElementEvent(page.Node(u"d"), -605);
    EXPECT_EQ(host->clicks.size(), c.inside ? 1u : 0u) << c.at.x << "," << c.at.y;
  }
  EXPECT_EQ(painter->HitTestPoint(POINT{1, 1}, nullptr, &part), E_POINTER);
  EXPECT_EQ(painter->HitTestPoint(POINT{1, 1}, &hit, nullptr), E_POINTER);
}

// To assistive technologies the icon is a button: named, with the keys that open the
// calendar from the field, its box where it was drawn (none before), and a press that reaches
// the host as a click on it does. The print factory's hidden icon is no button.
TEST_F(DatePicker, IsAButtonWhereTheIconIsDrawn) {
  Page page("<body><span id=d clv:control=date>1.1.2020</span></body>");
  IHTMLPainter* painter = Attach(page);
  ASSERT_TRUE(painter);
  auto button = Query<IHTMLPainterButton>(painter, IID_IHTMLPainterButton);
  ASSERT_TRUE(button);
  auto box = [&](HRESULT expected) {
    ATL::CComBSTR name, keys;
    RECT r{-1, -1, -1, -1};
    EXPECT_EQ(button->GetButton(&name.m_str, &keys.m_str, &r), expected);
    EXPECT_EQ(std::u16string(name.m_str ? name.m_str : u""), u"Choose date");
    EXPECT_EQ(std::u16string(keys.m_str ? keys.m_str : u""), u"Alt+Down");
    return r;
  };
  const RECT before = box(S_OK);
  EXPECT_EQ(before.right - before.left, 0) << "not drawn yet";
  Draw(painter, RECT{10, 30, 110, 50});
  const RECT drawn = box(S_OK);
  EXPECT_EQ(std::vector<LONG>({drawn.left, drawn.top, drawn.right, drawn.bottom}), std::vector<LONG>({87, 7, 100, 20}));
  EXPECT_EQ(button->Press(), S_OK);
  EXPECT_EQ(host->clicks, std::vector<std::u16string>({Label(page.ById(u"d").get())}));

  Page printed("<body><span id=d clv:control=date>1.1.2020</span></body>");
  auto print = Create<IBehaviorFactoryForPrint>(CLSID_BehaviorFactoryForPrint, IID_IBehaviorFactoryForPrint);
  print->SetDoc(printed.doc.get());
  std::vector<IHTMLPainter*> painters = html::PaintersOf(printed.Node(u"d"));
  ASSERT_EQ(painters.size(), 1u);
  button = Query<IHTMLPainterButton>(painters[0], IID_IHTMLPainterButton);
  ASSERT_TRUE(button);
  box(S_FALSE);
  EXPECT_EQ(button->Press(), S_FALSE);
}

// Over the icon outside design mode the arrow cursor shows; in design mode it is left.
TEST_F(DatePicker, ShowsTheArrowOverTheIconOutsideDesign) {
  for (const bool design : {false, true}) {
    Page page("<body><span id=d clv:control=date>1.1.2020</span></body>", design);
    IHTMLPainter* painter = Attach(page);
    ASSERT_TRUE(painter);
    Draw(painter, RECT{0, 0, 100, 20});
    BOOL hit = FALSE;
    LONG part = 0;
    painter->HitTestPoint(POINT{95, 15}, &hit, &part);
    vcl::Screen->SetCursor(vcl::crIBeam);
    html::FireElementEvent(page.Node(u"d"), -606);
    EXPECT_EQ(vcl::Screen->Cursor(), design ? vcl::crIBeam : vcl::crArrow);
    vcl::Screen->SetCursor(vcl::crDefault);
  }
}

// The print factory hides the icon: nothing is drawn outside design mode, the icon in it.
TEST_F(DatePicker, AHiddenIconShowsOnlyInDesign) {
  for (const bool design : {false, true}) {
    Page page("<body><span id=d clv:control=date>1.1.2020</span></body>", design);
    auto print = Create<IBehaviorFactoryForPrint>(CLSID_BehaviorFactoryForPrint, IID_IBehaviorFactoryForPrint);
    print->SetDoc(page.doc.get());
    std::vector<IHTMLPainter*> painters = html::PaintersOf(page.Node(u"d"));
    ASSERT_EQ(painters.size(), 1u);
    EXPECT_EQ(Draw(painters[0], RECT{0, 0, 100, 20}).size(), design ? 1u : 0u);
  }
}

// Its own methods are not reached through Invoke, which only hears element events.
TEST_F(DatePicker, InvokeHearsOnlyElementEvents) {
  auto picker = Create<IDatePickerBehavior>(CLSID_DatePickerBehavior, IID_IDatePickerBehavior);
  VARIANT hide;
  platform::VariantInit(&hide);
  hide.vt = VT_BOOL;
  hide.boolVal = VARIANT_TRUE;
  DISPPARAMS params{&hide, nullptr, 1, 0};
  EXPECT_EQ(picker->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  auto painter = Query<IHTMLPainter>(picker.get(), IID_IHTMLPainter);
  EXPECT_EQ(Draw(painter.get(), RECT{0, 0, 50, 20}).size(), 1u);  // still shown
  OLECHAR name[] = u"HideIcon";
  LPOLESTR names[] = {name};
  DISPID id = 0;
  EXPECT_EQ(picker->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 2);
  auto behavior = Query<IElementBehavior>(picker.get(), IID_IElementBehavior);
  VARIANT value;
  platform::VariantInit(&value);
  EXPECT_EQ(behavior->Notify(0, nullptr), E_POINTER);
  EXPECT_EQ(behavior->Notify(0, &value), E_NOTIMPL);
  EXPECT_EQ(behavior->Detach(), S_OK);
}

// A sheet for a person to look at (written when LV_PICTURES_DIR is set): date fields of
// two font sizes with their icons, then every picture and cursor of the library at four
// times its size.
TEST_F(DatePicker, SheetOfPicturesForALook) {
  const char* folder = std::getenv("LV_PICTURES_DIR");
  if (!folder) GTEST_SKIP() << "LV_PICTURES_DIR is not set";
  gfx::ImageSurface surface(560, 390);
  gfx::DeviceContext dc(surface);
  vcl::TCanvas canvas;
  canvas.SetHandle(&dc);
  struct Field {
    const char* style;
    RECT box;
  };
  for (const Field& f : {Field{"font-size:9pt", {10, 10, 130, 30}}, Field{"font-size:12pt", {150, 10, 290, 36}}}) {
    Page page(std::string("<body><span id=d clv:control=date style='") + f.style + "'>1.1.2020</span></body>");
    IHTMLPainter* painter = Attach(page);
    ASSERT_TRUE(painter);
    canvas.Pen().SetColor(vcl::clGray);
    canvas.Rectangle(f.box.left, f.box.top, f.box.right, f.box.bottom);
    canvas.TextOut(f.box.left + 4, f.box.top + 3, u"1.1.2020");
    painter->Draw(f.box, f.box, 0, &dc, nullptr);
  }
  auto& shared = editsurface::CSharedResource::Instance();
  int x = 10, y = 60;
  for (int id : {10001, 10002, 10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011, 10012, 10100, 10101, 10102,
                 10103, 10104, 10105, 10106, 10107}) {
    vcl::TBitmap* bitmap = shared.GetBitmap(id);
    if (x + bitmap->Width() * 4 > 550) {
      x = 10;
      y += 80;
    }
    canvas.StretchDraw(vcl::TRect(x, y, x + bitmap->Width() * 4, y + bitmap->Height() * 4), *bitmap);
    x += bitmap->Width() * 4 + 10;
  }
  x = 10;
  y += 80;
  for (int id : {10200, 10201, 10202}) {
    vcl::TPNGObject cursor;
    cursor.LoadFromBytes(shared.GetCursor(id)->image.Encode(gfx::ImageFormat::Png));
    canvas.Brush().SetColor(vcl::clSilver);
    canvas.FillRect(vcl::TRect(x, y, x + 64, y + 64));
    canvas.StretchDraw(vcl::TRect(x, y, x + 64, y + 64), cursor);
    x += 80;
  }
  canvas.SetHandle(nullptr);
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(surface.ToBitmap().Save(std::string(folder) + "/designer-resources.png", gfx::ImageFormat::Png));
}

}  // namespace date_picker_test
