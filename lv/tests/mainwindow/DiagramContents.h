#pragma once
// What a diagram view shows, for the tests of the program that also need the project tree
// (whose node kinds and the diagram's share names, so one file cannot hold both).

#include <string>
#include <vector>

namespace vcl {
class TCustomForm;
}

namespace lvtest {

// The texts of the shapes of a diagram view, in the diagram's order; empty for a form that
// is no diagram view.
std::vector<std::u16string> DiagramShapeTexts(vcl::TCustomForm* view);
// The connectors of a diagram view.
int DiagramLinkCount(vcl::TCustomForm* view);
// A left click (Qt's mouse events) in the middle of the view's first shape: the diagram
// takes the keys and the shape is selected. False when the view has no shape.
bool ClickFirstShape(vcl::TCustomForm* view);

}  // namespace lvtest
