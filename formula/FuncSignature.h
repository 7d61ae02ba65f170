#pragma once
// The signatures of the built-in functions, against which the type validator checks each
// call: the argument types, the result type and the rule that matches them.

#include <cstdint>
#include <initializer_list>
#include <vector>

// The value type of type checking; evtAny is a type that only evaluation settles and
// matches every type.
enum EEvalValueType : int32_t {
  evtNumber = 1,
  evtText = 2,
  evtAny = 3,
};

enum EValidationScheme : int32_t {
  vsFixed = 0,               // exactly the listed arguments; the listed result
  vsFixedFirstArgType = 1,   // as vsFixed; the result is the first argument's type
  vsFixedBranchType = 2,     // as vsFixed; the branches' type when the two agree
  vsVariadic = 3,            // one or more of the first listed type
  vsVariadicCommonType = 4,  // two or more, numbers and texts not mixed
};

class CFuncSignature {
 public:
  CFuncSignature(EEvalValueType result, EValidationScheme scheme);
  CFuncSignature(EEvalValueType result, EEvalValueType a1, EValidationScheme scheme);
  CFuncSignature(EEvalValueType result, EEvalValueType a1, EEvalValueType a2, EValidationScheme scheme);
  CFuncSignature(EEvalValueType result, EEvalValueType a1, EEvalValueType a2, EEvalValueType a3,
                 EValidationScheme scheme);
  CFuncSignature(EEvalValueType result, EEvalValueType a1, EEvalValueType a2, EEvalValueType a3, EEvalValueType a4,
                 EValidationScheme scheme);
  CFuncSignature(EEvalValueType result, EEvalValueType a1, EEvalValueType a2, EEvalValueType a3, EEvalValueType a4,
                 EEvalValueType a5, EValidationScheme scheme);

  // 0 when the call matches (`result` then holds the call's type), 4 for a wrong number of
  // arguments, 5 for an argument of a wrong type (`result` untouched). The number of
  // arguments is checked before their types.
  int Validate(const std::vector<EEvalValueType>& arguments, EEvalValueType& result) const;

 private:
  CFuncSignature(EEvalValueType result, std::initializer_list<EEvalValueType> arguments, EValidationScheme scheme);
  int ValidateFixed(const std::vector<EEvalValueType>& arguments, EEvalValueType& result) const;

  std::vector<EEvalValueType> m_vArguments;
  EEvalValueType m_eResult;
  EValidationScheme m_eScheme;
};

// 3 when no built-in has the name (matched in upper case), else what the signature's
// Validate answers.
int CheckFunctionSignature(const char16_t* name, const std::vector<EEvalValueType>& arguments, EEvalValueType& result);
