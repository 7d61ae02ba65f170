// Mail to team members and members taken from the address book, through a stand-in mail
// service that offers entries as the desktop's address book would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/LvStrings.h"
#include "lv/services/MailService.h"
#include "lv/teamview/TeamMail.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/tests/services/ServiceTestSupport.h"
#include "lv/tests/teamview/TeamViewFixture.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// Exercises the two ways the team view uses mail, turning picked address book entries into members
// and writing to the selected ones, against a mail service held in memory. The fixture registers
// that service with the broker before a test and takes it off afterwards; a test sets its entries
// or flags, calls a click handler of the view and reads back the grid's rows, the undo state or
// the sent list. The last test needs neither view nor service and drives CRecipientCallback
// directly.
struct Entry {
  std::u16string email, given, surname, department;
};

// Feeds each entry as the mail service does: first by address, then by full name; the
// fields (address, full name, department, phones, postal address, title) only for an
// entry that was taken.
class FakeMail : public IMailService {
 public:
  bool IsAvailable() override { return available; }
  // Counts the call before looking at answer, so a refused selection is counted too. An empty
  // entries list still returns true: the view then sees success without a single recipient.
  bool SelectRecipients(IRecipientCallback* callback) override {
    ++selections;
    if (!answer) return false;
    for (const Entry& entry : entries) {
      const std::u16string full =
          entry.given.empty() && entry.surname.empty() ? u"" : entry.given + u" " + entry.surname;
      // The full name is offered only after the address was refused. An entry refused both times
      // gets no fields and no EndRecipient.
      if (!callback->BeginRecipient(entry.email.c_str()) && !callback->BeginRecipient(full.c_str())) continue;
      callback->SetRecipientField(rfEmailAddress, entry.email.c_str());
      if (!full.empty()) callback->SetRecipientField(rfDisplayName, full.c_str());
      callback->SetRecipientField(rfDepartment, entry.department.c_str());
      callback->SetRecipientField(rfBusinessPhone, u"");
      callback->SetRecipientField(rfMobilePhone, u"");
      callback->SetRecipientField(rfPostalAddress, u"");
      callback->SetRecipientField(rfJobTitle, u"");
      callback->SetRecipientField(6, u"ignored");
      callback->EndRecipient();
    }
    return true;
  }
  bool SendMail(const std::u16string& recipients, const std::u16string& subject, const std::u16string& body) override {
    // Bars join the three parts, so a mail with neither subject nor body ends in two bars.
    sent.push_back(recipients + u"|" + subject + u"|" + body);
    return true;
  }
  bool available = true;
  bool answer = true;
  int selections = 0;
  std::vector<Entry> entries;
  std::vector<std::u16string> sent;
};

struct TeamMailTest : lvtest::TeamViewFixture {
  void SetUp() override {
    TeamViewFixture::SetUp();
    mail = new CServiceObject<FakeMail>();
    GetServiceBroker()->RegisterService(servicehub::kMailServiceGuid, mail);
  }
  void TearDown() override {
    // What this fixture added goes first, before the base fixture takes down its own.
    lvtest::CloseBalloons();
    GetServiceBroker()->UnregisterService(servicehub::kMailServiceGuid);
    TeamViewFixture::TearDown();
  }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    for (int row = 0; row < Grid().RowCount(); ++row) names.push_back(RowMember(row)->GetName());
    return names;
  }
  FakeMail* mail = nullptr;
};

TEST_F(TeamMailTest, PickedEntriesBecomeMembersThatOneUndoTakesBack) {
  mail->entries = {
      {u"cy.dale@example.org", u"", u"", u"Sales"},  // named after its address
      {u"", u"Ann", u"Lee", u""},                    // no address: its name
      {u"al@example.org", u"Ann", u"Lee", u""},      // the full name replaces the address part
      {u"", u"", u"", u"Lost"},                      // neither: skipped
  };
  Open();
  view->OnAddFromAddressBook();
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann", u"Bob", u"cy.dale", u"Ann Lee", u"Ann Lee"}));
  CTeamMember* cy = RowMember(2);
  EXPECT_EQ(std::u16string(cy->GetEmail()), u"cy.dale@example.org");
  EXPECT_EQ(std::u16string(cy->GetDepartment()), u"Sales");
  // Rows 3 and 4 are both named Ann Lee, so only the address tells them apart; equal names are not
  // merged.
  EXPECT_EQ(std::u16string(RowMember(4)->GetEmail()), u"al@example.org");
  view->OnEditUndoClick();
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
  // One undo removed three members and left nothing more to undo, so they were recorded as a
  // single group.
  EXPECT_FALSE(view->UndoManager().CanUndo());
  view->OnEditRedoClick();
  EXPECT_EQ(Names().size(), 5u);
}

TEST_F(TeamMailTest, ACancelledOrEmptyPickLeavesNoUndoStep) {
  Open();
  view->OnAddFromAddressBook();  // the user picked nothing
  mail->entries = {{u"", u"", u"", u""}};
  view->OnAddFromAddressBook();  // nothing taken
  EXPECT_EQ(Names().size(), 2u);
  EXPECT_FALSE(view->UndoManager().CanUndo());
  EXPECT_FALSE(view->IsRecording());
}

TEST_F(TeamMailTest, WithoutAnAddressBookTheErrorShowsAndNothingChanges) {
  Open();
  std::vector<std::u16string> shown;
  // The first pass has no service available, the second has one that answers false. Only the
  // second reaches SelectRecipients, hence one selection but two messages.
  for (bool available : {false, true}) {
    mail->available = available;
    mail->answer = false;
    mail->entries = {{u"x@example.org", u"", u"", u""}};
    lvtest::AnswerMessageBox(mrOk, shown);
    view->OnAddFromAddressBook();
  }
  EXPECT_EQ(mail->selections, 1) << "an unavailable service is not asked";
  EXPECT_EQ(shown, std::vector<std::u16string>(2, LoadLvString(IDS_TEAM_ADDRESS_BOOK_ERROR)));
  EXPECT_EQ(Names().size(), 2u);
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

TEST_F(TeamMailTest, MailGoesToTheSelectedAddressesInRowOrder) {
  AddMember(u"Cy", u"");
  AddMember(u"Di", u"di@example.org");
  Open();
  Grid().ClearSelection();
  view->OnSendEmailClick();
  EXPECT_TRUE(mail->sent.empty()) << "no selection";
  // The rows are Ann, Bob, Cy and Di. They are selected from the bottom up, yet Ann comes before
  // Di in the mail; Cy has no address and is passed over without a balloon, as others have one.
  for (int row : {3, 2, 0}) Grid().SetSelected(row, true);
  view->OnSendEmailClick();
  EXPECT_EQ(mail->sent, (std::vector<std::u16string>{u"ann@example.org; di@example.org||"}));
  EXPECT_TRUE(lvtest::OpenBalloons().empty());
}

TEST_F(TeamMailTest, SelectedMembersWithoutAddressesGetABalloonAndNoMail) {
  AddMember(u"Cy", u"");
  Open();
  view->SetBounds(0, 0, 700, 300);
  view->Show();
  Grid().ClearSelection();
  Grid().SetSelected(2, true);
  view->OnSendEmailClick();
  EXPECT_TRUE(mail->sent.empty());
  EXPECT_EQ(
      lvtest::OpenBalloons(),
      std::vector<std::u16string>{u"None of the selected Team Members have an e-mail address associated with them."});
}

TEST(TeamRecipientCallbackTest, AnEntryNotHandedOverIsFreedAndUnknownFieldsAreIgnored) {
  CProjectDocument project;
  CTeamDocument* team = project.GetTeamDoc();
  // Taken first, so the test does not depend on how many members a new project starts with; the
  // old count is also the index of the member added next.
  const int32_t before = team->GetTeamMembers()->GetCount();
  {
    // The inner block ends the callback's life before the members are counted. A count of before +
    // 1 shows that Left, begun but not ended, never reached the team.
    CRecipientCallback callback(team);
    // Only blanks stand before the @, which leaves no name to use.
    EXPECT_FALSE(callback.BeginRecipient(u"   @example.org"));
    ASSERT_TRUE(callback.BeginRecipient(u"  Dee  "));
    callback.SetRecipientField(trfRole, u"  Lead  ");
    callback.SetRecipientField(42, u"x");
    callback.EndRecipient();
    ASSERT_TRUE(callback.BeginRecipient(u"Left"));  // never ended: freed with the callback
  }
  ASSERT_EQ(team->GetTeamMembers()->GetCount(), before + 1);
  CTeamMember* dee = team->GetTeamMembers()->GetAt(static_cast<uint32_t>(before));
  EXPECT_EQ(std::u16string(dee->GetName()), u"Dee");
  EXPECT_EQ(std::u16string(dee->GetRole()), u"Lead");
}

}  // namespace
