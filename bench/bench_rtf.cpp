// Rich text: 1,000 node texts in the diagram's centred RTF frame read and laid out at a
// fixed width with real font metrics, against QTextDocument laying out the same plain
// texts at that width; one unbroken word of 8,000 to 64,000 letters (a shape's text that
// never breaks) laid out at that width, against FreeType measuring the same word's glyph
// advances once, the least any layout of it does (aim: a ratio of at most 10 at every
// length, growing about 2 a doubling as the baseline does), and against QTextLayout
// breaking the same word anywhere at that width (which grows with the square of the word);
// and reading RTF documents of 256 KB to 1 MB (growth per doubling).

#include <benchmark/benchmark.h>
#include <ft2build.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QGuiApplication>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include FT_FREETYPE_H
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/RecordingSurface.h"
#include "platform/text/RichLayout.h"
#include "platform/text/RtfReader.h"

namespace {

constexpr int kTexts = 1000;
constexpr int kWidthTwips = 2880;  // two inches
// A twip is 1/1440 inch, so at 96 pixels an inch 15 twips make one pixel: 2880 / 15 = 192 pixels
// for the Qt baselines.
constexpr double kWidthPixels = kWidthTwips / 15.0;

const char kFrame[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil "
    "Tahoma;}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard\\sl240\\slmult1\\qc\\cf1\\f0\\fs16 ";

// Gives text i 6 to 14 words. The step of 3 shares no factor with 14, so no word repeats within a
// text: i = 1 takes indices 7, 10, 13, 2, 5, 8, 11, "half months patients time clinic within for".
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

// QGuiApplication keeps references to argc and argv, so both are static and outlive this call. The
// platform is chosen while the application is constructed, so the variable must be set first;
// later calls find the instance and construct nothing.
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
      // Built anew for each text, as the Qt baseline builds its QTextDocument, so construction and
      // parsing are both timed.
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

std::string Word(int64_t letters) {
  std::string word;
  for (int64_t i = 0; i < letters; ++i) word += static_cast<char>('a' + i % 26);
  return word;
}

void BM_LongWordLaidOut(benchmark::State& state) {
  rtf::RichText text;
  rtf::CharFormat format;
  format.height = 160;
  const std::string word = Word(state.range(0));
  text.Replace(0, 0, std::u16string(word.begin(), word.end()), format);
  gfx::RecordingSurface reference(gfx::DeviceInfo::Plain(100, 100), gfx::TextMetricsKind::Font);
  rtf::RichLayout layout(reference);
  rtf::FormatRequest request;
  // Tall enough that height doesn't limit the layout: even 64,000 lines of one letter would leave
  // 1,562 twips for each.
  request.rect = {0, 0, kWidthTwips, 100000000};
  request.page = request.rect;
  for (auto _ : state) benchmark::DoNotOptimize(layout.Format(text, request).used.bottom);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
// Range yields both ends and the powers of two between them: 8000, 8192, 16384, 32768 and 64000.
// Growth per doubling is therefore exact only from 8192 to 32768.
BENCHMARK(BM_LongWordLaidOut)->RangeMultiplier(2)->Range(8000, 64000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LongWordFreeTypeBaseline(benchmark::State& state) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // FreeType returns 0 on success, and || opens the face only once the library exists. A missing
  // font skips the benchmark with a message before the timing loop starts.
  if (FT_Init_FreeType(&library) || FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face)) {
    state.SkipWithError("DejaVu Sans is not installed");
    return;
  }
  // Sizes are in 1/64 point, so 8 * 64 is 8 points, and a width of 0 means the same as the height.
  FT_Set_Char_Size(face, 0, 8 * 64, 96, 96);
  const std::string word = Word(state.range(0));
  for (auto _ : state) {
    FT_Pos advance = 0;
    // Each letter's glyph is loaded again although only 26 differ, so the cost grows with the
    // word. A load that fails adds nothing to the sum.
    for (char c : word)
      if (!FT_Load_Glyph(face, FT_Get_Char_Index(face, static_cast<unsigned char>(c)), FT_LOAD_DEFAULT))
        advance += face->glyph->advance.x;
    benchmark::DoNotOptimize(advance);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongWordFreeTypeBaseline)
    ->RangeMultiplier(2)
    ->Range(8000, 64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_LongWordQTextLayoutBaseline(benchmark::State& state) {
  EnsureApp();
  QFont font("DejaVu Sans");
  font.setPointSizeF(8);
  const QString word = QString::fromStdString(Word(state.range(0)));
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (auto _ : state) {
    QTextLayout layout(word, font);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width decides how much text this line takes, so it has to be set before the height is
      // read or the next line created.
      line.setLineWidth(kWidthPixels);
      height += line.height();
    }
    layout.endLayout();
    benchmark::DoNotOptimize(height);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongWordQTextLayoutBaseline)
    ->RangeMultiplier(2)
    ->Range(8000, 64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ReadLargeRtf(benchmark::State& state) {
  const std::size_t target = static_cast<std::size_t>(state.range(0)) * 1024;
  std::string doc = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}{\\f1 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}";
  // Stops at the first paragraph that reaches the target, so the size overshoots by less than one
  // paragraph plus the closing brace.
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
