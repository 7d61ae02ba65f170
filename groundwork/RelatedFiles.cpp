#include "groundwork/RelatedFiles.h"

#include "groundwork/FileUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Folders.h"
#include "platform/base/Process.h"

namespace groundwork {

namespace {

std::size_t Utf8Length(std::u16string_view text) { return ToUtf8(text).size(); }

// Shortens the stem so that stem + tail fits the limit, never splitting a surrogate pair.
std::u16string FitName(std::u16string stem, const std::u16string& tail) {
  const std::size_t tailBytes = Utf8Length(tail);
  if (tailBytes >= kMaxRelatedFileNameBytes) return {};
  while (!stem.empty() && Utf8Length(stem) + tailBytes > kMaxRelatedFileNameBytes) {
    stem.pop_back();
    if (!stem.empty() && stem.back() >= 0xD800 && stem.back() <= 0xDBFF) stem.pop_back();
  }
  return stem + tail;
}

std::string InParent(const std::string& name) {
  const std::string parent = TemporaryRelatedFilesFolder();
  return parent.empty() ? std::string() : parent + name;
}

}  // namespace

std::string TemporaryRelatedFilesFolder() {
  const std::string appData = platform::SpecialFolder(platform::CSIDL_APPDATA);
  if (appData.empty()) return {};
  const std::string parent = appData + "Corvanta/Lumivane/Temporary Related Files/";
  return CreateFolder(FromUtf8(parent)) ? parent : std::string();
}

std::string ProcessRelatedFilesFolder() { return InParent(std::to_string(platform::CurrentProcessId())); }

std::string UpgradeRelatedFilesFolder() { return InParent("upgrade_" + std::to_string(platform::CurrentProcessId())); }

std::u16string RelatedDocumentFileName(const char16_t* source) {
  if (!source) return {};
  std::u16string_view path(source);
  const std::size_t cut = path.find_last_of(u"/\\");
  if (cut != std::u16string_view::npos) path.remove_prefix(cut + 1);
  std::u16string name;
  for (const char16_t c : path)
    if (c >= 0x20 && c != 0x7F) name.push_back(c);
  // A web page is stored as a web archive: its ".mht" name is whole even where the address
  // ends in "/" (a site's home page) and leaves no file-name part.
  if (IsWebPageOrWebFile(source, u".htm, .html")) return FitName(name, u".mht");
  if (name.empty() || name == u"." || name == u"..") return {};
  const std::u16string ext = ExtractFileExt(name);
  if (!ext.empty() && ext.size() < name.size() && Utf8Length(ext) <= 32)
    return FitName(name.substr(0, name.size() - ext.size()), ext);
  return FitName(name, u"");
}

}  // namespace groundwork
