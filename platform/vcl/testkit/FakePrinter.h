#pragma once
// A print system for tests: named printers with their papers, states and capabilities.
// Each job's pages are recorded on a recording surface, or written into a PDF file when
// the job or the printer names one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Printers.h"

namespace vcltest {

struct FakePrinterSpec {
  std::u16string name;
  std::vector<vcl::TPaper> papers;  // empty: Letter and A4
  DWORD status = vcl::PRINTER_STATUS_READY;
  std::u16string driver = u"Fake Driver";
  std::u16string location;
  std::u16string comment;
  bool collate = true;
  int dpi = 600;
  double marginMm = 5;
  std::string pdfPath;   // set: every job of this printer writes this PDF file
  bool refuses = false;  // StartJob fails
};

struct FakePrintJob {
  std::u16string printer;
  std::u16string title;
  vcl::TDeviceMode mode;
  std::string outputFile;
  gfx::DeviceInfo device;
  // The commands of each page (recorded jobs only).
  std::vector<std::vector<gfx::RecordedCommand>> pages;
  bool finished = false;
  bool aborted = false;
};

class FakePrintSystem : public vcl::IPrintSystem {
 public:
  FakePrintSystem();
  ~FakePrintSystem() override;
  void Add(FakePrinterSpec printer);
  void SetDefault(int index) { m_default = index; }
  FakePrinterSpec& Spec(std::u16string_view name);
  // Every job started, finished or not, oldest first.
  const std::vector<FakePrintJob>& Jobs() const { return *m_jobs; }
  // How many times a printer's page was asked for.
  int DeviceQueries() const { return m_deviceQueries; }

  std::vector<std::u16string> PrinterNames() override;
  int DefaultPrinter() override { return m_default; }
  std::optional<vcl::TPrinterInfo> Information(std::u16string_view printer) override;
  std::vector<vcl::TPaper> Papers(std::u16string_view printer) override;
  bool CanCollate(std::u16string_view printer) override;
  gfx::DeviceInfo Device(std::u16string_view printer, const vcl::TDeviceMode& mode) override;
  std::unique_ptr<vcl::IPrintJob> StartJob(const vcl::TPrintJobSetup& setup) override;

 private:
  const FakePrinterSpec* Find(std::u16string_view name) const;
  std::vector<FakePrinterSpec> m_printers;
  int m_default = 0;
  int m_deviceQueries = 0;
  std::shared_ptr<std::vector<FakePrintJob>> m_jobs;
};

// The print system of a machine without printers, whatever this machine has: the PDF file
// destination alone, with its papers, pages and jobs as the program's own print system
// gives them. The test main puts it behind Printer(), so that no test sees the printers or
// the default paper of the desk it runs on; a test that means a printer installs a
// FakePrintSystem over it.
class BarePrintSystem : public vcl::IPrintSystem {
 public:
  BarePrintSystem();
  ~BarePrintSystem() override;
  std::vector<std::u16string> PrinterNames() override { return {vcl::kPdfFileDestination}; }
  int DefaultPrinter() override { return 0; }
  std::optional<vcl::TPrinterInfo> Information(std::u16string_view printer) override;
  std::vector<vcl::TPaper> Papers(std::u16string_view printer) override;
  bool CanCollate(std::u16string_view printer) override;
  gfx::DeviceInfo Device(std::u16string_view printer, const vcl::TDeviceMode& mode) override;
  std::unique_ptr<vcl::IPrintJob> StartJob(const vcl::TPrintJobSetup& setup) override;
  bool WritesFile(std::u16string_view printer) override;

 private:
  static bool IsDestination(std::u16string_view printer) { return printer == vcl::kPdfFileDestination; }
  // Asked only about the destination, so it never reads the machine's printers.
  std::unique_ptr<vcl::IPrintSystem> m_system;
};

// The bare print system the test main puts behind Printer(). A test that installed its
// own puts this one back (never SetPrintSystem(nullptr), which would be the desk's).
BarePrintSystem& TestPrintSystem();

// Page `page` (from 0) of a recorded job as the sheet comes out of the printer: the whole
// paper, white, with the page drawn in its printable area, at `dpi` dots per inch.
gfx::Bitmap PagePicture(const FakePrintJob& job, std::size_t page, int dpi = 60);
// The picture of that page saved as a PNG file of that name in the screenshots folder; its
// path, empty when it could not be written.
std::string SavePagePicture(const FakePrintJob& job, std::size_t page, std::string_view fileName, int dpi = 60);
// The smallest rectangle of the area that holds every pixel in it that is not white; empty
// when the area is blank.
gfx::Rect InkBounds(const gfx::Bitmap& picture, const gfx::Rect& area);

// The page of a paper in the mode's orientation at the resolution, with the margin on
// every side.
gfx::DeviceInfo PaperDevice(const vcl::TPaper& paper, short orientation, int dpi, double marginMm);

}  // namespace vcltest
