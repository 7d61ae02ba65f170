#include "webtext/dom/HtmlCompoundFormat.h"

#include <string>

#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlQuery.h"

bool CHtmlStoreTextFormatElem::OnElementFound(IHTMLElement* element) {
  const std::u16string tag = webtext::TagName(element);
  if (m_elements && (tag == u"FONT" || tag == u"STRONG" || tag == u"EM" || tag == u"U" || tag == u"STRIKE")) {
    element->AddRef();
    m_elements->push_back(element);
  }
  return true;
}

CHtmlClrCompCtrlFormat::~CHtmlClrCompCtrlFormat() {
  for (IHTMLElement* element : m_elements) element->Release();
}

bool CHtmlClrCompCtrlFormat::OnElementFound(IHTMLElement* element) {
  const ESelectedHtmlItem item = CheckSelectedControlType(element, nullptr);
  if (item == eSelCheckBox || item == eSelOptionGroup) {
    CHtmlStoreTextFormatElem store(&m_elements);
    IterateHtmlDocDown(element, &store);
  }
  return true;
}

void ClearCompoundCtrlFormat(IDispatch* document) {
  if (!document) return;
  // Each round removes one layer. A round in which the engine refused every replacement
  // would gather the same elements again, so it ends the work.
  for (bool changed = true; changed;) {
    changed = false;
    CHtmlClrCompCtrlFormat visitor;
    IterateHtmlDoc(document, &visitor);
    for (IHTMLElement* element : visitor.GetElements()) {
      BSTR inner = nullptr;
      if (FAILED(element->get_innerHTML(&inner))) continue;
      ATL::CComBSTR content(inner ? inner : u"");
      platform::SysFreeString(inner);
      if (SUCCEEDED(element->put_outerHTML(content.m_str))) changed = true;
    }
  }
}
