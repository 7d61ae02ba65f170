/*
 * Saves and restores which optional sections of a page are collapsed, and turns their percent
 * widths into pixels. The states go into a property map under a common prefix plus the section's
 * element id, so they can be restored only while the ids stay the same. The size walker measures
 * the page once and uses that width for every section it converts.
 */
#include "lv/formview/OptionalSections.h"

#include <cstdlib>

#include "core/document/PropertyMap.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"

namespace {

using platform::ComPtr;

// Margins of the page that a section never spans.
constexpr int kPageMargins = 40;

// Adopt takes over the reference that GetElement hands out without adding another; a section
// without a body gives an empty pointer.
ComPtr<IHTMLElement> SectionBody(IHTMLElement* section) {
  CHtmlElemFindByAttribute find(u"clv:control", u"optionalsectionbody", /*stopAtFirst=*/true);
  IterateHtmlDocDown(section, &find);
  IHTMLElement* body = nullptr;
  find.GetElement(&body, 0);
  return ComPtr<IHTMLElement>::Adopt(body);
}

ComPtr<IHTMLStyle> StyleOf(IHTMLElement* element) {
  IHTMLStyle* style = nullptr;
  if (FAILED(element->get_style(&style)) || !style) return {};
  return ComPtr<IHTMLStyle>::Adopt(style);
}

// The number before "%" of a width such as "50%"; false for any other width.
bool PercentOf(IHTMLStyle* style, double& percent) {
  webtext::ScopedVariant width;
  // A width that is not a string, or is a null one, cannot be a percentage.
  if (FAILED(style->get_width(&width.v)) || width.v.vt != VT_BSTR || !width.v.bstrVal) return false;
  const std::string text = platform::ToUtf8(std::u16string(width.v.bstrVal, platform::SysStringLen(width.v.bstrVal)));
  const size_t mark = text.find('%');
  if (mark == std::string::npos) return false;
  const std::string number = text.substr(0, mark);
  char* end = nullptr;
  percent = std::strtod(number.c_str(), &end);
  // The number must fill the whole text before the sign: "50%" gives 50, while "%" alone or "5x%"
  // is refused.
  return end != number.c_str() && *end == '\0';
}

}  // namespace

CHtmlElemOptSectState::CHtmlElemOptSectState(int mode, CPropertyMap* propertyMap)
    : m_propertyMap(propertyMap), m_mode(mode) {
  m_TagNames = {u"DIV"};
  m_kind.reserve(25);
}

bool CHtmlElemOptSectState::OnElementFound(IHTMLElement* element) {
  m_kind.clear();
  GetHTMLNodeAttribute(element, u"clv:control", m_kind);
  if (m_kind != u"optionalsection" || !m_propertyMap) return true;
  const std::u16string id = webtext::ElementId(element);
  // Without an id there is no key to store under, and without a body there is nothing to collapse;
  // such sections are neither recorded nor changed.
  if (id.empty() || !SectionBody(element)) return true;
  const std::u16string key = kOptSectionStateKey + id;
  if (m_mode != kApply) {
    m_propertyMap->SetValue(key.c_str(), IsOptSectionCollapsed(element) ? u"collapsed" : u"expanded");
    return true;
  }
  const char16_t* stored = m_propertyMap->FindValue(key.c_str());
  // A section with no stored state is collapsed, as is one whose entry is anything but "expanded".
  const bool expanded = stored && std::u16string(stored) == u"expanded";
  SetOptSectionState(element, expanded ? TOptSection::kExpand : TOptSection::kCollapse);
  return true;
}

void RecordOptSectionStates(IDispatch* document, CPropertyMap* propertyMap) {
  if (!propertyMap) return;
  // The old entries go first, all those under the prefix, so sections since deleted from the page
  // leave no state behind.
  propertyMap->Remove(kOptSectionStateKey, /*partial=*/true);
  CHtmlElemOptSectState record(CHtmlElemOptSectState::kRecord, propertyMap);
  IterateHtmlDoc(document, &record);
}

CHtmlElemOptSectSize::CHtmlElemOptSectSize() { m_TagNames = {u"DIV"}; }

// In m_pageWidth, 0 means not measured yet and -1 means that measuring failed. The value is kept
// for the visitor's lifetime, so a different page needs a new visitor.
int CHtmlElemOptSectSize::PageWidth(IHTMLElement* element) {
  if (m_pageWidth != 0) return m_pageWidth;
  // Set before the attempt, so that every early return below leaves the failure on record and it
  // is not tried again for each section.
  m_pageWidth = -1;
  IDispatch* owner = nullptr;
  if (FAILED(element->get_document(&owner)) || !owner) return m_pageWidth;
  auto document = webtext::QueryAs<IHTMLDocument2>(ComPtr<IDispatch>::Adopt(owner).get(), IID_IHTMLDocument2);
  IHTMLElement* body = nullptr;
  if (!document || FAILED(document->get_body(&body)) || !body) return m_pageWidth;
  auto body2 = webtext::QueryAs<IHTMLElement2>(ComPtr<IHTMLElement>::Adopt(body).get(), IID_IHTMLElement2);
  LONG width = 0;
  if (body2 && SUCCEEDED(body2->get_scrollWidth(&width)) && width > 0) m_pageWidth = static_cast<int>(width);
  return m_pageWidth;
}

bool CHtmlElemOptSectSize::OnElementFound(IHTMLElement* element) {
  if (GetHTMLNodeAttributeText(element, u"clv:control") != u"optionalsection") return true;
  ComPtr<IHTMLStyle> style = StyleOf(element);
  double percent = 0.0;
  // Only percent widths are converted, so a second walk passes over sections that already have
  // pixels.
  if (!style || !PercentOf(style.get(), percent)) return true;
  // Inside a table cell a percentage refers to the cell and not to the page, so it stays. Only the
  // cell's presence matters, hence the immediate release.
  IHTMLTableCell* cell = nullptr;
  GetEnclosingTableCell(element, &cell);
  if (cell) {
    cell->Release();
    return true;
  }
  const int pageWidth = PageWidth(element);
  if (pageWidth <= 0) return true;
  // A page 840 wide and a section of 50% give (840 - 40) * 50 * 0.01 = 400, written as "400px".
  // The cast drops any fraction.
  const int width = static_cast<int>((pageWidth - kPageMargins) * percent * 0.01);
  const std::u16string text = platform::FromUtf8(std::to_string(width) + "px");
  webtext::ScopedVariant pixels(text.c_str());
  style->put_width(pixels.v);
  return true;
}
