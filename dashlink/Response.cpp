#include "dashlink/Response.h"

#include <cstring>

#include "dashlink/DashlinkStrings.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace dashlink {

std::u16string ConnectionErrorMessage(const std::u16string& address) {
  std::u16string text = groundwork::GetResourceString(IDS_DASHBOARD_CONNECTION_ERROR, kDashlinkModule);
  groundwork::StringReplace(text, u"%s", address.c_str());
  return text;
}

}  // namespace dashlink

_xmlDoc* ParseDashboardXml(const std::string& utf8) {
  if (utf8.empty() || utf8.size() > kDashReplyTextCap) return nullptr;
  return ParseXML(utf8.c_str(), -1);
}

bool IsResponseData(_xmlDoc* doc) {
  _xmlNode* root = doc ? GetXMLRoot(doc) : nullptr;
  return root && root->type == XML_ELEMENT_NODE && !root->ns && root->name &&
         std::strcmp(groundwork::FromXmlChar(root->name), "ResponseData") == 0;
}

CBaseResponse::CBaseResponse() = default;
CBaseResponse::~CBaseResponse() = default;

bool CBaseResponse::GetSucceeded() { return m_errorCode == kDashSucceeded; }
const std::vector<char>& CBaseResponse::GetServerResponse() { return m_serverResponse; }
std::u16string CBaseResponse::GetServerResponseAsString() { return m_serverResponseAsString; }
std::u16string CBaseResponse::GetServerErrorMessage() { return m_serverErrorMessage; }
double CBaseResponse::GetErrorCode() { return m_errorCode; }
unsigned long CBaseResponse::GetStatusCode() { return m_statusCode; }

void CBaseResponse::SetServerResponse(const std::vector<char>& response, unsigned long status) {
  m_serverResponse = response;
  m_serverResponseAsString = ConvertServerResponseToStringReponse(response);
  m_statusCode = status;
  ParseServerResponse();
}

std::u16string CBaseResponse::ConvertServerResponseToStringReponse(const std::vector<char>& response) {
  if (response.empty()) return {};
  const void* zero = std::memchr(response.data(), 0, response.size());
  const size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - response.data()) : response.size();
  return groundwork::FromUtf8(std::string_view(response.data(), length));
}

_xmlDoc* CBaseResponse::ParseReplyDocument() {
  m_errorCode = kDashEmptyReply;
  if (m_serverResponseAsString.empty()) return nullptr;
  m_errorCode = kDashUnexpectedReply;
  _xmlDoc* doc = ParseDashboardXml(groundwork::ToUtf8(m_serverResponseAsString));
  // A page of another shape (a proxy's sign-in page, an error page) is no reply at all.
  if (doc && !IsResponseData(doc)) {
    FreeXMLDoc(doc);
    return nullptr;
  }
  return doc;
}

bool CBaseResponse::ReadMessage(_xmlDoc* doc) {
  _xmlNode* message = SimpleDoXPath("/ResponseData/Message", doc);
  if (!message) return false;
  m_serverErrorMessage = NodeText(message);
  ProcessErrorMessage(m_serverErrorMessage.c_str());
  return true;
}

std::u16string CBaseResponse::NodeText(_xmlDoc* doc, const char* xpath) {
  _xmlNode* node = SimpleDoXPath(xpath, doc);
  return node ? NodeText(node) : std::u16string();
}

std::u16string CBaseResponse::NodeText(_xmlNode* node) { return groundwork::FromUtf8(GetNodeValue(node)); }

void CBaseResponse::ParseServerResponse() {
  groundwork::XmlDocHandle doc(ParseReplyDocument());
  if (!doc) return;
  if (!ReadMessage(doc.get())) m_errorCode = kDashSucceeded;
}

void CBaseResponse::ProcessErrorMessage(const char16_t* message) {
  m_errorCode = kDashUnknownMessage;
  const std::u16string lower = groundwork::ToLower(message ? message : u"");
  if (auto exact = m_exactErrorMap.find(lower); exact != m_exactErrorMap.end()) {
    m_errorCode = exact->second;
    return;
  }
  for (const auto& [prefix, code] : m_prefixErrorMap) {
    if (lower.starts_with(prefix)) {
      m_errorCode = code;
      return;
    }
  }
}
