// The project contents XML storage against bare libxml2 on a generated "Contents.xml": a
// collection of members of 14 fields each (about 15 elements a member) and data storages
// of 1 to 200 KB, at 12.5, 25 and 50 MB of XML (the save and its dump also at 37.5 and
// 100 MB, where the growth changes; the argument is the size in tenths of a
// megabyte), to see how the costs grow with the size.
//
// Load: parse and read into objects, then drop the document (freed off the caller's path),
// against xmlReadMemory of the same bytes, timed in the same iterations ("x_parse").
// It reports the heap after the parse (tree_x: what the storage holds of the document) and
// after the objects are built (graph_x), the largest heap seen while the load runs
// (heap_peak_x: mallinfo2, mapped blocks included, sampled every millisecond by a second
// thread and at the two points above, so transient peaks inside the parse count) and the
// peak of the resident size (VmHWM, reset before each load), above what was there before, as
// multiples of the XML size; the text itself is the caller's and not counted. Open: the
// same from a package file, so the inflated part counts as well.
//
// Save: write the objects as text (the storage's release included), against
// xmlDocDumpFormatMemoryEnc of the tree that the tree-building writer of the tests makes of
// them ("x_dump"); and the heap that each holds once the objects are written, as a multiple
// of the XML size ("held_x" the text, "tree_held_x" the tree). Both report the page faults
// of one write ("faults": minor faults of the process, a mean over the iterations): the
// instructions of either grow as the text does, and so does the time where a write faults
// its buffer's pages in afresh. libxml2's buffer above the blocks that the allocator keeps
// for reuse (32 MB) is mapped afresh each dump; the storage's writer grows a large text in
// one mapping and keeps it for the next save ("spare_x": what it keeps once the storage is
// gone, as a multiple of the XML size).
//
// Save as a package: write the objects and pack their text as "Contents.xml" of a package
// (SaveToArchive, the storage's release included), against libxml2's dump of the same tree
// packed by minizip at level 6 (zip -6) into a file that is flushed and renamed into place,
// timed in turns ("x_dump_zip", the median of the iterations' ratios), and the growth per
// doubling of the size ("x2_growth", against the size before). Before it times anything it
// checks that the package part holds the very bytes of libxml2's dump.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <malloc.h>
#include <minizip/zip.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchScratch.h"
#include "core/document/DataStorage.h"
#include "core/model/Persist.h"
#include "core/model/XmlStorage2.h"
#include "core/model/XmlStreamWriter.h"
#include "core/tests/TreeXmlStorage.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "groundwork/Zip.h"

// A member with the mix of fields of the system's records.
class CBenchItem : public CPersist<CBenchItem> {
  DECLARE_PERSIST_CLASS(CBenchItem)
 public:
  LONG m_id = 0, m_order = 0, m_status = 0, m_priority = 0;
  double m_amount = 0, m_percent = 0, m_start = 0, m_end = 0;
  bool m_done = false, m_visible = false;
  std::u16string m_name, m_owner, m_comment;
  std::string m_tag;
};

IMPLEMENT_PERSIST_CLASS(CBenchItem, "F043BC5C-66D4-4605-BB86-D2C60122F137")
BEGIN_PERSIST_MAP(CBenchItem)
PersistEntry<&CBenchItem::m_id>("ID"), PersistEntry<&CBenchItem::m_order>("Order"),
    PersistEntry<&CBenchItem::m_status>("Status"), PersistEntry<&CBenchItem::m_priority>("Priority"),
    PersistEntry<&CBenchItem::m_amount>("Amount"), PersistEntry<&CBenchItem::m_percent>("PercentComplete"),
    PersistEntry<&CBenchItem::m_start, ptDateTime>("StartDate"),
    PersistEntry<&CBenchItem::m_end, ptDateTime>("EndDate"), PersistEntry<&CBenchItem::m_done>("Done"),
    PersistEntry<&CBenchItem::m_visible>("Visible"), PersistEntry<&CBenchItem::m_name>("Name"),
    PersistEntry<&CBenchItem::m_owner>("Owner"), PersistEntry<&CBenchItem::m_comment>("Comment"),
    PersistEntry<&CBenchItem::m_tag>("Tag"), END_PERSIST_MAP()

class CBenchRoot : public CPersist<CBenchRoot> {
  DECLARE_PERSIST_CLASS(CBenchRoot)
 public:
  LONG m_version = 0;
  CObjectCollection<CBenchItem> m_items;
  CDataStorages m_storages;
  void OnPostSave(CPersistStorage* storage) {
    storage->WriteCollection(m_items, nullptr);
    storage->WriteCollection(m_storages, nullptr);
  }
  void OnPostLoad(CPersistStorage* storage) {
    storage->ReadCollection(m_items, nullptr);
    storage->ReadCollection(m_storages, nullptr);
  }
};

IMPLEMENT_PERSIST_CLASS(CBenchRoot, "068A435F-11A6-4B15-A223-ED1ED146065C")
BEGIN_PERSIST_MAP(CBenchRoot)
PersistEntry<&CBenchRoot::m_version>("Version"), END_PERSIST_MAP()

namespace {

// The XML size of a graph at scale 1: 20,000 members and 150 storages.
constexpr double kMBAtScaleOne = 33.9;

std::unique_ptr<CBenchRoot> MakeGraph(int tenthsMB) {
  const double scale = tenthsMB / 10.0 / kMBAtScaleOne;
  std::mt19937 random(7);
  auto root = std::make_unique<CBenchRoot>();
  const int items = static_cast<int>(20000 * scale);
  for (int i = 0; i < items; ++i) {
    auto* item = new CBenchItem;
    item->m_id = i;
    item->m_order = i * 3;
    item->m_status = -2 - static_cast<LONG>(random() % 5);
    item->m_priority = static_cast<LONG>(random() % 3);
    item->m_amount = (random() % 1000000) / 100.0;
    item->m_percent = (random() % 11) / 10.0;
    item->m_start = 40000 + random() % 4000 + (random() % 86400) / 86400.0;
    item->m_end = item->m_start + random() % 90;
    item->m_done = random() % 2;
    item->m_visible = true;
    item->m_name = u"Task " + std::u16string(1, char16_t(u'A' + i % 26)) + u" of the project plan";
    item->m_owner = u"Jörg Müller";
    item->m_comment = u"Review the measurement system & report <results> before the gate";
    item->m_tag = "tag-" + std::to_string(i % 97);
    root->m_items.Add(item);
  }
  // Storages of 1 to 200 KB, about half the XML.
  const int storages = static_cast<int>(150 * scale);
  for (int i = 0; i < storages; ++i) {
    auto* storage = new CDataStorage;
    storage->SetName((u"part-" + std::u16string(1, char16_t(u'a' + i % 26))).c_str());
    std::string bytes(1024 + random() % (199 * 1024), '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    storage->SetBinary(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    root->m_storages.Add(storage);
  }
  return root;
}

const std::string& ContentsText(int tenthsMB) {
  static std::map<int, std::string> texts;
  std::string& text = texts[tenthsMB];
  if (text.empty()) {
    auto root = MakeGraph(tenthsMB);
    CXmlStorage2 storage;
    storage.NewDoc();
    root->Save(&storage);
    text = storage.SaveToText();
  }
  return text;
}

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// The heap in use, with the mappings that the writer holds large texts in (not the one it
// keeps for the next text: see spare_x).
double HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd + CXmlStreamWriter::MappedTextBytes());
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
double StatusBytes(const char* field) {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  double kb = 0;
  const std::size_t length = std::strlen(field);
  while (std::fgets(line, sizeof(line), status)) {
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
      kb = std::strtod(line + length + 1, nullptr);
      break;
    }
  }
  std::fclose(status);
  return kb * 1024;
}

// Sets the resident peak to the present resident size; false where the kernel does not
// allow it.
bool ResetResidentPeak() {
  FILE* refs = std::fopen("/proc/self/clear_refs", "w");
  if (!refs) return false;
  const bool written = std::fputs("5", refs) >= 0;
  return std::fclose(refs) == 0 && written;
}

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_LibxmlParse(benchmark::State& state) {
  const std::string& text = ContentsText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, kParseOptions);
    benchmark::DoNotOptimize(doc);
    state.PauseTiming();
    xmlFreeDoc(doc);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// xmlReadMemory of the text, the baseline of a load.
void BareParse(const std::string& text) {
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, kParseOptions);
  benchmark::DoNotOptimize(doc);
  xmlFreeDoc(doc);
}

// The load of `text` by `load` into a storage, measured as described at the top, against
// `baseline` (which frees what it made) for x_parse.
void MeasureLoad(benchmark::State& state, const std::string& text, const std::function<bool(CXmlStorage2&)>& load,
                 const std::function<void()>& baseline) {
  const double size = static_cast<double>(text.size());
  double tree = 0, graph = 0, heapPeak = 0, residentPeak = 0, loadSeconds = 0, parseSeconds = 0;
  bool resident = true;
  for (auto _ : state) {
    state.PauseTiming();
    WaitForBackgroundXMLFrees();
    malloc_trim(0);
    resident = ResetResidentPeak() && resident;
    const double residentBefore = StatusBytes("VmRSS");
    const double before = HeapBytes();
    std::atomic<bool> done{false};
    std::atomic<double> sampled{0};
    std::thread sampler([&done, &sampled] {
      while (!done.load()) {
        const double heap = HeapBytes();
        if (heap > sampled.load()) sampled.store(heap);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    auto storage = std::make_unique<CXmlStorage2>();
    if (!load(*storage)) state.SkipWithError("the contents did not load");
    const double parsed = HeapBytes();
    auto root = std::make_unique<CBenchRoot>();
    root->Load(storage.get());
    const double both = HeapBytes();
    storage->ReleaseDocument();
    loadSeconds += Seconds(start);
    state.PauseTiming();
    done.store(true);
    sampler.join();
    tree = parsed - before;
    graph = both - parsed;
    heapPeak = std::max({heapPeak, both - before, sampled.load() - before});
    residentPeak = std::max(residentPeak, StatusBytes("VmHWM") - residentBefore);
    storage.reset();
    root.reset();
    WaitForBackgroundXMLFrees();
    const auto bare = std::chrono::steady_clock::now();
    baseline();
    parseSeconds += Seconds(bare);
    state.ResumeTiming();
  }
  state.counters["xml_MB"] = size / (1 << 20);
  state.counters["tree_x"] = tree / size;
  state.counters["graph_x"] = graph / size;
  state.counters["heap_peak_x"] = heapPeak / size;
  if (resident) state.counters["rss_peak_x"] = residentPeak / size;
  state.counters["x_parse"] = parseSeconds > 0 ? loadSeconds / parseSeconds : 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Load(benchmark::State& state) {
  const std::string& text = ContentsText(static_cast<int>(state.range(0)));
  MeasureLoad(
      state, text, [&text](CXmlStorage2& storage) { return storage.LoadFromText(text.c_str()); },
      [&text] { BareParse(text); });
}

void BM_Open(benchmark::State& state) {
  const std::string& text = ContentsText(static_cast<int>(state.range(0)));
  char path[] = "/tmp/bench_xmlstore_XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return state.SkipWithError("no temporary file");
  ::close(fd);
  {
    CXmlStorage2 storage;
    if (!storage.LoadFromText(text.c_str()) || !storage.SaveToArchive(path)) {
      ::unlink(path);
      return state.SkipWithError("the package was not written");
    }
  }
  // The baseline inflates the part and parses it: the same work without the storage.
  const auto inflateAndParse = [&path] {
    groundwork::CUnZip zip;
    std::string bytes;
    if (zip.Open(groundwork::FromUtf8(path).c_str()))
      zip.ReadPart(zip.GetPartIndex(u"Contents.xml"), bytes, uint64_t(1) << 31);
    zip.Close();
    BareParse(bytes);
  };
  MeasureLoad(
      state, text, [&path](CXmlStorage2& storage) { return storage.LoadFromFile(path); }, inflateAndParse);
  ::unlink(path);
}

// The minor page faults of the process so far.
long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// The mean page faults of one iteration, from the count before the first.
void CountFaults(benchmark::State& state, long before, long untimed) {
  if (state.iterations() > 0)
    state.counters["faults"] = static_cast<double>(MinorFaults() - before - untimed) / state.iterations();
}

void BM_LibxmlDump(benchmark::State& state) {
  const std::string& text = ContentsText(static_cast<int>(state.range(0)));
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, kParseOptions);
  const long faults = MinorFaults();
  for (auto _ : state) {
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &out, &size, "UTF-8", 1);
    benchmark::DoNotOptimize(out);
    xmlFree(out);
  }
  CountFaults(state, faults, 0);
  xmlFreeDoc(doc);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

const std::string& Scratch() {
  static const bench::CScratchFolder folder;
  return folder.path;
}

// The baseline's package: the text deflated by minizip at zip's default level 6 into a new
// file beside the target, flushed and renamed into place, as the storage's save does.
bool PackWithMinizip(const std::string& contents, const std::string& target) {
  const std::string temp = target + ".new";
  zipFile zip = zipOpen64(temp.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  zip_fileinfo info{};
  bool written = zipOpenNewFileInZip3_64(zip, "Contents.xml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0,
                                         -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 1) == ZIP_OK;
  written = written && zipWriteInFileInZip(zip, contents.data(), static_cast<unsigned>(contents.size())) == ZIP_OK;
  written = zipCloseFileInZip(zip) == ZIP_OK && written;
  written = zipClose(zip, nullptr) == ZIP_OK && written;
  const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  written = fd >= 0 && ::fsync(fd) == 0 && written;
  if (fd >= 0) ::close(fd);
  return std::rename(temp.c_str(), target.c_str()) == 0 && written;
}

std::string ContentsPart(const std::string& package) {
  groundwork::CUnZip zip;
  std::string bytes;
  if (!zip.Open(groundwork::FromUtf8(package).c_str()) ||
      !zip.ReadPart(zip.GetPartIndex(u"Contents.xml"), bytes, uint64_t(1) << 32))
    bytes.clear();
  return bytes;
}

std::string Dump(xmlDoc* tree) {
  xmlChar* out = nullptr;
  int length = 0;
  xmlDocDumpFormatMemoryEnc(tree, &out, &length, "UTF-8", 1);
  std::string text(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length));
  xmlFree(out);
  return text;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_Save(benchmark::State& state) {
  const int tenths = static_cast<int>(state.range(0));
  const std::string& text = ContentsText(tenths);
  auto root = MakeGraph(tenths);
  // What each writer holds once the objects are written: the text, or the tree (the
  // storage's writer without the mapping that the last large text left it).
  CXmlStreamWriter::ReleaseSpareMapping();
  malloc_trim(0);
  double before = HeapBytes();
  auto written = std::make_unique<CXmlStorage2>();
  written->NewDoc();
  root->Save(written.get());
  written->SaveToText();
  state.counters["held_x"] = (HeapBytes() - before) / static_cast<double>(text.size());
  written.reset();
  malloc_trim(0);
  before = HeapBytes();
  CTreeXmlStorage treeWriter;
  treeWriter.NewDoc();
  root->Save(&treeWriter);
  state.counters["tree_held_x"] = (HeapBytes() - before) / static_cast<double>(text.size());
  std::vector<double> ratios;
  const long faults = MinorFaults();
  long untimedFaults = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      CXmlStorage2 storage;
      storage.NewDoc();
      root->Save(&storage);
      benchmark::DoNotOptimize(storage.SaveToText());
    }
    const double saved = Seconds(start);
    state.PauseTiming();
    start = std::chrono::steady_clock::now();
    const long dumpFaults = MinorFaults();
    benchmark::DoNotOptimize(Dump(treeWriter.Document()));
    untimedFaults += MinorFaults() - dumpFaults;
    ratios.push_back(saved / Seconds(start));
    state.ResumeTiming();
  }
  CountFaults(state, faults, untimedFaults);
  state.counters["x_dump"] = Median(ratios);
  state.counters["spare_x"] = CXmlStreamWriter::SpareMappingBytes() / static_cast<double>(text.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_SavePackage(benchmark::State& state) {
  static std::map<int, double> savedSeconds;  // the median save of each size measured so far
  const int tenths = static_cast<int>(state.range(0));
  const double size = static_cast<double>(ContentsText(tenths).size());
  auto root = MakeGraph(tenths);
  // The tree that the storage built before it wrote its text directly.
  CTreeXmlStorage treeWriter;
  treeWriter.NewDoc();
  root->Save(&treeWriter);
  xmlDoc* tree = treeWriter.Document();
  const std::string ours = Scratch() + "ours.lvp";
  const std::string theirs = Scratch() + "theirs.lvp";
  auto save = [&] {
    CXmlStorage2 storage;
    storage.NewDoc();
    root->Save(&storage);
    return storage.SaveToArchive(ours.c_str());
  };
  auto baseline = [&] { return PackWithMinizip(Dump(tree), theirs); };
  if (!save() || !baseline()) state.SkipWithError("a package could not be written");
  if (ContentsPart(ours) != ContentsPart(theirs)) state.SkipWithError("the package part differs from libxml2's dump");
  std::vector<double> mine, ratios;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    save();
    const double saved = Seconds(start);
    state.PauseTiming();
    start = std::chrono::steady_clock::now();
    baseline();
    ratios.push_back(saved / Seconds(start));
    mine.push_back(saved);
    state.ResumeTiming();
  }
  state.counters["xml_MB"] = size / (1 << 20);
  state.counters["x_dump_zip"] = Median(ratios);
  const double median = Median(mine);
  if (auto before = savedSeconds.find(tenths / 2); before != savedSeconds.end())
    state.counters["x2_growth"] = median / before->second;
  savedSeconds[tenths] = median;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

}  // namespace

BENCHMARK(BM_SavePackage)->Arg(125)->Arg(250)->Arg(500)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibxmlParse)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibxmlDump)->Arg(125)->Arg(250)->Arg(375)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(125)->Arg(250)->Arg(375)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
