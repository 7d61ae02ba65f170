// The optional section behaviour: what it draws per state, its hits in the band, and the
// clicks that collapse and expand the section.

#include "editsurface/OptionalSectionBehavior.h"
#include "editsurface/SharedResource.h"
#include "editsurface/tests/DesignerTestSupport.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Forms.h"
#include "webtext/io/HtmlControlState.h"

namespace optional_section_test {

using namespace designertest;
using editsurface::TOptionalSectionBehaviorImpl;
using editsurface::TSectionState;

constexpr DISPID kMouseOut = static_cast<DISPID>(0x80010009);
constexpr DISPID kMouseMove = -606;
constexpr DISPID kClick = -600;
// The bounds include the 20-pixel band on the left.
constexpr RECT kBounds{0, 0, 220, 80};

std::string Section(const char* attributes, const char* bodyDisplay = "block") {
  return std::string("<body><div id=s clv:control=optionalsection clv:displayname=Extras ") + attributes +
         " style='height:80px'><div id=b clv:control=optionalsectionbody style='display:" + bodyDisplay +
         "'>inside</div></div></body>";
}

class OptionalSection : public ::testing::Test {
 protected:
  void SetUp() override { RegisterLibrary(); }
  TOptionalSectionBehaviorImpl* Attach(const Page& page) {
    html::SetPaintInvalidation(page.Node(u"s").OwnerDocument(), [this](html::Element&, const RECT*) { ++repaints; });
    auto factory = Create<IBehaviorFactory>(CLSID_BehaviorFactory, IID_IBehaviorFactory);
    factory->SetElement(page.ById(u"s").get());
    std::vector<IHTMLPainter*> painters = html::PaintersOf(page.Node(u"s"));
    EXPECT_EQ(painters.size(), 1u);
    return painters.empty() ? nullptr : static_cast<TOptionalSectionBehaviorImpl*>(painters[0]);
  }
  static std::vector<gfx::RecordedCommand> Draw(IHTMLPainter* painter) {
    gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(300, 100));
    gfx::DeviceContext dc(surface);
    EXPECT_EQ(painter->Draw(kBounds, kBounds, 0, &dc, nullptr), S_OK);
    return surface.Commands();
  }
  static size_t Count(const std::vector<gfx::RecordedCommand>& all, gfx::CommandKind kind) {
    return size_t(std::count_if(all.begin(), all.end(), [kind](const auto& c) { return c.kind == kind; }));
  }
  static void HitAt(IHTMLPainter* painter, POINT at) {
    BOOL hit = FALSE;
    LONG part = 0;
    painter->HitTestPoint(at, &hit, &part);
  }
  int repaints = 0;
};

// Design mode: the icon the attribute names (compared exactly) and the name in the
// bottom-left corner of the element proper; the factory set collapsed-by-default.
TEST_F(OptionalSection, DesignShowsTheNamedIconAndName) {
  struct Case {
    const char* attributes;
    int icon;
  };
  for (const Case& c :
       {Case{"", 10100}, Case{"clv:opt-section-icon=help", 10101}, Case{"clv:opt-section-icon=Help", 10100},
        Case{"clv:opt-section-icon=calc", 10105}, Case{"clv:opt-section-icon=warning", 10107}}) {
    Page page(Section(c.attributes), /*design=*/true);
    auto* section = Attach(page);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->CollapsedByDefault(), VARIANT_TRUE);
    EXPECT_EQ(section->State(), TSectionState::kDesign);
    const auto all = Draw(section);
    ASSERT_EQ(Count(all, gfx::CommandKind::Image), 1u) << c.attributes;
    ASSERT_EQ(Count(all, gfx::CommandKind::Text), 1u);
    EXPECT_EQ(Count(all, gfx::CommandKind::Stroke), 0u);  // no border unless asked
    const auto& image =
        *std::find_if(all.begin(), all.end(), [](auto& k) { return k.kind == gfx::CommandKind::Image; });
    EXPECT_EQ(image.Picture().bitmap, editsurface::CSharedResource::Instance().GetBitmap(c.icon)->Image())
        << c.attributes;
    EXPECT_EQ(image.Picture().image.destination.left, 20 + 5);
    const auto& text = *std::find_if(all.begin(), all.end(), [](auto& k) { return k.kind == gfx::CommandKind::Text; });
    EXPECT_EQ(text.Text().run.text, u"Extras");
    EXPECT_EQ(text.Text().deviceOrigin.x, 20 + 5 + image.Picture().bitmap.Width() + 5);
  }
}

// The dotted border in design mode comes only with exactly VARIANT_TRUE; the
// collapsed-by-default switch draws nothing.
TEST_F(OptionalSection, DesignBorderOnlyWhenAsked) {
  Page page(Section(""), /*design=*/true);
  auto* section = Attach(page);
  ASSERT_TRUE(section);
  section->SetCollapsedByDefault(VARIANT_FALSE);
  section->SetAlwaysShowBorderInDesign(1);
  EXPECT_EQ(Count(Draw(section), gfx::CommandKind::Stroke), 0u);
  section->SetAlwaysShowBorderInDesign(VARIANT_TRUE);
  const auto all = Draw(section);
  ASSERT_GE(Count(all, gfx::CommandKind::Stroke), 1u);
  for (const auto& c : all)
    if (c.kind == gfx::CommandKind::Stroke) {
      EXPECT_EQ(c.Shape().stroke.color, gfx::Color(128, 128, 128));
    }
}

// Fill-out: a collapsed section shows icon and name and expands on a click anywhere on
// it; an expanded one shows nothing until the mouse is over it, then the border and the
// marker in the band, and collapses only on a click on the marker.
TEST_F(OptionalSection, ClicksCollapseAndExpand) {
  Page page(Section("", "none"));
  auto* section = Attach(page);
  ASSERT_TRUE(section);
  html::Element& node = page.Node(u"s");
  EXPECT_EQ(section->State(), TSectionState::kCollapsed);
  EXPECT_EQ(Count(Draw(section), gfx::CommandKind::Text), 1u);
  HitAt(section, POINT{150, 60});  // far from the corner, on the element proper
  html::FireElementEvent(node, kClick);
  EXPECT_EQ(section->State(), TSectionState::kExpanded);

  EXPECT_TRUE(Draw(section).empty());  // not under the mouse
  const int before = repaints;
  HitAt(section, POINT{150, 60});
  html::FireElementEvent(node, kMouseMove);
  EXPECT_EQ(repaints, before + 1);  // every move repaints, also off the marker
  const auto hovered = Draw(section);
  EXPECT_EQ(Count(hovered, gfx::CommandKind::Text), 0u);
  EXPECT_EQ(Count(hovered, gfx::CommandKind::Image), 1u);  // the icon in the band
  const int w = editsurface::CSharedResource::Instance().GetBitmap(10100)->Width();
  const RECT marker = section->ClickRect();
  EXPECT_EQ(marker.left, 20 - w);
  EXPECT_EQ(marker.right, 20 + 1);
  html::FireElementEvent(node, kClick);  // still at (150, 60)
  EXPECT_EQ(section->State(), TSectionState::kExpanded);
  HitAt(section, POINT{20 - w + 2, 3});
  vcl::Screen->SetCursor(vcl::crDefault);
  html::FireElementEvent(node, kMouseMove);
  EXPECT_EQ(vcl::Screen->Cursor(), vcl::crHandPoint);
  vcl::Screen->SetCursor(vcl::crDefault);
  html::FireElementEvent(node, kMouseOut);  // on the marker: stays hovered
  EXPECT_EQ(Count(Draw(section), gfx::CommandKind::Image), 1u);
  html::FireElementEvent(node, kClick);
  EXPECT_EQ(section->State(), TSectionState::kCollapsed);
  EXPECT_TRUE(IsOptSectionCollapsed(page.ById(u"s").get()));
}

// Hits: outside design mode the band up to local x 20 is claimed; design mode claims none
// and ignores the events.
TEST_F(OptionalSection, HitsInTheBandOutsideDesign) {
  for (const bool design : {false, true}) {
    Page page(Section("", "none"), design);
    auto* section = Attach(page);
    ASSERT_TRUE(section);
    BOOL hit = FALSE;
    LONG part = 0;
    EXPECT_EQ(section->HitTestPoint(POINT{20, 5}, &hit, &part), design ? E_NOTIMPL : S_OK);
    EXPECT_EQ(bool(hit), !design);
    hit = FALSE;
    EXPECT_EQ(section->HitTestPoint(POINT{21, 5}, &hit, &part), E_NOTIMPL);
    EXPECT_FALSE(hit);
    EXPECT_EQ(section->HitTestPoint(POINT{1, 1}, nullptr, &part), E_POINTER);
    Draw(section);
    HitAt(section, POINT{100, 40});
    html::FireElementEvent(page.Node(u"s"), kClick);
    EXPECT_EQ(section->State(), design ? TSectionState::kDesign : TSectionState::kExpanded);
    HTML_PAINTER_INFO info{};
    EXPECT_EQ(section->GetPainterInfo(&info), S_OK);
    EXPECT_EQ(info.rcExpand.left, 20);
    EXPECT_EQ(info.lFlags, 0x22);
  }
}

}  // namespace optional_section_test
