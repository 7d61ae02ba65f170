/*
 * Writes a view's page to disk as a web page or a web archive and answers the lookups made
 * meanwhile. SavedPageHtml takes the text from the view; WriteViewWebPage and WriteViewWebArchive
 * then wrap the document in a stack-based data source and hand both to the page writer with a
 * conversion callback. The data source sorts a key into a picture reference or a braced storage
 * name and copies the bytes out. RotatedTextToPictures is such a callback: it edits the parsed
 * page in place and saves its pictures into the parts folder.
 */
#include "lv/htmlview/HtmlViewExport.h"

#include <libxml/xpath.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "core/document/DataStorage.h"
#include "core/document/Document.h"
#include "core/document/Style.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/RichTextData.h"
#include "groundwork/Base64.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlStyle.h"
#include "groundwork/StringUtil.h"
#include "lv/htmlview/DocumentData.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/htmlview/PictureReference.h"
#include "lv/viewbase/PageExport.h"
#include "platform/base/Stream.h"
#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/QtSurface.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlConversions.h"
#include "webtext/io/HtmlControlState.h"

using groundwork::GetValueFromStyleMap;
using groundwork::StyleMap;

namespace {

// Returns the full length even when fewer bytes were copied, so a null buffer or size 0 asks for
// the size alone. With length 10 and size 4, four bytes are copied and 10 is returned.
int CopyOut(const void* data, int length, void* buffer, int size) {
  if (buffer && size > 0) std::memcpy(buffer, data, static_cast<size_t>(std::min(length, size)));
  return length;
}

// The name comes with its braces, as GetData cuts it out. A missing storage, an empty one and a
// failed read all give 0.
int StorageData(CDocument& document, const std::u16string& name, void* buffer, int size) {
  CDataStorages* storages = document.GetStorages();
  CDataStorage* storage = storages ? storages->FindStorage(name.c_str()) : nullptr;
  if (!storage) return 0;
  if (storage->GetType() != CDataStorage::ftBinary) {
    // Text is measured up to its first zero byte, and that terminator is neither counted nor
    // copied.
    const char* text = storage->GetData();
    return text ? CopyOut(text, static_cast<int>(std::strlen(text)), buffer, size) : 0;
  }
  int32_t count = 0;
  // The first call passes no buffer and only asks for the size. The second gets count by address
  // again, so the length passed on is the one it leaves there.
  if (!storage->GetBinary(nullptr, &count) || count <= 0) return 0;
  std::vector<unsigned char> bytes(static_cast<size_t>(count));
  if (!storage->GetBinary(bytes.data(), &count)) return 0;
  return CopyOut(bytes.data(), count, buffer, size);
}

int PictureData(CDocument& document, const TPictureReference& reference, void* buffer, int size) {
  CDataStore* store = document.GetDataStore();
  CDataItems* items = store ? store->GetDataItems() : nullptr;
  const GUID id = groundwork::StringToGUID(reference.dataItemId.c_str());
  CDataItem* item = items ? items->Find(CDataItemFindByGUID(id)) : nullptr;
  if (!item) return 0;
  std::map<std::u16string, std::u16string> pictures;
  // The property holds the pictures of the whole field; parsing sorts them into a map from picture
  // id to Base64 text.
  ParseRichTextImageData(item->GetProperty(reference.property.c_str(), CDataItem::paoImageData).c_str(), pictures);
  const auto found = pictures.find(reference.pictureId);
  if (found == pictures.end()) return 0;
  const std::string text = platform::ToUtf8(found->second);
  base64 codec;
  int length = codec.decoded_length(static_cast<int>(text.size()));
  // At least one byte is allocated, so the decoder gets a real address even when the text is
  // empty. The decoder also takes length by address, and the value it leaves is the one reported.
  std::vector<unsigned char> bytes(static_cast<size_t>(std::max(length, 1)));
  if (!codec.decode(text.data(), static_cast<int>(text.size()), bytes.data(), &length)) return 0;
  return CopyOut(bytes.data(), length, buffer, size);
}

// A missing attribute and an empty one both give empty text.
std::u16string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::u16string text = value ? platform::FromUtf8(reinterpret_cast<const char*>(value)) : u"";
  // xmlGetProp hands over an allocated copy, which has to be released once it is converted.
  xmlFree(value);
  return text;
}

// The values are compared exactly and in lower case, which works because RotatedTextToPictures
// lowers the style text before parsing it.
void StyleOfField(const StyleMap& style, CStyle& record) {
  const auto value = [&](const char16_t* name) { return GetValueFromStyleMap(name, style); };
  record.SetFontSize(static_cast<LONG>(ConvertHTMLLengthUnit(value(u"font-size").c_str(), CUnitConvert::Points)));
  record.SetFontName(value(u"font-family").c_str());
  record.SetBold(value(u"font-weight") == u"bold");
  record.SetItalic(value(u"font-style") == u"italic");
  // One declaration may name several decorations, so the value is searched instead of compared:
  // "underline line-through" sets both.
  record.SetUnderline(value(u"text-decoration").find(u"underline") != std::u16string::npos);
  record.SetStrikeThrough(value(u"text-decoration").find(u"line-through") != std::u16string::npos);
  // A CSS hex colour writes red first, while a COLORREF keeps red in its lowest byte, hence the
  // flip.
  record.SetColor(static_cast<COLORREF>(FlipColor(HexToColor(value(u"color").c_str()))));
}

// Draws the field's text turned into a PNG; false when it has no size.
bool DrawField(const std::u16string& text, const StyleMap& style, const std::string& path, int& width) {
  CScratchStyle record;
  StyleOfField(style, record);
  int height = 0;
  GetRotatedTextSize(&record, &width, &height, text.c_str());
  // Only the measured width is kept; the height is taken from the field's style, so that the
  // picture fits the field.
  height =
      static_cast<int>(ConvertHTMLLengthUnit(GetValueFromStyleMap(u"height", style).c_str(), CUnitConvert::PixelsY));
  if (width <= 0 || height <= 0) return false;
  const COLORREF back =
      static_cast<COLORREF>(FlipColor(HexToColor(GetValueFromStyleMap(u"background-color", style).c_str())));
  gfx::ImageSurface surface(width, height);
  gfx::DeviceContext dc(surface);
  gfx::LogBrush brush;
  brush.color = back;
  const gfx::Rect whole{0, 0, width, height};
  // The background has to be filled before the text, which is drawn over it.
  dc.FillRect(whole, brush);
  RenderRotatedText(&dc, &record, text.c_str(), &whole);
  return surface.Save(path, gfx::ImageFormat::Png);
}

// Lists the fields in document order, a field before those nested in it. The nodes still belong to
// the page. As the list is complete before the caller adds its pictures, the walk never meets the
// new nodes.
std::vector<xmlNode*> RotatedTextFields(xmlNode* node) {
  std::vector<xmlNode*> found;
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (Attribute(node, "clv:control") == u"rotatedtext") found.push_back(node);
    for (xmlNode* inner : RotatedTextFields(node->children)) found.push_back(inner);
  }
  return found;
}

}  // namespace

int CDataSourceAdapter::GetData(const char16_t* key, void* buffer, int size) {
  if (!m_document) return 0;
  const std::u16string name = key ? key : u"";
  TPictureReference reference;
  if (ParsePictureReference(name, reference)) return PictureData(*m_document, reference, buffer, size);
  const size_t open = name.find(u'{');
  // The search starts two places after the brace, so the name has at least one character: "{}"
  // gives 0. Text around the braces is dropped, so "x{abc}y" looks up "{abc}", while a second
  // opening brace after the close, as in "{a}{b}", is refused.
  const size_t close = open == std::u16string::npos ? open : name.find(u'}', open + 2);
  if (close == std::u16string::npos || name.find(u'{', close) != std::u16string::npos) return 0;
  return StorageData(*m_document, name.substr(open, close - open + 1), buffer, size);
}

bool ExportHtmlAsMht(const std::u16string& target, const char16_t* pageUrl, IDataSource* dataSource,
                     const std::string& html, const HtmlPageCallback& convert) {
  // WriteWebArchive chooses where the page goes and calls back with that path, so both formats
  // share one page writer.
  return WriteWebArchive(target, [&](const std::u16string& page) {
    return WritePageForBrowsers(html, pageUrl, dataSource, page, convert);
  });
}

void RotatedTextToPictures(xmlDoc* page, const char16_t* baseFolder, const char16_t* partsFolder) {
  if (!page || !baseFolder || !partsFolder) return;
  // Counts only pictures really saved, so the numbers have no gaps: if the second field cannot be
  // drawn, the third becomes Text2.png.
  int written = 0;
  for (xmlNode* field : RotatedTextFields(xmlDocGetRootElement(page))) {
    const std::u16string text = Attribute(field, "display-value");
    if (text.empty()) continue;
    std::u16string styleText = groundwork::ToLower(Attribute(field, "style").c_str());
    StyleMap style;
    groundwork::ParseHtmlStyleString(styleText.c_str(), style);
    const std::u16string name = u"Text" + platform::FromUtf8(std::to_string(written + 1)) + u".png";
    // Nothing is put between the two folders, so baseFolder must end with its own separator.
    const std::u16string path = std::u16string(baseFolder) + partsFolder + u"/" + name;
    int width = 0;
    if (!DrawField(text, style, platform::ToUtf8(path), width)) continue;
    ++written;
    xmlNode* img = xmlNewChild(field, nullptr, reinterpret_cast<const xmlChar*>("img"), nullptr);
    const std::string src = platform::ToUtf8(std::u16string(partsFolder) + u"/" + name);
    xmlSetProp(img, reinterpret_cast<const xmlChar*>("src"), reinterpret_cast<const xmlChar*>(src.c_str()));
    const std::u16string oldWidth = u"width: " + GetValueFromStyleMap(u"width", style);
    // A drawn width of 101 gives "width: 151px", as the cast drops the fraction.
    const std::u16string newWidth =
        u"width: " + platform::FromUtf8(std::to_string(static_cast<int>(width * 1.5))) + u"px";
    groundwork::StringReplace(styleText, oldWidth.c_str(), newWidth.c_str());
    xmlSetProp(field, reinterpret_cast<const xmlChar*>("style"),
               reinterpret_cast<const xmlChar*>(platform::ToUtf8(styleText).c_str()));
  }
}

int GetDocumentData(CDocument* document, const char16_t* key, void* buffer, int size) {
  return CDataSourceAdapter(document).GetData(key, buffer, size);
}

// A null view gives an empty stream. The result of writing the selection is not checked here, so
// there is no fallback to the whole page as in SavedPageHtml.
platform::ComPtr<IStream> THtmlView::CreateDocumentStream(THtmlView* view, ERenderScope kind) {
  std::string html;
  if (view && kind == ERenderScope::kSelection)
    view->WriteSelectionToStream(html, TSelectionHead::kWithHead);
  else if (view)
    view->SaveDocumentToStream(html, false);
  return platform::ComPtr<IStream>::Adopt(platform::CreateMemoryStream(std::move(html)));
}

namespace {

std::u16string ViewLocation(THtmlView& view) { return view.wbBrowser ? view.wbBrowser->LocationURL() : u""; }

}  // namespace

bool WriteViewWebPage(THtmlView& view, CDocument* document, const std::u16string& target, const std::string& page,
                      const HtmlPageCallback& convert) {
  // The adapter lives only for this call, so the writer must not keep its address.
  CDataSourceAdapter source(document);
  return WritePageForBrowsers(page, ViewLocation(view).c_str(), document ? &source : nullptr, target, convert);
}

bool WriteViewWebArchive(THtmlView& view, CDocument* document, const std::u16string& target, const std::string& page,
                         const HtmlPageCallback& convert) {
  CDataSourceAdapter source(document);
  return ExportHtmlAsMht(target, ViewLocation(view).c_str(), document ? &source : nullptr, page, convert);
}

std::string SavedPageHtml(THtmlView& view, bool selectionOnly) {
  std::string page;
  // The selection is tried only when asked for; if it cannot be written, the whole page is taken.
  if (!selectionOnly || !view.WriteSelectionToStream(page, TSelectionHead::kWithHead))
    view.SaveDocumentToStream(page, /*terminate=*/false);
  return page;
}
