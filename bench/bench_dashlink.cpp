// The dashboard client's hot paths:
// - a 100 MB repository download through CRepositoryProxy::DownloadFile (streamed into a new
//   file beside the destination, committed in place) against a bare libcurl transfer of the
//   same URL into a file, both from one loopback server; the counter peak_rss_mb shows the
//   peak memory of the download, which must not grow with the file (compare 10 and 100 MB);
// - reading a folder listing of 5,000 and 10,000 items (CGetFolderContentsResponse), whose
//   time must grow about linearly, against libxml2 parsing the same bytes and each item's
//   fields read into wide text, which leaves out the response's own copies of the reply
//   (kept as bytes and as text) and its check of the reply's shape.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dashlink/FolderContents.h"
#include "dashlink/Proxies.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Utf.h"

namespace {

// Serves one prepared answer to every connection, as fast as the socket takes it.
class BlobServer {
 public:
  explicit BlobServer(size_t bytes) {
    std::string body(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) body[i] = static_cast<char>(i * 131 + (i >> 12));
    m_answer = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(bytes) +
               "\r\nConnection: close\r\n\r\n" + body;
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listener, 16);
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
  }
  ~BlobServer() {
    m_stop = true;
    ::shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    ::close(m_listener);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

 private:
  void Run() {
    while (!m_stop) {
      pollfd p{m_listener, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      std::string request;
      char chunk[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        request.append(chunk, static_cast<size_t>(n));
      }
      for (size_t sent = 0; sent < m_answer.size();) {
        ssize_t n = ::send(client, m_answer.data() + sent, m_answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      ::close(client);
    }
  }
  std::string m_answer;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

std::string Folder() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/";
}

// A line of /proc/self/status in MB ("VmHWM:" the peak resident memory since the last
// reset, "VmRSS:" the present one).
double StatusMb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024.0;
  return 0;
}
// Resets the peak to the present resident memory and returns that.
double ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusMb("VmRSS:");
}

void BM_DownloadFile(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0)) << 20;
  BlobServer server(bytes);
  const std::u16string address = groundwork::FromUtf8(server.Url());
  const std::u16string destination = groundwork::FromUtf8(Folder() + "lv-bench-download.bin");
  WebRequestFactory factory;
  double peak = 0;
  for (auto _ : state) {
    const double base = ResetPeak();
    CRepositoryProxy proxy(&factory);
    std::unique_ptr<IDownloadFileResponse> download(proxy.DownloadFile(address, u"F-1", destination));
    while (!download->IsComplete()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (!download->GetSucceeded()) state.SkipWithError("download failed");
    peak = std::max(peak, StatusMb("VmHWM:") - base);
  }
  dashlink::DrainCompletions();
  std::remove(groundwork::ToUtf8(destination).c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["peak_rss_mb"] = peak;
  state.counters["file_mb"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DownloadFile)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
  return std::fwrite(data, size, count, static_cast<FILE*>(user));
}

void BM_BareCurlDownload(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0)) << 20;
  BlobServer server(bytes);
  const std::string url = server.Url();
  const std::string destination = Folder() + "lv-bench-curl.bin";
  for (auto _ : state) {
    FILE* file = std::fopen(destination.c_str(), "wb");
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("transfer failed");
    curl_easy_cleanup(curl);
    std::fclose(file);
  }
  std::remove(destination.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_BareCurlDownload)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<char> FolderReply(int items) {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><ResponseData>";
  for (int i = 0; i < items; ++i) {
    const std::string n = std::to_string(i);
    text += "<Item><UniqueId>6f1c2d3e-0000-4000-8000-" + std::string(12 - n.size(), '0') + n +
            "</UniqueId><ParentId>00000000-0000-0000-0000-000000000001</ParentId><OwnerId>ann</OwnerId><Name>Project " +
            n + ".lvp</Name><Description>Plant line " + n +
            "</Description><DateCreated>2024-05-01T10:00:00</DateCreated><DateModified>2024-05-02T11:30:00"
            "</DateModified><Data><Size>123456</Size></Data><Locked>false</Locked><LockedBy/><IsPublic>False"
            "</IsPublic><ItemType>1</ItemType><ItemTypeDescription>File</ItemTypeDescription></Item>";
  }
  text += "</ResponseData>";
  return std::vector<char>(text.begin(), text.end());
}

void BM_FolderContents(benchmark::State& state) {
  const std::vector<char> reply = FolderReply(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CGetFolderContentsResponse response;
    response.SetServerResponse(reply, 200);
    std::vector<CFolderItem*> items;
    response.GetFolderContents(items);
    if (items.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("items lost");
    for (CFolderItem* item : items) delete item;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FolderContents)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The baseline: the parse and, for every item, the text of each field as wide text.
void BM_LibxmlFolderItems(benchmark::State& state) {
  const std::vector<char> reply = FolderReply(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(reply.data(), static_cast<int>(reply.size()), nullptr, nullptr, XML_PARSE_NONET);
    std::vector<std::vector<std::u16string>> items;
    for (xmlNodePtr item = xmlDocGetRootElement(doc)->children; item; item = item->next) {
      if (item->type != XML_ELEMENT_NODE) continue;
      std::vector<std::u16string>& fields = items.emplace_back();
      for (xmlNodePtr field = item->children; field; field = field->next) {
        if (field->type != XML_ELEMENT_NODE) continue;
        xmlChar* text = xmlNodeGetContent(field);
        fields.push_back(platform::FromUtf8(reinterpret_cast<const char*>(text)));
        xmlFree(text);
      }
    }
    if (items.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("items lost");
    xmlFreeDoc(doc);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LibxmlFolderItems)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
