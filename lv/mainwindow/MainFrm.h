#pragma once
// The main window: the MDI frame every tool view lives in. Built here is what the views,
// the view service and the project tree rely on: the one main window of the process
// (MainForm), its busy flag with the scope guard CBusyHelper, the flag the project tree
// raises while it opens a node, and the eight tool toolbars in the top dock with the
// operations that find, test and show them. The rest of the window (menus, commands,
// services, idle processing) is added around these. User-interface thread only.

#include <array>

#include "platform/vcl/Dialogs.h"
#include "servicehub/ViewService.h"

namespace vcl {
class TTBXDock;
class TTBXToolbar;
}  // namespace vcl

class TMainForm : public vcl::TTntForm {
 public:
  explicit TMainForm(vcl::TComponent* owner);
  ~TMainForm() override;

  // The flag that CBusyHelper raises while a long action runs; the project tree sets it
  // around its own. A write that changes nothing does nothing.
  void SetBusy(bool busy);
  bool IsBusy() const { return m_bBusy; }
  // Raised by the project tree while it opens a node.
  void SetOpeningNode(bool opening) { m_bOpeningNode = opening; }
  bool IsOpeningNode() const { return m_bOpeningNode; }

  // The toolbar of a kind, or null for a kind outside vtBrainstorm..vtFormatting.
  vcl::TTBXToolbar* GetToolbar(EViewToolbarType kind) const;
  // True when the kind's toolbar exists and sits in a dock (not floating).
  bool IsToolbarDocked(EViewToolbarType kind) const;
  // Shows or hides the kind's toolbar; nothing for a kind without one.
  void SetToolbarVisible(EViewToolbarType kind, bool visible);

  // Form components, owned by the form.
  vcl::TTBXDock* tbxDockMain = nullptr;
  vcl::TTBXToolbar* tlbBrainstorm = nullptr;
  vcl::TTBXToolbar* tlbFlowchart = nullptr;
  vcl::TTBXToolbar* tlbForm = nullptr;
  vcl::TTBXToolbar* tlbMetrics = nullptr;
  vcl::TTBXToolbar* tlbSlides = nullptr;
  vcl::TTBXToolbar* tlbVsm = nullptr;
  vcl::TTBXToolbar* tlbExport = nullptr;
  vcl::TTBXToolbar* tlbFormatting = nullptr;

 private:
  void CreateToolbars();

  bool m_bBusy = false;
  bool m_bOpeningNode = false;
  // By kind, from vtBrainstorm at index 0.
  std::array<vcl::TTBXToolbar*, vtFormatting> m_toolbars{};
};

// The main window of the process while one exists (set by its construction, cleared by
// its destruction); null otherwise.
extern TMainForm* MainForm;

// A scope guard on the main window's busy flag. A process-wide count of living guards:
// the first raises the flag, the last one going lowers it. Without a main window only the
// count moves. Commands that take a guard do nothing when the flag is raised already.
class CBusyHelper {
 public:
  CBusyHelper();
  ~CBusyHelper();
  CBusyHelper(const CBusyHelper&) = delete;
  CBusyHelper& operator=(const CBusyHelper&) = delete;
  // The number of living guards.
  static int Count();
};
