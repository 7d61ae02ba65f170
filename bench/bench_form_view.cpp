// The form view's fill-out work under load, each against an outside baseline.
// - One fill-out update run (formulas, lock marks, conditional formats, charts) on a form
//   whose data table has 500 rows of a value, two formula columns and a conditional format
//   on each row's first formula, against ExecuteFormula alone on the same form: the page
//   passes add the walks over the page (aim: the run at most 1.5 times the formula run).
// - Recording one undo step (PushFormUndo) with data XML of 0.5, 1 and 2 MB into a history
//   that already holds 16 records, the text handed over as the control's change does: the
//   record compares it with the top of the history once and keeps it, so its time grows
//   with the size only, about twice per doubling (aim: at most 2.2, and at most 1.5 times),
//   against a copy of the same text with std::string.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/HtmlViewBench.h"
#include "bench/OffscreenApp.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/formulas/FormFormulaRun.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/formview/FormUndo.h"
#include "lv/formview/FormView.h"
#include "platform/base/ComActivation.h"
#include "platform/base/Diagnostics.h"
#include "platform/vcl/Forms.h"
#include "protohandler/PageProtocolTlb.h"
#include "webtext/dom/DesignerTlb.h"

namespace {

constexpr int kRows = 500;

constexpr char kTableForm[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><head><title>Load</title></head><body>"
    "<table clv:datatable=\"table\" id=\"D1\" clv:controlname=\"Rows\"><tbody clv:datatable=\"body\">"
    "<tr clv:repeatrowindex=\"1\">"
    "<td><span clv:control=\"text\" id=\"V1\" clv:controlname=\"Val\" clv:datatype=\"integer\"></span></td>"
    "<td><span clv:control=\"formula\" id=\"C1\" clv:controlname=\"Twice\" clv:formula=\"Val*2\" "
    "clv:datatype=\"integer\" clv:cond-format-count=\"1\" clv:cond-format-1=\"condition:Twice>400;bold:true;\">"
    "</span></td>"
    "<td><span clv:control=\"formula\" id=\"C2\" clv:controlname=\"Plus\" clv:formula=\"Twice+1\" "
    "clv:datatype=\"integer\"></span></td>"
    "</tr></tbody></table></body></html>";

void Bind() { bench::BindHtmlViewClasses(); }

// A project with the 500-row form; the values are the row numbers.
struct LoadedForm {
  LoadedForm() {
    form = new CFormDocument();
    form->SetData(kTableForm, nullptr, /*rebuild=*/true);
    project.GetDocs()->Add(form);
    for (int row = 1; row < kRows; ++row) AddRowToXMLDoc(form->GetDataXmlDoc(), u"D1", row, /*before=*/false, nullptr);
    std::vector<_xmlNode*> values;
    SimpleDoXPath("//Field[@id='V1']", form->GetDataXmlDoc(), values);
    int row = 0;
    for (_xmlNode* field : values) SetNodeValue(field, std::to_string(++row).c_str(), /*escape=*/true);
  }
  CProjectDocument project;
  CFormDocument* form = nullptr;
};

void BM_FillOutUpdateRun(benchmark::State& state) {
  Bind();
  LoadedForm loaded;
  auto* view = static_cast<TFormView*>(CreateFormView(vcl::Application, nullptr, loaded.form));
  view->SetBounds(0, 0, 800, 600);
  view->Show();
  view->InitView();
  for (auto _ : state) view->ScheduleFillOutUpdate(TFormView::ERebuildPaths::kNo, nullptr, TFormView::ERun::kNow);
  delete view;
}
BENCHMARK(BM_FillOutUpdateRun)->Unit(benchmark::kMillisecond);

void BM_ExecuteFormulaAlone(benchmark::State& state) {
  Bind();
  LoadedForm loaded;
  for (auto _ : state) ExecuteFormula(loaded.form);
}
BENCHMARK(BM_ExecuteFormulaAlone)->Unit(benchmark::kMillisecond);

std::string DataXmlOfSize(size_t bytes) {
  std::string xml = "<Form>";
  for (int i = 0; xml.size() < bytes; ++i)
    xml +=
        "<Field id=\"F" + std::to_string(i) + "\" datatype=\"text\">value of field " + std::to_string(i) + "</Field>";
  return xml + "</Form>";
}

void BM_PushFormUndo(benchmark::State& state) {
  const std::string xml = DataXmlOfSize(static_cast<size_t>(state.range(0)) << 10);
  CFormUndoHistory history;
  for (int i = 0; i < 16; ++i) PushFormUndo(history, nullptr, CFormUndoRedo::kWholeForm, xml.c_str(), nullptr);
  for (auto _ : state) {
    // Each record differs from the one before it, so none is dropped as a repeat.
    state.PauseTiming();
    std::string changed = xml;
    changed[changed.size() - 2] = static_cast<char>('a' + state.iterations() % 26);
    state.ResumeTiming();
    PushFormUndo(history, nullptr, CFormUndoRedo::kWholeForm, std::move(changed));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_PushFormUndo)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

void BM_StringCopyBaseline(benchmark::State& state) {
  const std::string xml = DataXmlOfSize(static_cast<size_t>(state.range(0)) << 10);
  for (auto _ : state) {
    std::string copy = xml;
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_StringCopyBaseline)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

}  // namespace
