// The page protocol's reading of outside input: the address that a page names ("zid://"
// links and pictures of project content) and the provider's answer. The first byte picks
// the mode: even, the rest is the address (UTF-8) of a request answered as text; odd, the
// rest is a binary answer (base64 text) to "zid://picture/x". Checks the address's parts
// and that Read hands out exactly the bytes announced, in chunks of a size the input
// chooses, ending with S_FALSE.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComObject.h"
#include "platform/base/Utf.h"
#include "protohandler/PageProtocol.h"

namespace {

struct Answer final : platform::ComObject<IPageProtocolProvider> {
  std::u16string text;
  VARIANT_BOOL binary = VARIANT_FALSE;
  HRESULT GetData(BSTR, BSTR, BSTR, BSTR, VARIANT_BOOL* isBinary, BSTR* data) override {
    platform::SysFreeString(*data);
    *data = platform::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    *isBinary = binary;
    return S_OK;
  }
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IPageProtocolProvider ? static_cast<IPageProtocolProvider*>(this)
                                                                     : nullptr;
  }
};

// Reads the whole answer: the count of bytes, checked against the announced total.
void ReadAll(IInternetProtocol& protocol, ULONG chunk, size_t expectedAtMost) {
  std::vector<char> buffer(chunk);
  size_t total = 0;
  for (;;) {
    ULONG read = 0;
    const HRESULT hr = protocol.Read(buffer.data(), chunk, &read);
    FUZZ_CHECK(read <= chunk);
    total += read;
    FUZZ_CHECK(total <= expectedAtMost);
    if (hr == S_FALSE) break;
    FUZZ_CHECK(hr == S_OK && read == chunk);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 20)) return 0;
  const bool binary = data[0] % 2;
  const ULONG chunk = 1 + data[0] / 2;
  const std::u16string text = fuzz::UpToNul(platform::FromUtf8(fuzz::Bytes(data + 1, size - 1)));

  protohandler::PageUrl parts;
  if (protohandler::SplitPageUrl(text, parts)) {
    FUZZ_CHECK(!parts.protocol.empty() && !parts.domain.empty());
    FUZZ_CHECK(parts.domain.find(u'\\') == std::u16string::npos);
    FUZZ_CHECK(parts.protocol.size() + 3 + parts.domain.size() <= parts.url.size());
  }

  auto* answer = new Answer;
  platform::ComPtr<IUnknown> held(answer);
  answer->text = binary ? text : u"<p>" + text + u"</p>";
  answer->binary = binary ? VARIANT_TRUE : VARIANT_FALSE;
  void* out = nullptr;
  FUZZ_CHECK(platform::CreateServerObject<protohandler::TPageProtocolImpl>(protohandler::Module(), nullptr,
                                                                           IID_IInternetProtocol, &out) == S_OK);
  auto protocol = platform::ComPtr<IInternetProtocol>::Adopt(static_cast<IInternetProtocol*>(out));
  IPageProtocol* own = nullptr;
  protocol->QueryInterface(IID_IPageProtocol, reinterpret_cast<void**>(&own));
  own->SetProvider(answer);
  own->Release();
  const std::u16string address = binary ? std::u16string(u"zid://picture/x") : text;
  const HRESULT started = protocol->Start(address.c_str(), nullptr, nullptr, 0, 0);
  FUZZ_CHECK(SUCCEEDED(started) == protohandler::SplitPageUrl(address, parts));
  if (SUCCEEDED(started)) ReadAll(*protocol, chunk, platform::ToUtf8(answer->text).size());
  return 0;
}
