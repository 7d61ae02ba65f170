#include "lv/tests/htmlview/HtmlViewFixture.h"

#include "lv/tests/viewbase/ViewTestFixture.h"
#include "platform/base/Utf.h"
#include "protohandler/PageProtocolTlb.h"
#include "webtext/dom/DesignerTlb.h"

namespace {

// The table designer and the table selector record what they were bound to.
class RecordingDesigner final : public DispatchStub<ITableDesigner, IID_ITableDesigner> {
 public:
  HRESULT SetDoc(IDispatch* document, LONG) override {
    Designers().tableDesigner.push_back(document ? "design" : "none");
    return S_OK;
  }
};

// Only the binding is recorded. The other calls just report success, so a view can make them
// freely.
class RecordingSelector final : public DispatchStub<ITableSelector, IID_ITableSelector> {
 public:
  HRESULT SetDoc(IDispatch* document, LONG) override {
    Designers().tableSelector.push_back(document ? "design" : "none");
    return S_OK;
  }
  HRESULT AbortSelection() override { return S_OK; }
  HRESULT ClearSelection() override { return S_OK; }
  HRESULT SetSelectedCell(IDispatch*) override { return S_OK; }
};

// Keeps the new object alive while it is asked for riid. The caller's pointer carries its own
// reference, so the one in held can go on return. The query's result is passed on as the result of
// the creation.
template <class T>
HRESULT Hand(T* object, REFIID riid, void** out) {
  platform::ComPtr<T> held(object);
  return object->QueryInterface(riid, out);
}

}  // namespace

DesignerLog& Designers() {
  // One log for the whole process, created on first use. It outlives each test, which is why SetUp
  // empties it.
  static DesignerLog log;
  return log;
}

void HtmlViewTest::SetUp() {
  TViewTest::SetUp();
  Designers() = {};
  platform::RegisterInprocServer(CLSID_PageProtocol, "libprotohandler.so");
  platform::RegisterInprocServer(CLSID_BehaviorFactory, "libeditsurface.so");
  platform::RegisterClassCreator(CLSID_TableDesigner,
                                 [](REFIID riid, void** out) { return Hand(new RecordingDesigner(), riid, out); });
  platform::RegisterClassCreator(CLSID_TableSelector,
                                 [](REFIID riid, void** out) { return Hand(new RecordingSelector(), riid, out); });
}

void HtmlViewTest::TearDown() {
  TViewTest::TearDown();
  platform::RevokeClassObject(CLSID_TableDesigner);
  platform::RevokeClassObject(CLSID_TableSelector);
  platform::UnregisterInprocServer(CLSID_PageProtocol);
  platform::UnregisterInprocServer(CLSID_BehaviorFactory);
}

TRecordingHtmlView* HtmlViewTest::Open(const std::string& name, CDocument* document) {
  // A null document means the fixture's own project. The application owns the view, so tests need
  // not delete it. The 600 x 400 set below is the size the geometry tests calculate with.
  auto* view = vcl::New<TRecordingHtmlView>(vcl::Application, document ? document : &project, name);
  view->SetBounds(0, 0, 600, 400);
  return view;
}

void HtmlViewTest::ShowPage(THtmlView* view, const std::string& html) {
  view->Show();
  // The blank page comes first so that the browser has a document for the stream to load into.
  view->Navigate(u"about:blank");
  EXPECT_TRUE(view->LoadDocumentFromStream(html));
}

std::u16string HtmlViewTest::BodyText(THtmlView* view) {
  auto document = view->Document();
  IHTMLElement* body = nullptr;
  // The marker text tells a page without a body from one whose body is empty; the latter may
  // return a null BSTR, which becomes an empty string below.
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
  // An unknown id can also succeed with a null element, which then gives an empty pointer like the
  // failures do.
  if (!document3 || FAILED(document3->getElementById(name, &element))) return {};
  return platform::ComPtr<IHTMLElement>::Adopt(element);
}

bool HtmlViewTest::Fire(IHTMLElement* element, const char16_t* event) {
  auto element3 = webtext::QueryAs<IHTMLElement3>(element, IID_IHTMLElement3);
  if (!element3) return false;
  ATL::CComBSTR name(event);
  // Starts as "not cancelled", so a fireEvent that fails without writing it makes the function
  // return false.
  VARIANT_BOOL proceeds = VARIANT_TRUE;
  element3->fireEvent(name, nullptr, &proceeds);
  return proceeds == VARIANT_FALSE;
}
