// Pictures of the team view and the member dialog, drawn offscreen for a person to look
// at; the test checks only that each was written.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lv/teamview/TeamMemberPropertyDialog.h"
#include "lv/tests/teamview/TeamViewFixture.h"
#include "platform/vcl/ComCtrls.h"

using namespace vcl;

namespace {

using TeamPicturesTest = lvtest::TeamViewFixture;

TEST_F(TeamPicturesTest, DrawsTheGridWithItsInputRowAndTheMemberDialog) {
  ann->SetRole(u"Champion");
  bob->SetBusinessPhone(u"+1 555 0100");
  AddMember(u"Cy Müller", u"cy@example.org")->SetRole(u"Process Owner");
  Open();
  view->SetBounds(0, 0, 900, 260);
  view->Show();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "team_grid.png").empty());

  auto dialog = std::make_unique<TTeamMemberPropertyDialog>(Application);
  dialog->SetTeamMember(nullptr, ann, EMemberEditing::kEditable);
  dialog->Show();
  EXPECT_FALSE(vcltest::SaveScreenshot(*dialog, "team_member_general.png").empty());
  dialog->pcPages->SetActivePage(dialog->tsContact);
  EXPECT_FALSE(vcltest::SaveScreenshot(*dialog, "team_member_contact.png").empty());
}

}  // namespace
