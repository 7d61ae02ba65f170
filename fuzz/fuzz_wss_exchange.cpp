// Every SharePoint operation against a server whose answers come from the input: the web
// lookup's answer (web and file URL) and the operation's answer, each with an HTTP status,
// reach the code that reads them as they would from a server (see platform::
// SetHttpWireSource). Whatever the answers say, the posts stay on the document's server,
// success never comes with a message and failure always comes with one.
//
// Input: the operation byte, two status bytes, then the lookup's answer body, a NUL byte,
// and the operation's answer body.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "groundwork/WssUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Http.h"
#include "platform/base/Url.h"
#include "platform/base/Utf.h"

namespace {

constexpr char16_t kDocument[] = u"http://sp.example/sites/qa/Shared%20Documents/Plan%20A.lvp";
constexpr int kStatuses[] = {200, 200, 200, 401, 302, 500, 404, 407};

struct Exchange {
  std::vector<std::string> bodies;
  std::vector<int> statuses;
  std::vector<std::string> urls;
} g_exchange;

std::string Answer(const platform::HttpRequest& request) {
  const std::size_t hop = g_exchange.urls.size();
  g_exchange.urls.emplace_back(request.url);
  if (hop >= g_exchange.bodies.size()) return {};
  const std::string& body = g_exchange.bodies[hop];
  const int status = g_exchange.statuses[hop];
  std::string answer = "HTTP/1.1 " + std::to_string(status) + " Answer\r\nContent-Type: text/html\r\n";
  if (status == 302) answer += "Location: /sites/other/_vti_bin/_vti_aut/author.dll\r\n";
  answer += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  return answer;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetHttpWireSource(Answer);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  fuzz::Reader in(data, size);
  const uint8_t operation = in.Byte();
  g_exchange = Exchange();
  g_exchange.statuses = {kStatuses[in.Byte() % 8], kStatuses[in.Byte() % 8]};
  g_exchange.bodies.push_back(in.Text());
  g_exchange.bodies.push_back(in.Rest());

  static const std::string localFile = fuzz::ScratchFolder() + "Plan A.lvp";
  static const bool written = fuzz::WriteFile(localFile, "PK\5\6 local copy");
  static const std::u16string wideFile = platform::FromUtf8(localFile);
  (void)written;

  groundwork::CWssErrorInfo info;
  bool ok = false;
  switch (operation % 7) {
    case 0: {
      std::string web = "x", file = "y";
      groundwork::WssUrlToWebUrl(platform::ToUtf8(kDocument), &web, &file);
      return 0;
    }
    case 1: ok = groundwork::WssGetDocument(kDocument, &info); break;
    case 2: ok = groundwork::WssCheckinDocument(kDocument, &info, u"a comment & more", operation & 8); break;
    case 3: ok = groundwork::WssCheckoutDocument(kDocument, &info); break;
    case 4: ok = groundwork::WssUncheckoutDocument(kDocument, &info); break;
    case 5: ok = groundwork::WssGetDocsMetaInfo(kDocument, &info); break;
    case 6:
      ok = groundwork::WssPutDocument(kDocument, wideFile.c_str(), u"vti_title;SW|Plan", &info, u"", operation & 8);
      break;
  }
  // Success carries no message, except a checkout refused because this user holds the file.
  if (ok && operation % 7 != 3) FUZZ_CHECK(info.msg.empty());
  if (!ok) FUZZ_CHECK(!info.msg.empty());
  for (const std::string& url : g_exchange.urls) {
    platform::UrlParts parts;
    FUZZ_CHECK(platform::SplitUrl(url, parts) && platform::EqualsNoCaseAscii(parts.host, "sp.example") &&
               parts.port == 80);
    FUZZ_CHECK(url.find_first_of(" \r\n") == std::string::npos);
  }
  return 0;
}
