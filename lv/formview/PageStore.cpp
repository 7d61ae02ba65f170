/*
 * Walkers and a writer used around saving a form page. CTidyWorkAround does its work during the
 * walk, in the direction SetMode chose beforehand, so a save needs one walk to fill the
 * placeholders and a later one to take them out. CHtmlSaveOffGraphContents gathers id and markup
 * of the charts, and GetGraphsXml joins what it gathered into one XML text.
 */
#include "lv/formview/PageStore.h"

#include "core/forms/FormCtrlMarkup.h"
#include "core/forms/FormDataXml.h"
#include "groundwork/ClvNamespace.h"
#include "lv/htmlview/Charts.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

// An OPTION counts when its direct parent is a list or dropdown control and it carries no control
// kind of its own.
bool IsPlaceholderElement(IHTMLElement* element) {
  const std::u16string kind = GetHTMLNodeAttributeText(element, u"clv:control");
  if (kind == u"optionalsectionbody" || kind == u"rotatedtext") return true;
  if (!kind.empty() || webtext::TagName(element) != u"OPTION") return false;
  IHTMLElement* parent = nullptr;
  element->get_parentElement(&parent);
  const std::u16string parentKind =
      GetHTMLNodeAttributeText(platform::ComPtr<IHTMLElement>::Adopt(parent).get(), u"clv:control");
  return parentKind == u"list" || parentKind == u"dropdown";
}

// Sets read to false when the call fails, which the returned empty text alone could not tell from
// an empty element.
std::u16string InnerHtml(IHTMLElement* element, bool& read) {
  ATL::CComBSTR html;
  read = SUCCEEDED(element->get_innerHTML(&html.m_str));
  return html.m_str ? std::u16string(html.m_str, html.Length()) : std::u16string();
}

}  // namespace

bool CTidyWorkAround::OnElementFound(IHTMLElement* element) {
  if (m_mode == kNothing || !IsPlaceholderElement(element)) return true;
  static const std::u16string kPlaceholder = platform::FromUtf8(kFormOptionalSectionMarker);
  bool read = false;
  const std::u16string inner = InnerHtml(element, read);
  if (m_mode == kFillPlaceholders && inner.empty()) element->put_innerHTML(ATL::CComBSTR(kPlaceholder.c_str()));
  // The whole content must equal the placeholder, so a body in which something else was written
  // keeps its text.
  if (m_mode == kRemovePlaceholders && inner == kPlaceholder) element->put_innerHTML(ATL::CComBSTR(u""));
  return true;
}

bool CHtmlSaveOffGraphContents::OnElementFound(IHTMLElement* element) {
  if (GetHTMLNodeAttributeText(element, u"clv:control") != u"graph") return true;
  bool read = false;
  const std::u16string inner = InnerHtml(element, read);
  if (!read) return true;
  ATL::CComBSTR id;
  element->get_id(&id.m_str);
  m_graphs.emplace_back(platform::ToUtf8(id.m_str ? std::u16string(id.m_str, id.Length()) : u""),
                        platform::ToUtf8(inner));
  return true;
}

void GetGraphsXml(std::string& result, const CHtmlSaveOffGraphContents& graphs) {
  std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
                    "<Graphs xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:clv=\"" + groundwork::kClvNamespaceURI +
                    "\">";
  // The id is escaped as an attribute value, while the chart goes in as it is because it is markup
  // itself. The root declares the v and clv prefixes that this markup may use.
  for (const auto& [id, markup] : graphs.Graphs())
    xml +=
        "<Graph id=\"" + platform::ToUtf8(EscapeCLVAttribValue(platform::FromUtf8(id))) + "\">" + markup + "</Graph>";
  xml += "</Graphs>";
  FixGraphXml(result, xml);
}
