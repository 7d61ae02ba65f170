// Mail to the assignees of the selected tasks through a fake mail service: one mail per
// task in grid order, the addresses of the named team members, the task's rows as text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "lv/services/MailService.h"
#include "lv/tests/taskview/TaskViewFixture.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

// Checks the mails that the view makes for selected tasks, using a fake service that records each
// one and reports success. The fixture registers it with the service broker, where the view looks
// for it, and fills the team with the members whose addresses are expected. Tests set up tasks and
// fields first, open the view, and then read the recorded mails. A test that unregisters the
// service has to register another before it ends, because TearDown unregisters one again.
class CFakeMail : public IMailService {
 public:
  struct Mail {
    std::u16string recipients, subject, body;
  };
  bool IsAvailable() override { return true; }
  bool SelectRecipients(IRecipientCallback*) override { return false; }
  bool SendMail(const std::u16string& recipients, const std::u16string& subject, const std::u16string& body) override {
    sent.push_back({recipients, subject, body});
    return true;
  }
  std::vector<Mail> sent;
};

struct TaskMailTest : lvtest::TaskViewFixture {
  void SetUp() override {
    TaskViewFixture::SetUp();
    // The raw pointer is there for reading the recorded mails, and is used only while the service
    // is registered.
    mail = new CServiceObject<CFakeMail>();
    GetServiceBroker()->RegisterService(servicehub::kMailServiceGuid, mail);
    // The lower-case "ann lee" differs on purpose from the "Ann Lee" assigned in a test, so a
    // match shows that case is ignored.
    for (const auto& [name, email] : {std::pair{u"ann lee", u"ann@example.org"}, std::pair{u"Bob", u"bob@example.org"},
                                      std::pair{u"Cy", u"cy@example.org"}}) {
      auto* member = new CTeamMember(project.GetTeamDoc());
      member->SetName(name);
      member->SetEmail(email);
      project.GetTeamDoc()->GetTeamMembers()->Add(member);
    }
  }
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kMailServiceGuid);
    TaskViewFixture::TearDown();
  }
  CTask* Task(int i) { return Tasks()->GetTasks()->GetAt(i); }
  CServiceObject<CFakeMail>* mail = nullptr;
};

TEST_F(TaskMailTest, EverySelectedTaskIsMailedInGridOrderToTheMembersItNames) {
  Task(0)->SetAssignedTo(u" Ann Lee; bob ");
  // "Nobody" is not a team member and adds no address, while the two spellings of Bob each add
  // one.
  Task(1)->SetAssignedTo(u"Bob;Nobody;bob");
  Open();
  view->NotifyAssignees();  // the fixture opens with one selected row
  // Drops the mail of the row selected on opening, so the count below covers the second call
  // alone.
  mail->sent.clear();
  Grid().ClearSelection();
  for (int row = 0; row < Grid().RowCount(); ++row) Grid().SetSelected(row, true);
  view->NotifyAssignees();
  ASSERT_EQ(mail->sent.size(), 3u);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(mail->sent[row].subject, Grid().Cells(tcSubject, row));
  // Searches by subject, because the grid's order need not be that of the task list. Without a
  // match it returns an empty mail, which would look like a mail without recipients; the count and
  // subject checks above guard against that.
  auto sentFor = [this](CTask* task) {
    for (const auto& m : mail->sent)
      if (m.subject == task->GetSubject()) return m;
    return CFakeMail::Mail{};
  };
  // Each address is followed by "; ", the last one included.
  EXPECT_EQ(sentFor(Task(0)).recipients, u"ann@example.org; bob@example.org; ");
  EXPECT_EQ(sentFor(Task(1)).recipients, u"bob@example.org; bob@example.org; ") << "named twice, mailed twice";
  EXPECT_EQ(sentFor(Task(2)).recipients, u"") << "no assignee: still mailed";
  // Binding the reference to a member of the returned mail keeps the whole temporary alive to the
  // end of the test.
  const std::u16string& body = sentFor(Task(1)).body;
  EXPECT_NE(body.find(u"Measure the baseline"), std::u16string::npos);
  EXPECT_NE(body.find(u"Percent Complete"), std::u16string::npos);
  EXPECT_EQ(body.find(u"Project:"), std::u16string::npos) << "no project service, no project line";
  EXPECT_EQ(body.find(u'\0'), std::u16string::npos);
}

TEST_F(TaskMailTest, NoSelectionOrNoMailServiceSendsNothing) {
  Open();
  Grid().ClearSelection();
  view->NotifyAssignees();
  // Read before the service is unregistered, as the pointer is not used after that.
  EXPECT_TRUE(mail->sent.empty());
  GetServiceBroker()->UnregisterService(servicehub::kMailServiceGuid);
  Grid().SetSelected(0, true);
  view->NotifyAssignees();
  mail = new CServiceObject<CFakeMail>();
  // Gives TearDown a registered service to remove, and the fixture's pointer now names this one.
  GetServiceBroker()->RegisterService(servicehub::kMailServiceGuid, mail);
  EXPECT_TRUE(mail->sent.empty());
}

// Captions and values from the project are escaped in the mail page.
TEST_F(TaskMailTest, TheMailPageEscapesCaptionsAndValues) {
  CCustomCatalogItem* custom = MakeCustom();
  custom->CreateProperty(u"_site", u"Site <script>", u"Site", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                         u"");
  Task(0)->SetSubject(u"A <b> & \"c\"");
  Open();
  const std::u16string page = view->GetTaskMailHtml(Task(0));
  EXPECT_EQ(page.find(u"<script>"), std::u16string::npos);
  EXPECT_NE(page.find(u"Site &lt;script&gt;:"), std::u16string::npos);
  EXPECT_NE(page.find(u"A &lt;b&gt; &amp; &quot;c&quot;"), std::u16string::npos);
  // A search backwards from position 0 can match only at the start, so this tests how the page
  // begins.
  EXPECT_EQ(page.rfind(u"<html><head></head><body><table width=\"100%\"><col width=\"25%\"><col width=\"75%\">", 0),
            0u);
  EXPECT_EQ(view->GetTaskMailHtml(nullptr), u"");
}

}  // namespace
