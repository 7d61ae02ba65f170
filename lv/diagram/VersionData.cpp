/*
 * Keeps version strings per module path in one process-wide, mutex-guarded table and answers
 * queries by copying values out of it. Registration must come before a query, since a lookup reads
 * nothing but the table. Text queries go through a fixed-size buffer and are then trimmed, and the
 * major, minor, release and build texts are cut from the resulting FileVersion on every call. The
 * packed number is parsed separately, straight from the stored value.
 */
#include "lv/diagram/VersionData.h"

#include <cstdio>
#include <mutex>
#include <optional>

#include "platform/base/Ascii.h"
#include "platform/base/Process.h"
#include "platform/base/Utf.h"

#ifndef LV_FILE_VERSION
#define LV_FILE_VERSION "0.0.0.0"
#endif

namespace {

struct VersionTable {
  std::mutex lock;
  // The transparent comparator lets find() take a string_view without building a key string.
  std::map<std::u16string, TVersionRecord, std::less<>> records;
};

VersionTable& Table() {
  static VersionTable table;
  return table;
}

// The value of the field in the block of the module's first translation.
std::optional<std::u16string> LookUp(std::u16string_view module, std::u16string_view field) {
  VersionTable& table = Table();
  std::lock_guard guard(table.lock);
  auto record = table.records.find(module);
  if (record == table.records.end() || record->second.translations.empty()) return std::nullopt;
  const TVersionRecord::Translation& first = record->second.translations.front();
  char name[9];
  // Two 16-bit values give exactly eight lower-case hex digits plus the terminator, so 0x0409 and
  // 0x04b0 become "040904b0". Block names are compared exactly, so one registered in upper case is
  // not found.
  std::snprintf(name, sizeof name, "%04x%04x", first.language, first.codePage);
  auto block = record->second.blocks.find(platform::FromUtf8(name));
  if (block == record->second.blocks.end()) return std::nullopt;
  auto value = block->second.find(std::u16string(field));
  if (value == block->second.end()) return std::nullopt;
  // Copied while the lock is still held, so the result stays valid if the record is replaced
  // afterwards.
  return value->second;
}

// One number as C's "%i" reads it: blanks, a sign, then 0x and hexadecimal digits, a
// leading 0 and octal digits, or decimal digits. Empty when there is no number at `at`.
std::optional<int64_t> ReadNumber(std::u16string_view text, size_t& at) {
  size_t i = at;
  while (i < text.size() && platform::IsAsciiSpace(text[i])) ++i;
  bool negative = i < text.size() && text[i] == u'-';
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  int base = 10;
  if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') && i + 2 < text.size() &&
      platform::IsAsciiHexDigit(text[i + 2])) {
    base = 16;
    i += 2;
  } else if (i < text.size() && text[i] == u'0') {
    // The 0 is not skipped here: it counts as a digit, so a lone "0" is a number and not an empty
    // read.
    base = 8;
  }
  uint64_t value = 0;
  size_t start = i;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    int digit = platform::IsAsciiDigit(c)      ? c - u'0'
                : platform::IsAsciiHexDigit(c) ? platform::ToLowerAscii(c) - u'a' + 10
                                               : 99;
    if (digit >= base) break;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
  }
  if (i == start) return std::nullopt;
  // The position moves only on success, past the last digit taken; "08" stops at the 8, which is
  // no octal digit.
  at = i;
  int64_t signedValue = static_cast<int64_t>(value);
  return negative ? -signedValue : signedValue;
}

uint32_t PackVersion(std::u16string_view text) {
  uint32_t packed = 0;
  size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    std::optional<int64_t> number = ReadNumber(text, at);
    if (!number) break;
    packed |= (static_cast<uint32_t>(*number) & 0xFF) << (8 * (3 - part));
    if (at >= text.size() || (text[at] != u'.' && text[at] != u',')) break;
    ++at;
  }
  return packed;
}

std::u16string Trimmed(std::u16string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && text[first] <= u' ') ++first;
  while (last > first && text[last - 1] <= u' ') --last;
  return std::u16string(text.substr(first, last - first));
}

}  // namespace

void RegisterVersionRecord(std::u16string_view modulePath, TVersionRecord record) {
  VersionTable& table = Table();
  std::lock_guard guard(table.lock);
  if (record.translations.empty() && record.blocks.empty()) {
    // An iterator is erased because the key at hand is only a view; removing an unknown module
    // does nothing.
    if (auto found = table.records.find(modulePath); found != table.records.end()) table.records.erase(found);
    return;
  }
  table.records.insert_or_assign(std::u16string(modulePath), std::move(record));
}

void RegisterProgramVersionRecord() {
  const std::u16string version = platform::FromUtf8(LV_FILE_VERSION);
  TVersionRecord record;
  record.translations.push_back({0x0409, 0x04b0});
  record.blocks[u"040904b0"] = {
      {u"CompanyName", u"Corvanta"}, {u"ProductName", u"Lumivane"},    {u"FileDescription", u"Lumivane"},
      {u"FileVersion", version},     {u"ProductVersion", version},     {u"InternalName", u"lv"},
      {u"OriginalFilename", u"lv"},  {u"LegalCopyright", u"Corvanta"},
  };
  // The constructor of TVersionData builds its module name from the same expression, so a new
  // object finds this record without SetModuleName.
  RegisterVersionRecord(platform::FromUtf8(platform::ExecutablePath()), std::move(record));
}

TVersionData::TVersionData(vcl::TComponent* AOwner)
    : vcl::TComponent(AOwner), m_moduleName(platform::FromUtf8(platform::ExecutablePath())) {}

int TVersionData::GetFileVersionField(std::u16string_view module, std::u16string_view field, uint32_t* packed,
                                      int bufferSize, char16_t* buffer) {
  if (packed) *packed = 0;
  std::optional<std::u16string> value = LookUp(module, field);
  if (!value) return 0;
  if (buffer && bufferSize > 0) {
    size_t copied = std::min(value->size(), static_cast<size_t>(bufferSize - 1));
    value->copy(buffer, copied);
    buffer[copied] = u'\0';
  }
  if (packed) *packed = PackVersion(*value);
  // The full length is returned even if the buffer took less, so a result of bufferSize or more
  // means the text was cut. A present but empty value gives 0, just like a missing one.
  return static_cast<int>(value->size());
}

std::u16string TVersionData::Field(std::u16string_view name) const {
  char16_t buffer[kFieldBufferSize];
  // On 0 the buffer may never have been written, so it must not be read. Longer values arrive cut
  // to 259 characters.
  if (GetFileVersionField(m_moduleName, name, nullptr, kFieldBufferSize, buffer) == 0) return {};
  return Trimmed(buffer);
}

std::u16string TVersionData::GetMajorVersion() const {
  std::u16string version = GetFileVersion();
  size_t dot = version.find(u'.');
  return dot == std::u16string::npos ? std::u16string() : version.substr(0, dot + 1);
}

std::u16string TVersionData::VersionPiece(size_t index) const {
  std::u16string version = GetFileVersion();
  std::vector<std::u16string> pieces;
  size_t at = 0;
  while (at < version.size()) {
    size_t dot = version.find(u'.', at);
    if (dot == std::u16string::npos) dot = version.size();
    // Empty pieces are dropped and don't hold a place: in "3..1" the piece at index 1 is "1".
    if (dot > at) pieces.push_back(version.substr(at, dot - at));
    at = dot + 1;
  }
  return index < pieces.size() ? pieces[index] : std::u16string();
}
