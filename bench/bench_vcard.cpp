// The vCard reader over files of 10,000 and 20,000 cards (the growth per doubling shows
// whether it stays linear) against reading the same file and splitting it into lines, the
// least any reader has to do.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "groundwork/VCardUtil.h"
#include "platform/base/Utf.h"

namespace {

std::string Cards(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    text += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Member" + n + ";Pat\r\nFN:Pat Member" + n +
            "\r\nORG:Acme;Quality\r\nTITLE:Engineer\r\nROLE:Member\r\nTEL;TYPE=WORK,PREF,VOICE:+1 555 0" + n +
            "\r\nTEL;TYPE=CELL,VOICE:+1 555 9" + n + "\r\nADR;TYPE=WORK:;;" + n +
            " Main St;Springfield;IL;62704;\r\nEMAIL;TYPE=INTERNET,PREF:pat" + n +
            "@example.org\r\nNOTE;ENCODING=QUOTED-PRINTABLE:Call first=0D=0A=\r\nMornings only\r\nEND:VCARD\r\n";
  }
  return text;
}

std::string FileOf(int count) {
  const std::string path = "/tmp/bench_vcard_" + std::to_string(count) + ".vcf";
  std::ofstream(path, std::ios::binary) << Cards(count);
  return path;
}

void BM_VCardParser(benchmark::State& state) {
  const std::u16string path = platform::FromUtf8(FileOf(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    groundwork::VCardParser parser;
    parser.ParseFile(path.c_str());
    parser.First();
    benchmark::DoNotOptimize(parser.IsLast());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VCardParser)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The baseline: the file read whole and split into lines.
void BM_ReadAndSplitLines(benchmark::State& state) {
  const std::string path = FileOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      lines.emplace_back(text, start, end - start);
      start = end + 1;
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadAndSplitLines)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
