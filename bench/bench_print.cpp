// The printing frame:
// - the page producer's Initialize plus DrawPage of every page for content of 800 x 20,000
//   pixels, at 100 % against the StretchBlt of the same rectangles onto the same canvas,
//   and at 50 % against Resamplebitmap::Stretch of the content plus those blits;
// - the preview paging through 100 and 200 cached pages (growth per doubling).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "core/document/PageSetup.h"
#include "lv/diagram/Resamplebitmap.h"
#include "lv/services/PageProducer.h"
#include "lv/services/PrintPreview.h"
#include "lv/services/PrintService.h"
#include "lv/services/PrintUIHandler.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/PeerApi.h"
#include "platform/vcl/Printers.h"

namespace {

// In pixels, 800 by 20,000. The paper below is in twips, 1,440 to the inch, so 12240 by 15840 is
// 8.5 by 11 inches, or 816 by 1056 pixels at 96 per inch.
constexpr int kContentWidth = 800, kContentHeight = 20000;
constexpr int kPaperWidth = 12240, kPaperHeight = 15840;  // Letter, twips

// One Letter printer at screen resolution that takes no jobs.
class BenchPrintSystem : public vcl::IPrintSystem {
 public:
  std::vector<std::u16string> PrinterNames() override { return {u"Bench"}; }
  int DefaultPrinter() override { return 0; }
  std::optional<vcl::TPrinterInfo> Information(std::u16string_view) override { return vcl::TPrinterInfo{}; }
  // The sizes are in tenths of a millimetre: 2159 by 2794 is the same 8.5 by 11 inches.
  std::vector<vcl::TPaper> Papers(std::u16string_view) override { return {{1, u"Letter", 2159, 2794}}; }
  bool CanCollate(std::u16string_view) override { return true; }
  gfx::DeviceInfo Device(std::u16string_view, const vcl::TDeviceMode&) override {
    gfx::DeviceInfo info;
    // The printable area equals the physical sheet, so this device adds no unprintable border to
    // the margins of the page setup.
    info.width = info.physicalWidth = 816;
    info.height = info.physicalHeight = 1056;
    return info;
  }
  std::unique_ptr<vcl::IPrintJob> StartJob(const vcl::TPrintJobSetup&) override { return nullptr; }
};

// The state the benchmarks share: the print system, an owner form, a bitmap of one page and the
// page setup. The constructor's order matters, as the application must exist before the screen and
// the form are used.
struct Frame {
  Frame() {
    // Qt reads this variable when the application object is made, so it is set first. The 1
    // replaces a value already in the environment, which lets the benchmarks run without a
    // display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::peer::EnsureApplication();
    vcl::SetPrintSystem(&system);
    vcl::Screen->SetPixelsPerInch(96);
    form = vcl::New<vcl::TForm>(vcl::Application);
    page.SetSize(816, 1056);
    // One inch left and right, half an inch top and bottom: 816 - 192 = 624 by 1056 - 96 = 960
    // pixels remain for content.
    for (auto setter : {&CPageSetup::SetLeftMargin, &CPageSetup::SetRightMargin}) (setup.*setter)(1440);
    setup.SetTopMargin(720);
    setup.SetBottomMargin(720);
  }
  BenchPrintSystem system;
  vcl::TForm* form = nullptr;
  vcl::TBitmap page;
  CPageSetup setup;
};

// Built on the first call and kept until the process ends. Changes to its setup carry over from
// one benchmark to the next, so Producer and Baseline each set the scale before they use it.
Frame& TheFrame() {
  static Frame frame;
  return frame;
}

gfx::Bitmap Content() { return gfx::Bitmap(kContentWidth, kContentHeight, gfx::Color(0xFF6699CC)); }

void Producer(benchmark::State& state) {
  Frame& frame = TheFrame();
  frame.setup.SetAdjustSize(static_cast<LONG>(state.range(0)));
  CBitmapPageProducer producer(frame.form);
  for (auto _ : state) {
    state.PauseTiming();
    // Initialize takes the bitmap by move, so each iteration needs a new one, made while the clock
    // is stopped.
    gfx::Bitmap content = Content();
    state.ResumeTiming();
    producer.Initialize(std::move(content), frame.setup, kPaperWidth, kPaperHeight);
    // Pages count from 1 here, and each is drawn over the last on the same canvas.
    for (int page = 1; page <= producer.GetPageCount(); ++page) producer.DrawPage(frame.page.Canvas(), page);
  }
  state.counters["pages"] = producer.GetPageCount();
}

// The same rectangles blitted, after the same resampling when the scale is not 100 %.
void Baseline(benchmark::State& state) {
  Frame& frame = TheFrame();
  frame.setup.SetAdjustSize(static_cast<LONG>(state.range(0)));
  // This producer runs outside the timed loop, just to supply the rectangles that the blits
  // repeat.
  CBitmapPageProducer layout(frame.form);
  layout.Initialize(Content(), frame.setup, kPaperWidth, kPaperHeight);
  std::vector<CBitmapPageProducer::Placement> placements;
  for (int page = 1; page <= layout.GetPageCount(); ++page) placements.push_back(layout.PlacementOf(page));
  gfx::DeviceContext& dc = *frame.page.Canvas().Handle();
  const double scale = state.range(0) * 0.01;
  for (auto _ : state) {
    state.PauseTiming();
    gfx::Bitmap content = Content();
    state.ResumeTiming();
    // At 50 the content becomes 400 by 10,000 pixels in place, and the source rectangles refer to
    // that smaller bitmap. At 100 the step is skipped.
    if (state.range(0) != 100)
      Resamplebitmap::Stretch(unsigned(kContentWidth * scale), unsigned(kContentHeight * scale), rsHermite, 0, content);
    dc.SetStretchBltMode(gfx::HALFTONE);
    for (const auto& p : placements) dc.StretchBlt(p.destination, content, p.source);
  }
}

BENCHMARK(Producer)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

// A source of `pages` plain pages.
class BenchSource final : public IPrintEvents {
 public:
  explicit BenchSource(int pages) : m_pages(pages) {}
  bool SupportsService(const GUID&, int) override { return true; }
  void GetPrintSettings(PRINTJOBINFO*) override {}
  void GetPageCount(PRINTPAGEINFO* info, PRINTJOBINFO*) override { info->nPages = m_pages; }
  // The right edge moves with the page number, from 100 to 149, and repeats after 50 pages.
  void PrintPage(vcl::TCanvas* canvas, int page) override { canvas->Rectangle(10, 10, 100 + page % 50, 100); }
  void BeginPrint() override {}
  void EndPrint() override {}

 private:
  int m_pages;
};

class BenchUIHandler final : public IPrintUIHandler {
 public:
  bool ShowPrintDialog(PRINTJOBINFO*) override { return false; }
  bool ShowPageSetup(IPrintService*) override { return false; }
  void ApplyPageSetupToPrinter(IPrintService*) override {}
  void GetWindowInfo(PRINTWINDOWINFO* info) override { *info = PRINTWINDOWINFO{0, 0, 0, 800, 600, false}; }
};

// Every cached page asked for once, as paging through the preview does.
void PreviewPaging(benchmark::State& state) {
  Frame& frame = TheFrame();
  const int pages = static_cast<int>(state.range(0));
  BenchSource source(pages);
  BenchUIHandler handler;
  CServiceObject<CPrintService> service;
  service.SetPrintSource(&source);
  service.SetUIHandler(&handler);
  // Declared after the service, handler and source, so the preview is destroyed before the objects
  // it works with.
  std::unique_ptr<TPrintPreviewForm> preview(vcl::New<TPrintPreviewForm>(frame.form, &service));
  // 4 GiB, to keep early pages from being dropped while later ones are drawn. The cast comes
  // before the shift because 4 << 30 overflows an int.
  preview->SetCacheLimitForTesting(std::size_t(4) << 30);
  preview->OnFormShow(preview.get());
  // Draws each page once before timing, so that the loop below measures cached lookups and not
  // drawing. Pages count from 0 here.
  for (int page = 0; page < pages; ++page) preview->GetPageBitmap(page);
  for (auto _ : state)
    for (int page = 0; page < pages; ++page) benchmark::DoNotOptimize(preview->GetPageBitmap(page).Width());
  state.SetComplexityN(pages);
}

BENCHMARK(PreviewPaging)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
