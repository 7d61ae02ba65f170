// The container side of documents: the client site, ready-state notifications through
// IPropertyNotifySink, loading and saving through streams (in place, in a browser and in a
// parser document), the browser through IServiceProvider, the host's print and find
// commands, and new windows.
#include <gtest/gtest.h>

#include "platform/base/ComActivation.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/browser/OleDocument.h"
#include "platform/html/tests/HtmlTestSupport.h"

namespace document_site_test {

using html::browser::HtmlBrowser;
using htmltest::Bstr;
using htmltest::Com;

// Counts the ready-state changes it is told; a client site that does nothing else.
class Sink final : public IPropertyNotifySink, public IOleClientSite {
 public:
  HRESULT QueryInterface(REFIID riid, void** p) override {
    // Both bases derive from IUnknown, so one of them has to be picked for it, and the same one
    // each time: COM compares IUnknown pointers to tell whether two interfaces belong to one
    // object.
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
      *p = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IPropertyNotifySink)
      *p = static_cast<IPropertyNotifySink*>(this);
    else
      return *p = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  // The count never deletes anything, because the sink is a local variable of the test. It starts
  // at 1 for that owner, and the sink has to outlive every holder of a pointer to it.
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT OnChanged(DISPID id) override {
    // Changes of other properties are accepted but not counted, so the tests can compare exact
    // numbers.
    if (id == DISPID_READYSTATE) ++readyChanges;
    return S_OK;
  }
  HRESULT OnRequestEdit(DISPID) override { return S_OK; }
  HRESULT SaveObject() override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, IUnknown**) override { return E_NOTIMPL; }
  HRESULT GetContainer(IUnknown**) override { return E_NOTIMPL; }
  HRESULT ShowObject() override { return E_NOTIMPL; }
  HRESULT OnShowWindow(BOOL) override { return E_NOTIMPL; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }
  int readyChanges = 0;
  ULONG refs = 1;
};

// Takes an IDispatch so that it serves a document and the browser control alike. A result of
// another type gives -1, which is no ready state, so the caller's comparison fails instead of
// reading the wrong member of the union. A VT_I4 owns nothing, so it needs no VariantClear.
LONG ReadyState(IDispatch* doc) {
  VARIANT v;
  platform::VariantInit(&v);
  DISPPARAMS none{};
  EXPECT_EQ(doc->Invoke(DISPID_READYSTATE, IID_NULL, 2048, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr), S_OK);
  EXPECT_EQ(v.vt, VT_I4);
  return v.vt == VT_I4 ? v.lVal : -1;
}

// InitNew and Load run as a pair on each call. Only the result of Load is returned; a failure of
// the earlier steps is reported by the expectations here. The stream is released as soon as Load
// returns, so the document cannot count on the caller to keep it.
HRESULT LoadStream(IHTMLDocument2* doc, const std::string& bytes) {
  Com<IPersistStreamInit> persist;
  EXPECT_EQ(doc->QueryInterface(IID_IPersistStreamInit, persist.OutVoid()), S_OK);
  EXPECT_EQ(persist->InitNew(), S_OK);
  IStream* stream = platform::CreateMemoryStream(bytes);
  HRESULT hr = persist->Load(stream);
  stream->Release();
  return hr;
}

std::u16string Title(IHTMLDocument2* doc) {
  Bstr t;
  doc->get_title(t.Out());
  return t.Str();
}

TEST(DocumentSite, ParserDocumentLoadsInPlaceAndTellsItsSinks) {
  Com<IHTMLDocument2> doc;
  ASSERT_EQ(
      platform::CoCreateInstance(CLSID_HTMLDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IHTMLDocument2, doc.OutVoid()),
      S_OK);
  Sink sink;
  Com<IOleObject> ole;
  ASSERT_EQ(doc->QueryInterface(IID_IOleObject, ole.OutVoid()), S_OK);
  EXPECT_EQ(ole->SetClientSite(&sink), S_OK);
  Com<IOleClientSite> site;
  EXPECT_EQ(ole->GetClientSite(site.Out()), S_OK);
  EXPECT_EQ(site.get(), static_cast<IOleClientSite*>(&sink));
  Com<IConnectionPointContainer> cpc;
  ASSERT_EQ(doc->QueryInterface(IID_IConnectionPointContainer, cpc.OutVoid()), S_OK);
  Com<IConnectionPoint> point;
  Com<IConnectionPoint> none;
  // An interface without a connection point is refused. The answer goes to its own pointer,
  // leaving `point` for the real one.
  EXPECT_EQ(cpc->FindConnectionPoint(IID_IDispatch, none.Out()), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(cpc->FindConnectionPoint(IID_IPropertyNotifySink, point.Out()), S_OK);
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(static_cast<IPropertyNotifySink*>(&sink), &cookie), S_OK);
  // A new document is complete before anything is loaded, so the ready state alone could not show
  // that the load below took place; the sink's count does.
  EXPECT_EQ(ReadyState(doc.get()), READYSTATE_COMPLETE);

  // A byte-order mark is taken; the page's script never runs in a parser document.
  ASSERT_EQ(LoadStream(doc.get(),
                       "\xEF\xBB\xBF<title>T</title><p id=x>caf\xC3\xA9</p>"
                       "<script>document.title = 'ran'</script>"),
            S_OK);
  // InitNew and Load together give one notification, not one each.
  EXPECT_EQ(sink.readyChanges, 1);
  EXPECT_EQ(ReadyState(doc.get()), READYSTATE_COMPLETE);
  EXPECT_EQ(Title(doc.get()), u"T");
  Bstr text;
  htmltest::ById(doc, u"x")->get_innerText(text.Out());
  // The bytes C3 A9 must come out as the single character U+00E9, which shows that the stream was
  // decoded as UTF-8.
  EXPECT_EQ(text.Str(), u"caf\u00E9");

  // Saving gives the markup back; a second load replaces the first.
  Com<IPersistStreamInit> persist;
  ASSERT_EQ(doc->QueryInterface(IID_IPersistStreamInit, persist.OutVoid()), S_OK);
  IStream* out = platform::CreateMemoryStream();
  EXPECT_EQ(persist->Save(out, TRUE), S_OK);
  // The bytes are copied out before Release, which may destroy the stream.
  std::string saved = platform::MemoryStreamBytes(out);
  out->Release();
  // The text is written anew from the document rather than echoed: `<p id=x>` comes back as `<P
  // id="x">`. Finding `<HTML>` at position 0 also means that no byte-order mark precedes it.
  EXPECT_EQ(saved.rfind("<HTML>", 0), 0u) << saved;
  EXPECT_NE(saved.find("<P id=\"x\">caf\xC3\xA9</P>"), std::string::npos) << saved;
  EXPECT_EQ(point->Unadvise(cookie), S_OK);
  // A cookie is good for one Unadvise; the second finds no connection.
  EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(LoadStream(doc.get(), ""), S_OK);
  EXPECT_EQ(sink.readyChanges, 1);  // no longer advised
  Com<IHTMLElement> body;
  EXPECT_EQ(doc->get_body(body.Out()), S_OK);
  EXPECT_TRUE(body);  // an empty stream is an empty page
  EXPECT_EQ(htmltest::Inner(body.get()), u"");

  // A parser document has no browser.
  Com<IServiceProvider> sp;
  ASSERT_EQ(doc->QueryInterface(IID_IServiceProvider, sp.OutVoid()), S_OK);
  Com<IWebBrowser2> wb;
  EXPECT_EQ(sp->QueryService(SID_SWebBrowserApp, IID_IWebBrowser2, wb.OutVoid()), E_NOINTERFACE);
  // The sink is declared after `doc` and so is destroyed before it. Without this call the document
  // would still hold a pointer to a dead site.
  ole->SetClientSite(nullptr);
}

TEST(DocumentSite, BrowserOfTheDocumentNavigatesAndLoadsStreamsByItsTrust) {
  HtmlBrowser b;
  std::vector<std::string> log;
  b.events.documentComplete = [&](const std::u16string& url) { log.push_back("complete " + platform::ToUtf8(url)); };
  // Every address gets the same page, so the test tells pages apart by their address and title,
  // not by this body.
  b.resourceReader = [](std::u16string_view, std::string& bytes) {
    bytes = "<body>R</body>";
    return true;
  };
  ASSERT_EQ(b.Navigate(u"about:blank"), S_OK);
  IHTMLDocument2* doc = b.Document();
  Com<IServiceProvider> sp;
  ASSERT_EQ(doc->QueryInterface(IID_IServiceProvider, sp.OutVoid()), S_OK);
  Com<IWebBrowser2> wb;
  ASSERT_EQ(sp->QueryService(SID_SWebBrowserApp, IID_IWebBrowser2, wb.OutVoid()), S_OK);
  EXPECT_EQ(wb.get(), b.WebBrowser());

  // Navigate as the waiting helpers call it: flags given, the other arguments missing.
  VARIANT flags = htmltest::VarI4(2), missing;
  platform::VariantInit(&missing);
  // VT_ERROR with DISP_E_PARAMNOTFOUND is how Automation marks an optional argument as left out.
  missing.vt = VT_ERROR;
  missing.scode = DISP_E_PARAMNOTFOUND;
  Bstr url(u"res://lv/r.htm");
  EXPECT_EQ(wb->Navigate(url, &flags, &missing, &missing, &missing), S_OK);
  Bstr location;
  EXPECT_EQ(wb->get_LocationURL(location.Out()), S_OK);
  EXPECT_EQ(location.Str(), u"res://lv/r.htm");
  READYSTATE state = READYSTATE_UNINITIALIZED;
  EXPECT_EQ(wb->get_ReadyState(&state), S_OK);
  EXPECT_EQ(state, READYSTATE_COMPLETE);
  Com<IDispatch> current;
  EXPECT_EQ(wb->get_Document(current.Out()), S_OK);
  EXPECT_EQ(current.get(), static_cast<IDispatch*>(b.Document()));

  // A stream load keeps the document and the address, fires DocumentComplete, and runs the
  // page's scripts only when the owner trusts its streams.
  doc = b.Document();
  log.clear();
  // The title tells what happened: "T" means the page was only parsed, "ran" that its script was
  // executed as well.
  const std::string page = "<title>T</title><script>document.title = 'ran'</script>";
  ASSERT_EQ(LoadStream(doc, page), S_OK);
  EXPECT_EQ(b.Document(), doc);
  EXPECT_EQ(Title(doc), u"T");
  EXPECT_EQ(log, std::vector<std::string>{"complete res://lv/r.htm"});
  EXPECT_EQ(b.Script(), nullptr);
  // The same bytes are loaded into the same document again, so trust is the only difference
  // between "T" and "ran".
  b.SetStreamTrust(true);
  ASSERT_EQ(LoadStream(doc, page), S_OK);
  EXPECT_EQ(Title(doc), u"ran");
  EXPECT_NE(b.Script(), nullptr);

  // A document the browser has left loads as a parser does, without its events.
  ASSERT_EQ(b.Navigate(u"about:blank"), S_OK);
  log.clear();
  // The stream trust is still on, so the title "T" comes from the document having left the
  // browser. The reference held in `current` keeps this document alive after the navigation.
  ASSERT_EQ(LoadStream(doc, page), S_OK);
  EXPECT_EQ(Title(doc), u"T");
  EXPECT_TRUE(log.empty());
}

TEST(DocumentSite, PrintAndFindGoToTheHost) {
  HtmlBrowser b;
  ASSERT_EQ(b.Navigate(u"about:blank"), S_OK);
  Com<IOleCommandTarget> target;
  ASSERT_EQ(b.Document()->QueryInterface(IID_IOleCommandTarget, target.OutVoid()), S_OK);
  // With no hostCommand handler set, the command reports itself as disabled.
  EXPECT_EQ(target->Exec(&CGID_MSHTML, IDM_PRINT, OLECMDEXECOPT_PROMPTUSER, nullptr, nullptr), OLECMDERR_E_DISABLED);
  std::vector<DWORD> asked;
  b.events.hostCommand = [&](DWORD id) {
    asked.push_back(id);
    return S_OK;
  };
  EXPECT_EQ(target->Exec(&CGID_MSHTML, IDM_PRINT, OLECMDEXECOPT_PROMPTUSER, nullptr, nullptr), S_OK);
  EXPECT_EQ(target->Exec(&CGID_MSHTML, IDM_FIND, OLECMDEXECOPT_PROMPTUSER, nullptr, nullptr), S_OK);
  EXPECT_EQ(b.WebBrowser()->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr), S_OK);
  // An unsupported command is refused without asking the host, which is why `asked` holds three
  // entries after four calls that follow the handler.
  EXPECT_EQ(b.WebBrowser()->ExecWB(OLECMDID(63), OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr),
            OLECMDERR_E_NOTSUPPORTED);
  // The last entry comes from ExecWB: OLECMDID_PRINT reaches the host as the same IDM_PRINT that
  // the document's own command gives.
  EXPECT_EQ(asked, (std::vector<DWORD>{IDM_PRINT, IDM_FIND, IDM_PRINT}));

  // Keys a host handler lets through: Ctrl+F and Ctrl+P ask the host too.
  asked.clear();
  for (WPARAM key : {WPARAM('F'), WPARAM('P')}) {
    MSG msg{nullptr, WM_KEYDOWN, key, 0, 0, POINT{0, 0}};
    EXPECT_TRUE(b.Key(msg, true, false));
  }
  EXPECT_EQ(asked, (std::vector<DWORD>{IDM_FIND, IDM_PRINT}));

  // The control's properties by dispatch id: Document (203), Visible (402), ReadyState.
  IWebBrowser2* wb = b.WebBrowser();
  DISPPARAMS none{};
  VARIANT r;
  ASSERT_EQ(wb->Invoke(203, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &r, nullptr, nullptr), S_OK);
  EXPECT_EQ(r.pdispVal, static_cast<IDispatch*>(b.Document()));
  // The returned document carries a reference of its own, which is dropped here before `r` is used
  // again.
  platform::VariantClear(&r);
  VARIANT hidden;
  platform::VariantInit(&hidden);
  hidden.vt = VT_BOOL;
  hidden.boolVal = VARIANT_FALSE;
  // A property put through Invoke must pass its value as an argument named DISPID_PROPERTYPUT,
  // hence one argument and one name.
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS one{&hidden, &put, 1, 1};
  EXPECT_EQ(wb->Invoke(402, IID_NULL, 0, DISPATCH_PROPERTYPUT, &one, nullptr, nullptr, nullptr), S_OK);
  ASSERT_EQ(wb->Invoke(402, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &r, nullptr, nullptr), S_OK);
  EXPECT_EQ(r.boolVal, VARIANT_FALSE);
  EXPECT_EQ(ReadyState(wb), READYSTATE_COMPLETE);
}

TEST(DocumentSite, NewWindowsAndDownloads) {
  HtmlBrowser b, other;
  b.resourceReader = other.resourceReader = [](std::u16string_view path, std::string& bytes) {
    bytes = "<body>" + platform::ToUtf8(path) + "</body>";
    return true;
  };
  ASSERT_EQ(b.Navigate(u"res://a"), S_OK);
  struct Case {
    bool cancel;
    bool giveOther;
    std::u16string here, there;
  };
  for (const Case& c : {Case{true, false, u"res://a", u""}, Case{false, true, u"res://a", u"res://n"},
                        Case{false, false, u"res://n", u""}}) {
    // Set anew on each pass, because the handler refers to that pass's `c`.
    b.events.newWindow2 = [&](IDispatch** browser, bool& cancel) {
      cancel = c.cancel;
      // A pointer handed back through an out parameter must carry a reference for its receiver, so
      // it is added before returning.
      if (c.giveOther) {
        *browser = other.WebBrowser();
        (*browser)->AddRef();
      }
    };
    HtmlBrowser fresh;
    if (!c.giveOther) other.Navigate(u"about:blank");
    // The result is S_OK even when the window is cancelled, so only the two addresses tell the
    // cases apart.
    EXPECT_EQ(b.Navigate(u"res://n", 0, u"_blank"), S_OK);
    EXPECT_EQ(b.LocationURL(), c.here);
    EXPECT_EQ(other.LocationURL(), c.giveOther ? c.there : u"about:blank");
    b.Navigate(u"res://a");
  }
  // A download that the owner cancels leaves the page as it is.
  b.events.fileDownload = [](bool active, bool& cancel) { cancel = active; };
  EXPECT_EQ(b.Navigate(u"res://z"), S_OK);
  EXPECT_EQ(b.LocationURL(), u"res://a");
}

}  // namespace document_site_test
