#include "dashlink/IdentityResponse.h"

#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"

namespace {

bool IsTrue(_xmlNode* node) { return node && platform::EqualsNoCaseAscii(GetNodeValue(node), "true"); }

}  // namespace

void CIdentityResponse::ParseServerResponse() {
  groundwork::XmlDocHandle doc(ParseReplyDocument());
  if (!doc) {
    m_errorCode = kDashUnexpectedReply;  // an empty reply too
    return;
  }
  CSimpleXPathHelper xpath(doc.get());
  _xmlNode* party = xpath.DoXPath("/ResponseData/IdentifyingPartyUri");
  _xmlNode* name = xpath.DoXPath("/ResponseData/Name");
  if (!party) {
    m_errorCode = kDashNoIdentifyingParty;
    return;
  }
  if (!name) {
    m_errorCode = kDashNoName;
    return;
  }
  m_identifyingPartyUrl = NodeText(party);
  m_userName = NodeText(name);
  if (IsTrue(xpath.DoXPath("/ResponseData/IsAdmin"))) {
    m_role = 1;
    m_errorCode = kDashSucceeded;
  } else if (IsTrue(xpath.DoXPath("/ResponseData/IsUser"))) {
    m_role = 2;
    m_errorCode = kDashSucceeded;
  } else {
    m_errorCode = kDashNoRole;
  }
}
