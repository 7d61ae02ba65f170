#pragma once
// The print destination that writes a file (the PDF file) asks for the file's name for
// each job; every path that prints (the print service, the chart window, the message
// boxes' text) goes through these, so that none starts a job the destination refuses.

#include <string>

// True when the chosen destination is a printer, or when the user named the file (then
// the printer writes there until the guard of the job is gone); false when cancelled.
// The dialog starts in the folder of the last file dialog with the job's title as name.
bool ChoosePrintFile(const std::u16string& title);

// Tells the user that nothing could be printed (no printer, or the printer refused the job).
void ReportPrintFailure();

// The output file is the one job's: the next job asks again.
class TPrintFileGuard {
 public:
  TPrintFileGuard() = default;
  ~TPrintFileGuard();
  TPrintFileGuard(const TPrintFileGuard&) = delete;
  TPrintFileGuard& operator=(const TPrintFileGuard&) = delete;
};
