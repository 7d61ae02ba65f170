// Server answers as raw bytes on the wire (status line, headers, body; chunked or not,
// cut short or not), read by the transport from a local socket of this process instead of
// a server (platform::SetHttpWireSource): the status, the body with its cap, the resolved
// Location of a redirect, and the system's post with its redirect rule over a series of
// answers. No host is ever dialled and no name looked up.
//
// Input: one mode byte, then for mode bit 0 clear one answer (the rest), for bit 0 set up to
// eleven answers separated by NUL bytes, served to the post's hops in turn.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "groundwork/HttpUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Http.h"
#include "platform/base/Url.h"

namespace {

constexpr char kUrl[] = "http://server.example/_vti_bin/page.aspx?x=1";

std::vector<std::string> g_answers;
std::vector<std::string> g_asked;

std::string NextAnswer(const platform::HttpRequest& request) {
  g_asked.emplace_back(request.url);
  const std::size_t hop = g_asked.size() - 1;
  return hop < g_answers.size() ? g_answers[hop] : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetHttpWireSource(NextAnswer);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 17)) return 0;
  fuzz::Reader in(data, size);
  const uint8_t mode = in.Byte();
  g_answers.clear();
  g_asked.clear();

  if (!(mode & 1)) {
    g_answers.push_back(in.Rest());
    platform::HttpRequest request;
    request.url = kUrl;
    request.method = mode & 2 ? "GET" : "POST";
    request.body = "a=1";
    request.readBody = !(mode & 4);
    const platform::HttpResponse response = platform::HttpSend(request);
    FUZZ_CHECK(g_asked.size() == 1);
    if (response.error != 0) {
      FUZZ_CHECK(response.status == 0 && response.body.empty() && response.location.empty());
    } else {
      FUZZ_CHECK(response.body.size() <= platform::kHttpReplyCap);
      FUZZ_CHECK(request.readBody || response.body.empty());
      FUZZ_CHECK(response.location.empty() || (response.status >= 300 && response.status < 400));
    }
    return 0;
  }

  while (in.Left() > 0 && g_answers.size() < 12) g_answers.push_back(in.Text());
  std::string reply = "untouched";
  const int status = groundwork::HttpPostRequest(kUrl, "a=1", 3, "X-Test: 1", -1, &reply);
  (void)status;
  FUZZ_CHECK(g_asked.size() <= 11);  // the first post and at most ten redirects
  for (const std::string& url : g_asked) {
    // A redirect never takes the post to another host (host names compare without case).
    platform::UrlParts parts;
    FUZZ_CHECK(platform::SplitUrl(url, parts) && platform::EqualsNoCaseAscii(parts.host, "server.example"));
  }
  return 0;
}
