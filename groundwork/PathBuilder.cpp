#include "groundwork/PathBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace groundwork {

namespace {

constexpr std::u16string_view kPathForbidden = u"<>\"|?*";
constexpr std::u16string_view kNameForbidden = u"<>\"|?*:/\\";

bool HoldsAny(std::u16string_view text, std::u16string_view characters) {
  return text.find_first_of(characters) != std::u16string_view::npos;
}

}  // namespace

CPathBuilder::CPathBuilder(const char16_t* path) {
  if (ValidatePath(path) != eValid) throw std::runtime_error("Invalid input to path builder constructor");
  const std::u16string_view text(path);
  const std::size_t split = text.find_last_of(u"/\\");
  if (split == std::u16string_view::npos) {
    m_fileName = text;
    return;
  }
  m_directory = text.substr(0, split + 1);
  std::replace(m_directory.begin(), m_directory.end(), u'\\', u'/');
  m_fileName = text.substr(split + 1);
}

int CPathBuilder::ValidatePath(const char16_t* path) {
  if (!path || !*path) return eMissing;
  const std::u16string_view text(path);
  if (HoldsAny(text, kPathForbidden)) return eInvalidCharacter;
  return text.size() > kMaxPath ? eTooLong : eValid;
}

int CPathBuilder::ValidateFolderName(const char16_t* name) {
  if (!name || !*name) return eMissing;
  return HoldsAny(name, kNameForbidden) ? eInvalidCharacter : eValid;
}

int CPathBuilder::ValidateFileName(const char16_t* name) {
  if (!name) return eMissing;
  return HoldsAny(name, kNameForbidden) ? eInvalidCharacter : eValid;
}

int CPathBuilder::AddFolder(const char16_t* name) {
  const int nameCode = ValidateFolderName(name);
  if (nameCode != eValid) return nameCode;
  std::u16string directory = m_directory + name + u'/';
  const int code = ValidatePath((directory + m_fileName).c_str());
  if (code == eValid) m_directory = std::move(directory);
  return code;
}

int CPathBuilder::SetFileName(const char16_t* name) {
  const int nameCode = ValidateFileName(name);
  if (nameCode != eValid) return nameCode;
  const int code = ValidatePath((m_directory + name).c_str());
  if (code == eValid) m_fileName = name;
  return code;
}

}  // namespace groundwork
