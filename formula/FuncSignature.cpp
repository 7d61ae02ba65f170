/*
 * Checks the argument types of a function call against a table of built-in signatures and works
 * out the type of the call. CheckFunctionSignature looks the name up in upper case and hands the
 * argument types to the signature it finds, whose scheme decides how they are matched and where
 * the result type comes from. The outcome travels as a number: 0 for a match, 3 for an unknown
 * name, 4 for a wrong argument count, 5 for a wrong type. On 3, 4 and 5 the caller's result
 * variable keeps its old value. The table is built once and only read afterwards.
 */
#include "formula/FuncSignature.h"

#include <algorithm>
#include <map>
#include <string>

#include "groundwork/DebugHelper.h"
#include "groundwork/StringUtil.h"

CFuncSignature::CFuncSignature(EEvalValueType result, std::initializer_list<EEvalValueType> arguments,
                               EValidationScheme scheme)
    : m_vArguments(arguments), m_eResult(result), m_eScheme(scheme) {}

// The braces matter in these delegations: list-initialization prefers the initializer_list
// overload, so even {} and {a1} reach the private constructor instead of a public one that takes a
// single argument type.
CFuncSignature::CFuncSignature(EEvalValueType result, EValidationScheme scheme) : CFuncSignature(result, {}, scheme) {}
CFuncSignature::CFuncSignature(EEvalValueType result, EEvalValueType a1, EValidationScheme scheme)
    : CFuncSignature(result, {a1}, scheme) {}
CFuncSignature::CFuncSignature(EEvalValueType result, EEvalValueType a1, EEvalValueType a2, EValidationScheme scheme)
    : CFuncSignature(result, {a1, a2}, scheme) {}
CFuncSignature::CFuncSignature(EEvalValueType result, EEvalValueType a1, EEvalValueType a2, EEvalValueType a3,
                               EValidationScheme scheme)
    : CFuncSignature(result, {a1, a2, a3}, scheme) {}
CFuncSignature::CFuncSignature(EEvalValueType result, EEvalValueType a1, EEvalValueType a2, EEvalValueType a3,
                               EEvalValueType a4, EValidationScheme scheme)
    : CFuncSignature(result, {a1, a2, a3, a4}, scheme) {}
CFuncSignature::CFuncSignature(EEvalValueType result, EEvalValueType a1, EEvalValueType a2, EEvalValueType a3,
                               EEvalValueType a4, EEvalValueType a5, EValidationScheme scheme)
    : CFuncSignature(result, {a1, a2, a3, a4, a5}, scheme) {}

int CFuncSignature::ValidateFixed(const std::vector<EEvalValueType>& arguments, EEvalValueType& result) const {
  // The equal sizes let the loop below index both lists with one counter, and make a wrong count
  // win over a wrong type.
  if (arguments.size() != m_vArguments.size()) return 4;
  int outcome = 0;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // evtAny on either side matches, so only two settled, differing types fail: for LEFT, listed
    // as text and number, (text, any) passes and (number, number) gives 5.
    if (m_vArguments[i] != evtAny && arguments[i] != evtAny && m_vArguments[i] != arguments[i]) outcome = 5;
  }
  if (outcome == 0) result = m_eResult;
  return outcome;
}

int CFuncSignature::Validate(const std::vector<EEvalValueType>& arguments, EEvalValueType& result) const {
  switch (m_eScheme) {
    case vsFixed: return ValidateFixed(arguments, result);
    case vsFixedFirstArgType: {
      const int outcome = ValidateFixed(arguments, result);
      // Replaces the listed result by the actual type: SETDATA called with (number, text) yields
      // evtNumber. The signature must list at least one argument, since front() needs a non-empty
      // vector.
      if (outcome == 0) result = arguments.front();
      return outcome;
    }
    case vsFixedBranchType: {
      const int outcome = ValidateFixed(arguments, result);
      // Arguments 1 and 2 are the branches, argument 0 the condition. IF with (number, text, text)
      // yields evtText; with (number, text, number) the listed evtAny stays, and evaluation
      // settles the type.
      if (outcome == 0 && arguments.size() >= 3 && arguments[1] == arguments[2]) result = arguments[1];
      return outcome;
    }
    case vsVariadic: {
      if (arguments.empty()) return 4;
      // The first listed type stands for every argument, however many the call has.
      const EEvalValueType element = m_vArguments.empty() ? evtAny : m_vArguments.front();
      for (EEvalValueType type : arguments) {
        if (type != element && type != evtAny) return 5;
      }
      result = m_eResult;
      return 0;
    }
    case vsVariadicCommonType: {
      if (arguments.size() < 2) return 4;
      const bool number = std::find(arguments.begin(), arguments.end(), evtNumber) != arguments.end();
      const bool text = std::find(arguments.begin(), arguments.end(), evtText) != arguments.end();
      if (number && text) return 5;
      // The listed types play no part here. One settled type decides for the whole call: (any,
      // number) yields evtNumber, and only a call made up entirely of evtAny yields evtAny.
      result = number ? evtNumber : text ? evtText : evtAny;
      return 0;
    }
  }
  MASSERT(!"Unknown validation scheme");
  return 0;
}

namespace {

using SignatureTable = std::map<std::u16string, CFuncSignature>;

// In each entry the first type is the result, the last item the scheme, and those between are the
// arguments, at most five with the present constructors. Names must be in upper case, or the
// lookup won't find them.
SignatureTable BuildSignatureTable() {
  constexpr EEvalValueType N = evtNumber, T = evtText, A = evtAny;
  SignatureTable table;
  // emplace keeps the entry already there, so a second line with the same name would have no
  // effect.
  auto add = [&table](const char16_t* name, const CFuncSignature& signature) { table.emplace(name, signature); };
  add(u"SQRT", {N, N, vsFixed});
  add(u"ABS", {N, N, vsFixed});
  add(u"EXP", {N, N, vsFixed});
  add(u"LN", {N, N, vsFixed});
  add(u"LOGTEN", {N, N, vsFixed});
  add(u"LOG", {N, N, N, vsFixed});
  add(u"POWER", {N, N, N, vsFixed});
  // Exactly one argument, as for the other vsFixed entries that list one: a call with two gives 4.
  add(u"SUM", {N, N, vsFixed});
  add(u"PRODUCT", {N, N, vsFixed});
  add(u"SUMPRODUCT", {N, N, N, vsFixed});
  add(u"PARS", {N, N, vsFixed});
  add(u"PARP", {N, N, vsFixed});
  add(u"MEAN", {N, N, vsFixed});
  add(u"STDEV", {N, N, vsFixed});
  add(u"MEDIAN", {N, N, vsFixed});
  add(u"MAX", {N, N, vsFixed});
  add(u"MIN", {N, N, vsFixed});
  add(u"RANGE", {N, N, vsFixed});
  add(u"FACT", {N, N, vsFixed});
  add(u"FACTORIAL", {N, N, vsFixed});
  add(u"INV", {N, N, vsFixed});
  add(u"DIV", {N, N, N, vsFixed});
  add(u"MOD", {N, N, N, vsFixed});
  add(u"ROUND", {N, N, N, vsFixed});
  add(u"NORMDIST", {N, N, N, N, N, vsFixed});
  add(u"NORMSDIST", {N, N, vsFixed});
  add(u"NORMSINV", {N, N, vsFixed});
  add(u"FDIST", {N, N, N, N, vsFixed});
  add(u"FINV", {N, N, N, N, vsFixed});
  add(u"TDIST", {N, N, N, vsFixed});
  add(u"TINV", {N, N, N, vsFixed});
  add(u"GAMMADIST", {N, N, N, N, N, vsFixed});
  add(u"LEFT", {T, T, N, vsFixed});
  add(u"RIGHT", {T, T, N, vsFixed});
  add(u"MID", {T, T, N, N, vsFixed});
  add(u"LENGTH", {N, T, vsFixed});
  add(u"REPT", {T, T, N, vsFixed});
  add(u"FIND", {N, T, T, vsFixed});
  add(u"AND", {N, N, vsVariadic});
  add(u"OR", {N, N, vsVariadic});
  add(u"NOT", {N, N, vsFixed});
  add(u"NOW", {N, vsFixed});
  add(u"YEAR", {N, N, vsFixed});
  add(u"MONTH", {N, N, vsFixed});
  add(u"DAY", {N, N, vsFixed});
  add(u"DATE", {N, N, N, N, vsFixed});
  add(u"DATEDIF", {N, N, N, vsFixed});
  add(u"ARRAY_RAND", {N, N, vsFixed});
  add(u"RAND", {N, vsFixed});
  add(u"INDEX", {N, vsFixed});
  add(u"SEQUENCE", {N, N, N, vsFixed});
  add(u"COUNT", {N, A, vsFixed});
  add(u"COUNTIF", {N, N, vsFixed});
  add(u"ISMISSING", {N, A, vsFixed});
  add(u"GETDATA", {A, T, vsFixed});
  add(u"ERROR", {A, T, vsFixed});
  add(u"PA", {N, N, N, N, vsFixed});
  add(u"FA", {N, N, N, N, vsFixed});
  add(u"AP", {N, N, N, N, vsFixed});
  add(u"AF", {N, N, N, N, vsFixed});
  add(u"FP", {N, N, N, N, vsFixed});
  add(u"PF", {N, N, N, N, vsFixed});
  add(u"PMT", {N, N, N, N, N, N, vsFixed});
  add(u"FV", {N, N, N, N, N, N, vsFixed});
  add(u"PV", {N, N, N, N, N, N, vsFixed});
  add(u"SETDATA", {A, A, T, vsFixedFirstArgType});
  add(u"ARRAYIF", {A, A, N, vsFixedFirstArgType});
  add(u"IF", {A, N, A, A, vsFixedBranchType});
  add(u"ARRAY", {A, A, vsVariadicCommonType});
  add(u"CONCATENATE", {T, T, vsVariadic});
  return table;
}

}  // namespace

int CheckFunctionSignature(const char16_t* name, const std::vector<EEvalValueType>& arguments, EEvalValueType& result) {
  // Built on the first call; the language makes this initialization thread-safe, and the const
  // table can then be searched from several threads.
  static const SignatureTable table = BuildSignatureTable();
  const auto found = table.find(groundwork::ToUpper(name));
  if (found == table.end()) return 3;
  return found->second.Validate(arguments, result);
}
