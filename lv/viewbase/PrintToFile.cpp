/*
 * Gives the printer an output file for the span of one print job. The constructor runs the save
 * dialog when the destination writes a file and hands the confirmed path to the printer; the
 * destructor takes it back. In between, the caller asks Chosen() and prints only on true.
 */
#include "lv/viewbase/PrintToFile.h"

#include <memory>

#include "lv/LvStrings.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Printers.h"

using namespace vcl;

namespace {

// True when the destination is a printer or the user named the file, which the printer
// then writes.
bool ChoosePrintFile(const std::u16string& title) {
  TPrinter& printer = Printer();
  if (!printer.WritesFile()) return true;
  std::unique_ptr<TSaveDialog> dialog(New<TSaveDialog>(Application));
  dialog->SetName(u"dlgPrintToFile");
  dialog->Title = u"Print to File";
  dialog->Filter = u"PDF Files (*.pdf)|*.pdf";
  dialog->DefaultExt = u"pdf";
  const std::u16string name = MakeValidFileName(title, u"_");
  // A cleaned title of "Plan" is proposed as Plan.pdf, an empty one as Printout.pdf.
  dialog->FileName = (name.empty() ? std::u16string(u"Printout") : name) + u".pdf";
  dialog->Options = ofHideReadOnly | ofEnableSizing | ofOverwritePrompt | ofPathMustExist;
  InitFileDialog(*dialog, nullptr);
  const bool chosen = dialog->Execute();
  if (chosen) {
    StoreFileDialogFolder(*dialog);
    printer.SetOutputFile(platform::ToUtf8(dialog->FileName));
  }
  // Reached on confirm and cancel alike, while the dialog still exists; the unique_ptr deletes it
  // on return.
  FreeFileDialogEvents(*dialog);
  return chosen;
}

}  // namespace

TPrintJobFile::TPrintJobFile(const std::u16string& title) : m_chosen(ChoosePrintFile(title)) {}

TPrintJobFile::~TPrintJobFile() { Printer().SetOutputFile(std::string()); }

void ReportPrintFailure() { ShowMessageBox(LoadLvString(IDS_PRINT_NO_PRINTER), mtError, MsgDlgSet({mbOK})); }
