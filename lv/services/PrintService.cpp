/*
 * Takes a print run from settings to printed pages, and shows the preview in a modal form that may
 * ask for a run afterwards. RunPrint brackets its work with the source's BeginPrint and EndPrint;
 * in between the handler prepares the printer and may show the dialog, the source counts its
 * pages, and PrintPages has it draw them on the printer's canvas. m_printing is the state both
 * entry points share: it keeps a second run out and has to be clear before Print can start.
 */
#include "lv/services/PrintService.h"

#include <algorithm>
#include <memory>

#include "groundwork/DebugHelper.h"
#include "groundwork/FileUtil.h"
#include "lv/services/PrintPreview.h"
#include "lv/services/PrintUIHandler.h"
#include "lv/services/PrinterPaper.h"
#include "lv/services/ViewService.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "lv/viewbase/PrintToFile.h"
#include "platform/base/DateTime.h"
#include "platform/base/Diagnostics.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Printers.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;

namespace {

// Resets the status indicator when the pages are done, whatever happened.
class StatusIndicatorGuard {
 public:
  StatusIndicatorGuard() { Set(3); }
  ~StatusIndicatorGuard() { Set(0); }
  StatusIndicatorGuard(const StatusIndicatorGuard&) = delete;
  StatusIndicatorGuard& operator=(const StatusIndicatorGuard&) = delete;

 private:
  static void Set(int state) {
    // Without a view service the indicator is skipped and printing goes on.
    if (auto* view = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid))
      view->SetStatusIndicator(state, 0, std::u16string());
  }
};

}  // namespace

// The whole part counts days and the fraction is the time of day, so 18:00 adds 0.75.
double PrintTimeNow() {
  SYSTEMTIME now{};
  platform::GetLocalTime(&now);
  DATE date = 0;
  platform::SystemTimeToVariantTime(&now, &date);
  return date;
}

void EndPrintDocument(TPrinter& printer) {
  constexpr std::uint16_t kAllExceptionsMasked = 0x133F;
  const std::uint16_t before = platform::GetFpuControlWord();
  platform::SetFpuControlWord(kAllExceptionsMasked, 0xFFFF);
  printer.EndDoc();
  platform::SetFpuControlWord(before, 0xFFFF);
}

std::u16string PrintJobTitle(TBaseView* view) {
  const std::u16string title = view ? GetOpenViewTitle(*view) : std::u16string();
  if (title.empty()) return GetProductName();
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  const char16_t* file = projects && projects->IsAvailable() ? projects->GetProjectFile() : nullptr;
  if (!file || !*file) return title;
  return title + u" - " + groundwork::ExtractFileName(file);
}

bool CPrintService::IsAvailable() { return !m_printing && HasPrinters(); }

void CPrintService::Print(bool showDialog) {
  if (m_printing) return;
  try {
    RunPrint(showDialog);
  } catch (const EPrinter&) {
    // An EPrinter skips the end of RunPrint, so the flag is cleared here; left set, it would make
    // later calls of Print and PrintPreview return at once.
    m_printing = false;
    ReportPrintFailure();
  }
}

void CPrintService::RunPrint(bool showDialog) {
  PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, PrintJobTitle(m_view), PrintTimeNow());
  if (!m_source) return;
  m_printing = true;
  m_source->BeginPrint();
  // The dialog's page count is counted on the paper the pages print on: the document's
  // paper and orientation go to the printer before the view counts, not only after.
  if (m_handler) m_handler->ApplyPageSetupToPrinter(this);
  m_source->GetPrintSettings(&settings);
  const bool confirmed = !showDialog || (m_handler && m_handler->ShowPrintDialog(&settings));
  if (confirmed) {
    // The dialog can leave another printer or paper chosen, so the page setup is applied again and
    // the pages are counted anew on the paper read below.
    if (m_handler) m_handler->ApplyPageSetupToPrinter(this);
    const TwipSize paper = GetPrinterPaperSize();
    PRINTPAGEINFO pageInfo{0, paper.first, paper.second};
    m_source->GetPageCount(&pageInfo, &settings);
    TPrinter& printer = Printer();
    printer.SetTitle(settings.szTitle);
    if (!showDialog) printer.DeviceMode().copies = 1;
    // A start page past the end prints nothing: from page 5 of 3 pages, no document is begun.
    if (settings.nFromPage <= pageInfo.nPages && pageInfo.nPages > 0) {
      const TPrintJobFile outputFile(settings.szTitle);
      if (outputFile.Chosen()) PrintPages(settings, pageInfo.nPages);
    }
  }
  // Reached after a cancelled dialog or an empty count too, so that BeginPrint gets its
  // counterpart.
  m_source->EndPrint();
  groundwork::ResetFPU();
  m_printing = false;
}

void CPrintService::PrintPages(const PRINTJOBINFO& settings, int pages) {
  TCursorGuard hourglass;
  StatusIndicatorGuard indicator;
  TPrinter& printer = Printer();
  const bool range = settings.nRange == ::prPages;
  // Pages count from 1 and a chosen range is cut to those that exist: 0 to 9 of 4 pages prints 1
  // to 4.
  const int first = range ? std::max(1, static_cast<int>(settings.nFromPage)) : 1;
  const int last = range ? std::min(pages, static_cast<int>(settings.nToPage)) : pages;
  printer.BeginDoc();
  try {
    for (int page = first; page <= last; ++page) {
      // BeginDoc has already opened the first page; a NewPage before it would put out a blank
      // sheet.
      if (page > first) printer.NewPage();
      m_source->PrintPage(&printer.Canvas(), page);
    }
  } catch (...) {
    // Drops the unfinished document, then passes the error on so that Print can report a printer
    // failure.
    printer.Abort();
    throw;
  }
  EndPrintDocument(printer);
}

void CPrintService::PrintPreview() {
  if (m_printing) return;
  m_printing = true;
  bool printRequested = false;
  try {
    if (m_handler) m_handler->ApplyPageSetupToPrinter(this);
    std::unique_ptr<TPrintPreviewForm> preview(New<TPrintPreviewForm>(Application, this));
    if (m_source) m_source->BeginPrint();
    preview->ShowModal();
    printRequested = preview->PrintRequested;
    // The form goes before EndPrint, while the source it draws from is still prepared, and after
    // PrintRequested has been read from it.
    preview.reset();
    if (m_source) m_source->EndPrint();
  } catch (const EPrinter&) {
    m_printing = false;
    ReportPrintFailure();
    return;
  }
  m_printing = false;
  // Runs after the flag is cleared, since Print would otherwise return without doing anything.
  if (printRequested) Print(/*showDialog=*/true);
}
