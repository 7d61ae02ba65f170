#pragma once
// The program's view service: which view class shows which kind of document, opening or
// activating the view of a document among the main window's MDI children, the status-bar
// stack, hyperlinks and related documents, and the reload of watched related files.
//
// Links and related documents are outside input (they come from project files): they open
// only through core/document/LinkOpener.h. Web and mail addresses open at once, an existing
// ordinary file after the user agreed, anything else never; a missing target gets its
// message. Nothing here probes the network: an http or https address (any letter case)
// counts as present.
//
// Views are made by the main window (IViewUIHandler::OpenView), never here. Without a UI
// handler the status operations show nothing and OpenView answers null. The lock guards only
// the reload of a watched file into its document. User-interface thread otherwise.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "servicehub/ViewService.h"

namespace vcl {
class TTimer;
}
class CRelatedDocument;
class TBaseView;

// A related document's file that the program watches while it is open outside.
struct CFileWatch {
  std::u16string path;
  GUID document = GUID_NULL;  // the object GUID of the related document
  bool watching = false;
  bool changed = false;
};

class CViewService : public IViewService {
 public:
  // Empties the program's folder of temporary files.
  CViewService();
  // Clears every watch, prunes the temporary related files older than a week.
  ~CViewService() override;

  bool IsAvailable() override { return true; }
  void SetUIHandler(IViewUIHandler* handler) override { m_handler = handler; }
  void SetDropInProgress(bool inProgress) override { m_dropInProgress = inProgress; }
  bool IsDropInProgress() override { return m_dropInProgress; }
  GUID GetViewClass(CDocument* document, const std::u16string& hint) override;
  TBaseView* OpenView(CDocument* document, const GUID& viewClass, const std::u16string& hint) override;
  TBaseView* ShowDocument(CDocument* document, const GUID* viewClass, const std::u16string& hint) override;
  bool IsToolbarDocked(EViewToolbarType toolbar) override;
  void ShowToolbar(EViewToolbarType toolbar, bool show) override;
  void SetStatusText(const std::u16string& text, int kind) override;
  void ClearStatusText() override;
  void SetStatusIndicator(int state, int indicator, const std::u16string& hint) override;
  bool FollowHyperlink(const CHyperlink& link) override;
  void RequestIdleUpdate() override;
  void RunPendingUpdates() override;
  bool IsViewClassOf(const GUID& viewClass, CDocument* document) override;

  // The watches are not owned; the caller keeps each alive while it is listed.
  void AddFileWatch(CFileWatch* watch) { m_watches.push_back(watch); }
  int StatusDepth() const { return static_cast<int>(m_status.size()); }

  // How long the hourglass stays after a link was started, on the timer clock.
  static constexpr unsigned kLinkStartPauseMs = 2000;

 private:
  struct StatusEntry {
    std::u16string text;
    int kind = 0;
  };
  void ShowStatusTop();
  std::u16string OpeningText(CDocument* document, const GUID& viewClass, const std::u16string& hint);
  TBaseView* ActivateOpenView(CDocument* document, const GUID& viewClass, const std::u16string& hint);
  void OpenRelatedDocument(CRelatedDocument& document);
  bool OpenExternalLink(const std::u16string& address, const std::u16string& display);
  bool OpenToolLink(const CHyperlink& link);
  void HoldHourglass();

  IViewUIHandler* m_handler = nullptr;  // not owned
  bool m_dropInProgress = false;
  std::vector<CFileWatch*> m_watches;  // not owned
  std::vector<StatusEntry> m_status;
  std::unique_ptr<vcl::TTimer> m_hourglassTimer;
  bool m_hourglassShown = false;
};

// The lock around the reload of a watched file, one for the process.
std::mutex& WatchedFileLock();

// The title of an open view, as its printed pages and the page setup's samples name it:
// the view title of its document and class, for a grid or single-value data view the
// display name of the category it shows.
std::u16string GetOpenViewTitle(TBaseView& view);
