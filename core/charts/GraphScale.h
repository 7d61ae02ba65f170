#pragma once
// Scales of chart axes. A numeric axis gets 3 to 11 ticks at a nice step (10, 12, 15, 20,
// 25, 30, 40, 50, 60 or 80 times a power of ten), all within the data range, while the axis
// itself reaches 6 % to 15 % of the range beyond the data on both sides; among the
// admissible steps, first ticks and tick counts the one with the lowest penalty wins. A
// date axis (day numbers) gets whole-day ticks. Free functions without state.
//
// Every loop ends for every double. A bound that is no finite number, or a range whose
// margins leave the range of a double, gives the axis of all-zero data.

#include <vector>

// The entry points of the charts. The ticks are appended to the list in ascending order.
void CalcAxisScale(double dataMin, double dataMax, double& axisMin, double& axisMax, std::vector<double>& ticks,
                   double lowMarginMax, double highMarginMax, double lowMarginMin, double highMarginMin);
void CalcDateAxisScale(double firstDate, double lastDate, double& axisMin, double& axisMax, std::vector<double>& ticks);

// The search behind CalcAxisScale: what it is asked for and what it answers. Margins are
// fractions of the data range beyond each end (the axis reaches at least the first, at most
// the second); tick fractions are how far, in steps, the outer ticks may stand inside the
// axis ends; the tick limits bound the ticks.
struct NiceScaleRequest {
  int minTickCount = 3;
  int maxTickCount = 11;
  double dataMin = 0, dataMax = 0;
  double lowMarginMin = 0, lowMarginMax = 0;
  double highMarginMin = 0, highMarginMax = 0;
  double lowTickFraction = 0, highTickFraction = 0;
  double lowerTickLimit = 0, upperTickLimit = 0;
};
struct NiceScale {
  int tickCount = 0;
  double axisMin = 0, axisMax = 0;
  double firstTick = 0, lastTick = 0, step = 0;
};
NiceScale CalcNiceScale(NiceScaleRequest request);
// The nice steps from dMinValue rounded up to dMaxValue rounded down, with their ranks.
void GetNiceSteps(double dMinValue, double dMaxValue, const double* niceStems, const int* stemRanks, int iNiceStemCt,
                  std::vector<double>& steps, std::vector<int>& ranks);
// The multiples of 10^exponent from lowest to highest, ranked by their last digit.
void GetNiceStarts(double lowest, double highest, const int* lastDigitRanks, int iNiceStemCt, int exponent,
                   std::vector<double>& values, std::vector<int>& ranks);
// The value rounded down or up to a nice number; 0 for a value below 1e-12 in magnitude
// or one that is no finite number.
void GetNiceNumber(double value, const double* niceStems, int iNiceStemCt, bool roundDown, double& niceNumber,
                   int& exponent, int& iIndex);
// The first digits of the value, most significant first, its decimal exponent and sign
// (0 for magnitudes up to 1e-30 and for values that are no finite number).
void GetSignificantDigits(double value, unsigned digitCount, std::vector<int>& digits, int& exponent, int& sign);

int CompareWithTolerance(double x, double y, double dMagnitude);
bool IsEqualWithTolerance(double x, double y, double dMagnitude);
bool IsWholeNumber(double x, double dMagnitude);
double RoundToDecimals(double x, int decimals);
double RoundHalfAwayFromZero(double x);
double ShiftDecimalPoint(double x, int places);
