// Smooth scaling of rendered pages to half size with the Hermite filter, against Qt's
// smooth scaling of the same picture to the same size. The argument is the share of the
// page's area in percent (25, 50, 100), so that the pixel count doubles from one to the next.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QThreadPool>
#include <cmath>
#include <random>

#include "lv/diagram/Resamplebitmap.h"

namespace {

// A page of random colours, of that share of a 2480 x 3508 page's area.
gfx::Bitmap Page(const benchmark::State& state) {
  double side = std::sqrt(static_cast<double>(state.range(0)) / 100.0);
  int width = static_cast<int>(2480 * side), height = static_cast<int>(3508 * side);
  gfx::Bitmap page(width, height);
  std::mt19937 random(1);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      page.Bits()[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u | (random() & 0xFFFFFF);
  return page;
}

void BM_ResampleHermiteHalf(benchmark::State& state) {
  gfx::Bitmap page = Page(state), half;
  for (auto _ : state) {
    Resamplebitmap::Stretch(unsigned(page.Width() / 2), unsigned(page.Height() / 2), rsHermite, 0, page, half);
    benchmark::DoNotOptimize(half.Bits());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(page.Width()) * page.Height());
}
BENCHMARK(BM_ResampleHermiteHalf)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The baseline: QImage's smooth scaling of the same pixels (24-bit RGB, as ours are).
void BM_QImageSmoothHalf(benchmark::State& state) {
  gfx::Bitmap page = Page(state);
  QImage image(reinterpret_cast<const uchar*>(page.Bits()), page.Width(), page.Height(), QImage::Format_RGB32);
  for (auto _ : state) {
    QImage half = image.scaled(page.Width() / 2, page.Height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(half.constBits());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(page.Width()) * page.Height());
}
BENCHMARK(BM_QImageSmoothHalf)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The same on one thread: Qt spreads large smooth scalings over its thread pool, the
// resampler runs on the caller's thread.
void BM_QImageSmoothHalfOneThread(benchmark::State& state) {
  const int threads = QThreadPool::globalInstance()->maxThreadCount();
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  BM_QImageSmoothHalf(state);
  QThreadPool::globalInstance()->setMaxThreadCount(threads);
}
BENCHMARK(BM_QImageSmoothHalfOneThread)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
