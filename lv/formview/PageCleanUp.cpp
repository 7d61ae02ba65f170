/*
 * Repairs of an open form page, each a walker whose OnElementFound is handed the elements of a
 * walk one by one. A simple repair changes the element on the spot. The repairs of formatting and
 * of column groups instead gather elements in members, and the caller has to run their second step
 * (RemoveCollectedFormatting, RebuildColGroups) once the walk is over. Table markup is mended as
 * text: the outer HTML is read, cut and written back, after which the table is a new element that
 * must be looked up again.
 */
#include "lv/formview/PageCleanUp.h"

#include <cassert>

#include "groundwork/EncodingUtil.h"
#include "lv/htmlview/ElementMarkup.h"
#include "platform/base/Ascii.h"
#include "platform/base/Com.h"
#include "platform/base/ComBSTR.h"
#include "webtext/dom/BehaviorFactory.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;

namespace {

std::u16string UpperTag(IHTMLElement* element) { return platform::AsciiUpper(webtext::TagName(element)); }

bool IsFormattingTag(const std::u16string& tag) {
  return tag == u"FONT" || tag == u"STRONG" || tag == u"EM" || tag == u"U" || tag == u"STRIKE";
}

// Gives the first element with that tag met on the way up, or an empty pointer when there is none.
// GetElement hands out a reference, which Adopt takes over without adding another.
ComPtr<IHTMLElement> Enclosing(IHTMLElement* element, const char16_t* tag) {
  CHtmlElemFindByTagName find(tag, /*stopAtFirst=*/true);
  IterateHtmlDocUp(element, &find);
  IHTMLElement* found = nullptr;
  find.GetElement(&found, 0);
  return ComPtr<IHTMLElement>::Adopt(found);
}

ComPtr<IHTMLDocument3> DocumentOf(IHTMLElement* element) {
  IDispatch* document = nullptr;
  if (FAILED(element->get_document(&document)) || !document) return {};
  auto held = ComPtr<IDispatch>::Adopt(document);
  return webtext::QueryAs<IHTMLDocument3>(held.get(), IID_IHTMLDocument3);
}

std::u16string NewId() {
  GUID guid{};
  platform::CoCreateGuid(&guid);
  return groundwork::GUIDToString(guid, /*withoutBraces=*/false);
}

}  // namespace

bool CHtmlElemRemoveFontBgColor::OnElementFound(IHTMLElement* element) {
  if (webtext::TagName(element) != u"FONT") return true;
  IHTMLStyle* style = nullptr;
  if (FAILED(element->get_style(&style)) || !style) return true;
  auto held = ComPtr<IHTMLStyle>::Adopt(style);
  webtext::ScopedVariant colour;
  held->get_backgroundColor(&colour.v);
  const bool transparent = colour.v.vt == VT_BSTR && colour.v.bstrVal &&
                           std::u16string(colour.v.bstrVal, platform::SysStringLen(colour.v.bstrVal)) == u"transparent";
  // An element that is already transparent is left unwritten, so a repeated pass over the same
  // page changes nothing.
  if (transparent) return true;
  webtext::ScopedVariant clear(u"transparent");
  held->put_backgroundColor(clear.v);
  return true;
}

bool CHtmlElemFixCollapsedCtrl::OnElementFound(IHTMLElement* element) {
  if (!IsFormattingTag(UpperTag(element))) return true;
  // A second walk, upwards from the formatting element, finds the control around it; index 0 is
  // the first one met. Formatting outside any control is left alone.
  CHtmlElemFindCLVControls controls;
  IterateHtmlDocUp(element, &controls);
  IHTMLElement* control = nullptr;
  controls.GetElement(&control, 0);
  if (!control) return true;
  auto held = ComPtr<IHTMLElement>::Adopt(control);
  const ESelectedHtmlItem kind = CheckSelectedControlType(held.get(), nullptr);
  if (kind == eSelTextBox || kind == eSelDate || kind == eSelFormula) m_formatting.emplace_back(element);
  return true;
}

void CHtmlElemFixCollapsedCtrl::RemoveCollectedFormatting() {
  for (const ComPtr<IHTMLElement>& element : m_formatting) element->put_outerHTML(ATL::CComBSTR(u""));
  m_formatting.clear();
}

bool CHtmlElemFindCol::OnElementFound(IHTMLElement* element) {
  const std::u16string tag = UpperTag(element);
  // The walk may report the COLGROUP itself, so that tag counts neither as a column nor as foreign
  // content.
  if (tag == u"COL")
    m_colHtml += OuterHtml(element);
  else if (tag != u"COLGROUP")
    m_foreignContent = true;
  return true;
}

bool CHtmlElemFixCollapsedTable::OnElementFound(IHTMLElement* element) {
  if (UpperTag(element) != u"COLGROUP") return true;
  CHtmlElemFindCol cols;
  IterateHtmlDocDown(element, &cols);
  if (!cols.HasForeignContent()) return true;
  m_colGroups.emplace_back(element);
  // Pushed in step with m_colGroups, because RebuildColGroups pairs the two lists by index.
  m_colHtmls.push_back(cols.GetColHtml());
  return true;
}

void CHtmlElemFixCollapsedTable::RebuildColGroups() {
  assert(m_colGroups.size() == m_colHtmls.size());
  if (m_colGroups.empty()) return;
  // Fetched before the first rebuild, while the first group is still part of the page.
  const ComPtr<IHTMLDocument3> document = DocumentOf(m_colGroups.front().get());
  for (size_t i = 0; i < m_colGroups.size(); ++i) RebuildTable(document.get(), m_colGroups[i].get(), m_colHtmls[i]);
  m_colGroups.clear();
  m_colHtmls.clear();
}

void CHtmlElemFixCollapsedTable::RebuildTable(IHTMLDocument3* document, IHTMLElement* colGroup,
                                              const std::u16string& colHtml) {
  const ComPtr<IHTMLElement> table = Enclosing(colGroup, u"TABLE");
  if (!table) return;
  std::u16string id = GetHTMLNodeAttributeText(table.get(), u"id");
  // Writing the outer HTML replaces the table, and the old pointer no longer leads to what the
  // page shows. The id is the way back to the new table, so a table without one gets a temporary
  // id, taken off again at the end.
  const bool madeId = id.empty();
  if (madeId) {
    id = NewId();
    table->put_id(ATL::CComBSTR(id.c_str()));
  }
  std::u16string html = OuterHtml(table.get());
  // The search runs on an upper-case copy because the case of the tags can vary. ASCII
  // upper-casing keeps every character in its place, so positions found in the copy hold for the
  // original text. If a 7-character table tag comes first and the closing tag starts at 23, from
  // is 7 and to is 23 + 11 = 34.
  const std::u16string upper = platform::AsciiUpper(html);
  const size_t from = upper.find(u"<COLGROUP");
  const size_t close = upper.find(u"</COLGROUP>", from == std::u16string::npos ? 0 : from);
  if (from == std::u16string::npos || close == std::u16string::npos) return;
  const size_t to = close + std::u16string_view(u"</COLGROUP>").size();
  html.replace(from, to - from, u"<COLGROUP>" + colHtml + u"</COLGROUP>");
  table->put_outerHTML(ATL::CComBSTR(html.c_str()));
  if (!document) return;
  IHTMLElement* rebuilt = nullptr;
  document->getElementById(ATL::CComBSTR(id.c_str()), &rebuilt);
  if (!rebuilt) return;
  auto held = ComPtr<IHTMLElement>::Adopt(rebuilt);
  if (m_behaviorFactory) m_behaviorFactory->SetElement(held.get());
  if (madeId) held->put_id(ATL::CComBSTR(u""));
}

bool CHtmlElemRemoveAutoHyperlink::OnElementFound(IHTMLElement* element) {
  if (UpperTag(element) != u"A" || !GetHTMLNodeAttributeText(element, u"clv:control").empty()) return true;
  element->put_outerHTML(ATL::CComBSTR(InnerHtml(element).c_str()));
  return true;
}

bool CHtmlElemAddParagraphToRichEdit::OnElementFound(IHTMLElement* element) {
  // The control test comes before the DIV test, so a control that is itself a DIV does not count
  // as a paragraph. Both outcomes end the walk here.
  if (CheckSelectedControlType(element, nullptr) == eSelRichTextBox) {
    if (m_foundDiv) return false;
    int start = 0, length = 0;
    // The selection is read before the content is rewritten, since the rewrite replaces the nodes
    // it sits in; it is then set again from the same two numbers.
    GetRelativeSelectionRangePos(element, &start, &length);
    element->put_innerHTML(ATL::CComBSTR((u"<div>" + InnerHtml(element) + u"</div>").c_str()));
    SetRelativeSelectionRangePos(element, start, length);
    return false;
  }
  if (UpperTag(element) == u"DIV") m_foundDiv = true;
  return true;
}
