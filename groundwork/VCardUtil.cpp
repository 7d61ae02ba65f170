#include "groundwork/VCardUtil.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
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

bool IsLatinName(std::string_view charset) {
  for (const std::string_view latin : {"ISO-8859-1", "WINDOWS-1252", "CP1252", "US-ASCII", "LATIN1"}) {
    if (EqualsNoCaseAscii(charset, latin)) return true;
  }
  return false;
}

// The character sets that lines name, each looked up once per run of lines naming it.
// Writers that name a Latin set mostly mean Windows-1252; a set that is not known, one in
// which ASCII does not read as itself (UTF-16, UCS-2, UCS-4, BOCU-1, EBCDIC: no 8-bit line is
// written in one) and UTF-8 that is not valid are read as though no set were named.
class Charsets {
 public:
  // The bytes as text in the named set.
  std::u16string Decode(std::string_view bytes, std::string_view charset) {
    if (charset.empty() || EqualsNoCaseAscii(charset, "UTF-8") || EqualsNoCaseAscii(charset, "UTF8"))
      return DecodeBytes(bytes);
    if (IsLatinName(charset)) return platform::AnsiToUtf16(bytes);
    if (Reading(charset) == platform::AsciiReading::kUnknown || Reading(charset) == platform::AsciiReading::kNotAscii)
      return DecodeBytes(bytes);
    std::optional<std::u16string> text = platform::CharsetToUtf16(bytes, name_);
    return text ? std::move(*text) : DecodeBytes(bytes);
  }
  // Whether bytes that are all ASCII read in the named set as they stand: in any but a set
  // whose escapes and shifts give ASCII bytes other meanings (ISO-2022-JP, HZ, UTF-7).
  bool ReadsAsciiAsItIs(std::string_view charset) {
    if (charset.empty() || IsLatinName(charset)) return true;
    return Reading(charset) != platform::AsciiReading::kStateful;
  }

 private:
  platform::AsciiReading Reading(std::string_view charset) {
    if (!known_ || charset != name_) {
      name_.assign(charset);
      reading_ = platform::CharsetAsciiReading(name_);
      known_ = true;
    }
    return reading_;
  }

  std::string name_;
  platform::AsciiReading reading_ = platform::AsciiReading::kUnknown;
  bool known_ = false;
};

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
std::size_t FindUnquoted(std::string_view text, char c) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(c, from);
    const std::size_t quote = text.substr(0, at).find('"', from);
    if (quote == std::string_view::npos) return at;
    const std::size_t closing = text.find('"', quote + 1);
    if (closing == std::string_view::npos) return std::string_view::npos;
    from = closing + 1;
  }
}

template <class Char>
std::basic_string_view<Char> Trim(std::basic_string_view<Char> text) {
  const auto blank = [](Char c) { return c == Char(' ') || c == Char('\t'); };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (blank(text.back()) || text.back() == Char('\r'))) text.remove_suffix(1);
  return text;
}

bool IsCardLine(std::string_view line, std::string_view keyword) { return EqualsNoCaseAscii(Trim(line), keyword); }

// Whether `text` holds `word` (upper case), ASCII letters compared case-blind.
bool ContainsNoCaseAscii(std::string_view text, std::string_view word) {
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    if (platform::StartsWithNoCaseAscii(text.substr(at), word)) return true;
  }
  return false;
}

// Names and parameters are short: what decides how a line is read lies in its first bytes.
constexpr std::size_t kHeadBytes = 1024;

bool IsQuotedPrintableHead(std::string_view line) {
  // A longer head is no property line worth joining.
  line = line.substr(0, kHeadBytes);
  const std::size_t colon = FindUnquoted(line, ':');
  if (colon == std::string_view::npos) return false;
  return ContainsNoCaseAscii(line.substr(0, colon), "QUOTED-PRINTABLE");
}

bool IsAscii(std::string_view bytes) {
  // Eight bytes at a time, then the rest.
  std::uint64_t high = 0;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    high |= word;
  }
  for (; i < bytes.size(); ++i) high |= static_cast<unsigned char>(bytes[i]);
  return (high & 0x8080808080808080u) == 0;
}

// Whether a record takes anything of the line: its property is one a card's fields come from,
// or it opens or ends a card. Any other (a photo, a logo, a key, a sound) is passed over.
bool IsTakenLine(std::string_view line) {
  line = line.substr(0, kHeadBytes);
  const std::size_t end = line.find_first_of(";:");
  if (end == std::string_view::npos) return false;
  std::string_view name = line.substr(0, end);
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
  name = Trim(name);
  for (const std::string_view taken : {"BEGIN", "END", "FN", "N", "TEL", "EMAIL", "TITLE", "ROLE", "ORG", "NOTE", "ADR",
                                       "KIND", "X-ADDRESSBOOKSERVER-KIND", "X-EVOLUTION-LIST"})
    if (EqualsNoCaseAscii(name, taken)) return true;
  return false;
}

// Physical lines become logical ones: CR LF and LF end a line, empty lines disappear, a line
// that starts with a blank or a tab continues the previous one without that character, and a
// quoted-printable value that ends in "=" goes on in the next line. This runs on the bytes,
// so that a line folded inside a character comes together before it is decoded. Each
// logical line goes to `take` once it is whole, in order; a line no record takes, or one that
// grows past `maxLine`, is passed over without being kept, and so is a physical line longer
// than that bound, up to its line feed. The text may come in pieces, each ending at a line
// feed but the last; a physical line too long for a piece comes through Overlong.
template <class Take>
class LineUnfolder {
 public:
  LineUnfolder(Take take, std::size_t maxLine) : take_(std::move(take)), maxLine_(maxLine) {}

  // The physical lines of the piece. Unless it is the last, the line being built is then
  // copied out of it, since the piece does not outlive the call.
  void Feed(std::string_view text, bool last) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      start = end + 1;
      if (!line.empty()) Physical(line);
    }
    if (!last && any_ && !owned_ && !dropped_) Own();
    if (last && any_ && !dropped_) take_(Current());
  }

  // A physical line longer than the bound, known by its first bytes and its last (a CR
  // before its line feed taken off): it is passed over, as is the logical line it continues,
  // and the line after it is read as the next.
  void Overlong(std::string_view head, char lastByte) {
    // A stream holds the bound and a byte more of the line when it finds the line too long,
    // a whole text the line itself: what decides the line's reading is what both hold.
    head = head.substr(0, std::min(kHeadBytes, maxLine_ + 1));
    const bool continues = any_ && (softBreak_ || head.front() == ' ' || head.front() == '\t');
    if (!continues) {
      if (any_ && !dropped_) take_(Current());
      any_ = true;
      printableHead_ = IsQuotedPrintableHead(head);
    } else if (!dropped_) {
      printableHead_ = IsQuotedPrintableHead(Current());
    }
    Drop();
    softBreak_ = lastByte == '=' && printableHead_;
  }

 private:
  std::string_view Current() const { return owned_ ? std::string_view(joined_) : last_; }
  void Own() {
    joined_.assign(last_);
    owned_ = true;
  }

  void Drop() {
    dropped_ = true;
    std::string().swap(joined_);
    owned_ = true;
  }

  void Physical(std::string_view line) {
    if (line.size() > maxLine_) {
      Overlong(line.substr(0, kHeadBytes), line.back());
      return;
    }
    // A soft break never swallows the line that ends or opens a card.
    if (softBreak_ && (IsCardLine(line, "END:VCARD") || IsCardLine(line, "BEGIN:VCARD"))) softBreak_ = false;
    if (any_ && softBreak_) {
      Continue(line);
    } else if (any_ && (line.front() == ' ' || line.front() == '\t')) {
      Continue(line.substr(1));
    } else {
      if (any_ && !dropped_) take_(Current());
      last_ = line;
      owned_ = false;
      any_ = true;
      dropped_ = !IsTakenLine(line);
      printableHead_ = dropped_ && IsQuotedPrintableHead(line);
    }
    if (dropped_) {
      softBreak_ = line.back() == '=' && printableHead_;
      return;
    }
    const std::string_view whole = Current();
    softBreak_ = !whole.empty() && whole.back() == '=' && IsQuotedPrintableHead(whole);
    if (!softBreak_) return;
    if (owned_)
      joined_.pop_back();
    else
      last_.remove_suffix(1);
  }

  void Continue(std::string_view more) {
    if (dropped_) return;
    if (Current().size() + more.size() > maxLine_) {
      printableHead_ = IsQuotedPrintableHead(Current());
      Drop();
      return;
    }
    if (!owned_) Own();
    joined_.append(more);
  }

  Take take_;
  const std::size_t maxLine_;
  // The line being built stays a view into the text until a continuation is joined to it.
  std::string joined_;
  std::string_view last_;
  bool any_ = false, softBreak_ = false, owned_ = false;
  bool dropped_ = false;        // the line is passed over
  bool printableHead_ = false;  // a passed-over line is quoted-printable
};

// One content line taken apart on its bytes: the name without its group, the parameters and
// the value. Names and parameters are ASCII, and no character set a card names turns other
// bytes into the ASCII that separates them, so the line needs no decoding to be split.
struct Property {
  std::string_view name;
  std::vector<std::string_view> types;  // whole tokens, quotes removed
  bool pref = false;
  bool quotedPrintable = false;
  std::string_view charset;  // empty when the line names none
  std::string_view value;
  std::string_view line;  // the whole of it

  bool Is(std::string_view other) const { return EqualsNoCaseAscii(name, other); }
};

void AddTypes(std::string_view list, std::vector<std::string_view>& types) {
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    std::string_view token = Trim(list.substr(start, comma - start));
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') token = token.substr(1, token.size() - 2);
    if (!token.empty()) types.push_back(token);
    start = comma + 1;
  }
}

// One parameter: a bare 2.1 type or "key=value".
void TakeParameter(std::string_view param, Property& property) {
  param = Trim(param);
  const std::size_t equals = param.find('=');
  if (equals == std::string_view::npos) {
    AddTypes(param, property.types);
    return;
  }
  const std::string_view key = Trim(param.substr(0, equals));
  std::string_view value = Trim(param.substr(equals + 1));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  if (EqualsNoCaseAscii(key, "TYPE")) {
    AddTypes(value, property.types);
  } else if (EqualsNoCaseAscii(key, "PREF")) {
    property.pref = true;
  } else if (EqualsNoCaseAscii(key, "ENCODING") && EqualsNoCaseAscii(value, "QUOTED-PRINTABLE")) {
    property.quotedPrintable = true;
  } else if (EqualsNoCaseAscii(key, "CHARSET")) {
    property.charset = value;
  }
}

// False when the line has no ":" outside quotes. The head is split in one pass: the name,
// then each parameter at its ";" outside quotes, up to that ":".
bool ParseProperty(std::string_view line, Property& property) {
  property.types.clear();
  property.pref = property.quotedPrintable = false;
  property.charset = {};
  property.line = line;
  bool quoted = false, named = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted || (c != ';' && c != ':')) continue;
    const std::string_view part = line.substr(start, i - start);
    if (named) {
      TakeParameter(part, property);
    } else {
      const std::size_t dot = part.rfind('.');
      property.name = Trim(dot == std::string_view::npos ? part : part.substr(dot + 1));
      named = true;
    }
    start = i + 1;
    if (c == ':') {
      property.value = line.substr(start);
      for (const std::string_view type : property.types) {
        if (EqualsNoCaseAscii(type, "PREF")) property.pref = true;
        if (EqualsNoCaseAscii(type, "QUOTED-PRINTABLE")) property.quotedPrintable = true;
      }
      return true;
    }
  }
  return false;
}

bool HasType(const Property& property, std::string_view type) {
  for (const std::string_view t : property.types) {
    if (EqualsNoCaseAscii(t, type)) return true;
  }
  return false;
}

// Text appended as UTF-16: bytes here are ASCII, widened as they stand.
void AppendUnits(std::u16string& out, std::string_view ascii) {
  const std::size_t at = out.size();
  out.resize(at + ascii.size());
  for (std::size_t i = 0; i < ascii.size(); ++i) out[at + i] = static_cast<unsigned char>(ascii[i]);
}
void AppendUnits(std::u16string& out, std::u16string_view text) { out.append(text); }

// "=XX" escapes become bytes and a trailing "=" is dropped; each run of escaped bytes is read
// in the property's character set, or as UTF-8 when valid, else as Windows-1252. Characters
// written as they are stay unchanged. Appended to `out`.
template <class Char>
void AppendQuotedPrintable(std::basic_string_view<Char> value, std::string_view charset, Charsets& charsets,
                           std::u16string& out, std::string& bytes) {
  bytes.clear();
  const auto flush = [&] {
    if (bytes.empty()) return;
    out += charsets.Decode(bytes, charset);
    bytes.clear();
  };
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == Char('=')) {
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
    out.push_back(static_cast<char16_t>(value[i]));
  }
  flush();
}

// A quoted-printable value as the bytes it stands for: each "=XX" escape becomes its byte, a
// trailing "=" is dropped, and every other byte stays as it is.
void UndoQuotedPrintable(std::string_view value, std::string& bytes) {
  bytes.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '=' && i + 1 == value.size()) break;
    const int high = value[i] == '=' && i + 2 < value.size() ? platform::HexDigitValue(value[i + 1]) : -1;
    const int low = high >= 0 ? platform::HexDigitValue(value[i + 2]) : -1;
    if (low >= 0) {
      bytes.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      bytes.push_back(value[i]);
    }
  }
}

// The text escapes: "\\", "\,", "\;" and "\:" stand for the character, "\n" and "\N" for CR LF.
// Appended to `out`.
template <class Char>
void AppendUnescaped(std::basic_string_view<Char> text, std::u16string& out) {
  for (;;) {
    const std::size_t slash = text.find(Char('\\'));
    if (slash == std::basic_string_view<Char>::npos || slash + 1 == text.size()) {
      AppendUnits(out, text);
      return;
    }
    AppendUnits(out, text.substr(0, slash));
    const Char next = text[slash + 1];
    if (next == Char('n') || next == Char('N')) {
      out += kCrLf;
    } else if (next == Char('\\') || next == Char(',') || next == Char(';') || next == Char(':')) {
      out.push_back(static_cast<char16_t>(next));
    } else {
      AppendUnits(out, text.substr(slash, 2));
    }
    text.remove_prefix(slash + 2);
  }
}

// Each part of a compound value, split at its unescaped ";" (or `separator`), to
// `take(index, part)`. A backslash that ends the value takes the last part with it.
template <class Char, class Take>
void ForEachPart(std::basic_string_view<Char> value, Take take, char separator = ';') {
  std::size_t start = 0, index = 0;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] == Char('\\')) {
      ++i;
      continue;
    }
    if (i == value.size() || value[i] == Char(separator)) {
      take(index++, value.substr(start, i - start));
      start = i + 1;
    }
  }
}

// The cards of a run of logical lines, read line by line: the cards open at the current line,
// innermost last, each with what its properties have given so far. A card's record is
// handed out when its END line comes, or when the lines end before it; a nested card's comes
// before the card around it.
class CardReader {
 public:
  // Every record goes to `records`; with `keepOutermost`, the outermost card's is kept for
  // Outermost instead. `eightBit` tells whether the lines' own character sets apply.
  CardReader(std::vector<TeamMemberData>& records, bool keepOutermost, bool eightBit)
      : records_(records), keepOutermost_(keepOutermost), eightBit_(eightBit) {}
  void SetEightBit(bool eightBit) { eightBit_ = eightBit; }

  // Opens a card whose BEGIN line was read elsewhere.
  void Open() { open_.emplace_back(); }
  // Reads one line's bytes; true when it ended the outermost card.
  bool Read(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    const bool begin = EqualsNoCaseAscii(trimmed, "BEGIN:VCARD");
    const bool end = !begin && EqualsNoCaseAscii(trimmed, "END:VCARD");
    if (open_.empty()) {
      if (begin) Open();
      return false;
    }
    if (skipped_ > 0) {
      // Cards nested too deep are passed over with their lines.
      if (begin)
        ++skipped_;
      else if (end)
        --skipped_;
      return false;
    }
    if (end) return Close();
    if (begin) {
      if (open_.size() >= static_cast<std::size_t>(VCardParser::kMaxDepth))
        skipped_ = 1;
      else
        Open();
      return false;
    }
    if (!ParseProperty(line, property_)) return false;
    if (property_.Is("KIND") || property_.Is("X-ADDRESSBOOKSERVER-KIND")) {
      // A 4.0 group (and Apple's 3.0 one) names its members by MEMBER lines; it is no person.
      if (EqualsNoCaseAscii(Trim(property_.value), "group")) open_.back().record.Kind = CardKind::kGroup;
      return false;
    }
    if (property_.Is("X-EVOLUTION-LIST")) {
      // Evolution's contact list: its EMAIL lines are the members' names and addresses.
      if (EqualsNoCaseAscii(Trim(property_.value), "TRUE")) open_.back().record.Kind = CardKind::kGroup;
      return false;
    }
    Take(open_.back());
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
    // E-mail as numbers and addresses: the PREF one, else the first WORK one, else the first
    // not HOME, else the first.
    std::u16string workEmail, otherEmail, homeEmail;
    bool prefEmail = false;
    // A number without a type, or only with others than WORK, CELL, FAX, HOME and PAGER (a
    // labelled or preferred one, as address books write it) is the business phone when the
    // card gives no WORK number; an address likewise, the first that is not HOME or FAX.
    std::u16string otherPhone, otherAddress;
    bool workPhone = false, workAddress = false;
    // The name N makes, for a card without FN (FN is optional in 2.1, and old phones write N
    // only).
    std::u16string structuredName;
  };

  bool Close() {
    OpenCard& card = open_.back();
    if (!card.prefEmail) {
      for (std::u16string* email : {&card.workEmail, &card.otherEmail, &card.homeEmail}) {
        if (email->empty()) continue;
        card.record.Email = std::move(*email);
        break;
      }
    }
    if (!card.workPhone) card.record.BusinessPhone = std::move(card.otherPhone);
    if (!card.workAddress) card.record.Address = std::move(card.otherAddress);
    if (card.record.Name.empty()) card.record.Name = std::move(card.structuredName);
    const bool outermost = open_.size() == 1;
    if (outermost && keepOutermost_)
      outermost_ = std::move(card.record);
    else
      records_.push_back(std::move(card.record));
    open_.pop_back();
    return outermost;
  }

  // The field a property sets, or null when the card keeps none of it.
  std::u16string* Target(OpenCard& card) {
    const Property& property = property_;
    TeamMemberData& record = card.record;
    if (property.Is("FN")) return &record.Name;
    if (property.Is("N")) return &card.structuredName;
    if (property.Is("TEL")) {
      if (HasType(property, "WORK") && !HasType(property, "FAX")) {
        card.workPhone = true;
        return &record.BusinessPhone;
      }
      if (HasType(property, "CELL")) return &record.MobilePhone;
      if (card.otherPhone.empty() && !HasType(property, "FAX") && !HasType(property, "HOME") &&
          !HasType(property, "PAGER"))
        return &card.otherPhone;
      return nullptr;
    }
    if (property.Is("EMAIL")) {
      if (property.pref) {
        card.prefEmail = true;
        return &record.Email;
      }
      std::u16string& kind = HasType(property, "WORK")   ? card.workEmail
                             : HasType(property, "HOME") ? card.homeEmail
                                                         : card.otherEmail;
      return kind.empty() ? &kind : nullptr;
    }
    if (property.Is("TITLE")) return &record.JobTitle;
    if (property.Is("ROLE")) return &record.Role;
    if (property.Is("ORG")) return &record.Department;
    if (property.Is("NOTE")) return &record.Comments;
    if (property.Is("ADR") && !HasType(property, "FAX")) {
      if (HasType(property, "WORK")) {
        card.workAddress = true;
        return &record.Address;
      }
      return card.otherAddress.empty() && !HasType(property, "HOME") ? &card.otherAddress : nullptr;
    }
    return nullptr;
  }

  void Take(OpenCard& card) {
    std::u16string* field = Target(card);
    if (!field) return;
    field->clear();
    // Room for the value, its escapes undone and, in an address, the separators of its
    // seven parts (a hint: a decoded value is seldom longer than its bytes). A department
    // is a part of its value, most often short enough to need no room of its own.
    if (field != &card.record.Department) field->reserve(property_.value.size() + (IsAddress(card, *field) ? 16 : 0));
    const std::string_view charset = eightBit_ ? property_.charset : std::string_view();
    if (property_.quotedPrintable && !charset.empty()) {
      // Escaped and literal bytes alike belong to the named set (a printable byte left as it
      // is may be the second of a double-byte character): the value becomes bytes first and
      // is then decoded whole.
      UndoQuotedPrintable(property_.value, bytes_);
      decoded_ = charsets_.Decode(bytes_, charset);
      property_.quotedPrintable = false;
      Fill(card, *field, std::u16string_view(decoded_));
    } else if (IsAscii(property_.line) && charsets_.ReadsAsciiAsItIs(charset)) {
      // A line of ASCII is read on its bytes, widened as they stand.
      Fill(card, *field, property_.value);
    } else {
      decoded_ = eightBit_ ? charsets_.Decode(property_.value, charset) : platform::FromUtf8(property_.value);
      Fill(card, *field, std::u16string_view(decoded_));
    }
  }

  static bool IsAddress(const OpenCard& card, const std::u16string& field) {
    return &field == &card.record.Address || &field == &card.otherAddress;
  }

  // A text value's escapes, quoted-printable ones first, appended to `out`.
  template <class Char>
  void AppendText(std::basic_string_view<Char> raw, std::u16string& out) {
    if (!property_.quotedPrintable) {
      AppendUnescaped(raw, out);
      return;
    }
    printable_.clear();
    AppendQuotedPrintable(raw, property_.charset, charsets_, printable_, bytes_);
    AppendUnescaped(std::u16string_view(printable_), out);
  }

  template <class Char>
  void Fill(OpenCard& card, std::u16string& field, std::basic_string_view<Char> value) {
    TeamMemberData& record = card.record;
    if (&field == &record.Department) {
      // ORG after its first part, or the whole ORG when it has one part.
      std::basic_string_view<Char> first;
      std::size_t parts = 0;
      ForEachPart(value, [&](std::size_t index, std::basic_string_view<Char> part) {
        parts = index + 1;
        if (index == 0) {
          first = part;
          return;
        }
        if (index > 1) field += u';';
        AppendText(part, field);
      });
      if (parts == 1) AppendText(first, field);
    } else if (IsAddress(card, field)) {
      AppendAddress(value, field);
    } else if (&field == &card.structuredName) {
      AppendStructuredName(value, field);
    } else {
      AppendText(value, field);
      if (&field == &record.BusinessPhone || &field == &record.MobilePhone || &field == &card.otherPhone)
        StripTelUri(field);
    }
  }

  // The parts of a compound value, each with its escapes undone, into `parts_`.
  template <class Char>
  void TakeParts(std::basic_string_view<Char> value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) parts_[i].clear();
    ForEachPart(value, [&](std::size_t index, std::basic_string_view<Char> part) {
      if (index < count) AppendText(part, parts_[index]);
    });
  }

  // The address in lines: post-office box, extended address and street each on its own,
  // then locality, region and postal code on one ("Springfield, IL 62704"), then the
  // country; empty parts and lines are left out. The vCard export takes the lines back
  // into their fields.
  template <class Char>
  void AppendAddress(std::basic_string_view<Char> value, std::u16string& address) {
    TakeParts(value, 7);
    const auto line = [&](std::u16string_view text) {
      if (text.empty()) return;
      if (!address.empty()) address += kCrLf;
      address += text;
    };
    for (std::size_t i = 0; i < 3; ++i) line(parts_[i]);
    std::u16string& place = parts_[3];
    if (!place.empty() && (!parts_[4].empty() || !parts_[5].empty())) place += u", ";
    place += parts_[4];
    if (!parts_[4].empty() && !parts_[5].empty()) place += u' ';
    place += parts_[5];
    line(place);
    line(parts_[6]);
  }

  // N's given, additional and family names, in that order, joined by blanks; so are the
  // several values of one part ("José,María"), split at their unescaped commas.
  template <class Char>
  void AppendStructuredName(std::basic_string_view<Char> value, std::u16string& name) {
    std::array<std::basic_string_view<Char>, 3> parts;
    ForEachPart(value, [&](std::size_t index, std::basic_string_view<Char> part) {
      if (index < parts.size()) parts[index] = part;
    });
    for (const std::size_t i : {1, 2, 0}) {
      ForEachPart(
          parts[i],
          [&](std::size_t, std::basic_string_view<Char> one) {
            parts_[0].clear();
            AppendText(one, parts_[0]);
            if (parts_[0].empty()) return;
            if (!name.empty()) name += u' ';
            name += parts_[0];
          },
          ',');
    }
  }

  // A number written as a "tel:" URI loses the scheme and its parameters, but for its
  // extension, which stays with the number as address books show it (" ext. 207").
  static void StripTelUri(std::u16string& number) {
    if (!EqualsNoCaseAscii(std::u16string_view(number).substr(0, 4), u"tel:")) return;
    number.erase(0, 4);
    const std::size_t semi = number.find(u';');
    if (semi == std::u16string::npos) return;
    std::u16string extension;
    for (std::size_t at = semi; at != std::u16string::npos && at < number.size();) {
      const std::size_t next = number.find(u';', at + 1);
      const std::u16string_view parameter = std::u16string_view(number).substr(at + 1, next - at - 1);
      if (EqualsNoCaseAscii(parameter.substr(0, 4), u"ext=")) extension = parameter.substr(4);
      at = next;
    }
    number.resize(semi);
    if (!extension.empty()) number += u" ext. " + extension;
  }

  std::vector<TeamMemberData>& records_;
  const bool keepOutermost_;
  bool eightBit_;
  std::vector<OpenCard> open_;
  std::size_t skipped_ = 0;  // the cards open inside one nested too deep
  Property property_;
  TeamMemberData outermost_;
  Charsets charsets_;
  // Reused from line to line: a decoded value, a quoted-printable one and its escaped bytes,
  // and the parts of a compound value.
  std::u16string decoded_, printable_;
  std::string bytes_;
  std::array<std::u16string, 7> parts_;
};

// The list is given room at once for a card in so many bytes of the text, fewer than most
// cards take: it then seldom grows, and so seldom moves its records and leaves their old room
// to the heap. Room no record takes is never written, so the system lends it no pages.
constexpr std::size_t kBytesPerCardAtLeast = 256;

}  // namespace

namespace {

// UTF-16 with a byte-order mark, in pieces: each piece's whole units as UTF-8, a byte or a
// high surrogate cut off at its end kept for the next. The text ends at its first NUL.
class Utf16Pieces {
 public:
  explicit Utf16Pieces(bool bigEndian) : bigEndian_(bigEndian) {}
  std::string_view Next(std::string_view bytes) {
    held_.append(bytes);
    std::size_t whole = held_.size() & ~std::size_t{1};
    if (whole >= 2) {
      const auto high = static_cast<unsigned char>(held_[whole - (bigEndian_ ? 2 : 1)]);
      if (high >= 0xD8 && high <= 0xDB) whole -= 2;
    }
    std::u16string units = DecodeUtf16(std::string_view(held_).substr(0, whole), bigEndian_);
    held_.erase(0, whole);
    if (const std::size_t nul = units.find(u'\0'); nul != std::u16string::npos) {
      units.resize(nul);
      ended_ = true;
    }
    out_ = platform::ToUtf8(units);
    return out_;
  }
  bool Ended() const { return ended_; }

 private:
  const bool bigEndian_;
  bool ended_ = false;
  std::string held_, out_;
};

// A physical line of the stream that has grown past the bound: what is kept of it until its
// line feed comes.
class OverlongLine {
 public:
  void Start(std::string_view text) {
    head_.assign(text.substr(0, kHeadBytes));
    tail_.clear();
    See(text);
  }
  void See(std::string_view more) {
    tail_.append(more.substr(more.size() - std::min<std::size_t>(more.size(), 2)));
    if (tail_.size() > 2) tail_.erase(0, tail_.size() - 2);
  }
  std::string_view Head() const { return head_; }
  // The last byte before the line feed, a CR before it not counted.
  char Last() const {
    std::string_view tail = tail_;
    if (tail.size() == 2 && tail.back() == '\r') tail.remove_suffix(1);
    return tail.back();
  }

 private:
  std::string head_, tail_;
};

}  // namespace

VCardRead VCardParser::ParseFile(const char16_t* path) {
  if (!path) return VCardRead::kUnreadable;
  const std::string native = ToNativePath(path);
  const std::size_t before = records_.size();
  std::string bytes;
  switch (platform::ReadFileCapped(native, kMaxFileSize, bytes)) {
    case platform::FileRead::kRead: ParseBuffer(bytes); break;
    case platform::FileRead::kTooLarge: {
      const VCardRead streamed = ParseLargeFile(native);
      if (streamed != VCardRead::kRead) return streamed;
      break;
    }
    default: return VCardRead::kUnreadable;
  }
  return records_.size() > before ? VCardRead::kRead : VCardRead::kNoCard;
}

VCardRead VCardParser::ParseLargeFile(const std::string& path) {
  const platform::FileFacts facts = platform::InspectFile(path);
  if (!facts.regular) return VCardRead::kUnreadable;
  std::error_code error;
  if (std::filesystem::file_size(facts.resolvedPath, error) > kMaxStreamedSize) return VCardRead::kTooLarge;
  std::ifstream file(facts.resolvedPath, std::ios::binary);
  if (!file) return VCardRead::kUnreadable;
  return ParseStream(file);
}

VCardRead VCardParser::ParseStream(std::istream& in) {
  std::string piece(std::max<std::size_t>(bounds_.pieceSize, 1), '\0'), pending;
  std::size_t total = 0;
  std::optional<Utf16Pieces> utf16;
  bool first = true, eightBit = true, ended = false;
  CardReader reader(records_, /*keepOutermost=*/false, eightBit);
  LineUnfolder unfolder([&](std::string_view line) { reader.Read(line); }, bounds_.maxLineSize);
  // A line that outgrows the bound before its line feed is passed over to that line feed.
  std::optional<OverlongLine> overlong;
  while (!ended && in.read(piece.data(), static_cast<std::streamsize>(piece.size())).gcount() > 0) {
    std::string_view text(piece.data(), static_cast<std::size_t>(in.gcount()));
    if ((total += text.size()) > kMaxStreamedSize) return VCardRead::kTooLarge;
    if (first && (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))) {
      utf16.emplace(/*bigEndian=*/text[0] == '\xFE');
      text.remove_prefix(2);
      reader.SetEightBit(false);
    } else if (first && text.starts_with("\xEF\xBB\xBF")) {
      text.remove_prefix(3);
    }
    first = false;
    if (utf16) {
      text = utf16->Next(text);
      ended = utf16->Ended();
    } else if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
      text = text.substr(0, nul);
      ended = true;
    }
    if (overlong) {
      const std::size_t lineFeed = text.find('\n');
      overlong->See(text.substr(0, lineFeed));
      if (lineFeed == std::string_view::npos) continue;
      unfolder.Overlong(overlong->Head(), overlong->Last());
      overlong.reset();
      text.remove_prefix(lineFeed + 1);
    }
    pending.append(text);
    if (const std::size_t lineEnd = pending.rfind('\n'); lineEnd != std::string::npos) {
      unfolder.Feed(std::string_view(pending).substr(0, lineEnd + 1), /*last=*/false);
      pending.erase(0, lineEnd + 1);
    }
    // (One byte more than the bound may still be a line of the bound and its CR.)
    if (pending.size() > bounds_.maxLineSize + 1) {
      overlong.emplace().Start(pending);
      pending.clear();
    }
  }
  if (in.bad()) return VCardRead::kUnreadable;
  if (overlong) unfolder.Overlong(overlong->Head(), overlong->Last());
  unfolder.Feed(pending, /*last=*/true);
  reader.Finish();
  return VCardRead::kRead;
}

void VCardParser::ParseBuffer(std::string_view bytes) {
  if (bytes.size() > kMaxFileSize) return;
  bool eightBit = true;
  std::string converted;
  const std::string_view text = FileBytes(bytes, eightBit, converted);
  // (Grown at least twofold, so that many small files read one after another stay linear.)
  if (const std::size_t room = records_.size() + text.size() / kBytesPerCardAtLeast; room > records_.capacity())
    records_.reserve(std::max(room, 2 * records_.size()));
  // Each line is read as it is unfolded: no line outlives the next.
  CardReader reader(records_, /*keepOutermost=*/false, eightBit);
  LineUnfolder unfolder([&](std::string_view line) { reader.Read(line); }, bounds_.maxLineSize);
  unfolder.Feed(text, /*last=*/true);
  reader.Finish();
}

TeamMemberData VCardParser::LoadDataList(const std::vector<std::u16string>& lines, std::size_t& pos) {
  // The lines are read as UTF-8 (in which they name no character set of their own).
  CardReader reader(records_, /*keepOutermost=*/true, /*eightBit=*/false);
  reader.Open();
  std::string line;
  for (; pos < lines.size(); ++pos) {
    line.clear();
    platform::AppendUtf8(line, lines[pos]);
    if (reader.Read(line)) return std::move(reader.Outermost());
  }
  reader.Finish();
  return std::move(reader.Outermost());
}

}  // namespace groundwork
