#pragma once
// The two task panes of the Y-metrics view. "Y Metrics Tasks" offers the view's metrics
// commands; "Display" lists the metrics, the selected metric's Y variables and reference
// lines and the milestones with their on or off state, and the angle of the milestone
// labels, and switches what the view's graph draws. The pages call the panes as their
// external object. The display pane fills its page through the page's script functions
// ("AddMetric", "AddMilestone", "SetMilestoneLabelAngle", "AddStandard", "AddVariable"),
// each time from the metric XML as stored; texts from the file go to the page as script
// arguments, never as markup. A display key that is absent reads as its default and
// reading writes nothing. The view owns both panes; user-interface thread only.

#include <string>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class TMetricsView;
namespace presenters {
class IHelpTaskPane;
}

// {4EA675B4-96C8-481A-A5AE-7AB805B83EF7}
inline constexpr GUID kMetricsTasksPaneId = {
    0x4EA675B4, 0x96C8, 0x481A, {0xA5, 0xAE, 0x7A, 0xB8, 0x05, 0xB8, 0x3E, 0xF7}};
// {C662D9E7-EA26-4266-B13B-BDFD901A122A}
inline constexpr GUID kMetricsDisplayPaneId = {
    0xC662D9E7, 0xEA26, 0x4266, {0xB1, 0x3B, 0xBD, 0xFD, 0x90, 0x1A, 0x12, 0x2A}};

// What both panes answer the same way.
using CMetricsPaneBase = CCommandTaskPane;

class CMetricsTaskPane : public CMetricsPaneBase, public CDispatchImpl<CMetricsTaskPane> {
 public:
  explicit CMetricsTaskPane(TMetricsView* view) : m_view(view) {}
  void SetViewModel(presenters::IHelpTaskPane* viewModel) { m_helpViewModel = viewModel; }

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;

  // The script methods.
  void ManageMetrics();
  void ManageMilestones();
  void DisplayOptions();
  void ManageRows();
  void ManageCols();
  void showHelp();
  static const CDispatchEntry<CMetricsTaskPane>* DispatchTable();

 private:
  TMetricsView* m_view;                                  // not owned
  presenters::IHelpTaskPane* m_helpViewModel = nullptr;  // not owned
};

class CMetricsDisplayOptionsTaskPane : public CMetricsPaneBase, public CDispatchImpl<CMetricsDisplayOptionsTaskPane> {
 public:
  explicit CMetricsDisplayOptionsTaskPane(TMetricsView* view) : m_view(view) {}
  void SetViewModel(presenters::IHelpTaskPane* viewModel) { m_helpViewModel = viewModel; }

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;

  // The page's parts, filled from the stored metric XML.
  void FillMetrics();
  void FillMilestones();
  void FillStandards();
  void FillVariables();

  // Reloads the page when a metric chosen in it asked for that.
  void RefreshIfChanged();
  bool RefreshPending() const { return m_refreshPending; }
  // Asks the host to read the pane again; the page reloads when the pane is on show.
  void RefreshMetricsPane();

  // The script methods.
  void ManageMetrics();
  void ManageMilestones();
  void onMetricChange(const std::u16string& id);
  void onVariableClicked(const std::u16string& id, bool state);
  void onStandardClicked(const std::u16string& key);
  void onMilestoneClicked(const std::u16string& name);
  void setMilestoneLabelAngle(int angle);
  void onSelectAllMilestonesClicked();
  void onClearAllMilestonesClicked();
  void showHelp();
  static const CDispatchEntry<CMetricsDisplayOptionsTaskPane>* DispatchTable();

 private:
  void SetAllMilestones(bool display);
  // Runs a page function with up to three arguments.
  void Call(const char16_t* function, VARIANT* first, VARIANT* second = nullptr, VARIANT* third = nullptr);

  TMetricsView* m_view;  // not owned
  platform::ComPtr<IHTMLDocument2> m_document;
  bool m_refreshPending = false;
  presenters::IHelpTaskPane* m_helpViewModel = nullptr;  // not owned
};
