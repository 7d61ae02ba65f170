// The border and font pages: what the host sets, what the controls then show, and what
// the host reads back.

#include <gtest/gtest.h>

#include "lv/diagram/Drawcombobox.h"
#include "lv/viewbase/BorderPage.h"
#include "lv/viewbase/FontPage.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Exercises the border page and the font page through a real shown form: a test sets values as the
// host would, or works the controls as a user would, then checks both the controls and the values
// read back. Host builds the form and the page and leaves the form in a shared field, so that
// field refers to the page hosted last. Mixed values, values without a list item and the no-line
// state get the closest checks, because there the controls and the value read back can differ.
class FormatPagesTest : public VclTest {
 protected:
  // The page sits 8 pixels in from the form's top left, and the 16 added to each client dimension
  // leaves the same margin on the far sides. A second call in one test makes a new form and
  // overwrites the field.
  template <class Page>
  Page* Host() {
    form = New<TForm>(Application);
    form->SetClientWidth(Page::kWidth + 16);
    form->SetClientHeight(Page::kHeight + 16);
    auto* page = new Page(form);
    page->SetParent(form);
    page->SetLeft(8), page->SetTop(8);
    form->Show();
    return page;
  }
  // The order is top, bottom, left, right. The tests below depend on it: a click at the preview's
  // top edge changes element 0, and a mixed element 1 is checked on the bottom button.
  static std::array<int, 4> Sides(const TBorderPage& page) {
    std::array<int, 4> s{};
    page.GetBorders(s[0], s[1], s[2], s[3]);
    return s;
  }
  TForm* form = nullptr;
};

}  // namespace

TEST_F(FormatPagesTest, TheBorderPageStartsBlackWithTheFirstWidthAndElevenSamples) {
  TBorderPage* page = Host<TBorderPage>();
  EXPECT_EQ(page->GetBorderColor(), clBlack);
  EXPECT_EQ(page->cbWidth->Count(), 11);
  EXPECT_EQ(page->GetBorderWidth(), 5);
  for (int i = 0; i < page->cbWidth->Count(); ++i) EXPECT_NE(page->cbWidth->Items().Objects(i), nullptr);
  EXPECT_TRUE(page->btnNone->Down());
  EXPECT_EQ(page->tbiNoLine->Caption(), u"No Line");
}

TEST_F(FormatPagesTest, NoLineDisablesSizeAndTypeWhateverTheStyleBoxHolds) {
  TBorderPage* page = Host<TBorderPage>();
  // The dash is chosen first so that the style box holds something to come back to. No line must
  // not overwrite it: once red is set, the style reads 1 again without being set a second time.
  page->SetBorderStyle(static_cast<int>(psDash));
  EXPECT_EQ(page->GetBorderStyle(), 1);
  page->SetBorderStyle(TBorderPage::kNoLineStyle);
  EXPECT_EQ(page->GetBorderColor(), clNoColor);
  EXPECT_EQ(page->GetBorderStyle(), TBorderPage::kNoLineStyle);
  EXPECT_FALSE(page->cbWidth->Enabled());
  EXPECT_FALSE(page->cbStyle->Enabled());
  EXPECT_FALSE(page->lblSize->Enabled());
  page->SetBorderColor(clRed);
  EXPECT_TRUE(page->cbWidth->Enabled());
  EXPECT_EQ(page->GetBorderStyle(), 1) << "a colour brings the line style back";
}

TEST_F(FormatPagesTest, SidesShowOutsideNoneAndMixedAndThePreviewToggles) {
  TBorderPage* page = Host<TBorderPage>();
  page->SetBorders(1, 1, 1, 1);
  EXPECT_TRUE(page->btnOutside->Down());
  EXPECT_FALSE(page->btnNone->Down());
  // The point 30, 10 is in reach of the top edge only, so the sides go from 1,1,1,1 to 0,1,1,1.
  // The next click at 12, 12 reaches top and left, and each flips on its own: top goes back on
  // while left goes off.
  page->OnPreviewMouseDown(page->imgPreview, TMouseButton::mbLeft, 0, 30, 10);
  EXPECT_FALSE(page->btnTop->Down());
  EXPECT_FALSE(page->btnOutside->Down()) << "one side off releases the box";
  EXPECT_EQ(Sides(*page), (std::array<int, 4>{0, 1, 1, 1}));
  page->OnPreviewMouseDown(page->imgPreview, TMouseButton::mbLeft, 0, 12, 12);
  EXPECT_EQ(Sides(*page), (std::array<int, 4>{1, 1, 0, 1})) << "near the corner both sides toggle";

  // A 2 stands for a mixed side. Its button cannot show that, so the page has to keep the given
  // value apart from the button state, or the host would read back 0 for the bottom.
  page->SetBorders(1, 2, 0, 0);
  EXPECT_FALSE(page->btnBottom->Down()) << "a mixed side stays up";
  EXPECT_FALSE(page->btnNone->Down());
  EXPECT_FALSE(page->btnOutside->Down());
  EXPECT_EQ(Sides(*page), (std::array<int, 4>{1, 2, 0, 0})) << "stored as given";
  Click(*page->btnNone);
  EXPECT_EQ(Sides(*page), (std::array<int, 4>{0, 0, 0, 0}));
  Click(*page->btnOutside);
  EXPECT_EQ(Sides(*page), (std::array<int, 4>{1, 1, 1, 1}));
}

TEST_F(FormatPagesTest, AWidthWithoutItsItemLeavesNoSelection) {
  TBorderPage* page = Host<TBorderPage>();
  page->SetBorderWidth(40);
  EXPECT_EQ(page->GetBorderWidth(), 40);
  // There is an item for 40 but none for 25. The page does not pick the nearest width: the
  // selection is cleared and the width reads as 0.
  page->SetBorderWidth(25);
  EXPECT_EQ(page->cbWidth->ItemIndex(), -1);
  EXPECT_EQ(page->GetBorderWidth(), 0);
}

TEST_F(FormatPagesTest, TheColourMenuSetsTheColourAndNoLine) {
  TBorderPage* page = Host<TBorderPage>();
  page->tbiColorPalette->PickColor(clGreen);
  page->tbiColorPalette->Click();
  EXPECT_EQ(page->GetBorderColor(), clGreen);
  page->tbiNoLine->Click();
  EXPECT_EQ(page->GetBorderColor(), clNoColor);
  EXPECT_FALSE(page->cbStyle->Enabled());
}

TEST_F(FormatPagesTest, TheFontListLeavesOutTheDefaultAndOddFamilies) {
  TFontPage* page = Host<TFontPage>();
  // A filled list is required first, since the three absent names would prove nothing about an
  // empty one.
  EXPECT_GT(page->lbFont->Count(), 0);
  for (const char16_t* name : {u"Default", u"Roman", u"Script"}) EXPECT_EQ(page->lbFont->Items().IndexOf(name), -1);
  EXPECT_EQ(page->ebStyle->Text(), u"Regular");
  EXPECT_EQ(page->lbSize->Count(), 7);
  EXPECT_EQ(page->cbColor->SelectedColor(), clNoColor);
}

TEST_F(FormatPagesTest, AFontNameInOtherLetterCaseSelectsThatFont) {
  TFontPage* page = Host<TFontPage>();
  // Taking whichever font comes first keeps the test independent of the fonts installed on the
  // machine.
  const std::u16string installed = page->lbFont->Items().Strings(0);
  std::u16string shouted = installed;
  // Only the ASCII letters a to z are raised, by the fixed distance of 32 between the two cases;
  // other characters stay as they are. The sample must then carry the list's spelling, not the one
  // passed in.
  for (char16_t& c : shouted) c = (c >= u'a' && c <= u'z') ? c - 32 : c;
  page->SetFontName(shouted);
  EXPECT_EQ(page->lbFont->ItemIndex(), 0);
  EXPECT_EQ(page->pnlSample->Font().Name(), installed);
}

TEST_F(FormatPagesTest, ASizeWithoutItsItemLeavesTheSampleAndLeavingTheFieldPutsItBack) {
  TFontPage* page = Host<TFontPage>();
  page->SetFontSize(14);
  EXPECT_EQ(page->pnlSample->Font().Size(), 14);
  EXPECT_EQ(page->lbSize->ItemIndex(), 3);
  // Typing 11, which has no item, drops the list selection but keeps 14 on the sample. Leaving the
  // field then restores the text from the last size that was applied. A size of -1 shows as an
  // empty field.
  page->ebSize->SetText(u"11");
  EXPECT_EQ(page->pnlSample->Font().Size(), 14);
  EXPECT_EQ(page->lbSize->ItemIndex(), -1);
  page->OnEditBoxExit(page->ebSize);
  EXPECT_EQ(page->ebSize->Text(), u"14");
  page->SetFontSize(-1);
  EXPECT_EQ(page->ebSize->Text(), u"");
}

TEST_F(FormatPagesTest, BoldAndItalicSwapTheStyleItemAndMixedClearsIt) {
  TFontPage* page = Host<TFontPage>();
  // The steps build on each other, so their order matters: bold, then italic added, then bold
  // removed, then italic removed. The last row turns bold off a second time and must change
  // nothing.
  const struct {
    bool bold;
    int state;
    const char16_t* expected;
  } steps[] = {{true, ffOn, u"Bold"},
               {false, ffOn, u"Bold Italic"},
               {true, ffOff, u"Italic"},
               {false, ffOff, u"Regular"},
               {true, ffOff, u"Regular"}};
  for (const auto& step : steps) {
    step.bold ? page->SetBold(step.state) : page->SetItalic(step.state);
    EXPECT_EQ(page->ebStyle->Text(), step.expected);
  }
  EXPECT_TRUE(page->pnlSample->Font().Style() == 0);
  // A mixed bold leaves no single style item to select, and a later bold on does not end that
  // state. Underline and strike-out are outside the style list and still respond.
  page->SetBold(ffMixed);
  EXPECT_EQ(page->lbStyle->ItemIndex(), -1);
  page->SetBold(ffOn);
  EXPECT_EQ(page->lbStyle->ItemIndex(), -1) << "nothing changes while the style is mixed";
  page->SetUnderline(ffMixed);
  EXPECT_EQ(page->xbUnderline->State(), cbGrayed);
  page->SetStrikeOut(ffOn);
  EXPECT_TRUE(page->pnlSample->Font().Style() & fsStrikeOut);
}

TEST_F(FormatPagesTest, SampleUpdatesWaitUntilSwitchedOn) {
  TFontPage* page = Host<TFontPage>();
  page->SetSampleUpdates(false);
  page->SetFontSize(24);
  page->SetFontColor(clRed);
  // This proves that the sample had not already taken the size; without it the check after
  // switching on could pass with updates that never waited.
  EXPECT_NE(page->pnlSample->Font().Size(), 24);
  page->SetSampleUpdates(true);
  EXPECT_EQ(page->pnlSample->Font().Size(), 24);
  EXPECT_EQ(page->pnlSample->Font().Color(), clRed);
}

TEST_F(FormatPagesTest, PicturesOfBothPages) {
  TBorderPage* border = Host<TBorderPage>();
  border->SetBorders(1, 1, 0, 1);
  border->SetBorderColor(clBlue);
  EXPECT_FALSE(SaveScreenshot(*form, "border-page.png").empty());
  // Hosting the second page redirects the form field, so the border page's picture has to be saved
  // before this line.
  TFontPage* font = Host<TFontPage>();
  font->SetFontSize(18);
  font->SetBold(ffOn);
  font->SetFontColor(clNavy);
  EXPECT_FALSE(SaveScreenshot(*form, "font-page.png").empty());
}
