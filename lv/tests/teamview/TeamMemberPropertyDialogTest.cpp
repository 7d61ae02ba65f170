// The team member property dialog: what it shows of a member, what OK refuses and writes
// (never the role), what Cancel and a read-only dialog leave alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/project/ProjectDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "lv/teamview/TeamMemberPropertyDialog.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Drives the member dialog through its controls and compares the member before and after. SetUp
// fills every field that the tests look at and adds the member to a project's team; Open() loads
// it into a new dialog and shows it without a modal loop, so a test can type, click and read
// ModalResult at once. Refusals appear as balloon forms, which are found through Screen and must
// be deleted by the test or by TearDown.
class TeamMemberPropertyDialogTest : public VclTest {
 protected:
  void SetUp() override {
    member = new CTeamMember(project.GetTeamDoc());
    member->SetName(u"Ann");
    member->SetRole(u"Champion");
    member->SetDepartment(u"Sales");
    member->SetJobTitle(u"Buyer");
    member->SetEmail(u"ann@example.org");
    member->SetBusinessPhone(u"123");
    member->SetMobilePhone(u"456");
    member->SetAddress(u"1 Main St\nSpringfield", /*rich=*/false);
    member->SetComments(u"likes <tea> & cake", /*rich=*/false);
    project.GetTeamDoc()->GetTeamMembers()->Add(member);
  }
  void TearDown() override {
    // Balloons a test left open are deleted before the base class takes down its own state.
    for (TBalloonHint* balloon : Balloons()) delete balloon;
    VclTest::TearDown();
  }
  std::unique_ptr<TTeamMemberPropertyDialog> Open(EMemberEditing editing = EMemberEditing::kEditable) {
    auto dialog = std::make_unique<TTeamMemberPropertyDialog>(Application);
    dialog->SetTeamMember(nullptr, member, editing);
    dialog->Show();
    return dialog;
  }
  // Gathers the balloons into a list and leaves deleting to the callers, because deleting a form
  // during the walk would change the list being walked.
  static std::vector<TBalloonHint*> Balloons() {
    std::vector<TBalloonHint*> open;
    for (int i = Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(Screen->Forms(i))) open.push_back(balloon);
    return open;
  }
  // Gives the text only if exactly one balloon is open; an empty result can mean none or several.
  // All of them are deleted, so the next case starts without any.
  static std::u16string TakeBalloon() {
    const std::vector<TBalloonHint*> open = Balloons();
    std::u16string text = open.size() == 1 ? open[0]->lblMessage->Caption() : u"";
    for (TBalloonHint* balloon : open) delete balloon;
    return text;
  }
  // The result is read right after the click: a refused OK leaves ModalResult at something other
  // than mrOk.
  static bool ClickOk(TTeamMemberPropertyDialog& dialog) {
    Click(*dialog.btnOk);
    return dialog.ModalResult() == mrOk;
  }

  CProjectDocument project;
  CTeamMember* member = nullptr;
};

TEST_F(TeamMemberPropertyDialogTest, ShowsEveryFieldOfTheMemberWithTheCatalogsLists) {
  auto dialog = Open();
  EXPECT_EQ(dialog->Caption(), u"Team Member Properties");
  EXPECT_EQ(dialog->pcPages->ActivePage(), dialog->tsGeneral);
  EXPECT_EQ(dialog->pcPages->PageCount(), 4);
  EXPECT_EQ(dialog->tsCustomData->Caption(), u"Custom Data");
  EXPECT_EQ(dialog->ebName->Text(), u"Ann");
  EXPECT_EQ(dialog->cbRole->Text(), u"Champion");
  EXPECT_EQ(dialog->cbDepartment->Text(), u"Sales");
  EXPECT_EQ(dialog->cbJobTitle->Text(), u"Buyer");
  EXPECT_EQ(dialog->ebEmail->Text(), u"ann@example.org");
  EXPECT_EQ(dialog->ebBusinessPhone->Text(), u"123");
  EXPECT_EQ(dialog->ebMobilePhone->Text(), u"456");
  EXPECT_EQ(dialog->mleAddress->Text(), u"1 Main St\nSpringfield");
  EXPECT_EQ(dialog->mleComments->Text(), u"likes <tea> & cake");
  // A lower bound, so the list may hold further roles besides the fixed ones.
  EXPECT_GE(dialog->cbRole->Items().Count(), 7);  // the fixed roles
  EXPECT_TRUE(dialog->cbRole->Sorted());
  EXPECT_GE(dialog->cbDepartment->Items().IndexOf(u"Sales"), 0);
  EXPECT_FALSE(dialog->btnHelp->Visible());  // no configuration service
}

TEST_F(TeamMemberPropertyDialogTest, OkRefusesOnlyTheEmptyName) {
  struct Case {
    const char16_t* name;
    bool closes;
  };
  // Only the empty string is refused. Three blanks pass and are stored as they are, so the name is
  // not trimmed on the way.
  const Case cases[] = {{u"", false}, {u"   ", true}, {u"Bea", true}};
  // The old name differs from the refused empty one, so a name written in spite of the refusal
  // would show.
  member->SetName(u"   ");
  for (const Case& c : cases) {
    auto dialog = Open();
    // Starting on another page makes the return to the General page visible when the name is
    // refused.
    dialog->pcPages->SetActivePage(dialog->tsOther);
    dialog->ebName->SetText(c.name);
    EXPECT_EQ(ClickOk(*dialog), c.closes);
    if (c.closes) {
      EXPECT_EQ(std::u16string(member->GetName()), c.name);
      EXPECT_TRUE(TakeBalloon().empty());
    } else {
      EXPECT_EQ(dialog->pcPages->ActivePage(), dialog->tsGeneral);
      EXPECT_EQ(TakeBalloon(), u"A valid 'Name' is required.");
      EXPECT_EQ(std::u16string(member->GetName()), u"   ");  // still the blanks of before
    }
    // An accepted case has changed the member, for instance to Bea, so the blanks are put back for
    // the next one.
    member->SetName(u"   ");
  }
}

TEST_F(TeamMemberPropertyDialogTest, OkWritesEveryFieldButTheRole) {
  auto dialog = Open();
  // The typed role differs from Champion, so the check after OK proves that the box's text does
  // not reach the member.
  dialog->cbRole->SetText(u"  Process Owner ");
  dialog->cbDepartment->SetText(u"Research");  // not in the list: kept as typed
  dialog->cbJobTitle->SetText(u"Chemist");
  dialog->ebEmail->SetText(u"a@b.c");
  dialog->ebBusinessPhone->SetText(u"9");
  dialog->ebMobilePhone->SetText(u"8");
  dialog->mleAddress->SetText(u"2 Elm <Rd>");
  dialog->mleComments->SetText(u"none");
  ASSERT_TRUE(ClickOk(*dialog));
  EXPECT_EQ(std::u16string(member->GetRole()), u"Champion");
  EXPECT_EQ(std::u16string(member->GetDepartment()), u"Research");
  EXPECT_EQ(std::u16string(member->GetJobTitle()), u"Chemist");
  EXPECT_EQ(std::u16string(member->GetEmail()), u"a@b.c");
  EXPECT_EQ(std::u16string(member->GetBusinessPhone()), u"9");
  EXPECT_EQ(std::u16string(member->GetMobilePhone()), u"8");
  // Read as plain text, the address comes back with its angle brackets just as typed.
  EXPECT_EQ(member->GetAddress(/*rich=*/false), u"2 Elm <Rd>");
  EXPECT_EQ(member->GetComments(/*rich=*/false), u"none");
}

TEST_F(TeamMemberPropertyDialogTest, CancelEscapeInAMemoAndAReadOnlyDialogWriteNothing) {
  {
    auto dialog = Open();
    dialog->ebName->SetText(u"Zed");
    Click(*dialog->btnCancel);
    EXPECT_EQ(dialog->ModalResult(), mrCancel);
  }
  {
    auto dialog = Open();
    dialog->ebEmail->SetText(u"x@y.z");
    WORD key = VK_ESCAPE;
    // The key goes straight to the memo's handler, without moving the focus or sending a key
    // message.
    dialog->OnMemoKeyDown(dialog->mleComments, key, {});
    EXPECT_EQ(dialog->ModalResult(), mrCancel);
  }
  {
    auto dialog = Open(EMemberEditing::kReadOnly);
    EXPECT_EQ(dialog->ebName->Text(), u"Ann");
    EXPECT_FALSE(dialog->ebName->Enabled());
    // Setting the text works on the disabled box too, so Zed really stands there when OK runs.
    dialog->ebName->SetText(u"Zed");
    dialog->OnOkClick(dialog->btnOk);  // even a forced OK writes nothing
  }
  EXPECT_EQ(std::u16string(member->GetName()), u"Ann");
  EXPECT_EQ(std::u16string(member->GetEmail()), u"ann@example.org");
}

}  // namespace
