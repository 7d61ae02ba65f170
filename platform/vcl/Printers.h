#pragma once
// The printer object of the process: the installed printers in the print system's order,
// the current one (the default at start), its device mode (orientation, paper, copies,
// collation with their "set" flags), its capabilities and information, and print jobs
// whose pages are drawn through a canvas over a device context of the page.
//
// Paper numbers are Windows' (1 Letter, 9 A4, ...); one fixed table gives their sizes.
// Printers are reached through a print system: the real one goes through Qt to CUPS, and
// tests put one of their own in its place. The real one always offers a PDF file as its
// last destination, so that a machine without a printer previews and prints too.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Surface.h"
#include "platform/vcl/Graphics.h"

namespace gfx {
class DeviceContext;
}

namespace vcl {

class EPrinter : public Exception {
  using Exception::Exception;
};

// Paper numbers (the standard ones are in StandardPapers()).
constexpr int DMPAPER_LETTER = 1, DMPAPER_LEGAL = 5, DMPAPER_EXECUTIVE = 7, DMPAPER_A3 = 8, DMPAPER_A4 = 9,
              DMPAPER_A5 = 11, DMPAPER_B4 = 12, DMPAPER_B5 = 13;
constexpr short DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
constexpr short DMCOLLATE_FALSE = 0, DMCOLLATE_TRUE = 1;
// The "set" flags of the device mode's fields.
constexpr DWORD DM_ORIENTATION = 0x1, DM_PAPERSIZE = 0x2, DM_COPIES = 0x100, DM_COLLATE = 0x8000;
// Printer states of the printer information.
constexpr DWORD PRINTER_STATUS_READY = 0, PRINTER_STATUS_ERROR = 0x2, PRINTER_STATUS_PRINTING = 0x400;
// The length of a paper name's slot in the device capabilities.
constexpr int kPaperNameLength = 64;

// A paper: its number, name (at most 64 characters) and portrait size in tenths of a
// millimetre.
struct TPaper {
  int number = 0;
  std::u16string name;
  int width = 0;
  int height = 0;
  friend bool operator==(const TPaper&, const TPaper&) = default;
};

// The fixed table of the standard paper numbers, 1 to 70.
const std::vector<TPaper>& StandardPapers();
// The standard paper of that number, or none.
std::optional<TPaper> StandardPaper(int number);
// A paper a printer of the system offers, named as the desktop's print dialogs name it: a
// standard number by its standard name (the print system calls paper 1 "Letter / ANSI A"
// or "ANSI A"), any other by the system's name. Sizes stay the printer's.
TPaper SystemPaper(int number, std::u16string name, int width, int height);

struct TDeviceMode {
  std::u16string deviceName;
  DWORD fields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLLATE;
  short orientation = DMORIENT_PORTRAIT;
  short paperSize = DMPAPER_A4;
  short copies = 1;
  short collate = DMCOLLATE_FALSE;
  friend bool operator==(const TDeviceMode&, const TDeviceMode&) = default;
};

// The level-2 printer information.
struct TPrinterInfo {
  std::u16string printerName;
  std::u16string driverName;
  std::u16string location;
  std::u16string comment;
  DWORD status = PRINTER_STATUS_READY;
};

// Where a printer stands, as the print dialog's "Where:" says it: the location its
// administrator gave it, else whether its queue is on this computer or another one.
std::u16string PrinterPlace(const std::u16string& location, bool remote);

// A job in progress: pages drawn on its surface.
class IPrintJob {
 public:
  virtual ~IPrintJob();
  virtual gfx::Surface& Surface() = 0;
  virtual bool NewPage() = 0;
  // Completes the job; false when it could not be delivered.
  virtual bool Finish() = 0;
  virtual void Abort() = 0;
};

struct TPrintJobSetup {
  std::u16string printerName;
  TDeviceMode mode;
  std::u16string title;
  std::string outputFile;  // set: print into this PDF file
};

// The printers of the system.
class IPrintSystem {
 public:
  virtual ~IPrintSystem();
  // Names in the system's order, and the index of the default printer (-1: none).
  virtual std::vector<std::u16string> PrinterNames() = 0;
  virtual int DefaultPrinter() = 0;
  // None for a printer that does not exist.
  virtual std::optional<TPrinterInfo> Information(std::u16string_view printer) = 0;
  // In the driver's order; empty when it names none.
  virtual std::vector<TPaper> Papers(std::u16string_view printer) = 0;
  virtual bool CanCollate(std::u16string_view printer) = 0;
  // The page the mode gives on that printer, at its resolution.
  virtual gfx::DeviceInfo Device(std::u16string_view printer, const TDeviceMode& mode) = 0;
  // Null when the printer cannot take the job.
  virtual std::unique_ptr<IPrintJob> StartJob(const TPrintJobSetup& setup) = 0;
  // Whether that destination writes a file, whose name the job's setup must then give.
  virtual bool WritesFile(std::u16string_view printer);
};

// The name of the system's PDF file destination.
inline constexpr char16_t kPdfFileDestination[] = u"PDF File";

// The print system through Qt (CUPS).
std::unique_ptr<IPrintSystem> CreateSystemPrintSystem();

class TPrinter {
 public:
  explicit TPrinter(IPrintSystem& system);
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // Reads the printers again (the current one stays when it still exists).
  void Refresh();
  const std::vector<std::u16string>& Printers() const { return m_names; }
  bool HasPrinters() const { return !m_names.empty(); }
  // The current printer (-1 when there is none). Setting -1 chooses the default;
  // EPrinter for an index out of range or while printing.
  int PrinterIndex() const { return m_index; }
  void SetPrinterIndex(int index);
  // The current printer's name; "" when there is none.
  std::u16string DeviceName() const;
  // The current printer's device mode (each printer keeps its own); EPrinter without a
  // printer.
  TDeviceMode& DeviceMode();
  // Device capabilities and information of the current printer.
  std::vector<TPaper> Papers() const;
  bool CanCollate() const;
  std::optional<TPrinterInfo> Information() const;

  std::u16string Title() const { return m_title; }
  void SetTitle(std::u16string title) { m_title = std::move(title); }
  // Print into this PDF file instead of on paper (empty: on paper).
  void SetOutputFile(std::string path) { m_outputFile = std::move(path); }
  const std::string& OutputFile() const { return m_outputFile; }
  // Whether the current printer writes a file (the PDF destination): a job then needs
  // the output file set first.
  bool WritesFile() const;

  // The device context of the page while printing, else of the current printer's page as
  // an information context (GetDeviceCaps); EPrinter without a printer.
  gfx::DeviceContext* Handle();
  // The canvas of the page, in the device's pixels.
  TCanvas& Canvas();
  int PageWidth();
  int PageHeight();
  int PageNumber() const { return m_pageNumber; }

  // EPrinter without a printer, while printing, or when the printer refuses the job.
  void BeginDoc();
  // EPrinter when not printing.
  void NewPage();
  // Completes the job; EPrinter when not printing or when it could not be delivered.
  void EndDoc();
  // Drops the job; nothing happens when not printing.
  void Abort();
  bool Printing() const { return m_job != nullptr; }
  bool Aborted() const { return m_aborted; }

 private:
  struct Slot;
  Slot& Current() const;
  // Attaches the canvas to the job's page, or to the current printer's page.
  void AttachCanvas();

  IPrintSystem& m_system;
  std::vector<std::u16string> m_names;
  std::vector<std::unique_ptr<Slot>> m_slots;
  int m_index = -1;
  std::u16string m_title;
  std::string m_outputFile;
  std::unique_ptr<IPrintJob> m_job;
  std::unique_ptr<gfx::Surface> m_information;  // the page while not printing
  TDeviceMode m_informationMode;                // what m_information was asked for
  TCanvas m_canvas;
  int m_pageNumber = 0;
  bool m_aborted = false;
};

// The process's printer object, over the system's printers.
TPrinter& Printer();
// Replaces the print system behind Printer() (null: the system's again), making a new
// printer object; for tests. Returns the previous one.
IPrintSystem* SetPrintSystem(IPrintSystem* system);
// Counts the replacements of the print system behind Printer(): what was read of the
// printers before another count describes printers that are gone.
std::uint64_t PrintSystemGeneration();

}  // namespace vcl
