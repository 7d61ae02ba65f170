/*
 * Checks the page protocol from the inside out: address splitting, then single protocol objects,
 * then the class object and module, and last a page loaded by the browser through the registered
 * class. Most tests make a protocol object with NewProtocol, call Start with a recording sink or
 * none, and compare what ReadAll collects. The fake sink and provider log their calls, so a test
 * can also show that nothing was called. The class object is shared by the whole process, so tests
 * that give it a provider take it back before they end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "groundwork/Base64.h"
#include "platform/base/ComActivation.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComObject.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/mshtml/MsHtml.h"
#include "protohandler/PageProtocol.h"
#include "testkit/TestFiles.h"

extern "C" {
// The module's entry points, declared here with C linkage so that the names match the exported
// ones.
HRESULT DllCanUnloadNow();
HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** out);
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
}

namespace {

using platform::ComPtr;
using protohandler::PageUrl;
using protohandler::TPageProtocolImpl;

// What the protocol reported, in order.
struct RecordingSink final : platform::ComObject<IInternetProtocolSink> {
  std::vector<std::string> log;
  HRESULT Switch(PROTOCOLDATA*) override {
    log.push_back("switch");
    return S_OK;
  }
  HRESULT ReportProgress(ULONG, LPCOLESTR) override {
    log.push_back("progress");
    return S_OK;
  }
  HRESULT ReportData(DWORD flags, ULONG progress, ULONG progressMax) override {
    // Flags are logged as a decimal sum: first (1), last (4) and fully available (8) together give
    // the 13 that the tests expect.
    log.push_back("data " + std::to_string(flags) + " " + std::to_string(progress) + "/" + std::to_string(progressMax));
    return S_OK;
  }
  HRESULT ReportResult(HRESULT result, DWORD, LPCOLESTR) override {
    log.push_back("result " + std::to_string(result));
    return S_OK;
  }
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IInternetProtocolSink ? static_cast<IInternetProtocolSink*>(this)
                                                                     : nullptr;
  }
};

// Answers with its text (none: leaves the answer alone) and records what it was asked.
struct Provider final : platform::ComObject<IPageProtocolProvider> {
  bool answer = true;
  std::u16string text;
  VARIANT_BOOL binary = VARIANT_FALSE;
  std::vector<std::u16string> asked;  // url, protocol, domain, item, the data on entry
  int calls = 0;
  HRESULT GetData(BSTR url, BSTR protocol, BSTR domain, BSTR item, VARIANT_BOOL* isBinary, BSTR* data) override {
    ++calls;
    // Copied on entry, before *data is freed below. A null BSTR is a valid empty string, hence the
    // check on item.
    asked = {url, protocol, domain, item ? item : u"", *data};
    // Fails only after recording, so a test can see that the call was made while the held page
    // stayed untouched.
    if (!answer) return E_FAIL;
    // The string belongs to the provider once it replaces it; without this the old one would leak.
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

ComPtr<IClassFactory> ClassObject() {
  void* out = nullptr;
  EXPECT_EQ(DllGetClassObject(CLSID_PageProtocol, IID_IClassFactory, &out), S_OK);
  return ComPtr<IClassFactory>::Adopt(static_cast<IClassFactory*>(out));
}

// Makes the object without the class object, so no start page or provider set there can reach it.
// A null html skips SetHTML and keeps the built-in No Data page.
ComPtr<IInternetProtocol> NewProtocol(IUnknown* provider = nullptr, const char16_t* html = nullptr) {
  void* out = nullptr;
  EXPECT_EQ(
      platform::CreateServerObject<TPageProtocolImpl>(protohandler::Module(), nullptr, IID_IInternetProtocol, &out),
      S_OK);
  auto protocol = ComPtr<IInternetProtocol>::Adopt(static_cast<IInternetProtocol*>(out));
  IPageProtocol* own = nullptr;
  // Takes a second reference for the setup calls, given back below; the returned pointer keeps the
  // first.
  protocol->QueryInterface(IID_IPageProtocol, reinterpret_cast<void**>(&own));
  if (html) own->SetHTML(ATL::CComBSTR(html));
  own->SetProvider(provider);
  own->Release();
  return protocol;
}

// Reads everything in pieces of `chunk`, with the result of each call.
std::string ReadAll(IInternetProtocol& protocol, ULONG chunk, std::vector<HRESULT>* results = nullptr) {
  std::string bytes;
  std::vector<char> buffer(chunk);
  // The bound ends the loop, and so the test, should Read never return S_FALSE.
  for (int guard = 0; guard < 100000; ++guard) {
    ULONG read = 0;
    const HRESULT hr = protocol.Read(buffer.data(), chunk, &read);
    // Appended before the result is looked at, because the final piece arrives together with
    // S_FALSE.
    bytes.append(buffer.data(), read);
    if (results) results->push_back(hr);
    if (hr == S_FALSE) break;
  }
  return bytes;
}

TEST(PageProtocol, SplitsTheAddressAtItsFirstSeparator) {
  struct Case {
    const char16_t* address;
    bool valid;
    const char16_t *protocol, *domain, *item;
  };
  const Case cases[] = {
      {u"zid://blank", true, u"zid", u"blank", u""},
      {u"zid://picture/abc/x.png", true, u"zid", u"picture", u"abc/x.png"},
      {u"zid://form\\a/b", true, u"zid", u"form", u"a/b"},  // a backslash wins over an earlier slash
      {u"zid://a/b\\c", true, u"zid", u"a/b", u"c"},
      {u"zid://picture/a%20b", true, u"zid", u"picture", u"a b"},
      {u"zid://picture/a%2520b", true, u"zid", u"picture", u"a%2520b"},  // no other escape is decoded
      {u"zid://picture/%41", true, u"zid", u"picture", u"%41"},
      {u"zid://Grüße/€ x", true, u"zid", u"Grüße", u"€ x"},  // every character is kept
      {u"zid://form/", true, u"zid", u"form", u""},
      {u"zid:///x", false, u"zid", u"", u"x"},
      {u"zid:x", false, u"", u"", u""},
      {u"://x", false, u"", u"x", u""},
      {u"", false, u"", u"", u""},
  };
  for (const Case& c : cases) {
    PageUrl parts;
    EXPECT_EQ(protohandler::SplitPageUrl(c.address, parts), c.valid) << platform::ToUtf8(c.address);
    // For invalid addresses only the result is compared; their part columns are not checked.
    if (!c.valid) continue;
    EXPECT_EQ(parts.protocol, c.protocol);
    EXPECT_EQ(parts.domain, c.domain);
    EXPECT_EQ(parts.item, c.item);
  }
}

TEST(PageProtocol, WithoutAProviderServesTheNoDataPageAtOnce) {
  auto protocol = NewProtocol();
  auto* sink = new RecordingSink;
  // Keeps the sink alive for the checks through the raw pointer, also after Terminate has dropped
  // the protocol's own reference.
  ComPtr<IInternetProtocolSink> held(sink);
  ASSERT_EQ(protocol->Start(u"zid://blank", sink, nullptr, 0, 0), S_OK);
  // The No Data page is 33 bytes long; progress equals the maximum because the whole answer is
  // ready at once.
  EXPECT_EQ(sink->log, (std::vector<std::string>{"data 13 33/33", "result 0"}));
  std::vector<HRESULT> results;
  EXPECT_EQ(ReadAll(*protocol, 1000, &results), "<html><body>No Data</body></html>");
  EXPECT_EQ(results, std::vector<HRESULT>{S_FALSE});  // everything, and the end, in one call
  EXPECT_EQ(protocol->Terminate(0), S_OK);
  EXPECT_EQ(ReadAll(*protocol, 10), "");  // the data was handed out; Terminate keeps it
}

TEST(PageProtocol, ReadHandsOutTheLastByteWithTheEnd) {
  auto protocol = NewProtocol(nullptr, u"abc");
  // A null sink is allowed: nothing is reported, but the page is prepared and can be read.
  ASSERT_EQ(protocol->Start(u"zid://form", nullptr, nullptr, 0, 0), S_OK);
  std::vector<HRESULT> results;
  EXPECT_EQ(ReadAll(*protocol, 1, &results), "abc");
  EXPECT_EQ(results, (std::vector<HRESULT>{S_OK, S_OK, S_FALSE}));
  // Starts at 7 to show that Read writes the count even when it copies nothing.
  ULONG read = 7;
  EXPECT_EQ(protocol->Read(nullptr, 0, &read), S_FALSE);  // past the end
  EXPECT_EQ(read, 0u);
}

TEST(PageProtocol, BadAddressesFailWithoutAReport) {
  // An empty domain, a missing "://" and an empty address, each refused before the provider or the
  // sink is called.
  for (const char16_t* address : {u"zid:///x", u"zid:x", u""}) {
    auto* provider = new Provider;
    ComPtr<IUnknown> held(provider);
    auto protocol = NewProtocol(provider);
    auto* sink = new RecordingSink;
    ComPtr<IInternetProtocolSink> heldSink(sink);
    EXPECT_EQ(protocol->Start(address, sink, nullptr, 0, 0), INET_E_INVALID_URL);
    EXPECT_TRUE(sink->log.empty());
    EXPECT_EQ(provider->calls, 0);
  }
}

TEST(PageProtocol, ParsingOnlyAsksNothingAndServesNothing) {
  auto* provider = new Provider;
  ComPtr<IUnknown> held(provider);
  auto protocol = NewProtocol(provider);
  auto* sink = new RecordingSink;
  ComPtr<IInternetProtocolSink> heldSink(sink);
  EXPECT_EQ(protocol->Start(u"zid://form/x", sink, nullptr, /*flags=*/1, 0), S_OK);
  EXPECT_EQ(provider->calls, 0);
  EXPECT_TRUE(sink->log.empty());
  // Start returned before preparing an answer, so length and position are both still 0 and the
  // first Read ends.
  EXPECT_EQ(ReadAll(*protocol, 100), "");
}

// The provider sees the decoded address and its parts, and the page it would replace;
// its text is served as UTF-8, its answer left alone or a failure serve what was held.
TEST(PageProtocol, ServesTheProvidersTextAsUtf8) {
  auto* provider = new Provider;
  ComPtr<IUnknown> held(provider);
  provider->text = u"<body>Grüße €</body>";
  auto protocol = NewProtocol(provider, u"start");
  // The backslash comes after the slash but still separates, so the domain is "picture/a b" and
  // only the last letter is the item.
  ASSERT_EQ(protocol->Start(u"zid://picture/a%20b\\Ü", nullptr, nullptr, 0, 0), S_OK);
  EXPECT_EQ(provider->asked,
            (std::vector<std::u16string>{u"zid://picture/a b\\Ü", u"zid", u"picture/a b", u"Ü", u"start"}));
  // Pieces of 4 cut through a character: the euro sign takes bytes 14 to 16, so its last byte
  // comes in the next piece. The expected literal is split after \x9F because the e that follows
  // would be read as another hex digit.
  EXPECT_EQ(ReadAll(*protocol, 4),
            "<body>Gr\xC3\xBC\xC3\x9F"
            "e \xE2\x82\xAC</body>");

  // The provider now returns a failure and leaves the string alone; Start still succeeds and
  // serves the page it held.
  provider->answer = false;
  auto failed = NewProtocol(provider);
  ASSERT_EQ(failed->Start(u"zid://form", nullptr, nullptr, 0, 0), S_OK);
  EXPECT_EQ(ReadAll(*failed, 100), protohandler::kNoDataPage);

  provider->answer = true;
  // An empty answer is still an answer: it replaces the page with zero bytes, whereas SetHTML with
  // empty text brings back the No Data page.
  provider->text.clear();
  auto empty = NewProtocol(provider);
  auto* sink = new RecordingSink;
  ComPtr<IInternetProtocolSink> heldSink(sink);
  ASSERT_EQ(empty->Start(u"zid://form", sink, nullptr, 0, 0), S_OK);
  EXPECT_EQ(sink->log.front(), "data 13 0/0");
  std::vector<HRESULT> results;
  EXPECT_EQ(ReadAll(*empty, 100, &results), "");
  EXPECT_EQ(results, std::vector<HRESULT>{S_FALSE});
}

TEST(PageProtocol, BinaryAnswersAreDecodedOnlyForTrue) {
  std::string bytes;
  // 7 shares no factor with 256, so the first 256 steps produce every byte value once, zero
  // included; the other 44 repeat.
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 7);
  base64 codec;
  // This length only sizes the buffer; encode puts the count it wrote into size, and the resize
  // below cuts the text to it.
  int size = codec.encoded_length(static_cast<int>(bytes.size()));
  std::string text(static_cast<size_t>(size), '\0');
  ASSERT_TRUE(codec.encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                           text.data(), &size));  // with line breaks, which are skipped
  text.resize(static_cast<size_t>(size));
  auto* provider = new Provider;
  ComPtr<IUnknown> held(provider);
  provider->text = platform::FromUtf8(" " + text + " !");  // stray characters are skipped too
  provider->binary = VARIANT_TRUE;
  auto protocol = NewProtocol(provider);
  auto* sink = new RecordingSink;
  ComPtr<IInternetProtocolSink> heldSink(sink);
  ASSERT_EQ(protocol->Start(u"zid://picture/x", sink, nullptr, 0, 0), S_OK);
  // 300 is the count of decoded bytes, although the text is longer and holds characters that are
  // skipped.
  EXPECT_EQ(sink->log.front(), "data 13 300/300");
  // Four full pieces of 64 make 256 bytes, and the fifth brings the remaining 44 with the end.
  EXPECT_EQ(ReadAll(*protocol, 64), bytes);

  // Four characters of valid base64, which would shrink to three bytes if they were decoded;
  // getting all four back proves the text path.
  provider->text = u"QUJD";
  provider->binary = 1;  // not VARIANT_TRUE: text
  auto asText = NewProtocol(provider);
  ASSERT_EQ(asText->Start(u"zid://picture/x", nullptr, nullptr, 0, 0), S_OK);
  EXPECT_EQ(ReadAll(*asText, 64), "QUJD");
}

TEST(PageProtocol, AbortReportsAFailure) {
  auto protocol = NewProtocol();
  auto* sink = new RecordingSink;
  ComPtr<IInternetProtocolSink> heldSink(sink);
  EXPECT_EQ(protocol->Abort(E_FAIL, 0), S_OK);  // no sink yet: nothing
  ASSERT_EQ(protocol->Start(u"zid://blank", sink, nullptr, 0, 0), S_OK);
  // Drops what Start reported, so that the log holds the two aborts alone.
  sink->log.clear();
  EXPECT_EQ(protocol->Abort(E_FAIL, 0), S_OK);
  // Abort keeps the sink, so a second call reports too; its succeeding reason is turned into
  // E_ABORT.
  EXPECT_EQ(protocol->Abort(S_OK, 0), S_OK);
  EXPECT_EQ(sink->log,
            (std::vector<std::string>{"result " + std::to_string(E_FAIL), "result " + std::to_string(E_ABORT)}));
}

TEST(PageProtocol, AnswersItsInterfacesButNotTheRootAlone) {
  auto protocol = NewProtocol();
  void* out = nullptr;
  EXPECT_EQ(protocol->QueryInterface(IID_IInternetProtocolRoot, &out), E_NOINTERFACE);
  for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &IID_IPageProtocol, &IID_IInternetProtocol}) {
    ASSERT_EQ(protocol->QueryInterface(*iid, &out), S_OK);
    // Each successful query adds a reference; without this release the object would outlive the
    // test and keep the module locked.
    static_cast<IUnknown*>(out)->Release();
  }
}

// Late-bound callers reach SetHTML by its exact name and dispid.
TEST(PageProtocol, DispatchFromTheMemberTable) {
  auto protocol = NewProtocol();
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(protocol->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  ComPtr<IDispatch> held = ComPtr<IDispatch>::Adopt(dispatch);
  UINT count = 7;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(dispatch->GetTypeInfo(0, 0, nullptr), E_NOTIMPL);
  OLECHAR name[] = u"SetHTML";
  OLECHAR lower[] = u"sethtml";
  LPOLESTR names[] = {name, lower};
  DISPID ids[2] = {};
  // One unknown name makes the whole call fail, yet the known one still gets its dispid. Names are
  // matched by case, so "sethtml" is not found.
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 0x60020000);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  VARIANT argument;
  platform::VariantInit(&argument);
  argument.vt = VT_BSTR;
  argument.bstrVal = platform::SysAllocString(u"late");
  // One positional argument and no named ones.
  DISPPARAMS params{&argument, nullptr, 1, 0};
  EXPECT_EQ(dispatch->Invoke(0x60020000, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  // Frees the string before the page is served: SetHTML made its own UTF-8 copy, so "late" must
  // still come back below.
  platform::VariantClear(&argument);
  // 7 is not in the member table, so the lookup fails and the emptied argument does not matter.
  EXPECT_EQ(dispatch->Invoke(7, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  ASSERT_EQ(protocol->Start(u"zid://x", nullptr, nullptr, 0, 0), S_OK);
  EXPECT_EQ(ReadAll(*protocol, 100), "late");
}

// ---- The class object and the module ----

TEST(PageProtocolModule, EntryPoints) {
  // Not null at the start, so the check below shows that a failed call clears it.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(DllGetClassObject(CLSID_PageProtocol, IID_IClassFactory, nullptr), E_POINTER);
  // Just a GUID that is not in the class table, used here as an unknown class.
  EXPECT_EQ(DllGetClassObject(IID_IDispatch, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  auto first = ClassObject();
  auto second = ClassObject();
  EXPECT_EQ(first.get(), second.get());   // one class object per process
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);  // it holds the library
  // IPageProtocolInit derives from IDispatch, but the class object does not answer for IDispatch
  // itself.
  EXPECT_EQ(first->QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
  // Compared with a starting value, not a fixed number, because the class object already holds a
  // lock.
  const LONG before = protohandler::Module().LockCount();
  EXPECT_EQ(first->LockServer(TRUE), S_OK);
  EXPECT_EQ(protohandler::Module().LockCount(), before + 1);
  first->LockServer(FALSE);
  {
    auto protocol = NewProtocol();  // every live object counts
    EXPECT_EQ(protohandler::Module().LockCount(), before + 1);
  }
  EXPECT_EQ(protohandler::Module().LockCount(), before);
}

// An outer object that keeps the inner one's IUnknown and counts its own references.
struct Outer final : IUnknown {
  ULONG refs = 1;
  IUnknown* inner = nullptr;
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown) {
      *out = this;
      AddRef();
      return S_OK;
    }
    return inner->QueryInterface(riid, out);
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
};

TEST(PageProtocolModule, AggregatesAndHandsNewObjectsItsPageAndProvider) {
  auto factory = ClassObject();
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IInternetProtocol, nullptr), E_POINTER);
  Outer outer;
  // COM lets an aggregated object be created through IUnknown only, since the outer object needs
  // the inner one's own IUnknown.
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IInternetProtocol, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
  IInternetProtocol* delegating = nullptr;
  ASSERT_EQ(outer.QueryInterface(IID_IInternetProtocol, reinterpret_cast<void**>(&delegating)), S_OK);
  // One reference from the start and one from the query, which the inner object counted on the
  // outer one.
  EXPECT_EQ(outer.refs, 2u);  // the inner object's interfaces count on the outer object
  void* identity = nullptr;
  // Asked through an inner interface, IUnknown must lead to the outer object, so that both look
  // like one object to a client.
  ASSERT_EQ(delegating->QueryInterface(IID_IUnknown, &identity), S_OK);
  EXPECT_EQ(identity, &outer);
  // Gives back the reference from the identity query, and the next line the one from the
  // interface.
  outer.Release();
  delegating->Release();
  // The inner IUnknown counts for itself, so this last reference destroys the inner object while
  // outer still exists.
  EXPECT_EQ(outer.inner->Release(), 0u);

  IPageProtocolInit* init = nullptr;
  ASSERT_EQ(factory->QueryInterface(IID_IPageProtocolInit, reinterpret_cast<void**>(&init)), S_OK);
  auto* provider = new Provider;
  ComPtr<IUnknown> held(provider);
  // With a provider that gives no answer, one read checks both settings: the call count shows that
  // the provider arrived, the bytes that the page did.
  provider->answer = false;
  init->SetHTML(ATL::CComBSTR(u"<p>ß</p>"));
  init->SetProvider(provider);
  void* made = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IInternetProtocol, &made), S_OK);
  auto protocol = ComPtr<IInternetProtocol>::Adopt(static_cast<IInternetProtocol*>(made));
  init->SetProvider(nullptr);  // later calls do not reach an existing object
  init->SetHTML(nullptr);
  init->Release();
  ASSERT_EQ(protocol->Start(u"zid://form", nullptr, nullptr, 0, 0), S_OK);
  EXPECT_EQ(provider->calls, 1);
  EXPECT_EQ(ReadAll(*protocol, 100), "<p>\xC3\x9F</p>");
}

// The page saved back (its markup as UTF-8) holds the text unchanged for html5lib.
void ExpectHtml5libReadsTheSavedText(IHTMLDocument2& document) {
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0) {
    // Without the tool the check is reported as missing and left out.
    lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
    return;
  }
  IHTMLDocument3* document3 = nullptr;
  ASSERT_EQ(document.QueryInterface(IID_IHTMLDocument3, reinterpret_cast<void**>(&document3)), S_OK);
  IHTMLElement* root = nullptr;
  document3->get_documentElement(&root);
  document3->Release();
  ATL::CComBSTR markup;
  root->get_outerHTML(&markup.m_str);
  root->Release();
  const std::string file = lvtest::ScratchFolder("zid") + "saved.htm";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the command reads it.
  std::ofstream(file, std::ios::binary) << platform::ToUtf8(std::u16string_view(markup.m_str, markup.Length()));
  // The bytes are parsed as UTF-8 and the text of the first p element is written back as bytes.
  // Namespaces are turned off so that the plain name "p" finds the element.
  const lvtest::CommandResult read = lvtest::RunCommand(
      "/usr/bin/python3 -c 'import html5lib,sys; d=html5lib.parse(open(sys.argv[1],\"rb\").read(), "
      "transport_encoding=\"utf-8\", namespaceHTMLElements=False); "
      "sys.stdout.buffer.write(\"\".join(d.find(\".//p\").itertext()).encode())' " +
      lvtest::ShellQuoted(file));
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.output,
            "Gr\xC3\xBC\xC3\x9F"
            "e \xE2\x82\xAC");
}

// Bound through DllRegisterServer, the class serves a page to the browser by its scheme:
// the text comes back unchanged.
TEST(PageProtocolModule, RegisteredClassServesTheBrowser) {
  ASSERT_EQ(DllRegisterServer(), S_OK);
  CLSID byName{};
  EXPECT_EQ(platform::CLSIDFromProgID(u"PageProtocol.PageProtocol", &byName), S_OK);
  EXPECT_EQ(byName, CLSID_PageProtocol);
  void* out = nullptr;
  ASSERT_EQ(platform::CoGetClassObject(CLSID_PageProtocol, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &out),
            S_OK);
  auto factory = ComPtr<IClassFactory>::Adopt(static_cast<IClassFactory*>(out));
  // Activation must give the very object that DllGetClassObject gives; otherwise the provider set
  // below would not reach the objects made for the browser.
  EXPECT_EQ(factory.get(), ClassObject().get());
  IPageProtocolInit* init = nullptr;
  ASSERT_EQ(factory->QueryInterface(IID_IPageProtocolInit, reinterpret_cast<void**>(&init)), S_OK);
  auto* provider = new Provider;
  ComPtr<IUnknown> held(provider);
  provider->text = u"<body><p id=t>Grüße €</p></body>";
  init->SetProvider(provider);
  IInternetSession* session = nullptr;
  ASSERT_EQ(html::browser::CoInternetGetSession(0, &session, 0), S_OK);
  // Ties the scheme to the class object, from which the browser gets a protocol object for a "zid"
  // address.
  ASSERT_EQ(session->RegisterNameSpace(factory.get(), CLSID_PageProtocol, u"zid", 0, nullptr, 0), S_OK);
  {
    // Lives in its own block so that the browser is gone before the scheme is unregistered.
    html::browser::HtmlBrowser browser;
    ASSERT_EQ(browser.Navigate(u"zid://form/Page%20One"), S_OK);
    // The provider sees a blank where the address had "%20".
    EXPECT_EQ(provider->asked[0], u"zid://form/Page One");
    IHTMLElement* body = nullptr;
    ASSERT_EQ(browser.Document()->get_body(&body), S_OK);
    ATL::CComBSTR text;
    body->get_innerText(&text.m_str);
    body->Release();
    EXPECT_EQ(std::u16string(text.m_str, text.Length()), u"Grüße €");
    ExpectHtml5libReadsTheSavedText(*browser.Document());
  }
  session->UnregisterNameSpace(factory.get(), u"zid");
  session->Release();
  // The class object lives on after this test, and would keep the provider and hand it to later
  // objects.
  init->SetProvider(nullptr);
  init->Release();
  EXPECT_EQ(DllUnregisterServer(), S_OK);
  // After unregistering, the class can no longer be found by its id, though the class object
  // itself still exists.
  EXPECT_EQ(platform::CoGetClassObject(CLSID_PageProtocol, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &out),
            REGDB_E_CLASSNOTREG);
}

}  // namespace
