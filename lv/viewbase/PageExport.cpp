// The writers the views share for their pages: web page, web archive, pictures, text,
// clipboard and tool package.
#include "lv/viewbase/PageExport.h"

#include <libxml/tree.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/catalog/DataDefinitions.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/FileUtil.h"
#include "groundwork/Zip.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Folders.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/HtmlPictures.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/io/HtmlClipboard.h"
#include "webtext/io/HtmlRendering.h"
#include "webtext/io/MhtCreator.h"
#include "webtext/io/SharedUtil.h"

using namespace vcl;

// A null path is treated as an empty one, so callers can pass on an optional argument unchecked.
std::u16string TargetPath(const char16_t* path, const char16_t* extensions) {
  return EnsureFileExtension(path ? path : u"", extensions);
}

// ---- Web page -----------------------------------------------------------------------

namespace {

// The style and script elements of the page and below.
void CollectCodeElements(xmlNode* node, std::vector<xmlNode*>& found) {
  // Siblings are walked by the loop and children by recursion, so the elements are found in
  // document order. They are gathered before any is changed, because the caller replaces their
  // children and must not do so under a running walk. The name test is case-sensitive and matches
  // lower-case names only.
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    const char* name = reinterpret_cast<const char*>(node->name);
    if (std::strcmp(name, "style") == 0 || std::strcmp(name, "script") == 0) found.push_back(node);
    CollectCodeElements(node->children, found);
  }
}

}  // namespace

// Rewrites style and script code held in CDATA sections so that it reads the same to an XML and an
// HTML parser. HTML does not know such sections in these elements and would take their marks for
// code, so the marks are put inside comments. The two unnamed parameters give the function the
// shape of the page callback. A null or empty document is left alone.
void PageReadByBrowsers(xmlDoc* page, const char16_t*, const char16_t*) {
  xmlNode* root = page ? xmlDocGetRootElement(page) : nullptr;
  if (!root) return;
  // Browsers lay out an HTML page without a document type in quirks mode, so one is added unless
  // the page has its own.
  if (!page->intSubset) xmlCreateIntSubset(page, reinterpret_cast<const xmlChar*>("html"), nullptr, nullptr);
  std::vector<xmlNode*> elements;
  CollectCodeElements(root, elements);
  for (xmlNode* element : elements) {
    bool inSection = false;
    for (xmlNode* child = element->children; child; child = child->next)
      inSection |= child->type == XML_CDATA_SECTION_NODE;
    // Joins the text of all children, sections included, into a copy that the caller must free. It
    // has to be taken before the children are removed below.
    xmlChar* content = xmlNodeGetContent(element);
    const std::string code = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    // Code that cannot be in a section keeps its form; code without one needs none.
    if (!inSection || code.find("]]>") != std::string::npos) continue;
    // A style needs the block comment, as CSS has no "//" form. For a script the result as HTML is
    // "//<![CDATA[", the code on lines of its own, then "//]]>"; the line breaks around the code
    // keep the "//" from commenting it out.
    const bool style = std::strcmp(reinterpret_cast<const char*>(element->name), "style") == 0;
    const std::string open = style ? "/*" : "//", close = style ? "/*" : "//";
    // Unlinking moves element->children on to the next child, which ends the loop; xmlFreeNode
    // does not unlink by itself and would leave a dangling pointer.
    while (xmlNode* child = element->children) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    }
    // As XML: "/*" "*/ rules /*" "*/"; as HTML: "/*<![CDATA[*/ rules /*]]>*/".
    const std::string inner = (style ? "*/\n" : "\n") + code + "\n" + close;
    xmlAddChild(element, xmlNewText(reinterpret_cast<const xmlChar*>(open.c_str())));
    xmlAddChild(element, xmlNewCDataBlock(page, reinterpret_cast<const xmlChar*>(inner.c_str()),
                                          static_cast<int>(inner.size())));
    if (style) xmlAddChild(element, xmlNewText(reinterpret_cast<const xmlChar*>("*/")));
  }
}

// The caller's conversion runs first, so style and script elements it adds are made readable for
// browsers as well. An empty callback is skipped.
bool WritePageForBrowsers(const std::string& html, const char16_t* location, IDataSource* dataSource,
                          const std::u16string& target, const HtmlPageCallback& convert) {
  return groundwork::SaveHtmlToFile(html.c_str(), location, dataSource, target.c_str(),
                                    [&convert](xmlDoc* page, const char16_t* folder, const char16_t* parts) {
                                      if (convert) convert(page, folder, parts);
                                      PageReadByBrowsers(page, folder, parts);
                                    });
}

// ---- Web archive ------------------------------------------------------------------------

std::u16string WebArchivePageName(const std::u16string& folder, const std::u16string& target) {
  // Cuts the name at its first dot, not its last: folder "/tmp/m" and target "/out/Plan.v2.mht"
  // give "/tmp/m/Plan.htm".
  std::u16string name = groundwork::ExtractFileName(target);
  name = name.substr(0, name.find(u'.'));
  std::u16string page = folder;
  if (!page.empty() && page.back() != u'/') page += u'/';
  return page + name + u".htm";
}

// Run is reached only after a successful Init, while Term is called on either outcome and after
// the result has been fetched. On failure the archive is left empty, whatever it held before.
bool ArchiveAddress(const std::u16string& address, const std::u16string& sender, int flags, std::string& archive) {
  archive.clear();
  auto creator = platform::ComPtr<CMhtCreator>::Adopt(new CMhtCreator());
  const bool made = SUCCEEDED(creator->Init(address.c_str(), sender.c_str(), flags)) && SUCCEEDED(creator->Run());
  if (made) archive = creator->Get_Mht();
  creator->Term();
  return made;
}

// The page is first written into a private folder, which must live until ArchiveAddress has read
// it from there. Each step runs only if the one before succeeded, so the target is not touched
// unless a complete archive is in memory.
bool WriteWebArchive(const std::u16string& target, const TArchivePageWriter& writePage, int flags) {
  const platform::TScopedPrivateFolder folder("mht-");
  if (!folder.IsReady()) return false;
  const std::u16string page = WebArchivePageName(platform::FromUtf8(folder.Path()), target);
  std::string archive;
  return writePage(page) && ArchiveAddress(page, GetProductName(), flags, archive) &&
         platform::WriteFileAtomically(platform::ToUtf8(target), archive);
}

// Serves callers that hold the finished page as a string; the lambda refers to that string, which
// is not copied.
bool WriteWebArchive(const std::u16string& target, const std::string& page, int flags) {
  return WriteWebArchive(
      target,
      [&page](const std::u16string& pagePath) {
        return platform::WriteFileAtomically(platform::ToUtf8(pagePath), page, platform::FileKind::kPrivate);
      },
      flags);
}

// ---- Pictures, text and clipboard ---------------------------------------------------

const char16_t* PagePictureExtensions(EPagePicture kind) {
  switch (kind) {
    case EPagePicture::kJpeg: return u".jpg,.jpeg";
    case EPagePicture::kPng: return u".png";
    case EPagePicture::kBitmap: break;
  }
  // Shared by the bitmap kind and any value outside the enumeration, so the function never returns
  // null.
  return u".bmp";
}

// The picture classes write through a safe replace and throw when they cannot.
bool SaveBitmapAsPicture(const TBitmap& bitmap, const std::u16string& file, EPagePicture kind) {
  // Turns the exceptions of the picture classes into a plain false. PNG and JPEG need a conversion
  // through Assign first, which is inside the try as well; a bitmap is written as it is.
  try {
    if (kind == EPagePicture::kBitmap) {
      Corvanta::WideImageSaveToFile(bitmap, file);
    } else if (kind == EPagePicture::kPng) {
      TPNGObject png;
      png.Assign(bitmap);
      Corvanta::WideImageSaveToFile(png, file);
    } else {
      TJPEGImage jpeg;
      jpeg.Assign(bitmap);
      Corvanta::WideImageSaveToFile(jpeg, file);
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// When the page cannot be rendered there is no bitmap, and the function fails before it touches
// the file.
bool SaveHtmlAsPicture(const std::string& html, int width, const std::u16string& file, EPagePicture kind) {
  const std::unique_ptr<TBitmap> bitmap = HtmlToBitmap(html, width);
  return bitmap && SaveBitmapAsPicture(*bitmap, file, kind);
}

// Takes the page by value because the conversion works in place. "Hi" becomes 48 00 69 00 00 00,
// loses the final NUL and is returned as FF FE 48 00 69 00. A failed conversion gives the
// byte-order mark alone, so the result always has at least two bytes.
std::string PageTextFileBytes(std::string html) {
  if (!HtmlToText(html, TTextSource::kStream)) html.clear();
  // The converted text ends in one UTF-16 NUL, which the file does not carry.
  if (html.size() >= 2 && html[html.size() - 1] == 0 && html[html.size() - 2] == 0) html.resize(html.size() - 2);
  return "\xFF\xFE" + html;
}

// Offers the page as picture, HTML and plain text. A page that gives no picture is still copied in
// the other two forms. Cutting two bytes is valid even after a failed conversion, and the byte
// count is halved to get UTF-16 units: 4 bytes are 2 characters.
void PutPageOnClipboard(const std::string& page, int width) {
  const std::unique_ptr<TBitmap> picture = HtmlToBitmap(page, width);
  const std::string text = PageTextFileBytes(page).substr(2);  // without the byte-order mark
  TClipboard& clipboard = Clipboard();
  if (picture) clipboard.Assign(*picture);
  HtmlCopyToClipboard(page, 0, 0);
  clipboard.SetAsText(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size() / 2));
}

// ---- Tool package -------------------------------------------------------------------

bool WriteToolPackage(const std::u16string& target, const std::string& contents, const std::string& definitions) {
  // The definitions part is added only when there is something to put in it. Success requires
  // Close to succeed too; any failure, that of Close included, ends in Discard.
  groundwork::CZip zip;
  bool written = zip.Open(target.c_str(), /*append=*/false) &&
                 zip.AddPart(u"Contents.xml", contents.data(), static_cast<unsigned>(contents.size()));
  if (written && !definitions.empty())
    written = zip.AddPart(u"CustomDataDef.xml", definitions.data(), static_cast<unsigned>(definitions.size()));
  if (written && zip.Close()) return true;
  zip.Discard();
  return false;
}

// Returns an empty string without an open project, for a null category, or when CreateLVD leaves
// its flag false. WriteToolPackage takes an empty string as no definitions and leaves that part
// out, so the result can be passed on directly.
std::string CategoryDefinitions(const char16_t* category) {
  CProjectDocument* project = OpenProjectDocument();
  if (!project || !category) return {};
  bool written = false;
  std::string definitions = CreateLVD(project, category, written);
  return written ? definitions : std::string();
}
