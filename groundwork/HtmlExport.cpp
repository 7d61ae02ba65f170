#include "groundwork/HtmlExport.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "groundwork/FileUtil.h"
#include "groundwork/HtmlRepair.h"
#include "groundwork/HttpUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Url.h"

namespace groundwork {

namespace {

constexpr std::u16string_view kZidScheme = u"zid://";
// What a file name in a URL path may hold as it stands.
constexpr char kFileNameSafe[] = "-._~!$&'()*+,;=@";

enum class EKind { ePicture, eStyleSheet, eScript };

bool HasExtension(const std::u16string& path, std::initializer_list<std::u16string_view> extensions) {
  std::u16string ext = ToLower(ExtractFileExt(path).c_str());
  return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

bool IsPicture(const std::u16string& path) {
  return HasExtension(path, {u".png", u".jpg", u".jpeg", u".gif", u".bmp", u".svg", u".webp", u".ico", u".tif",
                             u".tiff", u".emf", u".wmf"});
}

bool FitsKind(const std::u16string& path, EKind kind) {
  switch (kind) {
    case EKind::ePicture: return IsPicture(path);
    case EKind::eStyleSheet: return HasExtension(path, {u".css"}) || IsPicture(path);  // style sheets and icons
    case EKind::eScript: return HasExtension(path, {u".js"});
  }
  return false;
}

bool IsRegularFile(const std::u16string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(ToNativePath(path)), error);
}

// A key of the project's data that can name a file in the thicket folder as it stands.
bool IsSafeKey(std::u16string_view key) {
  if (key.empty() || key == u"." || key.find(u"..") != std::u16string_view::npos) return false;
  return std::none_of(key.begin(), key.end(),
                      [](char16_t c) { return c < 0x20 || c == 0x7F || c == u'/' || c == u'\\'; });
}

// The files of one export: each source gets one file name in the thicket folder, and no
// two sources share one (names compared ignoring case, as a copy to another system would).
class CThicket {
 public:
  CThicket(std::u16string folder, std::u16string name) : m_folder(std::move(folder)), m_name(std::move(name)) {}

  const std::u16string& Folder() const { return m_folder; }

  // The file name for the source, reserved on first request.
  std::u16string FileNameFor(const std::u16string& source, const std::u16string& wanted) {
    auto known = m_bySource.find(source);
    if (known != m_bySource.end()) return known->second;
    std::u16string ext = ExtractFileExt(wanted);
    std::u16string stem = wanted.substr(0, wanted.size() - ext.size());
    std::u16string name = wanted;
    for (int n = 2; !m_taken.insert(ToLower(name.c_str())).second; ++n)
      name = stem + u"-" + FromUtf8(std::to_string(n)) + ext;
    m_bySource.emplace(source, name);
    return name;
  }

  std::u16string PathOf(const std::u16string& fileName) const { return m_folder + u"/" + fileName; }

  // "<thicket>/<file name>" as a URL relative to the page.
  std::string Reference(const std::u16string& fileName) const {
    return ToUtf8(m_name) + "/" + HttpEscapeExcept(ToUtf8(fileName), kFileNameSafe, /*keepEscapes=*/false);
  }

 private:
  std::u16string m_folder;
  std::u16string m_name;
  std::map<std::u16string, std::u16string> m_bySource;
  std::set<std::u16string> m_taken;
};

// The key of a "zid://" address: the text after the "/" that ends its name part, or the
// name part itself when no "/" follows it.
std::u16string ZidKey(std::u16string_view value) {
  std::u16string_view rest = value.substr(kZidScheme.size());
  size_t slash = rest.find(u'/');
  return std::u16string(slash == std::u16string_view::npos ? rest : rest.substr(slash + 1));
}

void RewriteZid(_xmlNode* node, const char* attribute, const std::u16string& value, IDataSource* source,
                CThicket& thicket) {
  std::u16string key = ZidKey(value);
  if (!IsSafeKey(key)) return;
  int size = source->GetData(key.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::vector<char> bytes(static_cast<size_t>(size));
  if (source->GetData(key.c_str(), bytes.data(), size) <= 0) return;
  std::u16string fileName = thicket.FileNameFor(u"zid:" + key, key + u".png");
  platform::WriteFileAtomically(ToNativePath(thicket.PathOf(fileName)), std::string_view(bytes.data(), bytes.size()));
  SetNodeAttrib(node, attribute, thicket.Reference(fileName).c_str());
}

// The file that a reference names: an absolute path, a file URL, or a path relative to the
// folder of the page shown (itself a file URL or a path), as written or unescaped. A "\"
// separates folders as "/" does, as a browser reads it in a page's address.
std::u16string FindReferencedFile(std::u16string value, const std::u16string& baseFolder) {
  std::replace(value.begin(), value.end(), u'\\', u'/');
  if (value.starts_with(u'/') && IsRegularFile(value)) return value;
  std::u16string fromUrl = HttpUrlToPath(value);
  if (IsRegularFile(fromUrl)) return fromUrl;
  if (value.find(u"://") != std::u16string::npos || value.starts_with(u'/')) return {};
  std::u16string folder = HttpUrlToPath(baseFolder);
  if (folder.empty() && baseFolder.starts_with(u'/')) folder = baseFolder;
  if (folder.empty()) return {};
  // As written (without a query or anchor), then unescaped as a URL would be.
  std::u16string path = folder + value.substr(0, value.find_first_of(u"?#"));
  if (IsRegularFile(path)) return path;
  path = folder + FromUtf8(platform::PercentDecode(ToUtf8(value)));
  return IsRegularFile(path) ? path : std::u16string();
}

void RewriteElements(_xmlDoc* doc, const char* element, const char* attribute, EKind kind, IDataSource* source,
                     const std::u16string& baseFolder, CThicket& thicket) {
  std::vector<_xmlNode*> nodes;
  DoXPath((std::string("//html:") + element).c_str(), doc, nodes, "html");
  for (_xmlNode* node : nodes) {
    std::u16string value = FromUtf8(GetNodeAttrib(node, attribute));
    if (value.empty()) continue;
    if (source && value.starts_with(kZidScheme)) {
      RewriteZid(node, attribute, value, source, thicket);
      continue;
    }
    // A reference that cannot be found (a broken link is normal) keeps its value.
    std::u16string path = FindReferencedFile(value, baseFolder);
    if (path.empty() || !FitsKind(path, kind)) continue;
    std::u16string fileName = thicket.FileNameFor(u"file:" + path, ExtractFileName(path));
    platform::CopyFileAtomically(ToNativePath(path), ToNativePath(thicket.PathOf(fileName)));
    SetNodeAttrib(node, attribute, thicket.Reference(fileName).c_str());
  }
}

std::u16string ThicketFolder(const std::u16string& pagePath) {
  return ExtractFilePath(pagePath) + GetHtmlThicketName(pagePath.c_str());
}

constexpr std::u16string_view kThicketSuffix = u"_files";
// A page beside the page is read up to this size to see where it refers; a larger one is
// taken to refer into every folder it might.
constexpr std::size_t kMaxReadPage = 32u << 20;
// So many files beside the page at most are looked at.
constexpr int kMaxPagesBeside = 100000;

bool IsPageFile(const std::u16string& name) {
  return HasExtension(name, {u".htm", u".html", u".xhtml", u".xht", u".shtml"});
}

// The folder names of a page: the name up to its first dot, and the name without its
// extension (a name without a dot, or with one only in front, keeps all of it).
std::u16string FirstDotThicketOf(const std::u16string& name) {
  const std::size_t dot = name.find(u'.');
  return name.substr(0, dot == 0 ? std::u16string::npos : dot) + std::u16string(kThicketSuffix);
}
std::u16string ThicketOf(const std::u16string& name) {
  const std::size_t dot = name.rfind(u'.');
  return name.substr(0, dot == 0 ? std::u16string::npos : dot) + std::u16string(kThicketSuffix);
}

// Whether a page beside `page` other than it refers into the folder `thicket`: one whose
// folder the thicket is by either rule and whose text holds a reference into it.
bool IsOtherPagesThicket(const std::filesystem::path& folder, const std::u16string& page,
                         const std::u16string& thicket) {
  std::error_code error;
  int looked = 0;
  const std::string raw = ToUtf8(thicket) + "/";
  const std::string escaped = HttpEscapeExcept(ToUtf8(thicket), kFileNameSafe, /*keepEscapes=*/false) + "/";
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (++looked > kMaxPagesBeside) return true;
    const std::u16string name = FromUtf8(it->path().filename().string());
    if (name == page || !IsPageFile(name) || (ThicketOf(name) != thicket && FirstDotThicketOf(name) != thicket))
      continue;
    std::string text;
    const platform::FileRead read = platform::ReadFileCapped(it->path().string(), kMaxReadPage, text);
    if (read == platform::FileRead::kTooLarge) return true;
    if (read == platform::FileRead::kRead &&
        (text.find(raw) != std::string::npos || text.find(escaped) != std::string::npos))
      return true;
  }
  return false;
}

}  // namespace

std::u16string GetHtmlThicketName(const char16_t* pagePath) {
  const std::u16string path = pagePath ? pagePath : u"";
  const std::u16string name = ExtractFileName(path);
  const std::filesystem::path folder(ToNativePath(ExtractFilePath(path).empty() ? u"." : ExtractFilePath(path)));
  // The name up to its first dot; when another page beside it uses that folder, the name
  // without its extension ("ym.v1_files" beside the "ym_files" of "ym.htm"); when that is
  // taken too, the whole name, then that with a number.
  std::u16string thicket = FirstDotThicketOf(name);
  if (!IsOtherPagesThicket(folder, name, thicket)) return thicket;
  thicket = ThicketOf(name);
  if (thicket != FirstDotThicketOf(name) && !IsOtherPagesThicket(folder, name, thicket)) return thicket;
  const std::u16string whole = name + std::u16string(kThicketSuffix);
  thicket = whole;
  for (int n = 2; n < 100 && IsOtherPagesThicket(folder, name, thicket); ++n)
    thicket = whole + u"(" + FromUtf8(std::to_string(n)) + u")";
  return thicket;
}

std::u16string CreateHtmlThicket(const char16_t* pagePath) {
  std::u16string page = pagePath ? pagePath : u"";
  CreateFolder(ThicketFolder(page));
  return GetHtmlThicketName(page.c_str());
}

bool SaveHtmlToFile(const char* html, const char16_t* location, IDataSource* dataSource, const char16_t* pagePath,
                    const HtmlPageCallback& callback) {
  if (!html || !pagePath) return false;
  std::string xhtml = ConvertHtmlToXHtml(html, nullptr);
  _xmlDoc* doc = xhtml.empty() ? nullptr : ParseXML(xhtml.c_str(), -1);
  if (!doc) return false;

  std::u16string page = pagePath;
  std::u16string thicketName = GetHtmlThicketName(page.c_str());
  CThicket thicket(ThicketFolder(page), thicketName);
  CreateFolder(thicket.Folder());
  std::u16string baseFolder = ExtractFilePath(location ? location : u"");

  RewriteElements(doc, "img", "src", EKind::ePicture, dataSource, baseFolder, thicket);
  RewriteElements(doc, "link", "href", EKind::eStyleSheet, dataSource, baseFolder, thicket);
  RewriteElements(doc, "script", "src", EKind::eScript, dataSource, baseFolder, thicket);
  if (callback) callback(doc, ExtractFilePath(page).c_str(), thicketName.c_str());
  if (IsFolderEmpty(thicket.Folder())) DeleteFolder(thicket.Folder());

  std::vector<_xmlNode*> spans;
  DoXPath("//html:span[@*]", doc, spans, "html");
  for (_xmlNode* span : spans)
    if (GetInnerXml(span).empty()) SetNodeValue(span, " ", /*escape=*/true);

  const bool written = SaveXML(page.c_str(), doc);
  FreeXMLDoc(doc);
  return written;
}

}  // namespace groundwork
