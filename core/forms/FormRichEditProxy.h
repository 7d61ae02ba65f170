#pragma once
// The markup of a rich text control: a div of class "richedit" whose content is the
// default value, shown inline with a height of 50px unless the caller changes the style.

#include <string>

#include "core/forms/FormCtrlMarkup.h"
#include "core/forms/FormCtrlStyleProxy.h"

class CFormRichEditProxy {
 public:
  CFormRichEditProxy();

  // Text setters copy their argument; null counts as empty.
  void SetID(const char16_t* id) { m_id = id ? id : u""; }
  void SetName(const char16_t* name) { m_name = name ? name : u""; }
  void SetDataSrc(const char16_t* path) { m_dataSrc = path ? path : u""; }
  void SetDefaultValue(const char16_t* value) { m_defaultValue = value ? value : u""; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

  const std::u16string& GetID() const { return m_id; }
  CFormCtrlStyleProxy* GetStyleProxy() { return &m_style; }

  // One line of markup. Takes a new control id first when the id is empty.
  std::u16string CreateHTML();

 private:
  std::u16string m_id;
  std::u16string m_name;
  std::u16string m_dataSrc;
  std::u16string m_defaultValue;
  bool m_readOnly = false;
  CFormCtrlStyleProxy m_style;
};
