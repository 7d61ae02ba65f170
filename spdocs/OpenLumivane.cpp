/*
 * Serves one COM call: EditDocument, reached through the vtable or by name through
 * InvokeEditDocument, turns a document address into a program start. It reads the folder first,
 * then runs ServerVersion, which blocks until the HTTP request has ended, and last launches the
 * program without waiting for it. The object itself keeps one piece of state, m_safety, which the
 * two IObjectSafety methods read and merge.
 */
#include "spdocs/OpenLumivane.h"

#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/Http.h"
#include "platform/base/Launch.h"
#include "platform/base/Registry.h"
#include "platform/base/Utf.h"

namespace spdocs {

namespace {

constexpr std::string_view kVersionHeader = "MicrosoftSharePointTeamServices";
constexpr DWORD kKeyRead = 0x20019;  // KEY_READ

// The folder value of the registry; false when the key or the value cannot be read.
bool ReadInstallFolder(std::string& folder) {
  platform::HKEY key = nullptr;
  if (platform::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kInstallKey, 0, kKeyRead, &key) != platform::ERROR_SUCCESS)
    return false;
  DWORD size = 0, type = 0;
  // The first query passes no buffer and yields the type and the size in bytes; a value of another
  // type than REG_SZ counts as unreadable.
  bool read =
      platform::RegQueryValueExW(key, kInstallValue, nullptr, &type, nullptr, &size) == platform::ERROR_SUCCESS &&
      type == platform::REG_SZ;
  // One unit more than the value needs, so the text ends in a zero even if the value was stored
  // without one: 10 bytes give 6 units.
  std::u16string text(size / sizeof(char16_t) + 1, u'\0');
  if (read) {
    read = platform::RegQueryValueExW(key, kInstallValue, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()),
                                      &size) == platform::ERROR_SUCCESS;
  }
  platform::RegCloseKey(key);
  if (!read) return false;
  text.resize(std::u16string_view(text.c_str()).size());  // up to its terminator
  folder = platform::ToUtf8(text);
  return true;
}

HRESULT InvokeEditDocument(IDispatch* self, const DISPPARAMS& params, VARIANT* result) {
  VARIANT location;
  platform::VariantInit(&location);
  HRESULT hr = platform::DispatchArgument(params, 0, VT_BSTR, location);
  VARIANT progId;
  platform::VariantInit(&progId);
  VARIANT_BOOL done = VARIANT_FALSE;
  // If the argument could not be fetched, hr is already a failure and bstrVal is not read. progId
  // stays empty because EditDocument ignores it.
  if (SUCCEEDED(hr)) hr = static_cast<IOpenLumivane*>(self)->EditDocument(location.bstrVal, progId, &done);
  platform::VariantClear(&location);
  // A caller that drops the result passes null; otherwise it gets VARIANT_FALSE on failure too.
  if (result) {
    platform::VariantInit(result);
    result->vt = VT_BOOL;
    result->boolVal = done;
  }
  return hr;
}

// The address as a request sends it: blanks, control characters and bytes beyond ASCII
// escaped (pages hand over document addresses as the user sees them).
std::string RequestUrl(const std::string& url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  // Unsigned, so bytes from 0x80 up do not turn negative and c >> 4 stays within 0 to 15. A '%'
  // passes unchanged, which keeps escapes already present: "a b%20c" becomes "a%20b%20c".
  for (const unsigned char c : url) {
    if (c > 0x20 && c < 0x7F) {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    }
  }
  return escaped;
}

HRESULT NotImplemented(IDispatch*, const DISPPARAMS&, VARIANT*) { return E_NOTIMPL; }

}  // namespace

// clang-format off
const platform::DispatchMember kOpenLumivaneMembers[] = {
    {u"CreateNewDocument", 1, NotImplemented}, {u"CreateNewDocument2", 2, NotImplemented},
    {u"EditDocument", 3, InvokeEditDocument},  {u"EditDocument2", 4, NotImplemented},
    {u"PromptedOnLastOpen", 5, NotImplemented}, {u"ViewDocument", 6, NotImplemented},
    {u"ViewDocument2", 7, NotImplemented},     {nullptr, 0, nullptr}};
// clang-format on

std::string ServerVersion(const std::string& url) {
  if (!platform::StartsWithNoCaseAscii(url, "http://") && !platform::StartsWithNoCaseAscii(url, "https://"))
    return std::string(kUnknownServerVersion);
  const std::string address = RequestUrl(url);
  platform::HttpRequest request;
  request.url = address;
  request.method = "GET";
  request.userAgent = "spdocs.dll";
  request.readBody = false;
  request.connectTimeoutMs = kConnectTimeoutMs;
  request.inactivitySeconds = kInactivitySeconds;
  const platform::HttpResponse response = platform::HttpSend(request);
  if (response.error == 0)
    for (const auto& [name, value] : response.headers)
      if (name == kVersionHeader) return value;  // the name exactly as written
  return std::string(kUnknownServerVersion);
}

// The cast to the exact base must come before the conversion to void*, since the two interfaces
// lie at different addresses in the object.
void* TOpenLumivaneImpl::Find(REFIID riid) {
  if (riid == Spdocs_tlb::IID_IOpenLumivane || riid == IID_IDispatch) return static_cast<IOpenLumivane*>(this);
  if (riid == platform::IID_IObjectSafety) return static_cast<platform::IObjectSafety*>(this);
  return nullptr;
}

HRESULT TOpenLumivaneImpl::EditDocument(BSTR documentLocation, VARIANT, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  std::string folder;
  if (!ReadInstallFolder(folder)) return E_FAIL;
  const std::string url = platform::ToUtf8(
      std::u16string_view(documentLocation ? documentLocation : u"", platform::SysStringLen(documentLocation)));
  // The folder ends with its separator: the program's name follows it directly.
  const std::vector<std::string> argv = {folder + "lv", url, "-EditDocument", ServerVersion(url)};
  // Success means that the program was started, not that it opened the document.
  if (!platform::LaunchDetached(argv)) return E_FAIL;
  *result = VARIANT_TRUE;
  return S_OK;
}

HRESULT TOpenLumivaneImpl::GetInterfaceSafetyOptions(REFIID riid, DWORD* supported, DWORD* enabled) {
  return platform::GetSafetyOptions(static_cast<IOpenLumivane*>(this), riid, m_safety, supported, enabled);
}

HRESULT TOpenLumivaneImpl::SetInterfaceSafetyOptions(REFIID riid, DWORD mask, DWORD enabled) {
  void* answered = nullptr;
  // Asks only whether the object answers riid; the reference gained is given back at once.
  if (FAILED(QueryInterface(riid, &answered)) || !answered) return E_NOINTERFACE;
  static_cast<IUnknown*>(answered)->Release();
  if (mask & ~platform::kSafeForScripting) return E_FAIL;
  // Bits outside the mask keep their value: 1 merged with mask 2 and enabled 2 gives 3.
  m_safety = platform::MergeSafetyOptions(m_safety, mask, enabled);
  return S_OK;
}

}  // namespace spdocs
