// Pages of outside content through the browser (with their frames and an xml-stylesheet
// transform of their own bytes): bytes served by a registered protocol in
// chunks of a size the input picks, loaded as an untrusted page (no scripts), then the
// same bytes as text through VariantChangeType to each scalar type.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/browser/UrlMon.h"

namespace {

// What the current run serves. The data pointer refers to the caller's buffer without a copy, so
// it is good only during that run.
struct Input {
  const uint8_t* data;
  size_t size;
  size_t chunk;
};
// Global because the factory is registered once and creates its protocol objects without
// arguments.
Input g_input;

// Serves the input's bytes whatever address is asked for, so a frame or stylesheet under this
// scheme gets the same bytes as the page. Each object keeps its own read position.
class Protocol final : public IInternetProtocol {
 public:
  HRESULT QueryInterface(REFIID riid, void** p) override {
    if (riid == IID_IUnknown || riid == IID_IInternetProtocol || riid == IID_IInternetProtocolRoot) {
      *p = static_cast<IInternetProtocol*>(this);
      AddRef();
      return S_OK;
    }
    *p = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }
  // All bytes are in memory already, so the final data notice and the result both go out before
  // Start returns, and Continue has nothing left to do.
  HRESULT Start(LPCOLESTR, IInternetProtocolSink* sink, IInternetBindInfo*, DWORD, uintptr_t) override {
    sink->ReportData(BSCF_LASTDATANOTIFICATION, ULONG(g_input.size), ULONG(g_input.size));
    sink->ReportResult(S_OK, 0, nullptr);
    return S_OK;
  }
  HRESULT Continue(PROTOCOLDATA*) override { return S_OK; }
  HRESULT Abort(HRESULT, DWORD) override { return S_OK; }
  HRESULT Terminate(DWORD) override { return S_OK; }
  HRESULT Suspend() override { return S_OK; }
  HRESULT Resume() override { return S_OK; }
  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    // With a chunk of 4, ten bytes and a large buffer, the reads give 4, 4 and 2 bytes. The third
    // returns S_FALSE together with its bytes, not on an extra empty read.
    size_t n = std::min({size_t(size), g_input.chunk, g_input.size - at_});
    std::memcpy(buffer, g_input.data + at_, n);
    at_ += n;
    *read = ULONG(n);
    return at_ < g_input.size ? S_OK : S_FALSE;
  }
  HRESULT Seek(LONGLONG, DWORD, ULONGLONG*) override { return S_OK; }
  HRESULT LockRequest(DWORD) override { return S_OK; }
  HRESULT UnlockRequest() override { return S_OK; }

 private:
  size_t at_ = 0;
  // Starts at zero because the QueryInterface call in CreateInstance takes the first reference.
  ULONG refs_ = 0;
};

// The one instance is a function static, so the counts are fixed and Release never deletes it.
class Factory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID, void** p) override {
    *p = this;
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown*, REFIID riid, void** p) override { return (new Protocol)->QueryInterface(riid, p); }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 64 * 1024) return 0;
  static Factory factory;
  // Runs once per process; later inputs reuse the registration and change only g_input.
  static bool registered = [] {
    IInternetSession* session = nullptr;
    html::browser::CoInternetGetSession(0, &session, 0);
    session->RegisterNameSpace(&factory, CLSID_NULL, u"zid", 0, nullptr, 0);
    return true;
  }();
  (void)registered;
  // The first byte picks a chunk of 1 to 256 bytes. Without the added one, a zero chunk would make
  // Read return S_OK forever without advancing.
  g_input = {data + 1, size - 1, size_t(data[0]) + 1};
  {
    html::browser::HtmlBrowser browser;
    browser.desktopOpener = [](const std::u16string&) {};
    browser.Navigate(u"zid://page/item");
  }
  std::u16string text = platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  VARIANT in;
  platform::VariantInit(&in);
  in.vt = VT_BSTR;
  // The length is passed explicitly, so NULs inside the text stay part of the string.
  in.bstrVal = platform::SysAllocStringLen(text.data(), UINT(text.size()));
  for (VARTYPE vt : {VT_I2, VT_I4, VT_R4, VT_R8, VT_BOOL, VT_UI1, VT_UI4, VT_I8, VT_UI8, VT_DATE}) {
    VARIANT out;
    platform::VariantInit(&out);
    // Only a value that converted is turned back into text. The text is not compared with the
    // input, since a number need not keep its spelling.
    if (platform::VariantChangeType(&out, &in, 0, vt) == S_OK) {
      VARIANT back;
      platform::VariantInit(&back);
      platform::VariantChangeType(&back, &out, 0, VT_BSTR);
      platform::VariantClear(&back);
    }
    platform::VariantClear(&out);
  }
  platform::VariantClear(&in);
  return 0;
}
