// Number columns of the team grid as a user types into them: an integer or decimal custom
// field takes only what such a number may hold, and no minus when its minimum is 0.

#include <gtest/gtest.h>

#include <string>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class TeamGridKeys : public e2e::E2eTest {
 protected:
  // The team's custom fields as the Add a Column dialog leaves them.
  void AddTeamNumberFields() {
    CDataDocument* data = Tree().GetProject() ? Tree().GetProject()->GetDataDoc() : nullptr;
    if (!data) throw vcltest::FindError("the project has no data document");
    CCustomCatalogItem* custom = nullptr;
    for (int i = 0; i < data->GetCustomCatalogItems()->GetCount() && !custom; ++i)
      if (CCustomCatalogItem* item = data->GetCustomCatalogItems()->GetAt(i);
          item->GetItemFlag(IF_TYPE) == u"teammember")
        custom = item;
    if (!custom) {
      custom = new CCustomCatalogItem();
      custom->SetItemFlag(IF_TYPE, u"teammember");
      custom->SetItemFlag(IF_UINAME, u"Team Member");
      data->GetCustomCatalogItems()->Add(custom);
    }
    custom->CreateProperty(u"boxes", u"Boxes", u"Boxes", DATAFORMAT_INT, CONTROLTYPE_SINGLE, u"0", u"", u"", u"", u"");
    custom->CreateProperty(u"weight", u"Weight", u"Weight", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                           u"");
  }
  static int ColumnOf(vcl::TNextGrid& grid, std::u16string_view caption) {
    for (int i = 0; i < grid.Columns().Count(); ++i)
      if (grid.Columns()[i]->Header().Caption() == caption) return i;
    throw vcltest::FindError("the grid has no column " + e2e::Utf8(caption));
  }
};

// Typed on the input row as a user goes along it with Tab.
TEST_F(TeamGridKeys, NumberColumnsTakeOnlyWhatTheirNumbersMayHold) {
  Start();
  AddTeamNumberFields();
  DoubleClickTreeNode(u"Team Members");
  auto& grid = vcltest::Find<vcl::TNextGrid>(*ActiveView(), u"gvTeam");
  const vcl::TRect email = grid.GetCellRect(ColumnOf(grid, u"E-mail"), vcl::kNxInputRow);
  ClickAt(grid, {(email.Left + email.Right) / 2, (email.Top + email.Bottom) / 2});
  TypeText(u"cy@example.com");
  struct Case {
    const char16_t* column;
    const char16_t* typed;
    const char* shown;
  } const cases[] = {
      {u"Boxes", u"-1a2.5", "125"},     // an integer, not below 0
      {u"Weight", u"-1a2.5", "-12.5"},  // a decimal of either sign
  };
  for (const Case& c : cases) {
    const int column = ColumnOf(grid, c.column);
    for (int tabs = 0; tabs < grid.Columns().Count() && grid.EditingColumn() != column; ++tabs) PressKey(vcl::VK_TAB);
    ASSERT_TRUE(grid.Editing());
    ASSERT_EQ(grid.EditingColumn(), column) << "Tab does not reach " << e2e::Utf8(c.column);
    TypeText(c.typed);
    auto* editor = dynamic_cast<vcl::TCustomEdit*>(grid.InplaceEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(e2e::Utf8(editor->Text()), c.shown) << e2e::Utf8(c.column);
    Screenshot(e2e::Utf8(c.column));
  }
  PressKey(vcl::VK_ESCAPE);
  PressKey(vcl::VK_ESCAPE);
}

}  // namespace
