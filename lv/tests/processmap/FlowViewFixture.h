#pragma once
// A main window over a project with one process map, whose views open as MDI children;
// the clipboard is an in-memory one.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/testkit/VclTestKit.h"

class FlowViewTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    CEventHandler::Instance().ClearForTesting();
    previousClipboard = vcl::SetClipboardStore(&clipboard);
    main = vcl::New<TMainForm>(vcl::Application);
    vcl::Application->SetMainForm(main);
    main->SetBounds(0, 0, 900, 700);
    main->Show();
    map.SetParent(&project);
  }
  void TearDown() override {
    VclTest::TearDown();
    vcl::SetClipboardStore(previousClipboard);
    CEventHandler::Instance().ClearForTesting();
  }
  // An active view of the map (or of another document).
  TFlowView* Open(CDocument* document = nullptr) {
    auto* view = static_cast<TFlowView*>(CreateFlowView(main, nullptr, document ? document : &map));
    view->SetBounds(0, 0, 800, 600);
    view->Show();
    view->Activate();
    CEventHandler::Instance().SetActiveView(view);
    return view;
  }
  // A shape added as the user's insertion adds it.
  static TFlowShape* AddShape(TFlowView* view, TNodeType type, const std::string& text, int left = 1440,
                              int top = 1440) {
    auto* shape = new TFlowShape(view->fcFlow, type, TRect(left, top, left + 1440, top + 720));
    view->fcFlow->Items().Add(shape);
    shape->SetText(text);
    return shape;
  }
  // The items become the chart's selection, the first of them the current item.
  static void Select(TFlowView* view, std::initializer_list<TFlowItem*> items) {
    view->fcFlow->Selection().Clear();
    for (TFlowItem* item : items) view->fcFlow->Selection().Add(item);
    view->fcFlow->SetCurrentItem(items.size() ? *items.begin() : nullptr);
  }
  // The steps on the undo stack, which are all undone and redone again to count them.
  static int UndoDepth(TFlowView* view) {
    int steps = 0;
    while (view->UndoRedo().Undo()) ++steps;
    while (view->UndoRedo().Redo()) {
    }
    return steps;
  }
  static CFlowActivity* ActivityOf(TFlowItem* item) { return static_cast<CFlowActivity*>(item->Data); }
  int Activities() { return map.GetActivities()->GetCount(); }
  std::string Stored() {
    const char* text = map.GetData()->GetUTF8();
    return text ? text : "";
  }
  std::u16string Value(const char16_t* key) {
    const char16_t* value = map.GetPropertyMap()->FindValue(key);
    return value ? value : u"<missing>";
  }
  void Run(int command) { CEventHandler::Instance().Execute(command, main); }

  vcl::TMemoryClipboardStore clipboard;
  vcl::IClipboardStore* previousClipboard = nullptr;
  TMainForm* main = nullptr;
  CProjectDocument project;
  CFlowDocument map;
};
