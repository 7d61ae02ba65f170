#pragma once
// The "Milestones" dialog: the named dates of the metric document that the metric graph
// draws, one row per milestone with its Display box, name and date. The user adds,
// renames, re-dates, shows or hides, removes and reorders milestones; nothing reaches the
// metric XML until OK, which writes every record ("yyyy-MM-dd" dates, day 0 for none),
// takes removed ones out and puts the elements in the grid's order after the view has
// recorded the old XML for undo. Typed dates follow the user's locale. Ids from the stored
// XML reach XPath only quoted. User-interface thread only.

#include <memory>
#include <string>
#include <vector>

#include "lv/metricsview/MetricsGridDialog.h"

class CMilestone {
 public:
  virtual ~CMilestone() = default;
  std::u16string id;
  std::u16string name;
  double date = 0;  // days from 30 December 1899; 0 for none
  bool display = false;
};

class TMilestonesDialog : public TMetricsGridDialog {
 public:
  static constexpr int kHelpContext = 1502;
  // Posted to the dialog after a row was added from the input row.
  static constexpr UINT kAfterMilestoneAddedMessage = 4125;
  enum EColumn : int { kCheck = 0, kMilestone = 1, kDate = 2 };

  explicit TMilestonesDialog(vcl::TComponent* owner);

  vcl::TNextGrid* gvMilestones = nullptr;
  vcl::TNxCustomColumn* gcCheck = nullptr;
  vcl::TNxCustomColumn* gcMilestone = nullptr;
  vcl::TNxCustomColumn* gcDate = nullptr;
  vcl::TBitBtn* btnRemoveMilestone = nullptr;
  vcl::TBitBtn* btnMilestonesSelectUp = nullptr;
  vcl::TBitBtn* btnMilestonesSelectDown = nullptr;

  void Setup(TMetricsView* view);
  // The same over a document alone (no undo record, no menu update).
  void Setup(CMetricDocument* document, TMetricsView* view);

  void OnMilestonesChange(vcl::TObject* sender, int col, int row);
  void OnEditAcceptMilestone(vcl::TObject* sender, int col, int row, std::u16string& value, bool& accept);
  void OnAddMilestone(vcl::TObject* sender, bool& accept);
  void OnMilestoneAdded(vcl::TObject* sender);
  void OnAfterMilestoneAdded();
  void OnGridKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
  void OnRemoveMilestoneClick(vcl::TObject* sender);
  void OnOkClick(vcl::TObject* sender);
  void Dispatch(vcl::TMessage& message) override;

  const std::vector<std::unique_ptr<CMilestone>>& Records() const { return m_records; }

 private:
  CMilestone* RecordOf(int row) const;

  std::vector<std::unique_ptr<CMilestone>> m_records;
  std::vector<CMilestone*> m_removed;  // records of m_records
};
