// An idea map built one idea at a time: each idea's shape is put down at the page's corner
// before the layout places it, across the square connectors that run there. A branch
// added with its sub-ideas routes each of the map's connectors once at most, whatever
// the map's size, not once for every shape put down across it.

#include <gtest/gtest.h>

#include <string>

#include "lv/diagram/FlowChart.h"
#include "lv/tests/brainstormview/BrainstormProjectFixture.h"
#include "platform/base/Utf.h"

namespace {

class IdeaRoutesTest : public BrainstormProjectTest {
 protected:
  // A branch of `count` ideas under the central question, each under the one before.
  CIdea* Branch(int count) {
    CIdea* top = Idea(u"Branch", cq, CIdea::itAffinity);
    CIdea* parent = top;
    for (int i = 1; i < count; ++i)
      parent = Idea(platform::FromUtf8("Cause " + std::to_string(i)).c_str(), parent, CIdea::itIdea);
    return top;
  }
};

TEST_F(IdeaRoutesTest, ABranchAddedWithItsSubIdeasRoutesEachConnectorOnceAtMost) {
  for (const int count : {10, 80}) {
    SCOPED_TRACE(std::to_string(count) + " ideas");
    view->LayoutDiagram();
    CIdea* top = Branch(count);
    const uint64_t before = view->fcFlow->RoutesFound();
    ASSERT_NE(view->AddIdeaNode(Node(cq), top, EPlace::kAfter, nullptr), nullptr);
    const uint64_t routes = view->fcFlow->RoutesFound() - before;
    EXPECT_GT(routes, 0u);
    EXPECT_LE(routes, static_cast<uint64_t>(view->fcFlow->Links().GetCount()));
  }
}

}  // namespace
