/*
 * Lets a program choose a printer, keep settings for each one, measure its page and print on it
 * through a canvas. TPrinter does this over an IPrintSystem, which lists the printers, describes
 * their pages and starts jobs; the implementation at the end serves the installed printers plus a
 * PDF file destination. Outside a job the canvas draws on a recording surface that only has the
 * page's measurements, and BeginDoc moves it to the job's surface until EndDoc or Abort. Printer()
 * makes the shared TPrinter on first use, and SetPrintSystem discards it when the system behind it
 * changes.
 */
#include "platform/vcl/Printers.h"

#include <algorithm>
#include <utility>

#include "platform/base/Locale.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/QtSurface.h"
#include "platform/gfx/RecordingSurface.h"

namespace vcl {

// Sizes are in tenths of a millimetre, width first: A4 at 2100 by 2970 is 210 by 297 mm. The
// numbers have gaps (47 is followed by 50), so a paper must be found by its number and not by its
// position.
const std::vector<TPaper>& StandardPapers() {
  static const std::vector<TPaper> papers = {
      {1, u"Letter", 2159, 2794},
      {2, u"Letter Small", 2159, 2794},
      {3, u"Tabloid", 2794, 4318},
      {4, u"Ledger", 4318, 2794},
      {5, u"Legal", 2159, 3556},
      {6, u"Statement", 1397, 2159},
      {7, u"Executive", 1842, 2667},
      {8, u"A3", 2970, 4200},
      {9, u"A4", 2100, 2970},
      {10, u"A4 Small", 2100, 2970},
      {11, u"A5", 1480, 2100},
      {12, u"B4 (JIS)", 2570, 3640},
      {13, u"B5 (JIS)", 1820, 2570},
      {14, u"Folio", 2159, 3302},
      {15, u"Quarto", 2150, 2750},
      {16, u"10x14", 2540, 3556},
      {17, u"11x17", 2794, 4318},
      {18, u"Note", 2159, 2794},
      {19, u"Envelope #9", 984, 2254},
      {20, u"Envelope #10", 1048, 2413},
      {21, u"Envelope #11", 1143, 2635},
      {22, u"Envelope #12", 1207, 2794},
      {23, u"Envelope #14", 1270, 2921},
      {24, u"C size sheet", 4318, 5588},
      {25, u"D size sheet", 5588, 8636},
      {26, u"E size sheet", 8636, 11176},
      {27, u"Envelope DL", 1100, 2200},
      {28, u"Envelope C5", 1620, 2290},
      {29, u"Envelope C3", 3240, 4580},
      {30, u"Envelope C4", 2290, 3240},
      {31, u"Envelope C6", 1140, 1620},
      {32, u"Envelope C65", 1140, 2290},
      {33, u"Envelope B4", 2500, 3530},
      {34, u"Envelope B5", 1760, 2500},
      {35, u"Envelope B6", 1760, 1250},
      {36, u"Envelope", 1100, 2300},
      {37, u"Envelope Monarch", 984, 1905},
      {38, u"6 3/4 Envelope", 921, 1651},
      {39, u"US Std Fanfold", 3778, 2794},
      {40, u"German Std Fanfold", 2159, 3048},
      {41, u"German Legal Fanfold", 2159, 3302},
      {42, u"B4 (ISO)", 2500, 3530},
      {43, u"Japanese Postcard", 1000, 1480},
      {44, u"9x11", 2286, 2794},
      {45, u"10x11", 2540, 2794},
      {46, u"15x11", 3810, 2794},
      {47, u"Envelope Invite", 2200, 2200},
      {50, u"Letter Extra", 2413, 3048},
      {51, u"Legal Extra", 2413, 3810},
      {52, u"Tabloid Extra", 2969, 4572},
      {53, u"A4 Extra", 2354, 3223},
      {54, u"Letter Transverse", 2159, 2794},
      {55, u"A4 Transverse", 2100, 2970},
      {56, u"Letter Extra Transverse", 2413, 3048},
      {57, u"Super A", 2270, 3560},
      {58, u"Super B", 3050, 4870},
      {59, u"Letter Plus", 2159, 3223},
      {60, u"A4 Plus", 2100, 3300},
      {61, u"A5 Transverse", 1480, 2100},
      {62, u"B5 (JIS) Transverse", 1820, 2570},
      {63, u"A3 Extra", 3220, 4450},
      {64, u"A5 Extra", 1740, 2350},
      {65, u"B5 (ISO) Extra", 2010, 2760},
      {66, u"A2", 4200, 5940},
      {67, u"A3 Transverse", 2970, 4200},
      {68, u"A3 Extra Transverse", 3220, 4450},
      {69, u"Japanese Double Postcard", 2000, 1480},
      {70, u"A6", 1050, 1480},
  };
  return papers;
}

std::optional<TPaper> StandardPaper(int number) {
  for (const TPaper& paper : StandardPapers())
    if (paper.number == number) return paper;
  return std::nullopt;
}

// A known number takes the table's name over the given one, so a paper is called the same on every
// printer. The width and height stay as given even where they differ from the table.
TPaper SystemPaper(int number, std::u16string name, int width, int height) {
  if (std::optional<TPaper> standard = StandardPaper(number)) name = standard->name;
  return {number, std::move(name), width, height};
}

IPrintJob::~IPrintJob() = default;
IPrintSystem::~IPrintSystem() = default;
bool IPrintSystem::WritesFile(std::u16string_view) { return false; }

// What the printer object keeps of each printer.
struct TPrinter::Slot {
  TDeviceMode mode;
};

// Reading the printers here means that names, slots and a selected index exist before any other
// call, and that the print system lists its printers before it is asked about one. The system is
// held by reference and must outlive this object.
TPrinter::TPrinter(IPrintSystem& system) : m_system(system) { Refresh(); }

// A job still open is dropped, not finished.
TPrinter::~TPrinter() { Abort(); }

// Reads the printers again while keeping the settings of those that remain. Slots are matched by
// name and moved as pointers, so a printer's TDeviceMode stays at the same address; slots of
// vanished printers are destroyed with their settings.
void TPrinter::Refresh() {
  if (Printing()) throw EPrinter(u"Printing in progress");
  // Taken before m_names is replaced, because the old index means nothing in the new list.
  std::u16string current = DeviceName();
  std::vector<std::unique_ptr<Slot>> slots;
  m_names = m_system.PrinterNames();
  for (const std::u16string& name : m_names) {
    std::unique_ptr<Slot> slot;
    for (auto& old : m_slots)
      if (old && old->mode.deviceName == name) slot = std::move(old);
    // A slot already moved out is null and is passed over above, so a name that is listed twice
    // gets a fresh slot the second time.
    if (!slot) {
      // A printer seen for the first time starts on A4, or on its first paper when it
      // has no A4; a file destination, which has no paper of its own, on the user's
      // paper (Letter where the user measures in inches).
      slot = std::make_unique<Slot>();
      slot->mode.deviceName = name;
      if (m_system.WritesFile(name) &&
          platform::GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IMEASURE).value_or(u"0") == u"1")
        slot->mode.paperSize = DMPAPER_LETTER;
      // An empty list leaves the paper as it is; otherwise a paper the printer does not offer
      // gives way to the first one it lists.
      std::vector<TPaper> papers = m_system.Papers(name);
      if (!papers.empty() &&
          std::none_of(papers.begin(), papers.end(), [&](const TPaper& p) { return p.number == slot->mode.paperSize; }))
        slot->mode.paperSize = short(papers.front().number);
    }
    slots.push_back(std::move(slot));
  }
  m_slots = std::move(slots);
  m_index = -1;
  for (std::size_t i = 0; i < m_names.size(); ++i)
    if (!current.empty() && m_names[i] == current) m_index = int(i);
  // The printer selected before is gone, or none was selected: fall back to the default.
  if (m_index < 0) SetPrinterIndex(-1);
  m_information.reset();
}

// -1 asks for the default printer. When the system's answer is out of range the first printer is
// taken, and with no printers the index stays -1 without an error. Any other index outside the
// list throws.
void TPrinter::SetPrinterIndex(int index) {
  if (Printing()) throw EPrinter(u"Printing in progress");
  if (index == -1) {
    index = m_system.DefaultPrinter();
    if (index < 0 || index >= int(m_names.size())) index = m_names.empty() ? -1 : 0;
  } else if (index < 0 || index >= int(m_names.size())) {
    throw EPrinter(u"Printer index out of range");
  }
  m_index = index;
  m_information.reset();
}

std::u16string PrinterPlace(const std::u16string& location, bool remote) {
  if (!location.empty()) return location;
  return remote ? u"On another computer" : u"On this computer";
}

std::u16string TPrinter::DeviceName() const { return m_index >= 0 ? m_names[size_t(m_index)] : std::u16string(); }

// The settings of the selected printer. It throws when none is selected, and so do the methods
// built on it; DeviceName and WritesFile test m_index first and answer with an empty name or
// false.
TPrinter::Slot& TPrinter::Current() const {
  if (m_index < 0) throw EPrinter(u"There is no default printer currently selected");
  return *m_slots[size_t(m_index)];
}

TDeviceMode& TPrinter::DeviceMode() { return Current().mode; }

// Names longer than kPaperNameLength - 1 UTF-16 units are cut to that length.
std::vector<TPaper> TPrinter::Papers() const {
  std::vector<TPaper> papers = m_system.Papers(Current().mode.deviceName);
  for (TPaper& paper : papers)
    if (paper.name.size() > size_t(kPaperNameLength - 1)) paper.name.resize(kPaperNameLength - 1);
  return papers;
}

bool TPrinter::CanCollate() const { return m_system.CanCollate(Current().mode.deviceName); }

std::optional<TPrinterInfo> TPrinter::Information() const { return m_system.Information(Current().mode.deviceName); }

bool TPrinter::WritesFile() const { return m_index >= 0 && m_system.WritesFile(Current().mode.deviceName); }

// Makes the canvas ready for measuring or drawing when no job is open. Handle and Canvas call it
// each time, so it must be cheap when nothing has changed.
void TPrinter::AttachCanvas() {
  if (m_job) return;  // attached to the page by BeginDoc and NewPage
  const TDeviceMode& mode = Current().mode;
  // Asking the print system may go to the printer's server, and a page count asks for
  // every page: the page of one printer in one mode is asked for once, until the printers
  // are read again or another printer is chosen.
  if (m_information && m_canvas.HandleAllocated() && m_informationMode == mode) return;
  gfx::DeviceInfo info = m_system.Device(mode.deviceName, mode);
  // Noted even if the surface below is kept, so that the next call with this mode returns early
  // without asking the system again.
  m_informationMode = mode;
  // A mode can change without changing the page, for example from one copy to two. If the
  // measurements come back the same, the canvas stays on its present surface.
  if (m_information && m_canvas.HandleAllocated()) {
    const gfx::DeviceInfo& was = m_information->Info();
    if (was.width == info.width && was.height == info.height && was.dpiX == info.dpiX && was.dpiY == info.dpiY &&
        was.physicalWidth == info.physicalWidth && was.physicalHeight == info.physicalHeight &&
        was.offsetX == info.offsetX && was.offsetY == info.offsetY)
      return;
  }
  // The canvas must let go of the old surface before the assignment below destroys it.
  m_canvas.Detach();
  m_information = std::make_unique<gfx::RecordingSurface>(info);
  // A device that reports 0 dots per inch is treated as having 1, so the canvas never gets a zero
  // resolution.
  m_canvas.Attach(*m_information, std::max(1, info.dpiX));
}

gfx::DeviceContext* TPrinter::Handle() {
  AttachCanvas();
  return m_canvas.Handle();
}

TCanvas& TPrinter::Canvas() {
  AttachCanvas();
  return m_canvas;
}

// In pixels of the device. During a job this measures the job's own surface, otherwise the
// recording surface for the current settings.
int TPrinter::PageWidth() { return Handle()->GetDeviceCaps(gfx::HORZRES); }
int TPrinter::PageHeight() { return Handle()->GetDeviceCaps(gfx::VERTRES); }

// Starts a job with the current printer, settings, title and output file. The job is obtained
// before anything is changed, so a refusal throws with the canvas and page number as they were.
void TPrinter::BeginDoc() {
  if (Printing()) throw EPrinter(u"Printing in progress");
  Slot& slot = Current();
  TPrintJobSetup setup{slot.mode.deviceName, slot.mode, m_title, m_outputFile};
  std::unique_ptr<IPrintJob> job = m_system.StartJob(setup);
  if (!job) throw EPrinter(u"Printer selected is not valid");
  m_canvas.Detach();
  m_job = std::move(job);
  m_canvas.Attach(m_job->Surface(), std::max(1, m_job->Surface().Info().dpiX));
  m_aborted = false;
  m_pageNumber = 1;
}

void TPrinter::NewPage() {
  if (!Printing()) throw EPrinter(u"Printer is not currently printing");
  m_job->NewPage();
  ++m_pageNumber;
  // A new page starts with the device context's defaults, as on a printer.
  m_canvas.Attach(m_job->Surface(), std::max(1, m_job->Surface().Info().dpiX));
}

// The printer is back in its idle state before Finish is called, so a failure reported by the
// exception does not block the next BeginDoc. The job lives in a local until then, since Finish
// still needs it.
void TPrinter::EndDoc() {
  if (!Printing()) throw EPrinter(u"Printer is not currently printing");
  m_canvas.Detach();
  std::unique_ptr<IPrintJob> job = std::move(m_job);
  m_pageNumber = 0;
  m_information.reset();
  if (!job->Finish()) throw EPrinter(u"The print job could not be completed");
}

// Does nothing without a job, which lets the destructor call it unconditionally. m_aborted stays
// true until the next BeginDoc.
void TPrinter::Abort() {
  if (!Printing()) return;
  // The canvas draws on a surface that belongs to the job, so it is detached before the job goes.
  m_canvas.Detach();
  m_job->Abort();
  m_job.reset();
  m_information.reset();
  m_pageNumber = 0;
  m_aborted = true;
}

namespace {

// Jobs on the printers of Qt.
class QtPrintJob : public IPrintJob {
 public:
  // A surface that could not be opened does not throw here; StartJob checks IsValid before handing
  // the job out.
  explicit QtPrintJob(const gfx::PrinterSetup& setup) : m_surface(setup) {}
  bool IsValid() const { return m_surface.IsValid(); }
  gfx::Surface& Surface() override { return m_surface; }
  bool NewPage() override { return m_surface.NewPage(); }
  bool Finish() override { return m_surface.Finish(); }
  void Abort() override { m_surface.Abort(); }

 private:
  gfx::PrinterSurface m_surface;
};

// Carries over the printer and the page settings. The callers add what depends on their purpose:
// the PDF flag for measuring, the document name and output file for a job.
gfx::PrinterSetup QtSetup(std::u16string_view printer, const TDeviceMode& mode) {
  gfx::PrinterSetup setup;
  setup.printerName = std::u16string(printer);
  setup.landscape = mode.orientation == DMORIENT_LANDSCAPE;
  setup.paperNumber = mode.paperSize;
  setup.copies = mode.copies;
  setup.collate = mode.collate == DMCOLLATE_TRUE;
  return setup;
}

// The PDF destination's papers: the common ones, which every PDF reader knows.
std::vector<TPaper> PdfPapers() {
  std::vector<TPaper> papers;
  for (int number :
       {DMPAPER_LETTER, DMPAPER_LEGAL, DMPAPER_EXECUTIVE, DMPAPER_A3, DMPAPER_A4, DMPAPER_A5, DMPAPER_B4, DMPAPER_B5})
    if (std::optional<TPaper> paper = StandardPaper(number)) papers.push_back(*paper);
  return papers;
}

// The installed printers, then the PDF file destination (Qt's PDF output), which is the
// default when the system names no default printer.
class QtPrintSystem : public IPrintSystem {
 public:
  std::vector<std::u16string> PrinterNames() override {
    Read();
    std::vector<std::u16string> names;
    for (const auto& printer : m_printers) names.push_back(printer.name);
    names.push_back(kPdfFileDestination);
    return names;
  }
  // With no installed printers, index 0 is the PDF destination. With printers but none marked as
  // default the answer is -1, which TPrinter turns into the first printer.
  int DefaultPrinter() override {
    for (std::size_t i = 0; i < m_printers.size(); ++i)
      if (m_printers[i].isDefault) return int(i);
    return m_printers.empty() ? 0 : -1;
  }
  std::optional<TPrinterInfo> Information(std::u16string_view name) override {
    if (IsPdf(name))
      return TPrinterInfo{kPdfFileDestination, u"PDF", u"A file you name", u"The pages as a PDF document",
                          PRINTER_STATUS_READY};
    const gfx::PrinterDescription* printer = Find(name);
    if (!printer) return std::nullopt;
    TPrinterInfo info{printer->name, printer->makeAndModel, PrinterPlace(printer->location, printer->remote),
                      printer->description, PRINTER_STATUS_READY};
    if (printer->busy) info.status = PRINTER_STATUS_PRINTING;
    // Tested after busy, so a printer that is both busy and failed reports the error.
    if (printer->failed) info.status = PRINTER_STATUS_ERROR;
    return info;
  }
  // Papers without a positive number are left out, because a device mode selects its paper by
  // number. An unknown printer gives an empty list.
  std::vector<TPaper> Papers(std::u16string_view name) override {
    if (IsPdf(name)) return PdfPapers();
    std::vector<TPaper> papers;
    if (const gfx::PrinterDescription* printer = Find(name))
      for (const auto& paper : printer->papers)
        if (paper.number > 0) papers.push_back(SystemPaper(paper.number, paper.name, paper.width, paper.height));
    return papers;
  }
  bool CanCollate(std::u16string_view name) override { return IsPdf(name) || Find(name) != nullptr; }
  gfx::DeviceInfo Device(std::u16string_view name, const TDeviceMode& mode) override {
    gfx::PrinterSetup setup = QtSetup(name, mode);
    setup.pdf = IsPdf(name);
    return gfx::PrinterDeviceInfo(setup);
  }
  std::unique_ptr<IPrintJob> StartJob(const TPrintJobSetup& setup) override {
    // A file destination without a file name takes no job.
    if (IsPdf(setup.printerName) && setup.outputFile.empty()) return nullptr;
    gfx::PrinterSetup qt = QtSetup(IsPdf(setup.printerName) ? u"" : setup.printerName, setup.mode);
    qt.documentName = setup.title;
    qt.outputFile = setup.outputFile;
    auto job = std::make_unique<QtPrintJob>(qt);
    if (!job->IsValid()) return nullptr;
    return job;
  }
  bool WritesFile(std::u16string_view name) override { return IsPdf(name); }

 private:
  // Only PrinterNames calls this; the other methods answer from the list it read last.
  void Read() { m_printers = gfx::InstalledPrinters(); }
  // A printer of the system with that name hides the destination.
  bool IsPdf(std::u16string_view name) const { return name == kPdfFileDestination && !Find(name); }
  // The pointer is good only until the next Read replaces the list.
  const gfx::PrinterDescription* Find(std::u16string_view name) const {
    for (const auto& printer : m_printers)
      if (printer.name == name) return &printer;
    return nullptr;
  }
  std::vector<gfx::PrinterDescription> m_printers;
};

// Members are destroyed in reverse order, so the printer, which refers to its system and may abort
// a job on it, goes before `own`. `replaced` is not owned.
struct PrinterSlot {
  std::unique_ptr<IPrintSystem> own;
  IPrintSystem* replaced = nullptr;
  std::unique_ptr<TPrinter> printer;
  std::uint64_t generation = 0;
};

PrinterSlot& ThePrinter() {
  static PrinterSlot slot;
  return slot;
}

}  // namespace

std::unique_ptr<IPrintSystem> CreateSystemPrintSystem() { return std::make_unique<QtPrintSystem>(); }

// The built-in system is created only when no replacement is set, and is then kept for later
// printers.
TPrinter& Printer() {
  PrinterSlot& slot = ThePrinter();
  if (!slot.printer) {
    IPrintSystem* system = slot.replaced;
    if (!system) {
      if (!slot.own) slot.own = CreateSystemPrintSystem();
      system = slot.own.get();
    }
    slot.printer = std::make_unique<TPrinter>(*system);
  }
  return *slot.printer;
}

// Null returns to the built-in system, and the result is null if that was in use, so passing the
// result back restores the earlier state. Destroying the printer aborts its open job and ends
// every reference obtained from Printer(); it happens first, while the old system is still there.
// The caller keeps ownership of `system`.
IPrintSystem* SetPrintSystem(IPrintSystem* system) {
  PrinterSlot& slot = ThePrinter();
  IPrintSystem* previous = slot.replaced;
  slot.printer.reset();
  slot.replaced = system;
  ++slot.generation;
  return previous;
}

// Changes with every SetPrintSystem call, so code that remembers something about the printer can
// tell that it is out of date.
std::uint64_t PrintSystemGeneration() { return ThePrinter().generation; }

}  // namespace vcl
