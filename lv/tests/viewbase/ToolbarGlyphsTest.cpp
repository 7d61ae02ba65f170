// The toolbar glyphs as a button shows them, in a light and in a dark colour scheme: the
// smoothed edges of their letters blend with the button face and keep nothing of a mask
// colour.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>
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

INSTANTIATE_TEST_SUITE_P(Schemes, ToolbarGlyphs, testing::Values(EScheme::kLight, EScheme::kDark),
                         [](const auto& info) { return info.param == EScheme::kDark ? "Dark" : "Light"; });

}  // namespace
