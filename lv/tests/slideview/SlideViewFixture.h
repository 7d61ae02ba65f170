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

class SlideViewFixture : public vcltest::VclTest {
 protected:
  void SetUp() override {
    CEventHandler::Instance().ClearForTesting();
    previousClipboard = vcl::SetClipboardStore(&clipboard);
    main = vcl::New<TMainForm>(vcl::Application);
    vcl::Application->SetMainForm(main);
    main->SetBounds(0, 0, 1000, 760);
    main->Show();
    deck.SetParent(&project);
    list = new vcl::TActionList(vcl::Application);
  }
  void TearDown() override {
    VclTest::TearDown();
    vcl::SetClipboardStore(previousClipboard);
    CEventHandler::Instance().ClearForTesting();
  }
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
    auto* view = static_cast<TSlideView*>(CreateSlideView(main, factory, &deck));
    view->SetBounds(0, 0, 960, 680);
    view->Show();
    view->Activate();
    CEventHandler::Instance().SetActiveView(view);
    return view;
  }
  void Run(int command) { CEventHandler::Instance().Execute(command, main); }
  std::u16string Title(int index) { return deck.GetSlides()->GetAt(index)->GetTitle(); }
  static int UndoDepth(TSlideView* view) {
    int steps = 0;
    while (view->UndoRedo().Undo()) ++steps;
    while (view->UndoRedo().Redo()) {
    }
    return steps;
  }

  vcl::TMemoryClipboardStore clipboard;
  vcl::IClipboardStore* previousClipboard = nullptr;
  vcl::TActionList* list = nullptr;
  std::map<int, vcl::TAction*> actions;
  TMainForm* main = nullptr;
  CProjectDocument project;
  CSlideDocument deck;
};

}  // namespace slidetest
