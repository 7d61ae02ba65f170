#pragma once
// The calls of the dashboard protocol, one description per endpoint: URL, method, accept
// types, header lines, request flags and body. A description is a passive value that the
// transport reads while it starts a request (WebRequest::ExtractRequestInfo).
//
// Every URL is the endpoint's path at the root of the server address (its scheme, host
// and port; its own path is dropped, a query of it stays behind the new path). Values put
// into a path are percent-encoded as a path segment or a query value (letters, digits and
// "-._~{}" stay, so identifiers in GUID form go unchanged); values put into a JSON body
// are escaped as JSON string content.

#include <cstdint>
#include <string>
#include <vector>

enum WebRequestType : int32_t {
  WEB_REQUEST_GET = 0,
  WEB_REQUEST_PUT = 1,
  WEB_REQUEST_POST = 2,
  WEB_REQUEST_DELETE = 3,
};

enum AcceptType : int32_t {
  ACCEPT_HTML = 0,   // "text/html" (as is every value without a text of its own)
  ACCEPT_XML = 1,    // "text/xml"
  ACCEPT_BINARY = 3  // "application/octet-stream"
};

// The transport's flag that hands a redirect back as the reply instead of following it.
inline constexpr int32_t kNoAutoRedirect = 0x200000;

class IRequestInfo {
 public:
  virtual ~IRequestInfo() = default;
  virtual std::u16string GetUrl() = 0;
  virtual WebRequestType GetRequestType() = 0;
  // Appends the accept types (the vector is not cleared).
  virtual void GetAcceptTypes(std::vector<AcceptType>& types) = 0;
  // Complete header lines, each ending in "\r\n"; empty when there are none.
  virtual std::u16string GetHeaders() = 0;
  virtual int32_t GetRequestFlags() = 0;
  virtual std::u16string GetUploadText() = 0;
  virtual const std::vector<char>& GetUploadData() = 0;
  // False for a description that must not go out (an upload whose file could not be read
  // whole): the transport then sends nothing and reports a failed exchange.
  virtual bool CanBeSent() { return true; }
};

// The endpoint URL: the template's placeholder replaced by the encoded value, as the path
// of the server address.
std::u16string ComposeDashboardUrl(const std::u16string& serverAddress, const char16_t* pathTemplate,
                                   const char16_t* placeholder, const std::u16string& value);
// The text as the content of a JSON string: the quotation mark, the reverse solidus and
// U+0000 to U+001F escaped.
std::u16string JsonStringContent(const std::u16string& text);

// What every description holds: its URL and the byte body (only uploads fill it).
class CRequestInfoBase : public virtual IRequestInfo {
 public:
  std::u16string GetUrl() override { return m_requestUrl; }
  int32_t GetRequestFlags() override { return kNoAutoRedirect; }
  std::u16string GetHeaders() override { return {}; }
  std::u16string GetUploadText() override { return m_textBody; }
  const std::vector<char>& GetUploadData() override { return m_byteBody; }
  void GetAcceptTypes(std::vector<AcceptType>& types) override { types.push_back(ACCEPT_XML); }

 protected:
  std::u16string m_serverAddress;
  std::u16string m_requestUrl;
  std::u16string m_textBody;
  std::vector<char> m_byteBody;
};

// The boundary of every multipart upload.
inline constexpr char16_t kUploadBoundary[] = u"---------------------8cdfaf76df000f9";

// A file upload: the multipart body built from the local file when constructed. A file
// that cannot be opened or read whole, or of 2 GiB or more, leaves the description unsendable.
class CBaseFileUploadRequestInfo : public CRequestInfoBase {
 public:
  explicit CBaseFileUploadRequestInfo(const std::u16string& localFile);
  WebRequestType GetRequestType() override { return WEB_REQUEST_PUT; }
  std::u16string GetHeaders() override;
  bool CanBeSent() override { return m_fileRead; }

  // The file name as the part header writes it: '"', CR and LF as %22, %0D and %0A.
  static std::u16string EscapeFileName(const std::u16string& name);

 private:
  bool m_fileRead = false;
};

class CUploadFileRequestInfo : public CBaseFileUploadRequestInfo {
 public:
  CUploadFileRequestInfo(const std::u16string& serverAddress, const std::u16string& folderId,
                         const std::u16string& localFile);
  WebRequestType GetRequestType() override { return WEB_REQUEST_POST; }
};

class COverwriteFileRequestInfo : public CBaseFileUploadRequestInfo {
 public:
  COverwriteFileRequestInfo(const std::u16string& serverAddress, const std::u16string& fileId,
                            const std::u16string& localFile);
};

class CCheckInOutRequestInfo : public CRequestInfoBase {
 public:
  // mode 0 checks in, 1 checks out; any other mode has an empty body.
  CCheckInOutRequestInfo(const std::u16string& serverAddress, const std::u16string& itemId, int32_t mode);
  WebRequestType GetRequestType() override { return WEB_REQUEST_PUT; }

 private:
  int32_t m_mode;
};

class CCreateFolderRequestInfo : public CRequestInfoBase {
 public:
  CCreateFolderRequestInfo(const std::u16string& serverAddress, const std::u16string& parentId,
                           const std::u16string& name);
  WebRequestType GetRequestType() override { return WEB_REQUEST_POST; }
};

class CDeleteRequestInfo : public CRequestInfoBase {
 public:
  CDeleteRequestInfo(const std::u16string& serverAddress, const std::u16string& itemId);
  WebRequestType GetRequestType() override { return WEB_REQUEST_DELETE; }
};

class CPathRequestInfo : public CRequestInfoBase {
 public:
  CPathRequestInfo(const std::u16string& serverAddress, const std::u16string& itemId);
  WebRequestType GetRequestType() override { return WEB_REQUEST_GET; }
};

class CDownloadFileRequestInfo : public CRequestInfoBase {
 public:
  CDownloadFileRequestInfo(const std::u16string& serverAddress, const std::u16string& fileId);
  WebRequestType GetRequestType() override { return WEB_REQUEST_GET; }
  void GetAcceptTypes(std::vector<AcceptType>& types) override;
};

class CGetFolderContentsRequestInfo : public CRequestInfoBase {
 public:
  CGetFolderContentsRequestInfo(const std::u16string& serverAddress, const std::u16string& folderId);
  WebRequestType GetRequestType() override { return WEB_REQUEST_GET; }
};

class CIdentityRequestInfo : public CRequestInfoBase {
 public:
  explicit CIdentityRequestInfo(const std::u16string& serverAddress);
  std::u16string GetUrl() override;
  WebRequestType GetRequestType() override { return WEB_REQUEST_GET; }
  int32_t GetRequestFlags() override { return 0; }
};

class CPollFileStatusRequestInfo : public CRequestInfoBase {
 public:
  CPollFileStatusRequestInfo(const std::u16string& serverAddress, const std::u16string& jobId);
  std::u16string GetUrl() override;
  WebRequestType GetRequestType() override { return WEB_REQUEST_GET; }
  int32_t GetRequestFlags() override { return 0; }

 private:
  std::u16string m_jobId;
};

class CSignOutRequestInfo : public CRequestInfoBase {
 public:
  explicit CSignOutRequestInfo(const std::u16string& serverAddress);
  std::u16string GetUrl() override;
  WebRequestType GetRequestType() override { return WEB_REQUEST_GET; }
  int32_t GetRequestFlags() override { return 0; }
  void GetAcceptTypes(std::vector<AcceptType>& types) override { types.push_back(ACCEPT_HTML); }
};

class CVersionInfoRequestInfo : public CRequestInfoBase {
 public:
  explicit CVersionInfoRequestInfo(const char16_t* serverAddress);
  WebRequestType GetRequestType() override { return WEB_REQUEST_GET; }
  int32_t GetRequestFlags() override { return 0; }
};

class CTemplateRequestInfo : public CRequestInfoBase {
 public:
  CTemplateRequestInfo(const char16_t* serverAddress, const char16_t* templateTypeKey);
  WebRequestType GetRequestType() override { return WEB_REQUEST_GET; }
};
