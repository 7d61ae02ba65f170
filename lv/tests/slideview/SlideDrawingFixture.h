#pragma once
// The fixture of the drawing and slide show tests: a main window, a presentation under a
// project, the router's actions of the commands the tests read, and helpers that make
// slides and items and count the undo steps.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/document/Style.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/testkit/VclTestKit.h"

class SlideDrawingTest : public vcltest::VclTest {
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
    for (int id = 100; id <= 210; ++id) {
      auto* action = new vcl::TAction(list);
      action->SetActionList(list);
      CEventHandler::Instance().AddItem(id, action, cmKeepExecute);
      actions[id] = action;
    }
  }
  void TearDown() override {
    VclTest::TearDown();
    vcl::SetClipboardStore(previousClipboard);
    CEventHandler::Instance().ClearForTesting();
  }
  TSlideView* Open() {
    auto* view = static_cast<TSlideView*>(CreateSlideView(main, nullptr, &deck));
    view->SetBounds(0, 0, 960, 680);
    view->Show();
    view->Activate();
    CEventHandler::Instance().SetActiveView(view);
    return view;
  }
  CSlide* AddSlide(const char16_t* title, const std::string& xml = {}) {
    auto* slide = new CSlide();
    slide->SetTitle(title);
    if (!xml.empty()) slide->GetXml()->SetUTF8(xml.c_str());
    deck.GetSlides()->Add(slide);
    return slide;
  }
  static TFlowShape* AddShape(TSlideView* view, const TRect& bounds, const std::string& text = "box") {
    auto* shape = new TFlowShape(view->fcFlow, ntRectangle, bounds);
    shape->UpdatePolygon();
    view->fcFlow->Items().Add(shape);
    shape->SetText(text);
    return shape;
  }
  static void Select(TSlideView* view, std::initializer_list<TFlowItem*> items) {
    view->fcFlow->Selection().Clear();
    for (TFlowItem* item : items) view->fcFlow->Selection().Add(item);
    view->OnUpdateCommands();
  }
  static std::unique_ptr<CStyle> Look(TSlideView* view, TFlowItem* item) {
    auto style = std::make_unique<CStyle>();
    view->ReadStyle(item, style.get());
    return style;
  }
  static std::string Stored(CSlide* slide) {
    const char* text = slide->GetXml()->GetUTF8();
    return text ? text : "";
  }
  static int UndoDepth(TSlideView* view) {
    int steps = 0;
    while (view->UndoRedo().Undo()) ++steps;
    while (view->UndoRedo().Redo()) {
    }
    return steps;
  }
  void Run(int command) { CEventHandler::Instance().Execute(command, main); }
  bool Enabled(int id) { return actions[id]->Enabled(); }

  vcl::TActionList* list = nullptr;
  std::map<int, vcl::TAction*> actions;
  vcl::TMemoryClipboardStore clipboard;
  vcl::IClipboardStore* previousClipboard = nullptr;
  TMainForm* main = nullptr;
  CProjectDocument project;
  CSlideDocument deck;
};
