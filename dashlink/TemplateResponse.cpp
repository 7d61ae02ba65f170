#include "dashlink/TemplateResponse.h"

#include "dashlink/RepositoryResponses.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

CTemplateResponse::CTemplateResponse() { AddExact(kDashAuthorizationFailedText, kDashAuthorizationFailed); }

CTemplateResponse::~CTemplateResponse() = default;

void CTemplateResponse::ParseServerResponse() {
  m_errorCode = kDashEmptyReply;
  if (m_serverResponseAsString.empty()) return;  // a document held from before stays
  m_replyDocument.reset(ParseReplyDocument());
  if (m_replyDocument && !ReadMessage(m_replyDocument.get())) m_errorCode = kDashSucceeded;
}

std::u16string CTemplateResponse::GetChildNodeValue(const char* name, _xmlNode* node) {
  _xmlNode* child = SimpleDoXPath(name, node);
  return child ? groundwork::HtmlUnescape(NodeText(child).c_str()) : std::u16string();
}

void CTemplateResponse::GetTemplateMetadata(std::vector<CTemplateInfo*>& templates) {
  if (!m_replyDocument) return;
  std::vector<_xmlNode*> nodes;
  SimpleDoXPath("//Item", m_replyDocument.get(), nodes);
  for (_xmlNode* node : nodes) {
    auto* info = new CTemplateInfo();
    info->SetId(GetChildNodeValue("UniqueId", node));
    info->SetCreated(GetChildNodeValue("Created", node));
    info->SetCreatedBy(GetChildNodeValue("CreatedBy", node));
    info->SetCategory(GetChildNodeValue("Category", node));
    info->SetDescription(GetChildNodeValue("Description", node));
    info->SetName(GetChildNodeValue("Name", node));
    info->SetKey(GetChildNodeValue("TemplateKey", node));
    templates.push_back(info);
  }
}
