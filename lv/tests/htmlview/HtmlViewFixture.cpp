#include "lv/tests/htmlview/HtmlViewFixture.h"

#include "platform/base/Utf.h"
#include "protohandler/PageProtocolTlb.h"
#include "webtext/dom/DesignerTlb.h"

namespace {

// The table designer and the table selector record what they were bound to.
template <class I>
class RecordingDesigner final : public platform::ComObject<I> {
 public:
  explicit RecordingDesigner(std::vector<std::string>& log) : m_log(log) {}
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  HRESULT SetDoc(IDispatch* document, LONG) override {
    m_log.push_back(document ? "design" : "none");
    return S_OK;
  }
  HRESULT AbortSelection() { return S_OK; }
  HRESULT ClearSelection() { return S_OK; }
  HRESULT SetSelectedCell(IDispatch*) { return S_OK; }

 private:
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch || riid == Iid() ? static_cast<I*>(this) : nullptr;
  }
  static REFIID Iid();
  std::vector<std::string>& m_log;
};

template <>
REFIID RecordingDesigner<ITableDesigner>::Iid() {
  return IID_ITableDesigner;
}

class RecordingSelector final : public platform::ComObject<ITableSelector> {
 public:
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  HRESULT SetDoc(IDispatch* document, LONG) override {
    Designers().tableSelector.push_back(document ? "design" : "none");
    return S_OK;
  }
  HRESULT AbortSelection() override { return S_OK; }
  HRESULT ClearSelection() override { return S_OK; }
  HRESULT SetSelectedCell(IDispatch*) override { return S_OK; }

 private:
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ITableSelector
               ? static_cast<ITableSelector*>(this)
               : nullptr;
  }
};

template <class T>
HRESULT Hand(T* object, REFIID riid, void** out) {
  platform::ComPtr<T> held(object);
  return object->QueryInterface(riid, out);
}

}  // namespace

DesignerLog& Designers() {
  static DesignerLog log;
  return log;
}

void HtmlViewTest::SetUp() {
  CEventHandler::Instance().ClearForTesting();
  Designers() = {};
  platform::RegisterInprocServer(CLSID_PageProtocol, "libprotohandler.so");
  platform::RegisterInprocServer(CLSID_BehaviorFactory, "libeditsurface.so");
  platform::RegisterClassCreator(CLSID_TableDesigner, [](REFIID riid, void** out) {
    return Hand(new RecordingDesigner<ITableDesigner>(Designers().tableDesigner), riid, out);
  });
  platform::RegisterClassCreator(CLSID_TableSelector,
                                 [](REFIID riid, void** out) { return Hand(new RecordingSelector(), riid, out); });
}

void HtmlViewTest::TearDown() {
  VclTest::TearDown();
  platform::RevokeClassObject(CLSID_TableDesigner);
  platform::RevokeClassObject(CLSID_TableSelector);
  platform::UnregisterInprocServer(CLSID_PageProtocol);
  platform::UnregisterInprocServer(CLSID_BehaviorFactory);
  CEventHandler::Instance().ClearForTesting();
}

TRecordingHtmlView* HtmlViewTest::Open(const std::string& name, CDocument* document) {
  auto* view = vcl::New<TRecordingHtmlView>(vcl::Application, document ? document : &project, name);
  view->SetBounds(0, 0, 600, 400);
  return view;
}

std::u16string HtmlViewTest::BodyText(THtmlView* view) {
  auto document = view->Document();
  IHTMLElement* body = nullptr;
  if (!document || FAILED(document->get_body(&body)) || !body) return u"<no body>";
  auto held = platform::ComPtr<IHTMLElement>::Adopt(body);
  ATL::CComBSTR text;
  body->get_innerText(&text.m_str);
  return text.m_str ? std::u16string(text.m_str) : u"";
}

platform::ComPtr<IHTMLElement> HtmlViewTest::ById(THtmlView* view, const char16_t* id) {
  auto document3 = webtext::QueryAs<IHTMLDocument3>(view->Document().get(), IID_IHTMLDocument3);
  IHTMLElement* element = nullptr;
  ATL::CComBSTR name(id);
  if (!document3 || FAILED(document3->getElementById(name, &element))) return {};
  return platform::ComPtr<IHTMLElement>::Adopt(element);
}

bool HtmlViewTest::Fire(IHTMLElement* element, const char16_t* event) {
  auto element3 = webtext::QueryAs<IHTMLElement3>(element, IID_IHTMLElement3);
  if (!element3) return false;
  ATL::CComBSTR name(event);
  VARIANT_BOOL proceeds = VARIANT_TRUE;
  element3->fireEvent(name, nullptr, &proceeds);
  return proceeds == VARIANT_FALSE;
}
