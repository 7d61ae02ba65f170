/*
 * Reads a pane's context menu from a program resource and lets its entries be read, switched and
 * listed. LoadMenuTemplate gives the text, LoadXml parses it into m_doc, and the other methods of
 * the helper work on that document until GetXml writes it out. The pane manager beside it only
 * holds the collection of panes.
 */
#include "lv/services/TaskPaneManager.h"

#include <libxml/tree.h>

#include <vector>

#include "groundwork/ResourceUtil.h"
#include "groundwork/XPathUtil.h"
#include "lv/LvStrings.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"

CTaskPaneManager::CTaskPaneManager() : m_panes(std::make_unique<CTaskPaneInfos>()) {}
CTaskPaneManager::~CTaskPaneManager() = default;

std::u16string LoadMenuTemplate(const char* name) {
  void* data = nullptr;
  int size = 0;
  if (!groundwork::GetResourceData(name, "XML", kLvModule, &data, &size) || !data || size <= 0) return {};
  return platform::FromUtf8(std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size)));
}

void CTaskPaneMenuHelper::LoadXml(const std::u16string& text) {
  m_text = platform::ToUtf8(text);
  m_doc.reset(ParseXML(m_text.data(), static_cast<int>(m_text.size())));
}

std::u16string CTaskPaneMenuHelper::GetXml() {
  if (!m_doc) return {};
  xmlChar* bytes = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(m_doc.get(), &bytes, &size, "UTF-8", 1);
  std::u16string text = platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes), size));
  // libxml2 allocated the buffer, so it goes back through xmlFree, after the text has been copied
  // out.
  xmlFree(bytes);
  return text;
}

_xmlNode* CTaskPaneMenuHelper::FindItem(int id) {
  if (!m_doc) return nullptr;
  const std::string expression = "/Menu/MenuItem[@id=" + SafeXPathString(std::to_string(id)) + "]";
  return SimpleDoXPath(expression.c_str(), m_doc.get());
}

void CTaskPaneMenuHelper::SetItemEnabled(int id, bool enabled) {
  if (_xmlNode* item = FindItem(id)) SetNodeAttrib(item, "enabled", enabled ? "true" : "false");
}

bool CTaskPaneMenuHelper::IsItemEnabled(int id) {
  _xmlNode* item = FindItem(id);
  if (!item) return false;
  // Only "true", in upper or lower case, counts as enabled.
  return platform::EqualsNoCaseAscii(GetNodeAttrib(item, "enabled"), "true");
}

std::u16string CTaskPaneMenuHelper::GetItemCaption(int id) {
  _xmlNode* item = FindItem(id);
  return item ? platform::FromUtf8(GetNodeAttrib(item, "caption")) : std::u16string();
}

void CTaskPaneMenuHelper::EnumItems(const ItemCallback& callback, std::intptr_t context) {
  if (!m_doc || !callback) return;
  std::vector<_xmlNode*> items;
  // The nodes belong to the current m_doc, so the callback must not call LoadXml.
  SimpleDoXPath("/Menu/MenuItem", xmlDocGetRootElement(m_doc.get()), items);
  for (_xmlNode* item : items) {
    // An id that is no number becomes 0: the entry is then reported with the caption and state of
    // entry 0, or as empty and disabled when there is none.
    const int id = std::atoi(GetNodeAttrib(item, "id").c_str());
    callback(id, GetItemCaption(id), IsItemEnabled(id), context);
  }
}
