// The Tasks view as its user meets it: a task linked to a tool shows the tool's picture in
// its Tool cell, and a new task keeps what its Custom Data tab was given, a field added there
// with "Add..." too.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <string>

#include "core/catalog/CatalogItem.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "lv/dialogs/ToolHyperlinkDialog.h"
#include "lv/formdialogs/CustomDataPanel.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/taskview/TaskPropertyDialog.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/BaseView.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StdCtrls.h"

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

}  // namespace
