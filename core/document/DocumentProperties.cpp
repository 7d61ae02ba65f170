#include "core/document/DocumentProperties.h"

#include <libxml/xmlreader.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "groundwork/DateUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "groundwork/Zip.h"
#include "platform/base/MarkupScan.h"

std::map<std::u16string, CDocumentProperties::CDocProps> CDocumentProperties::m_mapDocProps;

namespace {

// One second in the days of an automation date.
constexpr double kOneSecond = 1.0 / 86400;
// The first chunk of a package's contents read; doubled while the summary lies beyond it.
constexpr int kFirstContentsChunk = 64 * 1024;
// Parsed without network access (and, as always with the reader, without DTD loading or
// entity substitution).
constexpr int kReaderOptions = XML_PARSE_NONET;

struct ReaderDeleter {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};
using ReaderPtr = std::unique_ptr<xmlTextReader, ReaderDeleter>;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct XmlText {
  explicit XmlText(xmlChar* text) : value(text) {}
  ~XmlText() { xmlFree(value); }
  XmlText(const XmlText&) = delete;
  XmlText& operator=(const XmlText&) = delete;
  xmlChar* value;
};

// Damaged files are read up to their first error without a word.
void IgnoreError(void*, const char*, xmlParserSeverities, xmlTextReaderLocatorPtr) {}

ReaderPtr Quiet(xmlTextReader* reader) {
  if (reader) xmlTextReaderSetErrorHandler(reader, &IgnoreError, nullptr);
  return ReaderPtr(reader);
}

bool NameIs(const xmlChar* name, const char* expected) {
  return std::strcmp(reinterpret_cast<const char*>(name), expected) == 0;
}

// How a walk over the contents ended.
enum class WalkEnd {
  kStopped,     // after the first summary's description
  kStoppedCut,  // after the description's text, but its end was not seen
  kInputEnded,  // at the end of the input or at its first error
  kRefused,     // at a DTD that declares entities: a damaged file
};

// Walks the contents up to the first summary's description, assigning the template key
// and the summary's fields into the record and the creation-date text into `created`.
// End tags are not tracked: the first "Document" and the first "Summary" within it
// open the fields for good.
WalkEnd WalkContents(xmlTextReader* reader, CDocumentProperties::CDocProps& props, std::u16string& created,
                     groundwork::XmlDocHandle& taken) {
  bool inDocument = false, inSummary = false, descriptionSeen = false;
  std::u16string* target = nullptr;
  for (;;) {
    if (xmlTextReaderRead(reader) != 1) return WalkEnd::kInputEnded;
    const int type = xmlTextReaderNodeType(reader);
    // The internal subset has been read when its node comes. Asked for, the document is
    // no longer the reader's to free: the caller frees it once the reader is gone.
    if (type == XML_READER_TYPE_DOCUMENT_TYPE) {
      taken.reset(xmlTextReaderCurrentDoc(reader));
      if (XmlDeclaresEntities(taken.get())) return WalkEnd::kRefused;
    }
    if (type == XML_READER_TYPE_ELEMENT) {
      target = nullptr;
      const XmlText name(xmlTextReaderLocalName(reader));
      if (!name.value) continue;
      if (NameIs(name.value, "Document"))
        inDocument = true;
      else if (inDocument && NameIs(name.value, "TemplateKey"))
        target = &props.TemplateKey;
      else if (inDocument && NameIs(name.value, "Summary"))
        inSummary = true;
      else if (inSummary && NameIs(name.value, "CreatedBy"))
        target = &props.CreatedBy;
      else if (inSummary && NameIs(name.value, "Created"))
        target = &created;
      else if (inSummary && NameIs(name.value, "Category"))
        target = &props.Category;
      else if (inSummary && NameIs(name.value, "Keywords"))
        target = &props.Keywords;
      else if (inSummary && NameIs(name.value, "Description")) {
        descriptionSeen = true;
        target = &props.Description;
      }
      continue;
    }
    if (type == XML_READER_TYPE_TEXT && target) {
      const XmlText value(xmlTextReaderValue(reader));
      *target = groundwork::FromUtf8(value.value ? reinterpret_cast<const char*>(value.value) : "");
      if (descriptionSeen) {
        *target = groundwork::HtmlUnescape(target->c_str());
        // The text is whole only when the parser went on past it.
        return xmlTextReaderRead(reader) == 1 ? WalkEnd::kStopped : WalkEnd::kStoppedCut;
      }
      target = nullptr;
      continue;
    }
    target = nullptr;
    if (descriptionSeen) return WalkEnd::kStopped;
  }
}

// Reads the contents chunk by growing chunk from its start (readStart fills a buffer with
// the first bytes, up to its size, and returns how many), until the walk ends within the
// chunk or the whole contents is read: the summary sits near the start, so a large file is
// not read in full. A chunk goes to the reader only within the markup limits (the library
// checks attributes in quadratic time). False when the contents is unreadable or refused.
template <class ReadStart>
bool WalkChunks(int size, ReadStart readStart, CDocumentProperties::CDocProps& props, std::u16string& created) {
  const CDocumentProperties::CDocProps before = props;
  std::vector<char> buffer;
  for (int chunk = std::min(size, kFirstContentsChunk);; chunk = size - chunk < chunk ? size : chunk * 2) {
    buffer.resize(static_cast<std::size_t>(chunk) + 1);
    const int read = readStart(buffer.data(), chunk);
    if (read <= 0) return false;
    buffer[static_cast<std::size_t>(read)] = 0;
    if (!platform::ScanMarkup(std::string_view(buffer.data(), static_cast<std::size_t>(read)),
                              platform::EMarkupKind::eXml)
             .WithinLimits())
      return false;
    groundwork::XmlDocHandle taken;  // outlives the reader
    ReaderPtr reader = Quiet(xmlReaderForMemory(buffer.data(), read, nullptr, nullptr, kReaderOptions));
    if (!reader) return false;
    props = before;
    created.clear();
    const WalkEnd end = WalkContents(reader.get(), props, created, taken);
    if (end == WalkEnd::kRefused) return false;
    if (read < chunk || chunk == size || end == WalkEnd::kStopped) return true;
  }
}

// The package's contents part. False when it is empty, unreadable or expands like a bomb.
bool WalkPackage(groundwork::CUnZip& zip, CDocumentProperties::CDocProps& props, std::u16string& created) {
  int index = zip.GetPartIndex(u"Contents.xml");
  if (index < 0) index = 0;
  const int size = zip.GetPartSize(index);
  if (size <= 0 || !zip.FitsInMemory(index, static_cast<uint64_t>(size))) return false;
  return WalkChunks(
      size, [&](char* buffer, int length) { return zip.GetPart(index, buffer, length); }, props, created);
}

// A bare file; an empty one is read, and yields nothing.
bool WalkFile(const char16_t* path, CDocumentProperties::CDocProps& props, std::u16string& created) {
  if (!groundwork::FileExists(path)) return false;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(groundwork::ToNativePath(path).c_str(), "rb"));
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
  const off_t end = ftello(file.get());
  if (end < 0) return false;
  if (end == 0) return true;
  const int size = static_cast<int>(std::min<off_t>(end, std::numeric_limits<int>::max()));
  auto readStart = [&](char* buffer, int length) {
    std::rewind(file.get());
    const std::size_t read = std::fread(buffer, 1, static_cast<std::size_t>(length), file.get());
    return std::ferror(file.get()) ? -1 : static_cast<int>(read);
  };
  return WalkChunks(size, readStart, props, created);
}

// The leading decimal number of the text ("." as separator), 0 when there is none or
// when it is not finite.
double LeadingNumber(const std::u16string& text) {
  std::string narrow;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  if (i < text.size() && text[i] == u'+') ++i;
  for (; i < text.size() && text[i] < 0x80; ++i) narrow += static_cast<char>(text[i]);
  double value = 0;
  std::from_chars(narrow.data(), narrow.data() + narrow.size(), value, std::chars_format::general);
  return std::isfinite(value) ? value : 0;
}

std::string NodeText(CSimpleXPathHelper& xpath, const char* name, _xmlNode* context, bool& found) {
  _xmlNode* node = xpath.DoXPath(name, context);
  if (!node) {
    found = false;
    return {};
  }
  return GetNodeValue(node);
}

}  // namespace

bool CDocumentProperties::Open(const char16_t* path) {
  if (!path) return false;
  const auto entry = m_mapDocProps.find(path);
  if (entry != m_mapDocProps.end()) {
    const double time = groundwork::FileGetTime(path);
    // A file whose time moved either way, or that is gone (time 0), is not answered from
    // the cache.
    if (time != 0 && std::fabs(time - entry->second.FileTime) < kOneSecond) {
      m_props = entry->second;
      return true;
    }
  }
  return OpenImpl(path);
}

bool CDocumentProperties::OpenImpl(const char16_t* path) {
  if (!path) return false;
  CDocProps props = m_props;
  std::u16string created;
  groundwork::CUnZip zip;
  bool read;
  if (zip.Open(path)) {
    read = WalkPackage(zip, props, created);
    zip.Close();
  } else {
    read = WalkFile(path, props, created);
  }
  if (!read) return false;
  props.FileTime = groundwork::FileGetTime(path);
  if (!created.empty()) props.Created = ConvertCreated(created.c_str());
  m_props = props;
  m_mapDocProps[path] = m_props;
  return true;
}

double CDocumentProperties::ConvertCreated(const char16_t* text) {
  if (!text) return 0;
  double date = 0, time = 0;
  const bool haveDate = groundwork::ConvertStrToDate(text, &date, LOCALE_USER_DEFAULT);
  const bool haveTime = groundwork::ConvertStrToTime(text, &time, LOCALE_USER_DEFAULT);
  if (haveDate || haveTime) return (haveDate ? date : 0) + (haveTime ? time : 0);
  return LeadingNumber(text);
}

void CDocumentProperties::LoadCacheFile(const char16_t* path) {
  if (!path) return;
  _xmlDoc* doc = LoadXML(path);
  if (!doc) return;
  {
    CSimpleXPathHelper xpath(doc);
    std::vector<_xmlNode*> templates;
    xpath.DoXPath("//Templates/Template", templates);
    for (_xmlNode* node : templates) {
      bool complete = true;
      const std::string file = NodeText(xpath, "File", node, complete);
      const std::string created = NodeText(xpath, "Created", node, complete);
      const std::string modified = NodeText(xpath, "LastModified", node, complete);
      CDocProps props;
      props.TemplateKey = groundwork::FromUtf8(NodeText(xpath, "TemplateKey", node, complete));
      props.CreatedBy = groundwork::FromUtf8(NodeText(xpath, "CreatedBy", node, complete));
      props.Category = groundwork::FromUtf8(NodeText(xpath, "Category", node, complete));
      props.Keywords = groundwork::FromUtf8(NodeText(xpath, "Keywords", node, complete));
      props.Description = groundwork::FromUtf8(NodeText(xpath, "Description", node, complete));
      if (!complete) continue;
      props.Created = groundwork::StrToDouble(groundwork::FromUtf8(created).c_str(), groundwork::eRawFormat, 0);
      props.FileTime = groundwork::StrToDouble(groundwork::FromUtf8(modified).c_str(), groundwork::eRawFormat, 0);
      m_mapDocProps.emplace(groundwork::FromUtf8(file), std::move(props));
    }
  }
  FreeXMLDoc(doc);
}

void CDocumentProperties::SaveCacheFile(const char16_t* path) {
  if (!path) return;
  _xmlDoc* doc = NewXML("Templates");
  if (!doc) return;
  _xmlNode* root = GetXMLRoot(doc);
  if (!root) {
    FreeXMLDoc(doc);
    return;
  }
  auto add = [](_xmlNode* parent, const char* name, const std::u16string& value) {
    if (_xmlNode* child = CreateNode(parent, name, ""))
      SetNodeValue(child, groundwork::ToUtf8(value).c_str(), /*escape=*/true);
  };
  for (const auto& [file, props] : m_mapDocProps) {
    _xmlNode* entry = CreateNode(root, "Template", "");
    if (!entry) continue;
    add(entry, "File", file);
    add(entry, "Created", groundwork::DoubleToStr(props.Created, groundwork::eRawFormat));
    add(entry, "LastModified", groundwork::DoubleToStr(props.FileTime, groundwork::eRawFormat));
    add(entry, "TemplateKey", props.TemplateKey);
    add(entry, "CreatedBy", props.CreatedBy);
    add(entry, "Category", props.Category);
    add(entry, "Keywords", props.Keywords);
    add(entry, "Description", props.Description);
  }
  SaveXML(path, doc);
  FreeXMLDoc(doc);
}
