#pragma once
// Pages and stand-ins for the tests of the editing designer: the library bound through
// its DllRegisterServer, a page made from markup (in design mode when asked), and
// behaviours that stand in for the classes of the library that other classes create,
// recording which element got which name.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ComActivation.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComObject.h"
#include "platform/base/ComPtr.h"
#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/dom/DesignerTlb.h"

extern "C" {
HRESULT DllCanUnloadNow();
HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** out);
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
}

namespace designertest {

using platform::ComPtr;

template <class I>
ComPtr<I> Query(IUnknown* object, REFIID iid) {
  I* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) out = nullptr;
  return ComPtr<I>::Adopt(out);
}

// The library's classes, bound in the activation table as the program binds them.
inline void RegisterLibrary() { ASSERT_EQ(DllRegisterServer(), S_OK); }

template <class I>
ComPtr<I> Create(const CLSID& clsid, REFIID iid) {
  void* out = nullptr;
  EXPECT_EQ(platform::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, &out), S_OK);
  return ComPtr<I>::Adopt(static_cast<I*>(out));
}

struct Page {
  ComPtr<IHTMLDocument2> doc;
  explicit Page(std::string_view markup, bool design = false) {
    IHTMLDocument2* loaded = nullptr;
    EXPECT_EQ(html::LoadDocument(markup, &loaded), S_OK);
    doc = ComPtr<IHTMLDocument2>::Adopt(loaded);
    if (design) doc->put_designMode(ATL::CComBSTR(u"On"));
  }
  ComPtr<IHTMLElement> ById(const char16_t* id) const {
    auto doc3 = Query<IHTMLDocument3>(doc.get(), IID_IHTMLDocument3);
    IHTMLElement* found = nullptr;
    doc3->getElementById(ATL::CComBSTR(id), &found);
    EXPECT_NE(found, nullptr) << "no element " << std::string(id, id + std::char_traits<char16_t>::length(id));
    return ComPtr<IHTMLElement>::Adopt(found);
  }
  html::Element& Node(const char16_t* id) const {
    return static_cast<html::Element&>(*html::NodeFromInterface(ById(id).get()));
  }
};

// The id of an element, or its tag name when it has none.
inline std::u16string Label(IHTMLElement* element) {
  ATL::CComBSTR text;
  element->get_id(&text.m_str);
  if (!text.Length()) element->get_tagName(&text.m_str);
  return std::u16string(text.m_str ? text.m_str : u"", text.Length());
}

// A behaviour of a class under test's choosing: records "label:name" when initialised, and
// answers the optional section's interface with what it was told.
struct StandIn final : platform::ComObject<IElementBehavior, IOptionalSectionBehavior> {
  StandIn(std::u16string name, std::vector<std::u16string>& log) : name(std::move(name)), log(log) {}
  HRESULT Init(IElementBehaviorSite* site) override {
    IHTMLElement* element = nullptr;
    site->GetElement(&element);
    log.push_back(Label(element) + u":" + name);
    element->Release();
    return S_OK;
  }
  HRESULT Notify(LONG, VARIANT*) override { return S_OK; }
  HRESULT Detach() override { return S_OK; }
  HRESULT SetCollapsedByDefault(VARIANT_BOOL collapsed) override {
    log.push_back(u"collapsed " + std::u16string(collapsed == VARIANT_TRUE ? u"true" : u"false"));
    return S_OK;
  }
  HRESULT SetAlwaysShowBorderInDesign(VARIANT_BOOL show) override {
    log.push_back(u"border " + std::u16string(show == VARIANT_TRUE ? u"true" : u"false"));
    return S_OK;
  }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return S_OK; }
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IElementBehavior)
      return static_cast<IElementBehavior*>(this);
    return riid == IID_IOptionalSectionBehavior ? static_cast<IOptionalSectionBehavior*>(this) : nullptr;
  }
  std::u16string name;
  std::vector<std::u16string>& log;
};

// Stands in for the classes given while it lives: they make StandIns that log to `log`.
class StandIns {
 public:
  StandIns(std::vector<std::pair<const CLSID*, std::u16string>> classes, std::vector<std::u16string>& log)
      : m_classes(std::move(classes)) {
    for (const auto& [clsid, name] : m_classes)
      platform::RegisterClassCreator(*clsid, [name = name, &log](REFIID riid, void** out) {
        auto* made = new StandIn(name, log);
        made->AddRef();
        const HRESULT hr = made->QueryInterface(riid, out);
        made->Release();
        return hr;
      });
  }
  ~StandIns() {
    for (const auto& entry : m_classes) platform::RevokeClassObject(*entry.first);
  }

 private:
  std::vector<std::pair<const CLSID*, std::u16string>> m_classes;
};

// The host's sink of the behaviour factory: records each new behaviour's name (its
// StandIn's) or "made" for a behaviour of the library.
struct FactoryEvents final : platform::ComObject<IBehaviorFactoryEvents> {
  explicit FactoryEvents(std::vector<std::u16string>& log) : log(log) {}
  HRESULT OnCreate(IDispatch* behavior) override {
    log.push_back(u"created");
    return behavior ? S_OK : E_POINTER;
  }
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IBehaviorFactoryEvents ? static_cast<IBehaviorFactoryEvents*>(this)
                                                                      : nullptr;
  }
  std::vector<std::u16string>& log;
};

}  // namespace designertest
