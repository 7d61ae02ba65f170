// Pictures of the controls the views are made of, as the program puts them together: a
// tree, a report-style list view with small icons, the grid with its editor open, and a
// main window with its menu bar, toolbar and a docked panel. Each is saved to the build's
// screenshot folder to be looked at; the checks are what can be computed of them.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/GridTestKit.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Sixteen-unit icons, one of each colour, each a square with a dark edge.
TImageList* Icons(TComponent* owner, std::initializer_list<TColor> colours) {
  // The owner component frees the list, so callers can pass the result straight to a control and
  // keep no pointer.
  auto* images = new TImageList(owner);
  for (TColor colour : colours) {
    TBitmap picture;
    picture.SetSize(16, 16);
    TCanvas& c = picture.Canvas();
    // White is the mask colour handed to AddMasked below, so the two-unit margin around the square
    // turns transparent. An icon colour of white would vanish with it.
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, 16, 16));
    c.Brush().SetColor(colour);
    c.Pen().SetColor(clBlack);
    // Right and bottom are exclusive: the dark edge runs along 2 and 13, and the colour fills 3 to
    // 12. The middle at (8, 8) therefore shows the plain colour, which the list view test samples.
    c.Rectangle(2, 2, 14, 14);
    images->AddMasked(&picture, clWhite);
  }
  return images;
}

// Saves the window, then reads the file back, so the checks see what was written to disk. A failed
// save is only recorded here and yields a null image; callers assert on isNull before they read
// pixels.
QImage Picture(TControl& window, const char* name) {
  std::string path = SaveScreenshot(window, name);
  EXPECT_FALSE(path.empty()) << name;
  return QImage(QString::fromStdString(path));
}

// The position must lie inside the image. The result has the form ColorToRGB returns, so the two
// compare directly; alpha is dropped.
COLORREF PixelAt(const QImage& image, int x, int y) {
  QRgb p = image.pixel(x, y);
  return gfx::RGB(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p)));
}

// Each test sizes the form, fills it, and shows it before taking the picture. Pixel positions
// count from the form's corner, so a control's own offset is added to anything measured inside it.
class ViewPictures : public VclTest {
 protected:
  void SetUp() override {
    form = New<TForm>(Application);
    form->SetCaption(u"Pictures");
  }
  TForm* form = nullptr;
};

TEST_F(ViewPictures, ATree) {
  form->SetBounds(0, 0, 240, 260);
  auto* tree = new TTreeView(form);
  tree->SetParent(form);
  tree->SetBounds(8, 8, 220, 240);
  tree->SetImages(Icons(form, {clYellow, clFuchsia}));
  TTreeNode* project = tree->Items().Add(nullptr, u"Line 4 Scrap");
  for (const char16_t* phase : {u"Define", u"Measure", u"Analyze"}) {
    TTreeNode* p = tree->Items().AddChild(project, phase);
    p->SetImageIndex(0);
    for (const char16_t* tool : {u"Charter", u"Process Map", u"Fishbone"})
      tree->Items().AddChild(p, tool)->SetImageIndex(1);
  }
  // Add takes a sibling, not a parent: this makes a second top-level node after the project.
  tree->Items().Add(project, u"Archive");
  // Expand(false) opens one level only, so the second phase is opened by itself. Eight rows show:
  // two top-level nodes, three phases and the three tools of Measure.
  project->Expand(false);
  project->Item(1)->Expand(false);
  form->Show();
  // A window can take the focus only once it is showing, so this follows Show.
  tree->SetFocus();
  tree->SetSelected(project->Item(1)->Item(1));
  QImage image = Picture(*form, "tree.png");
  ASSERT_FALSE(image.isNull());
  // The style's frame sets the field off from the form's face.
  EXPECT_NE(PixelAt(image, 8, 128), ColorToRGB(clWindow)) << "the frame's left edge";
  EXPECT_NE(PixelAt(image, 8, 128), ColorToRGB(clBtnFace)) << "the frame's left edge";
  // Eight rows of 16 end near y 138, so y 240 is empty background, clear of text and selection.
  EXPECT_EQ(PixelAt(image, 100, 240), ColorToRGB(clWindow)) << "inside the frame";
}

TEST_F(ViewPictures, AReportListWithSmallIconsAndASelectedRow) {
  form->SetBounds(0, 0, 360, 200);
  auto* list = new TListView(form);
  list->SetParent(form);
  list->SetBounds(8, 8, 340, 180);
  list->SetViewStyle(vsReport);
  list->SetRowSelect(true);
  list->SetSmallImages(Icons(form, {clRed, clLime}));
  // Only the first entry names its type; the others are converted to it. The widths add up to 330,
  // within the list's 340.
  for (auto [caption, width] : {std::pair{u"Name", 140}, {u"Owner", 100}, {u"Due", 90}}) {
    TListColumn* column = list->AddColumn();
    column->SetCaption(caption);
    column->SetWidth(width);
  }
  const char16_t* rows[][3] = {{u"Collect data", u"Ann", u"3/2/2026"},
                               {u"Draw the map", u"Bo", u"3/9/2026"},
                               {u"Find causes", u"Cy", u"3/16/2026"}};
  for (int i = 0; i < 3; ++i) {
    TListItem* item = list->Items().Add();
    item->SetCaption(rows[i][0]);
    item->SubItems().Add(rows[i][1]);
    item->SubItems().Add(rows[i][2]);
    // Rows 0 and 2 get the red icon and row 1 the lime one. Row 1 is selected below, and the pixel
    // check relies on its lime.
    item->SetImageIndex(i % 2);
  }
  form->Show();
  list->SetFocus();
  TListItem* selected = list->Items().Item(1);
  selected->SetSelected(true);
  QImage image = Picture(*form, "list_view.png");
  ASSERT_FALSE(image.isNull());
  // The rectangle is in the list's coordinates, hence the 8 added for its place on the form.
  // Across, 2 leads to the icon and 8 more to its middle.
  TRect row = selected->DisplayRect(false);
  // The icon's middle shows its own colour over the highlight.
  EXPECT_EQ(PixelAt(image, 8 + row.Left + 2 + 8, 8 + (row.Top + row.Bottom) / 2), ColorToRGB(clLime));
}

TEST_F(ViewPictures, TheGridWithItsEditor) {
  form->SetBounds(0, 0, 420, 178);
  auto* grid = new TNextGrid(form);
  grid->SetParent(form);
  grid->SetBounds(8, 8, 400, 158);
  grid->SetOptions(grid->Options() | goGrid);
  // The order of these calls fixes the column numbers that SetCells uses below: 0 check box, 1
  // subject, 2 due, 3 hours.
  auto add = [&](TNxCustomColumn* c, const char16_t* caption, int width) {
    c->Header().SetCaption(caption);
    c->SetWidth(width);
    grid->Columns().AddColumn(c);
  };
  add(new TNxCheckBoxColumn(grid), u"", 20);
  add(new TNxTextColumn(grid), u"Subject", 180);
  auto* due = new TNxDateColumn(grid);
  due->SetHideWhenEmpty(true);
  add(due, u"Due", 90);
  add(new TNxNumberColumn(grid), u"Hours", 60);
  grid->SetShowInput(true);
  grid->SetInputCaption(u"Click here to add a task");
  const char16_t* subjects[] = {u"Agree the charter", u"Walk the line", u"Gauge study",       u"Pilot the fix",
                                u"Control plan",      u"Hand over",     u"Close the project", u"Celebrate"};
  // One row more than the body holds: the last shows in part, above the input row.
  for (int i = 0; i < 8; ++i) {
    grid->AddRow();
    grid->SetCells(0, i, i % 2 ? u"True" : u"False");
    grid->SetCells(1, i, subjects[i]);
    // Rows 0, 3 and 6 get no date and so exercise HideWhenEmpty; row 1 gets 3/3/2026.
    if (i % 3) grid->SetCells(2, i, u"3/" + platform::FromUtf8(std::to_string(i + 2)) + u"/2026");
    grid->SetCells(3, i, platform::FromUtf8(std::to_string(4 * i + 2)));
  }
  form->Show();
  // Column first, then row: this is the "Gauge study" cell. The click comes first so that F2 opens
  // the editor there.
  ClickCell(*grid, 1, 2);
  input::KeyDown(*grid, VK_F2, 0);
  TWinControl* editor = grid->InplaceEditor();
  ASSERT_NE(editor, nullptr);
  QImage image = Picture(*form, "grid_editor.png");
  ASSERT_FALSE(image.isNull());
  TRect cell = grid->GetCellRect(1, 2);
  EXPECT_TRUE(cell.Contains({editor->Left(), editor->Top()}));
  EXPECT_LE(editor->Top() + editor->Height(), cell.Bottom);
}

TEST_F(ViewPictures, AMainWindowWithMenusToolbarAndADockedPanel) {
  form->SetBounds(0, 0, 640, 400);
  auto* top = new TTBXDock(form);
  top->SetParent(form);
  auto* left = new TTBXDock(form);
  left->SetParent(form);
  left->SetPosition(dpLeft);
  auto* menu = new TTBXToolbar(form);
  menu->SetName(u"tbMenu");
  menu->SetMenuBar(true);
  for (const char16_t* caption : {u"&File", u"&Edit", u"&View", u"&Help"}) {
    auto* item = new TTBXSubmenuItem(form);
    item->SetCaption(caption);
    item->Add(new TTBXItem(form));
    menu->Items()->Add(item);
  }
  menu->SetCurrentDock(top);
  auto* tools = new TTBXToolbar(form);
  tools->SetName(u"tbStandard");
  tools->SetImages(Icons(form, {clRed, clLime, clBlue, clYellow}));
  for (int i = 0; i < 5; ++i) {
    // The cast gives both branches a common type, which two different item pointers lack.
    TMenuItem* item = i == 2 ? static_cast<TMenuItem*>(new TTBXSeparatorItem(form)) : new TTBXItem(form);
    // The separator takes a place but no picture of its own, so later items step back by one:
    // items 0, 1, 3 and 4 use images 0, 1, 2 and 3.
    item->SetImageIndex(i > 2 ? i - 1 : i);
    tools->Items()->Add(item);
  }
  // Row 1 puts the buttons below the menu bar.
  tools->SetDockRow(1);
  tools->SetCurrentDock(top);
  auto* panel = new TTBXDockablePanel(form);
  panel->SetName(u"dpProject");
  panel->SetCaption(u"Project");
  panel->SetDockedWidth(180);
  panel->SetCurrentDock(left);
  auto* tree = new TTreeView(form);
  tree->SetParent(panel);
  tree->SetAlign(alClient);
  TTreeNode* root = tree->Items().Add(nullptr, u"Line 4 Scrap");
  tree->Items().AddChild(root, u"Charter");
  tree->Items().AddChild(root, u"Process Map");
  root->Expand(false);
  form->Show();
  QImage image = Picture(*form, "main_window.png");
  ASSERT_FALSE(image.isNull());
  const COLORREF face = ColorToRGB(clBtnFace);
  // Measured up from the dock's bottom, the point stays in the lower toolbar row whatever height
  // the dock takes.
  EXPECT_EQ(PixelAt(image, 600, top->Height() - 2), face) << "the dock past its toolbars";
  EXPECT_EQ(PixelAt(image, 400, 300), face) << "the form";
}

// Both buttons of a spin edit show their arrow, at the heights the dialogs give them.
TEST_F(ViewPictures, SpinEditsShowAnUpAndADownArrow) {
  form->SetBounds(0, 0, 200, 120);
  const int heights[] = {21, 23, 30};
  std::vector<TSpinEdit*> spins;
  for (int i = 0; i < 3; ++i) {
    auto* spin = new TSpinEdit(form);
    spin->SetParent(form);
    // Lefts are 8, 72 and 136; the last edit ends at 196, inside the form's 200.
    spin->SetBounds(8 + i * 64, 8, 60, heights[i]);
    spins.push_back(spin);
  }
  form->Show();
  QImage image = Picture(*form, "spin_edits.png");
  ASSERT_FALSE(image.isNull());
  // Counts dark pixels between two heights in the strip of the buttons, leaving out the two
  // rightmost columns. For a width of 60 that is x 43 to 57.
  auto darkIn = [&](const TSpinEdit& spin, int top, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = spin.Width() - 17; x < spin.Width() - 2; ++x) {
        const COLORREF c = PixelAt(image, spin.Left() + x, spin.Top() + y);
        // Dark means the three channels average below 96. A sum does not depend on their order.
        if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 96) ++dark;
      }
    return dark;
  };
  for (TSpinEdit* spin : spins) {
    SCOPED_TRACE(spin->Height());
    // At height 21 the halves are rows 2 to 9 and 10 to 18; two rows at either end stay out, so
    // the outer edge cannot pass for an arrow.
    EXPECT_GT(darkIn(*spin, 2, spin->Height() / 2), 0) << "the up arrow";
    EXPECT_GT(darkIn(*spin, spin->Height() / 2, spin->Height() - 2), 0) << "the down arrow";
  }
}

}  // namespace
