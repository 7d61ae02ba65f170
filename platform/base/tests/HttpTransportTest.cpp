// The transport's request shapes and reply handling against the loopback test server:
// methods with bodies, the caller's say over Content-Type, the reply's headers, the body
// sink, cancelling and the inactivity limit.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/base/Http.h"
#include "testkit/HttpTestServer.h"

using namespace platform;
using lvtest::HttpTestServer;

namespace {

TEST(HttpTransport, MethodsWithBodiesAndContentType) {
  HttpTestServer server;
  // One handler answers every request alike; what matters is what the server recorded, checked
  // after all five are sent.
  server.SetHandler([](const HttpTestServer::Request&) { return HttpTestServer::Reply::Ok("ok"); });
  const std::string url = server.Url("/x");
  for (const char* method : {"PUT", "DELETE", "POST"}) {
    HttpRequest request;
    request.url = url;
    request.method = method;
    request.body = "{\"a\":1}";
    // Turns off the Content-Type the transport would add by itself, so the server must see none.
    request.defaultContentType = false;
    EXPECT_EQ(HttpSend(request).status, 200) << method;
  }
  HttpRequest typed;
  typed.url = url;
  typed.method = "PUT";
  typed.body = "b";
  typed.headers = "Content-Type: text/plain";
  typed.defaultContentType = false;
  HttpSend(typed);
  HttpRequest empty;
  empty.url = url;
  // An empty method goes out as GET, and without a body.
  empty.method = "";
  HttpSend(empty);
  const auto requests = server.Requests();
  // Must hold before the indexing below. The order is that of sending: three with the JSON body,
  // then typed, then empty.
  ASSERT_EQ(requests.size(), 5u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(requests[i].body, "{\"a\":1}");
    EXPECT_EQ(requests[i].Header("Content-Type"), "") << requests[i].method;
    // "Expect: 100-continue" would make the client wait for an interim answer before it sends the
    // body.
    EXPECT_EQ(requests[i].Header("Expect"), "");
  }
  EXPECT_EQ(requests[0].method, "PUT");
  EXPECT_EQ(requests[1].method, "DELETE");
  EXPECT_EQ(requests[2].method, "POST");
  EXPECT_EQ(requests[3].Header("Content-Type"), "text/plain");
  EXPECT_EQ(requests[4].method, "GET");
  EXPECT_EQ(requests[4].body, "");
}

TEST(HttpTransport, HeadersSinkCancelAndInactivity) {
  HttpTestServer server;
  HttpTestServer::Reply reply = HttpTestServer::Reply::Ok(std::string(300000, 'q'));
  reply.headers.emplace_back("Set-Cookie", "a=1");
  reply.headers.emplace_back("Set-Cookie", "b=2");
  // A queued reply serves one request, so each later send has an Enqueue of its own.
  server.Enqueue(reply);
  HttpRequest request;
  const std::string url = server.Url("/");
  request.url = url;
  request.method = "GET";
  size_t received = 0;
  int status = 0;
  // The body may come in several pieces, so the sizes are added up. The sink refers to local
  // variables, which must outlive the request.
  request.bodySink = [&](int answerStatus, const char*, size_t size) {
    status = answerStatus;
    received += size;
    return true;
  };
  HttpResponse response = HttpSend(request);
  EXPECT_EQ(response.status, 200);
  // What the sink takes is not also kept in the response.
  EXPECT_TRUE(response.body.empty());
  EXPECT_EQ(received, 300000u);
  EXPECT_EQ(status, 200);
  // Header gives a pointer, null when the header is absent, so it is checked before it is
  // dereferenced. The two spellings show that case doesn't matter in the name.
  ASSERT_NE(response.Header("content-length"), nullptr);
  EXPECT_EQ(*response.Header("Content-Length"), "300000");
  int cookies = 0;
  // The comparison adds 1 per match. Two headers of the same name stay two entries and are not
  // merged.
  for (const auto& [name, value] : response.headers) cookies += name == "Set-Cookie";
  EXPECT_EQ(cookies, 2);

  // A sink that refuses, a cap, a cancel flag and the inactivity limit end the request.
  server.Enqueue(reply);
  request.bodySink = [](int, const char*, size_t) { return false; };
  EXPECT_EQ(HttpSend(request).error, HTTP_ERROR_CANCELLED);
  server.Enqueue(reply);
  request.bodySink = [](int, const char*, size_t) { return true; };
  // The sink accepts everything, so only the cap of 1000 can end this body of 300000 bytes. The
  // cap thus holds for streamed bodies too.
  request.maxBodyBytes = 1000;
  EXPECT_EQ(HttpSend(request).error, HTTP_ERROR_REPLY_TOO_LARGE);

  HttpTestServer::Reply stalled;
  // Ten seconds is far longer than the cancel after 200 ms and the one-second inactivity limit, so
  // either must act while the server is still silent.
  stalled.stallMs = 10000;
  server.Enqueue(stalled);
  // Atomic because the stopper thread writes it while the transport reads it. The request holds
  // only its address, so it must live until HttpSend returns.
  std::atomic<bool> cancel{false};
  HttpRequest waiting;
  waiting.url = url;
  waiting.method = "GET";
  waiting.cancel = &cancel;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel = true;
  });
  const auto start = std::chrono::steady_clock::now();
  // An EXPECT, not an ASSERT: returning before join would destroy a running thread object and end
  // the whole program.
  EXPECT_EQ(HttpSend(waiting).error, HTTP_ERROR_CANCELLED);
  stopper.join();
  // Below the stall of ten seconds, so the flag was noticed during the wait and not after it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  server.Enqueue(stalled);
  HttpRequest idle;
  idle.url = url;
  idle.method = "GET";
  idle.inactivitySeconds = 1;
  EXPECT_EQ(HttpSend(idle).error, HTTP_ERROR_TIMEOUT);
}

}  // namespace
