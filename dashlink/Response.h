#pragma once
// The replies of the dashboard server as the view models see them: every call hands its
// reply body and HTTP status to a response object, which decodes the body, reads it as
// XML and turns it into an error code. Codes are doubles holding whole numbers: 1101
// success, 1100 a server message the class does not know (also before any reply), 1102
// an empty reply, 1103 "authorization failed.", 1104 a reply that is not what the class
// expects; each class has its own range for the rest.
//
// Every XML reply has the root "ResponseData"; its child "Message" carries the server's
// error text in any letter case. A reply with another root is never a success.

#include <libxml/tree.h>

#include <map>
#include <string>
#include <vector>

// Codes shared by every response class.
inline constexpr double kDashUnknownMessage = 1100;
inline constexpr double kDashSucceeded = 1101;
inline constexpr double kDashEmptyReply = 1102;
inline constexpr double kDashAuthorizationFailed = 1103;
inline constexpr double kDashUnexpectedReply = 1104;

// The minimal view of a result.
class IReadOnlyResponse {
 public:
  virtual ~IReadOnlyResponse() = default;
  virtual bool GetSucceeded() = 0;
  virtual double GetErrorCode() = 0;
};

// The view through which the request side fills a response.
class IResponse : public virtual IReadOnlyResponse {
 public:
  virtual ~IResponse() = default;
  virtual const std::vector<char>& GetServerResponse() = 0;
  virtual std::u16string GetServerResponseAsString() = 0;
  virtual void SetServerResponse(const std::vector<char>& response, unsigned long status) = 0;
  virtual std::u16string GetServerErrorMessage() = 0;
  virtual unsigned long GetStatusCode() = 0;
  virtual void ParseServerResponse() = 0;
  virtual void ProcessErrorMessage(const char16_t* message) = 0;
};

// Server texts (lower case) to codes. Inserting a key that is present keeps its code.
using ErrorMap = std::map<std::u16string, double>;

class CBaseResponse : public virtual IResponse {
 public:
  CBaseResponse();
  ~CBaseResponse() override;
  CBaseResponse(const CBaseResponse&) = delete;
  CBaseResponse& operator=(const CBaseResponse&) = delete;

  bool GetSucceeded() override;
  const std::vector<char>& GetServerResponse() override;
  std::u16string GetServerResponseAsString() override;
  // Stores the body, its text and the status, then runs ParseServerResponse.
  void SetServerResponse(const std::vector<char>& response, unsigned long status) override;
  std::u16string GetServerErrorMessage() override;
  double GetErrorCode() override;
  unsigned long GetStatusCode() override;
  // 1102 for an empty text, 1104 for one that is not a "ResponseData" document, the code
  // of its "Message", else 1101.
  void ParseServerResponse() override;
  // 1100, then the exact map's code of the lower-cased message, else the code of the first
  // prefix key (in key order) that begins it.
  void ProcessErrorMessage(const char16_t* message) override;

  // The body up to its first zero byte, decoded from UTF-8; empty for an empty body.
  static std::u16string ConvertServerResponseToStringReponse(const std::vector<char>& response);

 protected:
  // The reply text as a document whose root is "ResponseData", or null (the caller frees
  // it). Sets 1102 for an empty text and 1104 otherwise, as the parse begins.
  _xmlDoc* ParseReplyDocument();
  // Reads "/ResponseData/Message" of the document: stores it and matches it when present
  // (true), else leaves everything as it is (false).
  bool ReadMessage(_xmlDoc* doc);
  // The text of the first node the XPath selects, decoded; empty when none.
  static std::u16string NodeText(_xmlDoc* doc, const char* xpath);
  static std::u16string NodeText(_xmlNode* node);
  void AddExact(const char16_t* key, double code) { m_exactErrorMap.emplace(key, code); }
  void AddPrefix(const char16_t* key, double code) { m_prefixErrorMap.emplace(key, code); }

  std::u16string m_serverErrorMessage;
  std::u16string m_serverResponseAsString;
  double m_errorCode = kDashUnknownMessage;
  unsigned long m_statusCode = 200;
  std::vector<char> m_serverResponse;
  ErrorMap m_exactErrorMap;
  ErrorMap m_prefixErrorMap;
};

// The largest reply text the responses read as XML; a longer one reads as 1104.
inline constexpr size_t kDashReplyTextCap = size_t(64) << 20;

// Parses a reply text (UTF-8) with the system's safe options and bounds: null when it is
// not well-formed or too large. The caller frees the document.
_xmlDoc* ParseDashboardXml(const std::string& utf8);
// True when the document's root element is "ResponseData".
bool IsResponseData(_xmlDoc* doc);
