#pragma once
// The presentation view's tests: a shown main window, a presentation in a project, the
// clipboard in memory, and the view opened on the presentation as the router's active
// view; slides made of a title box and a text.

#include <map>
#include <string>

#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/slideview/SlideView.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace slidetest {

// A slide's drawing: the title box (a text item tagged 1) showing `title`, and a text
// shape showing `body`.
inline std::string TitledDrawing(const std::string& title, const std::string& body) {
  TFlowChart chart(nullptr);
  auto* box = new TFlowText(&chart, TRect(540, 20, 8460, 760));
  box->Tag = 1;
  chart.Items().Add(box);
  box->SetText(title);
  auto* shape = new TFlowShape(&chart, ntRectangle, TRect(1440, 1440, 5760, 2880));
  chart.Items().Add(shape);
  shape->SetText(body);
  std::string text;
  chart.Items().SaveToXml(text, false);
  return text;
}

class SlideViewFixture : public lvtest::MainWindowTest {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    deck.SetParent(&project);
    list = new vcl::TActionList(vcl::Application);
  }
  void TearDown() override { TMainWindowTest::TearDown(); }
  // The router's item of a command, whose state the view sets.
  vcl::TAction* AddRouterItem(int id) {
    auto* action = new vcl::TAction(list);
    action->SetActionList(list);
    CEventHandler::Instance().AddItem(id, action, cmKeepExecute);
    return actions[id] = action;
  }
  CSlide* AddSlide(const std::string& title, const std::string& drawing = {}) {
    auto* slide = new CSlide();
    slide->SetTitle(platform::FromUtf8(title).c_str());
    if (!drawing.empty()) slide->GetXml()->SetUTF8(drawing.c_str());
    deck.GetSlides()->Add(slide);
    return slide;
  }
  TSlideView* Open(presenters::IToolViewModelFactory* factory = nullptr) {
    return Activated(static_cast<TSlideView*>(CreateSlideView(main, factory, &deck)), 960, 680);
  }
  std::u16string Title(int index) { return deck.GetSlides()->GetAt(index)->GetTitle(); }
  static int UndoDepth(TSlideView* view) { return lvtest::UndoDepth(view->UndoRedo()); }

  lvtest::CTestClipboard clipboard;
  vcl::TActionList* list = nullptr;
  std::map<int, vcl::TAction*> actions;
  CProjectDocument project;
  CSlideDocument deck;
};

}  // namespace slidetest
