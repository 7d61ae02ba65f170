#include "lv/teamview/VCardWriter.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "core/globaldata/DataStore.h"
#include "core/project/ProjectSummary.h"
#include "core/team/TeamMember.h"
#include "groundwork/StringUtil.h"
#include "lv/teamview/TeamView.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/NxGrid.h"

namespace {

constexpr char kLineEnd[] = "\r\n";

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

// The address's non-empty lines, as the import built them: street lines, then locality,
// region and postal code on one line, then the country.
std::vector<std::u16string> AddressLines(const std::u16string& address) {
  std::vector<std::u16string> lines;
  for (std::size_t start = 0; start <= address.size();) {
    std::size_t end = address.find(u'\n', start);
    if (end == std::u16string::npos) end = address.size();
    std::u16string line = groundwork::Trim(address.substr(start, end - start).c_str());
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool HoldsDigit(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return platform::IsAsciiDigit(c); });
}

// Locality, region and postal code from the place line: the locality before its first comma,
// the postal code the words at its end that hold a digit ("115 26", "G1V 2M2", "62704"), the
// region the words between. Without a comma the words before the code are the locality.
std::array<std::u16string, 3> PlaceParts(const std::u16string& place) {
  const std::size_t comma = place.find(u',');
  std::array<std::u16string, 3> parts;
  std::vector<std::u16string> words;
  groundwork::Split(place.substr(comma == std::u16string::npos ? 0 : comma + 1).c_str(), words, u" \t",
                    /*skipEmpty=*/true);
  std::size_t code = words.size();
  while (code > 0 && HoldsDigit(words[code - 1])) --code;
  const auto join = [&](std::size_t from, std::size_t to) {
    std::u16string text;
    for (std::size_t i = from; i < to; ++i) text += (text.empty() ? u"" : u" ") + words[i];
    return text;
  };
  parts[0] = comma == std::u16string::npos ? join(0, code) : groundwork::Trim(place.substr(0, comma).c_str());
  parts[1] = comma == std::u16string::npos ? u"" : join(0, code);
  parts[2] = join(code, words.size());
  return parts;
}

// The value after the empty post-office box and extended address: street; locality; region;
// postal code; country. With three lines or more the last is the country unless it holds a
// digit or a comma (a place line typed last); the line before it is the place; the lines
// before that are the street, each on its own line (most address books show the street
// alone, so a second street line kept in the extended address would be lost to them).
std::string AddressValue(const std::u16string& address) {
  std::vector<std::u16string> lines = AddressLines(address);
  std::u16string country, place;
  if (lines.size() >= 3 && !HoldsDigit(lines.back()) && lines.back().find(u',') == std::u16string::npos) {
    country = std::move(lines.back());
    lines.pop_back();
  }
  if (lines.size() >= 2) {
    place = std::move(lines.back());
    lines.pop_back();
  }
  std::u16string street;
  for (const std::u16string& line : lines) street += (street.empty() ? u"" : u"\r\n") + line;
  const std::array<std::u16string, 3> parts = PlaceParts(place);
  return ";" + Escaped(street) + ";" + Escaped(parts[0]) + ";" + Escaped(parts[1]) + ";" + Escaped(parts[2]) + ";" +
         Escaped(country);
}

// Lines longer than 75 octets are folded: each continuation starts with a blank, and no
// UTF-8 character is cut.
void AddLine(std::string& card, const char* property, const std::string& value) {
  constexpr std::size_t kMaxOctets = 75;
  const std::string line = property + value;
  std::size_t at = 0;
  for (std::size_t room = kMaxOctets; line.size() - at > room; room = kMaxOctets - 1) {
    std::size_t cut = at + room;
    while (cut > at + 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    card.append(line, at, cut - at).append(kLineEnd).append(" ");
    at = cut;
  }
  card.append(line, at, std::string::npos).append(kLineEnd);
}

}  // namespace

std::string WriteVCard(const CTeamMember& member, const std::u16string& organisation) {
  std::string card = std::string("BEGIN:VCARD") + kLineEnd + "VERSION:3.0" + kLineEnd;
  const std::u16string name = TTeamView::OneLineName(member.GetName());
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
  if (!address.empty()) AddLine(card, "ADR;TYPE=WORK:;", AddressValue(address));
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
