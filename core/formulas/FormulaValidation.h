#pragma once
// Checking a formula that a user typed before it is stored: the validator's verdict as one
// message, and the two hosts that tell the validator which variables exist and what type
// they and the result have.

#include <string>

#include "formula/FormulaHost.h"

struct _xmlDoc;
class CDataStore;

// The formula in stored form with its output assignment ("Total=..."). True when valid,
// with an empty message; false with the message of the fault otherwise. `resultName` names
// the output in the message of a formula that reads itself. A null formula or host answers
// false and leaves the message as it was.
bool ValidateFormula(const char16_t* formula, IFormulaValidatorHost* host, const char16_t* resultName,
                     std::u16string& message);

// For formulas of form controls and conditions: every variable exists; only the result's
// type is known.
class CFormFormulaValidatorHost : public IFormulaValidatorHost {
 public:
  // The form's XML is kept for the callers; validation does not look into it.
  explicit CFormFormulaValidatorHost(_xmlDoc* formXml) : m_pFormXml(formXml) {}
  ~CFormFormulaValidatorHost() = default;

  bool OnVariable(const char16_t*) override { return true; }
  // The result type for the result's name (exact), else no type.
  int OnVariableType(const char16_t* name) override;
  void SetResultValueType(const char16_t* name, EFormulaValueType type);

 private:
  _xmlDoc* m_pFormXml;
  EFormulaValueType m_resultType = vtNone;
  std::u16string m_sResultName;
};

// For formula fields of global data: a variable is the path of an existing catalog
// property, typed by its data format (numbers and dates are numbers; custom properties and
// GUIDs any type).
class CGlobalDataFormulaValidatorHost : public IFormulaValidatorHost {
 public:
  explicit CGlobalDataFormulaValidatorHost(CDataStore* store) : m_pDataStore(store) {}
  ~CGlobalDataFormulaValidatorHost() = default;

  bool OnVariable(const char16_t* name) override;
  int OnVariableType(const char16_t* name) override;
  void SetResultValueType(EFormulaValueType type) { m_resultType = type; }
  // The output variable of every global-data formula that is validated.
  static const char16_t* GetDummyOutputName() { return u"dummy_output_var_name"; }

 private:
  CDataStore* m_pDataStore;
  EFormulaValueType m_resultType = vtNone;
};
