#pragma once
// Assembles a file path from a starting path, folder names and a file name, refusing any
// step that would make the path invalid. The directory is empty or ends with '/'.

#include <string>

namespace groundwork {

class CPathBuilder {
 public:
  // Validation codes.
  enum { eValid = 0, eInvalidCharacter = 1, eTooLong = 2, eMissing = 3 };
  static constexpr std::size_t kMaxPath = 260;

  // Splits the path at its last '/' or '\' (the directory keeps the separator, '\' becoming
  // '/'). Throws std::runtime_error("Invalid input to path builder constructor") when
  // ValidatePath refuses the path.
  explicit CPathBuilder(const char16_t* path);

  // 3 when null or empty; 1 for any of < > " | ? *; 2 when longer than 260 characters.
  static int ValidatePath(const char16_t* path);
  // 3 when null or empty; 1 for any of < > " | ? * : / and backslash. No length check.
  static int ValidateFolderName(const char16_t* name);
  // As ValidateFolderName, but an empty name is valid.
  static int ValidateFileName(const char16_t* name);

  // Appends the folder when the name is valid and the whole path stays valid; returns the
  // code, and changes nothing unless it is 0.
  int AddFolder(const char16_t* name);
  // Sets the file name on the same terms.
  int SetFileName(const char16_t* name);

  std::u16string GetPath() const { return m_directory + m_fileName; }
  const std::u16string& GetDirectory() const { return m_directory; }
  const std::u16string& GetFileName() const { return m_fileName; }

 private:
  std::u16string m_directory;
  std::u16string m_fileName;
};

}  // namespace groundwork
