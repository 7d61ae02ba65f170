#pragma once
// Helpers of the form page visitor tests: a page from markup with its elements by id, a
// data XML from text, the text, tooltip, attributes and markup of an element read back in
// UTF-8, and global data that the test fills.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"

namespace formviewtest {

using platform::ComPtr;

inline std::u16string W(const std::string& utf8) { return groundwork::FromUtf8(utf8); }
inline std::string N(const std::u16string& text) { return groundwork::ToUtf8(text); }

struct Page {
  explicit Page(std::string_view markup) {
    IHTMLDocument2* loaded = nullptr;
    EXPECT_EQ(html::LoadDocument(markup, &loaded), S_OK);
    doc = ComPtr<IHTMLDocument2>::Adopt(loaded);
    doc3 = webtext::QueryAs<IHTMLDocument3>(doc.get(), IID_IHTMLDocument3);
  }
  ComPtr<IHTMLElement> ById(const char16_t* id) const {
    IHTMLElement* found = nullptr;
    doc3->getElementById(ATL::CComBSTR(id), &found);
    EXPECT_NE(found, nullptr) << N(id);
    return ComPtr<IHTMLElement>::Adopt(found);
  }
  template <class T>
  ComPtr<T> ById(const char16_t* id, REFIID iid) const {
    return webtext::QueryAs<T>(ById(id).get(), iid);
  }

  ComPtr<IHTMLDocument2> doc;
  ComPtr<IHTMLDocument3> doc3;
};

inline groundwork::XmlDocHandle Xml(const std::string& text) {
  return groundwork::XmlDocHandle(ParseXML(text.c_str(), static_cast<int>(text.size())));
}

inline std::u16string Outer(IHTMLElement* element) {
  ATL::CComBSTR html;
  element->get_outerHTML(&html.m_str);
  return html.m_str ? std::u16string(html.m_str, html.Length()) : std::u16string();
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
  std::u16string value = u"<absent>";
  GetHTMLNodeAttribute(page.ById(id).get(), name, value);
  return N(value);
}

inline void Walk(const Page& page, CHtmlElemAccess& visitor) { IterateHtmlDoc(page.doc.get(), &visitor); }

// A data item of one type and GUID that keeps the values it is given.
class TestDataItem final : public CDataItem {
 public:
  TestDataItem(std::u16string type, GUID guid) : m_type(std::move(type)), m_guid(guid) {}
  ~TestDataItem() override { NotifyDestroying(); }
  const char16_t* GetItemType() const override { return m_type.c_str(); }
  GUID GetGUID() const override { return m_guid; }

 protected:
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption) override { return m_values[key]; }
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption) override {
    m_values[key] = value;
  }

 private:
  std::u16string m_type;
  GUID m_guid;
  std::map<std::u16string, std::u16string> m_values;
};

// A catalog item of one type: single items or a collection, with the properties added.
class TestCatalogItem final : public CCatalogItem {
 public:
  enum class EItems { kSingle, kCollection };
  TestCatalogItem(std::u16string type, EItems items)
      : m_type(std::move(type)), m_collectionType(items == EItems::kSingle ? u"2" : u"1") {}
  std::u16string GetItemFlag(int flag) const override {
    if (flag == IF_TYPE) return m_type;
    return flag == IF_COLLECTIONTYPE ? m_collectionType : std::u16string();
  }
  void AddProperty(const char16_t* name, int dataFormat, int controlType) {
    CreateProperty(name, name, name, dataFormat, controlType, u"", u"", u"", u"", u"");
  }

 private:
  std::u16string m_type;
  std::u16string m_collectionType;
};

}  // namespace formviewtest
