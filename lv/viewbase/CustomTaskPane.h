#pragma once
// The coach pane: the task pane that shows the coach page of a tool, or of the project, on
// the right of the main window. Its page is the coach's stored copy or its location, as in
// the coach window; a page that can be found nowhere shows the locale's coach_404 page. A
// coach on the web shows the locale's coach_web page, which names the page's host and
// opens it in the desktop's browser on a click ("openWebPage"); nothing connects to it
// before. The script method "showPrimary" opens the same coach in a coach window of its own. The coach content is not
// owned; a view sets it before it adds the pane. Destroying the pane empties the temporary folder of coach pages.
// User-interface thread only.

#include <memory>
#include <string>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"

class CCustomHelp;
class CDocument;
class ITaskPaneService;

// {5AD4DCCA-614A-421A-9386-8B726B74ABE7}: the coach pane of a tool view.
inline constexpr GUID kToolCoachPaneGuid = {
    0x5AD4DCCA, 0x614A, 0x421A, {0x93, 0x86, 0x8B, 0x72, 0x6B, 0x74, 0xAB, 0xE7}};
// {7538AE3C-FE8A-41A0-9C4D-0EF784A37783}: the coach pane of the project (the main window's).
inline constexpr GUID kProjectCoachPaneGuid = {
    0x7538AE3C, 0xFE8A, 0x41A0, {0x9C, 0x4D, 0x0E, 0xF7, 0x84, 0xA3, 0x77, 0x83}};

class CCustomTaskPane : public CCommandTaskPane, public CDispatchImpl<CCustomTaskPane> {
 public:
  CCustomTaskPane() = default;
  virtual ~CCustomTaskPane();

  void SetCustomHelp(CCustomHelp* coach, const GUID& paneId);
  CCustomHelp* CustomHelp() const { return m_pCoach; }

  // ---- ITaskPane ----
  // "Coach (<title>)"; the project's coach pane is listed in the pane menu's first group.
  void GetInfo(TaskPaneInfo* info) override;
  // The coach's page; for a coach on the web, the locale's page that says so.
  void GetPage(char* page) override;
  // The page of a web coach gets the host of its address.
  void OnDocumentComplete(IHTMLDocument2* document) override;

  // ---- Script methods ----
  // Opens the coach in a coach window keyed by the coach's object GUID, or brings the open
  // one to the front.
  void ShowPrimary();
  // "openWebPage": opens the web coach's address in the desktop's browser, once a click.
  void OpenWebPage();
  static const CDispatchEntry<CCustomTaskPane>* DispatchTable();

 private:
  CCustomHelp* m_pCoach = nullptr;  // not owned
  GUID m_paneId = kToolCoachPaneGuid;
  std::u16string m_webAddress;  // the coach's web address while the pane shows its page
};

// The document's coach content when a pane shows it: enabled and not set to open in a window
// of its own; null otherwise (and without a document).
CCustomHelp* PaneCoachOf(CDocument* document);

// A tool view's coach pane kept in step with its document's coach content while the view is
// active (the view's panes are in the host then; activation adds the coach pane by the same
// rule). With `coach`, the pane takes it and the id, is added (not shown) and reloads;
// without, a coach pane on show hands the host to the tasks pane first and goes (when the
// view knows it is not in the host, `inHost` false, it is left alone). The tasks pane
// reloads in both cases, its coach link following. Answers whether the coach pane is in
// the host now.
bool FollowPaneCoach(ITaskPaneService& panes, CCustomTaskPane& coachPane, const GUID& paneId, CCustomHelp* coach,
                     ITaskPane* tasksPane, bool inHost = true);

// The coach pane of a tool view that keeps it in the host by the rule above: added at the
// view's activation when the document's coach shows in a pane, kept in step with the coach
// content while the view is active, and taken out at deactivation when the host holds it
// (the coach may have changed meanwhile).
class CToolCoachPane {
 public:
  CToolCoachPane();
  ~CToolCoachPane();
  CToolCoachPane(const CToolCoachPane&) = delete;
  CToolCoachPane& operator=(const CToolCoachPane&) = delete;

  CCustomTaskPane& Pane() const { return *m_pane; }
  bool InHost() const { return m_inHost; }
  void AddTo(ITaskPaneService& panes, CDocument* document);
  void RemoveFrom(ITaskPaneService& panes);
  // The view's OnCustomHelpNotify: nothing without the host, without a document or while
  // the view is not active; a coach being destroyed counts as none.
  void Follow(CDocument* document, bool viewActive, int hint, ITaskPane* tasksPane);

 private:
  std::unique_ptr<CCustomTaskPane> m_pane;
  bool m_inHost = false;
};
