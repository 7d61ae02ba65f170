/*
 * Builds the URL and body of each dashboard call, ready for the transport to read. Constructors do
 * nearly all the work: they store the server address, compose the URL from an endpoint template
 * and fill either a JSON text body or a multipart byte body. A few classes keep only their inputs
 * and compose the URL whenever GetUrl is called. Every value from the caller is escaped for the
 * place it goes to: percent-encoding in URLs, JSON escapes in text bodies, and a small set of
 * replacements in the file name of an upload.
 */
#include "dashlink/RequestInfo.h"

#include <cstdint>

#include "groundwork/FileUtil.h"
#include "groundwork/HttpUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/UrlBuilder.h"
#include "platform/base/SafeFiles.h"

namespace {

// Characters that a path segment or query value keeps as they are, besides letters and
// digits: the unreserved ones and the braces of GUID texts.
constexpr char kKeptInUrl[] = "-._~{}";

// The upload of one file must stay below 2 GiB.
constexpr int64_t kUploadFileLimit = (int64_t(1) << 31) - 1;

// Copies one byte to one UTF-16 unit, which is right only for ASCII. Percent-encoded text meets
// that, since UTF-8 bytes beyond ASCII have become escapes by then.
std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A percent sign in the value is itself encoded, so "a%20b" becomes "a%2520b" and reaches the
// server as the literal text. A slash becomes %2F and cannot add a path segment.
std::u16string Encoded(const std::u16string& value) {
  return Widen(groundwork::HttpEscapeExcept(groundwork::ToUtf8(value), kKeptInUrl, /*keepEscapes=*/false));
}

void AppendUtf8(std::vector<char>& out, const std::u16string& text) {
  const std::string bytes = groundwork::ToUtf8(text);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The whole file, or false when it cannot be opened, is too large or is not read to its end.
bool ReadFileBytes(const std::u16string& path, std::vector<char>& bytes) {
  const std::string native = groundwork::ToNativePath(path);
  // Directories and other things that are not regular files are refused before any reading starts.
  if (!platform::InspectFile(native).regular) return false;
  // Reading goes into a separate buffer, so a failed or partial read leaves the caller's bytes as
  // they were. On success the content is appended behind what is already there.
  std::vector<char> file;
  if (platform::ReadFileCapped(native, kUploadFileLimit, file) != platform::FileRead::kRead) return false;
  bytes.insert(bytes.end(), file.begin(), file.end());
  return true;
}

}  // namespace

std::u16string ComposeDashboardUrl(const std::u16string& serverAddress, const char16_t* pathTemplate,
                                   const char16_t* placeholder, const std::u16string& value) {
  UrlBuilder builder;
  builder.Init(serverAddress.c_str());
  std::u16string path = pathTemplate;
  // The value is encoded before it is inserted, so the template's own slashes and query marks stay
  // intact. With "Repository/Files/%FILEID%" and the value "a b" the path becomes
  // "Repository/Files/a%20b". A null placeholder means a fixed path, and the value is ignored.
  if (placeholder) groundwork::StringReplace(path, placeholder, Encoded(value).c_str());
  builder.SetPath(path.c_str());
  return builder.GetUrl();
}

std::u16string JsonStringContent(const std::u16string& text) {
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'"': out += u"\\\""; break;
      case u'\\': out += u"\\\\"; break;
      case u'\b': out += u"\\b"; break;
      case u'\f': out += u"\\f"; break;
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'\t': out += u"\\t"; break;
      default:
        if (c < 0x20) {
          out += u"\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += c;
        }
    }
  }
  return out;
}

// The file is read here, once, and held in memory whole; later changes to it do not reach the
// request. The body is laid out in order: part header, file bytes, closing boundary.
CBaseFileUploadRequestInfo::CBaseFileUploadRequestInfo(const std::u16string& localFile) {
  std::u16string head =
      u"--%%BOUNDARY%%\r\nContent-Disposition: form-data; name=\"file\"; filename=\"%%FILENAME%%\"\r\n"
      u"Content-Type: application/octet-stream\r\n\r\n";
  groundwork::StringReplace(head, u"%%BOUNDARY%%", kUploadBoundary);
  // The name goes in after the boundary has been replaced, so a file name that happens to contain
  // "%%BOUNDARY%%" is kept as it is.
  groundwork::StringReplace(head, u"%%FILENAME%%", EscapeFileName(groundwork::ExtractFileName(localFile)).c_str());
  // The leading line break belongs to the delimiter, not to the file, so the server receives the
  // content without an extra CR LF at its end.
  std::u16string closing = u"\r\n--%%BOUNDARY%%--\r\n";
  groundwork::StringReplace(closing, u"%%BOUNDARY%%", kUploadBoundary);

  AppendUtf8(m_byteBody, head);
  m_fileRead = ReadFileBytes(localFile, m_byteBody);
  if (!m_fileRead) {
    // Drops the part header already appended, so that no half-built body remains in a description
    // that CanBeSent refuses.
    m_byteBody.clear();
    m_byteBody.shrink_to_fit();
    return;
  }
  AppendUtf8(m_byteBody, closing);
}

// Must name the same boundary that the constructor wrote into the body. The two hyphens in front
// of each delimiter belong to the body's syntax and are not part of the value here.
std::u16string CBaseFileUploadRequestInfo::GetHeaders() {
  std::u16string header = u"Content-Type: multipart/form-data; boundary=%%BOUNDARY%%\r\n";
  groundwork::StringReplace(header, u"%%BOUNDARY%%", kUploadBoundary);
  return header;
}

// A bare quotation mark would end the filename parameter early, and a CR or LF would end the
// header line. For example, a"b.txt is written as a%22b.txt.
std::u16string CBaseFileUploadRequestInfo::EscapeFileName(const std::u16string& name) {
  std::u16string out;
  out.reserve(name.size());
  for (char16_t c : name) {
    if (c == u'"')
      out += u"%22";
    else if (c == u'\r')
      out += u"%0D";
    else if (c == u'\n')
      out += u"%0A";
    else
      out += c;
  }
  return out;
}

CUploadFileRequestInfo::CUploadFileRequestInfo(const std::u16string& serverAddress, const std::u16string& folderId,
                                               const std::u16string& localFile)
    : CBaseFileUploadRequestInfo(localFile) {
  // The base constructor has already read the file at this point. The URL is composed even when
  // that failed; CanBeSent alone tells the transport to hold the request back.
  m_serverAddress = serverAddress;
  m_requestUrl = ComposeDashboardUrl(serverAddress, u"Repository/Items/%PARENTID%/Files", u"%PARENTID%", folderId);
}

COverwriteFileRequestInfo::COverwriteFileRequestInfo(const std::u16string& serverAddress, const std::u16string& fileId,
                                                     const std::u16string& localFile)
    : CBaseFileUploadRequestInfo(localFile) {
  m_serverAddress = serverAddress;
  // The same URL as a download of this file; the PUT method inherited from the upload base makes
  // it an overwrite.
  m_requestUrl = ComposeDashboardUrl(serverAddress, u"Repository/Files/%FILEID%", u"%FILEID%", fileId);
}

CCheckInOutRequestInfo::CCheckInOutRequestInfo(const std::u16string& serverAddress, const std::u16string& itemId,
                                               int32_t mode)
    : m_mode(mode) {
  m_serverAddress = serverAddress;
  m_requestUrl = ComposeDashboardUrl(serverAddress, u"Repository/Items/%ITEMID%/Locked", u"%ITEMID%", itemId);
  if (mode == 0 || mode == 1) {
    m_textBody =
        mode == 1 ? u"{\"ItemId\":\"%ITEMID%\",\"Locked\":true}" : u"{\"ItemId\":\"%ITEMID%\",\"Locked\":false}";
    // The identifier appears twice in the request, percent-encoded in the URL and JSON-escaped in
    // the body, so each copy has to be derived from the raw itemId.
    groundwork::StringReplace(m_textBody, u"%ITEMID%", JsonStringContent(itemId).c_str());
  }
}

CCreateFolderRequestInfo::CCreateFolderRequestInfo(const std::u16string& serverAddress, const std::u16string& parentId,
                                                   const std::u16string& name) {
  m_serverAddress = serverAddress;
  m_requestUrl = ComposeDashboardUrl(serverAddress, u"Repository/Items/%PARENTID%/Items", u"%PARENTID%", parentId);
  // The %FOLDERID% placeholder receives the new folder's name; the parent is identified only by
  // the URL.
  m_textBody = u"{\"ItemType\":0,\"Name\":\"%FOLDERID%\"}";
  groundwork::StringReplace(m_textBody, u"%FOLDERID%", JsonStringContent(name).c_str());
}

CDeleteRequestInfo::CDeleteRequestInfo(const std::u16string& serverAddress, const std::u16string& itemId) {
  m_serverAddress = serverAddress;
  // The path is fixed because the item travels in the body, as the single element of a JSON array.
  m_requestUrl = ComposeDashboardUrl(serverAddress, u"Repository/Items", nullptr, {});
  m_textBody = u"{\"ItemIds\":[\"%ITEMID%\"]}";
  groundwork::StringReplace(m_textBody, u"%ITEMID%", JsonStringContent(itemId).c_str());
}

CPathRequestInfo::CPathRequestInfo(const std::u16string& serverAddress, const std::u16string& itemId) {
  m_serverAddress = serverAddress;
  m_requestUrl = ComposeDashboardUrl(serverAddress, u"/Repository/Items/%ITEMID%/Path", u"%ITEMID%", itemId);
}

CDownloadFileRequestInfo::CDownloadFileRequestInfo(const std::u16string& serverAddress, const std::u16string& fileId) {
  m_serverAddress = serverAddress;
  m_requestUrl = ComposeDashboardUrl(serverAddress, u"Repository/Files/%FILEID%", u"%FILEID%", fileId);
}

// Replaces the base's XML-only list: the file arrives as binary, while an error reply is read as
// XML by CDownloadFileResponse.
void CDownloadFileRequestInfo::GetAcceptTypes(std::vector<AcceptType>& types) {
  types.push_back(ACCEPT_BINARY);
  types.push_back(ACCEPT_XML);
}

CGetFolderContentsRequestInfo::CGetFolderContentsRequestInfo(const std::u16string& serverAddress,
                                                             const std::u16string& folderId) {
  m_serverAddress = serverAddress;
  // Shares its path with folder creation; GET lists the children where POST adds one.
  m_requestUrl =
      ComposeDashboardUrl(serverAddress, u"Repository/Items/%PARENTFOLDERID%/Items", u"%PARENTFOLDERID%", folderId);
}

CIdentityRequestInfo::CIdentityRequestInfo(const std::u16string& serverAddress) { m_serverAddress = serverAddress; }

// Composed on every call from the stored address; m_requestUrl stays empty in this class, so the
// URL must be read through GetUrl.
std::u16string CIdentityRequestInfo::GetUrl() {
  return ComposeDashboardUrl(m_serverAddress, u"/application/identity", nullptr, {});
}

CPollFileStatusRequestInfo::CPollFileStatusRequestInfo(const std::u16string& serverAddress, const std::u16string& jobId)
    : m_jobId(jobId) {
  m_serverAddress = serverAddress;
}

// The raw job identifier is kept and encoded on each call, so m_jobId must not be encoded
// beforehand.
std::u16string CPollFileStatusRequestInfo::GetUrl() {
  return ComposeDashboardUrl(m_serverAddress, u"Repository/Jobs/%JOBID%", u"%JOBID%", m_jobId);
}

CSignOutRequestInfo::CSignOutRequestInfo(const std::u16string& serverAddress) { m_serverAddress = serverAddress; }

std::u16string CSignOutRequestInfo::GetUrl() { return ComposeDashboardUrl(m_serverAddress, u"/SignOut", nullptr, {}); }

CVersionInfoRequestInfo::CVersionInfoRequestInfo(const char16_t* serverAddress) {
  // A null address becomes an empty string, since constructing or assigning a string from a null
  // pointer is undefined.
  m_serverAddress = serverAddress ? serverAddress : u"";
  m_requestUrl = ComposeDashboardUrl(m_serverAddress, u"/Application/Versions", nullptr, {});
}

CTemplateRequestInfo::CTemplateRequestInfo(const char16_t* serverAddress, const char16_t* templateTypeKey) {
  m_serverAddress = serverAddress ? serverAddress : u"";
  // The key lands in a query value, where encoding keeps it a single parameter: "A&B" is sent as
  // "A%26B". A null key leaves "key=" with nothing after it.
  m_requestUrl = ComposeDashboardUrl(m_serverAddress, u"/Analysis/Types?source=templates&key=%TEMPLATETYPEID%",
                                     u"%TEMPLATETYPEID%", templateTypeKey ? templateTypeKey : u"");
}
