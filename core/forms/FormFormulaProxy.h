#pragma once
// The markup of a formula control: one empty span that carries the formula, the value
// format, the style and the conditional formats of a field whose value a formula gives.

#include <string>

#include "core/forms/FormCondFormatProxy.h"
#include "core/forms/FormCtrlFormatProxy.h"
#include "core/forms/FormCtrlMarkup.h"
#include "core/forms/FormCtrlStyleProxy.h"

class CFormFormulaProxy {
 public:
  CFormFormulaProxy() { Init(); }

  // Text setters copy their argument; null counts as empty.
  void SetID(const char16_t* id) { m_id = id ? id : u""; }
  void SetName(const char16_t* name) { m_name = name ? name : u""; }
  void SetDataType(EFormCtrlDataType type) { m_dataType = type; }
  // The formula in its raw form.
  void SetFormula(const char16_t* formula) { m_formula = formula ? formula : u""; }

  const std::u16string& GetID() const { return m_id; }
  CFormCtrlFormatProxy* GetFormatProxy() { return &m_format; }
  CFormCtrlStyleProxy* GetStyleProxy() { return &m_style; }
  CFormCondFormatProxy* GetCondFormatProxy() { return &m_condFormats; }

  // Nothing to reset: kept for the callers that re-initialise every proxy.
  void Init() {}

  // One line of markup. Takes a new control id first when the id is empty.
  std::u16string CreateHTML();

 private:
  std::u16string m_id;
  std::u16string m_name;
  EFormCtrlDataType m_dataType = eCtrlDataTypeText;
  std::u16string m_formula;
  CFormCtrlStyleProxy m_style;
  CFormCtrlFormatProxy m_format;
  CFormCondFormatProxy m_condFormats;
};
