// Opening a 1,000-row form page in an HTML view (the stream load, the DOM wiring, the
// designers bound to the page and the behaviours the factory attaches to every field)
// against html::browser::HtmlBrowser::Load of the same markup laid out as a shown page is
// (the control's page layout at the control's size), the outside baseline that does the
// same work; the parse alone (no layout) and the same stream load in a bare browser control
// show the parser's and the control's own shares.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/HtmlViewBench.h"
#include "bench/OffscreenApp.h"
#include "core/project/ProjectDocument.h"
#include "lv/htmlview/HtmlView.h"
#include "platform/base/ComActivation.h"
#include "platform/base/Diagnostics.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/PageLayout.h"
#include "protohandler/PageProtocolTlb.h"
#include "webtext/dom/DesignerTlb.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlStreams.h"

namespace {

std::string FormPage(int rows) {
  std::string page = "<html><body><table border=\"1\">";
  for (int i = 0; i < rows; ++i) {
    const std::string n = std::to_string(i);
    page += "<tr><td>Step " + n + "</td><td><input clv:control=\"text\" id=\"t" + n +
            "\" value=\"12\"></td><td><input clv:control=\"date\" id=\"d" + n + "\" value=\"12/03/2026\"></td></tr>";
  }
  return page + "</table></body></html>";
}

// The program binds the page protocol and the designer's behaviour factory; the table
// designers, not served yet, are asserted once per view and answered "go on".
void Bind() { bench::BindHtmlViewClasses(); }

void OpenInView(benchmark::State& state) {
  Bind();
  const std::string page = FormPage(static_cast<int>(state.range(0)));
  CProjectDocument project;
  auto* view = vcl::New<THtmlView>(vcl::Application, &project);
  view->SetBounds(0, 0, 800, 600);
  view->Show();
  view->Navigate(u"about:blank");
  for (auto _ : state) benchmark::DoNotOptimize(view->LoadDocumentFromStream(page));
  delete view;
}

// The browser control of the view alone (its layout and painting set-up, no view): how
// much of the view's figure is the control's.
void LoadInControl(benchmark::State& state) {
  Bind();
  const std::string page = FormPage(static_cast<int>(state.range(0)));
  auto* form = vcl::New<vcl::TForm>(vcl::Application);
  auto* browser = new vcl::TCppWebBrowser(form);
  browser->SetParent(form);
  browser->SetBounds(0, 0, 800, 600);
  form->Show();
  browser->Navigate(u"about:blank");
  for (auto _ : state) {
    auto document = webtext::QueryAs<IHTMLDocument2>(browser->Document(), IID_IHTMLDocument2);
    benchmark::DoNotOptimize(LoadFromStreamAndWait(document.get(), page));
  }
  delete form;
}

void LoadAlone(benchmark::State& state) {
  Bind();
  const std::string page = FormPage(static_cast<int>(state.range(0)));
  html::browser::HtmlBrowser browser;
  for (auto _ : state) benchmark::DoNotOptimize(browser.Load(page, u"about:blank", false));
}

// The baseline: the browser lays the page out as the control does for a shown page; the
// layout is made when geometry is first asked for, so the body's scroll height is read.
void LoadLaidOut(benchmark::State& state) {
  Bind();
  const std::string page = FormPage(static_cast<int>(state.range(0)));
  html::browser::HtmlBrowser browser;
  browser.SetLayoutFactory([](html::Document& doc, int width, int height, html::browser::PictureReader pictures) {
    return std::make_unique<vcl::PageLayout>(doc, width, height, std::move(pictures));
  });
  browser.SetViewSize(800, 600);
  for (auto _ : state) {
    benchmark::DoNotOptimize(browser.Load(page, u"about:blank", false));
    IHTMLElement* body = nullptr;
    browser.Document()->get_body(&body);
    auto body2 = webtext::QueryAs<IHTMLElement2>(body, IID_IHTMLElement2);
    LONG height = 0;
    if (body2) body2->get_scrollHeight(&height);
    if (body) body->Release();
    benchmark::DoNotOptimize(height);
  }
}

BENCHMARK(OpenInView)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadInControl)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAlone)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadLaidOut)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
