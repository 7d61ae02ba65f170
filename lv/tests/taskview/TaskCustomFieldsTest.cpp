// The task view's column commands (add, edit, delete a custom field) with their undo
// steps, and the custom columns following the data definitions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/taskview/TaskViewFixture.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"

using namespace vcl;
using namespace vcltest;

namespace {

struct TaskCustomFieldsTest : lvtest::TaskViewFixture {
  CCustomCatalogItem* Custom() {
    return dynamic_cast<CCustomCatalogItem*>(Tasks()->GetCatalogItem()->GetAttachedCatalogItem());
  }
  static void AddField(CCustomCatalogItem* custom, const char16_t* name, const char16_t* caption,
                       int control = CONTROLTYPE_SINGLE) {
    custom->CreateProperty(name, caption, caption, DATAFORMAT_STRING, control, u"", u"", u"", u"", u"");
  }
  static void SetCustom(CTask* task, const char16_t* key, const char16_t* value) {
    CDataItem* item = task;
    if (!item->GetAttachedDataItem()) item->CreateAttachedDataItem();
    item->SetProperty(key, value);
  }
  // Fields "_cost" and "_site"; the first task's site is Leeds, the third's York.
  CCustomCatalogItem* CostAndSite() {
    CCustomCatalogItem* custom = MakeCustom();
    AddField(custom, u"_cost", u"Cost");
    AddField(custom, u"_site", u"Site");
    SetCustom(Tasks()->GetTasks()->GetAt(0), u"_site", u"Leeds");
    SetCustom(Tasks()->GetTasks()->GetAt(2), u"_site", u"York");
    return custom;
  }
  std::vector<std::u16string> ColumnHeaders() {
    std::vector<std::u16string> headers;
    for (int i = kTaskFixedColumns; i < Grid().Columns().Count(); ++i)
      headers.push_back(Grid().Columns()[i]->Header().Caption());
    return headers;
  }
  void ClickHeaderItem(const char16_t* name) {
    TMenuItem* items = view->HeaderMenu()->Items();
    for (int i = 0; i < items->Count(); ++i)
      if (items->Items(i)->Name() == name) return items->Items(i)->Click();
    ADD_FAILURE() << "no header menu item";
  }
};

using Headers = std::vector<std::u16string>;

TEST_F(TaskCustomFieldsTest, TheFirstFieldMakesTheCategoryBeforeTheDialogAndCancelAddsNoStep) {
  Open();
  ASSERT_EQ(Custom(), nullptr);
  ExpectModalResult(u"NewFieldDialog", mrCancel);
  view->OnNewField();
  ASSERT_NE(Custom(), nullptr);  // stays although the dialog was cancelled
  EXPECT_TRUE(Custom()->GetPropertyList().empty());
  EXPECT_EQ(Custom()->GetItemFlag(IF_TYPE), u"task");
  EXPECT_FALSE(view->UndoManager().CanUndo());
  // OK: the dialog's definition becomes a column at the end, one step back takes it away.
  ExpectModal(u"NewFieldDialog", [this](TCustomForm& form) {
    AddField(Custom(), u"_cost", u"Cost");
    form.SetModalResult(mrOk);
  });
  ClickHeaderItem(u"miAddColumn");
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_EQ(ColumnHeaders(), Headers{u"Cost"});
  EXPECT_EQ(view->GetPropertyColumn(u"_cost"), kTaskFixedColumns);
  ASSERT_TRUE(view->UndoManager().CanUndo());
  view->OnEditUndoClick();
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_TRUE(Custom()->GetPropertyList().empty());
  EXPECT_EQ(ColumnHeaders(), Headers{});
  view->OnEditRedoClick();
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_EQ(ColumnHeaders(), Headers{u"Cost"});
}

TEST_F(TaskCustomFieldsTest, ColumnsFollowAddedChangedAndRemovedDefinitions) {
  CCustomCatalogItem* custom = MakeCustom();
  AddField(custom, u"_cost", u"Cost");
  AddField(custom, u"_site", u"Site");
  SetCustom(Tasks()->GetTasks()->GetAt(0), u"_site", u"Leeds");
  Open();
  ASSERT_EQ(ColumnHeaders(), (Headers{u"Cost", u"Site"}));
  EXPECT_EQ(Grid().Cells(kTaskFixedColumns + 1, 0), u"Leeds");
  // A changed definition loses its column and comes back after the last one.
  custom->DeleteProperty(u"_cost");
  AddField(custom, u"_cost", u"Cost in EUR");
  AddField(custom, u"_room", u"Room");
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_EQ(ColumnHeaders(), (Headers{u"Site", u"Cost in EUR", u"Room"}));
  EXPECT_EQ(Grid().Cells(kTaskFixedColumns, 0), u"Leeds");
  EXPECT_EQ(view->GetPropertyColumn(u"_room"), kTaskFixedColumns + 2);
  // Other hints leave the columns alone.
  custom->DeleteProperty(u"_site");
  view->OnGlobalDataNotify(3, u"Task");
  EXPECT_EQ(ColumnHeaders().size(), 3u);
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_EQ(ColumnHeaders(), (Headers{u"Cost in EUR", u"Room"}));
  EXPECT_EQ(view->GetPropertyColumn(u"_site"), -1);
  // The header menu lists the custom columns too.
  EXPECT_EQ(view->ColumnsMenu()->Items(view->ColumnsMenu()->Count() - 1)->Caption(), u"Room");
}

TEST_F(TaskCustomFieldsTest, PropertyColumnsOfFixedAndCustomKeys) {
  AddField(MakeCustom(), u"_cost", u"Cost");
  Open();
  const struct {
    const char16_t* key;
    int column;
  } kCases[] = {{u"priority", tcPriority},
                {u"subject", tcSubject},
                {u"percentcomplete", tcPercentComplete},
                {u"_cost", kTaskFixedColumns},
                {u"_COST", -1},
                {u"", -1},
                {u"nothing", -1}};
  for (const auto& c : kCases) EXPECT_EQ(view->GetPropertyColumn(c.key), c.column) << c.column;
}

TEST_F(TaskCustomFieldsTest, DeletingAsksFirstAndOneUndoBringsBackDefinitionColumnAndValues) {
  CCustomCatalogItem* custom = CostAndSite();
  Open();
  const int site = view->GetPropertyColumn(u"_site");
  // No: nothing changes, and the header column is spent.
  view->SetHeaderMenuColumn(site);
  lvtest::AnswerMessageBox(mrNo);
  ClickHeaderItem(u"miDeleteColumn");
  EXPECT_EQ(view->HeaderMenuColumn(), -1);
  EXPECT_EQ(custom->GetPropertyList().size(), 2u);
  EXPECT_FALSE(view->UndoManager().CanUndo());
  // Without a header column nothing is asked.
  view->OnDeleteField();
  // Yes: the field and its values go.
  view->SetHeaderMenuColumn(site);
  lvtest::AnswerMessageBox(mrYes);
  view->OnDeleteField();
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_EQ(ColumnHeaders(), Headers{u"Cost"});
  EXPECT_EQ(Tasks()->GetTasks()->GetAt(0)->GetProperty(u"_site", CDataItem::paoDefault), u"");
  view->OnEditUndoClick();
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_EQ(ColumnHeaders(), (Headers{u"Cost", u"Site"}));
  EXPECT_EQ(Grid().Cells(site, 0), u"Leeds");
  EXPECT_EQ(Grid().Cells(site, 2), u"York");
  EXPECT_EQ(Tasks()->GetTasks()->GetAt(2)->GetProperty(u"_site", CDataItem::paoDefault), u"York");
}

// The field dialog saves as it goes: each save brings every task's values in line. One
// undo takes the dialog back whole, to the values before its first save; redo drops them
// again.
TEST_F(TaskCustomFieldsTest, ADialogThatSavesTwiceIsOneStepBackToTheValuesBeforeIt) {
  CCustomCatalogItem* custom = CostAndSite();
  SetCustom(Tasks()->GetTasks()->GetAt(2), u"_cost", u"12");
  Open();
  auto value = [this](int task, const char16_t* key) {
    return Tasks()->GetTasks()->GetAt(task)->GetProperty(key, CDataItem::paoDefault);
  };
  ExpectModal(u"NewFieldDialog", [&](TCustomForm& form) {
    for (const char16_t* field : {u"_site", u"_cost"}) {
      custom->DeleteProperty(field);
      project.GetDataDoc()->UpdateCustomDataItems(nullptr);
    }
    form.SetModalResult(mrOk);
  });
  ClickHeaderItem(u"miAddColumn");
  ASSERT_EQ(value(0, u"_site"), u"");
  ASSERT_EQ(value(2, u"_cost"), u"");
  view->OnEditUndoClick();
  EXPECT_EQ(custom->GetPropertyList().size(), 2u);
  EXPECT_EQ(value(0, u"_site"), u"Leeds");
  EXPECT_EQ(value(2, u"_cost"), u"12");
  EXPECT_FALSE(view->UndoManager().CanUndo());
  view->OnEditRedoClick();
  EXPECT_TRUE(custom->GetPropertyList().empty());
  EXPECT_EQ(value(0, u"_site"), u"");
  EXPECT_EQ(value(2, u"_cost"), u"");
}

TEST_F(TaskCustomFieldsTest, EditingOpensTheDialogOnlyForACustomColumn) {
  AddField(MakeCustom(), u"_cost", u"Cost");
  Open();
  view->SetHeaderMenuColumn(tcSubject);
  view->OnEditField();  // no dialog expected: a fixed column has no field to edit
  view->SetHeaderMenuColumn(kTaskFixedColumns);
  std::u16string shown;
  ExpectModal(u"NewFieldDialog", [&shown](TCustomForm& form) {
    shown = form.Caption();
    form.SetModalResult(mrCancel);
  });
  view->OnEditField();
  EXPECT_FALSE(shown.empty());
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

}  // namespace
