// Conversion of a page for the clipboard and for saving beside its pictures.
#include "webtext/io/HtmlConvert.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "groundwork/HtmlUtil.h"
#include "groundwork/UnitConvert.h"
#include "platform/base/Folders.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/StringTable.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlCollectors.h"
#include "webtext/dom/HtmlConversions.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlCleaners.h"
#include "webtext/io/HtmlRendering.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/io/SafePaths.h"
#include "webtext/io/SharedUtil.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

constexpr std::u16string_view kResPrefix = u"res://", kZidPrefix = u"zid://";

// The picture files this process made; removed when it ends.
class TTempPictureFiles {
 public:
  // The list lasts until the process ends, not just as long as a converter, because the converted
  // markup names the pictures by path and may be used after the converter is gone.
  static TTempPictureFiles& Instance() {
    static TTempPictureFiles files;
    return files;
  }
  ~TTempPictureFiles() {
    for (const std::string& path : m_paths) ::unlink(path.c_str());
  }
  void Add(std::string path) { m_paths.push_back(std::move(path)); }

 private:
  std::vector<std::string> m_paths;
};

IHTMLDocument2* DocumentOf(const TTempBrowser& browser) {
  return QueryAs<IHTMLDocument2>(browser.GetBrowser()->Document(), IID_IHTMLDocument2).get();
}

// The reference of a "zid://" link: the text after the part kind ("picture/").
std::u16string ZidReference(std::u16string_view src) {
  src.remove_prefix(kZidPrefix.size());
  const size_t slash = src.find(u'/');
  if (slash != std::u16string_view::npos) src.remove_prefix(slash + 1);
  return std::u16string(src);
}

// The data stored under the reference; empty when there is none.
std::string FetchData(IDataSource* source, const std::u16string& reference) {
  // Called without a buffer, GetData tells the size; the second call fills the buffer. Its count
  // is capped below, so a source that answers 900 after promising 1000 gives 900 bytes, and one
  // that answers 1200 gives 1000.
  const int size = source->GetData(reference.c_str(), nullptr, 0);
  if (size <= 0) return {};
  std::string bytes(size_t(size), '\0');
  const int got = source->GetData(reference.c_str(), bytes.data(), size);
  if (got <= 0) return {};
  bytes.resize(std::min(size_t(got), bytes.size()));
  return bytes;
}

// The extension a resource's name gives its picture file; none for another name (the
// address is the page's, which may name any resource: no failed check).
std::u16string ResourceExtension(const std::u16string& name) {
  // Only the start of the name is compared, and case matters: "GIF_LOGO" gives "gif".
  if (name.rfind(u"GIF", 0) == 0) return u"gif";
  if (name.rfind(u"JPEG", 0) == 0) return u"jpg";
  if (name.rfind(u"BMP", 0) == 0) return u"bmp";
  return {};
}

// A new picture file holding the bytes; its UTF-16 path, or empty on failure.
std::u16string WriteTempPicture(std::string_view bytes, const std::u16string& extension) {
  // This already creates an empty file under the new name, and the write then puts the bytes
  // there. If the write fails, the name is still on the list of files to remove.
  const std::u16string path = CHtmlConvertForCopy::CreateTempFilePath(extension.c_str());
  if (path.empty() || !platform::WriteFileAtomically(platform::ToUtf8(path), bytes, platform::FileKind::kPrivate))
    return {};
  return path;
}

// The file written for one group of pictures; empty when the group stays as it is.
std::u16string GroupFile(const std::u16string& src, IDataSource* dataSource) {
  if (src.rfind(kResPrefix, 0) == 0) {
    std::u16string rest = src.substr(kResPrefix.size());
    const size_t module = rest.find(u'/');
    if (module == std::u16string::npos) return {};
    rest.erase(0, module + 1);
    const size_t cut = rest.find(u'/');
    if (cut == std::u16string::npos) return {};
    const std::u16string type = rest.substr(0, cut), name = rest.substr(cut + 1);
    platform::ResourceBytes data =
        platform::FindResourceData(Corvanta::GetResourceInstance(), platform::ToUtf8(type), platform::ToUtf8(name));
    if (!data) return {};
    return WriteTempPicture(std::string_view(reinterpret_cast<const char*>(data.data), data.size),
                            ResourceExtension(name));
  }
  if (src.rfind(kZidPrefix, 0) == 0 && dataSource) {
    const std::u16string reference = ZidReference(src);
    const std::string bytes = FetchData(dataSource, reference);
    if (bytes.empty()) return {};
    const size_t dot = reference.find(u'.');
    // The extension is all that follows the first dot, or the whole reference when it has none. It
    // comes from the page, so it goes through SafeBaseName before it becomes part of a file name.
    const std::u16string extension = SafeBaseName(dot == std::u16string::npos ? reference : reference.substr(dot + 1));
    return WriteTempPicture(bytes, extension);
  }
  return {};
}

void SetSources(const std::vector<IHTMLImgElement*>& images, const std::u16string& src) {
  for (IHTMLImgElement* image : images) image->put_src(ATL::CComBSTR(src.c_str()));
}

// The computed width of the element in whole pixels; 0 when it is not a length.
int ComputedWidth(IHTMLElement2* element) {
  // The current style includes style sheet rules, so a chart sized by a class is measured too.
  IHTMLCurrentStyle* style = nullptr;
  if (FAILED(element->get_currentStyle(&style)) || !style) return 0;
  auto owned = ComPtr<IHTMLCurrentStyle>::Adopt(style);
  VARIANT width;
  platform::VariantInit(&width);
  int pixels = 0;
  if (SUCCEEDED(owned->get_width(&width)) && width.vt == VT_BSTR && width.bstrVal)
    pixels = int(ConvertHTMLLengthUnit(width.bstrVal, CUnitConvert::PixelsX));
  platform::VariantClear(&width);
  return pixels;
}

}  // namespace

// ---- CHtmlConvertForCopy -------------------------------------------------------------

CHtmlConvertForCopy::CHtmlConvertForCopy(EConvertMode mode, const std::string* source, IDataSource* dataSource)
    : m_dataSource(dataSource), m_mode(mode), m_browser(std::make_unique<TTempBrowser>(640)) {
  if (source)
    m_browser->LoadData(*source);
  else
    m_browser->LoadDataFromClipboard();
  // Convert works on the loaded document, so the constructor waits until the page is complete.
  WaitReadyStateComplete(m_browser->GetBrowser());
}

CHtmlConvertForCopy::~CHtmlConvertForCopy() = default;

std::u16string CHtmlConvertForCopy::CreateTempFilePath(const char16_t* extension) {
  const std::string folder = platform::PrivateTempFolder();
  if (folder.empty()) return {};
  const std::string suffix = "." + platform::ToUtf8(SafeBaseName(extension ? extension : u""));
  // Creating the file claims its number: with image_1.bmp and image_2.bmp present, the result is
  // image_3.bmp. A taken name moves on to the next number, while any other error, such as a full
  // disk, gives up at once. Only the name is needed, so the descriptor is closed.
  for (int n = 1; n <= kMaxTempPictureNumber; ++n) {
    std::string path = folder + "image_" + std::to_string(n) + suffix;
    const int fd = platform::CreateNewFile(path);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    ::close(fd);
    TTempPictureFiles::Instance().Add(path);
    return platform::FromUtf8(path);
  }
  return {};
}

void CHtmlConvertForCopy::ChartsToPictures(IHTMLDocument2* document) {
  CHtmlElemFindByAttribute charts(u"clv:control", u"graph", false);
  // The charts are collected first and replaced afterwards, so the walk does not run over a tree
  // that is changing. A chart that cannot be rendered or given a file stays as it is.
  IterateHtmlDoc(document, &charts);
  for (int i = 0; i < charts.GetNumberOfElements(); ++i) {
    IHTMLElement* found = nullptr;
    charts.GetElement(&found, i);
    auto element = ComPtr<IHTMLElement>::Adopt(found);
    auto element2 = QueryAs<IHTMLElement2>(element.get(), IID_IHTMLElement2);
    if (!element2) continue;
    ATL::CComBSTR outer;
    element->get_outerHTML(&outer.m_str);
    std::string page;
    GetHtmlHead(document, platform::ToUtf8(webtext::BstrText(outer)), page);
    auto picture = HtmlToBitmap(page, ComputedWidth(element2.get()));
    if (!picture) continue;
    const std::u16string path = CreateTempFilePath(u"bmp");
    if (path.empty()) continue;
    Corvanta::WideImageSaveToFile(*picture, path);
    // The path is text of an attribute: quoted and escaped.
    const std::u16string img = u"<img src=\"" + groundwork::HtmlEscape(path.c_str(), false, false, false) + u"\" />";
    element->put_outerHTML(ATL::CComBSTR(img.c_str()));
  }
}

void CHtmlConvertForCopy::Convert(std::string& out) {
  IHTMLDocument2* document = DocumentOf(*m_browser);
  auto commands = QueryAs<IOleCommandTarget>(document, IID_IOleCommandTarget);
  if (!document || !commands) return;
  if (m_mode == cmResetIds) {
    CHtmlElemResetID reset;
    IterateHtmlDoc(document, &reset);
  } else {
    CHtmlReplaceCtrlWithText replacer(CHtmlReplaceCtrlWithText::kControls | CHtmlReplaceCtrlWithText::kHyperlinks);
    IterateHtmlDoc(document, &replacer);
    // Charts are found by their clv:control attribute, so they must become pictures before the
    // attributes are stripped.
    replacer.ReplaceAll();
    ChartsToPictures(document);
    CHtmlStripCLVAttributes strip;
    IterateHtmlDoc(document, &strip);
  }
  SaveLocalImagesToTempFiles();
  // Copy works on the selection, so everything is selected first. The clipboard serves as the way
  // out of the browser, and its former contents are replaced; a page that came from there was
  // already loaded by the constructor.
  commands->Exec(&CGID_MSHTML, IDM_SELECTALL, 0, nullptr, nullptr);
  commands->Exec(&CGID_MSHTML, IDM_COPY, 0, nullptr, nullptr);
  Corvanta::PasteFromClipboard(vcl::RegisterClipboardFormat(u"HTML Format"), out);
}

void CHtmlConvertForCopy::SaveLocalImagesToTempFiles() {
  CHtmlSaveOffImgs images;
  IterateHtmlDoc(DocumentOf(*m_browser), &images);
  // Images that share a source form one group, so one file serves them all. A source with neither
  // known prefix keeps its address.
  for (const auto& [src, group] : images.m_images) {
    const std::u16string file = GroupFile(src, m_dataSource);
    if (!file.empty()) SetSources(group, u"file://" + file);
  }
}

// ---- CHtmlConvertForSaveAs -----------------------------------------------------------

CHtmlConvertForSaveAs::CHtmlConvertForSaveAs(const std::string& source, IDataSource* dataSource)
    : m_dataSource(dataSource), m_browser(std::make_unique<TTempBrowser>(640)) {
  m_browser->LoadData(source);
  WaitReadyStateComplete(m_browser->GetBrowser());
}

CHtmlConvertForSaveAs::~CHtmlConvertForSaveAs() = default;

void CHtmlConvertForSaveAs::Convert(std::string& out, const char16_t* folder, const char16_t* subFolder) {
  IHTMLDocument2* document = DocumentOf(*m_browser);
  if (!document) return;
  const std::u16string base = folder ? folder : u"", sub = subFolder ? subFolder : u"";
  CHtmlSaveOffImgs images;
  IterateHtmlDoc(document, &images);
  for (const auto& [src, group] : images.m_images) {
    if (!m_dataSource || src.rfind(kZidPrefix, 0) != 0) continue;
    const std::u16string reference = ZidReference(src);
    const std::u16string name = SafeBaseName(reference);
    if (name.empty()) continue;
    const std::string bytes = FetchData(m_dataSource, reference);
    if (bytes.empty()) continue;
    const std::u16string relative = sub + u"/" + name;
    const std::string path = platform::ToUtf8(base + u"/" + relative);
    if (!IsPathInsideFolder(path, platform::ToUtf8(base))) continue;
    if (platform::WriteFileAtomically(path, bytes)) SetSources(group, relative);
  }
  // Saved last, so that the output carries the new picture addresses.
  SaveToStream(document, out, TSaveEnd::kNoTerminator);
}
