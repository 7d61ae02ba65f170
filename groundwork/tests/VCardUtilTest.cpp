#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "groundwork/VCardUtil.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"

namespace {

using groundwork::TeamMemberData;
using groundwork::VCardParser;

std::vector<TeamMemberData> Records(VCardParser& parser) {
  std::vector<TeamMemberData> records;
  for (parser.First(); !parser.IsLast(); parser.Next()) records.push_back(parser.GetCurrent());
  return records;
}

std::vector<TeamMemberData> Parse(const std::string& bytes) {
  VCardParser parser;
  parser.ParseBuffer(bytes);
  return Records(parser);
}

// The one record of a card made of `body` (lines ending in CR LF).
TeamMemberData Card(const std::string& body) {
  const std::vector<TeamMemberData> records = Parse("BEGIN:VCARD\r\nVERSION:3.0\r\n" + body + "END:VCARD\r\n");
  EXPECT_EQ(records.size(), 1u) << body;
  return records.empty() ? TeamMemberData() : records.front();
}

std::string U8(const std::u16string& text) { return platform::ToUtf8(text); }

std::string Utf16Le(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// One content line and the field it sets, as UTF-8.
struct FieldCase {
  const char* line;
  std::u16string TeamMemberData::*field;
  const char* expected;
};

TEST(VCardParser, FieldsOfOneProperty) {
  const FieldCase cases[] = {
      {"FN:Pat Example", &TeamMemberData::Name, "Pat Example"},
      {"FN;CHARSET=UTF-8:Pat", &TeamMemberData::Name, "Pat"},
      {"fn:lower", &TeamMemberData::Name, "lower"},
      {"item1.FN:Grouped", &TeamMemberData::Name, "Grouped"},
      {"FN:Smith\\, Pat\\; Jr\\\\", &TeamMemberData::Name, "Smith, Pat; Jr\\"},
      {"TEL;WORK;VOICE:100", &TeamMemberData::BusinessPhone, "100"},
      {"TEL;TYPE=WORK,PREF,VOICE:100", &TeamMemberData::BusinessPhone, "100"},
      {"tel;type=work:100", &TeamMemberData::BusinessPhone, "100"},
      {"TEL;TYPE=\"work,voice\";VALUE=uri:tel:+1-555-0100;ext=7", &TeamMemberData::BusinessPhone, "+1-555-0100 ext. 7"},
      {"TEL;VALUE=uri;TYPE=\"voice,work\":tel:+91-80-5555-0142;ext=207", &TeamMemberData::BusinessPhone,
       "+91-80-5555-0142 ext. 207"},
      {"TEL;TYPE=work:tel:+1-555-0100;phone-context=example.com;EXT=8;isub=1", &TeamMemberData::BusinessPhone,
       "+1-555-0100 ext. 8"},
      {"TEL;TYPE=work:tel:+1-555-0100;ext=", &TeamMemberData::BusinessPhone, "+1-555-0100"},
      {"TEL;TYPE=work:+1 555 0100 ext. 9", &TeamMemberData::BusinessPhone, "+1 555 0100 ext. 9"},
      {"TEL;WORK;FAX:101", &TeamMemberData::BusinessPhone, ""},
      {"TEL;TYPE=WORK,CELL:102", &TeamMemberData::BusinessPhone, "102"},
      {"TEL;TYPE=WORK,CELL:102", &TeamMemberData::MobilePhone, ""},
      {"TEL;CELL:103", &TeamMemberData::MobilePhone, "103"},
      {"TEL;HOME:104", &TeamMemberData::BusinessPhone, ""},
      {"TEL;TYPE=FAX:104", &TeamMemberData::BusinessPhone, ""},
      {"TEL;PAGER:104", &TeamMemberData::BusinessPhone, ""},
      {"TEL:105", &TeamMemberData::MobilePhone, ""},
      {"EMAIL;TYPE=INTERNET,PREF:a@example.org", &TeamMemberData::Email, "a@example.org"},
      {"EMAIL;PREF=1:b@example.org", &TeamMemberData::Email, "b@example.org"},
      {"EMAIL:only@example.org", &TeamMemberData::Email, "only@example.org"},
      {"TITLE:Engineer", &TeamMemberData::JobTitle, "Engineer"},
      {"ROLE:Sponsor", &TeamMemberData::Role, "Sponsor"},
      {"ORG:Acme;Sales", &TeamMemberData::Department, "Sales"},
      {"ORG:Acme;Sales;East", &TeamMemberData::Department, "Sales;East"},
      {"ORG:Acme", &TeamMemberData::Department, "Acme"},
      {"ORG;CHARSET=UTF-8:Acme;Sales", &TeamMemberData::Department, "Sales"},
      {"ORG:Acme\\; Sons;Sales", &TeamMemberData::Department, "Sales"},
      {"ORG:;Plant\\, North", &TeamMemberData::Department, "Plant, North"},
      {"NOTE:first\\nsecond\\Nthird", &TeamMemberData::Comments, "first\r\nsecond\r\nthird"},
      {"NOTE;ENCODING=QUOTED-PRINTABLE:one=0D=0Atwo=0D=0Athree", &TeamMemberData::Comments, "one\r\ntwo\r\nthree"},
      {"NOTE;QUOTED-PRINTABLE;CHARSET=UTF-8:K=C3=B6ln", &TeamMemberData::Comments, "K\xC3\xB6ln"},
      {"NOTE;ENCODING=QUOTED-PRINTABLE:K=F6ln", &TeamMemberData::Comments, "K\xC3\xB6ln"},
      {"NOTE;ENCODING=QUOTED-PRINTABLE:a=b=3D", &TeamMemberData::Comments, "a=b="},
      // Characters written as they are stay, whatever the escaped bytes beside them are.
      {"NOTE;ENCODING=QUOTED-PRINTABLE:Gr\xC3\xBC=DF=E9", &TeamMemberData::Comments, "Gr\xC3\xBC\xC3\x9F\xC3\xA9"},
      {"NOTE:K=C3=B6ln", &TeamMemberData::Comments, "K=C3=B6ln"},
      {"ADR;WORK:;;Street;Town;Region;Code;Country", &TeamMemberData::Address,
       "Street\r\nTown, Region Code\r\nCountry"},
      {"ADR;WORK:;;Street;Town", &TeamMemberData::Address, "Street\r\nTown"},
      {"ADR;TYPE=work:;;12 Main St\\, Unit 4;Springfield;IL;62704;", &TeamMemberData::Address,
       "12 Main St, Unit 4\r\nSpringfield, IL 62704"},
      {"ADR;HOME:;;Street;Town;Region;Code;Country", &TeamMemberData::Address, ""},
      {"ADR;WORK;FAX:;;Street", &TeamMemberData::Address, ""},
      {"NOTE no colon", &TeamMemberData::Comments, ""},
      // Quotes in the parameters hide their ";" and ":"; a quote left open hides the value.
      {"TEL;X-LABEL=\"a;b:c\";TYPE=CELL:555", &TeamMemberData::MobilePhone, "555"},
      {"FN;X-LABEL=\"open:Pat", &TeamMemberData::Name, ""},
      // Compound values of ASCII lines and of lines with other bytes, quoted-printable or not.
      {"ORG;ENCODING=QUOTED-PRINTABLE:Acme;Qualit=C3=A4t", &TeamMemberData::Department, "Qualit\xC3\xA4t"},
      {"ORG;ENCODING=QUOTED-PRINTABLE:Acme;Gr\xC3\xBC=C3=9F;Nord", &TeamMemberData::Department,
       "Gr\xC3\xBC\xC3\x9F;Nord"},
      {"ADR;WORK:;;Stra\xC3\x9F"
       "e 1\\, Hof;K\xC3\xB6ln",
       &TeamMemberData::Address,
       "Stra\xC3\x9F"
       "e 1, Hof\r\nK\xC3\xB6ln"},
      {"TEL;CELL:tel:+49 221 \xC3\xA4;ext=1", &TeamMemberData::MobilePhone, "+49 221 \xC3\xA4 ext. 1"},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(U8(Card(std::string(c.line) + "\r\n").*c.field), c.expected) << c.line;
  }
}

// Without a WORK number the first one that is not a mobile, fax, home or pager number is
// the business phone, as address books label them; a WORK number wins wherever it stands.
TEST(VCardParser, BusinessPhoneWithoutWorkType) {
  struct Case {
    const char* lines;
    const char* business;
    const char* mobile;
  };
  const Case cases[] = {
      {"item1.TEL;type=pref:+90 212 555-0101\r\nitem1.X-ABLabel:_$!<Main>!$_\r\n", "+90 212 555-0101", ""},
      {"TEL:105\r\n", "105", ""},
      {"TEL;TYPE=VOICE:106\r\nTEL:107\r\n", "106", ""},
      {"TEL;X-NETWORK:108\r\n", "108", ""},
      {"TEL;VALUE=uri:tel:+1-555-0109\r\n", "+1-555-0109", ""},
      {"TEL;HOME:110\r\nTEL;TYPE=FAX:111\r\nTEL;CELL:112\r\nTEL;PAGER:113\r\nTEL;TYPE=MAIN:114\r\n", "114", "112"},
      {"TEL:115\r\nTEL;TYPE=WORK:116\r\n", "116", ""},
      {"TEL;WORK:117\r\nTEL;TYPE=VOICE:118\r\n", "117", ""},
      {"TEL;HOME:119\r\nTEL;CELL:120\r\n", "", "120"},
  };
  for (const Case& c : cases) {
    const TeamMemberData record = Card(c.lines);
    EXPECT_EQ(U8(record.BusinessPhone), c.business) << c.lines;
    EXPECT_EQ(U8(record.MobilePhone), c.mobile) << c.lines;
  }
}

TEST(VCardParser, FieldRulesAcrossLines) {
  // The later line wins; a PREF e-mail beats an earlier plain one, and without one the first e-mail counts.
  TeamMemberData record = Card("FN:One\r\nFN:Two\r\nEMAIL:first@x\r\nEMAIL;PREF:pref@x\r\nEMAIL:third@x\r\n");
  EXPECT_EQ(U8(record.Name), "Two");
  EXPECT_EQ(U8(record.Email), "pref@x");
  EXPECT_EQ(U8(Card("EMAIL:first@x\r\nEMAIL:second@x\r\n").Email), "first@x");

  // Folded lines (blank or tab) and quoted-printable soft breaks continue the line.
  record = Card("NOTE:a long\r\n  note\r\n\t goes on\r\nFN:Pat\r\n");
  EXPECT_EQ(U8(record.Comments), "a long note goes on");
  EXPECT_EQ(U8(record.Name), "Pat");
  record = Card("ADR;WORK;ENCODING=QUOTED-PRINTABLE:;;Street=0D=0A=\r\nFloor;Town;Region;Code;Country\r\n");
  EXPECT_EQ(U8(record.Address), "Street\r\nFloor\r\nTown, Region Code\r\nCountry");
  EXPECT_EQ(U8(Card("ADR;WORK;ENCODING=QUOTED-PRINTABLE:;;Street\r\n").Address), "Street");

  // A note that mentions the end of a card does not end it.
  record = Card("NOTE:write END:VCARD at the end\r\nTITLE:Lead\r\n");
  EXPECT_EQ(U8(record.Comments), "write END:VCARD at the end");
  EXPECT_EQ(U8(record.JobTitle), "Lead");
}

// A card of many properties: each field keeps the last of its lines, also a shorter one after a
// longer, and the properties a record has no field for (a photo, folded and ending in "=",
// or bytes its character set cannot read) leave the others as they are.
TEST(VCardParser, ACardOfManyProperties) {
  const TeamMemberData record = Card(
      "FN:A first and much longer name\r\nN:Name;First\r\n"
      "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n AAAQABAAD/2wBDAAgGBg=\r\n"
      "X-ODD;CHARSET=Shift_JIS:\x81\r\nFN:Pat\r\n"
      "ORG:Acme;Quality;Plant 7\r\nORG:Beta;Lab\r\n"
      "ADR;WORK:;;1 Long Road Name;Springfield;IL;62704;USA\r\nADR;HOME:;;Home\r\nADR;WORK:;;2 Lane\r\n"
      "NOTE:first note\\nwith two lines\r\nNOTE;ENCODING=QUOTED-PRINTABLE:=\r\nlast\r\n"
      "TITLE:Engineer\r\nTITLE:Lead\r\nROLE:Sponsor\r\nROLE:\r\n"
      "TEL;CELL:1\r\nTEL;CELL:tel:2;ext=3\r\nTEL;TYPE=MAIN:4\r\nTEL:5\r\n"
      "EMAIL:one@x\r\nEMAIL:two@x\r\nX-EMAIL;PREF:no@x\r\n");
  EXPECT_EQ(U8(record.Name), "Pat");
  EXPECT_EQ(U8(record.Department), "Lab");
  EXPECT_EQ(U8(record.Address), "2 Lane");
  EXPECT_EQ(U8(record.Comments), "last");
  EXPECT_EQ(U8(record.JobTitle), "Lead");
  EXPECT_EQ(U8(record.Role), "");
  EXPECT_EQ(U8(record.MobilePhone), "2 ext. 3");
  EXPECT_EQ(U8(record.BusinessPhone), "4");
  EXPECT_EQ(U8(record.Email), "one@x");
}

// A group card (4.0's KIND:group, Apple's X-ADDRESSBOOKSERVER-KIND, Evolution's contact list)
// is told from a person's.
TEST(VCardParser, GroupCardsAreToldApart) {
  const std::vector<TeamMemberData> records = Parse(
      "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:The Doe family\r\n"
      "MEMBER:urn:uuid:03a0e51f-d1aa-4385-8a53-e29025acd8af\r\nMEMBER:mailto:jane@example.com\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Team\r\nX-ADDRESSBOOKSERVER-KIND:Group\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:individual\r\nFN:Jane\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Lean-Team S\xC3\xBC"
      "d\r\nX-EVOLUTION-LIST:TRUE\r\n"
      "X-EVOLUTION-LIST-SHOW-ADDRESSES:TRUE\r\n"
      "EMAIL;X-EVOLUTION-DEST-NAME=Yui Nakamura;X-EVOLUTION-DEST-EMAIL=yui@home.example:Yui Nakamura\r\n"
      " <yui@home.example>\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Not a list\r\nX-EVOLUTION-LIST:FALSE\r\nEND:VCARD\r\n");
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0].Kind, groundwork::CardKind::kGroup);
  EXPECT_EQ(records[1].Kind, groundwork::CardKind::kGroup);
  EXPECT_EQ(records[2].Kind, groundwork::CardKind::kPerson);
  EXPECT_EQ(records[3].Kind, groundwork::CardKind::kPerson);
  EXPECT_EQ(records[4].Kind, groundwork::CardKind::kGroup);
  EXPECT_EQ(records[5].Kind, groundwork::CardKind::kPerson);
}

TEST(VCardParser, CardsAndNesting) {
  EXPECT_TRUE(Parse("").empty());
  EXPECT_TRUE(Parse("FN:Stray\nEND:VCARD\n").empty());
  // Case and blanks around the card lines do not matter; parameters do.
  EXPECT_EQ(Parse(" begin:vCard \nFN:A\n End:VCard\n").size(), 1u);
  EXPECT_TRUE(Parse("BEGIN;X=1:VCARD\nFN:A\nEND:VCARD\n").empty());

  const std::vector<TeamMemberData> empty = Parse("BEGIN:VCARD\nEND:VCARD\n");
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_TRUE(empty[0].Name.empty() && empty[0].Address.empty() && empty[0].Comments.empty());

  std::vector<TeamMemberData> records =
      Parse("junk\nBEGIN:VCARD\nFN:A\nEND:VCARD\n\n\nBEGIN:VCARD\nFN:B\nEND:VCARD\nBEGIN:VCARD\nFN:C\nEND:VCARD\n");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(U8(records[0].Name) + U8(records[1].Name) + U8(records[2].Name), "ABC");

  // The inner card comes first; the outer one goes on after it.
  records = Parse("BEGIN:VCARD\nFN:Outer\nBEGIN:VCARD\nFN:Inner\nEND:VCARD\nTITLE:Boss\nEND:VCARD\n");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(U8(records[0].Name), "Inner");
  EXPECT_EQ(U8(records[1].Name), "Outer");
  EXPECT_EQ(U8(records[1].JobTitle), "Boss");

  // A last card without its end still gives its record.
  records = Parse("BEGIN:VCARD\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:Cut");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(U8(records[1].Name), "Cut");
}

TEST(VCardParser, DeepNestingIsCut) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "BEGIN:VCARD\nFN:N" + std::to_string(i) + "\n";
  for (int i = 0; i < 10000; ++i) text += "END:VCARD\n";
  text += "BEGIN:VCARD\nFN:After\nEND:VCARD\n";
  const std::vector<TeamMemberData> records = Parse(text);
  // Eight levels are read; the deeper ones are skipped whole, and the card after them is read.
  ASSERT_EQ(records.size(), static_cast<std::size_t>(VCardParser::kMaxDepth) + 1);
  EXPECT_EQ(U8(records[0].Name), "N7");
  EXPECT_EQ(U8(records[7].Name), "N0");
  EXPECT_EQ(U8(records[8].Name), "After");
}

TEST(VCardParser, TextEncodings) {
  const std::u16string card = u"BEGIN:VCARD\r\nFN:J\u00FCrgen \u0141\u00F3d\u017A \U0001F600\r\nEND:VCARD\r\n";
  const std::string utf8 = platform::ToUtf8(card);
  const std::string expected = platform::ToUtf8(u"J\u00FCrgen \u0141\u00F3d\u017A \U0001F600");
  std::string utf16be = "\xFE\xFF";
  for (char16_t c : card + card) {
    utf16be.push_back(static_cast<char>(c >> 8));
    utf16be.push_back(static_cast<char>(c & 0xFF));
  }
  for (const std::string& bytes : {utf8 + utf8, "\xEF\xBB\xBF" + utf8 + utf8, Utf16Le(card + card), utf16be}) {
    const std::vector<TeamMemberData> records = Parse(bytes);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(U8(records[1].Name), expected);
  }
  // Bytes that are not UTF-8 are Windows-1252.
  const std::vector<TeamMemberData> ansi = Parse("BEGIN:VCARD\nFN:J\xFCrgen \x80\nEND:VCARD\n");
  ASSERT_EQ(ansi.size(), 1u);
  EXPECT_EQ(U8(ansi[0].Name), "J\xC3\xBCrgen \xE2\x82\xAC");
}

// Each line is decoded by itself after unfolding: a fold inside a UTF-8 character, a line in
// another character set, or 8-bit bytes in one line leave the other lines and cards as they are.
TEST(VCardParser, EachLineDecodedAfterUnfolding) {
  const FieldCase cases[] = {
      // Folded at 75 octets between the second and third byte of U+9580.
      {"TITLE:Leiter \xE9\x96\r\n \x80 Abteilung", &TeamMemberData::JobTitle, "Leiter \xE9\x96\x80 Abteilung"},
      {"FN:Zo\xC3\r\n\t\xAB \xC3\x98"
       "deg\xC3\r\n \xA5rd",
       &TeamMemberData::Name,
       "Zo\xC3\xAB \xC3\x98"
       "deg\xC3\xA5rd"},
      {"FN;CHARSET=ISO-8859-1:Zo\xEB", &TeamMemberData::Name, "Zo\xC3\xAB"},
      {"FN;CHARSET=\"iso-8859-2\":\xA3\xF3"
       "d\xBC",
       &TeamMemberData::Name,
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA"},
      {"NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-2:=A3=F3d=BC", &TeamMemberData::Comments,
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA"},
      {"FN;CHARSET=Shift_JIS:\x93\xFA\x96\x7B", &TeamMemberData::Name, "\xE6\x97\xA5\xE6\x9C\xAC"},
      // Without a character set, or with one nobody knows, 8-bit bytes of one line are Windows-1252.
      {"FN:J\xFCrgen \x80", &TeamMemberData::Name, "J\xC3\xBCrgen \xE2\x82\xAC"},
      {"FN;CHARSET=X-UNKNOWN:Stra\xDF"
       "e",
       &TeamMemberData::Name,
       "Stra\xC3\x9F"
       "e"},
      {"FN;CHARSET=UTF-16:Zo\xC3\xAB", &TeamMemberData::Name, "Zo\xC3\xAB"},
  };
  const std::string neighbour = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Qualit\xC3\xA4t\r\nEND:VCARD\r\n";
  for (const FieldCase& c : cases) {
    const std::vector<TeamMemberData> records =
        Parse(neighbour + "BEGIN:VCARD\r\nVERSION:4.0\r\n" + c.line + "\r\nEND:VCARD\r\n" + neighbour);
    ASSERT_EQ(records.size(), 3u) << c.line;
    EXPECT_EQ(U8(records[1].*c.field), c.expected) << c.line;
    EXPECT_EQ(U8(records[0].Name), "Qualit\xC3\xA4t") << c.line;
    EXPECT_EQ(U8(records[2].Name), "Qualit\xC3\xA4t") << c.line;
  }
}

// A line that names a character set: a quoted-printable value is undone to bytes, escaped and
// literal alike, and then decoded whole in that set (a printable byte left as it is, "\\" or
// "{", is the second byte of many double-byte characters); bytes that are all ASCII read as
// they stand only in a set without escapes or shifts. A set in which ASCII does not read as
// itself is read as no set named.
TEST(VCardParser, NamedCharacterSets) {
  const FieldCase cases[] = {
      {"FN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=93=FA=96{=20=95\\=8E=A6=20=83\\=83t=83g", &TeamMemberData::Name,
       "\xE6\x97\xA5\xE6\x9C\xAC \xE8\xA1\xA8\xE7\xA4\xBA \xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88"},
      {"FN;CHARSET=BIG5;ENCODING=QUOTED-PRINTABLE:=B3\\=A5\\=BB\\", &TeamMemberData::Name,
       "\xE8\xA8\xB1\xE5\x8A\x9F\xE8\x93\x8B"},
      {"FN;CHARSET=ISO-2022-JP;ENCODING=QUOTED-PRINTABLE:=1B$BF|K\\=1B(B=20=1B$BI=3D<(=1B(B", &TeamMemberData::Name,
       "\xE6\x97\xA5\xE6\x9C\xAC \xE8\xA1\xA8\xE7\xA4\xBA"},
      {"ADR;WORK;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:;;=95\\=8E=A6=92=CA=82=E8;=93=8C=8B=9E;;100-0001;=93=FA="
       "96{",
       &TeamMemberData::Address,
       "\xE8\xA1\xA8\xE7\xA4\xBA\xE9\x80\x9A\xE3\x82\x8A\r\n\xE6\x9D\xB1\xE4\xBA\xAC, "
       "100-0001\r\n\xE6\x97\xA5\xE6\x9C\xAC"},
      // Raw values whose bytes are all ASCII, in sets that shift.
      {"FN;CHARSET=ISO-2022-JP:\x1B$BF|K\\8l\x1B(B", &TeamMemberData::Name, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
      {"FN;CHARSET=UTF-7:Jos+AOk-", &TeamMemberData::Name, "Jos\xC3\xA9"},
      {"FN;CHARSET=HZ-GB-2312:~{<:Ky2;S{~}", &TeamMemberData::Name, "\xE5\xB7\xB1\xE6\x89\x80\xE4\xB8\x8D\xE6\xAC\xB2"},
      // A line that names no set reads as before; a stateless set keeps its ASCII.
      {"NOTE;ENCODING=QUOTED-PRINTABLE:Gr\xC3\xBC=DF", &TeamMemberData::Comments, "Gr\xC3\xBC\xC3\x9F"},
      {"FN;CHARSET=SHIFT_JIS:Pat \\, Lee", &TeamMemberData::Name, "Pat , Lee"},
  };
  for (const FieldCase& c : cases) EXPECT_EQ(U8(Card(std::string(c.line) + "\r\n").*c.field), c.expected) << c.line;

  for (const char* set : {"UCS-2", "unicode", "csUnicode", "ISO-10646-UCS-2", "UnicodeLittle", "windows-1200", "UCS-4",
                          "BOCU-1", "ebcdic-cp-us", "IBM037", "UTF-16", "UTF-32"}) {
    EXPECT_EQ(U8(Card(std::string("FN;CHARSET=") + set + ":J\xFCrgen Doe\r\n").Name), "J\xC3\xBCrgen Doe") << set;
    EXPECT_EQ(U8(Card(std::string("FN;CHARSET=") + set + ":Jane Doe\r\n").Name), "Jane Doe") << set;
  }
}

// Cards of old phones and address books: a name made from N when FN is missing, and the
// first address that is not HOME when none is WORK, as with the phones.
TEST(VCardParser, NamesFromNAndAddressesWithoutWork) {
  const FieldCase cases[] = {
      {"N:Virtanen;Aino\r\nTEL:1\r\nTEL;CELL:2", &TeamMemberData::Name, "Aino Virtanen"},
      {"N:van Dyke;Anna;Maria;Dr.;PhD", &TeamMemberData::Name, "Anna Maria van Dyke"},
      {"N:Cher", &TeamMemberData::Name, "Cher"},
      {"N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen", &TeamMemberData::Name,
       "J\xC3\xBCrgen M\xC3\xBCller"},
      {"N:;;;;", &TeamMemberData::Name, ""},
      {"N:Doe;Jane\r\nFN:J. Doe", &TeamMemberData::Name, "J. Doe"},
      {"FN:J. Doe\r\nN:Doe;Jane", &TeamMemberData::Name, "J. Doe"},
      {"item4.ADR;type=pref:;;1 Infinite Loop;Cupertino;CA;95014;USA\r\nitem4.X-ABLabel:_$!<Work>!$_",
       &TeamMemberData::Address, "1 Infinite Loop\r\nCupertino, CA 95014\r\nUSA"},
      {"item1.ADR:;;Main St 1;Oslo;;0150;Norway\r\nitem1.X-ABLabel:Office", &TeamMemberData::Address,
       "Main St 1\r\nOslo, 0150\r\nNorway"},
      {"adr:;;Untyped 2;Town", &TeamMemberData::Address, "Untyped 2\r\nTown"},
      {"ADR;HOME:;;Home 1;Town\r\nADR;TYPE=POSTAL:;;Box 2;Town", &TeamMemberData::Address, "Box 2\r\nTown"},
      {"ADR;HOME:;;Home 1;Town", &TeamMemberData::Address, ""},
      {"ADR:;;Other;Town\r\nADR;WORK:;;Work;Town\r\nADR:;;Later;Town", &TeamMemberData::Address, "Work\r\nTown"},
      {"ADR:;;First;Town\r\nADR:;;Second;Town", &TeamMemberData::Address, "First\r\nTown"},
      // The several values of one name part are joined by blanks, an escaped comma kept.
      {"N:Garc\xC3\xAD"
       "a M\xC3\xA1rquez;Jos\xC3\xA9,Mar\xC3\xAD"
       "a;;;Jr.",
       &TeamMemberData::Name,
       "Jos\xC3\xA9 Mar\xC3\xAD"
       "a Garc\xC3\xAD"
       "a M\xC3\xA1rquez"},
      {"N:Doe;Jane,,Ann;Lee,Kim", &TeamMemberData::Name, "Jane Ann Lee Kim Doe"},
      {"N:Doe\\, Jr.;Jane", &TeamMemberData::Name, "Jane Doe, Jr."},
      // E-mail as the phones: PREF, then WORK, then the first not HOME, then the first.
      {"EMAIL;TYPE=INTERNET;TYPE=HOME:home@x\r\nEMAIL;TYPE=INTERNET;TYPE=WORK:work@x", &TeamMemberData::Email,
       "work@x"},
      {"EMAIL;TYPE=HOME:home@x\r\nEMAIL:plain@x\r\nEMAIL;TYPE=WORK:work@x", &TeamMemberData::Email, "work@x"},
      {"EMAIL;TYPE=HOME:home@x\r\nEMAIL;TYPE=INTERNET:plain@x", &TeamMemberData::Email, "plain@x"},
      {"EMAIL;TYPE=WORK:work@x\r\nEMAIL;TYPE=HOME,PREF:pref@x", &TeamMemberData::Email, "pref@x"},
      {"EMAIL;PREF=1:pref@x\r\nEMAIL;TYPE=WORK:work@x", &TeamMemberData::Email, "pref@x"},
      {"EMAIL;TYPE=HOME:home@x\r\nEMAIL;TYPE=HOME:second@x", &TeamMemberData::Email, "home@x"},
  };
  for (const FieldCase& c : cases) EXPECT_EQ(U8(Card(std::string(c.line) + "\r\n").*c.field), c.expected) << c.line;
}

// Real-world layouts: the two examples of the 3.0 and 4.0 standards, an Evolution-style and a
// Thunderbird-style export, and the team view's own export.
TEST(VCardParser, ExportsOfOtherPrograms) {
  const std::string rfc2426 =
      "BEGIN:vCard\r\nVERSION:3.0\r\nFN:Frank Dawson\r\nORG:Lotus Development Corporation\r\n"
      "ADR;TYPE=WORK,POSTAL,PARCEL:;;6544 Battleford Drive\r\n ;Raleigh;NC;27613-3502;U.S.A.\r\n"
      "TEL;TYPE=VOICE,MSG,WORK:+1-919-676-9515\r\nTEL;TYPE=FAX,WORK:+1-919-676-9564\r\n"
      "EMAIL;TYPE=INTERNET,PREF:Frank_Dawson@Lotus.com\r\nEMAIL;TYPE=INTERNET:fdawson@earthlink.net\r\n"
      "URL:http://home.earthlink.net/~fdawson\r\nEND:vCard\r\n";
  TeamMemberData r = Parse(rfc2426).at(0);
  EXPECT_EQ(U8(r.Name), "Frank Dawson");
  EXPECT_EQ(U8(r.Department), "Lotus Development Corporation");
  EXPECT_EQ(U8(r.Address), "6544 Battleford Drive\r\nRaleigh, NC 27613-3502\r\nU.S.A.");
  EXPECT_EQ(U8(r.BusinessPhone), "+1-919-676-9515");
  EXPECT_EQ(U8(r.Email), "Frank_Dawson@Lotus.com");

  const std::string rfc6350 =
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Simon Perreault\r\nN:Perreault;Simon;;;ing. jr,M.Sc.\r\n"
      "GENDER:M\r\nLANG;PREF=1:fr\r\nORG;TYPE=work:Viagenie\r\n"
      "ADR;TYPE=work:;Suite D2-630;2875 Laurier;\r\n Quebec;QC;G1V 2M2;Canada\r\n"
      "TEL;VALUE=uri;TYPE=\"work,voice\";PREF=1:tel:+1-418-656-9254;ext=102\r\n"
      "TEL;VALUE=uri;TYPE=\"work,cell,voice,video,text\":tel:+1-418-262-6501\r\n"
      "EMAIL;TYPE=work:simon.perreault@viagenie.ca\r\nTZ:-0500\r\nEND:VCARD\r\n";
  r = Parse(rfc6350).at(0);
  EXPECT_EQ(U8(r.Name), "Simon Perreault");
  EXPECT_EQ(U8(r.Department), "Viagenie");
  EXPECT_EQ(U8(r.Address), "Suite D2-630\r\n2875 Laurier\r\nQuebec, QC G1V 2M2\r\nCanada");
  EXPECT_EQ(U8(r.BusinessPhone), "+1-418-262-6501");  // the later work line wins
  EXPECT_EQ(U8(r.Email), "simon.perreault@viagenie.ca");

  const std::string evolution =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:pas-id-1\r\nFN:Ana Souza\r\nN:Souza;Ana;;;\r\nTITLE:Black Belt\r\n"
      "ORG:Acme;Quality\r\nTEL;TYPE=WORK,VOICE:+55 11 5555 0101\r\nTEL;TYPE=CELL:+55 11 9999 0101\r\n"
      "EMAIL;TYPE=WORK;X-EVOLUTION-UI-SLOT=1:ana@acme.example\r\nX-EVOLUTION-FILE-AS:Souza\\, Ana\r\n"
      "NOTE:Leads the line 3 project\\, due in May.\\nAsk about the\r\n  gauges.\r\nEND:VCARD\r\n";
  r = Parse(evolution).at(0);
  EXPECT_EQ(U8(r.JobTitle), "Black Belt");
  EXPECT_EQ(U8(r.Department), "Quality");
  EXPECT_EQ(U8(r.BusinessPhone), "+55 11 5555 0101");
  EXPECT_EQ(U8(r.MobilePhone), "+55 11 9999 0101");
  EXPECT_EQ(U8(r.Email), "ana@acme.example");
  EXPECT_EQ(U8(r.Comments), "Leads the line 3 project, due in May.\r\nAsk about the gauges.");

  const std::string thunderbird =
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Lee Chen\r\nN:Chen;Lee;;;\r\nEMAIL;PREF=1:lee@work.example\r\n"
      "EMAIL:lee@home.example\r\nTEL;TYPE=work;VALUE=TEXT:555-0102\r\nTEL;TYPE=cell;VALUE=TEXT:555-0103\r\n"
      "item1.ORG:Plant;Maintenance\r\nitem1.X-ABLABEL:Company\r\nNOTE:Night shift\r\nEND:VCARD\r\n";
  r = Parse(thunderbird).at(0);
  EXPECT_EQ(U8(r.Email), "lee@work.example");
  EXPECT_EQ(U8(r.BusinessPhone), "555-0102");
  EXPECT_EQ(U8(r.MobilePhone), "555-0103");
  EXPECT_EQ(U8(r.Department), "Maintenance");
  EXPECT_EQ(U8(r.Comments), "Night shift");

  const std::string own =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:van Dyke;Anna;Maria\r\nFN:Anna Maria van Dyke\r\nORG:;Logistics\r\n"
      "TITLE:Analyst\r\nROLE:Member\r\nTEL;TYPE=WORK,PREF,VOICE:100\r\nTEL;TYPE=CELL,VOICE:200\r\n"
      "ADR;TYPE=WORK:;;12 Main St;Springfield;IL;62704;\r\nEMAIL;TYPE=INTERNET,PREF:anna@example.org\r\n"
      "NOTE;ENCODING=QUOTED-PRINTABLE:Call first=0D=0A=\r\nMornings only; 50% =\r\nEND:VCARD\r\n";
  // (A soft break at the very end never swallows the card's END line.)
  r = Parse(own).at(0);
  EXPECT_EQ(U8(r.Name), "Anna Maria van Dyke");
  EXPECT_EQ(U8(r.Department), "Logistics");
  EXPECT_EQ(U8(r.Role), "Member");
  EXPECT_EQ(U8(r.Address), "12 Main St\r\nSpringfield, IL 62704");
  EXPECT_EQ(U8(r.Comments), "Call first\r\nMornings only; 50% ");
  EXPECT_EQ(U8(r.MobilePhone), "200");

  // Each layout reads the same through a BOM, UTF-16 and Windows-1252 (all ASCII here).
  for (const std::string* text : {&rfc2426, &rfc6350, &evolution, &thunderbird, &own}) {
    const std::string bytes = *text;
    const TeamMemberData plain = Parse(bytes).at(0);
    for (const std::string& form : {"\xEF\xBB\xBF" + bytes, Utf16Le(platform::FromUtf8(bytes))}) {
      const TeamMemberData again = Parse(form).at(0);
      EXPECT_EQ(again.Name, plain.Name);
      EXPECT_EQ(again.Address, plain.Address);
      EXPECT_EQ(again.Comments, plain.Comments);
    }
  }
}

TEST(VCardParser, ParseFile) {
  VCardParser parser;
  parser.ParseFile(nullptr);
  parser.ParseFile(u"/nonexistent/none.vcf");
  EXPECT_TRUE(Records(parser).empty());

  const std::string first = lvtest::FreshPath("vcard/first.vcf");
  const std::string second = lvtest::FreshPath("vcard/second.vcf");
  lvtest::WriteAll(first, "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n");
  lvtest::WriteAll(second, "BEGIN:VCARD\nFN:B\nEND:VCARD\n");
  parser.ParseFile(platform::FromUtf8(first).c_str());
  parser.ParseFile(platform::FromUtf8(second).c_str());
  std::vector<TeamMemberData> records = Records(parser);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(U8(records[0].Name) + U8(records[1].Name), "AB");

  // The file is read in blocks: a fold, a character and a soft break across the ends of
  // blocks come together as in a short file.
  for (const std::size_t at : {std::size_t{65535}, std::size_t{65536}, std::size_t{65537}}) {
    const std::string head = "BEGIN:VCARD\r\nNOTE:";
    std::string note = head + std::string(at - head.size() - 2, 'n');
    note += "\r\n \xC3\xA4\r\nTITLE;ENCODING=QUOTED-PRINTABLE:=C3=\r\n=A4\r\nEND:VCARD\r\n";
    const std::string blocks = lvtest::FreshPath("vcard/blocks.vcf");
    lvtest::WriteAll(blocks, note);
    VCardParser blockParser;
    blockParser.ParseFile(platform::FromUtf8(blocks).c_str());
    records = Records(blockParser);
    ASSERT_EQ(records.size(), 1u) << at;
    EXPECT_EQ(U8(records[0].Comments), std::string(at - head.size() - 2, 'n') + "\xC3\xA4") << at;
    EXPECT_EQ(U8(records[0].JobTitle), "\xC3\xA4") << at;
  }

  // A file over the whole-file bound is read in pieces of a mebibyte, and a fold, a
  // character and a soft break across their ends come together as in a short file.
  for (const std::size_t at : {std::size_t{1} << 20, (std::size_t{1} << 20) + 1, (std::size_t{1} << 20) + 2}) {
    const std::string head = "BEGIN:VCARD\r\nFN:Big\r\nNOTE:";
    const std::string text = std::string(at - head.size() - 2, 'n');
    const std::string big = lvtest::FreshPath("vcard/big.vcf");
    lvtest::WriteAll(big, head + text +
                              "\r\n \xC3\xA4\r\nTITLE;ENCODING=QUOTED-PRINTABLE:=C3=\r\n=A4\r\nEND:VCARD\r\n" +
                              std::string(VCardParser::kMaxFileSize, '\n'));
    VCardParser bigParser;
    EXPECT_EQ(bigParser.ParseFile(platform::FromUtf8(big).c_str()), groundwork::VCardRead::kRead);
    records = Records(bigParser);
    ASSERT_EQ(records.size(), 1u) << at;
    EXPECT_EQ(U8(records[0].Name), "Big");
    EXPECT_EQ(U8(records[0].Comments), text + "\xC3\xA4") << at;
    EXPECT_EQ(U8(records[0].JobTitle), "\xC3\xA4") << at;
  }
}

}  // namespace

namespace {

// Quoted-printable values as python3's quopri writes them: soft breaks every 76 columns,
// "=" and non-ASCII bytes escaped, the bytes UTF-8 or Windows-1252.
// A file over the whole-file bound is read as a stream: 500 members with 40 KB photos (an
// ordinary directory export of 20 MB), in UTF-8 and in UTF-16, give every member, the
// photos passed over. A file that gives nobody says why.
TEST(VCardParser, LargeFilesAreStreamedAndAFileOfNoCardSaysWhy) {
  std::string photo = "PHOTO;ENCODING=b;TYPE=JPEG:";
  for (int line = 0; line < 540; ++line) photo += std::string(line ? " " : "") + std::string(74, 'Q') + "\r\n";
  std::string cards;
  for (int i = 0; i < 500; ++i)
    cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Member " + std::to_string(i) + "\r\n" + photo +
             "NOTE;ENCODING=QUOTED-PRINTABLE:K=C3=B6ln=0D=0A=\r\nsecond\r\nEND:VCARD\r\n";
  ASSERT_GT(cards.size(), VCardParser::kMaxFileSize);
  const std::string utf8 = lvtest::Scratch("large.vcf"), utf16 = lvtest::Scratch("large16.vcf");
  lvtest::WriteAll(utf8, cards);
  lvtest::WriteAll(utf16, Utf16Le(platform::FromUtf8(cards)));
  for (const std::string& path : {utf8, utf16}) {
    VCardParser parser;
    EXPECT_EQ(parser.ParseFile(platform::FromUtf8(path).c_str()), groundwork::VCardRead::kRead) << path;
    const std::vector<TeamMemberData> records = Records(parser);
    ASSERT_EQ(records.size(), 500u) << path;
    EXPECT_EQ(U8(records[499].Name), "Member 499");
    EXPECT_EQ(U8(records[250].Comments), "K\xC3\xB6ln\r\nsecond");
  }

  const std::string none = lvtest::Scratch("none.vcf"), huge = lvtest::Scratch("huge.vcf");
  lvtest::WriteAll(none, "FN:Outside a card\r\n");
  lvtest::WriteAll(huge, "");
  std::filesystem::resize_file(huge, VCardParser::kMaxStreamedSize + 1);  // sparse
  const struct {
    std::string path;
    groundwork::VCardRead read;
  } cases[] = {{none, groundwork::VCardRead::kNoCard},
               {huge, groundwork::VCardRead::kTooLarge},
               {lvtest::Scratch("missing.vcf"), groundwork::VCardRead::kUnreadable}};
  for (const auto& c : cases) {
    VCardParser parser;
    EXPECT_EQ(parser.ParseFile(platform::FromUtf8(c.path).c_str()), c.read) << c.path;
    EXPECT_TRUE(Records(parser).empty());
  }
  std::filesystem::remove(huge);
}

// A physical line longer than the line bound is passed over to its line feed, whole or
// streamed, however the pieces cut it: text inside it at a piece's edge never starts a line,
// and the line after it is read as its own. Through small bounds, then as a file of the
// size that streams.
TEST(VCardParser, ALineOverTheBoundIsPassedOverToItsLineFeed) {
  // `prefix`, then a value of `size` bytes with lines of a card planted at the edges of
  // pieces of `piece` bytes after the prefix.
  const auto planted = [](const std::string& prefix, std::size_t size, std::size_t piece) {
    std::string text = prefix + std::string(size, 'v');
    std::size_t at = (prefix.size() / piece + 1) * piece;
    for (const std::string_view line : {"EMAIL;PREF:evil@example.com", "BEGIN:VCARD", "FN:Injected Member"}) {
      text.replace(at, line.size(), line);
      at += piece;
    }
    return text;
  };
  const std::string head = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Victim\r\n";
  const std::string after = "TITLE:After\r\nEND:VCARD\r\n";
  const VCardParser::Bounds bounds{64, 256};
  const struct {
    const char* what;
    std::string card;
  } cases[] = {
      {"a long NOTE", planted(head + "NOTE:", 1000, 64) + "\r\n" + after},
      {"a long NOTE folded on", planted(head + "NOTE:", 1000, 64) + "\r\n more\r\n" + after},
      {"a NOTE grown long by a fold", planted(head + "NOTE:short\r\n ", 1000, 64) + "\r\n" + after},
      {"a long soft-broken value",
       planted(head + "NOTE;ENCODING=QUOTED-PRINTABLE:", 900, 64) + "=\r\nFN:Injected\r\n" + after},
      {"a long photo", planted(head + "PHOTO;ENCODING=b:", 700, 64) + "\r\n" + after},
      {"a long line cut before its CR", planted(head + "NOTE:", 252, 64) + "\r\n" + after},
  };
  for (const auto& c : cases) {
    VCardParser whole(bounds), streamed(bounds);
    whole.ParseBuffer(c.card);
    std::istringstream in(c.card);
    EXPECT_EQ(streamed.ParseStream(in), groundwork::VCardRead::kRead);
    for (VCardParser* parser : {&whole, &streamed}) {
      const std::vector<TeamMemberData> records = Records(*parser);
      ASSERT_EQ(records.size(), 1u) << c.what;
      EXPECT_EQ(U8(records[0].Name), "Victim") << c.what;
      EXPECT_EQ(U8(records[0].Email), "") << c.what;
      EXPECT_EQ(U8(records[0].Comments), "") << c.what;
      EXPECT_EQ(U8(records[0].JobTitle), "After") << c.what;
    }
  }

  // A file that streams: a NOTE of 7 MiB with the planted lines at the edges of the
  // mebibyte pieces, and a second card after it.
  const std::string path = lvtest::Scratch("overlong.vcf");
  std::string file = planted(head + "NOTE:", 7u << 20, VCardParser::kPieceSize) + "\r\n" + after;
  file += "BEGIN:VCARD\r\nFN:Second\r\nEND:VCARD\r\n" + std::string(VCardParser::kMaxFileSize, '\n');
  lvtest::WriteAll(path, file);
  VCardParser parser;
  EXPECT_EQ(parser.ParseFile(platform::FromUtf8(path).c_str()), groundwork::VCardRead::kRead);
  const std::vector<TeamMemberData> records = Records(parser);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(U8(records[0].Name), "Victim");
  EXPECT_EQ(U8(records[0].Email), "");
  EXPECT_EQ(records[0].Comments.size(), 0u);
  EXPECT_EQ(U8(records[0].JobTitle), "After");
  EXPECT_EQ(U8(records[1].Name), "Second");
  std::filesystem::remove(path);
}

// Whether a line over the bound soft-breaks into the next is decided alike, whole or
// streamed, at any bounds: here its colon lies past the part of the line a stream holds
// when it finds the line too long.
TEST(VCardParser, ALongLinesSoftBreakIsReadAlikeWholeOrStreamed) {
  const std::string card = "BEGIN:VCARD\r\nFN:Victim\r\nNOTE;ENCODING=QUOTED-PRINTABLE;X-PAD=" + std::string(60, 'p') +
                           ":" + std::string(40, 'v') + "=\r\nFN:Injected\r\nEND:VCARD\r\n";
  for (const VCardParser::Bounds bounds : {VCardParser::Bounds{5, 40}, VCardParser::Bounds{16, 16},
                                           VCardParser::Bounds{40, 40}, VCardParser::Bounds{64, 64}}) {
    SCOPED_TRACE(std::to_string(bounds.pieceSize) + ", " + std::to_string(bounds.maxLineSize));
    VCardParser whole(bounds), streamed(bounds);
    whole.ParseBuffer(card);
    std::istringstream in(card);
    streamed.ParseStream(in);
    const std::vector<TeamMemberData> wholeRecords = Records(whole), streamedRecords = Records(streamed);
    ASSERT_EQ(wholeRecords.size(), 1u);
    ASSERT_EQ(streamedRecords.size(), 1u);
    EXPECT_EQ(U8(streamedRecords[0].Name), U8(wholeRecords[0].Name));
  }
}

TEST(VCardParser, QuotedPrintableAgreesWithQuopri) {
  const std::string text =
      "Stra\xC3\x9F"
      "e 5 = Gr\xC3\xB6\xC3\x9F"
      "e; 50% of the \xE2\x82\xAC budget, a long line that needs "
      "several soft breaks to fit into seventy-six columns, tab\there";
  for (const char* codec : {"utf-8", "cp1252"}) {
    const std::string encoded = lvtest::RunTool(
        "printf %s " + lvtest::ShellQuoted(text) +
        " | python3 -c 'import sys,quopri; sys.stdout.buffer.write(quopri.encodestring(sys.stdin.buffer.read()"
        ".decode(\"utf-8\").encode(\"" +
        std::string(codec) + "\")))'");
    ASSERT_FALSE(encoded.empty()) << "python3 did not run";
    ASSERT_NE(encoded.find("=\n"), std::string::npos) << encoded;
    const TeamMemberData record = Card("NOTE;ENCODING=QUOTED-PRINTABLE:" + encoded + "\r\n");
    EXPECT_EQ(U8(record.Comments), text) << codec << ": " << encoded;
  }
}

}  // namespace
