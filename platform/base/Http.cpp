/*
 * Runs one blocking HTTP exchange on a fresh libcurl handle and turns the outcome into an
 * HttpResponse that carries either an error code or a status. HttpSend checks the URL, sets the
 * options and performs the transfer; meanwhile libcurl calls back into Write for body bytes,
 * OnHeader for header lines and OnProgress for cancellation. These callbacks work through pointers
 * to objects that outlive the transfer, such as the Sink on HttpSend's stack. When a wire source
 * is set, a Wire answers from a socket of this process instead. That source is shared between
 * threads under g_wireMutex, and a request copies it and then runs unlocked.
 */
#include "platform/base/Http.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/base/Ascii.h"
#include "platform/base/Url.h"

namespace platform {

namespace {

// libcurl's global setup has to be done before the first handle is made; call_once makes
// concurrent first requests wait until it has finished.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// HttpSend asks this last, after the flags of the Sink and an abort by a callback have been ruled
// out, because those causes hide behind more general libcurl codes.
int ErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_OUT_OF_MEMORY: return HTTP_ERROR_NOT_ENOUGH_MEMORY;
    // An announced length above the limit fails the transfer before Write sees a byte, so
    // Sink::tooLarge is still false and this code alone carries the verdict.
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_WRITE_ERROR: return HTTP_ERROR_REPLY_TOO_LARGE;
    case CURLE_OPERATION_TIMEDOUT: return HTTP_ERROR_TIMEOUT;
    case CURLE_URL_MALFORMAT: return HTTP_ERROR_INVALID_URL;
    case CURLE_UNSUPPORTED_PROTOCOL: return HTTP_ERROR_UNRECOGNIZED_SCHEME;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HTTP_ERROR_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return HTTP_ERROR_CANNOT_CONNECT;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return HTTP_ERROR_CONNECTION_RESET;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return HTTP_ERROR_SECURE_FAILURE;
    default: return HTTP_ERROR_INTERNAL;
  }
}

// What Write needs during one transfer. It owns nothing: the pointers lead to objects of HttpSend
// and its caller. HttpSend fills the first three fields by position, so their order matters.
struct Sink {
  CURL* handle;
  std::string* body;
  bool keep;
  const HttpBodySink* bodySink = nullptr;
  uint64_t cap = kHttpReplyCap;
  // Never exceeds cap, so the subtraction in Write cannot wrap around.
  uint64_t received = 0;
  // This flag and the next tell apart two aborts that libcurl reports with the same write error.
  bool tooLarge = false;
  bool refused = false;
};

// Returning a count other than the bytes offered makes libcurl end the transfer with
// CURLE_WRITE_ERROR; HttpSend then works out from the Sink what that meant.
size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t bytes = size * count;
  if (!sink->keep) return 0;  // the status is all that was wanted: stop here
  // Compares with the room left instead of adding, which could overflow. With a cap of 100 and 90
  // received, a piece of 10 passes and one of 11 fails before a byte of it is stored.
  if (bytes > sink->cap - sink->received) {
    sink->tooLarge = true;
    return 0;  // aborts the transfer
  }
  sink->received += bytes;
  if (sink->bodySink) {
    long status = 0;
    curl_easy_getinfo(sink->handle, CURLINFO_RESPONSE_CODE, &status);
    if (!(*sink->bodySink)(static_cast<int>(status), data, bytes)) {
      sink->refused = true;
      return 0;
    }
    return bytes;
  }
  // True for the first piece, so the reservation is tried before anything has been copied.
  if (sink->body->empty()) {
    // One allocation for an announced length, never more than the cap allows.
    curl_off_t announced = -1;
    // A length that the server did not announce comes back as -1, and the string then grows as
    // pieces arrive. The reservation is just a hint; the check against the cap above still
    // decides.
    if (curl_easy_getinfo(sink->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced > 0 &&
        static_cast<uint64_t>(announced) <= kHttpReplyCap)
      sink->body->reserve(static_cast<size_t>(announced));
  }
  sink->body->append(data, bytes);
  return bytes;
}

// Collects the header lines of the answer; a new status line (after a 1xx) starts over.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(user);
  // libcurl passes the line without a terminating zero, so its length has to come from the
  // arguments.
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  // This also drops the header lines of a proxy's answer to CONNECT and of an earlier round of a
  // sign-in.
  if (line.starts_with("HTTP/")) {
    headers->clear();
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0 && headers->size() < 1000) {
    // "X-A:  b " is stored as the name "X-A" with the value "b". Lines without a colon, lines that
    // start with one and lines past the first 1000 stored are passed over without failing the
    // request.
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    // A header with a control character in it (a bare carriage return, a NUL) is no header:
    // taken whole it would carry a second line into whatever reads its value.
    const auto control = [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; };
    if (std::none_of(line.begin(), line.end(), control))
      headers->emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  // The full count is returned for ignored lines too, since a smaller one would abort the
  // transfer.
  return size * count;
}

// A nonzero result ends the transfer with CURLE_ABORTED_BY_CALLBACK, which HttpSend reports as
// HTTP_ERROR_CANCELLED. libcurl keeps calling this while no data moves, so a stalled request can
// be cancelled as well.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  return cancel->load(std::memory_order_acquire) ? 1 : 0;
}

// Matches a whole name at the start of a line: "Content-Type-X: 1" does not count as
// "Content-Type", because the character after the name has to be the colon.
bool HasHeader(std::string_view text, std::string_view name) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    // The length is tested first, which keeps the index of the colon inside the line.
    if (line.size() > name.size() && line[name.size()] == ':' && EqualsNoCaseAscii(line.substr(0, name.size()), name))
      return true;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return false;
}

// Turns "A: 1\r\nB: 2" into the entries "A: 1", "B: 2" and "Expect:". Empty lines are skipped. The
// caller owns the list and frees it after the handle that uses it.
curl_slist* HeaderList(std::string_view text) {
  curl_slist* list = nullptr;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) list = curl_slist_append(list, std::string(line).c_str());
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  // No "Expect: 100-continue" round trip before large bodies.
  return curl_slist_append(list, "Expect:");
}

std::mutex g_wireMutex;

// Callers hold g_wireMutex while they use the reference.
HttpWireSource& WireSource() {
  static HttpWireSource source;
  return source;
}

// The in-process connection of a wire source: a listening socket of this process in the
// abstract Unix namespace, to which the transport connects in place of the URL's host.
// Once the connection stands, and before the request is sent, the answer is written into
// it whole and the connection is closed for writing, so the end of the answer is the end
// of the connection. Only a connection from this process is served.
class Wire {
 public:
  // Opens nothing, so HttpSend can create a Wire for each request, with or without a source.
  Wire() = default;
  ~Wire() {
    if (m_served >= 0) ::close(m_served);
    if (m_listener >= 0) ::close(m_listener);
  }
  Wire(const Wire&) = delete;
  Wire& operator=(const Wire&) = delete;

  bool Open(std::string answer) {
    // The process id and this counter together keep the names of concurrent requests and processes
    // apart.
    static std::atomic<unsigned> counter{0};
    m_answer = std::move(answer);
    m_name = "lumivane-http-wire-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The extra byte is the leading zero of an abstract name: a name of 25 characters takes 26
    // bytes of sun_path.
    if (m_name.size() + 1 > sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + 1, m_name.data(), m_name.size());  // sun_path[0] == 0: abstract
    // An abstract name is ended by this length and not by a zero byte. With the full size of the
    // structure, the trailing zeros would become part of the name and libcurl would look for
    // another one.
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + m_name.size());
    // Non-blocking, so that accept4 in Serve cannot hang the request.
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    return m_listener >= 0 && ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
           ::listen(m_listener, 1) == 0;
  }

  // Needs a successful Open first. libcurl keeps the pointer to this object, so it has to stay in
  // place until the transfer is over.
  void Attach(CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_ABSTRACT_UNIX_SOCKET, m_name.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &Serve);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, this);
    // Nothing here waits on a real server; a transfer that stalls is a fault of the answer.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
  }

 private:
  // An abort from here reaches the caller of HttpSend as HTTP_ERROR_CANCELLED.
  static int Serve(void* user, char*, char*, int, int) {
    auto* wire = static_cast<Wire*>(user);
    if (wire->m_served >= 0) return CURL_PREREQFUNC_ABORT;  // one connection per request
    wire->m_served = ::accept4(wire->m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (wire->m_served < 0) return CURL_PREREQFUNC_ABORT;
    ucred peer{};
    socklen_t peerLength = sizeof peer;
    if (::getsockopt(wire->m_served, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) != 0 || peer.pid != ::getpid())
      return CURL_PREREQFUNC_ABORT;
    const std::string& answer = wire->m_answer;
    // Serve runs on the thread that will later read the answer, so nothing drains the socket while
    // it writes, and the buffer has to take the whole answer. For 10000 bytes it asks for 14096,
    // and for 1 MiB at most; the kernel may grant less.
    const int size = static_cast<int>(std::min<size_t>(answer.size() + 4096, 1 << 20));
    ::setsockopt(wire->m_served, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    for (size_t written = 0; written < answer.size();) {
      const ssize_t n = ::send(wire->m_served, answer.data() + written, answer.size() - written, MSG_NOSIGNAL);
      if (n <= 0) break;  // what does not fit is dropped
      written += static_cast<size_t>(n);
    }
    ::shutdown(wire->m_served, SHUT_WR);
    return CURL_PREREQFUNC_OK;
  }

  std::string m_answer;
  std::string m_name;
  int m_listener = -1;
  int m_served = -1;
};

}  // namespace

// The pointer leads into this response and is valid as long as its headers stay unchanged.
const std::string* HttpResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (EqualsNoCaseAscii(key, name)) return &value;
  return nullptr;
}

// A request that has already copied the old source finishes with it.
HttpWireSource SetHttpWireSource(HttpWireSource source) {
  std::lock_guard lock(g_wireMutex);
  HttpWireSource old = std::move(WireSource());
  WireSource() = std::move(source);
  return old;
}

HttpResponse HttpSend(const HttpRequest& request) {
  HttpResponse response;
  UrlParts parts;
  if (!SplitUrl(request.url, parts)) {
    response.error = HTTP_ERROR_INVALID_URL;
    return response;
  }
  if (parts.schemeNumber != INTERNET_SCHEME_HTTP && parts.schemeNumber != INTERNET_SCHEME_HTTPS) {
    response.error = HTTP_ERROR_UNRECOGNIZED_SCHEME;
    return response;
  }
  // Copied under the lock and called without it, so a slow source does not hold up other requests.
  HttpWireSource source;
  {
    std::lock_guard lock(g_wireMutex);
    source = WireSource();
  }
  Wire wire;
  if (source && parts.schemeNumber == INTERNET_SCHEME_HTTPS) {
    // The source speaks no TLS: the handshake would fail.
    response.error = HTTP_ERROR_SECURE_FAILURE;
    return response;
  }
  if (source && !wire.Open(source(request))) {
    response.error = HTTP_ERROR_INTERNAL;
    return response;
  }
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = HTTP_ERROR_INTERNAL;
    return response;
  }
  // The views of the request need not end in a zero byte, while libcurl expects C strings.
  std::string url(request.url);
  std::string agent(request.userAgent);
  const bool sendsBody = !(request.method.empty() || request.method == "GET" || request.method == "HEAD");
  std::string headerText(request.headers);
  // The bare name removes the form type that libcurl adds to a POST. The leading newline is
  // harmless when there are no other headers, as HeaderList skips the empty line.
  if (sendsBody && !request.defaultContentType && !HasHeader(headerText, "Content-Type"))
    headerText += "\nContent-Type:";
  curl_slist* headers = HeaderList(headerText);
  Sink sink{curl, &response.body, request.readBody};
  if (request.bodySink) {
    sink.bodySink = &request.bodySink;
    // maxBodyBytes counts only together with a bodySink; a body kept in memory stays under
    // kHttpReplyCap.
    if (request.maxBodyBytes > 0) sink.cap = request.maxBodyBytes;
  }

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (const char* ca = std::getenv("LV_HTTP_CA_FILE"); ca && *ca) curl_easy_setopt(curl, CURLOPT_CAINFO, ca);
  // Keeps libcurl from using signals for its timeouts, since signals affect the whole process and
  // its other threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  // An empty file name turns on cookie handling without reading a file; the cookies go with the
  // handle.
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
  // The same limit as in Write, applied to the announced length; Write covers bodies that announce
  // none.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.cap));
  if (!agent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.direct) curl_easy_setopt(curl, CURLOPT_PROXY, "");
  if (request.connectTimeoutMs > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
  if (parts.schemeNumber == INTERNET_SCHEME_HTTPS &&
      (curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_SPNEGO)) {
    // A Kerberos ticket, when the user holds one, and nothing else: no stored password.
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_NEGOTIATE));
    // An empty name and password make libcurl start Negotiate with the user's own ticket.
    curl_easy_setopt(curl, CURLOPT_USERPWD, ":");
  }
  curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
  std::string method(request.method);
  if (sendsBody) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // Never null: a null body would make the library read the body from standard input.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data() ? request.body.data() : "");
    // libcurl does not copy the body, so the request's bytes have to stay alive until the transfer
    // ends. The explicit size lets them contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // A PUT is sent by the same means as a POST with just the method word replaced.
    if (method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (request.method == "HEAD") {
    // Without this libcurl would wait for the body that the Content-Length of a HEAD answer
    // announces.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
  if (request.inactivitySeconds > 0) {
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, request.inactivitySeconds);
  }
  if (request.cancel) {
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, request.cancel);
    // Progress calls are off by default, and OnProgress would never run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }
  // Comes after the other options so that its proxy and timeout settings win.
  if (source) wire.Attach(curl);

  CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // Write stops at the first body byte when the body is not wanted, so this write error is the
  // expected end and has to be cleared before the test below.
  if (code == CURLE_WRITE_ERROR && !request.readBody) code = CURLE_OK;
  if (code != CURLE_OK) {
    if (sink.tooLarge)
      response.error = HTTP_ERROR_REPLY_TOO_LARGE;
    else if (sink.refused || code == CURLE_ABORTED_BY_CALLBACK)
      response.error = HTTP_ERROR_CANCELLED;
    else
      response.error = ErrorOf(code);
    response.body.clear();
    response.body.shrink_to_fit();
    response.headers.clear();
  } else {
    response.status = static_cast<int>(status);
    char* location = nullptr;
    // The address is already absolute and belongs to the handle, so it is copied before the
    // cleanup.
    if (status >= 300 && status < 400 && curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
        location)
      response.location = location;
  }
  // The handle still refers to the header list, so it goes first.
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  return response;
}

}  // namespace platform
