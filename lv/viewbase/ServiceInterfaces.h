#pragma once
// The interfaces of the program's print, find/replace and spell-check services, under
// which the main window registers them with the broker (kPrintServiceGuid,
// kFindReplaceServiceGuid, kSpellCheckServiceGuid). Each drives the view it is handed
// through that view's sink (EventSinks.h) for one run and keeps no view beyond it.

#include "lv/viewbase/EventSinks.h"
#include "presenters/dialogs/FindReplaceDialogViewModel.h"
#include "servicehub/ServiceBroker.h"

using presenters::IFindReplaceDialogViewModel;
class IPrintUIHandler;
class ISpellCheckServiceUIHandler;
class TBaseView;

class IPrintService : public IBaseService {
 public:
  // True while a print run or a preview runs.
  virtual bool IsPrinting() = 0;
  virtual void Print(bool showDialog) = 0;
  virtual void PrintPreview() = 0;
  // The sink of the view to print (not owned); the main window sets it before each run.
  virtual void SetPrintSource(IPrintEvents* source) = 0;
  virtual IPrintEvents* GetPrintSource() = 0;
  virtual void SetUIHandler(IPrintUIHandler* handler) = 0;
  virtual IPrintUIHandler* GetUIHandler() = 0;
  // The view being printed (not owned); only stored for the page setup.
  virtual void SetView(TBaseView* view) = 0;
  virtual TBaseView* GetView() = 0;
  virtual ~IPrintService() = default;
};

class IFindReplaceService : public IBaseService {
 public:
  // Runs the dialog for the sink; mode 0 find, 1 replace.
  virtual void ShowDialog(IFindReplaceEvents* sink, int mode) = 0;
  virtual void SetDialogViewModel(IFindReplaceDialogViewModel* viewModel) = 0;
  virtual ~IFindReplaceService() = default;
};

class ISpellCheckService : public IBaseService {
 public:
  virtual void LoadDictionaries() = 0;
  virtual void CheckSpelling(ISpellCheckEvents* sink) = 0;
  virtual void SetUIHandler(ISpellCheckServiceUIHandler* handler) = 0;
  virtual ~ISpellCheckService() = default;
};
