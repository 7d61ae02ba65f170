// Letters typed in a tree, as in every desktop tree: the selection moves to the next shown
// node whose text starts with them; letters typed quickly after one another look for a
// longer start, and after a pause the search starts again. The project tree, typed into as
// the window system delivers keys (the Browse Tools dialog's tree: DialogDetailsTest.cpp).

#include <gtest/gtest.h>

#include <string>

#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using e2e::Utf8;

class TreeTypeAhead : public e2e::E2eTest {
 protected:
  static std::string SelectedText(const vcl::TCustomTreeView& tree) {
    return tree.Selected() ? Utf8(tree.Selected()->Text()) : "<none>";
  }
};

// The sample's tree from its top node "Shorten order cycle time", every branch shown.
TEST_F(TreeTypeAhead, LettersTypedInTheProjectTreeMoveToTheNodeTheyStart) {
  Start();
  vcl::TCustomTreeView& tree = *Tree().NodeTree();
  ClickTreeNode(u"Shorten order cycle time");
  struct Row {
    unsigned pauseMs;  // before the letters; 0: straight after the row before
    const char16_t* typed;
    const char* selected;
  };
  const Row rows[] = {
      {2000, u"c", "Custom Categories"},  // the next node that starts with the letter
      {0, u"o", "Control"},               // "co", a letter soon after: a longer start
      {2000, u"c", "Control Plan"},       // after a pause: again from the next node
      {2000, u"cur", "Current Process"},  // past the last node to the first
      {0, u"x", "Current Process"},       // "curx" starts no node: the selection stays
      {2000, u"S", "SIPOC"},              // either case
      {0, u"s", "Solution Ideas"},        // the same letter again: its next node
      {2000, u"q", "Solution Ideas"},     // no node starts with it
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf8(row.typed) + " after " + std::to_string(row.pauseMs) + " ms");
    if (row.pauseMs) Wait(row.pauseMs);
    TypeText(row.typed);
    EXPECT_EQ(SelectedText(tree), row.selected);
  }

  // The tree's own keys stay its own: Return opens the node the letters found.
  Wait(2000);
  TypeText(u"sip");
  ASSERT_EQ(SelectedText(tree), "SIPOC");
  const size_t views = ViewCaptions().size();
  PressKey(vcl::VK_RETURN);
  Wait(500);
  EXPECT_EQ(ViewCaptions().size(), views + 1) << "Return opened the node's view";

  // Letters typed while a label is edited are the label's.
  ClickTreeNode(u"Causes");
  PressKey(vcl::VK_F2);
  ASSERT_TRUE(tree.IsEditing()) << "F2 edits the label";
  TypeText(u"Root c");
  EXPECT_EQ(SelectedText(tree), "Causes");
  ASSERT_NE(tree.EditControl(), nullptr);
  EXPECT_EQ(Utf8(tree.EditControl()->Text()), "Root c");
  PressKey(vcl::VK_ESCAPE);
  EXPECT_EQ(SelectedText(tree), "Causes") << "the edit was cancelled";
}

}  // namespace
