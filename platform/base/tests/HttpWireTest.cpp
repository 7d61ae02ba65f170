// The wire source that stands in for the network: answers given as raw bytes are read by
// the transport as a server's, and no host is dialled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Http.h"

using namespace platform;

namespace {

// Replaces the network for one test: each request that reaches the wire source has its URL
// recorded and gets the current answer. Tests set the answer before sending and read urls
// afterwards.
class HttpWireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The function holds a pointer to this fixture and is installed for the whole process, so it
    // must not stay beyond the test.
    SetHttpWireSource([this](const HttpRequest& request) {
      // Stored as a std::string of its own, so the record stays valid once the request is gone.
      urls.emplace_back(request.url);
      return answer;
    });
  }
  // An empty function takes the source out again, before the fixture it points to is destroyed.
  void TearDown() override { SetHttpWireSource({}); }

  HttpResponse Get(const char* url) {
    HttpRequest request;
    request.url = url;
    request.method = "GET";
    return HttpSend(request);
  }

  // The full answer as raw bytes, status line included. It is not used up: every request gets it
  // until a test changes it.
  std::string answer;
  std::vector<std::string> urls;
};

TEST_F(HttpWireTest, AnswersAreReadAsFromAServer) {
  struct Case {
    const char* name;
    std::string answer;
    int error;
    int status;
    std::string body;
    std::string location;
  };
  // The chunked body joins pieces of 3 and 2 bytes into "abcde". Without a length, the body runs
  // to the end of the answer. "../b?x=1" seen from /a/page leaves the folder /a/ and gives /b?x=1.
  // An answer that promises 10 bytes and brings 3 is an error with status 0 and no body, although
  // its status line was readable.
  const Case cases[] = {
      {"plain", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 0, 200, "hello", ""},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", 0, 200,
       "abcde", ""},
      {"to the end", "HTTP/1.1 404 Not Found\r\n\r\nmissing", 0, 404, "missing", ""},
      {"redirect", "HTTP/1.1 302 Found\r\nLocation: ../b?x=1\r\nContent-Length: 0\r\n\r\n", 0, 302, "",
       "http://server.invalid/b?x=1"},
      {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", HTTP_ERROR_CONNECTION_RESET, 0, "", ""},
      {"no answer", "", HTTP_ERROR_CONNECTION_RESET, 0, "", ""},
  };
  for (const Case& c : cases) {
    answer = c.answer;
    const HttpResponse response = Get("http://server.invalid/a/page");
    EXPECT_EQ(response.error, c.error) << c.name;
    EXPECT_EQ(response.status, c.status) << c.name;
    EXPECT_EQ(response.body, c.body) << c.name;
    EXPECT_EQ(response.location, c.location) << c.name;
  }
  // One request per case: the redirect is reported but not followed, and a broken answer is not
  // asked for again.
  EXPECT_EQ(urls.size(), std::size(cases));
}

// A header with a control character inside its line is dropped; the others are kept.
TEST_F(HttpWireTest, HeadersWithControlCharactersAreDropped) {
  // The dropped lines hold a CR with no LF after it, the byte 0x1B (the hex escape takes in the b
  // that follows) and 0x7F. The tab is a control character too, but is allowed in a value.
  answer =
      "HTTP/1.1 200 OK\r\nMicrosoftSharePointTeamServices: 12.0.0\r4518\r\nX-Nul: a\x01b\r\nX-Del: a\x7f\r\n"
      "X-Tab: a\tb\r\nContent-Length: 0\r\n\r\n";
  const HttpResponse response = Get("http://server.invalid/");
  std::vector<std::string> names;
  // Joined as name=value in the order received, so a single comparison covers names, values and
  // order.
  for (const auto& [name, value] : response.headers) names.push_back(name + "=" + value);
  EXPECT_EQ(names, (std::vector<std::string>{"X-Tab=a\tb", "Content-Length=0"}));
}

TEST_F(HttpWireTest, HttpsAndOtherSchemesFailWithoutAnAnswer) {
  // A good answer stands ready, so the errors below come from the scheme alone; the empty urls
  // confirm that the source was not even asked.
  answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
  EXPECT_EQ(Get("https://server.invalid/").error, HTTP_ERROR_SECURE_FAILURE);
  EXPECT_EQ(Get("ftp://server.invalid/").error, HTTP_ERROR_UNRECOGNIZED_SCHEME);
  EXPECT_TRUE(urls.empty());
}

}  // namespace

namespace {

// A body handed to a sink arrives whole and is not kept; a sink that refuses ends the
// transfer as a failure.
TEST_F(HttpWireTest, StreamedBodiesGoToTheSink) {
  // Compared as a whole below, so a lost, repeated or reordered piece would show.
  const std::string body(100000, 'x');
  answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  HttpRequest request;
  request.url = "http://example.invalid/file";
  request.method = "GET";
  std::string streamed;
  request.bodySink = [&streamed](int, const char* bytes, size_t size) {
    streamed.append(bytes, size);
    return true;
  };
  HttpResponse response = HttpSend(request);
  EXPECT_EQ(response.error, 0);
  EXPECT_EQ(response.status, 200);
  EXPECT_TRUE(response.body.empty());
  EXPECT_EQ(streamed, body);

  // The same request and answer again; only the sink differs. The refusal comes back as a cancel,
  // not as a connection error.
  request.bodySink = [](int, const char*, size_t) { return false; };
  response = HttpSend(request);
  EXPECT_EQ(response.error, HTTP_ERROR_CANCELLED);
}

}  // namespace
