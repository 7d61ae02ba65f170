#include "groundwork/LVFileHelper.h"

#include <libxml/xmlreader.h>
#include <unistd.h>

#include <cstring>
#include <utility>
#include <vector>

#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "groundwork/Zip.h"
#include "platform/base/SafeFiles.h"

namespace {

const char16_t* PartNameOf(CLVFileHelper::EXmlFileFormat kind, bool preferred) {
  switch (kind) {
    case CLVFileHelper::xffContents: return preferred ? u"Package.xml" : u"Contents.xml";
    case CLVFileHelper::xffCustomDataDef: return u"CustomDataDef.xml";
    case CLVFileHelper::xffFileVersion: return u"FileVersion";
  }
  return nullptr;
}

}  // namespace

CLVFileHelper::CLVFileHelper() = default;

CLVFileHelper::~CLVFileHelper() { Init(); }

void CLVFileHelper::Init() {
  m_zipped = false;
  m_bareXml = false;
  m_bareRecovered = false;
  m_path.clear();
  m_bareKind = xffContents;
  m_zip.reset();
  if (m_doc) {
    FreeXMLDoc(m_doc);
    m_doc = nullptr;
  }
}

bool CLVFileHelper::Open(const char16_t* path) {
  Init();
  if (!path) return false;
  m_path = path;
  // A folder, a pipe or a device is no project file; the readers below refuse them too.
  if (!platform::InspectFile(groundwork::ToNativePath(path)).regular) {
    m_path.clear();
    return false;
  }

  auto zip = std::make_unique<groundwork::CUnZip>();
  if (zip->Open(path)) {
    m_zip = std::move(zip);
    m_zipped = true;
    return true;
  }
  zip.reset();

  bool recovered = false;
  _xmlDoc* doc = LoadXML(path, &recovered);
  if (const _xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr) {
    const char* name = groundwork::FromXmlChar(root->name);
    if (std::strcmp(name, "Package") == 0 || std::strcmp(name, "DataDefinitions") == 0) {
      m_bareKind = name[0] == 'P' ? xffContents : xffCustomDataDef;
      m_bareXml = true;
      m_bareRecovered = recovered;
      m_doc = doc;
      return true;
    }
  }
  if (doc) FreeXMLDoc(doc);
  m_path.clear();
  return false;
}

int CLVFileHelper::GetPartIndex(EXmlFileFormat kind) const {
  if (!m_zipped || !m_zip) return -1;
  for (bool preferred : {true, false}) {
    const char16_t* name = PartNameOf(kind, preferred);
    if (!name) return -1;
    const int index = m_zip->GetPartIndex(name);
    if (index >= 0) return index;
  }
  return -1;
}

namespace {

std::string AttributeOf(xmlTextReaderPtr reader, const char* name) {
  xmlChar* value = xmlTextReaderGetAttribute(reader, groundwork::ToXmlChar(name));
  std::string text = value ? groundwork::FromXmlChar(value) : "";
  xmlFree(value);
  return text;
}

// The root's attributes from the bytes before it and its start tag; a document cut after
// the start tag is all the reader needs. No entity is substituted and nothing is loaded.
bool RootAttributesOf(const char* bytes, int size, std::string& version, std::string& format) {
  xmlTextReaderPtr reader =
      xmlReaderForMemory(bytes, size, nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!reader) return false;
  bool found = false;
  while (xmlTextReaderRead(reader) == 1) {
    if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) continue;
    version = AttributeOf(reader, "version");
    format = AttributeOf(reader, "format");
    found = true;
    break;
  }
  xmlFreeTextReader(reader);
  return found;
}

}  // namespace

bool CLVFileHelper::ReadRootAttributes(EXmlFileFormat kind, std::string& version, std::string& format) {
  version.clear();
  format.clear();
  if (m_bareXml) {
    const _xmlNode* root = m_bareKind == kind && m_doc ? xmlDocGetRootElement(m_doc) : nullptr;
    if (!root) return false;
    version = GetNodeAttrib(const_cast<_xmlNode*>(root), "version");
    format = GetNodeAttrib(const_cast<_xmlNode*>(root), "format");
    return true;
  }
  const int index = GetPartIndex(kind);
  if (index < 0) return false;
  std::vector<char> prefix(kRootPrefixBytes);
  const int read = m_zip->GetPart(index, prefix.data(), kRootPrefixBytes);
  if (read <= 0 || !RootAttributesOf(prefix.data(), read, version, format)) {
    version.clear();
    format.clear();
    return false;
  }
  return true;
}

bool CLVFileHelper::HasXmlDoc(EXmlFileFormat kind) const {
  if (m_zipped) return GetPartIndex(kind) >= 0;
  return m_bareXml && m_bareKind == kind;
}

_xmlDoc* CLVFileHelper::GetXmlDoc(EXmlFileFormat kind, bool* recovered) {
  if (recovered) *recovered = false;
  if (m_zipped) {
    const int index = GetPartIndex(kind);
    if (index < 0 || !m_zip->FitsInMemory(index, kMaxXmlPartSize)) return nullptr;
    const std::u16string scratch = groundwork::BuildTempFileName(u"");
    if (scratch.empty() || scratch.back() == u'/') return nullptr;  // no free name
    const std::size_t budget = PackedXmlNodeBudget(m_zip->GetCompressedSize64(index));
    _xmlDoc* doc =
        m_zip->SavePartToFile(index, scratch.c_str()) ? LoadXML(scratch.c_str(), recovered, budget) : nullptr;
    ::unlink(groundwork::ToNativePath(scratch).c_str());
    return doc;
  }
  if (!m_bareXml || m_bareKind != kind) return nullptr;
  if (m_doc) {
    if (recovered) *recovered = m_bareRecovered;
    return std::exchange(m_doc, nullptr);
  }
  return LoadXML(m_path.c_str(), recovered);
}

void CLVFileHelper::GetXml(EXmlFileFormat kind, std::string& text) {
  if (m_zipped) {
    const int index = GetPartIndex(kind);
    if (index < 0) return;
    // Sizes come from the archive: one beyond the cap or one that expands like a bomb is
    // refused, and the text grows only as the part's data actually comes.
    std::string bytes;
    if (!m_zip->ReadPart(index, bytes, kMaxXmlPartSize)) return;
    text.assign(bytes.c_str());
    return;
  }
  if (m_bareXml && m_bareKind == kind) text = groundwork::ReadTextFile(m_path.c_str());
}
