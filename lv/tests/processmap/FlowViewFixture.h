#pragma once
// A main window over a project with one process map, whose views open as MDI children;
// the clipboard is an in-memory one.

#include <gtest/gtest.h>

#include <string>

#include "core/processmap/FlowActivity.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"
#include "lv/tests/viewbase/ViewTestFixture.h"

// A shape added as the user's insertion adds it.
inline TFlowShape* AddFlowShape(TFlowView* view, TNodeType type, const std::string& text, int left = 1440,
                                int top = 1440) {
  auto* shape = new TFlowShape(view->fcFlow, type, TRect(left, top, left + 1440, top + 720));
  view->fcFlow->Items().Add(shape);
  shape->SetText(text);
  return shape;
}

class FlowViewTest : public lvtest::TDiagramViewTest<TFlowView, CFlowDocument> {
 protected:
  FlowViewTest() : TDiagramViewTest(900, 700) {}
  // An active view of the map (or of another document).
  TFlowView* Open(CDocument* document = nullptr) {
    return Activated(static_cast<TFlowView*>(CreateFlowView(main, nullptr, document ? document : &map)), 800, 600);
  }
  static TFlowShape* AddShape(TFlowView* view, TNodeType type, const std::string& text, int left = 1440,
                              int top = 1440) {
    return AddFlowShape(view, type, text, left, top);
  }
  static CFlowActivity* ActivityOf(TFlowItem* item) { return static_cast<CFlowActivity*>(item->Data); }
};
