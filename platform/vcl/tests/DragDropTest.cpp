// Drag and drop inside the program: the threshold, accepting and refusing targets, drops,
// drag objects and who frees them, drag images and cursors, Escape, sources and targets
// that go away during a drag, dock drags, and the tree's scrolling while dragging.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QRegion>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/gfx/QtCanvas.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/ColorScheme.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/vcl/tests/TestControls.h"

using namespace vcl;
using namespace vcltest;

namespace {

using Log = std::vector<std::string>;

const char* StateName(TDragState s) {
  switch (s) {
    case dsDragEnter: return "enter";
    case dsDragLeave: return "leave";
    case dsDragMove: return "move";
  }
  return "?";
}

// A source and two targets on one form: `accepting` takes every drag, `refusing` none.
class Drags : public VclTest {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 400, 300);
    form->Show();
    source = new TTestPanel(form, form, u"Source");
    source->SetBounds(0, 0, 100, 100);
    source->SetDragMode(dmAutomatic);
    accepting = new TTestPanel(form, form, u"Accepting");
    accepting->SetBounds(150, 0, 100, 100);
    refusing = new TTestPanel(form, form, u"Refusing");
    refusing->SetBounds(150, 150, 100, 100);
    source->OnStartDrag = [this](TObject*, TDragObject*&) { log.push_back("start"); };
    source->OnEndDrag = [this](TObject* sender, TObject* target, int x, int y) {
      log.push_back("end " + Name(target) + " " + std::to_string(x) + "," + std::to_string(y));
      endSender = sender;
    };
    Listen(accepting, true);
    Listen(refusing, false);
  }
  void TearDown() override {
    CancelDrag();
    VclTest::TearDown();
  }
  static std::string Name(TObject* o) {
    auto* c = dynamic_cast<TComponent*>(o);
    return c ? lvtest::Utf8(c->Name()) : o ? "object" : "none";
  }
  void Listen(TControl* target, bool accept) {
    target->OnDragOver = [this, accept](TObject* sender, TObject* src, int x, int y, TDragState state, bool& ok) {
      log.push_back(Name(sender) + " " + StateName(state) + " " + std::to_string(x) + "," + std::to_string(y));
      lastSource = src;
      ok = accept;
    };
    target->OnDragDrop = [this](TObject* sender, TObject* src, int x, int y) {
      log.push_back("drop on " + Name(sender) + " " + std::to_string(x) + "," + std::to_string(y));
      lastSource = src;
    };
  }
  TForm* form = nullptr;
  TTestPanel *source = nullptr, *accepting = nullptr, *refusing = nullptr;
  TObject* lastSource = nullptr;
  TObject* endSender = nullptr;
  Log log;
};

TEST_F(Drags, StartsOnceTheMouseMovesTheThreshold) {
  struct Case {
    int threshold;  // as given to BeginDrag
    TPoint move;    // from the press
    bool starts;
  };
  const Case cases[] = {{-1, {4, 4}, false}, {-1, {5, 0}, true},  {-1, {0, -5}, true},
                        {10, {9, 0}, false}, {10, {0, 10}, true}, {0, {0, 0}, true}};
  for (const Case& c : cases) {
    log.clear();
    source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { source->BeginDrag(false, c.threshold); };
    input::MouseDown(*source, TMouseButton::mbLeft, ssLeft, {50, 50});
    EXPECT_TRUE(source->Dragging());
    EXPECT_TRUE(log.empty());
    input::MouseMove(*source, ssLeft, {50 + c.move.X, 50 + c.move.Y});
    EXPECT_EQ(CurrentDragObject() != nullptr, c.starts) << c.threshold << " " << c.move.X << "," << c.move.Y;
    EXPECT_EQ(!log.empty() && log.front() == "start", c.starts);
    input::MouseUp(*source, TMouseButton::mbLeft, 0, {50 + c.move.X, 50 + c.move.Y});
    EXPECT_FALSE(IsDragging());
    // A drag that never started ends without OnEndDrag; one dropped where nothing takes
    // it hears it without a target.
    EXPECT_EQ(!log.empty() && log.back().rfind("end none", 0) == 0, c.starts);
  }
  source->OnMouseDown = {};

  // A release that went elsewhere (a modal window took it): the next move without the
  // button gives the waiting drag up, and reaches the control.
  log.clear();
  int moves = 0;
  source->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
  input::MouseDown(*source, TMouseButton::mbLeft, ssLeft, {50, 50});
  input::MouseMove(*source, 0, {70, 70});
  EXPECT_FALSE(IsDragging());
  EXPECT_EQ(moves, 1);
  EXPECT_TRUE(log.empty());
  source->OnMouseMove = {};

  // An immediate start needs no move; the system's threshold is 5 units.
  log.clear();
  input::MouseMove(*source, 0, {10, 10});
  source->BeginDrag(true);
  EXPECT_EQ(log, Log{"start"});
  EXPECT_NE(CurrentDragObject(), nullptr);
  EXPECT_EQ(CurrentDragObject()->DragPos(), source->ClientToScreen({10, 10}));
  source->EndDrag(false);
  EXPECT_EQ(log.back(), "end none 10,10");
  EXPECT_EQ(kDragThreshold, 5);
}

TEST_F(Drags, TargetsAcceptOrRefuseAndTheCursorFollows) {
  Drag(*source, {50, 50}, *accepting, {20, 30}, 4, false);
  EXPECT_TRUE(source->Dragging());
  EXPECT_EQ(DragCursor(), crDrag);
  EXPECT_EQ(lastSource, source);  // a control's drag shows the control as its source
  EXPECT_EQ(CurrentDragObject()->DragTarget(), accepting);
  EXPECT_EQ(CurrentDragObject()->DragTargetPos(), (TPoint{20, 30}));
  DragMove(*refusing, {5, 5});
  EXPECT_EQ(DragCursor(), crNoDrop);
  DragMove(*form, {300, 280});  // the form has no OnDragOver: refused
  EXPECT_EQ(DragCursor(), crNoDrop);
  DragMove(*accepting, {10, 10});
  DragRelease(*accepting, {10, 10});
  EXPECT_FALSE(IsDragging());
  EXPECT_EQ(DragCursor(), crDefault);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(endSender, source);
  // The moves of the drag before it reached the panel fell on the source (no handler).
  // clang-format off
  Log expected{"start", "Accepting enter 20,30", "Accepting move 20,30", "Accepting leave 5,155",
               "Refusing enter 5,5", "Refusing move 5,5", "Refusing leave 150,130",
               "Accepting enter 10,10", "Accepting move 10,10", "Accepting move 10,10", "Accepting leave 10,10",
               "drop on Accepting 10,10", "end Accepting 10,10"};
  // clang-format on
  auto first = std::find(log.begin(), log.end(), "Accepting enter 20,30");
  ASSERT_NE(first, log.end());
  log.erase(log.begin() + 1, first);
  EXPECT_EQ(log, expected);

  // Released over a refusing target: no drop, OnEndDrag without a target.
  log.clear();
  Drag(*source, {50, 50}, *refusing, {40, 40});
  EXPECT_EQ(std::count(log.begin(), log.end(), "drop on Refusing 40,40"), 0);
  EXPECT_EQ(log.back(), "end none 40,40");
}

TEST_F(Drags, TargetsAcrossTheShownFormsAndNoClickAfterADrop) {
  auto* other = new TForm(Application);
  other->SetBounds(500, 0, 200, 200);
  other->Show();
  auto* far = new TTestPanel(other, other, u"Far");
  far->SetBounds(10, 10, 100, 100);
  Listen(far, true);
  int clicks = 0;
  source->OnClick = [&](TObject*) { ++clicks; };
  Drag(*source, {50, 50}, *far, {30, 30});
  EXPECT_EQ(std::count(log.begin(), log.end(), "drop on Far 30,30"), 1);
  EXPECT_EQ(log.back(), "end Far 30,30");
  EXPECT_EQ(clicks, 0);
  // In automatic mode a press released where it was is a click and no drag.
  log.clear();
  Click(*source);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(FindDragTarget(other->ClientToScreen({20, 20}), false), far);
  far->SetEnabled(false);
  EXPECT_EQ(FindDragTarget(other->ClientToScreen({20, 20}), false), other);
  EXPECT_EQ(FindDragTarget(other->ClientToScreen({20, 20}), true), far);
  EXPECT_EQ(FindDragTarget({2000, 2000}, true), nullptr);
}

// Drag objects that count their ends.
int g_freed = 0;
struct PlainObject : TDragObject {
  ~PlainObject() override { ++g_freed; }
};
struct ExObject : TDragObjectEx {
  ~ExObject() override { ++g_freed; }
};
struct ControlExObject : TDragControlObjectEx {
  using TDragControlObjectEx::TDragControlObjectEx;
  ~ControlExObject() override { ++g_freed; }
};

TEST_F(Drags, TheManagerFreesTheExObjectsAfterOnEndDrag) {
  PlainObject plain;
  struct Case {
    const char* name;
    std::function<TDragObject*()> make;
    bool freed;
    bool controlIsSource;
  };
  const Case cases[] = {
      {"plain", [&]() -> TDragObject* { return &plain; }, false, false},
      {"ex", [] { return static_cast<TDragObject*>(new ExObject); }, true, false},
      {"control ex", [this] { return static_cast<TDragObject*>(new ControlExObject(source)); }, true, true},
  };
  for (const Case& c : cases) {
    g_freed = 0;
    TDragObject* made = nullptr;
    int freedAtEnd = -1;
    source->OnStartDrag = [&](TObject*, TDragObject*& object) { object = made = c.make(); };
    source->OnEndDrag = [&](TObject*, TObject*, int, int) { freedAtEnd = g_freed; };
    Drag(*source, {50, 50}, *accepting, {10, 10});
    EXPECT_EQ(lastSource, c.controlIsSource ? static_cast<TObject*>(source) : made) << c.name;
    if (!c.controlIsSource) {
      // A plain object tells no control: the source hears nothing, the object was dropped.
      EXPECT_EQ(freedAtEnd, -1) << c.name;
      if (!c.freed) {
        EXPECT_TRUE(plain.Dropped());
      }
    } else {
      EXPECT_EQ(freedAtEnd, 0) << c.name;  // alive during OnEndDrag
    }
    EXPECT_EQ(g_freed, c.freed ? 1 : 0) << c.name;
  }

  // OnStartDrag refuses by cancelling: no drag, no OnEndDrag, its Ex object freed.
  g_freed = 0;
  log.clear();
  source->OnStartDrag = [&](TObject*, TDragObject*& object) {
    object = new ExObject;
    CancelDrag();
  };
  source->OnEndDrag = [&](TObject*, TObject*, int, int) { log.push_back("end"); };
  Drag(*source, {50, 50}, *accepting, {10, 10});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(g_freed, 1);
  EXPECT_FALSE(IsDragging());
}

TEST_F(Drags, EscapeCancelsThroughTheApplicationsHookOrItself) {
  for (bool hook : {true, false}) {
    log.clear();
    auto* events = new TApplicationEvents(form);
    bool handled = false;
    if (hook)
      events->OnMessage = [&](TMsg& msg, bool& h) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && IsDragging()) {
          log.push_back("hook");
          CancelDrag();
        }
        handled = h;
      };
    source->SetTabStop(true);
    Drag(*source, {50, 50}, *accepting, {20, 20}, 2, false);
    ASSERT_NE(CurrentDragObject(), nullptr);
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(IsDragging());
    EXPECT_FALSE(handled);
    EXPECT_EQ(std::count(log.begin(), log.end(), "hook"), hook ? 1 : 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Accepting leave 20,20"), 1);
    EXPECT_EQ(log.back(), "end none 20,20");
    // The release after the cancel is a plain release: no drop.
    DragRelease(*accepting, {20, 20});
    EXPECT_EQ(std::count(log.begin(), log.end(), "drop on Accepting 20,20"), 0);
    delete events;
  }
}

TEST_F(Drags, ASourceFreedDuringTheDragEndsItWithoutTouchingIt) {
  // Freed alone (a timer rebuilds the pane): the target hears the drag leave, OnEndDrag
  // runs with neither sender nor target, and the rest of the gesture reaches nobody.
  g_freed = 0;
  source->OnStartDrag = [this](TObject*, TDragObject*& object) { object = new ControlExObject(source); };
  auto* timer = new TTimer(Application);
  timer->SetInterval(100);
  timer->OnTimer = [&](TObject*) {
    timer->SetEnabled(false);
    delete source;
    source = nullptr;
  };
  // The first moves stay over the source, which is the target for a while.
  Drag(*source, {50, 50}, *accepting, {20, 20}, 8, false);
  ASSERT_TRUE(IsDragging());
  endSender = accepting;
  Advance(100);
  EXPECT_EQ(source, nullptr);
  EXPECT_FALSE(IsDragging());
  EXPECT_EQ(g_freed, 1);
  EXPECT_EQ(endSender, nullptr);
  EXPECT_EQ(log.back(), "end none 0,0");
  EXPECT_EQ(log[log.size() - 2], "Accepting leave 20,20");
  EXPECT_EQ(DragCursor(), crDefault);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  size_t before = log.size();
  DragMove(*accepting, {30, 30});
  DragRelease(*accepting, {30, 30});
  EXPECT_EQ(log.size(), before);
  delete timer;

  // The whole view closed: its handlers went with it and are not called.
  auto* view = new TForm(Application);
  view->SetBounds(0, 0, 120, 120);
  view->Show();
  auto* chart = new TTestPanel(view, view, u"Chart");
  chart->SetBounds(0, 0, 100, 100);
  chart->SetDragMode(dmAutomatic);
  bool ended = false;
  chart->OnEndDrag = [&](TObject*, TObject*, int, int) { ended = true; };
  Drag(*chart, {50, 50}, *accepting, {20, 20}, 2, false);
  ASSERT_TRUE(IsDragging());
  delete view;
  EXPECT_FALSE(IsDragging());
  EXPECT_FALSE(ended);
}

TEST_F(Drags, ATargetFreedDuringTheDragIsForgotten) {
  accepting->OnDragOver = [this](TObject*, TObject*, int, int, TDragState state, bool& accept) {
    accept = true;
    if (state == dsDragMove) log.push_back("over");
  };
  Drag(*source, {50, 50}, *accepting, {20, 20}, 2, false);
  delete accepting;
  accepting = nullptr;
  DragMove(*refusing, {10, 10});
  DragRelease(*refusing, {10, 10});
  EXPECT_EQ(log.back(), "end none 10,10");

  // A drop handler that frees its own target, and one that frees the source.
  auto* bin = new TTestPanel(form, form, u"Bin");
  bin->SetBounds(300, 0, 50, 50);
  bin->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
  bin->OnDragDrop = [&](TObject*, TObject*, int, int) { delete bin; };
  Drag(*source, {50, 50}, *bin, {5, 5});
  EXPECT_EQ(log.back(), "end none 5,5");
  auto* shredder = new TTestPanel(form, form, u"Shredder");
  shredder->SetBounds(300, 0, 50, 50);
  shredder->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
  shredder->OnDragDrop = [&](TObject*, TObject*, int, int) {
    delete source;
    source = nullptr;
  };
  size_t before = log.size();
  Drag(*source, {50, 50}, *shredder, {5, 5});
  EXPECT_EQ(source, nullptr);
  EXPECT_EQ(log.size(), before + 1);  // "start" only: the freed source hears nothing
}

struct ImageObject : TDragControlObjectEx {
  ImageObject(TControl* c, TDragImageList* images) : TDragControlObjectEx(c), images(images) {}
  TDragImageList* GetDragImages() override { return images; }
  TDragImageList* images;
};

TEST_F(Drags, TheDragImageFollowsTheCursorAndCanHide) {
  auto* images = new TDragImageList(form);
  images->SetWidth(40);
  images->SetHeight(16);
  TBitmap picture;
  picture.SetSize(40, 16);
  ASSERT_EQ(images->AddMasked(&picture, clWhite), 0);
  EXPECT_FALSE(images->SetDragImage(1, 0, 0));
  // The middle of the bottom edge is under the cursor.
  ASSERT_TRUE(images->SetDragImage(0, 20, 16));
  source->OnStartDrag = [&](TObject*, TDragObject*& object) { object = new ImageObject(source, images); };
  Drag(*source, {50, 50}, *accepting, {20, 30}, 3, false);
  ASSERT_TRUE(images->DragImageShown());
  TPoint cursor = accepting->ClientToScreen({20, 30});
  EXPECT_EQ(images->DragImagePos(), (TPoint{cursor.X - 20, cursor.Y - 16}));
  DragMove(*accepting, {40, 50});
  EXPECT_EQ(images->DragImagePos(), (TPoint{cursor.X, cursor.Y + 4}));
  CurrentDragObject()->HideDragImage();
  EXPECT_FALSE(images->DragImageShown());
  EXPECT_TRUE(images->Dragging());
  CurrentDragObject()->ShowDragImage();
  EXPECT_TRUE(images->DragImageShown());
  DragRelease(*accepting, {40, 50});
  EXPECT_FALSE(images->Dragging());
}

TEST_F(Drags, TheSourcesDragCursorShowsOverAcceptingTargets) {
  source->OnStartDrag = [this](TObject*, TDragObject*&) { source->SetDragCursor(crMultiDrag); };
  Drag(*source, {50, 50}, *accepting, {20, 30}, 2, false);
  EXPECT_EQ(DragCursor(), crMultiDrag);
  DragMove(*refusing, {5, 5});
  EXPECT_EQ(DragCursor(), crNoDrop);
  DragRelease(*refusing, {5, 5});
  // The application's own cursor comes back after the drag.
  Screen->SetCursor(crHourGlass);
  Drag(*source, {50, 50}, *accepting, {20, 30});
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  Screen->SetCursor(crDefault);
}

TEST_F(Drags, AFrameOfTheDockKindMovesItsWindowBetweenTheDocks) {
  auto* top = new TTBXDock(form);
  top->SetParent(form);
  top->SetPosition(dpTop);
  auto* right = new TTBXDock(form);
  right->SetParent(form);
  right->SetPosition(dpRight);
  auto* resident = new TTBXDockablePanel(form);
  resident->SetCurrentDock(right);
  auto* panel = new TTBXDockablePanel(form);
  panel->SetName(u"Panel");
  panel->SetCurrentDock(top);
  auto* frame = new TFrame(form);
  frame->SetParent(panel);
  frame->SetBounds(0, 0, 60, 20);
  frame->SetDragKind(dkDock);
  frame->SetDragMode(dmAutomatic);
  bool started = false;
  frame->OnStartDrag = [&](TObject*, TDragObject*&) { started = true; };
  ASSERT_GT(right->Width(), 0);
  Drag(*frame, {5, 5}, *right, {right->Width() / 2, right->Height() - 5});
  EXPECT_FALSE(started);
  EXPECT_EQ(panel->CurrentDock(), right);
  // Dropped away from every dock it floats there.
  Drag(*frame, {5, 5}, *accepting, {10, 10});
  EXPECT_TRUE(panel->Floating());
  TPoint drop = accepting->ClientToScreen({10, 10});
  EXPECT_EQ(panel->FloatingRect().Left, drop.X);
  EXPECT_EQ(panel->FloatingRect().Top, drop.Y);
}

// The tree scrolls while a drag is near its top or bottom, and a drop with Shift held
// moves nothing on the system version the program is told (6.1).
class TreeDrags : public VclTest {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 400, 400);
    form->Show();
    tree = new TTreeView(form);
    tree->SetParent(form);
    tree->SetBounds(0, 0, 200, 160);  // 10 rows
    tree->SetBorderStyle(TBorderStyle::bsNone);
    tree->SetDragMode(dmAutomatic);
    tree->Items().BeginUpdate();
    for (int i = 0; i < 40; ++i)
      nodes.push_back(tree->Items().Add(nullptr, u"node" + platform::FromUtf8(std::to_string(i))));
    tree->Items().EndUpdate();
    tree->OnDragOver = [this](TObject*, TObject* src, int, int y, TDragState, bool& accept) {
      accept = src == tree;
      tree->DragScroll(y);
    };
    tree->OnDragDrop = [this](TObject*, TObject*, int x, int y) {
      if ((GetKeyState(VK_SHIFT) < 0) && Win32MajorVersion >= 6) return;
      if (TTreeNode* target = tree->GetNodeAt(x, y)) tree->Selected()->MoveTo(target, naInsert);
    };
  }
  TForm* form = nullptr;
  TTreeView* tree = nullptr;
  std::vector<TTreeNode*> nodes;
};

TEST_F(TreeDrags, ScrollsOneLinePerMoveNearTheEdges) {
  tree->SetTopItem(nodes[10]);
  TRect r = nodes[12]->DisplayRect(true);
  Drag(*tree, {r.Left + 2, r.Top + 4}, *tree, {40, 60}, 2, false);
  ASSERT_TRUE(tree->Dragging());
  EXPECT_EQ(tree->TopItem(), nodes[10]);
  struct Case {
    int y;
    int top;  // after the move
  };
  // 10 units from the top: up a line per move; at 16 nothing; 19 above the bottom: down.
  const Case cases[] = {{10, 9}, {10, 8}, {15, 7}, {16, 7}, {160 - 20, 7}, {160 - 19, 8}, {160 - 1, 9}};
  for (const Case& c : cases) {
    DragMove(*tree, {40, c.y});
    EXPECT_EQ(tree->TopItem(), nodes[c.top]) << c.y;
  }
  CancelDrag();
  EXPECT_FALSE(tree->DragScroll(80));
  tree->SetTopItem(nodes[0]);
  EXPECT_FALSE(tree->DragScroll(3));  // nothing above the first row
}

TEST_F(TreeDrags, AutomaticDragsStartOnItemsOnly) {
  TRect label = nodes[1]->DisplayRect(true);
  struct Case {
    TPoint at;
    bool starts;
  };
  const Case cases[] = {{{label.Left + 2, label.Top + 4}, true}, {{190, label.Top + 4}, false}};
  for (const Case& c : cases) {
    Drag(*tree, c.at, *tree, {c.at.X - 20, c.at.Y + 40}, 2, false);
    EXPECT_EQ(CurrentDragObject() != nullptr, c.starts) << c.at.X;
    DragRelease(*tree, {c.at.X - 20, c.at.Y + 40});
  }
}

TEST_F(TreeDrags, ATreeDragCarriesThePictureOfTheNode) {
  TRect label = nodes[3]->DisplayRect(true);
  TPoint press{label.Left + 6, label.Top + 5};
  Drag(*tree, press, *tree, {press.X + 30, press.Y + 50}, 2, false);
  ASSERT_NE(CurrentDragObject(), nullptr);
  TDragImageList* images = CurrentDragObject()->GetDragImages();
  ASSERT_NE(images, nullptr);
  EXPECT_TRUE(images->DragImageShown());
  EXPECT_EQ(images->Count(), 1);
  EXPECT_EQ(images->Width(), label.Right - tree->Indent());  // from the image column to the label's end
  // The point pressed on the node stays under the cursor.
  TPoint cursor = tree->ClientToScreen({press.X + 30, press.Y + 50});
  TPoint pressedOnImage{press.X - tree->Indent(), press.Y - label.Top};
  EXPECT_EQ(images->DragImagePos(), (TPoint{cursor.X - pressedOnImage.X, cursor.Y - pressedOnImage.Y}));
  CurrentDragObject()->HideDragImage();
  EXPECT_FALSE(images->DragImageShown());
  CurrentDragObject()->ShowDragImage();
  EXPECT_TRUE(images->DragImageShown());
  DragRelease(*tree, {press.X + 30, press.Y + 50});
  EXPECT_FALSE(images->Dragging());
}

// The node's letters are smoothed onto transparent pixels: over a grey or a blue their edges
// blend with what is behind and keep nothing of a white key, in either scheme.
TEST_F(TreeDrags, ThePictureOfTheNodeKeepsNoKeyColourAtItsLettersEdges) {
  enum class EScheme { kLight, kDark };
  const struct {
    EScheme scheme;
    unsigned ink;
  } cases[] = {{EScheme::kLight, 0x000000}, {EScheme::kDark, TDarkScheme::kText}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scheme == EScheme::kDark ? "dark scheme" : "light scheme");
    std::optional<TDarkScheme> dark;
    if (c.scheme == EScheme::kDark) dark.emplace();
    const TRect label = nodes[3]->DisplayRect(true);
    const TPoint press{label.Left + 6, label.Top + 5};
    Drag(*tree, press, *tree, {press.X + 30, press.Y + 50}, 2, false);
    ASSERT_NE(CurrentDragObject(), nullptr);
    const QImage picture = gfx::ToQImage(CurrentDragObject()->GetDragImages()->Image(0));
    DragRelease(*tree, {press.X + 30, press.Y + 50});
    for (const unsigned background : {0x808080u, 0x4060A0u}) {
      EXPECT_GE(InkPixels(picture, background), 20) << "the label does not show over " << std::hex << background;
      EXPECT_EQ(KeyFringePixels(picture, c.ink, background), 0) << "over " << std::hex << background;
    }
  }
}

// A desk that does not compose windows shows a translucent window's transparent pixels
// black: the drag's window takes the shape of the pixels its picture covers, smoothed edges
// included.
TEST_F(TreeDrags, TheDragWindowTakesTheShapeOfThePicture) {
  const TRect label = nodes[3]->DisplayRect(true);
  const TPoint press{label.Left + 6, label.Top + 5};
  Drag(*tree, press, *tree, {press.X + 30, press.Y + 50}, 2, false);
  ASSERT_NE(CurrentDragObject(), nullptr);
  const QImage picture = gfx::ToQImage(CurrentDragObject()->GetDragImages()->Image(0));
  QLabel* window = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("DragImage")) window = qobject_cast<QLabel*>(top);
  ASSERT_NE(window, nullptr) << "the drag shows no window";
  const QRegion shape = window->mask();
  int covered = 0, wrong = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const bool covers = qAlpha(picture.pixel(x, y)) != 0;
      covered += covers;
      wrong += shape.contains(QPoint(x, y)) != covers;
    }
  DragRelease(*tree, {press.X + 30, press.Y + 50});
  EXPECT_GE(covered, 20) << "the picture covers nothing";
  EXPECT_EQ(wrong, 0) << "pixels in the shape that cover nothing, or covering pixels left out";
}

TEST_F(TreeDrags, AShiftDropMovesNothingOnVersionSix) {
  EXPECT_EQ(Win32MajorVersion, 6);
  EXPECT_EQ(Win32MinorVersion, 1);
  ClickNode(*tree, *nodes[1]);
  TRect from = nodes[1]->DisplayRect(true), to = nodes[5]->DisplayRect(true);
  Drag(*tree, {from.Left + 2, from.Top + 4}, *tree, {to.Left + 2, to.Top + 4}, 3, false);
  input::MouseUp(*tree, TMouseButton::mbLeft, ssShift, {to.Left + 2, to.Top + 4});
  EXPECT_EQ(nodes[1]->Index(), 1);
  Drag(*tree, {from.Left + 2, from.Top + 4}, *tree, {to.Left + 2, to.Top + 4});
  EXPECT_EQ(nodes[1]->Index(), 4);  // before node5
  EXPECT_EQ(tree->Selected(), nodes[1]);
}

}  // namespace
