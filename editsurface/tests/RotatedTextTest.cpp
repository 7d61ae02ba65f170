// The rotated text behaviour: the value painted turned, and double clicks reported to the
// host, repainting the element outside design mode.

#include "editsurface/tests/DesignerTestSupport.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingSurface.h"

namespace rotated_text_test {

using namespace designertest;

constexpr DISPID kDoubleClick = -601;

// The host: gives every new rotated-text behaviour its sink; records the element clicked
// and keeps the behaviour it was handed.
struct Host final : platform::ComObject<IBehaviorFactoryEvents, IRotatedTextEvents> {
  std::vector<std::u16string> clicks;
  ComPtr<IRotatedTextBehavior> behavior;
  HRESULT OnCreate(IDispatch* made) override {
    if (auto rotated = Query<IRotatedTextBehavior>(made, IID_IRotatedTextBehavior)) rotated->Advise(this);
    return S_OK;
  }
  HRESULT OnClick(IDispatch* element, IDispatch* from) override {
    clicks.push_back(Label(Query<IHTMLElement>(element, IID_IHTMLElement).get()));
    behavior = Query<IRotatedTextBehavior>(from, IID_IRotatedTextBehavior);
    return S_OK;
  }
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IBehaviorFactoryEvents) return static_cast<IBehaviorFactoryEvents*>(this);
    return riid == IID_IRotatedTextEvents ? static_cast<IRotatedTextEvents*>(this) : nullptr;
  }
};

class RotatedText : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLibrary();
    host = new Host;
    held = ComPtr<IUnknown>(static_cast<IBehaviorFactoryEvents*>(host));
  }
  // The behaviour the host kept holds the host as its sink: the host lets go first.
  void TearDown() override { host->behavior = {}; }
  IHTMLPainter* Attach(const Page& page) {
    html::SetPaintInvalidation(page.Node(u"r").OwnerDocument(),
                               [this](html::Element&, const RECT*) { ++invalidations; });
    auto factory = Create<IBehaviorFactory>(CLSID_BehaviorFactory, IID_IBehaviorFactory);
    factory->Advise(host);
    factory->SetElement(page.ById(u"r").get());
    std::vector<IHTMLPainter*> painters = html::PaintersOf(page.Node(u"r"));
    EXPECT_EQ(painters.size(), 1u);  // the form painter is a stand-in without painting
    return painters.empty() ? nullptr : painters[0];
  }
  static std::vector<gfx::RecordedCommand> Draw(IHTMLPainter* painter) {
    gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(200, 200));
    gfx::DeviceContext dc(surface);
    const RECT bounds{10, 10, 40, 150};
    EXPECT_EQ(painter->Draw(bounds, bounds, 0, &dc, nullptr), S_OK);
    return surface.Commands();
  }
  std::vector<std::u16string> log;
  StandIns standIns{{{&CLSID_FormPainter, u"FORMPAINTER"}}, log};
  Host* host = nullptr;
  ComPtr<IUnknown> held;
  int invalidations = 0;
};

// The shown value is written reading upwards, in the inline style's colour; without the
// attribute nothing but an empty text is passed on.
TEST_F(RotatedText, PaintsTheShownValueTurned) {
  Page page(
      "<body><div id=r clv:control=rotatedtext clv:display-value='Week 12' style='color:#ff0000;"
      "font-size:10pt'>x</div></body>");
  IHTMLPainter* painter = Attach(page);
  ASSERT_TRUE(painter);
  const auto commands = Draw(painter);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, gfx::CommandKind::Text);
  EXPECT_EQ(commands[0].Text().run.text, u"Week 12");
  EXPECT_NEAR(std::abs(commands[0].Text().angle), 90, 0.01);
  EXPECT_EQ(commands[0].Text().run.color, gfx::Color(255, 0, 0));
  HTML_PAINTER_INFO info{};
  EXPECT_EQ(painter->GetPainterInfo(&info), S_OK);
  EXPECT_EQ(info.lFlags, 0x22);
  EXPECT_EQ(info.lZOrder, 7);
  BOOL hit = 7;
  LONG part = 7;
  EXPECT_EQ(painter->HitTestPoint(POINT{1, 1}, &hit, &part), S_OK);
  EXPECT_EQ(hit, 7);  // neither out value is written
}

// Only a double click is reported, with the element and the behaviour; outside design
// mode it repaints the element. The mode is the page's at the latest paint.
TEST_F(RotatedText, DoubleClickReportsAndRepaintsOutsideDesign) {
  Page page("<body><div id=r clv:control=rotatedtext clv:display-value=v>x</div></body>");
  IHTMLPainter* painter = Attach(page);
  ASSERT_TRUE(painter);
  html::Element& node = page.Node(u"r");
  html::FireElementEvent(node, -600);
  html::FireElementEvent(node, -605);
  EXPECT_TRUE(host->clicks.empty());
  EXPECT_EQ(invalidations, 0);
  html::FireElementEvent(node, kDoubleClick);
  EXPECT_EQ(host->clicks, std::vector<std::u16string>{u"r"});
  EXPECT_EQ(invalidations, 1);
  ASSERT_TRUE(host->behavior);
  EXPECT_EQ(host->behavior->Refresh(), S_OK);  // the host repaints through it
  EXPECT_EQ(invalidations, 2);
  page.doc->put_designMode(ATL::CComBSTR(u"On"));
  html::FireElementEvent(node, kDoubleClick);
  EXPECT_EQ(invalidations, 3);  // not painted since: still fill-out
  Draw(painter);
  html::FireElementEvent(node, kDoubleClick);
  EXPECT_EQ(host->clicks.size(), 3u);
  EXPECT_EQ(invalidations, 3);  // design mode: reported, not repainted
}

// A null Advise drops the sink: later double clicks report nothing. Detach drops the
// element's events.
TEST_F(RotatedText, NullAdviseAndDetachEndReports) {
  Page page("<body><div id=r clv:control=rotatedtext>x</div></body>");
  IHTMLPainter* painter = Attach(page);
  ASSERT_TRUE(painter);
  auto rotated = Query<IRotatedTextBehavior>(painter, IID_IRotatedTextBehavior);
  EXPECT_EQ(rotated->Advise(nullptr), S_OK);
  html::FireElementEvent(page.Node(u"r"), kDoubleClick);
  EXPECT_TRUE(host->clicks.empty());
  EXPECT_EQ(invalidations, 0);
  auto behavior = Query<IElementBehavior>(painter, IID_IElementBehavior);
  EXPECT_EQ(behavior->Detach(), S_OK);
  EXPECT_EQ(html::FireElementEvent(page.Node(u"r"), kDoubleClick), 0);
}

}  // namespace rotated_text_test
