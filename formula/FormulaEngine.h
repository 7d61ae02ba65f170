#pragma once
// The front of the formula library: evaluate a formula against a host, type-check it
// against a validator host, list the variables it reads.
//
// Formulas are handed in with an output part in front ("DummyOutput = " and the formula,
// or the target's name and "="): without one, a leading name is taken for the output, so
// that "x + 1" would count as reading its own output. Every caller prefixes its formulas.
//
// The library serves one call at a time on a thread; hosts must not call back into it.

#include <set>
#include <string>

#include "formula/FormulaHost.h"
#include "formula/FormulaValues.h"

class IFormulaEngine {
 public:
  // A new matrix with one reference for the caller: the formula's values, failures inside
  // them as missing values; one missing value with code 101 for an empty formula and 100
  // for one that does not parse or whose evaluation fails as a whole. Null only when the
  // formula or the host is null.
  virtual IFormulaValues* Evaluate(const char16_t* formula, IFormulaHost* host) = 0;
  // 0 when valid, else a code from 1 to 9 (1: does not parse); `errorText` receives the
  // offending name or operator for the codes that come with one. `host` may be null.
  virtual int Validate(const char16_t* formula, IFormulaValidatorHost* host, std::u16string& errorText) = 0;
  // Replaces `variables` with the names the formula reads, as written (brackets removed);
  // leaves it unchanged when the formula does not parse.
  virtual void GetVariables(const char16_t* formula, std::set<std::u16string>& variables) = 0;
  virtual void Release() = 0;

 protected:
  ~IFormulaEngine() = default;
};

class CFormulaEngine : public IFormulaEngine {
 public:
  IFormulaValues* Evaluate(const char16_t* formula, IFormulaHost* host) override;
  int Validate(const char16_t* formula, IFormulaValidatorHost* host, std::u16string& errorText) override;
  void GetVariables(const char16_t* formula, std::set<std::u16string>& variables) override;
  void Release() override;
  virtual ~CFormulaEngine() = default;
};

// A new engine, which the caller deletes with Release.
IFormulaEngine* CreateFormulaEngine();
