// The HTML editing model against plain work on the same data: finding an absent word in
// a page of about 1 MB versus a search of the page's text as one string, moving a text
// range by "word" over pages of growing size (the figure per doubling shows the growth),
// and bold over every paragraph of a page with its undo versus wrapping and unwrapping
// the same text nodes through the document model directly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Com.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/html/mshtml/MsHtmlEdit.h"

namespace {

const char* const kWords[] = {"measure", "the",    "process", "before", "changing", "it",       "and",   "record",
                              "every",   "sample", "with",    "its",    "time",     "operator", "shift", "value"};

// `paragraphs` paragraphs of `words` words each.
std::string Page(int paragraphs, int words) {
  std::string s = "<html><body>";
  int k = 0;
  for (int p = 0; p < paragraphs; ++p) {
    s += "<p>";
    for (int w = 0; w < words; ++w, ++k) {
      if (w) s += ' ';
      s += kWords[k % 16];
    }
    s += ".</p>";
  }
  return s + "</body></html>";
}

template <class T>
struct Com {
  T* p = nullptr;
  ~Com() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
  T** Out() { return &p; }
};

struct Bstr {
  explicit Bstr(const char16_t* s) : b(platform::SysAllocString(s)) {}
  ~Bstr() { platform::SysFreeString(b); }
  BSTR b;
};

struct EditPage {
  Com<IHTMLDocument2> doc;
  explicit EditPage(const std::string& markup) { html::LoadDocument(markup, doc.Out()); }
  void BodyRange(Com<IHTMLTxtRange>& r) const {
    Com<IHTMLElement> body;
    doc->get_body(body.Out());
    Com<IHTMLBodyElement> b;
    body->QueryInterface(IID_IHTMLBodyElement, reinterpret_cast<void**>(b.Out()));
    b->createTextRange(r.Out());
  }
  HRESULT Exec(DWORD id) const {
    Com<IOleCommandTarget> c;
    doc->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(c.Out()));
    return c->Exec(&CGID_MSHTML, id, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
  }
};

// About 1 MB of text in paragraphs of 100 words.
constexpr int kMegabyteParagraphs = 1024 * 1024 / 650;

void BM_FindTextAbsent(benchmark::State& state) {
  EditPage page(Page(kMegabyteParagraphs, 100));
  Com<IHTMLTxtRange> r;
  page.BodyRange(r);
  Bstr needle(u"calibration");
  for (auto _ : state) {
    VARIANT_BOOL found = VARIANT_TRUE;
    r->findText(needle.b, 1, LONG(state.range(0)), &found);
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(state.range(0) ? "match case" : "any case");
}
BENCHMARK(BM_FindTextAbsent)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// The baseline: the page's text as one string, searched with the standard library.
void BM_PlainSearchAbsent(benchmark::State& state) {
  EditPage page(Page(kMegabyteParagraphs, 100));
  Com<IHTMLTxtRange> r;
  page.BodyRange(r);
  BSTR text = nullptr;
  r->get_text(&text);
  const std::u16string hay(text, platform::SysStringLen(text));
  platform::SysFreeString(text);
  const std::u16string needle = u"calibration";
  for (auto _ : state) benchmark::DoNotOptimize(hay.find(needle));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(hay.size() * 2));
}
BENCHMARK(BM_PlainSearchAbsent)->Unit(benchmark::kMillisecond);

// The first search after a change of the page: the rendered text is mapped again.
void BM_FindTextAfterChange(benchmark::State& state) {
  EditPage page(Page(kMegabyteParagraphs, 100));
  Com<IHTMLTxtRange> r, edit;
  page.BodyRange(r);
  page.BodyRange(edit);
  edit->collapse(VARIANT_TRUE);
  Bstr needle(u"calibration"), x(u"x"), empty(u"");
  for (auto _ : state) {
    edit->put_text(x.b);
    VARIANT_BOOL found = VARIANT_TRUE;
    r->findText(needle.b, 1, 0, &found);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindTextAfterChange)->Unit(benchmark::kMillisecond);

// Moving from the start to the end of a page of range(0) words: one word at a time, the
// loop a script writes, and the same distance in one move.
template <class F>
void WordMoves(benchmark::State& state, F moveAll) {
  const int words = int(state.range(0));
  EditPage page(Page(words / 100, 100));
  Bstr unit(u"word");
  for (auto _ : state) {
    Com<IHTMLTxtRange> r;
    page.BodyRange(r);
    r->collapse(VARIANT_TRUE);
    benchmark::DoNotOptimize(moveAll(r.p, unit.b));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * words);
}

void BM_WordMovesOneByOne(benchmark::State& state) {
  WordMoves(state, [](IHTMLTxtRange* r, BSTR unit) {
    LONG moved = 1, total = 0;
    while (moved == 1) {
      r->move(unit, 1, &moved);
      total += moved;
    }
    return total;
  });
}
BENCHMARK(BM_WordMovesOneByOne)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

void BM_WordMoveAtOnce(benchmark::State& state) {
  WordMoves(state, [](IHTMLTxtRange* r, BSTR unit) {
    LONG moved = 0;
    r->move(unit, 1000000, &moved);
    return moved;
  });
}
BENCHMARK(BM_WordMoveAtOnce)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

// Bold over range(0) selected paragraphs, then its undo: one Exec 52 and one Exec 43.
void BM_BoldAndUndo(benchmark::State& state) {
  EditPage page(Page(int(state.range(0)), 12));
  for (auto _ : state) {
    page.Exec(IDM_SELECTALL);
    page.Exec(IDM_BOLD);
    page.Exec(IDM_UNDO);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BoldAndUndo)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The baseline: the same changes made through the document model by hand (each
// paragraph's text wrapped in STRONG, then put back). Out of line, so that instruction
// counts (valgrind --tool=callgrind) can be read for it alone.
[[gnu::noinline]] void WrapAndUnwrap(html::Document& doc, const std::vector<html::Ref<html::Text>>& texts) {
  std::vector<html::Ref<html::Element>> wraps;
  for (auto& t : texts) {
    html::Ref<html::Element> w = doc.CreateElement(u"STRONG");
    t->Parent()->InsertBefore(*w, t.get());
    w->AppendChild(*t);
    wraps.push_back(w);
  }
  for (auto& w : wraps) {
    w->Parent()->InsertBefore(*w->FirstChild(), w.get());
    w->Remove();
  }
}

void BM_BoldThroughTheDom(benchmark::State& state) {
  html::Ref<html::Document> doc = html::ParseDocument(Page(int(state.range(0)), 12));
  std::vector<html::Ref<html::Text>> texts;
  html::ForEachDescendant(*doc->Body(), [&](const html::Node& n) {
    if (n.Type() == html::NodeType::Text) texts.emplace_back(static_cast<html::Text*>(const_cast<html::Node*>(&n)));
  });
  for (auto _ : state) WrapAndUnwrap(*doc, texts);
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BoldThroughTheDom)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
