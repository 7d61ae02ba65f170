// URLs from outside (server replies, pages, documents): splitting, resolving,
// canonicalising, file URLs and the URL builder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "groundwork/HttpUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/UrlBuilder.h"
#include "platform/base/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // Cuts at the first NUL so the C-string and std::string calls below see the same URL; with no
  // NUL, find gives npos and all of the text stays. SplitUrl alone gets the bytes past a NUL.
  std::string url = text.substr(0, text.find('\0'));
  platform::UrlParts parts;
  platform::SplitUrl(text, parts);

  URL_COMPONENTSA record{};
  record.dwStructSize = sizeof record;
  groundwork::HttpCrackUrl(url.c_str(), record);
  delete[] record.lpszHostName;
  delete[] record.lpszUrlPath;

  std::u16string wide = groundwork::FromUtf8(url);
  size_t split = wide.size() / 2;
  groundwork::HttpCombineUrl(wide.substr(0, split), wide.substr(split));
  groundwork::HttpDecodeUrl(wide);
  groundwork::HttpUrlToPath(wide);
  groundwork::HttpGetBaseUrl(wide);

  UrlBuilder builder;
  builder.Init(wide.c_str());
  builder.AddQueryStringValue(u"n", wide.c_str());
  builder.GetUrl();
  return 0;
}
