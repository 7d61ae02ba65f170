#pragma once
// The coach pane: the task pane that shows the coach page of a tool, or of the project, on
// the right of the main window. Its page is the coach's stored copy or its location, as in
// the coach window; a page that can be neither reached nor found shows the locale's
// coach_404 page. The page's one script method, "showPrimary", opens the same coach in a
// coach window of its own. The coach content is not owned; a view sets it before it adds
// the pane. Destroying the pane empties the temporary folder of coach pages. User-interface
// thread only.

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"

class CCustomHelp;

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
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2*) override {}

  // ---- Script method ----
  // Opens the coach in a coach window keyed by the coach's object GUID, or brings the open
  // one to the front.
  void ShowPrimary();
  static const CDispatchEntry<CCustomTaskPane>* DispatchTable();

 private:
  CCustomHelp* m_pCoach = nullptr;  // not owned
  GUID m_paneId = kToolCoachPaneGuid;
};
