// The form painter on pages without layout: what it draws per mode on the recording
// surface, and the quick-fill clicks it reports to its host.

#include "editsurface/FormPainter.h"
#include "editsurface/SharedResource.h"
#include "editsurface/tests/DesignerTestSupport.h"
#include "editsurface/tests/LaidOutPage.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Forms.h"
#include "webtext/dom/HtmlSelection.h"

namespace form_painter_test {

using namespace designertest;

constexpr DISPID kMouseOver = static_cast<DISPID>(0x80010008);
constexpr DISPID kMouseOut = static_cast<DISPID>(0x80010009);
constexpr RECT kBox{10, 20, 130, 44};

// The host: gives every new form painter its sink, answers its questions as told and
// records the quick-fill clicks.
struct Host final : platform::ComObject<IBehaviorFactoryEvents, IFormPainterEvents> {
  VARIANT_BOOL showAll = VARIANT_FALSE;
  VARIANT_BOOL hasItems = VARIANT_TRUE;
  std::vector<std::u16string> clicks;
  HRESULT OnCreate(IDispatch* behavior) override {
    if (auto painter = Query<IFormPainter>(behavior, IID_IFormPainter)) painter->Advise(this);
    return S_OK;
  }
  HRESULT OnShowAllLabels(VARIANT_BOOL* all) override {
    *all = showAll;
    return S_OK;
  }
  HRESULT OnQuickFillClick(IDispatch* element) override {
    clicks.push_back(Label(Query<IHTMLElement>(element, IID_IHTMLElement).get()));
    return S_OK;
  }
  HRESULT OnQuickFillHasItems(IDispatch*, VARIANT_BOOL* items) override {
    *items = hasItems;
    return S_OK;
  }
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IBehaviorFactoryEvents) return static_cast<IBehaviorFactoryEvents*>(this);
    return riid == IID_IFormPainterEvents ? static_cast<IFormPainterEvents*>(this) : nullptr;
  }
};

class FormPainter : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLibrary();
    host = new Host;
    held = ComPtr<IUnknown>(static_cast<IBehaviorFactoryEvents*>(host));
  }
  IHTMLPainter* Attach(const Page& page, const char16_t* id = u"c") {
    auto factory = Create<IBehaviorFactory>(CLSID_BehaviorFactory, IID_IBehaviorFactory);
    factory->Advise(host);
    factory->SetElement(page.ById(id).get());
    std::vector<IHTMLPainter*> painters = html::PaintersOf(page.Node(id));
    EXPECT_EQ(painters.size(), 1u);
    return painters.empty() ? nullptr : painters[0];
  }
  static std::vector<gfx::RecordedCommand> Draw(IHTMLPainter* painter, RECT bounds = kBox) {
    gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(300, 100));
    gfx::DeviceContext dc(surface);
    EXPECT_EQ(painter->Draw(bounds, bounds, 0, &dc, nullptr), S_OK);
    return surface.Commands();
  }
  static std::vector<gfx::RecordedCommand> Of(const std::vector<gfx::RecordedCommand>& all, gfx::CommandKind kind) {
    std::vector<gfx::RecordedCommand> out;
    for (const auto& c : all)
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  static bool IsPicture(const gfx::RecordedCommand& c, int id) {
    return c.kind == gfx::CommandKind::Image &&
           c.Picture().bitmap == editsurface::CSharedResource::Instance().GetBitmap(id)->Image();
  }
  std::vector<std::u16string> log;
  StandIns standIns{{{&CLSID_DatePickerBehavior, u"DATEPICKER"}, {&CLSID_RotatedTextBehavior, u"ROTATED"}}, log};
  Host* host = nullptr;
  ComPtr<IUnknown> held;
};

// In design mode the kind's icon sits one pixel inside the bottom-right corner; an
// invalid source adds the warning icon, 20 pixels further left on a date field.
TEST_F(FormPainter, DesignIconsByControlKind) {
  struct Case {
    const char* attributes;
    int typeIcon;  // 0: none
    bool invalid;
  };
  const Case cases[] = {
      {"clv:control=text clv:datatype=text", editsurface::kTextTypeIcon, false},
      {"clv:control=text clv:datatype=number", editsurface::kNumberTypeIcon, false},
      {"clv:control=rotatedtext", editsurface::kNumberTypeIcon, false},
      {"clv:control=formula", editsurface::kFormulaIcon, false},
      {"clv:control=richtext", editsurface::kRichTextIcon, false},
      {"clv:control=list", 0, false},
      {"clv:control=text clv:datatype=Text clv:invalid-datasrc=true", editsurface::kNumberTypeIcon, true},
      {"clv:control=date clv:invalid-datasrc=true", 0, true},
  };
  for (const Case& c : cases) {
    Page page(std::string("<body><span id=c ") + c.attributes + ">x</span></body>", /*design=*/true);
    IHTMLPainter* painter = Attach(page);
    ASSERT_TRUE(painter) << c.attributes;
    const auto images = Of(Draw(painter), gfx::CommandKind::Image);
    ASSERT_EQ(images.size(), size_t(c.typeIcon != 0) + size_t(c.invalid)) << c.attributes;
    size_t next = 0;
    if (c.typeIcon) {
      EXPECT_TRUE(IsPicture(images[next], c.typeIcon)) << c.attributes;
      EXPECT_EQ(images[next].Picture().image.destination.left, kBox.right - images[next].Picture().bitmap.Width() - 1);
      EXPECT_EQ(images[next].Picture().image.destination.top, kBox.bottom - images[next].Picture().bitmap.Height() - 1);
      ++next;
    }
    if (c.invalid) {
      EXPECT_TRUE(IsPicture(images[next], editsurface::kInvalidSourceIcon));
      const int shift = std::string(c.attributes).find("date") != std::string::npos ? 20 : 0;
      EXPECT_EQ(images[next].Picture().image.destination.left,
                kBox.right - images[next].Picture().bitmap.Width() - 1 - shift)
          << c.attributes;
    }
  }
}

// The name label: in design mode on hover, for the selected control and while the host
// asks for all labels; in fill-out mode only the last two.
TEST_F(FormPainter, LabelShowsByModeHoverSelectionAndHost) {
  struct Case {
    bool design;
    bool hover;
    bool selected;
    bool all;
    bool label;
  };
  const Case cases[] = {
      {true, false, false, false, false}, {true, true, false, false, true},   {true, false, true, false, true},
      {true, false, false, true, true},   {false, true, false, false, false}, {false, false, true, false, true},
      {false, false, false, true, true},
  };
  for (const Case& c : cases) {
    Page page("<body><span id=c clv:control=formula clv:controlname=Total>x</span></body>", c.design);
    IHTMLPainter* painter = Attach(page);
    ASSERT_TRUE(painter);
    host->showAll = c.all ? VARIANT_TRUE : VARIANT_FALSE;
    if (c.hover) html::FireElementEvent(page.Node(u"c"), kMouseOver);
    if (c.selected) SelectControl(page.ById(u"c").get());
    const auto all = Draw(painter);
    const auto texts = Of(all, gfx::CommandKind::Text);
    ASSERT_EQ(texts.size(), c.label ? 1u : 0u) << c.design << c.hover << c.selected << c.all;
    if (!c.label) continue;
    EXPECT_EQ(texts[0].Text().run.text, u"Total");
    // A white box with a black frame, its right edge on the bounds' right.
    const auto fills = Of(all, gfx::CommandKind::Fill);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back().Shape().fill.color, gfx::Color(255, 255, 255));
    const auto box = gfx::FiguresBounds(fills.back().Shape().logical);
    EXPECT_NEAR(box.right, kBox.right, 1.0);
    EXPECT_EQ(box.top, kBox.top + 1);
  }
}

// Fill-out mode: a thin black outline over the client box of an editable control under
// the mouse or holding the caret; read-only (exactly "true"), disabled, invalid-source
// and non-editable kinds get none.
TEST_F(FormPainter, FillOutOutlineOfEditableControls) {
  struct Case {
    const char* attributes;
    bool outline;
  };
  const Case cases[] = {
      {"clv:control=text", true},
      {"clv:control=date", true},
      {"clv:control=text clv:read-only=true", false},
      {"clv:control=text clv:read-only=True", true},
      {"clv:control=richtext clv:disabled=true", false},
      {"clv:control=text clv:invalid-datasrc=true", false},
      {"clv:control=formula", false},
  };
  const auto outlines = [](const std::vector<gfx::RecordedCommand>& all) {
    std::vector<gfx::RectD> out;
    for (const auto& c : all)
      if (c.kind == gfx::CommandKind::Stroke && c.Shape().stroke.color == gfx::Color(0, 0, 0))
        out.push_back(gfx::FiguresBounds(c.Shape().logical));
    return out;
  };
  for (const Case& c : cases) {
    LaidOutPage page(std::string("<body style='margin:0'><p>before</p><span id=c ") + c.attributes +
                         " contenteditable=true "
                         "style='display:inline-block;width:100px;height:20px;margin-left:30px'>x</span></body>",
                     /*design=*/false);
    page.AttachBehaviors(host);
    EXPECT_TRUE(outlines(page.Paint()).empty()) << c.attributes;  // neither hovered nor selected
    html::FireElementEvent(page.Id(u"c"), kMouseOver);
    const auto hovered = outlines(page.Paint());
    ASSERT_EQ(hovered.size(), c.outline ? 1u : 0u) << c.attributes;
    const html::LayoutRect box = page.Box(u"c");
    if (c.outline) {
      EXPECT_NEAR(hovered[0].left, box.left, 1) << c.attributes;
      EXPECT_NEAR(hovered[0].right, box.left + 100, 1) << c.attributes;
    }
    html::FireElementEvent(page.Id(u"c"), kMouseOut);
    EXPECT_TRUE(outlines(page.Paint()).empty()) << c.attributes;
    // The caret inside the control outlines it too.
    page.In().Click(box.left + 4, box.top + 6);
    EXPECT_EQ(outlines(page.Paint()).size(), c.outline ? 1u : 0u) << c.attributes;
  }
}

// The quick-fill button shows in fill-out mode over a hovered control with items; a click
// on it reports the control. Only the button the latest paint drew takes clicks: after
// the control became read-only or lost its items, the old place reports nothing.
TEST_F(FormPainter, QuickFillClickOnlyOnADrawnButton) {
  Page page("<body><span id=c clv:control=text clv:quick-fill=list>x</span></body>");
  IHTMLPainter* painter = Attach(page);
  ASSERT_TRUE(painter);
  html::Element& node = page.Node(u"c");
  html::FireElementEvent(node, kMouseOver);
  const auto images = Of(Draw(painter), gfx::CommandKind::Image);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_TRUE(IsPicture(images[0], editsurface::kQuickFillIcon));
  const auto& rect = static_cast<editsurface::TFormPainterImpl*>(painter)->QuickFillRect();
  const POINT inside{rect.left + 1, rect.top + 1};
  ASSERT_LT(rect.left, rect.right);
  BOOL hit = FALSE;
  LONG part = 0;
  EXPECT_EQ(painter->HitTestPoint(inside, &hit, &part), E_NOTIMPL);
  EXPECT_TRUE(hit);
  html::FireElementEvent(node, -600);
  EXPECT_EQ(host->clicks, std::vector<std::u16string>{u"c"});
  painter->HitTestPoint(POINT{rect.right, rect.top}, &hit, &part);  // the right edge is outside
  html::FireElementEvent(node, -600);
  EXPECT_EQ(host->clicks.size(), 1u);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"read-only", [&] { node.SetAttribute(u"clv:read-only", u"true"); }},
      {"no items", [&] { host->hasItems = VARIANT_FALSE; }},
  };
  for (const Change& change : changes) {
    host->clicks.clear();
    host->hasItems = VARIANT_TRUE;
    node.RemoveAttribute(u"clv:read-only");
    Draw(painter);
    change.apply();
    EXPECT_TRUE(Of(Draw(painter), gfx::CommandKind::Image).empty()) << change.what;
    painter->HitTestPoint(inside, &hit, &part);
    html::FireElementEvent(node, -600);
    EXPECT_TRUE(host->clicks.empty()) << change.what;
  }
}

// No button without a quick-fill list ("none" and empty count as none), in design mode,
// or while the mouse is elsewhere.
TEST_F(FormPainter, NoQuickFillButtonWhereNoneBelongs) {
  struct Case {
    const char* attributes;
    bool design;
  };
  for (const Case& c :
       {Case{"clv:quick-fill=none", false}, Case{"clv:quick-fill=''", false}, Case{"clv:quick-fill=list", true}}) {
    Page page(std::string("<body><span id=c clv:control=text ") + c.attributes + ">x</span></body>", c.design);
    IHTMLPainter* painter = Attach(page);
    ASSERT_TRUE(painter);
    html::FireElementEvent(page.Node(u"c"), kMouseOver);
    for (const auto& image : Of(Draw(painter), gfx::CommandKind::Image))
      EXPECT_FALSE(IsPicture(image, editsurface::kQuickFillIcon)) << c.attributes;
    EXPECT_EQ(static_cast<editsurface::TFormPainterImpl*>(painter)->QuickFillRect().right, 0) << c.attributes;
  }
}

// The interface's answers: painter info, Notify, the late-bound Advise that does nothing,
// a null Advise that keeps the sink, and Detach dropping the element's events.
TEST_F(FormPainter, InterfaceAnswersAndDetach) {
  Page page("<body><span id=c clv:control=text clv:quick-fill=list>x</span></body>");
  IHTMLPainter* painter = Attach(page);
  ASSERT_TRUE(painter);
  HTML_PAINTER_INFO info{};
  EXPECT_EQ(painter->GetPainterInfo(&info), S_OK);
  EXPECT_EQ(info.lFlags, 0x22);
  EXPECT_EQ(info.lZOrder, 7);
  EXPECT_EQ(painter->GetPainterInfo(nullptr), E_POINTER);
  auto self = Query<IFormPainter>(painter, IID_IFormPainter);
  EXPECT_EQ(self->Advise(nullptr), S_OK);  // the host's sink stays
  html::FireElementEvent(page.Node(u"c"), kMouseOver);
  EXPECT_EQ(Of(Draw(painter), gfx::CommandKind::Image).size(), 1u);
  auto behavior = Query<IElementBehavior>(painter, IID_IElementBehavior);
  VARIANT value;
  platform::VariantInit(&value);
  EXPECT_EQ(behavior->Notify(0, nullptr), E_POINTER);
  EXPECT_EQ(behavior->Notify(0, &value), E_NOTIMPL);
  EXPECT_EQ(html::FireElementEvent(page.Node(u"c"), kMouseOut), 1);
  EXPECT_EQ(behavior->Detach(), S_OK);
  EXPECT_EQ(html::FireElementEvent(page.Node(u"c"), kMouseOver), 0);
}

}  // namespace form_painter_test
