#pragma once
// A main window over a project with one value stream map, whose views open as MDI
// children.

#include <gtest/gtest.h>

#include <string>

#include "core/vsm/VsmDocument.h"
#include "lv/diagram/FlowShape.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/vsmview/VsmView.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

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

class VsmViewTest : public lvtest::TDiagramViewTest<TVsmView, CVsmDocument> {
 protected:
  // An active view of the map (or of another one).
  TVsmView* Open(CVsmDocument* document = nullptr) {
    return Activated(static_cast<TVsmView*>(CreateVsmView(main, nullptr, document ? document : &map)), 960, 680);
  }
  static TFlowShape* AddShape(TVsmView* view, TNodeType type, const std::string& text, int left = 1440,
                              int top = 1440) {
    return AddVsmShape(view, type, text, left, top);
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
  vcl::TCustomImageList icons{nullptr};
  vcl::TBitmap iconStrip;
};
