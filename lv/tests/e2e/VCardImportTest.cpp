// Actions > Add from File... of the team view with the vCards of other programs: a card of
// an old phone without FN comes in named from N, a card of a member already in the team
// updates that member (a role only one may hold stays with that one), a card without a
// name and a file of no card are said so.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/BaseView.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "testkit/TestFiles.h"

namespace {

using VCardImport = e2e::E2eTest;

// The members of that name.
std::vector<CTeamMember*> Named(CTeamDocument& team, std::u16string_view name) {
  std::vector<CTeamMember*> found;
  CTeamMembers* members = team.GetTeamMembers();
  for (int32_t i = 0; i < members->GetCount(); ++i)
    if (CTeamMember* member = members->GetAt(static_cast<uint32_t>(i)); member && member->GetName() == name)
      found.push_back(member);
  return found;
}

TEST_F(VCardImport, CardsOfOtherProgramsComeInNamedAndACardOfAMemberUpdatesThatMember) {
  Start();
  DoubleClickTreeNode(u"Team Members");
  auto* view = dynamic_cast<TBaseView*>(ActiveView());
  ASSERT_NE(view, nullptr);
  auto* team = dynamic_cast<CTeamDocument*>(view->GetDocument());
  ASSERT_NE(team, nullptr);
  // Adds the file of these cards through the menu; the text of the message it shows.
  enum class EMessage { kNone, kOne };
  const auto add = [&](const std::string& name, const std::string& cards, EMessage message) {
    const std::string path = folder + name;
    lvtest::WriteAll(path, cards);
    vcltest::ExpectDialog(u"dlgOpen", [path](vcl::TComponent& dialog) {
      static_cast<vcl::TOpenDialog&>(dialog).FileName = platform::FromUtf8(path);
      return true;
    });
    auto told = std::make_shared<std::u16string>();
    if (message == EMessage::kOne)
      vcltest::ExpectModal(u"TMessageForm", [told](vcl::TCustomForm& box) {
        if (auto* label = dynamic_cast<vcl::TLabel*>(box.FindComponent(u"Message"))) *told = label->Caption();
        box.SetModalResult(vcl::mrOk);
      });
    ClickMenu(u"Actions", u"Add from File...");
    Pump();
    EXPECT_EQ(vcltest::PendingScripts(), 0) << name;
    return *told;
  };

  EXPECT_EQ(add("phone.vcf",
                "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Virtanen;Aino\r\nTEL;CELL:+358 40 1\r\nTEL:+358 9 2\r\n"
                "EMAIL:aino@example.org\r\nROLE:Project Leader\r\nEND:VCARD\r\n"
                "BEGIN:VCARD\r\nVERSION:2.1\r\nTEL:+358 9 3\r\nEND:VCARD\r\n",
                EMessage::kOne),
            u"Cards without a name and group cards were left out: 1.");
  std::vector<CTeamMember*> aino = Named(*team, u"Aino Virtanen");
  ASSERT_EQ(aino.size(), 1u);
  EXPECT_EQ(std::u16string(aino[0]->GetRole()), u"Project Leader");
  EXPECT_EQ(std::u16string(aino[0]->GetMobilePhone()), u"+358 40 1");
  Screenshot("vcard-imported");

  EXPECT_EQ(add("again.vcf",
                "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Aino Virtanen\r\nEMAIL:aino@example.org\r\n"
                "TITLE:Lead Auditor\r\nROLE:Project Leader\r\nEND:VCARD\r\n",
                EMessage::kNone),
            u"");
  aino = Named(*team, u"Aino Virtanen");
  ASSERT_EQ(aino.size(), 1u) << "the second card updates the member";
  EXPECT_EQ(std::u16string(aino[0]->GetJobTitle()), u"Lead Auditor");
  EXPECT_EQ(std::u16string(aino[0]->GetRole()), u"Project Leader");

  const std::u16string none = add("none.vcf", "FN:Outside a card\r\n", EMessage::kOne);
  EXPECT_NE(none.find(u"holds no vCard"), std::u16string::npos) << platform::ToUtf8(none);
}

}  // namespace
