/*
 * Gives tests a print system whose jobs can be inspected afterwards, and a second one that offers
 * nothing but the PDF file destination. StartJob adds an entry to a shared job list and hands out
 * a job that either records drawing commands page by page or writes a PDF file. The job reports
 * its pages and its end through that list. PaperDevice turns paper, orientation and resolution
 * into pixels for both the device answers and the recorded jobs. PagePicture replays a recorded
 * page on a white sheet, and InkBounds tells where something was drawn.
 */
#include "platform/vcl/testkit/FakePrinter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "platform/gfx/QtSurface.h"

namespace vcltest {

using namespace vcl;

namespace {

// Keeps drawing on one surface and moves what it holds into the job list at each page break.
class RecordedJob : public IPrintJob {
 public:
  RecordedJob(std::shared_ptr<std::vector<FakePrintJob>> jobs, std::size_t index, const gfx::DeviceInfo& device)
      : m_jobs(std::move(jobs)), m_index(index), m_surface(device) {}
  gfx::Surface& Surface() override { return m_surface; }
  bool NewPage() override {
    // Saved before the surface is cleared, or the page would be lost.
    Job().pages.push_back(m_surface.Commands());
    m_surface.Clear();
    return true;
  }
  bool Finish() override {
    // The last page has no NewPage after it, so it is added here: three pages are two NewPage
    // calls and Finish. A job that drew nothing still ends with one empty page.
    Job().pages.push_back(m_surface.Commands());
    Job().finished = true;
    return true;
  }
  // Pages already broken off stay in the list; the one being drawn is not added.
  void Abort() override { Job().aborted = true; }

 private:
  // Looked up by index each time, because a later StartJob may make the vector move its elements
  // and a kept reference would dangle. Sharing the list lets a job outlive its print system.
  FakePrintJob& Job() { return (*m_jobs)[m_index]; }
  std::shared_ptr<std::vector<FakePrintJob>> m_jobs;
  std::size_t m_index;
  gfx::RecordingSurface m_surface;
};

// The pages go to the PDF surface, so this job's `pages` in the list stay empty.
class PdfJob : public IPrintJob {
 public:
  PdfJob(std::shared_ptr<std::vector<FakePrintJob>> jobs, std::size_t index, const gfx::PdfSetup& setup)
      : m_jobs(std::move(jobs)), m_index(index), m_surface(setup) {}
  gfx::Surface& Surface() override { return m_surface; }
  bool NewPage() override { return m_surface.NewPage(); }
  // One result serves as both the recorded flag and the answer, so a file that fails to finish is
  // not listed as finished.
  bool Finish() override { return (*m_jobs)[m_index].finished = m_surface.Finish(); }
  void Abort() override {
    m_surface.Abort();
    (*m_jobs)[m_index].aborted = true;
  }

 private:
  std::shared_ptr<std::vector<FakePrintJob>> m_jobs;
  std::size_t m_index;
  gfx::PdfSurface m_surface;
};

std::vector<TPaper> PapersOf(const FakePrinterSpec& printer) {
  if (!printer.papers.empty()) return printer.papers;
  return {*StandardPaper(DMPAPER_LETTER), *StandardPaper(DMPAPER_A4)};
}

// The mode's paper on the printer, else its first.
TPaper PaperOf(const FakePrinterSpec& printer, const TDeviceMode& mode) {
  std::vector<TPaper> papers = PapersOf(printer);
  for (const TPaper& paper : papers)
    if (paper.number == mode.paperSize) return paper;
  // PapersOf falls back to two papers when the printer names none, so there is a first one.
  return papers.front();
}

}  // namespace

gfx::DeviceInfo PaperDevice(const TPaper& paper, short orientation, int dpi, double marginMm) {
  // Paper sizes are in tenths of a millimetre. A sheet of 2100 x 2970 at 600 dpi with a 5 mm
  // margin becomes 4961 x 7016 pixels, offsets of 118 and a printable area of 4725 x 6780.
  double width = paper.width / 10.0, height = paper.height / 10.0;
  if (orientation == DMORIENT_LANDSCAPE) std::swap(width, height);
  auto pixels = [dpi](double mm) { return int(std::lround(mm * dpi / 25.4)); };
  gfx::DeviceInfo info;
  info.dpiX = info.dpiY = dpi;
  info.physicalWidth = pixels(width);
  info.physicalHeight = pixels(height);
  info.offsetX = info.offsetY = pixels(marginMm);
  // Subtracts the margin already rounded to pixels, so both margins and the printable width add up
  // exactly to the sheet.
  info.width = info.physicalWidth - 2 * info.offsetX;
  info.height = info.physicalHeight - 2 * info.offsetY;
  info.printer = true;
  return info;
}

gfx::Bitmap PagePicture(const FakePrintJob& job, std::size_t page, int dpi) {
  const gfx::DeviceInfo& device = job.device;
  // From 600 to 60 dpi the factor is 0.1, and a sheet 4961 wide becomes 496. The lower limit of 1
  // avoids dividing by zero for a device without a resolution.
  const double k = double(dpi) / std::max(1, device.dpiX);
  gfx::ImageSurface sheet(std::max(1, int(std::lround(device.physicalWidth * k))),
                          std::max(1, int(std::lround(device.physicalHeight * k))), gfx::Color(255, 255, 255, 255),
                          dpi);
  // A page that was not recorded leaves the sheet white, as for any page of a PDF job. The matrix
  // scales the commands and shifts them by the margin, since recorded coordinates start at the
  // printable area's corner.
  if (page < job.pages.size())
    gfx::Replay(job.pages[page], sheet, gfx::Matrix(k, 0, 0, k, device.offsetX * k, device.offsetY * k), std::nullopt);
  return sheet.ToBitmap();
}

std::string SavePagePicture(const FakePrintJob& job, std::size_t page, std::string_view fileName, int dpi) {
  std::filesystem::create_directories(LV_SCREENSHOT_DIR);
  // The name is joined on without a separator, so LV_SCREENSHOT_DIR has to end in one.
  const std::string path = std::string(LV_SCREENSHOT_DIR) + std::string(fileName);
  return PagePicture(job, page, dpi).Save(path, gfx::ImageFormat::Png) ? path : std::string();
}

gfx::Rect InkBounds(const gfx::Bitmap& picture, const gfx::Rect& area) {
  gfx::Rect ink{0, 0, 0, 0};
  bool any = false;
  // Clipped to the picture, so GetPixel is not asked for a place outside it.
  const int right = std::min(area.right, picture.Width()), bottom = std::min(area.bottom, picture.Height());
  for (int y = std::max(0, area.top); y < bottom; ++y)
    for (int x = std::max(0, area.left); x < right; ++x) {
      // The mask drops the top byte, so just the three colour bytes decide what is white.
      if ((picture.GetPixel(x, y).GetValue() & 0xFFFFFF) == 0xFFFFFF) continue;
      // The first pixel found sets the rectangle; growing it from zeros would pin left and top to
      // 0. Ink at (10, 5) and (14, 8) gives {10, 5, 15, 9}, right and bottom being exclusive.
      if (!any) ink = {x, y, x + 1, y + 1};
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
      any = true;
    }
  return ink;
}

FakePrintSystem::FakePrintSystem() : m_jobs(std::make_shared<std::vector<FakePrintJob>>()) {}
FakePrintSystem::~FakePrintSystem() = default;

void FakePrintSystem::Add(FakePrinterSpec printer) { m_printers.push_back(std::move(printer)); }

// Changes made through the reference affect later queries and jobs, which look the printer up
// anew. A later Add may move the printers, so the reference should not be kept across it.
FakePrinterSpec& FakePrintSystem::Spec(std::u16string_view name) {
  for (auto& printer : m_printers)
    if (printer.name == name) return printer;
  throw std::out_of_range("no such fake printer");
}

const FakePrinterSpec* FakePrintSystem::Find(std::u16string_view name) const {
  for (const auto& printer : m_printers)
    if (printer.name == name) return &printer;
  return nullptr;
}

std::vector<std::u16string> FakePrintSystem::PrinterNames() {
  std::vector<std::u16string> names;
  for (const auto& printer : m_printers) names.push_back(printer.name);
  return names;
}

std::optional<TPrinterInfo> FakePrintSystem::Information(std::u16string_view name) {
  const FakePrinterSpec* printer = Find(name);
  if (!printer) return std::nullopt;
  return TPrinterInfo{printer->name, printer->driver, printer->location, printer->comment, printer->status};
}

std::vector<TPaper> FakePrintSystem::Papers(std::u16string_view name) {
  const FakePrinterSpec* printer = Find(name);
  return printer ? PapersOf(*printer) : std::vector<TPaper>();
}

bool FakePrintSystem::CanCollate(std::u16string_view name) {
  const FakePrinterSpec* printer = Find(name);
  return printer && printer->collate;
}

gfx::DeviceInfo FakePrintSystem::Device(std::u16string_view name, const TDeviceMode& mode) {
  // Counts queries about unknown printers as well, and the one StartJob makes for itself.
  ++m_deviceQueries;
  const FakePrinterSpec* printer = Find(name);
  if (!printer) return gfx::DeviceInfo();
  return PaperDevice(PaperOf(*printer, mode), mode.orientation, printer->dpi, printer->marginMm);
}

std::unique_ptr<IPrintJob> FakePrintSystem::StartJob(const TPrintJobSetup& setup) {
  const FakePrinterSpec* printer = Find(setup.printerName);
  // Refused before anything is recorded, so Jobs() shows no trace of the attempt.
  if (!printer || printer->refuses) return nullptr;
  FakePrintJob job;
  job.printer = setup.printerName;
  job.title = setup.title;
  job.mode = setup.mode;
  // A file named by the job wins over the printer's own. With neither, the job is recorded in
  // memory.
  job.outputFile = setup.outputFile.empty() ? printer->pdfPath : setup.outputFile;
  job.device = Device(setup.printerName, setup.mode);
  m_jobs->push_back(job);
  std::size_t index = m_jobs->size() - 1;
  if (job.outputFile.empty()) return std::make_unique<RecordedJob>(m_jobs, index, job.device);
  TPaper paper = PaperOf(*printer, setup.mode);
  gfx::PdfSetup pdf;
  pdf.path = job.outputFile;
  pdf.pageWidthMm = paper.width / 10.0;
  pdf.pageHeightMm = paper.height / 10.0;
  // PdfSetup takes the page's size as it lies, so landscape swaps the sides here just as
  // PaperDevice does.
  if (setup.mode.orientation == DMORIENT_LANDSCAPE) std::swap(pdf.pageWidthMm, pdf.pageHeightMm);
  pdf.marginMm = printer->marginMm;
  pdf.dpi = printer->dpi;
  pdf.title = setup.title;
  auto pdfJob = std::make_unique<PdfJob>(m_jobs, index, pdf);
  if (!static_cast<gfx::PdfSurface&>(pdfJob->Surface()).IsValid()) {
    // The entry was added before the file was opened, so it is taken out again. It is still the
    // last one, as nothing else adds to the list in between.
    m_jobs->pop_back();
    return nullptr;
  }
  (*m_jobs)[index].device = pdfJob->Surface().Info();
  return pdfJob;
}

BarePrintSystem::BarePrintSystem() : m_system(CreateSystemPrintSystem()) {}

BarePrintSystem& TestPrintSystem() {
  // Built at the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static BarePrintSystem bare;
  return bare;
}
BarePrintSystem::~BarePrintSystem() = default;

std::optional<TPrinterInfo> BarePrintSystem::Information(std::u16string_view name) {
  // Other names are turned away before the system's own print system is asked, so a real printer
  // of this machine looks as if it did not exist.
  if (!IsDestination(name)) return std::nullopt;
  return m_system->Information(name);
}

std::vector<TPaper> BarePrintSystem::Papers(std::u16string_view name) {
  return IsDestination(name) ? m_system->Papers(name) : std::vector<TPaper>();
}

// Answered by the name alone, without asking m_system.
bool BarePrintSystem::CanCollate(std::u16string_view name) { return IsDestination(name); }

gfx::DeviceInfo BarePrintSystem::Device(std::u16string_view name, const TDeviceMode& mode) {
  return IsDestination(name) ? m_system->Device(name, mode) : gfx::DeviceInfo();
}

std::unique_ptr<IPrintJob> BarePrintSystem::StartJob(const TPrintJobSetup& setup) {
  // A null job is the same refusal FakePrintSystem gives for a printer it does not know.
  return IsDestination(setup.printerName) ? m_system->StartJob(setup) : nullptr;
}

bool BarePrintSystem::WritesFile(std::u16string_view name) { return IsDestination(name); }

}  // namespace vcltest
