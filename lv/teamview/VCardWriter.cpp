#include "lv/teamview/VCardWriter.h"

#include <string_view>

#include "core/globaldata/DataStore.h"
#include "core/project/ProjectSummary.h"
#include "core/team/TeamMember.h"
#include "groundwork/RegexUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/teamview/TeamView.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/NxGrid.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char16_t kWordPattern[] = u"[^((\r\n)*\\s)]+";
constexpr char16_t kNumberPattern[] = u"[0-9]+(\\-[0-9]+)?";

// One text value or component, escaped as vCard 3.0 text; CR LF is one line break.
std::string Escaped(std::u16string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\\' || c == u';' || c == u',') {
      out += u'\\';
      out += c;
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += u"\\n";
    } else {
      out += c;
    }
  }
  return platform::ToUtf8(out);
}

// Family name, given name and additional name from at most two cuts at spaces.
std::string StructuredName(const std::u16string& name) {
  const size_t first = name.find(u' ');
  if (first == std::u16string::npos) return Escaped(name);
  const std::u16string given = name.substr(0, first);
  std::u16string rest = name.substr(first + 1);
  const size_t second = rest.find(u' ');
  if (second == std::u16string::npos) return Escaped(rest) + ";" + Escaped(given);
  const std::u16string additional = rest.substr(0, second);
  rest = rest.substr(second + 1);
  return Escaped(rest) + ";" + Escaped(given) + ";" + Escaped(additional);
}

// The words of the text but its last number word, joined by spaces; that number is the
// postal code ("" without one).
void SplitWords(const std::u16string& text, std::u16string& words, std::u16string& postalCode) {
  std::vector<std::u16string> tokens;
  regex_tokenize(text.c_str(), kWordPattern, tokens);
  size_t code = tokens.size();
  for (size_t i = 0; i < tokens.size(); ++i)
    if (regex_match(tokens[i], std::u16string(kNumberPattern))) code = i;
  postalCode = code < tokens.size() ? tokens[code] : u"";
  words.clear();
  for (size_t i = 0; i < tokens.size(); ++i)
    if (i != code) words += (words.empty() ? u"" : u" ") + tokens[i];
}

std::string AddressValue(const std::u16string& address) {
  const size_t lineBreak = address.find(u"\r\n");
  const std::u16string street = address.substr(0, lineBreak);
  const std::u16string rest = lineBreak == std::u16string::npos ? u"" : address.substr(lineBreak + 2);
  std::string value = Escaped(street) + ";";
  if (rest.empty()) return value;
  std::u16string words, postalCode;
  const size_t comma = rest.find(u',');
  if (comma == std::u16string::npos) {
    SplitWords(rest, words, postalCode);
    return value + Escaped(words) + ";;" + Escaped(postalCode) + ";";
  }
  value += Escaped(rest.substr(0, comma)) + ";";
  const std::u16string after = rest.substr(comma + 1);
  if (after.empty()) return value;
  SplitWords(after, words, postalCode);
  if (!words.empty()) value += Escaped(words) + ";";
  return value + Escaped(postalCode) + ";";
}

void AddLine(std::string& card, const char* property, const std::string& value) {
  card += property;
  card += value;
  card += kLineEnd;
}

}  // namespace

std::string WriteVCard(const CTeamMember& member, const std::u16string& organisation) {
  std::string card = std::string("BEGIN:VCARD") + kLineEnd + "VERSION:3.0" + kLineEnd;
  const std::u16string name = member.GetName();
  if (!name.empty()) {
    AddLine(card, "N:", StructuredName(name));
    AddLine(card, "FN:", Escaped(name));
  }
  const std::u16string department = member.GetDepartment();
  if (!department.empty()) AddLine(card, "ORG:", Escaped(organisation) + ";" + Escaped(department));
  const struct {
    const char* property;
    std::u16string value;
  } plain[] = {{"TITLE:", member.GetJobTitle()},
               {"ROLE:", member.GetRole()},
               {"TEL;TYPE=WORK,PREF,VOICE:", member.GetBusinessPhone()},
               {"TEL;TYPE=CELL,VOICE:", member.GetMobilePhone()}};
  for (const auto& line : plain)
    if (!line.value.empty()) AddLine(card, line.property, Escaped(line.value));
  const std::u16string address = member.GetAddress(/*rich=*/false);
  if (!address.empty()) AddLine(card, "ADR;TYPE=WORK:;;", AddressValue(address));
  const std::u16string email = member.GetEmail();
  if (!email.empty()) AddLine(card, "EMAIL;TYPE=INTERNET,PREF:", Escaped(email));
  const std::u16string comments = member.GetComments(/*rich=*/false);
  // Escaped text as every other value: a 3.0 card's readers take no quoted-printable, and
  // raw UTF-8 with soft line breaks there lost them the whole card.
  if (!comments.empty()) AddLine(card, "NOTE:", Escaped(groundwork::Trim(comments.c_str())));
  return card + "END:VCARD" + kLineEnd;
}

std::string WriteVCards(const std::vector<CTeamMember*>& members, const std::u16string& organisation) {
  std::string text;
  for (const CTeamMember* member : members)
    if (member) text += WriteVCard(*member, organisation);
  return text;
}

std::u16string TTeamView::Organisation() const {
  CDataStore* store = m_document ? m_document->GetDataStore() : nullptr;
  CDataItems* items = store ? store->GetDataItems() : nullptr;
  for (int32_t i = 0; items && i < items->GetCount(); ++i) {
    CDataItem* item = items->GetAt(static_cast<uint32_t>(i));
    if (!item || !groundwork::StringsEqual(item->GetItemType(), u"projectsummary", /*caseSensitive=*/false)) continue;
    auto* summary = dynamic_cast<CProjectSummary*>(item);
    return summary ? summary->GetOrganization() : u"";
  }
  return u"";
}

void TTeamView::WriteVCards(ETeamRows rows, vcl::TStream& stream) const {
  const std::string text = ::WriteVCards(ExportedMembers(rows), Organisation());
  if (!text.empty()) stream.Write(text.data(), static_cast<std::int64_t>(text.size()));
}
