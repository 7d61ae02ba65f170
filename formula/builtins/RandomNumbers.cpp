/*
 * Merges three small integer generators into one uniform stream held by a single static object.
 * UniformRandom and RandomList draw from that same stream, so each draw or reseeding changes what
 * later callers receive.
 */
#include "formula/builtins/RandomNumbers.h"

#include <cmath>

#include "formula/builtins/BuiltinFailure.h"
#include "formula/builtins/IndexSequence.h"
#include "platform/base/DateTime.h"

namespace {

// Constructed, and so seeded, while the library is loaded.
CUniformGenerator g_generator;

}  // namespace

CUniformGenerator::CUniformGenerator() { SeedFromClock(); }

void CUniformGenerator::Seed(double x) {
  // Splits y into three mixed-radix digits, plus 1 because a zero state would stay zero: x = 31657
  // gives seeds 1, 2, 2.
  const double y = std::fmod(std::fabs(x), (m_m1 - 1) * (m_m2 - 1) * (m_m3 - 1));
  m_s1 = static_cast<int32_t>(y / ((m_m2 - 1) * (m_m3 - 1))) + 1;
  m_s2 = static_cast<int32_t>(std::fmod(y / (m_m3 - 1), m_m2 - 1)) + 1;
  m_s3 = static_cast<int32_t>(std::fmod(y, m_m3 - 1)) + 1;
}

void CUniformGenerator::SeedFromClock() {
  SYSTEMTIME now{};
  platform::GetLocalTime(&now);
  int64_t c = now.wHour * 360000LL + now.wMinute * 6000LL + now.wSecond * 100LL + now.wMilliseconds / 10;
  // Reversal makes the fastest-changing digit the leading one: 1234567 becomes 7654321. Even
  // 9999999 * 3250000 stays below Seed's modulus, so nothing wraps.
  int64_t reversed = 0;
  for (int digit = 0; digit < 7; ++digit) {
    reversed = reversed * 10 + c % 10;
    c /= 10;
  }
  Seed(static_cast<double>(reversed) * 3250000.0);
}

double CUniformGenerator::Next() {
  m_s1 = (m_s1 * 157) % 32363;
  m_s2 = (m_s2 * 146) % 31727;
  m_s3 = (m_s3 * 142) % 31657;
  const double u = m_s1 / m_m1 + m_s2 / m_m2 + m_s3 / m_m3;
  double whole = 0.0;
  return std::modf(u, &whole);
}

CUniformGenerator& GetUniformGenerator() { return g_generator; }

double UniformRandom(double a, double b) {
  const double next = g_generator.Next();
  return a + (b - a) * next;
}

std::vector<double> RandomList(double n) {
  const double count = std::trunc(n);
  // Checked before the size conversion; NaN fails, while -0.5 truncates to zero and yields an
  // empty list.
  if (!(count >= 0 && count <= kMaxGeneratedCount)) ReportBuiltinFailure(212, "RandomList");
  std::vector<double> numbers(static_cast<std::size_t>(count));
  for (double& number : numbers) number = UniformRandom(0, 1);
  return numbers;
}
