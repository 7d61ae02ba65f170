// The chart commands of the form view: inserting a chart and editing one through the
// chart dialog of its kind, selecting the whole chart, and showing a chart in a viewer
// window of its own.

#include <memory>
#include <string>

#include "lv/chartdialogs/BarChartDialog.h"
#include "lv/chartdialogs/GanttChartDialog.h"
#include "lv/chartdialogs/GraphViewer.h"
#include "lv/chartdialogs/ParetoChartDialog.h"
#include "lv/chartdialogs/ScatterPlotDialog.h"
#include "lv/formview/FormView.h"
#include "platform/base/ComBSTR.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Forms.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;

namespace {

// The dialog of a chart kind: by the Insert menu's Tag (10 bar, 11 Pareto, 12 scatter
// plot, 13 Gantt) or by the chart's "clv:graphtype"; null for another.
std::unique_ptr<TChartDialogBase> ChartDialog(vcl::TComponent* owner, int kind) {
  switch (kind) {
    case 10: return std::unique_ptr<TChartDialogBase>(vcl::New<TBarChartPropertyDialog>(owner));
    case 11: return std::unique_ptr<TChartDialogBase>(vcl::New<TParetoChartPropertyDialog>(owner));
    case 12: return std::unique_ptr<TChartDialogBase>(vcl::New<TScatterPlotPropertyDialog>(owner));
    case 13: return std::unique_ptr<TChartDialogBase>(vcl::New<TGanttChartPropertyDialog>(owner));
    default: return nullptr;
  }
}

int ChartKindOf(const std::u16string& graphType) {
  if (graphType == u"bar-chart") return 10;
  if (graphType == u"pareto-chart") return 11;
  if (graphType == u"scatter-plot") return 12;
  if (graphType == u"gantt-chart") return 13;
  return 0;
}

}  // namespace

// A new chart: the dialog proposes the next free chart name; every control shows its name
// while it is open, so that the data columns can be told apart.
TFormView::TNewControl TFormView::MakeChart(int kind) {
  std::unique_ptr<TChartDialogBase> dialog = ChartDialog(this, kind);
  if (!dialog) return {};
  dialog->SetGraphName(NewGraphName());
  dialog->SetFormDocument(m_formDoc);
  const TAllLabelsShown labels(*this);
  if (dialog->ShowModal() != vcl::mrOk || dialog->GetGraphHtml().empty()) return {};
  return {dialog->GetGraphHtml(), dialog->GetGraphName(), /*dialog=*/true};
}

// OK replaces the chart element; the caret then stands after the chart.
bool TFormView::EditChartProperties(IHTMLElement* chart) {
  std::unique_ptr<TChartDialogBase> dialog =
      ChartDialog(this, ChartKindOf(GetHTMLNodeAttributeText(chart, u"clv:graphtype")));
  if (!dialog) return false;
  const std::u16string id = GetHTMLNodeAttributeText(chart, u"id");
  dialog->SetFormDocument(m_formDoc);
  dialog->LoadFromElement(chart);
  bool confirmed = false;
  {
    const TAllLabelsShown labels(*this);
    confirmed = dialog->ShowModal() == vcl::mrOk;
  }
  if (!confirmed) return false;
  auto document = Document();
  ComPtr<IHTMLElement> edited;
  if (document) FindElementByID(id, document.get(), ComOut(edited));
  ComPtr<IHTMLTxtRange> range;
  if (edited) CreateTxtRange(edited.get(), ComOut(range));
  if (range) {
    range->collapse(VARIANT_FALSE);
    range->select();
  }
  return true;
}

void TFormView::OnSelectGraphClick(vcl::TObject*) {
  if (!Document() || !m_contextChart) return;
  ExecCommand(IDM_CLEARSELECTION, OLECMDEXECOPT_DONTPROMPTUSER);
  ComPtr<IHTMLElement> parent;
  m_contextChart->get_parentElement(ComOut(parent));
  if (parent) SelectElementText(parent.get());
  m_contextChart.Reset();
}

// A design page has no chart windows: the context chart stays for the next command.
void TFormView::OnOpenChartInWindowClick(vcl::TObject*) {
  if (IsDesignMode() || !m_contextChart) return;
  const ComPtr<IHTMLElement> chart = m_contextChart;
  m_contextChart.Reset();
  OpenChartWindow(chart.get());
}

void TFormView::OpenChartWindow(IHTMLElement* chart) {
  if (!chart || IsDesignMode()) return;
  const std::u16string id = GetHTMLNodeAttributeText(chart, u"id");
  if (m_graphViewers->HasViewer(id)) {
    m_graphViewers->ActivateViewer(id);
    return;
  }
  auto* manager = dynamic_cast<CGraphManager*>(m_graphViewers.get());
  if (!manager) return;
  ATL::CComBSTR outer;
  chart->get_outerHTML(&outer.m_str);
  auto viewer = std::unique_ptr<TGraphViewer>(vcl::New<TGraphViewer>(vcl::Application));
  if (!viewer->SetGraphManager(manager, id)) return;
  viewer->SetGraphHtml(webtext::BstrText(outer));
  // The application owns the window from here; it frees itself when closed.
  viewer.release()->Show();
}
