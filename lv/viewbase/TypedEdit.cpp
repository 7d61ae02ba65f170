/*
 * Tells whether an editor holds typing that is not stored yet. A grid cell is judged by its
 * editor's modified flag and focus, a shape by the chart's own answer, and a page field by
 * comparing what it shows now with the value kept at the last Remember.
 */
#include "lv/viewbase/TypedEdit.h"

#include "lv/diagram/FlowChart.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"

bool HasTypedCellEdit(const vcl::TNextGrid& grid) {
  auto* editor = dynamic_cast<vcl::TCustomEdit*>(grid.InplaceEditor());
  return editor && editor->Modified() && vcl::Screen->ActiveControl() == editor;
}

bool HasTypedShapeEdit(const TFlowChart& chart) { return chart.EditTextChanged(); }

namespace {

std::u16string ShownValue(IHTMLElement* field) {
  std::u16string value;
  // Plain text would miss a change of format, so a rich-text field is compared by its inner
  // markup.
  if (GetHTMLNodeAttributeText(field, u"clv:control") != u"richtext") {
    GetHTMLNodeText(field, value);
    return value;
  }
  ATL::CComBSTR html;
  field->get_innerHTML(&html.m_str);
  return html.m_str ? std::u16string(html.m_str, html.Length()) : u"";
}

}  // namespace

void CTypedPageField::Remember(IHTMLElement* field) {
  m_field = platform::ComPtr<IHTMLElement>(field);
  m_shown = field ? ShownValue(field) : u"";
}

bool CTypedPageField::Remembers(IHTMLElement* field) const {
  return field && m_field && webtext::SameObject(field, m_field.get());
}

bool CTypedPageField::HasTypedEdit(IHTMLElement* active) const {
  return Remembers(active) && ShownValue(active) != m_shown;
}
