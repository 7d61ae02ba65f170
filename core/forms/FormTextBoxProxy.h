#pragma once
// The markup of a text box control: one span of class "textbox", plain (its content is the
// display text of the default value) or rotated (clv:control "rotatedtext", empty, value
// and display text as attributes), with its value format, style, quick fill, data-binding
// flags and conditional formats.
//
// Limit of the stored form: clv:quick-fill writes a custom list as "custom:" and each item
// followed by ";", so an item holding ";" does not read back whole.

#include <string>
#include <vector>

#include "core/forms/FormCondFormatProxy.h"
#include "core/forms/FormCtrlFormatProxy.h"
#include "core/forms/FormCtrlMarkup.h"
#include "core/forms/FormCtrlStyleProxy.h"

class CFormTextBoxProxy {
 public:
  enum EQuickFillOption : int { eQuickFillNone = 0, eQuickFillColumn = 1, eQuickFillSource = 2, eQuickFillCustom = 3 };

  // Init() applied.
  CFormTextBoxProxy();

  // Text setters copy their argument; null counts as empty.
  void SetID(const char16_t* id) { m_id = id ? id : u""; }
  void SetName(const char16_t* name) { m_name = name ? name : u""; }
  void SetDataType(EFormCtrlDataType type) { m_dataType = type; }
  void SetDefaultValue(const char16_t* value) { m_defaultValue = value ? value : u""; }
  void SetDataSrc(const char16_t* path) { m_dataSrc = path ? path : u""; }
  // Only the kind and the value attributes; the style's rotation is set on its own.
  void SetRotateText(bool rotate) { m_rotateText = rotate; }
  void SetAutoPopulate(bool autoPopulate) { m_autoPopulate = autoPopulate; }
  void SetMergeCells(bool merge) { m_mergeCells = merge; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
  void SetQuickFillOption(EQuickFillOption option) { m_quickFillOption = option; }
  void SetQuickFillDataSrc(const char16_t* path) { m_quickFillDataSrc = path ? path : u""; }
  void SetQuickFillDataSrc(const std::u16string& path) { m_quickFillDataSrc = path; }
  void SetQuickFillCustomList(const std::vector<std::u16string>& items) { m_quickFillCustomList = items; }

  const std::u16string& GetID() const { return m_id; }
  CFormCtrlFormatProxy* GetFormatProxy() { return &m_format; }
  CFormCtrlStyleProxy* GetStyleProxy() { return &m_style; }
  CFormCondFormatProxy* GetCondFormatProxy() { return &m_condFormats; }

  // Clears the four flags, makes the data type text and the quick fill none, and switches
  // the style's wrapping off. Texts, the custom list, format and conditional formats stay.
  void Init();

  // "none", "column", "source:<path>", "custom:<item>;<item>;..." (unescaped); empty for
  // an option outside the four.
  std::u16string CreateQuickFillValue() const;

  // One line of markup. Takes a new control id first when the id is empty.
  std::u16string CreateHTML();

 private:
  std::u16string m_id;
  std::u16string m_name;
  std::u16string m_defaultValue;
  std::u16string m_dataSrc;
  std::u16string m_quickFillDataSrc;
  std::vector<std::u16string> m_quickFillCustomList;
  bool m_rotateText = false;
  bool m_autoPopulate = false;
  bool m_mergeCells = false;
  bool m_readOnly = false;
  EFormCtrlDataType m_dataType = eCtrlDataTypeText;
  EQuickFillOption m_quickFillOption = eQuickFillNone;
  CFormCtrlStyleProxy m_style;
  CFormCtrlFormatProxy m_format;
  CFormCondFormatProxy m_condFormats;
};
