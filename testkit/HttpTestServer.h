#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of HTTP clients: it listens on an
// ephemeral port from construction to destruction, serves one connection at a time on its
// own thread, answers each request with the next scripted reply (or a handler's answer),
// closes the connection after every answer, and records every request.

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lvtest {

class HttpTestServer {
 public:
  struct Request {
    std::string method;
    std::string target;  // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The value of the first header of that name (case-insensitive), or empty.
    std::string Header(const std::string& name) const;
  };

  struct Reply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Sent with "Transfer-Encoding: chunked" in chunks of this many bytes (0: with a
    // Content-Length).
    size_t chunkSize = 0;
    // When not empty, sent as it stands instead of the above (hostile or broken answers).
    std::string raw;
    // The answer goes out in writes of this many bytes, a millisecond apart (0: at once).
    size_t pieceSize = 0;
    // Above 0: no answer at all; the connection is held open this long (or until the
    // server stops) and then closed, while the server goes on serving others.
    int stallMs = 0;

    static Reply Ok(std::string body) {
      Reply reply;
      reply.body = std::move(body);
      return reply;
    }
    static Reply Status(int status) {
      Reply reply;
      reply.status = status;
      return reply;
    }
    static Reply Redirect(int status, std::string location) {
      Reply reply = Status(status);
      reply.headers.emplace_back("Location", std::move(location));
      return reply;
    }
  };

  using Handler = std::function<Reply(const Request&)>;

  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int Port() const { return m_port; }
  // "http://127.0.0.1:<port>" followed by the path.
  std::string Url(const std::string& path = "/") const;

  // Replies served in order; when none is left, the handler answers, else 404.
  void Enqueue(Reply reply);
  void SetHandler(Handler handler);

  std::vector<Request> Requests() const;
  size_t RequestCount() const;

 private:
  void Run();
  // False when the connection is held open unanswered (it is then closed later).
  bool Serve(int client);
  Reply Next(const Request& request);

  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_mutex;
  std::deque<Reply> m_replies;
  Handler m_handler;
  std::vector<Request> m_requests;
  // Connections held open unanswered, with the time they are closed.
  std::vector<std::pair<int, std::chrono::steady_clock::time_point>> m_stalled;
  std::thread m_thread;
};

}  // namespace lvtest
