/*
 * Serves registry reads from an INI text file. RegOpenKeyExW does the main work: it reads the
 * whole file, walks its lines, gathers the values of the sections that name the wanted key and
 * hands out a RegistryKey on the heap. RegQueryValueExW searches only that snapshot, so a later
 * change to the file shows up only in keys opened afterwards. The caller owns each opened key and
 * gives it back once through RegCloseKey.
 */
#include "platform/base/Registry.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Process.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"

namespace platform {

// The snapshot behind an HKEY. Names are unique without regard to case, since RegOpenKeyExW adds
// only the first of each, and the default value has an empty name. `bytes` holds what a query
// copies out, including the NUL of a text.
struct RegistryKey {
  struct Value {
    std::u16string name;
    DWORD type;
    std::vector<BYTE> bytes;
  };
  std::vector<Value> values;
};

namespace {

// Registry files are small; anything larger than this is not one.
constexpr std::size_t kMaxFileSize = 16u << 20;

// Full case folding is used, so texts of different length can be equal ("ß" and "ss"). The lengths
// are passed, so the views need no NUL; an ICU error counts as unequal.
bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  return u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()),
                          U_FOLD_CASE_DEFAULT, &status) == 0 &&
         U_SUCCESS(status);
}

std::string_view Trim(std::string_view s) {
  // The carriage return is a blank here, so files with CRLF line ends read like those with LF.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The non-empty components of a '\'-separated key path.
std::vector<std::u16string> SplitKeyPath(std::u16string_view path) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  // Ends because the last component sets `start` to size + 1. "\Software\\App\" gives "Software"
  // and "App".
  while (start <= path.size()) {
    std::size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The same four roots as in RootByName's table: a root missing here cannot be opened, one missing
// there has its sections ignored.
bool IsPredefinedRoot(LONG root) {
  return root == HKEY_CLASSES_ROOT || root == HKEY_CURRENT_USER || root == HKEY_LOCAL_MACHINE || root == HKEY_USERS;
}

std::optional<LONG> RootByName(std::u16string_view name) {
  static constexpr struct {
    const char16_t* name;
    LONG root;
  } kRoots[] = {{u"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                {u"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                {u"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                {u"HKEY_USERS", HKEY_USERS}};
  for (const auto& r : kRoots)
    if (EqualNoCase(name, r.name)) return r.root;
  return std::nullopt;
}

// Reads a quoted text starting at s[0] == '"'; on success `s` is left after the closing
// quote. Escapes: \\ \" \t \n \r \0.
std::optional<std::string> ReadQuoted(std::string_view& s) {
  std::string out;
  for (std::size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      // `s` moves only on success; a failed read leaves it as it was.
      s.remove_prefix(i + 1);
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == s.size()) return std::nullopt;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case '0': out += '\0'; break;
      // An unknown escape refuses the whole text, so a quoted "C:\dir" fails at \d and its
      // backslash must be doubled.
      default: return std::nullopt;
    }
  }
  return std::nullopt;  // no closing quote
}

std::optional<std::vector<BYTE>> ReadHex(std::string_view list) {
  std::vector<BYTE> bytes;
  list = Trim(list);
  // "hex:" with nothing after it is a valid value of zero bytes, not an error.
  if (list.empty()) return bytes;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = list.find(',', start);
    std::string_view item = Trim(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
    // One or two digits per item: "41, f" gives 0x41 and 0x0F. An empty item, as in "41,,42" or
    // after a final comma, refuses the list.
    if (item.empty() || item.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : item) {
      int d = platform::HexDigitValue(c);
      if (d < 0) return std::nullopt;
      value = value * 16 + d;
    }
    bytes.push_back(static_cast<BYTE>(value));
    if (comma == std::string_view::npos) return bytes;
    start = comma + 1;
  }
}

// UTF-16 little-endian bytes of a text, with its terminating NUL.
std::vector<BYTE> TextBytes(std::string_view utf8) {
  const std::u16string text = FromUtf8(utf8);
  std::vector<BYTE> bytes;
  bytes.reserve((text.size() + 1) * 2);
  // The low byte goes first whatever the machine's own byte order: "A" becomes 41 00 00 00 with
  // its NUL, and an empty text is two zero bytes.
  for (char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

// A "name=value" line, or nothing when it has neither form.
std::optional<RegistryKey::Value> ParseValueLine(std::string_view line) {
  std::string name;
  // The line must not be empty; RegOpenKeyExW has skipped such lines before.
  if (line.front() == '"') {
    auto quoted = ReadQuoted(line);
    if (!quoted) return std::nullopt;
    name = *quoted;
    line = Trim(line);
    if (line.empty() || line.front() != '=') return std::nullopt;
    line.remove_prefix(1);
  } else {
    // A bare name ends at the first '=', so "Path=a=b" has the name "Path" and the value "a=b".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view bare = Trim(line.substr(0, eq));
    if (bare.empty()) return std::nullopt;
    // A bare "@" leaves the name empty, which is the default value. In quotes it names a value
    // really called "@".
    if (bare != "@") name = bare;
    line.remove_prefix(eq + 1);
  }

  RegistryKey::Value value{FromUtf8(name), REG_SZ, {}};
  line = Trim(line);
  if (line.size() >= 4 && (line[0] == 'h' || line[0] == 'H') && (line[1] == 'e' || line[1] == 'E') &&
      (line[2] == 'x' || line[2] == 'X') && line[3] == ':') {
    auto bytes = ReadHex(line.substr(4));
    if (!bytes) return std::nullopt;
    value.type = REG_BINARY;
    value.bytes = std::move(*bytes);
  } else if (!line.empty() && line.front() == '"') {
    auto text = ReadQuoted(line);
    // Anything but blanks after the closing quote refuses the line.
    if (!text || !Trim(line).empty()) return std::nullopt;
    value.bytes = TextBytes(*text);
  } else {
    // Unquoted text has no escapes: C:\dir keeps its backslash.
    value.bytes = TextBytes(line);
  }
  return value;
}

std::optional<std::string> ReadRegistryFile() {
  std::string content;
  if (ReadFileCapped(RegistryFilePath(), kMaxFileSize, content) != FileRead::kRead) return std::nullopt;
  return content;
}

// Both paths must have at least `count` components; the caller compares sizes first.
bool SamePath(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!EqualNoCase(a[i], b[i])) return false;
  return true;
}

}  // namespace

std::string RegistryFilePath() {
  const char* file = std::getenv("LV_REGISTRY_FILE");
  if (file && *file) return file;
  return ProgramDataDir() + "registry.ini";
}

LONG RegOpenKeyExW(LONG root, const char16_t* subKey, DWORD options, DWORD samDesired, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (!IsPredefinedRoot(root)) return ERROR_INVALID_HANDLE;
  constexpr DWORD kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | 0x00010000u /* DELETE */ |
                                 0x00040000u /* WRITE_DAC */ | 0x00080000u /* WRITE_OWNER */;
  // Decided before the file is read, so a request to write is refused even when there is no file.
  if (samDesired & kWriteRights) return ERROR_ACCESS_DENIED;

  const auto content = ReadRegistryFile();
  if (!content) return ERROR_FILE_NOT_FOUND;
  const std::vector<std::u16string> target = SplitKeyPath(subKey ? subKey : u"");

  auto key = std::make_unique<RegistryKey>();
  bool exists = target.empty();  // a root always exists
  // True only while the lines belong to a section that names exactly the wanted key.
  bool inTarget = false;
  std::string_view rest(*content);
  // Left in place, the mark would keep a section heading on the first line from being recognised.
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    std::string_view line = Trim(rest.substr(0, nl));
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;

    if (line.front() == '[' && line.back() == ']') {
      std::vector<std::u16string> parts = SplitKeyPath(FromUtf8(line.substr(1, line.size() - 2)));
      std::optional<LONG> sectionRoot;
      if (!parts.empty()) sectionRoot = RootByName(parts.front());
      // Reset before the root is compared, so that a section of another root also ends the one
      // before it.
      inTarget = false;
      if (sectionRoot != root) continue;
      parts.erase(parts.begin());
      // Opening Software\A with only a section for Software\A\B finds the key, but takes none of
      // that section's values.
      if (parts.size() >= target.size() && SamePath(parts, target, target.size())) {
        exists = true;
        inTarget = parts.size() == target.size();
      }
      continue;
    }
    if (!inTarget) continue;
    auto value = ParseValueLine(line);
    if (!value) continue;
    bool known = false;
    // Checked across all sections of the key, so the first value of a name wins wherever the
    // second one stands.
    for (const auto& v : key->values) known = known || EqualNoCase(v.name, value->name);
    if (!known) key->values.push_back(std::move(*value));
  }
  if (!exists) return ERROR_FILE_NOT_FOUND;
  *result = key.release();
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, const char16_t* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize) {
  if (!key) return ERROR_INVALID_HANDLE;
  if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  const std::u16string_view name = valueName ? valueName : u"";
  for (const auto& v : key->values) {
    if (!EqualNoCase(v.name, name)) continue;
    if (type) *type = v.type;
    const DWORD size = static_cast<DWORD>(v.bytes.size());
    if (!data) {
      if (dataSize) *dataSize = size;
      return ERROR_SUCCESS;
    }
    // For the text "AB", 6 bytes with its NUL, a buffer of 4 gets no data; the type has already
    // been written by then.
    if (*dataSize < size) {
      *dataSize = size;
      return ERROR_MORE_DATA;
    }
    // An empty vector may have a null data pointer, which memcpy must not get even for zero bytes.
    if (size) std::memcpy(data, v.bytes.data(), size);
    *dataSize = size;
    return ERROR_SUCCESS;
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG RegCloseKey(HKEY key) {
  if (!key) return ERROR_INVALID_HANDLE;
  // Frees the values too; the handle must not be used or closed again afterwards.
  delete key;
  return ERROR_SUCCESS;
}

}  // namespace platform
