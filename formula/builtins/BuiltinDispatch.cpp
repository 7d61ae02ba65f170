/*
 * Maps a built-in's name to the runner that computes it and carries out one call. The table is
 * built once, on first use, and a name index is then built over its rows; both stay unchanged
 * afterwards. A call first looks for an unknown variable among its arguments, then upper-cases the
 * name, records it as the current operation, finds the row and hands arguments, result and host to
 * its runner. Failures found here are appended to the result as missing values.
 */
#include "formula/builtins/BuiltinDispatch.h"

#include <string>
#include <unordered_map>

#include "formula/FormulaErrorContext.h"
#include "formula/builtins/ArgumentAdapters.h"
#include "formula/builtins/BuiltinArithmetic.h"
#include "formula/builtins/BuiltinDates.h"
#include "formula/builtins/BuiltinFinancial.h"
#include "formula/builtins/BuiltinLogic.h"
#include "formula/builtins/BuiltinStatistics.h"
#include "formula/builtins/BuiltinText.h"
#include "formula/builtins/DistributionBuiltins.h"
#include "formula/builtins/IndexSequence.h"
#include "formula/builtins/RandomNumbers.h"
#include "groundwork/StringUtil.h"

namespace {

// Names must be written in upper case, because the lookup compares them with an upper-cased name.
// The template argument fixes the element function at compile time, so each row needs only a plain
// function pointer; it must have the signature its Run template expects. Two rows may share one
// function, as FACT and FACTORIAL do.
std::vector<BuiltinRow> BuildTable() {
  using A = EBuiltinAdapter;
  return {
      {u"SQRT", A::Unary, RunUnary<BuiltinSqrt>},
      {u"ABS", A::Unary, RunUnary<BuiltinAbs>},
      {u"EXP", A::Unary, RunUnary<BuiltinExp>},
      {u"LN", A::Unary, RunUnary<BuiltinLn>},
      {u"LOGTEN", A::Unary, RunUnary<BuiltinLogTen>},
      {u"LOG", A::Logarithm, RunLogarithm},
      {u"POWER", A::Binary, RunBinary<BuiltinPower>},
      {u"SUM", A::NumberList, RunNumberList<BuiltinSum>},
      {u"PRODUCT", A::NumberList, RunNumberList<BuiltinProduct>},
      {u"SUMPRODUCT", A::ListPair, RunListPair<BuiltinSumProduct>},
      {u"PARS", A::ListTransform, RunListTransform<BuiltinPars>},
      {u"PARP", A::ListTransform, RunListTransform<BuiltinParp>},
      {u"MEAN", A::NumberList, RunNumberList<BuiltinMean>},
      {u"STDEV", A::NumberList, RunNumberList<BuiltinStdev>},
      {u"MEDIAN", A::NumberList, RunNumberList<BuiltinMedian>},
      {u"MAX", A::NumberList, RunNumberList<BuiltinMax>},
      {u"MIN", A::NumberList, RunNumberList<BuiltinMin>},
      {u"COUNT", A::Count, ApplyCount},
      {u"RANGE", A::NumberList, RunNumberList<BuiltinRange>},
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
      {u"LEFT", A::TextNumber, RunTextNumber<BuiltinLeft>},
      {u"RIGHT", A::TextNumber, RunTextNumber<BuiltinRight>},
      {u"MID", A::TextTwoNumbers, RunTextTwoNumbers<BuiltinMid>},
      {u"LENGTH", A::TextMeasure, RunTextMeasure<BuiltinLength>},
      {u"CONCATENATE", A::TextJoin, RunTextJoin<BuiltinConcatenate>},
      {u"AND", A::TruthList, RunTruthList<BuiltinAnd>},
      {u"OR", A::TruthList, RunTruthList<BuiltinOr>},
      {u"NOW", A::Nullary, RunNullary<BuiltinNow>},
      {u"YEAR", A::Unary, RunUnary<BuiltinYear>},
      {u"MONTH", A::Unary, RunUnary<BuiltinMonth>},
      {u"DAY", A::Unary, RunUnary<BuiltinDay>},
      {u"DATE", A::Ternary, RunTernary<BuiltinDate>},
      {u"REPT", A::TextNumber, RunTextNumber<BuiltinRept>},
      {u"FACT", A::Unary, RunUnary<BuiltinFact>},
      {u"FACTORIAL", A::Unary, RunUnary<BuiltinFact>},
      {u"INV", A::Unary, RunUnary<BuiltinInv>},
      {u"DIV", A::Binary, RunBinary<BuiltinDiv>},
      {u"MOD", A::Binary, RunBinary<BuiltinMod>},
      {u"ROUND", A::Binary, RunBinary<BuiltinRound>},
      {u"ARRAY_RAND", A::GenerateList, RunGenerateList<RandomList>},
      {u"COUNTIF", A::NumberList, RunNumberList<BuiltinCountIf>},
      {u"DATEDIF", A::Binary, RunBinary<BuiltinDateDif>},
      {u"FIND", A::TwoTexts, RunTwoTexts<BuiltinFind>},
      {u"PA", A::Ternary, RunTernary<BuiltinPA>},
      {u"FA", A::Ternary, RunTernary<BuiltinFA>},
      {u"AP", A::Ternary, RunTernary<BuiltinAP>},
      {u"AF", A::Ternary, RunTernary<BuiltinAF>},
      {u"FP", A::Ternary, RunTernary<BuiltinFP>},
      {u"PF", A::Ternary, RunTernary<BuiltinPF>},
      {u"PMT", A::Quinary, RunQuinary<BuiltinPMT>},
      {u"FV", A::Quinary, RunQuinary<BuiltinFV>},
      {u"PV", A::Quinary, RunQuinary<BuiltinPV>},
      {u"NOT", A::Computed, BuiltinNot},
      {u"RAND", A::OutputCount, RunOutputCount<RandomList>},
      {u"INDEX", A::OutputCount, RunOutputCount<MakeIndexSequence>},
      {u"SEQUENCE", A::Computed, BuiltinSequence},
      {u"ERROR", A::Computed, BuiltinError},
      {u"GETDATA", A::Computed, BuiltinGetData},
      {u"SETDATA", A::Computed, BuiltinSetData},
      {u"ISMISSING", A::Computed, BuiltinIsMissing},
      {u"ARRAYIF", A::Computed, BuiltinArrayIf},
  };
}

// Returns null for an unknown name. The index holds pointers into the table's vector, which stay
// valid because that vector is static and const. If two rows had the same name, emplace would keep
// the earlier one.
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

// A local static is built on the first call, so code that runs during static initialization can
// use the table too.
const std::vector<BuiltinRow>& GetBuiltinTable() {
  static const std::vector<BuiltinRow> table = BuildTable();
  return table;
}

void EvaluateBuiltin(const char16_t* name, const std::vector<IFormulaValues*>& arguments, CFormulaValues* result,
                     IFormulaHost* host) {
  // A variable that the host does not know stops the call with its own missing value.
  for (IFormulaValues* argument : arguments) {
    // Only the first element is examined, and the count check keeps an empty argument from being
    // read. The leftmost argument with code 216 wins, and since this comes before the lookup, it
    // also takes precedence over 215 for an unknown function.
    if (argument->GetCount() > 0 && argument->GetType(0) == vtMissing && argument->GetMissingCode(0) == 216) {
      result->AddMissing(argument->GetMissingMessage(0), 216);
      return;
    }
  }

  const std::u16string upper = groundwork::ToUpper(name);
  // Must come before the run, since the adapters label their missing values with the current
  // operation text. The string lives until this function returns, so the pointer stays valid
  // throughout the run.
  SetCurrentOperation(upper.c_str());
  const BuiltinRow* row = FindBuiltin(upper);
  // A row without a runner is answered like an unknown name.
  if (row == nullptr || row->run == nullptr) {
    result->AddMissing(upper.c_str(), 215);
    return;
  }
  // For "sum" this is RunNumberList<BuiltinSum>, which passes BuiltinSum to ApplyNumberList;
  // argument counts and shapes are checked there, not here.
  row->run(arguments, result, host);
}
