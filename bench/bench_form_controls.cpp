// Form controls: the display formatting of stored numbers against ICU's DecimalFormat over
// the same numbers (the ratio counter: ours over ICU's time per value), and the growth of
// text box markup from 10,000 to 20,000 controls (time per control stays flat when the
// producer is linear).

#include <benchmark/benchmark.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormTextBoxProxy.h"
#include "groundwork/NumberUtil.h"
#include "platform/base/Locale.h"

namespace {

// Formats one shared set of pseudo-random numbers through CFormCtrlDataValidation and through ICU,
// then builds and renders text boxes in two quantities. ICU is timed by hand before the benchmark
// loop, and that figure is folded into the counters of the validation rows. The format and locale
// arguments index the tables below, and IcuFormatter has to agree with them. The user locale is an
// override shared beyond one benchmark, so it is set before the formatting and reset afterwards.
constexpr int kNumbers = 100000;

// Both vectors hold the same numbers in the same order. The validation side starts from the text,
// while ICU is handed the double.
struct Stored {
  std::vector<double> values;
  std::vector<std::u16string> texts;  // their raw (stored) form
};

const Stored& StoredNumbers() {
  static const Stored stored = [] {
    Stored s;
    uint32_t seed = 12345;
    for (int i = 0; i < kNumbers; ++i) {
      // Unsigned arithmetic wraps modulo 2^32 by definition, so the fixed seed gives the same
      // sequence on every platform.
      seed = seed * 1103515245u + 12345u;
      // Gives two-decimal values from -250000.00 to 749999.99, so about a quarter are negative.
      // The first seed is 3554416254, whose remainder 54416254 becomes 544162.54 and then
      // 294162.54.
      const double value = static_cast<double>(seed % 100000000u) / 100.0 - 250000.0;
      s.values.push_back(value);
      s.texts.push_back(groundwork::DoubleToStr(value, groundwork::eRawFormat));
    }
    return s;
  }();
  return stored;
}

const char* kTags[] = {"en-US", "de-DE"};
// The order is that of the kind argument: number, currency, percent. The decimal places here must
// match those set in IcuFormatter, or the two sides produce different amounts of text.
const char16_t* kFormats[] = {u"type:number;dec-place:2;digit-group:yes;",
                              u"type:currency;dec-place:2;digit-group:yes;currency-symbol:1031;",
                              u"type:percent;dec-place:1;digit-group:yes;"};

std::unique_ptr<icu::NumberFormat> IcuFormatter(int kind, const char* tag) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  std::unique_ptr<icu::NumberFormat> format;
  if (kind == 0) format.reset(icu::NumberFormat::createInstance(locale, status));
  // Currency ignores the tag and uses the German locale in both rows, whereas number and percent
  // follow the tag.
  if (kind == 1) format.reset(icu::NumberFormat::createCurrencyInstance(icu::Locale("de", "DE"), status));
  if (kind == 2) format.reset(icu::NumberFormat::createPercentInstance(locale, status));
  if (format) {
    // Equal minimum and maximum fix the number of decimals: one for percent, two for the others.
    format->setMinimumFractionDigits(kind == 2 ? 1 : 2);
    format->setMaximumFractionDigits(kind == 2 ? 1 : 2);
  }
  return format;
}

// Seconds for ICU to format every number once (the best of three runs).
double IcuSeconds(int kind, const char* tag) {
  // Created before the clock starts, so only formatting is measured, not the loading of locale
  // data.
  const std::unique_ptr<icu::NumberFormat> format = IcuFormatter(kind, tag);
  const Stored& stored = StoredNumbers();
  // A start value far above any real run, so the first run always replaces it. Taking the minimum
  // discards runs slowed by other work on the machine.
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (double value : stored.values) {
      // ICU appends to the string it is given, so a fresh one per value keeps the text from
      // growing.
      icu::UnicodeString text;
      format->format(value, text);
      benchmark::DoNotOptimize(text.length());
    }
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Args: the format (0 number, 1 currency, 2 percent) and the locale (0 en-US, 1 de-DE).
void BM_ValidationFormat(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const char* tag = kTags[state.range(1)];
  platform::SetUserLocaleForTesting(std::string(tag));
  CFormCtrlDataValidation validation;
  validation.SetDataType(eCtrlDataTypeDecimal);
  validation.SetFormatString(kFormats[kind]);
  const Stored& stored = StoredNumbers();
  // Measured outside the timed loop; it is repeated each time the library calls this function to
  // settle on an iteration count.
  const double icu = IcuSeconds(kind, tag);
  for (auto _ : state) {
    for (const std::u16string& text : stored.texts) benchmark::DoNotOptimize(validation.Format(text.c_str(), false));
  }
  state.SetLabel(tag);
  state.SetItemsProcessed(state.iterations() * kNumbers);
  state.counters["icu_ns_per_value"] = icu * 1e9 / kNumbers;
  // An inverted rate is the measured time divided by the value, here time / (iterations * icu).
  // With 10 iterations in 0.4 s and ICU at 0.02 s per pass, it gives 0.4 / 0.2 = 2, twice ICU's
  // time.
  state.counters["ratio_to_icu"] = benchmark::Counter(static_cast<double>(state.iterations()) * icu,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Removes the override, so that benchmarks run later do not inherit this row's locale.
  platform::SetUserLocaleForTesting(std::nullopt);
}
BENCHMARK(BM_ValidationFormat)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// Arg: the number of text boxes, each with a currency format and two conditional formats.
void BM_TextBoxCreateHTML(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    size_t total = 0;
    for (int i = 0; i < count; ++i) {
      // A new box each time puts construction, setup and destruction into the time per box, along
      // with CreateHTML.
      CFormTextBoxProxy box;
      box.SetName(u"Amount");
      box.SetDataType(eCtrlDataTypeDecimal);
      box.SetDefaultValue(u"1234.5");
      box.SetDataSrc(u"/Project Summary/Budget");
      CFormCtrlFormatProxy* format = box.GetFormatProxy();
      format->SetDataFormat(CFormCtrlFormatProxy::eFormatCurrency);
      format->SetDecimalPlaces(2);
      format->SetUseDigitGroupSymbol(true);
      format->SetCurrency(1033);
      CFormCondFormatProxy* conditions = box.GetCondFormatProxy();
      // Get takes the position in order of appending, so each condition must be appended before
      // its index is used.
      conditions->AppendNew(u"Amount>1000");
      conditions->Get(0)->SetApplyBgColor(true);
      conditions->Get(0)->SetBgColor(0xFF0000);
      conditions->AppendNew(u"Amount<0");
      conditions->Get(1)->SetApplyFontColor(true);
      conditions->Get(1)->SetFontColor(0x0000FF);
      total += box.CreateHTML().size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetComplexityN(count);
  // The inverted rate gives seconds per box: 5 iterations of 10,000 boxes in 1 s yield 1 / 50,000,
  // or 0.00002.
  state.counters["ns_per_box"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Complexity fits the two sizes to a linear curve, using the count passed to SetComplexityN.
BENCHMARK(BM_TextBoxCreateHTML)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
