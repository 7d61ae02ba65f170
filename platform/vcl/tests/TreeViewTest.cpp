// Tree views: the node list, selection and expansion with their refusals, the multi-select
// styles, hit tests and row metrics, label editing and the custom-draw stages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Themes.h"
#include "platform/vcl/testkit/RecordedBounds.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

using Log = std::vector<std::u16string>;

class Tree : public VclTest {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 400, 400);
    form->Show();
    tree = new TTreeView(form);
    tree->SetParent(form);
    tree->SetBounds(0, 0, 200, 160);
    // The metrics below count from the control's edge; the border's inset has a test.
    tree->SetBorderStyle(TBorderStyle::bsNone);
    // project
    //   roadmap
    //     phase1: tool1, tool2
    //     phase2: tool3
    //   related
    project = tree->Items().Add(nullptr, u"project");
    roadmap = tree->Items().AddChild(project, u"roadmap");
    phase1 = tree->Items().AddChild(roadmap, u"phase1");
    tool1 = tree->Items().AddChild(phase1, u"tool1");
    tool2 = tree->Items().AddChild(phase1, u"tool2");
    phase2 = tree->Items().AddChild(roadmap, u"phase2");
    tool3 = tree->Items().AddChild(phase2, u"tool3");
    related = tree->Items().AddChild(project, u"related");
  }
  std::u16string Texts() {
    std::u16string s;
    for (TTreeNode* n = tree->Items().GetFirstNode(); n; n = n->GetNext()) s += n->Text() + u",";
    return s;
  }
  TForm* form = nullptr;
  TTreeView* tree = nullptr;
  TTreeNode *project, *roadmap, *phase1, *tool1, *tool2, *phase2, *tool3, *related;
  Log log;
};

TEST_F(Tree, NodesKnowTheirPlaceAndMoveInEveryMode) {
  EXPECT_EQ(tree->Items().Count(), 8);
  EXPECT_EQ(tool3->Level(), 3);
  EXPECT_EQ(phase2->Index(), 1);
  EXPECT_EQ(tool3->AbsoluteIndex(), 6);
  EXPECT_EQ(tree->Items().Item(6), tool3);
  EXPECT_EQ(tool2->GetNext(), phase2);
  EXPECT_EQ(phase2->GetPrev(), tool2);
  EXPECT_EQ(phase1->GetNextSibling(), phase2);
  EXPECT_EQ(phase1->GetPrevSibling(), nullptr);
  EXPECT_THROW(phase1->Item(2), EListError);
  // Only the top node shows while nothing is expanded.
  EXPECT_EQ(project->GetNextVisible(), nullptr);
  project->Expand(false);
  EXPECT_EQ(project->GetNextVisible(), roadmap);
  EXPECT_EQ(roadmap->GetNextVisible(), related);

  tree->Items().AddChildFirst(phase2, u"tool0");
  TTreeNode* phaseX = tree->Items().Insert(phase2, u"phaseX");
  EXPECT_EQ(Texts(), u"project,roadmap,phase1,tool1,tool2,phaseX,phase2,tool0,tool3,related,");

  struct Case {
    TTreeNode* destination;
    TNodeAttachMode mode;
    std::u16string expected;
    TTreeNode* parent;
  } cases[] = {
      {phase2, naInsert, u"project,roadmap,phase1,tool1,tool2,phaseX,tool3,phase2,tool0,related,", roadmap},
      {phaseX, naAdd, u"project,roadmap,phase1,tool1,tool2,phaseX,phase2,tool0,tool3,related,", roadmap},
      {phase1, naAddFirst, u"project,roadmap,tool3,phase1,tool1,tool2,phaseX,phase2,tool0,related,", roadmap},
      {phase2, naAddChildFirst, u"project,roadmap,phase1,tool1,tool2,phaseX,phase2,tool3,tool0,related,", phase2},
      {related, naAddChild, u"project,roadmap,phase1,tool1,tool2,phaseX,phase2,tool0,related,tool3,", related},
  };
  for (const auto& c : cases) {
    tool3->MoveTo(c.destination, c.mode);
    EXPECT_EQ(Texts(), c.expected);
    EXPECT_EQ(tool3->Parent(), c.parent);
  }
  // A node cannot move below itself.
  EXPECT_THROW(project->MoveTo(tool3, naAddChild), EInvalidOperation);
  EXPECT_EQ(tree->Items().Count(), 10);
}

// Sibling steps and indexes stay right whatever changed ahead of a node: seeded inserts
// at the front, in the middle and at the end, deletions and moves, checked against a plain
// list after each.
TEST_F(Tree, SiblingStepsFollowEveryChangeOfTheList) {
  TTreeNodes& items = tree->Items();
  std::vector<TTreeNode*> model;
  for (TTreeNode* n = project->GetFirstChild(); n; n = n->GetNextSibling()) model.push_back(n);
  std::mt19937 random(67);
  for (int step = 0; step < 400; ++step) {
    const std::size_t at = model.empty() ? 0 : random() % model.size();
    switch (random() % 5) {
      case 0: model.insert(model.begin(), items.AddChildFirst(project, u"first")); break;
      case 1: model.push_back(items.AddChild(project, u"last")); break;
      case 2:
        if (!model.empty()) model.insert(model.begin() + at, items.Insert(model[at], u"inserted"));
        break;
      case 3:
        if (model.size() > 1) {
          items.Delete(model[at]);
          model.erase(model.begin() + at);
        }
        break;
      default:
        if (model.size() > 1) {
          TTreeNode* moved = model[at];
          TTreeNode* before = moved == model.front() ? model.back() : model.front();
          moved->MoveTo(before, naInsert);
          model.erase(model.begin() + at);
          model.insert(std::find(model.begin(), model.end(), before), moved);
        }
        break;
    }
    std::vector<TTreeNode*> forward, backward;
    for (TTreeNode* n = project->GetFirstChild(); n; n = n->GetNextSibling()) forward.push_back(n);
    for (TTreeNode* n = project->GetLastChild(); n; n = n->GetPrevSibling()) backward.insert(backward.begin(), n);
    ASSERT_EQ(forward, model) << "step " << step;
    ASSERT_EQ(backward, model) << "step " << step;
    for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(model[i]->Index(), int(i)) << "step " << step;
  }
}

TEST_F(Tree, DeletionNamesChildrenFirstAndTheSelectionForgetsThem) {
  tree->SetMultiSelect(true);
  tree->SetMultiSelectStyle(msControlSelect | msShiftSelect);
  project->Expand(true);
  tree->Select(tool1);
  tree->Select(tool2, ssCtrl);
  tree->OnDeletion = [&](TObject*, TTreeNode* n) { log.push_back(n->Text()); };
  phase1->Delete();
  EXPECT_EQ(log, (Log{u"tool2", u"tool1", u"phase1"}));
  EXPECT_EQ(tree->SelectionCount(), 0);
  EXPECT_EQ(tree->Selected(), nullptr);
  EXPECT_EQ(tree->Items().Count(), 5);
  tree->Items().Clear();
  EXPECT_EQ(tree->Items().Count(), 0);
  EXPECT_EQ(tree->Items().GetFirstNode(), nullptr);
}

TEST_F(Tree, NodesAddedAfterADeletionStartAsNewOnes) {
  // Freed nodes are reused: nothing of what they held may come back.
  tool1->SetImageIndex(3);
  tool1->SetSelectedIndex(4);
  tool1->SetStateIndex(1);
  tool1->SetData(this);
  tool1->SetHasChildren(true);
  phase1->Expand(false);
  phase1->Delete();
  std::vector<TTreeNode*> added;
  for (int i = 0; i < 4; ++i) added.push_back(tree->Items().AddChild(related, u"again"));
  for (TTreeNode* n : added) {
    EXPECT_EQ(n->Parent(), related);
    EXPECT_EQ(n->Text(), u"again");
    EXPECT_EQ(n->Data(), nullptr);
    EXPECT_EQ(n->ImageIndex(), -1);
    EXPECT_EQ(n->SelectedIndex(), -1);
    EXPECT_EQ(n->StateIndex(), -1);
    EXPECT_FALSE(n->Expanded());
    EXPECT_FALSE(n->HasChildren());
    EXPECT_EQ(n->Count(), 0);
  }
  EXPECT_EQ(added[3]->Index(), 3);
  EXPECT_EQ(tree->Items().Count(), 9);
  EXPECT_EQ(Texts(), u"project,roadmap,phase2,tool3,related,again,again,again,again,");
}

TEST_F(Tree, ChangingMayRefuseInCodeByMouseAndByKeys) {
  project->Expand(true);
  bool allow = true;
  tree->OnChanging = [&](TObject*, TTreeNode* n, bool& a) {
    log.push_back(u"changing " + n->Text());
    a = allow;
  };
  tree->OnChange = [&](TObject*, TTreeNode* n) { log.push_back(u"change " + n->Text()); };
  tree->SetSelected(phase1);
  EXPECT_EQ(log, (Log{u"changing phase1", u"change phase1"}));
  allow = false;
  log.clear();
  ClickNode(*tree, *tool1);
  tree->SetFocus();
  PressKey(VK_DOWN);
  tree->SetSelected(tool2);
  EXPECT_EQ(log, (Log{u"changing tool1", u"changing tool1", u"changing tool2"}));
  EXPECT_EQ(tree->Selected(), phase1);
  EXPECT_TRUE(phase1->Selected());
  allow = true;
  log.clear();
  PressKey(VK_DOWN);
  EXPECT_EQ(tree->Selected(), tool1);
  EXPECT_EQ(log, (Log{u"changing tool1", u"change tool1"}));
}

TEST_F(Tree, ExpandingAndCollapsingMayRefuseFromEverySource) {
  bool allow = false;
  tree->OnExpanding = [&](TObject*, TTreeNode* n, bool& a) {
    log.push_back(u"expanding " + n->Text());
    a = allow;
  };
  tree->OnCollapsing = [&](TObject*, TTreeNode* n, bool& a) {
    log.push_back(u"collapsing " + n->Text());
    a = allow;
  };
  tree->OnExpanded = [&](TObject*, TTreeNode* n) { log.push_back(u"expanded " + n->Text()); };
  tree->OnCollapsed = [&](TObject*, TTreeNode* n) { log.push_back(u"collapsed " + n->Text()); };
  // The program, the button, the keyboard and a double click on the label: all refused.
  project->Expand(false);
  MouseDown(*tree, {9, 8});
  MouseUp(*tree, {9, 8});
  tree->SetSelected(project);
  tree->SetFocus();
  PressKey(VK_RIGHT);
  PressKey(VK_ADD);
  EXPECT_FALSE(project->Expanded());
  EXPECT_EQ(log, Log(4, u"expanding project"));
  allow = true;
  log.clear();
  PressKey(VK_RIGHT);
  EXPECT_TRUE(project->Expanded());
  EXPECT_EQ(log, (Log{u"expanding project", u"expanded project"}));
  // Collapsing a parent of the selection hands the selection to it.
  roadmap->Expand(false);
  tree->SetSelected(phase2);
  log.clear();
  MouseDown(*tree, {9, 8});  // the project's button
  EXPECT_FALSE(project->Expanded());
  EXPECT_EQ(tree->Selected(), project);
  EXPECT_EQ(log, (Log{u"collapsing project", u"collapsed project"}));
  allow = false;
  project->Expand(false);
  EXPECT_FALSE(project->Expanded());
  // A double click on the label toggles; refused, it stays.
  allow = true;
  project->Expand(false);
  allow = false;
  TRect label = project->DisplayRect(true);
  std::vector<bool> doubles;
  tree->OnMouseDown = [&](TObject*, TMouseButton, TShiftState s, int, int) { doubles.push_back((s & ssDouble) != 0); };
  log.clear();
  input::MouseDown(*tree, TMouseButton::mbLeft, ssLeft, {label.Left + 3, 5});
  input::MouseUp(*tree, TMouseButton::mbLeft, 0, {label.Left + 3, 5});
  input::DoubleClick(*tree, ssLeft, {label.Left + 3, 5});
  EXPECT_EQ(doubles, (std::vector<bool>{false, true}));
  EXPECT_EQ(log, (Log{u"collapsing project"}));
  EXPECT_TRUE(project->Expanded());
}

TEST_F(Tree, MultiSelectStylesOfCtrlAndShiftClicks) {
  tree->SetMultiSelect(true);
  tree->SetMultiSelectStyle(msControlSelect | msShiftSelect | msVisibleOnly | msSiblingOnly);
  project->Expand(true);
  phase1->Collapse(false);
  auto names = [&] {
    std::u16string s;
    for (int i = 0; i < tree->SelectionCount(); ++i) s += tree->Selections(i)->Text() + u" ";
    return s;
  };
  ClickNode(*tree, *phase1);
  ClickNode(*tree, *phase2, ssCtrl);
  EXPECT_EQ(names(), u"phase1 phase2 ");
  // Ctrl-click under another parent starts a new selection.
  ClickNode(*tree, *tool3, ssCtrl);
  EXPECT_EQ(names(), u"tool3 ");
  // Ctrl-click on a selected node takes it out (the last one stays).
  ClickNode(*tree, *roadmap);
  ClickNode(*tree, *related, ssCtrl);
  ClickNode(*tree, *roadmap, ssCtrl);
  EXPECT_EQ(names(), u"related ");
  EXPECT_EQ(tree->Selected(), roadmap);
  // Shift-click: the visible siblings between the anchor and the node.
  tree->Items().AddChild(roadmap, u"phase3");
  ClickNode(*tree, *phase1);
  TTreeNode* phase3 = roadmap->GetLastChild();
  ClickNode(*tree, *phase3, ssShift);
  EXPECT_EQ(names(), u"phase1 phase2 phase3 ");
  EXPECT_TRUE(phase2->Selected());
  EXPECT_FALSE(tool3->Selected());
  // Without siblings only the nodes between are taken too, without visible only the hidden.
  tree->SetMultiSelectStyle(msControlSelect | msShiftSelect);
  ClickNode(*tree, *phase1);
  ClickNode(*tree, *phase2, ssShift);
  EXPECT_EQ(names(), u"phase1 tool1 tool2 phase2 ");
  tree->SetMultiSelectStyle(msControlSelect | msShiftSelect | msVisibleOnly);
  ClickNode(*tree, *phase1);
  ClickNode(*tree, *tool3, ssShift);
  EXPECT_EQ(names(), u"phase1 phase2 tool3 ");
  tree->ClearSelection();
  EXPECT_EQ(tree->SelectionCount(), 0);
}

TEST_F(Tree, RowMetricsAndHitTests) {
  auto* images = new TImageList(form);
  tree->SetImages(images);
  project->Expand(true);
  EXPECT_EQ(tree->Indent(), 19);
  EXPECT_EQ(tree->ItemHeight(), 16);
  // Level 0: button column 0..18, image 19..34, label from 36; each level 19 further.
  TRect label = project->DisplayRect(true);
  EXPECT_EQ(label.Left, 36);
  EXPECT_EQ(label.Top, 0);
  EXPECT_EQ(label.Bottom, 16);
  EXPECT_EQ(phase1->DisplayRect(true).Left, 36 + 2 * 19);
  TRect row = phase1->DisplayRect(false);
  EXPECT_EQ(row, (TRect{0, 32, tree->ClientWidth(), 48}));
  struct Case {
    int x, y;
    THitTests hit;
  } cases[] = {
      // clang-format off
      {9, 8, htOnButton},          {20, 8, htOnIcon | htOnItem},  {40, 8, htOnLabel | htOnItem},
      {190, 8, htOnRight},         {5, 24, htOnIndent},           {25, 24, htOnButton},
      {9, 130, htNowhere},         {-1, 8, htToLeft},             {9, -1, htAbove},
      {9, 170, htBelow},           {62, 72, htOnIndent},  // tool1 has no children
      // clang-format on
  };
  for (const auto& c : cases) EXPECT_EQ(tree->GetHitTestInfoAt(c.x, c.y), c.hit) << c.x << "," << c.y;
  // A node over the whole row: the coach column finds the row too.
  EXPECT_EQ(tree->GetNodeAt(0, 40), phase1);
  EXPECT_EQ(tree->GetNodeAt(199, 47), phase1);
  EXPECT_EQ(tree->GetNodeAt(5, 140), nullptr);
  // Without ShowRoot the top level has no button column.
  tree->SetShowRoot(false);
  EXPECT_EQ(project->DisplayRect(true).Left, 17);
  tree->SetShowRoot(true);

  // Scrolling by lines and the top item; the horizontal position moves the columns.
  tree->SetHeight(48);
  tree->Perform(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(tree->TopItem(), roadmap);
  EXPECT_EQ(tree->GetNodeAt(0, 0), roadmap);
  EXPECT_EQ(roadmap->DisplayRect(false).Top, 0);
  tree->Perform(WM_VSCROLL, SB_LINEUP);
  tree->Perform(WM_VSCROLL, SB_LINEUP);
  EXPECT_EQ(tree->TopItem(), project);
  tree->Perform(WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(tree->TopItem(), phase2);  // the last three rows fill the tree
  tool1->MakeVisible();
  EXPECT_EQ(tree->TopItem(), tool1);
  tree->SetHorzScrollPos(10);
  EXPECT_EQ(tool1->DisplayRect(true).Left, 36 + 3 * 19 - 10);
}

// The device rectangle a fill covers, in whole pixels.
TRect FillBounds(const gfx::RecordedCommand& c) {
  gfx::RectD r = DeviceBounds(c);
  return {int(std::lround(r.left)), int(std::lround(r.top)), int(std::lround(r.right)), int(std::lround(r.bottom))};
}

// The runs of a dotted vertical line at x: each from its first dot to its last, the dots
// of a run two apart.
std::vector<std::pair<int, int>> DottedRuns(const gfx::RecordingSurface& s, int x) {
  std::vector<int> ys;
  for (const auto& c : s.Commands()) {
    if (c.kind != gfx::CommandKind::Fill) continue;
    TRect r = FillBounds(c);
    if (r.Left == x && r.Right == x + 1 && r.Bottom == r.Top + 1) ys.push_back(r.Top);
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<std::pair<int, int>> runs;
  for (int y : ys) {
    if (!runs.empty() && y - runs.back().second == 2)
      runs.back().second = y;
    else
      runs.push_back({y, y});  // a step of one would be a solid line: a run of its own
  }
  return runs;
}

TEST_F(Tree, DottedLinesJoinSiblingsAndParentsInsideTheBorder) {
  tree->SetBorderStyle(TBorderStyle::bsSingle);  // the class default
  tree->Items().Add(project, u"archive");        // a second top-level node below the project
  tree->FullExpand();
  // Inside the two-unit border: row i from 2 + 16 i, its middle 8 lower; the button
  // columns' centres at 11, 30, 49 and 68 for levels 0 to 3.
  EXPECT_EQ(project->DisplayRect(false), (TRect{2, 2, 198, 18}));
  EXPECT_EQ(tree->GetNodeAt(5, 1), nullptr) << "on the border";
  EXPECT_EQ(tree->GetNodeAt(5, 17), project);
  EXPECT_EQ(tree->GetHitTestInfoAt(11, 10), htOnButton);
  EXPECT_EQ(tree->GetHitTestInfoAt(1, 10), htToLeft);
  EXPECT_EQ(tree->VisibleRowCount(), 9) << "156 units inside the border";
  gfx::RecordingSurface s(gfx::DeviceInfo::Plain(200, 160, 96, 96));
  tree->PaintTo(s);
  struct Case {
    int x;
    std::vector<std::pair<int, int>> runs;  // dot to dot, a unit either way for the step
  } cases[] = {
      {11, {{10, 138}}},            // project's middle down to archive's
      {30, {{18, 122}}},            // roadmap past phase1's children to related
      {49, {{34, 90}}},             // phase1 to phase2; nothing beside tool3 (phase2 is last)
      {68, {{50, 74}, {98, 106}}},  // tool1 to tool2, then tool3 under phase2 alone
  };
  for (const Case& c : cases) {
    auto runs = DottedRuns(s, c.x);
    ASSERT_EQ(runs.size(), c.runs.size()) << "x " << c.x;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_NEAR(runs[i].first, c.runs[i].first, 1) << "x " << c.x << " run " << i;
      EXPECT_NEAR(runs[i].second, c.runs[i].second, 1) << "x " << c.x << " run " << i;
    }
  }
  // The style's frame surrounds the control, drawn over the rows.
  ASSERT_FALSE(s.Commands().empty());
  const auto& last = s.Commands().back();
  ASSERT_TRUE(last.Picture().element.has_value());
  EXPECT_EQ(last.Picture().element->kind, int(teListFrame));
  EXPECT_EQ(last.Picture().element->rect, (gfx::RectD{0, 0, 200, 160}));

  // Without the border the rows start at the control's edge.
  tree->SetBorderStyle(TBorderStyle::bsNone);
  EXPECT_EQ(project->DisplayRect(false), (TRect{0, 0, 200, 16}));
  EXPECT_EQ(tree->GetNodeAt(5, 1), project);
}

TEST_F(Tree, RowsScaleWithThePixelsPerInch) {
  project->Expand(false);
  for (int ppi : {96, 120}) {
    Screen->SetPixelsPerInch(ppi);
    gfx::RecordingSurface s(
        gfx::DeviceInfo::Plain(TControl::ScaleToPixels(200), TControl::ScaleToPixels(160), ppi, ppi));
    tree->PaintTo(s);
    Screen->SetPixelsPerInch(96);
    double y = -1;
    for (const auto& c : s.Commands())
      if (c.kind == gfx::CommandKind::Text && c.Text().run.text == u"roadmap") y = c.Text().deviceOrigin.y;
    // The second row's text, one unit below its top of 16 units.
    EXPECT_NEAR(y, 17.0 * ppi / 96, 1.0) << ppi;
  }
}

TEST_F(Tree, CustomDrawStagesOnARecordingCanvas) {
  project->Expand(false);
  tree->OnCustomDrawItem = [&](TCustomTreeView* sender, TTreeNode* n, TCustomDrawState, bool& defaultDraw) {
    log.push_back(u"item " + n->Text());
    sender->Canvas().Font().SetName(u"Verdana");
    defaultDraw = n != related;
  };
  tree->OnAdvancedCustomDrawItem = [&](TCustomTreeView* sender, TTreeNode* n, TCustomDrawState, TCustomDrawStage stage,
                                       bool& paintImages, bool&) {
    log.push_back((stage == cdPrePaint ? u"pre " : u"post ") + n->Text());
    paintImages = true;
    if (stage == cdPostPaint && n == project) {
      // Left of the button column: hides the project's button.
      sender->Canvas().Brush().SetColor(clWindow);
      sender->Canvas().FillRect(Rect(0, n->DisplayRect(false).Top, 20, n->DisplayRect(false).Bottom));
    }
  };
  gfx::RecordingSurface s(gfx::DeviceInfo::Plain(200, 160, 96, 96));
  tree->PaintTo(s);
  EXPECT_EQ(log, (Log{u"item project", u"pre project", u"post project", u"item roadmap", u"pre roadmap",
                      u"post roadmap", u"item related"}));
  std::vector<std::u16string> texts;
  std::u16string font;
  for (const auto& c : s.Commands())
    if (c.kind == gfx::CommandKind::Text) {
      texts.push_back(c.Text().run.text);
      if (c.Text().run.text == u"project") font = c.Text().run.font.family;
    }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"project", u"roadmap"}));
  EXPECT_EQ(font, u"Verdana");
  // The last command over the project row is the handler's fill left of x = 20.
  bool filled = false;
  for (const auto& c : s.Commands()) {
    if (c.kind != gfx::CommandKind::Fill || c.Shape().device.empty()) continue;
    double right = 0, bottom = 0;
    for (gfx::PointD p : c.Shape().device.front().points) right = std::max(right, p.x), bottom = std::max(bottom, p.y);
    if (std::abs(right - 20) < 0.5 && std::abs(bottom - 16) < 0.5) filled = true;
  }
  EXPECT_TRUE(filled);
}

TEST_F(Tree, LabelEditingWithRefusalChangeCancelAndResize) {
  project->Expand(false);
  bool allow = false;
  tree->OnEditing = [&](TObject*, TTreeNode* n, bool& a) {
    log.push_back(u"editing " + n->Text());
    a = allow;
  };
  tree->OnEdited = [&](TObject*, TTreeNode*, std::u16string& s) {
    log.push_back(u"edited " + s);
    s += u"!";
  };
  EXPECT_FALSE(EditLabel(*tree, *roadmap, u"x"));
  allow = true;
  EXPECT_TRUE(EditLabel(*tree, *roadmap, u"plan"));
  EXPECT_EQ(roadmap->Text(), u"plan!");
  EXPECT_TRUE(EditLabel(*tree, *roadmap, u"gone", false));
  EXPECT_EQ(roadmap->Text(), u"plan!");
  EXPECT_EQ(log, (Log{u"editing roadmap", u"editing roadmap", u"edited plan", u"editing plan!"}));
  EXPECT_FALSE(tree->IsEditing());
  // A resize cancels; EndEdit keeps the text; a read-only tree refuses.
  ASSERT_TRUE(related->EditText());
  tree->SetWidth(150);
  EXPECT_FALSE(tree->IsEditing());
  ASSERT_TRUE(related->EditText());
  tree->EditControl()->SetText(u"links");
  related->EndEdit(false);
  EXPECT_EQ(related->Text(), u"links!");
  tree->SetReadOnly(true);
  EXPECT_FALSE(related->EditText());
}

TEST_F(Tree, KeysReachTheHandlersFirst) {
  project->Expand(false);
  tree->SetSelected(roadmap);
  tree->SetFocus();
  std::vector<WORD> keys;
  tree->OnKeyDown = [&](TObject*, WORD& k, TShiftState) { keys.push_back(k); };
  tree->OnKeyPress = [&](TObject*, char16_t& k) {
    if (k == u'\r') k = 0, log.push_back(u"enter");
  };
  tree->OnEditing = [&](TObject*, TTreeNode*, bool& a) { a = false; };
  PressKey(VK_ESCAPE);
  PressKey(VK_DELETE);
  PressKey(VK_F2);
  PressKey(VK_RETURN);
  EXPECT_EQ(keys, (std::vector<WORD>{VK_ESCAPE, VK_DELETE, VK_F2, VK_RETURN}));
  EXPECT_EQ(log, (Log{u"enter"}));
  bool handled = false;
  tree->OnContextPopup = [&](TObject*, TPoint p, bool& h) {
    handled = p.Y == 20;
    h = true;
  };
  MouseDown(*tree, {30, 20}, TMouseButton::mbRight);
  MouseUp(*tree, {30, 20}, TMouseButton::mbRight);
  EXPECT_TRUE(handled);
  EXPECT_EQ(tree->Selected(), roadmap);

  // The handler is asked before the tree's menu shows, once, after the press: a press
  // handler that selects the node under the right button has run, and the handler may set
  // the menu up for that node.
  tree->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
    if (b == TMouseButton::mbRight) tree->Select(tree->GetNodeAt(x, y));
  };
  auto* popup = new TPopupMenu(tree);
  popup->SetName(u"pmNodes");
  auto* item = new TMenuItem(popup);
  item->SetName(u"miForNode");
  popup->Items()->Add(item);
  tree->SetPopupMenu(popup);
  std::vector<std::u16string> askedFor;
  tree->OnContextPopup = [&](TObject*, TPoint, bool&) {
    askedFor.push_back(tree->Selected()->Text());
    item->SetCaption(tree->Selected()->Text());
  };
  std::u16string shownCaption;
  item->OnClick = [&](TObject*) { shownCaption = item->Caption(); };
  tree->SetSelected(roadmap);
  ExpectPopup(u"pmNodes", u"miForNode");
  MouseDown(*tree, {30, 5}, TMouseButton::mbRight);
  MouseUp(*tree, {30, 5}, TMouseButton::mbRight);
  EXPECT_EQ(askedFor, std::vector<std::u16string>{project->Text()});
  EXPECT_EQ(shownCaption, project->Text());
}

}  // namespace
