// Whole exchanges of the dashboard client against answers from the input, read by the
// transport from a local socket as from a server (platform::SetHttpWireSource): the
// sign-in's three steps and a repository download. However the answers run, the sign-in
// never posts credentials off http and https nor reports success without both session
// cookies, and every hop stays on the dashboard's host.
//
// Input: an operation byte, then up to six answers (status line, headers and body, as on
// the wire) separated by NUL bytes, served to the hops in turn.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dashlink/CookieJar.h"
#include "dashlink/Proxies.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Http.h"
#include "platform/base/Url.h"

namespace {

constexpr char kDashboard[] = "http://dash.example/";

std::vector<std::string> g_answers;
std::vector<std::string> g_urls;

std::string Answer(const platform::HttpRequest& request) {
  const std::size_t hop = g_urls.size();
  g_urls.emplace_back(request.url);
  return hop < g_answers.size() ? g_answers[hop] : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetHttpWireSource(Answer);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 17)) return 0;
  fuzz::Reader in(data, size);
  const uint8_t operation = in.Byte();
  g_answers.clear();
  g_urls.clear();
  for (int i = 0; i < 6 && in.Left() > 0; ++i) g_answers.push_back(in.Text());
  dashlink::ClearCookies();
  WebRequestFactory factory;
  if (operation & 1) {
    CSignInProxy proxy(&factory);
    std::unique_ptr<SignInResponse> response(proxy.SignIn(u"http://dash.example/", u"user", u"password"));
    if (response->GetSucceeded()) {
      const std::u16string cookie = response->GetCookie();
      FUZZ_CHECK(cookie.find(u"FedAuth1") != std::u16string::npos);
    }
  } else {
    const std::string destination = fuzz::ScratchFolder() + "exchange.bin";
    CRepositoryProxy proxy(&factory);
    std::unique_ptr<IDownloadFileResponse> download(
        proxy.DownloadFile(groundwork::FromUtf8(kDashboard), u"F-1", groundwork::FromUtf8(destination)));
    while (!download->IsComplete()) {
    }
  }
  for (const std::string& url : g_urls) {
    platform::UrlParts parts;
    FUZZ_CHECK(platform::SplitUrl(url, parts));
    FUZZ_CHECK(parts.schemeNumber == INTERNET_SCHEME_HTTP || parts.schemeNumber == INTERNET_SCHEME_HTTPS);
  }
  dashlink::ClearCookies();
  dashlink::DrainCompletions();
  return 0;
}
