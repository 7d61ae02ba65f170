#pragma once
// A page made from markup for the tests of the document helpers, with its elements by id
// and its markup read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

namespace webtexttest {

using platform::ComPtr;

struct Page {
  ComPtr<IHTMLDocument2> doc;
  ComPtr<IHTMLDocument3> doc3;

  explicit Page(std::string_view markup) {
    IHTMLDocument2* loaded = nullptr;
    EXPECT_EQ(html::LoadDocument(markup, &loaded), S_OK);
    doc = ComPtr<IHTMLDocument2>::Adopt(loaded);
    doc3 = webtext::QueryAs<IHTMLDocument3>(doc.get(), IID_IHTMLDocument3);
  }

  ComPtr<IHTMLElement> ById(const char16_t* id) const {
    IHTMLElement* found = nullptr;
    EXPECT_EQ(doc3->getElementById(ATL::CComBSTR(id), &found), S_OK);
    EXPECT_NE(found, nullptr);
    return ComPtr<IHTMLElement>::Adopt(found);
  }

  template <class T>
  ComPtr<T> ById(const char16_t* id, REFIID iid) const {
    return webtext::QueryAs<T>(ById(id).get(), iid);
  }
};

// A page in edit mode with multiple selection on.
struct EditPage : Page {
  explicit EditPage(std::string_view markup) : Page(markup) {
    VARIANT on;
    platform::VariantInit(&on);
    on.vt = VT_BOOL;
    on.boolVal = VARIANT_TRUE;
    auto commands = webtext::QueryAs<IOleCommandTarget>(doc.get(), IID_IOleCommandTarget);
    commands->Exec(&CGID_MSHTML, IDM_MULTIPLESELECTION, OLECMDEXECOPT_DONTPROMPTUSER, &on, nullptr);
  }
  // Selects the whole text of the body.
  void SelectAllText() const {
    IHTMLElement* found = nullptr;
    doc->get_body(&found);
    IHTMLTxtRange* range = nullptr;
    CreateTxtRange(ComPtr<IHTMLElement>::Adopt(found).get(), &range);
    ASSERT_NE(range, nullptr);
    range->select();
    range->Release();
  }
  // The ids of the gathered elements; releases them.
  static std::vector<std::u16string> Ids(std::vector<IHTMLElement*>& elements) {
    std::vector<std::u16string> ids;
    for (IHTMLElement* e : elements) {
      ATL::CComBSTR id;
      e->get_id(&id.m_str);
      ids.emplace_back(id.m_str ? id.m_str : u"", id.Length());
      e->Release();
    }
    elements.clear();
    return ids;
  }
};

// The attribute's text, or "<absent>" when the element lacks it.
inline std::u16string AttrOrAbsent(IUnknown* element, const char16_t* name) {
  std::u16string value = u"<absent>";
  GetHTMLNodeAttribute(webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement).get(), name, value);
  return value;
}

inline std::u16string Outer(IHTMLElement* element) {
  BSTR text = nullptr;
  EXPECT_EQ(element->get_outerHTML(&text), S_OK);
  std::u16string result(text ? text : u"", platform::SysStringLen(text));
  platform::SysFreeString(text);
  return result;
}

// The IDispatch members of a test double that lives on the test's stack: no type
// information, no names, no count; QueryInterface answers IUnknown and IDispatch.
template <class Interface>
struct StackDispatch : Interface {
  HRESULT QueryInterface(REFIID riid, void** p) override {
    *p = riid == IID_IUnknown || riid == IID_IDispatch ? this : nullptr;
    return *p ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};

inline LONG RefCountOf(IUnknown* object) {
  object->AddRef();
  return LONG(object->Release());
}

}  // namespace webtexttest

#include <map>

#include "platform/html/mshtml/EditEngine.h"

namespace webtexttest {

// A layout that knows the boxes of the elements with an id, each from the page's origin;
// every other geometry question fails as without a layout. Set on a page while alive.
class BoxLayout : public html::ILayoutProvider {
 public:
  BoxLayout(const Page& page, std::map<std::u16string, html::LayoutRect> boxes)
      : doc_(static_cast<html::Document*>(html::NodeFromInterface(page.doc.get()))), boxes_(std::move(boxes)) {
    html::SetLayoutProvider(*doc_, this);
  }
  ~BoxLayout() override { html::SetLayoutProvider(*doc_, nullptr); }
  BoxLayout(const BoxLayout&) = delete;
  BoxLayout& operator=(const BoxLayout&) = delete;

  bool OffsetBox(html::Element& e, html::LayoutRect& box, html::Element*& offsetParent) override {
    const std::u16string* id = e.GetAttribute(u"id");
    auto found = id ? boxes_.find(*id) : boxes_.end();
    if (found == boxes_.end()) return false;
    box = found->second;
    offsetParent = nullptr;
    return true;
  }
  bool CaretLocation(html::Node&, int, POINT&) override { return false; }
  bool PointToPosition(LONG, LONG, html::Node*&, int&) override { return false; }
  bool BoundingBox(html::Element&, html::LayoutRect&) override { return false; }
  bool ClientBox(html::Element&, html::LayoutRect&) override { return false; }
  bool ScrollBox(html::Element&, html::LayoutRect&) override { return false; }
  bool SetScroll(html::Element&, LONG, LONG) override { return false; }
  html::Element* ElementFromPoint(LONG, LONG) override { return nullptr; }
  bool RenderedText(html::Element&, std::u16string&) override { return false; }
  bool ComputedStyle(html::Element&, std::u16string_view, std::u16string&) override { return false; }

 private:
  html::Document* doc_;
  std::map<std::u16string, html::LayoutRect> boxes_;
};

}  // namespace webtexttest
