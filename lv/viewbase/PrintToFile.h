#pragma once
// The print destination that writes a file (the PDF file) asks for the file's name for
// each job; every path that prints (the print service, the chart window, the message
// boxes' text) goes through TPrintJobFile, so that none starts a job the destination
// refuses and none leaves its file to the next job.

#include <string>

// The output file of one print job, for the object's scope. The constructor asks for it
// where the chosen destination writes a file (the dialog starts in the folder of the last
// file dialog with the job's title as name) and has the printer write there; the
// destructor clears it, so the next job asks again.
class TPrintJobFile {
 public:
  explicit TPrintJobFile(const std::u16string& title);
  ~TPrintJobFile();
  TPrintJobFile(const TPrintJobFile&) = delete;
  TPrintJobFile& operator=(const TPrintJobFile&) = delete;

  // True when the destination is a printer, or when the user named the file; false when
  // the dialog was cancelled: then nothing is to be printed.
  bool Chosen() const { return m_chosen; }

 private:
  bool m_chosen;
};

// Tells the user that nothing could be printed (no printer, or the printer refused the job).
void ReportPrintFailure();
