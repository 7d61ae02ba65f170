// The vCard 3.0 text of team members: the lines of a card as a table of cases, escaping of
// the text values and components, the note, and the reading back by our reader and by
// another program's.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/project/ProjectSummary.h"
#include "core/team/TeamMember.h"
#include "groundwork/VCardUtil.h"
#include "lv/teamview/VCardWriter.h"
#include "lv/tests/teamview/TeamViewFixture.h"
#include "platform/vcl/Classes.h"
#include "testkit/TestFiles.h"

namespace {

// Checks the vCard text of team members by its exact bytes, by reading it back with VCardParser,
// and by reading it with python3-vobject. Most tests describe a member as Fields, whose defaults
// are empty strings so that a case names just what it needs, and turn it into a CTeamMember with
// Make. Body then writes one card and cuts off its fixed frame, while other tests write whole
// files with WriteVCards. Where vobject cannot be imported, the tests that need it report the
// missing tool and end. The last test writes cards from the rows of an open team view.
struct Fields {
  const char16_t* name = u"";
  const char16_t* department = u"";
  const char16_t* jobTitle = u"";
  const char16_t* role = u"";
  const char16_t* businessPhone = u"";
  const char16_t* mobilePhone = u"";
  const char16_t* address = u"";
  const char16_t* email = u"";
  const char16_t* comments = u"";
};

// Each setter is called even for a field the case left out, so the writer meets empty text there.
// Address and comments go in as plain text, not rich text.
std::unique_ptr<CTeamMember> Make(const Fields& f) {
  auto member = std::make_unique<CTeamMember>();
  member->SetName(f.name);
  member->SetDepartment(f.department);
  member->SetJobTitle(f.jobTitle);
  member->SetRole(f.role);
  member->SetBusinessPhone(f.businessPhone);
  member->SetMobilePhone(f.mobilePhone);
  member->SetAddress(f.address, /*rich=*/false);
  member->SetEmail(f.email);
  member->SetComments(f.comments, /*rich=*/false);
  return member;
}

// The card's lines between VERSION and END.
std::string Body(const Fields& f, const std::u16string& organisation = u"") {
  const std::string card = WriteVCard(*Make(f), organisation);
  const std::string head = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
  const std::string tail = "END:VCARD\r\n";
  // These are EXPECTs because the function returns a value, and ASSERT macros need a function
  // returning void.
  EXPECT_EQ(card.substr(0, head.size()), head);
  EXPECT_EQ(card.substr(card.size() - tail.size()), tail);
  return card.substr(head.size(), card.size() - head.size() - tail.size());
}

// The name is split at each single space: the first word is the given name, the second of three or
// more is the additional name, and the rest is the family name. "Anna Maria van Dyke" thus gives
// "van Dyke;Anna;Maria", and a lone "Cher" counts as family name. In "Jane  Doe" the middle word
// is empty, which leaves the trailing ";". FN keeps the name as typed.
TEST(VCardWriterTest, EachFieldGivesItsLineInTheFixedOrder) {
  struct Case {
    const char* what;
    Fields fields;
    // The organisation appears only together with a department: "Acme" alone gives no ORG line,
    // while a department alone gives "ORG:;Sales" with an empty first component.
    const char16_t* organisation;
    const char* body;
  };
  // Literals such as "\xC3\x98" are split before "deg" because a hex escape takes in every hex
  // digit that follows, and "d" and "e" are such digits. Comments of blanks alone are not empty,
  // so their NOTE line is written, but trimming leaves it without text.
  const Case cases[] = {
      {"a name only", {.name = u"Jane Doe"}, u"", "N:Doe;Jane\r\nFN:Jane Doe\r\n"},
      {"one word", {.name = u"Cher"}, u"", "N:Cher\r\nFN:Cher\r\n"},
      {"three words", {.name = u"Jane Ann Doe"}, u"", "N:Doe;Jane;Ann\r\nFN:Jane Ann Doe\r\n"},
      {"four words", {.name = u"Anna Maria van Dyke"}, u"", "N:van Dyke;Anna;Maria\r\nFN:Anna Maria van Dyke\r\n"},
      {"two spaces", {.name = u"Jane  Doe"}, u"", "N:Doe;Jane;\r\nFN:Jane  Doe\r\n"},
      {"non-ASCII",
       {.name = u"Zoë Ødegård"},
       u"",
       "N:\xC3\x98"
       "deg\xC3\xA5rd;Zo\xC3\xAB\r\nFN:Zo\xC3\xAB \xC3\x98"
       "deg\xC3\xA5rd\r\n"},
      {"no name", {.role = u"Champion"}, u"", "ROLE:Champion\r\n"},
      {"department without summary", {.department = u"Sales"}, u"", "ORG:;Sales\r\n"},
      {"organisation without department", {.jobTitle = u"Buyer"}, u"Acme", "TITLE:Buyer\r\n"},
      {"every line",
       {u"Ann Lee", u"Sales", u"Buyer", u"Champion", u"123", u"456", u"1 Main St", u"a@b.c", u"hi"},
       u"Acme",
       "N:Lee;Ann\r\nFN:Ann Lee\r\nORG:Acme;Sales\r\nTITLE:Buyer\r\nROLE:Champion\r\n"
       "TEL;TYPE=WORK,PREF,VOICE:123\r\nTEL;TYPE=CELL,VOICE:456\r\nADR;TYPE=WORK:;;1 Main St;;;;\r\n"
       "EMAIL;TYPE=INTERNET,PREF:a@b.c\r\nNOTE:hi\r\n"},
      {"blank comments", {.comments = u"   "}, u"", "NOTE:\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Body(c.fields, c.organisation), c.body) << c.what;
}

// ADR has seven components: post office box, extended address, street, locality, region, postal
// code and country. The first two stay empty in these cases, so each value starts with ";;".
TEST(VCardWriterTest, TheAddressGivesStreetLocalityRegionAndPostalCode) {
  struct Case {
    const char16_t* address;
    const char* line;
  };
  // In "Quebec, QC G1V 2M2" the text before the comma is the locality, the next word the region
  // and the rest the code. In "Athens, 115 26" a number follows the comma, so the region stays
  // empty and both words form the code. "Scala B, interno 4" has a comma too, yet it belongs to
  // the street, since the place line "Roma, RM 00184" comes after it.
  const Case cases[] = {
      {u"12 Main St\r\nSpringfield, IL 62704", "ADR;TYPE=WORK:;;12 Main St;Springfield;IL;62704;\r\n"},
      {u"12 Main St\r\nSpringfield 62704", "ADR;TYPE=WORK:;;12 Main St;Springfield;;62704;\r\n"},
      {u"12 Main St", "ADR;TYPE=WORK:;;12 Main St;;;;\r\n"},
      {u"12 Main St\r\nSpringfield,", "ADR;TYPE=WORK:;;12 Main St;Springfield;;;\r\n"},
      {u"12 Main St\r\nSpringfield, 62704", "ADR;TYPE=WORK:;;12 Main St;Springfield;;62704;\r\n"},
      // Only numbers after the street: an empty locality and region, then the code.
      {u"12 Main St\r\n62704", "ADR;TYPE=WORK:;;12 Main St;;;62704;\r\n"},
      // A code of two words, and a country line after the place.
      {u"Ermou 5\r\nAthens, 115 26\r\nGreece", "ADR;TYPE=WORK:;;Ermou 5;Athens;;115 26;Greece\r\n"},
      // Street lines stay in the street together, where address books show them.
      {u"Suite D2-630\r\n2875 Laurier\r\nQuebec, QC G1V 2M2\r\nCanada",
       "ADR;TYPE=WORK:;;Suite D2-630\\n2875 Laurier;Quebec;QC;G1V 2M2;Canada\r\n"},
      {u"Via Roma 1\r\nScala B, interno 4\r\nRoma, RM 00184\r\nItalia",
       "ADR;TYPE=WORK:;;Via Roma 1\\nScala B\\, interno 4;Roma;RM;00184;Italia\r\n"},
      // A place line typed last is no country.
      {u"Building 5\r\n12 Main St\r\nSpringfield, IL 62704",
       "ADR;TYPE=WORK:;;Building 5\\n12 Main St;Springfield;IL;62704;\r\n"},
  };
  // The expected line doubles as the label of a failing case, as these cases carry no name of
  // their own.
  for (const Case& c : cases) EXPECT_EQ(Body({.address = c.address}), c.line) << std::string(c.line);
}

// Text values and structured components escape "\", ";", "," and line breaks, so that a
// ";" in a name cannot shift the components (vCard 3.0 escaped text).
TEST(VCardWriterTest, ValuesAndComponentsAreEscapedAsVCardText) {
  struct Case {
    const char* what;
    Fields fields;
    const char* body;
  };
  // The name is split before its parts are escaped. "Jo;Ann Doe,Jr" has one space, so the parts
  // are "Jo;Ann" and "Doe,Jr", and the one unescaped ";" in the N line is the separator. A CR LF
  // pair becomes a single "\n" escape. Backslashes are doubled once more by the C++ literals, so
  // "R\\\\D" stands for two of them in the card.
  const Case cases[] = {
      {"name", {.name = u"Jo;Ann Doe,Jr"}, "N:Doe\\,Jr;Jo\\;Ann\r\nFN:Jo\\;Ann Doe\\,Jr\r\n"},
      {"backslash", {.jobTitle = u"R\\D"}, "TITLE:R\\\\D\r\n"},
      {"department", {.department = u"Sales; East, North"}, "ORG:;Sales\\; East\\, North\r\n"},
      {"role break", {.role = u"Lead\r\nCoach"}, "ROLE:Lead\\nCoach\r\n"},
      {"street", {.address = u"1; Main, St"}, "ADR;TYPE=WORK:;;1\\; Main\\, St;;;;\r\n"},
      {"plain stays", {.email = u"a.b@c.d"}, "EMAIL;TYPE=INTERNET,PREF:a.b@c.d\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Body(c.fields), c.body) << c.what;
}

// The note is escaped text as the other values are, trimmed; an "=" is only a character.
TEST(VCardWriterTest, TheNoteIsEscapedTextLikeTheOtherValues) {
  // Trimming comes before escaping; otherwise the break at the end would be left as a final "\n"
  // escape.
  EXPECT_EQ(Body({.comments = u"  Call first\r\nMornings only \r\n"}), "NOTE:Call first\\nMornings only\r\n");
  // In quoted-printable text "=41" would stand for "A", so finding it unchanged shows that the
  // note does not use that encoding.
  EXPECT_EQ(Body({.comments = u"=41 is 1+1=2, or; so\\"}), "NOTE:=41 is 1+1=2\\, or\\; so\\\\\r\n");
}

// Another program's reader (python3-vobject) reads every card of a file, with the notes
// that broke it: two lines, a comma, non-ASCII text.
TEST(VCardWriterTest, AnotherProgramsReaderReadsEveryCardAndItsNote) {
  // The import exits with a nonzero status if either Python or the vobject module is absent, so
  // one probe covers both.
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import vobject'").status != 0)
    return lvtest::ReportMissingTool("python3 with vobject (python3-vobject)");
  const Fields people[] = {{.name = u"Ann Lee", .comments = u"Call first\r\nMornings only"},
                           {.name = u"Zoë Ødegård", .comments = u"Grüße, und bis bald; ok"},
                           {.name = u"Dev Patel", .comments = u"=41 \\ done"}};
  std::vector<std::unique_ptr<CTeamMember>> members;
  std::vector<CTeamMember*> pointers;
  // The unique_ptrs own the members and the raw pointers are what WriteVCards takes. When the
  // vector grows it moves the unique_ptrs, not the members, so pointers gathered earlier stay
  // valid.
  for (const Fields& f : people) pointers.push_back(members.emplace_back(Make(f)).get());
  const std::string path = lvtest::Scratch("team.vcf");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Python opens it. Binary mode keeps the CR LF line ends as written.
  std::ofstream(path, std::ios::binary) << WriteVCards(pointers, u"Acme");
  const lvtest::CommandResult read =
      lvtest::RunCommand("/usr/bin/python3 " + lvtest::ShellQuoted(lvtest::DataFile("teamview/read_vcards.py")) + " " +
                         lvtest::ShellQuoted(path));
  ASSERT_EQ(read.status, 0) << read.output;
  EXPECT_EQ(read.output,
            "[[\"Ann Lee\", \"Call first\\nMornings only\"], "
            "[\"Zo\\u00eb \\u00d8deg\\u00e5rd\", \"Gr\\u00fc\\u00dfe, und bis bald; ok\"], "
            "[\"Dev Patel\", \"=41 \\\\ done\"]]\n");
}

// Cards as other programs write them go through the import and out again: python3-vobject
// finds each part of the address in its field, and a second round trip changes nothing.
TEST(VCardWriterTest, AddressesGoOutFieldByFieldAndRoundTripsAreStable) {
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import vobject'").status != 0)
    return lvtest::ReportMissingTool("python3 with vobject (python3-vobject)");
  // Each card is written in a different way: a code of two words, a suite in the extended address,
  // a version 2.1 card with N but no FN and a bare WORK, and a grouped "item1.ADR" with a tab in
  // the name.
  const std::string cards =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Eleni Pappa\r\nADR;TYPE=WORK:;;Ermou 5;Athens;;115 26;Greece\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Simon Perreault\r\n"
      "ADR;TYPE=work:;Suite D2-630;2875 Laurier;Quebec;QC;G1V 2M2;Canada\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Virtanen;Aino\r\nADR;WORK:;;Mannerheimintie 1;Helsinki;;00100;Finland\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Pat\tLee\r\nitem1.ADR;type=pref:;;1 Infinite Loop;Cupertino;CA;95014;USA\r\n"
      "END:VCARD\r\n";
  // The members are kept in the caller's vector, so they live as long as the test needs them. Only
  // name and address are carried over, so other fields come out empty.
  const auto roundTrip = [](const std::string& text, std::vector<std::unique_ptr<CTeamMember>>& members) {
    groundwork::VCardParser parser;
    parser.ParseBuffer(text);
    std::vector<CTeamMember*> pointers;
    // IsLast turns true once Next has gone past the final card, not on that card, so this loop
    // visits the final one too.
    for (parser.First(); !parser.IsLast(); parser.Next()) {
      const groundwork::TeamMemberData card = parser.GetCurrent();
      pointers.push_back(
          members.emplace_back(Make({.name = card.Name.c_str(), .address = card.Address.c_str()})).get());
    }
    return WriteVCards(pointers, u"");
  };
  std::vector<std::unique_ptr<CTeamMember>> first, second;
  const std::string once = roundTrip(cards, first);
  // The first output is compared with the second, not with the input, because the input differs in
  // version and layout from what the writer produces.
  EXPECT_EQ(roundTrip(once, second), once);
  const std::string path = lvtest::Scratch("addresses.vcf");
  std::ofstream(path, std::ios::binary) << once;
  const lvtest::CommandResult read =
      lvtest::RunCommand("/usr/bin/python3 " + lvtest::ShellQuoted(lvtest::DataFile("teamview/read_vcard_fields.py")) +
                         " " + lvtest::ShellQuoted(path));
  ASSERT_EQ(read.status, 0) << read.output;
  // The suite has moved from the extended address into the street as a line of its own, so the
  // second component is empty for every card. The N parts come from the split full name, and the
  // tab in "Pat\tLee" has become a space.
  EXPECT_EQ(
      read.output,
      "[{\"fn\": \"Eleni Pappa\", \"n\": [\"Eleni\", \"Pappa\"], "
      "\"adr\": [\"\", \"\", \"Ermou 5\", \"Athens\", \"\", \"115 26\", \"Greece\"], \"note\": \"\", \"email\": \"\"}, "
      "{\"fn\": \"Simon Perreault\", \"n\": [\"Simon\", \"Perreault\"], "
      "\"adr\": [\"\", \"\", \"Suite D2-630\\n2875 Laurier\", \"Quebec\", \"QC\", \"G1V 2M2\", \"Canada\"], "
      "\"note\": \"\", \"email\": \"\"}, "
      "{\"fn\": \"Aino Virtanen\", \"n\": [\"Aino\", \"Virtanen\"], "
      "\"adr\": [\"\", \"\", \"Mannerheimintie 1\", \"Helsinki\", \"\", \"00100\", \"Finland\"], \"note\": \"\", "
      "\"email\": \"\"}, "
      "{\"fn\": \"Pat Lee\", \"n\": [\"Pat\", \"Lee\"], "
      "\"adr\": [\"\", \"\", \"1 Infinite Loop\", \"Cupertino\", \"CA\", \"95014\", \"USA\"], \"note\": \"\", "
      "\"email\": \"\"}]\n");
}

// A number with an extension, as a "tel:" URI gives it, goes out with its extension (else the
// call reaches a switchboard): python3-vobject reads it so, and our reader again.
TEST(VCardWriterTest, APhoneExtensionComesInAndGoesOutWithItsNumber) {
  groundwork::VCardParser parser;
  parser.ParseBuffer(
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Priya Rao\r\n"
      "TEL;VALUE=uri;TYPE=\"voice,work\":tel:+91-80-5555-0142;ext=207\r\nEND:VCARD\r\n");
  // First must be called before the parser is asked for a card; IsLast right after it would mean
  // that none was found.
  parser.First();
  ASSERT_FALSE(parser.IsLast());
  const groundwork::TeamMemberData card = parser.GetCurrent();
  // The "tel:" scheme is dropped and ";ext=207" becomes " ext. 207". The type "voice,work" puts
  // the number in the business phone.
  EXPECT_EQ(card.BusinessPhone, u"+91-80-5555-0142 ext. 207");
  const std::string written =
      WriteVCard(*Make({.name = card.Name.c_str(), .businessPhone = card.BusinessPhone.c_str()}), u"");
  EXPECT_NE(written.find("TEL;TYPE=WORK,PREF,VOICE:+91-80-5555-0142 ext. 207\r\n"), std::string::npos) << written;
  groundwork::VCardParser again;
  again.ParseBuffer(written);
  again.First();
  ASSERT_FALSE(again.IsLast());
  // Reading the written card must give the same text again, so the extension is neither lost nor
  // added twice on another round.
  EXPECT_EQ(again.GetCurrent().BusinessPhone, card.BusinessPhone);
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import vobject'").status != 0)
    return lvtest::ReportMissingTool("python3 with vobject (python3-vobject)");
  const std::string path = lvtest::Scratch("extension.vcf");
  std::ofstream(path, std::ios::binary) << written;
  const lvtest::CommandResult read =
      lvtest::RunCommand("/usr/bin/python3 -c " +
                         lvtest::ShellQuoted("import sys, vobject\n"
                                             "card = vobject.readOne(open(sys.argv[1], encoding='utf-8').read())\n"
                                             "print(card.tel.value, card.tel.params.get('TYPE'))\n") +
                         " " + lvtest::ShellQuoted(path));
  ASSERT_EQ(read.status, 0) << read.output;
  // The TYPE parameter is read as a list of three values, which shows that the commas in
  // "WORK,PREF,VOICE" separate values and are not escaped.
  EXPECT_EQ(read.output, "+91-80-5555-0142 ext. 207 ['WORK', 'PREF', 'VOICE']\n");
}

// Lines over 75 octets are folded, never inside a character, and read back whole by both
// readers.
TEST(VCardWriterTest, LongLinesAreFoldedAt75Octets) {
  std::u16string note;
  for (int i = 0; i < 30; ++i) note += u"Grüße \u65E5\u672C ";
  // The last blank has to go because the writer trims the note, and the comparison with the parsed
  // comments would then fail. Each repeat takes 15 octets in UTF-8, so the note has 30 * 15 - 1 =
  // 449 of them and needs several folds.
  note = note.substr(0, note.size() - 1);
  const std::string card = WriteVCard(*Make({.name = u"Ann Lee", .comments = note.c_str()}), u"");
  // Each step takes the text up to the next CR LF and goes on 2 octets after it. The line
  // therefore excludes its line end but includes the blank that marks a continuation, which counts
  // towards the 75.
  for (std::size_t at = 0, end; (end = card.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = card.substr(at, end - at);
    EXPECT_LE(line.size(), 75u) << line;
    // After a fold the octet behind the marking blank is tested. UTF-8 continuation octets have
    // the form 10xxxxxx, so a "ü" (C3 BC) cut in two would start the line with BC, and BC & C0
    // gives 80. A line starting with C3 gives C0 and passes.
    EXPECT_NE(static_cast<unsigned char>(line[line[0] == ' ' ? 1 : 0]) & 0xC0, 0x80u) << line;
  }
  EXPECT_NE(card.find("\r\n "), std::string::npos);
  groundwork::VCardParser parser;
  parser.ParseBuffer(card);
  parser.First();
  ASSERT_FALSE(parser.IsLast());
  // Our own reader is checked before the probe for vobject, so this half of the test runs on
  // machines without it as well.
  EXPECT_EQ(parser.GetCurrent().Comments, note);
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import vobject'").status != 0)
    return lvtest::ReportMissingTool("python3 with vobject (python3-vobject)");
  const std::string path = lvtest::Scratch("folded.vcf");
  std::ofstream(path, std::ios::binary) << card;
  const lvtest::CommandResult read =
      lvtest::RunCommand("/usr/bin/python3 " + lvtest::ShellQuoted(lvtest::DataFile("teamview/read_vcards.py")) + " " +
                         lvtest::ShellQuoted(path));
  ASSERT_EQ(read.status, 0) << read.output;
  EXPECT_NE(read.output.find("Gr\\u00fc\\u00dfe \\u65e5\\u672c Gr"), std::string::npos) << read.output;
  // The note has single blanks only, so two in a row would mean that the blank marking a fold was
  // kept as part of the text.
  EXPECT_EQ(read.output.find("  "), std::string::npos) << read.output;
}

TEST(VCardWriterTest, CardsReadBackIntoTheSameFields) {
  // The first person fills every field, with separators and a backslash inside the values; the
  // second has nothing but a name, so the missing lines must read back as empty fields and not
  // take over values of the card before.
  const Fields people[] = {
      {u"Jo;Ann Doe, Jr", u"Sales, East", u"R\\D; Lab", u"Champion", u"+1 555", u"556", u"1 Main St", u"jo@x.org",
       u"=41 first\r\nthen ü"},
      {u"Zoë", u"", u"", u"", u"", u"", u"", u"", u""},
  };
  std::vector<std::unique_ptr<CTeamMember>> members;
  std::vector<CTeamMember*> pointers;
  for (const Fields& f : people) pointers.push_back(members.emplace_back(Make(f)).get());
  const std::string text = WriteVCards(pointers, u"Acme");
  // EF BB BF is the UTF-8 byte order mark; the text must begin with the card itself.
  EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
  groundwork::VCardParser parser;
  parser.ParseBuffer(text);
  parser.First();
  for (const Fields& f : people) {
    ASSERT_FALSE(parser.IsLast());
    const groundwork::TeamMemberData read = parser.GetCurrent();
    EXPECT_EQ(read.Name, f.name);
    EXPECT_EQ(read.Department, f.department);
    EXPECT_EQ(read.JobTitle, f.jobTitle);
    EXPECT_EQ(read.Role, f.role);
    EXPECT_EQ(read.BusinessPhone, f.businessPhone);
    EXPECT_EQ(read.MobilePhone, f.mobilePhone);
    EXPECT_EQ(read.Email, f.email);
    EXPECT_EQ(read.Comments, f.comments);
    parser.Next();
  }
  // After as many Next calls as there are people the parser must be at its end, so no extra card
  // was written. An empty list of members gives empty text, without any frame.
  EXPECT_TRUE(parser.IsLast());
  EXPECT_TRUE(WriteVCards({}, u"").empty());
}

}  // namespace

namespace {

using TeamViewVCardTest = lvtest::TeamViewFixture;

TEST_F(TeamViewVCardTest, TheViewWritesTheRowsInGridOrderWithTheProjectsOrganisation) {
  // The ";" in the organisation must come out escaped, so that the unescaped one before "Sales"
  // still separates organisation and department.
  project.GetProjectSummary()->SetOrganization(u"Acme; Inc");
  ann->SetDepartment(u"Sales");
  Open();
  vcl::TStringStream all;
  // Writing all rows does not depend on the selection: both members appear although the input row
  // is the selected one.
  view->WriteVCards(TTeamView::ETeamRows::kAll, all);
  const std::string& text = all.DataString();
  EXPECT_NE(text.find("ORG:Acme\\; Inc;Sales\r\n"), std::string::npos);
  EXPECT_LT(text.find("FN:Ann"), text.find("FN:Bob"));

  vcl::TStringStream none;
  // The input row stands for no member, so a selection of that row alone writes nothing.
  view->WriteVCards(TTeamView::ETeamRows::kSelected, none);  // the input row is selected
  EXPECT_TRUE(none.DataString().empty());
  // Row 1 is Bob's, so his card must be there and Ann's must not.
  Grid().SelectCell(1, 1);
  vcl::TStringStream selected;
  view->WriteVCards(TTeamView::ETeamRows::kSelected, selected);
  EXPECT_EQ(selected.DataString().find("FN:Ann"), std::string::npos);
  EXPECT_NE(selected.DataString().find("FN:Bob"), std::string::npos);
}

}  // namespace
