#pragma once
// A metrics view over a metric document of the fixture's project: the starter stylesheet
// and a metric XML made here (two metrics, the first selected, with its reference values,
// dated measurements and milestones).

#include <string>

#include "core/document/DataStorage.h"
#include "core/metrics/MetricDocument.h"
#include "lv/metricsview/MetricsView.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "platform/base/ComBSTR.h"
#include "testkit/TestFiles.h"

namespace metricstest {

// n dynamic measurements "M1".."Mn" dated from 2011-01-01, values 10, 11, ... of
// variable "V1" (variable "V2" left empty); reference rows "S1".."S3" with 5, 30, 40;
// milestones "Kick-off" (shown) and "Hidden" (display "false").
inline std::string MetricXml(int n, const std::string& firstId = "M1") {
  std::string xml = "<metrics><metric id='A' selected='true' name='DPMO'>";
  const char* names[] = {"Baseline", "Goal", "Stretch Goal"};
  const char* values[] = {"5", "30", "40"};
  for (int i = 0; i < 3; ++i)
    xml += "<measurement id='S" + std::to_string(i + 1) + "' type='static' date='' name='" + names[i] +
           "'><item id='V1' value='" + values[i] + "'/><item id='V2' value=''/></measurement>";
  for (int i = 1; i <= n; ++i) {
    const std::string id = i == 1 ? firstId : "M" + std::to_string(i);
    const std::string day = (i < 10 ? "0" : "") + std::to_string(i);
    xml += "<measurement id=\"" + id + "\" type='dynamic' name='' date='2011-01-" + day + "'><item id='V1' value='" +
           std::to_string(9 + i) + "'/><item id='V2' value=''/></measurement>";
  }
  xml +=
      "<variable id='V1' name='Defects'/><variable id='V2' name='Cycle time'/></metric>"
      "<metric id='B' selected='false' name='Yield'>"
      "<measurement id='T1' type='static' name='Baseline' date=''><item id='W1' value=''/></measurement>"
      "<measurement id='T2' type='static' name='Goal' date=''><item id='W1' value=''/></measurement>"
      "<measurement id='T3' type='static' name='Stretch Goal' date=''><item id='W1' value=''/></measurement>"
      "<measurement id='T4' type='dynamic' name='' date=''><item id='W1' value=''/></measurement>"
      "<variable id='W1' name='Yield'/></metric>"
      "<milestone id='K1' name='Kick-off' date='2011-01-04' display='true'/>"
      "<milestone id='K2' name='Hidden' date='2011-01-06' display='false'/>"
      "</metrics>";
  return xml;
}

}  // namespace metricstest

class MetricsViewTest : public HtmlViewTest {
 protected:
  // The stylesheet a new project's metric document carries, and the metric XML.
  void Fill(const std::string& xml) {
    const std::string stylesheet = lvtest::ReadAll(lvtest::SourceFile("resources/1033/Internals/Metrics.xsl"));
    metrics.GetMetricsXSLT()->SetUTF8(stylesheet.c_str());
    metrics.GetMetricsXML()->SetUTF8(xml.c_str());
  }
  TMetricsView* OpenView() {
    auto* view = static_cast<TMetricsView*>(CreateMetricsView(vcl::Application, nullptr, &metrics));
    view->SetBounds(0, 0, 1000, 900);
    view->Show();
    view->OnInitialize();
    return view;
  }
  // The inner text of the page element with that id ("<missing>" without one).
  static std::u16string Section(THtmlView* view, const char16_t* id) {
    auto element = ById(view, id);
    if (!element) return u"<missing>";
    ATL::CComBSTR text;
    element->get_innerText(&text.m_str);
    return text.m_str ? std::u16string(text.m_str) : u"";
  }
  // The chart element's markup.
  static std::u16string Chart(THtmlView* view) {
    auto element = ById(view, u"MetricGraph");
    ATL::CComBSTR html;
    if (element) element->get_innerHTML(&html.m_str);
    return html.m_str ? std::u16string(html.m_str) : u"";
  }
  std::string Stored() const { return metrics.GetMetricsXML()->GetUTF8(); }
  CMetricDocument metrics{&project};
};
