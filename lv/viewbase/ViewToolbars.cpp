/*
 * Maps a document to its toolbars by testing its runtime class against a table, row by row. A row
 * pairs a type test with a list, and the first test that passes supplies the result.
 */
#include "lv/viewbase/ViewToolbars.h"

#include "core/ballots/ConsensusDocument.h"
#include "core/brainstorm/BrainstormDocument.h"
#include "core/forms/FormDoc.h"
#include "core/metrics/MetricDocument.h"
#include "core/processmap/FlowActivity.h"
#include "core/slides/SlideDocument.h"
#include "core/vsm/VsmDocument.h"

namespace {

// The lists live as long as the namespace-scope table, so a copy handed out stays valid.
struct ToolbarRow {
  bool (*matches)(CDocument*);
  std::initializer_list<EViewToolbarType> shown;
};
// Also true for classes derived from T, so a row for a derived class has to stand before its
// base's.
template <class T>
bool Is(CDocument* document) {
  return dynamic_cast<T*>(document) != nullptr;
}
// The first match decides.
const ToolbarRow kToolbarRows[] = {
    {&Is<CBrainstormDocument>,
     {EViewToolbarType::vtBrainstorm, EViewToolbarType::vtExport, EViewToolbarType::vtFormatting}},
    {&Is<CConsensusDocument>, {}},
    {&Is<CFlowDocument>, {EViewToolbarType::vtProcessMap, EViewToolbarType::vtFormatting}},
    {&Is<CFormDocument>, {EViewToolbarType::vtForm, EViewToolbarType::vtFormatting}},
    {&Is<CMetricDocument>, {EViewToolbarType::vtYMetrics}},
    {&Is<CSlideDocument>,
     {EViewToolbarType::vtPresentation, EViewToolbarType::vtExport, EViewToolbarType::vtFormatting}},
    {&Is<CVsmDocument>, {EViewToolbarType::vtValueStreamMap, EViewToolbarType::vtFormatting}},
};

}  // namespace

std::initializer_list<EViewToolbarType> ToolbarsOfDocument(CDocument* document) {
  if (document)
    for (const ToolbarRow& row : kToolbarRows)
      if (row.matches(document)) return row.shown;
  return {};
}
