#include "core/document/LinkOpener.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Launch.h"
#include "platform/base/SafeFiles.h"

namespace {

bool HasScheme(const std::u16string& lower, std::u16string_view scheme) {
  return lower.size() > scheme.size() && lower.compare(0, scheme.size(), scheme) == 0;
}

bool IsWebOrMailAddress(std::u16string_view link) {
  const std::u16string lower = platform::AsciiLower(link);
  if (HasScheme(lower, u"http://") || HasScheme(lower, u"https://")) return true;
  // A mail address must name somebody; "mailto:" alone opens nothing useful.
  return HasScheme(lower, u"mailto:");
}

bool HasControlCharacter(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; });
}

}  // namespace

bool IsLauncherFileType(const std::u16string& path) {
  static constexpr std::u16string_view kTypes[] = {
      // clang-format off
      u".desktop", u".sh",   u".bash", u".zsh",  u".csh", u".ksh",   u".fish",    u".command", u".py",  u".pyc",
      u".pyw",     u".pl",   u".pm",   u".rb",   u".php", u".lua",   u".tcl",     u".js",      u".mjs", u".jar",
      u".exe",     u".com",  u".bat",  u".cmd",  u".msi", u".ps1",   u".vbs",     u".vbe",     u".wsf", u".scr",
      u".lnk",     u".run",  u".bin",  u".appimage", u".deb", u".rpm", u".flatpakref", u".url"};
  // clang-format on
  const std::u16string ext = platform::AsciiLower(groundwork::ExtractFileExt(path));
  if (ext.empty()) return false;
  return std::find(std::begin(kTypes), std::end(kTypes), ext) != std::end(kTypes);
}

CLinkToOpen CheckLinkToOpen(const char16_t* link) {
  const std::u16string_view text = link ? std::u16string_view(link) : std::u16string_view();
  CLinkToOpen result;
  if (text.empty() || HasControlCharacter(text)) return result;
  if (IsWebOrMailAddress(text)) {
    result.target = ELinkTarget::ltWebAddress;
    result.argv = {"xdg-open", groundwork::ToUtf8(text)};
    return result;
  }
  // Anything else with a scheme ("file:", "javascript:", "smb:") is refused; a file is
  // named by its path. "C:" of a Windows path is no scheme, but no such file exists here.
  const std::u16string path(text);
  if (IsLauncherFileType(path)) return result;
  const platform::FileFacts facts = platform::InspectFile(groundwork::ToUtf8(path));
  if (!facts.regular || facts.executable || facts.resolvedPath.empty()) return result;
  // The resolved name counts too: a link called "notes.txt" may point at a script.
  if (IsLauncherFileType(groundwork::FromUtf8(facts.resolvedPath))) return result;
  result.target = ELinkTarget::ltFile;
  result.argv = {"xdg-open", facts.resolvedPath};
  return result;
}

bool OpenCheckedLink(const CLinkToOpen& link) {
  if (link.target == ELinkTarget::ltRefused || link.argv.empty()) return false;
  return platform::LaunchDetached(link.argv);
}
