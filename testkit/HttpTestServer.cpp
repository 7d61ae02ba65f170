/*
 * Answers HTTP requests on a loopback socket with replies the test has scripted. The constructor
 * opens the listener and starts a thread in Run, which accepts one connection at a time and hands
 * it to Serve; Serve parses the request, asks Next for the reply and writes it out. The mutex
 * guards the reply queue, the handler and the recorded requests, which the test's threads share
 * with the server's. The stalled connections belong to the server thread alone until the
 * destructor has joined it.
 */
#include "testkit/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace lvtest {

namespace {

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The casts matter: tolower is undefined for a negative char, which a byte above 127 can be.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

void SendAll(int fd, const std::string& data, size_t pieceSize = 0) {
  if (pieceSize > 0) {
    // Without this the kernel may merge the small writes, and the client would not see separate
    // pieces.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  size_t sent = 0;
  while (sent < data.size()) {
    // With pieceSize 100, 250 bytes go out as 100, 100 and 50.
    const size_t size = pieceSize > 0 ? std::min(pieceSize, data.size() - sent) : data.size() - sent;
    // MSG_NOSIGNAL turns a client's early hang-up into an error return; SIGPIPE would end the
    // whole test process.
    ssize_t n = ::send(fd, data.data() + sent, size, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
    if (pieceSize > 0) ::usleep(1000);
  }
}

// Reads until the text holds `needed` bytes or the peer stops sending; false on a
// closed or silent connection.
bool ReadMore(int fd, std::string& buffer) {
  // One call does a single recv of whatever has arrived, so callers loop until they have enough.
  // Five seconds of silence count as failure, which keeps a stuck client from blocking the thread
  // for good.
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 5000) <= 0) return false;
  char chunk[16384];
  ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  buffer.append(chunk, static_cast<size_t>(n));
  return true;
}

std::string Hex(size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  // The do-while gives "0" for zero; 26 yields 'a', then '1' in front: "1a".
  do {
    s.insert(s.begin(), digits[n % 16]);
    n /= 16;
  } while (n);
  return s;
}

}  // namespace

std::string HttpTestServer::Request::Header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (EqualsNoCase(key, name)) return value;
  return {};
}

HttpTestServer::HttpTestServer() {
  m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listener < 0) throw std::runtime_error("test server: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname reads back below.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listener, 16) != 0 ||
      ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(m_listener);
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  }
  m_port = ntohs(address.sin_port);
  // Started last, since Run uses the listener; a client can connect as soon as the constructor
  // returns.
  m_thread = std::thread([this] { Run(); });
}

HttpTestServer::~HttpTestServer() {
  m_stop = true;
  ::shutdown(m_listener, SHUT_RDWR);
  // Join before closing: the thread may still be using the listener or adding to m_stalled.
  m_thread.join();
  for (const auto& [fd, until] : m_stalled) ::close(fd);
  ::close(m_listener);
}

std::string HttpTestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void HttpTestServer::Enqueue(Reply reply) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_replies.push_back(std::move(reply));
}

void HttpTestServer::SetHandler(Handler handler) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_handler = std::move(handler);
}

std::vector<HttpTestServer::Request> HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

size_t HttpTestServer::RequestCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests.size();
}

HttpTestServer::Reply HttpTestServer::Next(const Request& request) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Recorded before a reply is chosen, so a client that has its answer also finds its request in
  // Requests.
  m_requests.push_back(request);
  if (!m_replies.empty()) {
    Reply reply = std::move(m_replies.front());
    m_replies.pop_front();
    return reply;
  }
  // The handler runs with the mutex held, so it must not call Enqueue, SetHandler, Requests or
  // RequestCount on this server.
  if (m_handler) return m_handler(request);
  return Reply::Status(404);
}

void HttpTestServer::Run() {
  while (!m_stop) {
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(m_stalled, [&](const auto& entry) {
      if (entry.second > now) return false;
      ::close(entry.first);
      return true;
    });
    pollfd p{m_listener, POLLIN, 0};
    // The timeout bounds how late m_stop is noticed, and is shorter while stalled connections wait
    // for their closing time.
    if (::poll(&p, 1, m_stalled.empty() ? 100 : 10) <= 0) continue;
    int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    if (Serve(client)) ::close(client);
  }
}

bool HttpTestServer::Serve(int client) {
  std::string buffer;
  size_t headerEnd;
  while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
    // Returning true here and below makes Run close the connection unanswered; the request is not
    // recorded and uses up no reply.
    if (!ReadMore(client, buffer)) return true;
    if (buffer[0] < 'A' || buffer[0] > 'Z') return true;  // not HTTP (a TLS handshake, say): hang up at once
  }

  Request request;
  std::string head = buffer.substr(0, headerEnd);
  size_t lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, giving the six characters "/a?b=1". A
  // single space means a part is missing.
  size_t s1 = requestLine.find(' '), s2 = requestLine.rfind(' ');
  if (s1 == std::string::npos || s2 == s1) return true;
  request.method = requestLine.substr(0, s1);
  request.target = requestLine.substr(s1 + 1, s2 - s1 - 1);
  size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    size_t end = head.find("\r\n", pos);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(pos, end - pos);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      size_t valueStart = line.find_first_not_of(' ', colon + 1);
      request.headers.emplace_back(line.substr(0, colon),
                                   valueStart == std::string::npos ? std::string() : line.substr(valueStart));
    }
    pos = end + 2;
  }
  // A client that sent this header may hold its body back until it gets the interim answer.
  if (EqualsNoCase(request.Header("Expect"), "100-continue")) SendAll(client, "HTTP/1.1 100 Continue\r\n\r\n");
  size_t length = 0;
  std::string lengthText = request.Header("Content-Length");
  if (!lengthText.empty()) length = std::stoul(lengthText);
  // What was received past the blank line is already the start of the body.
  std::string body = buffer.substr(headerEnd + 4);
  while (body.size() < length)
    if (!ReadMore(client, body)) return true;
  request.body = body.substr(0, length);

  Reply reply = Next(request);
  if (reply.stallMs > 0) {
    // The descriptor passes to m_stalled, so Run must not close it now. A stall takes precedence
    // over raw, and raw over the composed answer.
    m_stalled.emplace_back(client, std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.stallMs));
    return false;
  }
  if (!reply.raw.empty()) {
    SendAll(client, reply.raw, reply.pieceSize);
    return true;
  }
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
  for (const auto& [key, value] : reply.headers) out += key + ": " + value + "\r\n";
  out += "Connection: close\r\n";
  if (reply.chunkSize > 0) {
    out += "Transfer-Encoding: chunked\r\n\r\n";
    // A 10-byte body with chunkSize 4 goes out as chunks of 4, 4 and 2; an empty body sends only
    // the closing zero chunk.
    for (size_t i = 0; i < reply.body.size(); i += reply.chunkSize) {
      std::string chunk = reply.body.substr(i, reply.chunkSize);
      out += Hex(chunk.size()) + "\r\n" + chunk + "\r\n";
    }
    out += "0\r\n\r\n";
  } else {
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
  }
  SendAll(client, out, reply.pieceSize);
  return true;
}

}  // namespace lvtest
