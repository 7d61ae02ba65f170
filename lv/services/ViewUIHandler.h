#pragma once
// What the view service asks of the main window: make a view through the project tree, delete
// the document of a view, and show texts and indicators in the status bar. The main window
// implements it and hands it to the view service once (IViewService::SetUIHandler).
// User-interface thread only.

#include <string>

#include "platform/base/Com.h"

class CDocument;
class TBaseView;

class IViewUIHandler {
 public:
  // Makes a view of the class for the document through the project tree, activates and binds
  // it; false, with *view left alone, when none was made.
  virtual bool OpenView(const GUID& viewClass, CDocument* document, TBaseView** view, const std::u16string& hint) = 0;
  // Deletes the document of the view after the usual confirmation; true when it went.
  virtual bool DeleteViewDocument(TBaseView* view) = 0;
  // Kind 0 plain, 1 warning, 2 error.
  virtual void SetStatusText(const std::u16string& text, int kind) = 0;
  virtual void ClearStatusText() = 0;
  // State 1 to 5 picks an image, any other clears it; indicator 0 to 3 picks the item.
  virtual void SetStatusIndicator(int state, int indicator, const std::u16string& hint) = 0;
  // True raises the mark that makes the next idle moment run IViewService::RunPendingUpdates.
  virtual void RequestIdleUpdate(bool request) = 0;

 protected:
  ~IViewUIHandler() = default;
};
