// The grid of typed columns: columns and their layout, rows and cells, selection with
// the input row, the input row's Enter, in-place editing with refusals and normalised
// values, formatting seen on a recording surface, sorting, and the copied text; a few
// physical tests on the offscreen widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "groundwork/StringUtil.h"
#include "platform/base/Collator.h"
#include "platform/base/Utf.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/testkit/GridTestKit.h"
#include "platform/vcl/testkit/RecordedBounds.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

using Log = std::vector<std::string>;

std::string S(const std::u16string& s) { return platform::ToUtf8(s); }

// A task-like grid: image, priority (drop-down list), subject (text), due (date).
class Grid : public VclTest {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 600, 400);
    form->Show();
    grid = new TNextGrid(form);
    grid->SetName(u"gvTasks");
    grid->SetParent(form);
    grid->SetBounds(0, 0, 500, 300);
    image = Add<TNxImageColumn>(u"Image", 20);
    priority = Add<TNxComboBoxColumn>(u"Priority", 60);
    priority->SetStyle(cbsDropDownList);
    for (int code = 1; code <= 3; ++code)
      priority->Items().AddObject(std::u16string(1, char16_t(u'0' + code)) + u" - p",
                                  reinterpret_cast<TObject*>(static_cast<std::intptr_t>(code)));
    priority->SetDefaultValue(u"2 - p");
    subject = Add<TNxTextColumn>(u"Subject", 150);
    due = Add<TNxDateColumn>(u"Due", 80);
    due->SetHideWhenEmpty(true);
    grid->SetShowInput(true);
    grid->SetInputCaption(u"Click here to add a task");
  }
  template <class T>
  T* Add(std::u16string_view caption, int width) {
    auto* c = new T(grid);
    c->Header().SetCaption(caption);
    c->SetWidth(width);
    grid->Columns().AddColumn(c);
    return c;
  }
  void Fill(std::vector<std::u16string> subjects) {
    for (const auto& s : subjects) {
      grid->AddRow();
      grid->SetCells(2, grid->RowCount() - 1, s);
    }
  }
  std::u16string Subjects() {
    std::u16string s;
    for (int r = 0; r < grid->RowCount(); ++r) s += grid->Cells(2, r) + u",";
    return s;
  }
  void Record(const std::string& what) { log.push_back(what); }

  TForm* form = nullptr;
  TNextGrid* grid = nullptr;
  TNxImageColumn* image = nullptr;
  TNxComboBoxColumn* priority = nullptr;
  TNxTextColumn* subject = nullptr;
  TNxDateColumn* due = nullptr;
  Log log;
};

TEST_F(Grid, ColumnsAreOwnedByTheGridAndKeepIndexApartFromPosition) {
  EXPECT_EQ(grid->Columns().Count(), 4);
  EXPECT_EQ(subject->Owner(), grid);
  EXPECT_EQ(subject->Index(), 2);
  EXPECT_EQ(subject->EditorKind(), TNxEditorKind::Text);
  EXPECT_EQ(priority->EditorKind(), TNxEditorKind::ComboBox);
  EXPECT_EQ(due->EditorKind(), TNxEditorKind::Date);
  EXPECT_EQ(due->SortType(), stDate);
  EXPECT_EQ(due->EmptyCaption(), u"None");
  EXPECT_EQ(image->EditorKind(), TNxEditorKind::None);
  // The input row starts at each column's default.
  EXPECT_EQ(priority->InputValue(), u"2 - p");

  subject->SetPosition(0);
  EXPECT_EQ(subject->Index(), 2);
  EXPECT_EQ(grid->Columns().AtPosition(0), subject);
  EXPECT_EQ(image->Position(), 1);
  EXPECT_EQ(priority->Position(), 2);

  // A freed column leaves the grid; the cells of the others stay with them.
  Fill({u"a"});
  grid->SetCells(3, 0, u"1/2/2024");
  delete priority;
  EXPECT_EQ(grid->Columns().Count(), 3);
  EXPECT_EQ(subject->Index(), 1);
  EXPECT_EQ(grid->Cells(1, 0), u"a");
  EXPECT_EQ(grid->Cells(2, 0), u"1/2/2024");
}

// Column state read from a project file may come from another machine: positions
// beyond the column count and negative or absurd widths are taken to the nearest valid
// value, and the other columns move over as a move does.
TEST_F(Grid, PositionsAndWidthsFromOutsideAreKeptInRange) {
  struct Case {
    int position, expectedPosition;
  } positions[] = {{99, 3}, {-5, 0}, {2, 2}, {2147483647, 3}};
  for (const auto& c : positions) {
    priority->SetPosition(1);
    priority->SetPosition(c.position);
    EXPECT_EQ(priority->Position(), c.expectedPosition) << c.position;
    std::vector<int> order;
    for (int p = 0; p < grid->Columns().Count(); ++p) order.push_back(grid->Columns().AtPosition(p)->Position());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  }
  struct WidthCase {
    int width, expected;
  } widths[] = {{-40, 0}, {0, 0}, {120, 120}, {10000, 10000}, {10001, 10000}, {2147483647, 10000}};
  for (const auto& w : widths) {
    subject->SetWidth(w.width);
    EXPECT_EQ(subject->Width(), w.expected) << w.width;
  }
}

TEST_F(Grid, CellRectanglesFollowWidthsPositionsVisibilityAndScrolling) {
  Fill({u"a", u"b", u"c"});
  const int header = grid->HeaderSize(), row = grid->RowSize();
  EXPECT_EQ(grid->GetCellRect(2, 1), Rect(80, header + row, 230, header + 2 * row));
  EXPECT_EQ(grid->GetCellRect(2, kNxHeaderRow), Rect(80, 0, 230, header));
  EXPECT_EQ(grid->GetCellRect(3, kNxInputRow),
            Rect(230, grid->ClientHeight() - grid->InputSize(), 310, grid->ClientHeight()));

  subject->SetPosition(0);
  EXPECT_EQ(grid->GetCellRect(2, 0).Left, 0);
  EXPECT_EQ(grid->GetCellRect(0, 0).Left, 150);
  image->SetVisible(false);
  EXPECT_EQ(grid->GetCellRect(0, 0).Width(), 0);
  EXPECT_EQ(grid->GetCellRect(1, 0).Left, 150);

  // The hit test answers the same cells.
  TRect r = grid->GetCellRect(1, 2);
  TNxHitInfo hit = grid->HitTest(r.Left + 2, r.Top + 2);
  EXPECT_EQ(hit.area, TNxHitInfo::Area::Cell);
  EXPECT_EQ(hit.col, 1);
  EXPECT_EQ(hit.row, 2);
  EXPECT_EQ(grid->HitTest(5, grid->ClientHeight() - 2).area, TNxHitInfo::Area::Input);

  // Scrolled down, the rows move up under the header.
  grid->SetHeight(header + 2 * row + grid->InputSize());
  grid->ScrollToRow(2);
  EXPECT_EQ(grid->TopRow(), 1);
  EXPECT_EQ(grid->GetCellRect(1, 2).Top, header + row);
  grid->Perform(WM_VSCROLL, SB_TOP);
  EXPECT_EQ(grid->TopRow(), 0);
  grid->Perform(WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(grid->TopRow(), 1);  // the last page stays full
}

TEST_F(Grid, RowsCarryCellsObjectsAndTheSelection) {
  Fill({u"a", u"b", u"c", u"d"});
  EXPECT_EQ(grid->Cells(1, 0), u"2 - p");  // the default of new cells
  int task = 0;
  grid->Cell(0, 2).SetObjectReference(&task);
  grid->Cell(0, 2).SetAsInteger(3);
  EXPECT_EQ(grid->FindObjectRow(0, &task), 2);
  EXPECT_EQ(grid->Cell(0, 2).AsInteger(), 3);
  EXPECT_THROW(grid->Cell(4, 0), EListError);
  EXPECT_THROW(grid->Cell(0, 4), EListError);

  grid->SetSelectedRow(2);
  grid->InsertRow(0);
  EXPECT_EQ(grid->SelectedRow(), 3);
  EXPECT_EQ(grid->FindObjectRow(0, &task), 3);
  grid->MoveRow(3, 0);
  EXPECT_EQ(Subjects(), u"c,,a,b,d,");
  EXPECT_EQ(grid->SelectedRow(), 0);
  // The selection of a deleted row passes to the row that takes its place.
  grid->DeleteRow(0);
  EXPECT_EQ(grid->SelectedRow(), 0);
  EXPECT_TRUE(grid->Selected(0));
  grid->ClearRows();
  EXPECT_EQ(grid->RowCount(), 0);
  EXPECT_EQ(grid->SelectedRow(), -1);
}

TEST_F(Grid, TheUsersSelectionAsksFirstAndTheInputRowIsASelectionOfItsOwn) {
  Fill({u"a", u"b", u"c", u"d"});
  grid->SetOptions(grid->Options() | goMultiSelect);
  grid->OnBeforeSelect = [&](TObject*, int, int row, bool& accept) {
    Record("before " + std::to_string(row));
    accept = row != 1;
  };
  grid->OnSelectCell = [&](TObject*, int, int row) { Record("select " + std::to_string(row)); };
  grid->OnInputSelectCell = [&](TObject*, int col) { Record("input " + std::to_string(col)); };

  ClickCell(*grid, 2, 1);
  EXPECT_EQ(grid->SelectedRow(), -1);
  SelectRows(*grid, {0, 2, 3});
  EXPECT_EQ(grid->SelectedCount(), 3);
  EXPECT_EQ(grid->SelectedRow(), 3);
  ClickCell(*grid, 2, 0, ssShift);  // extends from the anchor (row 3) to row 0, past the refusal
  EXPECT_EQ(grid->SelectedCount(), 4);

  // Down from the last row goes into the input row, which clears the rows.
  grid->SetSelectedRow(3);
  WORD key = VK_DOWN;
  grid->KeyDown(key, 0);
  EXPECT_TRUE(grid->InputSelected());
  EXPECT_EQ(grid->SelectedCount(), 0);
  EXPECT_EQ(log, (Log{"before 1", "before 0", "select 0", "before 2", "select 2", "before 3", "select 3", "before 0",
                      "select 0", "before -2", "input 2"}));
  grid->SetSelectedRow(1);
  EXPECT_FALSE(grid->InputSelected());
}

TEST_F(Grid, EnterInTheInputRowAppendsARowInTheOrderTheViewsRelyOn) {
  Fill({u"first"});
  grid->OnInputAccept = [&](TObject*, bool& accept) {
    Record("accept " + S(subject->InputValue()));
    accept = !subject->InputValue().empty();
  };
  grid->OnChange = [&](TObject*, int col, int row) {
    Record("change " + std::to_string(col) + "," + std::to_string(row) + " " + S(grid->Cells(col, row)));
  };
  grid->OnInputAdded = [&](TObject*) { Record("added " + std::to_string(grid->RowCount())); };
  grid->OnAfterInputEdit = [&](TObject*, int col) { Record("after input " + std::to_string(col)); };

  // A refused input row keeps its values and adds nothing.
  ASSERT_TRUE(EnterInputRow(*grid, {{1, u"3 - p"}}));
  EXPECT_EQ(grid->RowCount(), 1);
  EXPECT_EQ(priority->InputValue(), u"3 - p");
  log.clear();

  ASSERT_TRUE(EnterInputRow(*grid, {{2, u"Write plan"}, {3, u"5/6/2025"}}));
  EXPECT_EQ(log, (Log{"after input 2", "after input 3", "accept Write plan", "change 0,1 ", "change 1,1 3 - p",
                      "change 2,1 Write plan", "change 3,1 5/6/2025", "added 2"}));
  // Every input value went back to its column's default.
  EXPECT_EQ(priority->InputValue(), u"2 - p");
  EXPECT_EQ(subject->InputValue(), u"");
  EXPECT_EQ(due->InputValue(), u"");
  EXPECT_TRUE(grid->InputSelected());
}

TEST_F(Grid, InputColumnLeavesTheCaretAfterTheTextAndInputEditsMayBeRefused) {
  grid->InputColumn(2, u"abc");
  auto* edit = dynamic_cast<TCustomEdit*>(grid->InplaceEditor());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Text(), u"abc");
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(edit->SelLength(), 0);
  EXPECT_TRUE(grid->InputSelected());

  grid->OnInputEditAccept = [&](TObject*, int, bool& accept, std::u16string& value) {
    accept = value != u"no";
    value = u"[" + value + u"]";
  };
  grid->OnBeforeInputEdit = [&](TObject*, int col, bool& accept) { accept = col != 3; };
  EXPECT_TRUE(EnterInputRow(*grid, {{2, u"no"}}) && grid->Editing());
  EXPECT_EQ(subject->InputValue(), u"abc");
  grid->EndEditing();
  EXPECT_FALSE(EnterInputRow(*grid, {{3, u"x"}}));
  grid->InputColumn(2, u"");
  TypeText(*static_cast<TCustomEdit*>(grid->InplaceEditor()), u"yes");
  EXPECT_TRUE(grid->ApplyEditing());
  EXPECT_EQ(subject->InputValue(), u"[yes]");
}

TEST_F(Grid, EditsMayBeRefusedOrNormalisedAndThenChangeTheCell) {
  Fill({u"a", u"b"});
  grid->OnBeforeEdit = [&](TObject*, int, int row, bool& accept) {
    Record("before edit " + std::to_string(row));
    accept = row == 0;
  };
  std::u16string editorDuringChange;
  grid->OnEditAccept = [&](TObject*, int, int, std::u16string& value, bool& accept) {
    Record("accept " + S(value));
    accept = value != u"bad";
    // The handler trims what it keeps.
    while (!value.empty() && value.back() == u' ') value.pop_back();
  };
  grid->OnChange = [&](TObject*, int col, int row) {
    Record("change " + S(grid->Cells(col, row)));
    if (auto* e = dynamic_cast<TCustomEdit*>(grid->InplaceEditor())) editorDuringChange = e->Text();
  };
  grid->OnAfterEdit = [&](TObject*, int, int) { Record("after"); };

  EXPECT_FALSE(EditCell(*grid, 2, 1, u"x"));
  ASSERT_TRUE(EditCell(*grid, 2, 0, u"bad"));
  EXPECT_EQ(grid->Cells(2, 0), u"a");
  EXPECT_TRUE(grid->Editing());  // a refused edit stays open
  input::KeyDown(*grid->InplaceEditor(), VK_ESCAPE, 0);
  EXPECT_FALSE(grid->Editing());
  ASSERT_TRUE(EditCell(*grid, 2, 0, u"good  "));
  EXPECT_EQ(grid->Cells(2, 0), u"good");
  EXPECT_EQ(editorDuringChange, u"good");
  EXPECT_FALSE(grid->Editing());
  EXPECT_EQ(log, (Log{"before edit 1", "before edit 0", "accept bad", "before edit 0", "accept good  ", "change good",
                      "after"}));
}

TEST_F(Grid, EachColumnKindEditsWithItsEditor) {
  Fill({u"a"});
  // The drop-down list offers the column's items and keeps the one chosen.
  ASSERT_TRUE(EditCell(*grid, 1, 0, u"3 - p"));
  EXPECT_EQ(grid->Cells(1, 0), u"3 - p");
  EXPECT_THROW(EditCell(*grid, 1, 0, u"not listed"), FindError);
  grid->EndEditing();
  // A drop-down takes typed text too.
  priority->SetStyle(cbsDropDown);
  ASSERT_TRUE(EditCell(*grid, 1, 0, u"someone"));
  EXPECT_EQ(grid->Cells(1, 0), u"someone");

  // The date editor's pop-up: a day, then None, each kept at once.
  grid->SetSelectedColumn(3);
  ASSERT_TRUE(grid->EditCell(3, 0));
  TWinControl* editor = grid->InplaceEditor();
  WORD f4 = VK_F4;
  editor->KeyDown(f4, 0);
  TNxDatePopup* popup = DateEditorPopup(editor);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Opened());
  EXPECT_EQ(popup->NoneCaption(), u"None");
  popup->UserChooseDate(45000);  // 14 March 2023
  EXPECT_FALSE(grid->Editing());
  EXPECT_EQ(grid->Cells(3, 0), ShortDateText(45000));
  ASSERT_TRUE(grid->EditCell(3, 0));
  DateEditorPopup(grid->InplaceEditor())->UserNone();
  EXPECT_EQ(grid->Cells(3, 0), u"");

  // A check box toggles on a click, through the same accept step.
  auto* done = Add<TNxCheckBoxColumn>(u"Done", 20);
  bool refuse = false;
  grid->OnEditAccept = [&](TObject*, int, int, std::u16string&, bool& accept) { accept = !refuse; };
  ClickCell(*grid, done->Index(), 0);
  EXPECT_TRUE(grid->Cell(done->Index(), 0).AsBoolean());
  refuse = true;
  ClickCell(*grid, done->Index(), 0);
  EXPECT_TRUE(grid->Cell(done->Index(), 0).AsBoolean());
  // The image column opens no editor; a click on it is the cell click.
  int clicked = -1;
  grid->OnCellClick = [&](TObject*, int col, int) { clicked = col; };
  ClickCell(*grid, 0, 0);
  EXPECT_EQ(clicked, 0);
  EXPECT_FALSE(grid->EditCell(0, 0));
}

TEST_F(Grid, TheEditorsKeysPassTheKeyFiltersFirst) {
  Fill({u"a"});
  grid->OnCellEditorKeyPress = [](TObject*, char16_t& key) {
    if (key >= u'0' && key <= u'9') key = 0;
  };
  grid->OnCellEditorKeyDown = [](TObject*, WORD& key, TShiftState) {
    if (key == VK_RETURN) key = 0;  // the view keeps Enter for itself
  };
  ClickCell(*grid, 2, 0);
  ASSERT_TRUE(grid->EditCell(2, 0));
  auto& edit = *static_cast<TCustomEdit*>(grid->InplaceEditor());
  edit.SelectAll();
  TypeText(edit, u"x1y2");
  EXPECT_EQ(edit.Text(), u"xy");
  input::KeyDown(edit, VK_RETURN, 0);
  EXPECT_TRUE(grid->Editing());
  EXPECT_EQ(grid->Cells(2, 0), u"a");
}

std::vector<gfx::RecordedCommand> TextsOn(const gfx::RecordingSurface& s, std::u16string_view text) {
  std::vector<gfx::RecordedCommand> found;
  for (const auto& c : s.Commands())
    if (c.kind == gfx::CommandKind::Text && c.Text().run.text == text) found.push_back(c);
  return found;
}

TEST_F(Grid, FormattingRunsBeforeEachCellIsDrawn) {
  Fill({u"late", u"fine"});
  subject->Font().SetName(u"Times New Roman");
  grid->SetSelectedRow(1);
  grid->SetFocus();
  std::vector<std::pair<int, TNxCellState>> seen;
  grid->OnCellFormating = [&](TObject*, int col, int row, TColor& color, TFontStyles& style, TNxCellState state) {
    if (col != 2) return;
    seen.push_back({row, state});
    // Overdue rows are red unless drawn selected.
    if (!(state & csSelected)) color = clRed;
    style |= fsBold;
    // The computed-column colour set while formatting shows at once.
    if (row == 0) grid->Cell(col, row).SetColor(clYellow);
  };
  gfx::RecordingSurface s(gfx::DeviceInfo::Plain(grid->Width(), grid->Height()));
  grid->PaintTo(s);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[0].second & csSelected);
  EXPECT_TRUE(seen[1].second & csSelected);
  auto late = TextsOn(s, u"late");
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].Text().run.color, gfx::Color(255, 0, 0));
  EXPECT_TRUE(late[0].Text().run.font.style & 1);  // bold
  EXPECT_EQ(late[0].Text().run.font.family, u"Times New Roman");
  auto fine = TextsOn(s, u"fine");
  ASSERT_EQ(fine.size(), 1u);
  EXPECT_NE(fine[0].Text().run.color, gfx::Color(255, 0, 0));
  TRect lateCell = grid->GetCellRect(2, 0);
  bool yellow = false;
  for (const auto& c : s.Commands())
    yellow =
        yellow || (c.kind == gfx::CommandKind::Fill && c.Shape().fill.color == gfx::Color(255, 255, 0) &&
                   c.Shape().device[0].points[0].x == lateCell.Left && c.Shape().device[0].points[0].y == lateCell.Top);
  EXPECT_TRUE(yellow);
  // Touching a cell while formatting asks for no further paint: the widget settles.
  Application->ProcessMessages();
  std::size_t settled = seen.size();
  Application->ProcessMessages();
  EXPECT_EQ(seen.size(), settled);
  // The empty input row shows its caption; the header its captions.
  EXPECT_EQ(TextsOn(s, u"Click here to add a task").size(), 1u);
  EXPECT_EQ(TextsOn(s, u"Subject").size(), 1u);

  subject->SetInputValue(u"typed");
  gfx::RecordingSurface again(gfx::DeviceInfo::Plain(grid->Width(), grid->Height()));
  grid->PaintTo(again);
  EXPECT_TRUE(TextsOn(again, u"Click here to add a task").empty());
  EXPECT_EQ(TextsOn(again, u"typed").size(), 1u);
  grid->OnCellFormating = {};
}

TEST_F(Grid, AnEmptyDateReadsEmptyAndIsDrawnWithTheEmptyCaption) {
  Fill({u"open", u"due"});
  grid->SetCells(3, 1, u"3/4/2026");
  due->SetEmptyCaption(u"Never");
  EXPECT_EQ(due->DisplayText(grid->Cell(3, 0)), u"");
  gfx::RecordingSurface s(gfx::DeviceInfo::Plain(grid->Width(), grid->Height()));
  grid->PaintTo(s);
  auto never = TextsOn(s, u"Never");
  ASSERT_EQ(never.size(), 1u) << "only the row without a date";
  TRect cell = grid->GetCellRect(3, 0);
  EXPECT_GE(never[0].Text().deviceOrigin.x, cell.Left);
  EXPECT_LT(never[0].Text().deviceOrigin.x, cell.Right);
  EXPECT_EQ(TextsOn(s, grid->Cells(3, 1)).size(), 1u);

  // Without HideWhenEmpty the cell shows its own text.
  due->SetHideWhenEmpty(false);
  gfx::RecordingSurface plain(gfx::DeviceInfo::Plain(grid->Width(), grid->Height()));
  grid->PaintTo(plain);
  EXPECT_TRUE(TextsOn(plain, u"Never").empty());
}

// The device bounds of a recorded command, its clip applied.
gfx::RectD DrawnBounds(const gfx::RecordedCommand& c) {
  gfx::RectD r = DeviceBounds(c);
  if (c.clip) r.bottom = std::min(r.bottom, c.clip->bottom);
  return r;
}

TEST_F(Grid, TheEditorIsFlatInsideItsCellAndRowsEndAtTheBody) {
  Add<TNxCheckBoxColumn>(u"Done", 20);
  Fill({u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j", u"k", u"l", u"m", u"n", u"o", u"p", u"q", u"r"});
  // Half a row more than the body holds whole.
  const int body = grid->GetCellRect(0, kNxInputRow).Top - grid->GetCellRect(0, kNxHeaderRow).Bottom;
  grid->SetHeight(grid->Height() - body % grid->RowSize() + grid->RowSize() / 2);
  const int bodyTop = grid->GetCellRect(0, kNxHeaderRow).Bottom;
  const int bodyBottom = grid->GetCellRect(0, kNxInputRow).Top;
  ASSERT_LT(bodyTop + grid->VisibleRowCount() * grid->RowSize(), bodyBottom) << "a row shows in part";

  gfx::RecordingSurface s(gfx::DeviceInfo::Plain(grid->Width(), grid->Height()));
  grid->PaintTo(s);
  for (const auto& c : s.Commands()) {
    gfx::RectD r = DrawnBounds(c);
    if (r.top < bodyTop || r.top >= bodyBottom) continue;  // the header's and the input row's
    EXPECT_LE(r.bottom, bodyBottom + 0.5)
        << "a body command reaches into the input row, kind " << static_cast<int>(c.kind) << " from " << r.top;
  }

  // The editor: inside the cell, off the grid line below it, without a sunken frame; its
  // text fits the row.
  ClickCell(*grid, 2, 1);
  input::KeyDown(*grid, VK_F2, 0);
  TWinControl* editor = grid->InplaceEditor();
  ASSERT_NE(editor, nullptr);
  TRect cell = grid->GetCellRect(2, 1);
  TRect bounds = editor->BoundsRect();
  EXPECT_GE(bounds.Left, cell.Left);
  EXPECT_LE(bounds.Right, cell.Right);
  EXPECT_GE(bounds.Top, cell.Top);
  EXPECT_LT(bounds.Bottom, cell.Bottom);
  gfx::RecordingSurface e(gfx::DeviceInfo::Plain(editor->Width(), editor->Height()), gfx::TextMetricsKind::Font);
  editor->PaintTo(e);
  for (const auto& c : e.Commands()) {
    if (c.kind == gfx::CommandKind::Fill) {
      EXPECT_NE(c.Shape().fill.color.ToCOLORREF(), ColorToRGB(clBtnShadow)) << "a frame";
    }
    if (c.kind == gfx::CommandKind::Text) {
      EXPECT_GE(c.Text().deviceOrigin.y, 0);
      EXPECT_LE(c.Text().deviceOrigin.y + c.Text().deviceEm, editor->Height());
    }
  }
  input::KeyDown(*editor, VK_ESCAPE, 0);
}

TEST_F(Grid, HeaderClicksSortAndCustomSortsAskTheCompareEvent) {
  Fill({u"item10", u"item9", u"Item1", u"item2"});
  grid->SetSelectedRow(1);  // item9
  std::vector<std::pair<int, bool>> sorts;
  grid->OnSortColumn = [&](TObject*, int col, bool ascending) { sorts.push_back({col, ascending}); };
  ClickHeader(*grid, 2);
  EXPECT_EQ(Subjects(), u"Item1,item10,item2,item9,");
  EXPECT_EQ(grid->SelectedRow(), 3);  // the selection stays with its row
  ClickHeader(*grid, 2);
  EXPECT_EQ(Subjects(), u"item9,item2,item10,Item1,");
  EXPECT_EQ(sorts, (std::vector<std::pair<int, bool>>{{2, true}, {2, false}}));

  // A natural order through the compare event.
  int compares = 0;
  subject->SetSortType(stCustom);
  grid->OnCompare = [&](TObject*, TCell& a, TCell& b, int& result) {
    ++compares;
    result = platform::StrCmpLogical(a.AsString(), b.AsString());
  };
  grid->SortColumn(2, true);
  EXPECT_EQ(Subjects(), u"Item1,item2,item9,item10,");
  EXPECT_GT(compares, 0);
  // Setting the kind again sorts anew (after a row was added at the end).
  grid->AddRow();
  grid->SetCells(2, 4, u"item0");
  subject->SetSortKind(subject->SortKind());
  EXPECT_EQ(Subjects(), u"item0,Item1,item2,item9,item10,");

  // Dates compare as dates; a column without coCanSort does not sort.
  grid->ClearRows();
  for (double d : {45100.0, 44000.0, 45000.0}) {
    grid->AddRow();
    grid->SetCells(3, grid->RowCount() - 1, ShortDateText(d));
  }
  ClickHeader(*grid, 3);
  EXPECT_EQ(grid->Cells(3, 0), ShortDateText(44000));
  EXPECT_EQ(grid->Cells(3, 2), ShortDateText(45100));
  sorts.clear();
  image->SetOptions(image->Options() & ~coCanSort);
  ClickHeader(*grid, 0);
  EXPECT_TRUE(sorts.empty());
  EXPECT_TRUE(due->Sorted());
}

// Every sort type, and custom keys that mix numbers and texts, sort the same table of
// cells both ways; equal keys keep their rows' order in both directions.
TEST_F(Grid, SortOrdersOfEveryKindOfKey) {
  // A custom key: a number for a cell of digits (a leading minus allowed), else the text.
  const auto mixedKey = [](TObject*, int, const TCell& cell, TNxSortKey& key) {
    const std::u16string& t = cell.AsString();
    const bool digits = !t.empty() && t != u"-" && std::all_of(t.begin() + (t[0] == u'-'), t.end(), [](char16_t c) {
      return c >= u'0' && c <= u'9';
    });
    if (digits)
      key.SetNumber(std::stod(platform::ToUtf8(t)));
    else
      key.SetText(t);
  };
  const auto textKey = [](TObject*, int, const TCell& cell, TNxSortKey& key) { key.SetText(cell.AsString()); };
  struct Case {
    const char* name;
    TNxSortType type;
    TNxSortKeyEvent key;
    std::vector<std::u16string> cells;
    std::u16string ascending, descending;
  };
  const std::vector<Case> cases = {
      {"numbers (no number is 0)",
       stNumeric,
       nullptr,
       {u"10", u"9", u"", u"abc", u"-2.5", u"1e1"},
       u"-2.5,,abc,9,10,1e1,",
       u"10,1e1,9,,abc,-2.5,"},
      {"truths",
       stBoolean,
       nullptr,
       {u"True", u"0", u"false", u"1", u"yes", u"TRUE"},
       u"0,false,yes,True,1,TRUE,",
       u"True,1,TRUE,0,false,yes,"},
      {"case ignored", stCaseInsensitive, nullptr, {u"b", u"A", u"a", u"B"}, u"A,a,b,B,", u"b,B,A,a,"},
      {"natural texts",
       stCustom,
       textKey,
       {u"item10", u"item9", u"Item1", u"item2", u"", u"x2", u"X10"},
       u",Item1,item2,item9,item10,x2,X10,",
       u"X10,x2,item10,item9,item2,Item1,,"},
      {"numbers before texts",
       stCustom,
       mixedKey,
       {u"b", u"3", u"a", u"-1", u"", u"10", u"03"},
       u"-1,3,03,10,,a,b,",
       u"b,a,,10,3,03,-1,"},
      {"no key is 0",
       stCustom,
       [](TObject*, int, const TCell&, TNxSortKey&) {},
       {u"c", u"a", u"b"},
       u"c,a,b,",
       u"c,a,b,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->ClearRows();
    Fill(c.cells);
    subject->SetSortType(c.type);
    grid->OnSortKey = c.key;
    grid->SortColumn(2, true);
    EXPECT_EQ(Subjects(), c.ascending);
    grid->SortColumn(2, false);
    EXPECT_EQ(Subjects(), c.descending);
  }

  // Texts in natural order through keys sort exactly as comparing each pair does, also
  // where numbers and digit runs disagree and no consistent order exists.
  const std::vector<std::u16string> texts = {u"10.25", u"item9", u"10.5", u"",   u"10.10a", u"-3",  u"item10",
                                             u"10.5",  u"Item1", u"2",    u"10", u"1e2",    u"abc", u"-3.0"};
  subject->SetSortType(stCustom);
  for (bool ascending : {true, false}) {
    grid->ClearRows();
    Fill(texts);
    grid->OnSortKey = nullptr;
    grid->OnCompare = [](TObject*, TCell& a, TCell& b, int& result) {
      result = groundwork::CompareStringA(a.AsString().c_str(), b.AsString().c_str());
    };
    grid->SortColumn(2, ascending);
    const std::u16string pairwise = Subjects();
    grid->ClearRows();
    Fill(texts);
    grid->OnSortKey = textKey;
    grid->SortColumn(2, ascending);
    EXPECT_EQ(Subjects(), pairwise) << (ascending ? "ascending" : "descending");
  }
}

// Many number keys sort stably both ways, whether they are whole numbers over a narrow
// span (placed by counting), spread wide, or not all whole.
TEST_F(Grid, ManyNumberKeysSortStablyBothWays) {
  // A cell "key#row": the key is the number before '#'.
  grid->OnSortKey = [](TObject*, int, const TCell& cell, TNxSortKey& key) {
    const std::u16string& t = cell.AsString();
    key.SetNumber(std::stod(platform::ToUtf8(t.substr(0, t.find(u'#')))));
  };
  subject->SetSortType(stCustom);
  const struct {
    const char* name;
    std::function<double(int)> key;
  } cases[] = {
      {"whole numbers with ties", [](int i) { return static_cast<double>((i * 37) % 11); }},
      {"negative whole numbers", [](int i) { return static_cast<double>(-((i * 13) % 7)) - 100; }},
      {"a wide span", [](int i) { return static_cast<double>((i % 5) * 1000000); }},
      {"one key not whole", [](int i) { return i == 40 ? 2.5 : static_cast<double>(i % 4); }},
      {"minus zero and zero", [](int i) { return i % 3 == 0   ? -0.0
                                                 : i % 3 == 1 ? 0.0
                                                              : 1.0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr int kRows = 100;
    std::vector<std::u16string> cells;
    std::vector<int> rows;
    for (int i = 0; i < kRows; ++i) {
      std::ostringstream text;
      text << c.key(i) << '#' << i;
      cells.push_back(platform::FromUtf8(text.str()));
      rows.push_back(i);
    }
    for (bool ascending : {true, false}) {
      grid->ClearRows();
      Fill(cells);
      std::vector<int> expected = rows;
      std::stable_sort(expected.begin(), expected.end(),
                       [&](int a, int b) { return ascending ? c.key(a) < c.key(b) : c.key(a) > c.key(b); });
      std::u16string text;
      for (int i : expected) text += cells[static_cast<std::size_t>(i)] + u",";
      grid->SortColumn(2, ascending);
      EXPECT_EQ(Subjects(), text) << (ascending ? "ascending" : "descending");
    }
  }
}

TEST_F(Grid, DraggingAHeaderEdgeResizesAndTheHeaderHasItsOwnMenu) {
  std::vector<int> resized;
  grid->OnColumnResize = [&](TObject*, int col) { resized.push_back(col); };
  int edge = grid->GetCellRect(2, kNxHeaderRow).Right - 1;
  input::MouseDown(*grid, TMouseButton::mbLeft, ssLeft, {edge, 5});
  input::MouseMove(*grid, ssLeft, {edge + 30, 5});
  input::MouseUp(*grid, TMouseButton::mbLeft, 0, {edge + 40, 5});
  EXPECT_EQ(subject->Width(), 190);
  EXPECT_EQ(resized, std::vector<int>{2});
  EXPECT_FALSE(subject->Sorted());  // the edge is no header click
  // The hint follows the header under the mouse.
  subject->Header().SetHint(u"Sort by Subject");
  input::MouseMove(*grid, 0, {grid->GetCellRect(2, kNxHeaderRow).Left + 10, 5});
  EXPECT_EQ(grid->Hint(), u"Sort by Subject");

  auto* rows = new TPopupMenu(form);
  rows->SetName(u"pmRows");
  auto* header = new TPopupMenu(form);
  header->SetName(u"pmHeader");
  grid->SetPopupMenu(rows);
  grid->SetHeaderPopupMenu(header);
  EXPECT_EQ(grid->PopupMenuAt({10, 5}), header);
  EXPECT_EQ(grid->PopupMenuAt({10, 40}), rows);
  ExpectPopup(u"pmHeader", u"");
  input::MouseDown(*grid, TMouseButton::mbRight, ssRight, {10, 5});
  input::MouseUp(*grid, TMouseButton::mbRight, 0, {10, 5});
  delete header;
  EXPECT_EQ(grid->HeaderPopupMenu(), nullptr);
}

// Rows are dragged with the drag manager: a press on a body cell starts the drag once the
// mouse has moved, the drop handler moves the row; the header, its edges and the input row
// keep their own meaning of a press.
TEST_F(Grid, RowsAreDraggedFromBodyCellsOnly) {
  Fill({u"a", u"b", u"c", u"d"});
  grid->SetDragMode(dmAutomatic);
  grid->OnStartDrag = [&](TObject*, TDragObject*&) { Record("start"); };
  grid->OnDragOver = [&](TObject*, TObject* source, int, int, TDragState, bool& accept) { accept = source == grid; };
  grid->OnDragDrop = [&](TObject*, TObject*, int x, int y) {
    TNxHitInfo hit = grid->HitTest(x, y);
    if (hit.area == TNxHitInfo::Area::Cell) grid->MoveRow(grid->SelectedRow(), hit.row);
  };
  grid->OnEndDrag = [&](TObject*, TObject* target, int, int) { Record(target == grid ? "end on grid" : "end"); };
  auto middle = [&](int row) {
    TRect r = grid->GetCellRect(2, row);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };

  Drag(*grid, middle(0), *grid, middle(2));
  EXPECT_EQ(log, (Log{"start", "end on grid"}));
  EXPECT_EQ(Subjects(), u"b,c,a,d,");

  log.clear();
  int edge = grid->GetCellRect(2, kNxHeaderRow).Right - 1;
  Drag(*grid, {edge, 5}, *grid, {edge + 30, 5});
  Drag(*grid, middle(kNxInputRow), *grid, middle(1));
  grid->EndEditing();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(subject->Width(), 180);  // the edge drag resized the column instead
  EXPECT_EQ(Subjects(), u"b,c,a,d,");
}

// The copied rows are read back by python's csv module with the tab dialect.
TEST_F(Grid, CopiedTextReadsBackAsTabSeparatedRows) {
  Fill({u"plain", u"with\ttab", u"say \"hi\"", u"two\r\nlines"});
  grid->SetCells(3, 1, u"1/2/2024");
  image->SetVisible(false);
  due->SetPosition(1);
  std::u16string text = grid->CopyText(false);
  EXPECT_EQ(text.substr(0, 16), u"\t2 - p\tplain\r\n1/");

  std::string dir = testing::TempDir();
  std::string in = dir + "grid_copy.txt", out = dir + "grid_copy.out";
  std::ofstream(in, std::ios::binary) << platform::ToUtf8(text);
  std::string script =
      "import csv,sys\n"
      "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8'),dialect='excel-tab'))\n"
      "open(sys.argv[2],'w',encoding='utf-8').write('|'.join(c.replace('\\r\\n','<nl>') for r in rows for c in "
      "r+['#']))\n";
  std::string py = dir + "grid_copy.py";
  std::ofstream(py) << script;
  ASSERT_EQ(std::system(("python3 " + py + " " + in + " " + out).c_str()), 0);
  std::ifstream result(out);
  std::string read((std::istreambuf_iterator<char>(result)), std::istreambuf_iterator<char>());
  EXPECT_EQ(read, "|2 - p|plain|#|1/2/2024|2 - p|with\ttab|#||2 - p|say \"hi\"|#||2 - p|two<nl>lines|#");

  grid->SetOptions(grid->Options() | goMultiSelect);
  grid->SetSelected(2, true);
  grid->SetSelected(0, true);
  EXPECT_EQ(grid->CopyText(true), u"\t2 - p\tplain\r\n\t2 - p\t\"say \"\"hi\"\"\"");
}

// The widgets themselves: a double click into a cell, typing and Enter reach the same
// events as the test kit's edit; Enter in the input row gives the same order.
// The window of a combo box's open list.
TControl* DropList(TCustomComboBox& combo) {
  auto* list = dynamic_cast<TControl*>(combo.FindComponent(u"DropDownList"));
  return list && peer::WidgetOf(*list)->isVisible() ? list : nullptr;
}

// A list cell's editor drops its list on screen: from a click on the editor's arrow and
// from Alt+Down on the selected cell. A click on an item chooses it; Escape closes the list
// and leaves the editor open; a click outside closes it.
TEST_F(Grid, TheListOfAComboCellDropsOnScreenAndAClickOnAnItemChoosesIt) {
  Fill({u"a"});
  QWidget* w = peer::WidgetOf(*grid);
  auto pixels = [](TPoint p) { return QPoint(TControl::ScaleToPixels(p.X), TControl::ScaleToPixels(p.Y)); };
  const TRect r = grid->GetCellRect(1, 0);
  const QPoint middle = pixels({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, middle);
  QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, middle);
  auto* combo = dynamic_cast<TCustomComboBox*>(grid->InplaceEditor());
  ASSERT_NE(combo, nullptr);
  // The arrow sits at the editor's right end.
  QWidget* field = peer::WidgetOf(*combo);
  QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, pixels({combo->Width() - 5, combo->Height() / 2}));
  ASSERT_TRUE(combo->DroppedDown());
  TControl* list = DropList(*combo);
  ASSERT_NE(list, nullptr);
  QWidget* shown = peer::WidgetOf(*list);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_GE(shown->mapToGlobal(QPoint(0, 0)).y(), field->mapToGlobal(QPoint(0, field->height())).y() - 1)
      << "the list opens under the field";
  EXPECT_EQ(shown->height(), TControl::ScaleToPixels(3 * combo->ItemHeight() + 2));
  SaveScreenshot(*form, "grid-combo-dropped.png");
  // The third item, "3 - p".
  QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, pixels({10, 1 + 2 * combo->ItemHeight() + 3}));
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_FALSE(shown->isVisible());
  EXPECT_EQ(combo->Text(), u"3 - p");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(grid->Cells(1, 0), u"3 - p");
  EXPECT_FALSE(grid->Editing());

  // Alt+Down on the selected cell opens the editor with its list; Escape closes the list only.
  QTest::keyClick(w, Qt::Key_Down, Qt::AltModifier);
  combo = dynamic_cast<TCustomComboBox*>(grid->InplaceEditor());
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(combo->DroppedDown());
  EXPECT_TRUE(peer::WidgetOf(*DropList(*combo))->isVisible());
  field = peer::WidgetOf(*combo);
  QTest::keyClick(field, Qt::Key_Up);
  EXPECT_EQ(combo->Text(), u"2 - p");
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_TRUE(grid->Editing());
  QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(combo->DroppedDown());
  QTest::mouseClick(peer::WidgetOf(*form), Qt::LeftButton, Qt::NoModifier, QPoint(590, 390));
  EXPECT_FALSE(combo->DroppedDown()) << "a click elsewhere closes the list";
}

TEST_F(Grid, PhysicalInputRunsTheSameSequence) {
  Fill({u"a"});
  grid->OnEditAccept = [&](TObject*, int col, int row, std::u16string& value, bool& accept) {
    Record("accept " + std::to_string(col) + "," + std::to_string(row) + " " + S(value));
    accept = true;
  };
  grid->OnChange = [&](TObject*, int col, int row) {
    Record("change " + std::to_string(col) + "," + std::to_string(row) + " " + S(grid->Cells(col, row)));
  };
  grid->OnInputAccept = [&](TObject*, bool& accept) {
    Record("input accept");
    accept = true;
  };
  grid->OnInputAdded = [&](TObject*) { Record("added"); };
  TRect r = grid->GetCellRect(2, 0);
  QWidget* w = peer::WidgetOf(*grid);
  QPoint at(TControl::ScaleToPixels((r.Left + r.Right) / 2), TControl::ScaleToPixels((r.Top + r.Bottom) / 2));
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_TRUE(grid->Editing());
  QWidget* editor = peer::WidgetOf(*grid->InplaceEditor());
  QTest::keyClicks(editor, "xyz");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(grid->Cells(2, 0), u"xyz");
  EXPECT_FALSE(grid->Editing());

  TRect in = grid->GetCellRect(2, kNxInputRow);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier,
                    QPoint(TControl::ScaleToPixels(in.Left + 5), TControl::ScaleToPixels(in.Top + 5)));
  ASSERT_TRUE(grid->Editing());
  QTest::keyClicks(peer::WidgetOf(*grid->InplaceEditor()), "new");
  QTest::keyClick(peer::WidgetOf(*grid->InplaceEditor()), Qt::Key_Return);
  EXPECT_EQ(log, (Log{"accept 2,0 xyz", "change 2,0 xyz", "input accept", "change 0,1 ", "change 1,1 2 - p",
                      "change 2,1 new", "change 3,1 ", "added"}));
}

}  // namespace

// The rows (and kNxInputRow) of the grid's widget that its paints cover while alive.
class PaintedRows : public QObject {
 public:
  PaintedRows(TNextGrid& grid) : m_grid(grid) { peer::WidgetOf(grid)->installEventFilter(this); }
  std::set<int> Rows() const {
    std::set<int> rows;
    auto covered = [&](int row) {
      // A little inside the row's edges: a paint widened by a pixel off 96 dpi is not its neighbour's.
      const TRect r = m_grid.GetCellRect(0, row);
      return m_painted.intersects(QRect(0, r.Top + 2, m_grid.ClientWidth(), std::max(0, r.Height() - 4)));
    };
    for (int row = m_grid.TopRow(); row < std::min(m_grid.RowCount(), m_grid.TopRow() + m_grid.VisibleRowCount());
         ++row)
      if (covered(row)) rows.insert(row);
    if (covered(kNxInputRow)) rows.insert(kNxInputRow);
    return rows;
  }
  void Clear() { m_painted = QRegion(); }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) m_painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }

 private:
  TNextGrid& m_grid;
  QRegion m_painted;
};

// A selection moved by a key paints again only the row it leaves and the row it reaches
// (the input row counting as one); a move that scrolls paints the whole body.
TEST_F(Grid, ASelectionMovePaintsOnlyTheTwoRowsItChanges) {
  std::vector<std::u16string> subjects;
  for (int i = 0; i < 40; ++i) subjects.push_back(u"task " + platform::FromUtf8(std::to_string(i)));
  Fill(subjects);
  QWidget* w = peer::WidgetOf(*grid);
  grid->SetFocus();
  PaintedRows painted(*grid);
  auto settle = [&] {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  // From the row selected first, the key, the row selected after and the rows painted.
  const struct {
    int from;
    Qt::Key key;
    int to;
    std::set<int> rows;
  } moves[] = {
      {3, Qt::Key_Down, 4, {3, 4}},
      {4, Qt::Key_Up, 3, {3, 4}},
      {39, Qt::Key_Down, kNxInputRow, {39, kNxInputRow}},
      {kNxInputRow, Qt::Key_Down, kNxInputRow, {kNxInputRow}},
      {kNxInputRow, Qt::Key_Up, 39, {39, kNxInputRow}},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE("from row " + std::to_string(move.from));
    grid->SelectCell(2, move.from);
    settle();
    painted.Clear();
    QTest::keyClick(w, move.key);
    settle();
    EXPECT_TRUE(move.to == kNxInputRow ? grid->InputSelected() : grid->SelectedRow() == move.to);
    EXPECT_EQ(painted.Rows(), move.rows);
  }

  grid->SelectCell(2, 0);
  const int last = grid->TopRow() + grid->VisibleRowCount() - 1;
  grid->SelectCell(2, last);
  settle();
  painted.Clear();
  QTest::keyClick(w, Qt::Key_Down);
  settle();
  EXPECT_EQ(grid->TopRow(), 1);
  EXPECT_EQ(painted.Rows().size(), static_cast<size_t>(grid->VisibleRowCount()) + 1);
}
