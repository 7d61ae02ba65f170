// The format dialog through the modal driver: a style loaded and written back unchanged,
// mixed values that stay unset, the fill's dependants, indents in the display unit,
// spacings in points, the default font name, the arrow sizes, and the page choices of
// Configure.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/document/Style.h"
#include "lv/diagram/Drawcombobox.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/tests/dialogs/StyleDialogFixture.h"
#include "lv/viewbase/BorderPage.h"
#include "lv/viewbase/FontPage.h"
#include "platform/vcl/Menus.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Tests go through Run, which builds a fresh dialog, shows it modally and lets a script read or
// change its controls. What OK wrote is checked on the style after Run returns.
// ConfigureNamesShowsAndHidesPages alone builds its own dialogs, since it needs no modal loop.
class StylePropertyDialogTest : public lvtest::StyleDialogTest {
 protected:
  // The dialog goes before the base TearDown, so its destructor still runs with the fixture's
  // settings and application state in place; left to the member's own destruction it would come
  // after.
  void TearDown() override {
    dialog.reset();
    lvtest::StyleDialogTest::TearDown();
  }
  // Shows the dialog on the style and runs the script; OK unless the script closes it.
  int Run(CStyle& style, const std::function<void(TStylePropertyDialog&)>& script = {}) {
    // Destroyed first because the assignment below builds the new dialog before releasing the old
    // one, and two would exist side by side.
    dialog.reset();
    dialog = std::make_unique<TStylePropertyDialog>(Application);
    dialog->SetStyle(&style);
    // The third argument picks the page in front, here Font, so scripts that work on another page
    // call ChooseTab first.
    dialog->Configure(sdmBorders, spAll, spFont, shNone);
    // Registered before ShowModal, which does not return until the dialog has a result. Capturing
    // by reference is fine because the callback runs inside this call.
    ExpectModal(u"StylePropertyDialog", [&](TCustomForm&) {
      if (script) script(*dialog);
      // A script that already pressed Cancel keeps its mrCancel; pressing OK on top of it would
      // write the controls back.
      if (dialog->ModalResult() == mrNone) Click(*dialog->btnOk);
    });
    return dialog->ShowModal();
  }
  // Finds the item by component name and calls its handler directly with a null sender, so no menu
  // has to be open.
  static void ChooseMenuItem(TComponent& owner, const std::u16string& name) {
    Find<TTBXItem>(owner, name).OnClick(nullptr);
  }

  std::unique_ptr<TStylePropertyDialog> dialog;
};

// A style that differs from the defaults in every attribute the dialog shows.
void FillStyle(CStyle& s) {
  s.SetFontName(u"Verdana");
  s.SetFontSize(12);
  s.SetColor(0x0000FF);
  s.SetBold(true);
  s.SetUnderline(true);
  s.SetBorderColor(0x00FF00);
  s.SetBorderWidth(20);
  s.SetBorderStyle(CStyle::bdrDash);
  s.SetBorderTop(true);
  s.SetBorderRight(true);
  s.SetConnectorStyle(CStyle::conRightAngle);
  s.SetArrowBegin(CStyle::arrFilledArrow);
  s.SetArrowBeginSize(4);
  s.SetArrowEnd(CStyle::arrEmptyCircle);
  s.SetTextAlign(CStyle::txaCenter);
  s.SetVerticalAlign(CStyle::vtaBottom);
  s.SetLineSpacing(CStyle::lspDouble);
  s.SetNumbering(CStyle::numNumbers);
  // Lengths are in twips: 720 / 1440 shows as 0.5 inch, and the spacing of 120 / 20 as 6 points.
  s.SetIndentLeft(720);
  s.SetSpacingBefore(120);
  s.SetBackgroundColor(0xFFFF00);
  s.SetPatternStyle(CStyle::patCross);
  s.SetPatternColor(0x800000);
  s.SetShadow(true);
  s.SetShadowColor(0x404040);
}

}  // namespace

TEST_F(StylePropertyDialogTest, AStyleLoadsIntoEveryPageAndOnlyTheChangeEntersTheMask) {
  CStyle style;
  FillStyle(style);
  CStyle before;
  // The expected result is built by hand: a copy of the loaded style plus the one change the
  // script makes. Equal descriptions then show that no other attribute moved on the way through
  // the controls.
  before.CopyStyleAttrs(&style, CStyle::cpyAll);
  before.SetTextAlign(CStyle::txaRight);
  EXPECT_EQ(Run(style,
                [](TStylePropertyDialog& d) {
                  EXPECT_EQ(d.cbHorizontal->Text(), u"Center");
                  EXPECT_EQ(d.cbVertical->Text(), u"Bottom");
                  EXPECT_EQ(d.cbLineSpacing->Text(), u"Double");
                  EXPECT_EQ(d.cbArrowEnd->Text(), u"Circle");
                  EXPECT_TRUE(d.sbNumbers->Down());
                  EXPECT_EQ(d.seIndentLeft->Value(), 0.5);  // inches
                  EXPECT_EQ(d.seSpacingBefore->Value(), 6);
                  EXPECT_TRUE(d.lblPatternColor->Enabled());  // a hatch
                  EXPECT_EQ(d.cbShadowColor->SelectedColor(), 0x404040);
                  ChooseTab(*d.pcPages, u"Paragraph");
                  Choose(*d.cbHorizontal, u"Right");
                }),
            mrOk);
  EXPECT_EQ(std::u16string(style.GetDescription()), before.GetDescription());
  EXPECT_EQ(style.GetArrowBeginSize(), 4);
  EXPECT_TRUE(style.GetShadow());
  // Values written back unchanged set no bit: the mask names the one change.
  EXPECT_EQ(style.GetMask(), CStyle::mskTextAlign);
}

TEST_F(StylePropertyDialogTest, MixedAttributesLoadWithoutValueAndStayUnsetOnOk) {
  CStyle style;
  // The overlay mask marks the attributes as mixed, and the emptied mask makes sure that a bit
  // found after OK was set by the dialog.
  style.SetOverlayMask(CStyle::mskAll);
  style.ClearMask();
  EXPECT_EQ(Run(style,
                [](TStylePropertyDialog& d) {
                  // An ItemIndex of -1 means no entry is chosen; 0 would be a real value that OK
                  // could write.
                  for (TComboBox* list : {d.cbHorizontal, d.cbVertical, d.cbLineSpacing, d.cbArrowBegin, d.cbArrowEnd,
                                          d.cbConnectorType, d.bpBorder->cbWidth})
                    EXPECT_EQ(list->ItemIndex(), -1) << lvtest::Utf8(list->Name());
                  EXPECT_EQ(d.bpBorder->cbStyle->ItemIndex(), -1);
                  EXPECT_EQ(d.cbPattern->ItemIndex(), -1);
                  // The text is compared because an empty box has to differ from one that shows 0,
                  // which is a valid indent or spacing.
                  for (TSpinEdit* box :
                       {d.seIndentLeft, d.seIndentRight, d.seIndentFirst, d.seSpacingBefore, d.seSpacingAfter})
                    EXPECT_EQ(box->Text(), u"") << lvtest::Utf8(box->Name());
                  for (TmbXPJustCombo* picker :
                       {d.cbFillColor, d.cbPatternColor, d.cbShadowColor, d.bpBorder->cbColor, d.fpFont->cbColor})
                    EXPECT_EQ(picker->SelectedColor(), static_cast<TColor>(CStyle::clIndeterminate));
                  int top, bottom, left, right;
                  d.bpBorder->GetBorders(top, bottom, left, right);
                  // Each side reports 2 when mixed, so four mixed sides give 4 * 2 = 8.
                  EXPECT_EQ(top + bottom + left + right, 8);  // all four mixed
                  // "No numbering" must be up as well, since pressed it would state a value
                  // instead of leaving the attribute open.
                  EXPECT_FALSE(d.sbBullets->Down() || d.sbNumbers->Down() || d.sbNoNumbering->Down());
                  EXPECT_EQ(d.fpFont->ebFont->Text(), u"");
                  EXPECT_EQ(d.fpFont->xbUnderline->State(), cbGrayed);
                }),
            mrOk);
  EXPECT_EQ(style.GetMask(), 0u);
}

TEST_F(StylePropertyDialogTest, NoFillDisablesPatternAndShadowAndWritesNoShadow) {
  CStyle style;
  // Starts with a shadow, so the false read at the end can only come from the dialog's write.
  style.SetShadow(true);
  Run(style, [](TStylePropertyDialog& d) {
    EXPECT_TRUE(d.pnlShadow->Enabled());
    // Taking the fill away passes on to its dependants: the pattern panel and the shadow colour
    // are disabled, and the shadow colour itself drops to none, which OK then stores as no shadow.
    ChooseMenuItem(d, u"tbiFillColorNone");
    EXPECT_EQ(d.cbFillColor->SelectedColor(), clNoColor);
    EXPECT_FALSE(d.pnlPattern->Enabled());
    EXPECT_FALSE(d.cbShadowColor->Enabled());
    EXPECT_EQ(d.cbShadowColor->SelectedColor(), clNoColor);
  });
  // The picker's clNoColor is translated to the style's own constant for no colour.
  EXPECT_EQ(style.GetBackgroundColor(), CStyle::clNone);
  EXPECT_FALSE(style.GetShadow());
  // The bit matters as much as the value, because only attributes named in the mask count as
  // changed.
  EXPECT_TRUE(style.GetMask() & CStyle::mskShadow);
}

TEST_F(StylePropertyDialogTest, IndentsFollowTheDisplayUnitAndSpacingsArePoints) {
  struct Case {
    int unit;
    const char16_t* suffix;
    double shown;
  };
  // 567 twips are one centimetre (1440 / 2.54 = 566.9) and 567 / 1440 = 0.394 inch, shown as 0.39;
  // the last case shows the twips themselves.
  for (const Case c : {Case{1, u" cm", 1.0}, Case{0, u" in", 0.39}, Case{3, u" tw", 567}}) {
    SCOPED_TRACE(c.unit);
    // Stored before Run, which builds a new dialog for each unit.
    settings->SetNumeric(u"\\General\\Display", u"DisplayUnits", c.unit);
    CStyle style;
    style.SetIndentLeft(567);
    style.SetSpacingAfter(30);
    Run(style, [&c](TStylePropertyDialog& d) {
      EXPECT_NEAR(d.seIndentLeft->Value(), c.shown, 0.005);
      EXPECT_EQ(d.lblIndentUnits[0]->Caption(), c.suffix);
      // Spacings are whole points whatever the display unit: 30 / 20 = 1.5 shows as 1, and OK
      // writes 1 * 20 = 20 twips back.
      EXPECT_EQ(d.seSpacingAfter->Value(), 1);  // 30 twips: 1 pt
    });
    // The rounded 0.39 inch gives about 562 twips, so the exact value comes back only for the
    // other two units.
    if (c.unit != 0) {  // inches show two decimals only
      EXPECT_EQ(style.GetIndentLeft(), 567);
    }
    EXPECT_EQ(style.GetSpacingAfter(), 20);
  }
}

TEST_F(StylePropertyDialogTest, AnEmptyFontNameBecomesTheDefaultEvenWhenCancelled) {
  CStyle style;
  style.SetFontName(u"");
  // Cancel skips the write done by OK, so the default name must reach the style by another path.
  EXPECT_EQ(Run(style, [](TStylePropertyDialog& d) { Click(*d.btnCancel); }), mrCancel);
  EXPECT_EQ(std::u16string(style.GetFontName()), TStylePropertyDialog::kDefaultFontName);
}

TEST_F(StylePropertyDialogTest, ArrowNoneDisablesItsSizeWhichIsStillWritten) {
  CStyle style;
  style.SetArrowBegin(CStyle::arrFilledArrow);
  style.SetArrowBeginSize(3);
  Run(style, [](TStylePropertyDialog& d) {
    EXPECT_TRUE(d.seArrowBeginSize->Enabled());
    ChooseTab(*d.pcPages, u"Borders");
    // Set while the box is still enabled; choosing None afterwards greys it out but leaves the 5
    // in it, and OK reads it all the same.
    d.seArrowBeginSize->SetValue(5);
    Choose(*d.cbArrowBegin, u"None");
    EXPECT_FALSE(d.seArrowBeginSize->Enabled());
    EXPECT_FALSE(d.lblArrowBeginSize->Enabled());
  });
  EXPECT_EQ(style.GetArrowBegin(), CStyle::arrNone);
  EXPECT_EQ(style.GetArrowBeginSize(), 5);
}

TEST_F(StylePropertyDialogTest, AFontSizeOutsideTheListIsKept) {
  CStyle style;
  style.SetFontSize(11);
  // Without a script OK is pressed at once, so 11 only travels from the style into the control and
  // back.
  Run(style);
  EXPECT_EQ(style.GetFontSize(), 11);
}

TEST_F(StylePropertyDialogTest, ConfigureNamesShowsAndHidesPages) {
  // Never shown: page names, visibility and help contexts have to be right after construction and
  // Configure alone.
  TStylePropertyDialog d(Application);
  EXPECT_EQ(d.HelpContext(), TStylePropertyDialog::kHelpFont);
  d.Configure(sdmLines, spFont | spBorder | spBackground, spBorder | spBackground, 0x101);
  EXPECT_EQ(d.tsBorder->Caption(), u"Lines");
  EXPECT_EQ(d.tsBackground->Caption(), u"Fill");
  EXPECT_FALSE(d.tsParagraph->TabVisible());
  EXPECT_EQ(d.pcPages->ActivePage(), d.tsBorder);  // the first set bit
  EXPECT_EQ(d.HelpContext(), TStylePropertyDialog::kHelpLines);
  EXPECT_FALSE(d.bpBorder->btnTop->Visible());
  EXPECT_FALSE(d.pnlIndentation->Visible());
  EXPECT_TRUE(d.pnlConnector->Visible());

  // A new dialog for each case, so nothing hidden by an earlier Configure carries over.
  TStylePropertyDialog text(Application);
  text.Configure(sdmBorders, spAll, spParagraph, shConnector | shConnectorType);
  EXPECT_EQ(text.tsBorder->Caption(), u"Borders");
  EXPECT_EQ(text.tsBackground->Caption(), u"Shading");
  EXPECT_EQ(text.tsBackground->HelpContext(), TStylePropertyDialog::kHelpShading);
  // The dialog's help context follows the active page, while each page keeps its own, as the
  // Shading one above shows.
  EXPECT_EQ(text.HelpContext(), TStylePropertyDialog::kHelpParagraph);
  EXPECT_FALSE(text.pnlConnector->Visible());
  EXPECT_FALSE(text.cbConnectorType->Enabled());

  TStylePropertyDialog other(Application);
  // A mode that is neither borders nor lines gets the combined caption, where "&&" draws a single
  // "&". With no start page bit set, the Font page comes first.
  other.Configure(7, spAll, 0, shNone);
  EXPECT_EQ(other.tsBorder->Caption(), u"Borders && Lines");
  EXPECT_EQ(other.pcPages->ActivePage(), other.tsFont);
}
