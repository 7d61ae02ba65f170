#pragma once
// The markup of one element of the form page as text ("" when the engine gives none).

#include <string>

#include "platform/base/ComBSTR.h"
#include "platform/html/mshtml/MsHtml.h"

inline std::u16string InnerHtml(IHTMLElement* element) {
  ATL::CComBSTR html;
  element->get_innerHTML(&html.m_str);
  return html.m_str ? std::u16string(html.m_str, html.Length()) : std::u16string();
}

inline std::u16string OuterHtml(IHTMLElement* element) {
  ATL::CComBSTR html;
  element->get_outerHTML(&html.m_str);
  return html.m_str ? std::u16string(html.m_str, html.Length()) : std::u16string();
}
