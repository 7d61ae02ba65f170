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

bool IsWholeNumber(double x, double dMagnitude) {
  return IsEqualWithTolerance(RoundHalfAwayFromZero(x), x, dMagnitude);
}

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
  GetNiceNumber(dMinValue, niceStems, iNiceStemCt, /*roundDown=*/false, a, ea, ia);
  GetNiceNumber(dMaxValue, niceStems, iNiceStemCt, /*roundDown=*/true, b, eb, ib);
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

namespace {

// The penalty of a candidate scale. Its four gaps (of each axis end beyond its least
// margin, of each outer tick inside its axis end), each as a part of what it may be, are
// averaged; the ranks of the first tick's last digit, of the step and of the tick count
// (lower is nicer) add their mean times kRankWeight. A first tick off the step's grid, data
// across zero without a zero tick and an axis end past its widest margin each cost more
// than all lesser faults together.
constexpr double kWorstRank = 7;             // of a last digit and of a step
constexpr double kTickCountRankScale = 0.1;  // the tick count's ranks run from 0 to 10
constexpr double kRankWeight = 10000;
constexpr double kOffGridPenalty = 1e6;
constexpr double kNoZeroTickPenalty = 1e8;
constexpr double kPastMarginPenalty = 1e9;

// The request as searched: data of some width, the larger end positive (mirrored
// otherwise) and divided by 10^exponent, so that it lies near 1.
struct TSearch {
  NiceScaleRequest r;
  double minimum = 0, maximum = 0, range = 0;
  bool mirrored = false;
  int exponent = 0;
};

// Data of no width get some: half a unit of their magnitude's second digit on either
// side, or -0.5 to 0.5 around 0.
void WidenEmptyRange(TSearch& s) {
  const double mid = (std::fabs(s.minimum) + std::fabs(s.maximum)) * 0.5;
  if (mid < kTolerance) {
    s.minimum = -0.5;
    s.maximum = 0.5;
  } else {
    const double half = 0.5 * groundwork::PowerOfTen(ExponentOf(mid, 2));
    s.minimum -= half;
    s.maximum += half;
  }
  s.range = s.maximum - s.minimum;
}

void Mirror(NiceScaleRequest& r) {
  std::tie(r.lowerTickLimit, r.upperTickLimit) = std::make_pair(-r.upperTickLimit, -r.lowerTickLimit);
  std::swap(r.lowMarginMin, r.highMarginMin);
  std::swap(r.lowMarginMax, r.highMarginMax);
  std::swap(r.lowTickFraction, r.highTickFraction);
}

TSearch Normalize(const NiceScaleRequest& request) {
  TSearch s{request};
  NiceScaleRequest& r = s.r;
  s.minimum = r.dataMin;
  s.maximum = r.dataMax;
  if (!Finite({s.minimum, s.maximum})) s.minimum = s.maximum = r.lowerTickLimit = r.upperTickLimit = 0;
  if (s.minimum > s.maximum) s.minimum = s.maximum = 0;
  s.range = std::max(s.maximum - s.minimum, 0.0);
  if (s.range / (r.maxTickCount - 1) <= kTolerance * 10 * std::max(s.maximum, -s.minimum) + kTolerance * 0.01)
    WidenEmptyRange(s);

  s.mirrored = std::fabs(s.maximum) < std::fabs(s.minimum);
  if (s.mirrored) {
    std::tie(s.minimum, s.maximum) = std::make_pair(-s.maximum, -s.minimum);
    Mirror(r);
  }

  double reference = s.minimum;
  if (std::fabs(s.minimum) * DBL_MAX <= std::fabs(s.maximum)) {
    s.minimum = 0;
    reference = s.maximum;
  }
  s.exponent = ExponentOf(reference, kSignificantDigits);
  const double scale = groundwork::PowerOfTen(-s.exponent);
  s.minimum *= scale;
  s.maximum *= scale;
  s.range = s.maximum - s.minimum;
  if (!(scale > 1 &&
        (std::fabs(r.lowerTickLimit) > DBL_MAX / scale || std::fabs(r.upperTickLimit) > DBL_MAX / scale))) {
    r.lowerTickLimit *= scale;
    r.upperTickLimit *= scale;
  }
  return s;
}

// The bounds of the search: each axis end lies between its least (1) and widest (2) margin.
struct TBounds {
  double lower2, lower1, upper1, upper2;
};

// One candidate: first tick f, step s, n ticks, and the axis from low to high.
struct TCandidate {
  double f, s;
  int n;
  double low, high, last;
  int digitRank, stepRank;
};

double Penalty(const TSearch& search, const TBounds& b, const TCandidate& c, bool spansZero) {
  const NiceScaleRequest& r = search.r;
  double r1 = (b.lower1 - c.low) / search.range;
  if (r.lowMarginMax > 0) r1 /= r.lowMarginMax;
  double r2 = (c.high - b.upper1) / search.range;
  if (r.highMarginMax > 0) r2 /= r.highMarginMax;
  double r3 = (c.f - c.low) / c.s;
  if (r.lowTickFraction > 0) r3 /= r.lowTickFraction;
  double r4 = (c.high - c.last) / c.s;
  if (r.highTickFraction > 0) r4 /= r.highTickFraction;
  double score = (r1 + r2 + r3 + r4) / 4;
  const double digitRank = c.f == 0 ? 0 : c.digitRank;
  const double countRank = kTickCountRankScale * (c.n > 11 ? 10 : kTickCountRanks[c.n - 1]);
  score += (digitRank / kWorstRank + c.stepRank / kWorstRank + countRank) * kRankWeight / 3;
  if (!IsWholeNumber(c.f / c.s, 0)) score += kOffGridPenalty;
  if (spansZero) {
    bool zeroTick = false;
    double tick = c.f;
    for (int i = 0; i < c.n && !zeroTick; ++i, tick += c.s) zeroTick = std::fabs(tick) <= kTolerance;
    if (!zeroTick) score += kNoZeroTickPenalty;
  }
  if (c.high > b.upper2) score += kPastMarginPenalty;
  return score;
}

// The candidate of the lowest penalty so far.
struct TBest {
  bool found = false;
  double penalty = 0;
  NiceScale scale;
};

// The tick counts a first tick and a step allow, each scored against the best so far. With
// one step only, an axis past its widest margin is scored rather than left out.
void TryTickCounts(const TSearch& search, const TBounds& b, TCandidate c, size_t stepCount, TBest& best) {
  const NiceScaleRequest& r = search.r;
  const bool spansZero = search.minimum <= kTolerance && search.maximum >= -kTolerance;
  for (c.n = r.maxTickCount; c.n >= r.minTickCount; --c.n) {
    c.last = c.f + (c.n - 1) * c.s;
    c.high = std::max(c.last, b.upper1);
    if (c.high > b.upper2 && stepCount > 1) continue;
    if (!(std::min(c.high - r.highTickFraction * c.s, r.upperTickLimit) <= c.last &&
          c.last <= std::min(c.high, r.upperTickLimit)))
      continue;
    const double penalty = Penalty(search, b, c, spansZero);
    if (!best.found || penalty < best.penalty) best = {true, penalty, {c.n, c.low, c.high, c.f, c.last, c.s}};
  }
}

// The candidate of the lowest penalty among the nice steps, first ticks and tick counts;
// false when none fits the bounds.
bool FindBest(const TSearch& search, const TBounds& b, NiceScale& scale) {
  const NiceScaleRequest& r = search.r;
  const double smallestStep = (b.upper1 - b.lower1) / ((r.maxTickCount - 1) + r.lowTickFraction + r.highTickFraction);
  const double largestStep = (b.upper2 - b.lower2) / (r.minTickCount - 1);
  std::vector<double> steps;
  std::vector<int> stepRanks;
  GetNiceSteps(smallestStep, largestStep, kNiceStems, kStemRanks, kNiceStemCt, steps, stepRanks);
  std::vector<double> starts;
  std::vector<int> startRanks;
  if (!steps.empty()) {
    GetNiceStarts(std::max(b.lower2, r.lowerTickLimit),
                  std::max(b.lower1 + r.lowTickFraction * largestStep, r.lowerTickLimit), kLastDigitRanks, kNiceStemCt,
                  ExponentOf(steps[0], 2), starts, startRanks);
  }
  TBest best;
  for (size_t si = 0; si < steps.size(); ++si) {
    for (size_t fi = 0; fi < starts.size(); ++fi) {
      TCandidate c{starts[fi], steps[si], 0, std::min(starts[fi], b.lower1), 0, 0, startRanks[fi], stepRanks[si]};
      if (c.low < b.lower2) continue;
      if (!(std::max(c.low, r.lowerTickLimit) <= c.f &&
            c.f <= std::max(c.low + r.lowTickFraction * c.s, r.lowerTickLimit)))
        continue;
      TryTickCounts(search, b, c, steps.size(), best);
    }
  }
  if (best.found) scale = best.scale;
  return best.found;
}

// The scale found, back in the request's orientation and units, with its ends kept clear
// of the outer ticks and rounded to five significant digits where a margin may vary.
NiceScale Finish(const TSearch& search, NiceScale scale) {
  const NiceScaleRequest& r = search.r;
  double lowMarginMin = r.lowMarginMin, lowMarginMax = r.lowMarginMax;
  double highMarginMin = r.highMarginMin, highMarginMax = r.highMarginMax;
  if (search.mirrored) {
    std::tie(scale.axisMin, scale.axisMax) = std::make_pair(-scale.axisMax, -scale.axisMin);
    std::tie(scale.firstTick, scale.lastTick) = std::make_pair(-scale.lastTick, -scale.firstTick);
    std::swap(lowMarginMin, highMarginMin);
    std::swap(lowMarginMax, highMarginMax);
  }
  if (lowMarginMax > lowMarginMin) {
    const double gap = (scale.firstTick - scale.axisMin) / search.range;
    if (gap < kSmallestEndGap) scale.axisMin -= (kSmallestEndGap - gap) * search.range;
  }
  if (highMarginMax > highMarginMin) {
    const double gap = (scale.axisMax - scale.lastTick) / search.range;
    if (gap < kSmallestEndGap) scale.axisMax += (kSmallestEndGap - gap) * search.range;
  }
  const double span = scale.axisMax - scale.axisMin;
  if (std::isfinite(span) && span > 0) {
    const int k = 4 - static_cast<int>(std::floor(std::log10(span)));
    if (lowMarginMax > lowMarginMin) scale.axisMin = RoundToDecimals(scale.axisMin, k);
    if (highMarginMax > highMarginMin) scale.axisMax = RoundToDecimals(scale.axisMax, k);
  }
  const double back = groundwork::PowerOfTen(search.exponent);
  scale.axisMin *= back;
  scale.axisMax *= back;
  scale.firstTick *= back;
  scale.lastTick *= back;
  scale.step *= back;
  return scale;
}

}  // namespace

NiceScale CalcNiceScale(NiceScaleRequest request) {
  Check(request.minTickCount > 1, "iMinTickCt > 1");
  Check(request.maxTickCount > 1, "iMaxTickCt > 1");
  // Going on after a failed check: fewer than two ticks would divide by zero.
  request.minTickCount = std::max(request.minTickCount, 2);
  request.maxTickCount = std::max(request.maxTickCount, 2);
  const TSearch search = Normalize(request);
  const NiceScaleRequest& r = search.r;
  const TBounds b{search.minimum - r.lowMarginMax * search.range, search.minimum - r.lowMarginMin * search.range,
                  search.maximum + r.highMarginMin * search.range, search.maximum + r.highMarginMax * search.range};
  if (!Finite({b.lower2, b.lower1, b.upper1, b.upper2, search.range}) || !(search.range > 0)) {
    // The margins left the range of a double: the scale of all-zero data.
    NiceScaleRequest zero = request;
    zero.dataMin = zero.dataMax = zero.lowerTickLimit = zero.upperTickLimit = 0;
    return CalcNiceScale(zero);
  }
  NiceScale scale;
  if (!FindBest(search, b, scale)) {
    scale.tickCount = r.minTickCount;
    scale.axisMin = scale.firstTick = search.minimum;
    scale.axisMax = scale.lastTick = search.maximum;
    scale.step = (search.maximum - search.minimum) / (r.minTickCount - 1);
  }
  return Finish(search, scale);
}

void CalcAxisScale(double dataMin, double dataMax, double& axisMin, double& axisMax, std::vector<double>& ticks,
                   double lowMarginMax, double highMarginMax, double lowMarginMin, double highMarginMin) {
  groundwork::ResetFPU();
  const auto run = [&](double minimum, double maximum) {
    NiceScaleRequest request;
    request.dataMin = minimum;
    request.dataMax = maximum;
    request.lowMarginMin = lowMarginMin;
    request.lowMarginMax = lowMarginMax;
    request.highMarginMin = highMarginMin;
    request.highMarginMax = highMarginMax;
    request.lowTickFraction = request.highTickFraction = 0.99;
    request.lowerTickLimit = minimum;
    request.upperTickLimit = maximum;
    return CalcNiceScale(request);
  };
  if (!Finite({dataMin, dataMax})) dataMin = dataMax = 0;
  NiceScale scale = run(dataMin, dataMax);
  // Margins beyond the range of a double: the axis of all-zero data.
  if (!Finite({scale.axisMin, scale.axisMax, scale.firstTick, scale.lastTick, scale.step,
               scale.firstTick + (scale.tickCount - 1) * scale.step}))
    scale = run(0, 0);
  axisMin = scale.axisMin;
  axisMax = scale.axisMax;
  for (int i = 0; i < scale.tickCount; ++i) {
    const double tick = scale.firstTick + i * scale.step;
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

void CalcDateAxisScale(double firstDate, double lastDate, double& axisMin, double& axisMax,
                       std::vector<double>& ticks) {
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
