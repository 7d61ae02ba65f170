// The form view's commands: what it registers with the router, the states and captions of
// the command update in each mode, and the handlers reached from menus and the router.

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/document/PropertyMap.h"
#include "lv/dialogs/PasteSpecialDialog.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FormatPainter.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"
#include "webtext/io/HtmlUtil.h"

namespace {

using platform::ComPtr;
using V = TFormView;

// Gives the router one action for each command whose state the tests read, then opens forms as the
// active view. Tests run commands through the router or the menu items and look at the result in
// the view, the form document or the actions. An action shows a new state only after
// OnUpdateCommands has run, so that call stands before the checks of enabled, checked and caption.
class FormViewCommandsTest : public FormViewTest {
 protected:
  void SetUp() override {
    FormViewTest::SetUp();
    list = new vcl::TActionList(vcl::Application);
    // Only the commands listed here have an action in the map. A test that reads another one must
    // add its id here first, since Action looks it up with at(), which throws on a missing id.
    for (int id :
         {cmd::kUndo, cmd::kRedo, cmd::kCopy, cmd::kPaste, cmd::kPasteSpecial, cmd::kFormDesign, cmd::kFormFillOut,
          cmd::kFormToggleMode, cmd::kFormatPainter, cmd::kSaveToolAs, cmd::kBold, cmd::kFormInsertControl}) {
      auto* action = new vcl::TAction(list);
      action->SetActionList(list);
      CEventHandler::Instance().AddItem(id, action, cmKeepExecute);
      actions[id] = action;
    }
  }
  // With no stored mode the form opens for filling out, and with "-1" in design mode. The view is
  // made the active one because the router answers IsHandledByActiveView for that view only.
  TFormView* Open(const char16_t* storedMode = nullptr) {
    TFormView* view = OpenForm(formviewtest::kFormHtml, storedMode);
    CEventHandler::Instance().SetActiveView(view);
    return view;
  }
  void Focus(TFormView* view, const char16_t* id) {
    webtext::QueryAs<IHTMLElement2>(ById(view, id).get(), IID_IHTMLElement2)->focus();
  }
  vcl::TAction& Action(int id) { return *actions.at(id); }
  // The router's call of a command from a toolbar or a shortcut.
  void Run(TFormView* view, int id) { CEventHandler::Instance().Execute(id, view); }
  // Puts an empty selection at the end of the element's text: VARIANT_FALSE collapses the range to
  // its end, not to its start.
  static void CaretIn(THtmlView* view, const char16_t* id) {
    ComPtr<IHTMLTxtRange> range;
    CreateTxtRange(ById(view, id).get(), ComOut(range));
    range->collapse(VARIANT_FALSE);
    range->select();
  }

  vcl::TActionList* list = nullptr;
  std::map<int, vcl::TAction*> actions;
};

// The ids are plain numbers, so the list does not follow the constants if a command is renumbered.
// Id 134 lies between two served ones and must stay out.
TEST_F(FormViewCommandsTest, TheViewServesItsTableOfCommandsButNotTheStrikeOut) {
  Open();
  for (int id : {107, 110, 111, 112, 113, 114, 115, 116, 117, 118, 121, 125, 126, 127, 128, 129, 130, 131, 132,
                 133, 135, 136, 137, 138, 139, 140, 141, 142, 143, 169, 174, 175, 176, 177, 178, 185, 186})
    EXPECT_TRUE(CEventHandler::Instance().IsHandledByActiveView(id)) << id;
  EXPECT_FALSE(CEventHandler::Instance().IsHandledByActiveView(134));
}

// The items and commands that follow the mode alone.
TEST_F(FormViewCommandsTest, TheCommandUpdateFollowsTheMode) {
  struct TCase {
    const char16_t* storedMode;
    bool design;
  };
  for (const TCase& c : {TCase{nullptr, false}, TCase{u"-1", true}}) {
    // The second round opens its view beside the first one. Open makes it the active view, and its
    // own OnUpdateCommands sets the shared actions again before they are read.
    TFormView* view = Open(c.storedMode);
    view->OnUpdateCommands();
    const std::string what = c.design ? "design" : "fill-out";
    EXPECT_TRUE(Action(cmd::kFormDesign).Enabled()) << what;
    EXPECT_EQ(Action(cmd::kFormDesign).Checked(), c.design) << what;
    EXPECT_EQ(Action(cmd::kFormFillOut).Checked(), !c.design) << what;
    EXPECT_TRUE(Action(cmd::kFormToggleMode).Enabled()) << what;
    EXPECT_TRUE(Action(cmd::kSaveToolAs).Enabled()) << what;
    EXPECT_EQ(view->MenuItem(u"miViewDesignMode")->Checked(), c.design) << what;
    // The other mode's item is how the View menu switches: both stay enabled.
    EXPECT_TRUE(view->MenuItem(u"miViewDesignMode")->Enabled()) << what;
    EXPECT_TRUE(view->MenuItem(u"miViewFillOutMode")->Enabled()) << what;
    EXPECT_EQ(view->MenuItem(u"miViewFillOutMode")->Checked(), !c.design) << what;
    EXPECT_EQ(view->MenuItem(u"miActions")->Visible(), !c.design) << what;
    EXPECT_EQ(view->MenuItem(u"miActionsClearForm")->Enabled(), !c.design) << what;
    EXPECT_EQ(view->MenuItem(u"miTable")->Visible(), c.design) << what;
    EXPECT_TRUE(view->MenuItem(u"miViewShowHTML")->Enabled()) << what;
    // These two are checked in fill-out mode only; nothing is claimed here about their state on a
    // design page.
    if (!c.design) {
      EXPECT_FALSE(view->MenuItem(u"miFormatResetPageWidth")->Enabled());
      EXPECT_FALSE(Action(cmd::kFormatPainter).Enabled()) << "the painter is for design pages";
    }
  }
}

// The page's source is a developer's command: hidden unless the settings ask for it.
TEST_F(FormViewCommandsTest, TheHtmlSourceItemShowsOnlyWhenTheSettingsAskForIt) {
  // -1 stands for a setting that is not there: nothing is written for it, and the item must stay
  // hidden as it does for 0. The values 1 and 2 both show it, so the test is "above zero" and not
  // "equal to 1".
  for (const double showHtml : {-1.0, 0.0, 1.0, 2.0}) {
    auto* settings = new CServiceObject<CRegistryService>();
    settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("form-debug-menus.xml")).c_str());
    if (showHtml >= 0) settings->SetNumeric(u"\\Debug\\Menus", u"ShowHtml", showHtml);
    // The service has to be registered before the view updates its commands, because the setting
    // is read through it. The view is deleted before the service is unregistered, so it does not
    // outlive the settings.
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    TFormView* view = Open();
    view->OnUpdateCommands();
    EXPECT_EQ(view->MenuItem(u"miViewShowHTML")->Visible(), showHtml > 0) << showHtml;
    delete view;
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
  }
}

TEST_F(FormViewCommandsTest, UndoInFillOutModeFollowsTheFormsOwnHistory) {
  TFormView* view = Open();
  view->OnUpdateCommands();
  EXPECT_FALSE(Action(cmd::kUndo).Enabled()) << "a freshly loaded form has nothing to undo";
  EXPECT_FALSE(Action(cmd::kRedo).Enabled());
  // The new text is first put in the page, and SaveControlValue then takes it over into the form.
  // After that the history has a step to undo.
  ById(view, u"A1")->put_innerText(ATL::CComBSTR(u"Dana"));
  ASSERT_TRUE(view->SaveControlValue(ById(view, u"A1").get()));
  view->OnUpdateCommands();
  EXPECT_TRUE(Action(cmd::kUndo).Enabled());
  Run(view, cmd::kUndo);
  view->OnUpdateCommands();
  EXPECT_TRUE(Action(cmd::kRedo).Enabled());
}

// In design mode Undo and Redo step the designer's own history, in fill-out mode the form's:
// a step the one has to redo is not the other's. (Redo tells them apart: the designer's
// loading leaves it steps to undo.)
TEST_F(FormViewCommandsTest, UndoAndRedoFollowTheHistoryOfTheMode) {
  // The form is left with one step to redo before the mode changes. Without that step, a disabled
  // Redo in design mode would not show that the two histories are separate.
  TFormView* view = Open();
  ById(view, u"A1")->put_innerText(ATL::CComBSTR(u"Dana"));
  ASSERT_TRUE(view->SaveControlValue(ById(view, u"A1").get()));
  Run(view, cmd::kUndo);
  view->OnUpdateCommands();
  ASSERT_TRUE(Action(cmd::kRedo).Enabled()) << "the form's own step";
  Run(view, cmd::kFormDesign);
  ASSERT_TRUE(view->IsDesignMode());
  view->OnUpdateCommands();
  EXPECT_FALSE(Action(cmd::kRedo).Enabled()) << "the designer has nothing to redo";
  ComPtr<IHTMLTxtRange> range;
  CreateTxtRange(ById(view, u"A4").get(), ComOut(range));
  // The range is not collapsed, so Bold has text to change and the designer gets a real step to
  // undo.
  range->select();
  Run(view, cmd::kBold);
  Run(view, cmd::kUndo);
  view->OnUpdateCommands();
  EXPECT_TRUE(Action(cmd::kRedo).Enabled()) << "the designer's bold";
  Run(view, cmd::kFormFillOut);
  ASSERT_FALSE(view->IsDesignMode());
  // The form had a step to redo when it was left for design mode. Both commands are now disabled,
  // so that step did not survive the round trip.
  view->OnUpdateCommands();
  EXPECT_FALSE(Action(cmd::kUndo).Enabled()) << "the form's history starts again";
  EXPECT_FALSE(Action(cmd::kRedo).Enabled());
}

// A step of the designer's history can leave a last column that only some rows reach;
// after Undo or Redo no table of the page keeps one, and the stored design has none.
TEST_F(FormViewCommandsTest, UndoAndRedoInDesignModeLeaveNoTableWithARaggedLastColumn) {
  // In T1 only the first row reaches column 2, and in T2 only the second, so "g1" and "g2" are the
  // cells to go. In T3 the second row has one cell, but its colspan of 2 reaches column 2 as well,
  // so "c3" has to stay.
  constexpr char kRagged[] =
      "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
      "<table id=\"T1\"><tr><td id=\"a1\">a</td><td id=\"g1\">g</td></tr><tr><td id=\"b1\">b</td></tr></table>"
      "<table id=\"T2\"><tr><td id=\"a2\">a</td></tr><tr><td id=\"b2\">b</td><td id=\"g2\">g</td></tr></table>"
      "<table id=\"T3\"><tr><td id=\"a3\">a</td><td id=\"c3\">c</td></tr><tr><td id=\"b3\" colspan=\"2\">b</td>"
      "</tr></table></body></html>";
  for (int command : {cmd::kUndo, cmd::kRedo}) {
    SCOPED_TRACE(command);
    TFormView* view = OpenForm(kRagged, u"-1");
    CEventHandler::Instance().SetActiveView(view);
    // Loading alone leaves the ragged cells in place. This makes sure that it is the command below
    // that removes them.
    ASSERT_TRUE(ById(view, u"g1") && ById(view, u"g2"));
    // In the second round Redo runs with no Undo before it, and the tables must be put right all
    // the same.
    Run(view, command);
    EXPECT_FALSE(ById(view, u"g1"));
    EXPECT_FALSE(ById(view, u"g2"));
    for (const char16_t* kept : {u"a1", u"b1", u"a2", u"b2", u"a3", u"c3", u"b3"})
      EXPECT_TRUE(ById(view, kept)) << platform::ToUtf8(kept);
    // Leaving design mode hands the edited page to the form document, so the text read from it
    // below is the stored design and not the live page.
    Run(view, cmd::kFormFillOut);
    ASSERT_FALSE(view->IsDesignMode());
    std::string page;
    ASSERT_TRUE(form->GetData(/*noData=*/true, page));
    EXPECT_EQ(page.find("g1"), std::string::npos);
    EXPECT_EQ(page.find("g2"), std::string::npos);
    // The router lets go of the view before it is deleted, so it is not left with a pointer to a
    // view that is gone.
    CEventHandler::Instance().SetActiveView(nullptr);
    delete view;
  }
}

// Paste Cells needs a table on the clipboard and a place in a repeating row that takes it.
TEST_F(FormViewCommandsTest, PasteReadsPasteUnlessATableGoesIntoDataTableCells) {
  struct TCase {
    const char16_t* clipboard;
    const char16_t* caret;
  };
  TFormView* view = Open();
  // Each case lacks one of the two conditions: the first has a table of two rows and two columns
  // but the caret in A1, the second has the caret in K1 but only a single word to paste.
  for (const TCase& c : {TCase{u"a\tb\r\nc\td", u"A1"}, TCase{u"word", u"K1"}}) {
    vcl::Clipboard().SetAsText(c.clipboard);
    // The view is told to look at the clipboard again after the text is set, so the caption is
    // worked out from this case's content and not from the one before.
    view->RefreshClipboardTable();
    CaretIn(view, c.caret);
    view->OnUpdateCommands();
    EXPECT_EQ(Action(cmd::kPaste).Caption(), u"&Paste") << formviewtest::N(c.clipboard);
    // This reads as "if Paste Special is enabled, Paste is too". It also holds when both are
    // disabled.
    EXPECT_TRUE(Action(cmd::kPaste).Enabled() || !Action(cmd::kPasteSpecial).Enabled());
  }
}

TEST_F(FormViewCommandsTest, PasteSpecialInAPlainFillOutBoxOffersOnlyTheTwoTextChoices) {
  TFormView* view = Open();
  vcl::Clipboard().SetAsText(u"Dana");
  CaretIn(view, u"A1");
  std::vector<std::u16string> shown;
  int chosen = -2;
  // The handler must be in place before the command runs, because Run returns only when the dialog
  // has closed. It copies what it needs into the locals, as the dialog cannot be read afterwards,
  // and cancels so that nothing is pasted.
  vcltest::ExpectModal(u"PasteSpecialDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TPasteSpecialDialog&>(form);
    for (int i = 0; i < dialog.lbFormats->Items().Count(); ++i) shown.push_back(dialog.lbFormats->Items().Strings(i));
    chosen = dialog.GetSelectedFormat();
    dialog.SetModalResult(vcl::mrCancel);
  });
  Run(view, cmd::kPasteSpecial);
  EXPECT_EQ(shown,
            (std::vector<std::u16string>{u"Unformatted Unicode Text", u"Unformatted Unicode Text (No Word Wrap)"}));
  EXPECT_EQ(chosen, V::kPasteText);
}

// Each step starts in the mode the one before it left, and each must change it. A command that did
// nothing would fail its own check.
TEST_F(FormViewCommandsTest, TheModeCommandsAndMenuItemsSwitchTheView) {
  TFormView* view = Open();
  view->MenuItem(u"miViewDesignMode")->Click();
  EXPECT_TRUE(view->IsDesignMode());
  Run(view, cmd::kFormToggleMode);
  EXPECT_FALSE(view->IsDesignMode());
  Run(view, cmd::kFormDesign);
  EXPECT_TRUE(view->IsDesignMode());
  Run(view, cmd::kFormFillOut);
  EXPECT_FALSE(view->IsDesignMode());
}

TEST_F(FormViewCommandsTest, ColumnGroupingTogglesAndIsKeptInThePropertyMap) {
  TFormView* view = Open();
  view->MenuItem(u"miActionsApplyColGrouping")->Click();
  view->OnUpdateCommands();
  EXPECT_TRUE(view->MenuItem(u"miActionsApplyColGrouping")->Checked());
  // The value is read from the document's property map, not from the view. Turning the grouping
  // off writes "Off" and does not remove the entry.
  EXPECT_EQ(std::u16string(form->GetPropertyMap()->FindValue(u"\\View\\Grouping")), u"On");
  view->MenuItem(u"miActionsApplyColGrouping")->Click();
  EXPECT_EQ(std::u16string(form->GetPropertyMap()->FindValue(u"\\View\\Grouping")), u"Off");
}

TEST_F(FormViewCommandsTest, TheFormatPainterTurnsOnWithTheSelectionsStyleAndOffAgain) {
  // The page has to be in design mode, as the painter is disabled for filling out.
  TFormView* view = Open(u"-1");
  Run(view, cmd::kFormatPainter);
  EXPECT_TRUE(view->FormatPainter().IsActive());
  // The painter is active as soon as the command has run, but the action's check mark follows only
  // with the next update.
  view->OnUpdateCommands();
  EXPECT_TRUE(Action(cmd::kFormatPainter).Checked());
  Run(view, cmd::kFormatPainter);
  EXPECT_FALSE(view->FormatPainter().IsActive());
}

TEST_F(FormViewCommandsTest, AWizardIndexWithoutAnEntryOpensNothing) {
  TFormView* view = Open();
  // One index lies below the list and one far beyond it. Both must give false, and the test sets
  // up no handler for a dialog.
  EXPECT_FALSE(view->RunFormWizard(-1));
  EXPECT_FALSE(view->RunFormWizard(100000));
}

TEST_F(FormViewCommandsTest, PictureOfTheDesignPageWithItsContextMenu) {
  TFormView* view = Open(u"-1");
  // The update comes first so that the pictured menu has the item states of design mode.
  view->OnUpdateCommands();
  const char* locale = std::getenv("LV_LOCALE");
  // The locale goes into the file names, so runs in different languages do not overwrite each
  // other's pictures: "de" gives form-design-page-de.png, and without the variable the name is
  // form-design-page.png.
  const std::string suffix = locale ? std::string("-") + locale : std::string();
  EXPECT_TRUE(formviewtest::SavePageWithMenu(*view, *view->pmView, "form-design-page" + suffix + ".png",
                                             "form-context-menu" + suffix + ".png", QPoint(120, 80)));
}

}  // namespace
