/*
 * Runs one built-in call by name over argument matrices that are already evaluated. A fixed table
 * gives each name an adapter kind and, for some names, a run function, and a hash index built from
 * that table on first use answers the lookups. EvaluateBuiltin first looks for an argument that
 * must stop the call, then upper-cases the name, records it as the current operation and hands
 * over to the row's run function. Every outcome decided here, rather than by a run function, is a
 * missing value added to the caller's result.
 */
#include "formula/BuiltinDispatch.h"

#include <string>
#include <unordered_map>

#include "formula/ArgumentAdapters.h"
#include "formula/DistributionBuiltins.h"
#include "formula/FormulaErrorContext.h"
#include "formula/IndexSequence.h"
#include "groundwork/StringUtil.h"

namespace {

// Names are spelled in upper case because EvaluateBuiltin looks them up that way; a row in lower
// case would never be found. The dispatch calls only the third field and does not read the adapter
// kind. Where that field is null, the call ends like one to an unknown name, with code 215.
std::vector<BuiltinRow> BuildTable() {
  using A = EBuiltinAdapter;
  return {
      {u"SQRT", A::Unary, nullptr},
      {u"ABS", A::Unary, nullptr},
      {u"EXP", A::Unary, nullptr},
      {u"LN", A::Unary, nullptr},
      {u"LOGTEN", A::Unary, nullptr},
      {u"LOG", A::Logarithm, nullptr},
      {u"POWER", A::Binary, nullptr},
      {u"SUM", A::NumberList, nullptr},
      {u"PRODUCT", A::NumberList, nullptr},
      {u"SUMPRODUCT", A::ListPair, nullptr},
      {u"PARS", A::ListTransform, nullptr},
      {u"PARP", A::ListTransform, nullptr},
      {u"MEAN", A::NumberList, nullptr},
      {u"STDEV", A::NumberList, nullptr},
      {u"MEDIAN", A::NumberList, nullptr},
      {u"MAX", A::NumberList, nullptr},
      {u"MIN", A::NumberList, nullptr},
      {u"COUNT", A::Count, ApplyCount},
      {u"RANGE", A::NumberList, nullptr},
      {u"IF", A::Choice, ApplyChoice},
      {u"ARRAY", A::ArrayBuild, ApplyArrayBuild},
      {u"NORMDIST", A::TernaryFlag, RunTernaryFlag<NormDistElement>},
      {u"NORMSDIST", A::Unary, RunUnary<NormSDistElement>},
      {u"NORMSINV", A::Unary, RunUnary<NormSInvElement>},
      {u"GAMMADIST", A::TernaryFlag, RunTernaryFlag<GammaDistElement>},
      {u"FDIST", A::Ternary, RunTernary<FDistElement>},
      {u"FINV", A::Ternary, RunTernary<FInvElement>},
      {u"TDIST", A::Binary, RunBinary<TDistElement>},
      {u"TINV", A::Binary, RunBinary<TInvElement>},
      {u"LEFT", A::TextNumber, nullptr},
      {u"RIGHT", A::TextNumber, nullptr},
      {u"MID", A::TextTwoNumbers, nullptr},
      {u"LENGTH", A::TextMeasure, nullptr},
      {u"CONCATENATE", A::TextJoin, nullptr},
      {u"AND", A::TruthList, nullptr},
      {u"OR", A::TruthList, nullptr},
      {u"NOW", A::Nullary, nullptr},
      {u"YEAR", A::Unary, nullptr},
      {u"MONTH", A::Unary, nullptr},
      {u"DAY", A::Unary, nullptr},
      {u"DATE", A::Ternary, nullptr},
      {u"REPT", A::TextNumber, nullptr},
      {u"FACT", A::Unary, nullptr},
      {u"FACTORIAL", A::Unary, nullptr},
      {u"INV", A::Unary, nullptr},
      {u"DIV", A::Binary, nullptr},
      {u"MOD", A::Binary, nullptr},
      {u"ROUND", A::Binary, nullptr},
      {u"ARRAY_RAND", A::GenerateList, nullptr},
      {u"COUNTIF", A::NumberList, nullptr},
      {u"DATEDIF", A::Binary, nullptr},
      {u"FIND", A::TwoTexts, nullptr},
      {u"PA", A::Ternary, nullptr},
      {u"FA", A::Ternary, nullptr},
      {u"AP", A::Ternary, nullptr},
      {u"AF", A::Ternary, nullptr},
      {u"FP", A::Ternary, nullptr},
      {u"PF", A::Ternary, nullptr},
      {u"PMT", A::Quinary, nullptr},
      {u"FV", A::Quinary, nullptr},
      {u"PV", A::Quinary, nullptr},
      {u"NOT", A::Computed, nullptr},
      {u"RAND", A::OutputCount, nullptr},
      {u"INDEX", A::OutputCount, RunOutputCount<MakeIndexSequence>},
      {u"SEQUENCE", A::Computed, nullptr},
      {u"ERROR", A::Computed, nullptr},
      {u"GETDATA", A::Computed, nullptr},
      {u"SETDATA", A::Computed, nullptr},
      {u"ISMISSING", A::Computed, nullptr},
      {u"ARRAYIF", A::Computed, nullptr},
  };
}

// Expects a name already in upper case, since the match is exact, and returns null for one not in
// the table. The index stores addresses of rows, which hold because the table is a constant static
// vector that never grows or moves. Should a name appear twice, emplace keeps the first row.
const BuiltinRow* FindBuiltin(const std::u16string& name) {
  static const std::unordered_map<std::u16string, const BuiltinRow*> index = [] {
    std::unordered_map<std::u16string, const BuiltinRow*> map;
    for (const BuiltinRow& row : GetBuiltinTable()) map.emplace(row.name, &row);
    return map;
  }();
  const auto found = index.find(name);
  return found == index.end() ? nullptr : found->second;
}

}  // namespace

const std::vector<BuiltinRow>& GetBuiltinTable() {
  static const std::vector<BuiltinRow> table = BuildTable();
  return table;
}

void EvaluateBuiltin(const char16_t* name, const std::vector<IFormulaValues*>& arguments, CFormulaValues* result,
                     IFormulaHost* host) {
  // A variable that the host does not know stops the call with its own missing value.
  for (IFormulaValues* argument : arguments) {
    // Only the first value of each argument is tested, so a 216 further down a list does not stop
    // the call. The count check comes first so that an empty argument is not read at index 0. With
    // several such arguments, the leftmost supplies the message.
    if (argument->GetCount() > 0 && argument->GetType(0) == vtMissing && argument->GetMissingCode(0) == 216) {
      result->AddMissing(argument->GetMissingMessage(0), 216);
      return;
    }
  }

  // One upper-cased copy serves the error context, the lookup and the message: "count" finds COUNT
  // and runs ApplyCount, while "sum" finds a row with no run function and yields a missing value
  // with message "SUM" and code 215.
  const std::u16string upper = groundwork::ToUpper(name);
  SetCurrentOperation(upper.c_str());
  const BuiltinRow* row = FindBuiltin(upper);
  if (row == nullptr || row->run == nullptr) {
    result->AddMissing(upper.c_str(), 215);
    return;
  }
  // Nothing is caught here, so an exception from a run function passes on to the caller.
  row->run(arguments, result, host);
}
