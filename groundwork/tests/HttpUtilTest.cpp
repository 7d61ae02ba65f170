/*
 * Checks the HTTP helpers in two groups. The first works on text alone: escaping, splitting and
 * combining URLs, turning file URLs into paths, and the rule for redirects. The second sends real
 * requests to a local test server, which is given its replies before the request is made and
 * records what arrives. These tests watch the returned status, the reply string and the recorded
 * requests together, since a failed request has to leave some of them untouched.
 */
#include <gtest/gtest.h>

#include "groundwork/HttpUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Http.h"
#include "testkit/HttpTestServer.h"
#include "testkit/TestKit.h"

using groundwork::HttpPostRequest;
using lvtest::HttpTestServer;
using Reply = HttpTestServer::Reply;

namespace {

// Passes the sizes of the strings along, so a body may contain zero bytes.
int Post(const std::string& url, const std::string& body, std::string* reply, const std::string& headers = "") {
  return HttpPostRequest(url.c_str(), body.data(), static_cast<int>(body.size()), headers.c_str(),
                         static_cast<int>(headers.size()), reply);
}

}  // namespace

TEST(HttpEscape, KeepsOnlyAsciiLettersAndDigits) {
  EXPECT_EQ(groundwork::HttpEscape("AZaz09", 6), "AZaz09");
  // Even the characters that URLs may carry unescaped, such as "-" and "~", are encoded, and a
  // blank becomes %20 rather than "+".
  EXPECT_EQ(groundwork::HttpEscape("-_.~ +", 6), "%2D%5F%2E%7E%20%2B");
  // The length decides where the text ends, so a zero byte inside it is encoded as well.
  EXPECT_EQ(groundwork::HttpEscape("a\0b", 3), "a%00b");
  EXPECT_EQ(groundwork::HttpEscape("abc", 0), "");
  EXPECT_EQ(groundwork::HttpEscape("\xE9", 1), "%E9");
  EXPECT_EQ(groundwork::HttpEscape("a b/\xC3\xA9", 6), "a%20b%2F%C3%A9");
  // The wide form encodes the text as UTF-8 first, so U+00E9 gives two escapes. The number passed
  // does not cut the text: with 1, both characters of the second text are converted.
  EXPECT_EQ(groundwork::HttpEscapeW(u"\u00E9", 0), u"%C3%A9");
  EXPECT_EQ(groundwork::HttpEscapeW(u"\u00E9x", 1), u"%C3%A9x");
}

TEST(HttpCrackUrl, SplitsIntoOwnedBuffers) {
  URL_COMPONENTSA parts{};
  // The size of the structure is filled in before the call, as is usual for this Windows
  // structure.
  parts.dwStructSize = sizeof parts;
  ASSERT_NE(groundwork::HttpCrackUrl("https://Server:8443/sites/t/Doc%20Lib/plan?x=1", parts), 0);
  EXPECT_EQ(parts.nScheme, INTERNET_SCHEME_HTTPS);
  // The host keeps its capitals, and the path keeps its escapes and the query after it.
  EXPECT_STREQ(parts.lpszHostName, "Server");
  EXPECT_EQ(parts.nPort, 8443);
  EXPECT_STREQ(parts.lpszUrlPath, "/sites/t/Doc%20Lib/plan?x=1");
  // The call allocates both texts with new[] and hands them to the caller, who has to free them.
  delete[] parts.lpszHostName;
  delete[] parts.lpszUrlPath;

  // The four fail for different reasons: no scheme, an empty host, a port above 65535, and a path
  // without a host.
  for (const char* bad : {"not a url", "http:///path", "http://host:99999/", "/relative/path"}) {
    URL_COMPONENTSA other{};
    other.dwStructSize = sizeof other;
    EXPECT_EQ(groundwork::HttpCrackUrl(bad, other), 0) << bad;
    // The structure starts zeroed, so these are null unless the failed call set them, and delete[]
    // accepts null.
    delete[] other.lpszHostName;
    delete[] other.lpszUrlPath;
  }
}

TEST(HttpUrlText, BaseUrl) {
  // Everything after the last slash is cut, and a bare host gains a slash. The scheme matches in
  // any case, but https and local paths give an empty text.
  EXPECT_EQ(groundwork::HttpGetBaseUrl(u"HTTP://Server/a/b.htm"), u"HTTP://Server/a/");
  EXPECT_EQ(groundwork::HttpGetBaseUrl(u"http://server"), u"http://server/");
  EXPECT_EQ(groundwork::HttpGetBaseUrl(u"http://host/dir/"), u"http://host/dir/");
  EXPECT_EQ(groundwork::HttpGetBaseUrl(u"https://server/a/b.htm"), u"");
  EXPECT_EQ(groundwork::HttpGetBaseUrl(u"C:\\a\\b.htm"), u"");
}

TEST(HttpUrlText, CombineDecodeEncode) {
  struct Case {
    const char16_t* base;
    const char16_t* relative;
    const char16_t* expected;
  } cases[] = {
      {u"http://h/a/b/page.htm", u"img/x.png", u"http://h/a/b/img/x.png"},
      {u"http://h/a/b/page.htm", u"../x.png", u"http://h/a/x.png"},
      {u"http://h/a/b/page.htm", u"/root.css", u"http://h/root.css"},
      {u"http://h/a/b/page.htm", u"https://o/y.js", u"https://o/y.js"},
      {u"http://h/a/b/page.htm", u"//cdn/z.js", u"http://cdn/z.js"},
      {u"http://h/a/page.htm?q=1", u"?r=2", u"http://h/a/page.htm?r=2"},
      {u"http://h/a/", u"my%20pic%C3%A9.png", u"http://h/a/my pic\u00E9.png"},
      {u"not a url", u"x.png", u""},
  };
  // The reference is resolved by the usual URL rules and the result is then decoded, so
  // `my%20pic%C3%A9.png` comes back with a real blank and a real U+00E9.
  for (const Case& c : cases)
    EXPECT_EQ(groundwork::HttpCombineUrl(c.base, c.relative), c.expected) << lvtest::Utf8(c.relative);
  // A result that grows too long, here 309 characters, gives an empty text rather than a shortened
  // one.
  EXPECT_EQ(groundwork::HttpCombineUrl(u"http://h/", std::u16string(300, u'a')), u"");

  // Dot segments are resolved as well as escapes: "b/.." cancels out and %20 becomes a blank. An
  // unfinished escape, as in the next line, is kept as written.
  EXPECT_EQ(groundwork::HttpDecodeUrl(u"http://h/a/./b/../c%20d.htm"), u"http://h/a/c d.htm");
  EXPECT_EQ(groundwork::HttpDecodeUrl(u"http://h/100%"), u"http://h/100%");
  EXPECT_EQ(groundwork::HttpDecodeUrl(u"http://h/" + std::u16string(260, u'a')), u"");
  // A blank passes through unchanged here, whereas HttpEscape would make it %20.
  EXPECT_EQ(groundwork::HttpEncodeUrl(u"a b"), u"a b");
}

TEST(HttpUrlText, FileUrlToPath) {
  // In front of a drive letter all the slashes go. Otherwise one slash is kept, whether the URL
  // had three or four. The "file:" prefix has to be in lower case.
  EXPECT_EQ(groundwork::HttpUrlToPath(u"file:///C:/x.htm"), u"C:/x.htm");
  EXPECT_EQ(groundwork::HttpUrlToPath(u"file:///C:/Data/a%20b.htm"), u"C:/Data/a b.htm");
  // A Linux path stays absolute.
  EXPECT_EQ(groundwork::HttpUrlToPath(u"file:///home/u/x.htm"), u"/home/u/x.htm");
  EXPECT_EQ(groundwork::HttpUrlToPath(u"file:////home/u/x.htm"), u"/home/u/x.htm");
  EXPECT_EQ(groundwork::HttpUrlToPath(u"http://host/x.htm"), u"");
  EXPECT_EQ(groundwork::HttpUrlToPath(u"FILE:///C:/x.htm"), u"");
}

// A redirect may stay on the same scheme, host and port, with the host compared without case, or
// go from http to https on the same host when both use the default port. That is why 8080 to https
// is refused, and so is any step from https down to http.
TEST(HttpRedirectRule, SameOriginOrUpgradeOnly) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  } cases[] = {
      {"http://h/a", "http://h/b", true},        {"http://h:8080/a", "http://H:8080/b", true},
      {"https://h/a", "https://h/b", true},      {"http://h/a", "https://h/b", true},
      {"http://h:8080/a", "https://h/b", false}, {"http://h/a", "https://h:8443/b", false},
      {"https://h/a", "http://h/b", false},      {"http://h/a", "http://other/b", false},
      {"http://h/a", "http://h:81/b", false},    {"http://h/a", "ftp://h/b", false},
      {"http://h/a", "relative", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(groundwork::HttpRedirectAllowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(HttpPostRequest, PostsBodyAndHeadersAndReadsTheReply) {
  HttpTestServer server;
  server.Enqueue(Reply::Ok("<html>done</html>"));
  std::string reply = "old";
  // The length of 5 includes the zero byte and the "b" after it, so the comparison with the
  // received body shows that nothing was cut.
  std::string body("a=1\0b", 5);
  // The caller separates header lines with a bare LF; the server still receives them as two
  // headers.
  EXPECT_EQ(Post(server.Url("/rpc?x=1"), body, &reply, "Content-Type: text/plain\nX-Extra: yes"), 200);
  EXPECT_EQ(reply, "<html>done</html>");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/rpc?x=1");
  EXPECT_EQ(requests[0].body, body);
  EXPECT_EQ(requests[0].Header("User-Agent"), "LV/2");
  EXPECT_EQ(requests[0].Header("Content-Type"), "text/plain");
  EXPECT_EQ(requests[0].Header("X-Extra"), "yes");
}

TEST(HttpPostRequest, NullBodyAndHeadersSendAnEmptyPost) {
  HttpTestServer server;
  server.Enqueue(Reply::Ok("ok"));
  std::string reply;
  EXPECT_EQ(HttpPostRequest(server.Url("/").c_str(), nullptr, 0, nullptr, 0, &reply), 200);
  EXPECT_EQ(reply, "ok");
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(server.Requests()[0].body, "");
  // An empty post still states its length, so the server knows that no body follows.
  EXPECT_EQ(server.Requests()[0].Header("Content-Length"), "0");

  // A negative header length takes the header text to its terminating zero.
  server.Enqueue(Reply::Ok("ok"));
  EXPECT_EQ(HttpPostRequest(server.Url("/").c_str(), "x", 1, "X-Extra: yes\nX-Other: 2", -1, &reply), 200);
  ASSERT_EQ(server.RequestCount(), 2u);
  EXPECT_EQ(server.Requests()[1].Header("X-Extra"), "yes");
  EXPECT_EQ(server.Requests()[1].Header("X-Other"), "2");
}

TEST(HttpPostRequest, OtherStatusesLeaveTheReply) {
  HttpTestServer server;
  Reply notFound = Reply::Status(404);
  // The 404 has a body of its own, so the unchanged reply below shows that error pages are not
  // handed to the caller.
  notFound.body = "missing";
  server.Enqueue(notFound);
  server.Enqueue(Reply::Status(500));
  std::string reply = "kept";
  EXPECT_EQ(Post(server.Url("/a"), "x", &reply), 404);
  EXPECT_EQ(Post(server.Url("/a"), "x", &reply), 500);
  EXPECT_EQ(reply, "kept");
}

TEST(HttpPostRequest, ReadsWholeRepliesUpToTheFirstNul) {
  HttpTestServer server;
  std::string large(300000, 'x');
  // Puts varying letters at intervals of 997 bytes; in a text of equal letters, blocks that were
  // swapped would go unnoticed.
  for (size_t i = 0; i < large.size(); i += 997) large[i] = static_cast<char>('a' + i % 26);
  Reply chunked = Reply::Ok(large);
  // Sends the 300000 bytes in chunks of 7000, so the client has to join many pieces and cannot
  // rely on a declared length.
  chunked.chunkSize = 7000;
  server.Enqueue(chunked);
  server.Enqueue(Reply::Ok(std::string("before\0after", 12)));
  server.Enqueue(Reply::Ok(""));

  std::string reply;
  EXPECT_EQ(Post(server.Url("/big"), "", &reply), 200);
  EXPECT_EQ(reply, large);
  EXPECT_EQ(Post(server.Url("/nul"), "", &reply), 200);
  EXPECT_EQ(reply, "before");
  // The reply still holds "before" at this point, so an empty answer with status 200 does
  // overwrite it.
  EXPECT_EQ(Post(server.Url("/empty"), "", &reply), 200);
  EXPECT_EQ(reply, "");
}

TEST(HttpPostRequest, RefusesAHostileContentLength) {
  HttpTestServer server;
  Reply hostile;
  // The declared length is 1000 times 2^32, so its low 32 bits are zero and a 32-bit count would
  // take it for an empty body. The request is expected to fail on the declared size, although just
  // three bytes follow.
  hostile.raw = "HTTP/1.1 200 OK\r\nContent-Length: 4294967296000\r\nConnection: close\r\n\r\nabc";
  server.Enqueue(hostile);
  std::string reply = "kept";
  EXPECT_EQ(Post(server.Url("/"), "", &reply), platform::HTTP_ERROR_REPLY_TOO_LARGE);
  EXPECT_EQ(reply, "kept");
}

TEST(HttpPostRequest, FollowsRedirectsOnTheSameHost) {
  HttpTestServer server;
  server.Enqueue(Reply::Redirect(302, server.Url("/second")));
  server.Enqueue(Reply::Redirect(303, "/third"));  // relative to the current URL
  server.Enqueue(Reply::Ok("final"));
  std::string reply;
  // The returned status is that of the first answer, 302, while the reply text comes from the last
  // one. A caller therefore cannot read 302 as "no content".
  EXPECT_EQ(Post(server.Url("/first"), "payload", &reply, "X-A: 1"), 302);
  EXPECT_EQ(reply, "final");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].target, "/second");
  EXPECT_EQ(requests[2].target, "/third");
  // The method, body and headers are repeated at every step, even after the 303, where browsers
  // change to GET.
  for (const auto& request : requests) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "payload");
    EXPECT_EQ(request.Header("X-A"), "1");
  }
}

TEST(HttpPostRequest, RefusesRedirectsToAnotherHost) {
  HttpTestServer server;
  // "localhost" reaches the same server but is another host name.
  server.Enqueue(Reply::Redirect(301, "http://localhost:" + std::to_string(server.Port()) + "/steal"));
  std::string reply = "old";
  EXPECT_EQ(Post(server.Url("/doc"), "secret", &reply), 301);
  // A refused redirect empties the reply, unlike an error status or a failed connection, which
  // leave it alone. The count of one shows that the body was sent nowhere else.
  EXPECT_EQ(reply, "");
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST(HttpPostRequest, CapsARedirectLoop) {
  HttpTestServer server;
  // A handler answers any number of requests, which an endless loop needs; a queue would have to
  // be filled to a fixed length.
  server.SetHandler([&](const HttpTestServer::Request&) { return Reply::Redirect(302, server.Url("/loop")); });
  std::string reply = "old";
  EXPECT_EQ(Post(server.Url("/loop"), "x", &reply), 302);
  EXPECT_EQ(reply, "");
  EXPECT_EQ(server.RequestCount(), 11u);  // the post and ten redirects
}

TEST(HttpPostRequest, ReportsRequestsThatBringNoAnswer) {
  int closedPort;
  {
    // The server lives just long enough to learn a port number; after the block nothing listens
    // there.
    HttpTestServer server;
    closedPort = server.Port();
  }
  std::string reply = "kept";
  EXPECT_EQ(Post("http://127.0.0.1:" + std::to_string(closedPort) + "/", "x", &reply),
            platform::HTTP_ERROR_CANNOT_CONNECT);
  // Other schemes and malformed URLs have error codes of their own, so callers can tell them from
  // a failed connection.
  EXPECT_EQ(Post("file:///etc/passwd", "x", &reply), platform::HTTP_ERROR_UNRECOGNIZED_SCHEME);
  EXPECT_EQ(Post("no url", "x", &reply), platform::HTTP_ERROR_INVALID_URL);
  // https means TLS: a server that cannot complete a handshake gets no body.
  HttpTestServer plain;
  EXPECT_EQ(Post("https://127.0.0.1:" + std::to_string(plain.Port()) + "/", "secret", &reply),
            platform::HTTP_ERROR_SECURE_FAILURE);
  EXPECT_EQ(plain.RequestCount(), 0u);
  // The same string went through all four failed posts, so one check at the end covers them.
  EXPECT_EQ(reply, "kept");
}

TEST(HttpUrlExists, AnyAnswerCountsAndOnlyHttpIsTried) {
  HttpTestServer server;
  // Even a 404 counts as existing: what matters is that a server answered.
  server.Enqueue(Reply::Status(404));
  // A body of 1 MiB, to show that the size of the page does not turn the answer into a failure.
  Reply big = Reply::Ok(std::string(1 << 20, 'x'));
  server.Enqueue(big);
  EXPECT_TRUE(groundwork::HttpUrlExists(server.Url("/missing").c_str()));
  EXPECT_TRUE(groundwork::HttpUrlExistsW(groundwork::FromUtf8(server.Url("/big"))));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].Header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0)");

  EXPECT_FALSE(groundwork::HttpUrlExists("file:///etc/passwd"));
  EXPECT_FALSE(groundwork::HttpUrlExists(nullptr));
  int closedPort;
  {
    HttpTestServer closed;
    closedPort = closed.Port();
  }
  EXPECT_FALSE(groundwork::HttpUrlExists(("http://127.0.0.1:" + std::to_string(closedPort) + "/").c_str()));
}
