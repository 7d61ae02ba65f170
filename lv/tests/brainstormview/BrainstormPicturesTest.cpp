// Pictures of the brainstorm view: a dozen ideas as a fishbone and as a tree, expanded and
// with one branch collapsed, for a person to look at.

#include <gtest/gtest.h>

#include <string>

#include "lv/diagram/FlowChart.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// One picture to take. The layout type is text because it goes into the document's property map as
// it stands; in the cases below "0" gives the fishbone and "1" the tree.
struct TPictureCase {
  const char* file;
  const char16_t* layoutType;
  bool collapsed;
};

}  // namespace

TEST_F(BrainstormViewTest, PicturesOfTheLayouts) {
  const TPictureCase cases[] = {
      {"brainstorm_fishbone.png", u"0", false},
      {"brainstorm_fishbone_collapsed.png", u"0", true},
      {"brainstorm_tree.png", u"1", false},
      {"brainstorm_tree_collapsed.png", u"1", true},
  };
  for (const TPictureCase& c : cases) {
    CBrainstormDocument doc;
    // Both layout properties are in the document before the view is made over it.
    doc.GetPropertyMap()->SetValue(u"\\Layout\\Type", c.layoutType);
    doc.GetPropertyMap()->SetValue(u"\\Layout\\Direction", u"0");
    TBrainstormView* view = MakeBrainstormView(&doc);
    // Without a parent the new idea is linked to nothing; the central question is the one made
    // that way, and it reaches the view through AddIdeaNode.
    auto idea = [&doc](const char16_t* caption, CIdea* parent) {
      auto* made = new CIdea(&doc);
      made->SetCaption(caption);
      if (parent) parent->GetSubIdeas()->Add(made);
      return made;
    };
    CIdea* cq = idea(u"Late deliveries", nullptr);
    cq->SetType(CIdea::itCentralQuestion);
    CIdea* people = idea(u"People", cq);
    CIdea* methods = idea(u"Methods", cq);
    CIdea* machines = idea(u"Machines", cq);
    CIdea* material = idea(u"Material", cq);
    idea(u"Too few drivers", people);
    idea(u"New staff untrained", people);
    idea(u"Routes planned by hand", methods);
    idea(u"No checklist", methods);
    idea(u"Old trucks", machines);
    idea(u"Scanner outages", machines);
    idea(u"Late supplier parts", material);
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    // Collapsing needs the node, so it follows AddIdeaNode, and it precedes the layout so that the
    // diagram is arranged with the two ideas under Methods already folded away.
    if (c.collapsed) view->CollapseNode(view->FindIdeaNode(methods));
    view->LayoutDiagram();
    view->Flow()->Invalidate();
    EXPECT_FALSE(SaveScreenshot(*view, c.file).empty()) << c.file;
    // The view goes before its document, which is destroyed at the end of this pass.
    delete view;
  }
}
