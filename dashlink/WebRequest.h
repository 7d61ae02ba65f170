#pragma once
// The HTTP request of the dashboard client. A request object is set up (URL, method,
// accept types, header lines, flags, body), sends once, synchronously or asynchronously,
// and then gives the reply's status, body, redirect target and the cookies for its URL.
//
// The transport's policy: http and https only, TLS always verified (a test authority only
// through LV_HTTP_CA_FILE), the agent "Lumivane", the environment's proxy, no Content-Type
// or "Expect" that the caller did not set, and an inactivity limit (no byte moving for
// InactivityLimitSeconds ends the exchange). Every reply body is read to its end: a body
// shorter than its Content-Length, one cut by a dropped connection or one over the cap is
// a failed exchange, which shows as status 0 and an empty body, never as an exception.
//
// Redirects: with kNoAutoRedirect the 3xx reply comes back as it is. Without it at most 10
// hops are followed, each only under groundwork's HttpRedirectAllowed rule (the same
// scheme, host and port, or http to https on the same host); 301, 302 and 303 go on with
// GET and no body, 307 and 308 repeat the request. A refused hop ends with that 3xx.
// Cookies of every hop go to the process's cookie store (CookieJar.h), which also gives
// each hop its Cookie header.
//
// Asynchronous exchange: SendRequestAsync runs the exchange on a thread of its own, which
// reads the whole reply, fills the response exactly once (SetServerResponse, or for a file
// response SetServerResponseFile) and then posts a completion notice. Destroying a request
// whose exchange still runs cancels it and waits for the thread; the response is still
// filled once (status 0).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dashlink/RequestInfo.h"
#include "dashlink/Response.h"

namespace platform {
class AtomicFileWriter;
}

class IRequest {
 public:
  virtual ~IRequest() = default;
  virtual void SetRequestUrl(const char16_t* url) = 0;
  virtual void SetRequestType(WebRequestType type) = 0;
  virtual void AddAcceptType(AcceptType type) = 0;
  virtual void AddHeader(const std::u16string& header) = 0;
  virtual bool SetCookie(const char16_t* url, const char16_t* cookieData) = 0;
  virtual uint32_t GetRequestStatus() = 0;
  virtual void GetRequestedData(std::u16string& data) = 0;
  virtual void GetRequestedData(std::vector<char>& data) = 0;
  virtual void GetCookie(std::u16string& cookie) = 0;
  virtual void SendRequest() = 0;
  virtual void SendRequest(IRequestInfo* info) = 0;
  virtual void SendRequestAsync(IResponse* response) = 0;
  virtual void SendRequestAsync(IRequestInfo* info, IResponse* response) = 0;
  virtual void SetRequestFlags(int32_t flags) = 0;
  virtual void SetUploadData(const char16_t* text) = 0;
  virtual void SetUploadData(const std::vector<char>& data) = 0;
  virtual void ClearAcceptTypes() = 0;
  virtual void ClearHeaders() = 0;
  virtual void GetRedirectUrl(std::u16string& url) = 0;
};

class IRequestFactory {
 public:
  virtual ~IRequestFactory() = default;
  virtual IRequest* Create() = 0;
  virtual IRequest* Create(const char16_t* url, WebRequestType type) = 0;
};

// A response whose successful body is a file: an asynchronous exchange streams the body
// of a 200 reply into a new file beside the destination instead of memory (at most
// kDashFileBodyCap bytes) and hands that file over, not yet in place.
class IFileResponse {
 public:
  virtual ~IFileResponse() = default;
  virtual std::u16string GetFileDestination() = 0;
  // The complete body of a 200 reply stands in `file`; null when the file could not be
  // created or written.
  virtual void SetServerResponseFile(platform::AtomicFileWriter* file, unsigned long status) = 0;
};

inline constexpr uint64_t kDashFileBodyCap = uint64_t(4) << 30;

class WebRequest;

// Where an asynchronous exchange stands.
enum class RequestState : int32_t {
  kIdle = -1,     // nothing sent yet
  kSent = 0,      // the exchange runs
  kComplete = 2,  // the reply is complete and the response filled (also after a failure)
};

// What travels with an asynchronous exchange.
struct RequestContext {
  IResponse* response = nullptr;  // borrowed
  WebRequest* request = nullptr;
  std::atomic<RequestState> state{RequestState::kIdle};
  std::vector<char> reply;
};

class WebRequest : public IRequest {
 public:
  WebRequest();
  WebRequest(const char16_t* url, WebRequestType type);
  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  void SetRequestUrl(const char16_t* url) override;
  void SetRequestType(WebRequestType type) override;
  void AddAcceptType(AcceptType type) override;
  void AddHeader(const std::u16string& header) override;
  bool SetCookie(const char16_t* url, const char16_t* cookieData) override;
  uint32_t GetRequestStatus() override;
  void GetRequestedData(std::u16string& data) override;
  void GetRequestedData(std::vector<char>& data) override;
  void GetCookie(std::u16string& cookie) override;
  void SendRequest() override;
  void SendRequest(IRequestInfo* info) override;
  void SendRequestAsync(IResponse* response) override;
  void SendRequestAsync(IRequestInfo* info, IResponse* response) override;
  void SetRequestFlags(int32_t flags) override;
  void SetUploadData(const char16_t* text) override;
  void SetUploadData(const std::vector<char>& data) override;
  void ClearAcceptTypes() override;
  void ClearHeaders() override;
  void GetRedirectUrl(std::u16string& url) override;
  // Runs the exchange of the context on the calling (worker) thread and fills its
  // response once.
  virtual void GetRequestedDataAsync(RequestContext* context);

  void ExtractRequestInfo(IRequestInfo* info);
  static const char* GetAcceptString(AcceptType type);

  // What a send would put on the wire besides the body: the method, the header block
  // (every entry followed by CR LF) and the accept list.
  const std::u16string& GetMethodText() const { return m_method; }
  std::u16string GetHeaderBlock() const;
  std::string GetAcceptList() const;
  // Filled by the send from the URL: whether it is https, its host, and its path with
  // the query (what the request line names).
  bool IsSecure() const { return m_secure; }
  const std::u16string& GetHostName() const { return m_hostName; }
  const std::u16string& GetObjectPath() const { return m_objectPath; }

 private:
  struct Reply;
  void Connect();
  Reply Exchange(const std::atomic<bool>* cancel, IFileResponse* file);

  std::u16string m_url;
  std::u16string m_hostName;
  std::u16string m_objectPath;
  bool m_secure = false;
  int32_t m_requestFlags = 0;
  std::vector<char> m_body;
  std::unique_ptr<RequestContext> m_context;
  std::vector<AcceptType> m_acceptTypes;
  std::vector<std::u16string> m_headers;
  std::u16string m_method;
  bool m_refused = false;  // the description said it must not go out

  bool m_sent = false;
  uint32_t m_status = 0;
  std::string m_replyBody;
  std::string m_location;
  std::atomic<bool> m_cancel{false};
  std::thread m_worker;
};

class WebRequestFactory : public IRequestFactory {
 public:
  IRequest* Create() override;
  IRequest* Create(const char16_t* url, WebRequestType type) override;
};

namespace dashlink {

// The inactivity limit of every exchange: one hour unless set (tests shorten it); 0 or
// less sets the hour again.
long InactivityLimitSeconds();
void SetInactivityLimitSeconds(long seconds);

// The completion notices of asynchronous exchanges, posted by their worker threads once
// the response is filled and drained by the program's loop on its own thread. A notice
// carries the response's address as a tag for identity only: the response may be gone by
// the time the notice is drained.
void PostCompletion(const void* tag);
// Hands every waiting notice to the handler (when given), in the order posted; returns
// how many there were.
size_t DrainCompletions(const std::function<void(const void* tag)>& handler = {});
// Called on the worker thread after each post, so that a loop can wake up and drain.
void SetCompletionWakeup(std::function<void()> wakeup);

}  // namespace dashlink
