/*
 * Answers how large the paper is, in twips (1440 to the inch), from two sources. Sizes for a page
 * setup come from a paper list, read from the driver or taken from a built-in table and cached;
 * page content in twips and then in screen pixels is derived from them. Sizes and margins of the
 * current printer are read from its device context instead, without the cache. Both paths to a
 * paper size end in Turned, which makes the sides agree with the orientation.
 */
#include "lv/services/PrinterPaper.h"

#include <algorithm>

#include "core/document/PageSetup.h"
#include "groundwork/UnitConvert.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/Timers.h"

namespace {

// The papers of one printer of one print system: another current printer, or another
// print system, reads them again.
struct PaperCache {
  std::vector<CPrinterPaperInfo> papers;
  // On the scale of vcl::TimerClock, and compared with kPaperCacheMs.
  std::uint64_t readAt = 0;
  std::uint64_t printSystem = 0;
  std::u16string printer;
  bool filled = false;
};

PaperCache& Cache() {
  static PaperCache cache;
  return cache;
}

// Tenths of a millimetre to twips, through whole millimetres as the drivers' sizes go.
std::int32_t TenthsMmToTwips(int tenths) { return static_cast<std::int32_t>(tenths * 0.1 * 56.7); }

// Falls back to the built-in table without a printer or when the driver lists no papers, so the
// result has entries in either case. Driver sizes are cut to whole twips: 2970 tenths of a
// millimetre are 297 * 56.7 = 16839.9, stored as 16839.
std::vector<CPrinterPaperInfo> ReadPrinterPapers() {
  if (!HasPrinters()) return BuiltInPapers();
  const std::vector<vcl::TPaper> driver = vcl::Printer().Papers();
  if (driver.empty()) return BuiltInPapers();
  std::vector<CPrinterPaperInfo> papers;
  papers.reserve(driver.size());
  for (const vcl::TPaper& paper : driver)
    papers.push_back({paper.number, paper.name.substr(0, vcl::kPaperNameLength), TenthsMmToTwips(paper.width),
                      TenthsMmToTwips(paper.height)});
  return papers;
}

// Swaps the sides only when they contradict the orientation, so a size that is already turned
// stays as it is: portrait makes 15840 x 12240 into 12240 x 15840 and leaves the latter alone. A
// square is unchanged.
TwipSize Turned(TwipSize size, EPaperOrientation orientation) {
  if ((orientation == poPortrait && size.second < size.first) ||
      (orientation == poLandscape && size.first < size.second))
    std::swap(size.first, size.second);
  return size;
}

int ScreenPixelsPerInch(CUnitConvert::CMeasurementUnits unit) {
  CUnitConvert convert(CUnitConvert::Twips);
  const double factor = convert.GetFactor(unit);
  // The factor is used as twips per pixel: 15 gives 1440 / 15 = 96 and 12 gives 120, with 0.5
  // added to round to the nearest. A factor of zero or less falls back to 96.
  return factor > 0 ? static_cast<int>(1440 / factor + 0.5) : 96;
}

}  // namespace

bool HasPrinters() { return vcl::Printer().HasPrinters(); }

// Portrait sizes in twips; Letter is 8.5 x 11 inches, hence 12240 x 15840. The order matters:
// GetPaperSizeById takes the first entry of its list for an unknown id, which is Letter when this
// table is in use.
const std::vector<CPrinterPaperInfo>& BuiltInPapers() {
  static const std::vector<CPrinterPaperInfo> papers = {
      {1, u"Letter", 12240, 15840}, {5, u"Legal", 12240, 20160}, {7, u"Executive", 10437, 15120},
      {9, u"A4", 11906, 16838},     {11, u"A5", 8390, 11906},    {13, u"B5(JIS)", 10318, 14570},
  };
  return papers;
}

void GetPrinterPapers(std::vector<CPrinterPaperInfo>& papers, EPaperRefresh refresh) {
  PaperCache& cache = Cache();
  const std::uint64_t now = vcl::TimerClock().Now();
  // The generation and the printer's name are taken before the papers are read, so a change during
  // the read no longer matches what is stored and the next call reads again.
  const std::uint64_t printSystem = vcl::PrintSystemGeneration();
  const std::u16string printer = vcl::Printer().DeviceName();
  const bool stale = static_cast<std::int64_t>(now - cache.readAt) > static_cast<std::int64_t>(kPaperCacheMs) ||
                     cache.printSystem != printSystem || cache.printer != printer;
  if (cache.filled && refresh == EPaperRefresh::kCached && !stale) {
    // The caller gets its own copy, which a later refresh or release does not touch.
    papers = cache.papers;
    return;
  }
  papers = ReadPrinterPapers();
  cache.papers = papers;
  cache.readAt = now;
  cache.printSystem = printSystem;
  cache.printer = printer;
  cache.filled = true;
}

// The fresh object has filled unset, so the next GetPrinterPapers reads the papers again.
void ReleasePaperCache() { Cache() = PaperCache(); }

TwipSize GetPaperSizeById(EPaperOrientation orientation, int paperId) {
  std::vector<CPrinterPaperInfo> papers;
  GetPrinterPapers(papers, EPaperRefresh::kCached);
  if (papers.empty()) return {0, 0};
  auto found = std::find_if(papers.begin(), papers.end(), [&](const auto& p) { return p.nPaperId == paperId; });
  // An id the current printer does not list gets that printer's first paper rather than an error.
  const CPrinterPaperInfo& paper = found != papers.end() ? *found : papers.front();
  return Turned({paper.nWidth, paper.nHeight}, orientation);
}

TwipSize GetPageSetupPaperSize(const CPageSetup& setup) {
  return GetPaperSizeById(setup.GetOrientation() != 0 ? poLandscape : poPortrait, setup.GetPaperSize());
}

// Margins are in twips like the paper: portrait Letter with 1440 on each side leaves 9360 x 12960.
// The result is not clamped, so margins wider than the paper give a negative size.
TwipSize GetPageContentSize(const CPageSetup& setup) {
  const TwipSize paper = GetPageSetupPaperSize(setup);
  return {static_cast<std::int32_t>(paper.first - (setup.GetLeftMargin() + setup.GetRightMargin())),
          static_cast<std::int32_t>(paper.second - (setup.GetTopMargin() + setup.GetBottomMargin()))};
}

TwipSize GetPageContentPixels(const CPageSetup& setup) {
  const TwipSize content = GetPageContentSize(setup);
  // Multiplies in 64 bits before dividing, which keeps precision and avoids overflow: 9360 twips
  // at 96 pixels per inch are 9360 * 96 / 1440 = 624.
  return {static_cast<std::int32_t>(static_cast<std::int64_t>(content.first) *
                                    ScreenPixelsPerInch(CUnitConvert::PixelsX) / 1440),
          static_cast<std::int32_t>(static_cast<std::int64_t>(content.second) *
                                    ScreenPixelsPerInch(CUnitConvert::PixelsY) / 1440)};
}

TwipSize GetPrinterPaperSize() {
  vcl::TPrinter& printer = vcl::Printer();
  // Callers must expect {0, 0}, both without a printer and while a document is being printed.
  if (!printer.HasPrinters() || printer.Printing()) return {0, 0};
  const gfx::DeviceContext& dc = *printer.Handle();
  // At least 1, because the resolution is a divisor below: 5100 pixels at 600 dpi are 5100 * 1440
  // / 600 = 12240 twips.
  const int dpiX = std::max(1, dc.GetDeviceCaps(gfx::LOGPIXELSX));
  const int dpiY = std::max(1, dc.GetDeviceCaps(gfx::LOGPIXELSY));
  const TwipSize size = {dc.GetDeviceCaps(gfx::PHYSICALWIDTH) * 1440 / dpiX,
                         dc.GetDeviceCaps(gfx::PHYSICALHEIGHT) * 1440 / dpiY};
  return Turned(size, printer.DeviceMode().orientation == vcl::DMORIENT_LANDSCAPE ? poLandscape : poPortrait);
}

PRINTERMETRICS GetPrinterMetrics(const gfx::DeviceContext& dc) {
  PRINTERMETRICS m{};
  m.nDpiX = std::max(1, dc.GetDeviceCaps(gfx::LOGPIXELSX));
  m.nDpiY = std::max(1, dc.GetDeviceCaps(gfx::LOGPIXELSY));
  m.nPhysicalWidth = dc.GetDeviceCaps(gfx::PHYSICALWIDTH) * 1440 / m.nDpiX;
  m.nPhysicalHeight = dc.GetDeviceCaps(gfx::PHYSICALHEIGHT) * 1440 / m.nDpiY;
  // HORZSIZE and VERTSIZE are in millimetres, unlike the pixel values above, hence 56.7 twips each
  // instead of the resolution.
  m.nPrintableWidth = static_cast<std::int32_t>(dc.GetDeviceCaps(gfx::HORZSIZE) * 56.7);
  m.nPrintableHeight = static_cast<std::int32_t>(dc.GetDeviceCaps(gfx::VERTSIZE) * 56.7);
  // A device that reports no physical page, such as a screen, has its printable area taken as the
  // whole page.
  if (m.nPhysicalWidth == 0 || m.nPhysicalHeight == 0) {
    m.nPhysicalWidth = m.nPrintableWidth;
    m.nPhysicalHeight = m.nPrintableHeight;
  }
  m.nLeftStrip = dc.GetDeviceCaps(gfx::PHYSICALOFFSETX) * 1440 / m.nDpiX;
  m.nTopStrip = dc.GetDeviceCaps(gfx::PHYSICALOFFSETY) * 1440 / m.nDpiY;
  // The far strips are what remains: 12240 wide, 11510 printable and 360 on the left leave 370 on
  // the right.
  m.nRightStrip = m.nPhysicalWidth - m.nPrintableWidth - m.nLeftStrip;
  m.nBottomStrip = m.nPhysicalHeight - m.nPrintableHeight - m.nTopStrip;
  return m;
}

// Returns false without a printer and leaves the caller's metrics untouched.
bool GetPrinterMargins(PRINTERMETRICS& metrics) {
  if (!HasPrinters()) return false;
  metrics = GetPrinterMetrics(*vcl::Printer().Handle());
  return true;
}
