// Input that comes through Qt: clicks, Ctrl- and Shift-clicks and double clicks as Qt's
// test events give them reach the tree's handlers and selection as the user actions of
// the test kit do; drops of files from other programs reach the controls that accept
// files, or are refused; the wheel scrolls the control under the mouse or goes up to its
// form.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/vcl/tests/TestControls.h"

using namespace vcl;
using namespace vcltest;

namespace {

using Log = std::vector<std::string>;

// A multi-select tree as the project tree has it (siblings only, visible only, Ctrl and
// Shift, automatic drags), with a log of its handlers.
struct LoggedTree {
  explicit LoggedTree(TForm& form, int left) {
    tree = new TTreeView(&form);
    tree->SetParent(&form);
    tree->SetBounds(left, 0, 180, 200);
    tree->SetMultiSelect(true);
    tree->SetMultiSelectStyle(msControlSelect | msShiftSelect | msSiblingOnly | msVisibleOnly);
    tree->SetDragMode(dmAutomatic);
    TTreeNode* root = tree->Items().Add(nullptr, u"root");
    for (int i = 0; i < 5; ++i)
      nodes.push_back(tree->Items().AddChild(root, u"n" + platform::FromUtf8(std::to_string(i))));
    tree->Items().AddChild(nodes[2], u"child");
    root->Expand(false);
    tree->OnMouseDown = [this](TObject*, TMouseButton, TShiftState shift, int, int) {
      log.push_back("down" + std::string(shift & ssCtrl ? " ctrl" : "") + (shift & ssShift ? " shift" : "") +
                    (shift & ssDouble ? " double" : ""));
    };
    tree->OnChange = [this](TObject*, TTreeNode* node) { log.push_back("change " + lvtest::Utf8(node->Text())); };
    tree->OnDblClick = [this](TObject*) { log.push_back("dblclick"); };
    tree->OnExpanded = [this](TObject*, TTreeNode* node) { log.push_back("expanded " + lvtest::Utf8(node->Text())); };
    tree->OnStartDrag = [this](TObject*, TDragObject*&) { log.push_back("startdrag"); };
  }
  std::string Selection() const {
    std::string s;
    for (int i = 0; i < tree->SelectionCount(); ++i) s += lvtest::Utf8(tree->Selections(i)->Text()) + ",";
    return s;
  }
  TPoint LabelPoint(int i) const {
    TRect r = nodes[i]->DisplayRect(true);
    return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
  }
  TTreeView* tree;
  std::vector<TTreeNode*> nodes;
  Log log;
};

class Outside : public VclTest {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 500, 300);
    form->Show();
  }
  TForm* form = nullptr;
};

TEST_F(Outside, QtClicksReachTheSameHandlersAndSelectionAsUserActions) {
  LoggedTree semantic(*form, 0), physical(*form, 200);
  struct Step {
    int node;
    TShiftState shift;
    const char* selection;
  };
  const Step steps[] = {{1, 0, "n1,"},         {3, ssCtrl, "n1,n3,"}, {4, ssShift, "n3,n4,"}, {1, ssShift, "n1,n2,n3,"},
                        {2, ssCtrl, "n1,n3,"}, {0, 0, "n0,"}};
  for (const Step& s : steps) {
    ClickNode(*semantic.tree, *semantic.nodes[s.node], s.shift);
    PhysicalClick(*physical.tree, physical.LabelPoint(s.node), s.shift);
    EXPECT_EQ(semantic.Selection(), s.selection) << s.node;
    EXPECT_EQ(physical.Selection(), s.selection) << s.node;
  }
  EXPECT_EQ(physical.log, semantic.log);
  EXPECT_EQ(std::count(semantic.log.begin(), semantic.log.end(), "startdrag"), 0);

  // A double click on a node's label toggles it, through OnDblClick and a press with the
  // double-click flag.
  semantic.log.clear();
  physical.log.clear();
  TPoint at = semantic.LabelPoint(2);
  input::MouseDown(*semantic.tree, TMouseButton::mbLeft, ssLeft, at);
  input::MouseUp(*semantic.tree, TMouseButton::mbLeft, 0, at);
  input::DoubleClick(*semantic.tree, ssLeft, at);
  input::MouseUp(*semantic.tree, TMouseButton::mbLeft, 0, at);
  PhysicalDoubleClick(*physical.tree, physical.LabelPoint(2));
  EXPECT_TRUE(semantic.nodes[2]->Expanded());
  EXPECT_TRUE(physical.nodes[2]->Expanded());
  EXPECT_EQ(physical.log, semantic.log);
  EXPECT_EQ(semantic.log, (Log{"down", "change n2", "dblclick", "down double", "expanded n2"}));
}

TEST_F(Outside, AQtDragOfANodeReachesTheDropHandler) {
  LoggedTree physical(*form, 0);
  physical.tree->OnDragOver = [&](TObject*, TObject* source, int, int, TDragState, bool& accept) {
    accept = source == physical.tree;
  };
  physical.tree->OnDragDrop = [&](TObject*, TObject*, int x, int y) {
    TTreeNode* target = physical.tree->GetNodeAt(x, y);
    physical.log.push_back("drop on " + (target ? lvtest::Utf8(target->Text()) : std::string("none")));
  };
  physical.tree->OnEndDrag = [&](TObject*, TObject* target, int, int) {
    physical.log.push_back(target ? "end on tree" : "end none");
  };
  PhysicalDrag(*physical.tree, physical.LabelPoint(1), physical.LabelPoint(4));
  EXPECT_EQ(physical.log, (Log{"down", "change n1", "startdrag", "drop on n4", "end on tree"}));
  EXPECT_FALSE(IsDragging());
}

TEST_F(Outside, FileDropsReachControlsThatAcceptFiles) {
  auto* panel = new TTestPanel(form, form, u"Drop");
  panel->SetBounds(10, 10, 200, 100);
  auto* deaf = new TTestPanel(form, form, u"Deaf");
  deaf->SetBounds(250, 10, 100, 100);
  Log log;
  std::vector<std::u16string> dropped;
  // Takes project files only.
  auto over = [&](TObject*, TObject* source, int x, int y, TDragState state, bool& accept) {
    auto* files = dynamic_cast<TFileListDragObject*>(source);
    accept = files && !files->Files().empty() && files->Files()[0].ends_with(u".lvp");
    log.push_back(std::string(state == dsDragEnter  ? "enter"
                              : state == dsDragMove ? "move"
                                                    : "leave") +
                  " " + std::to_string(x) + "," + std::to_string(y));
  };
  panel->OnDragOver = over;
  deaf->OnDragOver = over;
  auto drop = [&](TObject*, TObject* source, int, int) {
    dropped = dynamic_cast<TFileListDragObject&>(*source).Files();
  };
  panel->OnDragDrop = drop;
  deaf->OnDragDrop = drop;
  DragAcceptFiles(panel->Handle(), true);
  EXPECT_TRUE(AcceptsFiles(panel->Handle()));
  EXPECT_FALSE(AcceptsFiles(deaf->Handle()));

  EXPECT_TRUE(
      OutsideDrop(*panel, {20, 30}, {"file:///tmp/a%20b.lvp", "https://example.com/x.lvp", "file:///tmp/c.lvp"}));
  EXPECT_EQ(dropped, (std::vector<std::u16string>{u"/tmp/a b.lvp", u"/tmp/c.lvp"}));
  EXPECT_EQ(log, (Log{"enter 20,30", "move 20,30", "move 20,30", "leave 20,30"}));

  struct Case {
    const char* what;
    TControl* target;
    std::vector<std::string> urls;
  };
  const Case refused[] = {{"refused by its handler", panel, {"file:///tmp/run.sh"}},
                          {"no local file", panel, {"https://example.com/a.lvp"}},
                          {"a control that takes no files", deaf, {"file:///tmp/a.lvp"}}};
  for (const Case& c : refused) {
    dropped.clear();
    EXPECT_FALSE(OutsideDrop(*c.target, {5, 5}, c.urls)) << c.what;
    EXPECT_TRUE(dropped.empty()) << c.what;
  }

  // Dragged over and away: the control hears it leave, and nothing is dropped.
  log.clear();
  EXPECT_TRUE(OutsideDrop(*panel, {7, 8}, {"file:///tmp/a.lvp"}, false));
  EXPECT_EQ(log.back(), "leave 0,0");
  EXPECT_TRUE(dropped.empty());
  DragAcceptFiles(panel->Handle(), false);
  EXPECT_FALSE(OutsideDrop(*panel, {20, 30}, {"file:///tmp/a.lvp"}));
}

// The wheel: three lines a notch in a tree, parts of a notch adding up (and kept by the
// tree); OnMouseWheel may
// take the turn; a control that does not scroll leaves it to its parents up to the form.
TEST_F(Outside, TheWheelScrollsTheControlUnderTheMouseOrGoesUpToTheForm) {
  auto* tree = new TTreeView(form);
  tree->SetParent(form);
  tree->SetBounds(0, 0, 180, 100);
  for (int i = 0; i < 40; ++i) tree->Items().Add(nullptr, u"n" + platform::FromUtf8(std::to_string(i)));
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(200, 0, 100, 100);
  auto* inner = new TPanel(form);
  inner->SetParent(panel);
  inner->SetBounds(0, 0, 50, 50);
  Log log;
  form->OnMouseWheel = [&](TObject*, TShiftState shift, int delta, TPoint pos, bool& handled) {
    log.push_back("form " + std::to_string(delta) + (shift & ssCtrl ? " ctrl" : "") + " at " + std::to_string(pos.X) +
                  "," + std::to_string(pos.Y));
    handled = true;
  };
  auto top = [&] { return tree->TopItem()->AbsoluteIndex(); };

  PhysicalWheel(*tree, {20, 20}, -120);
  EXPECT_EQ(top(), 3);
  PhysicalWheel(*tree, {20, 20}, -60);
  EXPECT_EQ(top(), 3);
  PhysicalWheel(*tree, {20, 20}, -60);
  EXPECT_EQ(top(), 6);
  EXPECT_TRUE(input::MouseWheel(*tree, 0, 240, {20, 20}));
  EXPECT_EQ(top(), 0);
  EXPECT_TRUE(log.empty());

  tree->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& handled) { handled = true; };
  PhysicalWheel(*tree, {20, 20}, -120);
  EXPECT_EQ(top(), 0);

  TPoint screen = inner->ClientToScreen({10, 10});
  PhysicalWheel(*inner, {10, 10}, 120, ssCtrl);
  EXPECT_EQ(log, (Log{"form 120 ctrl at " + std::to_string(screen.X) + "," + std::to_string(screen.Y)}));
}

}  // namespace
