// The status bar's items, toolbar items painted and clicked with the mouse, and hints:
// the hint window on the timer clock, ShowHint inherited from the parents, and the long
// part of a hint reaching the application.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/vcl/tests/TestControls.h"

using namespace vcl;
using namespace vcltest;

namespace {

std::unique_ptr<gfx::RecordingSurface> Record(TControl& c) {
  // Measured as the layout measures outside painting.
  auto s = std::make_unique<gfx::RecordingSurface>(gfx::DeviceInfo::Plain(c.Width(), c.Height(), 96, 96),
                                                   gfx::TextMetricsKind::Font);
  c.PaintTo(*s);
  return s;
}

TImageList* Images(TComponent* owner, int count) {
  auto* images = new TImageList(owner);
  TBitmap strip;
  strip.SetSize(16 * count, 16);
  images->Add(&strip, nullptr);
  return images;
}

class StatusBar : public VclTest {
 protected:
  void SetUp() override {
    form = New<TForm>(Application);
    form->SetBounds(0, 0, 600, 400);
    bar = new TSpTBXStatusBar(form);
    bar->SetName(u"sbMain");
    bar->SetParent(form);
    main = Label(u"sbiMain", 0, TAlignment::taLeftJustify);
    main->SetCaption(u"Ready");
    bar->Items()->Add(new TSpTBXRightAlignSpacerItem(form));
    for (int i = 0; i < 4; ++i) {
      if (i > 0) bar->Items()->Add(new TSpTBXSeparatorItem(form));
      panels.push_back(Label(u"tbiStatusPanel" + std::u16string(1, char16_t(u'1' + i)), 30, TAlignment::taCenter));
    }
    form->Show();
  }
  TSpTBXLabelItem* Label(std::u16string_view name, int minWidth, TAlignment alignment) {
    auto* item = new TSpTBXLabelItem(form);
    item->SetName(name);
    item->SetMinWidth(minWidth);
    item->SetAlignment(alignment);
    bar->Items()->Add(item);
    return item;
  }
  TForm* form = nullptr;
  TSpTBXStatusBar* bar = nullptr;
  TSpTBXLabelItem* main = nullptr;
  std::vector<TSpTBXLabelItem*> panels;
};

TEST_F(StatusBar, TextSpacerAndIndicatorsLayOutFromTheModel) {
  EXPECT_EQ(bar->BoundsRect(), Rect(0, 377, 600, 400));
  const int readyWidth = bar->Canvas().TextWidth(u"Ready") + 8;
  EXPECT_EQ(bar->ItemRect(main), Rect(2, 2, 2 + readyWidth, 22));
  // The indicators against the right end, before the size grip: 30 wide, 6 between.
  EXPECT_EQ(bar->ItemRect(panels[3]), Rect(552, 2, 582, 22));
  EXPECT_EQ(bar->ItemRect(panels[2]), Rect(516, 2, 546, 22));
  EXPECT_EQ(bar->ItemRect(panels[0]).Left, 444);

  // A longer text widens its indicator and pushes the ones before it to the left.
  panels[1]->SetCaption(u"Recording macro");
  const int wide = bar->Canvas().TextWidth(u"Recording macro") + 8;
  EXPECT_EQ(bar->ItemRect(panels[1]).Width(), wide);
  EXPECT_EQ(bar->ItemRect(panels[0]).Right, 516 - 6 - wide - 6);
  EXPECT_EQ(bar->ItemRect(panels[3]).Right, 582);

  // No grip while maximised; a bar too narrow keeps the right items after the left ones.
  form->SetWindowState(wsMaximized);
  EXPECT_FALSE(bar->SizeGripShown());
  EXPECT_EQ(bar->ItemRect(panels[3]).Right, form->ClientWidth() - 2);
  form->SetWindowState(wsNormal);
  bar->SetWidth(120);
  EXPECT_GE(bar->ItemRect(panels[0]).Left, bar->ItemRect(main).Right);
  EXPECT_EQ(bar->ItemAt(TPoint{4, 10}), main);
  EXPECT_EQ(bar->ItemRect(new TSpTBXLabelItem(form)), TRect{}) << "an item not on the bar";
}

TEST_F(StatusBar, IndicatorsCentreTheirTextAndImage) {
  bar->SetImages(Images(form, 2));
  panels[0]->SetCaption(u"A");
  panels[2]->SetImageIndex(1);
  panels[3]->SetCaption(u"NUM");
  panels[3]->SetImageIndex(0);
  auto s = Record(*bar);
  const TRect a = bar->ItemRect(panels[0]);
  auto text = [&](std::u16string_view t) {
    return std::find_if(s->Commands().begin(), s->Commands().end(),
                        [&](auto& c) { return c.kind == gfx::CommandKind::Text && c.Text().run.text == t; });
  };
  ASSERT_NE(text(u"A"), s->Commands().end());
  EXPECT_NEAR(text(u"A")->Text().deviceOrigin.x, a.Left + 4 + (22 - bar->Canvas().TextWidth(u"A")) / 2, 1);
  EXPECT_NE(text(u"Ready"), s->Commands().end());
  // The image-only indicator keeps its 30 units; the image sits in its middle.
  const TRect image = bar->ItemRect(panels[2]);
  EXPECT_EQ(image.Width(), 30);
  std::vector<double> imageLefts;
  for (const auto& c : s->Commands())
    if (c.kind == gfx::CommandKind::Image && !c.Picture().element)
      imageLefts.push_back(c.Picture().deviceQuad.points[0].x);
  ASSERT_EQ(imageLefts.size(), 2u);
  EXPECT_NEAR(imageLefts[0], image.Left + 7, 0.5);
  // Image and text together: wider than 30, the text after the image.
  const TRect num = bar->ItemRect(panels[3]);
  EXPECT_EQ(num.Width(), 16 + 3 + bar->Canvas().TextWidth(u"NUM") + 8);
  EXPECT_NEAR(text(u"NUM")->Text().deviceOrigin.x, num.Left + 4 + 16 + 3, 1);
}

class ToolbarItems : public VclTest {
 protected:
  void SetUp() override {
    form = New<TForm>(Application);
    form->SetBounds(0, 0, 600, 400);
    dock = new TTBXDock(form);
    dock->SetParent(form);
    toolbar = new TTBXToolbar(form);
    toolbar->SetName(u"tlbFormatting");
    toolbar->SetImages(Images(form, 3));
    bold = Item(u"tbiBold", 0);
    toolbar->Items()->Add(new TTBXSeparatorItem(form));
    color = new TTBXSubmenuItem(form);
    color->SetName(u"tbiFontColor");
    color->SetDropdownCombo(true);
    color->SetImageIndex(2);
    toolbar->Items()->Add(color);
    palette = new TTBXColorPalette(form);
    palette->SetName(u"tbiFontColorPalette");
    color->Add(palette);
    toolbar->SetCurrentDock(dock);
    form->Show();
  }
  TTBXItem* Item(std::u16string_view name, int image) {
    auto* item = new TTBXItem(form);
    item->SetName(name);
    item->SetImageIndex(image);
    toolbar->Items()->Add(item);
    return item;
  }
  TForm* form = nullptr;
  TTBXDock* dock = nullptr;
  TTBXToolbar* toolbar = nullptr;
  TTBXItem* bold = nullptr;
  TTBXSubmenuItem* color = nullptr;
  TTBXColorPalette* palette = nullptr;
};

TEST_F(ToolbarItems, DrawImageGetsTheImageRectangleAndTheState) {
  EXPECT_EQ(toolbar->ItemRect(bold), Rect(2, 2, 25, 24));
  EXPECT_EQ(toolbar->ItemRect(color), Rect(31, 2, 65, 24)) << "after a separator of 6, with its arrow";
  // The colour button's own drawing: a bar in the palette's colour under the image.
  palette->SetColor(clRed);
  std::vector<std::pair<TRect, unsigned>> drawn;
  color->OnDrawImage = [&](TObject*, TCanvas& canvas, TRect r, TPoint offset, unsigned state) {
    drawn.push_back({r, state});
    if (state & isDisabled || palette->Color() == clNone) return;
    canvas.Brush().SetColor(palette->Color());
    canvas.FillRect(Rect(r.Left + offset.X, r.Bottom - 4 + offset.Y, r.Right + offset.X, r.Bottom + offset.Y));
  };
  auto s = Record(*toolbar);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].first, Rect(34, 5, 50, 21)) << "centred in the button, left of the arrow";
  EXPECT_EQ(drawn[0].second, 0u);
  int images = 0, redBars = 0;
  for (const auto& c : s->Commands()) {
    images += c.kind == gfx::CommandKind::Image;
    redBars += c.kind == gfx::CommandKind::Fill && c.Shape().fill.color == gfx::Color(255, 0, 0);
  }
  EXPECT_EQ(images, 1) << "only the plain button draws from the image list";
  EXPECT_EQ(redBars, 1);

  // Hot, pushed (drawn one unit down and right) and disabled.
  drawn.clear();
  MouseMove(*toolbar, TPoint{40, 10});
  MouseDown(*toolbar, TPoint{40, 10});
  EXPECT_EQ(toolbar->PushedItem(), color);
  Record(*toolbar);
  color->SetEnabled(false);
  Record(*toolbar);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].second, unsigned{isSelected | isPushed});
  EXPECT_EQ(drawn[1].second & isDisabled, unsigned{isDisabled});
  color->OnDrawImage = {};  // the widget may paint after the test
}

// A button the bar's images hold no picture for shows its caption, as wide as the caption
// needs; a button with a picture stays a square with only its picture.
TEST_F(ToolbarItems, AButtonWithoutAPictureShowsItsCaption) {
  bold->SetCaption(u"&Bold");
  TTBXItem* home = Item(u"tbiHome", 7);  // past the three pictures
  home->SetCaption(u"&Home");
  const TRect r = toolbar->ItemRect(home);
  EXPECT_EQ(toolbar->ItemRect(bold).Width(), 23);
  EXPECT_GT(r.Width(), 23);
  auto s = Record(*toolbar);
  std::vector<std::u16string> texts;
  int images = 0;
  for (const auto& c : s->Commands()) {
    if (c.kind == gfx::CommandKind::Text) texts.push_back(c.Text().run.text);
    images += c.kind == gfx::CommandKind::Image;
  }
  EXPECT_EQ(texts, std::vector<std::u16string>{u"Home"});
  EXPECT_EQ(images, 2) << "bold's and the colour button's pictures";
}

namespace {
class CountingToolbar : public TTBXToolbar {
 public:
  using TTBXToolbar::TTBXToolbar;
  int paints = 0;
  void Paint() override {
    ++paints;
    TTBXToolbar::Paint();
  }
};
}  // namespace

// A shown bar repaints when one of its items changes what it shows, as an action's update
// enabling a button after the bar was painted does; a setting that changes nothing does not.
TEST_F(ToolbarItems, AnItemThatChangesItsStateRepaintsItsBar) {
  auto* bar = new CountingToolbar(form);
  bar->SetImages(toolbar->Images());
  auto* item = new TTBXItem(form);
  item->SetImageIndex(0);
  bar->Items()->Add(item);
  auto* sub = new TTBXSubmenuItem(form);
  bar->Items()->Add(sub);
  auto* inner = new TTBXItem(form);
  sub->Add(inner);
  auto* box = new TTBXComboBoxItem(form);
  box->Strings().Add(u"1: Findings");
  box->Strings().Add(u"2: Next steps");
  bar->Items()->Add(box);
  bar->SetCurrentDock(dock);
  QApplication::processEvents();
  const auto paintedAfter = [&](const std::function<void()>& change) {
    QApplication::processEvents();
    const int before = bar->paints;
    change();
    QApplication::processEvents();
    return bar->paints > before;
  };
  EXPECT_TRUE(paintedAfter([&] { item->SetEnabled(false); }));
  EXPECT_FALSE(paintedAfter([&] { item->SetEnabled(false); })) << "no change";
  EXPECT_TRUE(paintedAfter([&] { item->SetChecked(true); }));
  EXPECT_TRUE(paintedAfter([&] { item->SetImageIndex(1); }));
  EXPECT_TRUE(paintedAfter([&] { inner->SetEnabled(false); })) << "an item of a submenu on the bar";
  EXPECT_TRUE(paintedAfter([&] { box->SetItemIndex(1); })) << "the text a box shows";
}

TEST_F(ToolbarItems, MouseClicksItemsAndOpensDropDowns) {
  int bolds = 0;
  bold->OnClick = [&](TObject*) { ++bolds; };
  Click(*toolbar);  // the middle of the bar is no item
  MouseDown(*toolbar, TPoint{10, 10});
  MouseUp(*toolbar, TPoint{10, 10});
  EXPECT_EQ(bolds, 1);
  MouseDown(*toolbar, TPoint{10, 10});
  MouseUp(*toolbar, TPoint{40, 10});  // released elsewhere: no click
  EXPECT_EQ(bolds, 1);

  // A drop-down that repeats the last choice: the chosen item's tag and image go to the button.
  auto* connectors = new TTBXSubmenuItem(form);
  connectors->SetName(u"tbiFlowInsertConnector");
  connectors->SetDropdownCombo(true);
  connectors->SetTag(11);
  toolbar->Items()->Add(connectors);
  std::vector<int> run;
  auto* action = new TAction(form);
  action->OnExecute = [&](TObject*) {
    auto* item = dynamic_cast<TMenuItem*>(action->ActionComponent());
    if (!item) return;
    if (item != connectors) {
      connectors->SetTag(item->Tag());
      connectors->SetImageIndex(item->ImageIndex());
    }
    run.push_back(connectors->Tag());
  };
  connectors->SetAction(action);
  for (int tag : {0, 10, 21}) {
    auto* sub = new TTBXItem(form);
    sub->SetName(u"tbiConnector" + std::u16string(1, char16_t(u'0' + tag % 10)) + (tag >= 10 ? u"x" : u""));
    sub->SetTag(tag);
    sub->SetAction(action);
    sub->SetImageIndex(tag / 10);
    connectors->Add(sub);
  }
  const TRect r = toolbar->ItemRect(connectors);
  ExpectPopup(u"tbiFlowInsertConnector", u"tbiConnector1x");
  MouseDown(*toolbar, TPoint{r.Right - 3, 10});
  MouseUp(*toolbar, TPoint{r.Right - 3, 10});  // the arrow opens the menu
  EXPECT_EQ(connectors->Tag(), 21);
  EXPECT_EQ(connectors->ImageIndex(), 2);
  MouseDown(*toolbar, TPoint{r.Left + 5, 10});
  MouseUp(*toolbar, TPoint{r.Left + 5, 10});  // the button repeats it
  EXPECT_EQ(run, (std::vector<int>{21, 21}));
  // A later change of the action leaves the image the button took of its own.
  action->SetEnabled(false);
  action->SetEnabled(true);
  EXPECT_EQ(connectors->ImageIndex(), 2);
}

// A drop-down button over an action whose handler drops the button's menu down: the
// button and its arrow both open the menu, a disabled one neither, and only an item that a
// showing bar holds in its row drops down.
TEST_F(ToolbarItems, ADropDownButtonDropsItsMenuDownFromItsActionAsItsArrowDoes) {
  auto* newItem = new TTBXSubmenuItem(form);
  newItem->SetName(u"tbiNew");
  newItem->SetDropdownCombo(true);
  newItem->SetImageIndex(1);
  toolbar->Items()->Add(newItem);
  auto* action = new TAction(form);
  std::vector<bool> dropped;
  action->OnExecute = [&](TObject*) {
    if (auto* item = dynamic_cast<TMenuItem*>(action->ActionComponent())) dropped.push_back(DropDownItem(*item));
  };
  newItem->SetAction(action);
  std::vector<std::u16string> chosen;
  for (const char16_t* name : {u"tbiNewIdea", u"tbiNewAffinity"}) {
    auto* sub = new TTBXItem(form);
    sub->SetName(name);
    sub->OnClick = [&chosen, name](TObject*) { chosen.push_back(name); };
    newItem->Add(sub);
  }
  EXPECT_EQ(ItemToolbar(*newItem), toolbar);
  EXPECT_EQ(ItemToolbar(*newItem->Items(0)), nullptr) << "a sub-item lies in the menu";
  TPopupMenu other(nullptr);
  auto* loose = new TMenuItem(&other);
  other.Items()->Add(loose);
  EXPECT_EQ(ItemToolbar(*loose), nullptr);

  const TRect r = toolbar->ItemRect(newItem);
  ExpectPopup(u"tbiNew", u"tbiNewAffinity");
  MouseDown(*toolbar, TPoint{r.Left + 5, 10});
  MouseUp(*toolbar, TPoint{r.Left + 5, 10});  // the button runs its action, which drops down
  ExpectPopup(u"tbiNew", u"tbiNewIdea");
  MouseDown(*toolbar, TPoint{r.Right - 3, 10});
  MouseUp(*toolbar, TPoint{r.Right - 3, 10});  // the arrow opens the menu itself
  ExpectPopup(u"tbiNew", u"");
  EXPECT_FALSE(DropDownItem(*newItem)) << "closed without a choice";
  EXPECT_EQ(chosen, (std::vector<std::u16string>{u"tbiNewAffinity", u"tbiNewIdea"}));
  EXPECT_EQ(dropped, (std::vector<bool>{true}));

  // Disabled through its action: no menu from the code, the button or the arrow.
  action->SetEnabled(false);
  EXPECT_FALSE(newItem->Enabled());
  EXPECT_FALSE(DropDownItem(*newItem));
  MouseDown(*toolbar, TPoint{r.Right - 3, 10});
  MouseUp(*toolbar, TPoint{r.Right - 3, 10});
  action->SetEnabled(true);
  EXPECT_FALSE(DropDownItem(*bold)) << "a plain button has no menu";
  toolbar->SetVisible(false);
  EXPECT_FALSE(DropDownItem(*newItem)) << "a hidden bar drops nothing down";
  EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(ToolbarItems, QtMouseEventsRunTheSameActionAsTheSemanticClick) {
  auto* action = new TAction(form);
  std::vector<TComponent*> senders;
  action->OnExecute = [&](TObject*) { senders.push_back(action->ActionComponent()); };
  bold->SetAction(action);
  ClickItem(*form, u"tbiBold");
  PhysicalClick(*toolbar, TPoint{10, 10});
  EXPECT_EQ(senders, (std::vector<TComponent*>{bold, bold}));
  // Through Qt to the drop-down's menu, answered by the driver.
  auto* item = new TTBXItem(form);
  item->SetName(u"tbiMoreColors");
  item->SetAction(action);
  color->Add(item);
  ExpectPopup(u"tbiFontColor", u"tbiMoreColors");
  PhysicalClick(*toolbar, TPoint{toolbar->ItemRect(color).Right - 3, 10});
  EXPECT_EQ(senders.back(), item);
}

TEST_F(ToolbarItems, EditAndComboItemsTakeTypedTextAndChosenEntries) {
  auto* zoom = new TTBXComboBoxItem(form);
  zoom->SetName(u"cbZoom");
  for (const char16_t* entry : {u"400%", u"200%", u"100%", u"Page Width", u"R&D"}) zoom->Strings().Add(entry);
  std::vector<std::u16string> offered;
  zoom->OnAcceptText = [&](TObject*, std::u16string& text, bool& accept) {
    offered.push_back(text);
    accept = zoom->Strings().IndexOf(text) >= 0 || (text.size() == 3 && text >= u"010" && text <= u"400");
  };
  int chosen = 0;
  zoom->OnClick = [&](TObject*) { ++chosen; };
  toolbar->Items()->Add(zoom);
  auto* other = new TTestBox(form, form, u"boxOther");
  other->SetTop(100);
  other->SetFocus();
  const TRect r = toolbar->ItemRect(zoom);
  EXPECT_EQ(r.Width(), 64 + 11 + 4);

  MouseDown(*toolbar, TPoint{r.Left + 10, 10});
  TCustomEdit* editor = toolbar->ItemEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->Focused());
  TypeText(*editor, u"250");
  PressKey(VK_RETURN);
  EXPECT_EQ(zoom->Text(), u"250");
  EXPECT_EQ(toolbar->ItemEditor(), nullptr);
  EXPECT_TRUE(other->Focused()) << "the focus goes back";

  // Refused, dropped with Escape, dropped by leaving.
  for (WORD key : {WORD(VK_RETURN), WORD(VK_ESCAPE)}) {
    MouseDown(*toolbar, TPoint{r.Left + 10, 10});
    TypeText(*toolbar->ItemEditor(), u"5");
    PressKey(key);
    EXPECT_EQ(zoom->Text(), u"250");
  }
  MouseDown(*toolbar, TPoint{r.Left + 10, 10});
  TypeText(*toolbar->ItemEditor(), u"100");
  other->SetFocus();
  EXPECT_EQ(toolbar->ItemEditor(), nullptr);
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"250", u"5"}));
  EXPECT_EQ(chosen, 0);

  // The arrow lists the entries; choosing one sets the text and index and clicks.
  ExpectPopup(u"cbZoom", u"Entry3");
  MouseDown(*toolbar, TPoint{r.Right - 4, 10});
  EXPECT_EQ(zoom->Text(), u"Page Width");
  EXPECT_EQ(zoom->ItemIndex(), 3);
  EXPECT_EQ(chosen, 1);
  ExpectDialog(u"cbZoom", [](TComponent& menu) {
    auto* items = dynamic_cast<TPopupMenu&>(menu).Items();
    EXPECT_EQ(items->Items(4)->DisplayCaption(), u"R&D") << "an entry shows its text as it is";
    EXPECT_TRUE(items->Items(3)->Checked());
    return false;
  });
  MouseDown(*toolbar, TPoint{r.Right - 4, 10});
  EXPECT_EQ(chosen, 1);
}

TEST_F(ToolbarItems, AColorSetAsksItsHandlerForCellsInsideTheTable) {
  auto* set = new TTBXColorSet(form);
  set->SetColCount(2);
  set->SetRowCount(3);
  std::u16string name = u"stale";
  TColor color = clRed;
  set->GetColorInfo(0, 0, name, color);
  EXPECT_EQ(name, u"");
  EXPECT_EQ(color, clNone) << "no handler";
  set->OnGetColorInfo = [](TObject*, int col, std::u16string& n, TColor& c, int row) {
    n = u"cell " + std::u16string(1, char16_t(u'0' + row)) + std::u16string(1, char16_t(u'0' + col));
    c = row * 16 + col;
  };
  set->GetColorInfo(1, 2, name, color);
  EXPECT_EQ(name, u"cell 21");
  EXPECT_EQ(color, 33);
  for (auto [col, row] : {std::pair{2, 0}, {0, 3}, {-1, 0}, {0, -1}}) {
    set->GetColorInfo(col, row, name, color);
    EXPECT_EQ(name, u"") << col << "," << row;
    EXPECT_EQ(color, clNone);
  }
}

TEST_F(ToolbarItems, PaletteCellsInThePlatformMenu) {
  // The border palette of three columns and the colour palette, as the Qt menu shows them.
  auto* border = new TTBXToolPalette(form);
  border->SetName(u"tbpFormatShowBorder");
  border->SetColCount(3);
  border->SetRowCount(2);
  int stored = -1;
  border->OnCellClick = [&](TObject*, int row, int column, bool&) { stored = row * border->ColCount() + column; };
  int changes = 0;
  palette->OnChange = [&](TObject*) { ++changes; };
  TPopupMenu popup(nullptr);
  popup.Items()->SetLinkSubitems(color);
  color->Add(border);
  auto pick = [&](const char* grid, const char* cell) {
    QTimer::singleShot(0, [=] {
      QWidget* shown = QApplication::activePopupWidget();
      ASSERT_NE(shown, nullptr);
      auto* cells = shown->findChild<QWidget*>(grid);
      ASSERT_NE(cells, nullptr) << grid;
      auto* button = cells->findChild<QWidget*>(cell);
      ASSERT_NE(button, nullptr) << cell;
      QTest::mouseClick(button, Qt::LeftButton);
    });
    TMenuItem* chosen = peer::RunPopupMenu(popup, TPoint{50, 50});
    if (chosen) chosen->Click();
    return chosen;
  };
  EXPECT_EQ(pick("tbiFontColorPalette", "cell2_0"), palette);
  EXPECT_EQ(palette->Color(), TTBXColorPalette::PaletteColors()[16]);
  EXPECT_EQ(palette->Color(), clRed);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(pick("tbpFormatShowBorder", "cell1_2"), border);
  EXPECT_EQ(stored, 5);
  // A plain click of the palette item (no cell picked) changes nothing.
  palette->Click();
  EXPECT_EQ(changes, 1);
}

class Hints : public VclTest {
 protected:
  void SetUp() override {
    form = New<TForm>(Application);
    form->SetBounds(0, 0, 400, 300);
    form->SetShowHint(true);
    open = new TTestPanel(form, form, u"pnlOpen");
    open->SetBounds(0, 0, 100, 50);
    open->SetHint(u"Open|Opens a project");
    save = new TTestPanel(form, form, u"pnlSave");
    save->SetBounds(0, 60, 100, 50);
    save->SetHint(u"Save|Saves the project");
    events = new TApplicationEvents(form);
    events->OnHint = [this](TObject*) { longHints.push_back(Application->Hint()); };
    form->Show();
  }
  TForm* form = nullptr;
  TTestPanel* open = nullptr;
  TTestPanel* save = nullptr;
  TApplicationEvents* events = nullptr;
  std::vector<std::u16string> longHints;
};

TEST_F(Hints, TheHintWindowShowsAfterThePauseOnTheTimerClock) {
  open->MouseEnter();
  EXPECT_EQ(longHints, (std::vector<std::u16string>{u"Opens a project"}));
  Advance(499);
  EXPECT_FALSE(Application->HintShowing());
  Advance(1);
  ASSERT_TRUE(Application->HintShowing());
  EXPECT_EQ(Application->HintWindowText(), u"Open");
  EXPECT_EQ(Application->HintControl(), open);

  // Moving on while it shows: the next one comes after the short pause.
  open->MouseLeave();
  save->MouseEnter();
  EXPECT_FALSE(Application->HintShowing());
  Advance(50);
  EXPECT_EQ(Application->HintWindowText(), u"Save");
  Advance(2500);
  EXPECT_FALSE(Application->HintShowing()) << "hidden after the hide pause";

  // A click hides it and it stays hidden until the mouse comes back.
  save->MouseLeave();
  open->MouseEnter();
  Advance(500);
  ASSERT_TRUE(Application->HintShowing());
  MouseDown(*open, TPoint{5, 5});
  EXPECT_FALSE(Application->HintShowing());
  Advance(1000);
  EXPECT_FALSE(Application->HintShowing());

  // A control that goes takes its hint along.
  open->MouseEnter();
  delete open;
  Advance(1000);
  EXPECT_FALSE(Application->HintShowing());
  EXPECT_EQ(Application->HintControl(), nullptr);
}

TEST_F(Hints, ShowHintComesFromTheParentsUnlessSet) {
  struct Case {
    bool formShows;
    int panelOwn;  // -1: takes the parent's
    bool shown;
  } cases[] = {{true, -1, true}, {false, -1, false}, {false, 1, true}, {true, 0, false}};
  for (const Case& c : cases) {
    auto* panel = new TTestPanel(nullptr, form);
    panel->SetHint(u"Tip");
    form->SetShowHint(c.formShows);
    if (c.panelOwn >= 0) panel->SetShowHint(c.panelOwn == 1);
    EXPECT_EQ(panel->ParentShowHint(), c.panelOwn < 0);
    panel->MouseEnter();
    Advance(500);
    EXPECT_EQ(Application->HintShowing(), c.shown) << c.formShows << c.panelOwn;
    delete panel;
  }
  // The application's switch turns them all off; the long part still reaches OnHint.
  Application->SetShowHint(false);
  save->MouseEnter();
  Advance(500);
  EXPECT_FALSE(Application->HintShowing());
  EXPECT_EQ(longHints.back(), u"Saves the project");
  Application->SetShowHint(true);
}

TEST_F(Hints, AnActionsHintShowsOnEveryLinkedItem) {
  auto* list = new TActionList(form);
  auto* action = new TAction(form);
  action->SetActionList(list);
  action->OnExecute = [](TObject*) {};
  // Set at idle, as the main window does for Save As Tool.
  action->OnUpdate = [action](TObject*) { action->SetHint(u"Save As Tool|Saves the tool as a file"); };
  auto* dock = new TTBXDock(form);
  dock->SetParent(form);
  auto* toolbar = new TTBXToolbar(form);
  auto* button = new TTBXItem(form);
  button->SetAction(action);
  toolbar->Items()->Add(button);
  toolbar->SetCurrentDock(dock);
  auto* popup = new TPopupMenu(form);
  auto* item = new TMenuItem(form);
  item->SetAction(action);
  popup->Items()->Add(item);
  Application->DoIdle();
  EXPECT_EQ(item->Hint(), action->Hint());

  MouseMove(*toolbar, TPoint{10, 10});
  Advance(500);
  EXPECT_EQ(Application->HintWindowText(), u"Save As Tool");
  EXPECT_EQ(longHints.back(), u"Saves the tool as a file");
  MouseMove(*toolbar, TPoint{200, 10});  // off the button: the toolbar's own (empty) hint
  EXPECT_FALSE(Application->HintShowing());

  // In the platform's menu, the highlighted item's long hint reaches the application.
  std::u16string whileOpen;
  QTimer::singleShot(0, [&] {
    QWidget* shown = QApplication::activePopupWidget();
    ASSERT_NE(shown, nullptr);
    QTest::keyClick(shown, Qt::Key_Down);
    whileOpen = Application->Hint();
    QTest::keyClick(shown, Qt::Key_Escape);
  });
  peer::RunPopupMenu(*popup, TPoint{50, 50});
  EXPECT_EQ(whileOpen, u"Saves the tool as a file");
  EXPECT_EQ(Application->Hint(), u"") << "cleared when the menu closes";
}

// A control whose hint depends on the half under the pointer; the right half has none.
class TPointHintPanel : public TTestPanel {
 public:
  using TTestPanel::TTestPanel;
  std::vector<TPoint> asked;
  bool HintsByPoint() const override { return true; }
  void HintShow(THintInfo& info) override {
    asked.push_back(info.cursorPos);
    const bool left = info.cursorPos.X < Width() / 2;
    info.hintStr = left ? u"Left half" : u"";
    info.cursorRect = left ? Rect(0, 0, Width() / 2, Height()) : Rect(Width() / 2, 0, Width(), Height());
  }
};

TEST_F(Hints, AControlGivesItsHintByThePointAndIsAskedAgainOutsideItsRectangle) {
  auto* map = new TPointHintPanel(form, form, u"pnlMap");
  map->SetBounds(150, 0, 200, 100);
  MouseMove(*map, TPoint{20, 20});
  map->MouseEnter();
  Advance(500);
  ASSERT_TRUE(Application->HintShowing()) << "shown without a Hint of its own";
  EXPECT_EQ(Application->HintWindowText(), u"Left half");
  EXPECT_EQ(map->asked, (std::vector<TPoint>{{20, 20}}));
  // Within the rectangle nothing is asked; leaving it hides the hint and asks after the
  // short pause, which here refuses.
  MouseMove(*map, TPoint{90, 50});
  Advance(100);
  EXPECT_EQ(map->asked.size(), 1u);
  MouseMove(*map, TPoint{150, 50});
  EXPECT_FALSE(Application->HintShowing());
  Advance(50);
  EXPECT_EQ(map->asked.size(), 2u);
  EXPECT_FALSE(Application->HintShowing()) << "an empty text shows nothing";
  // Back to the left half: asked again, and shown.
  MouseMove(*map, TPoint{30, 50});
  Advance(500);
  EXPECT_EQ(map->asked.size(), 3u);
  EXPECT_TRUE(Application->HintShowing());
  // A plain control is never asked and keeps its one hint over the whole client.
  map->MouseLeave();
  open->MouseEnter();
  MouseMove(*open, TPoint{5, 5});
  Advance(500);
  MouseMove(*open, TPoint{90, 40});
  EXPECT_TRUE(Application->HintShowing());
  EXPECT_EQ(Application->HintWindowText(), u"Open");
}

}  // namespace
