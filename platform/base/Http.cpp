#include "platform/base/Http.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

#include "platform/base/Url.h"

namespace platform {

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

int ErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_OUT_OF_MEMORY: return HTTP_ERROR_NOT_ENOUGH_MEMORY;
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

struct Sink {
  CURL* handle;
  std::string* body;
  bool keep;
  bool tooLarge = false;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t bytes = size * count;
  if (!sink->keep) return 0;  // the status is all that was wanted: stop here
  if (bytes > kHttpReplyCap - sink->body->size()) {
    sink->tooLarge = true;
    return 0;  // aborts the transfer
  }
  if (sink->body->empty()) {
    // One allocation for an announced length, never more than the cap allows.
    curl_off_t announced = -1;
    if (curl_easy_getinfo(sink->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
        announced > 0 && static_cast<uint64_t>(announced) <= kHttpReplyCap)
      sink->body->reserve(static_cast<size_t>(announced));
  }
  sink->body->append(data, bytes);
  return bytes;
}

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

}  // namespace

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
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = HTTP_ERROR_INTERNAL;
    return response;
  }
  std::string url(request.url);
  std::string agent(request.userAgent);
  curl_slist* headers = HeaderList(request.headers);
  Sink sink{curl, &response.body, request.readBody};

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (const char* ca = std::getenv("LV_HTTP_CA_FILE"); ca && *ca) curl_easy_setopt(curl, CURLOPT_CAINFO, ca);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kHttpReplyCap));
  if (!agent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.direct) curl_easy_setopt(curl, CURLOPT_PROXY, "");
  if (request.connectTimeoutMs > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
  if (parts.schemeNumber == INTERNET_SCHEME_HTTPS && (curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_SPNEGO)) {
    // A Kerberos ticket, when the user holds one, and nothing else: no stored password.
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_NEGOTIATE));
    curl_easy_setopt(curl, CURLOPT_USERPWD, ":");
  }
  curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // Never null: a null body would make the library read the body from standard input.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data() ? request.body.data() : "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

  CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_WRITE_ERROR && !request.readBody) code = CURLE_OK;
  if (code != CURLE_OK) {
    response.error = sink.tooLarge ? HTTP_ERROR_REPLY_TOO_LARGE : ErrorOf(code);
    response.body.clear();
    response.body.shrink_to_fit();
  } else {
    response.status = static_cast<int>(status);
    char* location = nullptr;
    if (status >= 300 && status < 400 && curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
        location)
      response.location = location;
  }
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  return response;
}

}  // namespace platform
