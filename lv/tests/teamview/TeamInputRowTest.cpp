// The team grid's input row: its prompt stays in sight while the row is selected and
// gives way to the editor and to typed values.

#include <gtest/gtest.h>

#include <string>

#include "lv/tests/teamview/TeamViewFixture.h"
#include "platform/gfx/RecordingSurface.h"

using namespace vcl;

namespace {

struct TeamInputRowTest : lvtest::TeamViewFixture {
  // How often the prompt is drawn in one paint of the grid.
  size_t PromptsDrawn() {
    gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(Grid().Width(), Grid().Height()));
    Grid().PaintTo(surface);
    size_t found = 0;
    for (const auto& command : surface.Commands())
      if (command.kind == gfx::CommandKind::Text && command.Text().run.text == u"Click here to add a team member")
        ++found;
    return found;
  }
};

TEST_F(TeamInputRowTest, ThePromptShowsWhileTheInputRowIsSelectedUntilAnEditorOpensOrAValueIsTyped) {
  Open();
  view->SetBounds(0, 0, 900, 260);
  view->Show();
  EXPECT_EQ(PromptsDrawn(), 1u) << "not selected";
  ASSERT_TRUE(Grid().SelectCell(TTeamView::kNameColumn, kNxInputRow));
  ASSERT_TRUE(Grid().InputSelected());
  Grid().SetFocus();
  EXPECT_EQ(PromptsDrawn(), 1u) << "selected";
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "team_input_row_selected.png").empty());
  Grid().InputColumn(TTeamView::kNameColumn, u"");
  EXPECT_EQ(PromptsDrawn(), 0u) << "an editor is open";
  Grid().EndEditing();
  Grid().Columns()[TTeamView::kNameColumn]->SetInputValue(u"Cy");
  EXPECT_EQ(PromptsDrawn(), 0u) << "a value was typed";
}

}  // namespace
