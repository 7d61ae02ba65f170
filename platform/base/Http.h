#pragma once
// HTTP transport of the system over libcurl, one connection handle per request, with one
// safe policy for every caller:
// - http and https only (other schemes are refused before anything is opened);
// - TLS certificates and host names always verified; a further CA bundle may be named by
//   the variable LV_HTTP_CA_FILE (for test servers), verification is never switched off;
// - redirects are never followed here: the caller sees the 3xx answer and its Location;
// - the proxy of the environment (http_proxy, https_proxy, no_proxy) unless direct;
// - cookies in memory for the request only;
// - over https, Negotiate (Kerberos) sign-in when the user holds a ticket; credentials
//   are never sent over plain http nor to another host;
// - the reply body is read to its end, up to a cap; a larger reply, announced or sent,
//   fails the request, and so does a body shorter than its Content-Length or one cut by
//   a dropped connection.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform {

// Error codes of requests that brought no HTTP answer, with the numbers of the Windows
// internet layer. None of them can be mistaken for an HTTP status.
constexpr int HTTP_ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr int HTTP_ERROR_REPLY_TOO_LARGE = 122;  // ERROR_INSUFFICIENT_BUFFER
constexpr int HTTP_ERROR_TIMEOUT = 12002;
constexpr int HTTP_ERROR_INTERNAL = 12004;
constexpr int HTTP_ERROR_INVALID_URL = 12005;
constexpr int HTTP_ERROR_UNRECOGNIZED_SCHEME = 12006;
constexpr int HTTP_ERROR_NAME_NOT_RESOLVED = 12007;
constexpr int HTTP_ERROR_CANCELLED = 12017;
constexpr int HTTP_ERROR_CANNOT_CONNECT = 12029;
constexpr int HTTP_ERROR_CONNECTION_RESET = 12031;
constexpr int HTTP_ERROR_SECURE_FAILURE = 12175;

// The largest reply body that a request accepts.
constexpr size_t kHttpReplyCap = size_t(64) << 20;
// The largest reply body that a request streams to its sink (see HttpRequest::bodySink).
constexpr uint64_t kHttpStreamCap = uint64_t(4) << 30;

// Receives the body of an answer piece by piece, with the answer's HTTP status; false
// stops the transfer (the request then fails).
using HttpBodySink = std::function<bool(int status, const char* data, size_t size)>;

struct HttpRequest {
  std::string_view url;
  // "GET" (or empty) and "HEAD" send no body; every other method ("POST", "PUT",
  // "DELETE", ...) sends the body, also an empty one.
  std::string_view method = "POST";
  std::string_view userAgent;
  // Extra header lines, separated by "\n" or "\r\n" (the last needs no line end). A line
  // "Name:" with nothing after it removes a header the library would send by itself.
  std::string_view headers;
  std::string_view body;
  bool direct = false;        // no proxy
  long connectTimeoutMs = 0;  // 0: the library's default
  bool readBody = true;       // false: the answer's status and headers are enough
  // A body sent without a Content-Type line of the caller goes out without one (the
  // library would otherwise call it a form).
  bool defaultContentType = true;
  // When set, the body goes to the sink instead of HttpResponse::body, up to maxBodyBytes
  // (0: kHttpReplyCap).
  HttpBodySink bodySink;
  uint64_t maxBodyBytes = 0;
  // The request fails with HTTP_ERROR_TIMEOUT when no byte moves for so many seconds
  // (0: no such limit).
  long inactivitySeconds = 0;
  // When set, the request ends as soon as it becomes true (HTTP_ERROR_CANCELLED).
  const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
  int error = 0;   // 0 when an HTTP answer came back, else one of the codes above
  int status = 0;  // the HTTP status of the answer
  std::string body;
  // The Location of a 3xx answer resolved against the request URL; empty otherwise.
  std::string location;
  // The header lines of the answer (of the final answer after any 1xx), in order, names
  // and values as sent (values without surrounding blanks).
  std::vector<std::pair<std::string, std::string>> headers;
  // The value of the first header of that name (ASCII case ignored), or null.
  const std::string* Header(std::string_view name) const;
};

// Sends one request and waits for its answer; never throws.
HttpResponse HttpSend(const HttpRequest& request);

// A stand-in for the network, for tests and fuzz targets. While a source is set, HttpSend
// dials no host and looks up no name: it asks the source for the bytes the server sends
// back (status line, headers and body, as on the wire) and the transport reads them from
// a local socket of this process, so the whole reading of the answer runs as it does
// against a server. An answer longer than the socket holds (about 200 KB) is cut there,
// as by a dropped connection. An https request fails at once with HTTP_ERROR_SECURE_FAILURE, as
// against a server that speaks no TLS, without asking the source. Returns the previous
// source; an empty one restores the network.
using HttpWireSource = std::function<std::string(const HttpRequest& request)>;
HttpWireSource SetHttpWireSource(HttpWireSource source);

}  // namespace platform
