#include "dashlink/PathVersionResponses.h"

#include "dashlink/RepositoryResponses.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

CPathResponse::CPathResponse() { InitErrorMaps(); }

void CPathResponse::InitErrorMaps() {
  AddExact(kDashAuthorizationFailedText, kDashAuthorizationFailed);
  AddExact(kDashNotFoundText, kDashPathNotFound);
  AddExact(kDashBadGuidText, kDashPathBadGuid);
}

void CPathResponse::ParseServerResponse() {
  if (m_statusCode != 200 || m_serverResponseAsString.empty()) {
    CBaseResponse::ParseServerResponse();
    return;
  }
  groundwork::XmlDocHandle doc(ParseReplyDocument());
  if (!doc) return;
  if (_xmlNode* path = SimpleDoXPath("/ResponseData/Path", doc.get())) {
    m_path = NodeText(path);
    m_errorCode = kDashSucceeded;
  }
}

void CVersionInfoResponse::ParseServerResponse() {
  m_compatibleDesktopVersions.clear();
  groundwork::XmlDocHandle doc(ParseReplyDocument());
  if (!doc) return;
  CSimpleXPathHelper xpath(doc.get());
  _xmlNode* version = xpath.DoXPath("//ResponseData/Version");
  m_systemVersion = version ? NodeText(version) : std::u16string();
  std::vector<_xmlNode*> clients;
  xpath.DoXPath("//ResponseData/Client/Version", clients);
  for (_xmlNode* node : clients) m_compatibleDesktopVersions.push_back(NodeText(node));
  m_errorCode = kDashSucceeded;
}
