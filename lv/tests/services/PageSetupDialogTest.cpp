// The page setup dialog: units, margin limits, papers, styles, the margin picture, the
// header and footer previews, the diagram and sheet pages, what OK writes, and the view
// title the "tool" sample shows.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <tuple>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/document/Document.h"
#include "core/document/PageSetup.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "lv/customdata/CustomDataView.h"
#include "lv/customdata/CustomGridView.h"
#include "lv/dialogs/HeaderFooterDialog.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/services/HeaderFooter.h"
#include "lv/services/PageSetupDialog.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Makes PrintStyles public, so that a test can give the view styles; as created here it offers
// none, which hides the style list.
class TStyledView : public TBaseView {
 public:
  TStyledView(TComponent* owner, CDocument* document) : TBaseView(owner, document) {}
  using TBaseView::PrintStyles;
};

// A view whose printing asks for the diagram or the sheet page.
class TPaginatedView : public TBaseView, public IPageSetupPages {
 public:
  // The pages are fixed when the view is created, so one class serves the tests for the sheet page
  // alone and for the diagram page alone.
  TPaginatedView(TComponent* owner, CDocument* document, PageSetupPages pages)
      : TBaseView(owner, document), m_pages(pages) {}
  PageSetupPages GetPageSetupPages() const override { return m_pages; }

 private:
  PageSetupPages m_pages;
};

// Black lines and text; grey text lines of the margin picture count as inked only.
bool IsDark(const gfx::Color& c) { return c.GetR() + c.GetG() + c.GetB() < 3 * 100; }
// The limit lets mid grey through but not white or nearly white. A grey of 0xC0 counts as inked,
// while its sum of 576 is far above the 300 that IsDark allows.
bool IsInked(const gfx::Color& c) { return c.GetR() < 0xE0; }

// How many pixels of the image's picture inside `area` pass the test.
int PixelsIn(TImage& image, const TRect& area, bool (*test)(const gfx::Color&) = IsDark) {
  const gfx::Bitmap pixels = image.Picture().Bitmap().Image();
  int count = 0;
  // The area is cut to the picture, so one that reaches beyond it counts just the pixels that
  // exist. Right and Bottom are exclusive: an area from x to x + 1 is one column wide.
  for (int y = std::max(0, area.Top); y < std::min(pixels.Height(), area.Bottom); ++y)
    for (int x = std::max(0, area.Left); x < std::min(pixels.Width(), area.Right); ++x)
      count += test(pixels.GetPixel(x, y));
  return count;
}

// Gives each test a document with a view, one fake printer with three papers, and a settings file
// of its own. Tests either call the dialog's handlers directly after Open or act as a user through
// RunModally, then read the results from `setup`, the page setup of the document.
class PageSetupDialogTest : public lvtest::ViewTest {
 protected:
  void SetUp() override {
    TViewTest::SetUp();
    BindInprocServers();  // the data page's browser, as the program binds it
    FakePrinterSpec office;
    office.name = u"Office";
    office.marginMm = 0;
    // Sizes are in tenths of a millimetre: Letter's 2159 is 215.9 mm, or 8.5 inches. Narrow, at 30
    // mm, is there to be too small for the usual margins. The paper list keeps this order, so
    // index 2 is Narrow.
    office.papers = {{1, u"Letter", 2159, 2794}, {9, u"A4", 2100, 2970}, {70, u"Narrow", 300, 2000}};
    printers.Add(office);
    SetPrintSystem(&printers);
    settingsPath = lvtest::FreshFolder("page-setup") + "settings.xml";
    settings = new CServiceObject<CRegistryService>();
    // Registered before a dialog is opened, as the dialog reads its unit and its custom texts
    // through this service.
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    settings->OpenSettings(platform::FromUtf8(settingsPath).c_str());
    view = New<TStyledView>(Application, &document);
    setup = document.GetPageSetup();
    // Paper number 1 is Letter. Margins are in twips, 1440 to the inch, so the left one is 1 inch
    // and the right one 0.75.
    setup->SetPaperSize(1);
    setup->SetLeftMargin(1440);
    setup->SetRightMargin(1080);
  }
  void TearDown() override {
    // From here on `settings` must not be used, since the broker frees the service.
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    SetPrintSystem(&vcltest::TestPrintSystem());
    TViewTest::TearDown();
    UnbindInprocServers();
  }
  // Sets the dialog up without showing it, for the fixture's own view unless another is given.
  // Tests then call the handlers themselves where a user's action would.
  TPrintPageSetupDialog* Open(TBaseView* shown = nullptr) {
    auto* dialog = New<TPrintPageSetupDialog>(Application);
    dialog->Setup(shown ? shown : view);
    return dialog;
  }
  // Shows the dialog modally, as the main window does; the script is the user.
  TModalResult RunModally(std::function<void(TPrintPageSetupDialog&)> script, TBaseView* shown = nullptr) {
    // The script has to close the dialog itself, by a button or a modal result, for ShowModal to
    // return. The dialog is deleted before the result is handed back, so afterwards just the
    // document's page setup is left to check.
    TPrintPageSetupDialog* dialog = Open(shown);
    ExpectModal(u"PrintPageSetupDialog",
                [script](TCustomForm& form) { script(static_cast<TPrintPageSetupDialog&>(form)); });
    const TModalResult result = dialog->ShowModal();
    delete dialog;
    return result;
  }
  FakePrintSystem printers;
  std::string settingsPath;
  CRegistryService* settings = nullptr;
  CDocument document;
  TStyledView* view = nullptr;
  CPageSetup* setup = nullptr;
};

}  // namespace

TEST_F(PageSetupDialogTest, MarginsShowInTheDisplayUnitAndGoBackAsTwips) {
  // The unit is stored before Open, because the fields are filled in that unit during Setup.
  settings->SetNumeric(u"\\General\\Display", u"DisplayUnits", 1);  // centimetres
  TPrintPageSetupDialog* dialog = Open();
  EXPECT_EQ(dialog->lblUnits[mLeft]->Caption(), u" cm");
  // 1440 twips are 1 inch, or 2.54 cm.
  EXPECT_NEAR(dialog->seMargins[mLeft]->Value(), 2.54, 0.01);
  dialog->seMargins[mLeft]->SetValue(3);
  dialog->OnOkClick(dialog->btnOk);
  // A centimetre is 1440 / 2.54, about 567 twips, so 3 cm come to about 1701. The tolerance of 1
  // covers the rounding.
  EXPECT_NEAR(setup->GetLeftMargin(), 3 * 567, 1);
  EXPECT_EQ(dialog->ModalResult(), mrOk);
  // The settings file must still be well-formed XML after OK.
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(settingsPath)).status, 0);
}

TEST_F(PageSetupDialogTest, TheLeftMarginIsBoundedByThePaperLessTheRightMarginAndTheReserve) {
  TPrintPageSetupDialog* dialog = Open();
  dialog->seMargins[mRight]->SetValue(0.75);
  // The limits of the other margins are worked out when a field is left, so the exit is signalled
  // after the value is set.
  dialog->OnMarginExit(mRight);
  // The paper's 12241 twips are about 8.50 inches. Less the right margin of 0.75 and the reserve
  // of 770 twips, about 0.53, some 7.22 inches remain for the left margin.
  EXPECT_NEAR(dialog->seMargins[mLeft]->Max(), 12241.0 / 1440 - 0.75 - 770.0 / 1440, 0.01);
  // The header margin may not go past the top margin, apart from a margin of 0.001 for comparing
  // fractions.
  EXPECT_NEAR(dialog->seMargins[mHeader]->Max(), dialog->seMargins[mTop]->Value() + 0.001, 0.01);
}

TEST_F(PageSetupDialogTest, APaperTooNarrowResetsLeftAndRightToTheirMinima) {
  TPrintPageSetupDialog* dialog = Open();
  // Narrow is about 1.18 inches wide, less than the 1 and 0.75 inches of the current margins
  // together, so these cannot be kept.
  dialog->cbPaperSize->SetItemIndex(2);
  dialog->OnPaperSizeChange(dialog->cbPaperSize);
  EXPECT_DOUBLE_EQ(dialog->seMargins[mLeft]->Value(), dialog->seMargins[mLeft]->Min());
  EXPECT_DOUBLE_EQ(dialog->seMargins[mRight]->Value(), dialog->seMargins[mRight]->Min());
}

// OK writes no paper number unless a paper was selected.
TEST_F(PageSetupDialogTest, OkWithoutASelectedPaperKeepsThePaperNumber) {
  printers.Spec(u"Office").papers = {{9, u"A4", 2100, 2970}};
  // The one remaining paper has number 9, so 5 matches no entry and the list stays without a
  // selection. OK must not take that for a choice.
  setup->SetPaperSize(5);
  TPrintPageSetupDialog* dialog = Open();
  EXPECT_EQ(dialog->cbPaperSize->ItemIndex(), -1);
  dialog->OnOkClick(dialog->btnOk);
  EXPECT_EQ(setup->GetPaperSize(), 5);
}

// The header preset with "&[tool]" names the view: a tool by its name, the two custom data
// views (the data page and the grid) by the display name of the category each shows.
TEST_F(PageSetupDialogTest, TheToolSampleIsTheTitleOfTheView) {
  CProjectDocument project;
  // The names contain "<", ">" and "&", which would be altered if the title were treated as markup
  // on its way into the list. The collection type goes with the view that shows the category: 2
  // for the data page, 1 for the grid.
  for (auto [type, name, collection] : {std::tuple{u"_site", u"Site <HQ>", u"2"}, {u"_part", u"Parts & Bits", u"1"}}) {
    CCustomCatalogItem* category = lvtest::MakeCategory(type);
    category->SetItemFlag(IF_UINAME, name);
    category->SetItemFlag(IF_COLLECTIONTYPE, collection);
    project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
  }
  CDataDocument* data = project.GetDataDoc();
  // The fixture's view was built on this document, and the document's name is the title expected
  // for it.
  document.SetName(u"Causes");
  // Both views are declared after the project and so are destroyed before it, while the data
  // document they show still exists.
  std::unique_ptr<TBaseView> page(CreateCustomDataView(Application, nullptr, data));
  SetCustomDataCategory(page.get(), u"_site", &project);
  std::unique_ptr<TBaseView> grid(CreateCustomGridView(Application, nullptr, data));
  SetCustomGridCategory(grid.get(), u"_part", &project);
  struct Case {
    TBaseView* view;
    const char16_t* shown;  // the preset "&[l]&[project]&[c]&[tool]&[r]&[name]" in the list
  } cases[] = {{view, u",Causes,"}, {page.get(), u",Site <HQ>,"}, {grid.get(), u",Parts & Bits,"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.shown));
    RunModally(
        [&c](TPrintPageSetupDialog& dialog) {
          ASSERT_EQ(dialog.cbHeader->Items().Count(), 2);
          EXPECT_EQ(dialog.cbHeader->Items().Strings(1), c.shown);
          // Cancelling keeps the page setup unchanged, so each case starts from the same list of
          // "(none)" and one preset.
          dialog.SetModalResult(mrCancel);
        },
        c.view);
  }
}

TEST_F(PageSetupDialogTest, StylesHeadersAndFooters) {
  // The style is stored although the view offers none. OK has to leave it alone, which the check
  // after OnOkClick confirms.
  setup->SetLayoutStyle(u"Outline");
  setup->SetFooter(u"&[l]&[date] &[time]&[c]&[r]&[page] of &[pages]");
  TPrintPageSetupDialog* dialog = Open();
  EXPECT_FALSE(dialog->cbStyle->Visible()) << "a view without print styles";
  EXPECT_EQ(dialog->cbHeader->Items().Count(), 2);
  EXPECT_EQ(dialog->cbHeader->Items().Strings(0), u"(none)");
  // The footer set above is the text of the built-in preset, so the dialog finds it at index 1,
  // after "(none)".
  EXPECT_EQ(dialog->cbFooter->ItemIndex(), 1);
  // The list shows samples and not field codes: page and page count both stand as 1.
  EXPECT_NE(dialog->cbFooter->Items().Strings(1).find(u"1 of 1"), std::u16string::npos);
  dialog->cbHeader->SetItemIndex(1);
  dialog->OnOkClick(dialog->btnOk);
  EXPECT_EQ(std::u16string(setup->GetLayoutStyle()), u"Outline");
  EXPECT_EQ(std::u16string(setup->GetHeader()), u"&[l]&[project]&[c]&[tool]&[r]&[name]");
  // The styles are read when a dialog is set up, so a second dialog is opened to see them. The
  // stored "Outline" is the second of the two, at index 1.
  view->PrintStyles() = {u"Tree", u"Outline"};
  TPrintPageSetupDialog* styled = Open();
  EXPECT_TRUE(styled->cbStyle->Visible());
  EXPECT_EQ(styled->cbStyle->ItemIndex(), 1);
}

// A preset edited in the header editor becomes the custom CH(n+1); editing that custom
// again overwrites the same name; Cancel, or OK without a change, stores nothing.
TEST_F(PageSetupDialogTest, TheCustomHeaderEditorAddsAndReplacesCustoms) {
  // A custom footer already exists before the dialog opens, so the footer list starts as "(none)",
  // the preset and CF1.
  settings->SetString(u"\\PageSetup\\CustomFooters", u"CF1", u"&[l]old&[c]&[r]");
  TPrintPageSetupDialog* dialog = Open();
  dialog->Show();
  // Runs the editor once and returns its caption. The expectation is set first, because OnClick
  // does not come back until the editor is closed; for the same reason the script may refer to
  // local variables. A null `left` leaves the text as it was.
  const auto edit = [&](TButton& button, const char16_t* left, TModalResult result) {
    std::u16string caption;
    ExpectModal(u"HeaderFooterDialog", [&](TCustomForm& form) {
      auto& editor = static_cast<THeaderFooterDialog&>(form);
      caption = editor.Caption();
      if (left) editor.reLeft->SetText(left);
      Click(result == mrOk ? *editor.btnOk : *editor.btnCancel);
    });
    button.OnClick(&button);  // the button's page need not be the active one
    return caption;
  };
  // The fallback text tells a missing entry from an empty one, and the copy keeps the value
  // independent of later changes to the settings.
  const auto stored = [&](const char16_t* key, const char16_t* name) {
    const char16_t* value = settings->GetString(key, name, u"<none>");
    return std::u16string(value ? value : u"<none>");
  };
  const char16_t* headers = u"\\PageSetup\\CustomHeaders";
  dialog->cbHeader->SetItemIndex(1);  // a built-in preset
  // Cancel comes first, while nothing is stored: neither the list nor the settings may gain an
  // entry, even though the text was changed.
  EXPECT_EQ(edit(*dialog->btnCustomHeader, u"Kiln", mrCancel), u"Header");
  EXPECT_EQ(dialog->cbHeader->Items().Count(), 2);
  EXPECT_EQ(stored(headers, u"CH1"), u"<none>");

  // The preset itself is not changed. The edited text becomes a new entry behind it and is
  // selected, at index 2.
  edit(*dialog->btnCustomHeader, u"Kiln", mrOk);
  ASSERT_EQ(dialog->cbHeader->Items().Count(), 3);
  EXPECT_EQ(dialog->cbHeader->ItemIndex(), 2);
  const std::u16string first = stored(headers, u"CH1");
  EXPECT_NE(first.find(u"Kiln"), std::u16string::npos) << platform::ToUtf8(first);

  // CH1 is now the selected entry, so this edit replaces its text under the same name; the list
  // does not grow.
  edit(*dialog->btnCustomHeader, u"Kiln two", mrOk);  // the custom itself
  EXPECT_EQ(dialog->cbHeader->Items().Count(), 3);
  EXPECT_NE(stored(headers, u"CH1").find(u"Kiln two"), std::u16string::npos);
  EXPECT_EQ(stored(headers, u"CH2"), u"<none>");

  const std::u16string second = stored(headers, u"CH1");
  // OK with the text untouched must neither rewrite CH1 in another form nor add CH2.
  edit(*dialog->btnCustomHeader, nullptr, mrOk);  // unchanged
  EXPECT_EQ(stored(headers, u"CH1"), second);
  EXPECT_EQ(stored(headers, u"CH2"), u"<none>");

  // The footer list: a preset edited after one stored custom becomes CF2.
  dialog->cbFooter->SetItemIndex(0);
  // The numbering goes on after the stored CF1, so the new footer is CF2. It stands behind
  // "(none)", the preset and CF1, hence index 3.
  EXPECT_EQ(edit(*dialog->btnCustomFooter, u"Shift", mrOk), u"Footer");
  EXPECT_NE(stored(u"\\PageSetup\\CustomFooters", u"CF2").find(u"Shift"), std::u16string::npos);
  EXPECT_EQ(dialog->cbFooter->ItemIndex(), 3);
  dialog->OnOkClick(dialog->btnOk);
  EXPECT_NE(std::u16string(setup->GetFooter()).find(u"Shift"), std::u16string::npos);
  delete dialog;
}

TEST_F(PageSetupDialogTest, OrientationAndScalingAreChosenEachOnItsOwn) {
  setup->SetOrientation(CPageSetup::orLandscape);
  setup->SetScaling(CPageSetup::scAdjust);
  TPrintPageSetupDialog* dialog = Open();
  EXPECT_TRUE(dialog->rbLandscape->Checked());
  EXPECT_TRUE(dialog->rbAdjust->Checked());
  // The two pairs of radio buttons must form separate groups. In a shared one, checking "fit"
  // would clear the orientation.
  dialog->rbFit->SetChecked(true);
  EXPECT_TRUE(dialog->rbLandscape->Checked()) << "choosing the scaling leaves the orientation";
  dialog->OnOkClick(dialog->btnOk);
  EXPECT_EQ(setup->GetOrientation(), CPageSetup::orLandscape);
  EXPECT_EQ(setup->GetScaling(), CPageSetup::scFit);
}

// Checks the layout as a pure calculation, without a dialog. Each case lists the margins in the
// order left, right, top, bottom, header, footer, and expects the page rectangle and the position
// of each margin's line.
TEST(MarginPictureLayout, ThePageIsDrawnToScaleAndEveryMarginStaysOnIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    double paperWidth, paperHeight;
    double margins[kMarginCount];
    TRect page;
    int lines[kMarginCount];
  };
  // A picture of 150 by 190 pixels leaves 134 by 174 inside its border.
  // clang-format off
  const Case cases[] = {
      {"Letter upright, in inches", 8.5, 11, {0.75, 0.75, 1, 1, 0.5, 0.5},
       {8, 8, 142, 181}, {20, 130, 24, 165, 16, 173}},
      {"Letter on its side", 11, 8.5, {0.75, 0.75, 1, 1, 0.5, 0.5},
       {8, 43, 142, 147}, {17, 133, 55, 135, 49, 141}},
      {"margins beyond the paper stop at its far edge", 8.5, 11, {100, 9, 1e300, 12, 11, 11},
       {8, 8, 142, 181}, {142, 8, 181, 8, 181, 8}},
      {"NaN and negative margins stay on their own edge", 8.5, 11, {nan, -1, nan, -5, nan, nan},
       {8, 8, 142, 181}, {8, 142, 8, 181, 8, 181}},
      {"a paper without size draws no page", 0, 11, {1, 1, 1, 1, 1, 1},
       {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Letter upright: the scale is the smaller of 134 / 8.5 and 174 / 11, about 15.8 pixels an
    // inch, so the page is 134 by 173. A left margin of 0.75 is 12 pixels, giving 8 + 12 = 20; the
    // right one gives 142 - 12 = 130. On its side the page is 104 high and is centred in the 190,
    // from 43 to 147.
    const MarginPictureLayout layout = LayoutMarginPicture(150, 190, c.paperWidth, c.paperHeight, c.margins);
    EXPECT_EQ(layout.page, c.page) << c.what;
    for (int i = 0; i < kMarginCount; ++i) EXPECT_EQ(layout.lines[i], c.lines[i]) << c.what << ", margin " << i;
  }
}

// Goes through the margin picture as a user would. The drawing is checked by counting dark pixels
// on strips 8 long and 1 wide: the edited margin's solid line fills all 8, a dotted one fewer. The
// strips lie at the middle of the page, well away from the lines that cross at its corners.
TEST_F(PageSetupDialogTest, TheMarginPictureFollowsTheEditsAndMarksTheEditedMargin) {
  EXPECT_EQ(
      RunModally([](TPrintPageSetupDialog& dialog) {
        ChooseTab(*dialog.pcPages, u"Margins");
        const MarginPictureLayout before = dialog.CurrentMarginLayout();
        const int middleY = (before.page.Top + before.page.Bottom) / 2;
        const int middleX = (before.page.Left + before.page.Right) / 2;
        // The left margin is the marked one before a field has been entered.
        EXPECT_EQ(dialog.ShownMargin(), mLeft);
        EXPECT_TRUE(
            PixelsIn(*dialog.imgMargins, {before.lines[mLeft], middleY, before.lines[mLeft] + 1, middleY + 8}) == 8)
            << "the edited margin is a solid line";
        dialog.seMargins[mLeft]->SetValue(2);  // one inch more
        const MarginPictureLayout after = dialog.CurrentMarginLayout();
        // Pixels per inch of the picture, as the paper is 8.5 inches wide. The margin goes from 1
        // to 2 inches, so its line must move by this much, give or take a pixel of rounding.
        const double scale = double(after.page.Width()) / 8.5;
        EXPECT_NEAR(after.lines[mLeft] - before.lines[mLeft], scale, 1);
        EXPECT_EQ(PixelsIn(*dialog.imgMargins, {after.lines[mLeft], middleY, after.lines[mLeft] + 1, middleY + 8}), 8);

        Click(*dialog.seMargins[mTop]);
        EXPECT_EQ(dialog.ShownMargin(), mTop);
        // The top margin's line runs across the page, so the strip lies flat here.
        EXPECT_EQ(PixelsIn(*dialog.imgMargins, {middleX, after.lines[mTop], middleX + 8, after.lines[mTop] + 1}), 8);
        EXPECT_LT(PixelsIn(*dialog.imgMargins, {after.lines[mLeft], middleY, after.lines[mLeft] + 1, middleY + 8}), 8)
            << "the left margin is dotted again";

        ChooseTab(*dialog.pcPages, u"Page");
        Check(*dialog.rbLandscape);
        const MarginPictureLayout turned = dialog.CurrentMarginLayout();
        // The turn on another tab reaches the picture at once, without OK.
        EXPECT_GT(turned.page.Width(), turned.page.Height());
        Click(*dialog.btnCancel);
      }),
      mrCancel);
  // The field was at 2 inches when the dialog was cancelled, so the edits must have stayed within
  // the dialog.
  EXPECT_DOUBLE_EQ(setup->GetLeftMargin(), 1440) << "cancelled";
}

TEST_F(PageSetupDialogTest, CentringMovesTheTextBlockOfTheMarginPicture) {
  RunModally([](TPrintPageSetupDialog& dialog) {
    ChooseTab(*dialog.pcPages, u"Margins");
    const MarginPictureLayout layout = dialog.CurrentMarginLayout();
    // The area between the margins begins one pixel inside the left and top lines and ends before
    // the right and bottom ones, so that the lines themselves are not counted as text.
    const TRect area{layout.lines[mLeft] + 1, layout.lines[mTop] + 1, layout.lines[mRight], layout.lines[mBottom]};
    // The last quarter in both directions, which a block at the top left does not reach.
    const TRect bottomRight{area.Left + area.Width() * 3 / 4, area.Top + area.Height() * 3 / 4, area.Right - 1,
                            area.Bottom - 1};
    // A patch of 4 by 4 pixels around the centre of the area.
    const TRect middle{area.Left + area.Width() / 2 - 2, area.Top + area.Height() / 2 - 2,
                       area.Left + area.Width() / 2 + 2, area.Top + area.Height() / 2 + 2};
    // IsInked is used since the text lines of the picture are grey and would not pass IsDark.
    EXPECT_EQ(PixelsIn(*dialog.imgMargins, bottomRight, IsInked), 0) << "the text stands at the top left";
    Click(*dialog.xbHorizontally);
    Click(*dialog.xbVertically);
    EXPECT_GT(PixelsIn(*dialog.imgMargins, middle, IsInked), 0) << "the text stands in the middle";
    Click(*dialog.btnOk);
  });
  EXPECT_EQ(setup->GetCentering(), CPageSetup::cenBoth);
}

// The previews draw through the page producer's band code: each part in its alignment, the
// fields replaced by the sample values.
TEST_F(PageSetupDialogTest, ThePreviewsShowTheTextsAlignedAndExpandedAsTheyPrint) {
  // Each stored header fills a single part, so its ink must show in one half of the preview and be
  // absent from the other.
  settings->SetString(u"\\PageSetup\\CustomHeaders", u"CH1", u"&[r]Page &[page] of &[pages]");
  settings->SetString(u"\\PageSetup\\CustomHeaders", u"CH2", u"&[l]Kaizen");
  setup->SetFooter(u"&[l]&[date] &[time]&[c]&[r]&[page] of &[pages]");
  RunModally([](TPrintPageSetupDialog& dialog) {
    ChooseTab(*dialog.pcPages, u"Header/Footer");
    TImage& header = *dialog.imgHeader;
    // The areas below keep 6 pixels away from the sides and the top, so the outline of the page
    // does not count as text.
    const int width = header.Width(), height = header.Height();
    // Inside the page's outline, split at the middle.
    const TRect left{6, 6, width / 2, height - 1}, right{width / 2, 6, width - 6, height - 1};
    EXPECT_EQ(PixelsIn(header, left) + PixelsIn(header, right), 0) << "(none) draws no text";
    // The list shows the right part behind the comma of the "r" sample.
    Choose(*dialog.cbHeader, u",Page 1 of 1");
    // The plain text behind the preview is read by selecting all of it; the fields must already be
    // replaced by their sample values.
    dialog.reConverter->SelectAll();
    EXPECT_EQ(dialog.reConverter->SelText(), u"Page 1 of 1");
    EXPECT_EQ(PixelsIn(header, left), 0);
    EXPECT_GT(PixelsIn(header, right), 0);
    Choose(*dialog.cbHeader, u"Kaizen");
    EXPECT_GT(PixelsIn(header, left), 0);
    EXPECT_EQ(PixelsIn(header, right), 0);

    TImage& footer = *dialog.imgFooter;
    // The footer preview has its outline at the bottom, so the distance of 6 pixels is kept there
    // and not at the top. The outer thirds are compared because the centre part is empty.
    EXPECT_GT(PixelsIn(footer, {6, 1, width / 3, height - 6}), 0) << "date and time on the left";
    EXPECT_GT(PixelsIn(footer, {width * 2 / 3, 1, width - 6, height - 6}), 0) << "the page number on the right";
    Choose(*dialog.cbFooter, u"(none)");
    EXPECT_EQ(PixelsIn(footer, {6, 1, width - 6, height - 6}), 0);
    Click(*dialog.btnOk);
  });
  EXPECT_EQ(std::u16string(setup->GetHeader()), u"&[l]Kaizen");
  // Choosing "(none)" stores the empty header and footer form, not the words shown in the list.
  EXPECT_EQ(std::u16string(setup->GetFooter()), kEmptyHeaderFooter);
}

TEST_F(PageSetupDialogTest, TheDiagramAndSheetPagesAreHiddenUnlessAskedForAndTheirSettingsPassThrough) {
  // These settings belong to the two hidden pages. The dialog has to carry them through OK
  // although the user cannot see them.
  setup->SetPageMode(CPageSetup::pmBook);
  setup->SetOverlap(500);
  setup->SetSwimLanes(true);
  setup->SetPageOrder(CPageSetup::pgoDownThenAcross);
  setup->SetColumnHeadings(true);
  RunModally([](TPrintPageSetupDialog& dialog) {
    // A hidden tab cannot be chosen, and ChooseTab reports that by throwing.
    EXPECT_THROW(ChooseTab(*dialog.pcPages, u"Diagram"), FindError);
    EXPECT_THROW(ChooseTab(*dialog.pcPages, u"Sheet"), FindError);
    Click(*dialog.btnOk);
  });
  EXPECT_EQ(setup->GetPageMode(), CPageSetup::pmBook);
  EXPECT_DOUBLE_EQ(setup->GetOverlap(), 500);
  EXPECT_TRUE(setup->GetSwimLanes());
  EXPECT_EQ(setup->GetPageOrder(), CPageSetup::pgoDownThenAcross);
  EXPECT_TRUE(setup->GetColumnHeadings());

  // The diagram flag is not named and keeps its default, so the sheet page appears alone.
  auto* sheetOnly = New<TPaginatedView>(Application, &document, PageSetupPages{.sheet = true});
  RunModally(
      [](TPrintPageSetupDialog& dialog) {
        EXPECT_THROW(ChooseTab(*dialog.pcPages, u"Diagram"), FindError);
        ChooseTab(*dialog.pcPages, u"Sheet");
        Check(*dialog.xbColumnHeadings, false);
        Click(*dialog.btnOk);
      },
      sheetOnly);
  EXPECT_FALSE(setup->GetColumnHeadings());
  // With the sheet page shown, its change is written, while the setting of the still hidden
  // diagram page stays as it was.
  EXPECT_EQ(setup->GetPageMode(), CPageSetup::pmBook);
  delete sheetOnly;
}

TEST_F(PageSetupDialogTest, TheDiagramPageChoosesPosterOrBookPagination) {
  settings->SetNumeric(u"\\General\\Display", u"DisplayUnits", 1);  // centimetres
  setup->SetPageMode(CPageSetup::pmBook);
  setup->SetSwimLanes(true);
  setup->SetPhases(false);
  // 567 twips are 1 cm, the value the overlap field is expected to show.
  setup->SetOverlap(567);
  auto* diagram = New<TPaginatedView>(Application, &document, PageSetupPages{.diagram = true});
  RunModally(
      [](TPrintPageSetupDialog& dialog) {
        ChooseTab(*dialog.pcPages, u"Diagram");
        EXPECT_TRUE(dialog.rbBookMode->Checked());
        // The overlap belongs to poster mode and the header boxes to book mode, so changing the
        // mode swaps which of them can be edited.
        EXPECT_FALSE(dialog.seOverlap->Enabled());
        EXPECT_TRUE(dialog.xbSwimLanes->Checked());
        EXPECT_NEAR(dialog.seOverlap->Value(), 1, 0.01);
        EXPECT_EQ(dialog.lblOverlapUnit->Caption(), u" cm");
        EXPECT_TRUE(dialog.rbAcrossThenDown->Checked());
        // The box is checked while book mode still allows it. The change to poster mode then
        // disables it, and OK must drop the choice.
        Check(*dialog.xbPhases);
        Check(*dialog.rbPosterMode);
        EXPECT_TRUE(dialog.seOverlap->Enabled());
        EXPECT_FALSE(dialog.xbSwimLanes->Enabled());
        EXPECT_FALSE(dialog.xbPhases->Enabled());
        dialog.seOverlap->SetValue(0.5);
        Check(*dialog.rbDownThenAcross);
        Click(*dialog.btnOk);
      },
      diagram);
  EXPECT_EQ(setup->GetPageMode(), CPageSetup::pmPoster);
  // Half a centimetre is about 283.5 twips; the tolerance covers the rounding to the unit.
  EXPECT_NEAR(setup->GetOverlap(), 0.5 * 567, 1);
  EXPECT_FALSE(setup->GetPhases()) << "the header boxes count only in book mode";
  EXPECT_EQ(setup->GetPageOrder(), CPageSetup::pgoDownThenAcross);

  RunModally(
      [](TPrintPageSetupDialog& dialog) {
        ChooseTab(*dialog.pcPages, u"Diagram");
        // The mode is changed first, because the phases box is disabled until book mode is chosen.
        Check(*dialog.rbBookMode);
        Check(*dialog.xbPhases);
        Click(*dialog.btnOk);
      },
      diagram);
  EXPECT_EQ(setup->GetPageMode(), CPageSetup::pmBook);
  EXPECT_TRUE(setup->GetPhases());
  // The overlap is disabled in book mode, so OK leaves the value from the first run in place.
  EXPECT_NEAR(setup->GetOverlap(), 0.5 * 567, 1) << "the overlap counts only in poster mode";
  delete diagram;
}
