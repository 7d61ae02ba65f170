// The team view's frame and grid: the fixed columns, a row per member following the
// collection and each member, the stored column state, the column menus and the custom
// columns following the team's custom catalog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/PageSetup.h"
#include "core/document/PropertyMap.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/ViewGuids.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/tests/teamview/TeamViewFixture.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Menus.h"

using namespace vcl;

namespace {

using TeamGridTest = lvtest::TeamViewFixture;

// Lists only the menu's direct items, in their order. A separator appears as "-", so it counts as
// a place in the index checks.
std::vector<std::u16string> Captions(TMenuItem* menu) {
  std::vector<std::u16string> captions;
  for (int i = 0; i < menu->Count(); ++i) captions.push_back(menu->Items(i)->Caption());
  return captions;
}

TEST_F(TeamGridTest, ShowsTheFixedColumnsAndARowPerMember) {
  Open();
  ASSERT_EQ(Grid().Columns().Count(), 8);
  const char16_t* captions[] = {u"Name",           u"Job Title",    u"Department", u"E-mail",
                                u"Business Phone", u"Mobile Phone", u"Role"};
  // Starts at 1 because column 0 is the picture column, which has no entry in the array. Column i
  // therefore belongs to captions[i - 1].
  for (int i = 1; i < 8; ++i) {
    EXPECT_EQ(Grid().Columns()[i]->Header().Caption(), captions[i - 1]);
    EXPECT_EQ(Grid().Columns()[i]->Header().Hint(), std::u16string(u"Sort by: ") + captions[i - 1]);
  }
  EXPECT_EQ(Grid().Columns()[0]->Tag(), TTeamView::kImageColumnTag);
  EXPECT_EQ(Grid().Columns()[4]->SortType(), stCustom);
  EXPECT_EQ(Grid().InputCaption(), u"Click here to add a team member");
  EXPECT_EQ(view->Caption(), u"Team Members");
  EXPECT_EQ(view->GetClipboardFormatName(), u"CLV Team Format");
  ASSERT_EQ(Grid().RowCount(), 2);
  EXPECT_EQ(RowMember(0), ann);
  EXPECT_EQ(Grid().Cells(1, 1), u"Bob");
  EXPECT_EQ(Grid().Cells(4, 1), u"bob@example.org");
  EXPECT_EQ(view->GetPrintStyles(), (std::vector<std::u16string>{u"Memo", u"Table"}));
  EXPECT_EQ(std::u16string(Team()->GetPageSetup()->GetLayoutStyle()), u"Table");
  // Blanks the style and only then resets the dirty flag, so that a flag set by this preparation
  // is not taken for one set by FillGrid.
  Team()->GetPageSetup()->SetLayoutStyle(u"");
  CRuntimeManager::Instance().SetDirty(false);
  view->FillGrid();
  EXPECT_EQ(std::u16string(Team()->GetPageSetup()->GetLayoutStyle()), u"Table");
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());  // the default style marks nothing
  GUID type{};
  view->GetViewTypeId(type);
  EXPECT_EQ(type, CLSID_TTeamView);
  EXPECT_NE(view->GetMenuContainer(u"MAIN"), nullptr);
  EXPECT_NE(view->GetMenuContainer(u"view"), nullptr);
  // A name that belongs to no container gives null.
  EXPECT_EQ(view->GetMenuContainer(u"other"), nullptr);
}

TEST_F(TeamGridTest, TheViewFactoryMakesTheTeamView) {
  ViewConstructor construct = nullptr;
  ViewFollowUp followUp = nullptr;
  ASSERT_TRUE(FindViewClass(CLSID_TTeamView, construct, followUp));
  ASSERT_NE(construct, nullptr);
  // The constructor function hands back a more general type. The cast shows that the class
  // registered for this id is really TTeamView.
  view = dynamic_cast<TTeamView*>(construct(nullptr, nullptr, Team()));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->TeamDocument(), Team());
}

TEST_F(TeamGridTest, ColumnKeysMapBothWays) {
  AddCustomField(u"_shoe", u"Shoe", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  Open();
  // The place in the array is the column number. The picture column 0 has an empty key and is left
  // out of the lookup by key, and the custom field in column 8 uses its property name as key.
  const char16_t* keys[] = {u"",     u"name", u"jobtitle", u"department", u"email", u"businessphone", u"mobilephone",
                            u"role", u"_shoe"};
  for (int column = 0; column < 9; ++column) {
    EXPECT_EQ(view->GetColumnKey(column), keys[column]) << column;
    if (column > 0) {
      EXPECT_EQ(view->FindColumnOfKey(keys[column]), column);
    }
  }
  EXPECT_EQ(view->FindColumnOfKey(u"absent"), -1);
}

TEST_F(TeamGridTest, RowsFollowTheCollectionAndEachMember) {
  Open();
  // Cy is added after the view has opened and nothing asks the grid to refresh, so the new row and
  // the later cell changes must come from the notifications of the collection and the member.
  CTeamMember* cy = AddMember(u"Cy", u"");
  ASSERT_EQ(Grid().RowCount(), 3);
  EXPECT_EQ(RowMember(2), cy);
  cy->SetJobTitle(u"Welder");
  EXPECT_EQ(Grid().Cells(2, 2), u"Welder");
  cy->SetRole(u"Champion");
  EXPECT_EQ(Grid().Cells(7, 2), u"Champion");
  Team()->GetTeamMembers()->Remove(ann);
  ASSERT_EQ(Grid().RowCount(), 2);
  // With Ann's row gone, Bob moves from row 1 to row 0.
  EXPECT_EQ(Grid().Cells(1, 0), u"Bob");
}

TEST_F(TeamGridTest, OnlyOneSelectedRowGivesTheSelectedMember) {
  Open();
  EXPECT_EQ(view->GetSingleSelectedMember(), nullptr);  // the input row starts selected
  Grid().SelectCell(1, 1);
  EXPECT_EQ(view->GetSingleSelectedMember(), bob);
  // Ctrl adds row 0 to the selected row 1. With two rows selected there is no single member, so
  // the result is null and not the row clicked last.
  Grid().SelectCell(1, 0, ssCtrl);
  EXPECT_EQ(view->GetSingleSelectedMember(), nullptr);
}

TEST_F(TeamGridTest, TheStoredStateShowsMovesAndSizesColumns) {
  struct Case {
    int column;
    const char16_t* visible;  // null: nothing stored
    const char16_t* position;
    const char16_t* width;
    bool shown;
    int place;
    int size;
  };
  const Case cases[] = {
      {2, nullptr, nullptr, nullptr, false, 2, 173},  // hidden by default
      {3, nullptr, nullptr, nullptr, false, 3, 101},
      {6, nullptr, nullptr, nullptr, false, 6, 93},
      {4, nullptr, nullptr, nullptr, true, 4, 174},
      {2, u"1", nullptr, nullptr, true, 2, 173},
      {5, u"0", nullptr, u"60", false, 5, 60},
      {5, u"2", nullptr, nullptr, false, 5, 150},  // only 1 reads as shown
      {3, u"1", u"99", nullptr, true, 7, 101},     // beyond the last: last
  };
  for (const Case& c : cases) {
    CPropertyMap* map = Team()->GetPropertyMap();
    // Clears what the case before has stored. Otherwise the width 60 of the first case for column
    // 5 would still be there in the next one, which expects the default 150.
    map->Clear();
    const std::u16string index = groundwork::BaseIntToStr(c.column, 10);
    // The keys end in the column's number, so column 2 is read from "\Visible\2". A null in the
    // table leaves the key out altogether, which is how the defaults are tested.
    if (c.visible) map->SetValue((u"\\Visible\\" + index).c_str(), c.visible);
    if (c.position) map->SetValue((u"\\Position\\" + index).c_str(), c.position);
    if (c.width) map->SetValue((u"\\Width\\" + index).c_str(), c.width);
    // The stored state is read while the view is set up, so the view has to be opened anew for
    // each case. In the last case the stored position 99 ends as 7, the last place of eight
    // columns.
    Reopen();
    TNxCustomColumn* column = Grid().Columns()[c.column];
    EXPECT_EQ(column->Visible(), c.shown) << c.column;
    EXPECT_EQ(column->Position(), c.place) << c.column;
    EXPECT_EQ(column->Width(), c.size) << c.column;
  }
}

TEST_F(TeamGridTest, TheSortIsReadOnlyWithItsKindAndWrittenBack) {
  CPropertyMap* map = Team()->GetPropertyMap();
  // Only the column is stored at first. Without the kind beside it, the 4 is ignored and the view
  // sorts by column 1.
  map->SetValue(u"\\Sort\\Column", u"4");
  Open();
  EXPECT_EQ(view->SortColumn(), 1);  // without a kind: by Name
  EXPECT_TRUE(Grid().Columns()[1]->Sorted());

  // With both keys present the stored column counts, and kind 1 reads as descending.
  map->SetValue(u"\\Sort\\Kind", u"1");
  Reopen();
  EXPECT_EQ(view->SortColumn(), 4);
  EXPECT_EQ(Grid().Columns()[4]->SortKind(), skDescending);
  view->SaveColumnState();
  EXPECT_EQ(std::u16string(map->GetValue(u"\\Sort\\Column")), u"4");
  EXPECT_EQ(std::u16string(map->GetValue(u"\\Sort\\Kind")), u"1");
  // Saving also writes the state of columns that had nothing stored: Job Title, hidden by default,
  // gets "0", and the Role column gets its place 7.
  EXPECT_EQ(std::u16string(map->GetValue(u"\\Visible\\2")), u"0");
  EXPECT_EQ(std::u16string(map->GetValue(u"\\Position\\7")), u"7");

  map->Clear();
  // A stored -1 stands for no sort column, although a kind is stored with it.
  map->SetValue(u"\\Sort\\Column", u"-1");
  map->SetValue(u"\\Sort\\Kind", u"0");
  Reopen();
  // Emptied again after the view has read it, so that whatever is found below can only have been
  // written by SaveColumnState.
  map->Clear();
  view->SaveColumnState();  // no column: no sort keys, and the sort column becomes 0
  EXPECT_EQ(view->SortColumn(), 0);
  // FindValue gives null for a key that is absent, which proves that no sort key was written, not
  // even an empty one.
  EXPECT_EQ(map->FindValue(u"\\Sort\\Column"), nullptr);
  EXPECT_EQ(map->FindValue(u"\\Sort\\Kind"), nullptr);
}

TEST_F(TeamGridTest, AResizeWritesEveryWidthButAnUninitialisedViewWritesNothing) {
  // The view is made by hand because the test needs the state before InitView, when the columns
  // are not set up and a save must leave the map as it is.
  view = vcl::New<TTeamView>(nullptr, nullptr, Team());
  CPropertyMap* map = Team()->GetPropertyMap();
  view->SaveColumnState();
  EXPECT_EQ(map->FindValue(u"\\Visible\\1"), nullptr);
  view->InitView();
  // Only column 1 is resized, to 150, yet the untouched column 7 gets its width of 127 stored as
  // well.
  Grid().UserResizeColumn(1, 150);
  EXPECT_EQ(std::u16string(map->GetValue(u"\\Width\\1")), u"150");
  EXPECT_EQ(std::u16string(map->GetValue(u"\\Width\\7")), u"127");
}

TEST_F(TeamGridTest, TheColumnMenusListTheColumnsButPictureAndNameAndFollowVisibility) {
  // The ampersand is there on purpose: a menu reads a single one as the mark of a shortcut letter,
  // so the caption must carry two to show one.
  AddCustomField(u"_kit", u"Tools & Kit", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  Open();
  EXPECT_EQ(Captions(view->ColumnsMenu()),
            (std::vector<std::u16string>{u"Job Title", u"Department", u"E-mail", u"Business Phone", u"Mobile Phone",
                                         u"Role", u"Tools && Kit"}));
  const std::vector<std::u16string> header = Captions(view->HeaderMenu()->Items());
  // Eleven items are the 7 columns, the separator at place 7 and three more, beginning with "Add a
  // Column..." at place 8.
  ASSERT_EQ(header.size(), 11u);
  EXPECT_EQ(header[7], u"-");
  EXPECT_EQ(header[8], u"Add a Column...");
  EXPECT_EQ(view->HeaderMenu()->Items()->Items(9)->Tag(), TTeamView::kCustomColumnTag);
  // The check marks are set by the command pass, so it runs before they are read here and again
  // after the click.
  view->OnUpdateCommands();
  EXPECT_FALSE(view->ColumnsMenu()->Items(0)->Checked());  // Job Title
  EXPECT_TRUE(view->ColumnsMenu()->Items(2)->Checked());   // E-mail
  // Picture and Name are not listed, so menu item 0 stands for column 2, Job Title, which is
  // hidden until this click.
  view->ColumnsMenu()->Items(0)->Click();
  view->OnUpdateCommands();
  EXPECT_TRUE(Grid().Columns()[2]->Visible());
  EXPECT_TRUE(view->ColumnsMenu()->Items(0)->Checked());
  EXPECT_TRUE(view->HeaderMenu()->Items()->Items(0)->Checked());
}

TEST_F(TeamGridTest, CustomColumnsShowTheFieldsAndFollowTheCatalog) {
  AddCustomField(u"_shoe", u"Shoe", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  AddCustomField(u"_size", u"Size", DATAFORMAT_STRING, CONTROLTYPE_LIST);
  CustomCatalog()->SetPropertyFlag(
      u"_size", PF_LISTVALUES, CCustomCatalogItem::MakeListValuesString({{u"Small", u"s"}, {u"Large", u"l"}}).c_str());
  AddCustomField(u"_hat", u"Hat", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  SetCustom(ann, u"_shoe", u"42");
  // The stored value of a list field is the place of its entry, counted from 0. "1" therefore
  // picks the second entry, Large, and not the entry's own value "l".
  SetCustom(ann, u"_size", u"1");
  SetCustom(ann, u"_hat", u"cap");
  Open();
  ASSERT_EQ(Grid().Columns().Count(), 11);
  EXPECT_EQ(Grid().Cells(8, 0), u"42");
  EXPECT_EQ(Grid().Cells(9, 0), u"Large");  // a list shows the entry's name
  EXPECT_EQ(Grid().Cells(10, 0), u"cap");

  // Hide the hat column, then rename the shoe field: its column moves to the end and
  // the later columns' state moves down with them.
  view->ToggleColumn(10);
  // Before the rename the columns are shoe 8, size 9 and hat 10. Afterwards size is 8, hat 9 and
  // the renamed field 10.
  CustomCatalog()->SetPropertyFlag(u"_shoe", PF_UINAME, u"Boot");
  view->OnGlobalDataNotify(0, nullptr);
  ASSERT_EQ(Grid().Columns().Count(), 11);
  EXPECT_EQ(Grid().Columns()[10]->Header().Caption(), u"Boot");
  EXPECT_EQ(view->FindColumnOfKey(u"_hat"), 9);
  // The hidden state has to move with the hat from 10 to 9. Kept by number, it would hide the
  // renamed column instead.
  EXPECT_FALSE(Grid().Columns()[9]->Visible());
  EXPECT_EQ(Grid().Cells(10, 0), u"42");
  EXPECT_EQ(Captions(view->ColumnsMenu()).back(), u"Boot");

  CustomCatalog()->DeleteProperty(u"_size");
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_EQ(Grid().Columns().Count(), 10);
  // Removing the size column at 8 moves the two behind it down by one, the hat to 8 and the shoe
  // to 9.
  EXPECT_EQ(view->FindColumnOfKey(u"_hat"), 8);
  // The field is still found under "_shoe", because renaming changed its caption and not its key.
  EXPECT_EQ(view->FindColumnOfKey(u"_shoe"), 9);
  EXPECT_EQ(view->FindColumnOfKey(u"_size"), -1);
  view->OnGlobalDataNotify(1, nullptr);  // other hints change nothing
  EXPECT_EQ(Grid().Columns().Count(), 10);
}

TEST_F(TeamGridTest, TheDropDownListsHoldTheCatalogsValuesSorted) {
  // The departments are set before the view opens and in reverse alphabetical order, so Assembly
  // can come first only if the list is sorted.
  ann->SetDepartment(u"Sales");
  bob->SetDepartment(u"Assembly");
  Open();
  const TStringList& departments = dynamic_cast<TNxComboBoxColumn*>(Grid().Columns()[3])->Items();
  // The count is a lower bound, which leaves room for values that do not come from the two
  // members.
  ASSERT_GE(departments.Count(), 2);
  EXPECT_EQ(departments.Strings(0), u"Assembly");
  const TStringList& roles = dynamic_cast<TNxComboBoxColumn*>(Grid().Columns()[7])->Items();
  EXPECT_GE(roles.Count(), 7);
  // Compares each role with the one before it, so the loop starts at 1. Equal neighbours are
  // accepted.
  for (int i = 1; i < roles.Count(); ++i)
    EXPECT_LE(groundwork::CompareStringA(roles.Strings(i - 1).c_str(), roles.Strings(i).c_str()), 0);
}

}  // namespace
