// The Data Selection dialog: a column per field but the rich-text ones, the given items
// ticked or left out, the toggle, and the column layout kept per category and field.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lv/dialogs/DataItemListDialog.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace {

// Runs the data selection dialog over the shared category, extended by a memo field, with the
// settings kept in a file of the test's own. SetUp registers the settings service before a dialog
// is made, as the dialog lists nothing without it, and TearDown unregisters it before the base
// fixture is torn down. Show() creates a dialog and fills it through Initialize; Ticked() turns
// the selection back into text that can be compared. Layout tests destroy one dialog, look at the
// stored values and open a second one that reads them.
class DataItemListDialogTest : public lvtest::CustomGridFixture {
 protected:
  void SetUp() override {
    CustomGridFixture::SetUp();
    // The rich-text field that must get no column; the base fixture's three fields do get one.
    lvtest::AddField(category, u"_notes", DATAFORMAT_STRING, CONTROLTYPE_MEMO);
    settings = new CServiceObject<CRegistryService>();
    // A fresh path keeps a layout stored by another test from changing the columns here.
    settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("data-selection.xml")).c_str());
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
  }
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    CustomGridFixture::TearDown();
  }
  std::unique_ptr<TDataItemListDialog> Show(int mode = TDataItemListDialog::imNone,
                                            std::vector<CDataItem*> items = {}) {
    std::unique_ptr<TDataItemListDialog> dialog(vcl::New<TDataItemListDialog>(nullptr));
    dialog->Initialize(Doc()->GetDataStore(), u"_part", mode, std::move(items));
    return dialog;
  }
  std::u16string Ticked(TDataItemListDialog& dialog) {
    std::vector<CDataItem*> picked;
    dialog.GetSelectedItems(picked);
    std::u16string names;
    // Each name ends with a semicolon, so the bolt and the nut give "bolt;nut;" and no ticked item
    // gives an empty text.
    for (CDataItem* item : picked) names += item->GetProperty(u"_name") + u";";
    return names;
  }
  // Indexes follow the store's order: 0 is the bolt, 1 the nut, and a part added later comes after
  // them.
  CDataItem* Part(int index) { return Doc()->GetCustomDataItems()->GetAt(index); }
  CServiceObject<CRegistryService>* settings = nullptr;
};

TEST_F(DataItemListDialogTest, ListsTheItemsWithAColumnPerFieldButTheRichTextOnes) {
  auto dialog = Show();
  vcl::TNextGrid& grid = *dialog->gvDataItems;
  ASSERT_EQ(grid.Columns().Count(), 4);  // the tick box, _name, _size, _count
  EXPECT_EQ(grid.Columns()[2]->Header().Caption(), u"_size");
  ASSERT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cells(1, 0), u"bolt");
  EXPECT_EQ(grid.Cells(2, 0), u"Large") << "list fields show their display value";
  EXPECT_EQ(dialog->lblDataItemList->Caption(), u"Parts && Bits List") << "shows one ampersand";
  EXPECT_FALSE(dialog->pnlNoRowsError->Visible());
}

TEST_F(DataItemListDialogTest, GivenItemsAreTickedOrLeftOut) {
  CDataItem* foreign = category->CreateNewItem();  // never in the store
  struct Case {
    const char* what;
    int mode;
    std::vector<int> given;  // indexes of parts; -1 the foreign item
    int rows;
    const char16_t* ticked;
  };
  // Ticking keeps both rows and ignores an item that has none. Leaving out removes rows and ticks
  // nothing, so two parts less one leave one row. A mode the dialog does not know, here 7, ignores
  // the given items.
  const Case cases[] = {
      {"tick the nut", TDataItemListDialog::imCheck, {1}, 2, u"nut;"},
      {"tick nothing given", TDataItemListDialog::imCheck, {}, 2, u""},
      {"tick an item of no row", TDataItemListDialog::imCheck, {-1}, 2, u""},
      {"leave the bolt out", TDataItemListDialog::imLeaveOut, {0}, 1, u""},
      {"leave both out", TDataItemListDialog::imLeaveOut, {0, 1}, 0, u""},
      {"another mode", 7, {0, 1}, 2, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CDataItem*> items;
    for (int index : c.given) items.push_back(index < 0 ? foreign : Part(index));
    auto dialog = Show(c.mode, items);
    EXPECT_EQ(dialog->RowCount(), c.rows);
    EXPECT_EQ(Ticked(*dialog), c.ticked);
    // The message panel shows exactly when there is no row, and then the toggle button and the
    // grid are disabled, as the checks below require.
    EXPECT_EQ(dialog->pnlNoRowsError->Visible(), c.rows == 0);
    // The information icon beside the message, 16 by 16.
    const TGraphic* icon = dialog->imgNoRows->Picture().Graphic();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Width(), 16);
    EXPECT_TRUE(dialog->imgNoRows->Parent() == dialog->pnlNoRowsError);
    EXPECT_EQ(dialog->btnToggle->Enabled(), c.rows > 0);
    EXPECT_EQ(dialog->gvDataItems->Enabled(), c.rows > 0);
  }
  // The item was not added to a collection, so the test still owns it and frees it after the last
  // dialog that was given it.
  delete foreign;
}

TEST_F(DataItemListDialogTest, ToggleInvertsEverySelectedRow) {
  AddPart(u"washer", u"0");
  auto dialog = Show(TDataItemListDialog::imCheck, {Part(0), Part(1)});
  // Selected is not the same as ticked: the toggle works on the selected rows, so all three are
  // selected first.
  for (int row = 0; row < 3; ++row) dialog->gvDataItems->SetSelected(row, true);
  dialog->OnToggleClick(nullptr);
  // The bolt and the nut were ticked and lose their ticks, while the washer gains one.
  EXPECT_EQ(Ticked(*dialog), u"washer;");
  // Selecting all sets ticks instead of inverting them, so the washer keeps the one it has.
  dialog->OnSelectAllClick(nullptr);
  EXPECT_EQ(Ticked(*dialog), u"bolt;nut;washer;");
  dialog->OnDeselectAll(nullptr);
  EXPECT_EQ(Ticked(*dialog), u"");
}

TEST_F(DataItemListDialogTest, AHiddenColumnComesBackHiddenAndAPositionPastTheEndGoesLast) {
  {
    // The inner scope destroys this dialog before the stored layout is read below.
    auto dialog = Show();
    vcl::TMenuItem* items = dialog->pmHeaderMenu->Items();
    ASSERT_EQ(items->Count(), 3);
    // Takes the grid column, where 0 is the tick box, so column 2 is the size field and matches
    // entry 1 of the menu.
    dialog->OnToggleColumn(2);
    EXPECT_FALSE(items->Items(1)->Checked());
    dialog->gvDataItems->Columns()[1]->SetWidth(150);
  }
  // Column values are stored under the category and then the field; the dialog's own width is one
  // level higher, beside the categories.
  const std::u16string key = u"General\\Windows\\DataSelection\\_part\\";
  EXPECT_FALSE(settings->GetBool((key + u"_size").c_str(), u"Visible", true));
  EXPECT_EQ(settings->GetNumeric((key + u"_name").c_str(), u"Width", 0), 150);
  EXPECT_GT(settings->GetNumeric(u"General\\Windows\\DataSelection", u"Width", 0), 0);
  settings->SetNumeric((key + u"_name").c_str(), u"Position", 99);
  // Leaves the name as the only field with a stored position, so that the others cannot compete
  // for the last place. With four columns the last position is 3, which is where 99 ends up.
  for (const char16_t* field : {u"_size", u"_count"}) settings->DeleteItem((key + field).c_str(), u"Position");
  auto again = Show();
  vcl::TNextGrid& grid = *again->gvDataItems;
  EXPECT_FALSE(grid.Columns()[2]->Visible());
  EXPECT_FALSE(again->pmHeaderMenu->Items()->Items(1)->Checked());
  EXPECT_EQ(grid.Columns()[1]->Width(), 150);
  EXPECT_EQ(grid.Columns()[1]->Position(), 3) << "the name column goes last";
}

TEST_F(DataItemListDialogTest, OnlyRichTextFieldsLeaveTheTickBoxAloneAndNoSettingsStoreListsNothing) {
  CCustomCatalogItem* notes = lvtest::MakeCategory(u"_memo");
  lvtest::AddField(notes, u"_text", DATAFORMAT_STRING, CONTROLTYPE_MEMO);
  Doc()->GetCustomDataItems();  // the store's catalog list takes the category
  Doc()->GetCustomCatalogItems()->Add(notes);
  notes->AddItemToCollection(notes->CreateNewItem());
  std::unique_ptr<TDataItemListDialog> dialog(vcl::New<TDataItemListDialog>(nullptr));
  dialog->Initialize(Doc()->GetDataStore(), u"_memo", TDataItemListDialog::imNone, {});
  EXPECT_EQ(dialog->gvDataItems->Columns().Count(), 1);
  // The item still gets its row, although no field column is there to describe it.
  EXPECT_EQ(dialog->RowCount(), 1);
  GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
  auto bare = Show();
  // The category still has its two parts, but without the settings service the dialog loads
  // neither rows nor field columns.
  EXPECT_EQ(bare->RowCount(), 0);
  EXPECT_EQ(bare->gvDataItems->Columns().Count(), 1);
  // TearDown unregisters this service again, so a new one is put in place before the test ends.
  settings = new CServiceObject<CRegistryService>();
  GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
}

TEST_F(DataItemListDialogTest, PictureOfTheDialog) {
  auto dialog = Show(TDataItemListDialog::imCheck, {Part(1)});
  dialog->Show();
  EXPECT_FALSE(vcltest::SaveScreenshot(*dialog, "data_selection.png").empty());
}

}  // namespace
