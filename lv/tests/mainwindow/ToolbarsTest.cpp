// The main window's toolbars: their buttons and pictures, the boxes that store a value in
// the command router and run the command, the insert items, the colour buttons, which
// toolbars a tool shows, the saved positions and full screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/brainstorm/BrainstormDocument.h"
#include "core/processmap/FlowActivity.h"
#include "core/slides/SlideDocument.h"
#include "lv/dialogs/OptionsDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/Toolbars.h"
#include "lv/tests/mainwindow/ProgramWindowTest.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/ToolbarGlyphs.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;
using namespace vcltest;

namespace {

// No object lives at this address. The tests use it as a key for handlers and as the active view,
// so nothing may read through it.
TBaseView* const kView = reinterpret_cast<TBaseView*>(std::intptr_t{0x1000});

// A view with no behaviour of its own. It ties a document to a real window, so a test can make a
// tool of that document's kind the active one.
class TDocumentView : public TBaseView {
 public:
  TDocumentView(TComponent* owner, CDocument* document) : TBaseView(owner, document) {}
};

// The router is a single shared instance that outlives each test, so whatever SetUp registers
// there has to be taken out again in TearDown.
class Toolbars : public ProgramWindowTest {
 protected:
  void SetUp() override {
    // The base call comes first because it prepares the main window that the next line reads.
    ProgramWindowTest::SetUp();
    bars = main->Toolbars();
    router.RegisterView(kView);
  }
  void TearDown() override {
    // The active view is cleared before its key is unregistered, so the router is not left
    // pointing at a view it no longer knows. The window goes last.
    router.SetActiveView(nullptr);
    router.UnregisterView(kView);
    ProgramWindowTest::TearDown();
  }
  // The view serves `id` and records each run with the value stored then.
  void Serve(int id) {
    // The value is read when the command runs, not when the handler is registered. A box that ran
    // its command before storing its choice would therefore record the old value.
    router.RegisterHandler(kView, id, [this, id](TObject*) { runs.push_back(router.GetValue(id)); });
  }
  void Activate() { router.SetActiveView(kView); }
  template <class T>
  T& Item(const char16_t* name) {
    // The cast gives null both for an unknown name and for a component of another type. The throw
    // turns either into a failed test that names the item.
    auto* item = dynamic_cast<T*>(main->FindComponent(name));
    if (!item) throw std::runtime_error("no item " + platform::ToUtf8(name));
    return *item;
  }
  CEventHandler& router = CEventHandler::Instance();
  CMainToolbars* bars = nullptr;
  std::vector<int> runs;
};

TEST_F(Toolbars, EveryToolbarCarriesItsButtonsWithPictures) {
  // One picture per glyph constant is what lets an item's image index be compared with the gl
  // constants below.
  ASSERT_EQ(bars->imlToolbars->Count(), glGlyphCount);
  for (TTBXToolbar* bar : {bars->tlbStandard, main->tlbBrainstorm, main->tlbFlowchart, main->tlbForm, main->tlbMetrics,
                           main->tlbSlides, main->tlbVsm, main->tlbExport, main->tlbFormatting}) {
    SCOPED_TRACE(platform::ToUtf8(bar->Name()));
    EXPECT_EQ(bar->Images(), bars->imlToolbars);
    // Counts the shown items whose index lies from 0 to glGlyphCount - 1; an item without a
    // picture or with an index past the list adds nothing.
    int pictured = 0;
    for (TMenuItem* item : bar->Items()->ShownItems())
      if (item->ImageIndex() >= 0 && item->ImageIndex() < glGlyphCount) ++pictured;
    EXPECT_GE(pictured, 2);
  }
  // A picture is drawn, not blank: it has pixels that are not masked out.
  const gfx::Bitmap bold = bars->imlToolbars->Image(glBold);
  // Each comparison adds 1 for a pixel with any opacity and 0 for a fully transparent one.
  int inked = 0;
  for (int y = 0; y < bold.Height(); ++y)
    for (int x = 0; x < bold.Width(); ++x) inked += bold.GetPixel(x, y).GetA() != 0;
  EXPECT_GT(inked, 10);
  EXPECT_EQ(Item<TTBXItem>(u"tbiBrainstormInsertIdea").Action(), main->CommandAction(u"actBrainstormInsertIdea"));
  // The tag is the kind an insert item hands to its command, so these numbers must stay in step
  // with what the views expect.
  EXPECT_EQ(Item<TTBXItem>(u"tbiFlowShapeDecision").Tag(), 8);
  EXPECT_EQ(Item<TTBXItem>(u"tbiFormNumericBox").Tag(), 51);
  // Kind 11 is the connector button's starting choice; picking another connector from its list
  // replaces it.
  EXPECT_EQ(bars->tbiFlowInsertConnector->Tag(), 11);
}

TEST_F(Toolbars, ZoomBoxesAcceptEntriesAndPercentagesInBounds) {
  Serve(cmd::kZoom);
  Activate();
  struct Row {
    const char16_t* typed;
    bool accepted;
    std::vector<int> runs;
  };
  // Both ends of the range are covered: 5 and 401 are refused, 10 and 400 accepted. The percent
  // sign is optional, and a page name is stored as its constant instead of a percentage.
  const Row rows[] = {{u"5", false, {}},
                      {u"401", false, {}},
                      {u"250", true, {250}},
                      {u"10%", true, {10}},
                      {u"400", true, {400}},
                      {u"Page Width", true, {kZoomPageWidth}},
                      {u"whole page", true, {kZoomWholePage}},
                      {u"abc", false, {}},
                      {u"75%", true, {75}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(platform::ToUtf8(row.typed));
    // Without this, the 250 from the third row would still be in the list when the fourth row is
    // compared.
    runs.clear();
    EXPECT_EQ(bars->cbZoom->AcceptText(row.typed), row.accepted);
    EXPECT_EQ(runs, row.runs);
  }
  runs.clear();
  bars->cbZoom->ChooseEntry(6);  // "Page Width"
  EXPECT_EQ(runs, std::vector<int>{kZoomPageWidth}) << "stored and run once";
  EXPECT_EQ(bars->cbSlidesZoom->ItemIndex(), 6) << "the other box follows";
}

TEST_F(Toolbars, TheSlideZoomBoxServesWhileTheStandardToolbarIsHidden) {
  EXPECT_TRUE(bars->cbZoom->Visible());
  EXPECT_FALSE(bars->cbSlidesZoom->Visible());
  // Hiding the toolbar is enough to swap the two zoom boxes and their neighbouring items; no
  // update call is needed in between.
  bars->tlbStandard->SetVisible(false);
  EXPECT_FALSE(bars->cbZoom->Visible());
  EXPECT_TRUE(bars->cbSlidesZoom->Visible());
  EXPECT_TRUE(Item<TTBXItem>(u"tbiSlidesPanWindow").Visible());
  EXPECT_FALSE(Item<TTBXItem>(u"tbiBirdsEye").Visible());
  Serve(cmd::kZoom);
  Activate();
  // Entry 4 is 75 percent, and it reaches the same zoom command that the standard box runs.
  bars->cbSlidesZoom->ChooseEntry(4);
  EXPECT_EQ(runs, std::vector<int>{75});
}

TEST_F(Toolbars, QuickFormatAndFontBoxesStoreTheirChoiceAndRunTheirAction) {
  std::vector<std::u16string> applied;
  // These two commands carry text, so they need their own handlers; Serve records only the
  // router's integer value.
  router.RegisterHandler(kView, cmd::kQuickFormat,
                         [&](TObject*) { applied.push_back(router.GetText(cmd::kQuickFormat)); });
  router.RegisterHandler(kView, cmd::kFontName, [&](TObject*) { applied.push_back(router.GetText(cmd::kFontName)); });
  Serve(cmd::kFontSize);
  Activate();
  bars->cbStyleName->Strings().Add(u"Heading");
  bars->cbFontName->Strings().Add(u"Serif");
  // The short list fixes the positions used below: entry 2 of 8, 10, 12 is size 12, and 13 is not
  // in it.
  bars->FillFontLists(EFontSizes::kShort);
  EXPECT_EQ(bars->cbFontSize->Strings().CommaText(), u"8,10,12,14,18,24,36");

  EXPECT_FALSE(bars->cbStyleName->AcceptText(u"Nothing")) << "only an entry is accepted";
  EXPECT_TRUE(bars->cbStyleName->AcceptText(u"Heading"));
  // Once a format is applied the box goes back to its prompt text and does not keep showing the
  // chosen entry.
  EXPECT_EQ(bars->cbStyleName->Text(), kApplyFormatText);
  bars->cbFontName->Strings().Add(u"Sans");
  bars->cbFontName->ChooseEntry(bars->cbFontName->Strings().IndexOf(u"Sans"));
  // The refused "Nothing" left no trace, so a rejected text neither stores a value nor runs the
  // command.
  EXPECT_EQ(applied, (std::vector<std::u16string>{u"Heading", u"Sans"}));
  EXPECT_FALSE(bars->cbFontSize->AcceptText(u"13"));
  bars->cbFontSize->ChooseEntry(2);
  EXPECT_EQ(runs, std::vector<int>{12});
}

// The idle pass copies the active view's state into the boxes and empties the boxes of
// commands that are off.
TEST_F(Toolbars, TheIdlePassShowsTheViewsZoomFontAndSize) {
  for (int id : {cmd::kZoom, cmd::kFontName, cmd::kFontSize}) Serve(id);
  Activate();
  // The percentage shown comes from kZoomPercent, a separate slot from kZoom, where the box stores
  // the user's choice.
  router.SetValue(cmd::kZoomPercent, 120);
  router.SetText(cmd::kFontName, u"Serif");
  router.SetValue(cmd::kFontSize, 14);
  bars->UpdateBoxes();
  EXPECT_EQ(bars->cbZoom->Text(), u"120%");
  EXPECT_EQ(bars->cbSlidesZoom->Text(), u"120%");
  EXPECT_EQ(bars->cbFontName->Text(), u"Serif");
  EXPECT_EQ(bars->cbFontSize->Text(), u"14");
  // With no active view the three commands are off, although their values are still set in the
  // router, so the boxes must empty.
  router.SetActiveView(nullptr);
  bars->UpdateBoxes();
  EXPECT_EQ(bars->cbZoom->Text(), u"");
  EXPECT_EQ(bars->cbFontName->Text(), u"");
  EXPECT_EQ(bars->cbFontSize->Text(), u"");
}

TEST_F(Toolbars, AShapeItemIsCheckedOnlyWhileInsertShapeIsCheckedWithItsKind) {
  // An empty handler is enough to make the command available; without one the shape items could
  // not be enabled.
  router.RegisterHandler(kView, cmd::kFlowInsertShape, [](TObject*) {});
  Activate();
  TAction& insert = *main->CommandAction(u"actFlowInsertShape");
  auto& decision = Item<TTBXItem>(u"tbiFlowShapeDecision");
  auto& process = Item<TTBXItem>(u"tbiFlowShapeProcess");
  // 8 is the Decision item's tag. The stored kind alone must not check the item: the command's own
  // checked state is needed as well.
  router.SetValue(cmd::kFlowInsertShape, 8);
  insert.Update();
  EXPECT_FALSE(decision.Checked()) << "the action is not checked";
  router.CheckCommand(cmd::kFlowInsertShape, true);
  insert.Update();
  EXPECT_TRUE(decision.Checked());
  EXPECT_FALSE(process.Checked());
  EXPECT_TRUE(process.Enabled());
}

TEST_F(Toolbars, InsertItemsHandTheirKindToTheView) {
  std::vector<std::intptr_t> kinds;
  // Records the tag of the item that sent the command. A sender that is not a menu item gives
  // -100, so a wrong sender shows up in the final comparison.
  auto tagOf = [&](TObject* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    kinds.push_back(item ? item->Tag() : -100);
  };
  router.RegisterHandler(kView, cmd::kFlowInsertShape, tagOf);
  router.RegisterHandler(kView, cmd::kFlowInsertConnector, tagOf);
  // A form control's kind arrives through the router's stored value, not through the sender's tag
  // as it does for the flowchart items.
  router.RegisterHandler(kView, cmd::kFormInsertControl,
                         [&](TObject*) { kinds.push_back(router.GetValue(cmd::kFormInsertControl)); });
  Activate();
  Item<TTBXItem>(u"tbiFlowShapeStart").Click();
  Item<TTBXItem>(u"tbiFlowConnectorStraightArrows").Click();
  EXPECT_EQ(bars->tbiFlowInsertConnector->Tag(), 20) << "the drop-down repeats the last choice";
  EXPECT_EQ(bars->tbiFlowInsertConnector->ImageIndex(), glLineStraightArrows);
  bars->tbiFlowInsertConnector->Click();
  Item<TTBXItem>(u"tbiFormNumericBox").Click();
  // The main window is not a menu item; had the command run for it, an extra entry would appear in
  // the list below.
  bars->OnShapeItemClick(main, cmd::kFlowInsertShape);  // not a toolbar item: nothing
  // Start gives 12, the chosen connector 20, the drop-down's own click 20 again, and the numeric
  // box 51.
  EXPECT_EQ(kinds, (std::vector<std::intptr_t>{12, 20, 20, 51}));
}

TEST_F(Toolbars, ColourButtonsStoreThePickedOrDefaultColour) {
  Serve(cmd::kFontColor);
  Serve(cmd::kFillColor);
  Activate();
  auto& palette = Item<TTBXColorPalette>(u"tbiFontColorPalette");
  auto& automatic = Item<TTBXItem>(u"tbiFontDefaultColor");
  // Setting the palette's colour counts as a pick: it stores the colour and runs the command,
  // which is the first entry expected below.
  palette.SetColor(clRed);
  EXPECT_FALSE(automatic.Checked());
  automatic.Click();
  EXPECT_TRUE(automatic.Checked());
  Item<TTBXItem>(u"tbiFillDefaultColor").Click();
  // The two default buttons differ: the font's stores black, the fill's stores clNone.
  EXPECT_EQ(runs, (std::vector<int>{static_cast<int>(clRed), static_cast<int>(clBlack), static_cast<int>(clNone)}));
  // The view's colour comes back into the palette without running the command.
  runs.clear();
  router.SetValue(cmd::kFontColor, static_cast<int>(clBlue));
  // Update carries the router's colour into the palette. If that counted as a pick, each refresh
  // would run the command and change the document.
  main->CommandAction(u"actFormatFontColor")->Update();
  EXPECT_EQ(palette.Color(), clBlue);
  EXPECT_TRUE(runs.empty());
}

TEST_F(Toolbars, TheBorderPaletteStoresItsCellNumber) {
  Serve(cmd::kSetBorder);
  Activate();
  bars->tbpFormatShowBorder->ClickCell(2, 1);
  // Cells are numbered in threes, so cell (2, 1) is 2 * 3 + 1 = 7.
  EXPECT_EQ(runs, std::vector<int>{2 * 3 + 1});
}

TEST_F(Toolbars, HidingInactiveToolbarsShowsOnlyTheActiveToolsOwn) {
  main->Show();
  CBrainstormDocument brainstorm;
  CConsensusDocument ballot;
  CSlideDocument slides;
  struct Row {
    CDocument* document;
    std::vector<EViewToolbarType> shown;
  };
  // A ballot has no toolbar of its own and shares none, so it expects the same empty set as no
  // view at all.
  const Row rows[] = {
      {nullptr, {}},
      {&brainstorm, {EViewToolbarType::vtBrainstorm, EViewToolbarType::vtExport, EViewToolbarType::vtFormatting}},
      {&ballot, {}},
      {&slides, {EViewToolbarType::vtPresentation, EViewToolbarType::vtExport, EViewToolbarType::vtFormatting}}};
  for (const Row& row : rows) {
    TDocumentView* view = row.document ? New<TDocumentView>(main, row.document) : nullptr;
    if (view) view->Show();
    main->ApplyToolbarVisibility(EInactiveToolbars::kHide);
    // The loop walks the enum's numbers, so a toolbar type placed between these two is checked
    // too, and one outside them is not.
    for (int kind = EViewToolbarType::vtBrainstorm; kind <= EViewToolbarType::vtFormatting; ++kind) {
      const auto type = static_cast<EViewToolbarType>(kind);
      const bool expected = std::find(row.shown.begin(), row.shown.end(), type) != row.shown.end();
      EXPECT_EQ(main->GetToolbar(type)->Visible(), expected) << "kind " << kind;
    }
    // The view goes before the next row so that it cannot remain active there. Deleting null for
    // the first row does nothing.
    delete view;
  }
  // No view is left at this point, so showing inactive toolbars must not depend on an active tool.
  main->ApplyToolbarVisibility(EInactiveToolbars::kShow);
  for (int kind = EViewToolbarType::vtBrainstorm; kind <= EViewToolbarType::vtFormatting; ++kind)
    EXPECT_TRUE(main->GetToolbar(static_cast<EViewToolbarType>(kind))->Visible());
  EXPECT_TRUE(main->tlbMainMenu->Visible());
  EXPECT_TRUE(bars->tlbStandard->Visible());
}

TEST_F(Toolbars, PositionsComeBackFromTheSettingsAndTheMenuBarShowsInAnyCase) {
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  ASSERT_NE(settings, nullptr);
  // Clears positions saved earlier, so the first load finds nothing and must leave the form's
  // layout alone.
  settings->DeleteKey(u"\\General\\Toolbars");
  const int row = main->tlbFlowchart->DockRow();
  main->tlbMainMenu->SetVisible(false);
  bars->LoadToolbarPositions();
  EXPECT_EQ(main->tlbFlowchart->DockRow(), row) << "no saved positions: the form's stay";
  EXPECT_TRUE(main->tlbMainMenu->Visible());

  main->tlbFlowchart->SetDockRow(7);
  main->tlbExport->SetVisible(false);
  bars->SaveToolbarPositions();
  // The row and visibility are changed after saving, so the load has to bring back 7 over 2 and
  // hide the export toolbar again.
  main->tlbFlowchart->SetDockRow(2);
  main->tlbExport->SetVisible(true);
  main->tlbMainMenu->SetVisible(false);
  bars->LoadToolbarPositions();
  EXPECT_EQ(main->tlbFlowchart->DockRow(), 7);
  EXPECT_FALSE(main->tlbExport->Visible());
  EXPECT_TRUE(main->tlbMainMenu->Visible());
}

TEST_F(Toolbars, FullScreenHidesTheFrameButThePresentationToolbarAndLeavingRestoresIt) {
  main->Show();
  CSlideDocument slides;
  auto* view = New<TDocumentView>(main, &slides);
  view->Show();
  // Hidden beforehand to tell restoring the earlier state from simply showing everything on the
  // way out.
  main->tlbExport->SetVisible(false);
  main->SetFullScreenMode(view, EScreenMode::kFullScreen);
  EXPECT_TRUE(main->FullScreen());
  // The parts have different classes, so the list names their common base type explicitly.
  for (TControl* part :
       std::initializer_list<TControl*>{main->tlbMainMenu, bars->tlbStandard, main->tlbFormatting, main->tlbFlowchart,
                                        main->pnlDockLeft, main->pnlDockRight, main->sbMain})
    EXPECT_FALSE(part->Visible()) << platform::ToUtf8(part->Name());
  EXPECT_TRUE(main->tlbSlides->Visible());
  EXPECT_EQ(view->WindowState(), wsMaximized);
  // If the repeated call recorded the visible parts again, it would record them as hidden, and
  // returning to normal would not bring them back.
  main->SetFullScreenMode(view, EScreenMode::kFullScreen);  // the same mode: nothing
  main->SetFullScreenMode(view, EScreenMode::kNormal);
  EXPECT_FALSE(main->FullScreen());
  EXPECT_TRUE(main->tlbMainMenu->Visible());
  EXPECT_TRUE(main->tlbFormatting->Visible());
  EXPECT_TRUE(main->sbMain->Visible());
  EXPECT_FALSE(main->tlbExport->Visible()) << "hidden before, hidden after";
  EXPECT_EQ(view->WindowState(), wsNormal);
  // The view is deleted while the document it shows, a local of this test, still exists.
  delete view;
}

TEST_F(Toolbars, Pictures) {
  main->Show();
  CBrainstormDocument brainstorm;
  CFlowDocument flow;
  for (auto [document, file] : {std::pair<CDocument*, const char*>{&brainstorm, "main-window-brainstorm.png"},
                                {&flow, "main-window-process-map.png"}}) {
    auto* view = New<TDocumentView>(main, document);
    view->SetCaption(u"Causes");
    view->Show();
    main->ApplyToolbarVisibility(EInactiveToolbars::kHide);
    // The view is placed in screen coordinates, so the client point (240, 140) of the main window
    // is converted first.
    view->SetBounds(main->ClientToScreen({240, 140}).X, main->ClientToScreen({240, 140}).Y, 400, 300);
    // Docked toolbars are arranged and waiting messages handled before the capture, so the picture
    // shows the finished layout.
    main->tbxDockMain->ArrangeToolbars();
    Application->ProcessMessages();
    EXPECT_FALSE(SaveScreenshot(*main, file).empty());
    delete view;
  }
}

// Tools > Options: turning "Hide inactive toolbars" off shows every toolbar at once, and
// turning it on again hides those the active view has no use for.
TEST_F(Toolbars, TheOptionsDialogsToolbarChoiceTakesEffectOnOk) {
  Start();
  // Builds the script that answers the dialog. The choice is captured by value because the script
  // runs after this call has returned. The reference cast throws if another form opens.
  const auto answer = [](bool hide) {
    return [hide](TCustomForm& form) {
      auto& dialog = dynamic_cast<TOptionsDialog&>(form);
      dialog.xbHideInactiveToolbars->SetChecked(hide);
      dialog.btnOk->Click();
    };
  };
  // The script must be queued before the action runs, because a modal dialog holds up Execute
  // until something closes it.
  ExpectModal(u"TOptionsDialog", answer(false));
  main->actToolsOptions->Execute();
  for (int kind = EViewToolbarType::vtBrainstorm; kind <= EViewToolbarType::vtFormatting; ++kind)
    EXPECT_TRUE(main->GetToolbar(static_cast<EViewToolbarType>(kind))->Visible()) << "kind " << kind;
  ExpectModal(u"TOptionsDialog", answer(true));
  main->actToolsOptions->Execute();
  EXPECT_FALSE(main->GetToolbar(EViewToolbarType::vtBrainstorm)->Visible()) << "no view is active";
  // Both scripts were used, which shows that the dialog really opened twice.
  EXPECT_EQ(PendingScripts(), 0);
}

}  // namespace
