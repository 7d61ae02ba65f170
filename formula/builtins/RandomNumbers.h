#pragma once
// The uniform random numbers of RAND and ARRAY_RAND: three small multiplicative
// congruential generators combined in the manner of Wichmann and Hill (multipliers 157,
// 146, 142; moduli 32363, 31727, 31657). One process-wide generator is seeded from the
// clock when the library is loaded; tests seed it through GetUniformGenerator().Seed.

#include <cstdint>
#include <vector>

class CUniformGenerator {
 public:
  // Seeded from the local time (SeedFromClock).
  CUniformGenerator();

  // Derives the three seeds from x; Seed(0) sets each to 1.
  void Seed(double x);
  // Seeds from the hundredths of a second since local midnight, their lowest seven decimal
  // digits reversed, times 3250000.
  void SeedFromClock();
  // The next number, in [0, 1); advances all three generators.
  double Next();

 private:
  double m_m1 = 32363;
  double m_m2 = 31727;
  double m_m3 = 31657;
  int32_t m_s1 = 1;
  int32_t m_s2 = 1;
  int32_t m_s3 = 1;
};

// The process-wide generator.
CUniformGenerator& GetUniformGenerator();

// a + (b - a) times the next number of the process-wide generator.
double UniformRandom(double a, double b);

// The element function of RAND and ARRAY_RAND: n (truncated toward zero) numbers in
// [0, 1), drawn in order. A count below 0 or above kMaxGeneratedCount reports 212 rather
// than exhausting memory.
std::vector<double> RandomList(double n);
