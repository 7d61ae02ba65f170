#pragma once
// The program's print service: every print run and print preview. It knows no view: the
// main window hands it the active view's print sink (and the view, kept only for the page
// setup and the job's title) before each run, and the run goes through that sink, the main
// window's IPrintUIHandler and the process's printer object.
//
// A run is never nested: Print and PrintPreview return at once while one runs, and
// IsAvailable is false meanwhile (and without an installed printer). A failure of the
// printer clears the running flag and tells the user to choose a printer; the status
// indicator and the cursor are reset in every case. A printer driver may leave the
// floating-point environment changed: the document is ended with every exception masked and
// the unit is reset when the run is over. User-interface thread only.

#include <string>

#include "lv/viewbase/ServiceInterfaces.h"

class CPrintService : public IPrintService {
 public:
  CPrintService() = default;
  ~CPrintService() override = default;

  bool IsAvailable() override;
  bool IsPrinting() override { return m_printing; }
  void Print(bool showDialog) override;
  void PrintPreview() override;
  void SetPrintSource(IPrintEvents* source) override { m_source = source; }
  IPrintEvents* GetPrintSource() override { return m_source; }
  void SetUIHandler(IPrintUIHandler* handler) override { m_handler = handler; }
  IPrintUIHandler* GetUIHandler() override { return m_handler; }
  void SetView(TBaseView* view) override { m_view = view; }
  TBaseView* GetView() override { return m_view; }

 private:
  // The pages of one run; false when nothing was to be printed.
  void PrintPages(const PRINTJOBINFO& settings, int pages);
  void RunPrint(bool showDialog);

  IPrintEvents* m_source = nullptr;      // not owned
  IPrintUIHandler* m_handler = nullptr;  // not owned
  TBaseView* m_view = nullptr;           // not owned
  bool m_printing = false;
};

// Now as an OLE Automation date.
double PrintTimeNow();

// The name of a print job as the desktop's print queues show it: the view's title and the
// project's file ("Order Risks - Demo.lvp"); the title alone for a project without a file,
// the product's name without a view.
std::u16string PrintJobTitle(TBaseView* view);

namespace vcl {
class TPrinter;
}

// Ends the printer's document with every floating-point exception masked and puts the
// control word back as it was (drivers may trap on what they leave behind).
void EndPrintDocument(vcl::TPrinter& printer);
