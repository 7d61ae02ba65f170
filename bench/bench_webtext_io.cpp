// The archive writer and Replace All against outside baselines: the writer over a page of
// 200 pictures of 50 KB against base64::encode of the same bytes appended to one string
// (the work an archive cannot avoid); Replace All over pages of 0.5 and 1 MB with 5,000 and
// 10,000 matches (for its growth per doubling).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchScratch.h"
#include "groundwork/Base64.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/io/Htmltext.h"
#include "webtext/io/MhtCreator.h"

namespace {

// Together 200 * 51,200 = 10,240,000 picture bytes, which base64 turns into about 13.7 MB before
// any line breaks.
constexpr int kPictures = 200;
constexpr size_t kPictureBytes = 50 * 1024;

// Byte i is (31 * i + 7 * seed) mod 256, so seed 1 starts 7, 38, 69. As 7 is odd, seeds below 256
// each give different bytes, and no two of the 200 pictures are equal.
std::string Picture(int seed) {
  std::string bytes(kPictureBytes, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 31 + size_t(seed) * 7) & 0xFF);
  return bytes;
}

struct PicturePage {
  PicturePage() {
    std::string page = "<html><body>";
    for (int i = 0; i < kPictures; ++i) {
      const std::string name = "p" + std::to_string(i) + ".png";
      pictures.push_back(Picture(i));
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before a benchmark reads it.
      std::ofstream(folder.path + name, std::ios::binary) << pictures.back();
      page += "<img src=\"" + name + "\">";
    }
    std::ofstream(folder.path + "page.htm", std::ios::binary) << page + "</body></html>";
  }
  bench::CScratchFolder folder;
  std::vector<std::string> pictures;
};

// Built on the first call and shared by both picture benchmarks, so they work on the same bytes;
// the folder object lives until the process exits.
const PicturePage& Pictures() {
  static PicturePage page;
  return page;
}

void BM_MhtCreator200Pictures(benchmark::State& state) {
  const std::u16string path = platform::FromUtf8(Pictures().folder.path + "page.htm");
  for (auto _ : state) {
    auto* creator = new CMhtCreator;
    creator->Init(path.c_str(), u"bench", 0);
    HRESULT hr = creator->Run();
    // Bound by reference, so the text is used before Term and Release.
    const std::string& mht = creator->Get_Mht();
    benchmark::DoNotOptimize(mht.data());
    creator->Term();
    creator->Release();
    if (hr != S_OK) state.SkipWithError("the writer failed");
  }
}
BENCHMARK(BM_MhtCreator200Pictures)->Unit(benchmark::kMillisecond);

void BM_Base64Append200Pictures(benchmark::State& state) {
  const std::vector<std::string>& pictures = Pictures().pictures;
  for (auto _ : state) {
    std::string all;
    for (const std::string& bytes : pictures) {
      base64 encoder;
      // size goes in as the buffer's capacity and comes back as the length written, to which out
      // is then cut.
      int size = encoder.encoded_length(int(bytes.size()));
      std::string out(size_t(size), '\0');
      encoder.encode(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()), out.data(), &size);
      out.resize(size_t(size));
      all += out;
    }
    benchmark::DoNotOptimize(all.data());
  }
}
BENCHMARK(BM_Base64Append200Pictures)->Unit(benchmark::kMillisecond);

// A page of about `bytes` bytes in paragraphs, with `matches` occurrences of "needle".
std::string ReplacePage(size_t bytes, int matches) {
  // matches must not be zero. With 500,000 bytes and 5,000 matches, filler is 100 and the
  // paragraph 88 characters; tags and " needle" add 14, giving 102 per match.
  const size_t filler = bytes / size_t(matches);
  std::string paragraph(filler > 12 ? filler - 12 : 1, 'x');
  for (size_t i = 10; i < paragraph.size(); i += 11) paragraph[i] = ' ';
  std::string page = "<html><body>";
  for (int i = 0; i < matches; ++i) page += "<p>" + paragraph + " needle</p>";
  return page + "</body></html>";
}

void BM_ReplaceAll(benchmark::State& state) {
  const int matches = int(state.range(0));
  const std::string markup = ReplacePage(size_t(matches) * 100, matches);
  for (auto _ : state) {
    // Replacing changes the document, so each iteration loads a fresh one off the clock. Its
    // release at the end of the body is timed.
    state.PauseTiming();
    IHTMLDocument2* loaded = nullptr;
    html::LoadDocument(markup, &loaded);
    auto doc = platform::ComPtr<IHTMLDocument2>::Adopt(loaded);
    doc->put_designMode(ATL::CComBSTR(u"On"));
    state.ResumeTiming();
    CHtmlFindReplaceHelper helper(doc.get());
    FINDREPLACEINFO info{false, true, true};
    int replaced = 0;
    while (helper.OnReplaceData(u"needle", u"thread", &info, false)) ++replaced;
    // One short is accepted: of 500 matches, 499 pass and 498 fail.
    if (replaced < matches - 1) state.SkipWithError("too few replacements");
  }
}
BENCHMARK(BM_ReplaceAll)->Arg(500)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
