#include "lv/diagram/Resamplebitmap.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
  Planes work(dw, source.Height());
  HorizontalPass(source, BuildContributors(source.Width(), dw, filter, radius), work);
  VerticalPass(work, BuildContributors(source.Height(), dh, filter, radius), target);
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
