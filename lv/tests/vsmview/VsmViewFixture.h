#pragma once
// A main window over a project with one value stream map, whose views open as MDI
// children.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "core/project/ProjectDocument.h"
#include "core/vsm/VsmDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/vsmview/VsmView.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/testkit/VclTestKit.h"

// A shape added as the user's insertion adds it.
inline TFlowShape* AddVsmShape(TVsmView* view, TNodeType type, const std::string& text, int left = 1440,
                               int top = 1440) {
  auto* shape = new TFlowShape(view->fcFlow, type, TRect(left, top, left + 1440, top + 1080));
  // The outline and the text area, which the mouse's sizing builds, before the text.
  shape->UpdatePolygon();
  view->fcFlow->Items().Add(shape);
  shape->SetText(text);
  return shape;
}

class VsmViewTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    CEventHandler::Instance().ClearForTesting();
    previousClipboard = vcl::SetClipboardStore(&clipboard);
    main = vcl::New<TMainForm>(vcl::Application);
    vcl::Application->SetMainForm(main);
    main->SetBounds(0, 0, 1000, 760);
    main->Show();
    map.SetParent(&project);
  }
  void TearDown() override {
    VclTest::TearDown();
    vcl::SetClipboardStore(previousClipboard);
    CEventHandler::Instance().ClearForTesting();
  }
  // An active view of the map (or of another one).
  TVsmView* Open(CVsmDocument* document = nullptr) {
    auto* view = static_cast<TVsmView*>(CreateVsmView(main, nullptr, document ? document : &map));
    view->SetBounds(0, 0, 960, 680);
    view->Show();
    view->Activate();
    CEventHandler::Instance().SetActiveView(view);
    return view;
  }
  static TFlowShape* AddShape(TVsmView* view, TNodeType type, const std::string& text, int left = 1440,
                              int top = 1440) {
    return AddVsmShape(view, type, text, left, top);
  }
  // The items become the chart's selection, the first of them the current item.
  static void Select(TVsmView* view, std::initializer_list<TFlowItem*> items) {
    view->fcFlow->Selection().Clear();
    for (TFlowItem* item : items) view->fcFlow->Selection().Add(item);
    view->fcFlow->SetCurrentItem(items.size() ? *items.begin() : nullptr);
  }
  // The undo steps recorded, counted by moving the stacks' entries and back (nothing is
  // applied).
  static int UndoDepth(TVsmView* view) {
    int steps = 0;
    while (view->UndoRedo().Undo()) ++steps;
    while (view->UndoRedo().Redo()) {
    }
    return steps;
  }
  // The chart gets an icon strip (the comments and hyperlink icons), so that markers have
  // their places on a shape.
  void GiveIcons(TVsmView* view) {
    icons.SetWidth(16);
    icons.SetHeight(16);
    iconStrip.SetSize(32, 16);
    icons.Add(&iconStrip, nullptr);
    view->fcFlow->SetImages(&icons);
  }
  static CVsmActivity* ActivityOf(TFlowItem* item) { return static_cast<CVsmActivity*>(item->Data); }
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

  // The clipboard of the tests, which also stands for other programs.
  vcl::TMemoryClipboardStore clipboard;
  vcl::IClipboardStore* previousClipboard = nullptr;
  TMainForm* main = nullptr;
  vcl::TCustomImageList icons{nullptr};
  vcl::TBitmap iconStrip;
  CProjectDocument project;
  CVsmDocument map;
};
