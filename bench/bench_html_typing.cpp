// One key typed into a form page in design mode, through the input route (the key's
// events, the mutation and its undo record, then the layout brought up to date by the
// caret's place), against one full layout of the same page; for 250 to 2,000 rows, so
// that the growth per doubling shows. The keys (a character, then a backspace, in turn)
// go into a short cell of a column whose widths its longer cells make, so that the
// table's columns stay as they are; a character that widens its column's widest word
// lays the table out again and is measured apart. (Painting of the dirty area belongs to the paint
// step and is not part of this figure.) And a run of 10,000 to 40,000 characters typed into
// one cell, its undo history kept, against QTextDocument typing the same run with its own
// undo stack: the time of the run and the history's bytes per character.
#include <benchmark/benchmark.h>

#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <string>

#include "bench/OffscreenApp.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/dom/Editing.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/layout/FixedMetricsLayout.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"

namespace {

// `shortRow`'s text cell holds "a cell" (none when -1).
std::string FormPage(int rows, int shortRow = -1) {
  std::string s = "<html><body><table border=1 cellpadding=2 cellspacing=0 width=700>";
  for (int r = 0; r < rows; ++r) {
    s += "<tr><td>Row " + std::to_string(r) + "</td><td><input size=10 value=x></td>";
    s += "<td id=t" + std::to_string(r) + ">" + (r == shortRow ? "a cell" : "some text in a cell") +
         "</td><td><input type=checkbox></td><td>" + std::to_string(r * 7) + "</td></tr>";
  }
  return s + "</table></body></html>";
}

enum class Keys { InTheColumnsWidths, WideningTheColumn };
enum class Relayout { AfterEachKey, Never };
constexpr WORD kBackspace = 0x08;

// `Relayout::AfterEachKey`: the layout is brought up to date after each key (the whole
// figure); without, the route's own share (events, mutation, undo record) shows alone.
void Typing(benchmark::State& state, Keys keys, Relayout relayout) {
  int rows = int(state.range(0));
  const bool widening = keys == Keys::WideningTheColumn;
  html::browser::HtmlBrowser browser;
  html::FixedMetricsLayout* shown = nullptr;
  browser.SetLayoutFactory([&](html::Document& doc, int w, int h, html::browser::PictureReader) {
    auto l = std::make_unique<html::FixedMetricsLayout>(doc, w, h);
    shown = l.get();
    return l;
  });
  const int shortRow = rows / 2;
  browser.Load(FormPage(rows, shortRow), u"about:blank", false);
  html::Document& doc = html::NodeFromInterface(browser.Document())->OwnerDocument();
  doc.SetDesignMode(true);
  std::u16string id = u"t";
  for (char c : std::to_string(widening ? shortRow + 1 : shortRow)) id.push_back(char16_t(c));
  html::Element* cell = doc.FindById(id);
  POINT at{0, 0};
  shown->layout.CaretLocation(*cell->FirstChild(), widening ? 4 : 1, at);
  browser.Input().Click(at.x, at.y + 4);
  const int layouts = shown->layout.LayoutCount();
  const size_t cells = shown->layout.CellLayoutCount();
  bool typed = false;
  for (auto _ : state) {
    if (widening || !typed)
      browser.Input().TypeText(u"x");
    else
      browser.Input().PressKey(kBackspace);
    typed = !typed;
    if (relayout == Relayout::Never) continue;
    POINT where{0, 0};
    shown->layout.CaretLocation(*cell->FirstChild(), 1, where);
    benchmark::DoNotOptimize(where);
  }
  state.counters["layouts/key"] = double(shown->layout.LayoutCount() - layouts) / double(state.iterations());
  state.counters["cells/key"] = double(shown->layout.CellLayoutCount() - cells) / double(state.iterations());
}

void TypeOneCharacter(benchmark::State& state) { Typing(state, Keys::InTheColumnsWidths, Relayout::AfterEachKey); }
void TypeOneCharacterRouteOnly(benchmark::State& state) { Typing(state, Keys::InTheColumnsWidths, Relayout::Never); }
void TypeWideningCharacter(benchmark::State& state) { Typing(state, Keys::WideningTheColumn, Relayout::AfterEachKey); }

void FullLayout(benchmark::State& state) {
  int rows = int(state.range(0));
  html::Ref<html::Document> doc = html::ParseDocument(FormPage(rows, rows / 2));
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(800, 600));
  for (auto _ : state) {
    html::LitehtmlLayout layout(*doc, surface, 800, 600);
    layout.ensureLayout();
    benchmark::DoNotOptimize(layout.LayoutCount());
  }
}

// One run of `state.range(0)` characters into one cell through the input route.
void TypeARun(benchmark::State& state) {
  const int n = int(state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto browser = std::make_unique<html::browser::HtmlBrowser>();
    html::FixedMetricsLayout* shown = nullptr;
    browser->SetLayoutFactory([&](html::Document& doc, int w, int h, html::browser::PictureReader) {
      auto l = std::make_unique<html::FixedMetricsLayout>(doc, w, h);
      shown = l.get();
      return l;
    });
    browser->Load(FormPage(4), u"about:blank", false);
    html::Document& doc = html::NodeFromInterface(browser->Document())->OwnerDocument();
    doc.SetDesignMode(true);
    html::Element* cell = doc.FindById(u"t2");
    POINT at{0, 0};
    shown->layout.CaretLocation(*cell->FirstChild(), 4, at);
    browser->Input().Click(at.x, at.y + 4);
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) browser->Input().TypeText(u"x");
    state.PauseTiming();
    bytes = html::EditingOf(doc).Undo().UndoBytes();
    browser.reset();
    state.ResumeTiming();
  }
  state.counters["undo bytes/char"] = double(bytes) / n;
}

// The same run into a QTextDocument with its undo stack on.
void TypeARunQt(benchmark::State& state) {
  bench::StartOffscreenApp();
  const int n = int(state.range(0));
  for (auto _ : state) {
    QTextDocument document(QStringLiteral("some text in a cell"));
    document.setUndoRedoEnabled(true);
    QTextCursor cursor(&document);
    cursor.setPosition(4);
    for (int i = 0; i < n; ++i) cursor.insertText(QStringLiteral("x"));
    benchmark::DoNotOptimize(document.availableUndoSteps());
  }
}

}  // namespace

BENCHMARK(TypeARun)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeARunQt)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeOneCharacter)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeOneCharacterRouteOnly)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeWideningCharacter)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(FullLayout)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
