#include "core/charts/GraphScale.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "groundwork/DebugHelper.h"
#include "groundwork/MathUtil.h"

namespace {

constexpr double kTolerance = 1e-12;
constexpr double kTiny = 1e-30;
constexpr int kNiceStemCt = 10;
constexpr double kNiceStems[kNiceStemCt] = {10, 12, 15, 20, 25, 30, 40, 50, 60, 80};
constexpr int kStemRanks[kNiceStemCt] = {1, 7, 6, 3, 4, 6, 5, 2, 5, 5};
constexpr int kLastDigitRanks[10] = {1, 7, 5, 7, 5, 2, 5, 7, 5, 7};
constexpr int kTickCountRanks[11] = {10, 10, 10, 5, 0, 0, 0, 0, 0, 0, 5};
constexpr double kSmallestEndGap = 0.02;
constexpr unsigned kSignificantDigits = 6;

// Failed preconditions name this source, whatever file holds the code.
void Check(bool condition, const char* text) {
  if (!condition && DebugHlpr_MASSERT(text, "GraphScale", 0) == IDCANCEL) platform::DebugBreak();
}

int ExponentOf(double value, unsigned digits) {
  std::vector<int> list;
  int exponent = 0, sign = 0;
  GetSignificantDigits(value, digits, list, exponent, sign);
  return exponent;
}

bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

// --- Tolerance helpers ---

int CompareWithTolerance(double x, double y, double dMagnitude) {
  Check(dMagnitude >= 0.0, "dMagnitude >= 0.0");
  const double absolute = dMagnitude != 0 ? dMagnitude * kTolerance * 0.01 : kTiny;
  if (std::fabs(x - y) <= kTolerance * std::max(std::fabs(x), std::fabs(y)) + absolute) return 0;
  return x >= y ? 1 : -1;
}

bool IsEqualWithTolerance(double x, double y, double dMagnitude) { return CompareWithTolerance(x, y, dMagnitude) == 0; }

bool IsWholeNumber(double x, double dMagnitude) { return IsEqualWithTolerance(RoundHalfAwayFromZero(x), x, dMagnitude); }

double RoundHalfAwayFromZero(double x) { return x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5); }

double ShiftDecimalPoint(double x, int places) {
  for (int i = 0; i < places; ++i) x *= 10;
  for (int i = 0; i > places; --i) x *= 0.1;
  return x;
}

double RoundToDecimals(double x, int decimals) {
  return ShiftDecimalPoint(RoundHalfAwayFromZero(ShiftDecimalPoint(x, decimals)), -decimals);
}

// --- Nice numbers ---

void GetNiceNumber(double value, const double* niceStems, int iNiceStemCt, bool roundDown, double& niceNumber,
                   int& exponent, int& iIndex) {
  niceNumber = 0;
  exponent = 0;
  iIndex = 0;
  if (!std::isfinite(value) || std::fabs(value) < kTolerance) return;
  const bool negative = value < 0;
  if (negative) roundDown = !roundDown;
  double m = std::fabs(value);
  int e = 0;
  // A finite magnitude of at least 1e-12 reaches [10, 100) in a few hundred steps.
  while (m < 10) {
    m *= 10;
    --e;
  }
  while (m >= 100) {
    m *= 0.1;
    ++e;
  }
  int index = -1;
  for (int i = iNiceStemCt - 1; i >= 0; --i) {
    const double stem = niceStems[i];
    if (std::fabs(stem - m) < kTolerance) {
      index = i;
      break;
    }
    if (stem > m) continue;
    index = i;
    if (!roundDown) {
      if (i + 1 < iNiceStemCt) {
        index = i + 1;
      } else {
        index = 0;
        ++e;
      }
    }
    break;
  }
  Check(index >= 0, "iIndex >= 0");
  Check(index < iNiceStemCt, "iIndex < iNiceStemCt");
  if (index < 0 || index >= iNiceStemCt) index = 0;
  niceNumber = niceStems[index] * groundwork::PowerOfTen(e);
  if (negative) niceNumber = -niceNumber;
  exponent = e;
  iIndex = index;
}

void GetNiceSteps(double dMinValue, double dMaxValue, const double* niceStems, const int* stemRanks, int iNiceStemCt,
                  std::vector<double>& steps, std::vector<int>& ranks) {
  steps.clear();
  ranks.clear();
  double a, b;
  int ea, ia, eb, ib;
  GetNiceNumber(dMinValue, niceStems, iNiceStemCt, false, a, ea, ia);
  GetNiceNumber(dMaxValue, niceStems, iNiceStemCt, true, b, eb, ib);
  if (a == 0) {
    ea = eb - 1;
    ia = 0;
  }
  const int count = (eb - ea) * 10 + ib - ia + 1;
  if (count >= 1) {
    for (int e = ea; e <= eb; ++e) {
      const int from = e == ea ? ia : 0;
      const int to = e == eb ? ib : iNiceStemCt - 1;
      for (int i = from; i <= to; ++i) {
        steps.push_back(niceStems[i] * groundwork::PowerOfTen(e));
        ranks.push_back(stemRanks[i]);
      }
    }
    return;
  }
  const double dNiceMin = a, dNiceMax = b;
  Check(dNiceMin > dMaxValue, "dNiceMin > dMaxValue");
  Check(dNiceMax < dMinValue, "dNiceMax < dMinValue");
  const double unit = groundwork::PowerOfTen(eb);
  double k = std::max(1.0, std::ceil(dMinValue / unit));
  if (!std::isfinite(k)) k = 1;
  steps.push_back(k * unit);
  ranks.push_back(stemRanks[0]);
}

void GetSignificantDigits(double value, unsigned digitCount, std::vector<int>& digits, int& exponent, int& sign) {
  digits.assign(digitCount, 0);
  exponent = 0;
  sign = 0;
  if (!std::isfinite(value)) return;
  if (value > kTiny) {
    sign = 1;
  } else if (value < -kTiny) {
    sign = -1;
    value = -value;
  } else {
    return;
  }
  int f = 0;
  if (value >= 1) {
    // The power reaches infinity after at most 309 steps, and no finite value is above it.
    for (double power = 10; !(value < power); power *= 10) ++f;
  } else {
    // The power reaches 0 after some 330 steps, and no positive value is below it.
    for (double power = 1; value < power; power *= 0.1) --f;
  }
  exponent = f;
  double scaled = RoundHalfAwayFromZero(value * groundwork::PowerOfTen(static_cast<int>(digitCount) - f - 1));
  for (int i = static_cast<int>(digitCount) - 1; i >= 0; --i) {
    digits[i] = static_cast<int>(std::fmod(scaled, 10.0));
    scaled = std::floor(scaled / 10);
  }
}

void GetNiceStarts(double lowest, double highest, const int* lastDigitRanks, int iNiceStemCt, int exponent,
                   std::vector<double>& values, std::vector<int>& ranks) {
  Check(iNiceStemCt == 10, "iNiceStemCt == 10");
  values.clear();
  ranks.clear();
  const double d = groundwork::PowerOfTen(exponent);
  const double k0 = std::ceil(lowest / d);
  const double k1 = std::floor(highest / d);
  // The multiples are counted in doubles, exact up to 2^53: a narrow range far from zero
  // has multiples beyond the ints.
  if (!Finite({k0, k1}) || std::fabs(k0) > 9e15 || std::fabs(k1) > 9e15) return;
  const double count = RoundHalfAwayFromZero((k1 * d - k0 * d) / d) + 1;
  if (!(count >= 1) || count > 100000) return;
  const int n = static_cast<int>(count);
  values.reserve(n + 1);
  ranks.reserve(n + 1);
  for (int i = 0; i < n; ++i) {
    values.push_back(k0 * d + i * d);
    ranks.push_back(lastDigitRanks[static_cast<int>(std::fmod(std::fabs(k0 + i), 10.0))]);
  }
  if (values.size() == 2) {
    values.push_back((values[0] + values[1]) / 2);
    ranks.push_back(5);
  }
}

// --- The numeric scale ---

void CalcNiceScale(int iMinTickCt, int iMaxTickCt, double dataMin, double dataMax, double lowMarginMin,
                   double lowMarginMax, double highMarginMin, double highMarginMax, double lowTickFraction,
                   double highTickFraction, int& tickCount, double& axisMin, double& axisMax, double& firstTick,
                   double& lastTick, double& step, double lowerTickLimit, double upperTickLimit) {
  Check(iMinTickCt > 1, "iMinTickCt > 1");
  Check(iMaxTickCt > 1, "iMaxTickCt > 1");
  // Going on after a failed check: fewer than two ticks would divide by zero.
  iMinTickCt = std::max(iMinTickCt, 2);
  iMaxTickCt = std::max(iMaxTickCt, 2);
  double minimum = dataMin, maximum = dataMax;
  if (!Finite({minimum, maximum})) minimum = maximum = lowerTickLimit = upperTickLimit = 0;
  if (minimum > maximum) minimum = maximum = 0;
  double range = std::max(maximum - minimum, 0.0);

  if (range / (iMaxTickCt - 1) <= kTolerance * 10 * std::max(maximum, -minimum) + kTolerance * 0.01) {
    const double mid = (std::fabs(minimum) + std::fabs(maximum)) * 0.5;
    if (mid < kTolerance) {
      minimum = -0.5;
      maximum = 0.5;
    } else {
      const double half = 0.5 * groundwork::PowerOfTen(ExponentOf(mid, 2));
      minimum -= half;
      maximum += half;
    }
    range = maximum - minimum;
  }

  const bool mirrored = std::fabs(maximum) < std::fabs(minimum);
  if (mirrored) {
    std::tie(minimum, maximum) = std::make_pair(-maximum, -minimum);
    std::tie(lowerTickLimit, upperTickLimit) = std::make_pair(-upperTickLimit, -lowerTickLimit);
    std::swap(lowMarginMin, highMarginMin);
    std::swap(lowMarginMax, highMarginMax);
    std::swap(lowTickFraction, highTickFraction);
  }

  double reference = minimum;
  if (std::fabs(minimum) * DBL_MAX <= std::fabs(maximum)) {
    minimum = 0;
    reference = maximum;
  }
  const int e = ExponentOf(reference, kSignificantDigits);
  const double scale = groundwork::PowerOfTen(-e);
  minimum *= scale;
  maximum *= scale;
  range = maximum - minimum;
  if (!(scale > 1 && (std::fabs(lowerTickLimit) > DBL_MAX / scale || std::fabs(upperTickLimit) > DBL_MAX / scale))) {
    lowerTickLimit *= scale;
    upperTickLimit *= scale;
  }

  const double lower2 = minimum - lowMarginMax * range;
  const double lower1 = minimum - lowMarginMin * range;
  const double upper1 = maximum + highMarginMin * range;
  const double upper2 = maximum + highMarginMax * range;
  if (!Finite({lower2, lower1, upper1, upper2, range}) || !(range > 0)) {
    // The margins left the range of a double: the scale of all-zero data.
    CalcNiceScale(iMinTickCt, iMaxTickCt, 0, 0, mirrored ? highMarginMin : lowMarginMin,
                  mirrored ? highMarginMax : lowMarginMax, mirrored ? lowMarginMin : highMarginMin,
                  mirrored ? lowMarginMax : highMarginMax, mirrored ? highTickFraction : lowTickFraction,
                  mirrored ? lowTickFraction : highTickFraction, tickCount, axisMin, axisMax, firstTick, lastTick,
                  step, 0, 0);
    return;
  }

  const double smallestStep = (upper1 - lower1) / ((iMaxTickCt - 1) + lowTickFraction + highTickFraction);
  const double largestStep = (upper2 - lower2) / (iMinTickCt - 1);
  std::vector<double> steps;
  std::vector<int> stepRanks;
  GetNiceSteps(smallestStep, largestStep, kNiceStems, kStemRanks, kNiceStemCt, steps, stepRanks);
  std::vector<double> starts;
  std::vector<int> startRanks;
  if (!steps.empty()) {
    GetNiceStarts(std::max(lower2, lowerTickLimit), std::max(lower1 + lowTickFraction * largestStep, lowerTickLimit),
                  kLastDigitRanks, kNiceStemCt, ExponentOf(steps[0], 2), starts, startRanks);
  }

  bool found = false;
  double best = 0;
  const bool spansZero = minimum <= kTolerance && maximum >= -kTolerance;
  for (size_t si = 0; si < steps.size(); ++si) {
    const double s = steps[si];
    for (size_t fi = 0; fi < starts.size(); ++fi) {
      const double f = starts[fi];
      const double low = std::min(f, lower1);
      if (low < lower2) continue;
      if (!(std::max(low, lowerTickLimit) <= f && f <= std::max(low + lowTickFraction * s, lowerTickLimit))) continue;
      for (int n = iMaxTickCt; n >= iMinTickCt; --n) {
        const double last = f + (n - 1) * s;
        const double high = std::max(last, upper1);
        if (high > upper2 && steps.size() > 1) continue;
        if (!(std::min(high - highTickFraction * s, upperTickLimit) <= last && last <= std::min(high, upperTickLimit)))
          continue;
        double r1 = (lower1 - low) / range;
        if (lowMarginMax > 0) r1 /= lowMarginMax;
        double r2 = (high - upper1) / range;
        if (highMarginMax > 0) r2 /= highMarginMax;
        double r3 = (f - low) / s;
        if (lowTickFraction > 0) r3 /= lowTickFraction;
        double r4 = (high - last) / s;
        if (highTickFraction > 0) r4 /= highTickFraction;
        double score = (r1 + r2 + r3 + r4) / 4;
        const double digitRank = f == 0 ? 0 : startRanks[fi];
        const double countRank = 0.1 * (n > 11 ? 10 : kTickCountRanks[n - 1]);
        score += (digitRank / 7 + stepRanks[si] / 7.0 + countRank) * 10000 / 3;
        if (!IsWholeNumber(f / s, 0)) score += 1e6;
        if (spansZero) {
          bool zeroTick = false;
          double tick = f;
          for (int i = 0; i < n && !zeroTick; ++i, tick += s) zeroTick = std::fabs(tick) <= kTolerance;
          if (!zeroTick) score += 1e8;
        }
        if (high > upper2) score += 1e9;
        if (!found || score < best) {
          found = true;
          best = score;
          tickCount = n;
          axisMin = low;
          axisMax = high;
          firstTick = f;
          lastTick = last;
          step = s;
        }
      }
    }
  }
  if (!found) {
    tickCount = iMinTickCt;
    axisMin = firstTick = minimum;
    axisMax = lastTick = maximum;
    step = (maximum - minimum) / (iMinTickCt - 1);
  }

  if (mirrored) {
    std::tie(axisMin, axisMax) = std::make_pair(-axisMax, -axisMin);
    std::tie(firstTick, lastTick) = std::make_pair(-lastTick, -firstTick);
    std::swap(lowMarginMin, highMarginMin);
    std::swap(lowMarginMax, highMarginMax);
    std::swap(lowTickFraction, highTickFraction);
  }

  if (lowMarginMax > lowMarginMin) {
    const double gap = (firstTick - axisMin) / range;
    if (gap < kSmallestEndGap) axisMin -= (kSmallestEndGap - gap) * range;
  }
  if (highMarginMax > highMarginMin) {
    const double gap = (axisMax - lastTick) / range;
    if (gap < kSmallestEndGap) axisMax += (kSmallestEndGap - gap) * range;
  }

  const double span = axisMax - axisMin;
  if (std::isfinite(span) && span > 0) {
    const int k = 4 - static_cast<int>(std::floor(std::log10(span)));
    if (lowMarginMax > lowMarginMin) axisMin = RoundToDecimals(axisMin, k);
    if (highMarginMax > highMarginMin) axisMax = RoundToDecimals(axisMax, k);
  }

  const double back = groundwork::PowerOfTen(e);
  axisMin *= back;
  axisMax *= back;
  firstTick *= back;
  lastTick *= back;
  step *= back;
}

void CalcAxisScale(double dataMin, double dataMax, double& axisMin, double& axisMax, std::vector<double>& ticks,
                   double lowMarginMax, double highMarginMax, double lowMarginMin, double highMarginMin) {
  groundwork::ResetFPU();
  auto run = [&](double minimum, double maximum, int& count, double& low, double& high, double& first, double& last,
                 double& step) {
    CalcNiceScale(3, 11, minimum, maximum, lowMarginMin, lowMarginMax, highMarginMin, highMarginMax, 0.99, 0.99, count,
                  low, high, first, last, step, minimum, maximum);
  };
  int count = 0;
  double low = 0, high = 0, first = 0, last = 0, step = 0;
  if (!Finite({dataMin, dataMax})) dataMin = dataMax = 0;
  run(dataMin, dataMax, count, low, high, first, last, step);
  // Margins beyond the range of a double: the axis of all-zero data.
  if (!Finite({low, high, first, last, step, first + (count - 1) * step})) run(0, 0, count, low, high, first, last, step);
  axisMin = low;
  axisMax = high;
  for (int i = 0; i < count; ++i) {
    const double tick = first + i * step;
    ticks.push_back(std::fabs(tick) < kTolerance ? 0.0 : tick);
  }
}

// --- The date scale ---

namespace {

void DateScale(double firstDate, double lastDate, double& axisMin, double& axisMax, std::vector<double>& ticks) {
  // Kept as a double: a span beyond the ints is still a whole number of days.
  const double d = std::trunc(lastDate - firstDate);
  if (d < 4) {
    static constexpr double kPad[4] = {1, 0.5, 0.25, 0.2};
    const int days = static_cast<int>(d);
    axisMin = firstDate - kPad[days];
    axisMax = lastDate + kPad[days];
    for (int i = 0; i <= days; ++i) ticks.push_back(firstDate + i);
    return;
  }
  const double remainder = std::fmod(d, 3.0);
  double span, origin;
  if (remainder == 1) {
    span = d + 2;
    origin = std::trunc(firstDate - 1);
  } else if (remainder == 2) {
    span = d + 1;
    origin = std::trunc(firstDate);
  } else {
    span = d;
    origin = std::trunc(firstDate);
  }
  axisMin = origin - 0.1 * span;
  axisMax = origin + 1.1 * span;
  ticks.push_back(origin);
  ticks.push_back(origin + span / 3);
  ticks.push_back(origin + 2 * (span / 3));
  ticks.push_back(origin + span);
}

}  // namespace

void CalcDateAxisScale(double firstDate, double lastDate, double& axisMin, double& axisMax, std::vector<double>& ticks) {
  groundwork::ResetFPU();
  if (!Finite({firstDate, lastDate})) firstDate = lastDate = 0;
  if (lastDate < firstDate) std::swap(firstDate, lastDate);
  std::vector<double> values;
  DateScale(firstDate, lastDate, axisMin, axisMax, values);
  if (!Finite({axisMin, axisMax, lastDate - firstDate})) {
    // Beyond the range of a double: the axis of day 0.
    values.clear();
    DateScale(0, 0, axisMin, axisMax, values);
  }
  ticks.insert(ticks.end(), values.begin(), values.end());
}
