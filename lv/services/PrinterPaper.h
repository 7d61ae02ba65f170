#pragma once
// The geometry of printing: whether a printer is installed, the papers of the current
// printer (with a built-in list when there is none or its driver names none), the size of
// a page setup's paper and of the area inside its margins, the current printer's paper in
// its device mode's orientation, and the strips along the paper edges a device cannot
// print on. Lengths are twips (1440 to the inch) unless a name says pixels; sizes are
// width first.
//
// The paper list is cached for the process and read again after kPaperCacheMs on the timer
// clock, or when the caller asks for a refresh. User-interface thread only (no lock).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CPageSetup;
namespace gfx {
class DeviceContext;
}

struct CPrinterPaperInfo {
  std::int32_t nPaperId = 0;  // the printer's paper number (1 Letter, 9 A4, ...)
  std::u16string strName;     // at most vcl::kPaperNameLength characters
  std::int32_t nWidth = 0;    // portrait, twips
  std::int32_t nHeight = 0;
  friend bool operator==(const CPrinterPaperInfo&, const CPrinterPaperInfo&) = default;
};

struct PRINTERMETRICS {
  std::int32_t nPhysicalWidth;
  std::int32_t nPhysicalHeight;
  std::int32_t nPrintableWidth;
  std::int32_t nPrintableHeight;
  std::int32_t nTopStrip;
  std::int32_t nBottomStrip;
  std::int32_t nLeftStrip;
  std::int32_t nRightStrip;
  std::int32_t nDpiX;
  std::int32_t nDpiY;
};

using TwipSize = std::pair<std::int32_t, std::int32_t>;

inline constexpr std::uint64_t kPaperCacheMs = 30000;
// Device-mode orientations of GetPaperSizeById.
enum EPaperOrientation : int { poPortrait = 1, poLandscape = 2 };

bool HasPrinters();
// Replaces the list's content with the current printer's papers.
enum class EPaperRefresh { kCached, kRefresh };
void GetPrinterPapers(std::vector<CPrinterPaperInfo>& papers, EPaperRefresh refresh);
// The built-in list used without a printer or a driver's list.
const std::vector<CPrinterPaperInfo>& BuiltInPapers();
// The paper of that number, else the first paper of the list, else 0 x 0; turned to the
// orientation.
TwipSize GetPaperSizeById(EPaperOrientation orientation, int paperId);
TwipSize GetPageSetupPaperSize(const CPageSetup& setup);
// Inside the margins; negative when the margins are wider than the paper.
TwipSize GetPageContentSize(const CPageSetup& setup);
TwipSize GetPageContentPixels(const CPageSetup& setup);
// The current printer's paper in its device mode's orientation; 0 x 0 without a printer
// and while a print run is in progress.
TwipSize GetPrinterPaperSize();
PRINTERMETRICS GetPrinterMetrics(const gfx::DeviceContext& dc);
// False, with the record untouched, without a printer.
bool GetPrinterMargins(PRINTERMETRICS& metrics);
// Forgets the cached papers.
void ReleasePaperCache();
