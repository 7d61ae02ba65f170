#include "webtext/dom/HtmlControlModes.h"

#include "groundwork/EncodingUtil.h"
#include "webtext/dom/BehaviorFactory.h"
#include "webtext/dom/HtmlAttributes.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

enum class ControlClass { EditableText, Lockable, SectionBody, OptionButton, RotatedText, Untouched };

ControlClass ClassOf(const std::u16string& kind) {
  if (kind == u"text" || kind == u"richtext" || kind == u"date") return ControlClass::EditableText;
  if (kind == u"checkbutton" || kind == u"list" || kind == u"dropdown" || kind == u"optiongroup")
    return ControlClass::Lockable;
  if (kind == u"optionalsectionbody") return ControlClass::SectionBody;
  if (kind == u"optionbutton") return ControlClass::OptionButton;
  if (kind == u"rotatedtext") return ControlClass::RotatedText;
  return ControlClass::Untouched;
}

void SetEditable(IHTMLElement3* element, bool editable, BSTR trueText, BSTR falseText) {
  VARIANT_BOOL current = VARIANT_FALSE;
  if (SUCCEEDED(element->get_isContentEditable(&current)) && (current != VARIANT_FALSE) == editable) return;
  element->put_contentEditable(editable ? trueText : falseText);
}

void SetDisabled(IHTMLElement3* element, bool disabled) {
  VARIANT_BOOL current = VARIANT_FALSE;
  if (SUCCEEDED(element->get_isDisabled(&current)) && (current != VARIANT_FALSE) == disabled) return;
  element->put_disabled(disabled ? VARIANT_TRUE : VARIANT_FALSE);
}

// The "clv:dataid" of the element as a GUID; false when it has none.
bool ReadDataId(IHTMLElement* element, GUID& dataId) {
  std::u16string text;
  GetHTMLNodeAttribute(element, u"clv:dataid", text);
  if (text.empty()) return false;
  dataId = groundwork::StringToGUID(text.c_str());
  return true;
}

}  // namespace

CHtmlElemEnableCLVControls::CHtmlElemEnableCLVControls()
    : m_controlName(u"clv:control"),
      m_readOnlyName(u"clv:read-only"),
      m_disabledName(u"clv:disabled"),
      m_invalidSourceName(u"clv:invalid-datasrc"),
      m_false(u"false"),
      m_true(u"true") {
  m_TagNames = {u"DIV", u"SPAN", u"INPUT", u"SELECT"};
}

bool CHtmlElemEnableCLVControls::OnElementFound(IHTMLElement* element) {
  m_kind.clear();
  if (!GetHTMLNodeAttribute(element, m_controlName, m_kind) || m_kind.empty()) return true;
  ComPtr<IHTMLElement3> element3 = QueryAs<IHTMLElement3>(element, IID_IHTMLElement3);
  if (!element3) return true;
  ControlClass kind = ClassOf(m_kind);
  bool locked = m_viewer;
  if (kind == ControlClass::EditableText || kind == ControlClass::Lockable) {
    m_readOnly.clear();
    m_disabled.clear();
    m_invalidSource.clear();
    if (ComPtr<IHTMLElement4> element4 = QueryAs<IHTMLElement4>(element, IID_IHTMLElement4)) {
      GetHTMLNodeAttribute(element4.get(), m_readOnlyName, m_readOnly);
      GetHTMLNodeAttribute(element4.get(), m_disabledName, m_disabled);
      GetHTMLNodeAttribute(element4.get(), m_invalidSourceName, m_invalidSource);
    }
    locked = locked || m_readOnly == u"true" || m_disabled == u"true" || m_invalidSource == u"true";
  }
  switch (kind) {
    case ControlClass::EditableText: SetEditable(element3.get(), !locked, m_true, m_false); break;
    case ControlClass::Lockable: SetDisabled(element3.get(), locked); break;
    case ControlClass::SectionBody: SetEditable(element3.get(), false, m_true, m_false); break;
    case ControlClass::OptionButton: SetDisabled(element3.get(), false); break;
    case ControlClass::RotatedText: SetDisabled(element3.get(), m_viewer); break;
    case ControlClass::Untouched: break;
  }
  return true;
}

bool CHtmlFindDataIDInRow::OnElementFound(IHTMLElement* element) {
  std::u16string column;
  GetHTMLNodeAttribute(element, u"clv:repeatcolindex", column);
  if (!column.empty()) return true;
  return !ReadDataId(element, m_dataId);
}

bool CHtmlFindDataIDInCol::OnElementFound(IHTMLElement* element) { return !ReadDataId(element, m_dataId); }

CHtmlAttachBehavior::CHtmlAttachBehavior(IBehaviorFactory* factory) : m_factory(factory) {
  if (m_factory) m_factory->AddRef();
}

CHtmlAttachBehavior::~CHtmlAttachBehavior() {
  if (m_factory) m_factory->Release();
}

bool CHtmlAttachBehavior::OnElementFound(IHTMLElement* element) {
  if (m_factory) m_factory->SetElement(element);
  return true;
}
