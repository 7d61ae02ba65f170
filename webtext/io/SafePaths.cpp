/*
 * Both checks are purely lexical: a name is cut down to its last part and two normalized paths are
 * compared, without asking the disk, so links are not resolved here.
 */
#include "webtext/io/SafePaths.h"

#include <filesystem>

std::u16string SafeBaseName(std::u16string_view name) {
  const size_t cut = name.find_last_of(u"/\\");
  if (cut != std::u16string_view::npos) name.remove_prefix(cut + 1);
  std::u16string base;
  for (char16_t c : name)
    if (c >= 0x20 && c != 0x7F) base.push_back(c);
  if (base == u"." || base == u"..") return {};
  return base;
}

bool IsPathInsideFolder(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  const std::filesystem::path inner = std::filesystem::path(path).lexically_normal();
  const std::filesystem::path outer = std::filesystem::path(folder).lexically_normal();
  const std::filesystem::path relative = inner.lexically_relative(outer);
  // For folder "a/b" the path "a/b/c" gives "c" and passes, "a/x" gives "../x" and fails, and the
  // folder itself gives ".".
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}
