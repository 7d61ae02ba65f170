#include "dashlink/WebRequest.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>

#include "dashlink/CookieJar.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HttpUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Http.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Url.h"

namespace dashlink {

namespace {

std::atomic<long> g_inactivitySeconds{3600};

std::mutex g_completionMutex;
std::deque<const void*> g_completions;
std::function<void()> g_wakeup;

}  // namespace

long InactivityLimitSeconds() { return g_inactivitySeconds.load(); }
void SetInactivityLimitSeconds(long seconds) { g_inactivitySeconds = seconds > 0 ? seconds : 3600; }

void PostCompletion(const void* tag) {
  std::function<void()> wakeup;
  {
    std::lock_guard lock(g_completionMutex);
    g_completions.push_back(tag);
    wakeup = g_wakeup;
  }
  if (wakeup) wakeup();
}

size_t DrainCompletions(const std::function<void(const void* tag)>& handler) {
  std::deque<const void*> taken;
  {
    std::lock_guard lock(g_completionMutex);
    taken.swap(g_completions);
  }
  if (handler)
    for (const void* tag : taken) handler(tag);
  return taken.size();
}

void SetCompletionWakeup(std::function<void()> wakeup) {
  std::lock_guard lock(g_completionMutex);
  g_wakeup = std::move(wakeup);
}

}  // namespace dashlink

namespace {

constexpr char kAgent[] = "Lumivane";
constexpr int kRedirectLimit = 10;

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The header lines without those naming a Content-Type (a body that is no longer sent).
std::string WithoutContentType(const std::string& headers) {
  std::string out;
  size_t start = 0;
  while (start < headers.size()) {
    size_t end = headers.find('\n', start);
    if (end == std::string::npos) end = headers.size();
    std::string_view line(headers.data() + start, end - start);
    if (!platform::StartsWithNoCaseAscii(line, "content-type:")) {
      out.append(line);
      out += '\n';
    }
    start = end + 1;
  }
  return out;
}

}  // namespace

struct WebRequest::Reply {
  bool failed = true;
  int status = 0;
  std::string body;
  std::string location;  // the first Location header of the final reply, as sent
  std::unique_ptr<platform::AtomicFileWriter> file;
  bool fileFailed = false;
};

WebRequest::WebRequest() : m_context(std::make_unique<RequestContext>()) {}

WebRequest::WebRequest(const char16_t* url, WebRequestType type) {
  SetRequestType(type);
  m_url = url ? url : u"";
  m_context = std::make_unique<RequestContext>();
}

WebRequest::~WebRequest() {
  m_cancel.store(true, std::memory_order_release);
  if (m_worker.joinable()) m_worker.join();
  m_context->request = nullptr;
  m_context->response = nullptr;
}

void WebRequest::SetRequestUrl(const char16_t* url) { m_url = url ? url : u""; }

void WebRequest::SetRequestType(WebRequestType type) {
  switch (type) {
    case WEB_REQUEST_GET: m_method = u"GET"; break;
    case WEB_REQUEST_PUT: m_method = u"PUT"; break;
    case WEB_REQUEST_POST: m_method = u"POST"; break;
    case WEB_REQUEST_DELETE: m_method = u"DELETE"; break;
    default: break;
  }
}

void WebRequest::AddAcceptType(AcceptType type) { m_acceptTypes.push_back(type); }
void WebRequest::AddHeader(const std::u16string& header) { m_headers.push_back(header); }
void WebRequest::SetRequestFlags(int32_t flags) { m_requestFlags = flags; }
void WebRequest::ClearAcceptTypes() { m_acceptTypes.clear(); }
void WebRequest::ClearHeaders() { m_headers.clear(); }

void WebRequest::SetUploadData(const char16_t* text) {
  if (!text) return;
  std::string bytes = groundwork::ToUtf8(text);
  if (bytes.empty()) return;
  m_body.assign(bytes.begin(), bytes.end());
}

void WebRequest::SetUploadData(const std::vector<char>& data) { m_body = data; }

bool WebRequest::SetCookie(const char16_t* url, const char16_t* cookieData) {
  return dashlink::StoreCookie(groundwork::ToUtf8(url ? url : u""), groundwork::ToUtf8(cookieData ? cookieData : u""));
}

void WebRequest::GetCookie(std::u16string& cookie) {
  cookie = groundwork::FromUtf8(dashlink::CookieHeaderFor(groundwork::ToUtf8(m_url)));
}

const char* WebRequest::GetAcceptString(AcceptType type) {
  switch (type) {
    case ACCEPT_XML: return "text/xml";
    case ACCEPT_BINARY: return "application/octet-stream";
    default: return "text/html";
  }
}

std::u16string WebRequest::GetHeaderBlock() const {
  std::u16string block;
  for (const std::u16string& entry : m_headers) block += entry + u"\r\n";
  return block;
}

std::string WebRequest::GetAcceptList() const {
  std::string list;
  for (AcceptType type : m_acceptTypes) {
    if (!list.empty()) list += ", ";
    list += GetAcceptString(type);
  }
  return list;
}

void WebRequest::ExtractRequestInfo(IRequestInfo* info) {
  if (!info) return;
  SetRequestUrl(info->GetUrl().c_str());
  SetRequestType(info->GetRequestType());
  std::vector<AcceptType> types;
  info->GetAcceptTypes(types);
  for (AcceptType type : types) AddAcceptType(type);
  AddHeader(info->GetHeaders());
  SetRequestFlags(info->GetRequestFlags());
  if (!info->GetUploadData().empty())
    SetUploadData(info->GetUploadData());
  else
    SetUploadData(info->GetUploadText().c_str());
  m_refused = !info->CanBeSent();
}

void WebRequest::Connect() {
  platform::UrlParts parts;
  const std::string url = groundwork::ToUtf8(m_url);
  m_hostName.clear();
  m_objectPath.clear();
  m_secure = false;
  if (!platform::SplitUrl(url, parts)) return;
  m_secure = parts.schemeNumber == INTERNET_SCHEME_HTTPS;
  m_hostName = groundwork::FromUtf8(parts.host);
  std::string_view extra = parts.extra.substr(0, parts.extra.find('#'));
  m_objectPath = groundwork::FromUtf8(std::string(parts.path.empty() ? "/" : parts.path) + std::string(extra));
}

WebRequest::Reply WebRequest::Exchange(const std::atomic<bool>* cancel, IFileResponse* file) {
  Reply reply;
  Connect();
  if (m_refused) return reply;

  std::string url = groundwork::ToUtf8(m_url);
  std::string method = groundwork::ToUtf8(m_method);
  if (method.empty()) method = "GET";
  std::string headers = groundwork::ToUtf8(GetHeaderBlock());
  const std::string accept = GetAcceptList();
  headers += accept.empty() ? "Accept:\n" : "Accept: " + accept + "\n";
  std::string body(m_body.begin(), m_body.end());
  const bool follow = (m_requestFlags & kNoAutoRedirect) == 0;

  for (int hop = 0;; ++hop) {
    platform::HttpRequest request;
    request.url = url;
    request.method = method;
    request.userAgent = kAgent;
    const std::string cookies = dashlink::CookieHeaderFor(url);
    const std::string hopHeaders = cookies.empty() ? headers : headers + "Cookie: " + cookies + "\n";
    request.headers = hopHeaders;
    request.body = body;
    request.defaultContentType = false;
    request.inactivitySeconds = dashlink::InactivityLimitSeconds();
    request.cancel = cancel;
    std::string hopBody;
    if (file) {
      request.maxBodyBytes = kDashFileBodyCap;
      request.bodySink = [&](int status, const char* data, size_t size) {
        if (status != 200) {
          if (hopBody.size() + size > platform::kHttpReplyCap) return false;
          hopBody.append(data, size);
          return true;
        }
        if (!reply.file) {
          const std::u16string destination = file->GetFileDestination();
          // A read-only destination is still replaced, as a download always was.
          if (groundwork::IsFileReadOnly(destination)) groundwork::RemoveReadOnly(destination);
          reply.file = std::make_unique<platform::AtomicFileWriter>(groundwork::ToNativePath(destination));
        }
        if (!reply.file->IsOpen() || !reply.file->Write(data, size)) {
          reply.fileFailed = true;
          return false;
        }
        return true;
      };
    }
    platform::HttpResponse response = platform::HttpSend(request);
    if (response.error != 0) {
      // A failed exchange: nothing of it counts, and a file begun is abandoned.
      const bool fileFailed = reply.fileFailed;
      reply = Reply();
      reply.fileFailed = fileFailed;
      return reply;
    }
    for (const auto& [name, value] : response.headers)
      if (platform::EqualsNoCaseAscii(name, "set-cookie")) dashlink::StoreCookie(url, value);
    if (follow && IsRedirect(response.status) && hop < kRedirectLimit && !response.location.empty() &&
        groundwork::HttpRedirectAllowed(url.c_str(), response.location.c_str())) {
      url = response.location;
      if (response.status != 307 && response.status != 308) {
        method = "GET";
        body.clear();
        headers = WithoutContentType(headers);
      }
      continue;
    }
    reply.failed = false;
    reply.status = response.status;
    reply.body = file ? std::move(hopBody) : std::move(response.body);
    if (const std::string* location = response.Header("Location")) reply.location = *location;
    return reply;
  }
}

void WebRequest::SendRequest() {
  Reply reply = Exchange(nullptr, nullptr);
  m_sent = true;
  m_status = reply.failed ? 0 : static_cast<uint32_t>(reply.status);
  m_replyBody = std::move(reply.body);
  m_location = std::move(reply.location);
}

void WebRequest::SendRequest(IRequestInfo* info) {
  ExtractRequestInfo(info);
  SendRequest();
}

void WebRequest::SendRequestAsync(IResponse* response) {
  if (m_worker.joinable()) m_worker.join();  // one exchange per object; a second waits for the first
  m_context->state = RequestState::kSent;
  m_context->request = this;
  m_context->response = response;
  try {
    m_worker = std::thread([this] { GetRequestedDataAsync(m_context.get()); });
  } catch (const std::system_error&) {
    // No thread: the exchange fails at once, on the calling thread.
    m_context->state = RequestState::kComplete;
    if (response) response->SetServerResponse({}, 0);
    dashlink::PostCompletion(response);
  }
}

void WebRequest::SendRequestAsync(IRequestInfo* info, IResponse* response) {
  ExtractRequestInfo(info);
  SendRequestAsync(response);
}

void WebRequest::GetRequestedDataAsync(RequestContext* context) {
  IResponse* response = context->response;
  IFileResponse* file = dynamic_cast<IFileResponse*>(response);
  Reply reply = Exchange(&m_cancel, file);
  m_sent = true;
  m_status = reply.failed ? 0 : static_cast<uint32_t>(reply.status);
  m_location = reply.location;
  if (response) {
    if (file && reply.fileFailed) {
      file->SetServerResponseFile(nullptr, 200);
    } else if (file && !reply.failed && reply.status == 200 && reply.file) {
      file->SetServerResponseFile(reply.file.get(), 200);
    } else {
      context->reply.assign(reply.body.begin(), reply.body.end());
      response->SetServerResponse(context->reply, m_status);
    }
  }
  context->state = RequestState::kComplete;
  dashlink::PostCompletion(response);
}

uint32_t WebRequest::GetRequestStatus() { return m_sent ? m_status : 0; }

void WebRequest::GetRequestedData(std::vector<char>& data) {
  data.insert(data.end(), m_replyBody.begin(), m_replyBody.end());
}

void WebRequest::GetRequestedData(std::u16string& data) {
  data = groundwork::FromUtf8(std::string_view(m_replyBody.c_str()));
}

void WebRequest::GetRedirectUrl(std::u16string& url) { url = groundwork::FromUtf8(m_location); }

IRequest* WebRequestFactory::Create() { return new WebRequest(); }
IRequest* WebRequestFactory::Create(const char16_t* url, WebRequestType type) { return new WebRequest(url, type); }
