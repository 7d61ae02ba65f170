// The custom grid view's model: columns from the category's fields, a row per item,
// rows following the store, fields following the definitions, the stored column layout
// and the header menus.

#include <gtest/gtest.h>

#include <memory>

#include "core/catalog/CatalogProperty.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "lv/ViewGuids.h"
#include "lv/customdata/CustomGridView.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/services/ViewService.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/tests/viewbase/MenuDump.h"
#include "lv/viewbase/DragObjects.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;

namespace {

using CustomGridViewTest = lvtest::CustomGridFixture;
using lvtest::AddField;

// Runs a live custom grid view over a small project document and checks what the grid, the menus
// and the property map hold afterwards. A test first prepares the category or the store, then
// calls Open(), which sets `view`. Item changes made after that show in the grid without a further
// call, while field changes wait for OnGlobalDataNotify. Cells are addressed as column, then row,
// and column 0 belongs to no field, so field columns start at 1.
TEST_F(CustomGridViewTest, ShowsAColumnPerFieldAndARowPerItem) {
  Open();
  ASSERT_EQ(Grid().Columns().Count(), 4);
  EXPECT_EQ(view->FindColumn(u"_name"), 1);
  EXPECT_EQ(view->FindColumn(u"_count"), 3);
  EXPECT_EQ(view->FindColumn(u"_absent"), -1);
  ASSERT_EQ(Grid().RowCount(), 2);
  EXPECT_EQ(RowItem(0)->GetProperty(u"_name"), u"bolt");
  EXPECT_EQ(Grid().Cells(1, 0), u"bolt");
  EXPECT_EQ(Grid().Cells(2, 0), u"Large");  // a list cell shows the entry's name
  EXPECT_EQ(Grid().Cells(2, 1), u"Small");
  EXPECT_EQ(view->Caption(), u"Parts & Bits");
  EXPECT_EQ(view->GetCategoryName(), u"_part");
  // The format name is the caption set between a fixed prefix and suffix, with its single
  // ampersand kept; only menu captions double it.
  EXPECT_EQ(view->GetClipboardFormatName(), u"Lumivane Parts & Bits Format");
  EXPECT_EQ(Grid().InputCaption(), u"Click here to add a row");
  EXPECT_TRUE(view->IsViewOf(Doc(), GUID_NULL, u"_part"));
  EXPECT_FALSE(view->IsViewOf(Doc(), GUID_NULL, u"_other"));
}

// The window menu and the tree name an open view by its category: the service reads it
// from the view through the base view, knowing no category view's class.
TEST_F(CustomGridViewTest, TheOpenViewTitleNamesTheCategory) {
  Open();
  const TBaseView& base = *view;
  EXPECT_EQ(base.CategoryName(), u"_part");
  EXPECT_EQ(GetOpenViewTitle(*view), GetViewTitle(Doc(), CLSID_TCustomGridView, u"_part"));
  // Guards the line above, which would also hold if both title functions ignored the category.
  EXPECT_NE(GetOpenViewTitle(*view), GetViewTitle(Doc(), CLSID_TCustomGridView, u""));
}

TEST_F(CustomGridViewTest, AnUnknownTypeShowsNoFieldsAndCaptionsNothing) {
  Open(u"_missing");
  // Only the leading column is left, because an unknown category has no fields to add.
  EXPECT_EQ(Grid().Columns().Count(), 1);
  EXPECT_EQ(Grid().RowCount(), 0);
  EXPECT_TRUE(view->GetCategoryUIName().empty());
  // With no category name the whole format name is empty, not just the part between prefix and
  // suffix.
  EXPECT_TRUE(view->GetClipboardFormatName().empty());
  view->OnGlobalDataNotify(0, nullptr);  // nothing to follow
  EXPECT_EQ(Grid().Columns().Count(), 1);
}

TEST_F(CustomGridViewTest, TheSaveCommandCaptionDoublesTheAmpersands) {
  auto* action = new TAction(nullptr);
  std::unique_ptr<TAction> owned(action);
  // Registered before Open(), because opening the view is what sets the caption of command 107.
  CEventHandler::Instance().AddItem(107, action, 0);
  Open();
  // A single ampersand in a caption marks the accelerator key, so the one in the category's name
  // is doubled to be drawn, while the one before "As" stays single.
  EXPECT_EQ(action->Caption(), u"Save Parts && Bits &As...");
}

TEST_F(CustomGridViewTest, RowsFollowTheStoreAndTheirItems) {
  Open();
  CDataItem* washer = AddPart(u"washer", u"0");
  ASSERT_EQ(Grid().RowCount(), 3);
  EXPECT_EQ(RowItem(2), washer);
  // The item stores the list value "1" and the cell shows the name of that entry, so the row has
  // to be redrawn from the definition, not from the raw text.
  washer->SetProperty(u"_size", u"1");
  EXPECT_EQ(Grid().Cells(2, 2), u"Large");
  Doc()->GetCustomDataItems()->Remove(static_cast<CCustomDataItem*>(RowItem(0)));
  ASSERT_EQ(Grid().RowCount(), 2);
  // With the bolt gone the rows behind it move up by one: the nut from row 1 to 0, the washer from
  // 2 to 1.
  EXPECT_EQ(Grid().Cells(1, 0), u"nut");
}

TEST_F(CustomGridViewTest, OnlyOneSelectedRowGivesTheSelectedItem) {
  Open();
  EXPECT_EQ(view->GetSelectedDataItem(), nullptr);
  Grid().SelectCell(1, 1);
  EXPECT_EQ(view->GetSelectedDataItem(), RowItem(1));
  // Ctrl adds row 0 to the selection instead of replacing row 1. With two rows selected there is
  // no single item to return, so the result is null, as with no selection.
  Grid().SelectCell(1, 0, ssCtrl);
  EXPECT_EQ(view->GetSelectedDataItem(), nullptr);
}

TEST_F(CustomGridViewTest, TheStoredLayoutShowsMovesAndHidesColumns) {
  struct Case {
    const char16_t* visible;  // null: no value stored
    const char16_t* position;
    bool shown;
    int place;  // the column's position afterwards
  };
  // Only "1" or a missing value shows the column; "0" and "2" both hide it. A position of "-1" or
  // none leaves it at 1, and "3" moves it behind the other three.
  const Case cases[] = {
      {nullptr, nullptr, true, 1}, {u"1", u"-1", true, 1}, {u"0", nullptr, false, 1},
      {u"2", nullptr, false, 1},   {u"1", u"3", true, 3},
  };
  for (const Case& c : cases) {
    CPropertyMap* map = Doc()->GetPropertyMap();
    map->Clear();
    // The key's last part is the category joined to the field: "_part" and "_name" give
    // "_part_name".
    if (c.visible) map->SetValue(u"\\Visible\\_part_name", c.visible);
    if (c.position) map->SetValue(u"\\Position\\_part_name", c.position);
    Open();
    // The index finds the column by its place in the collection, which a move does not change: in
    // the last case Columns()[1] is still the name column, though its position is 3.
    TNxCustomColumn* column = Grid().Columns()[1];
    EXPECT_EQ(column->Visible(), c.shown) << (c.visible ? "stored" : "absent");
    EXPECT_EQ(column->Position(), c.place);
    // Each case needs a view built from its own stored values, so this one goes before the next
    // Open(), and the pointer is cleared so that it does not dangle.
    delete view;
    view = nullptr;
  }
}

TEST_F(CustomGridViewTest, SavingTheLayoutWritesVisibilityAndPositionPerField) {
  Open();
  // Column 3 is the count field. It starts visible, so one toggle hides it and "0" is saved for
  // it.
  view->OnToggleColumn(3);
  view->SaveColumnState();
  CPropertyMap* map = Doc()->GetPropertyMap();
  EXPECT_EQ(std::u16string(map->GetValue(u"\\Visible\\_part_name")), u"1");
  EXPECT_EQ(std::u16string(map->GetValue(u"\\Visible\\_part_count")), u"0");
  EXPECT_EQ(std::u16string(map->GetValue(u"\\Position\\_part_size")), u"2");
  delete view;
  view = nullptr;
  Open();  // and reads it back
  EXPECT_FALSE(Grid().Columns()[3]->Visible());
  EXPECT_TRUE(Grid().Columns()[1]->Visible());
}

TEST_F(CustomGridViewTest, FieldChangesBecomeColumnsWithoutReloading) {
  Open();
  AddField(category, u"_weight", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  view->OnGlobalDataNotify(0, nullptr);
  ASSERT_EQ(Grid().Columns().Count(), 5);
  EXPECT_EQ(view->FindColumn(u"_weight"), 4);

  category->DeleteProperty(u"_size");
  view->OnGlobalDataNotify(0, nullptr);
  ASSERT_EQ(Grid().Columns().Count(), 4);
  EXPECT_EQ(view->FindColumn(u"_size"), -1);
  EXPECT_EQ(view->FindColumn(u"_count"), 2);  // the columns behind keep their fields
  EXPECT_EQ(view->FindColumn(u"_weight"), 3);
  EXPECT_EQ(Grid().Cells(1, 1), u"nut");
  // The menu has an entry per field and none for column 0: name, count and weight.
  EXPECT_EQ(view->ColumnsMenu()->Count(), 3);

  // A changed definition removes the column and adds it again at the end.
  category->SetPropertyFlag(u"_name", PF_UINAME, u"Title");
  // Before this call the name is at 1, the count at 2 and the weight at 3. Removing the name moves
  // the others to 1 and 2, and adding it again puts it at 3.
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_EQ(view->FindColumn(u"_name"), 3);
  EXPECT_EQ(Grid().Columns()[3]->Header().Caption(), u"Title");
  EXPECT_EQ(Grid().Cells(3, 0), u"bolt");
}

TEST_F(CustomGridViewTest, HeaderMenusListTheColumnsAndFollowTheirVisibility) {
  category->SetPropertyFlag(u"_count", PF_UINAME, u"R&D count");
  Open();
  TMenuItem* header = view->HeaderMenu()->Items();
  // Three columns, a separator, add, edit and delete.
  ASSERT_EQ(header->Count(), 7);
  EXPECT_EQ(header->Items(2)->Caption(), u"R&&D count");
  EXPECT_EQ(view->ColumnsMenu()->Items(2)->Caption(), u"R&&D count");
  EXPECT_EQ(header->Items(4)->Caption(), u"Add a Column...");
  EXPECT_EQ(header->Items(5)->Tag(), TCustomGridView::kFieldColumnTag);

  // Menu entries count from 0 but field columns from 1, so entry 1 belongs to grid column 2.
  header->Items(1)->Click();  // hides the list column
  // The command pass brings the check marks of both menus in line with the columns, so it runs
  // before they are read.
  view->OnUpdateCommands();
  EXPECT_FALSE(Grid().Columns()[2]->Visible());
  EXPECT_FALSE(header->Items(1)->Checked());
  EXPECT_FALSE(view->ColumnsMenu()->Items(1)->Checked());
  EXPECT_TRUE(header->Items(0)->Checked());
  EXPECT_FALSE(header->Items(4)->Checked());
}

TEST_F(CustomGridViewTest, ColumnsSortInNaturalOrder) {
  AddPart(u"bolt10", u"0");
  AddPart(u"bolt9", u"0");
  Open();
  // Natural order compares runs of digits as numbers, so 9 comes before 10. Plain text order would
  // put "bolt10" before "bolt9", as '1' sorts before '9'.
  Grid().SortColumn(1, /*ascending=*/true);
  EXPECT_EQ(Grid().Cells(1, 0), u"bolt");
  EXPECT_EQ(Grid().Cells(1, 1), u"bolt9");
  EXPECT_EQ(Grid().Cells(1, 2), u"bolt10");
}

TEST_F(CustomGridViewTest, PictureOfTheGridWithItsInputRow) {
  Open();
  view->SetBounds(0, 0, 640, 240);
  view->Show();
  vcltest::SaveScreenshot(*view, "custom_grid.png");
}

}  // namespace

namespace {

TEST_F(CustomGridViewTest, TheViewFactoryMakesTheViewForItsCategory) {
  ViewConstructor construct = nullptr;
  ViewFollowUp followUp = nullptr;
  ASSERT_TRUE(FindViewClass(CLSID_TCustomGridView, construct, followUp));
  ASSERT_NE(followUp, nullptr);
  view = static_cast<TCustomGridView*>(construct(nullptr, nullptr, Doc()));
  // The constructor is given the document but no category. The follow-up supplies it, so the
  // category name and the rows can be checked only after this call.
  followUp(view, u"_part", &project);
  EXPECT_EQ(view->GetCategoryName(), u"_part");
  EXPECT_EQ(Grid().RowCount(), 2);
  GUID type = GUID_NULL;
  view->GetViewTypeId(type);
  EXPECT_EQ(type, CLSID_TCustomGridView);
}

// Every item of the containers and the pop-ups as built, with the states of a command pass.
TEST_F(CustomGridViewTest, TheMenusAreAsKept) {
  Open();
  view->OnUpdateCommands();
  lvtest::ExpectMenusAsKept(*view, "customgrid");
}

}  // namespace
