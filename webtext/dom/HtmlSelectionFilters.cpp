#include "webtext/dom/HtmlSelectionFilters.h"

#include <string>

#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlQuery.h"

using platform::ComPtr;

using webtext::SameObject;

bool CHtmlElemFindWithParaStyle::OnElementFound(IHTMLElement* element) {
  const std::u16string tag = webtext::TagName(element);
  if (tag != u"P" && tag != u"DIV" && tag != u"SPAN" && tag != u"TD" && tag != u"LI") return true;
  m_element = element;
  return false;
}

void CHtmlElemFindWithParaStyle::GetElement(IHTMLElement** element) {
  if (element && m_element) *element = ComPtr<IHTMLElement>(m_element).Detach();
}

int CHtmlSelFilterParasInRange::FilterElement(IHTMLElement* element, IHTMLElement** replacement) {
  CHtmlElemFindWithParaStyle finder;
  IterateHtmlDocUp(element, &finder);
  IHTMLElement* found = nullptr;
  finder.GetElement(&found);
  ComPtr<IHTMLElement> paragraph = ComPtr<IHTMLElement>::Adopt(found);
  if (!paragraph) return eSkip;
  if (SameObject(paragraph.get(), element)) return eTake;
  if (!replacement) return eSkip;
  *replacement = paragraph.Detach();
  return eReplace;
}

int CHtmlSelFilterCtrlParas::FilterElement(IHTMLElement* element, IHTMLElement** replacement) {
  if (webtext::TagName(element) == u"HR") return eSkip;
  std::u16string kind;
  if (GetHTMLNodeAttribute(element, u"clv:control", kind) &&
      (kind == u"pagebreak" || kind == u"list" || kind == u"dropdown" || kind == u"optiongroup")) {
    return eSkip;
  }
  return CHtmlSelFilterParasInRange().FilterElement(element, replacement);
}

int CHtmlSelFilterCtrlAndImg::FilterElement(IHTMLElement* element, IHTMLElement** /*replacement*/) {
  bool formControl = false;
  const ESelectedHtmlItem item = CheckSelectedControlType(element, &formControl);
  return formControl || item == eSelImage ? eTake : eSkip;
}

int CHtmlSelFilterTableCells::FilterElement(IHTMLElement* element, IHTMLElement** replacement) {
  if (webtext::TagName(element) == u"TD") return eTake;
  if (!m_climbToCell) return eSkip;
  CHtmlElemFindByType<IHTMLTableCell> cellFinder(IID_IHTMLTableCell);
  IterateHtmlDocUp(element, &cellFinder);
  if (!cellFinder.m_pElement) return eSkip;
  ComPtr<IHTMLElement> cell = webtext::QueryAs<IHTMLElement>(cellFinder.m_pElement.get(), IID_IHTMLElement);
  CHtmlElemFindByType<IHTMLTable> tableFinder(IID_IHTMLTable);
  IterateHtmlDocUp(cell.get(), &tableFinder);
  if (!cell || !tableFinder.m_pElement) return eSkip;
  ComPtr<IUnknown> table = webtext::QueryAs<IUnknown>(tableFinder.m_pElement.get(), IID_IUnknown);
  if (m_table && m_table != table.get()) return eSkip;
  if (!replacement) return eSkip;
  // The table is compared, never used, and lives as long as the page the gathering walks.
  if (!m_table) m_table = table.get();
  *replacement = cell.Detach();
  return eReplace;
}
