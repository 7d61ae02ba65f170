#include "dashlink/SignIn.h"

#include <memory>

#include "dashlink/DashlinkStrings.h"
#include "groundwork/HttpUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Url.h"

namespace {

constexpr char16_t kFormHeader[] = u"Content-Type: application/x-www-form-urlencoded";

// The scheme of an absolute URL, or 0 when it is not one.
INTERNET_SCHEME SchemeOf(const std::u16string& url) {
  platform::UrlParts parts;
  return platform::SplitUrl(groundwork::ToUtf8(url), parts) ? parts.schemeNumber : INTERNET_SCHEME_UNKNOWN;
}

_xmlDoc* ParsePage(const char* page) {
  if (!page) return nullptr;
  return ParseDashboardXml(page);
}

}  // namespace

bool SignInPostAllowed(const std::u16string& target, const std::u16string& dashboardUrl) {
  const INTERNET_SCHEME scheme = SchemeOf(target);
  if (scheme != INTERNET_SCHEME_HTTP && scheme != INTERNET_SCHEME_HTTPS) return false;
  return scheme == INTERNET_SCHEME_HTTPS || SchemeOf(dashboardUrl) != INTERNET_SCHEME_HTTPS;
}

void CSignInProxy::Fail(SignInResponse* response, std::u16string message) {
  response->m_errorMessage = std::move(message);
  response->m_succeeded = false;
}

SignInResponse* CSignInProxy::SignIn(const char16_t* dashboardUrl, const char16_t* userName, const char16_t* password) {
  auto* response = new SignInResponse();
  m_dashboardUrl = dashboardUrl ? dashboardUrl : u"";
  ConnectToDashboard(m_dashboardUrl.c_str(), response);
  if (response->m_succeeded) SubmitUserDataToPortal(userName, password, response);
  if (response->m_succeeded) GetFederatedAuthCookie(response);
  return response;
}

void CSignInProxy::ConnectToDashboard(const char16_t* dashboardUrl, SignInResponse* response) {
  std::unique_ptr<IRequest> request(m_requestFactory->Create(dashboardUrl, WEB_REQUEST_GET));
  request->SetRequestFlags(kNoAutoRedirect);
  request->AddAcceptType(ACCEPT_HTML);
  request->SendRequest();
  const uint32_t status = request->GetRequestStatus();
  if (status == 302 || status == 12168) {
    std::u16string portal;
    request->GetRedirectUrl(portal);
    if (portal.find(u"&mode=DB") != std::u16string::npos)
      groundwork::StringReplace(portal, u"&mode=DB", u"&mode=LV");
    else if (portal.find(u'?') == std::u16string::npos)
      portal += u"?mode=LV";
    else
      portal += u"&mode=LV";
    response->m_portalUrl = std::move(portal);
  } else if (status == 200) {
    Fail(response, u"Already signed in.");
  } else {
    Fail(response, dashlink::ConnectionErrorMessage(m_dashboardUrl));
  }
}

void CSignInProxy::SubmitUserDataToPortal(const char16_t* userName, const char16_t* password,
                                          SignInResponse* response) {
  if (!SignInPostAllowed(response->m_portalUrl, m_dashboardUrl)) {
    Fail(response, dashlink::ConnectionErrorMessage(m_dashboardUrl));
    return;
  }
  std::unique_ptr<IRequest> request(m_requestFactory->Create(response->m_portalUrl.c_str(), WEB_REQUEST_POST));
  request->AddAcceptType(ACCEPT_XML);
  std::u16string body = u"userName=" + groundwork::HttpEscapeW(userName ? userName : u"", 0) + u"&password=" +
                        groundwork::HttpEscapeW(password ? password : u"", 0);
  request->SetUploadData(body.c_str());
  body.assign(body.size(), u'\0');  // the password leaves no copy here
  request->AddHeader(kFormHeader);
  request->SetRequestFlags(0);
  request->SendRequest();
  if (request->GetRequestStatus() != 200) {
    Fail(response, dashlink::ConnectionErrorMessage(m_dashboardUrl));
    return;
  }
  std::u16string page;
  request->GetRequestedData(page);
  const std::string utf8 = groundwork::ToUtf8(page);
  std::u16string action = GetFormAction(utf8.c_str());
  std::u16string fields = GetHiddenFormFields(utf8.c_str());
  if (!action.empty() && !fields.empty()) {
    response->m_formAction = std::move(action);
    response->m_hiddenFormFields = std::move(fields);
    return;
  }
  std::u16string error;
  GetErrorFromSubmitCredentialRequest(page.c_str(), error);
  Fail(response, std::move(error));
}

void CSignInProxy::GetFederatedAuthCookie(SignInResponse* response) {
  if (!SignInPostAllowed(response->m_formAction, m_dashboardUrl)) {
    Fail(response, dashlink::ConnectionErrorMessage(m_dashboardUrl));
    return;
  }
  std::unique_ptr<IRequest> request(m_requestFactory->Create(response->m_formAction.c_str(), WEB_REQUEST_POST));
  request->SetUploadData(response->m_hiddenFormFields.c_str());
  request->AddHeader(kFormHeader);
  request->SetRequestFlags(0);
  request->SendRequest();
  std::u16string cookie;
  request->GetCookie(cookie);
  if (cookie.find(u"FedAuth") != std::u16string::npos && cookie.find(u"FedAuth1") != std::u16string::npos) {
    response->m_cookie = std::move(cookie);
    response->m_succeeded = true;
  } else {
    Fail(response, dashlink::ConnectionErrorMessage(m_dashboardUrl));
  }
}

void CSignInProxy::GetErrorFromSubmitCredentialRequest(const char16_t* page, std::u16string& error) {
  error = u"Failed to find expected error";
  groundwork::XmlDocHandle doc(ParsePage(groundwork::ToUtf8(page ? page : u"").c_str()));
  if (!doc) return;
  if (_xmlNode* failure = SimpleDoXPath("//failureMessage", doc.get()))
    error = groundwork::FromUtf8(GetNodeValue(failure));
}

std::u16string GetFormAction(const char* page) {
  groundwork::XmlDocHandle doc(ParsePage(page));
  if (!doc) return {};
  _xmlNode* form = SimpleDoXPath("//form", doc.get());
  return groundwork::FromUtf8(GetNodeAttrib(form, "action"));
}

std::u16string GetHiddenFormFields(const char* page) {
  groundwork::XmlDocHandle doc(ParsePage(page));
  if (!doc) return {};
  std::string body;
  std::vector<_xmlNode*> inputs;
  SimpleDoXPath("//input", doc.get(), inputs);
  for (_xmlNode* input : inputs) {
    if (!platform::EqualsNoCaseAscii(GetNodeAttrib(input, "type"), "hidden")) continue;
    const std::string value = GetNodeAttrib(input, "value");
    body += GetNodeAttrib(input, "name") + "=" +
            groundwork::HttpEscape(value.data(), static_cast<unsigned int>(value.size())) + "&";
  }
  return groundwork::FromUtf8(body);
}

CSignOutResponse* CSignOutProxy::SignOut(const std::u16string& serverAddress) {
  std::unique_ptr<IRequest> request(m_requestFactory->Create());
  {
    CSignOutRequestInfo info(serverAddress);
    request->SendRequest(&info);
  }
  const uint32_t status = request->GetRequestStatus();
  std::vector<char> body;
  request->GetRequestedData(body);
  auto* response = new CSignOutResponse();
  response->SetServerResponse(body, status);
  return response;
}
