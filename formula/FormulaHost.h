#pragma once
// The interfaces that the application implements for the formula library. The library
// never owns or deletes a host; a host must stay valid until the engine call returns and
// must not call back into the library.

#include "formula/FormulaValues.h"

// What an evaluation reads: variables, global data, and the shape of the formula's target.
class IFormulaHost {
 public:
  // Appends the variable's values, in row order, to the empty 1 x 1 matrix `values` and
  // sets its shape when there is more than one. `name` is as written, brackets removed.
  virtual void GetVariable(const char16_t* name, IFormulaValues* values) = 0;
  // Appends the values found at a global-data path (never empty); false when none.
  virtual bool GetData(IFormulaValues* values, const char16_t* path) = 0;
  // Stores values at a global-data path (never empty).
  virtual bool SetData(IFormulaValues* values, const char16_t* path) = 0;
  // 1: one target per row; 2: one target per column; otherwise a single target.
  virtual int GetOutputRepeat() = 0;
  // The number of target cells that the formula fills.
  virtual int GetOutputCount() = 0;

 protected:
  ~IFormulaHost() = default;
};

// What a type check learns: which variables exist and what type their values have.
class IFormulaValidatorHost {
 public:
  // False: the variable does not exist.
  virtual bool OnVariable(const char16_t* name) = 0;
  // An EFormulaValueType: vtInt and vtDouble make a number, vtString a text, anything else
  // a value of any type.
  virtual int OnVariableType(const char16_t* name) = 0;

 protected:
  ~IFormulaValidatorHost() = default;
};
