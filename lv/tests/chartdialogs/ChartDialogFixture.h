#pragma once
// The fixture of the chart dialog tests: a form whose data tables are "Sales" (a text
// column "Region", numeric columns "Units" and "Target") and "Costs" (a numeric column
// "Amount"), with one chart named "Chart"; a dialog at a time made over it and shown by a
// scripted caller; chart elements of a model put on a page of their own, and the parts of
// a chart element's markup read back.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/charts/GraphProxy.h"
#include "groundwork/ClvNamespace.h"
#include "lv/chartdialogs/ChartDialogBase.h"
#include "lv/htmlview/Charts.h"
#include "lv/tests/formdialogs/ControlDialogFixture.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/vcl/StdCtrls.h"
#include "testkit/TestFiles.h"

namespace chartdialogtest {

inline constexpr const char* kFormHtml =
    "<body><table id=S clv:datatable=table clv:controlname=Sales><tbody clv:datatable=body><tr>"
    "<td><span id=r clv:control=text clv:controlname=Region clv:datatype=text></span></td>"
    "<td><span id=u clv:control=text clv:controlname=Units clv:datatype=integer></span></td>"
    "<td><span id=t clv:control=text clv:controlname=Target clv:datatype=decimal></span></td>"
    "</tr></tbody></table>"
    "<table id=C clv:datatable=table clv:controlname=Costs><tbody clv:datatable=body><tr>"
    "<td><span id=a clv:control=text clv:controlname=Amount clv:datatype=decimal></span></td>"
    "</tr></tbody></table>"
    "<div id=g clv:control=graph clv:controlname=Chart key=CHART clv:graphtype=bar-chart></div></body>";

// The attributes of a chart element's opening tag, in their order.
inline std::vector<std::pair<std::string, std::string>> OpeningAttributes(const std::u16string& html) {
  const std::string text = platform::ToUtf8(html);
  const std::string tag = text.substr(0, text.find('>'));
  std::vector<std::pair<std::string, std::string>> found;
  const std::regex attribute("([a-z:]+)=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(tag.begin(), tag.end(), attribute); it != std::sregex_iterator(); ++it)
    found.emplace_back((*it)[1], (*it)[2]);
  return found;
}

inline std::vector<std::u16string> Items(const vcl::TComboBox& list) {
  std::vector<std::u16string> items;
  for (int i = 0; i < list.Items().Count(); ++i) items.push_back(list.Items().Strings(i));
  return items;
}

inline std::u16string Inner(IHTMLElement* element) {
  ATL::CComBSTR inner;
  element->get_innerHTML(&inner.m_str);
  return inner.m_str ? std::u16string(inner.m_str, inner.Length()) : std::u16string();
}

// Python's xml.etree reads the "clv:" options of the top VML group of two wrapped charts:
// "True []" when the first has options and the second has the same.
inline std::string ChangedOptions(const std::string& beforeXml, const std::string& afterXml) {
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "def opts(f):\n"
      "  g = E.parse(f).getroot().find('{urn:schemas-microsoft-com:vml}group')\n"
      "  return {k: v for k, v in g.attrib.items() if 'clv' in k.lower() or k.startswith('{http')}\n"
      "a, b = opts(sys.argv[1]), opts(sys.argv[2])\n"
      "print(len(a) > 0, sorted(k for k in set(a) | set(b) if a.get(k) != b.get(k)))\n";
  const auto write = [](const std::string& name, const std::string& xml) {
    const std::string file = lvtest::FreshPath("chartdialogs/" + name);
    std::ofstream(file, std::ios::binary) << xml;
    return file;
  };
  return lvtest::RunTool("python3 -c " + lvtest::ShellQuoted(script) + " " + write("before.xml", beforeXml) + " " +
                         write("after.xml", afterXml));
}

// The chart model of a chart element's markup (the VML inside the element read back).
template <class Proxy>
std::unique_ptr<Proxy> ModelOfElement(const std::u16string& html) {
  auto model = std::make_unique<Proxy>();
  const size_t open = html.find(u'>') + 1;
  model->LoadOptions(GraphXmlOf(html.substr(open, html.size() - open - 6)).c_str());
  return model;
}

template <class Dialog>
class ChartDialogTest : public formdialogtest::ControlDialogTest<Dialog> {
 protected:
  using Base = formdialogtest::ControlDialogTest<Dialog>;
  void SetUp() override {
    Base::SetUp();
    const std::string html =
        std::string("<html xmlns:clv=\"") + groundwork::kClvNamespaceURI + "\">" + FormBody() + "</html>";
    this->form->SetData(html.c_str(), nullptr, /*rebuild=*/true);
  }
  // The form's body; the tables of kFormHtml unless a kind needs others.
  virtual std::string FormBody() const { return kFormHtml; }
  // A page holding one chart element "k" of the markup.
  std::unique_ptr<formviewtest::Page> PageOf(const std::u16string& chartHtml) {
    return std::make_unique<formviewtest::Page>("<html><body>" + platform::ToUtf8(chartHtml) + "</body></html>");
  }
  // A page holding a chart element "k" named `name` drawn from the model at 500 x 300.
  std::unique_ptr<formviewtest::Page> PageOfModel(CGraphProxy& model, const std::u16string& name, EChartKind kind) {
    CGraphSize size(500, 300);
    const std::u16string vml = platform::FromUtf8(model.CreateGraph(/*designMode=*/true, &size));
    return PageOf(MakeChartElementHtml(u"k", name, 500, 300, kind, vml));
  }
  // The element OK made, on a page of its own, loaded into a fresh dialog; its id in `id`.
  std::unique_ptr<formviewtest::Page> ReloadWritten(std::u16string& id) {
    const std::u16string html = this->dialog->GetGraphHtml();
    auto page = PageOf(html);
    id = platform::FromUtf8(OpeningAttributes(html)[0].second);
    this->Make().LoadFromElement(page->ById(id.c_str()).get());
    return page;
  }
  // OK on the loaded chart left as it is: what python reads as changed among its options
  // ("True []": nothing).
  std::string OptionsChangedByOk(formviewtest::Page& page, const std::u16string& id) {
    const std::string before = GraphXmlOf(Inner(page.ById(id.c_str()).get()));
    if (PressOk() != vcl::mrOk) return "no OK";
    return ChangedOptions(before, GraphXmlOf(Inner(page.ById(id.c_str()).get())));
  }
  // The dialog's OK; the modal result.
  int PressOk() {
    return this->Show([](Dialog& d) { vcltest::Click(*d.btnOk); });
  }
};

}  // namespace chartdialogtest
