// The brainstorm toolbar's New button in the program's main window: its menu of idea kinds
// follows the view's captions, the button's command drops the menu down, the command from
// anywhere else does nothing, and the button is off while no brainstorm view is active.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/mainwindow/Toolbars.h"
#include "lv/tests/mainwindow/ProgramWindowTest.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

class BrainstormNewButtonTest : public ProgramWindowTest {
 protected:
  void SetUp() override {
    ProgramWindowTest::SetUp();
    main->Show();
    brainstorm.SetType(btFishbone);
    cq = new CIdea(&brainstorm);
    cq->SetCaption(u"Late deliveries");
    cq->SetType(CIdea::itCentralQuestion);
    view = New<TBrainstormView>(main, nullptr, &brainstorm);
    view->Show();
    const TPoint at = main->ClientToScreen({240, 220});
    view->SetBounds(at.X, at.Y, 500, 320);
    view->Activate();
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->OnUpdateCommands();
    main->ApplyToolbarVisibility(EInactiveToolbars::kHide);
    main->SetToolbarVisible(EViewToolbarType::vtBrainstorm, true);
    main->tbxDockMain->ArrangeToolbars();
    Application->ProcessMessages();
    button = dynamic_cast<TTBXSubmenuItem*>(main->FindComponent(u"tbiBrainstormNew"));
    ASSERT_NE(button, nullptr);
  }
  // The view leaves the pane host before it goes, as a closing view does.
  void TearDown() override {
    view->OnDeactivate();
    delete view;
    ProgramWindowTest::TearDown();
  }
  void ClickOn(TTBXToolbar& bar, TPoint at) {
    MouseDown(bar, at);
    MouseUp(bar, at);
  }
  CBrainstormDocument brainstorm;
  CIdea* cq = nullptr;  // the document's
  TBrainstormView* view = nullptr;
  TTBXSubmenuItem* button = nullptr;
};

TEST_F(BrainstormNewButtonTest, TheButtonDropsItsIdeaKindsDownAndTheChosenKindIsInserted) {
  EXPECT_EQ(button->Action(), main->CommandAction(u"actEditNew"));
  EXPECT_TRUE(button->Enabled());
  ASSERT_EQ(button->Count(), 2);
  EXPECT_EQ(button->Items(0)->Caption(), u"Insert Cause") << "the fishbone's caption of the insert command";
  EXPECT_EQ(button->Items(1)->Caption(), u"Insert Affinity");

  TTBXToolbar& bar = *main->tlbBrainstorm;
  const TRect r = bar.ItemRect(button);
  ASSERT_GT(r.Width(), 0);
  ExpectPopup(u"tbiBrainstormNew", u"tbiBrainstormNewAffinity");
  ClickOn(bar, TPoint{r.Left + 5, r.Top + 5});  // the button: command 122
  ASSERT_EQ(cq->GetSubIdeas()->GetCount(), 1);
  EXPECT_EQ(cq->GetSubIdeas()->GetAt(0)->GetType(), CIdea::itAffinity);
  view->Flow()->EndEdit();
  EXPECT_EQ(PendingScripts(), 0);

  // Selected, the affinity takes a cause chosen through the arrow.
  view->Flow()->Selection().Clear();
  view->Flow()->Selection().Add(view->FindIdeaNode(cq->GetSubIdeas()->GetAt(0)));
  view->OnUpdateCommands();
  ExpectPopup(u"tbiBrainstormNew", u"tbiBrainstormNewIdea");
  ClickOn(bar, TPoint{r.Right - 3, r.Top + 5});
  view->Flow()->EndEdit();
  EXPECT_EQ(cq->GetSubIdeas()->GetAt(0)->GetSubIdeas()->GetCount(), 1);
}

TEST_F(BrainstormNewButtonTest, TheCommandFromAnythingButAToolbarButtonDropsNothingDown) {
  TAction* action = main->CommandAction(u"actEditNew");
  ASSERT_NE(action, nullptr);
  // Any menu would be an unexpected modal and fail the test.
  action->Execute();
  CEventHandler::Instance().Execute(122, nullptr);
  TPopupMenu menu(nullptr);
  auto* item = new TMenuItem(&menu);
  item->SetAction(action);
  menu.Items()->Add(item);
  item->Click();
  EXPECT_EQ(cq->GetSubIdeas()->GetCount(), 0);
  // No brainstorm view active: the button is off.
  CEventHandler::Instance().SetActiveView(nullptr);
  EXPECT_FALSE(button->Enabled());
  EXPECT_FALSE(DropDownItem(*button));
}

// The main window with the New button's menu open below it.
TEST_F(BrainstormNewButtonTest, PictureOfTheOpenMenu) {
  TTBXToolbar& bar = *main->tlbBrainstorm;
  const char* locale = std::getenv("LV_LOCALE");
  const std::string suffix = locale ? std::string("-") + locale : std::string();
  const std::string mainPath = SaveScreenshot(*main, "brainstorm-new-button-window" + suffix + ".png");
  ASSERT_NE(mainPath, "");
  QImage menuImage;
  QTimer::singleShot(50, [&menuImage] {
    if (auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      menuImage = shown->grab().toImage();
      shown->close();
    }
  });
  TPopupMenu menu(nullptr);
  menu.SetImages(bar.Images());
  menu.Items()->SetLinkSubitems(button);
  peer::RunPopupMenu(menu, TPoint{0, 0});
  ASSERT_FALSE(menuImage.isNull());
  QImage picture(QString::fromStdString(mainPath));
  ASSERT_FALSE(picture.isNull());
  const TRect r = bar.ItemRect(button);
  const TPoint below = main->ScreenToClient(bar.ClientToScreen(TPoint{r.Left, r.Bottom}));
  {
    QPainter painter(&picture);
    painter.drawImage(QPoint(below.X, below.Y), menuImage);
  }
  const std::filesystem::path folder = std::filesystem::path(mainPath).parent_path();
  EXPECT_TRUE(picture.save(QString::fromStdString((folder / ("brainstorm-new-button" + suffix + ".png")).string())));
}

}  // namespace
