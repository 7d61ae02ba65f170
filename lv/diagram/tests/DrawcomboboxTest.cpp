// The style pickers: their lists, setters and refusals, and what they draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/diagram/Drawcombobox.h"
#include "platform/gfx/QtSurface.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;

namespace {

class Pickers : public vcltest::VclTest {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 300, 200);
    form->Show();
  }
  template <class T>
  T* Make(std::u16string_view name) {
    T* box = new T(form);
    box->SetName(name);
    box->SetParent(form);
    box->SetBounds(10, 10, 120, 23);
    return box;
  }
  static std::vector<std::u16string> Texts(const TCustomComboBox& box) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < box.Items().Count(); ++i) texts.push_back(box.Items().Strings(i));
    return texts;
  }
  // The open list drawn on a picture of its size, saved under `name` in the screenshots.
  static gfx::Bitmap DrawList(TCustomComboBox& box, const std::string& name) {
    TRect r = box.DropDownRect();
    gfx::ImageSurface surface(r.Width(), r.Height());
    box.PaintDropDown(surface);
    surface.Save(vcltest::SaveScreenshot(box, name + "-field.png") + "-list.png", gfx::ImageFormat::Png);
    return surface.ToBitmap();
  }
  TForm* form = nullptr;
};

using Texts_ = std::vector<std::u16string>;

TEST_F(Pickers, FillStylesListOnlyTheTextedSolidAndClearAndKeepUnlistedStylesOut) {
  auto* box = Make<TFillStyleComboBox>(u"cbPatternStyle");
  EXPECT_EQ(box->Style(), csOwnerDrawFixed);
  EXPECT_EQ(box->ItemHeight(), 17);
  EXPECT_EQ(box->Height(), 23);
  box->SetSolidText(u"Solid");
  box->SetMaxFillStyle(bsDiagCross);  // rebuilds with the text
  EXPECT_EQ(Texts(*box), (Texts_{u"FillStyle 1", u"FillStyle 3", u"FillStyle 4", u"FillStyle 5", u"FillStyle 6",
                                 u"FillStyle 7", u"FillStyle 8"}));
  box->SetFillStyle(bsCross);
  EXPECT_EQ(box->ItemIndex(), 5);
  box->SetFillStyle(bsClear);  // no item holds it
  EXPECT_EQ(box->FillStyle(), bsCross);
  EXPECT_EQ(box->ItemIndex(), 5);
  box->SetPenColor(clRed);  // the clear item is missing: the selection stays
  EXPECT_EQ(box->FillStyle(), bsCross);
  EXPECT_EQ(box->ItemIndex(), 5);

  // The maximum limits the setter, not the list.
  box->SetMaxFillStyle(bsVertical);
  EXPECT_EQ(box->Items().Count(), 7);
  box->SetFillStyle(bsFDiagonal);
  EXPECT_EQ(box->FillStyle(), bsCross);
  box->SetFillStyle(bsHorizontal);
  EXPECT_EQ(box->FillStyle(), bsHorizontal);

  // Choosing an item takes its object as the value, then the change event runs.
  std::vector<TBrushStyle> changes;
  box->OnChange = [&](TObject*) { changes.push_back(box->FillStyle()); };
  vcltest::Choose(*box, u"FillStyle 8");
  EXPECT_EQ(changes, std::vector<TBrushStyle>{bsDiagCross});
}

TEST_F(Pickers, FillSwatchesShowTheHatchInThePenColour) {
  auto* box = Make<TFillStyleComboBox>(u"cbPatternStyle");
  box->SetSolidText(u"Solid");
  box->SetClearText(u"None");
  box->SetMaxFillStyle(bsDiagCross);
  box->SetPenColor(clRed);
  box->SetFillStyle(bsSolid);  // the highlighted item is the solid one
  gfx::Bitmap list = DrawList(*box, "fill-picker");
  // Item i spans rows 1 + 17 i ... 17 (i + 1); the swatch is inset by 4 and 2.
  auto redIn = [&](int item) {
    int count = 0;
    for (int y = 1 + 17 * item + 3; y < 17 * (item + 1) - 2; ++y)
      for (int x = 6; x < list.Width() - 6; ++x) count += list.GetPixel(x, y) == gfx::Color(255, 0, 0);
    return count;
  };
  EXPECT_EQ(redIn(0), 0);  // the highlighted solid item: its text in the highlight's colour
  for (int item = 3; item < 8; ++item) EXPECT_GT(redIn(item), 20) << "hatch item " << item;
}

TEST_F(Pickers, LineStylesFollowTheirMaximum) {
  auto* box = Make<TLineStyleComboBox>(u"cbStyle");
  EXPECT_EQ(box->LineStyle(), psDot);
  box->HandleNeeded();
  EXPECT_EQ(Texts(*box), (Texts_{u"LineStyle 1", u"LineStyle 2", u"LineStyle 3", u"LineStyle 4", u"LineStyle 5"}));
  EXPECT_EQ(box->ItemIndex(), 2);
  box->SetMaxLineStyle(psDashDot);
  EXPECT_EQ(box->Items().Count(), 4);
  box->SetLineStyle(psDashDotDot);  // above the maximum
  EXPECT_EQ(box->LineStyle(), psDot);
  box->SetLineStyle(psDashDot);
  EXPECT_EQ(box->ItemIndex(), 3);
  box->SetShowOutline(true);
  DrawList(*box, "line-style-picker");
}

TEST_F(Pickers, LineWidthsBuildTheirRangeAndRefuseAStepOfZeroOrLess) {
  auto* box = Make<TLineWidthComboBox>(u"cbWidth");
  box->SetMaxLineWidth(9);
  box->SetIncLineWidth(2);
  EXPECT_EQ(Texts(*box), (Texts_{u"1", u"3", u"5", u"7", u"9"}));
  box->SetLineWidth(7);
  EXPECT_EQ(box->LineWidth(), 7);
  EXPECT_EQ(box->ItemIndex(), 3);
  box->SetLineWidth(4);  // no item holds it: the first item's width
  EXPECT_EQ(box->LineWidth(), 1);
  EXPECT_EQ(box->ItemIndex(), 0);
  for (int step : {0, -3}) {
    box->SetIncLineWidth(step);
    EXPECT_EQ(box->IncLineWidth(), 2);
    EXPECT_EQ(box->Items().Count(), 5);
  }
  // A range that no item fits empties the list; the value is then 0.
  box->SetMinLineWidth(10);
  EXPECT_EQ(box->Items().Count(), 0);
  EXPECT_EQ(box->LineWidth(), 0);
  // A range to the largest int ends, listing its first steps.
  box->SetMinLineWidth(1);
  box->SetMaxLineWidth(2147483647);
  EXPECT_EQ(box->Items().Count(), TLineWidthComboBox::kMaxWidthItems);
}

TEST_F(Pickers, LineWidthLabelsUseTheMultiplierOrTheCustomTexts) {
  auto* box = Make<TLineWidthComboBox>(u"cbWidth");
  box->SetWidthMultiplier(0.5);
  box->HandleNeeded();
  int plain = box->WidestLabel();
  EXPECT_GT(plain, 4);
  box->SetLineWidth(3);
  DrawList(*box, "line-width-picker");

  box->Items().Clear();
  box->Items().AddObject(u"Hairline", reinterpret_cast<TObject*>(std::intptr_t(1)));
  box->Items().AddObject(u"Heavy", reinterpret_cast<TObject*>(std::intptr_t(6)));
  box->SetUseCustomWidths(true);
  box->BuildList();
  EXPECT_EQ(Texts(*box), (Texts_{u"Hairline", u"Heavy"}));
  EXPECT_GT(box->WidestLabel(), plain);
  box->SetLineWidth(6);
  EXPECT_EQ(box->ItemIndex(), 1);
}

TEST_F(Pickers, ToolComboBoxButtonWidthFlatnessAndFocusOnCloseUp) {
  auto* box = Make<TToolComboBox>(u"cbZoom");
  int initial = box->ButtonWidth();
  for (int refused : {13, 33}) {
    box->SetButtonWidth(refused);
    EXPECT_EQ(box->ButtonWidth(), initial);
  }
  box->SetButtonWidth(14);
  EXPECT_EQ(box->ButtonWidth(), 14);
  EXPECT_TRUE(box->Flat());
  EXPECT_FALSE(box->Ctl3D());
  box->SetFlat(false);
  EXPECT_TRUE(box->Ctl3D());
  box->SetFlat(true);

  // Disabled, the box takes its parent's colour; enabled again, its own.
  box->SetColor(clYellow);
  form->SetColor(clBtnFace);
  box->SetEnabled(false);
  EXPECT_EQ(box->Color(), clBtnFace);
  box->SetEnabled(true);
  EXPECT_EQ(box->Color(), clYellow);

  box->Items().Add(u"100%");
  Application->SetMainForm(form);
  box->SetFocus();
  box->SetDroppedDown(true);
  box->SetDroppedDown(false);
  EXPECT_FALSE(box->Focused());
  box->SetKeepFocus(true);
  box->SetFocus();
  box->SetDroppedDown(true);
  box->SetDroppedDown(false);
  EXPECT_TRUE(box->Focused());
  Application->SetMainForm(nullptr);
  vcltest::SaveScreenshot(*form, "tool-combo.png");
}

}  // namespace
