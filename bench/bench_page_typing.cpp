// A run of typing into a form field of a page in the running program: the main window on a
// copy of the sample, the project charter's one-line "Sponsor" field clicked, and 1,000 to
// 16,000 characters typed into it as key events to the page's widget, each followed by the
// timers due in a typist's pause and the program's idle pass: words and spaces (second
// argument 1), or one word that grows with every key (0), as a long number or address. The
// figures are the heap the run keeps per character typed ("kept_per_char", bytes, after
// a first 100 characters that make what every later key reuses), and what is still kept
// after one Ctrl+Z has taken the run back ("after_undo_per_char"). There is no outside
// baseline: the floor is the text itself, two bytes a character in the page's text node.
// Besides it the run keeps the undo step's copy of the typed text, the layout's UTF-8 copy
// and the edit context's text map (a unit and an offset a character); what the run makes
// once (caches, the layout's index reaching a new size) weighs most in the shorter runs.
// The aim: a figure within a few times the text that stays flat as the run grows. The time
// is the run's (divided by the count: the time a key); "cpu_ms_per_key" is the process's
// processor time a key, paints included.
// The outside floor: a Qt line edit of the field's width in a window of its own, typed the
// same keys, each followed by the events it makes (its repaint among them); aim: a key of
// the page's field within 2 times the line edit's. The runs stop at 16,000 characters: the
// line edit lays its whole line out again at every key, so its run grows with the square of
// the length (some 45 s at 16,000, a quarter of an hour at 64,000), and the longest run of
// the page's own is BM_TypeIntoProjectName's.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <string>

#include "bench/ProgramBench.h"
#include "groundwork/ResourceUtil.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/projecttree/ProjectMgr.h"
#include "platform/base/Utf.h"
#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/PageAccessibility.h"
#include "presenters/application/CommandLineParser.h"

namespace {

constexpr int kWarmUp = 100;
constexpr std::uint32_t kKeyPauseMs = 120;
constexpr char16_t kSponsor[] = u"AD5780DD-A7B6-5920-A6B7-07E3ED09290B";
constexpr char16_t kProjectName[] = u"F31279CC-2EDD-52AE-87A2-18AB2637C55F";

// A fresh copy of the sample for each run.
std::string CopyOfSample() {
  static int copies = 0;
  const std::string sample = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "samples/Demo.lvp";
  const std::string copy = bench::ProgramScratch().path + "Demo" + std::to_string(++copies) + ".lvp";
  std::filesystem::copy_file(sample, copy, std::filesystem::copy_options::overwrite_existing);
  return copy;
}

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The processor time of the whole process, in milliseconds.
double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void Pass(TMainForm& main) {
  vcl::Application->ProcessMessages();
  main.Perform(kIdlePassMessage, 0, 0);
}

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

// The key of the typed run's i-th character.
void SendLetter(QWidget* target, int i, bool words) {
  static const char16_t kText[] = u"the quick brown fox jumps over a lazy dog and runs far away ";
  const char16_t c = words ? kText[i % (std::size(kText) - 1)] : char16_t(u'a' + i % 26);
  SendKey(target, c == u' ' ? Qt::Key_Space : Qt::Key_A + (c - u'a'), Qt::NoModifier, QString(QChar(c)));
}

// A typist's key: its events, the program's timers due in the pause after it, the idle pass.
void TypeLetter(TMainForm& main, QWidget* target, int i, bool words) {
  SendLetter(target, i, words);
  vcltest::Advance(kKeyPauseMs);
  Pass(main);
}

html::Element* Field(vcl::TCppWebBrowser& browser, const char16_t* id) {
  html::Node* page = html::NodeFromInterface(browser.Document());
  return page ? page->OwnerDocument().FindById(id) : nullptr;
}

// The middle of the field, in the page window's client coordinates.
bool FieldPoint(vcl::TCppWebBrowser& browser, const char16_t* id, vcl::TPoint& at) {
  html::Element* field = Field(browser, id);
  void* out = nullptr;
  if (!field || html::QueryNode(*field, IID_IHTMLElement, &out) != S_OK) return false;
  auto* element = static_cast<IHTMLElement*>(out);
  const vcl::TRect box = vcl::ElementClientBox(element);
  element->Release();
  at = {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
  return box.Width() > 0;
}

// The main window on a fresh copy of the sample, the charter open and the field `id`
// clicked; null when the field does not show. `view` is the charter's view, `target` the
// widget the keys go to.
TMainForm* StartInCharterField(const char16_t* id, THtmlView*& view, QWidget*& target) {
  const std::string project = CopyOfSample();
  SetProgramCommandLine(presenters::JoinCommandLine({u"lv", u"-nosplash", platform::FromUtf8(project)}));
  TMainForm* main = bench::StartProgram();
  TProjectManager* tree = main->GetProjectManager();
  if (vcl::TTreeNode* node = tree->FindNodeByText(u"Project Charter")) tree->OpenNode(node);
  Pass(*main);
  view = dynamic_cast<THtmlView*>(main->ActiveMDIChild());
  vcl::TPoint at;
  if (!view || !FieldPoint(*view->wbBrowser, id, at)) return nullptr;
  vcltest::PhysicalClick(*view->wbBrowser->ServerWindow(), at);
  Pass(*main);
  target = vcl::peer::WidgetOf(vcltest::KeyTarget());
  return main;
}

void TypeIntoField(benchmark::State& state, const char16_t* id) {
  bench::EnsureProgramEnvironment();
  const int count = static_cast<int>(state.range(0));
  const bool words = state.range(1) != 0;
  double kept = 0, afterUndo = 0, cpuPerKey = 0;
  for (auto _ : state) {
    state.PauseTiming();
    THtmlView* view = nullptr;
    QWidget* target = nullptr;
    TMainForm* main = StartInCharterField(id, view, target);
    if (!main) {
      state.SkipWithError("the charter's field is not shown");
      break;
    }
    // The first keys make what every later key reuses (fonts, caches, the first record).
    for (int i = 0; i < kWarmUp; ++i) TypeLetter(*main, target, i, words);
    malloc_trim(0);
    const std::size_t before = HeapInUse();
    state.ResumeTiming();
    const double cpu = CpuMs();
    for (int i = 0; i < count; ++i) TypeLetter(*main, target, i, words);
    cpuPerKey += (CpuMs() - cpu) / count;
    state.PauseTiming();
    malloc_trim(0);
    kept += (static_cast<double>(HeapInUse()) - static_cast<double>(before)) / count;
    SendKey(target, Qt::Key_Z, Qt::ControlModifier, QString(QChar(char16_t(26))));
    Pass(*main);
    if (html::Element* field = Field(*view->wbBrowser, id); !field || field->TextContent().size() >= size_t(count))
      state.SkipWithError("the undo took nothing back");
    malloc_trim(0);
    afterUndo += (static_cast<double>(HeapInUse()) - static_cast<double>(before)) / count;
    vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);  // the typing is not saved
    bench::EndProgram(main);
    SetProgramCommandLine(u"");
    state.ResumeTiming();
  }
  state.counters["kept_per_char"] = kept / static_cast<double>(state.iterations());
  state.counters["after_undo_per_char"] = afterUndo / static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_key"] = cpuPerKey / static_cast<double>(state.iterations());
}

void BM_TypeIntoPageField(benchmark::State& state) { TypeIntoField(state, kSponsor); }
// The lengths the runs and their floor share.
constexpr int64_t kRunLengths[] = {1000, 4000, 16000};

BENCHMARK(BM_TypeIntoPageField)
    ->ArgsProduct({{std::begin(kRunLengths), std::end(kRunLengths)}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The charter's "Project name", which holds the sample's name before the typing: 100,000
// characters of words typed at its end.
void BM_TypeIntoProjectName(benchmark::State& state) { TypeIntoField(state, kProjectName); }
BENCHMARK(BM_TypeIntoProjectName)->Args({100000, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

// A long text in the charter's "Project name": the field is clicked, 10,000 to 160,000
// characters are pasted into it, and then, with nothing typed in between, the program's
// idle passes run ("us_per_idle_pass": the application's, its idle handlers and action
// updates; "us_per_idle_message": the main window's pass asked for at once, which also
// asks whether the view may be left), then keys are typed at the text's end, each
// followed by the timers of a typist's pause and a pass ("us_per_key"). Second argument:
// the clipboard still holds the pasted text (1) or a short copy (0). Aim: a pass with
// nothing changed costs the same at every length, and a key no more than a few times the
// line edit's at the same length (BM_LongLineEditFloor), both flat as the text doubles.
constexpr int kLongPasses = 200;
constexpr int kLongKeys = 100;

void BM_IdlePassInLongField(benchmark::State& state) {
  bench::EnsureProgramEnvironment();
  const auto length = static_cast<std::size_t>(state.range(0));
  const bool keepClipboard = state.range(1) != 0;
  double passUs = 0, messageUs = 0, keyUs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    THtmlView* view = nullptr;
    QWidget* target = nullptr;
    TMainForm* main = StartInCharterField(kProjectName, view, target);
    if (!main) {
      state.SkipWithError("the charter's field is not shown");
      break;
    }
    SendKey(target, Qt::Key_End, Qt::NoModifier, QString());
    std::u16string text;
    for (std::size_t i = 0; text.size() < length; ++i) text += i % 7 == 6 ? u' ' : char16_t(u'a' + i % 26);
    vcl::Clipboard().SetAsText(text);
    Pass(*main);  // the paste command follows the clipboard
    SendKey(target, Qt::Key_V, Qt::ControlModifier, QString(QChar(char16_t(22))));
    for (int i = 0; i < 3; ++i) Pass(*main);
    if (!keepClipboard) vcl::Clipboard().SetAsText(u"a short copy");
    Pass(*main);
    html::Element* field = Field(*view->wbBrowser, kProjectName);
    if (!field || field->TextContent().size() < length) {
      const std::string why =
          "the paste did not fill the field: " + std::to_string(field ? field->TextContent().size() : 0) +
          " characters";
      state.SkipWithError(why.c_str());
      break;
    }
    state.ResumeTiming();
    const auto passStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kLongPasses; ++i) vcl::Application->DoIdle();
    passUs +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - passStart).count() / kLongPasses;
    const auto messageStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kLongPasses; ++i) main->Perform(kIdlePassMessage, 0, 0);
    messageUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - messageStart).count() /
                 kLongPasses;
    const auto keyStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kLongKeys; ++i) TypeLetter(*main, target, i, true);
    keyUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - keyStart).count() / kLongKeys;
    state.PauseTiming();
    vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);  // the typing is not saved
    bench::EndProgram(main);
    SetProgramCommandLine(u"");
    state.ResumeTiming();
  }
  state.counters["us_per_idle_pass"] = passUs / static_cast<double>(state.iterations());
  state.counters["us_per_idle_message"] = messageUs / static_cast<double>(state.iterations());
  state.counters["us_per_key"] = keyUs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdlePassInLongField)
    ->ArgsProduct({{10000, 40000, 160000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The floor of the row above: a Qt line edit holding as many characters, the events it has
// waiting delivered with nothing typed ("us_per_idle_pass"), then keys typed at its end,
// each followed by the events it makes, its repaint among them ("us_per_key").
void BM_LongLineEditFloor(benchmark::State& state) {
  bench::EnsureProgramEnvironment();
  const auto length = static_cast<std::size_t>(state.range(0));
  double passUs = 0, keyUs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    edit->setMaxLength(1 << 24);
    edit->setFixedWidth(240);
    layout->addWidget(edit);
    window.resize(400, 100);
    window.show();
    edit->setFocus();
    QString text;
    for (std::size_t i = 0; static_cast<std::size_t>(text.size()) < length; ++i)
      text += i % 7 == 6 ? QChar(u' ') : QChar(char16_t(u'a' + i % 26));
    edit->setText(text);
    edit->end(false);
    QApplication::processEvents();
    state.ResumeTiming();
    const auto passStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kLongPasses; ++i) QApplication::processEvents();
    passUs +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - passStart).count() / kLongPasses;
    const auto keyStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kLongKeys; ++i) {
      SendLetter(edit, i, true);
      QApplication::processEvents();
    }
    keyUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - keyStart).count() / kLongKeys;
  }
  state.counters["us_per_idle_pass"] = passUs / static_cast<double>(state.iterations());
  state.counters["us_per_key"] = keyUs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LongLineEditFloor)->Arg(10000)->Arg(40000)->Arg(160000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor: the same keys typed into a Qt line edit as wide as the field, each followed by
// the events it makes, its repaint among them.
void BM_TypeIntoLineEditFloor(benchmark::State& state) {
  bench::EnsureProgramEnvironment();
  const int count = static_cast<int>(state.range(0));
  const bool words = state.range(1) != 0;
  double cpuPerKey = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    edit->setMaxLength(1 << 24);
    edit->setFixedWidth(240);
    layout->addWidget(edit);
    window.resize(400, 100);
    window.show();
    window.activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    for (int i = 0; i < kWarmUp; ++i) {
      SendLetter(edit, i, words);
      QApplication::processEvents();
    }
    state.ResumeTiming();
    const double cpu = CpuMs();
    for (int i = 0; i < count; ++i) {
      SendLetter(edit, i, words);
      QApplication::processEvents();
    }
    cpuPerKey += (CpuMs() - cpu) / count;
  }
  state.counters["cpu_ms_per_key"] = cpuPerKey / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TypeIntoLineEditFloor)
    ->ArgsProduct({{std::begin(kRunLengths), std::end(kRunLengths)}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
