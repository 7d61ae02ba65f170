// The main window's printing, find and spelling commands: each hands the active view's
// sink to its service for one run. Print from the File menu and Ctrl+P show the print
// dialog, the Standard toolbar's button prints at once; without a printer the user is
// told so. Page Setup edits the page setup of the active view's document.

#include <memory>

#include "core/document/Document.h"
#include "core/document/PageSetup.h"
#include "lv/LvStrings.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/services/PageSetupDialog.h"
#include "lv/services/SpellCheck.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/ServiceInterfaces.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Printers.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

IPrintService* PrintService() { return servicehub::FindService<IPrintService>(servicehub::kPrintServiceGuid); }

}  // namespace

// ---- Print

void TMainForm::OnFilePrintExecute(TObject* sender) {
  // The toolbar's button prints at once, unless Ctrl+P checked it on its way here.
  bool showDialog = true;
  auto* button = dynamic_cast<TMenuItem*>(FindComponent(u"TBXItem5"));
  auto* action = dynamic_cast<TBasicAction*>(sender);
  if (button && action && action->ActionComponent() == button) showDialog = false;
  if (button && button->Checked()) {
    button->SetChecked(false);
    showDialog = true;
  }
  RunPrint(/*preview=*/false, showDialog);
}

void TMainForm::OnFilePrintPreviewExecute(TObject*) { RunPrint(/*preview=*/true, false); }

void TMainForm::RunPrint(bool preview, bool showDialog) {
  IPrintService* printing = PrintService();
  if (!printing || !m_pActiveView || !ActiveViewMayBeLeft() || printing->IsPrinting()) return;
  if (!printing->IsAvailable()) {
    ShowMessageBox(LoadLvString(IDS_PRINT_NO_PRINTER), mtError, MsgDlgSet({mbOK}));
    return;
  }
  printing->SetPrintSource(dynamic_cast<IPrintEvents*>(m_pActiveView->GetEventSink(IID_IPrintEvents)));
  printing->SetView(m_pActiveView);
  if (preview)
    printing->PrintPreview();
  else
    printing->Print(showDialog);
  printing->SetPrintSource(nullptr);
}

// ---- Page setup

void TMainForm::OnPageSetupExecute(TObject*) {
  if (m_pActiveView && ActiveViewMayBeLeft()) RunPageSetupDialog(m_pActiveView);
}

bool TMainForm::RunPageSetupDialog(TBaseView* view) {
  CDocument* document = view ? view->GetDocument() : nullptr;
  if (!document || !document->GetPageSetup()) return false;
  std::unique_ptr<TPrintPageSetupDialog> dialog(New<TPrintPageSetupDialog>(Application));
  dialog->Setup(view);
  return dialog->ShowModal() == mrOk;
}

bool TMainForm::ShowPageSetup(IPrintService* service) {
  if (!service || !ActiveViewMayBeLeft()) return false;
  return RunPageSetupDialog(service->GetView());
}

// The orientation and paper of the printed document's page setup go to the printer.
void TMainForm::ApplyPageSetupToPrinter(IPrintService* service) {
  TBaseView* view = service ? service->GetView() : nullptr;
  CDocument* document = view ? view->GetDocument() : nullptr;
  CPageSetup* setup = document ? document->GetPageSetup() : nullptr;
  TPrinter& printer = Printer();
  if (!setup || !printer.HasPrinters() || printer.Printing()) return;
  TDeviceMode& mode = printer.DeviceMode();
  mode.orientation = setup->GetOrientation() == CPageSetup::orLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  mode.paperSize = static_cast<short>(setup->GetPaperSize());
  mode.fields |= DM_ORIENTATION | DM_PAPERSIZE;
}

// ---- Find, replace and spelling

void TMainForm::OnEditFindExecute(int mode) {
  if (m_pActiveView && ActiveViewMayBeLeft()) m_pActiveView->ShowFindReplace(mode);
}

void TMainForm::OnToolsSpellingExecute(TObject*) {
  if (m_pActiveView && ActiveViewMayBeLeft()) m_pActiveView->ShowSpellCheck();
}

void TMainForm::ShowSpellCheckDialog(ISpellCheckEvents* sink) { RunSpellCheckDialog(sink); }
