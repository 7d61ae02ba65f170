#pragma once
// Helpers of the form page visitor tests: a page from markup, a data XML from text, and
// the text, tooltip and attributes of a control read back in UTF-8.

#include <gtest/gtest.h>

#include <string>

#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/tests/WebTextPage.h"

namespace formviewtest {

using webtexttest::Page;

inline std::u16string W(const std::string& utf8) { return groundwork::FromUtf8(utf8); }
inline std::string N(const std::u16string& text) { return groundwork::ToUtf8(text); }

inline groundwork::XmlDocHandle Xml(const std::string& text) {
  return groundwork::XmlDocHandle(ParseXML(text.c_str(), static_cast<int>(text.size())));
}

inline std::string TextOf(const Page& page, const char16_t* id) {
  std::u16string text;
  GetHTMLNodeText(page.ById(id).get(), text);
  return N(text);
}

inline std::string TitleOf(const Page& page, const char16_t* id) {
  ATL::CComBSTR title;
  page.ById(id)->get_title(&title.m_str);
  return title.m_str ? N(std::u16string(title.m_str, title.Length())) : "";
}

// The attribute's text, or "<absent>".
inline std::string AttrOf(const Page& page, const char16_t* id, const char16_t* name) {
  return N(webtexttest::AttrOrAbsent(page.ById(id).get(), name));
}

inline void Walk(const Page& page, CHtmlElemAccess& visitor) { IterateHtmlDoc(page.doc.get(), &visitor); }

}  // namespace formviewtest
