// The MDI frame: minimising, restoring, closing and arranging its children, messages to its
// client window, locked updates for the first maximised child, the Window menu, the
// buttons of a maximised child on the menu bar, and the full-screen state.

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/MdiChildFrame.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StdActns.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/vcl/tests/TestControls.h"

using namespace vcl;
using namespace vcltest;

namespace {

class MdiFrame : public VclTest {
 protected:
  void SetUp() override {
    frame = New<TForm>(Application);
    frame->SetName(u"MainForm");
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 800, 600);
    dock = new TTBXDock(frame);
    dock->SetName(u"tbxDockMain");
    dock->SetParent(frame);
    menuBar = new TTBXToolbar(frame);
    menuBar->SetName(u"tlbMainMenu");
    menuBar->SetMenuBar(true);
    auto* file = new TTBXSubmenuItem(frame);
    file->SetCaption(u"&File");
    menuBar->Items()->Add(file);
    menuBar->SetCurrentDock(dock);
    Application->SetMainForm(frame);
    frame->Show();
  }
  void TearDown() override {
    Application->SetMainForm(nullptr);
    VclTest::TearDown();
  }
  TForm* Child(std::u16string_view caption, TRect bounds = Rect(10, 40, 210, 190)) {
    auto* child = new TForm(Application);
    child->SetFormStyle(fsMDIChild);
    child->SetCaption(caption);
    child->SetBoundsRect(bounds);
    child->Show();
    return child;
  }
  TForm* frame = nullptr;
  TTBXDock* dock = nullptr;
  TTBXToolbar* menuBar = nullptr;
};

TEST_F(MdiFrame, MinimiseArrangeRestoreAndCloseAll) {
  const TRect client = frame->MDIClientRect();
  ASSERT_EQ(client, Rect(0, 26, 800, 600)) << "what the menu bar's dock leaves";
  TForm* a = Child(u"A", Rect(10, 40, 210, 190));
  TForm* b = Child(u"B", Rect(30, 60, 330, 260));
  TForm* c = Child(u"C", Rect(50, 80, 250, 280));

  frame->MinimizeAllChildren();
  // Icons of 160 by 24 along the bottom, in list order (the active child first).
  EXPECT_EQ(c->BoundsRect(), Rect(0, 576, 160, 600));
  EXPECT_EQ(b->BoundsRect(), Rect(160, 576, 320, 600));
  EXPECT_EQ(a->BoundsRect(), Rect(320, 576, 480, 600));
  EXPECT_EQ(a->WindowState(), wsMinimized);

  // One restored leaves a gap; minimised again it takes the first free slot; arranging packs.
  c->SetWindowState(wsNormal);
  EXPECT_EQ(c->BoundsRect(), Rect(50, 80, 250, 280)) << "back to its normal bounds";
  c->SetWindowState(wsMinimized);
  EXPECT_EQ(c->BoundsRect(), Rect(0, 576, 160, 600));
  b->SetWindowState(wsNormal);
  frame->ArrangeIcons();
  EXPECT_EQ(c->BoundsRect(), Rect(0, 576, 160, 600));
  EXPECT_EQ(a->BoundsRect(), Rect(160, 576, 320, 600));

  frame->RestoreMinimizedChildren();
  EXPECT_EQ(a->BoundsRect(), Rect(10, 40, 210, 190));
  EXPECT_EQ(b->BoundsRect(), Rect(30, 60, 330, 260));
  EXPECT_EQ(c->WindowState(), wsNormal);

  // Close all: last to first, each through its Close, which may refuse or free.
  std::vector<std::u16string> order;
  for (TForm* f : {a, b, c})
    f->OnClose = [&order, f](TObject*, TCloseAction& action) {
      order.push_back(f->Caption());
      action = caFree;
    };
  b->OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
  ASSERT_EQ(frame->MDIChildren(2), a);
  frame->CloseAllChildren();
  EXPECT_EQ(order, (std::vector<std::u16string>{u"A", u"C"}));
  Application->ProcessMessages();
  ASSERT_EQ(frame->MDIChildCount(), 1);
  EXPECT_EQ(frame->MDIChildren(0), b);
}

// A bar that comes or goes moves the client area; the children keep their places in it,
// a minimised one its normal bounds, and a maximised one fills the new area.
TEST_F(MdiFrame, ChildrenKeepTheirPlacesInTheClientAreaWhenABarComesOrGoes) {
  TForm* normal = Child(u"A", Rect(10, 40, 210, 190));
  TForm* minimised = Child(u"B", Rect(30, 60, 330, 260));
  minimised->SetWindowState(wsMinimized);
  auto* bar = new TPanel(frame);
  bar->SetParent(frame);
  bar->SetAlign(alTop);
  bar->SetHeight(30);
  EXPECT_EQ(frame->MDIClientRect(), Rect(0, 56, 800, 600));
  EXPECT_EQ(normal->BoundsRect(), Rect(10, 70, 210, 220));
  EXPECT_EQ(minimised->RestoreBounds(), Rect(30, 90, 330, 290));
  normal->SetWindowState(wsMaximized);
  bar->SetVisible(false);
  EXPECT_EQ(normal->BoundsRect(), Rect(0, 26, 800, 600));
  normal->SetWindowState(wsNormal);
  EXPECT_EQ(normal->BoundsRect(), Rect(10, 40, 210, 190));
  minimised->SetWindowState(wsNormal);
  EXPECT_EQ(minimised->BoundsRect(), Rect(30, 60, 330, 260));
}

// A view made at the frame's corner (over its bars) or larger than the client area shows,
// and comes back from being maximised, inside that area: the menu bar stays in sight.
TEST_F(MdiFrame, ANormalChildStaysInTheClientArea) {
  const TRect client = frame->MDIClientRect();
  auto* view = new TForm(Application);
  view->SetFormStyle(fsMDIChild);
  view->SetBounds(0, 0, 300, 200);
  view->SetWindowState(wsMaximized);
  view->Show();
  ASSERT_EQ(view->BoundsRect(), client);
  view->SetWindowState(wsNormal);
  EXPECT_EQ(view->BoundsRect(), Rect(client.Left, client.Top, client.Left + 300, client.Top + 200));

  TForm* large = Child(u"Large", Rect(-50, 0, 1000, 900));
  EXPECT_EQ(large->BoundsRect(), client) << "no larger than the area, and within it";
  TForm* inside = Child(u"Inside", Rect(600, 500, 800, 600));
  EXPECT_EQ(inside->BoundsRect(), Rect(600, 500, 800, 600)) << "a place inside stays";
}

TEST_F(MdiFrame, StandardWindowActions) {
  auto* list = new TActionList(frame);
  auto* tileVertical = new TWindowTileVertical(frame);
  auto* minimizeAll = new TWindowMinimizeAll(frame);
  auto* arrange = new TWindowArrange(frame);
  auto* close = new TWindowClose(frame);
  for (TCustomAction* a : std::initializer_list<TCustomAction*>{tileVertical, minimizeAll, arrange, close})
    a->SetActionList(list);
  Application->DoIdle();
  EXPECT_FALSE(tileVertical->Enabled()) << "no children yet";
  EXPECT_FALSE(tileVertical->Execute());

  TForm* a = Child(u"A");
  TForm* b = Child(u"B");
  Application->DoIdle();
  EXPECT_TRUE(tileVertical->Enabled() && close->Enabled());
  EXPECT_TRUE(tileVertical->Execute());
  // Side by side, the oldest on the left; horizontally one above the other.
  EXPECT_EQ(a->BoundsRect(), Rect(0, 26, 400, 600));
  EXPECT_EQ(b->BoundsRect(), Rect(400, 26, 800, 600));
  frame->SetTileMode(tbHorizontal);
  frame->Tile();
  EXPECT_EQ(a->BoundsRect(), Rect(0, 26, 800, 313));
  EXPECT_EQ(b->BoundsRect(), Rect(0, 313, 800, 600));

  minimizeAll->Execute();
  EXPECT_EQ(a->WindowState(), wsMinimized);
  EXPECT_EQ(b->WindowState(), wsMinimized);
  a->SetBounds(300, 300, 160, 24);
  arrange->Execute();
  EXPECT_EQ(a->BoundsRect(), Rect(160, 576, 320, 600));

  // A handler of the list takes the place of the standard work.
  int routed = 0;
  list->OnExecute = [&](TBasicAction* action, bool& handled) {
    handled = action == close;
    routed += handled;
  };
  close->Execute();
  EXPECT_EQ(routed, 1);
  EXPECT_EQ(frame->MDIChildCount(), 2);
  list->OnExecute = {};
  b->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  close->Execute();
  Application->ProcessMessages();
  EXPECT_EQ(frame->MDIChildCount(), 1) << "the active child closed";
}

TEST_F(MdiFrame, MdiKeysComeAfterOnMessageAndTheChildsShortCuts) {
  TForm* a = Child(u"A");
  TForm* b = Child(u"B");
  TForm* c = Child(u"C");
  auto* box = new TTestBox(c, c, u"boxC");
  box->SetFocus();
  ASSERT_EQ(&KeyTarget(), box);
  PressKey(VK_TAB, ssCtrl);
  EXPECT_EQ(frame->ActiveMDIChild(), b);
  PressKey(VK_F6, ssCtrl | ssShift);
  EXPECT_EQ(frame->ActiveMDIChild(), c);
  // The application's OnMessage sees the key first and may keep it.
  TApplicationEvents events(nullptr);
  events.OnMessage = [](TMsg& msg, bool& handled) { handled = msg.wParam == VK_TAB; };
  PressKey(VK_TAB, ssCtrl);
  EXPECT_EQ(frame->ActiveMDIChild(), c);
  events.OnMessage = {};
  // The child's own shortcuts come first: a child may keep an MDI key.
  c->OnShortCut = [](TMsg& msg, bool& handled) { handled = msg.wParam == VK_TAB; };
  PressKey(VK_TAB, ssCtrl);
  EXPECT_EQ(frame->ActiveMDIChild(), c);
  c->OnShortCut = {};
  a->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  a->Activate();
  PressKey(VK_F4, ssCtrl);
  Application->ProcessMessages();
  EXPECT_EQ(frame->MDIChildCount(), 2);
}

TEST_F(MdiFrame, TheClientWindowTakesTheMdiMessages) {
  TForm* a = Child(u"A");
  TForm* b = Child(u"B");
  ASSERT_NE(frame->ClientHandle(), 0u);
  EXPECT_EQ(frame->ActiveMDIChild(), b);
  SendMessage(frame->ClientHandle(), WM_MDIACTIVATE, a->Handle(), 0);
  EXPECT_EQ(frame->ActiveMDIChild(), a);
  EXPECT_TRUE(a->Active());
  EXPECT_EQ(static_cast<HWND>(SendMessage(frame->ClientHandle(), WM_MDIGETACTIVE, 0, 0)), a->Handle());
  SendMessage(frame->ClientHandle(), WM_MDIMAXIMIZE, b->Handle(), 0);
  EXPECT_EQ(b->WindowState(), wsMaximized);
  SendMessage(frame->ClientHandle(), WM_MDIRESTORE, b->Handle(), 0);
  EXPECT_EQ(b->WindowState(), wsNormal);
  SendMessage(frame->ClientHandle(), WM_MDINEXT, 0, 0);
  EXPECT_EQ(frame->ActiveMDIChild(), b);
  // A handle that is no child of the frame changes nothing.
  TForm other(nullptr);
  SendMessage(frame->ClientHandle(), WM_MDIACTIVATE, other.Handle(), 0);
  EXPECT_EQ(frame->ActiveMDIChild(), b);
  EXPECT_EQ(TForm(nullptr).ClientHandle(), 0u) << "only a frame has a client window";
}

TEST_F(MdiFrame, TheFirstChildOpensMaximisedWithUpdatesLocked) {
  QWidget* frameWidget = peer::WidgetOf(*frame);
  ASSERT_EQ(frame->MDIChildCount(), 0);
  ASSERT_TRUE(LockWindowUpdate(frame->ClientHandle()));
  EXPECT_FALSE(LockWindowUpdate(menuBar->Handle())) << "one window at a time";
  EXPECT_EQ(LockedWindow(), frame->ClientHandle());

  auto* view = new TForm(Application);
  view->SetFormStyle(fsMDIChild);
  view->SetBounds(20, 50, 300, 200);
  bool lockedWhileShown = false;
  view->OnShow = [&](TObject*) { lockedWhileShown = !frameWidget->updatesEnabled(); };
  view->Show();
  view->SetWindowState(wsMaximized);
  EXPECT_TRUE(LockWindowUpdate(0));
  EXPECT_TRUE(lockedWhileShown);
  EXPECT_TRUE(frameWidget->updatesEnabled());
  EXPECT_EQ(LockedWindow(), 0u);
  EXPECT_EQ(view->BoundsRect(), frame->MDIClientRect());

  // The next child follows the maximised one; restoring gives each its own bounds.
  TForm* next = Child(u"Next", Rect(40, 70, 240, 220));
  EXPECT_EQ(next->WindowState(), wsMaximized);
  next->SetWindowState(wsNormal);
  EXPECT_EQ(next->BoundsRect(), Rect(40, 70, 240, 220));
  EXPECT_EQ(view->WindowState(), wsNormal);
  EXPECT_EQ(view->BoundsRect(), Rect(20, 50, 320, 250));

  // A locked window that goes gives up the lock.
  auto* gone = new TTestPanel(nullptr, frame);
  ASSERT_TRUE(LockWindowUpdate(gone->Handle()));
  delete gone;
  EXPECT_EQ(LockedWindow(), 0u);
  EXPECT_TRUE(LockWindowUpdate(frame->ClientHandle()));
  EXPECT_TRUE(LockWindowUpdate(0));
}

TEST_F(MdiFrame, WindowMenuListsChildrenByPositionWithDoubledAmpersands) {
  auto* windowMenu = new TTBXSubmenuItem(frame);
  windowMenu->SetName(u"miWindowMenu");
  menuBar->Items()->Add(windowMenu);
  std::vector<TMenuItem*> listItems;
  for (int i = 0; i < 3; ++i) {
    auto* item = new TTBXItem(frame);
    item->SetName(u"miWindow" + std::u16string(1, char16_t(u'1' + i)));
    item->OnClick = [this, item](TObject*) { frame->MDIChildren(item->Tag())->Activate(); };
    windowMenu->Add(item);
    listItems.push_back(item);
  }
  // The frame fills the list as the menu opens: "&<n>: " and the caption, "&" doubled.
  windowMenu->OnPopup = [&](TObject*) {
    for (int i = 0; i < 3; ++i) {
      TMenuItem* item = listItems[static_cast<size_t>(i)];
      item->SetVisible(i < frame->MDIChildCount());
      if (i >= frame->MDIChildCount()) continue;
      std::u16string caption;
      for (char16_t ch : frame->MDIChildren(i)->Caption()) caption += ch == u'&' ? u"&&" : std::u16string(1, ch);
      item->SetCaption(u"&" + std::u16string(1, char16_t(u'1' + i)) + u": " + caption);
      item->SetTag(i);
      item->SetChecked(i == 0);
    }
  };
  TForm* plan = Child(u"Plan & Do");
  TForm* check = Child(u"Check");
  auto shown = OpenSubmenu(*windowMenu);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->DisplayCaption(), u"1: Check");
  EXPECT_EQ(shown[1]->DisplayCaption(), u"2: Plan & Do") << "one & shown";
  EXPECT_EQ(GetHotkey(shown[1]->Caption()), u'2') << "the only access key is the number";
  ClickItem(*frame, u"miWindow2");
  EXPECT_EQ(frame->ActiveMDIChild(), plan);
  EXPECT_EQ(OpenSubmenu(*windowMenu)[1]->DisplayCaption(), u"2: Check");
  EXPECT_EQ(frame->MDIChildren(1), check);
}

TEST_F(MdiFrame, MaximisedChildButtonsOnTheMenuBar) {
  auto* handler = new TTBXMDIHandler(frame);
  handler->SetName(u"mdiMain");
  handler->SetToolbar(menuBar);
  TForm* view = Child(u"Map");
  EXPECT_FALSE(handler->ButtonsShown());
  const int plainLength = menuBar->DockedLength();

  view->SetWindowState(wsMaximized);
  Application->DoIdle();
  ASSERT_TRUE(handler->ButtonsShown());
  std::vector<TMenuItem*> shown = menuBar->Items()->ShownItems();
  EXPECT_EQ(shown.front(), handler->SystemMenuItem());
  EXPECT_EQ(shown.back(), handler->CloseItem());
  EXPECT_GT(menuBar->DockedLength(), plainLength);
  // The bar takes its row up to what a toolbar after it in the row needs, so the three
  // buttons sit against that end; the row follows the dock's width.
  auto* after = new TTBXToolbar(frame);
  after->Items()->Add(new TMenuItem(frame));
  after->SetCurrentDock(dock);
  after->SetDockRow(menuBar->DockRow());
  after->SetDockPos(1);
  for (int width : {800, 1000}) {
    frame->SetWidth(width);
    dock->ArrangeToolbars();
    EXPECT_EQ(after->Left() + after->Width(), dock->Width());
    EXPECT_EQ(menuBar->Left() + menuBar->Width(), after->Left());
    EXPECT_EQ(menuBar->ItemRect(handler->CloseItem()).Right, menuBar->Width() - 2);
  }
  EXPECT_EQ(menuBar->ItemRect(handler->RestoreItem()).Right, menuBar->ItemRect(handler->CloseItem()).Left);
  // They are pictures, not their captions: "Restore" would not fit a square button.
  EXPECT_LT(menuBar->ItemRect(handler->RestoreItem()).Width(), 30);

  // Each button draws its glyph, and so does the system menu.
  for (TMenuItem* button : {handler->MinimizeItem(), handler->RestoreItem(), handler->CloseItem(),
                            static_cast<TMenuItem*>(handler->SystemMenuItem())}) {
    ASSERT_TRUE(button->OnDrawImage);
    gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(30, 30, 96, 96));
    TCanvas canvas;
    canvas.Attach(surface, 96);
    button->OnDrawImage(button, canvas, Rect(0, 0, 16, 16), TPoint{0, 0}, 0);
    canvas.Detach();
    EXPECT_FALSE(surface.Commands().empty()) << lvtest::Utf8(button->Name());
  }

  ClickItem(*frame, u"mdiRestore");
  EXPECT_EQ(view->WindowState(), wsNormal);
  EXPECT_FALSE(handler->ButtonsShown());
  EXPECT_EQ(menuBar->Items()->ShownItems().size(), 1u);

  // The window menu's Close closes the child (whose default close minimises it).
  view->SetWindowState(wsMaximized);
  handler->Update();
  ClickItem(*frame, u"mdiSystemClose");
  EXPECT_EQ(view->WindowState(), wsMinimized);
  EXPECT_FALSE(handler->ButtonsShown());

  // Freed children and toolbars are forgotten.
  view->SetWindowState(wsMaximized);
  handler->Update();
  delete view;
  EXPECT_FALSE(handler->ButtonsShown());
  EXPECT_EQ(menuBar->Items()->ShownItems().size(), 1u);
  delete menuBar;
  menuBar = nullptr;
  EXPECT_EQ(handler->Toolbar(), nullptr);
  Application->DoIdle();
}

TEST_F(MdiFrame, FullScreenIsTheWindowManagersState) {
  TMonitor left, right;
  left.Primary = true;
  left.BoundsRect = Rect(0, 0, 1280, 1024);
  left.WorkareaRect = Rect(0, 0, 1280, 984);
  right.MonitorNum = 1;
  right.BoundsRect = Rect(1280, 0, 3200, 1080);
  right.WorkareaRect = right.BoundsRect;
  Screen->SetMonitors({left, right});
  TForm* view = Child(u"Slides");
  view->SetWindowState(wsMaximized);
  frame->SetBounds(1400, 100, 800, 600);
  QWidget* widget = peer::WidgetOf(*frame);

  frame->SetFullScreen(true);
  EXPECT_TRUE(frame->FullScreen());
  EXPECT_TRUE(widget->windowState() & Qt::WindowFullScreen);
  EXPECT_EQ(frame->BoundsRect(), right.BoundsRect) << "the monitor the window is on";
  EXPECT_EQ(view->BoundsRect(), frame->MDIClientRect());
  // Maximising in full screen is remembered for leaving it; the desktop's panels and work
  // area are left alone.
  frame->SetWindowState(wsMaximized);
  EXPECT_TRUE(widget->windowState() & Qt::WindowFullScreen);
  EXPECT_EQ(Screen->WorkAreaRect(), left.WorkareaRect);

  frame->SetFullScreen(false);
  EXPECT_FALSE(frame->FullScreen());
  EXPECT_FALSE(widget->windowState() & Qt::WindowFullScreen);
  EXPECT_TRUE(widget->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(frame->BoundsRect(), Rect(1400, 100, 2200, 700));
  EXPECT_EQ(Screen->WorkAreaRect(), left.WorkareaRect);
  // A child has no full-screen state of its own.
  view->SetFullScreen(true);
  EXPECT_FALSE(view->FullScreen());
  Screen->SetMonitors({});
}

}  // namespace

// A frame that goes before its children leaves them whole, hidden ones too: their windows
// sat in the frame's and are theirs to free.
TEST_F(MdiFrame, ChildrenOutliveTheirFrameShownOrHidden) {
  TForm* shown = Child(u"Shown");
  auto* hidden = new TForm(Application);
  hidden->SetFormStyle(fsMDIChild);
  auto* panel = new TPanel(hidden);
  panel->SetParent(hidden);
  Application->SetMainForm(nullptr);
  delete frame;
  frame = nullptr;
  EXPECT_EQ(hidden->FormStyle(), fsNormal);
  EXPECT_EQ(shown->FormStyle(), fsNormal);
  delete hidden;  // touched freed windows before
  delete shown;
}

// A click back into the frame's own control while the active child keeps a focused control
// of its own: the frame's control has the focus, whether the test kit's click or the
// window system's focus put it there; a click into the child, or another child coming
// up, takes it back.
TEST_F(MdiFrame, AClickIntoTheFramesOwnControlTakesTheFocusFromTheActiveChild) {
  auto* side = new TEdit(frame);
  side->SetAlign(TAlign::alLeft);
  side->SetParent(frame);
  TForm* view = Child(u"View");
  auto* field = new TEdit(view);
  field->SetParent(view);
  using ClickKind = void (*)(TControl&);
  const struct {
    const char* what;
    ClickKind click;
  } kinds[] = {
      {"the test kit's click", [](TControl& c) { Click(c); }},
      {"the window system's click",
       [](TControl& c) {
         PhysicalClick(c, TPoint{3, 3});
       }},
  };
  for (const auto& kind : kinds) {
    kind.click(*field);
    EXPECT_EQ(Screen->ActiveControl(), field) << kind.what;
    kind.click(*side);
    EXPECT_EQ(Screen->ActiveControl(), side) << kind.what;
    EXPECT_EQ(frame->FocusedControl(), side) << kind.what;
    EXPECT_TRUE(side->Focused()) << kind.what;
    EXPECT_FALSE(field->Focused()) << kind.what << ": the view keeps its active control, not the focus";
    EXPECT_EQ(view->ActiveControl(), field) << kind.what;
  }
  Click(*field);
  Click(*side);
  TForm* other = Child(u"Other");
  auto* otherField = new TEdit(other);
  otherField->SetParent(other);
  Click(*otherField);
  EXPECT_EQ(Screen->ActiveControl(), otherField);
  Click(*side);
  frame->Next();  // Ctrl+Tab brings the first view up with its control
  EXPECT_EQ(Screen->ActiveControl(), field);
  EXPECT_TRUE(field->Focused());
}

namespace {

// The caption text a child's frame paints (empty: none), and its colour.
gfx::RecordedCommand CaptionTextPainted(TForm& child) {
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(child.Width(), child.Height(), 96, 96));
  child.PaintTo(surface);
  for (const gfx::RecordedCommand& c : surface.Commands())
    if (c.kind == gfx::CommandKind::Text) return c;
  return {};
}

}  // namespace

// A child that is not maximised has a frame: where a press lands on it, its client area
// within it (none while maximised), and its caption shown cut to fit and marked while active.
TEST_F(MdiFrame, ANormalChildsFrameHasACaptionBarButtonsAndBorders) {
  TForm* view = Child(u"Project Today", Rect(10, 40, 310, 240));
  auto* panel = new TPanel(view);
  panel->SetParent(view);
  panel->SetAlign(alClient);
  TMdiChildFrame& f = *view->MDIChildFrame();
  ASSERT_TRUE(f.Shown());
  constexpr int b = TMdiChildFrame::kBorder, top = b + TMdiChildFrame::kCaptionHeight;
  EXPECT_EQ(view->ClientRect(), Rect(b, top, 300 - b, 200 - b));
  EXPECT_EQ(panel->BoundsRect(), view->ClientRect()) << "aligned controls fill what the frame leaves";

  const auto centre = [](TRect r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; };
  struct Case {
    TPoint at;
    TFrameHit hit;
  };
  // clang-format off
  const Case cases[] = {
      {{1, 100}, TFrameHit::kLeft},          {{298, 100}, TFrameHit::kRight},
      {{150, 1}, TFrameHit::kTop},           {{150, 198}, TFrameHit::kBottom},
      {{1, 1}, TFrameHit::kTopLeft},         {{1, 8}, TFrameHit::kTopLeft},
      {{298, 1}, TFrameHit::kTopRight},      {{2, 198}, TFrameHit::kBottomLeft},
      {{298, 198}, TFrameHit::kBottomRight}, {{290, 198}, TFrameHit::kBottomRight},
      {{40, 10}, TFrameHit::kCaption},       {{150, 100}, TFrameHit::kNothing},
      {{300, 100}, TFrameHit::kNothing},
      {centre(f.ButtonRect(TCaptionButton::kMinimizeOrRestore)), TFrameHit::kButtonMinimizeOrRestore},
      {centre(f.ButtonRect(TCaptionButton::kMaximize)), TFrameHit::kButtonMaximize},
      {centre(f.ButtonRect(TCaptionButton::kClose)), TFrameHit::kButtonClose},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(f.HitTest(c.at), c.hit) << c.at.X << "," << c.at.Y;
  EXPECT_LE(f.ButtonRect(TCaptionButton::kMinimizeOrRestore).Right, f.ButtonRect(TCaptionButton::kMaximize).Left);
  EXPECT_LE(f.ButtonRect(TCaptionButton::kClose).Right, view->Width() - b);

  // Active, the caption is in the highlight colours; behind another child, in the plain ones.
  const gfx::RecordedCommand active = CaptionTextPainted(*view);
  EXPECT_EQ(active.Text().run.text, u"Project Today");
  EXPECT_EQ(active.Text().run.color.ToCOLORREF(), ColorToRGB(clHighlightText));
  TForm* other = Child(u"Other");
  const gfx::RecordedCommand behind = CaptionTextPainted(*view);
  EXPECT_EQ(behind.Text().run.color.ToCOLORREF(), ColorToRGB(clBtnFace));
  // A caption too long for the bar ends in an ellipsis before the buttons.
  view->SetCaption(u"A caption far too long to be shown whole in a bar this narrow");
  view->SetWidth(160);
  const std::u16string cut = CaptionTextPainted(*view).Text().run.text;
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(cut.back(), u'\u2026');
  other->Activate();

  // Minimised it is a caption bar alone, all of it caption but its buttons; maximised it
  // has no frame and its controls take the whole child.
  view->SetWindowState(wsMinimized);
  EXPECT_EQ(view->Height(), 24);
  EXPECT_EQ(f.HitTest({1, 1}), TFrameHit::kCaption);
  EXPECT_EQ(f.ButtonName(TCaptionButton::kMinimizeOrRestore), u"Restore");
  view->SetWindowState(wsMaximized);
  EXPECT_FALSE(f.Shown());
  EXPECT_EQ(f.HitTest({1, 1}), TFrameHit::kNothing);
  EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, view->Width(), view->Height()));
  view->SetWindowState(wsNormal);
  EXPECT_EQ(panel->BoundsRect(), view->ClientRect()) << "restored, the frame is back round the controls";
}

// Its buttons are told to assistive technologies by the window system's words, and pressing
// them there does what a click does.
TEST_F(MdiFrame, AChildsCaptionButtonsAreAccessiblePushButtons) {
  TForm* view = Child(u"Map");
  std::unique_ptr<IAccessibleParts> parts = MakeParts(*view);
  ASSERT_NE(parts, nullptr);
  ASSERT_EQ(parts->PartCount(), 3);
  std::vector<std::u16string> names;
  for (int i = 0; i < parts->PartCount(); ++i) {
    EXPECT_EQ(parts->Part(i).role, arPushButton);
    names.push_back(parts->Part(i).name);
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Minimize", u"Maximize", u"Close"}));
  EXPECT_TRUE(parts->DoPartAction(1, aaPress));
  EXPECT_EQ(view->WindowState(), wsMaximized);
  EXPECT_EQ(MakeParts(*view), nullptr) << "a maximised child's buttons are the menu bar's";
}
