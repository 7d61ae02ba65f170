#pragma once
// The "Metrics" dialog: the Y metrics of the project's metric document in a grid, one row
// per metric with its Active box and name. The user adds, renames, removes, reorders and
// activates metrics; after every accepted change exactly one row is Active while the grid
// has rows. Nothing reaches the metric XML until OK: then names and the selected state are
// written, new metrics are built with one "Project Y" variable, three reference rows and
// five measurements, removed ones are taken out with their data, and the elements follow
// the grid's order. The view records the old XML for undo first. Cancel writes nothing.
// Ids from the stored XML reach XPath only quoted. User-interface thread only.

#include <memory>
#include <string>
#include <vector>

#include "lv/metricsview/MetricsGridDialog.h"

// One row's record: the metric's name, id and "selected" text.
class CMetric {
 public:
  virtual ~CMetric() = default;
  std::u16string name;
  std::u16string id;
  std::u16string selected;
};

class TMetricsDialog : public TMetricsGridDialog {
 public:
  static constexpr int kHelpContext = 1501;
  enum EColumn : int { kActive = 0, kMetric = 1 };

  explicit TMetricsDialog(vcl::TComponent* owner);

  vcl::TNextGrid* gvMetrics = nullptr;
  vcl::TNxCustomColumn* gcActive = nullptr;
  vcl::TNxCustomColumn* gcMetric = nullptr;
  vcl::TBitBtn* btnRemoveMetric = nullptr;
  vcl::TBitBtn* btnMetricsSelectUp = nullptr;
  vcl::TBitBtn* btnMetricsSelectDown = nullptr;

  // Loads the grid from the view's metric document.
  void Setup(TMetricsView* view);
  // The same over a document alone (no undo record, no menu update).
  void Setup(CMetricDocument* document, TMetricsView* view);

  void OnMetricsChange(vcl::TObject* sender, int col, int row);
  void OnAddMetric(vcl::TObject* sender, bool& accept);
  void OnMetricAdded(vcl::TObject* sender);
  void OnGridKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
  void OnRemoveMetricClick(vcl::TObject* sender);
  void OnOkClick(vcl::TObject* sender);
  void EnsureActiveMetric();

  const std::vector<std::unique_ptr<CMetric>>& Records() const { return m_records; }
  const std::vector<CMetric*>& Removed() const { return m_removed; }

 private:
  CMetric* RecordOf(int row) const;
  // Builds a new metric element of the record under the root, with its variable, its
  // display key and its eight measurements.
  void BuildMetric(_xmlDoc* doc, const CMetric& record, const std::string (&lineNames)[3]);

  std::vector<std::unique_ptr<CMetric>> m_records;
  std::vector<CMetric*> m_removed;  // records of m_records
};
