/*
 * Picks the data source and chart model that match a chart type name, feeds the form's data to the
 * source and returns the markup the model creates. The Render templates hold the sequence common
 * to all kinds: attach the source, load the options, apply any last adjustment, then create the
 * graph.
 */
#include "core/charts/GraphCtrl.h"

#include <string_view>

#include "core/CoreStrings.h"
#include "core/charts/FormChartDataSource.h"
#include "core/charts/ScatterplotProxy.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/StringUtil.h"

namespace {

// Loads the options into a model that reads `source`, and renders it. The model goes
// before the source it borrows.
template <class Model, class Source, class Prepare>
std::string Render(Source& source, const char* options, IGraphSizeInfo* sizeInfo, bool designMode, Prepare prepare) {
  Model model;
  model.SetDataSrc(&source);
  model.LoadOptions(options);
  // Runs after LoadOptions so that what it sets wins over the stored options; the scatter plot's
  // legend title depends on this order.
  prepare(model);
  return model.CreateGraph(designMode, sizeInfo);
}

template <class Model, class Source>
std::string Render(Source& source, const char* options, IGraphSizeInfo* sizeInfo, bool designMode) {
  return Render<Model>(source, options, sizeInfo, designMode, [](Model&) {});
}

}  // namespace

std::string UpdateGraphicControl(_xmlDoc* formData, const char* options, const char* graphType,
                                 IGraphSizeInfo* sizeInfo, bool designMode) {
  if (!sizeInfo) {
    if (DebugHlpr_MASSERT("!L\"Invalid Graph Size Pointer.\"", "GraphCtrl", 3775) == IDCANCEL) platform::DebugBreak();
    return std::string();
  }
  // A null name becomes an empty one, because building a string_view from a null pointer is
  // undefined. It then matches no type and falls through to the empty result.
  const std::string_view type = graphType ? graphType : "";
  if (type == "scatter-plot") {
    CXYDataSrcForm source;
    source.SetFormData(formData);
    // The legend title is the form's own, whatever the options hold.
    return Render<CScatterplotProxy>(source, options, sizeInfo, designMode, [](CScatterplotProxy& model) {
      model.SetLegendTitleText(groundwork::ToUtf8(CoreString(IDS_CHART_SERIES)).c_str());
    });
  }
  if (type == "bar-chart" || type == "pareto-chart") {
    CBarDataSrcForm source;
    source.SetFormData(formData);
    if (type == "bar-chart") return Render<CBarChartProxy>(source, options, sizeInfo, designMode);
    // Must precede Render, since the model reads from the source while Render runs.
    source.SetPareto(true);
    return Render<CParetoChartProxy>(source, options, sizeInfo, designMode);
  }
  if (type == "gantt-chart") {
    CGanttDataSrcForm source;
    source.SetFormData(formData);
    return Render<CGanttChartProxy>(source, options, sizeInfo, designMode);
  }
  return std::string();
}
