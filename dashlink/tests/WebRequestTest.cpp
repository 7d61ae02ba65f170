// The HTTP request against a loopback server: what goes on the wire, how replies of every
// shape are read, the redirect rule, cookies of every hop, the asynchronous exchange with
// its single completion, and TLS against openssl's own server.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dashlink/CookieJar.h"
#include "dashlink/WebRequest.h"
#include "groundwork/StringUtil.h"
#include "testkit/HttpTestServer.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace web_request_test {

using lvtest::HttpTestServer;

std::u16string U(const std::string& text) { return groundwork::FromUtf8(text); }

// Counts how often the transport fills it.
class CountingResponse : public CBaseResponse {
 public:
  void SetServerResponse(const std::vector<char>& response, unsigned long status) override {
    fills.fetch_add(1);
    CBaseResponse::SetServerResponse(response, status);
  }
  std::atomic<int> fills{0};
};

class ScopedInactivity {
 public:
  explicit ScopedInactivity(long seconds) : m_old(dashlink::InactivityLimitSeconds()) {
    dashlink::SetInactivityLimitSeconds(seconds);
  }
  ~ScopedInactivity() { dashlink::SetInactivityLimitSeconds(m_old); }

 private:
  long m_old;
};

bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { dashlink::ClearCookies(); }
  void TearDown() override {
    dashlink::ClearCookies();
    dashlink::DrainCompletions();
  }
  HttpTestServer server;
};

TEST_F(WebRequestTest, MethodsAcceptListHeadersAndBody) {
  server.SetHandler([](const HttpTestServer::Request&) { return HttpTestServer::Reply::Ok("ok"); });
  {
    WebRequest request(U(server.Url("/a")).c_str(), WEB_REQUEST_DELETE);
    request.SetRequestType(static_cast<WebRequestType>(7));  // keeps DELETE
    request.AddAcceptType(ACCEPT_XML);
    request.AddAcceptType(static_cast<AcceptType>(2));
    request.AddAcceptType(ACCEPT_BINARY);
    request.AddHeader(u"X-One: 1\r\n");
    request.AddHeader(u"");
    request.SetUploadData(u"abc");
    request.SetUploadData(u"");  // an empty text leaves the body
    request.SendRequest();
    EXPECT_EQ(request.GetRequestStatus(), 200u);
    EXPECT_EQ(request.GetHeaderBlock(), u"X-One: 1\r\n\r\n\r\n");
  }
  {
    WebRequest request;  // never given a type: sent as GET
    request.SetRequestUrl(U(server.Url("/b?x=1")).c_str());
    request.SendRequest();
  }
  {
    WebRequest request(U(server.Url("/c")).c_str(), WEB_REQUEST_PUT);
    request.SetUploadData(u"abc");
    request.SetUploadData(std::vector<char>());  // an empty vector empties the body
    request.SendRequest();
  }
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "DELETE");
  EXPECT_EQ(requests[0].Header("Accept"), "text/xml, text/html, application/octet-stream");
  EXPECT_EQ(requests[0].Header("X-One"), "1");
  EXPECT_EQ(requests[0].body, "abc");
  EXPECT_EQ(requests[0].Header("Content-Type"), "");  // none that the caller did not set
  EXPECT_EQ(requests[0].Header("Expect"), "");
  EXPECT_EQ(requests[0].Header("User-Agent"), "Lumivane");
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].target, "/b?x=1");
  EXPECT_EQ(requests[1].Header("Accept"), "");  // no accept type: no list at all
  EXPECT_EQ(requests[2].method, "PUT");
  EXPECT_EQ(requests[2].body, "");
}

TEST_F(WebRequestTest, DescriptionIsCopiedIn) {
  server.Enqueue(HttpTestServer::Reply::Ok("<ResponseData/>"));
  CDownloadFileRequestInfo info(U(server.Url("/")), u"F-1");
  WebRequest request;
  request.AddAcceptType(ACCEPT_HTML);
  request.SendRequest(&info);
  EXPECT_EQ(request.GetHeaderBlock(), u"\r\n");  // a description without headers: one bare line end
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/Repository/Files/F-1");
  EXPECT_EQ(requests[0].Header("Accept"), "text/html, application/octet-stream, text/xml");
}

TEST_F(WebRequestTest, ReadingReplies) {
  std::string big(250000, 'x');
  big[1000] = 'y';
  HttpTestServer::Reply chunked = HttpTestServer::Reply::Ok(big);
  chunked.chunkSize = 100000;
  server.Enqueue(chunked);
  server.Enqueue(HttpTestServer::Reply::Ok(std::string("ab\0cd", 5)));
  HttpTestServer::Reply redirect = HttpTestServer::Reply::Redirect(302, "/portal?x=%C3%A9");
  server.Enqueue(redirect);

  WebRequest whole(U(server.Url("/")).c_str(), WEB_REQUEST_GET);
  whole.SendRequest();
  std::vector<char> bytes = {'#'};
  whole.GetRequestedData(bytes);  // appended behind what the vector holds
  ASSERT_EQ(bytes.size(), big.size() + 1);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.end()), big);

  WebRequest zero(U(server.Url("/")).c_str(), WEB_REQUEST_GET);
  zero.SendRequest();
  std::u16string text = u"old";
  zero.GetRequestedData(text);
  EXPECT_EQ(text, u"ab");
  std::u16string location = u"old";
  zero.GetRedirectUrl(location);
  EXPECT_EQ(location, u"");

  WebRequest moved(U(server.Url("/")).c_str(), WEB_REQUEST_GET);
  moved.SetRequestFlags(kNoAutoRedirect);
  moved.SendRequest();
  EXPECT_EQ(moved.GetRequestStatus(), 302u);
  moved.GetRedirectUrl(location);
  EXPECT_EQ(location, u"/portal?x=%C3%A9");
}

TEST_F(WebRequestTest, BeforeSendingAndWithoutAServer) {
  WebRequest unsent(u"http://127.0.0.1:1/", WEB_REQUEST_GET);
  EXPECT_EQ(unsent.GetRequestStatus(), 0u);
  for (const char16_t* url : {u"not a url", u"/relative", u"ftp://127.0.0.1/x", u"http://127.0.0.1:1/"}) {
    WebRequest request(url, WEB_REQUEST_GET);
    request.SendRequest();
    EXPECT_EQ(request.GetRequestStatus(), 0u) << lvtest::Utf8(url);
    std::vector<char> body;
    request.GetRequestedData(body);
    EXPECT_TRUE(body.empty());
  }
  WebRequest secure(u"https://127.0.0.1:8443/a/b?x=1#top", WEB_REQUEST_GET);
  secure.SendRequest();
  EXPECT_TRUE(secure.IsSecure());
  EXPECT_EQ(secure.GetHostName(), u"127.0.0.1");
  EXPECT_EQ(secure.GetObjectPath(), u"/a/b?x=1");
  EXPECT_EQ(secure.GetRequestStatus(), 0u);
}

// A body shorter than its Content-Length, or cut by a dropped connection, is a failed
// exchange: status 0 and nothing of the body.
TEST_F(WebRequestTest, BrokenRepliesAreFailedExchanges) {
  ScopedInactivity quick(1);
  HttpTestServer::Reply longer;
  longer.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<ResponseData/>";
  HttpTestServer::Reply cut;
  cut.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n<ResponseData/>\n\r\n";
  HttpTestServer::Reply stalled;
  stalled.stallMs = 3000;  // last: the server answers nothing else meanwhile
  HttpTestServer::Reply pieces = HttpTestServer::Reply::Ok("<ResponseData/>");
  pieces.pieceSize = 1;
  for (const auto& [reply, status] :
       std::vector<std::pair<HttpTestServer::Reply, uint32_t>>{{longer, 0}, {cut, 0}, {pieces, 200}, {stalled, 0}}) {
    server.Enqueue(reply);
    WebRequest request(U(server.Url("/")).c_str(), WEB_REQUEST_GET);
    request.SendRequest();
    EXPECT_EQ(request.GetRequestStatus(), status) << reply.raw;
    std::u16string text;
    request.GetRequestedData(text);
    EXPECT_EQ(text, status ? u"<ResponseData/>" : u"");
  }
}

TEST_F(WebRequestTest, RedirectsFollowedOnTheSameOriginOnly) {
  HttpTestServer other;
  server.SetHandler([&](const HttpTestServer::Request& request) {
    if (request.target == "/see") return HttpTestServer::Reply::Redirect(303, "/landing");
    if (request.target == "/temp") return HttpTestServer::Reply::Redirect(307, "/landing");
    if (request.target == "/loop") return HttpTestServer::Reply::Redirect(302, "/loop");
    if (request.target == "/away") return HttpTestServer::Reply::Redirect(302, other.Url("/landing"));
    return HttpTestServer::Reply::Ok(request.method + ":" + request.body);
  });
  other.SetHandler([](const HttpTestServer::Request&) { return HttpTestServer::Reply::Ok("elsewhere"); });
  auto post = [&](const char* path, int32_t flags) {
    auto request = std::make_unique<WebRequest>(U(server.Url(path)).c_str(), WEB_REQUEST_POST);
    request->SetUploadData(u"secret=1");
    request->AddHeader(u"Content-Type: application/x-www-form-urlencoded");
    request->SetRequestFlags(flags);
    request->SendRequest();
    return request;
  };
  std::u16string text;
  auto see = post("/see", 0);
  see->GetRequestedData(text);
  EXPECT_EQ(see->GetRequestStatus(), 200u);
  EXPECT_EQ(text, u"GET:");  // 303: GET without the body
  EXPECT_EQ(server.Requests().back().Header("Content-Type"), "");
  auto temp = post("/temp", 0);
  temp->GetRequestedData(text);
  EXPECT_EQ(text, u"POST:secret=1");  // 307 repeats the request

  const size_t before = server.RequestCount();
  auto loop = post("/loop", 0);
  EXPECT_EQ(loop->GetRequestStatus(), 302u);
  EXPECT_EQ(server.RequestCount() - before, 11u);  // the first request and ten hops

  auto away = post("/away", 0);
  EXPECT_EQ(away->GetRequestStatus(), 302u);  // another port is another origin: not followed
  EXPECT_EQ(other.RequestCount(), 0u);

  auto kept = post("/see", kNoAutoRedirect);
  EXPECT_EQ(kept->GetRequestStatus(), 303u);
}

TEST_F(WebRequestTest, CookiesOfEveryHopAreKeptAndSent) {
  server.SetHandler([](const HttpTestServer::Request& request) {
    if (request.target == "/login") {
      HttpTestServer::Reply reply = HttpTestServer::Reply::Redirect(302, "/home");
      reply.headers.emplace_back("Set-Cookie", "FedAuth=abc; path=/; HttpOnly");
      reply.headers.emplace_back("Set-Cookie", "FedAuth1=def; path=/");
      return reply;
    }
    HttpTestServer::Reply reply = HttpTestServer::Reply::Ok(request.Header("Cookie"));
    reply.headers.emplace_back("Set-Cookie", "Seen=1; Max-Age=60; Path=/home");
    return reply;
  });
  WebRequest login(U(server.Url("/login")).c_str(), WEB_REQUEST_GET);
  login.SendRequest();
  std::u16string text;
  login.GetRequestedData(text);
  EXPECT_EQ(text, u"FedAuth=abc; FedAuth1=def");
  std::u16string cookie;
  login.GetCookie(cookie);
  EXPECT_EQ(cookie, u"FedAuth=abc; FedAuth1=def");
  WebRequest home(U(server.Url("/home")).c_str(), WEB_REQUEST_GET);
  home.GetCookie(cookie);
  EXPECT_EQ(cookie, u"Seen=1; FedAuth=abc; FedAuth1=def");
  EXPECT_TRUE(home.SetCookie(U(server.Url("/")).c_str(), u"Extra=2; path=/"));
  WebRequest other(u"http://localhost:9/home", WEB_REQUEST_GET);
  other.GetCookie(cookie);
  EXPECT_EQ(cookie, u"");
}

TEST_F(WebRequestTest, AsynchronousExchangeFillsTheResponseOnce) {
  std::string big(250000, 'z');
  HttpTestServer::Reply chunked = HttpTestServer::Reply::Ok(big);
  chunked.chunkSize = 100000;
  server.Enqueue(chunked);
  CountingResponse response;
  {
    WebRequest request(U(server.Url("/")).c_str(), WEB_REQUEST_GET);
    request.SendRequestAsync(&response);
    ASSERT_TRUE(WaitFor([&] { return response.fills.load() == 1; }));
  }
  EXPECT_EQ(response.fills.load(), 1);
  EXPECT_EQ(response.GetServerResponse().size(), big.size());
  EXPECT_EQ(response.GetStatusCode(), 200u);
  std::vector<const void*> tags;
  dashlink::DrainCompletions([&](const void* tag) { tags.push_back(tag); });
  EXPECT_EQ(tags, std::vector<const void*>{static_cast<IResponse*>(&response)});

  CountingResponse unreachable;
  {
    WebRequest request(u"http://127.0.0.1:1/", WEB_REQUEST_GET);
    request.SendRequestAsync(&unreachable);
  }
  EXPECT_EQ(unreachable.fills.load(), 1);
  EXPECT_EQ(unreachable.GetStatusCode(), 0u);
  EXPECT_EQ(unreachable.GetErrorCode(), 1102);
}

TEST_F(WebRequestTest, DestroyingARunningExchangeCancelsItOnce) {
  HttpTestServer::Reply stalled;
  stalled.stallMs = 20000;
  server.Enqueue(stalled);
  CountingResponse response;
  const auto start = std::chrono::steady_clock::now();
  {
    WebRequest request(U(server.Url("/")).c_str(), WEB_REQUEST_GET);
    request.SendRequestAsync(&response);
    ASSERT_TRUE(WaitFor([&] { return server.RequestCount() == 1; }));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(response.fills.load(), 1);
  EXPECT_EQ(response.GetStatusCode(), 0u);
  EXPECT_EQ(dashlink::DrainCompletions(), 1u);
}

// A free loopback port, for a server of another program.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

TEST_F(WebRequestTest, TlsIsVerifiedAgainstTheTestAuthorityOnly) {
  if (!lvtest::RequireTool("openssl")) return;
  const std::string folder = lvtest::FreshFolder("dash/tls");
  const std::string cert = folder + "cert.pem", key = folder + "key.pem";
  ASSERT_EQ(lvtest::RunCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                               "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                               key + " -out " + cert + " >/dev/null 2>&1")
                .status,
            0);
  const int port = FreePort();
  const std::string pidFile = folder + "pid";
  lvtest::RunCommand("(openssl s_server -quiet -www -accept " + std::to_string(port) + " -cert " + cert + " -key " +
                     key + " >/dev/null 2>&1 </dev/null & echo $! > " + pidFile + ")");
  const std::u16string url = U("https://127.0.0.1:" + std::to_string(port) + "/");
  auto fetch = [&] {
    WebRequest request(url.c_str(), WEB_REQUEST_GET);
    request.SendRequest();
    return request.GetRequestStatus();
  };
  uint32_t trusted = 0;
  {
    lvtest::ScopedEnv ca("LV_HTTP_CA_FILE", cert);
    for (int i = 0; i < 100 && trusted == 0; ++i) {
      trusted = fetch();
      if (!trusted) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  lvtest::ScopedEnv none("LV_HTTP_CA_FILE", nullptr);
  const uint32_t untrusted = fetch();
  lvtest::RunCommand("kill $(cat " + pidFile + ")");
  EXPECT_EQ(trusted, 200u);
  EXPECT_EQ(untrusted, 0u);
}

}  // namespace web_request_test
