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

// What a field shows: a rich-text field's markup, else its text.
std::u16string ShownText(IHTMLElement* field) {
  if (GetHTMLNodeAttributeText(field, u"clv:control") == u"richtext") {
    ATL::CComBSTR html;
    field->get_innerHTML(&html.m_str);
    return html.m_str ? std::u16string(html.m_str, html.Length()) : u"";
  }
  std::u16string text;
  GetHTMLNodeText(field, text);
  return text;
}

}  // namespace

void CTypedFieldEdit::Remember(IHTMLElement* field) {
  m_field = platform::ComPtr<IHTMLElement>(field);
  m_shown = field ? ShownText(field) : u"";
}

void CTypedFieldEdit::Forget() { m_field.Reset(); }

bool CTypedFieldEdit::Remembers(IHTMLElement* field) const {
  return field && m_field && webtext::SameObject(field, m_field.get());
}

bool CTypedFieldEdit::HasTypedEdit(IHTMLElement* active) const {
  return Remembers(active) && ShownText(active) != m_shown;
}
