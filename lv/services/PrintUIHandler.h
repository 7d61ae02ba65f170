#pragma once
// What the print service asks of the main window: the print dialog, the page setup, the
// page setup's orientation and paper put into the printer, and the window's place. The main
// window implements it; RunPrintDialog is its print dialog step.

#include <cstdint>

struct PRINTJOBINFO;
class IPrintService;

struct PRINTWINDOWINFO {
  std::intptr_t hWnd;
  int nTop, nLeft, nWidth, nHeight;
  bool bMaximized;
};

class IPrintUIHandler {
 public:
  // True when the user confirmed; the record then holds the choices.
  virtual bool ShowPrintDialog(PRINTJOBINFO* settings) = 0;
  virtual bool ShowPageSetup(IPrintService* service) = 0;
  // Unless a print run is in progress: the orientation and paper of the page setup of the
  // service's view go into the current printer's device mode.
  virtual void ApplyPageSetupToPrinter(IPrintService* service) = 0;
  virtual void GetWindowInfo(PRINTWINDOWINFO* info) = 0;

 protected:
  ~IPrintUIHandler() = default;
};

// The print dialog on the application: LoadSettings, modal, SaveSettings on OK.
bool RunPrintDialog(PRINTJOBINFO& settings);
