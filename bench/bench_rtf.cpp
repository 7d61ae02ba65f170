// Rich text: 1,000 node texts in the diagram's centred RTF frame read and laid out at a
// fixed width with real font metrics, against QTextDocument laying out the same plain
// texts at that width; and reading RTF documents of 256 KB to 1 MB (growth per doubling).

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/RecordingSurface.h"
#include "platform/text/RichLayout.h"
#include "platform/text/RtfReader.h"

namespace {

constexpr int kTexts = 1000;
constexpr int kWidthTwips = 2880;  // two inches
constexpr double kWidthPixels = kWidthTwips / 15.0;

const char kFrame[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil "
    "Tahoma;}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard\\sl240\\slmult1\\qc\\cf1\\f0\\fs16 ";

std::string Plain(int i) {
  static const char* words[] = {"Reduce", "waiting", "time", "in",     "the", "clinic", "by",
                                "half",   "within",  "six",  "months", "for", "all",    "patients"};
  std::string s;
  for (int k = 0; k < 6 + i % 9; ++k) {
    if (k) s += ' ';
    s += words[(i * 7 + k * 3) % 14];
  }
  return s;
}

// The frame with every character escaped, as the diagram import writes it.
std::string Framed(const std::string& plain) {
  std::string s = kFrame;
  for (char c : plain) s += c == ' ' ? std::string(" ") : "\\u" + std::to_string(int(c)) + "?";
  return s + "\\f1\\par}";
}

void EnsureApp() {
  static int argc = 1;
  static char name[] = "bench_rtf";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

void BM_NodeTextsReadAndLaidOut(benchmark::State& state) {
  std::vector<std::string> texts;
  for (int i = 0; i < kTexts; ++i) texts.push_back(Framed(Plain(i)));
  gfx::RecordingSurface reference(gfx::DeviceInfo::Plain(100, 100), gfx::TextMetricsKind::Font);
  rtf::RichLayout layout(reference);
  rtf::FormatRequest request;
  request.rect = {0, 0, kWidthTwips, 14400};
  request.page = request.rect;
  for (auto _ : state) {
    int64_t height = 0;
    for (const std::string& t : texts) {
      rtf::RichText text;
      rtf::ReadRtf(t, text);
      height += layout.Format(text, request).used.bottom;
    }
    benchmark::DoNotOptimize(height);
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_NodeTextsReadAndLaidOut)->Unit(benchmark::kMillisecond);

void BM_QTextDocumentBaseline(benchmark::State& state) {
  EnsureApp();
  std::vector<QString> texts;
  for (int i = 0; i < kTexts; ++i) texts.push_back(QString::fromStdString(Plain(i)));
  QFont font("DejaVu Sans");
  font.setPointSizeF(8);
  for (auto _ : state) {
    double height = 0;
    for (const QString& t : texts) {
      QTextDocument doc;
      doc.setDefaultFont(font);
      doc.setPlainText(t);
      doc.setTextWidth(kWidthPixels);
      height += doc.documentLayout()->documentSize().height();
    }
    benchmark::DoNotOptimize(height);
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_QTextDocumentBaseline)->Unit(benchmark::kMillisecond);

void BM_ReadLargeRtf(benchmark::State& state) {
  const std::size_t target = static_cast<std::size_t>(state.range(0)) * 1024;
  std::string doc = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}{\\f1 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}";
  for (int i = 0; doc.size() < target; ++i) {
    doc += "\\pard\\qc\\sb60 " + Plain(i) + " {\\b bold\\cf1 red} \\u8364? \\'e9";
    doc += i % 5 ? "\\f1 x\\f0\\par\n" : "\\line\\par\n";
  }
  doc += "}";
  for (auto _ : state) {
    rtf::RichText text;
    rtf::ReadRtf(doc, text);
    benchmark::DoNotOptimize(text.Length());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(doc.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadLargeRtf)->RangeMultiplier(2)->Range(256, 1024)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
