// The view models' hot paths over large replies:
// - sorting copies of the ids of a listed repository folder of 5,000 and 10,000 items with
//   CTessarinFileDialogViewModel::SortItems, by name and by size, against sorting copies of
//   the same texts with groundwork::CompareStringA alone (the ratio must stay at most 1.5x,
//   the growth per doubling at most 2.3x); the listing from a fake proxy is timed apart;
//   and, as the dialog's grid sorts, references to the items' own ids compared with
//   CompareItems against references to the texts;
// - building CTemplateCollectionViewModel over 2,000 and 4,000 templates with three
//   categories each (growth per doubling at most 2.2x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dashlink/Proxies.h"
#include "groundwork/StringUtil.h"
#include "presenters/dialogs/TemplateCollectionViewModel.h"
#include "presenters/dialogs/TessarinFileDialog.h"

namespace {

using namespace presenters;

std::u16string Number(size_t i) { return groundwork::FromUtf8(std::to_string(i)); }

// A listing of n files with mixed names and sizes, answered without a server.
class ListingProxy : public CRepositoryProxy {
 public:
  explicit ListingProxy(size_t n) : CRepositoryProxy(nullptr), m_n(n) {}
  IGetFolderContentsResponse* GetFolderContents(const std::u16string&, const std::u16string&) override {
    auto* response = new Listing;
    for (size_t i = 0; i < m_n; ++i) {
      const size_t k = (i * 7919) % m_n;
      auto item = std::make_unique<CFolderItem>();
      item->SetUniqueId(u"00000000-0000-0000-0000-" + Number(100000000000 + i));
      item->SetName(u"Plan " + Number(k) + (k % 3 ? u" review.lvp" : u".lvp"));
      item->SetSize(Number(k * 37 % 100000));
      item->SetItemType(k % 50 ? u"1" : u"0");
      response->items.push_back(std::move(item));
    }
    return response;
  }

 private:
  struct Listing : CGetFolderContentsResponse {
    Listing() { m_errorCode = kDashSucceeded; }
    void ParseServerResponse() override {}
    void GetFolderContents(std::vector<CFolderItem*>& out) override {
      for (auto& item : items) out.push_back(item.release());
    }
    std::vector<std::unique_ptr<CFolderItem>> items;
  };
  size_t m_n;
};

struct NullDialog : IFileDialog {
  bool HasSingleSelection() override { return false; }
  std::u16string GetSelectedItemId() override { return {}; }
  std::u16string GetFileNameText() override { return {}; }
  void SetTitle(const std::u16string&) override {}
  void SetCommitButtonText(const std::u16string&) override {}
  void CloseDialog() override {}
  void ShowFolderContents(const FolderItemList&) override {}
  void ShowNavigationStack(const NavigationStack&) override {}
};

struct NullMessages : IMessageUIHandler {
  EDialogAnswer ShowMessage(const char16_t*, const char16_t*, EMessageButtons) override { return daOk; }
};

struct ListedFolder {
  explicit ListedFolder(size_t n) : proxy(n), state(u"http://x/", u"root", u"Root", u"Open", &proxy), model(&state) {
    model.Init(&messages, &dialog);
  }
  ListingProxy proxy;
  CTessarinFileDialogState state;
  CTessarinFileDialogViewModel model;
  NullDialog dialog;
  NullMessages messages;
};

void BM_ListFolder(benchmark::State& state) {
  for (auto _ : state) {
    ListedFolder folder(static_cast<size_t>(state.range(0)));
    benchmark::DoNotOptimize(folder.model.GetCurrentFolderContents().size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListFolder)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Copies of the ids, as a caller holding its own list passes them: the view model finds
// each once and sorts them.
void SortIds(benchmark::State& state, EFolderItemProperty property) {
  ListedFolder folder(static_cast<size_t>(state.range(0)));
  folder.model.SetSortProperty(property);
  std::vector<std::u16string> ids;
  for (auto* item : folder.model.GetCurrentFolderContents()) ids.push_back(item->GetUniqueId());
  for (auto _ : state) {
    std::vector<std::u16string> sorted = ids;
    folder.model.SortItems(sorted);
    benchmark::DoNotOptimize(sorted.data());
  }
  state.SetComplexityN(state.range(0));
}

// The outside baseline: the same texts sorted with CompareStringA alone.
void SortTexts(benchmark::State& state, EFolderItemProperty property) {
  ListedFolder folder(static_cast<size_t>(state.range(0)));
  std::vector<std::u16string> texts;
  for (auto* item : folder.model.GetCurrentFolderContents())
    texts.push_back(property == fipName ? item->GetName() : item->GetSizeRaw());
  for (auto _ : state) {
    std::vector<std::u16string> sorted = texts;
    std::stable_sort(sorted.begin(), sorted.end(), groundwork::CompareStringPredicate());
    benchmark::DoNotOptimize(sorted.data());
  }
  state.SetComplexityN(state.range(0));
}

// As the file dialog's grid sorts: its cells refer to the items' own id strings.
void SortOwnIds(benchmark::State& state, EFolderItemProperty property) {
  ListedFolder folder(static_cast<size_t>(state.range(0)));
  folder.model.SetSortProperty(property);
  std::vector<const std::u16string*> ids;
  for (auto* item : folder.model.GetCurrentFolderContents()) ids.push_back(&item->GetUniqueId());
  for (auto _ : state) {
    std::vector<const std::u16string*> sorted = ids;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const std::u16string* a, const std::u16string* b) {
      return folder.model.CompareItems(*a, *b) < 0;
    });
    benchmark::DoNotOptimize(sorted.data());
  }
  state.SetComplexityN(state.range(0));
}

// Its baseline: references to the same texts sorted with CompareStringA alone.
void SortTextReferences(benchmark::State& state, EFolderItemProperty property) {
  ListedFolder folder(static_cast<size_t>(state.range(0)));
  std::vector<const std::u16string*> texts;
  for (auto* item : folder.model.GetCurrentFolderContents())
    texts.push_back(property == fipName ? &item->GetName() : &item->GetSizeRaw());
  for (auto _ : state) {
    std::vector<const std::u16string*> sorted = texts;
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::u16string* a, const std::u16string* b) {
      return groundwork::CompareStringA(a->c_str(), b->c_str()) < 0;
    });
    benchmark::DoNotOptimize(sorted.data());
  }
  state.SetComplexityN(state.range(0));
}

void BM_SortIdsByName(benchmark::State& state) { SortIds(state, fipName); }
void BM_SortIdsBySize(benchmark::State& state) { SortIds(state, fipSize); }
void BM_BaselineSortNames(benchmark::State& state) { SortTexts(state, fipName); }
void BM_BaselineSortSizes(benchmark::State& state) { SortTexts(state, fipSize); }
BENCHMARK(BM_SortIdsByName)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineSortNames)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortIdsBySize)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineSortSizes)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
void BM_SortOwnIdsByName(benchmark::State& state) { SortOwnIds(state, fipName); }
void BM_SortOwnIdsBySize(benchmark::State& state) { SortOwnIds(state, fipSize); }
void BM_BaselineSortNameReferences(benchmark::State& state) { SortTextReferences(state, fipName); }
void BM_BaselineSortSizeReferences(benchmark::State& state) { SortTextReferences(state, fipSize); }
BENCHMARK(BM_SortOwnIdsByName)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineSortNameReferences)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortOwnIdsBySize)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineSortSizeReferences)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TemplateCollection(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<CTemplateInfo>> records;
    for (size_t i = 0; i < n; ++i) {
      const std::u16string k = Number(i % 97);
      records.push_back(std::make_unique<CTemplateInfo>(u"Template " + Number(i), Number(i), u"Project", u"", u"", u"",
                                                        u"Lean " + k + u"; Quality " + Number(i % 13) + u";Six"));
    }
    state.ResumeTiming();
    CTemplateCollectionViewModel collection(std::move(records));
    benchmark::DoNotOptimize(collection.GetCategories().size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TemplateCollection)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
