/*
 * Reads and clicks a diagram through the form that shows it: each function casts the form to a
 * diagram view and walks its items in index order. A null form or one of another class yields no
 * items, so the loops end at once and the caller gets an empty list, zero or false.
 */
#include "lv/tests/mainwindow/DiagramContents.h"

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/DiagramVw.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace lvtest {

namespace {

TFlowItems* ItemsOf(vcl::TCustomForm* view) {
  auto* diagram = dynamic_cast<TDiagramView*>(view);
  return diagram ? &diagram->Flow()->Items() : nullptr;
}

}  // namespace

std::vector<std::u16string> DiagramShapeTexts(vcl::TCustomForm* view) {
  std::vector<std::u16string> texts;
  TFlowItems* items = ItemsOf(view);
  for (int i = 0; items && i < items->GetCount(); ++i)
    if (auto* shape = dynamic_cast<TFlowShape*>(items->GetItem(i))) texts.push_back(shape->GetPlainText());
  return texts;
}

int DiagramLinkCount(vcl::TCustomForm* view) {
  TFlowItems* items = ItemsOf(view);
  int links = 0;
  // The comparison adds 1 for a link and 0 for any other item.
  for (int i = 0; items && i < items->GetCount(); ++i) links += dynamic_cast<TFlowLink*>(items->GetItem(i)) != nullptr;
  return links;
}

bool ClickFirstShape(vcl::TCustomForm* view) {
  auto* diagram = dynamic_cast<TDiagramView*>(view);
  TFlowItems* items = ItemsOf(view);
  for (int i = 0; items && i < items->GetCount(); ++i) {
    auto* shape = dynamic_cast<TFlowShape*>(items->GetItem(i));
    if (!shape) continue;
    const vcl::TRect bounds = shape->GetBoundsRect();
    vcl::TPoint centre{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2};
    // The bounds are page coordinates but the click wants client ones, so the centre is converted
    // in place first.
    diagram->Flow()->PageToClient(centre);
    vcltest::PhysicalClick(*diagram->Flow(), centre);
    return true;
  }
  return false;
}

}  // namespace lvtest
