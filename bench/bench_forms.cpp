// Form XML: the conversion of a form's XHTML into its no-data XML and stylesheet (growth
// per doubling of the controls), rendering a form with a 200 x 6 data table through the
// restricted transform against libxslt's own parse-apply-write as xsltproc runs it, and
// the synchronisation of a table's rows (growth per doubling of the rows).
//
// The form document: its page (GetData) of the same form against the same xsltproc run,
// a changed template taken with its entries carried over (growth per doubling of the
// controls), and keyed writes into a 2,000-row table, per write, against libxml2 finding
// and writing the same field with the same query (flat: as many writes per second after
// 1,000 writes as after 100).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/RatingBallot.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormXMLConvert.h"
#include "core/forms/FormXMLSync.h"
#include "core/forms/FormXSLTConvert.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

std::string Id(char kind, int n) {
  char id[40];
  std::snprintf(id, sizeof id, "%c%07X-0000-4000-8000-%012X", kind, n, n);
  return id;
}

// A form of `controls` controls of the text kinds, a tenth of them in a data table of
// six columns, the table's body repeating.
std::string MakeForm(int controls, int tableColumns = 6) {
  std::string html =
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>";
  static const char* kinds[] = {"text", "date", "formula", "rotatedtext"};
  const int inTable = controls / 10;
  for (int i = 0; i < controls - inTable; ++i) {
    html += "<p><span clv:control=\"" + std::string(kinds[i % 4]) + "\" id=\"" + Id('A', i) + "\" clv:controlname=\"c" +
            std::to_string(i) + "\" clv:default-value=\"v\">x</span></p>";
  }
  html +=
      "<table clv:datatable=\"table\" id=\"" + Id('B', 1) + "\" clv:controlname=\"t\"><tbody clv:datatable=\"body\">";
  for (int i = 0; i < inTable; i += tableColumns) {
    html += "<tr clv:repeatrowindex=\"1\">";
    for (int c = 0; c < tableColumns && i + c < inTable; ++c) {
      html += "<td><span clv:control=\"text\" id=\"" + Id('C', i + c) + "\" clv:controlname=\"k" + std::to_string(c) +
              "\"/></td>";
    }
    html += "</tr>";
  }
  return html + "</tbody></table></body></html>";
}

// The no-data XML with the first body row repeated to `rows` rows.
std::string WithRows(const std::string& noData, int rows, bool modified) {
  groundwork::XmlDocHandle doc(ParseXML(noData.c_str(), -1));
  xmlNode* row = SimpleDoXPath("/Form/DataTable/Body/Row", doc.get());
  if (modified) {
    for (xmlNode* field = row->children; field; field = field->next) {
      SetNodeAttrib(field, "modified", "true");
      SetNodeValue(field, "entered", true);
    }
  }
  for (int i = 1; i < rows; ++i) xmlAddNextSibling(row, xmlCopyNode(row, 1));
  return GetXML(doc.get());
}

void BM_ConvertAndCreateXslt(benchmark::State& state) {
  const std::string form = MakeForm(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ConvertXHTMLToFormXML(form.c_str()));
    benchmark::DoNotOptimize(CreateFormXSLT(form.c_str(), nullptr));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConvertAndCreateXslt)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// 300 controls besides a 200 x 6 table.
struct RenderInputs {
  std::string xslt;
  std::string data;
  RenderInputs() {
    // 336 controls: 303 outside the table, 33 in it (the body rows of six fields and a
    // last one of three); the data repeats the first body row to 200 rows.
    const std::string form = MakeForm(336, 6);
    xslt = CreateFormXSLT(form.c_str(), nullptr);
    data = WithRows(ConvertXHTMLToFormXML(form.c_str()), 200, true);
  }
};
const RenderInputs& Inputs() {
  static const RenderInputs inputs;
  return inputs;
}

void BM_RenderThroughRestrictedTransform(benchmark::State& state) {
  const RenderInputs& in = Inputs();
  for (auto _ : state) benchmark::DoNotOptimize(DoRestrictedXSLT(in.xslt.c_str(), in.data.c_str()));
}
BENCHMARK(BM_RenderThroughRestrictedTransform)->Unit(benchmark::kMillisecond);

// The baseline: what xsltproc does with the two files, parse, apply and write.
void BM_RenderXsltprocBaseline(benchmark::State& state) {
  const RenderInputs& in = Inputs();
  for (auto _ : state) benchmark::DoNotOptimize(bench::XsltprocRun(in.xslt, in.data));
}
BENCHMARK(BM_RenderXsltprocBaseline)->Unit(benchmark::kMillisecond);

void BM_SyncTableRows(benchmark::State& state) {
  const std::string noData = ConvertXHTMLToFormXML(MakeForm(60, 6).c_str());
  const std::string old = WithRows(noData, static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    std::string data = old;
    SyncFormXMLData(noData.c_str(), data);
    benchmark::DoNotOptimize(data);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SyncTableRows)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// ---- The form document -------------------------------------------------------------------

// A form holding the rendering benchmark's stylesheet and data.
struct RenderForm {
  CFormDocument form;
  RenderForm() {
    form.SetData(MakeForm(336, 6).c_str(), nullptr, true);
    form.SetDataXML(Inputs().data.c_str());
  }
};

void BM_FormGetData(benchmark::State& state) {
  static RenderForm doc;
  for (auto _ : state) {
    std::string page;
    doc.form.GetData(false, page);
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_FormGetData)->Unit(benchmark::kMillisecond);

void BM_FormSetDataWithRebuild(benchmark::State& state) {
  const std::string html = MakeForm(static_cast<int>(state.range(0)));
  CFormDocument form;
  form.SetData(html.c_str(), nullptr, true);
  for (auto _ : state) form.SetData(html.c_str(), nullptr, true);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FormSetDataWithRebuild)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The keyed table: 2,000 body rows whose first column holds the row's key.
std::string KeyedData() {
  groundwork::XmlDocHandle doc(
      ParseXML(WithRows(ConvertXHTMLToFormXML(MakeForm(60, 6).c_str()), 2000, false).c_str(), -1));
  std::vector<xmlNode*> keys;
  SimpleDoXPath(("//Body/Row/Field[@id='" + Id('C', 0) + "']").c_str(), doc.get(), keys);
  for (std::size_t i = 0; i < keys.size(); ++i) SetNodeValue(keys[i], ("r" + std::to_string(i)).c_str(), true);
  return GetXML(doc.get());
}

const std::string& Keyed() {
  static const std::string data = KeyedData();
  return data;
}

void BM_FormSetDataWithKey(benchmark::State& state) {
  CFormDocument form;
  form.SetDataXML(Keyed().c_str());
  const std::u16string target = groundwork::FromUtf8(Id('C', 1)) + u":1";
  const std::u16string key = groundwork::FromUtf8(Id('C', 0));
  const int writes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < writes; ++i) {
      const std::u16string row = u"r" + groundwork::FromUtf8(std::to_string(i * 2 % 2000));
      benchmark::DoNotOptimize(form.SetDataWithKey(target.c_str(), u"7", key.c_str(), row.c_str()));
    }
  }
  state.SetItemsProcessed(state.iterations() * writes);
}
BENCHMARK(BM_FormSetDataWithKey)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The baseline: the same query evaluated by libxml2 and the field's text set.
void BM_FormSetDataWithKeyXPathBaseline(benchmark::State& state) {
  groundwork::XmlDocHandle doc(ParseXML(Keyed().c_str(), -1));
  const int writes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    xmlXPathContext* context = xmlXPathNewContext(doc.get());
    for (int i = 0; i < writes; ++i) {
      const std::string query = "//Field[@id='" + Id('C', 0) + "' and text()='r" + std::to_string(i * 2 % 2000) +
                                "']/ancestor::Row/Field[@id='" + Id('C', 1) + "'][1]";
      xmlXPathObject* found = xmlXPathEvalExpression(groundwork::ToXmlChar(query.c_str()), context);
      if (found && found->nodesetval && found->nodesetval->nodeNr > 0)
        xmlNodeSetContent(found->nodesetval->nodeTab[0], groundwork::ToXmlChar("7"));
      xmlXPathFreeObject(found);
    }
    xmlXPathFreeContext(context);
  }
  state.SetItemsProcessed(state.iterations() * writes);
}
BENCHMARK(BM_FormSetDataWithKeyXPathBaseline)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
