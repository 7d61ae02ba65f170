// The document helpers against the engine's own model doing the same work: a walk over
// every element of a form with the control finder against a loop over the document's
// element list reading one attribute; the walk by tag names at two sizes (for its growth);
// the plain text of a 1 MB page against the model's text content.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"

namespace {

using platform::ComPtr;

// A form with about `elements` elements: tables of cells holding controls and spans.
std::string Form(int elements) {
  std::string s = "<html><body>";
  int n = 0;
  while (n < elements) {
    s += "<table><tr>";
    n += 2;
    for (int c = 0; c < 8 && n < elements; ++c) {
      s += "<td><div><span clv:control=\"text\" id=\"t" + std::to_string(n) + "\">value</span>";
      s += c % 2 ? "<input clv:control=\"number\" value=\"1\">" : "<b>label</b>";
      s += "</div></td>";
      n += 4;
    }
    s += "</tr></table>";
  }
  return s + "</body></html>";
}

ComPtr<IHTMLDocument2> Load(const std::string& markup) {
  IHTMLDocument2* doc = nullptr;
  html::LoadDocument(markup, &doc);
  return ComPtr<IHTMLDocument2>::Adopt(doc);
}

html::Document& Model(IHTMLDocument2* doc) { return *static_cast<html::Document*>(html::NodeFromInterface(doc)); }

void BM_FindControls(benchmark::State& state) {
  ComPtr<IHTMLDocument2> doc = Load(Form(int(state.range(0))));
  for (auto _ : state) {
    CHtmlElemFindCLVControls finder;
    IterateHtmlDoc(doc.get(), &finder);
    benchmark::DoNotOptimize(finder.GetNumberOfElements());
  }
}
BENCHMARK(BM_FindControls)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Baseline: the document's own element list, one attribute read per element.
void BM_ModelAttributeLoop(benchmark::State& state) {
  ComPtr<IHTMLDocument2> doc = Load(Form(int(state.range(0))));
  html::Document& model = Model(doc.get());
  for (auto _ : state) {
    int found = 0;
    for (html::Element* e : model.AllElements())
      if (const std::u16string* kind = e->GetAttribute(u"clv:control"); kind && !kind->empty()) ++found;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ModelAttributeLoop)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

class CountVisitor : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement*) override {
    ++count;
    return true;
  }
  int count = 0;
};

void BM_WalkByTagNames(benchmark::State& state) {
  ComPtr<IHTMLDocument2> doc = Load(Form(int(state.range(0))));
  const std::vector<std::u16string> tags = {u"DIV", u"SPAN"};
  for (auto _ : state) {
    CountVisitor visitor;
    IterateHtmlDocByTagNames(doc.get(), &visitor, tags, true);
    benchmark::DoNotOptimize(visitor.count);
  }
}
BENCHMARK(BM_WalkByTagNames)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

std::string MegabytePage() {
  std::string s = "<html><body>";
  while (s.size() < 1024 * 1024) s += "<p>Some measured text <b>with</b> <i>formatting</i> &amp; more.</p>";
  return s + "</body></html>";
}

void BM_NodeText(benchmark::State& state) {
  ComPtr<IHTMLDocument2> doc = Load(MegabytePage());
  IHTMLElement* raw = nullptr;
  doc->get_body(&raw);
  ComPtr<IHTMLElement> body = ComPtr<IHTMLElement>::Adopt(raw);
  for (auto _ : state) {
    std::u16string text;
    GetHTMLNodeText(body.get(), text);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_NodeText)->Unit(benchmark::kMillisecond);

// Baseline: the model's own text content of the body.
void BM_ModelTextContent(benchmark::State& state) {
  ComPtr<IHTMLDocument2> doc = Load(MegabytePage());
  html::Element* body = Model(doc.get()).Body();
  for (auto _ : state) {
    std::u16string text = body->TextContent();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_ModelTextContent)->Unit(benchmark::kMillisecond);

}  // namespace
