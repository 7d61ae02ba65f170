#include "groundwork/VCardUtil.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "groundwork/FileUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/CodePage.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"

namespace groundwork {

namespace {

using platform::EqualsNoCaseAscii;

const std::u16string kCrLf = u"\r\n";

// UTF-8 when valid, else Windows-1252.
std::u16string DecodeBytes(std::string_view bytes) {
  if (!platform::IsValidUtf8(bytes)) return platform::AnsiToUtf16(bytes);
  // Runs of ASCII are widened as they stand; valid UTF-8 may be cut at any ASCII byte.
  std::u16string text;
  text.reserve(bytes.size());
  const auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  auto it = bytes.begin();
  while (it != bytes.end()) {
    const auto ascii = std::find_if_not(it, bytes.end(), isAscii);
    text.append(it, ascii);
    it = std::find_if(ascii, bytes.end(), isAscii);
    if (ascii != it) platform::AppendUtf16(text, std::string_view(&*ascii, static_cast<std::size_t>(it - ascii)));
  }
  return text;
}

// Bytes in the character set a property names. Writers that name a Latin set mostly mean
// Windows-1252; a set that is not known, a Unicode form other than UTF-8 (no 8-bit line is
// written in one) and UTF-8 that is not valid are read as though no set were named.
std::u16string DecodeBytesIn(std::string_view bytes, std::u16string_view charset) {
  if (charset.empty() || EqualsNoCaseAscii(charset.substr(0, 3), u"UTF")) return DecodeBytes(bytes);
  for (const std::u16string_view latin : {u"ISO-8859-1", u"WINDOWS-1252", u"CP1252", u"US-ASCII", u"LATIN1"}) {
    if (EqualsNoCaseAscii(charset, latin)) return platform::AnsiToUtf16(bytes);
  }
  std::optional<std::u16string> text = platform::CharsetToUtf16(bytes, platform::ToUtf8(charset));
  return text ? std::move(*text) : DecodeBytes(bytes);
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  return units;
}

// The file as bytes to be split into lines: UTF-8 or 8-bit text as it stands (a UTF-8
// byte-order mark dropped), UTF-16 with a byte-order mark as UTF-8. The text ends at its
// first NUL. `eightBit` tells whether the lines' own character sets apply. 8-bit text is
// answered in place; UTF-16 is converted into `converted`.
std::string_view FileBytes(std::string_view bytes, bool& eightBit, std::string& converted) {
  eightBit = !bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF");
  if (eightBit) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return bytes.substr(0, bytes.find('\0'));
  }
  std::u16string units = DecodeUtf16(bytes.substr(2), /*bigEndian=*/bytes[0] == '\xFE');
  units.resize(std::min(units.size(), units.find(u'\0')));
  // Unpaired surrogates become U+FFFD here as everywhere else.
  converted = platform::ToUtf8(units);
  return converted;
}

// The position of the first `c` outside double quotes, or npos.
template <class Char>
std::size_t FindUnquoted(std::basic_string_view<Char> text, Char c) {
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == Char('"'))
      quoted = !quoted;
    else if (text[i] == c && !quoted)
      return i;
  }
  return std::basic_string_view<Char>::npos;
}

template <class Char>
std::basic_string_view<Char> Trim(std::basic_string_view<Char> text) {
  const auto blank = [](Char c) { return c == Char(' ') || c == Char('\t'); };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (blank(text.back()) || text.back() == Char('\r'))) text.remove_suffix(1);
  return text;
}

bool IsCardLine(std::string_view line, std::string_view keyword) { return EqualsNoCaseAscii(Trim(line), keyword); }
bool IsCardLine(std::u16string_view line, std::u16string_view keyword) {
  return EqualsNoCaseAscii(Trim(line), keyword);
}

bool IsQuotedPrintableHead(std::string_view line) {
  // Names and parameters are short; a longer head is no property line worth joining.
  line = line.substr(0, 1024);
  const std::size_t colon = FindUnquoted(line, ':');
  if (colon == std::string_view::npos) return false;
  return platform::AsciiUpper(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

// Physical lines become logical ones: CR LF and LF end a line, empty lines disappear, a line
// that starts with a blank or a tab continues the previous one without that character, and a
// quoted-printable value that ends in "=" goes on in the next line. This runs on the bytes,
// so that a line folded inside a character comes together before it is decoded. Each
// logical line goes to `take` once it is whole, in order.
template <class Take>
void UnfoldLines(std::string_view text, Take take) {
  // The line being built stays a view into the text until a continuation is joined to it.
  std::string joined;
  std::string_view last;
  bool any = false, softBreak = false, owned = false;
  const auto current = [&] { return owned ? std::string_view(joined) : last; };
  const auto append = [&](std::string_view more) {
    if (!owned) joined.assign(last);
    owned = true;
    joined.append(more);
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (line.empty()) continue;
    // A soft break never swallows the line that ends or opens a card.
    if (softBreak && (IsCardLine(line, "END:VCARD") || IsCardLine(line, "BEGIN:VCARD"))) softBreak = false;
    if (any && softBreak) {
      append(line);
    } else if (any && (line.front() == ' ' || line.front() == '\t')) {
      append(line.substr(1));
    } else {
      if (any) take(current());
      last = line;
      owned = false;
      any = true;
    }
    const std::string_view whole = current();
    softBreak = !whole.empty() && whole.back() == '=' && IsQuotedPrintableHead(whole);
    if (softBreak) {
      if (owned)
        joined.pop_back();
      else
        last.remove_suffix(1);
    }
  }
  if (any) take(current());
}

// One content line taken apart: the name without its group, the parameters and the value.
struct Property {
  std::u16string_view name;
  std::vector<std::u16string_view> types;  // whole tokens, quotes removed
  bool pref = false;
  bool quotedPrintable = false;
  std::u16string_view charset;  // empty when the line names none
  std::u16string_view value;

  bool Is(std::u16string_view other) const { return EqualsNoCaseAscii(name, other); }
};

void AddTypes(std::u16string_view list, std::vector<std::u16string_view>& types) {
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(u',', start);
    if (comma == std::u16string_view::npos) comma = list.size();
    std::u16string_view token = Trim(list.substr(start, comma - start));
    if (token.size() >= 2 && token.front() == u'"' && token.back() == u'"') token = token.substr(1, token.size() - 2);
    if (!token.empty()) types.push_back(token);
    start = comma + 1;
  }
}

bool ParseProperty(std::u16string_view line, Property& property) {
  property.types.clear();
  property.pref = property.quotedPrintable = false;
  property.charset = {};
  const std::size_t colon = FindUnquoted(line, u':');
  if (colon == std::u16string_view::npos) return false;
  property.value = line.substr(colon + 1);
  std::u16string_view head = line.substr(0, colon);
  std::size_t semi = FindUnquoted(head, u';');
  std::u16string_view name = head.substr(0, semi);
  const std::size_t dot = name.rfind(u'.');
  if (dot != std::u16string_view::npos) name.remove_prefix(dot + 1);
  property.name = Trim(name);
  while (semi != std::u16string_view::npos) {
    head.remove_prefix(semi + 1);
    semi = FindUnquoted(head, u';');
    const std::u16string_view param = Trim(head.substr(0, semi));
    const std::size_t equals = param.find(u'=');
    if (equals == std::u16string_view::npos) {
      AddTypes(param, property.types);  // a bare 2.1 type
      continue;
    }
    const std::u16string_view key = Trim(param.substr(0, equals));
    std::u16string_view value = Trim(param.substr(equals + 1));
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') value = value.substr(1, value.size() - 2);
    if (EqualsNoCaseAscii(key, u"TYPE")) {
      AddTypes(value, property.types);
    } else if (EqualsNoCaseAscii(key, u"PREF")) {
      property.pref = true;
    } else if (EqualsNoCaseAscii(key, u"ENCODING") && EqualsNoCaseAscii(value, u"QUOTED-PRINTABLE")) {
      property.quotedPrintable = true;
    } else if (EqualsNoCaseAscii(key, u"CHARSET")) {
      property.charset = value;
    }
  }
  for (const std::u16string_view type : property.types) {
    if (EqualsNoCaseAscii(type, u"PREF")) property.pref = true;
    if (EqualsNoCaseAscii(type, u"QUOTED-PRINTABLE")) property.quotedPrintable = true;
  }
  return true;
}

bool HasType(const Property& property, std::u16string_view type) {
  for (const std::u16string_view t : property.types) {
    if (EqualsNoCaseAscii(t, type)) return true;
  }
  return false;
}

// "=XX" escapes become bytes and a trailing "=" is dropped; each run of escaped bytes is read
// in the property's character set, or as UTF-8 when valid, else as Windows-1252. Characters
// written as they are stay unchanged.
std::u16string DecodeQuotedPrintable(std::u16string_view value, std::u16string_view charset) {
  std::u16string out;
  out.reserve(value.size());
  std::string bytes;
  const auto flush = [&] {
    if (bytes.empty()) return;
    out += DecodeBytesIn(bytes, charset);
    bytes.clear();
  };
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == u'=') {
      if (i + 1 == value.size()) break;
      const int high = i + 2 < value.size() ? platform::HexDigitValue(value[i + 1]) : -1;
      const int low = i + 2 < value.size() ? platform::HexDigitValue(value[i + 2]) : -1;
      if (high >= 0 && low >= 0) {
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    flush();
    out.push_back(value[i]);
  }
  flush();
  return out;
}

// The text escapes: "\\", "\,", "\;" and "\:" stand for the character, "\n" and "\N" for CR LF.
std::u16string Unescape(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (;;) {
    const std::size_t slash = text.find(u'\\');
    if (slash == std::u16string_view::npos || slash + 1 == text.size()) {
      out.append(text);
      return out;
    }
    out.append(text.substr(0, slash));
    const char16_t next = text[slash + 1];
    if (next == u'n' || next == u'N') {
      out += kCrLf;
    } else if (next == u'\\' || next == u',' || next == u';' || next == u':') {
      out.push_back(next);
    } else {
      out.append(text.substr(slash, 2));
    }
    text.remove_prefix(slash + 2);
  }
}

std::u16string DecodeText(const Property& property, std::u16string_view raw) {
  return property.quotedPrintable ? Unescape(DecodeQuotedPrintable(raw, property.charset)) : Unescape(raw);
}

// A compound value split at its unescaped ";", each part decoded.
std::vector<std::u16string> SplitCompound(const Property& property) {
  std::vector<std::u16string> parts;
  const std::u16string_view value = property.value;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] == u'\\') {
      ++i;
      continue;
    }
    if (i == value.size() || value[i] == u';') {
      parts.push_back(DecodeText(property, value.substr(start, i - start)));
      start = i + 1;
    }
  }
  return parts;
}

std::u16string PhoneNumber(const Property& property) {
  std::u16string number = DecodeText(property, property.value);
  if (EqualsNoCaseAscii(std::u16string_view(number).substr(0, 4), u"tel:")) {
    number.erase(0, 4);
    const std::size_t semi = number.find(u';');  // ";ext=" and other URI parameters
    if (semi != std::u16string::npos) number.resize(semi);
  }
  return number;
}

// The seven parts of an address: post-office box, extended address, street, locality, region,
// postal code, country. A quoted-printable address (as older exporters write it) keeps its
// own separators, and always holds the line break after the postal code.
std::u16string AssembleAddress(const std::vector<std::u16string>& parts, bool quotedPrintable) {
  static const std::array<std::u16string_view, 7> plain = {u"\r\n", u"\r\n", u"\r\n", u" ", u" ", u"\r\n", u""};
  static const std::array<std::u16string_view, 7> encoded = {u"\r\n", u"\r\n", u"\r\n", u", ", u" ", u"", u""};
  std::u16string address;
  for (std::size_t i = 0; i < 7; ++i) {
    const bool has = i < parts.size() && !parts[i].empty();
    if (has) {
      address += parts[i];
      address += quotedPrintable ? encoded[i] : plain[i];
    }
    if (i == 5 && quotedPrintable) address += kCrLf;
  }
  return address;
}

// A logical line's bytes as text, into `out`: the value in the character set the line names
// (when the file is 8-bit text), else as UTF-8 when valid and Windows-1252 when not. Names
// and parameters are ASCII.
void DecodeLine(std::string_view bytes, bool eightBit, std::u16string& out) {
  if (!eightBit) {
    out = platform::FromUtf8(bytes);
    return;
  }
  // Most lines are ASCII and end here, widened byte for byte (every character set a card
  // names is ASCII there).
  out.resize(bytes.size());
  unsigned char high = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    high |= c;
    out[i] = c;
  }
  if (high < 0x80) return;
  // Widened byte for byte, so that positions in it are positions in the bytes.
  const std::u16string widened = platform::AnsiToUtf16(bytes);
  Property property;
  if (!ParseProperty(widened, property)) {
    out = DecodeBytes(bytes);
    return;
  }
  const auto at = static_cast<std::size_t>(property.value.data() - widened.data());
  out = DecodeBytes(bytes.substr(0, at)) + DecodeBytesIn(bytes.substr(at), property.charset);
}

// The cards of a run of logical lines, read line by line: the cards open at the current line,
// innermost last, each with what its properties have given so far. A card's record is
// handed out when its END line comes, or when the lines end before it; a nested card's comes
// before the card around it.
class CardReader {
 public:
  // Every record goes to `records`; with `keepOutermost`, the outermost card's is kept for
  // Outermost instead.
  CardReader(std::vector<TeamMemberData>& records, bool keepOutermost)
      : records_(records), keepOutermost_(keepOutermost) {}

  // Opens a card whose BEGIN line was read elsewhere.
  void Open() { open_.emplace_back(); }
  // Reads one line; true when it ended the outermost card.
  bool Read(std::u16string_view line) {
    if (open_.empty()) {
      if (IsCardLine(line, u"BEGIN:VCARD")) Open();
      return false;
    }
    if (skipped_ > 0) {
      // Cards nested too deep are passed over with their lines.
      if (IsCardLine(line, u"BEGIN:VCARD"))
        ++skipped_;
      else if (IsCardLine(line, u"END:VCARD"))
        --skipped_;
      return false;
    }
    if (IsCardLine(line, u"END:VCARD")) return Close();
    if (IsCardLine(line, u"BEGIN:VCARD")) {
      if (open_.size() >= static_cast<std::size_t>(VCardParser::kMaxDepth))
        skipped_ = 1;
      else
        Open();
      return false;
    }
    if (ParseProperty(line, property_)) Take(open_.back());
    return false;
  }
  // The lines have ended: every card still open ends here, innermost first.
  void Finish() {
    skipped_ = 0;
    while (!open_.empty()) Close();
  }
  TeamMemberData& Outermost() { return outermost_; }

 private:
  struct OpenCard {
    TeamMemberData record;
    std::u16string firstEmail;
    bool prefEmail = false;
    // A number without a type, or only with others than WORK, CELL, FAX, HOME and PAGER (a
    // labelled or preferred one, as address books write it) is the business phone when the
    // card gives no WORK number.
    std::u16string otherPhone;
    bool workPhone = false;
  };

  bool Close() {
    OpenCard& card = open_.back();
    if (!card.prefEmail) card.record.Email = std::move(card.firstEmail);
    if (!card.workPhone) card.record.BusinessPhone = std::move(card.otherPhone);
    const bool outermost = open_.size() == 1;
    if (outermost && keepOutermost_)
      outermost_ = std::move(card.record);
    else
      records_.push_back(std::move(card.record));
    open_.pop_back();
    return outermost;
  }

  void Take(OpenCard& card) {
    const Property& property = property_;
    TeamMemberData& record = card.record;
    if (property.Is(u"FN")) {
      record.Name = DecodeText(property, property.value);
    } else if (property.Is(u"TEL")) {
      if (HasType(property, u"WORK") && !HasType(property, u"FAX")) {
        record.BusinessPhone = PhoneNumber(property);
        card.workPhone = true;
      } else if (HasType(property, u"CELL")) {
        record.MobilePhone = PhoneNumber(property);
      } else if (card.otherPhone.empty() && !HasType(property, u"FAX") && !HasType(property, u"HOME") &&
                 !HasType(property, u"PAGER")) {
        card.otherPhone = PhoneNumber(property);
      }
    } else if (property.Is(u"EMAIL")) {
      std::u16string email = DecodeText(property, property.value);
      if (property.pref) {
        record.Email = std::move(email);
        card.prefEmail = true;
      } else if (card.firstEmail.empty()) {
        card.firstEmail = std::move(email);
      }
    } else if (property.Is(u"TITLE")) {
      record.JobTitle = DecodeText(property, property.value);
    } else if (property.Is(u"ROLE")) {
      record.Role = DecodeText(property, property.value);
    } else if (property.Is(u"ORG")) {
      const std::vector<std::u16string> parts = SplitCompound(property);
      record.Department.clear();
      for (std::size_t i = parts.size() == 1 ? 0 : 1; i < parts.size(); ++i) {
        if (i > 1) record.Department += u';';
        record.Department += parts[i];
      }
    } else if (property.Is(u"NOTE")) {
      record.Comments = DecodeText(property, property.value);
    } else if (property.Is(u"ADR")) {
      if (HasType(property, u"WORK") && !HasType(property, u"FAX")) {
        record.Address = AssembleAddress(SplitCompound(property), property.quotedPrintable);
      }
    }
  }

  std::vector<TeamMemberData>& records_;
  const bool keepOutermost_;
  std::vector<OpenCard> open_;
  std::size_t skipped_ = 0;  // the cards open inside one nested too deep
  Property property_;
  TeamMemberData outermost_;
};

}  // namespace

void VCardParser::ParseFile(const char16_t* path) {
  if (!path) return;
  std::string bytes;
  if (platform::ReadFileCapped(ToNativePath(path), kMaxFileSize, bytes) != platform::FileRead::kRead) return;
  ParseBuffer(bytes);
}

void VCardParser::ParseBuffer(std::string_view bytes) {
  if (bytes.size() > kMaxFileSize) return;
  bool eightBit = true;
  std::string converted;
  const std::string_view text = FileBytes(bytes, eightBit, converted);
  // Each line is read as it is decoded: no line outlives the next.
  CardReader reader(records_, /*keepOutermost=*/false);
  std::u16string line;
  UnfoldLines(text, [&](std::string_view bytesOfLine) {
    DecodeLine(bytesOfLine, eightBit, line);
    reader.Read(line);
  });
  reader.Finish();
}

TeamMemberData VCardParser::LoadDataList(const std::vector<std::u16string>& lines, std::size_t& pos) {
  CardReader reader(records_, /*keepOutermost=*/true);
  reader.Open();
  for (; pos < lines.size(); ++pos)
    if (reader.Read(lines[pos])) return std::move(reader.Outermost());
  reader.Finish();
  return std::move(reader.Outermost());
}

}  // namespace groundwork
