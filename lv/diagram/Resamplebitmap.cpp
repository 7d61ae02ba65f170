#include "lv/diagram/Resamplebitmap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/vcl/Graphics.h"

namespace Resamplebitmap {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The transcendental part in double, rounded once to single precision, so that the
// kernel is the same on every machine.
float Sinc(float x) {
  if (x == 0.0f) return 1.0f;
  float px = kPi * x;
  return static_cast<float>(std::sin(static_cast<double>(px))) / px;
}

// The red, green and blue values of the line being resampled, per thread, and the same
// row packed for contributors of one sign.
struct ScratchRows {
  std::vector<int32_t> red, green, blue;
  std::vector<uint64_t> packed;
  void Resize(size_t n) {
    red.resize(n);
    green.resize(n);
    blue.resize(n);
    packed.resize(n);
  }
  void Clear() {
    red.clear();
    green.clear();
    blue.clear();
    packed.clear();
  }
};
thread_local ScratchRows t_scratch;

float EffectiveRadius(TResamplingFilter filter, float radius) {
  if (!(radius > 0.0f)) return DefaultRadius(filter);
  return std::min(radius, kMaxRadius);
}

// j mirrored at the edges of a line of `length` pixels, then kept inside it.
int32_t MirroredIndex(int64_t j, int length) {
  int64_t n = j < 0 ? -j : (j >= length ? int64_t(2) * length - 1 - j : j);
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, length - 1));
}

int32_t Weight(float value) { return static_cast<int32_t>(std::nearbyint(value)); }

// The division of a contributor entry's channel sums by its weight sum, done once per
// entry: integer division toward zero, clamped to a byte. For weight sums below 2^16 the
// quotient of a sum inside 0 ... 255 * weights is (sum * magic) >> 40 exactly, since the
// error of the rounded-up reciprocal stays below 1 / weights there.
class ChannelDivisor {
 public:
  explicit ChannelDivisor(const TContributorEntry& entry) {
    bool negative = false;
    for (int32_t k = 0; k < entry.count; ++k) {
      m_weights += entry.contributors[size_t(k)].weight;
      negative |= entry.contributors[size_t(k)].weight < 0;
    }
    if (m_weights > 0 && m_weights < (1 << 16))
      m_magic = ((uint64_t(1) << 40) + uint64_t(m_weights) - 1) / uint64_t(m_weights);
    m_packable = !negative && m_weights < kMaxPackedWeights;
  }
  // Whether the entry's sums may be taken on packed pixels (see PackedSums).
  bool Packable() const { return m_packable; }
  uint8_t operator()(int32_t sum) const {
    if (m_magic == 0) return Slow(sum);
    if (sum <= 0) return 0;
    if (sum >= 255 * m_weights) return 255;
    return static_cast<uint8_t>((uint64_t(sum) * m_magic) >> 40);
  }

 private:
  // Without weights the sum is shifted as an unsigned number, as the weights are already
  // a fraction of 256.
  uint8_t Slow(int32_t sum) const {
    if (m_weights != 0) return static_cast<uint8_t>(ClampByte(sum / m_weights));
    return static_cast<uint8_t>(ClampByte(static_cast<int>(static_cast<uint32_t>(sum) >> 8)));
  }
  // Weights of one sign whose sum stays below this keep each channel's sum (at most
  // 255 times the weights) inside its 21 bits of a packed pixel.
  static constexpr int32_t kMaxPackedWeights = (1 << 21) / 255;
  int32_t m_weights = 0;
  uint64_t m_magic = 0;
  bool m_packable = false;
};

// A pixel with its channels 21 bits apart, so that one multiply-add weighs all three.
constexpr int kLaneBits = 21;
constexpr uint64_t kLaneMask = (uint64_t(1) << kLaneBits) - 1;
uint64_t Packed(uint32_t pixel) {
  return uint64_t((pixel >> 16) & 0xFF) << (2 * kLaneBits) | uint64_t((pixel >> 8) & 0xFF) << kLaneBits |
         (pixel & 0xFF);
}

std::vector<ChannelDivisor> Divisors(const TContributorList& list) {
  std::vector<ChannelDivisor> divisors;
  divisors.reserve(list.size());
  for (const TContributorEntry& entry : list) divisors.emplace_back(entry);
  return divisors;
}

uint32_t Pixel(uint8_t r, uint8_t g, uint8_t b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

// A picture as three planes of channel values.
struct Planes {
  int width = 0, height = 0;
  std::vector<uint8_t> red, green, blue;
  Planes(int w, int h) : width(w), height(h), red(size_t(w) * size_t(h)), green(red.size()), blue(red.size()) {}
};

// Rows of the source into the work planes of the target's width: each row is read once
// into the scratch rows, then every target column sums its contributors.
void HorizontalPass(const gfx::Bitmap& source, const TContributorList& columns, Planes& work) {
  const int sw = source.Width(), dw = work.width;
  const std::vector<ChannelDivisor> divisors = Divisors(columns);
  ScratchRows& scratch = t_scratch;
  scratch.Resize(size_t(sw));
  int32_t* red = scratch.red.data();
  int32_t* green = scratch.green.data();
  int32_t* blue = scratch.blue.data();
  uint64_t* packed = scratch.packed.data();
  const bool channels =
      std::any_of(divisors.begin(), divisors.end(), [](const ChannelDivisor& d) { return !d.Packable(); });
  for (int y = 0; y < source.Height(); ++y) {
    const uint32_t* row = source.Bits() + size_t(y) * size_t(sw);
    for (int k = 0; k < sw; ++k) packed[k] = Packed(row[k]);
    for (int k = 0; channels && k < sw; ++k) {
      red[k] = (row[k] >> 16) & 0xFF;
      green[k] = (row[k] >> 8) & 0xFF;
      blue[k] = row[k] & 0xFF;
    }
    const size_t out = size_t(y) * size_t(dw);
    for (int i = 0; i < dw; ++i) {
      const ChannelDivisor& divide = divisors[size_t(i)];
      int32_t r = 0, g = 0, b = 0;
      if (divide.Packable()) {
        uint64_t sums = 0;
        for (const TContributor& c : columns[size_t(i)].contributors) sums += uint64_t(c.weight) * packed[c.pixel];
        r = static_cast<int32_t>(sums >> (2 * kLaneBits));
        g = static_cast<int32_t>((sums >> kLaneBits) & kLaneMask);
        b = static_cast<int32_t>(sums & kLaneMask);
      } else {
        for (const TContributor& c : columns[size_t(i)].contributors) {
          r += c.weight * red[c.pixel];
          g += c.weight * green[c.pixel];
          b += c.weight * blue[c.pixel];
        }
      }
      work.red[out + size_t(i)] = divide(r);
      work.green[out + size_t(i)] = divide(g);
      work.blue[out + size_t(i)] = divide(b);
    }
  }
}

// sums[x] += weight * plane[x]; the two never overlap.
void AddWeighted(int32_t* __restrict sums, const uint8_t* __restrict plane, int32_t weight, size_t n) {
  for (size_t x = 0; x < n; ++x) sums[x] += weight * plane[x];
}

// Columns of the work planes into the target. Every target row sums the work rows of its
// contributors for all columns at once (the same sums as column by column), so that the
// work is read along its rows.
void VerticalPass(const Planes& work, const TContributorList& rows, gfx::Bitmap& target) {
  const size_t dw = size_t(work.width);
  const std::vector<ChannelDivisor> divisors = Divisors(rows);
  ScratchRows& scratch = t_scratch;
  scratch.Resize(dw);
  int32_t* r = scratch.red.data();
  int32_t* g = scratch.green.data();
  int32_t* b = scratch.blue.data();
  for (int i = 0; i < target.Height(); ++i) {
    std::fill_n(r, dw, 0);
    std::fill_n(g, dw, 0);
    std::fill_n(b, dw, 0);
    for (const TContributor& c : rows[size_t(i)].contributors) {
      const size_t at = size_t(c.pixel) * dw;
      AddWeighted(r, work.red.data() + at, c.weight, dw);
      AddWeighted(g, work.green.data() + at, c.weight, dw);
      AddWeighted(b, work.blue.data() + at, c.weight, dw);
    }
    const ChannelDivisor& divide = divisors[size_t(i)];
    uint32_t* out = target.Bits() + size_t(i) * dw;
    for (size_t x = 0; x < dw; ++x) out[x] = Pixel(divide(r[x]), divide(g[x]), divide(b[x]));
  }
}

#if defined(__SSE2__)
// The common case on SSE2: filters without negative lobes (every contributor's weight at
// least 0) and weight sums up to kMaxFastWeights. The passes keep the pixels as packed
// 32-bit values and weigh all four channels of a pixel, or sixteen channel values of two
// rows, in one multiply-add of 16-bit pairs; the division becomes a multiply by the
// reciprocal in single precision. The results are the same bytes as the general passes:
// a sum S of one entry lies in 0 ... 255 W, and trunc(S * (1/W) + kQuotientNudge) is
// S / W truncated, since the two roundings err by less than 4e-5 while the nudge is
// 2^-12 and a quotient that is no integer lies at least 1/W below the next one.
constexpr int32_t kMaxFastWeights = 2048;
constexpr float kQuotientNudge = 1.0f / 4096.0f;

bool FastWeights(const TContributorList& list) {
  for (const TContributorEntry& entry : list) {
    int32_t sum = 0;
    for (const TContributor& c : entry.contributors) {
      if (c.weight < 0) return false;
      sum += c.weight;
    }
    if (sum > kMaxFastWeights) return false;
  }
  return true;
}

float Reciprocal(const TContributorEntry& entry) {
  int32_t sum = 0;
  for (const TContributor& c : entry.contributors) sum += c.weight;
  return sum > 0 ? 1.0f / static_cast<float>(sum) : 0.0f;  // no weights: the sum is 0 too
}

// Four channel sums divided by the entry's weight sum (its reciprocal broadcast).
[[gnu::always_inline]] inline __m128i Quotients(__m128i sums, __m128 reciprocal) {
  const __m128 nudge = _mm_set1_ps(kQuotientNudge);
  return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(sums), reciprocal), nudge));
}

// The columns' contributors as windows of consecutive source pixels, four at a time: each
// entry reads `groups` groups of four pixels from `start` on, with the weights of the
// pixels it does not use 0 and those of a pixel it uses twice (mirrored) added. Every
// group's weights are laid out as two vectors of pairs, (w0, w1) and (w2, w3) four times.
struct GroupWeights {
  __m128i first, second;
};
struct PixelWindows {
  int groups = 0;
  std::vector<int32_t> start;
  std::vector<float> reciprocal;
  std::vector<GroupWeights> weights;  // `groups` per entry
};

// Null when a window would not fit in the line of `source` pixels.
std::unique_ptr<PixelWindows> MakeWindows(const TContributorList& list, int source) {
  auto windows = std::make_unique<PixelWindows>();
  int widest = 1;
  for (const TContributorEntry& entry : list) {
    if (entry.contributors.empty()) continue;
    const auto [low, high] =
        std::minmax_element(entry.contributors.begin(), entry.contributors.end(),
                            [](const TContributor& a, const TContributor& b) { return a.pixel < b.pixel; });
    widest = std::max(widest, high->pixel - low->pixel + 1);
  }
  windows->groups = (widest + 3) / 4;
  const int span = 4 * windows->groups;
  if (span > source) return nullptr;
  for (const TContributorEntry& entry : list) {
    int32_t first = source - span;
    for (const TContributor& c : entry.contributors) first = std::min(first, c.pixel);
    std::vector<int16_t> w(size_t(span), 0);
    for (const TContributor& c : entry.contributors) w[size_t(c.pixel - first)] += static_cast<int16_t>(c.weight);
    windows->start.push_back(first);
    windows->reciprocal.push_back(Reciprocal(entry));
    for (int g = 0; g < windows->groups; ++g) {
      const int16_t* q = w.data() + 4 * g;
      windows->weights.push_back({_mm_setr_epi16(q[0], q[1], q[0], q[1], q[0], q[1], q[0], q[1]),
                                  _mm_setr_epi16(q[2], q[3], q[2], q[3], q[2], q[3], q[2], q[3])});
    }
  }
  return windows;
}

// The four channel sums of one target pixel over its window of a row; kGroups is the
// windows' group count when fixed at compile time, 0 when read from them.
template <int kGroups>
[[gnu::always_inline]] inline __m128i WindowSums(const uint32_t* row, const PixelWindows& windows, size_t entry) {
  const int groups = kGroups ? kGroups : windows.groups;
  const __m128i zero = _mm_setzero_si128();
  const GroupWeights* weights = windows.weights.data() + entry * size_t(groups);
  const uint32_t* pixels = row + windows.start[entry];
  __m128i sums = zero;
  for (int g = 0; g < groups; ++g, pixels += 4, ++weights) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    // (p0, p2, p1, p3), then the bytes of p0 beside those of p1 and of p2 beside p3.
    const __m128i crossed = _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i pairs = _mm_unpacklo_epi8(crossed, _mm_srli_si128(crossed, 8));
    sums = _mm_add_epi32(sums, _mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), weights->first));
    sums = _mm_add_epi32(sums, _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), weights->second));
  }
  return sums;
}

// Four channel quotients of 0 ... 255 as the bytes of one opaque pixel.
uint32_t OpaquePixel(__m128i quotients) {
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(quotients, quotients), quotients);
  return uint32_t(_mm_cvtsi128_si32(bytes)) | 0xFF000000u;
}

template <int kGroups>
void FastHorizontalPass(const gfx::Bitmap& source, const PixelWindows& windows, uint32_t* work, int dw) {
  const size_t sw = size_t(source.Width());
  const float* reciprocal = windows.reciprocal.data();
  for (int y = 0; y < source.Height(); ++y) {
    const uint32_t* row = source.Bits() + size_t(y) * sw;
    uint32_t* out = work + size_t(y) * size_t(dw);
    size_t i = 0;
    for (; i + 4 <= size_t(dw); i += 4) {
      const __m128i q0 = Quotients(WindowSums<kGroups>(row, windows, i), _mm_set1_ps(reciprocal[i]));
      const __m128i q1 = Quotients(WindowSums<kGroups>(row, windows, i + 1), _mm_set1_ps(reciprocal[i + 1]));
      const __m128i q2 = Quotients(WindowSums<kGroups>(row, windows, i + 2), _mm_set1_ps(reciprocal[i + 2]));
      const __m128i q3 = Quotients(WindowSums<kGroups>(row, windows, i + 3), _mm_set1_ps(reciprocal[i + 3]));
      const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(q0, q1), _mm_packs_epi32(q2, q3));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
    }
    for (; i < size_t(dw); ++i)
      out[i] = OpaquePixel(Quotients(WindowSums<kGroups>(row, windows, i), _mm_set1_ps(reciprocal[i])));
  }
}

// Sixteen channel values of two rows weighed at once: the bytes of `a` beside those of
// `b`, as 16-bit pairs against (wa, wb), into four vectors of four sums.
void AddRowPair(__m128i a, __m128i b, __m128i weights, __m128i sums[4]) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_unpacklo_epi8(a, b), high = _mm_unpackhi_epi8(a, b);
  sums[0] = _mm_add_epi32(sums[0], _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), weights));
  sums[1] = _mm_add_epi32(sums[1], _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), weights));
  sums[2] = _mm_add_epi32(sums[2], _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), weights));
  sums[3] = _mm_add_epi32(sums[3], _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), weights));
}

void FastVerticalPass(const uint32_t* work, const TContributorList& rows, gfx::Bitmap& target) {
  const size_t dw = size_t(target.Width());
  struct RowPair {
    const uint32_t* a;
    const uint32_t* b;
    __m128i weights;
  };
  std::vector<RowPair> pairs;
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  for (int i = 0; i < target.Height(); ++i) {
    const TContributors& contributors = rows[size_t(i)].contributors;
    pairs.clear();
    for (size_t k = 0; k < contributors.size(); k += 2) {
      const TContributor& a = contributors[k];
      const TContributor& b = k + 1 < contributors.size() ? contributors[k + 1] : TContributor{0, a.pixel};
      pairs.push_back({work + size_t(a.pixel) * dw, work + size_t(b.pixel) * dw,
                       _mm_set1_epi32(int(uint32_t(uint16_t(a.weight)) | uint32_t(uint16_t(b.weight)) << 16))});
    }
    const __m128 reciprocal = _mm_set1_ps(Reciprocal(rows[size_t(i)]));
    uint32_t* out = target.Bits() + size_t(i) * dw;
    size_t x = 0;
    for (; x + 4 <= dw; x += 4) {
      __m128i sums[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
      for (const RowPair& pair : pairs)
        AddRowPair(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pair.a + x)),
                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(pair.b + x)), pair.weights, sums);
      const __m128i low = _mm_packs_epi32(Quotients(sums[0], reciprocal), Quotients(sums[1], reciprocal));
      const __m128i high = _mm_packs_epi32(Quotients(sums[2], reciprocal), Quotients(sums[3], reciprocal));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_packus_epi16(low, high), alpha));
    }
    for (; x < dw; ++x) {
      __m128i sums[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
      for (const RowPair& pair : pairs)
        AddRowPair(_mm_cvtsi32_si128(int(pair.a[x])), _mm_cvtsi32_si128(int(pair.b[x])), pair.weights, sums);
      out[x] = OpaquePixel(Quotients(sums[0], reciprocal));
    }
  }
}

// The fast passes when both lists suit them; false leaves the target to the general ones.
bool FastStretch(const gfx::Bitmap& source, const TContributorList& columns, const TContributorList& rows,
                 gfx::Bitmap& target) {
  if (!FastWeights(columns) || !FastWeights(rows)) return false;
  const std::unique_ptr<PixelWindows> windows = MakeWindows(columns, source.Width());
  if (!windows) return false;
  const int dw = target.Width();
  const std::unique_ptr<uint32_t[]> work(new uint32_t[size_t(dw) * size_t(source.Height())]);
  switch (windows->groups) {  // halving and enlarging take one group, quartering two
    case 1: FastHorizontalPass<1>(source, *windows, work.get(), dw); break;
    case 2: FastHorizontalPass<2>(source, *windows, work.get(), dw); break;
    default: FastHorizontalPass<0>(source, *windows, work.get(), dw); break;
  }
  FastVerticalPass(work.get(), rows, target);
  return true;
}
#endif

// Pictures with a side of one pixel: each target pixel takes the source pixel its
// position maps to (first to first, last to last).
int NearestIndex(int i, int source, int target) {
  if (target <= 1) return (source - 1) / 2;
  return static_cast<int>((int64_t(i) * (source - 1) + (target - 1) / 2) / (target - 1));
}

void StretchNearest(const gfx::Bitmap& source, gfx::Bitmap& target) {
  for (int y = 0; y < target.Height(); ++y) {
    int sy = NearestIndex(y, source.Height(), target.Height());
    for (int x = 0; x < target.Width(); ++x) {
      uint32_t p =
          source.Bits()[size_t(sy) * size_t(source.Width()) + size_t(NearestIndex(x, source.Width(), target.Width()))];
      target.Bits()[size_t(y) * size_t(target.Width()) + size_t(x)] = p | 0xFF000000u;
    }
  }
}

// A bitmap that takes pixels computed here.
class PixelBitmap : public vcl::TBitmap {
 public:
  void SetPixels(gfx::Bitmap pixels) { SetImage(std::move(pixels)); }
};

}  // namespace

float DefaultRadius(TResamplingFilter filter) {
  switch (filter) {
    case rsBox: return 0.5f;
    case rsTriangle:
    case rsHermite: return 1.0f;
    case rsBell: return 1.5f;
    case rsBSpline:
    case rsMitchell: return 2.0f;
    case rsLanczos3: return 3.0f;
  }
  return 1.0f;
}

float Kernel(TResamplingFilter filter, float x) {
  const float ax = std::fabs(x);
  const float xx = x * x;
  switch (filter) {
    case rsBox: return (x > -0.5f && x <= 0.5f) ? 1.0f : 0.0f;
    case rsTriangle: return ax < 1.0f ? 1.0f - ax : 0.0f;
    case rsHermite: return ax < 1.0f ? (2.0f * ax - 3.0f) * xx + 1.0f : 0.0f;
    case rsBell: {
      if (ax < 0.5f) return 0.75f - xx;
      float t = ax - 1.5f;
      return ax < 1.5f ? 0.5f * (t * t) : 0.0f;
    }
    case rsBSpline: {
      if (ax < 1.0f) return 0.5f * (xx * ax) - xx + 2.0f / 3.0f;
      float t = 2.0f - ax;
      return ax < 2.0f ? (t * t * t) / 6.0f : 0.0f;
    }
    case rsLanczos3: return ax < 3.0f ? Sinc(x) * Sinc(x / 3.0f) : 0.0f;
    case rsMitchell: {
      if (ax < 1.0f) return (7.0f * (xx * ax) - 12.0f * xx + 16.0f / 3.0f) / 6.0f;
      if (ax < 2.0f) return (-7.0f / 3.0f * (xx * ax) + 12.0f * xx - 20.0f * ax + 32.0f / 3.0f) / 6.0f;
      return 0.0f;
    }
  }
  return 0.0f;
}

TContributorList BuildContributors(int source, int target, TResamplingFilter filter, float radius) {
  const float r = EffectiveRadius(filter, radius);
  const float s = static_cast<float>(target - 1) / static_cast<float>(source - 1);
  TContributorList list(static_cast<size_t>(std::max(target, 0)));
  for (int i = 0; i < target; ++i) {
    const float c = static_cast<float>(i) / s;
    const float window = s >= 1.0f ? r : r / s;
    TContributorEntry& entry = list[size_t(i)];
    const auto first = static_cast<int64_t>(std::floor(c - window));
    const auto last = static_cast<int64_t>(std::ceil(c + window));
    for (int64_t j = first; j <= last; ++j) {
      const float distance = c - static_cast<float>(j);
      const int32_t weight =
          s >= 1.0f ? Weight(Kernel(filter, distance) * 256.0f) : Weight(Kernel(filter, distance * s) * s * 256.0f);
      if (weight == 0) continue;
      entry.contributors.push_back({weight, MirroredIndex(j, source)});
    }
    entry.count = static_cast<int32_t>(entry.contributors.size());
  }
  return list;
}

void Stretch(unsigned newWidth, unsigned newHeight, TResamplingFilter filter, float radius, const gfx::Bitmap& source,
             gfx::Bitmap& target) {
  const int dw = static_cast<int>(std::min<unsigned>(newWidth, 1u << 30));
  const int dh = static_cast<int>(std::min<unsigned>(newHeight, 1u << 30));
  target = gfx::Bitmap(dw, dh, gfx::Color(255, 255, 255));
  if (target.IsNull() || source.IsNull()) return;
  if (source.Width() <= 1 || source.Height() <= 1 || dw <= 1 || dh <= 1) return StretchNearest(source, target);
  const TContributorList columns = BuildContributors(source.Width(), dw, filter, radius);
  const TContributorList rows = BuildContributors(source.Height(), dh, filter, radius);
#if defined(__SSE2__)
  if (FastStretch(source, columns, rows, target)) return;
#endif
  Planes work(dw, source.Height());
  HorizontalPass(source, columns, work);
  VerticalPass(work, rows, target);
  t_scratch.Clear();
}

void Stretch(unsigned newWidth, unsigned newHeight, TResamplingFilter filter, float radius, gfx::Bitmap& bitmap) {
  gfx::Bitmap resampled;
  Stretch(newWidth, newHeight, filter, radius, bitmap, resampled);
  bitmap = std::move(resampled);
}

void Stretch(unsigned newWidth, unsigned newHeight, TResamplingFilter filter, float radius, const vcl::TBitmap& source,
             vcl::TBitmap& target) {
  PixelBitmap resampled;
  resampled.SetPixelFormat(vcl::pf24bit);
  gfx::Bitmap pixels;
  Stretch(newWidth, newHeight, filter, radius, source.Image(), pixels);
  resampled.SetPixels(std::move(pixels));
  target.Assign(resampled);  // one change notification
}

void Stretch(unsigned newWidth, unsigned newHeight, TResamplingFilter filter, float radius, vcl::TBitmap& bitmap) {
  vcl::TBitmap resampled;
  Stretch(newWidth, newHeight, filter, radius, bitmap, resampled);
  bitmap.Assign(resampled);
}

int ClampByte(int value) { return std::clamp(value, 0, 255); }

uint16_t MulDiv16(uint16_t a, uint16_t b, uint16_t c) {
  if (c == 0) return 0;
  return static_cast<uint16_t>((uint32_t(a) * uint32_t(b)) / c);
}

}  // namespace Resamplebitmap
