// The Tasks view as its user meets it: a task linked to a tool shows the tool's picture in
// its Tool cell, a new task keeps what its Custom Data tab was given, a field added there
// with "Add..." too, and what a middle click pasted into its description.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

#include "core/catalog/CatalogItem.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "lv/dialogs/ToolHyperlinkDialog.h"
#include "lv/formdialogs/CustomDataPanel.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/taskview/TaskPropertyDialog.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/BaseView.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/ClipboardInPlace.h"
#include "platform/vcl/testkit/DisplayTestKit.h"

namespace {

class TaskToolAndFields : public e2e::E2eTest {
 protected:
  vcl::TNextGrid& Tasks() { return vcltest::Find<vcl::TNextGrid>(*ActiveView(), u"gvTasks"); }
  CTaskDocument& TaskDocument() {
    auto* view = dynamic_cast<TBaseView*>(ActiveView());
    auto* tasks = view ? dynamic_cast<CTaskDocument*>(view->GetDocument()) : nullptr;
    if (!tasks) throw vcltest::FindError("the active view shows no tasks");
    return *tasks;
  }
  static int ColumnOf(vcl::TNextGrid& grid, std::u16string_view caption) {
    for (int i = 0; i < grid.Columns().Count(); ++i)
      if (grid.Columns()[i]->Header().Caption() == caption) return i;
    throw vcltest::FindError("the grid has no column " + e2e::Utf8(caption));
  }
  // The next link dialog chooses the process map "Current Process" and OK; `chosen` tells
  // whether it offered one.
  static void ExpectCurrentProcessChosen(bool& chosen) {
    vcltest::ExpectModal(u"TToolHyperlinkDialog", [&chosen](vcl::TCustomForm& form) {
      auto& tools = static_cast<TToolHyperlinkDialog&>(form);
      for (int i = 0; i < tools.tvTools->Items().Count(); ++i)
        if (tools.tvTools->Items().Item(i)->Text() == u"Current Process") {
          tools.tvTools->SetSelected(tools.tvTools->Items().Item(i));
          chosen = true;
        }
      tools.OnOkClick(nullptr);
      if (form.ModalResult() == vcl::mrNone) form.SetModalResult(vcl::mrOk);
    });
  }
  static vcl::TPoint Middle(const vcl::TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
  void Click(vcl::TControl& control) { ClickAt(control, {control.Width() / 2, control.Height() / 2}); }
  // The cell as the grid shows it on the screen.
  static QImage CellPicture(vcl::TNextGrid& grid, int column, int row) {
    const vcl::TRect r = grid.GetCellRect(column, row);
    return vcl::peer::WidgetOf(grid)->grab(QRect(r.Left, r.Top, r.Width(), r.Height())).toImage();
  }
};

// A click on a task's Tool cell links it to the process map chosen in Browse Tools; the cell
// then shows the map's picture, where an unlinked task's cell shows none.
TEST_F(TaskToolAndFields, ALinkedTaskShowsItsToolsPictureInTheToolColumn) {
  Start();
  DoubleClickTreeNode(u"Tasks");
  vcl::TNextGrid& grid = Tasks();
  ASSERT_GE(grid.RowCount(), 3);
  const int tool = ColumnOf(grid, u"Tool"), subject = ColumnOf(grid, u"Subject");
  bool chosen = false;
  ExpectCurrentProcessChosen(chosen);
  ClickAt(grid, Middle(grid.GetCellRect(subject, 0)));  // the task first
  Wait(2000);
  ClickAt(grid, Middle(grid.GetCellRect(tool, 0)));
  Wait(2000);  // the click timer: a double click would open the tool instead
  ASSERT_TRUE(chosen) << "Browse Tools offers no Current Process";
  ASSERT_NE(grid.Cells(tool, 0), u"0") << "the task got no link";
  ASSERT_EQ(grid.Cells(tool, 2), u"0");
  auto* pictures = dynamic_cast<vcl::TNxImageColumn*>(grid.Columns()[tool]);
  ASSERT_NE(pictures, nullptr);
  ASSERT_NE(pictures->Images(), nullptr) << "the Tool column has no pictures";
  // Row 1 selected, so that rows 0 and 2 are drawn alike but for the picture.
  ClickAt(grid, Middle(grid.GetCellRect(subject, 1)));
  Wait(2000);
  Screenshot("linked");
  const QImage linked = CellPicture(grid, tool, 0), unlinked = CellPicture(grid, tool, 2);
  ASSERT_EQ(linked.size(), unlinked.size());
  int differing = 0;
  for (int y = 0; y < linked.height(); ++y)
    for (int x = 0; x < linked.width(); ++x) differing += linked.pixel(x, y) != unlinked.pixel(x, y);
  EXPECT_GT(differing, 20) << "the linked task's Tool cell shows no picture";
}

// A click on the Tool cell of any task row offers its link dialog, whatever was selected
// before: the input row with its editor open (a click on it), the input row reached by Down
// from the last row, the input row after a task was added there, or another task.
TEST_F(TaskToolAndFields, AClickOnAToolCellOffersTheLinkWhateverRowWasSelected) {
  struct Case {
    const char* what;
    std::function<void(vcl::TNextGrid&)> before;
    bool typed = false;
  };
  const Case cases[] = {
      {"the input row clicked",
       [this](vcl::TNextGrid& grid) {
         const vcl::TRect input = grid.GetCellRect(ColumnOf(grid, u"Subject"), vcl::kNxInputRow);
         ClickAt(grid, Middle(input));
         ASSERT_TRUE(grid.InputSelected() && grid.Editing());
       }},
      {"the input row reached by Down",
       [this](vcl::TNextGrid& grid) {
         ClickAt(grid, Middle(grid.GetCellRect(ColumnOf(grid, u"Subject"), grid.RowCount() - 1)));
         Wait(2000);
         PressKey(vcl::VK_DOWN);
         ASSERT_TRUE(grid.InputSelected());
       }},
      {"a task just added on the input row",
       [this](vcl::TNextGrid& grid) {
         ClickAt(grid, Middle(grid.GetCellRect(ColumnOf(grid, u"Subject"), vcl::kNxInputRow)));
         TypeText(u"Count the labels");
         PressKey(vcl::VK_RETURN);
         Wait(500);
       },
       true},
      {"another task",
       [this](vcl::TNextGrid& grid) {
         ClickAt(grid, Middle(grid.GetCellRect(ColumnOf(grid, u"Subject"), 0)));
         Wait(2000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    DoubleClickTreeNode(u"Tasks");
    vcl::TNextGrid& grid = Tasks();
    ASSERT_GE(grid.RowCount(), 2);
    c.before(grid);
    int shown = 0;
    vcltest::ExpectModal(u"TToolHyperlinkDialog", [&shown](vcl::TCustomForm& form) {
      ++shown;
      form.SetModalResult(vcl::mrCancel);
    });
    grid.ScrollToColumn(ColumnOf(grid, u"Tool"));  // as a user scrolls back to it
    ClickAt(grid, Middle(grid.GetCellRect(ColumnOf(grid, u"Tool"), 1)));
    Wait(2000);  // the click timer
    EXPECT_EQ(shown, 1) << "no link dialog";
    EXPECT_EQ(grid.SelectedRow(), 1) << "the clicked task is selected";
    EXPECT_FALSE(grid.InputSelected());
    Screenshot("tool-clicked");
    if (c.typed) vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);  // the typed task is not kept
    ASSERT_TRUE(Exit());
    Stop();
  }
}

// A task row only half shown at the foot of the grid: the click on its Tool cell selects it,
// which scrolls it into view, and the link chosen goes to that task, not to the one the
// scroll brought under the pointer.
TEST_F(TaskToolAndFields, AClickOnTheToolCellOfAHalfShownRowLinksThatTask) {
  Start();
  DoubleClickTreeNode(u"Tasks");
  vcl::TNextGrid& grid = Tasks();
  ASSERT_GE(grid.RowCount(), 4);
  const int tool = ColumnOf(grid, u"Tool"), subject = ColumnOf(grid, u"Subject");
  constexpr int kHalfShown = 2;
  // The window made lower until the row shows only its upper half above the input row.
  const vcl::TRect full = grid.GetCellRect(subject, kHalfShown);
  const int lower = grid.GetCellRect(subject, vcl::kNxInputRow).Top - (full.Top + full.Height() / 2);
  Main().SetBounds(Main().Left(), Main().Top(), Main().Width(), Main().Height() - lower);
  Pump();
  const vcl::TRect cell = grid.GetCellRect(tool, kHalfShown);
  const int foot = grid.GetCellRect(tool, vcl::kNxInputRow).Top;
  ASSERT_TRUE(cell.Top < foot && cell.Bottom > foot) << "the row is not cut by the grid's foot";
  const std::u16string clicked = grid.Cells(subject, kHalfShown);
  bool chosen = false;
  ExpectCurrentProcessChosen(chosen);
  ClickAt(grid, {(cell.Left + cell.Right) / 2, (cell.Top + foot) / 2});
  Wait(2000);  // the click timer
  ASSERT_TRUE(chosen) << "no link dialog";
  Screenshot("linked");
  for (int row = 0; row < grid.RowCount(); ++row)
    EXPECT_EQ(grid.Cells(tool, row) != u"0", grid.Cells(subject, row) == clicked)
        << e2e::Utf8(grid.Cells(subject, row)) << ": the link went to the wrong task";
}

// Through the X server: the pointer's click on a task's Tool cell, the hand moving on to the
// project tree before the program hears the click, offers that task's link all the same,
// from the input row selected as the view opens and from the input row's open editor.
class TaskToolLinkOnDisplay : public TaskToolAndFields {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    TaskToolAndFields::SetUp();
  }
};

TEST_F(TaskToolLinkOnDisplay, AClickOnAToolCellIsTakenWhereItWasGiven) {
  for (const bool fromEditor : {false, true}) {
    SCOPED_TRACE(fromEditor ? "from the input row's editor" : "from the input row as the view opens");
    Start();
    ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
    DoubleClickTreeNode(u"Tasks");
    vcl::TNextGrid& grid = Tasks();
    ASSERT_GE(grid.RowCount(), 2);
    const vcl::TPoint away = ShownOnScreen(*Tree().NodeTree(), {10, 10});
    if (fromEditor) {
      vcltest::ClickOnScreen(
          ShownOnScreen(grid, Middle(grid.GetCellRect(ColumnOf(grid, u"Subject"), vcl::kNxInputRow))));
      ASSERT_TRUE(vcltest::WaitOnDisplay([&] { return grid.Editing(); }, "the input row's editor", 10000));
    }
    ASSERT_TRUE(grid.InputSelected());
    int shown = 0;
    vcltest::ExpectModal(u"TToolHyperlinkDialog", [&shown](vcl::TCustomForm& form) {
      ++shown;
      form.SetModalResult(vcl::mrCancel);
    });
    vcltest::ClickOnScreenAndMoveOn(ShownOnScreen(grid, Middle(grid.GetCellRect(ColumnOf(grid, u"Tool"), 1))), away);
    vcltest::WaitOnDisplay([&] { return grid.SelectedRow() == 1; }, "the clicked task selected", 10000);
    Wait(2000);  // the click timer
    EXPECT_EQ(shown, 1) << "no link dialog";
    EXPECT_EQ(grid.SelectedRow(), 1);
    Screenshot("tool-clicked");
    ASSERT_TRUE(Exit());
    Stop();
  }
}

// New Task: on the Custom Data tab "Add..." makes a field, and the value typed into it is the
// new task's after OK.
TEST_F(TaskToolAndFields, ANewTaskKeepsTheValueOfAFieldAddedOnItsCustomDataTab) {
  Start();
  DoubleClickTreeNode(u"Tasks");
  CTaskDocument& tasks = TaskDocument();
  const int before = tasks.GetTasks()->GetCount();
  std::u16string key;
  vcltest::ExpectModal(u"TTaskPropertyDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TTaskPropertyDialog&>(form);
    dialog.ebSubject->SetText(u"Weigh the parcels");
    ClickAt(*dialog.pcPages, Middle(dialog.pcPages->TabRect(dialog.tsCustomData->PageIndex())));
    ASSERT_EQ(dialog.pcPages->ActivePage(), dialog.tsCustomData);
    TCustomDataPanel* panel = dialog.CustomDataPanel;
    ASSERT_NE(panel, nullptr) << "the dialog has no Custom Data tab";
    vcl::TLabel* add = nullptr;
    for (int i = 0; i < form.ComponentCount() && !add; ++i)
      if (auto* label = dynamic_cast<vcl::TLabel*>(form.Components(i)); label && label->Caption() == u"Add...")
        add = label;
    ASSERT_NE(add, nullptr) << "the tab offers no Add...";
    vcltest::ExpectModal(u"TNewFieldDialog", [&](vcl::TCustomForm& fieldForm) {
      auto& fields = static_cast<TNewFieldDialog&>(fieldForm);
      Click(*fields.ebDisplayName);
      TypeText(u"Weight");
      key = u"_" + fields.ebCodeName->Text();  // the key the field gets
      Click(*fields.btnOk);
    });
    Click(*add);
    Pump();

    ASSERT_FALSE(key.empty());
    auto* editor = dynamic_cast<vcl::TEdit*>(panel->EditorOf(key));
    ASSERT_NE(editor, nullptr) << "the added field has no editor";
    Click(*editor);
    TypeText(u"12 kg");
    dialog.OnOkClick(nullptr);
    if (form.ModalResult() == vcl::mrNone) form.SetModalResult(vcl::mrOk);
  });
  ClickMenu(u"Actions", u"New Task");
  ASSERT_EQ(tasks.GetTasks()->GetCount(), before + 1);
  CTask* task = tasks.GetTasks()->GetAt(before);
  EXPECT_EQ(e2e::Utf8(task->GetProperty(key.c_str())), "12 kg") << "the typed value is lost";
  Screenshot("added");
}

// A middle click in a new task's Description box pastes the primary selection, all its
// lines, where the click fell (the start of what was typed); a middle click beside the box
// pastes nothing. The task keeps the description when the project is saved and opened again.
TEST_F(TaskToolAndFields, AMiddleClickInATasksDescriptionPastesThePrimarySelection) {
  vcltest::TClipboardInPlace clipboard, selection(vcltest::EClipboardKind::kPrimarySelection);
  Start();
  DoubleClickTreeNode(u"Tasks");
  const int before = TaskDocument().GetTasks()->GetCount();
  const std::u16string pasted = u"Weigh \r\nall of the parcels";
  vcltest::ExpectModal(u"TTaskPropertyDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TTaskPropertyDialog&>(form);
    Click(*dialog.ebSubject);
    TypeText(u"Parcels");
    ClickAt(*dialog.pcPages, Middle(dialog.pcPages->TabRect(dialog.tsSummary->PageIndex())));
    ASSERT_EQ(dialog.pcPages->ActivePage(), dialog.tsSummary);
    vcl::TMemo& description = *dialog.mleDescription;
    Click(description);
    TypeText(u"the parcels");
    vcl::Clipboard().SetAsText(u"not this");
    vcl::PrimarySelection().SetAsText(u"Weigh \r\nall of ");
    MiddleClickAt(description, {description.ClientRect().Left + 2, description.ClientRect().Top + 4});
    Pump();
    EXPECT_EQ(e2e::Utf8(description.Text()), e2e::Utf8(pasted));
    MiddleClickAt(*dialog.tsSummary, {description.Left() + 20, description.Top() + description.Height() + 8});
    Pump();
    EXPECT_EQ(e2e::Utf8(description.Text()), e2e::Utf8(pasted)) << "a click beside the box pasted";
    EXPECT_TRUE(dialog.mleComment->Text().empty());
    Click(*dialog.btnOk);
    if (form.ModalResult() == vcl::mrNone) form.SetModalResult(vcl::mrCancel);
  });
  ClickMenu(u"Actions", u"New Task");
  ASSERT_EQ(TaskDocument().GetTasks()->GetCount(), before + 1) << "OK kept no task";
  Save();
  ASSERT_TRUE(Exit()) << "saved, nothing is left to ask";
  Stop();
  Start();
  DoubleClickTreeNode(u"Tasks");
  ASSERT_EQ(TaskDocument().GetTasks()->GetCount(), before + 1);
  const CTask* task = TaskDocument().GetTasks()->GetAt(before);
  EXPECT_EQ(e2e::Utf8(task->GetDescription(/*rich=*/false)), e2e::Utf8(pasted)) << "saved";
}

}  // namespace
