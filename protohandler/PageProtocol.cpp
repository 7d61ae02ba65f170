/*
 * Answers a browser's request from memory: the address is split, the provider may replace the held
 * page, and Read serves the result in pieces. Start does all the work before it reports to the
 * sink. Text and decoded binary end up behind the same read pointer, length and position, so Read
 * need not tell them apart. The class object keeps a start page and a provider under its lock and
 * copies both into the objects it creates; objects made earlier keep what they were given.
 */
#include "protohandler/PageProtocol.h"

#include <cstring>

#include "groundwork/Base64.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"

namespace protohandler {

namespace {

constexpr DWORD kParseUrlOnly = 1;  // PI_PARSE_URL: the address is checked, nothing is served

// The provider's interface of `object`, or null.
platform::ComPtr<IPageProtocolProvider> ProviderOf(IUnknown* object) {
  IPageProtocolProvider* provider = nullptr;
  // QueryInterface hands over a counted reference, which Adopt takes without counting again; a
  // failed query gives none, so the pointer is cleared first.
  if (object && FAILED(object->QueryInterface(IID_IPageProtocolProvider, reinterpret_cast<void**>(&provider))))
    provider = nullptr;
  return platform::ComPtr<IPageProtocolProvider>::Adopt(provider);
}

}  // namespace

// clang-format off
const platform::DispatchMember kPageProtocolMembers[] = {
    {u"SetHTML", 0x60020000, platform::InvokeMethod<IPageProtocol, BSTR, &IPageProtocol::SetHTML>},
    {u"SetProvider", 0x60020001, platform::InvokeMethod<IPageProtocol, IUnknown*, &IPageProtocol::SetProvider>},
    {nullptr, 0, nullptr}};
const platform::DispatchMember kPageProtocolInitMembers[] = {
    {u"SetHTML", 1, platform::InvokeMethod<IPageProtocolInit, BSTR, &IPageProtocolInit::SetHTML>},
    {u"SetProvider", 2, platform::InvokeMethod<IPageProtocolInit, IUnknown*, &IPageProtocolInit::SetProvider>},
    {nullptr, 0, nullptr}};
// clang-format on

bool SplitPageUrl(std::u16string_view address, PageUrl& parts) {
  parts = PageUrl{};
  parts.url.reserve(address.size());
  for (size_t i = 0; i < address.size(); ++i) {
    // Near the end substr yields fewer than three units and cannot match. Output is not scanned
    // again: "a%2520b" stays as it is, since its only percent sign is followed by 25.
    if (address.substr(i, 3) == u"%20") {
      parts.url += u' ';
      i += 2;
    } else {
      parts.url += address[i];
    }
  }
  const size_t scheme = parts.url.find(u"://");
  if (scheme == std::u16string::npos) return false;
  parts.protocol = parts.url.substr(0, scheme);
  std::u16string_view rest = std::u16string_view(parts.url).substr(scheme + 3);
  size_t separator = rest.find(u'\\');
  if (separator == std::u16string_view::npos) separator = rest.find(u'/');
  parts.domain = rest.substr(0, separator);
  if (separator != std::u16string_view::npos) parts.item = rest.substr(separator + 1);
  return !parts.protocol.empty() && !parts.domain.empty();
}

// ---- The protocol object ----

TPageProtocolImpl::TPageProtocolImpl(platform::ServerModule& module, IUnknown* outer) : ServerObject(module, outer) {}

TPageProtocolImpl::~TPageProtocolImpl() = default;

void* TPageProtocolImpl::Find(REFIID riid) {
  if (riid == IID_IPageProtocol || riid == IID_IDispatch) return static_cast<IPageProtocol*>(this);
  if (riid == IID_IInternetProtocol) return static_cast<IInternetProtocol*>(this);
  return nullptr;  // IInternetProtocolRoot alone is not answered
}

HRESULT TPageProtocolImpl::SetHTML(BSTR html) {
  // A null BSTR has length 0, so null and empty text both bring back the No Data page.
  const UINT length = platform::SysStringLen(html);
  m_pageData = length ? platform::ToUtf8(std::u16string_view(html, length)) : std::string(kNoDataPage);
  return S_OK;
}

HRESULT TPageProtocolImpl::SetProvider(IUnknown* provider) {
  m_provider = ProviderOf(provider);
  return S_OK;
}

HRESULT TPageProtocolImpl::Start(LPCOLESTR url, IInternetProtocolSink* sink, IInternetBindInfo*, DWORD flags,
                                 uintptr_t) {
  m_sink = platform::ComPtr<IInternetProtocolSink>(sink);
  if (!SplitPageUrl(url ? std::u16string_view(url) : std::u16string_view(), m_url)) return INET_E_INVALID_URL;
  if (flags == kParseUrlOnly) return S_OK;
  // Order matters: PrepareAnswer reads what AskProvider stored, and ReportData comes last because
  // the sink may call Read from inside it.
  AskProvider();
  PrepareAnswer();
  if (m_sink) {
    m_sink->ReportData(BSCF_FIRSTDATANOTIFICATION | BSCF_LASTDATANOTIFICATION | BSCF_DATAFULLYAVAILABLE, m_totalLength,
                       m_totalLength);
    m_sink->ReportResult(S_OK, 0, nullptr);
  }
  return S_OK;
}

void TPageProtocolImpl::AskProvider() {
  if (!m_provider) return;
  ATL::CComBSTR url(m_url.url.c_str()), protocol(m_url.protocol.c_str()), domain(m_url.domain.c_str()),
      item(m_url.item.c_str());
  ATL::CComBSTR data(platform::FromUtf8(m_pageData).c_str());
  // The provider gets the address of the string itself, so it may free and replace it; the
  // CComBSTR frees whichever is left. If the provider fails without touching it, the held page is
  // served.
  m_provider->GetData(url, protocol, domain, item, &m_binary, &data.m_str);
  const std::u16string_view answer(data.m_str ? data.m_str : u"", data.Length());
  if (m_binary == VARIANT_TRUE)
    DecodeAnswer(answer);
  else
    m_pageData = platform::ToUtf8(answer);
}

// Base64 text, decoded straight from the provider's string: every unit beyond ASCII is
// outside the alphabet and skipped like any other.
void TPageProtocolImpl::DecodeAnswer(std::u16string_view answer) {
  base64 codec;
  const int count = static_cast<int>(answer.size());
  int size = codec.decoded_length(count);
  m_decoded.reset(new unsigned char[static_cast<size_t>(size) + 1]);  // not cleared: every byte served is written
  // size goes in as the estimate from decoded_length and comes back as the count written, which is
  // the length served.
  codec.decode(answer.data(), count, m_decoded.get(), &size);
  m_decodedLength = static_cast<uint32_t>(size);
}

void TPageProtocolImpl::PrepareAnswer() {
  m_readPosition = 0;
  if (m_binary != VARIANT_TRUE) {
    m_decoded.reset();
    m_totalLength = static_cast<uint32_t>(m_pageData.size());
    m_readPointer = reinterpret_cast<const unsigned char*>(m_pageData.data());
    return;
  }
  m_totalLength = m_decodedLength;
  m_readPointer = m_decoded.get();
}

HRESULT TPageProtocolImpl::Abort(HRESULT reason, DWORD) {
  // An abort must not look like success, so a succeeding reason such as S_OK is replaced by
  // E_ABORT.
  if (m_sink) m_sink->ReportResult(FAILED(reason) ? reason : E_ABORT, 0, nullptr);
  return S_OK;
}

HRESULT TPageProtocolImpl::Terminate(DWORD) {
  // Only the sink is let go; the page and the read position stay, so Read still works afterwards.
  m_sink = nullptr;
  return S_OK;
}

// The last bytes come together with S_FALSE: three bytes read one at a time give S_OK, S_OK,
// S_FALSE. Before a Start both counters are 0, so the first call ends at once with nothing copied.
HRESULT TPageProtocolImpl::Read(void* buffer, ULONG size, ULONG* read) {
  ULONG copied = 0;
  if (m_readPosition < m_totalLength && buffer) {
    copied = std::min<ULONG>(m_totalLength - m_readPosition, size);
    if (copied) std::memcpy(buffer, m_readPointer, copied);
    m_readPosition += copied;
    m_readPointer += copied;
  }
  if (read) *read = copied;
  return m_readPosition == m_totalLength ? S_FALSE : S_OK;
}

// ---- The class object ----

TPageProtocolClassFactoryImpl::TPageProtocolClassFactoryImpl() { LockServer(TRUE); }

TPageProtocolClassFactoryImpl::~TPageProtocolClassFactoryImpl() {
  // Released by hand before the unlock, since members are destroyed only after this body and the
  // module should still be locked when the provider goes.
  m_provider = nullptr;
  LockServer(FALSE);
}

HRESULT TPageProtocolClassFactoryImpl::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (riid == IID_IUnknown || riid == IID_IClassFactory)
    *out = static_cast<IClassFactory*>(this);
  else if (riid == IID_IPageProtocolInit)
    *out = static_cast<IPageProtocolInit*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG TPageProtocolClassFactoryImpl::Release() {
  const ULONG n = --m_refs;
  if (n == 0) delete this;
  return n;
}

HRESULT TPageProtocolClassFactoryImpl::CreateInstance(IUnknown* outer, REFIID riid, void** out) {
  const HRESULT hr = platform::CreateServerObject<TPageProtocolImpl>(Module(), outer, riid, out);
  if (FAILED(hr) || !*out) return hr;
  // The new object's own interface, reached through its inner IUnknown when aggregated.
  IUnknown* made = static_cast<IUnknown*>(*out);
  IPageProtocol* protocol = nullptr;
  if (SUCCEEDED(made->QueryInterface(IID_IPageProtocol, reinterpret_cast<void**>(&protocol))) && protocol) {
    std::lock_guard<std::mutex> guard(m_lock);
    ATL::CComBSTR html(m_html.c_str());
    protocol->SetHTML(html);
    protocol->SetProvider(m_provider.get());
    protocol->Release();
  }
  return hr;
}

HRESULT TPageProtocolClassFactoryImpl::LockServer(BOOL lock) {
  if (lock)
    Module().Lock();
  else
    Module().Unlock();
  return S_OK;
}

HRESULT TPageProtocolClassFactoryImpl::SetHTML(BSTR html) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_html.assign(html ? html : u"", platform::SysStringLen(html));
  return S_OK;
}

HRESULT TPageProtocolClassFactoryImpl::SetProvider(IUnknown* provider) {
  platform::ComPtr<IPageProtocolProvider> kept = ProviderOf(provider);
  // Declared after kept, so it unlocks first: the old provider, swapped into kept, is released
  // outside the lock, where its Release may call back here.
  std::lock_guard<std::mutex> guard(m_lock);
  std::swap(m_provider, kept);
  return S_OK;
}

}  // namespace protohandler
