#include "dashlink/FolderContents.h"

#include <cstring>

#include "dashlink/RepositoryResponses.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

bool IsElement(const _xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && !node->ns && std::strcmp(groundwork::FromXmlChar(node->name), name) == 0;
}

// The first node that "Data/Size" selects below the item: the first "Size" child of the
// first "Data" child that has one (exact names, no namespace), without an XPath context per
// item.
_xmlNode* DataSize(_xmlNode* item) {
  for (_xmlNode* data = item->children; data; data = data->next) {
    if (!IsElement(data, "Data")) continue;
    for (_xmlNode* size = data->children; size; size = size->next)
      if (IsElement(size, "Size")) return size;
  }
  return nullptr;
}

}  // namespace

CGetFolderContentsResponse::CGetFolderContentsResponse() { InitErrorMaps(); }

CGetFolderContentsResponse::~CGetFolderContentsResponse() = default;

void CGetFolderContentsResponse::InitErrorMaps() {
  AddExact(kDashAuthorizationFailedText, kDashAuthorizationFailed);
  AddExact(kDashNotFoundText, kDashFolderNotFound);
  AddExact(kDashBadGuidText, kDashFolderBadGuid);
  AddExact(kDashNotAFolderText, kDashNotAFolder);
}

void CGetFolderContentsResponse::ParseServerResponse() {
  m_replyDocument.reset(ParseReplyDocument());
  if (m_replyDocument && !ReadMessage(m_replyDocument.get())) m_errorCode = kDashSucceeded;
}

void CGetFolderContentsResponse::GetFolderContents(std::vector<CFolderItem*>& items) {
  if (!m_replyDocument) return;
  std::vector<_xmlNode*> nodes;
  SimpleDoXPath("/ResponseData/Item", m_replyDocument.get(), nodes);
  items.reserve(items.size() + nodes.size());
  for (_xmlNode* node : nodes) items.push_back(GetFolderItemFromNode(node));
}

bool CGetFolderContentsResponse::ReadFlag(const std::u16string& text) {
  return text.find(u'f') == std::u16string::npos && text.find(u'F') == std::u16string::npos;
}

std::u16string CGetFolderContentsResponse::GetValueFromChildNode(_xmlNode* node, const char* name) {
  _xmlNode* child = FindChildNode(node, name);
  return child ? NodeText(child) : std::u16string();
}

CFolderItem* CGetFolderContentsResponse::GetFolderItemFromNode(_xmlNode* node) {
  auto* item = new CFolderItem();
  if (!node) return item;
  item->SetUniqueId(GetValueFromChildNode(node, "UniqueId"));
  item->SetParentId(GetValueFromChildNode(node, "ParentId"));
  item->SetOwnerId(GetValueFromChildNode(node, "OwnerId"));
  item->SetName(GetValueFromChildNode(node, "Name"));
  item->SetDescription(GetValueFromChildNode(node, "Description"));
  item->SetCreated(GetValueFromChildNode(node, "DateCreated"));
  item->SetModified(GetValueFromChildNode(node, "DateModified"));
  if (_xmlNode* size = DataSize(node)) item->SetSize(NodeText(size));
  item->SetIsLocked(ReadFlag(GetValueFromChildNode(node, "Locked")));
  item->SetIsPublic(ReadFlag(GetValueFromChildNode(node, "IsPublic")));
  item->SetLockedBy(GetValueFromChildNode(node, "LockedBy"));
  item->SetItemType(GetValueFromChildNode(node, "ItemType"));
  item->SetItemTypeDescription(GetValueFromChildNode(node, "ItemTypeDescription"));
  return item;
}
