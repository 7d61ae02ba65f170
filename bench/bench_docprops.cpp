// Listing 200 template packages of about 1 MB each through the template metadata cache:
// cold (every package's contents read up to its summary) and warm (answered from the
// cache after one file-time check each), against reading every contents part in full.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/document/DocumentProperties.h"
#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"

namespace {

// Writes the packages to a temporary folder once per process and times three ways of going through
// them. Folder() hands the same files to each benchmark, while CDocumentProperties::m_mapDocProps
// is the state that separates cold from warm: the cold run empties it in every iteration, the warm
// run empties and refills it once before timing. The last benchmark bypasses the map and reads
// through CUnZip.
constexpr int kTemplates = 200;

// Owns the files on disk: the constructor writes them and the destructor deletes the whole folder,
// which for the static instance in Folder() happens at process exit.
class TemplateFolder {
 public:
  TemplateFolder() {
    // The process id keeps two simultaneous runs apart; with a shared name, the first to finish
    // would delete the other's files.
    m_folder = std::filesystem::temp_directory_path() / ("lv_bench_docprops_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
    // The fixed seed gives the same filler on every run, so timings compare like with like.
    std::mt19937 random(7);
    for (int i = 0; i < kTemplates; ++i) {
      // Letters at random compress little, so the package stays near 1 MB.
      std::string filler;
      filler.reserve(1 << 20);
      while (filler.size() < (1u << 20)) filler += static_cast<char>('a' + random() % 26);
      // The Summary element comes before the large Body, so a reader that stops after the summary
      // can skip nearly all of the part.
      const std::string contents =
          "<?xml version=\"1.0\"?>\n<Project><Document id=\"1\"><TemplateKey>TK" + std::to_string(i) +
          "</TemplateKey><Summary id=\"2\"><CreatedBy>Ann</CreatedBy><Created>2023-03-14 15:30:00</Created>"
          "<Category>Lean</Category><Keywords>k</Keywords><Description>Template " +
          std::to_string(i) + "</Description></Summary><Body>" + filler + "</Body></Document></Project>";
      const std::u16string path = groundwork::FromUtf8((m_folder / ("t" + std::to_string(i) + ".lvt")).string());
      groundwork::CZip zip;
      zip.Open(path.c_str(), false);
      zip.AddPart(u"Contents.xml", contents.data(), static_cast<unsigned>(contents.size()));
      zip.Close();
      m_paths.push_back(path);
    }
  }
  ~TemplateFolder() { std::filesystem::remove_all(m_folder); }
  const std::vector<std::u16string>& Paths() const { return m_paths; }

 private:
  std::filesystem::path m_folder;
  std::vector<std::u16string> m_paths;
};

// The first call pays for writing all packages, so each benchmark has to reach it before its timed
// loop starts.
const TemplateFolder& Folder() {
  static const TemplateFolder folder;
  return folder;
}

// Each path gets a new CDocumentProperties, so only the static map can carry anything from one
// pass to the next.
void ListAll() {
  for (const std::u16string& path : Folder().Paths()) {
    CDocumentProperties props;
    benchmark::DoNotOptimize(props.Open(path.c_str()));
  }
}

void BM_ListTemplatesCold(benchmark::State& state) {
  Folder();
  for (auto _ : state) {
    // Cleared inside the loop, since otherwise only the first iteration would be cold. The
    // operating system's own file cache is not touched.
    CDocumentProperties::m_mapDocProps.clear();
    ListAll();
  }
  state.SetItemsProcessed(state.iterations() * kTemplates);
}
BENCHMARK(BM_ListTemplatesCold)->Unit(benchmark::kMillisecond);

void BM_ListTemplatesWarm(benchmark::State& state) {
  // Clearing and then listing once gives the same starting state whether or not the cold benchmark
  // ran before, and also creates the files outside the timing.
  CDocumentProperties::m_mapDocProps.clear();
  ListAll();
  for (auto _ : state) ListAll();
  state.SetItemsProcessed(state.iterations() * kTemplates);
}
BENCHMARK(BM_ListTemplatesWarm)->Unit(benchmark::kMillisecond);

// The reference: every contents part inflated in full.
void BM_ReadWholeContents(benchmark::State& state) {
  Folder();
  std::vector<char> buffer;
  for (auto _ : state) {
    for (const std::u16string& path : Folder().Paths()) {
      groundwork::CUnZip zip;
      zip.Open(path.c_str());
      // Part 0 is Contents.xml, the one part the constructor adds to each package.
      const int size = zip.GetPartSize(0);
      // The buffer lives outside the loops, so its memory is reused and allocation hardly enters
      // the time.
      buffer.resize(static_cast<std::size_t>(size));
      benchmark::DoNotOptimize(zip.GetPart(0, buffer.data(), size));
      zip.Close();
    }
  }
  state.SetItemsProcessed(state.iterations() * kTemplates);
}
BENCHMARK(BM_ReadWholeContents)->Unit(benchmark::kMillisecond);

}  // namespace
