// Printing and metafiles: a 20-page job (200 shapes and 50 lines of text a page) through
// the printer object into a PDF file, against the same pages drawn on a PDF surface
// directly; and a metafile of N records read and drawn (the growth per doubling of N).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/MetafileReader.h"
#include "platform/gfx/MetafileSurface.h"
#include "platform/gfx/QtSurface.h"
#include "platform/vcl/PeerApi.h"
#include "platform/vcl/Printers.h"

namespace {

constexpr int kPages = 20;
constexpr int kDpi = 600;

void EnsureApp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
}

std::string OutputFile(const char* name) { return "/tmp/lv-bench-" + std::to_string(getpid()) + "-" + name; }

gfx::PdfSetup A4(const std::string& path) {
  gfx::PdfSetup setup;
  setup.path = path;
  setup.dpi = kDpi;
  setup.marginMm = 5;
  return setup;
}

// One page: 200 outlined and filled rectangles and ellipses, 50 lines of text.
void DrawPage(gfx::DeviceContext& dc, int page) {
  dc.SelectFont({-50, 0, 400, false, false, false, u"Arial"});
  for (int i = 0; i < 200; ++i) {
    int x = 100 + (i % 10) * 440, y = 100 + (i / 10) * 300;
    dc.SelectBrush({gfx::BS_SOLID, COLORREF(0x101010 * (i % 15)), 0});
    if (i % 2)
      dc.Ellipse(x, y, x + 400, y + 250);
    else
      dc.Rectangle(x, y, x + 400, y + 250);
  }
  dc.SetBkMode(gfx::TRANSPARENT);
  for (int line = 0; line < 50; ++line)
    dc.TextOut(
        150, 100 + line * 130,
        u"Page " + std::u16string(1, char16_t(u'A' + page % 26)) + u": the measure of the process, line by line");
}

// The printer of this benchmark: one A4 printer whose jobs write a PDF file.
class PdfJob : public vcl::IPrintJob {
 public:
  explicit PdfJob(const gfx::PdfSetup& setup) : m_surface(setup) {}
  gfx::Surface& Surface() override { return m_surface; }
  bool NewPage() override { return m_surface.NewPage(); }
  bool Finish() override { return m_surface.Finish(); }
  void Abort() override { m_surface.Abort(); }

 private:
  gfx::PdfSurface m_surface;
};

class PdfPrintSystem : public vcl::IPrintSystem {
 public:
  explicit PdfPrintSystem(std::string path) : m_path(std::move(path)) {}
  std::vector<std::u16string> PrinterNames() override { return {u"PDF"}; }
  int DefaultPrinter() override { return 0; }
  std::optional<vcl::TPrinterInfo> Information(std::u16string_view) override { return vcl::TPrinterInfo{}; }
  std::vector<vcl::TPaper> Papers(std::u16string_view) override { return {*vcl::StandardPaper(vcl::DMPAPER_A4)}; }
  bool CanCollate(std::u16string_view) override { return true; }
  gfx::DeviceInfo Device(std::u16string_view, const vcl::TDeviceMode&) override {
    gfx::DeviceInfo info = gfx::DeviceInfo::Plain(4961 - 236, 7016 - 236, kDpi, kDpi);  // A4, 5 mm margins
    info.physicalWidth = 4961;
    info.physicalHeight = 7016;
    info.offsetX = info.offsetY = 118;
    info.printer = true;
    return info;
  }
  std::unique_ptr<vcl::IPrintJob> StartJob(const vcl::TPrintJobSetup&) override {
    return std::make_unique<PdfJob>(A4(m_path));
  }

 private:
  std::string m_path;
};

void BM_PrintJobThroughPrinter(benchmark::State& state) {
  EnsureApp();
  std::string path = OutputFile("printer.pdf");
  PdfPrintSystem system(path);
  vcl::TPrinter printer(system);
  for (auto _ : state) {
    printer.BeginDoc();
    for (int page = 0; page < kPages; ++page) {
      if (page) printer.NewPage();
      DrawPage(*printer.Handle(), page);
    }
    printer.EndDoc();
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_PrintJobThroughPrinter)->Unit(benchmark::kMillisecond);

// The baseline: the same pages on a PDF surface.
void BM_PrintJobOnPdfSurface(benchmark::State& state) {
  EnsureApp();
  std::string path = OutputFile("direct.pdf");
  for (auto _ : state) {
    gfx::PdfSurface surface(A4(path));
    for (int page = 0; page < kPages; ++page) {
      if (page) surface.NewPage();
      gfx::DeviceContext dc(surface);
      DrawPage(dc, page);
    }
    surface.Finish();
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_PrintJobOnPdfSurface)->Unit(benchmark::kMillisecond);

// A metafile of about N records: shapes, each with its objects and states.
std::vector<uint8_t> Metafile(int records, bool enhanced) {
  gfx::MetafileSurface surface(800, 600);
  gfx::DeviceContext dc(surface);
  // Each filled shape writes about ten records (state, objects, the shape, deletions).
  for (int i = 0; i < records / 10; ++i) {
    int x = (i * 37) % 760, y = (i * 53) % 560;
    dc.SelectBrush({gfx::BS_SOLID, COLORREF(i * 2654435761u) & 0xFFFFFF, 0});
    dc.SelectPen({gfx::PS_NULL, 0, 0});
    if (i % 2)
      dc.Ellipse(x, y, x + 40, y + 30);
    else
      dc.Rectangle(x, y, x + 40, y + 30);
  }
  return enhanced ? surface.EmfBytes() : surface.WmfBytes();
}

void ReadAndDraw(benchmark::State& state, bool enhanced) {
  std::vector<uint8_t> bytes = Metafile(int(state.range(0)), enhanced);
  for (auto _ : state) {
    gfx::MetafileReadResult read = gfx::ReadMetafile(bytes);
    gfx::RecordingSurface target(gfx::DeviceInfo::Plain(1600, 1200));
    gfx::DeviceContext dc(target);
    dc.PlayPicture(*read.picture->picture, {0, 0, 1600, 1200});
    benchmark::DoNotOptimize(target.Commands().size());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_ReadAndDrawWmf(benchmark::State& state) { ReadAndDraw(state, false); }
void BM_ReadAndDrawEmf(benchmark::State& state) { ReadAndDraw(state, true); }
BENCHMARK(BM_ReadAndDrawWmf)->RangeMultiplier(2)->Range(2500, 20000)->Complexity(benchmark::oN);
BENCHMARK(BM_ReadAndDrawEmf)->RangeMultiplier(2)->Range(2500, 20000)->Complexity(benchmark::oN);

}  // namespace
