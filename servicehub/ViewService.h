#pragma once
// The view service: which view shows which document, the status-bar stack, hyperlinks and
// the reload of watched files. Declared here so that every layer above servicehub can reach
// it through the broker (kViewServiceGuid); the program implements it, and its window
// answers the requests through IViewUIHandler.

#include <string>

#include "platform/base/Com.h"
#include "servicehub/ServiceBroker.h"

class CDocument;
class CHyperlink;
class IViewUIHandler;
class TBaseView;

// A toolbar of the main window, by the caption it carries.
// In a namespace of its own: formula/FormulaValues.h has a vtNone too.
namespace viewtoolbar {
enum EViewToolbarType : int {
  vtNone = 0,
  vtBrainstorm = 1,
  vtProcessMap = 2,
  vtForm = 3,
  vtYMetrics = 4,
  vtPresentation = 5,
  vtValueStreamMap = 6,
  vtExport = 7,
  vtFormatting = 8
};
}  // namespace viewtoolbar
using viewtoolbar::EViewToolbarType;

class IViewService : public IBaseService {
 public:
  virtual void SetUIHandler(IViewUIHandler* handler) = 0;
  // Raised while dropped tools are inserted; an activated view then leaves the toolbars.
  virtual void SetDropInProgress(bool inProgress) = 0;
  virtual bool IsDropInProgress() = 0;
  // The default view class of the document (the hint names a data category), or GUID_NULL.
  virtual GUID GetViewClass(CDocument* document, const std::u16string& hint) = 0;
  // A new view of the document; GUID_NULL picks the default class. Null when none was made.
  virtual TBaseView* OpenView(CDocument* document, const GUID& viewClass, const std::u16string& hint) = 0;
  // Activates an open view of the document or opens one; null for a related document or on
  // failure. A class the document does not accept is replaced by its default.
  virtual TBaseView* ShowDocument(CDocument* document, const GUID* viewClass, const std::u16string& hint) = 0;
  virtual bool IsToolbarDocked(EViewToolbarType toolbar) = 0;
  virtual void ShowToolbar(EViewToolbarType toolbar, bool show) = 0;
  // Pushes a status text (kind 0 plain, 1 warning, 2 error); an empty text pops the top.
  virtual void SetStatusText(const std::u16string& text, int kind) = 0;
  virtual void ClearStatusText() = 0;
  virtual void SetStatusIndicator(int state, int indicator, const std::u16string& hint) = 0;
  // True when the link was opened.
  virtual bool FollowHyperlink(const CHyperlink& link) = 0;
  virtual void RequestIdleUpdate() = 0;
  // Reloads the watched files that changed since the last pass.
  virtual void RunPendingUpdates() = 0;
  virtual ~IViewService() = default;
  virtual bool IsViewClassOf(const GUID& viewClass, CDocument* document) = 0;
};
