// Zip packages: packing and unpacking a 200 MB mix of parts against Info-ZIP's zip -6 and
// unzip -p on the same data, and the lookup of every part name in archives of 500 and
// 2,000 parts (which must grow linearly, not with the square of the count).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"

namespace {

namespace fs = std::filesystem;

// The data set: 40 parts of 5 MB, XML-like text, incompressible bytes and repetitive
// records, written once per run.
struct DataSet {
  fs::path folder;
  std::vector<std::string> names;

  DataSet() : folder(fs::temp_directory_path() / ("lv-bench-zip-" + std::to_string(::getpid()))) {
    fs::create_directories(folder / "parts");
    // The fixed seed makes std::mt19937_64 give the same numbers in each run, so timings of
    // different runs cover the same data.
    std::mt19937_64 random(20240309);
    constexpr std::size_t kPartSize = 5 * 1024 * 1024;
    for (int i = 0; i < 40; ++i) {
      std::string data;
      // The text loops stop only once the size is reached, so the last line may overshoot by less
      // than its own length; the extra 256 bytes absorb that without a reallocation.
      data.reserve(kPartSize + 256);
      // Over 40 parts the remainder gives 24 XML-like parts (0 to 2), 8 of random bytes (3) and 8
      // of one repeated record (4).
      switch (i % 5) {
        case 0:
        case 1:
        case 2:
          while (data.size() < kPartSize)
            data += "<Value row=\"" + std::to_string(random() % 100000) + "\" x=\"" +
                    std::to_string((random() % 1000000) / 1000.0) + "\">Item " + std::to_string(random() % 97) +
                    "</Value>\n";
          break;
        case 3:
          while (data.size() < kPartSize) {
            const uint64_t word = random();
            data.append(reinterpret_cast<const char*>(&word), sizeof word);
          }
          break;
        default:
          while (data.size() < kPartSize) data += "RelatedDocuments/record;status=open;owner=team;\n";
      }
      // Cuts the overshoot, so that 40 parts of exactly 5 MiB make up the 200 MiB that the
      // benchmarks report.
      data.resize(kPartSize);
      names.push_back("part" + std::to_string(i) + (i % 5 == 3 ? ".bin" : ".xml"));
      std::ofstream(folder / "parts" / names.back(), std::ios::binary) << data;
    }
  }
  // Also removes the archives, which Archive places in the same folder.
  ~DataSet() { fs::remove_all(folder); }

  std::string Archive(const char* name) const { return (folder / name).string(); }
};

// Builds the data set on the first call and removes it at normal program exit. Benchmarks reach it
// before their timed loop, which keeps the writing of the parts out of the measurement.
const DataSet& Data() {
  static const DataSet data;
  return data;
}

void PackWithCZip(const std::string& target) {
  const DataSet& data = Data();
  groundwork::CZip zip;
  zip.Open(groundwork::FromUtf8(target).c_str(), false);
  for (const std::string& name : data.names)
    zip.AddPartFromFile(groundwork::FromUtf8(name).c_str(),
                        groundwork::FromUtf8((data.folder / "parts" / name).string()).c_str());
  zip.Close();
}

// A failed command ends the whole run, so it cannot be reported as a fast time.
void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) std::abort();
}

void BM_PackCZip(benchmark::State& state) {
  const std::string target = Data().Archive("czip.zip");
  for (auto _ : state) PackWithCZip(target);
  // Counts uncompressed bytes: 2 iterations give 2 * 209,715,200 = 419,430,400.
  state.SetBytesProcessed(state.iterations() * 200 * 1024 * 1024);
}

void BM_PackInfoZip(benchmark::State& state) {
  const std::string target = Data().Archive("infozip.zip");
  for (auto _ : state) {
    // zip updates an archive that already exists, so the old one goes first and each iteration
    // packs from nothing.
    fs::remove(target);
    // Changing the folder makes * expand to bare part names, the same names that PackWithCZip
    // passes.
    Run("cd '" + (Data().folder / "parts").string() + "' && zip -q -6 '" + target + "' *");
  }
  state.SetBytesProcessed(state.iterations() * 200 * 1024 * 1024);
}

void BM_UnpackCUnZip(benchmark::State& state) {
  const std::string archive = Data().Archive("czip.zip");
  // Packs outside the timed loop, so this benchmark also works when it is run alone.
  PackWithCZip(archive);
  for (auto _ : state) {
    groundwork::CUnZip unzip;
    unzip.Open(groundwork::FromUtf8(archive).c_str());
    for (int i = 0; i < unzip.Count(); ++i) unzip.SavePartToFile(i, u"/dev/null");
  }
  state.SetBytesProcessed(state.iterations() * 200 * 1024 * 1024);
}

void BM_UnpackInfoZip(benchmark::State& state) {
  const std::string archive = Data().Archive("czip.zip");
  PackWithCZip(archive);
  for (auto _ : state) Run("unzip -p '" + archive + "' > /dev/null");
  state.SetBytesProcessed(state.iterations() * 200 * 1024 * 1024);
}

// An archive of `count` small parts with RelatedDocuments-style names.
std::string ManyParts(int count) {
  const std::string path = Data().Archive(("many" + std::to_string(count) + ".zip").c_str());
  if (fs::exists(path)) return path;
  groundwork::CZip zip;
  zip.Open(groundwork::FromUtf8(path).c_str(), false);
  for (int i = 0; i < count; ++i) {
    const std::u16string name = u"RelatedDocuments/{" + groundwork::FromUtf8(std::to_string(i)) + u"}_document.txt";
    zip.AddPart(name.c_str(), "x", 1);
  }
  zip.Close();
  return path;
}

void BM_GetPartIndexOfEveryName(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  groundwork::CUnZip unzip;
  unzip.Open(groundwork::FromUtf8(ManyParts(count)).c_str());
  std::vector<std::u16string> names;
  // Collects the names before timing, so the loop measures GetPartIndex alone.
  for (int i = 0; i < unzip.Count(); ++i) names.push_back(unzip.GetPartName(i));
  for (auto _ : state)
    for (const std::u16string& name : names) benchmark::DoNotOptimize(unzip.GetPartIndex(name.c_str()));
  // One item is one lookup: with linear growth the rate at 2,000 parts stays near that at 500,
  // while a full scan per lookup would cut it to about a quarter.
  state.SetItemsProcessed(state.iterations() * count);
}

// Opening reads and indexes the whole directory once.
void BM_OpenAndLookUpEveryName(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::u16string path = groundwork::FromUtf8(ManyParts(count));
  for (auto _ : state) {
    groundwork::CUnZip unzip;
    unzip.Open(path.c_str());
    for (int i = 0; i < unzip.Count(); ++i) benchmark::DoNotOptimize(unzip.GetPartIndex(unzip.GetPartName(i).c_str()));
  }
  state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

// Wall time is needed because the Info-ZIP work runs in child processes, which the benchmark's own
// CPU time leaves out; the CZip cases use it too, so that the pairs compare.
BENCHMARK(BM_PackCZip)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PackInfoZip)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UnpackCUnZip)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnpackInfoZip)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetPartIndexOfEveryName)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenAndLookUpEveryName)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
