// The project contents XML storage against bare libxml2 on a generated "Contents.xml" of
// about 30 MB at full scale: a collection of 20,000 members of 14 fields each (about
// 300,000 elements) and data storages of 1 to 200 KB.
//
// Load: parse and read into objects, against xmlReadMemory of the same bytes. Save: write
// the objects into a new tree and dump it, against xmlDocDumpFormatMemoryEnc of the parsed
// tree. The argument is the scale in percent, to see how the costs grow with the size.
// The load reports the heap taken by the tree and by the object graph (mallinfo2).

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <malloc.h>

#include <memory>
#include <random>
#include <string>

#include "core/document/DataStorage.h"
#include "core/model/Persist.h"
#include "core/model/XmlStorage2.h"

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
  PersistEntry<&CBenchItem::m_id>("ID"),
  PersistEntry<&CBenchItem::m_order>("Order"),
  PersistEntry<&CBenchItem::m_status>("Status"),
  PersistEntry<&CBenchItem::m_priority>("Priority"),
  PersistEntry<&CBenchItem::m_amount>("Amount"),
  PersistEntry<&CBenchItem::m_percent>("PercentComplete"),
  PersistEntry<&CBenchItem::m_start, ptDateTime>("StartDate"),
  PersistEntry<&CBenchItem::m_end, ptDateTime>("EndDate"),
  PersistEntry<&CBenchItem::m_done>("Done"),
  PersistEntry<&CBenchItem::m_visible>("Visible"),
  PersistEntry<&CBenchItem::m_name>("Name"),
  PersistEntry<&CBenchItem::m_owner>("Owner"),
  PersistEntry<&CBenchItem::m_comment>("Comment"),
  PersistEntry<&CBenchItem::m_tag>("Tag"),
END_PERSIST_MAP()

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
  PersistEntry<&CBenchRoot::m_version>("Version"),
END_PERSIST_MAP()

namespace {

std::unique_ptr<CBenchRoot> MakeGraph(int percent) {
  std::mt19937 random(7);
  auto root = std::make_unique<CBenchRoot>();
  const int items = 20000 * percent / 100;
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
  // Storages of 1 to 200 KB, about 15 MB in all at full scale.
  const int storages = 150 * percent / 100;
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

const std::string& ContentsText(int percent) {
  static std::string texts[101];
  std::string& text = texts[percent];
  if (text.empty()) {
    auto root = MakeGraph(percent);
    CXmlStorage2 storage;
    storage.NewDoc();
    root->Save(&storage);
    text = storage.SaveToText();
  }
  return text;
}

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

double HeapMB() { return static_cast<double>(mallinfo2().uordblks) / (1 << 20); }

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

void BM_Load(benchmark::State& state) {
  const std::string& text = ContentsText(static_cast<int>(state.range(0)));
  double tree = 0, graph = 0;
  for (auto _ : state) {
    const double before = HeapMB();
    auto storage = std::make_unique<CXmlStorage2>();
    storage->LoadFromText(text.c_str());
    const double parsed = HeapMB();
    auto root = std::make_unique<CBenchRoot>();
    root->Load(storage.get());
    const double both = HeapMB();
    state.PauseTiming();
    tree = parsed - before;
    graph = both - parsed;
    storage.reset();
    root.reset();
    state.ResumeTiming();
  }
  state.counters["tree_MB"] = tree;
  state.counters["graph_MB"] = graph;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_LibxmlDump(benchmark::State& state) {
  const std::string& text = ContentsText(static_cast<int>(state.range(0)));
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, kParseOptions);
  for (auto _ : state) {
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &out, &size, "UTF-8", 1);
    benchmark::DoNotOptimize(out);
    xmlFree(out);
  }
  xmlFreeDoc(doc);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Save(benchmark::State& state) {
  const std::string& text = ContentsText(static_cast<int>(state.range(0)));
  auto root = MakeGraph(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CXmlStorage2 storage;
    storage.NewDoc();
    root->Save(&storage);
    benchmark::DoNotOptimize(storage.SaveToText());
    state.PauseTiming();
    storage.NewDoc();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_LibxmlParse)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibxmlDump)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
