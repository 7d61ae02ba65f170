// The Custom Data tab of the tool and task property dialogs, driven through the modal
// dialog as a user does: the tab shows its field editors once the user opens it, OK
// commits them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "lv/customdata/CustomDataPanel.h"
#include "lv/taskview/TaskPropertyDialog.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/viewbase/DocumentPropertyDialog.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

enum class EDialog { kTool, kTask };

const char* NameOf(EDialog kind) { return kind == EDialog::kTool ? "Tool" : "Task"; }

// The controls of a property dialog that its Custom Data tab involves.
struct CustomDataTab {
  TPageControl* pages = nullptr;
  TTabSheet* tab = nullptr;
  TCustomDataPanel* panel = nullptr;
  TButton* ok = nullptr;
  TButton* cancel = nullptr;
};

template <class Dialog>
CustomDataTab TabOf(Dialog& dialog) {
  return {dialog.pcPages, dialog.tsCustomData, dialog.CustomDataPanel, dialog.btnOk, dialog.btnCancel};
}

using TabScript = std::function<void(TCustomForm& form, const CustomDataTab& tab)>;

// Three fields of the type: an integer "Cost", a list "Size" (Small, Large) and a memo
// "Note", each holding a value.
class CustomDataTabTest : public VclTest {
 protected:
  void SetUp() override {
    tool = new CBrainstormDocument(&project);
    tool->SetName(u"Causes");
    project.GetDocs()->Add(tool);
    task = new CTask(project.GetTaskDoc());
    task->SetSubject(u"Map the process");
    project.GetTaskDoc()->GetTasks()->Add(task);
    for (const char16_t* type : {u"tool", u"task"}) AddFields(type);
  }
  void TearDown() override {
    lvtest::CloseBalloons();
    VclTest::TearDown();
  }
  void AddFields(const char16_t* type) {
    CCustomCatalogItem* fields = lvtest::MakeCategory(type);
    lvtest::AddField(fields, u"_cost", DATAFORMAT_INT, CONTROLTYPE_SINGLE);
    fields->SetPropertyFlag(u"_cost", PF_UINAME, u"Cost");
    lvtest::AddField(fields, u"_size", DATAFORMAT_STRING, CONTROLTYPE_LIST);
    fields->SetPropertyFlag(u"_size", PF_UINAME, u"Size");
    fields->SetPropertyFlag(u"_size", PF_LISTVALUES,
                            CCustomCatalogItem::MakeListValuesString({{u"Small", u"s"}, {u"Large", u"l"}}).c_str());
    lvtest::AddField(fields, u"_note", DATAFORMAT_STRING, CONTROLTYPE_MEMO);
    fields->SetPropertyFlag(u"_note", PF_UINAME, u"Note");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(fields);
  }
  CDataItem* ItemOf(EDialog kind) { return kind == EDialog::kTool ? tool->GetDataItem() : task; }
  void StoreValues(EDialog kind) {
    CDataItem* item = ItemOf(kind);
    if (!item->GetAttachedDataItem()) item->CreateAttachedDataItem();
    item->SetProperty(u"_cost", u"5");
    item->SetProperty(u"_size", u"1");
    item->SetProperty(u"_note", u"first line", CDataItem::paoPlainText);
  }
  // Shows the dialog of the kind modally, opened on its first page, runs the script in
  // it and answers whether it closed with OK.
  bool Run(EDialog kind, const TabScript& script) {
    if (kind == EDialog::kTask) {
      ExpectModal(u"TaskPropertyDialog",
                  [&script](TCustomForm& form) { script(form, TabOf(static_cast<TTaskPropertyDialog&>(form))); });
      return RunTaskPropertyDialog(task, ETaskEditing::kEditable);
    }
    auto dialog = std::make_unique<TDocumentPropertyDialog>(Application);
    dialog->SetDocument(tool, TDocumentPropertyDialog::spGeneral, EToolFields::Shown, EDocumentEditing::Editable);
    ExpectModal(u"DocumentPropertyDialog",
                [&script](TCustomForm& form) { script(form, TabOf(static_cast<TDocumentPropertyDialog&>(form))); });
    return dialog->ShowModal() == mrOk;
  }
  // The user clicks the Custom Data tab.
  static void OpenTab(const CustomDataTab& tab) {
    ASSERT_TRUE(tab.tab->TabVisible());
    ChooseTab(*tab.pages, u"Custom Data");
    ASSERT_EQ(tab.pages->ActivePage(), tab.tab);
    ASSERT_NE(tab.panel, nullptr);
  }

  CProjectDocument project;
  CBrainstormDocument* tool = nullptr;
  CTask* task = nullptr;
};

constexpr EDialog kDialogs[] = {EDialog::kTool, EDialog::kTask};

// Where the editor lies in the panel's coordinates.
TRect PlaceInPanel(const TCustomDataPanel& panel, const TControl& editor) {
  const TPanel* area = panel.EditorArea();
  const int left = area->Left() + editor.Left(), top = area->Top() + editor.Top();
  return {left, top, left + editor.Width(), top + editor.Height()};
}

TEST_F(CustomDataTabTest, TheOpenedTabShowsEveryFieldEditorAtFullWidth) {
  for (EDialog kind : kDialogs) {
    SCOPED_TRACE(NameOf(kind));
    StoreValues(kind);
    Run(kind, [kind](TCustomForm& form, const CustomDataTab& tab) {
      OpenTab(tab);
      TCustomDataPanel& panel = *tab.panel;
      EXPECT_EQ(panel.Width(), tab.tab->ClientWidth());
      EXPECT_EQ(panel.Height(), tab.tab->ClientHeight());
      const int expectedWidth = panel.Width() - TCustomDataPanel::kLabelWidth - 8;
      for (const char16_t* field : {u"_cost", u"_size", u"_note"}) {
        SCOPED_TRACE(platform::ToUtf8(field));
        TWinControl* editor = panel.EditorOf(field);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->Visible());
        const TRect place = PlaceInPanel(panel, *editor);
        EXPECT_EQ(place.Width(), expectedWidth) << "the editor fills the row beside its label";
        EXPECT_LE(place.Right, panel.EditorArea()->Left() + panel.EditorArea()->Width()) << "the area holds it";
        EXPECT_GE(place.Top, TCustomDataPanel::kHeaderHeight);
        EXPECT_LE(place.Bottom, panel.Height());
      }
      EXPECT_FALSE(panel.ScrollBar()->Visible()) << "three fields fit";
      EXPECT_EQ(dynamic_cast<TEdit*>(panel.EditorOf(u"_cost"))->Text(), u"5");
      EXPECT_EQ(dynamic_cast<TComboBox*>(panel.EditorOf(u"_size"))->ItemIndex(), 1);
      EXPECT_FALSE(SaveScreenshot(form, std::string("CustomDataTab") + NameOf(kind) + ".png").empty());
      Click(*tab.cancel);
    });
  }
}

}  // namespace
