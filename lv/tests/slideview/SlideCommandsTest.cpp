// The presentation view's commands besides slides and drawing: Save As Template through
// the view model, the presentation's properties, the slide menu's toolbar item and the
// save-as captions.
#include <gtest/gtest.h>

#include <string>

#include "lv/diagram/FlowNode.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/tests/slideview/SlideViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"

namespace {

// Counts its runs and always reports itself enabled and available. When the matching action turns
// out disabled, as in full-screen mode, the view decided that and not this command.
class CCountingCommand final : public presenters::ICommand {
 public:
  void Execute(presenters::ICommandArg*) override { ++runs; }
  bool IsEnabled(presenters::ICommandArg*) override { return true; }
  bool IsAvailable(presenters::ICommandArg*) override { return true; }
  const char16_t* GetCaption() override { return u""; }
  int runs = 0;
};

// The counters live outside the view models, so a test can read them however many models the
// factory has made.
struct TSaveCommands {
  CCountingCommand saveAs, saveAsTemplate;
};

// Hands out the addresses of commands it does not own, so those must outlive it. The task pane
// getters return null, and a view opened with this model has to manage without them.
class CRecordingPresentationViewModel final : public presenters::IPresentationViewModel {
 public:
  explicit CRecordingPresentationViewModel(TSaveCommands& commands) : m_commands(commands) {}
  presenters::ICommand* GetSaveAsCommand() override { return &m_commands.saveAs; }
  presenters::ICommand* GetSaveAsTemplateCommand() override { return &m_commands.saveAsTemplate; }
  int UploadTemplate() override { return 0; }
  presenters::IPresentationTasksTaskPaneViewModel* GetTasksTaskPaneViewModel() override { return nullptr; }
  presenters::IPresentationListTaskPaneViewModel* GetListTaskPaneViewModel() override { return nullptr; }
  presenters::IPresentationPageLayoutTaskPaneViewModel* GetPageLayoutTaskPaneViewModel() override { return nullptr; }
  void AddDependencyResolver(presenters::IDependencyResolver*) override {}
  const char16_t* GetProductName() override { return u"Lumivane"; }

 private:
  TSaveCommands& m_commands;
};

// The program's factory, except that presentations get the recording view model.
class CRecordingFactory final : public presenters::CTraditionalToolViewModelFactory {
 public:
  explicit CRecordingFactory(TSaveCommands& commands)
      : CTraditionalToolViewModelFactory(nullptr, nullptr), m_commands(commands) {}
  // Makes a new model at each call, all of them sharing the same two commands. The caller receives
  // a raw pointer and this factory keeps none.
  presenters::IPresentationViewModel* CreatePresentationViewModel() override {
    return new CRecordingPresentationViewModel(m_commands);
  }

 private:
  TSaveCommands& m_commands;
};

class SlideCommandsTest : public slidetest::SlideViewFixture {
 protected:
  void SetUp() override {
    SlideViewFixture::SetUp();
    // The name the properties test expects to find in the dialog. It is set before a view is
    // opened.
    deck.SetName(u"Kick-off");
    for (int id : {cmd::kSaveToolAs, cmd::kSaveAsTemplate, cmd::kProperties}) AddRouterItem(id);
  }

  TSaveCommands commands;
  // Declared after the commands because it keeps a reference to them: members are destroyed in
  // reverse order, so the factory goes first.
  CRecordingFactory factory{commands};
};

TEST_F(SlideCommandsTest, SaveAsTemplateRunsTheViewModelsCommandAndTheSaveAsItemsNameThePresentation) {
  TSlideView* view = Open(&factory);
  // Captions and enabled states are refreshed by this call, so it has to be repeated after each
  // change of state before an action is read.
  view->OnUpdateCommands();
  EXPECT_EQ(actions[cmd::kSaveToolAs]->Caption(), u"Save Presentation &As...");
  EXPECT_EQ(actions[cmd::kSaveAsTemplate]->Caption(), u"Save Presentation As &Template...");
  EXPECT_TRUE(actions[cmd::kSaveAsTemplate]->Enabled());
  EXPECT_TRUE(CEventHandler::Instance().IsHandledByActiveView(cmd::kSaveAsTemplate));
  Run(cmd::kSaveAsTemplate);
  EXPECT_EQ(commands.saveAsTemplate.runs, 1);
  // The two save commands are counted apart, so a view that ran the wrong one would show up here.
  EXPECT_EQ(commands.saveAs.runs, 0);
  // In full-screen mode the command is off.
  view->miViewFullScreen->SetChecked(true);
  view->OnUpdateCommands();
  EXPECT_FALSE(actions[cmd::kSaveAsTemplate]->Enabled());
  EXPECT_FALSE(actions[cmd::kProperties]->Enabled());
  view->miViewFullScreen->SetChecked(false);
}

TEST_F(SlideCommandsTest, PropertiesShowsThePresentationsPropertiesAndKeepsWhatOkTakes) {
  Open();
  bool shown = false;
  // Queued before the command, since the dialog is modal. The shown flag is set inside the script,
  // so the test fails if no dialog appears, even though the checks in the script would then never
  // have run.
  vcltest::ExpectModal(u"DocumentPropertyDialog", [&shown](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TDocumentPropertyDialog&>(form);
    shown = true;
    EXPECT_EQ(dialog.ebName->Text(), u"Kick-off");
    vcltest::SaveScreenshot(dialog, "slide_properties.png");
    dialog.ebName->SetText(u"Kick-off talk");
    // OK is clicked after the edit, so the new name is taken over into the presentation; the check
    // after the command reads it from there.
    dialog.btnOk->Click();
    vcltest::TryCloseModal(form);
  });
  Run(cmd::kProperties);
  EXPECT_TRUE(shown);
  EXPECT_EQ(std::u16string(deck.GetName()), u"Kick-off talk");
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

TEST_F(SlideCommandsTest, TheSlideMenusToolbarItemShowsAndHidesThePresentationToolbar) {
  TSlideView* view = Open();
  ASSERT_NE(view->miSlideShowToolbar, nullptr);
  EXPECT_EQ(view->miSlideShowToolbar->Parent(), view->pmSlide->Items());
  main->tlbSlides->SetVisible(true);
  // The check mark is set when the menu pops up, not when the toolbar changes. The handler is
  // therefore called before each look at the item, and once again after the click has hidden the
  // toolbar.
  view->OnPopupSlide(view->pmSlide);
  EXPECT_TRUE(view->miSlideShowToolbar->Checked());
  view->miSlideShowToolbar->Click();
  EXPECT_FALSE(main->tlbSlides->Visible());
  view->OnPopupSlide(view->pmSlide);
  EXPECT_FALSE(view->miSlideShowToolbar->Checked());
  view->miSlideShowToolbar->Click();
  EXPECT_TRUE(main->tlbSlides->Visible());
}

TEST_F(SlideCommandsTest, TheInsertMenuRunsTheDrawingModesAndTheNewSlideCommand) {
  AddSlide("Start");
  TSlideView* view = Open();
  auto* container = static_cast<vcl::TTBItemContainer*>(view->GetMenuContainer(u"main"));
  ASSERT_NE(container, nullptr);
  ASSERT_EQ(view->miInsert->Parent(), container->Items());
  ASSERT_EQ(view->miInsert->Count(), 11);
  EXPECT_EQ(view->miInsert->Items(10), view->miInsertTitle) << "the title item closes the menu";
  // Items are found by component name, the same name the rows below compare with to see which one
  // is checked.
  auto item = [view](const char16_t* name) { return static_cast<vcl::TMenuItem*>(view->FindComponent(name)); };
  struct Row {
    const char16_t* clicked;
    TMouseMode mode;
    const char16_t* checked;
  };
  const Row rows[] = {
      {u"miInsertOval", mmShape, u"miInsertOval"},
      {u"miInsertRectangle", mmShape, u"miInsertRectangle"},
      {u"miInsertLine", mmLink, u"miInsertLine"},
      {u"miInsertDrawFreehand", mmInk, u"miInsertDrawFreehand"},
      {u"miInsertAnnotation", mmText, u"miInsertAnnotation"},
      {u"miInsertSelectMode", mmSelect, u"miInsertSelectMode"},
  };
  // After each click exactly the clicked item may be checked. Oval and Rectangle both give
  // mmShape, so the mode alone cannot tell them apart and the view also has to go by the node
  // type.
  for (const Row& row : rows) {
    SCOPED_TRACE(platform::ToUtf8(row.clicked));
    item(row.clicked)->Click();
    EXPECT_EQ(view->fcFlow->Mode(), row.mode);
    view->OnUpdateCommands();
    for (int i = 0; i < view->miInsert->Count(); ++i) {
      const vcl::TMenuItem* other = view->miInsert->Items(i);
      EXPECT_EQ(other->Checked(), other->Name() == row.checked) << platform::ToUtf8(other->Name());
    }
  }
  item(u"miInsertOval")->Click();
  EXPECT_EQ(view->fcFlow->NodeType, ntEllipse);
  // Lock mode is read from the view through LockMode, not from the chart's mouse mode as in the
  // rows above.
  item(u"miInsertLockMode")->Click();
  EXPECT_TRUE(view->LockMode());
  item(u"miInsertBlankPage")->Click();
  EXPECT_EQ(deck.GetSlides()->GetCount(), 2) << "a new slide after the shown one";
  // In full-screen mode every item is off.
  view->miViewFullScreen->SetChecked(true);
  view->OnUpdateCommands();
  // Unlike the mode check, this covers all the items of the menu, those without a mouse mode
  // included. Leaving full screen has to turn them on again, which takes another update.
  for (int i = 0; i < view->miInsert->Count(); ++i) EXPECT_FALSE(view->miInsert->Items(i)->Enabled()) << i;
  view->miViewFullScreen->SetChecked(false);
  view->OnUpdateCommands();
  EXPECT_TRUE(item(u"miInsertTool")->Enabled());
  EXPECT_TRUE(item(u"miInsertOval")->Enabled());
}

}  // namespace

namespace {

// The captions of a menu in order, "|" between them; a submenu as "&Insert(Ne&w Slide|…)",
// a separator as "-".
std::string MenuOutline(vcl::TMenuItem* menu) {
  // Works through submenus by calling itself. Ampersands are kept, so a changed access key shows
  // up as a difference just as a changed word or a moved item does. A menu without items gives an
  // empty string.
  std::string text;
  for (int i = 0; i < menu->Count(); ++i) {
    vcl::TMenuItem* item = menu->Items(i);
    if (i) text += "|";
    text += item->Caption() == u"-" ? "-" : platform::ToUtf8(item->Caption());
    if (item->Count()) text += "(" + MenuOutline(item) + ")";
  }
  return text;
}

TEST_F(SlideCommandsTest, TheMenusHoldTheirItemsInOrder) {
  AddSlide("Start");
  TSlideView* view = Open();
  // This local hides the fixture's main window of the same name for the rest of the test.
  auto* main = static_cast<vcl::TTBItemContainer*>(view->GetMenuContainer(u"main"));
  auto* viewMenu = static_cast<vcl::TTBItemContainer*>(view->GetMenuContainer(u"view"));
  ASSERT_TRUE(main && viewMenu);
  EXPECT_EQ(MenuOutline(viewMenu->Items()),
            "Full &Screen|Sli&de List|&Insert Slide|Page &Breaks|Slide N&umber|Pa&n Window|&First Slide|Pre&v "
            "Slide|Ne&xt Slide|&Last Slide");
  // The whole tree is compared as one string, so adding, renaming or moving an item means changing
  // the text here as well.
  EXPECT_EQ(MenuOutline(main->Items()),
            "&Insert(Ne&w Slide|Select &Mode|M&ulti-Insert Mode|&Tool|Draw Free&hand|Li&ne|&Rectangle|&Oval|Text "
            "&Box|&Picture...|T&itle)|F&ormat(&Text...|&Lines...|&Fill...|P&icture "
            "Layout(&Center|&Left/Top|&Stretch|&Remove)|&Quick Format...|&Defaults...)|&Actions(&Order(Bring to "
            "&Front|Send to &Back|Bring F&orward|Send B&ackward)|&Rotate Text|E&xport to PowerPoint)");
  EXPECT_EQ(MenuOutline(view->pmSlide->Items()),
            "Cu&t|&Copy Slide|&Paste|&Delete|Select &All|-|&Insert(Ne&w Slide|&Tool...|Draw "
            "Free&hand|Li&ne|&Rectangle|&Oval|Text &Box|&Picture...|T&itle)|For&mat(&Text...|&Lines...|&Fill...)|&"
            "Order(Bring to &Front|Send to &Back|Bring F&orward|Send B&ackward)|&Rotate Text|Po&sition "
            "Label(&Center|&Begin|&End)|-|&First Slide|Pre&v Slide|Ne&xt Slide|&Last Slide|-|Full &Screen|Sho&w "
            "Toolbar|Pa&n Window");
  // The slide menu's drawing items run their commands as the main menu's do.
  auto* rectangle = static_cast<vcl::TMenuItem*>(view->FindComponent(u"miSlideInsertRectangle"));
  ASSERT_NE(rectangle, nullptr);
  rectangle->Click();
  EXPECT_EQ(view->fcFlow->Mode(), mmShape);
  EXPECT_EQ(static_cast<int>(view->fcFlow->NodeType), ntRectangle);
  view->OnUpdateCommands();
  EXPECT_TRUE(rectangle->Checked());
}

}  // namespace
