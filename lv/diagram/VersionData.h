#pragma once
// Version data of the program's modules. Linux files carry no version resources, so the
// process keeps one table of version records by module path: the program registers its
// own record at start-up (RegisterProgramVersionRecord) and TVersionData reads from the
// table. A module without a record answers as a file without version information does:
// no fields, empty texts. The table is guarded by a lock; TVersionData itself is used on
// the user-interface thread.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Classes.h"

// The version information of one module: its translations (language and code page), the
// first of which names the block that fields are read from, and the string blocks by
// name ("040904b0"), each a table of field name to value.
struct TVersionRecord {
  struct Translation {
    uint16_t language = 0x0409;
    uint16_t codePage = 0x04b0;
  };
  std::vector<Translation> translations;
  std::map<std::u16string, std::map<std::u16string, std::u16string>> blocks;
};

// Stores (or replaces) the record of a module; an empty record removes it.
void RegisterVersionRecord(std::u16string_view modulePath, TVersionRecord record);
// The program's own record under the executable's path, from the build's constants:
// company, product, the project's version as FileVersion and ProductVersion.
void RegisterProgramVersionRecord();

class TVersionData : public vcl::TComponent {
 public:
  // ModuleName starts as the executable's path.
  explicit TVersionData(vcl::TComponent* AOwner);

  // The value's length in characters, 0 when the module has no record or the field is
  // missing. With `packed`, up to four numbers of the value separated by "." or "," go
  // into its bytes, the first in the highest (missing ones are 0); with a buffer, at
  // most bufferSize - 1 characters are copied and terminated.
  static int GetFileVersionField(std::u16string_view module, std::u16string_view field, uint32_t* packed,
                                 int bufferSize, char16_t* buffer);

  const std::u16string& ModuleName() const { return m_moduleName; }
  void SetModuleName(std::u16string_view name) { m_moduleName = name; }

  // The string fields, trimmed of blanks and control characters; empty when missing.
  std::u16string GetCompanyName() const { return Field(u"CompanyName"); }
  std::u16string GetFileDescription() const { return Field(u"FileDescription"); }
  std::u16string GetFileVersion() const { return Field(u"FileVersion"); }
  std::u16string GetInternalName() const { return Field(u"InternalName"); }
  std::u16string GetLegalCopyright() const { return Field(u"LegalCopyright"); }
  std::u16string GetLegalTrademarks() const { return Field(u"LegalTrademarks"); }
  std::u16string GetOriginalFilename() const { return Field(u"OriginalFilename"); }
  std::u16string GetProductName() const { return Field(u"ProductName"); }
  std::u16string GetProductVersion() const { return Field(u"ProductVersion"); }
  std::u16string GetComments() const { return Field(u"Comments"); }
  std::u16string GetSpecialBuild() const { return Field(u"SpecialBuild"); }
  // FileVersion up to and including its first "." ("3." of 3.1.2.0; empty without one).
  std::u16string GetMajorVersion() const;
  // The second, third and fourth pieces of FileVersion split at "."; empty when missing.
  std::u16string GetMinorVersion() const { return VersionPiece(1); }
  std::u16string GetRelease() const { return VersionPiece(2); }
  std::u16string GetBuild() const { return VersionPiece(3); }

 private:
  static constexpr int kFieldBufferSize = 260;
  std::u16string Field(std::u16string_view name) const;
  std::u16string VersionPiece(size_t index) const;
  std::u16string m_moduleName;
};
