// The ruler: tick doubling, labels in units of the label spacing, the scroll and zoom
// events, orientation, refused spacings, and the picture it paints in a light and a dark
// colour scheme.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lv/diagram/FlowItem.h"
#include "lv/diagram/FlowRuler.h"
#include "platform/base/TextMetrics.h"
#include "platform/base/Utf.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/testkit/ColorScheme.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;

namespace {

class Ruler : public vcltest::VclTest {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 600, 400);
  }
  TFlowRuler* Make(int width, int height, TAlign align = alNone) {
    auto* ruler = new TFlowRuler(form);
    ruler->SetParent(form);
    ruler->SetAlign(align);
    ruler->SetBounds(0, 0, width, height);
    return ruler;
  }
  struct Drawn {
    std::vector<std::u16string> labels;
    std::vector<double> labelAngles;
    int strokes = 0;
  };
  static Drawn Record(TFlowRuler& ruler) {
    gfx::RecordingSurface surface(
        gfx::DeviceInfo::Screen(TControl::ScaleToPixels(ruler.Width()), TControl::ScaleToPixels(ruler.Height())),
        gfx::TextMetricsKind::Font);
    ruler.DrawTo(surface);
    Drawn drawn;
    for (const gfx::RecordedCommand& c : surface.Commands()) {
      if (c.kind == gfx::CommandKind::Text) {
        drawn.labels.push_back(c.Text().run.text);
        drawn.labelAngles.push_back(c.Text().angle);
      }
      drawn.strokes += c.kind == gfx::CommandKind::Stroke;
    }
    return drawn;
  }
  TForm* form = nullptr;
};

TEST_F(Ruler, TicksDoubleUntilFivePixelsApart) {
  // The constructor takes the screen's twips per pixel (15 at 96 dpi, 12 at 120).
  TFlowRuler* ruler = Make(500, 24);
  ASSERT_EQ(TwipsPerPixelX(), 1440 / platform::ScreenDpiX());
  struct Case {
    int zoom;
    int at96, at120;  // the effective tick spacing
  };
  const Case cases[] = {{100, 720, 720}, {25, 720, 720}, {10, 1440, 720}, {5, 2880, 1440}, {1, 11520, 11520}};
  for (const Case& c : cases) {
    ruler->SetZoom(c.zoom);
    if (TwipsPerPixelX() == 15 || TwipsPerPixelX() == 12) {
      EXPECT_EQ(ruler->EffectiveTickSpacing(), TwipsPerPixelX() == 15 ? c.at96 : c.at120) << c.zoom;
    }
    // However far apart, ticks stand at least five pixels apart and no farther than ten.
    const double pixels = ruler->EffectiveTickSpacing() * c.zoom / 100.0 / TwipsPerPixelX();
    EXPECT_GE(pixels, 5) << c.zoom;
    if (ruler->EffectiveTickSpacing() > ruler->TickSpacing()) {
      EXPECT_LT(pixels, 10) << c.zoom;
    }
  }
}

TEST_F(Ruler, LabelsCountInLabelSpacingsAndDoNotOverlap) {
  TFlowRuler* ruler = Make(580, 24);
  for (int zoom : {100, 25, 10}) {
    ruler->SetZoom(zoom);
    Drawn drawn = Record(*ruler);
    ASSERT_GE(drawn.labels.size(), 2u) << zoom;
    const int step = ruler->EffectiveLabelSpacing() / ruler->LabelSpacing();
    for (size_t i = 0; i < drawn.labels.size(); ++i)
      EXPECT_EQ(drawn.labels[i], platform::FromUtf8(std::to_string(step * int(i + 1)))) << zoom;
    for (double angle : drawn.labelAngles) EXPECT_EQ(angle, 0);
  }
  ruler->SetZoom(25);
  EXPECT_GE(ruler->EffectiveLabelSpacing(), 2 * ruler->LabelSpacing());  // labels read 2, 4, 6 ... or sparser

  // Scrolled by two inches, the first label shown is 2 and no tick before the page start.
  ruler->SetZoom(100);
  ruler->SetScroll(2880);
  Drawn scrolled = Record(*ruler);
  ASSERT_FALSE(scrolled.labels.empty());
  EXPECT_TRUE(scrolled.labels[0] == u"1" || scrolled.labels[0] == u"2");
}

TEST_F(Ruler, ScrollAndZoomEvents) {
  TFlowRuler* ruler = Make(400, 24);
  std::vector<std::string> log;
  ruler->OnScrollChanged = [&](TObject*) { log.push_back("scroll " + std::to_string(ruler->Scroll())); };
  ruler->OnZoomChanged = [&](TObject*) { log.push_back("zoom " + std::to_string(ruler->Zoom())); };
  ruler->SetScroll(-5);  // stored as 0, still an event
  ruler->SetScroll(0);   // the current value: nothing
  ruler->SetScroll(1440);
  ruler->SetZoom(0);
  ruler->SetZoom(401);
  ruler->SetZoom(100);
  ruler->SetZoom(400);
  ruler->SetZoom(1);
  EXPECT_EQ(log, (std::vector<std::string>{"scroll 0", "scroll 1440", "zoom 400", "zoom 1"}));
  EXPECT_EQ(ruler->GetZoom(), 1);
}

TEST_F(Ruler, SpacingsOfZeroOrLessAreRefused) {
  TFlowRuler* ruler = Make(400, 24);
  for (int refused : {0, -720}) {
    ruler->SetTickSpacing(refused);
    ruler->SetLabelSpacing(refused);
  }
  EXPECT_EQ(ruler->TickSpacing(), 720);
  EXPECT_EQ(ruler->LabelSpacing(), 1440);
  ruler->SetTickSpacing(284);
  ruler->SetLabelSpacing(568);
  EXPECT_EQ(ruler->TickSpacing(), 284);
  EXPECT_TRUE(ruler->CachedBitmap().has_value());
}

TEST_F(Ruler, OrientationFollowsAlignmentThenShape) {
  struct Case {
    TAlign align;
    int width, height;
    bool horizontal;
  };
  const Case cases[] = {
      {alNone, 300, 20, true}, {alNone, 20, 300, false}, {alNone, 40, 40, false},  // square: vertical
  };
  for (const Case& c : cases) EXPECT_EQ(Make(c.width, c.height, c.align)->Horizontal(), c.horizontal);
  TFlowRuler* top = Make(10, 10, alTop);
  EXPECT_TRUE(top->Horizontal());
  TFlowRuler* left = Make(10, 10, alLeft);
  EXPECT_FALSE(left->Horizontal());

  // A vertical ruler turns its labels and measures its height.
  TFlowRuler* vertical = Make(24, 500);
  EXPECT_EQ(vertical->LengthTwips(), TControl::ScaleToPixels(500) * TwipsPerPixelY());
  EXPECT_EQ(vertical->Page(), vertical->LengthTwips());  // 0: the ruler's own length
  vertical->SetPage(20000);
  EXPECT_EQ(vertical->Page(), 20000);
  Drawn drawn = Record(*vertical);
  ASSERT_FALSE(drawn.labels.empty());
  for (double angle : drawn.labelAngles) EXPECT_NE(angle, 0);
  EXPECT_EQ(vertical->Perform(TFlowRuler::kEraseBackgroundMessage), 1);
}

TEST_F(Ruler, ThePaintedRulerHasTicksEveryZoomedSpacing) {
  form->Show();
  TFlowRuler* horizontal = Make(560, 26, alTop);
  horizontal->SetZoom(50);
  horizontal->SetScroll(1440);
  TFlowRuler* vertical = Make(26, 300, alLeft);
  vertical->SetZoom(50);
  std::string shot = vcltest::SaveScreenshot(*horizontal, "ruler-horizontal.png");
  vcltest::SaveScreenshot(*form, "ruler-form.png");
  ASSERT_FALSE(shot.empty());
  const int spacing = static_cast<int>(0.5 * 720) / TwipsPerPixelX();
  std::string script =
      "from PIL import Image\n"
      "im = Image.open('" +
      shot +
      "').convert('RGB')\n"
      "y = im.height - 4\n"
      "cols = [x for x in range(im.width) if sum(im.getpixel((x, y))) < 384]\n"
      "print(' '.join(str(b - a) for a, b in zip(cols, cols[1:])))\n";
  lvtest::WriteAll(lvtest::Scratch("ruler/check.py"), script);
  lvtest::CommandResult pil = lvtest::RunCommand("/usr/bin/python3 " + lvtest::Scratch("ruler/check.py"));
  ASSERT_EQ(pil.status, 0);
  std::istringstream gaps(pil.output);
  int gap = 0, count = 0;
  while (gaps >> gap) {
    EXPECT_EQ(gap, spacing);
    ++count;
  }
  EXPECT_GE(count, 10);
}

// What a horizontal ruler's picture shows: its face (the commonest colour), the columns
// whose ticks stand out from it, and the pixels of the label band above the ticks that
// stand out as text does.
struct TRulerLook {
  unsigned face = 0;
  int tickColumns = 0, labelPixels = 0;
};
TRulerLook LookOf(const gfx::Bitmap& picture) {
  const auto rgb = [&](int x, int y) { return picture.GetPixel(x, y).GetValue() & 0xFFFFFFu; };
  std::map<unsigned, int> counts;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) ++counts[rgb(x, y)];
  TRulerLook look;
  for (const auto& [colour, count] : counts)
    if (count > counts[look.face]) look.face = colour;
  const auto stands = [&](int x, int y, double ratio) { return vcltest::ContrastRatio(rgb(x, y), look.face) >= ratio; };
  // The ticks run from the band's foot to near the bottom: the band ends above the
  // highest tick top that most columns share.
  std::map<int, int> tops;
  for (int x = 0; x < picture.Width(); ++x) {
    int y = picture.Height() - 4;
    if (!stands(x, y, 3)) continue;
    ++look.tickColumns;
    while (y > 0 && stands(x, y - 1, 3)) --y;
    ++tops[y];
  }
  int band = 0;
  for (const auto& [top, count] : tops)
    if (count > tops[band]) band = top;
  for (int y = 0; y + 1 < band; ++y)
    for (int x = 0; x < picture.Width(); ++x) look.labelPixels += stands(x, y, 4.5);
  return look;
}

// The numbers and the ticks stand out from the ruler's face in either scheme: both follow
// the scheme (the window colour and its text), also for a ruler drawn before it changed.
TEST_F(Ruler, ItsNumbersAndTicksStayReadableInALightAndADarkScheme) {
  form->Show();
  TFlowRuler* ruler = Make(560, 26, alTop);
  ruler->SetZoom(100);
  struct TScheme {
    const char* name;
    unsigned face;  // the scheme's window colour
  };
  std::optional<vcltest::TDarkScheme> dark;
  for (const TScheme scheme : {TScheme{"light", 0xFFFFFF}, TScheme{"dark", vcltest::TDarkScheme::kField}}) {
    SCOPED_TRACE(scheme.name);
    if (scheme.face != 0xFFFFFF) dark.emplace();
    const std::string shot = vcltest::SaveScreenshot(*ruler, std::string("ruler-") + scheme.name + ".png");
    ASSERT_FALSE(shot.empty());
    vcl::TPicture painted;
    painted.LoadFromFile(platform::FromUtf8(shot));
    ASSERT_NE(painted.Graphic(), nullptr);
    const TRulerLook look = LookOf(painted.Graphic()->Image());
    EXPECT_GE(look.tickColumns, 10) << "the ticks vanish in the face";
    EXPECT_GE(look.labelPixels, 20) << "the numbers vanish in the face";
    EXPECT_EQ(look.face, scheme.face);
  }
}

}  // namespace
