// A field of a user-made category renamed from its label in the category's data view, then
// undone and redone from the Edit menu: the field's value goes with its name each way.

#include <gtest/gtest.h>

#include <string>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/project/ProjectDocument.h"
#include "lv/customdata/CustomDataHtml.h"
#include "lv/customdata/CustomDataView.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/webctl/CppWebBrowser.h"

namespace {

class CustomFieldUndo : public e2e::E2eTest {
 protected:
  // The point is relative to the control, with halves rounded down: a box 75 wide is clicked at x
  // 37.
  void Click(vcl::TControl& control) { ClickAt(control, {control.Width() / 2, control.Height() / 2}); }
};

TEST_F(CustomFieldUndo, ARenamedFieldKeepsItsValueThroughUndoAndRedo) {
  Start();
  MakeSingleValueCategory(u"Supplier Audit", u"Auditor");
  auto* view = dynamic_cast<TCustomDataView*>(ActiveView());
  ASSERT_TRUE(view && view->wbBrowser) << "the new category opened in no data view";
  CProjectDocument* project = Tree().GetProject();
  CCustomCatalogItem* custom = nullptr;
  CDataDocument* data = project->GetDataDoc();
  // The category is looked up by the name the user sees, and the loop ends at the first match; its
  // type is then read from it to find the record.
  for (int i = 0; i < data->GetCustomCatalogItems()->GetCount() && !custom; ++i)
    if (CCustomCatalogItem* item = data->GetCustomCatalogItems()->GetAt(i);
        item->GetItemFlag(IF_UINAME) == u"Supplier Audit")
      custom = item;
  ASSERT_NE(custom, nullptr);
  const std::u16string type = custom->GetItemFlag(IF_TYPE);
  std::u16string old;
  // The field's key is read from the category rather than assumed. With several custom properties
  // the last would win, so this relies on the category having a single field.
  for (const std::u16string& property : custom->GetPropertyList())
    if (custom->IsCustomProperty(property.c_str())) old = property;
  ASSERT_FALSE(old.empty());
  CCatalogItem* category = nullptr;
  CDataItem* record = nullptr;
  FindCategoryAndItem(type.c_str(), project->GetDataStore(), &category, &record);
  ASSERT_NE(record, nullptr);
  record->SetProperty(old.c_str(), u"Dana Kim");  // what was typed into the field before
  Pump();
  std::u16string renamed;
  // Set before the click on the label below, because the handler has to be waiting when the dialog
  // opens; it fills the dialog in and closes it with OK.
  vcltest::ExpectModal(u"TNewFieldDialog", [&](vcl::TCustomForm& form) {
    auto& fields = static_cast<TNewFieldDialog&>(form);
    Click(*fields.ebDisplayName);
    PressKey('A', vcl::ssCtrl);
    TypeText(u"Lead Auditor");
    Click(*fields.imgExpandAdvanced);  // the field's key is an advanced setting
    Click(*fields.ebCodeName);
    PressKey('A', vcl::ssCtrl);
    TypeText(u"leadauditor");
    // Read back before OK, while the dialog is still open: "leadauditor" in the box gives the key
    // "_leadauditor".
    renamed = u"_" + fields.ebCodeName->Text();  // the key the field gets
    Click(*fields.btnOk);
  });
  ClickPageElement(*view->wbBrowser, u"Auditor");
  Wait(200);
  // Still empty if the handler never ran, that is, if the click opened no dialog.
  ASSERT_FALSE(renamed.empty());
  // With an unchanged key the value checks below would pass without any value having moved.
  ASSERT_NE(renamed, old) << "the new name kept the field's key";
  EXPECT_EQ(e2e::Utf8(record->GetProperty(renamed.c_str())), "Dana Kim") << "the rename lost the value";
  Screenshot("renamed");
  ClickMenu(u"Edit", u"Undo");
  Wait(200);
  // The field's definition belongs to the category and its value to the record, so Undo is checked
  // on both. The record pointer found before the rename is used throughout.
  ASSERT_NE(custom->GetProperty(old.c_str()), nullptr) << "Undo did not bring the old field back";
  EXPECT_EQ(e2e::Utf8(record->GetProperty(old.c_str())), "Dana Kim") << "Undo deleted the field's data";
  Screenshot("undone");
  ClickMenu(u"Edit", u"Redo");
  Wait(200);
  EXPECT_EQ(e2e::Utf8(record->GetProperty(renamed.c_str())), "Dana Kim") << "Redo did not bring the value back";
  Screenshot("redone");
}

}  // namespace
