#pragma once
// The markup of a check box control: a span with the control's attributes holding a
// disabled check box input and its label.
//
// The display name is the label's content and is written as it is: it is markup typed in
// the control's dialog, not an attribute value.

#include <string>

#include "core/forms/FormCtrlMarkup.h"
#include "core/forms/FormCtrlStyleProxy.h"

class CFormCheckBoxProxy {
 public:
  CFormCheckBoxProxy() = default;

  // Text setters copy their argument; null counts as empty.
  void SetID(const char16_t* id) { m_id = id ? id : u""; }
  void SetName(const char16_t* name) { m_name = name ? name : u""; }
  void SetDisplayName(const char16_t* name) { m_displayName = name ? name : u""; }
  void SetValueChecked(const char16_t* value) { m_valueChecked = value ? value : u""; }
  void SetValueUnchecked(const char16_t* value) { m_valueUnchecked = value ? value : u""; }
  void SetDataType(EFormCtrlDataType type) { m_dataType = type; }
  void SetChecked(bool checked) { m_checked = checked; }

  const std::u16string& GetID() const { return m_id; }
  CFormCtrlStyleProxy* GetStyleProxy() { return &m_style; }

  // One line of markup. Takes a new control id first when the id is empty.
  std::u16string CreateHTML();

 private:
  std::u16string m_id;
  std::u16string m_name;
  std::u16string m_displayName;
  std::u16string m_valueChecked;
  std::u16string m_valueUnchecked;
  bool m_checked = false;
  EFormCtrlDataType m_dataType = eCtrlDataTypeText;
  CFormCtrlStyleProxy m_style;
};
