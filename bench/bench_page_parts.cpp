// A screen reader reading a large page: a page of 100,000 elements (spans of text, with 0,
// 500 or 5,000 labelled fields spread through it) shown in the browser control, changed
// (an attribute of its body set), then every part the page tells (at most 5,000) asked for
// by the reader: the count, then each part's role, name, value, states and box. The
// change makes the parts and the labels' names be found again, as they are after each
// change of the page. The outside baseline walks gumbo's tree of the same markup once,
// reading each text and each label's "for" (BM_GumboWalkOfThePage); beside it, the same
// plain walk of the control's own tree (BM_PageTreeWalk), and what laying the page out
// again after the change costs alone (BM_RelayoutAfterTheChange), the share of the read
// that is the layout's and not the parts'. Read the time as a multiple of the baseline, and
// how little it grows with the fields (a field's name no longer walks the page).
//
// A tree of 1,000 to 16,000 shown nodes read by its parts' keys (each part's index asked
// for by its node, as a reader that holds a part does after every change it hears of):
// growth per doubling near 2 when the index of a node is found at once, near 4 when it is
// searched for among the shown nodes.

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

#include "bench/OffscreenApp.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/PageAccessibility.h"

namespace {

constexpr int kElements = 100000;

// `fields` label and field pairs spread evenly among spans of text, kElements in all.
std::string LargePage(int fields) {
  std::string page = "<html><body>";
  const int spans = kElements - 2 * fields;
  const int every = fields ? spans / fields : spans + 1;
  for (int i = 0, field = 0; i < spans; ++i) {
    page += "<span>Item " + std::to_string(i) + "</span>";
    if (field < fields && (i + 1) % every == 0) {
      const std::string id = "f" + std::to_string(field++);
      page += "<label for=" + id + ">Field " + id + "</label><input id=" + id + " value=v>";
    }
  }
  return page + "</body></html>";
}

struct ShownPage {
  vcl::TForm* form = nullptr;
  vcl::TCppWebBrowser* browser = nullptr;
  explicit ShownPage(const std::string& markup) {
    bench::StartOffscreenApp();
    vcl::Application->Initialize();
    form = vcl::New<vcl::TForm>(vcl::Application);
    form->SetBounds(0, 0, 800, 600);
    browser = new vcl::TCppWebBrowser(form);
    browser->SetParent(form);
    browser->SetAlign(vcl::alClient);
    form->Show();
    browser->Browser().Load(markup, u"res://lumivane/page.htm", true);
  }
  ~ShownPage() { delete form; }
  vcl::IAccessibleParts& Parts() const { return *browser->ServerWindow()->AccessibleParts(); }
  html::Element* Body() const {
    auto* document = html::As<html::Document>(html::NodeFromInterface(browser->Document()));
    return document ? document->Body() : nullptr;
  }
};

void BM_ScreenReaderReadsLargePage(benchmark::State& state) {
  const ShownPage page(LargePage(static_cast<int>(state.range(0))));
  html::Element* body = page.Body();
  if (!body) return state.SkipWithError("no page");
  int parts = 0, toggle = 0;
  for (auto _ : state) {
    body->SetAttribute(u"data-read", toggle++ % 2 ? u"1" : u"0");
    parts = page.Parts().PartCount();
    for (int i = 0; i < parts; ++i) benchmark::DoNotOptimize(page.Parts().Part(i));
  }
  state.counters["parts"] = parts;
}
BENCHMARK(BM_ScreenReaderReadsLargePage)->Arg(0)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same read again with no change between: the parts answered from what was found.
void BM_ScreenReaderReadsUnchangedPage(benchmark::State& state) {
  const ShownPage page(LargePage(static_cast<int>(state.range(0))));
  int parts = page.Parts().PartCount();
  for (auto _ : state) {
    parts = page.Parts().PartCount();
    for (int i = 0; i < parts; ++i) benchmark::DoNotOptimize(page.Parts().Part(i));
  }
  state.counters["parts"] = parts;
}
BENCHMARK(BM_ScreenReaderReadsUnchangedPage)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

// The layout's share: the same change, then the box of the page's first text asked for
// once (the page laid out again), no part.
void BM_RelayoutAfterTheChange(benchmark::State& state) {
  const ShownPage page(LargePage(static_cast<int>(state.range(0))));
  html::Element* body = page.Body();
  if (!body) return state.SkipWithError("no page");
  IHTMLElement* first = nullptr;
  for (const auto& child : body->Children())
    if (html::As<html::Element>(child.get())) {
      html::QueryNode(*child, IID_IHTMLElement, reinterpret_cast<void**>(&first));
      break;
    }
  if (!first) return state.SkipWithError("no element");
  int toggle = 0;
  for (auto _ : state) {
    body->SetAttribute(u"data-read", toggle++ % 2 ? u"1" : u"0");
    benchmark::DoNotOptimize(vcl::ElementClientBox(first));
  }
  first->Release();
}
BENCHMARK(BM_RelayoutAfterTheChange)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PageTreeWalk(benchmark::State& state) {
  const ShownPage page(LargePage(static_cast<int>(state.range(0))));
  html::Element* body = page.Body();
  if (!body) return state.SkipWithError("no page");
  for (auto _ : state) {
    std::size_t text = 0;
    std::unordered_map<std::u16string, std::u16string> labels;
    html::ForEachDescendant(*body, [&](const html::Node& node) {
      if (const auto* t = html::As<html::Text>(const_cast<html::Node*>(&node))) text += t->Data().size();
      const auto* e = html::As<html::Element>(const_cast<html::Node*>(&node));
      if (e && e->Is(html::Tag::Label))
        if (const std::u16string* target = e->GetAttribute(u"for")) labels.emplace(*target, e->TextContent());
    });
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_PageTreeWalk)->Arg(0)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void GumboWalk(const GumboNode* node, std::size_t& text, std::unordered_map<std::string, std::string>& labels) {
  if (node->type == GUMBO_NODE_TEXT) {
    text += std::string(node->v.text.text).size();
    return;
  }
  if (node->type != GUMBO_NODE_ELEMENT) return;
  const GumboElement& element = node->v.element;
  if (element.tag == GUMBO_TAG_LABEL)
    if (const GumboAttribute* target = gumbo_get_attribute(&element.attributes, "for")) {
      std::string content;
      for (unsigned i = 0; i < element.children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
        if (child->type == GUMBO_NODE_TEXT) content += child->v.text.text;
      }
      labels.emplace(target->value, content);
    }
  for (unsigned i = 0; i < element.children.length; ++i)
    GumboWalk(static_cast<const GumboNode*>(element.children.data[i]), text, labels);
}

void BM_GumboWalkOfThePage(benchmark::State& state) {
  const std::string markup = LargePage(static_cast<int>(state.range(0)));
  GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, markup.data(), markup.size());
  for (auto _ : state) {
    std::size_t text = 0;
    std::unordered_map<std::string, std::string> labels;
    GumboWalk(out->root, text, labels);
    benchmark::DoNotOptimize(text);
  }
  gumbo_destroy_output(&kGumboDefaultOptions, out);
}
BENCHMARK(BM_GumboWalkOfThePage)->Arg(0)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// A tree of `n` shown nodes (100 roots with their children expanded); every part's index
// asked for by its key.
void BM_TreePartsFoundByKey(benchmark::State& state) {
  bench::StartOffscreenApp();
  vcl::Application->Initialize();
  const auto n = static_cast<int>(state.range(0));
  auto* form = vcl::New<vcl::TForm>(vcl::Application);
  form->SetBounds(0, 0, 400, 600);
  auto* tree = new vcl::TTreeView(form);
  tree->SetParent(form);
  tree->SetAlign(vcl::alClient);
  for (int root = 0; root < 100; ++root) {
    vcl::TTreeNode* parent = tree->Items().Add(nullptr, u"Phase " + std::u16string(1, u'A' + root % 26));
    for (int i = 1; i < n / 100; ++i) tree->Items().AddChild(parent, u"Tool");
    parent->Expand(false);
  }
  form->Show();
  const std::unique_ptr<vcl::IAccessibleParts> parts = vcl::MakeParts(*tree);
  if (!parts) return state.SkipWithError("the tree tells no parts");
  for (auto _ : state) {
    const int count = parts->PartCount();
    for (int i = 0; i < count; ++i) benchmark::DoNotOptimize(parts->PartIndex(parts->PartKey(i)));
  }
  state.counters["shown"] = parts->PartCount();
  delete form;
}
BENCHMARK(BM_TreePartsFoundByKey)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
