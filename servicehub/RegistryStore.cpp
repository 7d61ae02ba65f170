#include "servicehub/RegistryStore.h"

#include <libxml/tree.h>
#include <strings.h>

#include <fstream>
#include <limits>

#include "groundwork/FileUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/SafeFiles.h"

namespace {

constexpr const char* kRootName = "Preferences";
// A settings file is a few kilobytes; one beyond this is not read (nor written over).
constexpr std::streamoff kMaxFileBytes = 64 << 20;

enum class EFileRead { kMissing, kRead, kUnreadable };

EFileRead ReadSettingsFile(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  const std::string native = groundwork::ToNativePath(path);
  const platform::FileFacts facts = platform::InspectFile(native);
  if (!facts.exists) return EFileRead::kMissing;
  if (!facts.regular) return EFileRead::kUnreadable;
  std::ifstream in(native, std::ios::binary);
  if (!in) return EFileRead::kUnreadable;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxFileBytes) return EFileRead::kUnreadable;
  in.seekg(0, std::ios::beg);
  bytes.resize(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(bytes.data(), size)) return EFileRead::kUnreadable;
  return EFileRead::kRead;
}

_xmlDoc* NewSettingsDocument() {
  _xmlDoc* doc = NewXML(kRootName);
  SetNodeAttrib(GetXMLRoot(doc), "version", "1");
  return doc;
}

bool HasSettingsRoot(_xmlDoc* doc) {
  _xmlNode* root = GetXMLRoot(doc);
  return root && GetNodeName(root) == kRootName;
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
    bool recovered = false;
    bool tooLarge = false;
    m_doc = ParseXMLRecovering(bytes, &recovered, std::numeric_limits<std::size_t>::max(), &tooLarge);
    if (tooLarge) {
      Report(u"the file is too large to be read; changes are kept in memory only:", m_path);
      m_unreadable = true;
    } else if (!m_doc || recovered || !HasSettingsRoot(m_doc)) {
      Report(u"the file is damaged; it is set aside as \".damaged\" before it is written:", m_path);
      m_damaged = true;
      m_damagedBytes = std::move(bytes);
    }
    if (m_doc && (m_unreadable || !HasSettingsRoot(m_doc))) {
      FreeXMLDoc(m_doc);
      m_doc = nullptr;
    }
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

bool CRegistryService::SetAsideDamaged() {
  platform::AtomicFileWriter copy(groundwork::ToNativePath(m_readPath + u".damaged"), platform::FileKind::kPrivate);
  if (!copy.Write(m_damagedBytes) || !copy.Commit()) {
    Report(u"the damaged file could not be set aside; it is not written over:", m_readPath);
    return false;
  }
  Report(u"the damaged file was set aside as", m_readPath + u".damaged");
  m_damaged = false;
  m_damagedBytes.clear();
  return true;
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
    } else if (!SaveXML(m_path.c_str(), m_doc)) {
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
  FreeXMLDoc(m_doc);
  m_doc = nullptr;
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
    UnlinkXMLNode(m_current);
    FreeXMLNode(m_current);
    m_current = nullptr;
    m_changed = true;
  }
  return CloseWrite(found);
}

bool CRegistryService::Lookup(const std::u16string& path, bool isItem, std::vector<std::u16string>& components) {
  if (path.empty()) return false;
  LoadXml();
  if (!m_doc) return false;
  m_current = nullptr;
  const std::string xpath = KeyToXPath(path, components, isItem);
  // The root itself is neither key nor item: a path without names reads as missing.
  if (components.empty()) return false;
  m_current = SimpleDoXPath(xpath.c_str(), m_doc);
  return true;
}

bool CRegistryService::OpenKey(const std::u16string& path) {
  std::vector<std::u16string> components;
  return Lookup(path, false, components) && m_current;
}

bool CRegistryService::OpenItem(const std::u16string& path, bool create) {
  std::vector<std::u16string> components;
  if (!Lookup(path, true, components)) return false;
  if (m_current || !create) return m_current != nullptr;

  _xmlNode* parent = GetXMLRoot(m_doc);
  std::string probe = "/Preferences";
  for (std::size_t i = 0; i < components.size(); ++i) {
    const bool isItem = i + 1 == components.size();
    const char* kind = isItem ? "Item" : "Key";
    probe += Step(kind, components[i]);
    _xmlNode* node = SimpleDoXPath(probe.c_str(), m_doc);
    if (!node) {
      node = xmlNewChild(parent, nullptr, groundwork::ToXmlChar(kind), nullptr);
      if (!node) return false;
      SetNodeAttrib(node, "name", groundwork::ToUtf8(components[i]).c_str());
    }
    parent = node;
  }
  m_current = parent;
  m_changed = true;
  return true;
}

const char16_t* CRegistryService::GetString(const char16_t* key, const char16_t* item, const char16_t* defaultValue) {
  m_stringResult = Text(defaultValue);
  if (OpenItem(ItemPath(key, item), false)) m_stringResult = groundwork::FromUtf8(GetNodeValue(m_current));
  Close();
  return m_stringResult.c_str();
}

bool CRegistryService::SetString(const char16_t* key, const char16_t* item, const char16_t* value) {
  const bool found = OpenItem(ItemPath(key, item), true);
  if (found) {
    SetNodeValue(m_current, groundwork::ToUtf8(Text(value)).c_str(), true);
    m_changed = true;
  }
  return CloseWrite(found);
}

bool CRegistryService::ReadItemText(const char16_t* key, const char16_t* item, std::u16string& text) {
  if (OpenItem(ItemPath(key, item), false)) text = groundwork::FromUtf8(GetNodeValue(m_current));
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

bool CRegistryService::DeleteKey(const char16_t* key) {
  return RemoveCurrent(OpenKey(Text(key)));
}

bool CRegistryService::ItemExists(const char16_t* key, const char16_t* item) {
  const bool found = OpenItem(ItemPath(key, item), false);
  Close();
  return found;
}

bool CRegistryService::DeleteItem(const char16_t* key, const char16_t* item) {
  return RemoveCurrent(OpenItem(ItemPath(key, item), false));
}

bool CRegistryService::RenameKey(const char16_t*, const char16_t*) { return false; }
bool CRegistryService::MoveKey(const char16_t*, const char16_t*) { return false; }
bool CRegistryService::RenameItem(const char16_t*, const char16_t*, const char16_t*) { return false; }
bool CRegistryService::MoveItem(const char16_t*, const char16_t*, const char16_t*) { return false; }
