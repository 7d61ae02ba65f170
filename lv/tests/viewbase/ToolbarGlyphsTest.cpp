// The toolbar glyphs as a button shows them, in a light and in a dark colour scheme: the
// smoothed edges of their letters blend with the button face and keep nothing of a mask
// colour.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "lv/viewbase/ToolbarGlyphs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/ColorScheme.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

enum class EScheme { kLight, kDark };

// Pixels tinted like the fuchsia mask colour (magenta to pink): red and blue both well
// above green. Neither the glyphs' inks nor a grey face nor the white and blue fills are.
int KeyTintedPixels(const QImage& picture) {
  int tinted = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c.red() - c.green() > 40 && c.blue() - c.green() > 40) ++tinted;
    }
  return tinted;
}

// Pixels that stand out from the face (the top-left pixel): the letter a user sees.
int StandingOut(const QImage& picture) {
  const int face = qGray(picture.pixel(0, 0));
  int out = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) out += std::abs(qGray(picture.pixel(x, y)) - face) > 40;
  return out;
}

// The letters drawn straight on the button (B, I, U, "1.", A) and on their own cards.
constexpr EToolbarGlyph kLetterGlyphs[] = {glBold, glItalic, glUnderline, glNumbers, glFontColor, glDate, glTextBox};

class ToolbarGlyphs : public VclTest, public testing::WithParamInterface<EScheme> {
 protected:
  void SetUp() override {
    if (GetParam() == EScheme::kDark) dark.emplace();
    form = New<TForm>(Application);
    form->SetBounds(0, 0, 600, 200);
    auto* dock = new TTBXDock(form);
    dock->SetParent(form);
    toolbar = new TTBXToolbar(form);
    toolbar->SetName(u"tlbFormatting");
    toolbar->SetImages(MakeToolbarImages(form));
    for (EToolbarGlyph glyph : kLetterGlyphs) {
      auto* item = new TTBXItem(form);
      item->SetImageIndex(glyph);
      toolbar->Items()->Add(item);
      buttons.push_back(item);
    }
    toolbar->SetCurrentDock(dock);
    form->Show();
  }
  void TearDown() override {
    delete form;
    VclTest::TearDown();
    dark.reset();
  }
  QImage Drawn(TTBXItem* item) {
    Application->ProcessMessages();
    const TRect r = toolbar->ItemRect(item);
    return peer::WidgetOf(*toolbar)->grab(QRect(r.Left, r.Top, r.Width(), r.Height())).toImage();
  }
  std::optional<TDarkScheme> dark;
  TForm* form = nullptr;
  std::vector<TTBXItem*> buttons;
  TTBXToolbar* toolbar = nullptr;
};

// Enabled and disabled.
TEST_P(ToolbarGlyphs, LetterEdgesBlendWithTheFaceAndKeepNoMaskColour) {
  for (bool enabled : {true, false})
    for (size_t i = 0; i < buttons.size(); ++i) {
      SCOPED_TRACE("glyph " + std::to_string(kLetterGlyphs[i]) + (enabled ? "" : ", disabled"));
      buttons[i]->SetEnabled(enabled);
      const QImage drawn = Drawn(buttons[i]);
      ASSERT_FALSE(drawn.isNull()) << "the button is not on the bar";
      EXPECT_GE(StandingOut(drawn), 6) << "no letter shows";
      EXPECT_EQ(KeyTintedPixels(drawn), 0) << "the letter's edges keep part of the mask colour";
    }
}

// Every glyph as a bar shows it, drawn in the light scheme and again in the dark one, each
// time on a window made in that scheme (its image list drawn under that palette).
class EveryToolbarGlyph : public VclTest {
 protected:
  struct Drawn {
    std::vector<QImage> glyphs;
    unsigned face = 0;  // the bar's colour, 0xRRGGBB
  };
  Drawn DrawAll(EScheme scheme) {
    std::optional<TDarkScheme> dark;
    if (scheme == EScheme::kDark) dark.emplace();
    auto* form = New<TForm>(Application);
    form->SetBounds(0, 0, 2600, 100);
    auto* dock = new TTBXDock(form);
    dock->SetParent(form);
    auto* bar = new TTBXToolbar(form);
    bar->SetImages(MakeToolbarImages(form));
    std::vector<TTBXItem*> items;
    for (int glyph = 0; glyph < glGlyphCount; ++glyph) {
      auto* item = new TTBXItem(form);
      item->SetImageIndex(glyph);
      bar->Items()->Add(item);
      items.push_back(item);
    }
    bar->SetCurrentDock(dock);
    form->Show();
    Application->ProcessMessages();
    Drawn drawn;
    drawn.face = ColorToRGB(clBtnFace);
    drawn.face = ((drawn.face & 0xFF) << 16) | (drawn.face & 0xFF00) | ((drawn.face >> 16) & 0xFF);
    for (TTBXItem* item : items) {
      const TRect r = bar->ItemRect(item);
      drawn.glyphs.push_back(peer::WidgetOf(*bar)->grab(QRect(r.Left, r.Top, r.Width(), r.Height())).toImage());
    }
    delete form;
    return drawn;
  }
  static unsigned Rgb(const QImage& picture, int x, int y) { return picture.pixel(x, y) & 0xFFFFFFu; }
  // Of the pixels the glyph covers in the light scheme (those not the bar's colour there), the
  // share that stands apart from the bar in `picture` (by 1.5 or more): how much of it a user
  // sees rather than the bar through it.
  static double ShownShare(const QImage& light, unsigned lightFace, const QImage& picture, unsigned face) {
    int covered = 0, shown = 0;
    for (int y = 0; y < light.height() && y < picture.height(); ++y)
      for (int x = 0; x < light.width() && x < picture.width(); ++x) {
        if (Rgb(light, x, y) == lightFace) continue;
        ++covered;
        shown += vcltest::ContrastRatio(Rgb(picture, x, y), face) >= 1.5;
      }
    return covered ? double(shown) / covered : 0;
  }
  static double MostContrast(const QImage& picture, unsigned face) {
    double most = 1;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) most = std::max(most, vcltest::ContrastRatio(Rgb(picture, x, y), face));
    return most;
  }
  // The edges between two of the glyph's own parts (neighbouring pixels, neither the bar's,
  // that stand apart by 2 or more) in `light`, and how many of them are still edges (apart by
  // 1.5 or more, neither the bar's) in `dark`.
  struct Edges {
    int light = 0, kept = 0;
  };
  static Edges InnerEdges(const QImage& light, unsigned lightFace, const QImage& dark, unsigned darkFace) {
    Edges edges;
    if (light.size() != dark.size()) return edges;
    for (int y = 0; y < light.height(); ++y)
      for (int x = 0; x < light.width(); ++x)
        for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
          if (nx >= light.width() || ny >= light.height()) continue;
          const unsigned a = Rgb(light, x, y), b = Rgb(light, nx, ny);
          if (a == lightFace || b == lightFace || vcltest::ContrastRatio(a, b) < 2) continue;
          ++edges.light;
          const unsigned da = Rgb(dark, x, y), db = Rgb(dark, nx, ny);
          if (da != darkFace && db != darkFace && vcltest::ContrastRatio(da, db) >= 1.5) ++edges.kept;
        }
    return edges;
  }
};

// In either scheme a glyph's lines stand out from the bar (3 and more). In the dark one about
// as much of it shows apart from the bar as in the light one (the Save disk is no navy hole
// in the dark bar), and its parts keep their edges: a page laid over another keeps its
// outline (Copy shows two outlined pages, not two white blocks). The light scheme is the
// measure, so it passes the last two by itself.
TEST_F(EveryToolbarGlyph, StandsOutAndKeepsItsPartsInBothSchemes) {
  const Drawn light = DrawAll(EScheme::kLight), dark = DrawAll(EScheme::kDark);
  ASSERT_EQ(light.glyphs.size(), size_t(glGlyphCount));
  ASSERT_EQ(dark.glyphs.size(), size_t(glGlyphCount));
  EXPECT_LT(vcltest::ContrastRatio(dark.face, 0), 3) << "the dark scheme's bar is dark";
  for (int glyph = 0; glyph < glGlyphCount; ++glyph) {
    SCOPED_TRACE("glyph " + std::to_string(glyph));
    const QImage &l = light.glyphs[glyph], &d = dark.glyphs[glyph];
    ASSERT_FALSE(l.isNull() || d.isNull()) << "the button is not on the bar";
    EXPECT_GE(MostContrast(l, light.face), 3) << "light scheme: the glyph's lines do not stand out";
    EXPECT_GE(MostContrast(d, dark.face), 3) << "dark scheme: the glyph's lines do not stand out";
    const double lightShown = ShownShare(l, light.face, l, light.face);
    const double darkShown = ShownShare(l, light.face, d, dark.face);
    const Edges edges = InnerEdges(l, light.face, d, dark.face);
    // A light part's dark outline is lost in the dark bar; the rest shows.
    EXPECT_GE(darkShown, 0.65 * lightShown) << "dark scheme: the glyph vanishes in the bar: " << darkShown
                                            << " of it shows, " << lightShown << " in the light scheme";
    if (edges.light >= 4) {
      EXPECT_GE(edges.kept * 4, edges.light * 3)
          << "dark scheme: of " << edges.light << " edges between the glyph's parts " << edges.kept << " are left";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, ToolbarGlyphs, testing::Values(EScheme::kLight, EScheme::kDark),
                         [](const auto& info) { return info.param == EScheme::kDark ? "Dark" : "Light"; });

}  // namespace
