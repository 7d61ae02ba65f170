#pragma once
// The "zid" page protocol: a protocol object per request that splits the address, asks the
// view's provider once for the page and hands the browser the whole answer at once, and
// the one class object of the process that gives each new protocol object its start page
// and provider.
//
// Text stays UTF-8 on its whole way: the page given to SetHTML, the provider's answer and
// the bytes served (the browser reads UTF-8), and the address keeps every character. Only
// "%20" is decoded in the address, because pages write names unescaped. A binary answer is
// base64 text; characters outside the alphabet are skipped. A protocol object is used on
// the thread that made it; the class object may be shared.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/base/ComServer.h"
#include "platform/html/browser/UrlMon.h"
#include "protohandler/PageProtocolTlb.h"

namespace protohandler {

// The page served when nothing else is: no provider, or one that left the answer alone.
inline constexpr std::string_view kNoDataPage = "<html><body>No Data</body></html>";

// The parts of a "zid" address: the scheme before the first "://", the domain up to the
// first backslash (or, when there is none, the first slash) and the item after it.
struct PageUrl {
  std::u16string url;  // with every "%20" replaced by a blank
  std::u16string protocol;
  std::u16string domain;
  std::u16string item;
};
// False when the scheme or the domain is empty (no "://" at all included).
bool SplitPageUrl(std::u16string_view address, PageUrl& parts);

// The module of the library (its class table and lock count).
platform::ServerModule& Module();

// The late-bound members of the two interfaces (names and dispids as declared).
extern const platform::DispatchMember kPageProtocolMembers[];
extern const platform::DispatchMember kPageProtocolInitMembers[];

class TPageProtocolImpl final
    : public platform::ServerObject<platform::DualInterface<IPageProtocol, kPageProtocolMembers>, IInternetProtocol> {
 public:
  TPageProtocolImpl(platform::ServerModule& module, IUnknown* outer);
  ~TPageProtocolImpl() override;

  // IInternetProtocolRoot
  HRESULT Start(LPCOLESTR url, IInternetProtocolSink* sink, IInternetBindInfo* bindInfo, DWORD flags,
                uintptr_t reserved) override;
  HRESULT Continue(PROTOCOLDATA*) override { return S_OK; }
  HRESULT Abort(HRESULT reason, DWORD options) override;
  HRESULT Terminate(DWORD options) override;
  HRESULT Suspend() override { return S_OK; }
  HRESULT Resume() override { return S_OK; }
  // IInternetProtocol
  HRESULT Read(void* buffer, ULONG size, ULONG* read) override;
  HRESULT Seek(LONGLONG, DWORD, ULONGLONG*) override { return S_OK; }
  HRESULT LockRequest(DWORD) override { return S_OK; }
  HRESULT UnlockRequest() override { return S_OK; }
  // IPageProtocol
  HRESULT SetHTML(BSTR html) override;
  HRESULT SetProvider(IUnknown* provider) override;

  const PageUrl& Url() const { return m_url; }

 private:
  void* Find(REFIID riid) override;
  void AskProvider();
  void DecodeAnswer(std::u16string_view answer);
  void PrepareAnswer();

  PageUrl m_url;
  VARIANT_BOOL m_binary = VARIANT_FALSE;
  std::string m_pageData{kNoDataPage};         // UTF-8
  std::unique_ptr<unsigned char[]> m_decoded;  // the binary answer
  uint32_t m_decodedLength = 0;
  const unsigned char* m_readPointer = nullptr;
  uint32_t m_totalLength = 0;
  uint32_t m_readPosition = 0;
  platform::ComPtr<IInternetProtocolSink> m_sink;
  platform::ComPtr<IPageProtocolProvider> m_provider;
};

// The class object of PageProtocol: one per process, holding a lock on the module for its
// whole life. Thread-safe: its count is atomic and its HTML and provider are guarded.
class TPageProtocolClassFactoryImpl final
    : public IClassFactory,
      public platform::DualInterface<IPageProtocolInit, kPageProtocolInitMembers> {
 public:
  TPageProtocolClassFactoryImpl();
  ~TPageProtocolClassFactoryImpl() override;

  HRESULT QueryInterface(REFIID riid, void** out) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override;
  // IClassFactory
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** out) override;
  HRESULT LockServer(BOOL lock) override;
  // IPageProtocolInit
  HRESULT SetHTML(BSTR html) override;
  HRESULT SetProvider(IUnknown* provider) override;

 private:
  std::atomic<ULONG> m_refs{0};
  std::mutex m_lock;
  std::u16string m_html;
  platform::ComPtr<IPageProtocolProvider> m_provider;
};

}  // namespace protohandler
