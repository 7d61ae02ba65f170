#pragma once
// Smooth scaling of 24-bit pictures with a choice of interpolation filters, done
// separably (every row, then every column) with integer weights: each filter's kernel,
// evaluated in single precision, times 256 and rounded to the nearest even on ties.
//
// The first and last target pixels sample the first and last source pixels exactly.
// Indexes that the filter's window takes beyond an edge are mirrored there and then kept
// inside the source. A side of one pixel has no smooth mapping: such pictures are scaled
// by the nearest pixel, and a source of no pixels gives a white target.
//
// Thread-safe: the scratch rows are per thread, everything else per call, so calls on
// different pictures may run on different threads at once.

#include <cstdint>
#include <vector>

#include "platform/gfx/Image.h"

namespace vcl {
class TBitmap;
}

enum TResamplingFilter : int { rsBox, rsTriangle, rsHermite, rsBell, rsBSpline, rsLanczos3, rsMitchell };

namespace Resamplebitmap {

// Radii above this are taken as this: the work per pixel grows with the radius.
constexpr float kMaxRadius = 64.0f;

struct TContributor {
  int32_t weight;  // the kernel value times 256, rounded
  int32_t pixel;   // the source index, inside the source
};
using TContributors = std::vector<TContributor>;
struct TContributorEntry {
  int32_t count = 0;
  TContributors contributors;
};
using TContributorList = std::vector<TContributorEntry>;

// The filter's default radius (its support).
float DefaultRadius(TResamplingFilter filter);
// The kernel at x, in single precision.
float Kernel(TResamplingFilter filter, float x);
// The contributors of each of `target` pixels from a line of `source` pixels (both more
// than 1); a radius of 0 or less, or one that is no number, is the filter's default.
TContributorList BuildContributors(int source, int target, TResamplingFilter filter, float radius);

// Resamples the source into a target of the new size; the target's pixels are opaque.
void Stretch(unsigned newWidth, unsigned newHeight, TResamplingFilter filter, float radius, const gfx::Bitmap& source,
             gfx::Bitmap& target);
// Resamples the picture in place.
void Stretch(unsigned newWidth, unsigned newHeight, TResamplingFilter filter, float radius, gfx::Bitmap& bitmap);
// The same on the class library's bitmaps: the target becomes 24 bits per pixel of the
// new size and raises its change notification.
void Stretch(unsigned newWidth, unsigned newHeight, TResamplingFilter filter, float radius, const vcl::TBitmap& source,
             vcl::TBitmap& target);
void Stretch(unsigned newWidth, unsigned newHeight, TResamplingFilter filter, float radius, vcl::TBitmap& bitmap);

// 0 for negative values, 255 above 255.
int ClampByte(int value);
// (a * b) / c truncated; c of 0 gives 0.
uint16_t MulDiv16(uint16_t a, uint16_t b, uint16_t c);

}  // namespace Resamplebitmap
