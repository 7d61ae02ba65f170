// A 4 MB binary answer served by the page protocol: the provider hands over the base64
// text, the protocol decodes it and the browser reads it in 64 KB chunks; against OpenSSL's
// EVP_DecodeBlock on the same text.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/ComObject.h"
#include "platform/base/ComPtr.h"
#include "protohandler/PageProtocol.h"

namespace {

// Both benchmarks decode the same base64 text from Text() and report their rate in these decoded
// bytes, not in characters of base64, so the two throughput figures compare directly.
constexpr int kBytes = 4 * 1024 * 1024;
constexpr ULONG kChunk = 64 * 1024;

// Built on the first call and then shared; both benchmarks make that call before their timed loop,
// so generating and encoding stay out of the measurement.
const std::string& Text() {
  static const std::string text = [] {
    std::vector<unsigned char> bytes(kBytes);
    // A fixed nonzero seed gives the same bytes in every run; from zero, the shifts and xors below
    // would yield zeros for ever.
    uint32_t x = 2463534242u;
    for (unsigned char& b : bytes) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      b = static_cast<unsigned char>(x);
    }
    // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
    // appends: 4 * 1398102 + 1 = 5592409. The resize then cuts the text to the returned 5592408,
    // dropping the NUL.
    std::string out(4 * ((kBytes + 2) / 3) + 1, '\0');
    out.resize(
        static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), kBytes)));
    return out;
  }();
  return text;
}

// The view's provider: the picture's text, as the view keeps it.
struct Picture final : platform::ComObject<IPageProtocolProvider> {
  // Base64 is plain ASCII, so widening char by char gives correct UTF-16.
  std::u16string text{Text().begin(), Text().end()};
  HRESULT GetData(BSTR, BSTR, BSTR, BSTR, VARIANT_BOOL* isBinary, BSTR* data) override {
    // Whatever string the caller passes in is released first, so *data must be null or a valid
    // BSTR on entry.
    platform::SysFreeString(*data);
    *data = platform::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    *isBinary = VARIANT_TRUE;
    return S_OK;
  }
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IPageProtocolProvider ? static_cast<IPageProtocolProvider*>(this)
                                                                     : nullptr;
  }
};

void BM_PageProtocolBinaryAnswer(benchmark::State& state) {
  auto* picture = new Picture;
  // Keeps the provider alive through all iterations, since each protocol object lives for only
  // one.
  platform::ComPtr<IUnknown> held(picture);
  std::vector<char> buffer(kChunk);
  for (auto _ : state) {
    void* out = nullptr;
    platform::CreateServerObject<protohandler::TPageProtocolImpl>(protohandler::Module(), nullptr,
                                                                  IID_IInternetProtocol, &out);
    auto protocol = platform::ComPtr<IInternetProtocol>::Adopt(static_cast<IInternetProtocol*>(out));
    IPageProtocol* own = nullptr;
    protocol->QueryInterface(IID_IPageProtocol, reinterpret_cast<void**>(&own));
    own->SetProvider(picture);
    own->Release();
    protocol->Start(u"zid://picture/x", nullptr, nullptr, 0, 0);
    size_t total = 0;
    // Stops at the first result other than S_OK, be it the end of the data or an error.
    for (ULONG read = 0; protocol->Read(buffer.data(), kChunk, &read) == S_OK; read = 0) total += read;
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kBytes});
}
BENCHMARK(BM_PageProtocolBinaryAnswer)->Unit(benchmark::kMillisecond);

void BM_OpenSslDecodeBlock(benchmark::State& state) {
  // Larger than needed: decoding writes three bytes per four characters, 4194306 here with the
  // padding counted.
  std::vector<unsigned char> out(Text().size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(Text().data()),
                                             static_cast<int>(Text().size())));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kBytes});
}
BENCHMARK(BM_OpenSslDecodeBlock)->Unit(benchmark::kMillisecond);

}  // namespace
