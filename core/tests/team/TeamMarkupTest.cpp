/*
 * Checks the HTML table a team document renders from its member list, first byte for byte against
 * literal strings and then through parsers outside the markup code. The tests build a team in
 * memory, fill it through the helper and the members' setters, and compare the output with the
 * shared head, one row per member and the shared tail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/team/TeamDocument.h"
#include "core/tests/ListMarkupChecks.h"
#include "groundwork/StringUtil.h"

namespace {

// These eight header cells fix the column order that the expected rows below repeat.
const std::string kHead =
    "<HTML><Body><Table Border><TR><TD>*Pic*</TD><TD>Full Name</TD><TD>Job Title</TD><TD>Department</TD>"
    "<TD>E-mail</TD><TD>Business Phone</TD><TD>Mobile Phone</TD><TD>Role</TD></TR>";
const std::string kTail = "</Table></Body></HTML>";

// The tests use the returned pointer for setting fields and do not delete it, since the member
// stays in the team's list.
CTeamMember* AddMember(CTeamDocument& team, const char16_t* name) {
  auto* member = new CTeamMember();
  member->SetName(name);
  team.GetTeamMembers()->Add(member);
  return member;
}

TEST(TeamMarkupTest, OnePartOfHtmlWhateverTheIndexAndAnEmptyTable) {
  CTeamDocument team;
  EXPECT_EQ(team.GetPartCount(), 1u);
  // Index 3 lies beyond the single part and still answers, because the index is ignored; the calls
  // with 7 and 2 below rely on the same rule.
  EXPECT_EQ(team.GetMarkupType(3), ".html");
  // Without members the tail follows the header row directly.
  EXPECT_EQ(team.GetMarkup(0), kHead + kTail);
  AddMember(team, u"Ann");
  EXPECT_EQ(team.GetMarkup(7), team.GetMarkup(0));
  IMarkupSource* source = &team;
  EXPECT_EQ(source->GetMarkup(2), team.GetMarkup(0));
}

TEST(TeamMarkupTest, RowsInListOrderByteForByte) {
  CTeamDocument team;
  AddMember(team, u"Zed");
  CTeamMember* second = AddMember(team, u"<Al> \u00C5se");
  second->SetJobTitle(u"Black Belt");
  second->SetDepartment(u"R&D");
  second->SetEmail(u"al@example.org");
  second->SetBusinessPhone(u"+1 555");
  second->SetMobilePhone(u"\"mobile\"");
  second->SetRole(u"Project Leader");
  // Address and comments have no column, so neither text may appear in the row expected below.
  second->SetAddress(u"very long address", /*rich=*/false);
  second->SetComments(u"<p>notes</p>", /*rich=*/true);
  // Zed's blank fields still give empty cells, which keeps the row at eight. Markup characters
  // come out as entities, and U+00C5 as its two UTF-8 bytes C3 85.
  EXPECT_EQ(team.GetMarkup(0),
            kHead +
                "<TR><TD>PICTURE</TD><TD>Zed</TD><TD></TD><TD></TD><TD></TD><TD></TD><TD></TD><TD></TD></TR>"
                "<TR><TD>PICTURE</TD><TD>&lt;Al&gt; \xC3\x85se</TD><TD>Black Belt</TD><TD>R&amp;D</TD>"
                "<TD>al@example.org</TD><TD>+1 555</TD><TD>&quot;mobile&quot;</TD><TD>Project Leader</TD>"
                "</TR>" +
                kTail);
}

TEST(TeamMarkupTest, OutsideParsersReadTheTableBack) {
  CTeamDocument team;
  std::vector<lvtest::ExpectedRow> expected = {{{"*Pic*"},
                                                {"Full Name"},
                                                {"Job Title"},
                                                {"Department"},
                                                {"E-mail"},
                                                {"Business Phone"},
                                                {"Mobile Phone"},
                                                {"Role"}}};
  // Seven texts per member in column order, without the picture cell. The literal text &amp; has
  // to be escaped once more on output, otherwise a parser would read it back as a bare ampersand.
  const std::vector<std::u16string> rows[] = {
      {u"A & B", u"<lead>", u"\"Ops\" 'x'", u"a@b.c", u"1\r\n2", u"", u"Champion"},
      {u"\u0141ucja \u65E5", u"", u"&amp;", u"", u"", u"+49 \u00B7", u"Team Member"},
  };
  for (const auto& f : rows) {
    CTeamMember* m = AddMember(team, f[0].c_str());
    m->SetJobTitle(f[1].c_str());
    m->SetDepartment(f[2].c_str());
    m->SetEmail(f[3].c_str());
    m->SetBusinessPhone(f[4].c_str());
    m->SetMobilePhone(f[5].c_str());
    m->SetRole(f[6].c_str());
    lvtest::ExpectedRow row = {{"PICTURE"}};
    // Expected cells hold the unescaped text in UTF-8, since a parser has already decoded the
    // entities.
    for (const std::u16string& text : f) row.push_back({groundwork::ToUtf8(text)});
    expected.push_back(row);
  }
  lvtest::CheckListMarkupOutside("team", team.GetMarkup(0), expected, "en-US");
}

}  // namespace
