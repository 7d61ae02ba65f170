#include "servicehub/RegistryStore.h"

#include <libxml/tree.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "groundwork/FileUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/CodePage.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Saturate.h"

namespace {

constexpr const char* kRootName = "Preferences";
// A settings file is a few kilobytes; one beyond this is not read (nor written over).
constexpr std::size_t kMaxFileBytes = 64 << 20;

enum class EFileRead { kMissing, kRead, kUnreadable };

EFileRead ReadSettingsFile(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  const std::string native = groundwork::ToNativePath(path);
  const platform::FileFacts facts = platform::InspectFile(native);
  if (!facts.exists) return EFileRead::kMissing;
  // Only a regular file: a pipe in its place would hold the program up.
  if (!facts.regular) return EFileRead::kUnreadable;
  switch (platform::ReadFileCapped(native, kMaxFileBytes, bytes)) {
    case platform::FileRead::kRead: return EFileRead::kRead;
    case platform::FileRead::kMissing: return EFileRead::kMissing;
    case platform::FileRead::kUnreadable:
    case platform::FileRead::kTooLarge: break;
  }
  return EFileRead::kUnreadable;
}

groundwork::XmlDocHandle NewSettingsDocument() {
  groundwork::XmlDocHandle doc(NewXML(kRootName));
  SetNodeAttrib(GetXMLRoot(doc.get()), "version", "1");
  return doc;
}

bool HasSettingsRoot(_xmlDoc* doc) {
  _xmlNode* root = GetXMLRoot(doc);
  return root && GetNodeName(root) == kRootName;
}

bool IsUtf8(const xmlChar* text) { return !text || platform::IsValidUtf8(groundwork::FromXmlChar(text)); }

std::string AsUtf8(const xmlChar* text) { return platform::Utf8OrAnsi(groundwork::FromXmlChar(text)); }

// The strings of one node: the name of an element, attribute or instruction, the content
// of a text. True when one of them was not UTF-8.
bool RepairNode(xmlNode* node) {
  bool repaired = false;
  const bool named = node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE || node->type == XML_PI_NODE;
  if (named && !IsUtf8(node->name)) {
    xmlNodeSetName(node, groundwork::ToXmlChar(AsUtf8(node->name).c_str()));
    repaired = true;
  }
  const bool text = node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE ||
                    node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE;
  if (text && !IsUtf8(node->content)) {
    xmlNodeSetContent(node, groundwork::ToXmlChar(AsUtf8(node->content).c_str()));
    repaired = true;
  }
  return repaired;
}

// The next node of the walk below `doc`, attributes aside; null at the end.
xmlNode* NextInDocument(xmlNode* node, _xmlDoc* doc) {
  if (node->children && node->type == XML_ELEMENT_NODE) return node->children;
  while (!node->next) {
    node = node->parent;
    if (!node || node == reinterpret_cast<xmlNode*>(doc)) return nullptr;
  }
  return node->next;
}

// The parser keeps bytes that are not UTF-8 as they stand. They are read as Windows-1252,
// so that every text the store hands out, and the file it writes, is UTF-8. The store has
// no use for a document type, which could keep such bytes too: it goes. True when
// anything was repaired.
bool RepairEncoding(_xmlDoc* doc) {
  bool repaired = false;
  if (xmlDtd* dtd = xmlGetIntSubset(doc)) {
    xmlUnlinkNode(reinterpret_cast<xmlNode*>(dtd));
    xmlFreeDtd(dtd);
    repaired = true;
  }
  for (xmlNode* node = doc->children; node; node = NextInDocument(node, doc)) {
    repaired |= RepairNode(node);
    if (node->type != XML_ELEMENT_NODE) continue;
    for (xmlAttr* attr = node->properties; attr; attr = attr->next) {
      repaired |= RepairNode(reinterpret_cast<xmlNode*>(attr));
      for (xmlNode* value = attr->children; value; value = value->next) repaired |= RepairNode(value);
    }
  }
  return repaired;
}

std::vector<std::u16string> SplitPath(const std::u16string& path) {
  std::vector<std::u16string> parts;
  std::u16string part;
  for (char16_t c : path) {
    if (c != u'\\') {
      part.push_back(c);
    } else if (!part.empty()) {
      parts.push_back(std::move(part));
      part.clear();
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// An element that the store's paths name: "Key", "Item" or the root, in no namespace, as
// the steps of KeyToXPath match them.
bool IsPathElement(const xmlNode* node, const char* kind) {
  return node && node->type == XML_ELEMENT_NODE && !node->ns && xmlStrEqual(node->name, groundwork::ToXmlChar(kind));
}

// The "name" attribute in no namespace, as "@name" reads it; empty when there is none.
std::string NameOf(xmlNode* node) {
  for (xmlAttr* attr = node->properties; attr; attr = attr->next) {
    if (attr->ns || !xmlStrEqual(attr->name, groundwork::ToXmlChar("name"))) continue;
    const groundwork::XmlStringHandle value(xmlNodeListGetString(node->doc, attr->children, 1));
    return value ? groundwork::FromXmlChar(value.get()) : "";
  }
  return std::string();
}

// Whether the text the store would write reads back without recovery.
bool WritesSound(_xmlDoc* doc) {
  const std::string text = GetXML(doc);
  return groundwork::XmlDocHandle(ParseXML(text.data(), static_cast<int>(text.size()))) != nullptr;
}

// The characters XML 1.0 allows.
bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// The text without the characters XML cannot hold (by way of UTF-16, which makes any
// broken sequence U+FFFD).
std::string XmlText(const std::string& utf8) {
  const std::u16string wide = groundwork::FromUtf8(utf8);
  std::u16string kept;
  kept.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const bool pair =
        i + 1 < wide.size() && wide[i] >= 0xD800 && wide[i] <= 0xDBFF && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF;
    if (pair) {
      kept.append(wide, i++, 2);
    } else if (IsXmlChar(wide[i])) {
      kept.push_back(wide[i]);
    }
  }
  return groundwork::ToUtf8(kept);
}

void CopyPathElements(xmlNode* from, xmlNode* to) {
  for (xmlNode* child = from->children; child; child = child->next) {
    const bool isItem = IsPathElement(child, "Item");
    if (!isItem && !IsPathElement(child, "Key")) continue;
    xmlNode* copy = xmlNewChild(to, nullptr, child->name, nullptr);
    if (!copy) return;
    SetNodeAttrib(copy, "name", XmlText(NameOf(child)).c_str());
    if (isItem)
      xmlNodeAddContent(copy, groundwork::ToXmlChar(XmlText(GetNodeValue(child)).c_str()));
    else
      CopyPathElements(child, copy);
  }
}

std::string Step(const char* kind, const std::u16string& name) {
  return std::string("/") + kind + "[@name=" + SafeXPathString(groundwork::ToUtf8(name)) + "]";
}

std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

std::u16string ItemPath(const char16_t* key, const char16_t* item) { return Text(key) + u"\\" + Text(item); }

void Report(const std::u16string& what, const std::u16string& path) {
  platform::OutputDebugText(u"Settings: " + what + u" " + path + u"\n");
}

}  // namespace

CRegistryService::~CRegistryService() { FreeXml(); }

bool CRegistryService::OpenSettings(const char16_t* path) {
  m_path = Text(path);
  // A document kept after a failed write belongs to the file it came from.
  if (m_depth == 0) FreeXml();
  return true;
}

void CRegistryService::BeginUpdate() {
  if (m_depth == 0) LoadXml();
  ++m_depth;
}

void CRegistryService::EndUpdate() {
  if (--m_depth > 0) return;
  if (m_depth < 0) {
    m_depth = 0;
    return;
  }
  if (!SaveXml()) Report(u"the file could not be written; the changes are kept for the next operation:", m_path);
  if (!m_changed) FreeXml();
}

std::string CRegistryService::KeyToXPath(const std::u16string& path, std::vector<std::u16string>& components,
                                         bool isItem) {
  std::string xpath = "/Preferences";
  const std::vector<std::u16string> parts = SplitPath(path);
  components.insert(components.end(), parts.begin(), parts.end());
  for (std::size_t i = 0; i < parts.size(); ++i)
    xpath += Step(isItem && i + 1 == parts.size() ? "Item" : "Key", parts[i]);
  return xpath;
}

std::string CRegistryService::KeyToXPath(const std::u16string& path, bool isItem) {
  std::vector<std::u16string> components;
  return KeyToXPath(path, components, isItem);
}

bool CRegistryService::LoadXml() {
  if (m_depth != 0 || m_loaded) return false;
  if (m_doc) {
    // Kept after a failed write, with its changes: this operation tries again.
    m_loaded = true;
    return true;
  }
  m_changed = false;
  m_damaged = false;
  m_unreadable = false;
  m_damagedBytes.clear();
  m_readPath = m_path;
  std::string bytes;
  const EFileRead read = m_path.empty() ? EFileRead::kMissing : ReadSettingsFile(m_path, bytes);
  if (read == EFileRead::kUnreadable) {
    Report(u"the file cannot be read; changes are kept in memory only:", m_path);
    m_unreadable = true;
  } else if (read == EFileRead::kRead && !bytes.empty()) {
    ParseFile(std::move(bytes));
  }
  if (!m_doc) {
    m_doc = NewSettingsDocument();
    // A missing (or empty) file is created at the end of this operation; a damaged or
    // unreadable one is not touched until something is written.
    m_changed = !m_damaged && !m_unreadable;
  }
  m_loaded = true;
  return true;
}

void CRegistryService::ParseFile(std::string bytes) {
  bool recovered = false;
  bool tooLarge = false;
  m_doc.reset(ParseXMLRecovering(bytes, &recovered, std::numeric_limits<std::size_t>::max(), &tooLarge));
  if (tooLarge) {
    Report(u"the file is too large to be read; changes are kept in memory only:", m_path);
    m_unreadable = true;
    m_doc.reset();
    return;
  }
  const bool repaired = m_doc && !platform::IsValidUtf8(bytes) && RepairEncoding(m_doc.get());
  if (!m_doc || recovered || repaired || !HasSettingsRoot(m_doc.get())) {
    Report(u"the file is damaged; it is set aside as \".damaged\" before it is written:", m_path);
    m_damaged = true;
    m_damagedBytes = std::move(bytes);
  }
  if (m_doc && !HasSettingsRoot(m_doc.get())) m_doc.reset();
  // What recovery made of a damaged file may not read back soundly (an instruction named
  // "xml", say): the store then keeps only its own keys and items of it, so that the file
  // it writes is sound and the next session sets nothing aside.
  if (m_doc && m_damaged && !WritesSound(m_doc.get())) {
    groundwork::XmlDocHandle clean = NewSettingsDocument();
    CopyPathElements(GetXMLRoot(m_doc.get()), GetXMLRoot(clean.get()));
    m_doc = std::move(clean);
  }
}

// The first free name of ".damaged", ".damaged.2" and so on: a copy never replaces one
// that stands there, which may be the user's original.
bool CRegistryService::SetAsideDamaged() {
  for (int copy = 1; copy <= kMaxDamagedCopies; ++copy) {
    const std::u16string name =
        m_readPath + u".damaged" + (copy == 1 ? std::u16string() : u"." + groundwork::FromUtf8(std::to_string(copy)));
    platform::AtomicFileWriter writer(groundwork::ToNativePath(name), platform::FileKind::kPrivate);
    if (!writer.Write(m_damagedBytes)) break;
    if (writer.CommitIfAbsent()) {
      Report(u"the damaged file was set aside as", name);
      m_damaged = false;
      m_damagedBytes.clear();
      return true;
    }
    if (writer.Error() != EEXIST) break;
  }
  Report(u"the damaged file could not be set aside; it is not written over:", m_readPath);
  return false;
}

bool CRegistryService::SaveXml() {
  if (m_depth != 0) return false;
  bool saved = true;
  if (m_doc && m_loaded && m_changed) {
    const bool sameFile = m_path == m_readPath;
    if (m_path.empty()) {
      m_changed = false;  // a store without a file keeps nothing
    } else if (sameFile && m_unreadable) {
      saved = false;
    } else if (sameFile && m_damaged && !SetAsideDamaged()) {
      saved = false;
    } else if (!SaveXML(m_path.c_str(), m_doc.get())) {
      saved = false;
    } else {
      m_changed = false;
      m_readPath = m_path;
      m_damaged = m_unreadable = false;
    }
  }
  m_loaded = false;
  return saved;
}

void CRegistryService::FreeXml() {
  m_current = nullptr;
  m_index.clear();
  m_doc.reset();
  m_loaded = false;
  m_changed = false;
}

bool CRegistryService::Close() {
  if (m_depth != 0) return true;
  const bool saved = SaveXml();
  if (!saved) Report(u"the file could not be written; the changes are kept for the next operation:", m_path);
  if (!m_changed) FreeXml();
  m_current = nullptr;
  return saved;
}

bool CRegistryService::CloseWrite(bool done) {
  const bool saved = Close();
  return done && saved;
}

bool CRegistryService::RemoveCurrent(bool found) {
  if (found) {
    Unindex(m_current);
    UnlinkXMLNode(m_current);
    FreeXMLNode(m_current);
    m_current = nullptr;
    m_changed = true;
  }
  return CloseWrite(found);
}

// ---- The index of names ----------------------------------------------------------------

const CRegistryService::ChildNames& CRegistryService::IndexOf(_xmlNode* parent) {
  const auto [it, added] = m_index.try_emplace(parent);
  if (!added) return it->second;
  for (_xmlNode* child = parent->children; child; child = child->next) {
    const bool isItem = IsPathElement(child, "Item");
    if (!isItem && !IsPathElement(child, "Key")) continue;
    auto& names = isItem ? it->second.items : it->second.keys;
    names[NameOf(child)].push_back(child);
  }
  return it->second;
}

std::vector<_xmlNode*> CRegistryService::ChildrenNamed(const std::vector<_xmlNode*>& parents, bool isItem,
                                                       const std::string& name) {
  std::vector<_xmlNode*> found;
  for (_xmlNode* parent : parents) {
    const ChildNames& index = IndexOf(parent);
    const auto& names = isItem ? index.items : index.keys;
    if (const auto it = names.find(name); it != names.end())
      found.insert(found.end(), it->second.begin(), it->second.end());
  }
  return found;
}

void CRegistryService::IndexNewChild(_xmlNode* parent, _xmlNode* child, bool isItem, const std::string& name) {
  const auto it = m_index.find(parent);
  if (it == m_index.end()) return;  // indexed with the new child when first looked in
  (isItem ? it->second.items : it->second.keys)[name].push_back(child);
}

void CRegistryService::Unindex(_xmlNode* node) {
  if (const auto it = m_index.find(node->parent); it != m_index.end()) {
    const bool isItem = IsPathElement(node, "Item");
    if (isItem || IsPathElement(node, "Key")) {
      auto& names = isItem ? it->second.items : it->second.keys;
      if (const auto entry = names.find(NameOf(node)); entry != names.end()) std::erase(entry->second, node);
    }
  }
  // The keys below it were indexed under their own elements, which are freed with it.
  std::vector<_xmlNode*> below{node};
  while (!below.empty()) {
    _xmlNode* next = below.back();
    below.pop_back();
    m_index.erase(next);
    for (_xmlNode* child = next->children; child; child = child->next)
      if (child->type == XML_ELEMENT_NODE) below.push_back(child);
  }
}

std::vector<_xmlNode*> CRegistryService::Find(const std::vector<std::u16string>& components, bool isItem) {
  std::vector<_xmlNode*> found;
  if (_xmlNode* root = GetXMLRoot(m_doc.get()); IsPathElement(root, kRootName)) found.push_back(root);
  for (std::size_t i = 0; i < components.size() && !found.empty(); ++i)
    found = ChildrenNamed(found, isItem && i + 1 == components.size(), groundwork::ToUtf8(components[i]));
  return found;
}

// ---- Lookups ------------------------------------------------------------------------------

bool CRegistryService::Lookup(const std::u16string& path, bool isItem, std::vector<std::u16string>& components) {
  if (path.empty()) return false;
  LoadXml();
  if (!m_doc) return false;
  m_current = nullptr;
  components = SplitPath(path);
  // The root itself is neither key nor item: a path without names reads as missing.
  if (components.empty()) return false;
  const std::vector<_xmlNode*> found = Find(components, isItem);
  m_current = found.empty() ? nullptr : found.front();
  return true;
}

bool CRegistryService::OpenKey(const std::u16string& path) {
  std::vector<std::u16string> components;
  return Lookup(path, /*isItem=*/false, components) && m_current;
}

// The missing keys of the path are made in path order, each under the first element
// found for the names before it.
bool CRegistryService::OpenItem(const std::u16string& path, bool create) {
  std::vector<std::u16string> components;
  if (!Lookup(path, /*isItem=*/true, components)) return false;
  if (m_current || !create) return m_current != nullptr;

  _xmlNode* parent = GetXMLRoot(m_doc.get());
  std::vector<_xmlNode*> found;
  if (IsPathElement(parent, kRootName)) found.push_back(parent);
  for (std::size_t i = 0; i < components.size(); ++i) {
    const bool isItem = i + 1 == components.size();
    const std::string name = groundwork::ToUtf8(components[i]);
    found = ChildrenNamed(found, isItem, name);
    if (found.empty()) {
      const char* kind = isItem ? "Item" : "Key";
      _xmlNode* node = xmlNewChild(parent, nullptr, groundwork::ToXmlChar(kind), nullptr);
      if (!node) return false;
      SetNodeAttrib(node, "name", name.c_str());
      IndexNewChild(parent, node, isItem, name);
      found.push_back(node);
    }
    parent = found.front();
  }
  m_current = parent;
  m_changed = true;
  return true;
}

const char16_t* CRegistryService::GetString(const char16_t* key, const char16_t* item, const char16_t* defaultValue) {
  m_stringResult = Text(defaultValue);
  if (OpenItem(ItemPath(key, item), /*create=*/false)) m_stringResult = groundwork::FromUtf8(GetNodeValue(m_current));
  Close();
  return m_stringResult.c_str();
}

bool CRegistryService::SetString(const char16_t* key, const char16_t* item, const char16_t* value) {
  const bool found = OpenItem(ItemPath(key, item), /*create=*/true);
  // The value an item holds already changes nothing, so the file is not written for it.
  if (const std::string text = groundwork::ToUtf8(Text(value)); found && GetNodeValue(m_current) != text) {
    SetNodeValue(m_current, text.c_str(), /*escape=*/true);
    m_changed = true;
  }
  return CloseWrite(found);
}

bool CRegistryService::ReadItemText(const char16_t* key, const char16_t* item, std::u16string& text) {
  if (OpenItem(ItemPath(key, item), /*create=*/false)) text = groundwork::FromUtf8(GetNodeValue(m_current));
  Close();
  return !text.empty();
}

double CRegistryService::GetNumeric(const char16_t* key, const char16_t* item, double defaultValue) {
  std::u16string text;
  // A text that is no number reads as 0, not as the default.
  return ReadItemText(key, item, text) ? groundwork::StrToDouble(text.c_str(), groundwork::eRawFormat, 0.0)
                                       : defaultValue;
}

bool CRegistryService::SetNumeric(const char16_t* key, const char16_t* item, double value) {
  return SetString(key, item, groundwork::DoubleToStr(value, groundwork::eRawFormat).c_str());
}

bool CRegistryService::GetBool(const char16_t* key, const char16_t* item, bool defaultValue) {
  std::u16string text;
  return ReadItemText(key, item, text) ? groundwork::BaseStrToInt(text.c_str(), 0) == 1 : defaultValue;
}

bool CRegistryService::SetBool(const char16_t* key, const char16_t* item, bool value) {
  return SetString(key, item, value ? u"1" : u"0");
}

const char16_t* CRegistryService::ListChildren(const char16_t* key, const char* kind, std::u16string& list) {
  list.clear();
  if (OpenKey(Text(key))) {
    for (_xmlNode* child = m_current->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE || strcasecmp(groundwork::FromXmlChar(child->name), kind) != 0) continue;
      const std::string name = GetNodeAttrib(child, "name");
      if (name.empty()) continue;
      if (!list.empty()) list += u",";
      list += groundwork::FromUtf8(name);
    }
  }
  Close();
  return list.c_str();
}

const char16_t* CRegistryService::GetKeyNames(const char16_t* key) { return ListChildren(key, "Key", m_keyNames); }

const char16_t* CRegistryService::GetItemNames(const char16_t* key) { return ListChildren(key, "Item", m_itemNames); }

bool CRegistryService::KeyExists(const char16_t* key) {
  const bool found = OpenKey(Text(key));
  Close();
  return found;
}

bool CRegistryService::DeleteKey(const char16_t* key) { return RemoveCurrent(OpenKey(Text(key))); }

bool CRegistryService::ItemExists(const char16_t* key, const char16_t* item) {
  const bool found = OpenItem(ItemPath(key, item), /*create=*/false);
  Close();
  return found;
}

bool CRegistryService::DeleteItem(const char16_t* key, const char16_t* item) {
  return RemoveCurrent(OpenItem(ItemPath(key, item), /*create=*/false));
}

bool CRegistryService::RenameKey(const char16_t*, const char16_t*) { return false; }
bool CRegistryService::MoveKey(const char16_t*, const char16_t*) { return false; }
bool CRegistryService::RenameItem(const char16_t*, const char16_t*, const char16_t*) { return false; }
bool CRegistryService::MoveItem(const char16_t*, const char16_t*, const char16_t*) { return false; }

bool SettingsNameTheUser(IRegistryService* store) {
  if (!store) return false;
  for (const char16_t* item : {u"Name", u"Fullname"})
    if (const char16_t* value = store->GetString(u"\\User", item, u""); value && *value) return true;
  return false;
}

int ReadSettingInt(IRegistryService* store, const char16_t* key, const char16_t* item, int defaultValue, int low,
                   int high) {
  const char16_t* text = store ? store->GetString(key, item, nullptr) : nullptr;
  double value = 0;
  if (!text || !*text || !groundwork::StrToDouble(text, &value, groundwork::eRawFormat) || std::isnan(value))
    return defaultValue;
  return std::clamp(platform::TruncatedInt(value), low, high);
}
