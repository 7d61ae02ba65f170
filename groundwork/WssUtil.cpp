#include "groundwork/WssUtil.h"

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "groundwork/FileUtil.h"
#include "groundwork/HtmlRepair.h"
#include "groundwork/HttpUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/WssReply.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Process.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Url.h"

namespace groundwork {

namespace {

constexpr char kAuthorEndpoint[] = "/_vti_bin/_vti_aut/author.dll";
constexpr char kRpcEndpoint[] = "/_vti_bin/shtml.dll/_vti_rpc";
constexpr char kFormHeaders[] =
    "Content-Type: application/x-www-form-urlencoded\nX-Vermeer-Content-Type: application/x-www-form-urlencoded";
constexpr size_t kUserNameBuffer = 80;

// Characters that stay as they are, besides ASCII letters, digits and valid %XX escapes.
constexpr char kFormSafe[] = "-._~!$'()*,;:@/";     // "&", "+", "=" and "#" mean something in a form body
constexpr char kPathSafe[] = "-._~!$&'()*+,;=:@/";  // what a URL path may hold as it stands

std::string EncodeKeepingEscapes(std::string_view text, const char* safe) {
  return HttpEscapeExcept(text, safe, /*keepEscapes=*/true);
}

// A value of the answer without the carriage return that a CR LF answer leaves on it.
std::string WithoutFinalCr(std::string value) {
  while (!value.empty() && value.back() == '\r') value.pop_back();
  return value;
}

// The web path of a lookup answer when it is a plain server-relative path; else empty.
std::string SafeWebPath(const std::string& webUrl) {
  if (!webUrl.starts_with('/')) return {};
  for (unsigned char c : webUrl)
    if (c <= 0x20 || c == 0x7F || c == '?' || c == '#') return {};
  return EncodeKeepingEscapes(webUrl, kPathSafe);
}

// "http://host" or "https://host:port" of an http or https document URL; false otherwise.
bool DocumentOrigin(const std::string& documentUrl, std::string& origin, std::string* pathAndQuery = nullptr) {
  platform::UrlParts parts;
  if (!platform::SplitUrl(documentUrl, parts)) return false;
  if (parts.schemeNumber != INTERNET_SCHEME_HTTP && parts.schemeNumber != INTERNET_SCHEME_HTTPS) return false;
  origin = parts.schemeNumber == INTERNET_SCHEME_HTTPS ? "https://" : "http://";
  origin += parts.host;
  if (parts.port != platform::DefaultPort(parts.schemeNumber)) origin += ":" + std::to_string(parts.port);
  if (pathAndQuery) {
    std::string_view extra = parts.extra.substr(0, parts.extra.find('#'));
    *pathAndQuery = std::string(parts.path) + std::string(extra);
  }
  return true;
}

int PostForm(const std::string& target, const std::string& body, std::string* reply) {
  // The transport takes an int length: a longer body would go out cut short.
  if (body.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return 0;
  return HttpPostRequest(target.c_str(), body.data(), static_cast<int>(body.size()), kFormHeaders,
                         static_cast<int>(std::strlen(kFormHeaders)), reply);
}

std::string Escaped(const std::string& text) { return HttpEscape(text.data(), static_cast<unsigned int>(text.size())); }

std::string EscapedUtf16(const char16_t* text) { return Escaped(ToUtf8(text ? text : u"")); }

// The document-service exchange: the web lookup, the form built around the escaped file
// URL, the post to the web's author endpoint and the reading of the answer.
EWssReply RunExchange(const char16_t* documentUrl, CWssErrorInfo* info,
                      const std::function<std::string(const std::string& escapedFileUrl)>& form) {
  std::string url = ToUtf8(documentUrl ? documentUrl : u"");
  std::string webUrl, fileUrl, origin;
  WssUrlToWebUrl(url, &webUrl, &fileUrl);
  if (!DocumentOrigin(url, origin)) return WssReadServerReply("", info);
  std::string body = form(Escaped(WithoutFinalCr(fileUrl)));
  std::string target = origin + SafeWebPath(WithoutFinalCr(webUrl)) + kAuthorEndpoint;
  std::string reply;
  int status = PostForm(target, body, &reply);
  EWssReply result = WssReadServerReply(reply.c_str(), info);
  if (result == EWssReply::eNoAnswer && (status == 401 || status == 407)) info->msg = kWssSignInMessage;
  return result;
}

bool IsNameByte(unsigned char c) { return platform::IsAsciiAlnum(c) || c == '_' || c == '-' || c == '$' || c >= 0x80; }

enum class EFileRead { eRead, eUnreadable, eTooLarge };

// The form travels with the file in one post whose length is an int.
constexpr std::size_t kMaxPostedFile = std::numeric_limits<int>::max();

EFileRead ReadWholeFile(const char16_t* path, std::string& bytes) {
  if (!path || !*path) return EFileRead::eUnreadable;
  const std::string name = ToNativePath(path);
  if (!platform::InspectFile(name).regular) return EFileRead::eUnreadable;
  switch (platform::ReadFileCapped(name, kMaxPostedFile, bytes)) {
    case platform::FileRead::kRead: return EFileRead::eRead;
    case platform::FileRead::kTooLarge: return EFileRead::eTooLarge;
    default: return EFileRead::eUnreadable;
  }
}

}  // namespace

std::string WssGetServerReturnValue(const char* answer, const char* name) {
  if (!answer || !name) return {};
  std::string_view text(answer);
  std::string key = std::string(name) + "=";
  size_t found = text.find(key);
  if (found == std::string_view::npos) return {};
  size_t start = found + key.size();
  size_t end = text.find('\n', start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

void WssUrlToWebUrl(std::string documentUrl, std::string* webUrl, std::string* fileUrl) {
  std::string web, file, origin, path;
  if (DocumentOrigin(documentUrl, origin, &path)) {
    std::string body = "method=url+to+web+url&url=" + EncodeKeepingEscapes(path, kFormSafe) + "&flags=0";
    std::string reply;
    PostForm(origin + kRpcEndpoint, body, &reply);
    web = WssGetServerReturnValue(reply.c_str(), "webUrl");
    file = WssGetServerReturnValue(reply.c_str(), "fileUrl");
  }
  if (webUrl) *webUrl = std::move(web);
  if (fileUrl) *fileUrl = std::move(file);
}

EWssReply WssReadServerReply(const char* answer, CWssErrorInfo* info) {
  *info = CWssErrorInfo();
  bool protocolAnswer = false;
  if (answer && *answer) {
    std::string xhtml = ConvertHtmlToXHtml(answer, nullptr);
    if (_xmlDoc* doc = xhtml.empty() ? nullptr : ParseXML(xhtml.c_str(), -1)) {
      std::vector<_xmlNode*> paragraphs, items;
      DoXPath("//html:p", doc, paragraphs, "html");
      DoXPath("//html:li", doc, items, "html");
      for (_xmlNode* node : paragraphs) {
        std::string text = GetNodeValue(node);
        size_t found = text.find("method=");
        if (found == std::string::npos) continue;
        info->method = text.substr(found + 7);
        protocolAnswer = true;
      }
      static const std::pair<const char*, std::string CWssErrorInfo::*> kKeys[] = {
          {"osstatus=", &CWssErrorInfo::osstatus},
          {"status=", &CWssErrorInfo::status},
          {"osmsg=", &CWssErrorInfo::osmsg},
          {"msg=", &CWssErrorInfo::msg},
      };
      for (_xmlNode* node : items) {
        std::string text = GetNodeValue(node);
        for (const auto& [key, field] : kKeys) {
          size_t found = text.find(key);
          if (found == std::string::npos) continue;
          info->*field = text.substr(found + std::strlen(key));
          break;
        }
      }
      FreeXMLDoc(doc);
    }
  }
  // A page that is not a protocol answer (a sign-in or proxy page, an empty reply) never
  // counts as success.
  if (!protocolAnswer) {
    if (info->msg.empty()) info->msg = kWssFailureMessage;
    return EWssReply::eNoAnswer;
  }
  return info->msg.empty() ? EWssReply::eSuccess : EWssReply::eServerMessage;
}

bool WssParseServerReply(const char* answer, CWssErrorInfo* info) {
  return WssReadServerReply(answer, info) == EWssReply::eSuccess;
}

bool WssTextNamesUser(const std::string& text, const std::string& user) {
  if (user.empty()) return false;
  auto nameAt = [&](size_t i) { return i < text.size() && IsNameByte(static_cast<unsigned char>(text[i])); };
  for (size_t found = text.find(user); found != std::string::npos; found = text.find(user, found + 1)) {
    size_t end = found + user.size();
    bool before = found > 0 && (nameAt(found - 1) || (text[found - 1] == '.' && found > 1 && nameAt(found - 2)));
    bool after = nameAt(end) || (end < text.size() && text[end] == '.' && nameAt(end + 1));
    if (!before && !after) return true;
  }
  return false;
}

bool WssPutDocument(const char16_t* documentUrl, const char16_t* localFile, const char16_t* metaInfo,
                    CWssErrorInfo* info, const char16_t* comment, bool keepCheckedOut) {
  std::string bytes;
  if (const EFileRead read = ReadWholeFile(localFile, bytes); read != EFileRead::eRead) {
    *info = CWssErrorInfo();
    info->msg = read == EFileRead::eTooLarge ? kWssTooLargeFileMessage : kWssUnreadableFileMessage;
    return false;
  }
  std::string meta = ToUtf8(metaInfo ? metaInfo : u"");
  std::string escapedComment = EscapedUtf16(comment);
  return RunExchange(documentUrl, info, [&](const std::string& file) {
           std::string body = "method=put+document&service_name=&document=[document_name=" + file + ";meta_info=[" +
                              meta + "]]&put_option=overwrite&comment=" + escapedComment +
                              "&keep_checked_out=" + (keepCheckedOut ? "true" : "false") + "\n";
           body += bytes;
           return body;
         }) == EWssReply::eSuccess;
}

bool WssGetDocument(const char16_t* documentUrl, CWssErrorInfo* info) {
  return RunExchange(documentUrl, info, [](const std::string& file) {
           return "method=get+document&service_name=&document_name=" + file +
                  "&old_theme_html=false&force=false&get_option=none&doc_version=&timeout=0";
         }) == EWssReply::eSuccess;
}

bool WssCheckinDocument(const char16_t* documentUrl, CWssErrorInfo* info, const char16_t* comment,
                        bool keepCheckedOut) {
  std::string escapedComment = EscapedUtf16(comment);
  return RunExchange(documentUrl, info, [&](const std::string& file) {
           return "method=checkin+document&service_name=&document_name=" + file + "&comment=" + escapedComment +
                  "&keep_checked_out=" + (keepCheckedOut ? "true" : "false") + "\n";
         }) == EWssReply::eSuccess;
}

bool WssCheckoutDocument(const char16_t* documentUrl, CWssErrorInfo* info) {
  EWssReply result = RunExchange(documentUrl, info, [](const std::string& file) {
    return "method=checkout+document&service_name=&document_name=" + file + "&force=false";
  });
  if (result == EWssReply::eSuccess) return true;
  if (result != EWssReply::eServerMessage) return false;
  // A refusal that names the current user: the document is already checked out to them.
  std::string user = platform::CurrentUserName();
  if (user.empty() || FromUtf8(user).size() >= kUserNameBuffer) user = "Unknown";
  return WssTextNamesUser(info->msg, user);
}

bool WssUncheckoutDocument(const char16_t* documentUrl, CWssErrorInfo* info) {
  return RunExchange(documentUrl, info, [](const std::string& file) {
           return "method=uncheckout+document&service_name=&document_name=" + file + "&force=false&rlsshortterm=false";
         }) == EWssReply::eSuccess;
}

bool WssGetDocsMetaInfo(const char16_t* documentUrl, CWssErrorInfo* info) {
  return RunExchange(documentUrl, info, [](const std::string& file) {
           return "method=getDocsMetaInfo&url_list=[" + file + "]&listHiddenDocs=false&listLinkInfo=true";
         }) == EWssReply::eSuccess;
}

}  // namespace groundwork
